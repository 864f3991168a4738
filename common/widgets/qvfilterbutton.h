#pragma once

#include <QPixmap>
#include <QToolButton>

// A flat 24 × 24 button of the grid tool bars whose picture tells whether the
// table's filter is switched on. A click only signals: the browser decides
// what it does and says afterwards whether a filter is on (SetActive); the
// button never changes its state by itself.
class TQvFilterButton : public QToolButton {
    Q_OBJECT

public:
    explicit TQvFilterButton(QWidget* parent = nullptr);

    bool Active() const { return active_; }
    // Shows the active or the inactive picture.
    void SetActive(bool active);
    // The picture of the active state; the button shows it from the next
    // change of state on.
    const QPixmap& ActiveGlyph() const { return activeGlyph_; }
    void SetActiveGlyph(const QPixmap& glyph);

private:
    void showGlyph();

    bool active_ = false;
    QPixmap activeGlyph_;
    QPixmap inactiveGlyph_;
};
