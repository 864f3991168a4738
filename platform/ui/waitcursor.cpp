/*
 * Pushes Qt's override cursor on construction and pops it on destruction; a file-wide counter
 * tracks how many objects are alive.
 */
#include "platform/ui/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
int alive = 0;
}

WaitCursor::WaitCursor()
{
    ++alive;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    --alive;
    QGuiApplication::restoreOverrideCursor();
}

int WaitCursor::depth()
{
    return alive;
}

} // namespace ui
