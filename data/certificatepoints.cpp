/*
 * Keeps two constant tables, the certificate points and the point of each absence reason code, and
 * brings a dictionary database in line with them. Missing points are found and inserted by Id. The
 * upgrade inserts the points first and then links the built-in reasons to them within one
 * versioned step. The counting function uses the same condition as that update, so it foretells
 * the rows the step would change.
 */
#include "data/certificatepoints.h"

#include "platform/db/schema.h"
#include "platform/db/session.h"

namespace {

struct Point {
    const char* id;
    const char* opis;
};

const Point Points[] = {
    {"0", "wszystkie"},
    {"5.2", "urlop bezpłatny"},
    {"5.3", "urlop ojcowski"},
    {"5.4", "urlop rodzicielski"},
    {"5.5", "urlop wychowawczy"},
    {"5.10", "służba wojskowa"},
    {"5.11", "praca w szczególnych warunkach"},
    {"5.13", "okresy nieskładkowe"},
};

struct ReasonPoint {
    int code;
    const char* point;
};

// Several codes may share a point: 39, 42 and 46 all give 5.4. A code must stand here once, since
// the lookup takes its first match while the upgrade runs through every entry.
const ReasonPoint ReasonPoints[]
    = {{4, "5.2"}, {37, "5.3"}, {39, "5.4"}, {42, "5.4"}, {46, "5.4"}, {5, "5.5"}, {17, "5.5"}};

// A built-in reason without a point. Only the built-in reasons: a reason of
// the user's keeps its choice.
const QString WithoutItsPoint
    = QStringLiteral("Typ_Nieobecnosci = :code AND ReadOnly = 1 AND (DSwiadNb_ID IS NULL OR "
                     "DSwiadNb_ID = '')");

} // namespace

QStringList MissingCertificatePoints(db::Session& session, const QString& dictionaryFolder)
{
    QStringList missing;
    for (const Point& point : Points) {
        const QString id = QString::fromUtf8(point.id);
        if (!session
                 .scalar(QStringLiteral("SELECT 1 FROM \"DSwiadNb\" WHERE Id = :id"),
                     {{QStringLiteral("id"), id}}, dictionaryFolder)
                 .isValid())
            missing << id;
    }
    return missing;
}

QStringList AddMissingCertificatePoints(db::Session& session, const QString& dictionaryFolder)
{
    QStringList added;
    // Counts each point, written or already there, so a point added later gets the position it has
    // in a new dictionary: 5.3 gets 2 even when it is the only one missing.
    int order = 0;
    for (const Point& point : Points) {
        const QString id = QString::fromUtf8(point.id);
        // An insert that was ignored changes no row, so only the Ids really written enter the
        // result.
        if (session.execSql(
                QStringLiteral("INSERT OR IGNORE INTO \"DSwiadNb\" (Id, Opis, SordOrder, "
                               "SortOrder) VALUES (:id, :opis, :order, :order)"),
                {{QStringLiteral("id"), id},
                    {QStringLiteral("opis"), QString::fromUtf8(point.opis)},
                    {QStringLiteral("order"), order}},
                dictionaryFolder)
            > 0)
            added << id;
        ++order;
    }
    return added;
}

QString CertificatePointOfReason(int code)
{
    for (const ReasonPoint& reason : ReasonPoints)
        if (reason.code == code)
            return QString::fromUtf8(reason.point);
    return {};
}

bool UpgradeCertificatePoints(db::Session& session, const QString& dictionaryFolder)
{
    return db::runUpgradeStep(
        session, dictionaryFolder, CertificatePointsDataVersion, [&](db::Session& s) {
            AddMissingCertificatePoints(s, dictionaryFolder);
            for (const ReasonPoint& reason : ReasonPoints)
                s.execSql(QStringLiteral("UPDATE \"d0009Y&D\" SET DSwiadNb_ID = :point WHERE %1")
                              .arg(WithoutItsPoint),
                    {{QStringLiteral("point"), QString::fromUtf8(reason.point)},
                        {QStringLiteral("code"), reason.code}},
                    dictionaryFolder);
        });
}

int ReasonsAwaitingCertificatePoints(db::Session& session, const QString& dictionaryFolder)
{
    session.attach(dictionaryFolder, db::FolderKind::Dictionary);
    // The step runs once for its version, so a reason still without a point after that is not
    // awaiting anything and is not counted.
    if (db::dataVersion(session, dictionaryFolder) >= CertificatePointsDataVersion)
        return 0;
    int reasons = 0;
    for (const ReasonPoint& reason : ReasonPoints)
        reasons += session
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0009Y&D\" WHERE %1")
                                   .arg(WithoutItsPoint),
                           {{QStringLiteral("code"), reason.code}}, dictionaryFolder)
                       .toInt();
    return reasons;
}
