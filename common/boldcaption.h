#pragma once

class QWidget;

// While `control` (or any widget inside it, e.g. a date edit's line) has the
// focus, `caption` is drawn bold; it returns to normal when the focus
// leaves. Several controls of one row may share one caption; a check box
// passes itself as its caption.
void BoldCaptionOnFocus(QWidget* control, QWidget* caption);
