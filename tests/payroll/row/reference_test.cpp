/*
 * Tests the values a payroll row takes from outside itself: earlier rows and bills, lists with
 * their payment dates, and dictionary entries such as the minimum wage. A test sets the working
 * period, adds its lists and rows, opens one row with edytuj() and then calls a single step of the
 * calculation. The results are read from the calculation object, and the problems it met from the
 * codes in its report. The period can be moved under an open calculation, but a test that needs a
 * fresh one resets `calc` and opens a row again.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/globvar.h"
#include "platform/db/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "tests/payroll/row/rowcalc_fixture.h"
#include "tests/support/ui_seams.h"

namespace {

// Initialised at namespace scope so that the seams are in place before main runs a test; the comma
// expression only gives the constant its value.
const bool seamsInstalled = (test::installUiSeams(), true);

using sys::Currency;

class ReferenceTest : public rowcalc::RowCalcTest {
protected:
    qint64 umowa(int typ)
    {
        return addFirmRow(QStringLiteral("FZlec"), {{"Pracownik", p}, {"TypUmowy", typ}});
    }
    void rachunek(qint64 idUmowy, const QDate& data, const QVariantMap& more)
    {
        QVariantMap m{{"IdUmowy", idUmowy}, {"Pracownik", p}, {"DataRachunku", data}};
        // Values in `more` are inserted last and so replace the defaults, the bill's date
        // included.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        addFirmRow(QStringLiteral("FRach_YD"), m);
    }
    QStringList kody()
    {
        QStringList k;
        // Sections count from 0, so section 1 of "n|code|text|employee" is the code. Comparing the
        // whole list also proves that nothing else was reported.
        for (const QString& l : linie())
            k.append(l.section(QLatin1Char('|'), 1, 1));
        return k;
    }

    // Runs after the base constructor has set March 2004, so this employee's yearly settings are
    // those of 2004 whatever period a test chooses later.
    qint64 p = pracownik(QDate(2000, 1, 1));
};

// Lists of December (paid 10 January), January (paid 10 January) and
// February (paid 10 February): the window of February's list holds the other
// two, which are of different years.
TEST_F(ReferenceTest, HistoryWindowsOfTheListsPaidBefore)
{
    okres(2005, 2);
    lista(2004, 12, QDate(2005, 1, 10));
    lista(2005, 1, QDate(2005, 1, 10));
    lista(2005, 2, QDate(2005, 2, 10));
    // November has a row but no list, which tells the windows chosen by payment date from the one
    // that takes every earlier row.
    for (int m : {11, 12})
        addPayrollRow({.pracownik = int(p), .rok = 2004, .miesiac = m});
    addPayrollRow({.pracownik = int(p), .rok = 2005, .miesiac = 1});
    const qint64 id = wiersz(p);
    edytuj(id);
    // Goes through `calc` at each call, so after the reset further down it reads the new
    // calculation's dataset.
    const auto miesiace = [&] {
        QStringList wynik;
        db::QueryDataset& h = calc->tblEtatyByPerson();
        for (h.first(); !h.eof(); h.next())
            wynik.append(QStringLiteral("%1/%2")
                             .arg(h.fieldByName(QStringLiteral("Rok")).asInteger())
                             .arg(h.fieldByName(QStringLiteral("Miesiac")).asInteger()));
        return wynik;
    };
    // Both earlier lists were paid on 10 January, before 10 February. They belong to 2004 and
    // 2005, so the condition needs one half for each year.
    calc->SetOkresHistorii(3);
    EXPECT_EQ(miesiace(), (QStringList{"2004/12", "2005/1"}));
    EXPECT_TRUE(calc->tblEtatyByPerson().sqlText().contains(QStringLiteral(
        "((Rok = :aROK and Miesiac >= :aMIESIAC) or (Rok = :aROK1 and Miesiac <= :aMIESIAC1))")));
    // Mode 2 stays within the working year: December drops out although it was paid in 2005.
    calc->SetOkresHistorii(2);
    EXPECT_EQ(miesiace(), (QStringList{"2005/1"}));
    // Mode 1 does not ask for a list, so November shows as well.
    calc->SetOkresHistorii(1);
    EXPECT_EQ(miesiace(), (QStringList{"2004/11", "2004/12", "2005/1"}));

    {
        // Inside a transaction a window asked for again may stand as read,
        // but a list or a row changed since must show.
        const db::Transaction transaction(*yd);
        // Changes the data by plain SQL, then leaves window 3 and returns to it, so that the
        // window is asked for again after the change.
        const auto zmien = [&](const char* sql) {
            yd->execSql(QString::fromUtf8(sql), {}, firm);
            calc->SetOkresHistorii(2);
            calc->SetOkresHistorii(3);
        };
        calc->SetOkresHistorii(3);
        EXPECT_EQ(miesiace(), (QStringList{"2004/12", "2005/1"}));
        calc->SetOkresHistorii(4);
        EXPECT_EQ(miesiace(), (QStringList{"2004/12", "2005/1"}));
        // The January list now carries 11 February, one day after the working list's payment, so
        // its row must leave the window.
        zmien("UPDATE \"f0012Y&D\" SET DataWystawienia = '2005-02-11' WHERE Rok = 2005 AND "
              "Miesiac = 1");
        EXPECT_EQ(miesiace(), (QStringList{"2004/12"}));
        zmien("DELETE FROM \"f0001Y&D\" WHERE Rok = 2004 AND Miesiac = 12");
        EXPECT_TRUE(miesiace().isEmpty());
    }

    // The first list of a year: nothing before it.
    okres(2004, 3);
    // Drops the old calculation before the new row is made. The working list is now the fixture's
    // own of March 2004, the earliest there is, so the condition falls back to 1900, a year
    // without rows.
    calc.reset();
    edytuj(wiersz(p));
    calc->SetOkresHistorii(3);
    EXPECT_TRUE(miesiace().isEmpty());
    EXPECT_TRUE(calc->tblEtatyByPerson().sqlText().contains(QStringLiteral("Rok = 1900")));
}

TEST_F(ReferenceTest, GrossingUpFactorFollowsThePaymentDate)
{
    const struct {
        int rok;
        int miesiac;
        QDate wyplata; // null: the month has no list
        // Raw units are ten-thousandths, so 1158883 is 115.8883, the factor 1.158883 written as a
        // percentage.
        Currency wspolczynnik;
    } cases[] = {
        {2007, 5, {}, Currency::fromRaw(1230164)},
        {2007, 6, QDate(2007, 6, 30), Currency::fromRaw(1230164)},
        {2007, 7, QDate(2007, 7, 1), Currency::fromRaw(1186380)},
        {2007, 12, QDate(2008, 1, 5), Currency::fromRaw(1158883)},
    };
    // One open calculation serves all cases, so the factor must follow the period and list at each
    // call. June paid on 30 June and July paid on 1 July fall on either side of a change, and
    // December 2007 paid in January 2008 takes a third factor.
    const qint64 id = wiersz(p);
    edytuj(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miesiac);
        okres(c.rok, c.miesiac);
        if (c.wyplata.isValid())
            lista(c.rok, c.miesiac, c.wyplata);
        EXPECT_EQ(calc->WspolczynnikBrutto(), c.wspolczynnik);
    }
}

TEST_F(ReferenceTest, MinimumWageInForceAndTheMinimumSicknessBase)
{
    okres(2009, 3);
    lista(2009, 3, QDate(2009, 3, 31));
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2008}, {"Data", QDate(2008, 1, 1)}, {"Kwota", 1126}});
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2009}, {"Data", QDate(2009, 3, 1)}, {"Kwota", 2000}});
    // In force one day after the month begins. The expected 2000 shows that the wage is chosen for
    // 1 March, not for the payment on the 31st.
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2009}, {"Data", QDate(2009, 3, 2)}, {"Kwota", 2500}});
    const qint64 polowa
        = addDictionaryRow(QStringLiteral("d0018Y&D"), {{"NAZWAETATU", "1/2"}, {"WARTOSC", 0.5}});
    edytuj(wiersz(p, {{"Wymiar", polowa}}));
    EXPECT_EQ(calc->MinimalneWynagrodzenie(), Currency::fromInt(2000));
    EXPECT_EQ(calc->GetWymiarEtatu(), 0.5L);
    // 2000.00 × 0.5 / 1.158883 = 862.89988…: 862.90 to the cent.
    EXPECT_EQ(calc->MinimalnaPodstawaChorobowa(), Currency::fromRaw(8628999));
    // A wage and a working time that are both found leave the report empty, so the single line
    // expected next can only come from the missing wage.
    EXPECT_TRUE(linie().isEmpty()) << linie().join(QLatin1Char('\n')).toStdString();

    // Before any wage: the default, reported.
    okres(2007, 12);
    EXPECT_EQ(calc->MinimalneWynagrodzenie(), Currency::fromRaw(8991000));
    // An assertion, because first() below must not be called on an empty list.
    ASSERT_EQ(linie().size(), 1);
    EXPECT_TRUE(linie().first().contains(
        QStringLiteral("|1107|Obliczając podstawę zasiłku chorobowego nie znaleziono wynagrodzenia "
                       "minimalnego dla 01-12-2007; przyjęto wartość domyślną 899,10 zł")))
        << linie().first().toStdString();

    // A later year than any wage entered: the last one is used, and the row
    // is reported so that the year's own wage gets typed in.
    okres(2010, 1);
    EXPECT_EQ(calc->MinimalneWynagrodzenie(), Currency::fromInt(2500));
    // The report still holds the line for 2007, so the new message is looked for in all lines
    // together.
    const QString wszystkie = linie().join(QLatin1Char('\n'));
    EXPECT_TRUE(wszystkie.contains(
        QStringLiteral("|1109|Błąd! Brak kwoty wynagrodzenia minimalnego na rok 2010; ostatnia "
                       "wprowadzona obowiązuje od 02-03-2009.")))
        << wszystkie.toStdString();
}

TEST_F(ReferenceTest, AWorkingTimeThatIsGoneCountsAsWhole)
{
    const qint64 zero
        = addDictionaryRow(QStringLiteral("d0018Y&D"), {{"NAZWAETATU", "0"}, {"WARTOSC", 0}});
    // The first id exists but its value is 0; the second matches none of the entries made here.
    // Both must give 1.0 and the same code.
    for (const QVariant& wymiar : {QVariant(zero), QVariant(999)}) {
        SCOPED_TRACE(wymiar.toInt());
        calc.reset();
        edytuj(wiersz(p, {{"Wymiar", wymiar}}));
        EXPECT_EQ(calc->GetWymiarEtatu(), 1.0L);
        EXPECT_EQ(kody(), QStringList{QStringLiteral("2104")});
    }
}

TEST_F(ReferenceTest, PaymentDatesOfTheWorkingMonthsList)
{
    edytuj(wiersz(p));
    EXPECT_EQ(calc->DataWyplatyListy(), QDate(2004, 3, 31));
    EXPECT_EQ(calc->DataWyplatyMiesiaca(2004, 3), QDate(2004, 3, 31));
    // Asking for a given month without a list gives an invalid date, whereas DataWyplatyListy()
    // throws for the working month.
    EXPECT_FALSE(calc->DataWyplatyMiesiaca(2004, 4).isValid());
    // Of two lists of a month the first entered gives the date.
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"Rok", 2004}, {"Miesiac", 3}, {"DataWystawienia", QDate(2004, 3, 10)}});
    // The second list has the earlier date, 10 March, so the unchanged result rules out a choice
    // by date.
    EXPECT_EQ(calc->DataWyplatyListy(), QDate(2004, 3, 31));
    EXPECT_EQ(calc->DataWyplatyMiesiaca(2004, 3), QDate(2004, 3, 31));

    okres(2004, 4);
    try {
        calc->DataWyplatyListy();
        ADD_FAILURE() << "no list, no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Brak listy płatniczej za ") + MonthNames[4]
                + QStringLiteral(" 2004 r."));
    }
    // A list that exists without a date is a separate error with its own message.
    addFirmRow(QStringLiteral("f0012Y&D"), {{"Rok", 2004}, {"Miesiac", 5}});
    okres(2004, 5);
    try {
        calc->DataWyplatyListy();
        ADD_FAILURE() << "no date, no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Brak daty wystawienia listy płatniczej za ") + MonthNames[5]
                + QStringLiteral(" 2004 r."));
    }
}

// The pension base reached: the yearly settings' amount, the earlier rows
// of the year and the bills of the year up to the list's payment date.
TEST_F(ReferenceTest, PensionBaseReachedInTheYear)
{
    okres(2004, 3);
    lista(2004, 2, QDate(2004, 2, 29));
    // An update is enough, as pracownik() has already made the settings row for 2004.
    yd->execSql(QStringLiteral("UPDATE \"f0023Y&D\" SET KwotaEmerNarast = 1000.5 WHERE "
                               "ID_Pracownika = :p"),
        {{"p", p}}, firm);
    addPayrollRow(
        {.pracownik = int(p), .rok = 2004, .miesiac = 2, .more = {{"PrzychodZUSEmer", 2500}}});
    const qint64 u = umowa(1);
    rachunek(u, QDate(2004, 3, 15), {{"PrzychodEmerytRentowo", 300}});
    // A value that is no number adds nothing to the sum but is reported, which is the one code
    // 4001 expected below.
    rachunek(u, QDate(2004, 3, 16), {{"PrzychodEmerytRentowo", QStringLiteral("x")}});
    rachunek(u, QDate(2003, 12, 31), {{"PrzychodEmerytRentowo", 7000}}); // last year
    rachunek(u, QDate(2004, 4, 1), {{"PrzychodEmerytRentowo", 7000}}); // after the payment
    edytuj(wiersz(p));
    calc->CalcNarasEmerZus();
    // 1000.5 from the settings, 2500 from February's row and 300 from the bill make 3800.5; either
    // bill of 7000 would show at once.
    EXPECT_EQ(calc->NarasEmerZus, 1000.5L + 2500 + 300);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("4001")});
    // The step leaves the history window in mode 2, the earlier rows of the working year.
    EXPECT_EQ(calc->TrybHistorii(), 2);

    // Computed once; without yearly settings the base starts from 0.
    calc->CalcNarasEmerZus();
    EXPECT_EQ(calc->NarasEmerZus, 1000.5L + 2500 + 300);
    calc.reset();
    const qint64 q = pracownik(QDate(2000, 1, 1));
    // pracownik() adds yearly settings for everyone, so they must be removed to reach the case
    // without them.
    yd->execSql(
        QStringLiteral("DELETE FROM \"f0023Y&D\" WHERE ID_Pracownika = :p"), {{"p", q}}, firm);
    edytuj(wiersz(q));
    calc->CalcNarasEmerZus();
    EXPECT_EQ(calc->NarasEmerZus, 0.0L);
    EXPECT_EQ(kody(), QStringList{QStringLiteral("1100")});
}

// The 50 % costs used: earlier rows of the year and the costs of bills of
// author's contracts (type 5) dated from 2013 on.
TEST_F(ReferenceTest, FiftyPercentCostsUsedCountFrom2013)
{
    okres(2013, 2);
    lista(2013, 1, QDate(2013, 1, 31));
    lista(2013, 2, QDate(2013, 2, 28));
    addPayrollRow(
        {.pracownik = int(p), .rok = 2013, .miesiac = 1, .more = {{"KosztyUzysku50%", 1200.25}}});
    const qint64 autorska = umowa(5);
    const qint64 zlecenie = umowa(1);
    rachunek(autorska, QDate(2013, 2, 10), {{"Koszty", 400}});
    rachunek(zlecenie, QDate(2013, 2, 11), {{"Koszty", 900}});
    rachunek(autorska, QDate(2012, 12, 31), {{"Koszty", 800}}); // before the cap's start
    edytuj(wiersz(p));
    calc->CalcKoszty50Wykorzystane();
    // 1200.25 from January's row and 400 from the author's contract make 1600.25; the 900 belongs
    // to a contract of type 1.
    EXPECT_EQ(calc->Koszty50Wykorzystane, 1200.25L + 400);

    // Lists paid before 2013 use none.
    okres(2012, 12);
    // The 800 bill carries this very date, so the zero comes from the rule for lists before 2013
    // and not from a lack of bills.
    lista(2012, 12, QDate(2012, 12, 31));
    calc.reset();
    edytuj(wiersz(p));
    calc->CalcKoszty50Wykorzystane();
    EXPECT_EQ(calc->Koszty50Wykorzystane, 0.0L);
}

} // namespace
