/*
 * Checks how the PIT-40 of the year before reaches a payroll row, first by calling the reading
 * function and then by computing whole rows. The fixture stores a declaration as one header in
 * f0027Y&D and one row of f0028Y&D per position, with the amounts as text, and reads it back
 * through CzytajPit40. An empty result means there is no such declaration, while a stored value
 * that cannot be read as an amount is thrown as sys::Error. The last test does without that
 * fixture and compares the output of two firms that differ only in the declaration's amounts.
 */
#include "payroll/row/pit40import.h"

#include "platform/db/session.h"
#include "platform/sys/error.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using sys::Currency;

Currency zl(double amount)
{
    return Currency::fromDouble(amount);
}

// Members are constructed in the order they are declared and destroyed in reverse, so `globals`
// exists before the firm is set up and outlives it. Keep that order when adding members.
class Pit40ImportTest : public ::testing::Test {
protected:
    // A PIT-40 header of `rok` for employee 7 with the values given.
    void deklaracja(int rok, const QList<std::pair<int, QString>>& wartosci, int typ = 5)
    {
        const qint64 rowid = test::insertRow(fx.session(), fx.firm(), QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Rok"), rok}, {QStringLiteral("Pracownik"), 7},
                {QStringLiteral("Typ"), typ}});
        // Positions point at the header's ID, so it is looked up by the rowid of the insert
        // instead of being taken as equal to it.
        const QVariant id
            = fx.session().scalar(QStringLiteral("SELECT ID FROM \"f0027Y&D\" WHERE rowid = :r"),
                {{QStringLiteral("r"), rowid}}, fx.firm());
        for (const auto& [pole, wartosc] : wartosci)
            test::insertRow(fx.session(), fx.firm(), QStringLiteral("f0028Y&D"),
                {{QStringLiteral("ID_Parent"), id}, {QStringLiteral("ID_Pola"), pole},
                    {QStringLiteral("Wartosc"), wartosc}});
    }
    // Reads for employee 7, the one deklaracja() writes for. Both limits are passed because the
    // set-off is capped by `przyjety` from 2006 on and by `podatek` before.
    std::optional<RozliczeniePit40> czytaj(
        int rok, const QDate& wyplata, Currency przyjety, Currency podatek = Currency())
    {
        return CzytajPit40(fx.session(), fx.firm(), rok, 7, wyplata, przyjety, podatek);
    }

    test::GlobalsSnapshot globals;
    test::SessionFirm fx{2019, 3, 1};
};

// Each working year reads its own positions of the year before's form: every
// position 70..90 holds its own number as an amount, so a wrong position
// shows. With a large tax advance the whole overpayment is set off.
TEST_F(Pit40ImportTest, PositionsOfEveryYear)
{
    struct Case {
        int rok;
        QDate wyplata;
        int nadplata;
        int doplata;
    };
    // Up to 2005 the surcharge position also depends on the payment date: for 2003 it is 81 on 31
    // March and 82 from 1 April. The dates of 2004 and 2005 lie on either side of such a change
    // without marking its exact day. From 2006 each year has one surcharge position, just below
    // that of the overpayment.
    const Case cases[] = {
        {2003, QDate(2003, 3, 31), 80, 81},
        {2003, QDate(2003, 4, 1), 80, 82},
        {2004, QDate(2004, 1, 31), 79, 80},
        {2004, QDate(2004, 5, 31), 79, 81},
        {2005, QDate(2005, 2, 28), 76, 77},
        {2005, QDate(2005, 12, 31), 76, 78},
        {2006, QDate(2006, 1, 31), 76, 75},
        {2007, QDate(2007, 1, 31), 81, 80},
        {2008, QDate(2008, 1, 31), 83, 82},
        {2009, QDate(2009, 1, 31), 84, 83},
        {2010, QDate(2010, 1, 31), 84, 83},
        {2011, QDate(2011, 1, 31), 84, 83},
        {2012, QDate(2012, 1, 31), 82, 81},
        {2013, QDate(2013, 1, 31), 82, 81},
        {2014, QDate(2014, 1, 31), 73, 72},
        {2015, QDate(2015, 1, 31), 73, 72},
        {2016, QDate(2016, 1, 31), 81, 80},
        {2020, QDate(2020, 1, 31), 81, 80},
    };
    QList<std::pair<int, QString>> wartosci;
    for (int pole = 70; pole <= 90; ++pole)
        wartosci << std::pair{pole, QStringLiteral("%1,00").arg(pole)};
    // 2003, 2004 and 2005 have two cases each but need one declaration, so a header is added only
    // when the query finds none, which shows as an invalid QVariant.
    for (const Case& c : cases)
        if (!fx.session()
                 .scalar(QStringLiteral("SELECT 1 FROM \"f0027Y&D\" WHERE Rok = :r"),
                     {{QStringLiteral("r"), c.rok - 1}}, fx.firm())
                 .isValid())
            deklaracja(c.rok - 1, wartosci);
    // All declarations are stored before the first reading, so each reading must also pick its own
    // year among them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        SCOPED_TRACE(c.wyplata.toString(Qt::ISODate).toStdString());
        // Both limits are 10000, above any position's amount, so the same call suits years before
        // and after 2006 and nothing is left over for cash.
        const auto r = czytaj(c.rok, c.wyplata, zl(10000), zl(10000));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->NadplataZal, zl(c.nadplata));
        EXPECT_EQ(r->NadplataGot, Currency());
        EXPECT_EQ(r->Doplata, zl(c.doplata));
    }
}

TEST_F(Pit40ImportTest, OverpaymentIsSetOffUpToTheTaxAndTheRestPaidInCash)
{
    struct Case {
        const char* name;
        int rok;
        QString nadplata;
        QString doplata;
        double przyjety; // from 2006
        double podatek; // before 2006
        double zal, got, dop;
    };
    // The set-off and the cash add up to the overpayment: 500 against a limit of 300 gives 300 and
    // 200, 100 gives 100 and 0. The limit that does not apply to the year is 0 in each case, so
    // using the wrong one would set off nothing.
    const Case cases[] = {
        {"500 over a tax of 300", 2019, QStringLiteral("500,00"), {}, 300, 0, 300, 200, 0},
        {"100 under a tax of 300", 2019, QStringLiteral("100,00"), {}, 300, 0, 100, 0, 0},
        {"only an additional payment", 2019, {}, QStringLiteral("250,00"), 300, 0, 0, 0, 250},
        {"a point reads as a comma", 2019, QStringLiteral("500.00"), {}, 300, 0, 300, 200, 0},
        {"before 2006 over the row's tax", 2005, QStringLiteral("500,00"), {}, 0, 300, 300, 200, 0},
        {"before 2006 under the row's tax", 2005, QStringLiteral("100,00"), {}, 0, 300, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share their years, so the header and positions of the previous case must go
        // first or two declarations of 2018 would stand side by side.
        fx.session().execSql(QStringLiteral("DELETE FROM \"f0027Y&D\""), {}, fx.firm());
        fx.session().execSql(QStringLiteral("DELETE FROM \"f0028Y&D\""), {}, fx.firm());
        // Positions are looked up by the working year, though the declaration itself is stored
        // under the year before.
        const PozycjePit40 p = PozycjePit40Roku(c.rok);
        QList<std::pair<int, QString>> w;
        // An empty text adds no row at all, so the reading meets a missing position, which must
        // count as zero.
        if (!c.nadplata.isEmpty())
            w << std::pair{p.nadplata, c.nadplata};
        if (!c.doplata.isEmpty())
            w << std::pair{p.doplata, c.doplata};
        deklaracja(c.rok - 1, w);
        const auto r = czytaj(c.rok, QDate(c.rok, 1, 31), zl(c.przyjety), zl(c.podatek));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->NadplataZal, zl(c.zal));
        EXPECT_EQ(r->NadplataGot, zl(c.got));
        EXPECT_EQ(r->Doplata, zl(c.dop));
    }
}

// A stored value that is no amount stops the reading with a message naming
// the declaration, its number and the position; none of its amounts is taken.
TEST_F(Pit40ImportTest, AValueThatIsNoAmountIsRefusedByItsPosition)
{
    const PozycjePit40 p = PozycjePit40Roku(2019);
    const std::pair<const char*, int> bad[]
        = {{"abc", p.nadplata}, {"1,2,3", p.doplata}, {"12 zł", p.nadplata}, {"--5", p.doplata}};
    for (const auto& [text, pozycja] : bad) {
        SCOPED_TRACE(text);
        fx.session().execSql(QStringLiteral("DELETE FROM \"f0027Y&D\""), {}, fx.firm());
        fx.session().execSql(QStringLiteral("DELETE FROM \"f0028Y&D\""), {}, fx.firm());
        // The other position holds a good amount, so the error must come even when only one of the
        // two is unreadable.
        const int other = pozycja == p.nadplata ? p.doplata : p.nadplata;
        deklaracja(2018, {{other, QStringLiteral("100,00")}, {pozycja, QLatin1String(text)}});
        // The query needs no condition, as the deletes above leave this declaration's header as
        // the only one.
        const int numer = fx.session()
                              .scalar(QStringLiteral("SELECT ID FROM \"f0027Y&D\""), {}, fx.firm())
                              .toInt();
        try {
            czytaj(2019, QDate(2019, 1, 31), zl(300));
            // Reached only when nothing was thrown; without it a reading that accepts the value
            // would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const sys::Error& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Deklaracja PIT-40 za rok 2018 (nr %1), poz. %2: wartość „%3” nie "
                               "jest kwotą. Nie przeniesiono żadnej kwoty z tej deklaracji.")
                    .arg(numer)
                    .arg(pozycja)
                    .arg(QLatin1String(text)));
        }
    }
}

// Only a PIT-40 of the year before counts: the working year's own, and
// another declaration kind of the year before, are not read.
TEST_F(Pit40ImportTest, OnlyThePreviousYearsPit40)
{
    const PozycjePit40 p = PozycjePit40Roku(2019);
    deklaracja(2019, {{p.nadplata, QStringLiteral("500,00")}});
    // Type 4 instead of the default 5. Both declarations hold a readable 500,00, so picking either
    // by mistake would return a result.
    deklaracja(2018, {{p.nadplata, QStringLiteral("500,00")}}, 4);
    EXPECT_FALSE(czytaj(2019, QDate(2019, 1, 31), zl(300)));
}

// The editor's button on a January row: the declaration's amounts in the
// row and the net pay after them; without one, the box and zeros.
TEST(Pit40RowTest, TheRowTakesThePit40OrTellsThereIsNone)
{
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = 2019;
    c.miesiac = 1;
    c.wyplata = QDate(2019, 1, 31);
    c.brutto = Currency::fromInt(5000);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2010, 1, 1);
    c.pit40Import = true;
    // Finds the text after "key=" in the output lines. The equals sign is part of the match, so a
    // key that merely begins a longer one does not take its line.
    const auto value = [](const QStringList& lines, const QString& key) {
        for (const QString& l : lines)
            if (l.startsWith(key + QLatin1Char('=')))
                return l.mid(key.size() + 1);
        return QStringLiteral("<none>");
    };
    QStringList without;
    {
        // The inner scope destroys this firm before the second one is built; only its output lines
        // are kept for the comparison.
        test::PayrowFirm firm(c);
        without = firm.output(firm.compute());
    }
    EXPECT_TRUE(
        without.contains(QStringLiteral("komunikat=Brak deklaracji PIT-40 dla danego pracownika")));
    c.pit40Nadplata = Currency::fromInt(100);
    c.pit40Doplata = Currency::fromInt(40);
    test::PayrowFirm firm(c);
    const QStringList with = firm.output(firm.compute());
    EXPECT_FALSE(with.filter(QStringLiteral("komunikat=")).size());
    // The whole 100 fits in the row's tax, so no cash part remains, and 100 - 40 gives the 60 by
    // which the net pay differs below.
    EXPECT_EQ(value(with, QStringLiteral("Podat_pit40NadplataZal")).toDouble(), 100.0);
    EXPECT_EQ(value(with, QStringLiteral("Podat_pit40NadplataGot")).toDouble(), 0.0);
    EXPECT_EQ(value(with, QStringLiteral("Podat_Pit40Doplata")).toDouble(), 40.0);
    // The net pay grows by the overpayment and shrinks by the surcharge.
    EXPECT_NEAR(value(with, QStringLiteral("Wyplata")).toDouble()
            - value(without, QStringLiteral("Wyplata")).toDouble(),
        60.0, 0.001);
}

} // namespace
