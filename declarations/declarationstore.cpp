/*
 * Moves annual declarations between an editor's one-row position record and two database sets, the
 * header and its value rows. Loading turns each row's text into a typed position field, after the
 * editor has had the stored form version compared. Saving posts the header first, because the
 * value rows are keyed by its ID, and writes the rows in the same transaction. Reading, writing
 * and deleting value rows all match on ID_Parent, since the set may hold rows of several headers.
 * Saving and deleting a whole declaration open their own transaction; the plain row writers rely
 * on their caller's.
 */
#include "declarations/declarationstore.h"

#include "common/globvar.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/memorydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/db/typedrow.h"
#include "platform/sys/currency.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QDate>

namespace {

// The editions before the form-version table need no check.
constexpr int LastYearWithoutVersions = 2000;

// Has to match the text form WartoscOfField gives a date field, otherwise saved dates would read
// back as empty positions.
const QString DatePattern = QStringLiteral("dd-mm-yyyy");

// Every row of header `id` in the value set, whatever set of headers the set
// is filtered to: the rows of the others stay.
void deleteValueRows(db::Dataset& values, int id)
{
    if (!values.isActive())
        values.open();
    values.first();
    while (!values.isEmpty() && !values.eof()) {
        if (values.fieldByName(QStringLiteral("ID_Parent")).asInteger() != id) {
            values.next();
            continue;
        }
        // No next() here: the loop counts on the cursor standing on the following row after a
        // delete, and a further step would skip that row.
        values.deleteRecord();
    }
}

} // namespace

const QString VersionMismatchQuestion = QStringLiteral(
    "Wersja danych niezgodna z aktualnym formularzem. Prawdopodobnie deklarację stworzono starą "
    "wersją programu. Czy usunąć PIT i utworzyć na nowo?");

QString WartoscOfField(const db::Field& field)
{
    return field.isNull() ? QString() : field.asString();
}

// `value` is assigned just before a true return, so a false one leaves it as the caller passed it.
// With Typ 40, " 12 " reads as 12, while "12a" and an empty text give false.
bool ReadWartosc(int typ, const QString& text, QVariant& value)
{
    try {
        switch (typ) {
        case WartoscCurrency:
            value = QVariant::fromValue(sys::parseCurrency(text).toDouble());
            return true;
        case WartoscDate: {
            const QDate date = sys::parseDate(text.trimmed(), DatePattern);
            if (!date.isValid())
                return false;
            value = date;
            return true;
        }
        case WartoscInteger: {
            bool ok = false;
            const int number = text.trimmed().toInt(&ok);
            if (!ok)
                return false;
            value = number;
            return true;
        }
        default:
            value = text;
            return true;
        }
    } catch (const sys::Error&) {
        // A text that is not a number or a date leaves its position empty.
        return false;
    }
}

FormVersionCheck CheckFormVersion(const QString& formName, int year, int headerVer)
{
    // Year 2000 loads without a lookup; 2001 is the first year whose header version is compared
    // with the version table.
    if (year <= LastYearWithoutVersions)
        return FormVersionCheck::Load;
    return GetWersjaPitu(formName, year) == headerVer ? FormVersionCheck::Load
                                                      : FormVersionCheck::Mismatch;
}

void DeleteDeclaration(db::Dataset& header, db::Dataset& values)
{
    db::Session* session = header.session();
    if (!session)
        throw db::DatabaseError(QStringLiteral("Nagłówek deklaracji nie ma sesji bazy danych."));
    // A pending edit is dropped first, so that the ID read below comes from the stored header.
    if (header.isEditing())
        header.cancel();
    db::Transaction transaction(*session);
    // The value rows go while the header still stands on its row: once that row is deleted, its ID
    // can no longer be read here.
    deleteValueRows(values, header.fieldByName(QStringLiteral("ID")).asInteger());
    header.deleteRecord();
    transaction.commit();
}

void ReplaceDeclarationValues(
    db::Dataset& values, int idParent, const std::vector<PositionValue>& positions)
{
    // With the header's old rows gone, the writer appends where it would otherwise update, so a
    // position saved with WartoscTypKept ends up with an empty Typ instead of the former one.
    deleteValueRows(values, idParent);
    WriteDeclarationValues(values, idParent, positions);
}

void WriteDeclarationValues(
    db::Dataset& values, int idParent, const std::vector<PositionValue>& positions)
{
    if (!values.isActive())
        values.open();
    const QString key = QStringLiteral("ID_Pola;ID_Parent");
    for (const PositionValue& position : positions) {
        // Each position is posted before the next is looked up, so a position listed twice updates
        // its own new row and the later text wins.
        if (values.locate(key, {position.idPola, idParent}))
            values.edit();
        else
            values.append();
        values.fieldByName(QStringLiteral("ID_Parent")).setAsInteger(idParent);
        values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(position.idPola);
        if (position.typ != WartoscTypKept)
            values.fieldByName(QStringLiteral("Typ")).setAsInteger(position.typ);
        values.fieldByName(QStringLiteral("Wartosc")).setAsString(position.wartosc);
        values.post();
    }
}

int WartoscTypOfTag(int tag)
{
    return tag == WartoscCurrency || tag == WartoscDate || tag == WartoscInteger ? tag
                                                                                 : WartoscText;
}

QString PositionFieldName(int n)
{
    return QStringLiteral("Poz_") + QString::number(n);
}

void AddPositionFields(db::Dataset& positions, int count, int (*tagOf)(int))
{
    for (int n = 1; n <= count; ++n) {
        switch (tagOf(n)) {
        case WartoscCurrency:
            positions.addField(db::FieldDef::data(PositionFieldName(n), db::FieldType::Money));
            break;
        case WartoscDate:
            positions.addField(db::FieldDef::data(PositionFieldName(n), db::FieldType::Date));
            break;
        case WartoscInteger:
            positions.addField(db::FieldDef::data(PositionFieldName(n), db::FieldType::Integer));
            break;
        default:
            positions.addField(
                db::FieldDef::data(PositionFieldName(n), db::FieldType::String, 120));
        }
    }
}

void SaveDeclaration(db::Dataset& header, db::Dataset& valueRows,
    const std::vector<PositionValue>& positions, int& id)
{
    // Remembered now because posting ends the header's edit state, and the error branch must know
    // whether there was one to bring back.
    const bool pending = header.isEditing();
    // Declared outside the try block so that it outlives the transaction: on an error the
    // transaction is unwound first, and the header is restored after that.
    db::TypedRow typed(header, QStringLiteral("ID"));
    try {
        db::Transaction transaction(*header.session());
        if (pending)
            DmPrcPost();
        // Read after the post, so that the value rows get the ID the header was really stored
        // with.
        id = header.fieldByName(QStringLiteral("ID")).asInteger();
        WriteDeclarationValues(valueRows, id, positions);
        // Still before the commit: an error here undoes the header and the value rows as well.
        DmPrcEndUpdate();
        transaction.commit();
    } catch (...) {
        try {
            if (valueRows.isEditing())
                valueRows.cancel();
            typed.restore();
            // A header back in insert state is not stored, so the ID it had during the failed post
            // must not stay with the caller. An edited header keeps its ID.
            if (pending && header.state() == db::DatasetState::Insert)
                id = 0;
        } catch (const std::exception&) {
            // The save's own error is the one the user must see.
        }
        throw;
    }
}

// Leaves the new position row in insert state, unposted, so that the editor can go on filling it.
// The value set must already be open, as it is not opened here.
void LoadPositionValues(
    db::MemoryDataset& positions, db::Dataset& valueRows, int headerId, int positionCount)
{
    if (positions.isEditing())
        positions.cancel();
    positions.emptyTable();
    positions.append();
    for (valueRows.first(); !valueRows.eof(); valueRows.next()) {
        const int idPola = valueRows.fieldByName(QStringLiteral("ID_Pola")).asInteger();
        // With `positionCount` 50, ID_Pola 1 and 50 are loaded, 0 and 51 are passed over.
        if (valueRows.fieldByName(QStringLiteral("ID_Parent")).asInteger() != headerId || idPola < 1
            || idPola > positionCount)
            continue;
        const db::Field& typ = valueRows.fieldByName(QStringLiteral("Typ"));
        QVariant value;
        if (!ReadWartosc(typ.isNull() ? WartoscText : typ.asInteger(),
                valueRows.fieldByName(QStringLiteral("Wartosc")).asString(), value))
            continue;
        try {
            positions.fieldByName(PositionFieldName(idPola)).setValue(value);
        } catch (const sys::Error&) {
            // A stored value the position cannot hold leaves it empty.
        }
    }
}
