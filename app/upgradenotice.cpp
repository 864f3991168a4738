#include "app/upgradenotice.h"

#include "payroll/year/newyear.h"
#include "platform/db/session.h"
#include "platform/sys/error.h"
#include "rtf/reprtfrep.h"

#include <QStringList>

QString UpgradeNotice(const QString& moduleBinFolder, const QString& firmFolder)
{
    QStringList parts;
    try {
        const DefaultTemplatesUpdate templates
            = UpdateDefaultTemplates(moduleBinFolder, TemplatesMode::Check);
        if (!templates.added.isEmpty())
            parts.append(QStringLiteral("brak szablonów dokumentów: %1")
                             .arg(QuotedTemplateFiles(templates.added)));
        if (!templates.replaced.isEmpty())
            parts.append(QStringLiteral("szablony dokumentów z poprzedniej wersji programu: %1")
                             .arg(QuotedTemplateFiles(templates.replaced)));
    } catch (const sys::Error&) {
        // An unreadable template does not stop the start: the upgrade names it.
    }
    db::Session session;
    session.attach(firmFolder, db::FolderKind::Firm);
    QStringList years;
    for (const int year : YearsAwaitingWorkingDays(session, firmFolder))
        years.append(QString::number(year));
    if (!years.isEmpty())
        parts.append(QStringLiteral("lata firmy bez dni roboczych, w których lista płac przyjmuje "
                                    "24 dni z ostrzeżeniem: %1")
                         .arg(years.join(QStringLiteral(", "))));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Dane instalacji są starsze niż program:\n• %1\n\n"
                          "Do czasu aktualizacji program korzysta z tych starszych danych. "
                          "Aktualizację wykonuje administrator w programie administracyjnym "
                          "QuvoYA: w jego oknie „QUVOMAX – Administrator” przyciskiem "
                          "„Aktualizacja baz danych…” albo poleceniem\n"
                          "QuvoYA --cli upgrade --admin-login <identyfikator administratora>")
        .arg(parts.join(QStringLiteral("\n• ")));
}
