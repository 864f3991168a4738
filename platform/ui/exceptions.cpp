/*
 * Decides what the user sees when an exception is caught. handleException() rethrows the error to
 * learn its type: a silent abort ends there, a changed row that can be reloaded leads to
 * offerReload(), and the rest goes to the installed handler or, without one, to a message box.
 */
#include "platform/ui/exceptions.h"

#include "platform/db/error.h"
#include "platform/db/rowchanged.h"
#include "platform/sys/error.h"
#include "platform/ui/messagebox.h"

namespace ui {

namespace {

ExceptionHandler& installedHandler()
{
    // A local static is built on first use, so a handler can be installed even during static
    // initialisation.
    static ExceptionHandler handler;
    return handler;
}

} // namespace

void offerReload(const std::function<void()>& reload)
{
    MessageBoxRequest box;
    box.caption = QStringLiteral("Dane zmienione na innym stanowisku");
    box.text = QStringLiteral(
        "Dane zostały w międzyczasie zmienione na innym stanowisku i nie mogą zostać "
        "zapisane.\n\nCzy wczytać dane zapisane na innym stanowisku? Wpisane wartości "
        "zostaną wtedy utracone; „Nie” pozostawia je w oknie.");
    box.icon = MsgIcon::Warning;
    box.buttons = MsgButtons::YesNo;
    box.defaultIndex = 1;
    if (messageBox(box) != MsgButton::Yes)
        return;
    try {
        reload();
    } catch (...) {
        // A reload that fails is treated like any other error and may ask the question again.
        handleException(std::current_exception());
    }
}

ExceptionHandler setExceptionHandler(ExceptionHandler handler)
{
    // Hands back the previous handler, so a caller can restore it later.
    return std::exchange(installedHandler(), std::move(handler));
}

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const sys::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Nieznany błąd.");
    }
}

void handleException(std::exception_ptr error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const db::SilentAbort&) {
        return;
    } catch (const db::RowChangedError& changed) {
        if (changed.canReload()) {
            // Capturing by reference works because offerReload() calls the function before it
            // returns, while the exception is still alive.
            offerReload([&changed] { changed.reload(); });
            return;
        }
    } catch (...) {
        // Only the silent abort and a save refused for another workstation's
        // change are told apart here; every other error is shown below.
    }
    if (const ExceptionHandler& handler = installedHandler()) {
        handler(error);
        return;
    }
    MessageBoxRequest box;
    box.caption = QStringLiteral("Błąd");
    box.text = exceptionText(error);
    box.icon = MsgIcon::Error;
    messageBox(box);
}

} // namespace ui
