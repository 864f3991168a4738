#pragma once

#include <QApplication>

namespace ui {

// The application object of every program that shows forms. While it hands
// an event to a form, to anything within it (a button, a menu and its items,
// a grid, a timer) or to a form it owns, that form is busy, and a form that is
// busy is never destroyed: released or freed meanwhile (a command from its own
// menu that closes it, a modal dialog's event loop that runs the deferred
// delete), it goes once the last of its events has been handled, so neither
// Qt's code nor ours returns into a freed window.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
