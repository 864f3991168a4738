/*
 * Checks the yearly leave card: how entitlement, leave taken and the balance are worked out for
 * each month, and how hours print as days. The fixture stores leave events, working days and
 * absences for the employee in Key_Person, so that global must be set before any of its helpers is
 * called. Activating the form then adds one record for the employee, which the tests read directly
 * and again through the prepared report. Several employees can be activated one after another on
 * the same form, and one that fails leaves a message behind while its record stays.
 */
#include "reports/cards/repurlopy.h"
#include "tests/reports/cardfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

namespace {

class LeaveCardTest : public test::CardTest {
protected:
    // The amounts are hours. In the first test a type 1 event in January brings the year's
    // entitlement, hours already used and hours left over from before, and a type 2 event adds
    // entitlement from its own month on.
    void event(int type, int month, qint64 due, qint64 used, qint64 late)
    {
        addFirmRow(QStringLiteral("f0018Y&D"),
            {{QStringLiteral("ID_Pracownika"), Key_Person}, {QStringLiteral("Rok"), A_Rok},
                {QStringLiteral("Typ"), type}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("H_Ilosc_Naleznego"), due},
                {QStringLiteral("H_Wykorzystany"), used}, {QStringLiteral("H_Zalegly"), late}});
    }
    // A working day of 8 hours.
    void day(const QDate& date, int type = 0)
    {
        // In these tests type 0 is a day worked and type 1 a day off, which uses up no leave even
        // inside a leave period.
        addFirmRow(QStringLiteral("f0007Y&D"),
            {{QStringLiteral("IDPracownika"), Key_Person},
                {QStringLiteral("TimeIn"), QDateTime(date, QTime(7, 30))},
                {QStringLiteral("TimeOut"), QDateTime(date, QTime(15, 0))},
                {QStringLiteral("TypDnia"), type}});
    }
    // The end date counts as a day of leave although its time is midnight: a leave from 6 May to 6
    // May takes 8 hours. Code 3 is ordinary leave.
    void leave(const QDate& from, const QDate& to, int code = 3)
    {
        addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), Key_Person},
                {QStringLiteral("TimeIn"), QDateTime(from, QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(to, QTime(0, 0))},
                {QStringLiteral("TypDnia"), code}});
    }
    // Gives 13 values: the twelve months in order, then the row's _All column, so one list
    // compares the whole line of the card.
    QList<qint64> months(TfrmRepUrlopy& card, const char* row)
    {
        QList<qint64> values;
        for (int m = 1; m <= 12; ++m)
            values << card.mmtPerson
                          .fieldByName(QStringLiteral("%1_%2").arg(QLatin1String(row)).arg(m))
                          .asInteger();
        values
            << card.mmtPerson.fieldByName(QLatin1String(row) + QStringLiteral("_All")).asInteger();
        return values;
    }
};

TEST_F(LeaveCardTest, TheBalanceTheLeaveUsedAndTheEntitlementStillDue)
{
    addFirmRow(QStringLiteral("F0004Y&D"),
        {{QStringLiteral("Id"), 7}, {QStringLiteral("NazwaGrupy"), QStringLiteral("Produkcja")}});
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"), .dzial = 7}));
    // Entitlement 160, used 16, carried over 40. With the 8 hours that July adds, the current
    // leave is 168 and the total 168 + 40 = 208.
    event(1, 1, 160, 16, 40);
    event(2, 7, 8, 0, 0);
    // Leave from Wednesday 13 March to Saturday 16 March: three working days
    // (7:30 to 15:00 counts 8 hours); the Saturday is a day off.
    for (int d = 13; d <= 16; ++d)
        day(QDate(2024, 3, d), d == 16 ? 1 : 0);
    leave(QDate(2024, 3, 13), QDate(2024, 3, 16));
    // Sickness is no leave; leave on short notice is.
    day(QDate(2024, 4, 2));
    // The day is a working day, so code 1 alone is what keeps April at 0.
    leave(QDate(2024, 4, 2), QDate(2024, 4, 2), 1);
    day(QDate(2024, 5, 6));
    leave(QDate(2024, 5, 6), QDate(2024, 5, 6), 20);
    TfrmRepUrlopy card;
    card.FormActivate();
    card.mmtPerson.first();
    EXPECT_EQ(card.Failures(), QStringList());
    EXPECT_EQ(card.mmtPerson.fieldByName(QStringLiteral("NazwiskoImie")).asString(),
        QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(card.mmtPerson.fieldByName(QStringLiteral("Dzial")).asString(),
        QStringLiteral("Produkcja"));
    EXPECT_EQ(card.mmtPerson.fieldByName(QStringLiteral("UrlopBiez")).asInteger(), 168);
    EXPECT_EQ(card.mmtPerson.fieldByName(QStringLiteral("Razem")).asInteger(), 208);
    // March has three days of 8 hours and May one. The total is 48 and not 32, because the 16
    // hours already used at the start count in it though they belong to no month's cell.
    EXPECT_EQ(months(card, "Wykorzyst"), (QList<qint64>{0, 0, 24, 0, 8, 0, 0, 0, 0, 0, 0, 0, 48}));
    // The running total starts at the 16 hours brought in: 16 + 24 = 40 from March, 40 + 8 = 48
    // from May.
    EXPECT_EQ(months(card, "Wyk_nara"),
        (QList<qint64>{16, 16, 40, 40, 48, 48, 48, 48, 48, 48, 48, 48, 48}));
    // What remains after each month: 160 + 40 - 16 = 184, less 24 in March is 160, less 8 in May
    // is 152, and July's extra 8 bring it back to 160. The _All column repeats the December value.
    EXPECT_EQ(months(card, "Nalezny"),
        (QList<qint64>{184, 184, 160, 160, 152, 152, 160, 160, 160, 160, 160, 160, 160}));
    const report::Document doc = card.QuickRep1.prepare();
    // Stored in hours, printed in days of eight: 168 is 21 days and 208 is 26. The monthly cells
    // print their days in an item of their own, so 184 hours give "23".
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlUrlopBiez")), QStringList{"21 dn. 0 godz."});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlRazem")), QStringList{"26 dn. 0 godz."});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNalezny_1_dni")), QStringList{"23"});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlWykorzyst_3_dni")), QStringList{"3"});
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Wyk. narastaj."))) << text.toStdString();
    savePage(doc, QStringLiteral("karta-urlopowa.png"));
}

TEST_F(LeaveCardTest, AFailedCardIsKeptAndReported)
{
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    // Each number fits a signed 32-bit integer, but entitlement plus carried over leave is
    // 4,000,000,000, beyond its limit of 2,147,483,647. That raises the range error expected
    // below.
    event(1, 1, 2000000000, 0, 2000000000);
    TfrmRepUrlopy card;
    card.FormActivate();
    Key_Person = int(addEmployee({.nazwisko = QStringLiteral("Lis")}));
    event(1, 1, 80, 0, 0);
    // The same form is activated again without being closed, so the second employee is added after
    // the failed one and both are printed in that order.
    card.FormActivate();
    EXPECT_EQ(card.Failures(),
        QStringList{QStringLiteral("Nowak Jan: Przekroczenie zakresu [Kartoteka urlopowa]")});
    EXPECT_EQ(card.mmtPerson.recordCount(), 2);
    const report::Document doc = card.QuickRep1.prepare();
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNazwiskoImie")),
        (QStringList{QStringLiteral("Nowak Jan"), QStringLiteral("Lis Jan")}));
}

TEST(LeaveCardText, HoursPrintAsDaysOfEightAndHours)
{
    EXPECT_EQ(TfrmRepUrlopy::DaysAndHours(200), QStringLiteral("25 dn. 0 godz."));
    EXPECT_EQ(TfrmRepUrlopy::DaysAndHours(13), QStringLiteral("1 dn. 5 godz."));
    // Division goes toward zero and both parts keep the sign: -12 is -1 day and -4 hours, not -2
    // days and 4 hours.
    EXPECT_EQ(TfrmRepUrlopy::DaysAndHours(-12), QStringLiteral("-1 dn. -4 godz."));
}

} // namespace
