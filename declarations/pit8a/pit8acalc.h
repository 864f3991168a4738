#pragma once

#include "declarations/declarationcalculation.h"
#include "declarations/pit8a/pit8arcalc.h"
#include "platform/sys/currency.h"

namespace db {
class Dataset;
class QueryDataset;
} // namespace db

// One edition of the payer's monthly flat-rate tax declaration (PIT-8A of
// the tax years 2005 and 2006), as a row of the edition table.
struct Pit8AEdition {
    const char* className;
    int ver; // the header's Ver it writes
    int taxDecimals; // taxes and the remuneration: 1 tens of grosze, 0 whole złoty
    bool baseByRoundAmount; // a left base rounds by RoundAmount mode 2, else RoundToDecimals 0
};

// The editions by tax year: 2005 and 2006; another raises "Nieobsługiwany
// rodzaj deklaracji.".
const Pit8AEdition& Pit8AEditionOf(int year);

// The PIT-8A of one month over one record of `positions` holding the fields
// "Poz_1" to "Poz_55" (AddPositionFields): for each of thirteen kinds of
// income the base, a rate where the form asks for one and the tax, then the
// total (51), the payer's remuneration (52) and the amount to pay (53).
class Pit8ACalculation : public DeclarationCalculation {
public:
    static constexpr int PositionCount = 55;

    // The Tag of position n's control: texts 1 to 18, 54 and 55; the rates
    // 28, 31, 34, 37, 40 and 49 whole per cent; the other positions amounts.
    static int PositionTag(int n);
    static void AddPositionFields(db::Dataset& positions);

    Pit8ACalculation(db::Dataset& positions, const Pit8AEdition& edition);

    const Pit8AEdition& edition() const { return edition_; }

    // The payer, positions 19 to 53 from the bills dated in `month` of `year`
    // (both ends included) and their contracts, the sums and the signer. A
    // bill whose contract does not exist raises "Brak umowy zlecenia do
    // rachunku". Afterwards, also after an error, the busy flag is as it was.
    void CalculateDeclaration(int year, int month, db::Dataset& contracts, db::QueryDataset& bills,
        const Pit8ARContext& context);

    // 51 the sum of the thirteen taxes; 52 the remuneration for timely
    // payment (0.3 % of 51 rounded to the edition's decimals, a half down)
    // with `timelyPayment`, else 0; 53 51 less 52, never below 0. Runs also
    // while busy; the record is put into edit state when it is not.
    void ObliczSumy(bool timelyPayment);

    // A base or a rate changed: the row's tax from it, then the sums. Does
    // nothing while busy.
    void BaseChanged(int n, bool timelyPayment);
    // A base edit left: the sums, then the base rounded to whole złoty by the
    // edition's rule and its tax anew. Does nothing while busy.
    void BaseLeft(int n, bool timelyPayment);
    // A tax or the remuneration changed or left: the sums. Does nothing while
    // busy.
    void TaxChanged(bool timelyPayment);

    static bool IsBase(int n);
    static bool IsRate(int n);
    static bool IsTax(int n);

private:
    void fillPayer(int year, int month, const QvFirmData& firm);
    sys::Currency amount(int n) const;

    const Pit8AEdition& edition_;
};
