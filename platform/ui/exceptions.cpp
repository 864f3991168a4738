#include "platform/ui/exceptions.h"

#include "platform/db/error.h"
#include "platform/sys/error.h"
#include "platform/ui/messagebox.h"

namespace ui {

namespace {

ExceptionHandler& installedHandler()
{
    static ExceptionHandler handler;
    return handler;
}

} // namespace

ExceptionHandler setExceptionHandler(ExceptionHandler handler)
{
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
    } catch (...) {
        // Only the silent abort is told apart here; every other error is shown below.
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
