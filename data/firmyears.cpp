/*
 * Reads the working years stored in a firm's database and turns the outcome into a refusal text.
 * FirmOpenRefusal calls ReadFirmYears and tells its results apart. A DatabaseError gives a text
 * with the error's message, nullopt gives one naming the folder, and a list gives an empty text,
 * even when it holds no years.
 */
#include "data/firmyears.h"

#include "admin/modulefolders.h"
#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString firmName(const TQvFirm& firm)
{
    return firm.NazwaPelna.isEmpty() ? firm.NazwaSkrocona : firm.NazwaPelna;
}

} // namespace

std::optional<QList<int>> ReadFirmYears(db::Session& session, const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo::exists(db::databasePath(folder)))
        return std::nullopt;
    db::rejectHollowDatabase(folder);
    if (DM1 && DM1->tblRokFirm->isActive() && SameFolder(DM1->tblRokFirm->folder(), folder)) {
        QList<int> years;
        const db::Bookmark mark = DM1->tblRokFirm->bookmark();
        // The loop runs the shared table's own cursor to the end, so the bookmark taken before it
        // is what brings the table back to its former row.
        for (DM1->tblRokFirm->first(); !DM1->tblRokFirm->eof(); DM1->tblRokFirm->next())
            years << DM1->tblRokFirm->fieldByName(QStringLiteral("Rok")).asInteger();
        if (DM1->tblRokFirm->bookmarkValid(mark))
            DM1->tblRokFirm->gotoBookmark(mark);
        return years;
    }
    db::QueryDataset query;
    query.setSession(&session);
    query.setFolder(folder);
    query.setSql(QStringLiteral("SELECT \"Rok\" FROM \"f0008Y&D\""));
    query.open();
    QList<int> years;
    for (; !query.eof(); query.next())
        years << query.field(0).asInteger();
    return years;
}

QString FirmOpenRefusal(db::Session& session, const QString& folder)
{
    // CurrentFirm must be set before the call. Only the name comes from it; the database is found
    // by folder.
    const QString name = firmName(*CurrentFirm);
    std::optional<QList<int>> years;
    try {
        years = ReadFirmYears(session, folder);
    } catch (const db::DatabaseError& error) {
        return QStringLiteral("Nie można otworzyć danych firmy „%1”.\r%2")
            .arg(name, error.message());
    }
    if (!years)
        return QStringLiteral("Brak bazy danych firmy „%1” w folderze %2.")
            .arg(name, QDir::toNativeSeparators(folder));
    return {};
}
