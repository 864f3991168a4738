#pragma once

#include "common/onlydigits.h"
#include "platform/sys/currency.h"
#include "zus/kedu/kedublocks.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace db {
class Field;
}

// The KEDU 1.3 file of version A for the payer program: a head, the documents
// written one after another, a foot. Markup lines are fixed text; only field
// text goes through code: cut to the field's width, '&', '<' and '>' escaped,
// encoded in ISO 8859-2, every line ending in CR LF. One export at a time.
//
// A document with a value the file cannot carry (a character ISO 8859-2 lacks,
// a control code, a number or date wider than its field, a negative amount)
// is refused with PlainError and nothing of it is appended.

// The bytes of the file under construction; kept after an export until the next start.
extern QByteArray KeduDocText;

// Starts a new text with the head; any earlier text is discarded. Returns 0.
int KeduStartVersionA();
// Appends the foot and replaces FileName with the text, through a temporary
// file beside it: a text that is not well-formed or a file that cannot be
// written raises "Nie można zapisać pliku %1: %2." and leaves the old file
// and KeduDocText as they were. Returns 0.
int KeduFinishVersionA(const QString& FileName);

// The line of one field: its characters escaped and encoded, then CR LF. The
// letter "ą" is written as "Ą". Throws sys::FormatError with the reason text
// ("niedozwolony znak U+20AC") for a character the file cannot hold.
QByteArray KeduFieldLine(QStringView Chars);

// Each appends one whole document and returns 0; throws std::logic_error for a
// record of another kind.
int WriteKeduZUA(const kedu::KeduRecord& Doc);
int WriteKeduZZA(const kedu::KeduRecord& Doc);
int WriteKeduZWUA(const kedu::KeduRecord& Doc);
int WriteKeduZCNA(const kedu::KeduRecord& Doc);
int WriteKeduZCZA(const kedu::KeduRecord& Doc);
int WriteKeduZPA(const kedu::KeduRecord& Doc);
int WriteKeduZFA(const kedu::KeduRecord& Doc);
int WriteKeduZIPA(const kedu::KeduRecord& Doc);
int WriteKeduZWPA(const kedu::KeduRecord& Doc);
int WriteKeduZBA(const kedu::KeduRecord& Doc);
int WriteKeduZAA(const kedu::KeduRecord& Doc);
int WriteKeduRCA(const kedu::KeduRecord& Doc);
int WriteKeduRZA(const kedu::KeduRecord& Doc);
int WriteKeduRSA(const kedu::KeduRecord& Doc);
int WriteKeduRNA(const kedu::KeduRecord& Doc);
int WriteKeduDRA(const kedu::KeduRecord& Doc);
// The writer of the record's own kind.
int WriteKeduDocument(const kedu::KeduRecord& Doc);

// ---- field fillers ----

// Value upper-cased (Polish letters too, one character for one), at most the
// width from the field's first character; the rest of Dest keeps its spaces.
void FillFieldUpper(const QString& Value, kedu::KeduField Dest);
// The field's integer zero-padded to the length of Format ("00", "000");
// a null field writes nothing.
void FillFieldFormatted(const QString& Format, const db::Field& Field, kedu::KeduField Dest);
// "ddmmyyyy", or 8 spaces for a null field.
void FillFieldDate(const db::Field& Field, kedu::KeduField Dest);
// "ddmmyyyy", or 8 spaces for a null date.
void FillFieldDateValue(kedu::KeduField Dest, const QDate& Date);
// Two dates back to back; a null one gives 8 spaces in its half.
void FillFieldPeriod(const db::Field& FromField, const db::Field& ToField, kedu::KeduField Dest);
void FillFieldPeriodValue(kedu::KeduField Dest, const QDate& From, const QDate& To);
// A non-negative integer as its digits from the first character, zero-padded
// to MinDigits (digit, number, two digits and the working-time numbers).
void FillFieldNumber(kedu::KeduField Dest, qint64 Value, int MinDigits = 0);
// Money in whole hundredths, zero-padded to the width; a fraction of a grosz
// is rounded half to even.
void FillFieldAmount(kedu::KeduField Dest, sys::Currency Value);
// "X" when set, else the space stays.
void FillFieldFlag(kedu::KeduField Dest, bool Value);
// Day and month "DDMM"; 4 spaces for a null date.
void FillFieldDayMonth(kedu::KeduField Dest, const QDate& Date);
// Numerator and denominator of the working time, three digits each.
void FillFieldWorkTime(kedu::KeduField Dest, qint64 Numerator, qint64 Denominator);
