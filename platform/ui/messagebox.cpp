/*
 * Puts a message box request to the installed handler or, with none, to a QMessageBox built from
 * it. A request can be read from numeric flags. Its button list fixes both the order the default
 * index counts in and the answers the dialog can return.
 */
#include "platform/ui/messagebox.h"

#include "platform/ui/form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

MessageBoxHandler& installedHandler()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static MessageBoxHandler handler;
    return handler;
}

QString buttonText(MsgButton button)
{
    switch (button) {
    case MsgButton::OK:
        return QStringLiteral("OK");
    case MsgButton::Cancel:
        return QStringLiteral("Anuluj");
    case MsgButton::Abort:
        return QStringLiteral("Przerwij");
    case MsgButton::Retry:
        return QStringLiteral("Ponów próbę");
    case MsgButton::Ignore:
        return QStringLiteral("Ignoruj");
    case MsgButton::Yes:
        return QStringLiteral("Tak");
    case MsgButton::No:
        return QStringLiteral("Nie");
    case MsgButton::None:
        break;
    }
    return {};
}

QMessageBox::ButtonRole buttonRole(MsgButton button)
{
    switch (button) {
    case MsgButton::OK:
    case MsgButton::Yes:
    case MsgButton::Retry:
        return QMessageBox::AcceptRole;
    case MsgButton::No:
        return QMessageBox::NoRole;
    case MsgButton::Cancel:
    case MsgButton::Abort:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MsgButton showDialog(const MessageBoxRequest& request)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("message box shown on the offscreen platform with no responder: %s",
            qPrintable(request.text));
    QMessageBox box(
        boxIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, dialogOwner());
    // Pairs each widget with its answer, so the clicked one is found by pointer wherever Qt has
    // placed it.
    QList<QPair<QAbstractButton*, MsgButton>> made;
    for (MsgButton b : request.buttonList())
        made.append({box.addButton(buttonText(b), buttonRole(b)), b});
    const MsgButton wanted = request.defaultButton();
    for (const auto& [widget, id] : made) {
        if (id == wanted)
            box.setDefaultButton(static_cast<QPushButton*>(widget));
        // Escape and closing the window count as Cancel, or as OK when that is the only button.
        if (id == MsgButton::Cancel || (made.size() == 1 && id == MsgButton::OK))
            box.setEscapeButton(widget);
    }
    // The arrow while the box is up, whatever wait cursor the caller holds.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    // Takes off only the arrow, so an override cursor set by the caller shows again.
    QGuiApplication::restoreOverrideCursor();
    for (const auto& [widget, id] : made)
        if (box.clickedButton() == widget)
            return id;
    // Reached when none of the made buttons was clicked: Cancel if offered, otherwise the default
    // button.
    return request.offers(MsgButton::Cancel) ? MsgButton::Cancel : wanted;
}

} // namespace

QList<MsgButton> MessageBoxRequest::buttonList() const
{
    switch (buttons) {
    case MsgButtons::OK:
        return {MsgButton::OK};
    case MsgButtons::OKCancel:
        return {MsgButton::OK, MsgButton::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgButton::Abort, MsgButton::Retry, MsgButton::Ignore};
    case MsgButtons::YesNoCancel:
        return {MsgButton::Yes, MsgButton::No, MsgButton::Cancel};
    case MsgButtons::YesNo:
        return {MsgButton::Yes, MsgButton::No};
    case MsgButtons::RetryCancel:
        return {MsgButton::Retry, MsgButton::Cancel};
    }
    // A value outside the enum still gives one button, so first() in defaultButton() has something
    // to return.
    return {MsgButton::OK};
}

MsgButton MessageBoxRequest::defaultButton() const
{
    const QList<MsgButton> list = buttonList();
    // An index outside the list gives the first button.
    return list.value(defaultIndex, list.first());
}

MessageBoxRequest MessageBoxRequest::fromFlags(
    const QString& caption, const QString& text, unsigned flags)
{
    MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    // For example, 0x124 splits into 4 (YesNo), 0x20 (Question) and index 1, which makes No the
    // default.
    const unsigned set = flags & 0x0F;
    request.buttons = set <= 5 ? static_cast<MsgButtons>(set) : MsgButtons::OK;
    const unsigned icon = flags & 0xF0;
    // The mask leaves multiples of 0x10, so the values within these bounds are all named icons.
    request.icon = icon >= 0x10 && icon <= 0x40 ? static_cast<MsgIcon>(icon) : MsgIcon::None;
    request.defaultIndex = static_cast<int>((flags & 0xF00) >> 8);
    // 0x201 asks for the third button of OK and Cancel, so the index falls back to 0.
    if (request.defaultIndex >= request.buttonList().size())
        request.defaultIndex = 0;
    return request;
}

MsgButton messageBox(const MessageBoxRequest& request)
{
    if (const MessageBoxHandler& handler = installedHandler())
        return handler(request);
    return showDialog(request);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    // The old handler moves out to the caller, who can install it again afterwards.
    return std::exchange(installedHandler(), std::move(handler));
}

} // namespace ui
