/*
 * Checks how the pay of six months is averaged into sick pay rates and an amount, first on the
 * bare worksheet and then in the calculator window. The worksheet tests fill ArkuszChorobowego and
 * call Przelicz, or ask OknoMiesiecy for six months and their labels. The window tests build a
 * firm with one employee and a sickness in March 2019, compute the row, and drive
 * TfrmCalcChorobowe over a PayrollRowCalc or through the button in TfrmEditEtat. What the window
 * confirms is then read back by SQL through the firm's session. Handlers for modal windows are
 * registered before EditEtat, because that call runs the windows.
 */
#include "payroll/row/sickpayworksheet.h"

#include "common/widgets/floatedit.h"
#include "payroll/forms/calcchorobowe.h"
#include "payroll/forms/edetat.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>

namespace {

using sys::Currency;

// Expected amounts are converted to Currency first, so the tests compare two Currency values for
// equality and need no tolerance.
Currency zl(double amount)
{
    return Currency::fromDouble(amount);
}

// The rates are a thirtieth of the average, rounded to two places: 3050 / 30 gives 101.67. The 80
// % rate comes from the unrounded quotient, 3050 / 30 × 0.8 = 81.33, whereas 80 % of 101.67 would
// round to 81.34. The amount then uses the rounded rates: 10 × 81.33 + 2 × 101.67 = 1016.64.
TEST(SickPayWorksheet, AveragesTheMarkedMonthsIntoRatesAndAmount)
{
    struct Case {
        const char* name;
        std::array<double, 6> miesiac;
        std::array<bool, 6> aktywne;
        int dni80, dni100;
        double srednia, stawka100, stawka80, chorobowe;
        std::array<bool, 6> aktywnePo;
    };
    // The first case has no month to average and must end in zeros instead of dividing by a count
    // of zero. In the second, the unmarked 9000 stays out: (3000 + 3100) / 2 = 3050. In the third,
    // months 2 and 4 are picked by their amounts: (3000 + 3001) / 2 = 3000.50, and 3 × 80.01 =
    // 240.03.
    const Case cases[] = {
        {"nothing marked, nothing typed", {}, {}, 10, 2, 0, 0, 0, 0, {}},
        {"months 2 and 5 marked", {1000, 3000, 0, 0, 3100, 9000},
            {false, true, false, false, true, false}, 10, 2, 3050, 101.67, 81.33, 1016.64,
            {false, true, false, false, true, false}},
        {"none marked: those with an amount count", {0, 3000, 0, 3001, 0, 0}, {}, 3, 0, 3000.5,
            100.02, 80.01, 240.03, {false, true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArkuszChorobowego a;
        for (size_t i = 0; i < 6; ++i)
            a.Miesiac[i] = zl(c.miesiac[i]);
        a.Aktywne = c.aktywne;
        a.DniChor80 = c.dni80;
        a.DniChor100 = c.dni100;
        // Przelicz fills in the results and may also change Aktywne: with no mark set, it marks
        // the months that hold an amount. That is why the marks are compared again afterwards.
        a.Przelicz();
        EXPECT_EQ(a.Srednia, zl(c.srednia));
        EXPECT_EQ(a.Stawka100, zl(c.stawka100));
        EXPECT_EQ(a.Stawka80, zl(c.stawka80));
        EXPECT_EQ(a.Chorobowe, zl(c.chorobowe));
        EXPECT_EQ(a.Aktywne, c.aktywnePo);
    }
}

TEST(SickPayWorksheet, WindowRunsIntoTheNextYear)
{
    // The arguments are the first month, its year and the row's year. Counting six months from
    // November 2018 passes December, so positions 0 and 1 stay in 2018 and the other four fall in
    // 2019; the earlier-year flag follows from comparing with the row's year.
    const auto okno = OknoMiesiecy(11, 2018, 2019);
    const int miesiace[] = {11, 12, 1, 2, 3, 4};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(okno[i].miesiac, miesiace[i]);
        EXPECT_EQ(okno[i].rok, i < 2 ? 2018 : 2019);
        EXPECT_EQ(okno[i].wczesniejszyRok, i < 2);
    }
    EXPECT_EQ(okno[0].etykieta, QStringLiteral("LISTOPAD"));
    EXPECT_EQ(okno[2].etykieta, QStringLiteral("STYCZEŃ"));
    // Without a window the labels go by month number, none purple.
    const auto brak = OknoMiesiecy(0, 0, 2019);
    EXPECT_EQ(brak[0].etykieta, QStringLiteral("STYCZEŃ"));
    EXPECT_EQ(brak[5].miesiac, 6);
    EXPECT_FALSE(brak[0].wczesniejszyRok);
}

} // namespace

namespace {

// The calculator over a March row with a sickness whose window starts in
// November: the labels, the worksheet as typed, and OK recalculating the row.
TEST(CalcChoroboweTest, WorksheetOverTheAbsencesWindow)
{
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = Currency::fromInt(4000);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2010, 1, 1);
    c.chorobaOd = QDate(2019, 3, 4);
    c.chorobaDo = QDate(2019, 3, 15);
    c.chorobaDostarczono = c.chorobaOd;
    test::PayrowFirm firm(c);
    const int id = firm.compute();
    // The statement has no WHERE clause, so it sets the window on each absence in the table. It
    // runs before the calculator opens the row, so the window read for the labels is already
    // November 2018.
    firm.session().execSql(
        QStringLiteral("UPDATE \"F0011Y&D\" SET SrOdMiesiac = 11, SrOdRok = 2018"), {},
        firm.firm());

    PayrollRowCalc calc(firm.session());
    ASSERT_TRUE(calc.EditEtat(id));
    const ui::FormPtr<TfrmCalcChorobowe> d = ui::makeForm<TfrmCalcChorobowe>(calc);
    // The day counts are set by hand, replacing those of the sickness, to match the second
    // worksheet case. The same amount, 1016.64, can then be expected on the form.
    d->DniChorobyPelne80 = 10;
    d->DniChorobyPelne100 = 2;
    d->show();
    d->FormActivate();
    const char* const etykiety[]
        = {"LISTOPAD", "GRUDZIEŃ", "STYCZEŃ", "LUTY", "MARZEC", "KWIECIEŃ"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d->lblMiesiac[i]->text(), QString::fromUtf8(etykiety[i]));
        EXPECT_EQ(d->lblMiesiac[i]->palette().color(QPalette::WindowText),
            i < 2 ? TfrmCalcChorobowe::clPurple : TfrmCalcChorobowe::clNavy);
    }
    // With no amounts typed the result is zero, and the label still shows it as formatted money,
    // not as an empty text.
    EXPECT_EQ(d->lblWynik->text(), sys::formatMoney(Currency()));
    // Indexes are positions in the window, not month numbers: 1 is December, 4 is March and 5 is
    // April. April gets 9000 but no mark, so an average of 3050 shows that unmarked amounts are
    // ignored.
    d->edtMiesiac[1]->setValue(3000);
    d->edtMiesiac[4]->setValue(3100);
    d->edtMiesiac[5]->setValue(9000);
    d->chbAktywne[1]->setChecked(true);
    d->chbAktywne[4]->setChecked(true);
    d->Przelicz();
    EXPECT_EQ(d->Arkusz().Srednia, Currency::fromDouble(3050));
    EXPECT_EQ(d->lblWynik->text(), sys::formatMoney(Currency::fromDouble(1016.64)));
    test::keepScreenshot(d.get(), QStringLiteral("calcchorobowe"));
    d->btnOK->click();
    EXPECT_EQ(d->modalResult(), ui::ModalResult::OK);
    // The worksheet is shown only: the row's sick pay is its own.
    EXPECT_NE(calc.tblEtaty().fieldByName(QStringLiteral("WynChorobowe")).asCurrency(),
        Currency::fromDouble(1016.64));
    calc.Anuluj();

    // From the editor's button: after OK the row distributes its absences
    // again and keeps its sick pay.
    test::installUiSeams();
    const Currency chorobowe = Currency::fromDouble(
        firm.session()
            .scalar(QStringLiteral("SELECT WynChorobowe FROM \"f0001Y&D\" WHERE Id = :id"),
                {{QStringLiteral("id"), id}}, firm.firm())
            .toDouble());
    // Without a positive amount the later check that sick pay is kept would also pass on a row
    // that had none.
    ASSERT_GT(chorobowe, Currency());
    const ui::FormPtr<TfrmEditEtat> editor = ui::makeForm<TfrmEditEtat>();
    test::ModalDriver modals;
    // The two handlers nest. The click on WynChorobowe inside the first opens the calculator,
    // which the second handler closes with OK, and only then does the first continue. The checks
    // after the click therefore see the row after its recalculation.
    modals
        .expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            e.pgcGlowny->setCurrentWidget(e.tbsPlace);
            e.pgcPlace->setCurrentWidget(e.TabSheet1);
            test::keepScreenshot(&e, QStringLiteral("edetat_place"));
            e.WynChorobowe->click();
            EXPECT_EQ(e.calc().tblEtaty().fieldByName(QStringLiteral("WynChorobowe")).asCurrency(),
                chorobowe);
            // The row must still be open for editing after the calculator closes, since the editor
            // goes on working with it.
            EXPECT_TRUE(e.calc().tblEtaty().isEditing());
            return ui::ModalResult::Cancel;
        })
        .expect<TfrmCalcChorobowe>([](TfrmCalcChorobowe& k) {
            // The day fields on the form must start from the counts the calculator was given,
            // before anything is typed.
            EXPECT_EQ(k.edtDni80->value(), k.DniChorobyPelne80);
            EXPECT_EQ(k.edtDni100->value(), k.DniChorobyPelne100);
            k.btnOK->click();
        });
    editor->EditEtat(id);
    EXPECT_EQ(modals.pending(), 0);
}

// The absence part: browse and edit modes, the manual amounts kept on
// confirm with their option positions, and the amounts computed again by the
// absence's type once the box is cleared.
TEST(CalcChoroboweTest, AbsenceEditSettlesInAnotherMonthOrByHand)
{
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = Currency::fromInt(4000);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2010, 1, 1);
    c.chorobaOd = QDate(2019, 3, 4);
    c.chorobaDo = QDate(2019, 3, 15);
    c.chorobaDostarczono = c.chorobaOd;
    test::PayrowFirm firm(c);
    const int id = firm.compute();
    // Reads one column of the sickness from the database, not from the form or its dataset. A
    // column name cannot be a bound parameter, so it is put into the text with arg(), and the
    // callers pass literals; the ID is bound.
    const auto absence = [&](const char* column) {
        return firm.session().scalar(
            QStringLiteral("SELECT %1 FROM \"F0011Y&D\" WHERE ID = :id").arg(QLatin1String(column)),
            {{QStringLiteral("id"), firm.sickness()}}, firm.firm());
    };
    // The amount as first computed is kept as the baseline that clearing the manual box must bring
    // back at the end.
    const double computed = absence("KwotaSwiadczenia").toDouble();
    ASSERT_GT(computed, 0.0);

    // The row as the editor holds it when its button is pressed.
    PayrollRowCalc calc(firm.session());
    ASSERT_TRUE(calc.EditEtat(id));
    calc.AktywujPrzedWyborem();
    calc.PrzeliczWszystko();
    calc.AktywujKoniec();
    const ui::FormPtr<TfrmCalcChorobowe> d = ui::makeForm<TfrmCalcChorobowe>(calc);
    d->show();
    d->FormActivate();
    EXPECT_TRUE(d->btnNieobEdit->isEnabled());
    EXPECT_FALSE(d->btnNieObOk->isEnabled());
    EXPECT_FALSE(d->pnlEdycja->isVisible());
    // Moves the dataset to the sickness, so that the label is compared with the start date of the
    // right record.
    ASSERT_TRUE(calc.tblWyjatki().locate(QStringLiteral("ID"), firm.sickness()));
    EXPECT_EQ(d->lblDataOd->text(),
        calc.tblWyjatki().fieldByName(QStringLiteral("TimeIn")).displayText());

    // While an absence is being edited, the list and the window's OK are disabled, so neither
    // another absence nor closing with OK is possible before the edit is confirmed or cancelled.
    d->btnNieobEdit->click();
    ASSERT_TRUE(d->Edycja().Edytuje());
    EXPECT_TRUE(d->pnlEdycja->isVisible());
    EXPECT_FALSE(d->grdNieobecnosci->isEnabled());
    EXPECT_FALSE(d->btnOK->isEnabled());
    EXPECT_FALSE(d->chbReczne->isChecked());
    EXPECT_FALSE(d->edtKwotaSwiadczenia->isEnabled());
    EXPECT_EQ(d->edtKwotaSwiadczenia->palette().color(QPalette::Base), TfrmCalcChorobowe::clAqua);
    EXPECT_EQ(d->edtMiesiacRozl->value(), 3);
    test::keepScreenshot(d.get(), QStringLiteral("calcchorobowe_nieobecnosc"));

    d->chbReczne->click();
    // Options are kept by position in a string, counted from 0. Ticking the box sets positions 0
    // and 9 to '1' and leaves position 1 at '0', first in the working copy and not yet in the
    // table.
    EXPECT_EQ(d->Edycja().Kopia().mid(0, 2), QStringLiteral("10"));
    EXPECT_EQ(d->Edycja().Kopia().at(9), QLatin1Char('1'));
    EXPECT_TRUE(d->edtKwotaSwiadczenia->isEnabled());
    EXPECT_EQ(
        d->edtKwotaSwiadczenia->palette().color(QPalette::Base), TfrmCalcChorobowe::clMoneyGreen);
    d->edtKwotaSwiadczenia->setValue(500);
    d->edtKwotaObSw->setValue(20);
    d->edtSredniaKwota->setValue(3000);
    d->edtMiesiacRozl->setValue(4);
    d->btnNieObOk->click();
    EXPECT_FALSE(d->Edycja().Edytuje());
    EXPECT_TRUE(d->btnOK->isEnabled());
    // Confirming the edit writes to the table at once, while the window is still open and before
    // its own OK.
    EXPECT_EQ(absence("MiesiacRozLicz").toInt(), 4);
    EXPECT_EQ(absence("KwotaSwiadczenia").toDouble(), 500.0);
    EXPECT_EQ(absence("SredniaKwota").toDouble(), 3000.0);
    const QString reczne = absence("OpcjeNieObecnosci").toString();
    ASSERT_EQ(reczne.size(), 255);
    EXPECT_EQ(reczne.at(0), QLatin1Char('1'));
    EXPECT_EQ(reczne.at(1), QLatin1Char('0'));
    EXPECT_EQ(reczne.at(9), QLatin1Char('1'));

    // Cleared: zeroed, then computed again in the working month.
    d->btnNieobEdit->click();
    // The box comes up ticked because the manual setting was stored with the absence, so one more
    // click clears it.
    EXPECT_TRUE(d->chbReczne->isChecked());
    d->chbReczne->click();
    d->edtMiesiacRozl->setValue(3);
    d->btnNieObOk->click();
    EXPECT_EQ(absence("MiesiacRozLicz").toInt(), 3);
    EXPECT_EQ(absence("OpcjeNieObecnosci").toString().at(9), QLatin1Char('0'));
    // The typed 500 must not survive: with the box cleared and month 3 restored, the result equals
    // the baseline taken before the first edit.
    EXPECT_DOUBLE_EQ(absence("KwotaSwiadczenia").toDouble(), computed);

    // Cancel leaves the absence as stored.
    d->btnNieobEdit->click();
    // Month 7 is typed but never confirmed, so the table must keep the 3 stored by the previous
    // edit.
    d->edtMiesiacRozl->setValue(7);
    d->btnNieObAnuluj->click();
    EXPECT_EQ(absence("MiesiacRozLicz").toInt(), 3);
    d->btnAnuluj->click();
    calc.Anuluj();
}

// From the editor's button: the sickness moved to April leaves March's row
// without its sick pay once the calculator closes with OK.
TEST(CalcChoroboweTest, TheEditorsButtonMovesAnAbsenceToAnotherMonth)
{
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = Currency::fromInt(4000);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2010, 1, 1);
    c.chorobaOd = QDate(2019, 3, 4);
    c.chorobaDo = QDate(2019, 3, 15);
    c.chorobaDostarczono = c.chorobaOd;
    test::PayrowFirm firm(c);
    const int id = firm.compute();
    test::installUiSeams();
    const ui::FormPtr<TfrmEditEtat> editor = ui::makeForm<TfrmEditEtat>();
    test::ModalDriver modals;
    modals
        .expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            EXPECT_GT(e.calc().tblEtaty().fieldByName(QStringLiteral("WynChorobowe")).asCurrency(),
                Currency());
            e.WynChorobowe->click();
            // The click returns after the calculator has closed, so this reads the row already
            // recalculated: the sickness now belongs to month 4 and March has nothing to pay for
            // it.
            EXPECT_EQ(e.calc().tblEtaty().fieldByName(QStringLiteral("WynChorobowe")).asCurrency(),
                Currency());
            return ui::ModalResult::Cancel;
        })
        .expect<TfrmCalcChorobowe>([&](TfrmCalcChorobowe& k) {
            // ASSERT_TRUE returns from the function on failure, which compiles only where the
            // return type is void. This handler therefore returns no value and lets btnOK set the
            // window's result.
            ASSERT_TRUE(k.calc().tblWyjatki().locate(QStringLiteral("ID"), firm.sickness()));
            k.btnNieobEdit->click();
            k.edtMiesiacRozl->setValue(4);
            k.btnNieObOk->click();
            k.btnOK->click();
        });
    // The row changed: leaving it is confirmed.
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    editor->EditEtat(id);
    EXPECT_EQ(modals.pending(), 0);
    // The editor was left with Cancel, yet the absence keeps month 4: confirming the absence saved
    // it separately from the row being edited.
    EXPECT_EQ(firm.session()
                  .scalar(QStringLiteral("SELECT MiesiacRozLicz FROM \"F0011Y&D\" WHERE ID = :id"),
                      {{QStringLiteral("id"), firm.sickness()}}, firm.firm())
                  .toInt(),
        4);
}

} // namespace
