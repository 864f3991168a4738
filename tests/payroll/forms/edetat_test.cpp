/*
 * These tests drive the payroll row editor, TfrmEditEtat, and the PayrollRowCalc behind it against
 * a real database, then compare the window, the calculator's fields and the stored rows. What
 * happens in a modal window is queued first as a ModalDriver handler, which runs inside the
 * AddEtat or EditEtat call. After that call the test reads the firm's tables with SQL. EdetatTest
 * prepares one firm in March 2004 and ChainTest adds a recorder of calculation steps, while the
 * plain TEST cases build a 2019 firm of their own. The working month, the access rights, the firm
 * options and frmEditEtat are globals, so they must be set before an editor is created, and one
 * editor is freed before the next is made.
 */
#include "payroll/forms/edetat.h"

#include "common/firmoptions.h"
#include "contracts/billcalc.h"
#include "data/funduszpracy.h"
#include "hr/findperson.h"
#include "hr/opcje.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/formats.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "tests/data/dm1_fixture.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/fixture/rows.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace {

using Krok = PayrollRowCalc::Krok;

// The browser as the editor sees it.
struct Przegladarka : PrzegladarkaEtatow {
    // The defaults describe an open browser on an unlocked month, so a test touches these flags
    // only when it wants something else.
    bool otwarty = true;
    bool zablokowany = false;
    // It is handed out by reference, so the browser object has to live longer than the editor that
    // was given it.
    ListaBledow panel{ListaBledow::Rodzaj::PanelPrzegladarki};
    bool EdytorOtwarty() const override { return otwarty; }
    ListaBledow& PanelBledow() override { return panel; }
    bool MiesiacZablokowany() const override { return zablokowany; }
};

// A batch process at an old guaranteed-benefits rate.
struct Proces : ProcesPrzeliczenia {
    // A batch recalculates only rows that stand at the old rate: a row with 0.1 is saved with 0.2,
    // while a row with 0.15 is skipped and keeps its rate.
    double stara = 0.1;
    double nowa = 0.2;
    // When true, RecalcEtat is expected to return false and leave the stored row as it was.
    bool bledy = false;
    QStringList linie;
    int numer = 0;
    double StaraStopaFG() const override { return stara; }
    double NowaStopaFG() const override { return nowa; }
    bool ZebralBledy() const override { return bledy; }
    // The counter is raised before it is returned, so the first report line of a batch carries
    // number 1.
    int NastepnyNumerBledu() override { return ++numer; }
    void AddMessage(const QString& linia) override { linie << linia; }
};

// Firm 1 in March 2004: the firm's year with 23 working days in March, the
// tax scale 19/30/40 %, one cost set, lists of January to March and the
// employee Kowalski with rows in December 2003, January and February.
class EdetatTest : public dm1test::CatalogueTest {
protected:
    EdetatTest()
    {
        // The working month comes from these globals; AddEtat and EditEtat get no year or month as
        // arguments.
        A_Rok = 2004;
        A_Miesiac = 3;
        // The save button takes its state from the rights, so they are granted before an editor
        // exists.
        RightEtatAdd = RightEtatEdit = RightEtatView = true;
        // The daily norm CzasPracy is left at 0 on purpose of the default: a new row then has to
        // come out with 8 hours.
        addFirmRow(QStringLiteral("f0008Y&D"),
            {{"Rok", 2004}, {"CzyLokalne", 0}, {"CzasPracy", 0}, {"RoboDniMarzec", 23}});
        addDictionaryRow(QStringLiteral("d0014Y&D"),
            {{"Rok", 2004}, {"Proc_1", 19}, {"Proc_2", 30}, {"Proc_3", 40}});
        // The constants of the year, with the health-deduction limit, the
        // health rate and the pension cap of 2004.
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{"Rok", 2004}, {"LimitKasyChorych", 7.75}, {"StopaKasaChorych", 8.25},
                {"Kwota30Ub", 68700}});
        // The id is kept because the payroll rows and the employee's yearly settings refer to this
        // cost set. A row with an id that no set has is reported with code 1100.
        koszty = addDictionaryRow(QStringLiteral("d0006Y&D"), {{"Rok", 2004}});
        // The payment date, not the month of the list, decides the year a list counts in. December
        // 2003 is paid on 10 January 2004 and so belongs to the 2004 figures.
        addList(2003, 12, QDate(2004, 1, 10));
        addList(2004, 1, QDate(2004, 1, 31));
        // February is paid only on 5 March. It therefore counts among the lists paid before 31
        // March, but not in the income up to the end of February.
        addList(2004, 2, QDate(2004, 3, 5));
        addList(2004, 3, QDate(2004, 3, 31));
        // The 99 sick days and the income of 1.0 differ from the 7 and 1100 that the editor writes
        // to the card, so a card left untouched fails the checks.
        pracownik = addEmployee({.nazwisko = QStringLiteral("Kowalski"),
            .more = {{"ImieDrugie", QStringLiteral("Adam")},
                {"Pesel", QStringLiteral("80010112345")}, {"DniChoroby", 99}, {"Zarobek", 1.0}}});
        // The employee's calendar of March: weekdays 8:00-16:00.
        for (int d = 1; d <= 31; ++d) {
            const QDate dzien(2004, 3, d);
            // Qt numbers Monday as 1 and Sunday as 7, so values below 6 are weekdays. March 2004
            // begins on a Monday and has 23 of them (four weeks of 5, then the 29th to 31st), in
            // agreement with RoboDniMarzec.
            const bool roboczy = dzien.dayOfWeek() < 6;
            addFirmRow(QStringLiteral("f0007Y&D"),
                {{"IDPracownika", pracownik},
                    {"TimeIn", QDateTime(dzien, roboczy ? QTime(8, 0) : QTime(0, 0))},
                    {"TimeOut", QDateTime(dzien, roboczy ? QTime(16, 0) : QTime(23, 59))},
                    {"TypDnia", roboczy ? 0 : 1}});
        }
        // The yearly settings and a whole working time.
        addFirmRow(QStringLiteral("f0023Y&D"),
            {{"ID_Pracownika", pracownik}, {"Rok", 2004}, {"ID_Koszty", koszty}});
        etat
            = addDictionaryRow(QStringLiteral("d0018Y&D"), {{"NAZWAETATU", "1/1"}, {"WARTOSC", 1}});
        // Sick days 1, 2 and 4 and incomes 100, 1000 and 2000 give a different sum for each
        // selection of months, so a total shows which rows were counted: 7 days means all three,
        // 1100 means December and January.
        historia(2003, 12, 1, 0, 100);
        historia(2004, 1, 2, 3, 1000);
        historia(2004, 2, 4, 1, 2000);
    }
    // An editor the test left behind is freed in the destructor's body, which runs before the
    // members are destroyed, so the browser it points to still exists at that moment.
    ~EdetatTest() override
    {
        if (frmEditEtat)
            frmEditEtat->free();
    }

    // The date goes into DataWystawienia, which the history windows 3 and 4 compare with the
    // working month's list.
    void addList(int rok, int miesiac, const QDate& wyplata)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{"Rok", rok}, {"Miesiac", miesiac}, {"DataWystawienia", wyplata}, {"Podstawowa", 1}});
    }
    // The sick days go into DniChorobyPelne80, one of the columns behind the card's DniChoroby
    // total. The row's id is returned, though the constructor has no use for it.
    qint64 historia(int rok, int miesiac, int dniChoroby, int dniUrlopu, double dochod)
    {
        return addPayrollRow({.pracownik = int(pracownik),
            .rok = rok,
            .miesiac = miesiac,
            .imieNazwisko = QStringLiteral("Kowalski Jan"),
            .more = {{"DniChorobyPelne80", dniChoroby}, {"DniUrlopu", dniUrlopu},
                {"Dochod", dochod}, {"RodzajPracownika", koszty}}});
    }
    // The row of the working month.
    qint64 wierszMarca(
        const QVariantMap& more = {}, const QString& imieNazwisko = QStringLiteral("Kowalski Jan"))
    {
        // The defaults make a row that opens without any report: an existing cost set, 23 working
        // days, 8 hours a day and a whole working time.
        QVariantMap m{
            {"RodzajPracownika", koszty}, {"DniPracy", 23}, {"CzasPracy", 8.0}, {"Wymiar", etat}};
        // insert() replaces the value of a key that is already there, so a test can override a
        // default, such as DniPracy with 0, as well as add columns.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return addPayrollRow({.pracownik = int(pracownik),
            .rok = 2004,
            .miesiac = 3,
            .imieNazwisko = imieNazwisko,
            .more = m});
    }
    // Call this after the rows, rights and picker are in place. The new editor replaces the one in
    // frmEditEtat without freeing it, so a test that loops has to free its editor in each pass.
    TfrmEditEtat& editor()
    {
        // Tests that work on DM1 or a bare PayrollRowCalc create the catalogue themselves
        // beforehand; it must not be made a second time here.
        if (!catalogue)
            createCatalogue();
        frmEditEtat = ui::createForm<TfrmEditEtat>(nullptr, chooser);
        // The editor asks the browser about the locked month and hands it errors, so the two are
        // joined before a row is opened.
        frmEditEtat->UstawPrzegladarke(&browser);
        return *frmEditEtat;
    }
    // The value is read with a query of its own and not from the editor's dataset, so it shows
    // what was written and not what is merely typed.
    QVariant stored(const char* sql, const QVariantMap& params = {})
    {
        return yd->scalar(QString::fromUtf8(sql), params, firm);
    }
    // This is the field of the calculator's dataset, to which the edits are bound. Setting it
    // changes the row without a focus event, so no exit handler runs.
    static db::Field& pole(TfrmEditEtat& f, const char* name)
    {
        return f.calc().tblEtaty().fieldByName(QLatin1String(name));
    }
    // Sends the focus in and out with nothing changed in between. sendEvent() delivers at once, so
    // the handlers have finished on return, and the window need not hold the real keyboard focus.
    static void leave(QWidget* w)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w, &in);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
    }
    // The picker writes the employee; editor() gives the editor the picker
    // set last.
    void picker()
    {
        // The lambda reads the ids through this when it runs, not when it is stored. Returning
        // true reports that somebody was chosen.
        chooser = [this](db::Dataset& e) {
            e.fieldByName(QStringLiteral("Pracownik")).setAsInteger(pracownik);
            e.fieldByName(QStringLiteral("ImieNazwisko"))
                .setAsString(QStringLiteral("Kowalski Jan"));
            e.fieldByName(QStringLiteral("RodzajPracownika")).setAsInteger(koszty);
            e.fieldByName(QStringLiteral("Wymiar")).setAsInteger(int(etat));
            return true;
        };
    }

    // The editor gets only its address; it stays a member so that it outlives every editor of the
    // test.
    Przegladarka browser;
    // Unless picker() replaces it, the choice goes through the real TfrmFindPerson window, for
    // which the driver then needs a handler.
    EtatEmployeeChooser chooser = ChooseEtatEmployeeWithPicker;
    qint64 koszty = 0;
    qint64 etat = 0;
    qint64 pracownik = 0;
};

// Follows a new row from the chosen employee to the database. The handler checks the filled
// defaults before the click on OK; the queries afterwards check the saved row and the year-to-date
// figures on the employee's card.
TEST_F(EdetatTest, ANewRowIsFilledChosenAndSavedWithTheYearToDateOnTheCard)
{
    // Must come before editor(), which passes the chooser to the form as it creates it.
    picker();
    TfrmEditEtat& f = editor();
    test::ModalDriver driver;
    // AddEtat does not return until the window is closed, so the handler has to be queued before
    // the call.
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        EXPECT_EQ(e.calc().tblEtaty().state(), db::DatasetState::Insert);
        EXPECT_EQ(pole(e, "DniPracy").asInteger(), 23);
        EXPECT_EQ(pole(e, "CzasPracy").asFloat(), 8.0) << "a norm of 0 hours becomes 8";
        EXPECT_EQ(pole(e, "DefiniChorProc").asFloat(), 100.0);
        EXPECT_EQ(pole(e, "Premia").asFloat(), 0.0);
        EXPECT_EQ(pole(e, "Pracownik").asInteger(), pracownik);
        // A whole option string has 255 characters, one position for each option; the same length
        // is required of the stored row below.
        EXPECT_EQ(pole(e, "OpcjeEtatow").asString().size(), 255);
        EXPECT_TRUE(e.pgcGlowny->isVisible());
        // The picker supplies only "Kowalski Jan"; "Adam" is the second name read from the
        // employee's card.
        EXPECT_EQ(e.lblPracownik->text(), QStringLiteral("Kowalski Jan Adam"));
        auto* holiday = e.findChild<QCheckBox*>(QStringLiteral("cbxWypSwUrlopzListy"));
        ASSERT_NE(holiday, nullptr);
        EXPECT_EQ(holiday->text(), QStringLiteral("Wypłata św. z listy podstawowej"));
        EXPECT_EQ(e.lblDochodRok->text(), QStringLiteral("1100,00"))
            << "the lists paid in 2004 up to the end of February: December and January";
        e.btnOK->click();
    });
    EXPECT_EQ(f.AddEtat(), ui::ModalResult::OK);
    // The condition on the length makes the count 0 if the option string was cut on its way to the
    // database, and a row saved twice would give 2.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"f0001Y&D\" WHERE Rok = 2004 AND Miesiac = 3 AND "
                     "Pracownik = :p AND length(OpcjeEtatow) = 255",
                  {{"p", pracownik}})
                  .toInt(),
        1);
    // The lists paid in 2004 before 31 March: December (2004-01-10), January
    // and February; 1 + 2 + 4 sick days. The income up to the end of February:
    // the lists of December and January.
    EXPECT_EQ(
        stored("SELECT DniChoroby FROM \"f0003Y&D\" WHERE Id = :p", {{"p", pracownik}}).toInt(), 7);
    EXPECT_DOUBLE_EQ(
        stored("SELECT Zarobek FROM \"f0003Y&D\" WHERE Id = :p", {{"p", pracownik}}).toDouble(),
        1100.0);
}

// Each sickness label of the statistics page stands beside its own days: the
// 80 %/70 % label beside the 80 %/70 % days, not beside those at 100 %.
TEST_F(EdetatTest, TheSicknessLabelsStandBesideTheirDays)
{
    TfrmEditEtat& f = editor();
    auto* grid = qobject_cast<QGridLayout*>(f.tbsStatystyka->layout());
    // A page without a grid layout gives null after the cast, and the loop below would dereference
    // it.
    ASSERT_NE(grid, nullptr);
    const struct {
        const char* label;
        const char* edit;
    } cases[] = {{"lblChoroba80Pelna", "DBEdit55"}, {"lblChoroba100Pelna", "DBEdit53"}};
    for (const auto& c : cases) {
        auto* label = f.findChild<QWidget*>(QLatin1String(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        // getItemPosition() fills these four by address. The next column is looked up as column +
        // 1, which holds for labels one column wide.
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        QLayoutItem* beside = grid->itemAtPosition(row, column + 1);
        ASSERT_NE(beside, nullptr) << c.label;
        // The pointers are compared, so the neighbouring cell must hold this very edit and not
        // just one bound to the same column.
        EXPECT_EQ(beside->widget(), f.edit(QLatin1String(c.edit))) << c.label;
    }
}

// "Zaliczka na podatek" is the basic list's advance withheld, the health
// contribution deducted, as the saved row holds it: on a new row, when the
// saved row is opened and after "Przelicz płace" alike. The new row's first
// pass takes the tax before the deduction, which the next pass replaces
// without changing the field the edit is bound to.
TEST(EdetatTax, TheTaxEditShowsTheAdvanceWithheldOnANewRowAndAfterItsSave)
{
    // Declared first and so destroyed last, after the firm, the driver and the browser of this
    // test.
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = sys::Currency::fromInt(5000);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2015, 1, 1);
    test::PayrowFirm fx(c);
    // The case's row makes the firm's module; the window makes it anew.
    fx.session().execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"),
        {{QStringLiteral("id"), fx.compute()}}, fx.firm());

    // This test does not derive from the fixture, so it has to grant the rights itself before the
    // form is made.
    RightEtatAdd = RightEtatEdit = RightEtatView = true;
    Przegladarka browser;
    // No chooser is passed, so the new row asks for its employee through TfrmFindPerson, and the
    // handler for that window is queued ahead of the editor's.
    frmEditEtat = ui::createForm<TfrmEditEtat>();
    frmEditEtat->UstawPrzegladarke(&browser);
    QStringList shown;
    test::ModalDriver driver;
    driver.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
        // A failed ASSERT inside a handler leaves only the handler, not the test; the picker would
        // then go without its click.
        ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), fx.employee()));
        // The row was found from code, so the buttons are brought up to date by hand: a disabled
        // Qt button ignores click().
        p.UpdateButtons();
        p.btnWybierz->click();
    });
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        // Read before OK, this is the amount shown on a row that has not been saved yet.
        shown << e.edit(QStringLiteral("dbePodatek"))->text();
        e.btnOK->click();
    });
    EXPECT_EQ(frmEditEtat->AddEtat(), ui::ModalResult::OK);
    // The row computed for the set-up has been deleted, so the highest id is that of the row the
    // editor has just saved.
    const QVariant id
        = fx.session().scalar(QStringLiteral("SELECT MAX(Id) FROM \"f0001Y&D\""), {}, fx.firm());
    // The stored Podatek covers all lists of the row. Taking off the additional list's
    // DodatPodatek1 and ZPodatek leaves the basic list's advance; COALESCE is needed because one
    // NULL would turn the whole difference into NULL.
    const double withheld
        = fx.session()
              .scalar(QStringLiteral("SELECT Podatek - COALESCE(DodatPodatek1, 0) - "
                                     "COALESCE(ZPodatek, 0) FROM \"f0001Y&D\" WHERE Id = :id"),
                  {{QStringLiteral("id"), id}}, fx.firm())
              .toDouble();
    // With an advance of 0 the three texts could agree without proving anything.
    ASSERT_GT(withheld, 0);

    // The saved row is opened again and read twice, as it was loaded and after the recalculation,
    // which completes the three states compared below.
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        shown << e.edit(QStringLiteral("dbePodatek"))->text();
        e.SpeedButton1Click();
        shown << e.edit(QStringLiteral("dbePodatek"))->text();
        e.btnOK->click();
    });
    EXPECT_EQ(frmEditEtat->EditEtat(id.toInt()), ui::ModalResult::OK);
    const QString expected = sys::formatFloat(withheld, QStringLiteral("######0.00")) + " zł";
    EXPECT_EQ(shown, QStringList({expected, expected, expected}));
    // The window is freed here because the browser it points to is a local that ends with the
    // test.
    frmEditEtat->free();
}

// In a firm whose options prorate by 1/30 the editor cuts a part month's rate
// so and counts its Labour Fund by the same share: 2400.00 hired on Monday
// 03.06.2019 (the 1st and 2nd a weekend) is paid 2240.00, 2400.00 for the
// whole month, over the minimum wage of 2250.00: FP 54.88. A later start of
// the program begins with working days, by which June's hours all lie in the
// employment and 2240.00 would be the whole month; a bill of the person saved
// and deleted then counts the row as it was prorated: the bill of 5.00 owes
// the fund (0.12), and the row keeps its own after the bill of 20.00 is gone.
TEST(EdetatLabourFund, ARowProratedBy1_30KeepsItsShareForALaterBill)
{
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 6;
    c.wyplata = QDate(2019, 6, 28);
    c.brutto = sys::Currency::fromInt(2400);
    c.dataZatrudnienia = QDate(2019, 6, 3);
    c.proporcja = ProporcjaZwolnienia::Jedna30;
    test::PayrowFirm fx(c);
    db::Session& s = fx.session();
    // The case's row makes the firm's module; the window makes it anew.
    s.execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"),
        {{QStringLiteral("id"), fx.compute()}}, fx.firm());
    // Without the option switched on, the rate would be prorated by working days and the amounts
    // below would rest on the wrong rule.
    ASSERT_TRUE(CurrentFirmOptions.rdbZwoln1_30);

    RightEtatAdd = RightEtatEdit = RightEtatView = true;
    Przegladarka browser;
    frmEditEtat = ui::createForm<TfrmEditEtat>();
    frmEditEtat->UstawPrzegladarke(&browser);
    {
        // The block ends the driver before the window is freed and the bills begin.
        test::ModalDriver driver;
        driver.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
            ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), fx.employee()));
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        driver.expect<TfrmEditEtat>([](TfrmEditEtat& e) { e.btnOK->click(); });
        EXPECT_EQ(frmEditEtat->AddEtat(), ui::ModalResult::OK);
    }
    frmEditEtat->free();
    const QVariant row
        = s.scalar(QStringLiteral("SELECT MAX(Id) FROM \"f0001Y&D\""), {}, fx.firm());
    // Amounts are compared as Currency, so the doubles returned by the query cannot fail a check
    // by a binary fraction. Names of columns and tables cannot be bound as parameters and are put
    // into the text; the id is bound.
    const auto stored = [&](const char* table, const QVariant& id, const char* column) {
        return sys::Currency::fromDouble(
            s.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE Id = :id")
                         .arg(QLatin1String(column), QLatin1String(table)),
                 {{QStringLiteral("id"), id}}, fx.firm())
                .toDouble());
    };
    // Two days fall before the employment: 2400.00 / 30 = 80.00 a day, and 2400.00 - 2 * 80.00 =
    // 2240.00.
    EXPECT_EQ(stored("f0001Y&D", row, "PlacaPodstawowa"), sys::Currency::fromInt(2240));
    // 2.45 % of 2240.00 is 54.88. The fund is owed because the share is taken against the whole
    // month's 2400.00, which is above 2250.00, and not against the 2240.00 paid.
    EXPECT_EQ(stored("f0001Y&D", row, "ZUSFP"), sys::Currency::fromDouble(54.88));

    // Default options stand for the later start of the program: the choice of 1/30 is gone from
    // the session, and what is known of it must come from the row.
    CurrentFirmOptions = FirmOptions();
    const QDate dated(2019, 6, 20);
    QString options = BlankOptions();
    SetOption(options, 1, true);
    SetOption(options, 5, true);
    // The contract carries no income of its own; the amounts come from the bills added to it
    // below.
    const qint64 contract = test::insertRow(s, fx.firm(), QStringLiteral("FZlec"),
        {{QStringLiteral("Dzial"), 1}, {QStringLiteral("Rok"), 2019},
            {QStringLiteral("Miesiac"), 6}, {QStringLiteral("Pracownik"), fx.employee()},
            {QStringLiteral("DataOd"), QDate(2019, 6, 1)}, {QStringLiteral("DataDo"), dated},
            {QStringLiteral("TypUmowy"), 0}, {QStringLiteral("Przychod"), 0},
            {QStringLiteral("OpcjeZlec"), options}, {QStringLiteral("ManyRach"), true},
            {QStringLiteral("TextUmowy"), QStringLiteral(" ")}});
    // The bill takes its rates from the set named in the employee's yearly settings for 2019.
    const int rateSet = s.scalar(QStringLiteral("SELECT ID_ZUS FROM \"f0023Y&D\" WHERE "
                                                "ID_Pracownika = :p AND Rok = 2019"),
                             {{QStringLiteral("p"), fx.employee()}}, fx.firm())
                            .toInt();
    // At 2.45 % the bill of 5.00 owes 0.1225, rounded to 0.12, and the bill of 20.00 owes 0.49.
    const std::pair<double, double> bills[] = {{5, 0.12}, {20, 0.49}};
    // Each bill is saved, checked and deleted within its pass, so the second one does not meet the
    // first.
    for (const auto& [income, fp] : bills) {
        SCOPED_TRACE(income);
        auto contracts = test::openTable(s, fx.firm(), QStringLiteral("FZlec"));
        auto rows = test::openTable(s, fx.firm(), QStringLiteral("FRach_YD"));
        // BillCalc works from the current row of the contracts table, so the contract is located
        // before the bill is made.
        ASSERT_TRUE(contracts->locate(QStringLiteral("Id"), contract));
        BillCalc bill(*rows, *contracts);
        // The row is appended first, then the rates are preset, and only then come the income and
        // the kind of insurance, so that Save() finds them all.
        bill.PrepareAppend();
        ASSERT_TRUE(bill.PresetRates(rateSet));
        rows->fieldByName(QStringLiteral("Przychod"))
            .setAsCurrency(sys::Currency::fromDouble(income));
        bill.SetZusType(1);
        ASSERT_TRUE(bill.Save());
        // Read after the save, when the row has its key.
        const QVariant id = rows->fieldByName(QStringLiteral("Id")).value();
        EXPECT_EQ(stored("FRach_YD", id, "KwotaFP"), sys::Currency::fromDouble(fp));
        // The new bill must not move the fund of the payroll row, which stays at 54.88 while the
        // bill exists.
        EXPECT_EQ(stored("f0001Y&D", row, "ZUSFP"), sys::Currency::fromDouble(54.88));
        // The deletion is passed as a callback, so that the function can do its work on the fund
        // around the moment the bill disappears. The date names the month it concerns.
        UsunTytulFunduszuPracy(s, fx.employee(), dated, [&] {
            s.execSql(QStringLiteral("DELETE FROM \"FRach_YD\" WHERE Id = :id"),
                {{QStringLiteral("id"), id}}, fx.firm());
        });
        EXPECT_EQ(stored("f0001Y&D", row, "ZUSFP"), sys::Currency::fromDouble(54.88));
    }
}

// The firm options' proration begins anew at every start of the program. A
// row computed under the other choice is not recomputed by the session's
// unasked: the editor says so before it recomputes, and keeps the row's own
// unless told otherwise; a row of the session's own choice is not asked
// about. March 2019, 3000.00 hired on 18.03: 1300.00 by 1/30, 1428.57 by
// working days, each 3000.00 for the whole month (FP 31.85 and 35.00).
TEST(EdetatProration, ARowComputedUnderTheOtherChoiceKeepsItsOwnUnlessTheUserSaysOtherwise)
{
    using P = ProporcjaZwolnienia;
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = sys::Currency::fromInt(3000);
    c.dataZatrudnienia = QDate(2019, 3, 18);
    test::PayrowFirm fx(c);
    db::Session& s = fx.session();
    RightEtatAdd = RightEtatEdit = RightEtatView = true;
    Przegladarka browser;

    const struct {
        const char* name;
        // wiersz is the proration the stored row was computed with, sesja the one in the firm
        // options when the editor opens it, and wynik the one the saved row must end with.
        P wiersz;
        P sesja;
        // The answer to the question; none: no question.
        std::optional<ui::MsgButton> odpowiedz;
        P wynik;
    } cases[] = {
        {"1/30 row, days session, default answer", P::Jedna30, P::DniPracy, ui::MsgButton::None,
            P::Jedna30},
        {"1/30 row, days session, the session's", P::Jedna30, P::DniPracy, ui::MsgButton::No,
            P::DniPracy},
        {"days row, 1/30 session, default answer", P::DniPracy, P::Jedna30, ui::MsgButton::None,
            P::DniPracy},
        {"days row, 1/30 session, the session's", P::DniPracy, P::Jedna30, ui::MsgButton::No,
            P::Jedna30},
        {"1/30 row, 1/30 session", P::Jedna30, P::Jedna30, std::nullopt, P::Jedna30},
        {"days row, days session", P::DniPracy, P::DniPracy, std::nullopt, P::DniPracy},
    };
    // The firm's module reads the cards as they are when the first row opens it.
    QList<int> osoby;
    // Each case gets a person of its own, so that no two rows of March belong to the same
    // employee.
    for (size_t i = 0; i < std::size(cases); ++i)
        osoby << fx.addEmployee(
            c, {{QStringLiteral("Nazwisko"), QStringLiteral("Osoba%1").arg(i)}});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A copy, so that the proration of one case does not pass to the next.
        test::PayrowCase w = c;
        w.proporcja = k.wiersz;
        // takeFirst() pairs the people with the cases in order; there are as many of one as of the
        // other.
        const int id = fx.computeRow(osoby.takeFirst(), w, 2019, 3, w.brutto);
        // Set only after the row has been computed, since that needs the row's own choice, and
        // before the editor opens it, since the question depends on the two being different.
        CurrentFirmOptions.rdbZwoln1_30 = k.sesja == P::Jedna30;
        frmEditEtat = ui::createForm<TfrmEditEtat>();
        frmEditEtat->UstawPrzegladarke(&browser);
        {
            // The responder and the driver live for one case, so an answer cannot be carried over
            // to the next.
            test::MessageResponder messages;
            // With no answer in the table nothing is expected, which is the case when the row and
            // the session agree.
            if (k.odpowiedz)
                messages.expect(QStringLiteral("Ten wiersz płacowy obliczono z opcją „%1”")
                                    .arg(NazwaProporcji(k.wiersz)),
                    *k.odpowiedz);
            test::ModalDriver driver;
            driver.expect<TfrmEditEtat>([](TfrmEditEtat& e) { e.btnOK->click(); });
            EXPECT_EQ(frmEditEtat->EditEtat(id), ui::ModalResult::OK);
        }
        frmEditEtat->free();
        const auto stored = [&](const char* column) {
            return s.scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                                .arg(QLatin1String(column)),
                {{QStringLiteral("id"), id}}, fx.firm());
        };
        // The expected amounts follow the proration that wins. By 1/30, 17 days of 100.00 come off
        // 3000.00 and leave 1300.00; by working days, 10 of March's 21 are paid: 3000.00 * 10 / 21
        // = 1428.57.
        const bool jedna30 = k.wynik == P::Jedna30;
        EXPECT_EQ(sys::Currency::fromDouble(stored("PlacaPodstawowa").toDouble()),
            sys::Currency::fromDouble(jedna30 ? 1300 : 1428.57));
        // 2.45 % of 1300.00 is 31.85 and of 1428.57 is 35.00.
        EXPECT_EQ(sys::Currency::fromDouble(stored("ZUSFP").toDouble()),
            sys::Currency::fromDouble(jedna30 ? 31.85 : 35.00));
        // The row keeps its proration in its option string, so the next opening can compare it
        // with the session's again.
        EXPECT_EQ(OpcjeEtatowReader(stored("OpcjeEtatow").toString()).Proporcja(), k.wynik);
    }
}

// "Do wypłaty" after "Przelicz płace" is what the save stores, for the basic
// list and for the additional one: a row saved before its premiums were
// raised shows the new nets, not the ones it was saved with.
TEST(EdetatPayout, ThePayoutEditsShowWhatTheSaveStores)
{
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = sys::Currency::fromInt(2250);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2015, 1, 1);
    test::PayrowFirm fx(c);
    const int id = fx.compute();
    // Every call runs the query anew, so the same lambda gives the nets before the change and
    // after the save.
    const auto stored = [&](const char* column) {
        return fx.session()
            .scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                        .arg(QLatin1String(column)),
                {{QStringLiteral("id"), id}}, fx.firm())
            .toDouble();
    };
    // The before values are read as the array is initialised, so it has to stand ahead of the
    // UPDATE and the editing.
    const struct {
        const char* column;
        const char* edit;
        double before;
    } payouts[] = {{"Wyplata", "dbeWyplata", stored("Wyplata")},
        {"DodatDowyplaty1", "dbeDodatDowyplaty1", stored("DodatDowyplaty1")}};
    // The premiums are raised by SQL alone, so the row now holds nets that no longer fit its
    // premiums until it is recalculated.
    fx.session().execSql(
        QStringLiteral(
            "UPDATE \"f0001Y&D\" SET Premia = 300, ListaDodatkowa1 = 1, DodatPremia1 = 200 "
            "WHERE Id = :id"),
        {{QStringLiteral("id"), id}}, fx.firm());

    RightEtatAdd = RightEtatEdit = RightEtatView = true;
    Przegladarka browser;
    frmEditEtat = ui::createForm<TfrmEditEtat>();
    frmEditEtat->UstawPrzegladarke(&browser);
    QStringList shown;
    test::ModalDriver driver;
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        // The texts are read after the recalculation but before OK, so they cannot have come from
        // the save.
        e.SpeedButton1Click();
        for (const auto& p : payouts)
            shown << e.edit(QLatin1String(p.edit))->text();
        e.btnOK->click();
    });
    EXPECT_EQ(frmEditEtat->EditEtat(id), ui::ModalResult::OK);
    frmEditEtat->free();
    // Guards the indexing below in case the handler did not add both texts.
    ASSERT_EQ(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(payouts[i].column);
        const double saved = stored(payouts[i].column);
        // If the premium left a net unchanged, an edit still showing the old amount would pass the
        // next check.
        EXPECT_NE(saved, payouts[i].before) << "the premium changes the net";
        EXPECT_EQ(shown[i], sys::formatMoney(sys::Currency::fromDouble(saved)));
    }
}

// Opens one row for each case and compares the codes in the error report, the working days and
// whether the report page can be seen. A case without codes must show neither the box nor the
// page.
TEST_F(EdetatTest, EntriesReportAMissingScaleOrCostSetAndZeroWorkingDays)
{
    struct Case {
        const char* name;
        QVariantMap row;
        // Deletes the tax scale for this case only; it is put back at the end of the pass, because
        // the following cases need it.
        bool dropScale;
        QStringList codes;
        int dniPracy;
    };
    const Case cases[] = {
        {"all in place", {}, false, {}, 23},
        {"no tax scale of the payment year", {}, true, {QStringLiteral("1000")}, 23},
        {"the cost set was deleted", {{"RodzajPracownika", 999}}, false, {QStringLiteral("1100")},
            23},
        {"no working days: the calendar's", {{"DniPracy", 0}}, false, {}, 23},
        {"negative working days: the calendar's", {{"DniPracy", -3}}, false, {}, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the editor opens the row, since the scale is looked up on the way in.
        if (c.dropScale)
            yd->execSql(QStringLiteral("DELETE FROM \"d0014Y&D\""), {}, dictionary);
        const qint64 id = wierszMarca(c.row);
        TfrmEditEtat& f = editor();
        test::ModalDriver driver;
        test::MessageResponder messages;
        // The size is tested first because first() must not be called on an empty list.
        if (c.codes.size() && c.codes.first() != QStringLiteral("0300"))
            messages.expect(QStringLiteral("Wystąpiły błędy."));
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            QStringList codes;
            // A report line has the form number|code|text|person, as in "1|0000|...|Kowalski Jan",
            // so section 1 is the code.
            for (const QString& line : e.calc().Raport().Strona().Linie())
                codes << line.section(QLatin1Char('|'), 1, 1);
            EXPECT_EQ(codes, c.codes);
            // Both 0 and -3 are replaced by the 23 working days of March; a positive number is
            // kept.
            EXPECT_EQ(pole(e, "DniPracy").asInteger(), c.dniPracy);
            EXPECT_EQ(e.pgcGlowny->isTabVisible(e.pgcGlowny->indexOf(e.tbsRaportBledow)),
                !c.codes.isEmpty());
            e.CancelEtat();
        });
        f.EditEtat(int(id));
        // Nothing left pending means that the expected box really appeared.
        EXPECT_EQ(messages.pending(), 0);
        f.free();
        // Cleared so that the destructor does not free the same editor again.
        frmEditEtat = nullptr;
        // The row goes as well, or the next case would add a second row of March for the same
        // employee.
        yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), {{"id", id}}, firm);
        if (c.dropScale)
            addDictionaryRow(QStringLiteral("d0014Y&D"),
                {{"Rok", 2004}, {"Proc_1", 19}, {"Proc_2", 30}, {"Proc_3", 40}});
    }
}

// Covers the two ways in: an id that matches no row, and a row that disappears between the
// browser's last read and the recalculation.
TEST_F(EdetatTest, AVanishedRowIsNeitherEditedNorRecalculated)
{
    const qint64 id = wierszMarca();
    TfrmEditEtat& f = editor();
    test::ModalDriver driver; // no form may be shown
    // No row has this id, so the result is None, which differs from the Cancel of a user who
    // closes the window.
    EXPECT_EQ(f.EditEtat(int(id) + 100), ui::ModalResult::None);
    EXPECT_FALSE(f.calc().tblEtaty().isEditing());

    // The browser's current row is deleted before the recalculation starts.
    DM1->tblEtaty->refresh();
    // RecalcEtat gets no id; it takes the current row of the browser's table, so the row is
    // located first.
    ASSERT_TRUE(DM1->tblEtaty->locate(QStringLiteral("Id"), id));
    // Deleted by SQL without a refresh, so DM1 still stands on a row that the database no longer
    // has.
    yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), {{"id", id}}, firm);
    EXPECT_FALSE(f.RecalcEtat(nullptr));
    // The recalculation must not bring the deleted row back by saving it.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toInt(), 0);
}

// The stored tax covers all lists, while the editor works with the basic list's part. The cases
// check that this part is taken once per entry and that an option string shorter than 255
// characters is replaced as a whole.
TEST_F(EdetatTest, ActivationTakesTheOtherListsTaxesOffOnceAndResetsAShortOptionString)
{
    struct Case {
        const char* name;
        QVariant opcje;
        QString expected;
    };
    // The activation's steps store the addition boxes: the ten kinds
    // (offsets 50 to 59) read "in ZUS and tax" of a fresh string as 'O'.
    QString swiezy = PayrollRowOptions::Fresh();
    for (int i = 50; i < 60; ++i)
        swiezy[i] = QLatin1Char('O');
    QString ustawione = PayrollRowOptions::Fresh();
    // Position 20 is the lock of the tax, the one that chbPodatek switches.
    ustawione[20] = QLatin1Char('1');
    QString ustawionePo = swiezy;
    ustawionePo[20] = QLatin1Char('1');
    // The short string has 254 characters, one too few. None of its '1' marks survive: the result
    // equals that of a NULL string. A whole string keeps its lock.
    const Case cases[] = {
        {"null", QVariant(), swiezy},
        {"short", QString(254, QLatin1Char('1')), swiezy},
        {"whole, tax locked", ustawione, ustawionePo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tax correction keeps the net pay of the locked tax above 0.
        const qint64 id = wierszMarca({{"Podatek", 300}, {"DodatPodatek1", 50}, {"ZPodatek", 20},
            {"OpcjeEtatow", c.opcje}, {"KorektaPodatku", 300}});
        TfrmEditEtat& f = editor();
        test::ModalDriver driver;
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            // 300 stored, less 50 for the additional list and 20 for ZPodatek, leaves 230.
            EXPECT_EQ(pole(e, "Podatek").asFloat(), 230.0);
            // Two more activations in the same entry; a second deduction would give 160.
            e.activate();
            e.FormActivate();
            EXPECT_EQ(pole(e, "Podatek").asFloat(), 230.0) << "once per entry";
            EXPECT_EQ(e.calc().Opcje.OpcjeRobocze, c.expected);
            // The colour and the box must both agree with the calculator: green and checked for a
            // locked tax, aqua and unchecked otherwise.
            EXPECT_EQ(e.edit(QStringLiteral("dbePodatek"))->palette().color(QPalette::Base),
                e.calc().PodatekZablokowany() ? TfrmEditEtat::clMoneyGreen : TfrmEditEtat::clAqua);
            EXPECT_EQ(e.lockBox(QStringLiteral("chbPodatek"))->isChecked(),
                e.calc().PodatekZablokowany());
            // The calculator drops the row itself, so the handler only has to return the result
            // with which the window closes.
            e.calc().Anuluj();
            return ui::ModalResult::Cancel;
        });
        f.EditEtat(int(id));
        f.free();
        frmEditEtat = nullptr;
        // The 230 existed only in the editor; had it been stored, the next opening would take the
        // other lists off again.
        EXPECT_EQ(
            stored("SELECT Podatek FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toDouble(),
            300.0)
            << "cancelled: the stored tax stays";
        yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), {{"id", id}}, firm);
    }
}

// A month in which the person was not employed at all gets no monthly rate,
// whichever proration the firm options choose (by 1/30 its 31 days would cut
// 2600.00 by 2686.67), and the editor says so as it opens.
TEST_F(EdetatTest, AMonthOutsideTheEmploymentHasNoPayAndTheEditorSaysSo)
{
    // The employment begins on 16 December 2004, months after the working month, and the card
    // holds a monthly rate that would otherwise be paid.
    yd->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Ryczalt = 2600, DataZatrudnienia = "
                               ":zatrudnienie WHERE Id = :id"),
        {{"zatrudnienie", QDate(2004, 12, 16)}, {"id", pracownik}}, firm);
    picker();
    for (const bool jedna30 : {true, false}) {
        SCOPED_TRACE(jedna30 ? "1/30" : "working days");
        // Set before editor(), so the new row is prorated by the choice under test.
        CurrentFirmOptions.rdbZwoln1_30 = jedna30;
        TfrmEditEtat& f = editor();
        test::ModalDriver driver;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Wystąpiły błędy."));
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            // By 1/30 a plain cut would give 2600.00 - 31 * 86.67, a pay below zero; the amount
            // must be exactly 0 under either rule.
            EXPECT_EQ(pole(e, "Ryczalt").asCurrency(), sys::Currency());
            EXPECT_EQ(pole(e, "PlacaPodstawowa").asCurrency(), sys::Currency());
            // The editor turns to the report page by itself, so the reason is in view as the
            // window opens.
            EXPECT_EQ(e.pgcGlowny->currentWidget(), e.tbsRaportBledow);
            EXPECT_TRUE(e.calc()
                            .Raport()
                            .Strona()
                            .Linie()
                            .join(QLatin1Char('\n'))
                            .contains(QStringLiteral(
                                "|2107|Pracownik nie był zatrudniony w miesiącu 03/2004.")))
                << e.calc().Raport().Strona().Linie().join(QLatin1Char('\n')).toStdString();
            e.btnAnuluj->click();
        });
        EXPECT_EQ(f.AddEtat(), ui::ModalResult::Cancel);
        f.free();
        frmEditEtat = nullptr;
    }
}

// Choosing nobody for a new row cancels the row: the editor closes as it
// opens, with no report of a row without an employee. A row that was changed
// is given up only after the question.
TEST_F(EdetatTest, ChoosingNobodyCancelsTheNewRowAndCancellingAsksOnlyAfterAChange)
{
    TfrmEditEtat& f = editor();
    test::ModalDriver driver;
    test::MessageResponder messages;
    // picker() is not called, so the real window opens, and the handler's result closes it with
    // nobody chosen.
    driver.expect<TfrmFindPerson>([](TfrmFindPerson&) { return ui::ModalResult::Cancel; });
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        // The handler of the editor still runs, but it finds the window already cancelled and the
        // dataset closed.
        EXPECT_EQ(e.modalResult(), ui::ModalResult::Cancel);
        EXPECT_FALSE(e.calc().tblEtaty().isActive());
    });
    EXPECT_EQ(f.AddEtat(), ui::ModalResult::Cancel);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(
        stored("SELECT COUNT(*) FROM \"f0001Y&D\" WHERE Rok = 2004 AND Miesiac = 3").toInt(), 0);
    f.free();
    frmEditEtat = nullptr;

    const qint64 id = wierszMarca({{"Premia", 10}});
    TfrmEditEtat& g = editor();
    // The answers are used in order: the first question gets No and the second Yes.
    messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::No)
        .expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        // Changing the field makes the row a changed one, without which no question would be
        // asked.
        pole(e, "Premia").setAsFloat(500);
        e.CancelEtat();
        // After No the window keeps running with no result set, so the same command can be given
        // again.
        EXPECT_EQ(e.modalResult(), ui::ModalResult::None);
        e.CancelEtat();
        EXPECT_EQ(e.modalResult(), ui::ModalResult::Cancel);
    });
    g.EditEtat(int(id));
    EXPECT_EQ(
        stored("SELECT Premia FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toDouble(), 10.0);
}

// A refused save writes nothing and keeps the row in the window with what
// was typed; once the cause is gone the same click saves it. Another
// workstation is a second connection to the same firm database.
TEST_F(EdetatTest, ARefusedSaveKeepsTheTypedRowForTheNextSave)
{
    db::Session other(QStringLiteral("YD2"));
    other.attach(firm, db::FolderKind::Firm);
    // The save gives up on the other connection's lock after a short wait, so the refused case
    // does not hold up the test.
    yd->setBusyTimeout(50);
    // Declared after the connection it uses, so it is destroyed before it. Filling it starts the
    // other workstation's transaction; reset() ends it and releases the database.
    std::optional<db::Transaction> writing;
    const struct {
        const char* what;
        // refuse sets up the obstacle just before the first click on OK, and allow removes it
        // before the second.
        std::function<void()> refuse, allow;
        const char* message;
    } cases[] = {
        {"another workstation is writing", [&] { writing.emplace(other); },
            [&] { writing.reset(); }, "Inne stanowisko"},
        {"the card's write fails after the row was posted",
            [] {
                // The hook throws when the employee's card is posted, which happens after the
                // payroll row was posted, so the save has to undo the row as well.
                DM1->tblPerson->beforePost
                    = [](db::Dataset&) { throw std::runtime_error("karta zablokowana"); };
            },
            [] { DM1->tblPerson->beforePost = nullptr; }, "karta zablokowana"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = wierszMarca({{"Premia", 10}});
        TfrmEditEtat& f = editor();
        test::ModalDriver driver;
        test::MessageResponder messages;
        messages.expect(QString::fromUtf8(c.message));
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            pole(e, "Premia").setAsFloat(500);
            c.refuse();
            e.btnOK->click();
            c.allow();
            EXPECT_EQ(e.modalResult(), ui::ModalResult::None) << "the editor stays open";
            // The row is still being edited, under the same id, so the second save updates it and
            // does not add another.
            EXPECT_EQ(e.calc().tblEtaty().state(), db::DatasetState::Edit);
            EXPECT_EQ(pole(e, "Premia").asFloat(), 500.0);
            EXPECT_EQ(pole(e, "Id").asInteger(), id);
            // The first click left nothing behind: the database still holds 10 while the window
            // holds 500.
            EXPECT_EQ(
                stored("SELECT Premia FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toDouble(),
                10.0);
            // The card holds what the activation wrote, not the failed save.
            EXPECT_EQ(
                stored("SELECT DniChoroby FROM \"f0003Y&D\" WHERE Id = :p", {{"p", pracownik}})
                    .toInt(),
                7);
            // The same window and the same typed row, now with the obstacle gone; this click gives
            // the OK checked below.
            e.btnOK->click();
        });
        EXPECT_EQ(f.EditEtat(int(id)), ui::ModalResult::OK);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(stored("SELECT Premia FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toDouble(),
            500.0);
        frmEditEtat->free();
        yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), {{"id", id}}, firm);
    }
}

// RecalcEtat works without showing the form. Without a process it saves the row as it is
// recalculated; with one, the old rate and the collected errors decide whether the row is saved.
TEST_F(EdetatTest, RecalculationWithoutAWindowSavesSkipsOrCancels)
{
    struct Case {
        const char* name;
        // Compared with the process's old rate of 0.1: a row at 0.1 moves to 0.2, and one at 0.15
        // is left alone.
        double zusFGp;
        bool withProcess;
        bool processErrors;
        bool saved;
        double fgAfter;
    };
    const Case cases[] = {
        {"copying", 0.1, false, false, true, 0.1},
        {"batch at the old rate", 0.1, true, false, true, 0.2},
        {"batch at another rate: skipped", 0.15, true, false, false, 0.15},
        {"batch that collected errors: cancelled", 0.1, true, true, false, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name "stare" is a marker: a saved row carries the employee's name again, so the old
        // text shows that nothing was written.
        const qint64 id = wierszMarca({{"ZUSFGp", c.zusFGp}}, QStringLiteral("stare"));
        TfrmEditEtat& f = editor();
        DM1->tblEtaty->refresh();
        // The row to recalculate is the current one of DM1's table, which is refreshed first so
        // that it contains the new row.
        ASSERT_TRUE(DM1->tblEtaty->locate(QStringLiteral("Id"), id));
        Proces proces;
        proces.bledy = c.processErrors;
        test::ModalDriver driver; // no window
        // A null process stands for copying, where neither the rate nor collected errors hold the
        // row back.
        EXPECT_EQ(f.RecalcEtat(c.withProcess ? &proces : nullptr), c.saved);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(
            stored("SELECT ImieNazwisko FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toString(),
            c.saved ? QStringLiteral("Kowalski Jan") : QStringLiteral("stare"));
        EXPECT_DOUBLE_EQ(
            stored("SELECT ZUSFGp FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toDouble(),
            c.fgAfter);
        f.free();
        frmEditEtat = nullptr;
        yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), {{"id", id}}, firm);
    }
}

// A row with 0 hours a day gets the default of 8 either way. With a window the user is told in a
// box and the report stays empty; in a batch there is no box and the text goes to the process as a
// report line.
TEST_F(EdetatTest, AMonthWithoutItsDailyNormIsToldInABoxOrWithoutAWindowInTheReport)
{
    const QString tekst = QStringLiteral(
        "Uwaga !!!  Nie została ustawiona normatywny czas pracy w tym miesiącu.\rDana ta jest "
        "niezbędna do wykonania obliczeń.\rProgram przyjmie domyślną wartość równą 8 godzin pracy "
        "dziennie.\r\rDane stałe można ustawić z menu Kartoteki | Inne | Dane Stałe");
    {
        SCOPED_TRACE("with the window");
        const qint64 id = wierszMarca({{"CzasPracy", 0.0}});
        TfrmEditEtat& f = editor();
        test::ModalDriver driver;
        test::MessageResponder messages;
        messages.expect(tekst);
        driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
            EXPECT_EQ(pole(e, "CzasPracy").asFloat(), 8.0);
            EXPECT_TRUE(e.calc().Raport().Strona().Linie().isEmpty());
            e.CancelEtat();
        });
        f.EditEtat(int(id));
        EXPECT_EQ(messages.pending(), 0);
        f.free();
        frmEditEtat = nullptr;
        yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\" WHERE Id = :id"), {{"id", id}}, firm);
    }
    {
        SCOPED_TRACE("a batch run without a window");
        // The rate of 0.1 equals the old rate of the process, so the row is recalculated and not
        // skipped.
        const qint64 id = wierszMarca({{"CzasPracy", 0.0}, {"ZUSFGp", 0.1}});
        TfrmEditEtat& f = editor();
        DM1->tblEtaty->refresh();
        ASSERT_TRUE(DM1->tblEtaty->locate(QStringLiteral("Id"), id));
        Proces proces;
        test::ModalDriver driver; // no window
        test::MessageResponder messages; // and no box
        EXPECT_TRUE(f.RecalcEtat(&proces));
        EXPECT_TRUE(messages.shown().isEmpty());
        // The default is not only used in the calculation; it is also saved in the row.
        EXPECT_DOUBLE_EQ(
            stored("SELECT CzasPracy FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toDouble(),
            8.0);
        // The line is number 1, code 0000, the text and the person. Inside the text the line
        // breaks become spaces, and each '|' of the menu path becomes '/', because '|' separates
        // the parts of a line.
        EXPECT_EQ(proces.linie,
            QStringList{QStringLiteral(
                "1|0000|Uwaga !!!  Nie została ustawiona normatywny czas pracy w tym miesiącu. "
                "Dana ta jest niezbędna do wykonania obliczeń. Program przyjmie domyślną wartość "
                "równą 8 godzin pracy dziennie. Dane stałe można ustawić z menu Kartoteki / Inne "
                "/ Dane Stałe|Kowalski Jan")});
        f.free();
        frmEditEtat = nullptr;
    }
}

// ---- the chain ----

class ChainTest : public EdetatTest {
protected:
    // Runs an action and returns the names of the steps it passed through, in order.
    QStringList record(PayrollRowCalc& c, const std::function<void()>& run)
    {
        QStringList steps;
        // The hook holds a reference to a local list, so it is removed again before the function
        // returns.
        c.onKrok = [&steps](Krok k) { steps << PayrollRowCalc::NazwaKroku(k); };
        run();
        c.onKrok = nullptr;
        return steps;
    }
    // The contributions run the taxable income, the tax and the net pay
    // once the full recalculation switched the calculation on.
    static QStringList zus(bool obliczenia)
    {
        // Without the calculation this is the single step CalcZUS; with it there are six.
        QStringList steps{"CalcZUS"};
        if (obliczenia)
            steps << QStringList{"CalcZasilkiPodatek", "CalcDochod", "CalcPodatek",
                "CalcSkladkaZdrowotna", "CalcWyplata"};
        return steps;
    }
    static QStringList listaDodatkowa(bool obliczenia)
    {
        // The additional list goes through the contributions again and then adds its own tax and
        // the health contribution.
        return QStringList{"CalcListaDodatkowa"} + zus(obliczenia)
            + QStringList{"CalcPodatekDodatkowy", "CalcSkladkaZdrowotna"};
    }
    static QStringList tail(bool obliczenia = false)
    {
        // The chain from CalcNocne to its end: 11 steps, the contributions and the additional
        // list. That makes 16 steps without the calculation and 26 with it.
        return QStringList{"CalcNocne", "CalcNadliczbowe", "CalcPlacaPodstawowa", "PodzielDodatki",
                   "CalcBrutto", "CalcPotracenieChorobowe", "CalcPotracenieUrlopowe",
                   "CalcPlacaZasadnicza", "CalcZasilkiZNieobecnosci", "CalcUrlop", "CalcPrzychod"}
        + zus(obliczenia) + listaDodatkowa(obliczenia);
    }
};

// The algorithm in the row chooses only the first step after PrzeliczAlgorytm, the one that finds
// the rate; from CalcNocne on the chain is the same for all three.
TEST_F(ChainTest, EachAlgorithmRunsTheWholeChainInOrder)
{
    const struct {
        int algorytm;
        const char* first;
    } cases[] = {{0, "CalcStawkaPodstawowy"}, {1, "CalcStawkaRyczalt"}, {2, "CalcRoboGodzina"}};
    // No editor is made here, so the catalogue that the calculator needs has to be created
    // directly.
    createCatalogue();
    PayrollRowCalc c(*yd);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.algorytm);
        const qint64 id = wierszMarca({{"ALGORYTM", k.algorytm}});
        ASSERT_TRUE(c.EditEtat(int(id)));
        QStringList expected{QStringLiteral("PrzeliczAlgorytm"), QLatin1String(k.first)};
        expected << tail();
        EXPECT_EQ(record(c, [&] { c.PrzeliczAlgorytm(); }), expected);
        // Ends the editing of this row before the same calculator opens the next one.
        c.Anuluj();
    }
}

// The order of the checks matters: PrzeliczWszystko comes last because it switches the calculation
// on, which lengthens the chain from then on.
TEST_F(ChainTest, AStepStartsTheRestOfTheChainOnlyWithAutomaticCalculation)
{
    createCatalogue();
    PayrollRowCalc c(*yd);
    ASSERT_TRUE(c.EditEtat(int(wierszMarca())));
    // Dropping CalcNocne leaves the chain that begins with CalcNadliczbowe itself.
    QStringList rest = tail().mid(1);
    EXPECT_EQ(record(c, [&] { c.CalcNadliczbowe(); }), rest);
    c.AutomatyczneNaliczanie = false;
    EXPECT_EQ(
        record(c, [&] { c.CalcNadliczbowe(); }), QStringList{QStringLiteral("CalcNadliczbowe")});
    // The additional list runs its whole group even with the automatic calculation off, unlike
    // CalcNadliczbowe, which stops after itself.
    EXPECT_EQ(record(c, [&] { c.CalcListaDodatkowa(); }), listaDodatkowa(false));
    // The full recalculation: year-to-date figures, the chain, then the
    // income again from the relief edit.
    c.AutomatyczneNaliczanie = true;
    // Two opening steps, the full chain of 26 and its last 16 from CalcPrzychod on, 44 steps
    // together.
    QStringList full{QStringLiteral("PrzeliczAlgorytm"), QStringLiteral("CalcStawkaPodstawowy")};
    full << tail(true) << tail(true).mid(tail(true).indexOf(QStringLiteral("CalcPrzychod")));
    EXPECT_EQ(record(c, [&] { c.PrzeliczWszystko(); }), full);
    c.Anuluj();
}

// Leaves each edit without changing it and checks which step its handler starts. Only the first
// step is compared, since a handler may go on to others.
TEST_F(ChainTest, FieldHandlersStartTheirSteps)
{
    const struct {
        const char* edit;
        const char* first;
    } cases[] = {{"DBEdit6", "CalcNadliczbowe"}, {"DBEdit5", "CalcNocne"},
        {"DBEdit4", "PrzeliczAlgorytm"}, {"DBEdit16", "CalcZUS"},
        {"dbeKosztyUzyskania", "CalcDochod"}, {"dbeUlgaZal", "CalcPrzychod"},
        {"dbeDodatek3", "PodzielDodatki"}, {"dbeZPrzelew", "CalcZasilkiPodatek"}};
    const qint64 id = wierszMarca();
    TfrmEditEtat& f = editor();
    test::ModalDriver driver;
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        // With the automatic calculation off, a handler's step does not draw the rest of the chain
        // after it.
        e.chbAutoCalc->setChecked(false);
        for (const auto& k : cases) {
            SCOPED_TRACE(k.edit);
            const QStringList steps
                = record(e.calc(), [&] { leave(e.edit(QLatin1String(k.edit))); });
            // value(0) gives an empty text when no step ran, so a handler that is not connected
            // fails the check without a bad index.
            EXPECT_EQ(steps.value(0), QLatin1String(k.first));
        }
        e.calc().Anuluj();
        return ui::ModalResult::Cancel;
    });
    f.EditEtat(int(id));
}

// ---- history windows ----

TEST_F(EdetatTest, TheHistoryWindowOfEachMode)
{
    createCatalogue();
    PayrollRowCalc c(*yd);
    ASSERT_TRUE(c.EditEtat(int(wierszMarca())));
    // Mode 0 includes the working month, mode 1 reaches back into 2003, and mode 2 stays in 2004
    // before March. Modes 3 and 4 go by payment dates, so both take in December 2003.
    const struct {
        int tryb;
        QStringList months;
    } cases[] = {
        {0, {"2004/1", "2004/2", "2004/3"}},
        {1, {"2003/12", "2004/1", "2004/2"}},
        {2, {"2004/1", "2004/2"}},
        // Lists paid in 2004 before 31 March: December 2003 to February.
        {3, {"2003/12", "2004/1", "2004/2"}},
        // Lists paid in 2004 up to 29 February: December 2003 and January.
        {4, {"2003/12", "2004/1"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tryb);
        // Changing the mode refills the history dataset of the same calculator; the rows must come
        // in order of year and month.
        c.SetOkresHistorii(k.tryb);
        QStringList months;
        db::QueryDataset& h = c.tblEtatyByPerson();
        for (h.first(); !h.eof(); h.next())
            months << QStringLiteral("%1/%2")
                          .arg(h.fieldByName(QStringLiteral("Rok")).asInteger())
                          .arg(h.fieldByName(QStringLiteral("Miesiac")).asInteger());
        EXPECT_EQ(months, k.months);
    }
    // A month without a list has no window of lists.
    c.Anuluj();
    yd->execSql(
        QStringLiteral("DELETE FROM \"f0012Y&D\" WHERE Miesiac = 3 AND Rok = 2004"), {}, firm);
    // The list was deleted by SQL, so DM1's table has to be read again before the next calculator
    // uses it.
    DM1->tblListy->refresh();
    PayrollRowCalc d(*yd);
    ASSERT_TRUE(d.EditEtat(int(wierszMarca())));
    // The window ends at the payment date of the working month's list. With that list gone the
    // history must be empty and not hold all of the rows.
    d.SetOkresHistorii(3);
    EXPECT_TRUE(d.tblEtatyByPerson().isEmpty());
    d.Anuluj();
}

// ---- the form ----

TEST_F(EdetatTest, LocksColoursAndAutomaticLocking)
{
    const qint64 id = wierszMarca({{"Nocne", 5}});
    TfrmEditEtat& f = editor();
    test::ModalDriver driver;
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        EXPECT_EQ(e.lockBox(QStringLiteral("chbNocne"))->toolTip(),
            QStringLiteral("Blokowanie wprowadzanej wartości "));
        // Each lock joins a box, the edit it protects and one position of the option string.
        const struct {
            const char* box;
            const char* edit;
            int offset;
        } locks[] = {{"chbNocne", "dbeNocne", 120}, {"chbPodatek", "dbePodatek", 20},
            {"chbZasilekChorobowy", "dbePotraceniaZChorob", 140},
            {"chbDodPrzelwey", "dbeDodatPrzelPierw", 110}};
        for (const auto& l : locks) {
            SCOPED_TRACE(l.box);
            QCheckBox* box = e.lockBox(QLatin1String(l.box));
            QWidget* ed = e.edit(QLatin1String(l.edit));
            // The change takes effect at once: the edit turns green and the working option string
            // gets '1', with nothing saved yet.
            box->setChecked(true);
            EXPECT_EQ(ed->palette().color(QPalette::Base), TfrmEditEtat::clMoneyGreen);
            EXPECT_EQ(e.calc().Opcje.OpcjeRobocze.at(l.offset), QLatin1Char('1'));
            // The loop leaves the boxes unchecked, which is the state the focus checks below start
            // from.
            box->setChecked(false);
            EXPECT_EQ(ed->palette().color(QPalette::Base), TfrmEditEtat::clAqua);
            EXPECT_EQ(e.calc().Opcje.OpcjeRobocze.at(l.offset), QLatin1Char('0'));
        }
        // Yellow marks an amount that is only shown, and the edit does not accept typing.
        EXPECT_EQ(e.edit(QStringLiteral("dbeBrutto"))->palette().color(QPalette::Base),
            TfrmEditEtat::clYellow);
        EXPECT_TRUE(e.edit(QStringLiteral("dbeBrutto"))->isReadOnly());
        EXPECT_EQ(e.edit(QStringLiteral("DBEdit1"))->palette().color(QPalette::Base),
            TfrmEditEtat::clWhite);

        // Leaving unchanged keeps the box; any change checks it.
        ui::DbEdit* nocne = e.edit(QStringLiteral("dbeNocne"));
        leave(nocne);
        EXPECT_FALSE(e.lockBox(QStringLiteral("chbNocne"))->isChecked());
        // The change has to fall between the two focus events, because leaving the edit compares
        // the value with the one found on entering.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(nocne, &in);
        // From 5 to 5.0001: the values are compared as they are, not as rounded amounts, so even
        // this locks the field.
        pole(e, "Nocne").setAsFloat(5.0001);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(nocne, &out);
        EXPECT_TRUE(e.lockBox(QStringLiteral("chbNocne"))->isChecked());
        EXPECT_EQ(nocne->palette().color(QPalette::Base), TfrmEditEtat::clMoneyGreen);

        // Bold labels follow the focus.
        QFocusEvent in3(QEvent::FocusIn);
        QApplication::sendEvent(e.edit(QStringLiteral("DBEdit3")), &in3);
        EXPECT_TRUE(e.boldLabel(QStringLiteral("lblPlatne"))->font().bold());
        QFocusEvent out3(QEvent::FocusOut);
        QApplication::sendEvent(e.edit(QStringLiteral("DBEdit3")), &out3);
        EXPECT_FALSE(e.boldLabel(QStringLiteral("lblPlatne"))->font().bold());
        e.btnOK->click();
    });
    f.EditEtat(int(id));
    QString opcje
        = stored("SELECT OpcjeEtatow FROM \"f0001Y&D\" WHERE Id = :id", {{"id", id}}).toString();
    // Must hold before at(120), which needs a string of at least 121 characters.
    ASSERT_EQ(opcje.size(), 255);
    EXPECT_EQ(opcje.at(120), QLatin1Char('1')) << "the lock is saved";
}

// Checks three handlers on one row: the steps of the tax scale 19, 30 and 40 %, the tax field's
// own way of showing and reading text, and the hours a day derived from the month's hours.
TEST_F(EdetatTest, TaxSpinButtonTaxTextAndHoursPerDay)
{
    const qint64 id
        = wierszMarca({{"DodatPodatek1", 50}, {"DniPracy", 20}, {"LiczbaGodzinPracy", 160}});
    TfrmEditEtat& f = editor();
    test::ModalDriver driver;
    test::MessageResponder messages;
    // The two messages belong to the ends of the scale, first the lower and then the upper.
    messages.expect(QStringLiteral("Jest to najniższa dostępna stopa podatkowa"))
        .expect(QStringLiteral("Jest to najwyższa dostępna stopa podatkowa"));
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        StopaPodatku = 19;
        // At 19 % there is no lower step, so the message appears and the rate stays.
        e.SpinButton1DownClick();
        EXPECT_EQ(StopaPodatku, 19.0);
        e.SpinButton1UpClick();
        EXPECT_EQ(StopaPodatku, 30.0);
        // The rate and the bracket number move together: 30 % is bracket 2 and 40 % is bracket 3.
        EXPECT_EQ(pole(e, "ProgPodatkowy").asInteger(), 2);
        e.SpinButton1UpClick();
        // The first click reaches 40 %; this one finds no higher step and only brings up the
        // message.
        e.SpinButton1UpClick();
        EXPECT_EQ(StopaPodatku, 40.0);
        EXPECT_EQ(pole(e, "ProgPodatkowy").asInteger(), 3);
        EXPECT_EQ(e.mseStopaPodat->text(), QStringLiteral("40"));

        // The field shows the tax held in Sumy and not its own value, rounded to 123,46.
        e.calc().Sumy.PodatekPrzyjety = 123.456L;
        EXPECT_EQ(pole(e, "Podatek").displayText(), QStringLiteral("123,46 zł"));
        pole(e, "Podatek").setText(QStringLiteral("abc"));
        // The row has no stored tax, so taking off the additional list's 50 on opening left -50.
        // Text that is not an amount keeps that value.
        EXPECT_EQ(pole(e, "Podatek").asFloat(), -50.0) << "no amount: nothing changes";
        pole(e, "Podatek").setText(QStringLiteral("250,00 zł"));
        // The typed amount is the whole tax; the field keeps it less the additional list's part:
        // 250 - 50 = 200.
        EXPECT_EQ(pole(e, "Podatek").asFloat(), 200.0);

        e.DBEdit70Exit();
        // 160 hours in 20 days give 8 hours a day.
        EXPECT_EQ(pole(e, "CzasPracy").asFloat(), 8.0);
        // With 0 days there is nothing to divide by, so the handler must leave the 7.5 alone.
        pole(e, "DniPracy").setAsInteger(0);
        pole(e, "CzasPracy").setAsFloat(7.5);
        e.DBEdit70Exit();
        EXPECT_EQ(pole(e, "CzasPracy").asFloat(), 7.5) << "no days: the hours stay";
        e.calc().Anuluj();
        return ui::ModalResult::Cancel;
    });
    f.EditEtat(int(id));
}

// The button needs the right to edit and an unlocked month. The right to add is not enough without
// it, and a locked month overrules all three rights.
TEST_F(EdetatTest, TheSaveButtonFollowsTheRightsAndTheLockedMonth)
{
    const struct {
        bool add, edit, view, locked, enabled;
    } cases[] = {{true, true, true, false, true}, {false, false, true, false, false},
        {true, false, true, false, false}, {false, true, false, false, true},
        {true, true, true, true, false}};
    createCatalogue();
    for (const auto& k : cases) {
        // The rights and the lock are set before editor(), and the button is checked on the new
        // form without opening a row.
        RightEtatAdd = k.add;
        RightEtatEdit = k.edit;
        RightEtatView = k.view;
        browser.zablokowany = k.locked;
        TfrmEditEtat& f = editor();
        EXPECT_EQ(f.btnOK->isEnabled(), k.enabled) << k.add << k.edit << k.view << k.locked;
        f.free();
        frmEditEtat = nullptr;
    }
}

TEST_F(EdetatTest, PagesAndTheAlgorithmChoice)
{
    // Algorithm 1 is the flat rate, shown as RYCZAŁT, with the group of its constant data visible.
    const qint64 id = wierszMarca({{"ALGORYTM", 1}});
    createCatalogue();
    // Set before the editor is created, since the labels take their texts from this table.
    AdditionNames[1] = QStringLiteral("Dodatek stażowy");
    TfrmEditEtat& f = editor();
    test::ModalDriver driver;
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        e.resize(900, 650);
        EXPECT_EQ(e.lbAlgorytm->text(), QStringLiteral("RYCZAŁT"));
        EXPECT_TRUE(e.grpDaneStale->isVisible());
        EXPECT_FALSE(e.btnEdit->isVisible()) << "an edited row keeps its employee";
        test::keepScreenshot(&e, QStringLiteral("edetat_statystyka"));
        e.lbAlgorytmDblClick();
        EXPECT_TRUE(e.chbTypPracy->isVisible());
        e.chbTypPracy->setCurrentIndex(0);
        // Choosing an entry in the list does not change the row by itself; leaving the list writes
        // ALGORYTM and hides the group again.
        e.chbTypPracyExit();
        EXPECT_EQ(pole(e, "ALGORYTM").asInteger(), 0);
        EXPECT_EQ(e.lbAlgorytm->text(), QStringLiteral("PODSTAWOWY"));
        EXPECT_FALSE(e.grpDaneStale->isVisible());

        const struct {
            QWidget* page;
            const char* shot;
        } pages[] = {{e.tbsPlace, "edetat_place"}, {e.tbsZUS, "edetat_zus"},
            {e.tbsZasilki, "edetat_zasilki"}, {e.tbsListyDodatkowe, "edetat_listy"}};
        for (const auto& p : pages) {
            // The page is brought to the front first, so that the picture shows it.
            e.pgcGlowny->setCurrentWidget(p.page);
            test::keepScreenshot(&e, QLatin1String(p.shot));
        }
        e.pgcGlowny->setCurrentWidget(e.tbsPlace);
        e.pgcPlace->setCurrentWidget(e.TabSheet3);
        // The names are counted from 1 and the labels from 0, so name 1 stands on label 0.
        EXPECT_EQ(e.lblDodatek[0]->text(), QStringLiteral("Dodatek stażowy :"));
        test::keepScreenshot(&e, QStringLiteral("edetat_dodatki"));
        e.pgcPlace->setCurrentWidget(e.TabSheet2);
        test::keepScreenshot(&e, QStringLiteral("edetat_potracenia"));
        // A report entry is added by hand, as this row has none of its own to click on.
        e.calc().AddBladFmt(bledy::BrakKalendarza);
        e.pgcGlowny->setCurrentWidget(e.tbsRaportBledow);
        e.lbRaportBledowClick();
        // The click on the list shows the code of the selected line, 2100 for the entry just
        // added.
        EXPECT_EQ(e.lbNrBledu->text(), QStringLiteral("2100"));
        EXPECT_TRUE(e.btnRapBld_Clear->isEnabled());
        test::keepScreenshot(&e, QStringLiteral("edetat_raport"));
        e.calc().Anuluj();
        return ui::ModalResult::Cancel;
    });
    f.EditEtat(int(id));
}

} // namespace
