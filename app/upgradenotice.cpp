/*
 * Gathers the clauses PendingUpgradeSteps returns for each of four folders and joins them into one
 * bulleted Polish message. With no clause the result is an empty string, so that is all a caller
 * needs to test.
 */
#include "app/upgradenotice.h"

#include "app/upgradesteps.h"

#include <QStringList>

#include <utility>

QString UpgradeNotice(const UpgradeNoticeFolders& folders)
{
    const std::pair<UpgradeTarget, QString> targets[] = {
        {UpgradeTarget::Administration, folders.administration},
        {UpgradeTarget::Dictionary, folders.dictionary},
        {UpgradeTarget::Firm, folders.firm},
        {UpgradeTarget::Templates, folders.moduleBin},
    };
    QStringList parts;
    for (const auto& [target, folder] : targets) {
        // An empty path means the target is not asked about at all.
        if (!folder.isEmpty())
            parts << PendingUpgradeSteps(target, folder);
    }
    if (parts.isEmpty())
        return {};
    // The text carries the first bullet itself and the join puts one before each later clause.
    return QStringLiteral("Dane instalacji są starsze niż program:\n• %1\n\n"
                          "Do czasu aktualizacji program korzysta z tych starszych danych. "
                          "Aktualizację wykonuje administrator w programie administracyjnym "
                          "QuvoYA: w jego oknie „QUVOMAX – Administrator” przyciskiem "
                          "„Aktualizacja baz danych…” albo poleceniem\n"
                          "QuvoYA --cli upgrade --admin-login <identyfikator administratora>")
        .arg(parts.join(QStringLiteral("\n• ")));
}
