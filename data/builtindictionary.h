#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Session;
}

// The rows that absences, the employee card and the work certificate need on
// every installation, in the dictionary database:
// - the built-in absence reasons (d0009Y&D) by their code: read-only rows,
//   each based on itself and shown, with the benefit or break code of the ZUS
//   settlement reports (KodRSA) where the kind has one and the work
//   certificate's point it is quoted under;
// - the work certificate's points (DSwiadNb) by their Id;
// - the working-time norm "Cały etat" (1/1) when no norm has the value 1.

// What a dictionary lacks of them, or what SeedBuiltInDictionary wrote.
struct BuiltInRows {
    // Built-in absence reasons missing by their code.
    int reasons = 0;
    // Built-in reasons as earlier programs wrote them, with the built-in name
    // and without a ZUS code, whose kind has one.
    int reasonCodes = 0;
    // The Ids of the missing certificate points.
    QStringList certificatePoints;
    bool fullTimeNorm = false;

    bool any() const
    {
        return reasons > 0 || reasonCodes > 0 || !certificatePoints.isEmpty() || fullTimeNorm;
    }
};

// What SeedBuiltInDictionary would write. Reads only.
BuiltInRows MissingBuiltInRows(db::Session& session, const QString& dictionaryFolder);

// Writes into the dictionary database in `dictionaryFolder` the rows that are
// missing, and gives a built-in reason that its user left as shipped (its
// name and its empty code) the code a new installation has. A row that is
// there otherwise, whatever the user made of it, is kept as it is: a reason
// whose name or code its user changed keeps them. One transaction.
BuiltInRows SeedBuiltInDictionary(const QString& dictionaryFolder);
