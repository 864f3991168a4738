#pragma once

class QWidget;

// While `control` (or any widget inside it, e.g. a date edit's line) has the
// focus, `caption` is drawn bold; it returns to normal when the focus
// leaves. The caption keeps the width of its bold face from the moment it
// shows, so that the fields beside it never move as the focus goes round.
// Several controls of one row may share one caption; a check box passes
// itself as its caption.
void BoldCaptionOnFocus(QWidget* control, QWidget* caption);
