#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// The size a top-level `window` takes on screen with the frame the window
// manager draws round it: its own frame once shown; before that, when the
// manager has framed no window of its own yet, the frame of another shown
// top-level window (the manager frames them alike).
QSize framedSize(const QWidget& window);

// `frame` moved, never resized, as little as it takes to lie within `area`;
// one larger than the area keeps its top-left corner in it.
QRect keptWithin(QRect frame, const QRect& area);

} // namespace ui
