#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

// Runs an editor's "entered" and "left" handlers of a control. A control
// first handles the leaving itself (a data-aware edit writes its value into
// the field), then the "left" handler runs, so that it sees the value typed.
// Errors of a handler go to the application's error display.
class FocusWatch : public QObject {
public:
    explicit FocusWatch(QObject* parent)
        : QObject(parent)
    {
    }
    void watch(QWidget* control, std::function<void()> entered, std::function<void()> left);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Handlers {
        std::function<void()> entered;
        std::function<void()> left;
    };
    QHash<QObject*, Handlers> handlers_;
    bool forwarding_ = false;
};
