#pragma once

#include "declarations/pdfkit/pdffields.h"

#include <array>

namespace db {
class QueryDataset;
} // namespace db

// The PIT-8AR on the official PDF form, from the tax year 2015: one edition
// row per form kind. The form is a grid of rows of the flat-rate tax with one
// field per month (row r of month m is P(9 + 12(r - 1) + m - 1)), followed by
// the monthly totals, the payer's fee and the amounts to pay, each a column of
// twelve fields (month m of a column at k is P(k + m)).
struct Pit8ARPdfEdition {
    TDeklaracjaPdfKind kind = 0;
    int ver = 0; // the header's Ver
    int wersja = 0; // the header's Wersja
    int olderVer = 0; // the stored Ver converted on opening
    int rows = 0; // the category rows
    // The row that takes the small bills (OpcjeZlec position 32 "1" of
    // contract types 0 to 5 and 8), and the rows of contract types 9 to 12.
    int smallBillsRow = 0;
    std::array<int, 4> typeRows{}; // types 9, 10, 11, 12
    int totalsAt = 0, feeAt = 0, payAt = 0;
    // The person filling in: first name and surname, or both in signerFirst
    // when signerLast is 0.
    int signerFirst = 0, signerLast = 0;

    static int rowField(int r, int m) { return 9 + 12 * (r - 1) + m - 1; }
    int lastRowField() const { return rowField(rows, 12); }
};

// The editions of kinds 12 (2015 to 2017), 19 (data version 24, reached when
// printing such a declaration) and 25 (from 2018); any other kind raises
// "Nieobsługiwany rodzaj deklaracji.".
const Pit8ARPdfEdition& Pit8ARPdfEditionOfKind(TDeklaracjaPdfKind kind);

// The firm's context; the progress steps once a month.
using Pit8ARPdfContext = PdfFirmContext;

// The widget-free calculation of the PIT-8AR PDF editors and of
// bench/pit8ar, over one record built from the kind's field list. Whether a
// row holds whole złoty or grosze is its field's type: a row of whole złoty
// gets the exact sum of its bills rounded once, 50 groszy and more up.
class Pit8ARPdfCalculation : private PdfFieldRecord {
public:
    Pit8ARPdfCalculation(db::Dataset& record, const Pit8ARPdfEdition& edition);

    const Pit8ARPdfEdition& edition() const { return edition_; }

    // A new declaration is a filing: P6_1 True, P6_2 False. The record must
    // be in edit or insert state.
    void startNew();

    // The payer's fields from the firm; every category and fee field 0; the
    // rows of the bills dated in each month of `year` (both ends included) by
    // their contracts' TypUmowy; the signer. The totals, fees and amounts to
    // pay are FieldValueChanged's. A bill without its contract raises "Brak
    // umowy zlecenia do rachunku", the fields written until then staying.
    void CalculateDeclaration(
        int year, db::Dataset& contracts, db::QueryDataset& bills, const Pit8ARPdfContext& context);

    // The sums after a change of the field FieldName (empty after a
    // calculation): the monthly totals over every category row, the fee
    // (0.3 % of the total in whole złoty, a half down, with `timelyPayment`,
    // else 0) of the months whose fee the user did not type, and the amounts
    // to pay, never below 0. Typing into a fee field marks its month as the
    // user's.
    void FieldValueChanged(const QString& FieldName, bool timelyPayment);

    // Months whose fee the user typed, 1 to 12 at 0 to 11; once marked a
    // month stays marked.
    std::array<bool, 12> ManualFee{};

    // The conversions of a stored older layout read into `from` (the fields
    // "P" + the stored number): data version 22 (by position number) into
    // the kind-12 or kind-19 form, and the kind-19 field order (data version
    // 24) into the kind-25 form. A value a field cannot hold leaves it empty.
    void ConvertVersion22(db::Dataset& from);
    void ConvertVersion24(db::Dataset& from);
    // The Typ a kind-19 value row (stored without one) is read with, by its
    // ID_Pola: 40 the year and the rows of whole złoty, 10 those of grosze,
    // 0 the texts and the tax-office code, whose leading zero must stay.
    static int Kind19RowTyp(int idPola);

private:
    // Into a field of whole złoty rounded to the złoty, 50 groszy up.
    void setAmount(int n, const sys::Currency& value);
    void zero(int n);
    void fillPayer(int year, const Pit8ARPdfContext& context);
    void fillSigner(const Pit8ARPdfContext& context);
    int rowOf(int typUmowy, const QString& opcjeZlec) const;

    const Pit8ARPdfEdition& edition_;
};
