#pragma once

#include <QMenu>
#include <QPointer>

class QAbstractButton;
class QPushButton;
class QToolButton;

// Where a TQwButtonPopupMenu opens relative to its button.
enum TButtonPozycjaMenu { pmPonad = 0, pmPod = 1 };

// A popup menu dropped by a button, directly above or below it, never over
// it. While a button is tied to the menu its click drops the menu instead of
// running the button's own click handler; untying the button (or freeing the
// menu) gives the button its own click back.
class TQwButtonPopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit TQwButtonPopupMenu(QWidget* parent = nullptr);
    ~TQwButtonPopupMenu() override;

    QPushButton* Button() const { return button_; }
    void setButton(QPushButton* button);
    QToolButton* SpeedButton() const { return speedButton_; }
    void setSpeedButton(QToolButton* button);
    TButtonPozycjaMenu PozycjaMenu() const { return pozycja_; }
    void setPozycjaMenu(TButtonPozycjaMenu pozycja) { pozycja_ = pozycja; }

    // Drops the menu at the button that dropped it last (or the tied button).
    void Popup();
    // The button that dropped the menu last.
    QAbstractButton* droppedBy() const { return dropper_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tie(QAbstractButton* button);
    void untie(QAbstractButton* button);
    void drop(QAbstractButton* button);

    QPointer<QPushButton> button_;
    QPointer<QToolButton> speedButton_;
    QPointer<QAbstractButton> dropper_;
    TButtonPozycjaMenu pozycja_ = pmPonad;
};
