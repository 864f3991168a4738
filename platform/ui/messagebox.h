#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace ui {

// Button of a message box; the values are the fixed button numbers the
// system's message routines return and callers compare with.
enum class MsgButton {
    None = 0,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// The button sets and icons of a message box, numbered as in the flags below.
enum class MsgButtons {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class MsgIcon { None = 0, Error = 0x10, Question = 0x20, Warning = 0x30, Information = 0x40 };

struct MessageBoxRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    // Index of the default button within buttonList() (0 to 2).
    int defaultIndex = 0;

    QList<MsgButton> buttonList() const;
    MsgButton defaultButton() const;
    bool offers(MsgButton button) const { return buttonList().contains(button); }

    // Reads the message-box flags the system's code passes: button set (low nibble), icon
    // (0x10 to 0x40), default button (0x100 second, 0x200 third). Other bits
    // (system-modal and the like) are ignored.
    static MessageBoxRequest fromFlags(const QString& caption, const QString& text, unsigned flags);
};

// The one low-level routine every message box of the system goes through.
// Returns the pressed button; closing the box counts as Cancel where the box
// has one. While the box is up the cursor is the arrow, whatever wait
// cursor is active.
MsgButton messageBox(const MessageBoxRequest& request);

// Tests answer boxes through a handler; installing returns the previous
// one, an empty handler puts back the program's dialog. On the offscreen
// platform the program's dialog cannot be answered, so it aborts the
// process with the box's text instead of hanging.
using MessageBoxHandler = std::function<MsgButton(const MessageBoxRequest&)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace ui
