/*
 * Gathers the table definitions of the subsystems into one catalogue and creates data folders from
 * it. A firm folder also gets its version row, which takes a session of its own once the tables
 * exist.
 */
#include "app/alltables.h"

#include "admin/admintables.h"
#include "contracts/contracttables.h"
#include "data/datatables.h"
#include "data/declarationtables.h"
#include "data/hrtables.h"
#include "payroll/lists/payrolltables.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/versioninfo.h"
#include "zus/zustables.h"

void registerAllTables(db::Catalogue& catalogue)
{
    registerAdminTables(catalogue);
    registerDataTables(catalogue);
    registerHrTables(catalogue);
    registerPayrollTables(catalogue);
    registerContractTables(catalogue);
    registerZusTables(catalogue);
    registerDeclarationTables(catalogue);
}

int programDataVersion()
{
    return int(sys::fileVersion().low());
}

void createFolderDatabase(
    db::FolderKind kind, const QString& folder, const db::Catalogue& catalogue)
{
    db::createDatabase(kind, folder, catalogue);
    if (kind != db::FolderKind::Firm)
        return;
    db::Session session;
    session.attach(folder, kind);
    db::Transaction transaction(session);
    // The count keeps a repeated call from adding a second row or changing an existing version.
    if (session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"verinf\"")).toInt() == 0)
        session.execSql(QStringLiteral("INSERT INTO \"verinf\" (\"Wersja\") VALUES (:Wersja)"),
            {{QStringLiteral("Wersja"), programDataVersion()}});
    transaction.commit();
}

const db::Catalogue& programCatalogue()
{
    // Filled once, at the first call; later calls return the same object.
    static const db::Catalogue filled = [] {
        db::Catalogue c;
        registerAllTables(c);
        return c;
    }();
    return filled;
}
