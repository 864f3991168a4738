/*
 * Exercises the copying of employees into a month's payroll rows: who is offered, what a new row
 * holds, how failures are undone and reported, and the dialog that drives it. A test puts
 * employees, lists and rows into a firm through the fixture, builds KopiowanieEtatow for a year
 * and month, calls Kopiuj with employee ids and reads the stored rows back with SQL. The panel,
 * the shared table and the Przelicz callback are set on the copy before Kopiuj runs. Later tests
 * recalculate rows on separate PayrollRowCalc objects and compare outputs, to show that sharing
 * one calculation carries nothing from row to row.
 */
#include "payroll/lists/copyrows.h"

#include "common/globvar.h"
#include "data/dm1.h"
#include "data/opcjeetatow.h"
#include "hr/personrecord.h"
#include "payroll/forms/edetat.h"
#include "payroll/forms/kopiowanieetatow.h"
#include "payroll/row/payrollrowcalc.h"
#include "payroll/row/raportbledow.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/fixture/rows.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using sys::Currency;

// The base card and month of the tests. employee() starts from it, so an expected Ryczalt of 4000,
// or a 10 percent bonus of 400, goes back to the gross amount set here.
test::PayrowCase march2019()
{
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 3;
    c.wyplata = QDate(2019, 3, 29);
    c.brutto = Currency::fromDouble(4000);
    c.dataUrodzenia = QDate(1980, 5, 1);
    c.dataZatrudnienia = QDate(2015, 1, 1);
    return c;
}

// The browser's error panel as the copy sees it.
struct Panel : PrzegladarkaEtatow {
    // Kept in memory, so that a test can read the reported lines back through Linie() after the
    // copy.
    ListaBledow lista{ListaBledow::Rodzaj::PanelPrzegladarki};
    // With MiesiacZablokowany below, answers that no editor is open and the month is not locked,
    // so neither state plays a part in these tests.
    bool EdytorOtwarty() const override { return false; }
    ListaBledow& PanelBledow() override { return lista; }
    bool MiesiacZablokowany() const override { return false; }
};

// The test framework builds a new object for each test, so a test has to put in the employees,
// lists and rows it counts on.
class CopyRowsTest : public ::testing::Test {
protected:
    CopyRowsTest()
        : fx(march2019(), test::PayrowFirm::FirmOnly{})
    {
    }

    db::Session& s() { return fx.session(); }

    // Adds a card built from march2019() with the entries of `card` on top. The surname is
    // inserted last and so wins over a Nazwisko in `card`. The id returned is what payroll rows
    // hold in Pracownik.
    int employee(const QString& nazwisko, const QVariantMap& card = {})
    {
        QVariantMap more = card;
        more.insert(QStringLiteral("Nazwisko"), nazwisko);
        return fx.addEmployee(march2019(), more);
    }
    // Puts in a payroll row without calculating it, enough to make the employee count as paid in
    // that month or as already having a row there.
    void row(int pracownik, int rok, int miesiac)
    {
        test::makePayrollRow(
            s(), fx.firm(), {.pracownik = pracownik, .rok = rok, .miesiac = miesiac});
    }
    // `dictionary` picks the database the text runs on. The tests read and change the d-tables
    // with true and the f-tables with the default, so a new query must pass the flag that fits its
    // table.
    void sql(const QString& text, const QVariantMap& values = {}, bool dictionary = false)
    {
        s().execSql(text, values, dictionary ? fx.dictionary() : fx.firm());
    }
    // Returns the first value as it is stored, nulls included, because several tests tell an empty
    // field from a zero.
    QVariant value(const QString& text, const QVariantMap& values = {}, bool dictionary = false)
    {
        return s().scalar(text, values, dictionary ? fx.dictionary() : fx.firm());
    }
    // A column of the row of `id`.
    QVariant field(int id, const char* column)
    {
        // A column name cannot be a bound parameter, so it is pasted into the text; the id is
        // bound.
        return value(QStringLiteral("SELECT \"%1\" FROM \"f0001Y&D\" WHERE Id = :id")
                         .arg(QLatin1String(column)),
            {{QStringLiteral("id"), id}});
    }
    int rowCount(int rok, int miesiac)
    {
        return value(
            QStringLiteral("SELECT count(*) FROM \"f0001Y&D\" WHERE Rok = :r AND Miesiac = :m"),
            {{QStringLiteral("r"), rok}, {QStringLiteral("m"), miesiac}})
            .toInt();
    }
    // The settings row of `pracownik` in `rok`: the column's value.
    QVariant ustawienie(int pracownik, int rok, const char* column)
    {
        return value(
            QStringLiteral("SELECT %1 FROM \"f0023Y&D\" WHERE ID_Pracownika = :p AND Rok = :r")
                .arg(QLatin1String(column)),
            {{QStringLiteral("p"), pracownik}, {QStringLiteral("r"), rok}});
    }
    // An UPDATE, so the firm must already have a row for `rok`. `dniKolumna` names the
    // working-days column of one month, and the other months keep what they had.
    void firmYear(int rok, bool lokalne, double czas, const char* dniKolumna, int dni)
    {
        sql(QStringLiteral("UPDATE \"f0008Y&D\" SET CzyLokalne = :l, CzasPracy = :c, %1 = :d "
                           "WHERE Rok = :r")
                .arg(QLatin1String(dniKolumna)),
            {{QStringLiteral("l"), lokalne}, {QStringLiteral("c"), czas},
                {QStringLiteral("d"), dni}, {QStringLiteral("r"), rok}});
    }

    // Declared before fx, so it is constructed before the firm and destroyed after it. Swapping
    // the two members would take the snapshot with the firm already set up.
    test::GlobalsSnapshot globals;
    test::PayrowFirm fx;
};

// Each employee stands for one reason to be offered or left out: no row last month, archived,
// already copied, another Dzial, or paid in the December before January.
TEST_F(CopyRowsTest, CandidatesArePaidLastMonthNotArchivedAndWithoutARowNow)
{
    const int paid = employee(QStringLiteral("Adamski"));
    const int unpaid = employee(QStringLiteral("Bednarz"));
    const int archived = employee(QStringLiteral("Cichy"), {{QStringLiteral("Archiwum"), true}});
    const int done = employee(QStringLiteral("Dudek"));
    const int elsewhere = employee(QStringLiteral("Ejsmont"));
    sql(QStringLiteral("UPDATE \"f0003Y&D\" SET Dzial = 2 WHERE Id = :id"),
        {{QStringLiteral("id"), elsewhere}});
    // Bednarz is left out of this loop on purpose: without a February row he may appear just when
    // the last argument is true.
    for (int id : {paid, archived, done, elsewhere})
        row(id, 2019, 2);
    row(done, 2019, 3);
    // January offers December of the year before.
    const int december = employee(QStringLiteral("Grudzień"));
    row(december, 2018, 12);

    const auto ids = [](const std::vector<KandydatKopiowania>& list) {
        QList<int> out;
        for (const auto& k : list)
            out << k.ID_Person;
        return out;
    };
    // March looks back to February. Cichy drops out as archived and Dudek because he has a March
    // row. Ejsmont stays although his Dzial is 2, so a 1 in the fourth argument does not narrow
    // the list.
    EXPECT_EQ(
        ids(KandydaciKopiowania(s(), fx.firm(), 2019, 3, 1, false)), (QList<int>{paid, elsewhere}));
    // True lifts the demand for a row in the month before, which lets in Bednarz and Grudzień.
    // Archived employees and those with a March row still stay out.
    EXPECT_EQ(ids(KandydaciKopiowania(s(), fx.firm(), 2019, 3, 1, true)),
        (QList<int>{paid, unpaid, elsewhere, december}));
    // A 2 in the fourth argument does narrow the list, to the one employee moved to Dzial 2.
    EXPECT_EQ(ids(KandydaciKopiowania(s(), fx.firm(), 2019, 3, 2, true)), (QList<int>{elsewhere}));
    // The month before 1/2019 is 12/2018, so the year has to step back too. The February rows of
    // the others do not count here.
    EXPECT_EQ(ids(KandydaciKopiowania(s(), fx.firm(), 2019, 1, 1, false)), (QList<int>{december}));
    const auto names = KandydaciKopiowania(s(), fx.firm(), 2019, 3, 1, false);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front().ImieNazwisko, QStringLiteral("Adamski Jan"));
}

// The new row's fields from the card, the yearly settings of Y, the firm
// year or the constants, and the rate and cost sets.
TEST_F(CopyRowsTest, NewRowTakesTheFieldTable)
{
    // `rok` and `miesiac` name the month copied into, and `rokY` the year whose settings must be
    // used. The firm's time and days are written to the firm year row; `dni` and `czas` are what
    // the new row must then hold.
    struct Case {
        const char* name;
        int rok, miesiac;
        QDate wystawiona; // the month's list
        bool lokalne;
        double czasFirmy;
        int dniFirmy;
        int rokY;
        int dni;
        double czas;
    };
    // The list's issue date decides the year of the settings: December 2018 issued on 10.01.2019
    // belongs to 2019, so its 17 days come from the December column of the 2019 row. In the last
    // case zeros in the firm row must not reach the payroll row, which gets 24 days and 8 hours
    // instead.
    const Case cases[] = {
        {"march", 2019, 3, QDate(2019, 3, 29), false, 7.5, 19, 2019, 19, 7.5},
        {"january from december", 2019, 1, QDate(2019, 1, 31), false, 8, 20, 2019, 20, 8},
        {"december paid in january", 2018, 12, QDate(2019, 1, 10), false, 8, 17, 2019, 17, 8},
        {"no working days or time", 2019, 3, QDate(2019, 3, 29), false, 0, 0, 2019, 24, 8},
    };
    // Indexed by month less one: month 3 takes Dni[2], RoboDniMarzec.
    const char* const Dni[] = {"RoboDniStyczen", "RoboDniLuty", "RoboDniMarzec", "RoboDniKwiecien",
        "RoboDniMaj", "RoboDniCzerwiec", "RoboDniLipiec", "RoboDniSierpien", "RoboDniWrzesien",
        "RoboDniPazdziernik", "RoboDniListopad", "RoboDniGrudzien"};
    const int id = employee(QStringLiteral("Kowalski"),
        {{QStringLiteral("Pesel"), QStringLiteral("80050112345")}, {QStringLiteral("TypPracy"), 1},
            {QStringLiteral("UrlopAlgorytm"), 2}, {QStringLiteral("ProgPodatkowy"), 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same employee is copied in each case, and two cases share March 2019. A row left
        // from an earlier case would make the copy skip him, and a list left over could give the
        // wrong issue date.
        sql(QStringLiteral("DELETE FROM \"f0012Y&D\""));
        sql(QStringLiteral("DELETE FROM \"f0001Y&D\""));
        fx.addList(c.rok, c.miesiac, c.wystawiona, true);
        // The other year's firm row says otherwise, so that the wrong year shows.
        firmYear(c.rokY, c.lokalne, c.czasFirmy, Dni[c.miesiac - 1], c.dniFirmy);
        // Leaves 5 days and 6 hours in 2018. In the December case a copy that went by the row's
        // own year would store those instead of 17 and 8.
        firmYear(c.rokY == 2019 ? 2018 : 2019, false, 6, Dni[c.miesiac - 1], 5);
        // Built after the list and the firm rows are in place, because it is asked for its
        // settlement year before anything is copied.
        KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), c.rok, c.miesiac);
        EXPECT_EQ(kopia.RokRozliczenia(), c.rokY);
        const auto wynik = kopia.Kopiuj({id});
        ASSERT_EQ(wynik.Utworzone.size(), 1);
        const int r = wynik.Utworzone.front();
        EXPECT_EQ(field(r, "Rok").toInt(), c.rok);
        EXPECT_EQ(field(r, "Miesiac").toInt(), c.miesiac);
        EXPECT_EQ(field(r, "Pracownik").toInt(), id);
        EXPECT_EQ(field(r, "ImieNazwisko").toString(), QStringLiteral("Kowalski Jan"));
        EXPECT_EQ(field(r, "PESEL").toString(), QStringLiteral("80050112345"));
        EXPECT_EQ(field(r, "ALGORYTM").toInt(), 1);
        EXPECT_EQ(field(r, "Ryczalt").toDouble(), 4000.0);
        EXPECT_EQ(field(r, "UrlopAlgorytm").toInt(), 2);
        EXPECT_EQ(field(r, "ProgPodatkowy").toInt(), 1);
        EXPECT_EQ(field(r, "DniPracy").toInt(), c.dni);
        EXPECT_DOUBLE_EQ(field(r, "CzasPracy").toDouble(), c.czas);
        // The yearly settings hold the ids of a rate set and a cost set. The row must keep both
        // ids and also the figures found under them in the dictionary, so the expected values are
        // looked up there rather than written out.
        const QVariant zus = ustawienie(id, c.rokY, "ID_ZUS");
        const QVariant koszty = ustawienie(id, c.rokY, "ID_Koszty");
        EXPECT_EQ(field(r, "ZatrudnionyJako"), zus);
        EXPECT_EQ(field(r, "RodzajPracownika"), koszty);
        const QVariantMap byId{{QStringLiteral("id"), zus}};
        EXPECT_EQ(field(r, "ZUSFGp").toDouble(),
            value(QStringLiteral("SELECT StopaFG FROM \"d0012Y&D\" WHERE Id = :id"), byId, true)
                .toDouble());
        EXPECT_EQ(field(r, "ZUSStopaEmeryt_Pracownik").toDouble(),
            value(QStringLiteral("SELECT StopaEmerPracownika FROM \"d0012Y&D\" WHERE Id = :id"),
                byId, true)
                .toDouble());
        // This rate hangs on the year alone, not on a set chosen for the employee.
        EXPECT_EQ(field(r, "StopaKasyChorych").toDouble(),
            value(QStringLiteral("SELECT StopaKasaChorych FROM \"d0013Y&D\" WHERE Rok = :r"),
                {{QStringLiteral("r"), c.rokY}}, true)
                .toDouble());
        EXPECT_EQ(field(r, "KosztyUzysku").toDouble(),
            value(QStringLiteral("SELECT KosztyUzyskania FROM \"d0006Y&D\" WHERE Id = :id"),
                {{QStringLiteral("id"), koszty}}, true)
                .toDouble());
        EXPECT_EQ(field(r, "Wymiar").toInt(),
            value(QStringLiteral("SELECT WymiarPracy FROM \"f0003Y&D\" WHERE Id = :id"),
                {{QStringLiteral("id"), id}})
                .toInt());
        // The options are read by position, so a new row needs the string at its full length.
        EXPECT_EQ(field(r, "OpcjeEtatow").toString().size(), PayrollRowOptions::Length);
        // With a card, settings and both sets present, the copy has nothing to report.
        EXPECT_TRUE(kopia.Raport().isEmpty())
            << kopia.Raport().join(QLatin1Char('\n')).toStdString();
    }
}

// A copied row is a new row of the session: it records the firm options'
// proration in force and is computed by it. 3000.00 hired on 18.03.2019:
// 1300.00 by 1/30, 1428.57 by working days.
TEST_F(CopyRowsTest, ACopiedRowTakesTheSessionsProration)
{
    using P = ProporcjaZwolnienia;
    fx.addList(2019, 3, QDate(2019, 3, 29), true);
    // From the 18th on, 13 of 30 days count: 3000 / 30 * 13 = 1300. By weekdays it is 10 of
    // March's 21: 3000 * 10 / 21 = 1428.57.
    const struct {
        P proporcja;
        double placa;
    } cases[] = {{P::Jedna30, 1300}, {P::DniPracy, 1428.57}};
    fx.openModule();
    int numer = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(NazwaProporcji(k.proporcja).toStdString());
        // A new employee for each case, since the one before already has his March row and would
        // be skipped.
        const int id = employee(QStringLiteral("Osoba%1").arg(++numer),
            {{QStringLiteral("Ryczalt"), 3000},
                {QStringLiteral("DataZatrudnienia"), QDate(2019, 3, 18)}});
        PayrollRowCalc calc(s());
        calc.Proporcja = k.proporcja;
        KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), 2019, 3);
        // Set on the calculation and on the copy alike, so that the figure computed and the
        // proration recorded in the row's options can be checked against the same value.
        kopia.Proporcja = k.proporcja;
        // The copy posts its rows through the calculation's own table, so the calculation called
        // right afterwards works on the table the row went into.
        kopia.UstawTabele(calc.tblEtaty());
        // A failed ASSERT leaves just this lambda. The test is marked as failed, but Kopiuj
        // carries on.
        kopia.Przelicz = [&](int r) { ASSERT_TRUE(calc.RecalcEtat(r, nullptr)); };
        // value(0) gives 0 when no row was made, so a failed copy shows up in the comparisons
        // below and not as an access past the end of the list.
        const int r = kopia.Kopiuj({id}).Utworzone.value(0);
        EXPECT_EQ(Currency::fromDouble(field(r, "PlacaPodstawowa").toDouble()),
            Currency::fromDouble(k.placa));
        EXPECT_EQ(OpcjeEtatowReader(field(r, "OpcjeEtatow").toString()).Proporcja(), k.proporcja);
    }
}

// The firm row says 5 days and 6 hours, the constants 21 and 7, and an empty firm row would give
// 24 and 8. The stored pair therefore tells which source was used.
TEST_F(CopyRowsTest, LocalFirmYearTakesTheConstants)
{
    const int id = employee(QStringLiteral("Lis"));
    fx.addList(2019, 3, QDate(2019, 3, 29), true);
    firmYear(2019, true, 6, "RoboDniMarzec", 5);
    sql(QStringLiteral(
            "UPDATE \"d0013Y&D\" SET CzasPracy = 7, RoboDniMarzec = 21 WHERE Rok = 2019"),
        {}, true);
    KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), 2019, 3);
    const int r = kopia.Kopiuj({id}).Utworzone.value(0);
    EXPECT_EQ(field(r, "DniPracy").toInt(), 21);
    EXPECT_DOUBLE_EQ(field(r, "CzasPracy").toDouble(), 7.0);
}

// The bonus, the family counts and the transfer flags from the card.
TEST_F(CopyRowsTest, BonusFamilyAndTransfer)
{
    fx.addList(2019, 3, QDate(2019, 3, 29), true);
    // Starts from the options of a new card and changes position 10 alone, which decides how
    // Premia is read: '0' as an amount, '1' as a percentage.
    const auto opcje = [](QChar procent) {
        QString o = NewOpcjePerson();
        SetOpcjePersonAt(o, 10, procent);
        return o;
    };
    struct Case {
        const char* name;
        QChar procent;
        int typPracy;
        QVariant premia; // expected; null: none
    };
    // An amount of 250 is taken as it stands. Ten percent of the lump sum of 4000 gives 400. With
    // TypPracy 2 there is no lump sum to take the percentage of, so the bonus must stay null and
    // not become 0.
    const Case cases[] = {
        {"amount", QLatin1Char('0'), 2, 250.0},
        {"percent of lump sum", QLatin1Char('1'), 1, 400.0},
        {"percent, hourly pay", QLatin1Char('1'), 2, QVariant()},
    };
    QList<int> ids;
    for (const Case& c : cases)
        ids << employee(QString::fromLatin1(c.name),
            {{QStringLiteral("OpcjePerson"), opcje(c.procent)},
                {QStringLiteral("Premia"), c.procent == QLatin1Char('0') ? 250.0 : 10.0},
                {QStringLiteral("TypPracy"), c.typPracy},
                {QStringLiteral("PrzelewPrzekaz"), true}});
    // Spouse and two children with the allowance, a child without, one nursed.
    const int rodzina = ids.front();
    // Adds a relative to the first employee. The two entitlements are stored as the letters T and
    // N, not as booleans.
    const auto krewny = [&](int kod, bool rodz, bool pieleg) {
        test::insertRow(s(), fx.firm(), QStringLiteral("F0014Y&D"),
            {{QStringLiteral("PRAC_ID"), rodzina}, {QStringLiteral("KOD_POKREW"), kod},
                {QStringLiteral("ZAS_RODZ"), rodz ? QStringLiteral("T") : QStringLiteral("N")},
                {QStringLiteral("ZAS_PIELEG"),
                    pieleg ? QStringLiteral("T") : QStringLiteral("N")}});
    };
    // These four make one spouse, two children with the allowance (codes 11 and 21), three in
    // total and one nursed. The last relative has neither entitlement and must not raise any
    // count.
    krewny(1, true, false);
    krewny(11, true, true);
    krewny(21, true, false);
    krewny(11, false, false);

    KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), 2019, 3);
    const auto wynik = kopia.Kopiuj(ids);
    ASSERT_EQ(wynik.Utworzone.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        // The created ids come in the order the employees were passed, which is what lets index i
        // pair a row with its case.
        const int r = wynik.Utworzone[i];
        const QVariant premia = field(r, "Premia");
        if (cases[i].premia.isNull())
            EXPECT_TRUE(premia.isNull()) << premia.toString().toStdString();
        else
            EXPECT_DOUBLE_EQ(premia.toDouble(), cases[i].premia.toDouble());
        const QString o = field(r, "OpcjeEtatow").toString();
        // The card's PrzelewPrzekaz shows up as three separate characters of the row's options.
        for (int pos : {109, 111, 113})
            EXPECT_EQ(o.at(pos), QLatin1Char('1')) << pos;
    }
    const int r = wynik.Utworzone.front();
    EXPECT_EQ(field(r, "ZRodzinnyMalzonekIlosc").toInt(), 1);
    EXPECT_EQ(field(r, "ZRodzinnyDzieciIlosc").toInt(), 2);
    EXPECT_EQ(field(r, "ZRodzinnyIlosc").toInt(), 3);
    EXPECT_EQ(field(r, "ZPielegnacyjnyIlosc").toInt(), 1);
    // Without family members the counts are 0 and the totals stay empty.
    EXPECT_EQ(field(wynik.Utworzone[1], "ZRodzinnyDzieciIlosc").toInt(), 0);
    EXPECT_TRUE(field(wynik.Utworzone[1], "ZRodzinnyIlosc").isNull());
}

// Missing settings leave their fields empty and list the employee; a row
// made meanwhile is skipped silently, an archived employee gets none, and a
// failure leaves no row and is listed.
TEST_F(CopyRowsTest, MissingDataSkipsAndFailures)
{
    fx.addList(2019, 3, QDate(2019, 3, 29), true);
    const int bezUstawien = employee(QStringLiteral("Bez"));
    // Without the 2019 settings neither set is known, so both ids and the figures looked up
    // through them have to stay null.
    sql(QStringLiteral("DELETE FROM \"f0023Y&D\" WHERE ID_Pracownika = :p AND Rok = 2019"),
        {{QStringLiteral("p"), bezUstawien}});
    const int bezKosztow = employee(QStringLiteral("Koszt"));
    // The settings row stays but points to a cost set that is not there. The other set is still
    // found, so this row lacks its costs and keeps its ZUSFGp.
    sql(QStringLiteral("UPDATE \"f0023Y&D\" SET ID_Koszty = 99999 WHERE ID_Pracownika = :p"),
        {{QStringLiteral("p"), bezKosztow}});
    const int zrobiony = employee(QStringLiteral("Zrobiony"));
    row(zrobiony, 2019, 3);
    const int archiwalny
        = employee(QStringLiteral("Archiwalny"), {{QStringLiteral("Archiwum"), true}});
    const int zawodzi = employee(QStringLiteral("Zawodzi"));
    const int dobry = employee(QStringLiteral("Dobry"));

    Panel panel;
    KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), 2019, 3);
    kopia.UstawPanel(&panel);
    QList<int> przeliczone;
    // Called with the id of a row already stored, as the lookup of its Pracownik needs. Throwing
    // here thus tests that Kopiuj takes a stored row out again.
    kopia.Przelicz = [&](int id) {
        if (field(id, "Pracownik").toInt() == zawodzi)
            throw sys::Error(QStringLiteral("Dysk pełny."));
        przeliczone << id;
    };
    int kroki = 0;
    const auto wynik = kopia.Kopiuj(
        {bezUstawien, bezKosztow, zrobiony, archiwalny, zawodzi, dobry}, [&] { ++kroki; });
    // Bez, Koszt and Dobry get rows; missing settings are reported but do not stop a copy.
    EXPECT_EQ(wynik.Utworzone.size(), 3);
    // The callback runs once for each row kept, in the same order as the result. An employee whose
    // calculation throws is missing from both lists.
    EXPECT_EQ(przeliczone, wynik.Utworzone);
    EXPECT_EQ(wynik.Zarchiwizowani, 1);
    EXPECT_EQ(wynik.Nieudani, 1);
    EXPECT_EQ(kroki, 5); // not for the row made meanwhile
    // The three rows made here and the one put in beforehand for Zrobiony.
    EXPECT_EQ(rowCount(2019, 3), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM \"f0001Y&D\" WHERE Pracownik IN (:a, :b)"),
                  {{QStringLiteral("a"), archiwalny}, {QStringLiteral("b"), zawodzi}})
                  .toInt(),
        0);
    const int r0 = wynik.Utworzone[0];
    for (const char* empty : {"ZatrudnionyJako", "RodzajPracownika", "ZUSFGp", "KosztyUzysku"})
        EXPECT_TRUE(field(r0, empty).isNull()) << empty;
    EXPECT_TRUE(field(wynik.Utworzone[1], "KosztyUzysku").isNull());
    EXPECT_FALSE(field(wynik.Utworzone[1], "ZUSFGp").isNull());

    QStringList linie;
    QStringList teksty;
    for (const QString& l : panel.lista.Linie()) {
        // A line splits into four parts. The tests use part 1, the code, part 2, the message, and
        // part 3, the employee.
        const QStringList p = CzesciLinii(l, 4);
        linie << p.value(1) + QLatin1Char('|') + p.value(3);
        teksty << p.value(2);
    }
    // A missing set names its year, which the user may have to fill in.
    EXPECT_TRUE(teksty.contains(QStringLiteral("Błąd! Brak kosztów uzysku na rok 2019.")))
        << teksty.join(QLatin1Char('\n')).toStdString();
    // One line for each employee with trouble, in the order of copying. Bez gets a single line
    // although both of his sets are missing, and neither the archived employee nor the one with a
    // row is listed.
    EXPECT_EQ(linie,
        (QStringList{QStringLiteral("1100|Bez Jan"), QStringLiteral("1104|Koszt Jan"),
            QStringLiteral("0000|Zawodzi Jan")}));
}

// An employee whose card is gone by the time of the copy, even the first,
// is listed by his Id and the copy goes on.
TEST_F(CopyRowsTest, AMissingCardIsListedAndTheCopyGoesOn)
{
    fx.addList(2019, 3, QDate(2019, 3, 29), true);
    const int dobry = employee(QStringLiteral("Dobry"));
    Panel panel;
    KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), 2019, 3);
    kopia.UstawPanel(&panel);
    // No card has the first id, as Dobry is the one employee added. Putting it first checks that a
    // failure at the very start does not end the loop.
    const auto wynik = kopia.Kopiuj({dobry + 100, dobry});
    EXPECT_EQ(wynik.Utworzone.size(), 1);
    EXPECT_EQ(wynik.Nieudani, 1);
    EXPECT_EQ(rowCount(2019, 3), 1);
    ASSERT_EQ(panel.lista.Linie().size(), 1);
    const QStringList p = CzesciLinii(panel.lista.Linie().front(), 4);
    // The name would come from the card, so the id stands in its place.
    EXPECT_EQ(p.value(3), QString::number(dobry + 100));
    EXPECT_TRUE(p.value(2).contains(QStringLiteral("Brak pracownika"))) << p.value(2).toStdString();
}

// A recalculation saves a row and leaves the table in browse state: rows
// recalculated one after another on one calculation store what each gets
// on a calculation of its own, also with the tax locked.
TEST_F(CopyRowsTest, RowsOnOneCalculationStoreWhatFreshOnesDo)
{
    const test::PayrowCase c = march2019();
    QList<int> ids;
    fx.addList(2019, 2, QDate(2019, 2, 28), true);
    QList<int> employees;
    for (int i = 0; i < 3; ++i)
        employees << employee(QStringLiteral("Osoba%1").arg(i));
    // The rows are paid 3000, 4000 and 5000, so a figure carried over from the row before would
    // show.
    for (int i = 0; i < 3; ++i)
        ids << fx.computeRow(employees[i], c, 2019, 2, Currency::fromDouble(3000 + 1000 * i));
    // The second row's tax is the user's.
    QString opcje = field(ids[1], "OpcjeEtatow").toString();
    // Position 20 of the options marks the tax as entered by the user. The recalculation must then
    // leave the 123 alone, and must not carry the lock over to the third row.
    opcje[20] = QLatin1Char('1');
    sql(QStringLiteral("UPDATE \"f0001Y&D\" SET OpcjeEtatow = :o, Podatek = 123 WHERE Id = :id"),
        {{QStringLiteral("o"), opcje}, {QStringLiteral("id"), ids[1]}});

    const auto snapshot = [&] {
        QList<QStringList> out;
        for (int id : ids)
            out << fx.output(id);
        return out;
    };
    // First pass, with a new calculation for each row. Its figures are read before the second pass
    // overwrites the same rows.
    for (int id : ids) {
        PayrollRowCalc fresh(s());
        ASSERT_TRUE(fresh.RecalcEtat(id, nullptr));
    }
    const auto each = snapshot();
    {
        // Second pass over the same three rows. Nothing but the sharing of the object differs, so
        // any difference in output comes from state it kept.
        PayrollRowCalc one(s());
        for (int id : ids) {
            ASSERT_TRUE(one.RecalcEtat(id, nullptr));
            EXPECT_FALSE(one.tblEtaty().isEditing());
        }
    }
    const auto shared = snapshot();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shared[i], each[i]) << i;
    EXPECT_EQ(field(ids[1], "Podatek").toDouble(), 123.0);
}

// Rows posted through the calculation's own table and calculated one after
// another store what a calculation of their own gives, also after a row
// whose calculation failed once it had saved: that row and its card's
// year-to-date figures are gone, and the next row is found and calculated.
TEST_F(CopyRowsTest, RowsCopiedOnTheCalculationsTableStoreWhatFreshOnesDo)
{
    const test::PayrowCase c = march2019();
    fx.addList(2019, 2, QDate(2019, 2, 28), true);
    QList<int> employees;
    for (int i = 0; i < 4; ++i)
        employees << employee(QStringLiteral("Osoba%1").arg(i));
    // February rows are calculated first, so that the cards already hold year-to-date figures when
    // March is copied.
    for (int i = 0; i < 4; ++i)
        fx.computeRow(employees[i], c, 2019, 2, Currency::fromDouble(3000 + 1000 * i));
    // The second of four, so two more rows have to be found and calculated after the failure.
    const int zawodzi = employees[1];
    const auto zarobek = [&](int pracownik) {
        return value(QStringLiteral("SELECT Zarobek FROM \"f0003Y&D\" WHERE Id = :p"),
            {{QStringLiteral("p"), pracownik}});
    };
    // Read before the copy. The failing employee's calculation runs to its end before the error is
    // thrown, so the card must be brought back to this value along with the removal of the row.
    const QVariant zarobekPrzed = zarobek(zawodzi);

    PayrollRowCalc calc(s());
    KopiowanieEtatow kopia(s(), fx.firm(), fx.dictionary(), 2019, 3);
    kopia.UstawTabele(calc.tblEtaty());
    kopia.Przelicz = [&](int id) {
        ASSERT_TRUE(calc.RecalcEtat(id, nullptr));
        EXPECT_FALSE(calc.tblEtaty().isEditing());
        if (field(id, "Pracownik").toInt() == zawodzi)
            throw sys::Error(QStringLiteral("Dysk pełny."));
    };
    const auto wynik = kopia.Kopiuj(employees);
    ASSERT_EQ(wynik.Utworzone.size(), 3);
    EXPECT_EQ(wynik.Nieudani, 1);
    EXPECT_EQ(rowCount(2019, 3), 3);
    EXPECT_EQ(zarobek(zawodzi), zarobekPrzed);

    // The copied figures are taken first, because the fresh recalculations below write to the same
    // rows.
    QList<QStringList> skopiowane;
    for (int id : wynik.Utworzone) {
        skopiowane << fx.output(id);
        // Guards against a comparison of two uncalculated rows, which would also be equal.
        EXPECT_GT(field(id, "Podatek").toDouble(), 0.0) << id;
    }
    for (int i = 0; i < 3; ++i) {
        const int id = wynik.Utworzone[i];
        PayrollRowCalc fresh(s());
        ASSERT_TRUE(fresh.RecalcEtat(id, nullptr));
        EXPECT_EQ(fx.output(id), skopiowane[i]) << i;
    }
}

// The dialog: the candidates on activation, ">>" and "<", the copy with the
// automatic calculation, messages on the browser's panel.
TEST_F(CopyRowsTest, DialogCopiesTheChosenEmployees)
{
    test::installUiSeams();
    const test::PayrowCase c = march2019();
    fx.addList(2019, 2, QDate(2019, 2, 28), true);
    const int a = employee(QStringLiteral("Adamski"));
    const int b = employee(QStringLiteral("Bednarz"));
    const int d = employee(QStringLiteral("Dudek"));
    for (int e : {a, b, d})
        fx.computeRow(e, c, 2019, 2, Currency::fromDouble(3500));
    fx.addList(2019, 3, QDate(2019, 3, 29), true);
    // The dialog gets no month through its constructor, so these globals have to be set before it
    // is made.
    A_Rok = 2019;
    A_Miesiac = 3;
    A_Dzial = 1;

    Panel panel;
    const ui::FormPtr<TfrmKopiowanieetatow> dialog
        = ui::makeForm<TfrmKopiowanieetatow>(nullptr, &panel);
    dialog->show();
    // Called directly, so the candidates are loaded without waiting for a window activation event.
    dialog->FormActivate();
    EXPECT_EQ(dialog->mmdFrom.recordCount(), 3);
    // Copying is possible only while the target list has someone in it; the button that moves one
    // employee across likewise goes off once the source list is empty.
    EXPECT_FALSE(dialog->bbnKopuj->isEnabled());
    dialog->bbnAllFrom->click();
    EXPECT_EQ(dialog->mmdTo.recordCount(), 3);
    EXPECT_EQ(dialog->mmdFrom.recordCount(), 0);
    EXPECT_TRUE(dialog->bbnKopuj->isEnabled());
    EXPECT_FALSE(dialog->bbnOneFrom->isEnabled());
    // Bednarz goes back.
    dialog->mmdTo.locate(QStringLiteral("ID_Person"), b);
    dialog->bbnOneTo->click();
    EXPECT_EQ(dialog->mmdFrom.recordCount(), 1);
    EXPECT_EQ(dialog->mmdFrom.fieldByName(QStringLiteral("ID_Person")).asInteger(), b);
    test::keepScreenshot(dialog.get(), QStringLiteral("kopiowanieetatow"));

    dialog->bbnKopujClick();
    EXPECT_EQ(dialog->modalResult(), ui::ModalResult::OK);
    EXPECT_TRUE(dialog->KopiowanieRozpoczete());
    // The copy calculates its rows without leaving a payroll row editor behind.
    EXPECT_EQ(frmEditEtat, nullptr);
    // Adamski and Dudek; Bednarz was sent back and gets no row.
    EXPECT_EQ(rowCount(2019, 3), 2);
    // Calculated: the net pay is there, as a recalculation on its own gives.
    const int r = value(
        QStringLiteral("SELECT Id FROM \"f0001Y&D\" WHERE Pracownik = :p AND Miesiac = 3"),
        {{QStringLiteral("p"),
            a}}).toInt();
    ASSERT_GT(r, 0);
    const QStringList copied = fx.output(r);
    EXPECT_GT(field(r, "Podatek").toDouble(), 0.0);
    {
        // Recalculating a finished row must change nothing, so equal output shows that the dialog
        // stored a full calculation.
        PayrollRowCalc again(s());
        ASSERT_TRUE(again.RecalcEtat(r, nullptr));
    }
    EXPECT_EQ(fx.output(r), copied);
}

} // namespace
