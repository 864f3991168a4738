#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Session;
}

// The points of the work certificate that list absence periods (DSwiadNb):
// "0", the choice of all points in the certificate's period list, and the
// points of its "Pokaż" buttons, 5.2, 5.3, 5.4, 5.5, 5.10, 5.11 and 5.13. The
// built-in absence reasons of unpaid leave (4), paternity leave (37),
// parental leave (39, 42, 46) and childcare leave (5, 17) are quoted under
// theirs (DSwiadNb_ID).

// The data version of the dictionary database that holds the points.
constexpr int CertificatePointsDataVersion = 1;

// The Ids of the points the dictionary lacks, in their order. Reads only.
QStringList MissingCertificatePoints(db::Session& session, const QString& dictionaryFolder);

// Writes the points that are missing; the caller holds the transaction.
// Returns the Ids of those it wrote.
QStringList AddMissingCertificatePoints(db::Session& session, const QString& dictionaryFolder);

// The point under which the built-in reason with this code is quoted; empty
// for a reason quoted under none.
QString CertificatePointOfReason(int code);

// The data-version step of the dictionary database: the missing points, and
// their point for the built-in reasons that have none, once, in one
// transaction with the version. True when it ran.
bool UpgradeCertificatePoints(db::Session& session, const QString& dictionaryFolder);
// The built-in reasons that step would give their point; none once it has run.
// Reads only.
int ReasonsAwaitingCertificatePoints(db::Session& session, const QString& dictionaryFolder);
