#pragma once

#include <QString>

namespace db {
class Dataset;
}
struct QvFirmData;

// The PIT-11 on the PDF forms computes as the 2014 form does (Pit11Calculation
// on "Poz_1" to "Poz_75") and carries the positions over to the form's fields
// by one table, with what the PDF forms do differently. Widget-free: the
// editors and bench/pit11 run the same code.

struct Pit11PdfInputs {
    bool recalculate = false; // "&Przelicz": the cost-type boxes stay as they are
    bool form2018 = false; // the form of kind 27, else of kinds 9 and 20
    const QvFirmData* firm = nullptr;
    QString taxOfficeAddress; // of the employee card (CardTaxOfficeAddress)
    QString taxOfficeCode; // the card's "Kod US"
};

// Writes the form's fields of `record` (in edit or insert state) from the
// computed 2014 positions.
void CarryPit11ToPdf(db::Dataset& positions, db::Dataset& record, const Pit11PdfInputs& inputs);

// The derived fields: P31 = P29 + P34 - (P30 + P35), P37, P40, P44, P47, P67
// copied, P51, P55, P64 differences, P58 = P57 + P60 - P61; on the 2016 form
// P74 and P75 rounded to grosze, on the 2018 form P81 = P74 + P76 + P78 + P80
// and P82 to P84 rounded.
void UpdatePit11PdfDerived(db::Dataset& record, bool form2018);

// The conversions of value rows of an older layout, read into `from` as "P"
// followed by the old ID_Pola: the 2014 numbering of data version 23 into the
// 2016 form, and the field order of kind 20 (data version 25) into the 2018
// form.
void CopyPit11Version23(db::Dataset& from, db::Dataset& to);
void CopyPit11Kind20(db::Dataset& from, db::Dataset& to);
// The Typ a value row of the kind-20 layout is read with, by its ID_Pola.
int Pit11Kind20RowTyp(int index);
