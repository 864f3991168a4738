#pragma once

#include <QList>
#include <QString>

namespace db {
class TableDataset;
}

// The working-time norms (ID, LICZNIK, MIANOWNIK, WARTOSC, NAZWAETATU) and the
// payroll rows' Wymiar, which once held a norm's fraction itself and now holds
// the norm's ID. The conversion runs once for a firm whose folder holds the
// marker file; the norm editor's unit asks and shows, these routines only work.

// Whether the firm folder `folder` holds the marker file "testyd" that asks
// for the conversion; false for no folder.
bool workingTimeNormRepairMarked(const QString& folder);
// Removes the marker once the conversion is done.
void clearWorkingTimeNormRepairMark(const QString& folder);

// What repairWorkingTimeNorms changed.
struct WorkingTimeNormRepairResult {
    // Norms without a value that got LICZNIK / MIANOWNIK as their WARTOSC.
    int normsValued = 0;
    // No norm had the value 1, so the norm "Cały etat" (1/1) was added.
    bool fullTimeAdded = false;
    // The full-time norm: the last norm of value 1, or the one added.
    int fullTimeId = 0;
    // Payroll rows whose Wymiar was set to a norm's ID.
    int rowsConverted = 0;
};

// The IDs of the norms whose WARTOSC is empty or 0 and whose fraction gives no
// positive value: only a person can mend them (in the norm editor); the repair
// leaves them as they are.
QList<int> unrepairableWorkingTimeNorms(db::TableDataset& norms);

// In one transaction of the norms' session, which must also be the payroll
// rows' session:
// 1. a norm without a value gets LICZNIK / MIANOWNIK when that is positive;
// 2. without a norm of value 1, the norm "Cały etat" (1/1, value 1) is added;
// 3. every payroll row, whatever the rows' filter, whose Wymiar is no norm's ID
//    gets the ID of the norm whose value equals its Wymiar, else the full-time
//    norm's ID.
// Afterwards the rows' filter is as it was and they stand on their first row.
// On any failure nothing is written: the transaction rolls back, both datasets
// read the stored rows again, and the error goes on to the caller.
WorkingTimeNormRepairResult repairWorkingTimeNorms(
    db::TableDataset& norms, db::TableDataset& payrollRows);
