/*
 * Decides whether somebody may act as administrator, once for the command line and once through
 * the login window. Both ways first have LoginBackoff count the try, then wait, and only then
 * reach checkCountedTry, which looks the user up in the store and compares the password. The
 * counts are kept under the installation's administration folder, so a LoginBackoff object can be
 * made anew for each try.
 */
#include "standins/admin/adminlogin.h"

#include "admin/frmlogin.h"
#include "admin/loginbackoff.h"
#include "platform/sys/error.h"
#include "platform/sys/passwordhash.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"
#include "standins/admin/switches.h"

namespace standin {
namespace {

// The check of a try LoginBackoff has counted and whose wait is over. An
// unknown identifier costs the work of a known one's password.
AdminLogin checkCountedTry(
    AdminStore& store, LoginBackoff& backoff, const QString& identifier, const QString& password)
{
    const auto user = store.userByIdentifier(identifier);
    if (!user) {
        sys::verifyPasswordOfNobody(password);
        return AdminLogin::WrongPassword;
    }
    if (!store.checkPassword(user->id, password))
        return AdminLogin::WrongPassword;
    // Recorded for a correct password whether or not the user is an administrator, since the
    // backoff concerns guesses at passwords and not rights.
    backoff.recordSuccess(identifier);
    return user->admin ? AdminLogin::Accepted : AdminLogin::NotAdministrator;
}

} // namespace

// The waiting happens inside beginTryAndWait, so this call blocks; the window uses beginTry
// instead and shows the wait itself.
AdminLogin checkAdministrator(AdminStore& store, const QString& identifier, const QString& password)
{
    LoginBackoff backoff(store.paths().adminData());
    backoff.beginTryAndWait(identifier);
    return checkCountedTry(store, backoff, identifier, password);
}

// An accepted login gives an empty text. The identifier is shown in the form it was looked up in,
// so " jan " appears as JAN.
QString adminLoginRefusal(AdminLogin result, const QString& identifier)
{
    switch (result) {
    case AdminLogin::Accepted:
        break;
    case AdminLogin::WrongPassword:
        return QStringLiteral("Nieprawidłowy identyfikator lub hasło administratora.");
    case AdminLogin::NotAdministrator:
        return QStringLiteral("Użytkownik „%1” nie jest administratorem. Użytkowników, grupy, "
                              "uprawnienia i firmy może zmieniać tylko administrator.")
            .arg(identifier.trimmed().toUpper());
    }
    return {};
}

bool loginAdministratorWindow(AdminStore& store)
{
    constexpr int triesPerStart = 3;
    auto form = ui::makeForm<TfrmLogin>();
    form->lblModul->setText(actionTitle(AdminAction::Launcher));
    for (int attempt = 1; attempt <= triesPerStart; ++attempt) {
        if (form->showModal() != ui::ModalResult::OK)
            return false;
        const QString identifier = form->edtIdentyfikator->text().trimmed();
        LoginBackoff backoff(store.paths().adminData());
        AdminLogin result = AdminLogin::WrongPassword;
        try {
            const std::chrono::milliseconds wait = backoff.beginTry(identifier);
            // Cancelling during the wait ends the login, but the try has already been counted by
            // beginTry.
            if (wait.count() > 0 && !form->WaitBeforeCheck(wait))
                return false;
            result = checkCountedTry(store, backoff, identifier, form->edtHaslo->text());
        } catch (const sys::Error& error) {
            // A try that cannot be counted or checked ends the login instead of going on to the
            // next attempt.
            showError(error.message());
            return false;
        }
        if (result == AdminLogin::Accepted)
            return true;
        showError(adminLoginRefusal(result, identifier));
        // The password was right, so asking again would not help; only a wrong password uses up
        // further attempts.
        if (result == AdminLogin::NotAdministrator)
            return false;
    }
    showError(QStringLiteral("Przekroczono dopuszczalną liczbę prób wejścia do programu."));
    return false;
}

} // namespace standin
