#pragma once

#include "declarations/declarationstore.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"

#include <QString>
#include <vector>

namespace db {
class Dataset;
class Field;
} // namespace db

// The widget-free half of the PDF-form editors: the declaration's record
// built from its form's field list, its value rows (one per field of the
// list, ID_Pola the field's index from 0), the conversion of rows written
// by an older layout and the lock of a sent declaration. The editor form
// copies nothing itself; a printing run and the tests call the same code.

// The record's fields in list order: integer, Boolean, text and memo (120
// characters), float, word (a small integer), date. A numeric field with a
// Format gets it as display format and, without blanks, as edit format; a
// date field gets it as display format.
void BuildDeclarationRecord(db::Dataset& Record, const DeclarationDataList& List);

// Empties the record, appends its one row and puts each value row into the
// field whose index is the row's ID_Pola: integers as integers, money as
// currency, dates as dates, anything else (Booleans "True"/"False", floats
// in their decimal text) as text. Rows of another header are ignored; a row
// without its field, or whose text the field cannot hold, is skipped and
// the field stays empty. Typ is not read.
void LoadDeclarationValues(db::Dataset& Record, db::Dataset& ValueRows, int HeaderId);

// The value rows of the record's fields as saving writes them: Typ kept as it
// is on a row that exists, left empty on a new one.
std::vector<PositionValue> DeclarationPositions(const db::Dataset& Record);

// The value rows' Typ a converted declaration is written with: text 0,
// integer 40, currency 10, date and date-time 20; the others keep it empty.
int ConvertedRowTyp(const db::Field& Field);

// For each value row of the header: a row without Typ gets 20 (written), and
// Conversion a field "P" + ID_Pola by Typ (10 currency, 20 date, 40 integer,
// else text of 120).
void PrepareConversionFields(db::Dataset& Conversion, db::Dataset& ValueRows, int HeaderId);
// Conversion's one record filled from the rows by their Typ; a row that does
// not convert is skipped.
void LoadConversionValues(db::Dataset& Conversion, db::Dataset& ValueRows, int HeaderId);
// In one transaction: every value row of the header deleted, one row per
// field of Record written with ConvertedRowTyp, and the header (on which
// Header stands) given Ver, Wersja and Stan.
void SaveConvertedDeclaration(db::Dataset& Record, db::Dataset& ValueRows, db::Dataset& Header,
    int HeaderId, int DataVersion, int FormVariant, const QString& EdeclarationState);

// The name from its second character on as a number ("P123" 123); -1 when the
// name is empty or that is not a number ("P", "PA1").
int GetFieldNumber(const QString& Name);

// Whether a declaration in the state Stan may not be saved: it is locked when
// the editor knows its submission and correction boxes, no correction was
// issued, and Stan is "w trakcie przetwarzania", "przyjęta" or "przyjęta
// (środowisko testowe)".
bool IsDeclarationLocked(const QString& Stan, bool CorrectionIssued,
    const QString& SubmissionFieldName, const QString& CorrectionFieldName);
// Whether a declaration in that state counts as sent (states 2, 4, 5).
bool IsSentState(const QString& Stan);
