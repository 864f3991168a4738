#pragma once

#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

// The system's message boxes, its plain error, the line-input dialog, the
// single-instance MDI routine and the shared key handler of the forms.
//
// Every box goes through ShowMessageBox and so through ui::messageBox; the
// result is the pressed button, whose values are the fixed button numbers
// (1 OK, 2 Cancel, 6 Yes, 7 No) that callers compare with.

// The error RaiseError throws: a validation message that the application's
// exception handler shows to the user as it is.
class PlainError : public sys::Error {
public:
    using sys::Error::Error;
};

// Message-box flags (see ui::MessageBoxRequest::fromFlags) that the routines below combine.
namespace MsgFlags {
constexpr unsigned OK = 0x0;
constexpr unsigned OKCancel = 0x1;
constexpr unsigned YesNoCancel = 0x3;
constexpr unsigned YesNo = 0x4;
constexpr unsigned IconError = 0x10;
constexpr unsigned IconQuestion = 0x20;
constexpr unsigned IconWarning = 0x30;
constexpr unsigned IconInformation = 0x40;
constexpr unsigned DefaultButton2 = 0x100;
constexpr unsigned DefaultButton3 = 0x200;
constexpr unsigned SystemModal = 0x1000;
} // namespace MsgFlags

// Shows a box with the given MsgFlags (system-modal added). The arrow
// cursor shows while the box is up and the caller's cursor comes back
// afterwards, also when the box fails. beepKind is accepted; no sound is made.
ui::MsgButton ShowMessageBox(
    const QString& text, const QString& caption, unsigned flags, int beepKind = 0);

// "Komunikat" (or "Information" when polish is false), OK, information icon.
ui::MsgButton ShowInformation(const QString& text, bool polish = true);
// "Komunikat": text (when not empty) and then every line, each followed by CR LF.
void ShowInformationList(const QString& text, const QStringList& lines);
// "Ostrzeżenie", OK, warning icon; polish is ignored.
ui::MsgButton ShowWarning(const QString& text, bool polish = true);
// "Ostrzeżenie", Yes/No, warning icon, No is the default.
ui::MsgButton AskWarning(const QString& text);
// "Potwierdzenie" (or "Confirmation"), question icon. kind 2: Yes/No with No
// the default; kind 3: Yes/No/Cancel with Cancel the default; any other kind:
// Yes/No with Yes the default.
ui::MsgButton AskConfirmation(const QString& text, quint8 kind, bool polish = true);
// AskConfirmation with kind 1.
ui::MsgButton AskYesNo(const QString& text, bool polish = true);
// "Potwierdzenie", OK/Cancel, question icon; kind 3 makes Cancel the default.
ui::MsgButton AskOkCancel(const QString& text, quint8 kind = 1);
// "Błąd", OK, stop icon. With an error number (the administration's
// "YA_0004" and so on) the text is preceded by "BŁĄD NR <number>." and a
// blank line.
ui::MsgButton ShowError(const QString& text, const QString& errorNo = {});
// Stops a save or an action with a validation message: throws PlainError.
[[noreturn]] void RaiseError(const QString& text);

// The dialog of InputQueryDialog, built in code; 180 × 63 dialog units of its font.
class TfrmInputQuery : public ui::Form {
    Q_OBJECT

public:
    TfrmInputQuery(const QString& caption, const QString& prompt, const QString& value);

    QLabel* lblPrompt;
    QLineEdit* edtValue; // at most 255 characters, all selected at first
    ui::Button* btnOK; // "&OK", modal result OK, the default button
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel
};

// Asks for a line of text. On OK the text goes into value and the result is
// true; otherwise value is left as it was.
bool InputQueryDialog(const QString& caption, const QString& prompt, QString& value);

// Opens a single-instance form kept in a global: creates it when `form` is
// empty (true), restores and raises an existing MDI child or stay-on-top form
// (false); an existing normal form gets "Wymagane okno nie może być ponownie
// utworzone!" and a failed creation "Błąd przy tworzeniu okna!" (false).
template <class T> bool ShowSingleForm(T*& form)
{
    return ui::showSingleForm(form);
}

// The shared keyboard behaviour of the forms, called from a form's onKeyDown
// (key preview on). Looks at the form's active control only; consumes the key
// (sets it to 0, returns true) when it acts:
//   Enter            next control; a closed combo box drops its list first
//                    (a lookup combo tracks that in its "Tag" property); a
//                    date edit with its calendar open, buttons, grids, lists,
//                    memos and tree views keep the key;
//   Ctrl+Enter       focus "btnOK", remembering the control in escControl;
//   Escape           from a field to "btnAnuluj" (remembering the field in
//                    escControl); from "btnAnuluj" or "btnOK" back to the
//                    remembered field, or to the other button when none;
//   Up, Down         previous, next control, except in lists, grids, open
//                    combo lists and open calendars; a memo only from its
//                    first (last) line; a combo only while its list is closed;
//   F12              the form's last focusable data grid.
// Other keys, and Enter, Up or Down with modifiers, are left alone. The form
// is never closed here.
bool HandleFormKeyDown(
    ui::Form& form, int& key, Qt::KeyboardModifiers shift, QPointer<QWidget>& escControl);

// Save-file dialog, the one place the system asks for a file to write.
struct SaveDialogRequest {
    QString title;
    QString defaultExt; // without the dot: "txt"
    QString filter; // "Zbiory tekstowe|*.TXT|Wszystkie zbiory|*.*"
    QString fileName; // proposed name
    bool overwritePrompt = true;
};
// Returns the chosen file, empty when cancelled. The default extension is
// added to a name typed without one.
QString ExecuteSaveDialog(const SaveDialogRequest& request);
// Tests answer save dialogs through a handler; installing returns the
// previous one; an empty handler puts back the program's dialog.
using SaveDialogHandler = std::function<QString(const SaveDialogRequest&)>;
SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler);

// Open-file dialog, the one place the system asks for a file to read. The
// filter is written as for ExecuteSaveDialog ("Raport|*.zrp|Wszystkie|*.*").
struct OpenDialogRequest {
    QString title;
    QString defaultExt; // without the dot
    QString filter;
    QString fileName = {}; // proposed name
    QString initialDir = {}; // empty: the dialog's own choice
};
// The chosen file, empty when cancelled. Tests answer through a handler
// (installing returns the previous one; an empty handler puts back the
// program's dialog).
QString ExecuteOpenDialog(const OpenDialogRequest& request);
using OpenDialogHandler = std::function<QString(const OpenDialogRequest&)>;
OpenDialogHandler SetOpenDialogHandler(OpenDialogHandler handler);
// The same dialog choosing several existing files at once; none when cancelled.
QStringList ExecuteOpenFilesDialog(const OpenDialogRequest& request);
using OpenFilesDialogHandler = std::function<QStringList(const OpenDialogRequest&)>;
OpenFilesDialogHandler SetOpenFilesDialogHandler(OpenFilesDialogHandler handler);
