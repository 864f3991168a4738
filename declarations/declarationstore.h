#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Dataset;
class Field;
class MemoryDataset;
} // namespace db

// The store of the annual tax declarations: one header row per declaration in
// f0027Y&D and one value row per form position in f0028Y&D (ID_Parent,
// ID_Pola, Typ, Wartosc). The editors reach both tables through the register
// data module; this unit holds the rules they share.

// The kind of declaration, stored in the header's Typ.
enum TPitTyp : int {
    typPit4R = 1, // PIT-4 (monthly, to 2006) and PIT-4R (yearly)
    typPit8AR = 2, // PIT-8A and PIT-8AR
    typPit8B = 3,
    typPit11 = 4,
    typPit40 = 5,
    typPit2 = 6,
    typPit12 = 7,
};

// The state of an electronic declaration; the header's Stan holds the text
// StanyEDeklaracji[state]. States 2, 4 and 5 count as sent.
enum TStanEDeklaracji : int {
    sedBrak = 0,
    sedNiewyslana = 1,
    sedWTrakcie = 2,
    sedOdrzucona = 3,
    sedPrzyjeta = 4,
    sedPrzyjetaTest = 5,
};

// How a value row's Wartosc reads back (its Typ column).
constexpr int WartoscText = 0;
constexpr int WartoscCurrency = 10;
constexpr int WartoscDate = 20;
constexpr int WartoscInteger = 40;
// Writing a position with this Typ leaves the row's Typ as it is (empty on a
// new row): the PDF-form editions read their rows by field type.
constexpr int WartoscTypKept = -1;

// The text a position field is stored as: the field's own text form, so an
// amount is its shortest decimal with a comma ("1234,5", 0 as "0"), a date
// "dd-mm-yyyy", an integer its digits; an empty field gives an empty text.
QString WartoscOfField(const db::Field& field);

// Reads a stored Wartosc back by its row's Typ (10 currency, 20 date, 40
// integer, anything else text). False when the text does not convert to that
// type, an empty text for a number or a date included; the caller then leaves
// the position empty.
bool ReadWartosc(int typ, const QString& text, QVariant& value);

// The value row's Typ of a position control's Tag: 10, 20 and 40 as they are,
// anything else text (0).
int WartoscTypOfTag(int tag);
// "Poz_" followed by n: the field of position n in an editor's record.
QString PositionFieldName(int n);
// Adds "Poz_1" to "Poz_<count>" to a closed dataset, typed by `tagOf`
// (currency, date, integer, else text of 120 characters).
void AddPositionFields(db::Dataset& positions, int count, int (*tagOf)(int));

// Empties the position record, appends its one row and puts each value row
// of the header `headerId` into position ID_Pola, read by its Typ (text
// when it has none). Rows of other headers, positions outside 1 to
// `positionCount`, texts that do not read and values a position cannot hold
// are skipped.
void LoadPositionValues(
    db::MemoryDataset& positions, db::Dataset& valueRows, int headerId, int positionCount);

// What the form-version check found for a stored declaration.
enum class FormVersionCheck {
    Load, // the versions agree, or the year needs no check: load the values
    Mismatch, // stored by another edition: ask VersionMismatchQuestion
};

// The check an editor runs before it loads a stored declaration of the
// working year `year` whose header holds `headerVer`. Years up to 2000 are
// not checked. A year without a row for `formName` in WersjePitow raises
// "Błąd w danych o wersjach pitów".
FormVersionCheck CheckFormVersion(const QString& formName, int year, int headerVer);

// The question an editor asks on a mismatch: Yes deletes the declaration
// (DeleteDeclaration) and makes it anew, No leaves it as it is, unshown.
extern const QString VersionMismatchQuestion;

// Deletes the header on which `header` stands and every row of `values` (the
// value set, filtered to that header), in one transaction: either both go or
// neither does.
void DeleteDeclaration(db::Dataset& header, db::Dataset& values);

// One position as it is saved.
struct PositionValue {
    int idPola = 0;
    int typ = WartoscText;
    QString wartosc;
};

// Writes the positions of header `idParent` into `values` (the value set): a
// position's row, found by "ID_Pola;ID_Parent", is updated in place, a missing
// one is appended. Rows are never deleted, so positions an edition no longer
// writes keep their rows. The caller holds the transaction.
void WriteDeclarationValues(
    db::Dataset& values, int idParent, const std::vector<PositionValue>& positions);

// A converted declaration's rows: every row of header `idParent` in `values`
// is deleted, whatever its position, then `positions` are written. The caller
// holds the transaction.
void ReplaceDeclarationValues(
    db::Dataset& values, int idParent, const std::vector<PositionValue>& positions);

// The confirm button of an editor: in one transaction posts the header
// `header` stands on through the register's data module (when it is being
// edited), writes the positions under its ID into `valueRows` and ends the
// module's update; `id` becomes the header's ID. When anything fails nothing
// is stored: the header is put back into the state and values it had (`id` 0
// for a new one), so that the user can save again, and the error propagates.
void SaveDeclaration(db::Dataset& header, db::Dataset& valueRows,
    const std::vector<PositionValue>& positions, int& id);
