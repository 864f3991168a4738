/*
 * Holds the program's standard message boxes, its one-line input dialog, the keyboard navigation
 * of its forms and its file dialogs. The message helpers choose a caption and flags and all end in
 * ShowMessageBox. A key press is first classified by the control that has the focus, then a
 * handler for that key returns an Outcome, which HandleFormKeyDown turns into a focus move or lets
 * through. Each file dialog asks a replaceable handler first and shows a real window only when
 * none is set; these handlers are process-wide state.
 */
#include "common/msgbox.h"

#include "common/firmoptions.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextEdit>

namespace {

const QString CaptionInformation = QStringLiteral("Komunikat");
const QString CaptionInformationEn = QStringLiteral("Information");
const QString CaptionWarning = QStringLiteral("Ostrzeżenie");
const QString CaptionQuestion = QStringLiteral("Potwierdzenie");
const QString CaptionQuestionEn = QStringLiteral("Confirmation");
const QString CaptionError = QStringLiteral("Błąd");
const QString ErrorNumberPrefix = QStringLiteral("BŁĄD NR %1.\n\r\n\r");

} // namespace

// The one place where the helpers below reach the platform's box, so the repaint and the
// system-modal flag apply to all of them. Pending events run here, so code behind the caller, such
// as timers, may execute before the box appears.
ui::MsgButton ShowMessageBox(
    const QString& text, const QString& caption, unsigned flags, int beepKind)
{
    Q_UNUSED(beepKind);
    // Lets the windows behind the box repaint first; typed keys wait for the box.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return ui::messageBox(
        ui::MessageBoxRequest::fromFlags(caption, text, flags | MsgFlags::SystemModal));
}

ui::MsgButton ShowInformation(const QString& text, bool polish)
{
    return ShowMessageBox(text, polish ? CaptionInformation : CaptionInformationEn,
        MsgFlags::OK | MsgFlags::IconInformation);
}

// Each line ends with CR LF, the last one too. An empty heading adds no blank line at the top.
void ShowInformationList(const QString& text, const QStringList& lines)
{
    QString shown;
    if (!text.isEmpty())
        shown = text + QStringLiteral("\r\n");
    for (const QString& line : lines)
        shown += line + QStringLiteral("\r\n");
    ShowMessageBox(shown, CaptionInformation, MsgFlags::OK | MsgFlags::IconInformation);
}

ui::MsgButton ShowWarning(const QString& text, bool polish)
{
    Q_UNUSED(polish);
    return ShowMessageBox(text, CaptionWarning, MsgFlags::OK | MsgFlags::IconWarning);
}

// The second button, No, is the default, so a hasty Enter declines.
ui::MsgButton AskWarning(const QString& text)
{
    return ShowMessageBox(
        text, CaptionWarning, MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultButton2);
}

// Kind 2 makes No the default, and kind 3 adds Cancel and makes that the default. Any other kind,
// such as the 1 passed by AskYesNo, leaves Yes as the default. Kind 3 replaces the flags instead
// of adding to them because the button set itself changes.
ui::MsgButton AskConfirmation(const QString& text, quint8 kind, bool polish)
{
    unsigned flags = MsgFlags::YesNo | MsgFlags::IconQuestion;
    if (kind == 2)
        flags |= MsgFlags::DefaultButton2;
    else if (kind == 3)
        flags = MsgFlags::YesNoCancel | MsgFlags::IconQuestion | MsgFlags::DefaultButton3;
    return ShowMessageBox(text, polish ? CaptionQuestion : CaptionQuestionEn, flags);
}

ui::MsgButton AskYesNo(const QString& text, bool polish)
{
    return AskConfirmation(text, 1, polish);
}

// Here kind 3 moves the default to Cancel, the second of two buttons; kind 2 has no effect, unlike
// in AskConfirmation.
ui::MsgButton AskOkCancel(const QString& text, quint8 kind)
{
    unsigned flags = MsgFlags::OKCancel | MsgFlags::IconQuestion;
    if (kind == 3)
        flags |= MsgFlags::DefaultButton2;
    return ShowMessageBox(text, CaptionQuestion, flags);
}

ui::MsgButton ShowError(const QString& text, const QString& errorNo)
{
    // The number is filled in before the text is appended, so a "%1" inside the text is left
    // alone. Number 12 gives "BŁĄD NR 12.", an empty line and then the text.
    const QString shown = errorNo.isEmpty() ? text : ErrorNumberPrefix.arg(errorNo) + text;
    return ShowMessageBox(shown, CaptionError, MsgFlags::OK | MsgFlags::IconError);
}

// Never returns normally. Callers such as GetWersjaPitu rely on that and carry on without a branch
// of their own.
void RaiseError(const QString& text)
{
    throw PlainError(text);
}

// Lays the dialog out by hand in font-relative units. The label, edit and buttons are children of
// the form and are destroyed with it.
TfrmInputQuery::TfrmInputQuery(const QString& caption, const QString& prompt, const QString& value)
{
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setWindowTitle(caption);

    // Dialog units of the form's font, as the platform's dialogs measure them.
    const QFontMetrics metrics(font());
    // The mean width of the 52 letters. One horizontal unit is a quarter of it and one vertical
    // unit an eighth of the font height: with a width of 6 and a height of 16, a button of 50 by
    // 14 units becomes 75 by 28 pixels.
    const int charWidth = metrics.horizontalAdvance(QStringLiteral(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        / 52;
    const int charHeight = metrics.height();
    const auto dx = [charWidth](int n) { return qRound(double(n) * charWidth / 4); };
    const auto dy = [charHeight](int n) { return qRound(double(n) * charHeight / 8); };

    lblPrompt = new QLabel(prompt, this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->move(dx(8), dy(8));
    lblPrompt->adjustSize();

    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    // The limit also applies to the initial value, so a longer one is cut to 255 characters.
    edtValue->setMaxLength(255);
    edtValue->setText(value);
    edtValue->selectAll();
    edtValue->setGeometry(lblPrompt->x(), dy(19), dx(164), edtValue->sizeHint().height());

    btnOK = new ui::Button(QStringLiteral("&OK"), this, ui::ModalResult::OK);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(dx(38), dy(41), dx(50), dy(14));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setGeometry(dx(92), dy(41), dx(50), dy(14));
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    // The width of 180 units leaves 8 on each side of the edit (8 + 164 + 8) and centres the
    // button pair, which spans 38 to 142. A changed width means new positions for both.
    setFixedSize(dx(180), dy(63));
    edtValue->setFocus();
}

// The caller's value is written only after OK; cancelling leaves it untouched. OK with an empty
// field returns true and an empty string, so the result must be tested, not the text.
bool InputQueryDialog(const QString& caption, const QString& prompt, QString& value)
{
    ui::FormPtr<TfrmInputQuery> form = ui::makeForm<TfrmInputQuery>(caption, prompt, value);
    if (form->showModal() != ui::ModalResult::OK)
        return false;
    value = form->edtValue->text();
    return true;
}

namespace {

// The control kinds the key handler tells apart.
enum class ControlKind {
    DateEdit,
    LookupCombo, // keeps its own dropped-down flag in the "Tag" property
    Combo,
    Button,
    List, // grids, list boxes, list and tree views, lookup lists
    Memo,
    Other,
};

struct ActiveControl {
    QWidget* focus = nullptr; // the widget with the focus
    QWidget* control = nullptr; // the control it belongs to
    ControlKind kind = ControlKind::Other;
};

// Climbs from the focused widget towards the form, because the focus often sits on an inner part,
// such as the line edit of an editable combo. The nearest recognised ancestor wins; without one,
// the focused widget itself is reported as Other.
ActiveControl classify(ui::Form& form, QWidget* focus)
{
    ActiveControl active{focus, focus, ControlKind::Other};
    for (QWidget* w = focus; w && w != &form; w = w->parentWidget()) {
        ControlKind kind = ControlKind::Other;
        // The lookup combo is tested before QComboBox; in the other order one that derives from it
        // would be taken for a plain combo and lose its Tag handling. Check boxes and radio
        // buttons are kept out of Button, so Enter moves on from them.
        if (qobject_cast<ui::DateEdit*>(w) || qobject_cast<QDateTimeEdit*>(w))
            kind = ControlKind::DateEdit;
        else if (qobject_cast<ui::DbLookupComboBox*>(w))
            kind = ControlKind::LookupCombo;
        else if (qobject_cast<QComboBox*>(w))
            kind = ControlKind::Combo;
        else if (qobject_cast<QAbstractItemView*>(w))
            kind = ControlKind::List;
        else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            kind = ControlKind::Memo;
        else if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QCheckBox*>(w)
            && !qobject_cast<QRadioButton*>(w))
            kind = ControlKind::Button;
        if (kind != ControlKind::Other) {
            active.control = w;
            active.kind = kind;
            break;
        }
    }
    return active;
}

bool datePopupOpen(QWidget* control)
{
    if (auto* ours = qobject_cast<ui::DateEdit*>(control))
        return ours->isPopupVisible();
    if (auto* date = qobject_cast<QDateTimeEdit*>(control))
        return date->calendarPopup() && date->calendarWidget()
            && date->calendarWidget()->isVisible();
    return false;
}

// Gives false for null and for anything that is not a QComboBox.
bool comboListOpen(QWidget* control)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    return combo && combo->view() && combo->view()->isVisible();
}

// A control whose property was never set yields 0, meaning the list is closed.
int lookupTag(QWidget* control)
{
    return control->property("Tag").toInt();
}

// Pending repaints are handled before the list opens; typed keys stay queued meanwhile.
void dropDown(QWidget* control)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->showPopup();
}

// Leaving a combo whose list is open takes the highlighted row, as a click on it would.
void closeListKeepingChoice(QWidget* control)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    // This also covers a failed cast, as comboListOpen accepts null.
    if (!comboListOpen(combo))
        return;
    // The highlighted row is read before the list is hidden, while it is still the user's choice.
    // No highlight gives -1 and changes nothing.
    const int row = combo->view()->currentIndex().row();
    combo->hidePopup();
    if (row >= 0 && row != combo->currentIndex()) {
        combo->setCurrentIndex(row);
        // Setting the index from code does not emit activated, so it is sent by hand for slots
        // that wait for a user's choice.
        emit combo->activated(row);
    }
}

QString plainText(QWidget* memo)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo))
        return plain->toPlainText();
    return static_cast<QTextEdit*>(memo)->toPlainText();
}

int caretPosition(QWidget* memo)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(memo))
        return plain->textCursor().position();
    return static_cast<QTextEdit*>(memo)->textCursor().position();
}

// In "ab\ncd" the break is at 2, so positions 0 to 2 count as the first line. Without a break the
// whole text does. Only real line breaks count, not lines wrapped on screen.
bool caretInFirstLine(QWidget* memo)
{
    const QString text = plainText(memo);
    const int end = text.indexOf(QLatin1Char('\n'));
    return caretPosition(memo) <= (end < 0 ? text.size() : end);
}

// In "ab\ncd" the last line is 5 - 3 = 2 long, so positions from 3 on qualify. A text without a
// break gives lastIndexOf -1 and each position qualifies.
bool caretInLastLine(QWidget* memo)
{
    const QString text = plainText(memo);
    const int lastLength = text.size() - (text.lastIndexOf(QLatin1Char('\n')) + 1);
    return caretPosition(memo) >= text.size() - lastLength;
}

QWidget* focusableComponent(ui::Form& form, const QString& name)
{
    auto* widget = form.findComponent<QWidget>(name);
    return ui::canTakeFocus(widget) ? widget : nullptr;
}

// What a key handler decided. Next and Previous ask HandleFormKeyDown to move the focus; Consumed
// means the handler has already done the work; NotHandled leaves the key to the control or form.
enum class Outcome { NotHandled, Next, Previous, Consumed };

// On a combo the first Enter opens the list and the second takes the highlighted row and moves on.
// Buttons, lists and memos keep Enter for themselves, and so does a date field while its calendar
// is open.
Outcome enterKey(const ActiveControl& active)
{
    switch (active.kind) {
    case ControlKind::DateEdit:
        return datePopupOpen(active.control) ? Outcome::NotHandled : Outcome::Next;
    case ControlKind::LookupCombo:
        if (lookupTag(active.control) == 1) {
            // The flag is reset before leaving, otherwise the next Enter on this combo would act
            // as if the list were still down.
            active.control->setProperty("Tag", 0);
            closeListKeepingChoice(active.control);
            return Outcome::Next;
        }
        active.control->setProperty("Tag", 1);
        dropDown(active.control);
        // A combo passes an Enter it does not use on to the form's default
        // button, so the key stops here once the list is down.
        return Outcome::Consumed;
    case ControlKind::Combo:
        if (comboListOpen(active.control)) {
            closeListKeepingChoice(active.control);
            return Outcome::Next;
        }
        dropDown(active.control);
        return Outcome::Consumed;
    case ControlKind::Button:
    case ControlKind::List:
    case ControlKind::Memo:
        return Outcome::NotHandled;
    case ControlKind::Other:
        break;
    }
    return Outcome::Next;
}

// An open list or calendar keeps the arrows for its own selection; closed, the field gives them up
// to move between controls. Lists keep them in any case.
Outcome arrowKey(const ActiveControl& active, bool up)
{
    const Outcome move = up ? Outcome::Previous : Outcome::Next;
    switch (active.kind) {
    case ControlKind::List:
        return Outcome::NotHandled;
    case ControlKind::DateEdit:
        return datePopupOpen(active.control) ? Outcome::NotHandled : move;
    case ControlKind::Memo: {
        // Within a memo the arrows move the caret; the focus leaves only upwards from the first
        // line or downwards from the last.
        const bool atEdge = up ? caretInFirstLine(active.control) : caretInLastLine(active.control);
        return atEdge ? move : Outcome::NotHandled;
    }
    case ControlKind::LookupCombo:
        return lookupTag(active.control) == 1 ? Outcome::NotHandled : move;
    case ControlKind::Combo:
        return comboListOpen(active.control) ? Outcome::NotHandled : move;
    case ControlKind::Button:
    case ControlKind::Other:
        break;
    }
    return move;
}

// Escape alternates between a field and the Cancel button: in a field it remembers that field and
// focuses btnAnuluj, and on either button it goes back to the remembered field. It presses
// nothing, and without a focusable btnAnuluj the key passes through.
Outcome escapeKey(ui::Form& form, const ActiveControl& active, QPointer<QWidget>& escControl)
{
    const QString name = active.focus->objectName();
    const bool onOK = name == QLatin1String("btnOK");
    const bool onCancel = name == QLatin1String("btnAnuluj");
    if (!onOK && !onCancel) {
        QWidget* cancel = focusableComponent(form, QStringLiteral("btnAnuluj"));
        if (!cancel)
            return Outcome::NotHandled;
        escControl = active.focus;
        cancel->setFocus(Qt::OtherFocusReason);
        return Outcome::Consumed;
    }
    // A QPointer turns null when its widget is destroyed, so a stale field is not touched here.
    if (ui::canTakeFocus(escControl)) {
        escControl->setFocus(Qt::OtherFocusReason);
        return Outcome::Consumed;
    }
    // No remembered field (or one that is gone or hidden now): the other button.
    if (QWidget* other
        = focusableComponent(form, onOK ? QStringLiteral("btnAnuluj") : QStringLiteral("btnOK")))
        other->setFocus(Qt::OtherFocusReason);
    return Outcome::Consumed;
}

// Moves the focus to btnOK without pressing it and remembers the field, so that Escape can return
// there. When btnOK already has the focus, the key passes on.
Outcome ctrlEnterKey(ui::Form& form, const ActiveControl& active, QPointer<QWidget>& escControl)
{
    if (active.focus->objectName() == QLatin1String("btnOK"))
        return Outcome::NotHandled;
    QWidget* ok = focusableComponent(form, QStringLiteral("btnOK"));
    if (!ok)
        return Outcome::NotHandled;
    escControl = active.focus;
    ok->setFocus(Qt::OtherFocusReason);
    return Outcome::Consumed;
}

Outcome f12Key(ui::Form& form)
{
    bool any = false;
    // The loop does not stop at the first grid, so with several focusable grids the last one found
    // keeps the focus.
    for (QTableView* grid : form.findChildren<QTableView*>()) {
        if (ui::canTakeFocus(grid)) {
            grid->setFocus(Qt::OtherFocusReason);
            any = true;
        }
    }
    return any ? Outcome::Consumed : Outcome::NotHandled;
}

} // namespace

// Returns true and sets key to 0 when the key was used up; otherwise key is unchanged and normal
// processing should continue. The caller owns escControl and must pass the same one for each key
// of a form, since Escape depends on what an earlier key stored in it.
bool HandleFormKeyDown(
    ui::Form& form, int& key, Qt::KeyboardModifiers shift, QPointer<QWidget>& escControl)
{
    QWidget* focus = form.focusWidget();
    if (!focus || !form.isAncestorOf(focus))
        return false;
    const ActiveControl active = classify(form, focus);
    // The Enter key of the numeric pad carries KeypadModifier, which would fail the exact
    // comparisons below.
    const Qt::KeyboardModifiers mods = shift & ~Qt::KeypadModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    // Enter and the arrows need exact modifiers, so Shift+Enter stays unhandled, while Escape and
    // F12 match with any modifier.
    Outcome outcome = Outcome::NotHandled;
    if (enter && mods == Qt::NoModifier)
        outcome = enterKey(active);
    else if (enter && mods == Qt::ControlModifier)
        outcome = ctrlEnterKey(form, active, escControl);
    else if (key == Qt::Key_Escape)
        outcome = escapeKey(form, active, escControl);
    else if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier)
        outcome = arrowKey(active, key == Qt::Key_Up);
    else if (key == Qt::Key_F12)
        outcome = f12Key(form);

    switch (outcome) {
    case Outcome::NotHandled:
        return false;
    case Outcome::Next:
        form.selectNext(true);
        break;
    case Outcome::Previous:
        form.selectNext(false);
        break;
    case Outcome::Consumed:
        break;
    }
    key = 0;
    return true;
}

namespace {

// A function-local static is built on first use, so a handler can be installed at any time, even
// during static initialization.
SaveDialogHandler& saveDialogHandler()
{
    static SaveDialogHandler handler;
    return handler;
}

OpenDialogHandler& openDialogHandler()
{
    static OpenDialogHandler handler;
    return handler;
}

// "Text file (*.txt)|*.txt|..." as Qt's "Text file (*.txt);;..." filter list.
QString qtFilter(const QString& filter)
{
    // "Dane|*.txt;*.csv" becomes "Dane (*.txt *.csv)". The parts are read in pairs, so a
    // description without a pattern at the end is dropped, and an empty filter gives an empty
    // result.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns
            = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        // A description that already shows its pattern is kept as it is, so "(*.txt)" does not
        // appear twice.
        filters << (parts.at(i).contains(shown) ? parts.at(i) : parts.at(i) + u' ' + shown);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// Returns the chosen path, or an empty string when the user cancels. A handler receives the
// request with its file name already resolved, and its answer gets the same extension treatment as
// that of the real dialog.
QString ExecuteSaveDialog(const SaveDialogRequest& asked)
{
    // A bare or Windows name opens in the documents folder, not in whatever
    // folder the program happened to be started from.
    SaveDialogRequest request = asked;
    if (!request.fileName.trimmed().isEmpty())
        request.fileName = ExportFilePath(request.fileName, request.fileName);
    QString chosen;
    if (const SaveDialogHandler& handler = saveDialogHandler()) {
        chosen = handler(request);
    } else {
        // Nobody could answer a dialog on this platform, so the program aborts with the title in
        // the message instead of waiting forever in exec.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            qFatal("save dialog shown on the offscreen platform with no handler: %s",
                qPrintable(request.title));
        QFileDialog dialog(nullptr, request.title, request.fileName, qtFilter(request.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultExt);
        // A name typed without an extension takes the one of the filter chosen
        // when that filter names a single extension.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, &request](const QString& filter) {
                // "Tekst (*.txt)" yields "txt". "(*.txt *.csv)" and "(*.*)" do not match, so the
                // request's default extension applies again.
                static const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
                const QRegularExpressionMatch match = single.match(filter);
                dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : request.defaultExt);
            });
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    // Adds the default extension when the name has none: "raport" with "txt" becomes "raport.txt".
    // A name such as "raport.v2" already counts as having one and is kept.
    if (!chosen.isEmpty() && !request.defaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += u'.' + request.defaultExt;
    return chosen;
}

// Returns the previous handler so that the caller can put it back; an empty handler restores the
// real dialog.
SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler)
{
    return std::exchange(saveDialogHandler(), std::move(handler));
}

namespace {

// The program's open dialog, for one existing file or several.
QStringList runOpenDialog(const OpenDialogRequest& request, QFileDialog::FileMode mode)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("open dialog shown on the offscreen platform with no handler: %s",
            qPrintable(request.title));
    QFileDialog dialog(nullptr, request.title, request.initialDir, qtFilter(request.filter));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedFiles();
    return {};
}

} // namespace

QString ExecuteOpenDialog(const OpenDialogRequest& request)
{
    if (const OpenDialogHandler& handler = openDialogHandler())
        return handler(request);
    const QStringList chosen = runOpenDialog(request, QFileDialog::ExistingFile);
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

OpenDialogHandler SetOpenDialogHandler(OpenDialogHandler handler)
{
    return std::exchange(openDialogHandler(), std::move(handler));
}

namespace {

// Kept apart from the handler for a single file, because it returns a list; installing one does
// not affect the other.
OpenFilesDialogHandler& openFilesDialogHandler()
{
    static OpenFilesDialogHandler handler;
    return handler;
}

} // namespace

// Unlike ExecuteOpenDialog, it passes on the full selection; an empty list means that nothing was
// chosen.
QStringList ExecuteOpenFilesDialog(const OpenDialogRequest& request)
{
    if (const OpenFilesDialogHandler& handler = openFilesDialogHandler())
        return handler(request);
    return runOpenDialog(request, QFileDialog::ExistingFiles);
}

OpenFilesDialogHandler SetOpenFilesDialogHandler(OpenFilesDialogHandler handler)
{
    return std::exchange(openFilesDialogHandler(), std::move(handler));
}
