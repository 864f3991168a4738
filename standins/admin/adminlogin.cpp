#include "standins/admin/adminlogin.h"

#include "admin/frmlogin.h"
#include "admin/loginbackoff.h"
#include "platform/ui/waitcursor.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"
#include "standins/admin/switches.h"

namespace standin {

AdminLogin checkAdministrator(AdminStore& store, const QString& identifier, const QString& password)
{
    LoginBackoff backoff(store.paths().adminData());
    backoff.waitBeforeTry(identifier);
    const auto user = store.userByIdentifier(identifier);
    if (!user || !store.checkPassword(user->id, password)) {
        backoff.recordFailure(identifier);
        return AdminLogin::WrongPassword;
    }
    backoff.recordSuccess(identifier);
    return user->admin ? AdminLogin::Accepted : AdminLogin::NotAdministrator;
}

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
        const AdminLogin result = [&] {
            // After wrong tries the check waits with no window up: the
            // hourglass says the program is working, not hung.
            const ui::WaitCursor busy;
            return checkAdministrator(store, identifier, form->edtHaslo->text());
        }();
        if (result == AdminLogin::Accepted)
            return true;
        showError(adminLoginRefusal(result, identifier));
        if (result == AdminLogin::NotAdministrator)
            return false;
    }
    showError(QStringLiteral("Przekroczono dopuszczalną liczbę prób wejścia do programu."));
    return false;
}

} // namespace standin
