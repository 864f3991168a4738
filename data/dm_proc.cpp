/*
 * Keeps the current register kind and the shared dataset slots, and names the key column by which
 * a record of that kind is found or deleted. ScopedBrowseKind switches the kind for a scope and
 * puts the old one back.
 */
#include "data/dm_proc.h"

TBrowseKind BrowseKind = bkUnKnow;

std::array<db::Dataset*, DataSetMatrixSize> DataSetMatrix{};

const QString DateFormatDMY = QStringLiteral("dd-mm-yyyy");

QString BrowseKindEditKey(TBrowseKind kind)
{
    switch (kind) {
    case bkKalenWzoryBrowse:
    case bkZUS_ZglPlatnika_Browse:
    case bkZUS_ZglUbezp_Browse:
    case bkZUS_RozlUbezp_Browse:
        return QStringLiteral("ID_KEY");
    case bkUmowaOprace:
        return QStringLiteral("IDKEY");
    case bkPrzyczynyNieob:
        // The absence editors identify a reason by its code, which is what the
        // payroll rows and calendars store.
        return QStringLiteral("Typ_Nieobecnosci");
    default:
        return QStringLiteral("ID");
    }
}

QString BrowseKindDeleteKey(TBrowseKind kind)
{
    // Absence kinds are stored elsewhere by code, yet deleted by their own ID.
    return kind == bkPrzyczynyNieob ? QStringLiteral("ID") : BrowseKindEditKey(kind);
}

ScopedBrowseKind::ScopedBrowseKind(TBrowseKind kind)
    : saved_(BrowseKind)
{
    BrowseKind = kind;
}

ScopedBrowseKind::~ScopedBrowseKind()
{
    BrowseKind = saved_;
}
