/*
 * Moves a declaration's values between its stored rows, where each value is a text, and records
 * with typed fields. For editing, BuildDeclarationRecord must run before LoadDeclarationValues,
 * which finds a field by the row's ID_Pola, and DeclarationPositions turns the record back into
 * positions. For an older layout, PrepareConversionFields makes the fields that
 * LoadConversionValues then fills, and SaveConvertedDeclaration replaces the stored rows with
 * those of the new record. The functions keep no state between calls: everything lives in the
 * datasets passed in, and loading, preparing and converting move the cursor of ValueRows.
 */
#include "declarations/pdfkit/pdfdeclarationdata.h"

#include "common/globvar.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"

namespace {

const QString IdPola = QStringLiteral("ID_Pola");
const QString IdParent = QStringLiteral("ID_Parent");
const QString Typ = QStringLiteral("Typ");
const QString Wartosc = QStringLiteral("Wartosc");

// Shared by the record and the conversion fields, so a text has the same room in both.
constexpr int TextSize = 120;

// Tests the row the cursor stands on and does not move it.
bool ofHeader(db::Dataset& rows, int headerId)
{
    return rows.fieldByName(IdParent).asInteger() == headerId;
}

// Leaves the new row appended but not posted, so that the caller can set its fields at once.
// LoadConversionValues posts it at the end; LoadDeclarationValues leaves that open.
void reopenWithOneRow(db::Dataset& record)
{
    if (record.isActive())
        record.close();
    record.open();
    record.append();
}

} // namespace

// The order of the list matters beyond display: a field's index is the ID_Pola its value is stored
// under, so moving an entry would attach stored values to other fields.
void BuildDeclarationRecord(db::Dataset& Record, const DeclarationDataList& List)
{
    Record.close();
    Record.removeAddedFields();
    for (const TDeclarationDataRecord& entry : List) {
        db::FieldType type = db::FieldType::String;
        int size = 0;
        switch (entry.Typ) {
        case DeclarationFieldType::Integer:
            type = db::FieldType::Integer;
            break;
        case DeclarationFieldType::Boolean:
            type = db::FieldType::Boolean;
            break;
        case DeclarationFieldType::Float:
            type = db::FieldType::Float;
            break;
        case DeclarationFieldType::Word:
            type = db::FieldType::SmallInt;
            break;
        case DeclarationFieldType::Date:
            type = db::FieldType::Date;
            break;
        case DeclarationFieldType::Memo:
            // The record keeps a memo as the text of its editor, as long as a text.
            type = db::FieldType::Memo;
            size = TextSize;
            break;
        case DeclarationFieldType::Text:
            size = TextSize;
            break;
        }
        db::Field& field = Record.addField(db::FieldDef::data(entry.Nazwa, type, size));
        if (entry.Format.isEmpty())
            continue;
        if (type == db::FieldType::Date) {
            field.setDisplayFormat(entry.Format);
        } else if (type == db::FieldType::Integer || type == db::FieldType::Float
            || type == db::FieldType::SmallInt) {
            field.setDisplayFormat(entry.Format);
            // The edit format is made from a copy, because remove() changes the string it is
            // called on. A format of "# ##0.00" is shown as it is and edited as "###0.00".
            QString edit = entry.Format;
            field.setEditFormat(edit.remove(QLatin1Char(' ')));
        }
    }
}

// The field's type, not the row, decides how a text is read. If two rows carry the same ID_Pola,
// the later usable one wins.
void LoadDeclarationValues(db::Dataset& Record, db::Dataset& ValueRows, int HeaderId)
{
    reopenWithOneRow(Record);
    if (!ValueRows.isActive())
        ValueRows.open();
    // The columns found once: a declaration has some hundred value rows.
    const db::Field& parent = ValueRows.fieldByName(IdParent);
    const db::Field& position = ValueRows.fieldByName(IdPola);
    const db::Field& stored = ValueRows.fieldByName(Wartosc);
    for (ValueRows.first(); !ValueRows.eof(); ValueRows.next()) {
        if (parent.asInteger() != HeaderId)
            continue;
        const int index = position.asInteger();
        // Rows may come from a layout with more fields: with 5 fields, indexes 0 to 4 are taken
        // and a row with 5 is skipped.
        if (index < 0 || index >= Record.fieldCount())
            continue;
        db::Field& field = Record.field(index);
        const QString text = stored.asString();
        if (text.isEmpty()) {
            field.clear();
            continue;
        }
        QVariant value;
        switch (field.type()) {
        case db::FieldType::Boolean:
            // Only these two exact spellings count. The continue here and in the cases below goes
            // on with the next row, so a text that cannot be read never reaches setValue.
            if (text != QLatin1String("True") && text != QLatin1String("False"))
                continue;
            value = text == QLatin1String("True");
            break;
        case db::FieldType::Integer:
        case db::FieldType::SmallInt:
            if (!ReadWartosc(WartoscInteger, text, value))
                continue;
            break;
        // Both decimal types are read by the currency rule.
        case db::FieldType::Float:
        case db::FieldType::Money:
            if (!ReadWartosc(WartoscCurrency, text, value))
                continue;
            break;
        case db::FieldType::Date:
            if (!ReadWartosc(WartoscDate, text, value))
                continue;
            break;
        default:
            value = text;
        }
        try {
            field.setValue(value);
        } catch (const sys::Error&) {
            // A stored text the field cannot hold leaves the field empty.
            field.clear();
        }
    }
}

// Covers each field, empty ones included, so the result has as many entries as the record has
// fields.
std::vector<PositionValue> DeclarationPositions(const db::Dataset& Record)
{
    std::vector<PositionValue> positions;
    for (int i = 0; i < Record.fieldCount(); ++i)
        positions.push_back({i, WartoscTypKept, WartoscOfField(Record.field(i))});
    return positions;
}

// Float, Boolean, SmallInt and Memo fields take the default branch. BuildDeclarationRecord makes
// Float fields and no Money ones, so the decimal fields of a record it built are written without a
// Typ.
int ConvertedRowTyp(const db::Field& Field)
{
    switch (Field.type()) {
    case db::FieldType::String:
        return WartoscText;
    case db::FieldType::Integer:
        return WartoscInteger;
    case db::FieldType::Money:
        return WartoscCurrency;
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        return WartoscDate;
    default:
        return WartoscTypKept;
    }
}

// Builds the old layout from the rows themselves, so only positions that have a row get a field.
void PrepareConversionFields(db::Dataset& Conversion, db::Dataset& ValueRows, int HeaderId)
{
    Conversion.close();
    Conversion.removeAddedFields();
    if (!ValueRows.isActive())
        ValueRows.open();
    for (ValueRows.first(); !ValueRows.eof(); ValueRows.next()) {
        if (!ofHeader(ValueRows, HeaderId))
            continue;
        // The type is posted to the row before it is used, so the switch below and the later
        // LoadConversionValues read the same value.
        if (ValueRows.fieldByName(Typ).isNull()) {
            ValueRows.edit();
            ValueRows.fieldByName(Typ).setAsInteger(WartoscDate);
            ValueRows.post();
        }
        // ID_Pola 12 gives the field "P12", and GetFieldNumber turns that name back into 12.
        const QString name = QStringLiteral("P") + ValueRows.fieldByName(IdPola).asString();
        // With several rows for one position, the first decides the field's type.
        if (Conversion.findField(name))
            continue;
        switch (ValueRows.fieldByName(Typ).asInteger()) {
        case WartoscCurrency:
            Conversion.addField(db::FieldDef::data(name, db::FieldType::Money));
            break;
        case WartoscDate:
            Conversion.addField(db::FieldDef::data(name, db::FieldType::Date));
            break;
        case WartoscInteger:
            Conversion.addField(db::FieldDef::data(name, db::FieldType::Integer));
            break;
        default:
            Conversion.addField(db::FieldDef::data(name, db::FieldType::String, TextSize));
        }
    }
}

// Needs PrepareConversionFields to have run on the same rows: it neither opens ValueRows nor adds
// fields, and it looks fields up by the same "P" names.
void LoadConversionValues(db::Dataset& Conversion, db::Dataset& ValueRows, int HeaderId)
{
    reopenWithOneRow(Conversion);
    for (ValueRows.first(); !ValueRows.eof(); ValueRows.next()) {
        if (!ofHeader(ValueRows, HeaderId))
            continue;
        db::Field* field
            = Conversion.findField(QStringLiteral("P") + ValueRows.fieldByName(IdPola).asString());
        QVariant value;
        // The field is tested first, so a row without one is skipped before its text is read.
        if (!field
            || !ReadWartosc(ValueRows.fieldByName(Typ).asInteger(),
                ValueRows.fieldByName(Wartosc).asString(), value))
            continue;
        try {
            field->setValue(value);
        } catch (const sys::Error&) {
            // A stored text the old layout cannot hold stays empty.
        }
    }
    Conversion.post();
}

// Replaces the rows instead of updating them, since the old positions need not match the new
// layout. Nothing is committed until the rows and the header are both written.
void SaveConvertedDeclaration(db::Dataset& Record, db::Dataset& ValueRows, db::Dataset& Header,
    int HeaderId, int DataVersion, int FormVariant, const QString& EdeclarationState)
{
    db::Session* session = Header.session();
    if (!session)
        throw db::DatabaseError(QStringLiteral("Nagłówek deklaracji nie ma sesji bazy danych."));
    db::Transaction transaction(*session);
    ValueRows.first();
    while (!ValueRows.isEmpty() && !ValueRows.eof()) {
        // Deleting brings the following row under the cursor, so next() is called only for rows
        // that stay; calling it after a delete would skip a row.
        if (ofHeader(ValueRows, HeaderId))
            ValueRows.deleteRecord();
        else
            ValueRows.next();
    }
    std::vector<PositionValue> rows;
    // The field's index becomes the new ID_Pola, as LoadDeclarationValues expects.
    for (int i = 0; i < Record.fieldCount(); ++i)
        rows.push_back({i, ConvertedRowTyp(Record.field(i)), WartoscOfField(Record.field(i))});
    WriteDeclarationValues(ValueRows, HeaderId, rows);
    // The caller may already have the header in edit mode, and then its pending changes are posted
    // together with the three fields set here.
    if (!Header.isEditing())
        Header.edit();
    Header.fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
    Header.fieldByName(QStringLiteral("Wersja")).setAsInteger(FormVariant);
    Header.fieldByName(QStringLiteral("Stan")).setAsString(EdeclarationState);
    Header.post();
    transaction.commit();
}

// The first character is dropped unchecked, so "X7" gives 7 as "P7" does, while "7" alone leaves
// nothing to read and gives -1.
int GetFieldNumber(const QString& Name)
{
    bool ok = false;
    const int number = Name.mid(1).toInt(&ok);
    return Name.isEmpty() || !ok ? -1 : number;
}

// Compares the whole text with the entries of the state table, so a state spelled differently
// counts as not sent.
bool IsSentState(const QString& Stan)
{
    return Stan == StanyEDeklaracji[sedWTrakcie] || Stan == StanyEDeklaracji[sedPrzyjeta]
        || Stan == StanyEDeklaracji[sedPrzyjetaTest];
}

bool IsDeclarationLocked(const QString& Stan, bool CorrectionIssued,
    const QString& SubmissionFieldName, const QString& CorrectionFieldName)
{
    // These conditions come before the state: an issued correction or a missing box name unlocks
    // even a sent declaration.
    if (CorrectionIssued || SubmissionFieldName.isEmpty() || CorrectionFieldName.isEmpty())
        return false;
    return IsSentState(Stan);
}
