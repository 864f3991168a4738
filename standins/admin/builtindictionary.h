#pragma once

#include <QString>

namespace standin {

// What seedBuiltInDictionary wrote.
struct BuiltInRowsAdded {
    int reasons = 0;
    int certificatePoints = 0;
    bool fullTimeNorm = false;

    bool any() const { return reasons > 0 || certificatePoints > 0 || fullTimeNorm; }
};

// Writes into the dictionary database in `dictionaryFolder` the rows that
// absences, the employee card and the work certificate need on every
// installation, where they are missing:
// - the built-in absence reasons (d0009Y&D) by their code: read-only rows,
//   each based on itself and shown, with the benefit or break code of the ZUS
//   settlement reports (KodRSA) where the kind has one and the work
//   certificate's point it is quoted under;
// - the work certificate's points (DSwiadNb) by their Id;
// - the working-time norm "Cały etat" (1/1) when no norm has the value 1.
// A row that is there, whatever the user made of it, is kept as it is. One
// transaction.
BuiltInRowsAdded seedBuiltInDictionary(const QString& dictionaryFolder);

} // namespace standin
