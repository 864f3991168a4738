#pragma once

#include <QLabel>
#include <QString>

namespace ui {

// Hints are written "short|long": the short part is the tool tip, the long
// part goes to the status bar. Without "|" both are the whole text.
QString shortHint(const QString& hint);
QString longHint(const QString& hint);

// Gives `widget` its tool tip and status tip from a "short|long" hint.
void setHint(QWidget* widget, const QString& hint);

// A status-bar line that shows the long hint of whatever control or menu
// item the mouse is over, in any window of the application, and is cleared
// when the mouse leaves it.
class HintLine : public QLabel {
    Q_OBJECT

public:
    explicit HintLine(QWidget* parent = nullptr);

signals:
    void hintChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
