#pragma once

#include <QWidget>

namespace ui {

// True when `widget` is visible, enabled and takes the focus by Tab: what
// moving to the next field may land on.
bool canTakeFocus(const QWidget* widget);

// Whether Enter in `widget` moves to the next field on a form that asks for
// it. Buttons, memos, grids and lists keep Enter (a button is pressed, a
// memo gets a new line), so do a combo box with its list open and a date
// edit with its calendar open. A control can keep Enter for itself by
// setting the dynamic property "keepsEnter" to true.
bool enterMovesToNext(const QWidget* widget);

} // namespace ui
