#pragma once

#include "common/globvar.h"
#include "hr/findperson.h"

#include <QDateTime>
#include <optional>

struct QvFirmData;
namespace db {
class Dataset;
}

// The filling of ZUS documents from the registers, without widgets: the
// picker hands its datasets to these routines through ZusPickerFiller, a
// test or a batch run calls them directly.

// The fraction of a work-time dictionary row (d0018Y&D).
struct ZusWorkTime {
    int licznik = 0;
    int mianownik = 0;
};

// The document code a registration mode writes (ZUA 1, ZZA 2, ZCNA 4, ZCZA 5,
// ZWUA 6); nullopt for any other mode.
std::optional<int> ZusRegistrationCode(TFindPersonMode mode);

// Fills the current row of `doc` (in insert or edit state) from the employee
// row `person`, the payer `firm`, the filling date and the employee's
// work-time fraction. A work time that the dictionary does not hold leaves
// both work-time columns empty. A non-numeric document kind of the firm or
// disability code of the employee leaves its column as it was.
void FillZgloszenieFromPerson(db::Dataset& doc, const db::Dataset& person, TFindPersonMode mode,
    const QvFirmData& firm, const QDateTime& fillingDate, std::optional<ZusWorkTime> workTime);

// The work-time fraction of dictionary row `id`, read from `dictionary`
// without moving it; nullopt when no row has that ID.
std::optional<ZusWorkTime> ZusFindWorkTime(db::Dataset& dictionary, const QVariant& id);

// What the registration editors hand to the picker: its "&Wybierz" fills
// the appended registration from the chosen employee (CurrentFirm,
// ZgloszenieDate and DM1's work-time dictionary).
class ZusRegistrationFiller : public ZusDocumentTarget {
public:
    void FillZgloszenieFromPerson(TfrmFindPerson& picker) override;
    // The registration editors open the picker with single selection and
    // offer no group registration, so no row can be marked there; nor do
    // they open it in a report mode.
    void AddZgloszeniaGroup(TfrmFindPerson&) override { }
    void AddRaportyGroup(TfrmFindPerson&) override { }
};
