/*
 * Gives each kind of message its caption, icon and buttons and sends it through box() as one
 * ui::messageBox request. Startup errors go to standard error first and get a box only where a GUI
 * can show it.
 */
#include "standins/admin/messages.h"

#include "platform/ui/messagebox.h"

#include <QGuiApplication>

#include <cstdio>

namespace standin {
namespace {

ui::MsgButton box(
    const QString& caption, const QString& text, ui::MsgIcon icon, ui::MsgButtons buttons)
{
    ui::MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    return ui::messageBox(request);
}

} // namespace

void showInformation(const QString& text)
{
    box(QStringLiteral("Komunikat"), text, ui::MsgIcon::Information, ui::MsgButtons::OK);
}

void showError(const QString& text)
{
    box(QStringLiteral("Błąd"), text, ui::MsgIcon::Error, ui::MsgButtons::OK);
}

bool askYesNo(const QString& text)
{
    // Any answer other than Yes counts as no.
    return box(QStringLiteral("Potwierdzenie"), text, ui::MsgIcon::Question, ui::MsgButtons::YesNo)
        == ui::MsgButton::Yes;
}

void reportStartupError(const QString& text)
{
    std::fprintf(stderr, "Błąd: %s\n", text.toLocal8Bit().constData());
    // Flushed first, so the text is out while the box waits.
    std::fflush(stderr);
    // The cast yields null both without an application and with a console-only one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() != QLatin1String("offscreen"))
        showError(text);
}

} // namespace standin
