/*
 * Checks the benefit and bonus arithmetic of a payroll row at three levels: the plain functions,
 * the PayrollRowCalc steps on a real row, and the dialogs and editor buttons that start them. The
 * fixtures put an employee, dated allowance rows and absences into the database. A test then opens
 * the row with edytuj, makes an absence current with stanNa where one is needed, runs a step and
 * reads the amounts back. The working period set by okres decides which allowance row is in force,
 * so it has to be set before the step runs. The dialog tests register their modal handlers first,
 * because the call that opens a dialog returns only once it is closed.
 */
#include "payroll/rules/allowances.h"

#include "common/firmoptions.h"
#include "payroll/forms/calcpremia.h"
#include "payroll/forms/dlgzasilki.h"
#include "payroll/forms/edetat.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// The comma operator runs installUiSeams() during static initialisation, before the first test
// starts, and then yields true. The constant is there only to carry that call.
const bool seamsInstalled = (test::installUiSeams(), true);

using rowcalc::at;
using sys::Currency;

Currency zl(double kwota)
{
    return Currency::fromDouble(kwota);
}

// The spouse is paid at the first rate, the first two children at the first, the third at the
// second and further ones at the third. Four children and a spouse give 100 + (100 + 100 + 150 +
// 170) = 620; five children alone give 200 + 150 + 2 × 170 = 690.
TEST(Allowances, FamilyAllowanceByCounts)
{
    const struct {
        int dzieci;
        int malzonkowie;
        double wynik;
    } cases[]
        = {{0, 0, 0}, {1, 0, 100}, {2, 0, 200}, {3, 0, 350}, {4, 1, 620}, {5, 0, 690}, {0, 2, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.dzieci << " children, " << c.malzonkowie << " spouses");
        EXPECT_EQ(ZasilekRodzinny(c.dzieci, c.malzonkowie, zl(100), zl(150), zl(170)), zl(c.wynik));
    }
}

// The monthly base is divided by 30 whatever the month's length, so 15 days of 400 are 200. A
// month absent from its first to its last day gives the base itself, which is why 31 of 31 days is
// 400 and not 31 thirtieths.
TEST(Allowances, ChildCareRaiseAndMonthLength)
{
    EXPECT_EQ(KwotaWychowawczego(15, 30, zl(400)), zl(200));
    EXPECT_EQ(KwotaWychowawczego(30, 30, zl(400)), zl(400));
    EXPECT_EQ(KwotaWychowawczego(31, 31, zl(400)), zl(400)) << "a whole month is the whole base";
    EXPECT_EQ(KwotaWychowawczego(30, 31, zl(400)), zl(400)) << "30 thirtieths";
    EXPECT_EQ(KwotaWychowawczego(1, 31, zl(500.05)), zl(16.67)) << "16.668333 to the grosz";
    EXPECT_EQ(DniMiesiacaZasilku(2004, 2), 29);
    EXPECT_EQ(DniMiesiacaZasilku(2005, 2), 28);
    EXPECT_EQ(DniMiesiacaZasilku(1900, 2), 29) << "every year divisible by 4";
    EXPECT_EQ(DniMiesiacaZasilku(2004, 4), 30);

    // The raise tops a benefit up to 1000 and stops at zero: 1200 would otherwise come out as
    // −200. The 999.995 case needs an amount type holding more than two decimals, since the
    // missing 0.005 has to survive until the rounding.
    EXPECT_EQ(PodwyzszenieZasilku(zl(1200)), zl(0));
    EXPECT_EQ(PodwyzszenieZasilku(zl(700)), zl(300));
    EXPECT_EQ(PodwyzszenieZasilku(zl(999.995)), zl(0.01)) << "half a grosz rounds up";
}

// The period starts in March 2004 and the result is the first day of its last month, that is the
// start plus the length less one: six months end in August 2004, twelve in February 2005, three in
// May 2004. Length 0 returns the start month itself instead of stepping back to February.
TEST(Allowances, LastMonthOfTheAveragingPeriod)
{
    const struct {
        const char* name;
        // Left empty, the length follows from poczatek and z12. A given number wins over both, as
        // the length 3 case shows: its date alone would have meant twelve months.
        std::optional<int> liczba;
        // The two dates around 8 February 2005 lie one day apart, so they pin the exact day from
        // which z12 stops mattering.
        QDate poczatek;
        bool z12;
        QDate ostatni;
    } cases[] = {
        {"before 8 Feb 2005, six months", {}, QDate(2005, 2, 7), false, QDate(2004, 8, 1)},
        {"before 8 Feb 2005, twelve months", {}, QDate(2005, 2, 7), true, QDate(2005, 2, 1)},
        {"from 8 Feb 2005 always twelve", {}, QDate(2005, 2, 8), false, QDate(2005, 2, 1)},
        {"its own length", 3, QDate(2005, 2, 8), false, QDate(2004, 5, 1)},
        {"length 0: the start", 0, QDate(2005, 2, 8), true, QDate(2004, 3, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OstatniMiesiacSredniej(2004, 3, c.liczba, c.poczatek, c.z12), c.ostatni);
    }
    // A month outside 1 to 12 is not an error for either function: month 0 gives an invalid date
    // and month 13 an empty text, so callers can use the result without a check beforehand.
    EXPECT_FALSE(OstatniMiesiacSredniej(2004, 0, {}, QDate(2005, 3, 1), false).isValid());
    EXPECT_EQ(MiesiacRokSredniej(2005, 2), QStringLiteral("LUTY/05"));
    EXPECT_EQ(MiesiacRokSredniej(2004, 12), QStringLiteral("GRUDZIEŃ/04"));
    EXPECT_EQ(MiesiacRokSredniej(2004, 13), QString());
}

// The row of the working month of an employee whose card holds `opcjePerson`.
class AllowancesTest : public rowcalc::RowCalcTest {
protected:
    AllowancesTest()
    {
        // The option string is 10 + 2 + 243 = 255 characters long, with '1' at offset 10 and '0'
        // at offset 11. The child-care cases show what the two do: the first makes the allowance
        // due, the second selects the raised amount. The employee is created here, after the base
        // fixture's constructor has run, because the helper belongs to that base.
        prac = pracownik(QDate(2000, 1, 1), {},
            {{"OpcjePerson",
                QString(10, QLatin1Char('0')) + QStringLiteral("10")
                    + QString(243, QLatin1Char('0'))}});
    }

    // An allowance row of `rodzaj` (1 family, 2 nursing, 3 child care).
    void zasilek(int rodzaj, const QDate& od, const QVariantMap& kwoty)
    {
        // The kind and the start date are inserted into the copy last, so they replace entries of
        // the same name in kwoty.
        QVariantMap m = kwoty;
        m.insert(QStringLiteral("TypZasilku"), rodzaj);
        m.insert(QStringLiteral("DataOd"), od);
        addDictionaryRow(QStringLiteral("d0025Y&D"), m);
    }

    void ustaw(const char* pole, const QVariant& wartosc)
    {
        // A field can be set only while its dataset is being edited. The test for isEditing() lets
        // several calls follow one another without starting a new edit and losing the values set
        // before.
        db::Dataset& e = calc->tblEtaty();
        if (!e.isEditing())
            e.edit();
        e.fieldByName(QLatin1String(pole)).setValue(wartosc);
    }

    // The absence `id` made current in the absence query and the table.
    void stanNa(qint64 id)
    {
        // The absence datasets have to be open before they can be searched. A failed ASSERT leaves
        // only this helper and not the calling test, so after a missing id the test goes on with
        // the wrong absence current, and its later failures are mere consequences.
        calc->OtworzWyjatki();
        ASSERT_TRUE(calc->tblWyjatki().locate(QStringLiteral("ID"), id));
        ASSERT_TRUE(calc->tblWyjatki1().locate(QStringLiteral("ID"), id));
    }
    db::Field& wyjatek(const char* pole)
    {
        // Reads the table and not the query, because the steps write their results into the
        // table's current record.
        return calc->tblWyjatki1().fieldByName(QLatin1String(pole));
    }

    qint64 prac = 0;
};

// The two nursing rows carry 100 and 200 and the row counts two persons, so February 2024 gives 2
// × 100 and March, the month the second row starts in, already 2 × 200. Before the first start
// date the step falls back on the first nursing row instead of paying nothing.
TEST_F(AllowancesTest, TheRowInForceIsTheNewestOfItsKindNotAfterTheMonth)
{
    zasilek(2, QDate(2023, 3, 1), {{"KWOTA", 100}});
    zasilek(2, QDate(2024, 3, 1), {{"KWOTA", 200}});
    // A family row newer than the nursing row in force in February 2024. Chosen by date alone it
    // would give 2 × 999 instead of 200.
    zasilek(1, QDate(2024, 2, 1), {{"KWOTA", 999}});
    edytuj(wiersz(prac, {{"ZPielegnacyjnyIlosc", 2}}));
    const struct {
        int rok;
        int miesiac;
        double zasilek;
    } cases[] = {{2024, 2, 200}, {2024, 3, 400}, {2024, 4, 400}, {2023, 3, 200},
        {2023, 1, 200} /* nothing in force yet: the first row */};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rok << "-" << c.miesiac);
        // Only the working period changes between the passes; the row stays open, so the step has
        // to look for the row in force anew at each call.
        okres(c.rok, c.miesiac);
        calc->PrzepiszZasilekPielegnacyjny();
        EXPECT_EQ(kwota("ZPielegnacyjny"), zl(c.zasilek));
        // The filter is a global shared with other code. It has to read 1 after the call even
        // though the nursing rows are of kind 2.
        EXPECT_EQ(TypZasilkuFilter, 1);
    }
}

TEST_F(AllowancesTest, FamilyAllowanceFromTheCountsOrAMessage)
{
    // An older family row with rates of 1. If the step took it instead of the one from 2004, five
    // persons would yield 5 and not 620.
    zasilek(1, QDate(2003, 1, 1), {{"KWOTA", 1}, {"KWOTA_2", 1}, {"KWOTA_3", 1}});
    zasilek(1, QDate(2004, 1, 1), {{"KWOTA", 100}, {"KWOTA_2", 150}, {"KWOTA_3", 170}});
    edytuj(wiersz(prac, {{"ZRodzinny", 55}}));
    // Zero persons is a valid entry and gives an allowance of 0 without a message. A null or
    // negative count is refused: the message is shown and the 55 already in the field stays.
    const struct {
        const char* name;
        QVariant malzonek;
        QVariant dzieci;
        bool komunikat;
        double wynik;
    } cases[] = {
        {"four children and a spouse", 1, 4, false, 620},
        {"nobody", 0, 0, false, 0},
        {"no spouse count", QVariant(), 2, true, 55},
        {"negative children", 1, -1, true, 55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back in each pass, because a successful pass overwrites it. Without this the refused
        // cases could not show that the old amount was kept.
        ustaw("ZRodzinny", 55);
        ustaw("ZRodzinnyMalzonekIlosc", c.malzonek);
        ustaw("ZRodzinnyDzieciIlosc", c.dzieci);
        QStringList komunikaty;
        // The handler holds a reference to the list of this pass, so it has to be assigned again
        // in each pass; the one from the pass before refers to a list that has gone.
        calc->PokazKomunikat = [&](PayrollRowCalc::RodzajKomunikatu rodzaj, const QString& tekst) {
            EXPECT_EQ(rodzaj, PayrollRowCalc::RodzajKomunikatu::Informacja);
            komunikaty << tekst;
        };
        calc->CalcZasilekRodzinny();
        EXPECT_EQ(komunikaty,
            c.komunikat ? QStringList{QStringLiteral("Nie została podana ilość osób, na które "
                                                     "przypada wypłata zasiłku lub\rpodana ilośc "
                                                     "równa jest 0")}
                        : QStringList{});
        EXPECT_EQ(kwota("ZRodzinny"), zl(c.wynik));
        // The check that decides about the message can also be asked on its own, and has to agree
        // with it in all four cases.
        EXPECT_EQ(calc->IloscOsobRodzinnegoPodana(), !c.komunikat);
    }
}

TEST_F(AllowancesTest, SupplementsAreCountTimesRateThenTheBenefitTax)
{
    // There are rates for birth, for education and for the start of the school year, but none for
    // schooling away from home. The small starting amounts 1 to 4 tell an untouched field from one
    // computed as zero.
    zasilek(1, QDate(2004, 1, 1),
        {{"KWOTA", 100}, {"UrodzenieDziecka", 500}, {"KsztalcenieRehabilitacja", 60},
            {"RozpoczecieRoku", 90}});
    edytuj(wiersz(prac,
        {{"DodZUrodzenieDziecka", 1}, {"DodZKsztalcenieRehabilita", 2},
            {"DodZRozpoczecieRokuSzk", 3}, {"DodZDzieckoPozaMiejscZam", 4}}));
    // Copies the rates in force into the in-memory dataset, where the numbers of persons are
    // entered next to them. It has to run before the counts are set, because they go into the
    // record it prepares.
    calc->PrzygotujDodatkiRodzinne();
    db::Dataset& m = calc->mmdDodatkiRodz();
    ASSERT_EQ(m.fieldByName(QStringLiteral("UrodzenieDziecka")).asCurrency(), zl(500));
    m.edit();
    m.fieldByName(QStringLiteral("LOsUrodzenie")).setAsInteger(2);
    m.fieldByName(QStringLiteral("LOsKsztalcenie")).setAsInteger(3);
    // No count for the school year; a count but no rate for schooling away.
    m.fieldByName(QStringLiteral("LOsPodjecieNauki")).setAsInteger(5);
    m.post();
    QList<PayrollRowCalc::Krok> kroki;
    calc->onKrok = [&](PayrollRowCalc::Krok k) { kroki << k; };
    // Birth gives 2 × 500 = 1000 and education 3 × 60 = 180. The other two keep their 3 and 4.
    for (int nr = 0; nr < 4; ++nr)
        calc->ObliczDodatekRodzinny(nr);
    EXPECT_EQ(kwota("DodZUrodzenieDziecka"), zl(1000));
    EXPECT_EQ(kwota("DodZKsztalcenieRehabilita"), zl(180));
    EXPECT_EQ(kwota("DodZRozpoczecieRokuSzk"), zl(3)) << "without a count nothing happens";
    EXPECT_EQ(kwota("DodZDzieckoPozaMiejscZam"), zl(4)) << "without a rate the field stays";
    // Four calls cause three tax steps. A supplement without a count ends early, while one with a
    // count but no rate leaves its amount alone and still has the tax computed.
    EXPECT_EQ(kroki,
        (QList<PayrollRowCalc::Krok>{PayrollRowCalc::Krok::CalcZasilkiPodatek,
            PayrollRowCalc::Krok::CalcZasilkiPodatek, PayrollRowCalc::Krok::CalcZasilkiPodatek}));
}

// April 2004 (30 days), the child-care amounts 400 and, raised, 600.
class ChildCareTest : public AllowancesTest {
protected:
    ChildCareTest()
    {
        // The base constructor has already created the employee. The period comes first, then the
        // payroll list of that month, then the allowance rows that are to be judged against it.
        okres(2004, 4);
        lista(2004, 4, QDate(2004, 4, 30));
        zasilek(3, QDate(2003, 1, 1), {{"KWOTA", 300}, {"KWOTA_2", 450}});
        zasilek(3, QDate(2004, 4, 1), {{"KWOTA", 400}, {"KWOTA_2", 600}});
        // Starts inside April but after the 1st and must not be used: 15 of 30 days then give 450
        // instead of the expected 200. The row in force is therefore the one valid on the first of
        // the month.
        zasilek(3, QDate(2004, 4, 16), {{"KWOTA", 900}, {"KWOTA_2", 900}});
    }
    qint64 urlop(int od, int doDnia, const QVariantMap& more = {})
    {
        // The defaults show what a step changes. The amount 77 is no result of the April rates,
        // the empty settlement month and year can be seen being filled in, and the options have
        // '1' at offsets 1 and 2, of which the steps clear the second.
        QVariantMap m{{"KwotaSwiadczenia", 77}, {"MiesiacRozLicz", QVariant()},
            {"RokRozliczenia", QVariant()},
            {"OpcjeNieObecnosci", QStringLiteral("011") + QString(252, QLatin1Char('0'))}};
        // Entries of `more` replace the defaults of the same name, which lets a test give its own
        // amount, settlement month or option string.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return nieobecnosc(prac, {at(2004, 4, od), at(2004, 4, doDnia), 5}, QLatin1Char('0'), 0, m);
    }
    void karta(const QString& pozycje11i12)
    {
        // Rewrites the whole option string of the card; the two given characters land at offsets
        // 10 and 11, the 11th and 12th counted from one. The update goes straight to the table, so
        // the test calls it before opening the row.
        yd->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET OpcjePerson = :o WHERE Id = :id"),
            {{"o", QString(10, QLatin1Char('0')) + pozycje11i12 + QString(243, QLatin1Char('0'))},
                {"id", prac}},
            firm);
    }
};

TEST_F(ChildCareTest, TheAmountOfTheAbsenceGoesIntoTheRow)
{
    // By thirtieths: 15 of 400 is 200, 30 of 400 is 400 and 15 of the raised 600 is 300. With "01"
    // the raise is marked but the allowance is not due, so the absence keeps its 77.
    const struct {
        const char* name;
        QString karta;
        int od;
        int doDnia;
        double kwota;
    } cases[] = {
        {"15 of 30 days", QStringLiteral("10"), 1, 15, 200},
        {"the whole month", QStringLiteral("10"), 1, 30, 400},
        {"raised, 15 days", QStringLiteral("11"), 1, 15, 300},
        {"not due: the amount stays", QStringLiteral("01"), 1, 15, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        karta(c.karta);
        // Each pass adds an absence and a payroll row, and those of earlier passes remain. That is
        // why the absence is always looked up by its id and not taken as the first one.
        const qint64 id = urlop(c.od, c.doDnia);
        edytuj(wiersz(prac, {{"ZWychowawczy", 5}}));
        stanNa(id);
        calc->CalcZasilekWychowawczy();
        // Both end days count, so the 1st to the 15th are 15 days.
        EXPECT_EQ(wyjatek("DniNieObIlosc").asInteger(), c.doDnia - c.od + 1);
        EXPECT_EQ(wyjatek("KwotaSwiadczenia").asCurrency(), zl(c.kwota));
        EXPECT_EQ(kwota("ZWychowawczy"), zl(c.kwota)) << "set, not added";
        // The absence was created without a settlement month, so the step enters the working
        // period, April 2004.
        EXPECT_EQ(wyjatek("RokRozliczenia").asInteger(), 2004);
        EXPECT_EQ(wyjatek("MiesiacRozLicz").asInteger(), 4);
        EXPECT_EQ(wyjatek("OpcjeNieObecnosci").asString().left(4), QStringLiteral("0100"))
            << "offset 2 cleared";
        // The step only changes the record being edited. Posting it and reading the amount with a
        // separate SQL query proves that the value reaches the database.
        calc->tblWyjatki1().post();
        EXPECT_EQ(yd->scalar(QStringLiteral("SELECT KwotaSwiadczenia FROM \"F0011Y&D\" WHERE ID "
                                            "= :id"),
                        {{"id", id}}, firm)
                      .toDouble(),
            c.kwota);
    }
}

TEST_F(ChildCareTest, TheOtherBenefitsAddTheAbsenceAmount)
{
    using Routine = void (PayrollRowCalc::*)();
    // These four steps differ from child care in that they compute no amount: they take the one on
    // the absence and add it to what the row holds, 10 + 123.45 = 133.45.
    const struct {
        const char* pole;
        Routine routine;
    } cases[] = {{"ZWyrownawczy", &PayrollRowCalc::CalcZasilekWyrownawczy},
        {"ZOpiekunczy", &PayrollRowCalc::CalcZasilekOpiekunczy},
        {"ZMacierzynski", &PayrollRowCalc::CalcZasilekMacierzynski},
        {"ZSwiadRehab", &PayrollRowCalc::CalcSwiadczenieRehabilitacyjne}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pole);
        const qint64 id = urlop(
            3, 9, {{"KwotaSwiadczenia", 123.45}, {"MiesiacRozLicz", 3}, {"RokRozliczenia", 2003}});
        edytuj(wiersz(prac, {{c.pole, 10}}));
        stanNa(id);
        (calc.get()->*c.routine)();
        EXPECT_EQ(kwota(c.pole), zl(133.45));
        EXPECT_EQ(wyjatek("DniNieObIlosc").asInteger(), 7);
        EXPECT_EQ(wyjatek("MiesiacRozLicz").asInteger(), 3) << "a settlement month stays";
        EXPECT_EQ(wyjatek("RokRozliczenia").asInteger(), 2003);
        EXPECT_EQ(wyjatek("OpcjeNieObecnosci").asString().at(2), QLatin1Char('0'));
        // Drops the changes to this absence, so that the next pass can move the table to its own
        // one without writing them.
        calc->tblWyjatki1().cancel();
    }
}

TEST_F(ChildCareTest, TheMaternityRaiseFillsUpTo1000)
{
    // Offset 9 of the absence's options marks an amount entered by hand, which is kept even though
    // 700 would call for a raise of 300. The income starts at 1 and grows by whichever amount the
    // absence ends with: 1, 301 and 78.
    const struct {
        const char* name;
        double wyplata;
        QString opcje;
        double kwota;
    } cases[] = {
        {"paid 1200", 1200, QString(255, QLatin1Char('0')), 0},
        {"paid 700", 700, QString(255, QLatin1Char('0')), 300},
        {"entered by hand", 700,
            QString(9, QLatin1Char('0')) + QStringLiteral("1") + QString(245, QLatin1Char('0')),
            77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = urlop(1, 30, {{"OpcjeNieObecnosci", c.opcje}});
        edytuj(wiersz(prac, {{"ZWyplata", c.wyplata}, {"ZDochod", 1}}));
        stanNa(id);
        calc->CalcPodwyzszenieZasilku();
        EXPECT_EQ(wyjatek("KwotaSwiadczenia").asCurrency(), zl(c.kwota));
        EXPECT_EQ(kwota("ZDochod"), zl(1 + c.kwota));
        calc->tblWyjatki1().cancel();
    }
}

TEST_F(AllowancesTest, TheAbsenceDisplayTexts)
{
    addDictionaryRow(QStringLiteral("d0009Y&D"),
        {{"Typ_Nieobecnosci", 1005}, {"Nazwa", QStringLiteral("Urlop wychowawczy")},
            {"Visible", 1}});
    // The absence begins on 7 February 2005, one day before twelve months become fixed, so the
    // firm's option still decides about the end of the averaging period. The other absence has a
    // reason missing from the dictionary and an option string of one character.
    const qint64 id = nieobecnosc(prac, {at(2005, 2, 7), at(2005, 2, 20), 1005}, QLatin1Char('1'),
        3, {{"SrOdRok", 2004}, {"SrOdMiesiac", 3}});
    nieobecnosc(prac, {at(2005, 3, 1), at(2005, 3, 2), 999}, QLatin1Char('0'), 0,
        {{"OpcjeNieObecnosci", QStringLiteral("1")}});
    edytuj(wiersz(prac));
    db::QueryDataset& w = calc->tblWyjatki();
    ASSERT_TRUE(w.locate(QStringLiteral("ID"), id));
    EXPECT_EQ(w.fieldByName(QStringLiteral("TypDnia")).displayText(),
        QStringLiteral("Urlop wychowawczy"));
    // The reason's name exists only as display text; the value of the field remains the code, so
    // code that reads it as a number is not affected.
    EXPECT_EQ(w.fieldByName(QStringLiteral("TypDnia")).asInteger(), 1005);
    EXPECT_EQ(w.fieldByName(QStringLiteral("Rozliczona")).displayText(), QStringLiteral("Tak"));
    EXPECT_EQ(w.fieldByName(QStringLiteral("MesRoz")).displayText(), QStringLiteral("Marzec"));
    EXPECT_EQ(w.fieldByName(QStringLiteral("MesRoz")).displayLabel(), QStringLiteral("Miesiąc"));
    CurrentFirmOptions.rdbSredniaZ12Mth = false;
    EXPECT_EQ(
        w.fieldByName(QStringLiteral("srDoMiesiac")).displayText(), QStringLiteral("SIERPIEŃ/04"));
    // The option is changed with the query still open, and the text follows, so it is worked out
    // whenever it is asked for and not when the record is read.
    CurrentFirmOptions.rdbSredniaZ12Mth = true;
    EXPECT_EQ(
        w.fieldByName(QStringLiteral("srDoMiesiac")).displayText(), QStringLiteral("LUTY/05"));

    db::TableDataset& w1 = calc->tblWyjatki1();
    ASSERT_TRUE(w1.locate(QStringLiteral("ID"), id));
    EXPECT_EQ(
        w1.fieldByName(QStringLiteral("SrOdMiesiac")).displayText(), QStringLiteral("MARZEC/04"));
    // The last month is not stored in this field: its value is 0 and only the display text is
    // derived, from the start month, the start of the absence and the firm's option.
    EXPECT_EQ(w1.fieldByName(QStringLiteral("srDoMiesiac")).asInteger(), 0);
    EXPECT_EQ(
        w1.fieldByName(QStringLiteral("srDoMiesiac")).displayText(), QStringLiteral("LUTY/05"));

    w.next();
    EXPECT_EQ(w.fieldByName(QStringLiteral("TypDnia")).displayText(), QString())
        << "an unknown reason";
    EXPECT_EQ(w.fieldByName(QStringLiteral("Rozliczona")).displayText(), QStringLiteral("Nie"))
        << "a short option string is no settled absence";
    EXPECT_EQ(w.fieldByName(QStringLiteral("MesRoz")).displayText(), QString());
    EXPECT_EQ(w.fieldByName(QStringLiteral("srDoMiesiac")).displayText(), QString());
}

TEST_F(AllowancesTest, TheAbsenceTableHoldsOnlyTheRowsEmployee)
{
    // The absences are entered out of date order and with a second employee between them, so
    // neither the order of insertion nor an unfiltered table could pass.
    const qint64 inny = pracownik(QDate(2000, 1, 1));
    nieobecnosc(prac, {at(2004, 3, 1), at(2004, 3, 2), 5});
    nieobecnosc(inny, {at(2004, 3, 1), at(2004, 3, 2), 5});
    nieobecnosc(prac, {at(2004, 2, 1), at(2004, 2, 2), 5});
    edytuj(wiersz(prac));
    EXPECT_EQ(column(calc->tblWyjatki1(), QStringLiteral("IDPracownika")),
        (QStringList{QString::number(prac), QString::number(prac)}));
    calc->tblWyjatki1().first();
    EXPECT_EQ(
        calc->tblWyjatki1().fieldByName(QStringLiteral("TimeIn")).asDateTime(), at(2004, 2, 1))
        << "in the order of their start";
}

// The two small dialogs.
class DialogsTest : public AllowancesTest { };

TEST_F(DialogsTest, CountsTakeDigitsOnlyAndAnEmptiedCountIsZero)
{
    auto dialog = ui::makeForm<TfrmDlgZasilki>();
    EXPECT_EQ(dialog->pnlCaption->text(), QStringLiteral("ZASIŁKI RODZINNE"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edycja zasiłków"));
    dialog->setMalzonekIlosc(1);
    dialog->setDzieciIlosc(3);
    EXPECT_EQ(dialog->edMalzonekIlosc->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->edDzieciIlosc->text(), QStringLiteral("3"));

    QLineEdit* dzieci = dialog->edDzieciIlosc;
    // The cursor is placed behind the 3. At the start of the text Backspace would have nothing to
    // delete and the check would prove nothing.
    dzieci->setCursorPosition(1);
    QTest::keyClicks(dzieci, QStringLiteral("a-, "));
    QTest::keyClick(dzieci, Qt::Key_Backspace);
    EXPECT_EQ(dzieci->text(), QStringLiteral("3")) << "neither letters nor backspace";
    EXPECT_EQ(dialog->DzieciIlosc(), 3);
    QTest::keyClicks(dzieci, QStringLiteral("2"));
    EXPECT_EQ(dialog->DzieciIlosc(), 32);
    // Delete is let through, unlike Backspace, so the field can be emptied, and an empty field
    // reads as 0.
    dzieci->selectAll();
    QTest::keyClick(dzieci, Qt::Key_Delete);
    EXPECT_EQ(dzieci->text(), QString());
    EXPECT_EQ(dialog->DzieciIlosc(), 0);
    // setText bypasses the key filter, so the reading itself has to cope with text that is not a
    // number.
    dzieci->setText(QStringLiteral("x7"));
    EXPECT_EQ(dialog->DzieciIlosc(), 0) << "no text but digits";
    EXPECT_EQ(dialog->MalzonekIlosc(), 1);
}

TEST_F(DialogsTest, TheBonusIsAPercentageOfTheBasePlusTheAddition)
{
    auto f = ui::makeForm<TfrmCalcPremia>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Obliczanie premi"));
    auto premia = [&] { return f->mmdPremia.fieldByName(QStringLiteral("Premia")).asCurrency(); };
    auto suma = [&] { return f->mmdPremia.fieldByName(QStringLiteral("Suma")).asCurrency(); };
    // 10 % of 3000 is 300, and the addition of 25.50 makes the sum 325.50. The exit methods are
    // called directly, in place of the focus leaving the edits.
    f->ustaw("Podstawa", 3000);
    f->ustaw("Procent", 10);
    f->ustaw("Dodatek", 25.5);
    f->PodstawaExit();
    EXPECT_EQ(premia(), zl(300));
    EXPECT_EQ(suma(), zl(325.5));
    f->ustaw("Procent", 20);
    f->ProcentExit();
    EXPECT_EQ(premia(), zl(600));
    EXPECT_EQ(suma(), zl(625.5));
    EXPECT_EQ(f->Procent->text(), QStringLiteral("20,00 %"));
    // A bonus typed over the computed one stays while the base and the
    // percentage do.
    f->ustaw("Premia", 450);
    // Only the addition changes here, so the exit keeps the typed 450 and renews just the sum, 450
    // + 50 = 500.
    f->ustaw("Dodatek", 50);
    f->PodstawaExit();
    EXPECT_EQ(premia(), zl(450));
    EXPECT_EQ(suma(), zl(500));

    // Opened over a base of 0: the percentage stays 0 and the row's bonus is
    // the sum; confirming (the focus leaving the base) gives it back.
    test::ModalDriver driver;
    // The handler has to be registered before ObliczPremie opens the dialog, because that call
    // blocks until the handler closes it.
    driver.expect<TfrmCalcPremia>([](TfrmCalcPremia& k) {
        EXPECT_EQ(k.wartosc("Procent"), 0.0);
        EXPECT_EQ(k.wartosc("Premia"), 250.0);
        EXPECT_EQ(k.wartosc("Suma"), 250.0);
        EXPECT_EQ(k.wartosc("Dodatek"), 0.0);
        k.PodstawaExit();
        EXPECT_EQ(k.wartosc("Premia"), 250.0);
        k.BitBtn1->click();
    });
    EXPECT_EQ(ObliczPremie(0, 250), std::optional<double>(250));
    driver.expect<TfrmCalcPremia>([](TfrmCalcPremia& k) {
        // The percentage is worked back from the bonus already in the row: 250 of 2000 is 12.5 %.
        // Cancelling returns no value, which a caller can tell from a bonus of 0.
        EXPECT_EQ(k.wartosc("Procent"), 12.5);
        k.BitBtn2->click();
    });
    EXPECT_EQ(ObliczPremie(2000, 250), std::nullopt);
}

TEST_F(AllowancesTest, TheEditorsButtons)
{
    zasilek(1, QDate(2004, 1, 1),
        {{"KWOTA", 100}, {"KWOTA_2", 150}, {"KWOTA_3", 170}, {"UrodzenieDziecka", 500}});
    zasilek(2, QDate(2004, 1, 1), {{"KWOTA", 144}});
    addFirmRow(
        QStringLiteral("f0008Y&D"), {{"Rok", 2004}, {"CzyLokalne", 0}, {"RoboDniMarzec", 23}});
    // The basic pay is locked, so the chain keeps it for the calculator.
    QString opcje(255, QLatin1Char('0'));
    // Offset 101 is the lock of the basic pay. Unlocked, the 2000 could be recomputed by the chain
    // the buttons start, and the percentages below would no longer hold.
    opcje[101] = QLatin1Char('1');
    const qint64 id = wiersz(prac,
        {{"PlacaPodstawowa", 2000}, {"Premia", 100}, {"ZPielegnacyjnyIlosc", 2},
            {"ZRodzinnyMalzonekIlosc", 0}, {"ZRodzinnyDzieciIlosc", 0}, {"OpcjeEtatow", opcje}});
    createCatalogue();
    frmEditEtat = ui::createForm<TfrmEditEtat>();
    TfrmEditEtat& f = *frmEditEtat;
    test::ModalDriver driver;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Czy rezygnujesz"), ui::MsgButton::Yes);
    // The handlers stand in the order in which the windows open: the editor first, then from
    // inside its handler the allowance dialog and the bonus calculator. The nursing allowance is 2
    // × 144 = 288.
    driver.expect<TfrmEditEtat>([&](TfrmEditEtat& e) {
        e.BitBtn4->click();
        e.BitBtn18->click();
        EXPECT_EQ(e.calc().tblEtaty().fieldByName(QStringLiteral("ZPielegnacyjny")).asCurrency(),
            zl(288));

        // This click returns only after the handler of the allowance dialog has entered one spouse
        // and four children and confirmed, so the amount of 620 and the five persons can be read
        // straight away.
        e.BitBtn5->click();
        db::Dataset& wiersz = e.calc().tblEtaty();
        EXPECT_EQ(wiersz.fieldByName(QStringLiteral("ZRodzinny")).asCurrency(), zl(620));
        EXPECT_EQ(wiersz.fieldByName(QStringLiteral("ZRodzinnyIlosc")).asInteger(), 5);
        EXPECT_EQ(e.edit(QStringLiteral("dbeRodzinnyIlosc"))->text(), QStringLiteral("5"));

        e.edit(QStringLiteral("dbeLOsUrodzenie"))->setFocus();
        test::typeText(e.edit(QStringLiteral("dbeLOsUrodzenie")), QStringLiteral("2"));
        e.DodatekRodzinnyCalc[0]->click();
        EXPECT_EQ(
            wiersz.fieldByName(QStringLiteral("DodZUrodzenieDziecka")).asCurrency(), zl(1000));

        // The calculator opens with 100 of 2000, that is 5 %. Its handler sets 15 % and an
        // addition of 50, so the row receives 300 + 50 = 350.
        e.CalcPremia->click();
        EXPECT_EQ(wiersz.fieldByName(QStringLiteral("Premia")).asCurrency(), zl(350));
        e.CancelEtat();
    });
    driver.expect<TfrmDlgZasilki>([](TfrmDlgZasilki& d) {
        EXPECT_EQ(d.edMalzonekIlosc->text(), QStringLiteral("0"));
        test::typeText(d.edMalzonekIlosc, QStringLiteral("1"));
        d.edDzieciIlosc->clear();
        test::typeText(d.edDzieciIlosc, QStringLiteral("4"));
        d.bbnOK->click();
    });
    driver.expect<TfrmCalcPremia>([](TfrmCalcPremia& k) {
        EXPECT_EQ(k.wartosc("Procent"), 5.0);
        k.ustaw("Procent", 15);
        k.ProcentExit();
        k.ustaw("Dodatek", 50);
        k.PodstawaExit();
        k.BitBtn1->click();
    });
    f.EditEtat(int(id));
    // A dialog that never opened would skip the checks in its handler without a failure; the count
    // of waiting handlers brings that to light.
    EXPECT_EQ(driver.pending(), 0);
    // The reference f is invalid once the form is freed, and the global pointer is cleared so that
    // nothing reaches the freed form through it.
    f.free();
    frmEditEtat = nullptr;
}

} // namespace
