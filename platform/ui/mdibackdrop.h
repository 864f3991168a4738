#pragma once

class QMdiArea;
class QWidget;

namespace ui {

// Puts `backdrop` (the main window's logo) into `area` beneath every MDI
// child, filling the area: shown or hidden, it never covers a child, so a
// child stays visible whatever shows the backdrop while children are open.
void setMdiBackdrop(QMdiArea* area, QWidget* backdrop);

} // namespace ui
