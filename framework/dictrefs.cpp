/*
 * Finds which firms still refer to a dictionary row. The browse kind selects the table and column
 * to search, the firm list is read from the administration folder, and each firm's own database is
 * then attached in turn, probed for the id and detached. The list and the probes share one local
 * session.
 */
#include "framework/dictrefs.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"

#include <QFileInfo>

namespace {

struct Reference {
    const char* table;
    const char* column;
};

QList<Reference> referencesOf(int kind)
{
    switch (kind) {
    case bkKosztyUskBrowse:
        return {{"f0023Y&D", "ID_Koszty"}};
    case bkBrowseSkladkiZUS:
        return {{"f0023Y&D", "ID_ZUS"}};
    case bkWymiarCzasuPracy:
        return {{"f0003Y&D", "WymiarPracy"}};
    default:
        return {};
    }
}

bool named(db::Session& session, const QString& folder, const Reference& ref, int id)
{
    const QString table = QString::fromLatin1(ref.table);
    // A firm folder without the table counts as not using the row, and no query is sent.
    if (!session.findTable(table, folder))
        return false;
    return !session
                .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = :id LIMIT 1")
                            .arg(table, QString::fromLatin1(ref.column)),
                    {{QStringLiteral("id"), id}}, folder)
                .isNull();
}

} // namespace

QStringList FirmsUsingDictionaryRow(int kind, int id)
{
    const QList<Reference> refs = referencesOf(kind);
    // Kinds without a known reference return before a database is opened.
    if (refs.isEmpty())
        return {};
    db::Session probe;
    db::QueryDataset firms;
    firms.setSession(&probe);
    firms.setFolder(AdminDataPath);
    firms.setSql(QStringLiteral("SELECT Numer, NazwaSkrocona FROM \"Firma\" ORDER BY Numer"));
    firms.open();
    QStringList names;
    for (; !firms.eof(); firms.next()) {
        const int numer = firms.fieldByName(QStringLiteral("Numer")).asInteger();
        const QString folder = FirmFolder(RootPath, numer, QStringLiteral("YD"));
        // Firms that are listed but have no database file here are passed over before the attach.
        if (!QFileInfo::exists(db::databasePath(folder)))
            continue;
        probe.attach(folder, db::FolderKind::Firm);
        bool inUse = false;
        // The first hit settles it: once inUse is true, || skips further queries.
        for (const Reference& ref : refs)
            inUse = inUse || named(probe, folder, ref, id);
        probe.detach(folder);
        if (inUse)
            names << QStringLiteral("%1 - %2").arg(numer).arg(
                firms.fieldByName(QStringLiteral("NazwaSkrocona")).asString());
    }
    return names;
}
