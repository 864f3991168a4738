#pragma once

class QWidget;

namespace ui {

// Paints an edit's background the way its state reads: the window colour when
// it can be typed into, the button face when not. It does not enable or
// disable the edit.
void paintEditable(QWidget* edit, bool editable);

} // namespace ui
