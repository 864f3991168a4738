#pragma once

#include "declarations/declarationcalculation.h"
#include "declarations/declarationeditor.h"
#include "platform/sys/currency.h"

#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>

namespace db {
class Dataset;
class Field;
} // namespace db
struct QvFirmData;
class FirmOptions;

// What the calculations of the PDF forms share: the numbered fields of the
// record built from a form's field list, the reading of a stored older layout
// and the context of a firm's declaration. Widget-free: the editors and the
// batch drivers call the same code.

// What a calculation of a firm's declaration reads besides its datasets: the
// window passes the current firm, its options, the user and the tax office the
// base form found; a batch run its own.
struct PdfFirmContext {
    const QvFirmData* firm = nullptr; // nullptr: the payer's fields stay as they are
    const FirmOptions* options = nullptr; // nullptr: no signer
    QString userName; // NAZWA of the logged-in user
    QString taxOfficeAddress; // P5
    QString taxOfficeCode; // KOD_US
    DeclarationProgress progress; // a step per month
};

// The record's field of number n: "P" + n.
QString PdfFieldName(int n);

// Numbered access to a record built from a form's field list: a field the
// list lacks is nullptr and reads as 0.
class PdfFieldRecord {
protected:
    explicit PdfFieldRecord(db::Dataset& record);

    db::Field* field(int n) const;
    db::Field* field(const char* name) const;
    sys::Currency amount(int n) const;

    db::Dataset& record_;
};

// A value of a stored older layout read into `from` (the fields "P" + the
// stored number): invalid, or an empty text, when it has no field of that
// number or the field is empty.
QVariant StoredPdfValue(db::Dataset& from, int k);
QString StoredPdfText(db::Dataset& from, int k);

// Puts the value into the field; a value the field cannot hold leaves it
// empty, and no field takes nothing.
void PutPdfValue(db::Field* to, const QVariant& value);

[[noreturn]] void RaiseUnsupportedPdfKind();

// The row of `kind` in an edition table; another kind raises
// "Nieobsługiwany rodzaj deklaracji.".
template <class Edition, std::size_t N>
const Edition& PdfEditionOfKind(const Edition (&editions)[N], TDeklaracjaPdfKind kind)
{
    for (const Edition& edition : editions) {
        if (edition.kind == kind)
            return edition;
    }
    RaiseUnsupportedPdfKind();
}
