/*
 * Drops a menu from a tied push button or tool button in place of the button's own click. Setting
 * a button installs the menu as its event filter; the filter swallows the left mouse button,
 * Space, Return and Enter on an enabled button and goes through drop(), which notes the button and
 * lets Popup() place the menu above or below it. The buttons are held as QPointers, so one
 * destroyed before the menu reads as null instead of dangling.
 */
#include "common/widgets/untqwpopupmenu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

TQwButtonPopupMenu::TQwButtonPopupMenu(QWidget* parent)
    : QMenu(parent)
{
}

TQwButtonPopupMenu::~TQwButtonPopupMenu()
{
    untie(button_);
    untie(speedButton_);
}

void TQwButtonPopupMenu::tie(QAbstractButton* button)
{
    if (button)
        button->installEventFilter(this);
}

void TQwButtonPopupMenu::untie(QAbstractButton* button)
{
    if (button)
        button->removeEventFilter(this);
}

void TQwButtonPopupMenu::setButton(QPushButton* button)
{
    if (button == button_)
        return;
    untie(button_);
    button_ = button;
    tie(button);
}

void TQwButtonPopupMenu::setSpeedButton(QToolButton* button)
{
    if (button == speedButton_)
        return;
    untie(speedButton_);
    speedButton_ = button;
    tie(button);
}

// The button's own click never happens while it is tied: the release of the
// mouse or of Space over it drops the menu instead.
bool TQwButtonPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || (button != button_ && button != speedButton_) || !button->isEnabled())
        return QMenu::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The swallowed press never reaches the button, so its pressed look is set by hand
            // here and taken back on release.
            button->setDown(true);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        button->setDown(false);
        // A release outside the button drops nothing, like a cancelled click.
        if (button->rect().contains(mouse->position().toPoint()))
            drop(button);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            drop(button);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space)
            return true;
        break;
    }
    default:
        break;
    }
    return QMenu::eventFilter(watched, event);
}

void TQwButtonPopupMenu::drop(QAbstractButton* button)
{
    dropper_ = button;
    Popup();
}

void TQwButtonPopupMenu::Popup()
{
    bool anyVisible = false;
    for (QAction* a : actions())
        anyVisible = anyVisible || a->isVisible();
    if (!anyVisible)
        return;
    // A destroyed dropper reads as null; the push button comes next, then the tool button, and
    // with none of them the menu opens at the mouse.
    QAbstractButton* at = dropper_ ? dropper_.data()
        : button_                  ? static_cast<QAbstractButton*>(button_.data())
                                   : static_cast<QAbstractButton*>(speedButton_.data());
    if (!at) {
        QMenu::popup(QCursor::pos());
        return;
    }
    const QSize size = sizeHint();
    const QRect screen = at->screen() ? at->screen()->availableGeometry() : QRect();
    const QPoint topLeft = at->mapToGlobal(QPoint(0, 0));
    QPoint pos;
    if (pozycja_ == pmPod) {
        // A button at y 100 and 25 high puts the menu at 126, leaving one free row; above it, a
        // menu 80 high starts at 19.
        pos = QPoint(topLeft.x(), topLeft.y() + at->height() + 1);
        // Too little room below: above rather than over the button.
        if (screen.isValid() && pos.y() + size.height() > screen.bottom())
            pos.setY(topLeft.y() - size.height() - 1);
    } else {
        pos = QPoint(topLeft.x(), topLeft.y() - size.height() - 1);
        if (screen.isValid() && pos.y() < screen.top())
            pos.setY(topLeft.y() + at->height() + 1);
    }
    // qMax keeps the upper bound from falling below the left edge when the menu is wider than the
    // screen; the menu then starts at that edge.
    if (screen.isValid())
        pos.setX(
            qBound(screen.left(), pos.x(), qMax(screen.left(), screen.right() - size.width())));
    QMenu::popup(pos);
}
