/*
 * Measures the frame drawn round a window and moves a rectangle into an area. framedSize takes its
 * margins from frameMargins, while keptWithin is plain arithmetic on the rectangles passed in.
 */
#include "platform/ui/windowplace.h"

#include <QApplication>
#include <QMargins>
#include <QWidget>

namespace ui {

namespace {

QMargins frameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom()};
}

} // namespace

QSize framedSize(const QWidget& window)
{
    QMargins margins = window.isVisible() ? frameMargins(window) : QMargins();
    if (margins.isNull()) {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other == &window || !other->isVisible() || other->windowType() == Qt::Popup
                || other->windowType() == Qt::ToolTip)
                continue;
            margins = frameMargins(*other);
            if (!margins.isNull())
                break;
        }
    }
    return window.size().grownBy(margins);
}

QRect keptWithin(QRect frame, const QRect& area)
{
    // Right and bottom go first, left and top last, so the top-left corner wins when the frame is
    // too large: 120 wide in an area from 0 to 99, it moves to -20, then back to 0.
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame;
}

} // namespace ui
