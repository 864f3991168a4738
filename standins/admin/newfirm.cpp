/*
 * Writes a new firm's starting rows into its folder's database within one transaction. It can be
 * run again on the same firm, since each insert shown here first gives way to rows already
 * present.
 */
#include "standins/admin/newfirm.h"

#include "standins/admin/adminerror.h"
#include "standins/admin/adminstore.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "zus/kedu_import/importkedudm.h"

#include <QDir>

namespace standin {

void seedNewFirmRows(AdminStore& store, int firmId)
{
    const auto firm = store.firmById(firmId);
    if (!firm)
        throw AdminError(QStringLiteral("Nie ma firmy o identyfikatorze %1.").arg(firmId));
    // The folder follows from the firm's `numer`, not from its id.
    const QString folder = store.paths().firmFolder(firm->numer);
    // A firm that does not work with this module has no folder of it.
    if (!QDir(folder).exists())
        return;
    db::Session session(QStringLiteral("newfirm"));
    session.attach(folder);
    db::Transaction transaction(session);
    session.execSql(QStringLiteral("INSERT OR IGNORE INTO \"f0004Y&D\" (Id, Numer, NazwaGrupy) "
                                   "VALUES (1, 1, 'WSZYSCY')"),
        {}, folder);
    // A single existing item is enough to skip all twenty, so a list the firm has changed or
    // shortened is not filled up again.
    const bool hasItems
        = session.scalar(QStringLiteral("SELECT 1 FROM \"f0013Y&D\" LIMIT 1"), {}, folder)
              .isValid();
    if (!hasItems) {
        // Both kinds are numbered 1 to 10, so only the type tells them apart: number 3 gives
        // "Dodatek 3" with type D and flags set, then "Potrącenie 3" with type P and flags clear.
        for (const bool addition : {true, false}) {
            for (int number = 1; number <= 10; ++number) {
                const QString name
                    = (addition ? QStringLiteral("Dodatek %1") : QStringLiteral("Potrącenie %1"))
                          .arg(number);
                session.execSql(
                    QStringLiteral("INSERT INTO \"f0013Y&D\" (EDITName, PrintName, TypDanych, "
                                   "NumerNaLiscie, ZUS, PDOF, NoKCH, Staly, Stazowy, Urlop, "
                                   "WynChor) VALUES (:name, :print, :kind, :number, :on, :on, "
                                   ":on, 0, 0, :on, :on)"),
                    {{QStringLiteral("name"), name}, {QStringLiteral("print"), name + u'|'},
                        {QStringLiteral("kind"),
                            addition ? QStringLiteral("D") : QStringLiteral("P")},
                        {QStringLiteral("number"), number}, {QStringLiteral("on"), addition}},
                    folder);
            }
        }
    }
    SeedKeduImportDictionaries(session, folder);
    // Reached only when every insert succeeded; an exception earlier leaves the transaction
    // uncommitted.
    transaction.commit();
}

} // namespace standin
