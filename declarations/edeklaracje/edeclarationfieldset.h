#pragma once

#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"

namespace db {
class Dataset;
}

// What the field set of one declaration is built from: its header.
struct EDeclarationHeader {
    int Typ = 0; // TPitTyp
    int Wersja = 0; // the form variant
    QString Title; // names the declaration in messages
};

// The field-set tag of a field-list type.
quint8 EDeclarationFieldFlag(DeclarationFieldType Type);

// One set for the sending library: an entry per position of the field list
// up to the highest ID_Pola of `values` (the value rows of the header, open),
// each named after its list entry, with the row's Wartosc (null when the row
// is missing or empty) and the entry's tag; then "Wersja" (integer) and
// "Typ" (the form's name). Rows and entries are paired by ID_Pola. A row
// beyond the list refuses the declaration: PlainError naming it.
QwPtr<IQvDaneEDeklaracjiOdczyt> BuildEDeclarationFieldSet(
    const EDeclarationHeader& Header, db::Dataset& Values, const DeclarationDataList& Fields);
