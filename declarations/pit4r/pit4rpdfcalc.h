#pragma once

#include "declarations/pdfkit/pdffields.h"

#include <array>
#include <utility>
#include <vector>

namespace db {
class QueryDataset;
} // namespace db

// The PIT-4R on the official PDF form, from 2015: one edition row per form
// kind says where the month columns of the kind stand ("month m of a column
// at k" is the field P(k+m)), which columns feed the sums and what the
// editor clears and converts. The months are summed by the loop every PIT-4R
// edition shares (SumPit4RMonths).
struct Pit4RPdfEdition {
    TDeklaracjaPdfKind kind = 0;
    int ver = 0; // the header's Ver
    int wersja = 0; // the header's Wersja
    int olderVer = 0; // the Ver converted on opening; 0: none
    int lastZeroed = 0; // P9 to this are 0 on a new declaration
    // What "&Przelicz" clears before it computes, ranges of field numbers.
    std::vector<std::pair<int, int>> cleared;
    bool pit8AFrom2004 = false; // a type-7 bill counts only when dated from 2004 on
    // The computed columns; 0: the edition has none. The surcharges of the
    // previous year's settlement have the months 1 to 4 only.
    int activityBillsAt = 0, otherBillsAt = 0, surchargeAt = 0, overpaidAt = 0;
    // P(sumAt + m) := the month's computed advances + P(k + m) of each k.
    int sumAt = 0;
    std::vector<int> sumAdds;
    // P(transferAt + m) := the P(k + m) of transferAdds (and of surchargeAt
    // in months 1 to 4) less those of transferSubtracts, at least 0.
    int transferAt = 0;
    std::vector<int> transferAdds;
    std::vector<int> transferSubtracts;
    int commissionAt = 0; // the payer's remuneration for paying on time
    int dueAt = 0; // the transfer less that remuneration, at least 0
    // The signer: first name and surname, or both in signerFirst when
    // signerLast is 0.
    int signerFirst = 0, signerLast = 0;
};

// The editions of kinds 11 (2015 to 2017), 21 (data version 8) and 26 (from
// 2018); any other kind raises an error.
const Pit4RPdfEdition& Pit4RPdfEditionOfKind(TDeklaracjaPdfKind kind);
// The form kind of a year from 2015: 11 up to 2017, 26 from 2018.
TDeklaracjaPdfKind Pit4RPdfKindOfYear(int year);

// The firm's context with the working year; the progress steps twice a
// month.
struct Pit4RPdfContext : PdfFirmContext {
    int workingYear = 0; // A_Rok, written into P4
};

// The widget-free calculation of the PIT-4R PDF editors and of bench/pit4r,
// over one record built from the kind's field list (fields the list lacks
// are left alone).
class Pit4RPdfCalculation : private PdfFieldRecord {
public:
    Pit4RPdfCalculation(db::Dataset& record, const Pit4RPdfEdition& edition);

    const Pit4RPdfEdition& edition() const { return edition_; }

    // A new declaration: P6_1 True, P6_2 False, P9 to the edition's last
    // zeroed field 0. The record must be in edit or insert state.
    void startNew();

    // Zero into the edition's cleared columns.
    void ClearMonthlyPositions();

    // Clears, sums the twelve months of `year` (the header's Rok) into the
    // computed columns, then fills the payer's fields and the signer. The
    // field rules are the caller's to run afterwards. A bill without its
    // contract raises "Brak umowy zlecenia do rachunku".
    void CalculateDeclaration(int year, db::QueryDataset& payrollRows, db::Dataset& contracts,
        db::QueryDataset& bills, const Pit4RPdfContext& context);

    // The sums after a change of the field FieldName (empty after a
    // calculation): month sums, the tax to transfer, the payer's
    // remuneration (with `timelyPayment`, in the months the user did not
    // type it) and the amounts due. Typing into a remuneration field marks its
    // month as the user's.
    void FieldValueChanged(const QString& FieldName, bool timelyPayment);

    // Marked months of the payer's remuneration, 1 to 12 at 0 to 11; once
    // marked a month stays marked.
    std::array<bool, 12> CommissionEditedByUser{};

    // The conversions of a stored older layout read into `from` (the fields
    // "P" + the stored number): the 2014 positions (Ver 6) into the kind-11
    // form, and the kind-21 field order (Ver 8) into the kind-26 form. A value
    // a field cannot hold leaves it empty.
    void ConvertVersion6(db::Dataset& from);
    void ConvertVersion8(db::Dataset& from);
    // The Typ a kind-21 value row (stored without one) is read with, by its
    // ID_Pola: 40 the year, 10 the amounts, 0 the texts and the tax-office
    // code, whose leading zero must stay.
    static int Kind21RowTyp(int idPola);

private:
    void setAmount(int n, const sys::Currency& value);
    void addAmount(int n, const sys::Currency& value);
    void zero(int n);
    void fillPayer(const Pit4RPdfContext& context);
    // The month's computed advances of employees (P15-P20, P27-P32).
    sys::Currency monthTax(int m) const;

    const Pit4RPdfEdition& edition_;
};
