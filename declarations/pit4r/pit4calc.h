#pragma once

#include "declarations/declarationcalculation.h"
#include "declarations/pit4r/pit4rcalc.h"
#include "platform/sys/currency.h"

#include <array>
#include <optional>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db

// The tax scale of the declared year as the monthly PIT-4 reads it: the rates
// of the five brackets in per cent and the upper limits of the first four.
struct Pit4TaxScale {
    std::array<double, 5> proc{};
    std::array<double, 4> stopa{};

    // The row of `year` of the tax scales (d0014); a year without one raises
    // an error naming it.
    static Pit4TaxScale OfYear(db::Dataset& scales, int year);

    // The rate of a payroll row in per cent: brackets 1 to 5 as the row
    // names them; 0 the bracket of the employee's cumulated earnings
    // `zarobek` (up to a limit inclusive); any other bracket 0.
    double ThresholdRate(int progPodatkowy, double zarobek) const;
};

// The firm's monthly PIT-4 of the tax year 2006 (official form PIT-4 (17),
// header Ver 17) over one record of `positions` holding the fields "Poz_1" to
// "Poz_56": the payroll rows and bills of one month in rows 1 and 8 of part C,
// the settlement of the previous year, the bills' advances, and the sums.
//
// `payrollRows` is the data module's query of the monthly PIT-4: the payroll
// rows whose month was first issued in [aDataMin, aDataMax) with the
// employee's cumulated earnings; `bills` the bills dated in that window;
// `contracts` every civil-law contract; `scales` the tax scales, read only
// when a row has a holiday benefit.
class Pit4Calculation : public DeclarationCalculation {
public:
    static constexpr int PositionCount = 56;
    static constexpr int Ver = 17;
    // Leaving the control of any of these positions renews the sums.
    static constexpr int FirstExit = 19;
    static constexpr int LastExit = 53;

    // The Tag of position n's control: the counts of part C integers (19, 22,
    // ..., 40), their amounts and 41 to 53 currency, the office and the
    // payer's name Tag 30, every other position text.
    static int PositionTag(int n);
    static void AddPositionFields(db::Dataset& positions);

    explicit Pit4Calculation(db::Dataset& positions);

    // Fills the positions computed from the data of `month` of `year` (the
    // header's), the payer and the signer, then runs the sums. A bill whose
    // contract does not exist raises "Brak umowy zlecenia do rachunku"; the
    // positions written until then stay. Busy while it runs; afterwards, also
    // after an error, the flag is as it was.
    void CalculateDeclaration(int year, int month, db::QueryDataset& payrollRows,
        db::Dataset& contracts, db::QueryDataset& bills, db::Dataset& scales,
        const Pit4RContext& context);

    // 43 the advances of rows 1 to 8; 51 what is to be passed on, not below
    // 0; 52 the payer's remuneration of 0.3 % of 51 in whole złoty (a half
    // down) with `timelyPayment`, else 0; 53 51 less 52. An empty amount
    // counts as 0. Does nothing while busy or while the record is not being
    // edited.
    void CalculateSums(bool timelyPayment);

    // Position n was left by the user: the sums when n is one of 19 to 53.
    void PositionLeft(int n, bool timelyPayment);

private:
    void fillPayer(int month, const Pit4RContext& context);
    sys::Currency amount(int n) const;
};
