#include "payroll/row/payrollrowcalc.h"
#include "platform/db/tabledataset.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

namespace {

using rowcalc::RowCalcTest;

// The row's calculated fields show the working totals as they stand when a
// step ends, though the step wrote columns after the totals changed. A column
// written outside any step leaves them, and what a step assigned, as shown.
TEST_F(RowCalcTest, TheRowShowsTheWorkingTotalsWhenAStepEnds)
{
    const qint64 p = pracownik(QDate(2000, 1, 1));
    kalendarz(p, rowcalc::miesiac(2004, 3));
    test::MessageResponder messages;
    PayrollRowCalc& c = edytuj(wiersz(p));
    c.Sumy.Bruttoall = 1234.5678L;
    c.Sumy.Przychodall = 99.99L;
    c.Sumy.DniChorobyall = 3;
    c.CalcDniGodzinyPracy();
    EXPECT_EQ(pole("DniPracy"), 23) << "the step wrote its columns";
    EXPECT_EQ(kwota("Bruttoall"), sys::Currency::fromLongDouble(1234.5678L));
    EXPECT_EQ(kwota("Przychodall"), sys::Currency::fromLongDouble(99.99L));
    EXPECT_EQ(pole("DniChorobyall"), 3);

    c.tblEtaty().fieldByName(QStringLiteral("Placeall")).setAsFloat(7);
    c.Sumy.Bruttoall = 10;
    c.tblEtaty().fieldByName(QStringLiteral("Premia")).setAsFloat(5);
    EXPECT_EQ(kwota("Bruttoall"), sys::Currency::fromLongDouble(1234.5678L));
    EXPECT_EQ(kwota("Placeall"), sys::Currency::fromInt(7));
}

} // namespace
