/*
 * Maps each administrator action to its dialog and builds the launcher, the menu of buttons that
 * opens those dialogs. Startup code calls windowFor with the action from the command line; the
 * launcher's buttons call the same function, so both routes reach the same windows. Every window
 * works on the one AdminStore passed in by reference, which must outlive them.
 */
#include "standins/admin/launcherwindow.h"

#include "standins/admin/adminstore.h"
#include "standins/admin/firmdialog.h"
#include "standins/admin/firmswindow.h"
#include "standins/admin/maintenancewindows.h"
#include "standins/admin/userswindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace standin {

// The caller owns the dialog through the returned pointer, even when a parent is given. A new
// action needs its own case: without one the pointer stays empty, and the callers run exec() on it
// at once.
std::unique_ptr<QDialog> windowFor(AdminAction action, AdminStore& store, QWidget* parent)
{
    std::unique_ptr<QDialog> window;
    switch (action) {
    case AdminAction::Launcher:
        window = std::make_unique<LauncherWindow>(store, parent);
        break;
    case AdminAction::NewFirm:
        window = std::make_unique<FirmDialog>(store, parent);
        break;
    case AdminAction::FirmStructure:
        window = std::make_unique<FirmsWindow>(store, parent);
        break;
    case AdminAction::RebuildIndexes:
        window = std::make_unique<ReindexWindow>(store, parent);
        break;
    case AdminAction::Users:
    case AdminAction::Rights:
        window = std::make_unique<UsersWindow>(store, parent);
        break;
    case AdminAction::Archive:
    case AdminAction::ArchiveNow:
        window = std::make_unique<ArchiveWindow>(store, parent);
        break;
    case AdminAction::Upgrade:
        window = std::make_unique<UpgradeWindow>(store, parent);
        break;
    }
    return window;
}

LauncherWindow::LauncherWindow(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("LauncherWindow"));
    setWindowTitle(actionTitle(AdminAction::Launcher));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Instalacja: %1").arg(store_.paths().root()), this));
    // The click handler copies `action`, because this lambda's parameters are gone by the time a
    // button is pressed. The dialog lives for the length of exec() and is destroyed before the
    // handler returns, so each click starts with a fresh window.
    const auto add = [&](const QString& name, const QString& text, AdminAction action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this,
            [this, action] { windowFor(action, store_, this)->exec(); });
        layout->addWidget(b);
        return b;
    };
    btnFirmy
        = add(QStringLiteral("btnFirmy"), QStringLiteral("&Firmy…"), AdminAction::FirmStructure);
    btnUzytkownicy = add(QStringLiteral("btnUzytkownicy"),
        QStringLiteral("&Użytkownicy, grupy i uprawnienia…"), AdminAction::Users);
    btnIndeksy = add(QStringLiteral("btnIndeksy"), QStringLiteral("&Przebudowa indeksów…"),
        AdminAction::RebuildIndexes);
    btnArchiwizacja = add(QStringLiteral("btnArchiwizacja"),
        QStringLiteral("&Archiwizacja danych…"), AdminAction::Archive);
    btnAktualizacja = add(QStringLiteral("btnAktualizacja"),
        QStringLiteral("A&ktualizacja baz danych…"), AdminAction::Upgrade);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // Closing through accept() ends the launcher's exec(), which lets the program finish.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    layout->addSpacing(12);
    layout->addWidget(btnZamknij);
}

} // namespace standin
