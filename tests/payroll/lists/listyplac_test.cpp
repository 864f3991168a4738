/*
 * Checks the rules for a firm's monthly payroll lists: which issue dates are accepted, when a list
 * may change its approval, when it may be deleted, and how it is moved back a month. The tests
 * write lists, payroll rows and absences straight into the firm database and then ask the
 * functions for their answer. Refusals come back as message texts, and an empty result means
 * consent. For the move back, ListRollBack::Check names the obstacles, while Move shifts lists,
 * rows and absences as one unit and returns error lines if it fails.
 */
#include "payroll/lists/listyplac.h"

#include "platform/db/schema.h"
#include "tests/data/dm1_fixture.h"

#include <sqlite3.h>

namespace listytest {

// A firm with the year 2004 and payroll lists put in by each test; DM1 opens
// on demand.
class ListyTest : public dm1test::CatalogueTest {
protected:
    // The globals and the firm's year row agree on 2004. Tests that reach into 2003 add that year
    // themselves when they need it.
    ListyTest()
    {
        A_Rok = 2004;
        A_Miesiac = 3;
        addYear(2004);
    }

    void addYear(int rok) { addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", rok}}); }
    // Returns the key of the new list, by which a test can find it again after its month has
    // changed. Lists are open unless `zatwierdzona` is given.
    qint64 addList(int rok, int miesiac, const QDate& data, bool zatwierdzona = false)
    {
        return addFirmRow(QStringLiteral("f0012Y&D"),
            {{"Rok", rok}, {"Miesiac", miesiac}, {"DataWystawienia", data},
                {"NazwaListy", QStringLiteral("Podstawowa lista płatnicza")}, {"Podstawowa", 1},
                {"Zatwierdzona", zatwierdzona ? 1 : 0}});
    }
    // The absence belongs to a fixed employee, as the tests look just at the year and month it is
    // settled in.
    qint64 addAbsence(int rokRozliczenia, int miesiacRozLicz)
    {
        return addFirmRow(QStringLiteral("F0011Y&D"),
            {{"IDPracownika", 1}, {"RokRozliczenia", rokRozliczenia},
                {"MiesiacRozLicz", miesiacRozLicz}});
    }
    int count(const QString& sql, const QVariantMap& params = {})
    {
        return yd->scalar(sql, params, firm).toInt();
    }
    // Runs SQL on the firm database through a connection of its own, for
    // schema changes the program never makes.
    void rawSql(const char* sql)
    {
        sqlite3* handle = nullptr;
        // A failed ASSERT returns from this helper alone; the calling test goes on, marked as
        // failed.
        ASSERT_EQ(sqlite3_open(db::databasePath(firm).toUtf8().constData(), &handle), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        // The message stays null when the SQL succeeds, and sqlite3_free accepts that.
        sqlite3_free(message);
        sqlite3_close(handle);
    }
};

TEST_F(ListyTest, DateBoundsFollowTheListsOfOtherMonths)
{
    addList(2004, 1, QDate(2004, 2, 5));
    addList(2004, 2, QDate(2004, 3, 1));
    addList(2004, 3, QDate(2004, 4, 10)); // the March list issued on 10 April
    addList(2004, 4, QDate(2004, 5, 2)); // the list's own month counts for nothing
    addList(2004, 5, QDate(2004, 6, 7));
    addList(2004, 6, QDate(2004, 6, 30));
    addList(2003, 12, QDate(2004, 1, 9));

    // The March list of 10 April is later than 31 March, so it sets the lower bound. Of the later
    // lists, May's date of 7 June comes before June's 30 June and sets the upper one.
    const ListDateBounds april = ListDateBoundsFor(*yd, firm, 2004, 4);
    EXPECT_EQ(april.lower, QDate(2004, 4, 10));
    ASSERT_TRUE(april.upper.has_value());
    EXPECT_EQ(*april.upper, QDate(2004, 6, 7));

    const ListDateBounds january = ListDateBoundsFor(*yd, firm, 2004, 1);
    EXPECT_EQ(january.lower, QDate(2004, 1, 9)) << "December's list issued in January";
    EXPECT_EQ(january.upper, QDate(2004, 3, 1));

    // There is no November list, and June's date lies before 30 November, so the lower bound is
    // the last day of the month before. With no later list in the year there is no upper bound.
    const ListDateBounds december = ListDateBoundsFor(*yd, firm, 2004, 12);
    EXPECT_EQ(december.lower, QDate(2004, 11, 30));
    EXPECT_FALSE(december.upper.has_value());

    // `refusal` may be just a fragment, as the check looks for it inside the full message.
    struct Case {
        QDate date;
        const char* refusal; // nullptr: accepted
    };
    // Both bounds are themselves refused: 10 April fails and 11 April passes, 6 June passes and 7
    // June fails. The messages give the lower limit as the first accepted day, 11-04, but the
    // upper one as the bound itself, 07-06.
    const Case cases[] = {
        {QDate(), "Uwaga !!! Lista płac musi posiadać datę wystawienia."},
        {QDate(2004, 4, 10),
            "Uwaga !!! Data listy jest nie prawidłowa.\r\rData listy płatniczej powinna być "
            "większa od 11-04-2004 ."},
        {QDate(2004, 3, 31), "większa od 11-04-2004 ."},
        {QDate(2004, 4, 11), nullptr},
        {QDate(2004, 6, 6), nullptr},
        {QDate(2004, 6, 7),
            "Uwaga !!! Data listy jest nie prawidłowa.\r\rPoprawny data listy płatniczej powinna "
            "zawierać się w przedziale od 11-04-2004 do 07-06-2004."},
        {QDate(2005, 1, 1), "w przedziale"},
    };
    for (const Case& c : cases) {
        const QString refusal = ListDateRefusal(c.date, april);
        if (!c.refusal)
            EXPECT_TRUE(refusal.isEmpty()) << c.date.toString().toStdString();
        else
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal)))
                << c.date.toString().toStdString() << ": " << refusal.toStdString();
    }
}

// An open list may be approved when the nearest earlier list of the year is approved or there is
// none. An approved list may be opened again unless the next list is approved.
TEST_F(ListyTest, ApprovalRunsInMonthOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> lists; // month, approved
        int month;
        bool approved; // of the list judged (a new one when not among `lists`)
        bool permitted;
    };
    // The gap cases show that the nearest existing list counts and not the calendar month before:
    // March is judged by January when February has no list. For an approved list the earlier side
    // does not matter, so March may be opened again after an open January.
    const Case cases[] = {
        {"January alone", {{1, false}}, 1, false, true},
        {"after an approved month", {{1, true}, {2, false}}, 2, false, true},
        {"after an unapproved month", {{1, false}, {2, false}}, 2, false, false},
        {"approved before an approved month", {{1, true}, {2, true}, {3, true}}, 2, true, false},
        {"un-approving before an open month", {{1, true}, {2, true}, {3, false}}, 2, true, true},
        {"December, next side always", {{11, true}, {12, true}}, 12, true, true},
        {"December after an open month", {{11, false}, {12, false}}, 12, false, false},
        {"the year's first list is March", {{3, false}}, 3, false, true},
        {"a gap after an approved list", {{1, true}, {3, false}}, 3, false, true},
        {"a gap after an open list", {{1, false}, {3, false}}, 3, false, false},
        {"an approved list after an open one", {{1, false}, {3, true}}, 3, true, true},
        {"a new list after approved ones", {{1, true}, {2, true}}, 3, false, true},
        {"a new list after an open one", {{1, true}, {2, false}}, 3, false, false},
    };
    for (const Case& c : cases) {
        yd->execSql(QStringLiteral("DELETE FROM \"f0012Y&D\""), {}, firm);
        for (const auto& [m, approved] : c.lists)
            addList(2004, m, QDate(2004, m, 28), approved);
        // An open list of 2003 in a neighbouring month: month 1 when February is judged, month 2
        // when January is. It must not sway the answer for 2004.
        addList(2003, c.month == 1 ? 2 : c.month - 1, QDate(2003, 12, 1), false);
        // An existing catalogue is used again for the next case. Its table was loaded before the
        // SQL above changed the lists, hence the refresh.
        TDM1& dm = catalogue ? *catalogue : createCatalogue();
        dm.tblListy->refresh();
        // Moves off the first record, so that a search which does not come back to where it
        // started is noticed.
        dm.tblListy->last();
        const int before = dm.tblListy->recNo();
        EXPECT_EQ(ListApprovalPermission(*dm.tblListy, 2004, c.month, c.approved), c.permitted)
            << c.name;
        EXPECT_EQ(dm.tblListy->recNo(), before) << c.name << ": the position is kept";
    }
}

// Two obstacles are tested apart and together: a later list of the same year, and a payroll row in
// the month itself.
TEST_F(ListyTest, DeleteIsRefusedByALaterListOrAPayrollRowOfTheMonth)
{
    addList(2004, 2, QDate(2004, 3, 1));
    addList(2005, 6, QDate(2005, 7, 1)); // another year's later month does not count
    addPayrollRow("Kowalski", 2004, 3);
    addPayrollRow("Nowak", 2005, 2);
    // January 2004 has no payroll rows, so the February list alone causes this refusal.
    EXPECT_EQ(ListDeleteRefusal(*yd, firm, 2004, 1),
        QStringLiteral("Uwaga !!! Niemożna usunąć listy ponieważ istnieje lista z póżniejszego "
                       "miesiąca niż obecny. "));
    // No later list exists in 2004, so here the payroll row of March is the reason.
    EXPECT_EQ(ListDeleteRefusal(*yd, firm, 2004, 3),
        QStringLiteral(
            "Uwaga !!! Niemożna usunąć listy ponieważ były dokonywane wypłaty w tym miesiącu. "));
    // February is the last list of 2004, and the February payroll row belongs to 2005, so nothing
    // stands in the way.
    EXPECT_EQ(ListDeleteRefusal(*yd, firm, 2004, 2), QString());
    // Both obstacles apply, the June list and the February row, so the test checks only the
    // opening words and does not fix which message comes first.
    EXPECT_EQ(ListDeleteRefusal(*yd, firm, 2005, 2).left(9), QStringLiteral("Uwaga !!!"));
    EXPECT_EQ(ListDeleteRefusal(*yd, firm, 2005, 6), QString());
}

TEST_F(ListyTest, RollBackChecksNameEveryObstacle)
{
    // The list to be moved is described by `month` and `approved` and handed to ListRollBack as
    // such; `setUp` fills in just the target month. `failed` is the expected list of obstacles in
    // the order they are reported.
    struct Case {
        const char* name;
        int month;
        bool approved;
        std::function<void()> setUp;
        QStringList failed;
    };
    // January moves to December of the year before, so a missing year row for 2003 is an obstacle
    // of its own. With several obstacles at once each must be named, and the missing approval
    // comes last.
    const Case cases[] = {
        {"nothing in the way", 3, true, [] {}, {}},
        {"not approved", 3, false, [] {},
            {QStringLiteral(" - Cofana lista musi być zatwierdzona.")}},
        {"target month has a list, rows and absences", 3, true,
            [this] {
                addList(2004, 2, QDate(2004, 3, 1));
                addPayrollRow("Kowalski", 2004, 2);
                addAbsence(2004, 2);
            },
            {QStringLiteral(" - Lista w m-cu 2/2004 już istnieje."),
                QStringLiteral(" - W liście za m-c 2/2004 są naliczone etaty."),
                QStringLiteral(" - Istnieją nieobecności do rozliczenia w m-cu: 2/2004")}},
        {"January without the previous year", 1, true, [] {},
            {QStringLiteral(" - Brak roku 2003")}},
        {"January into a December in use", 1, false,
            [this] {
                addYear(2003);
                addList(2003, 12, QDate(2004, 1, 5));
                addPayrollRow("Kowalski", 2003, 12);
                addPayrollRow("Kowalski", 2004, 12); // the year matters, not the month alone
            },
            {QStringLiteral(" - Lista w m-cu 12/2003 już istnieje."),
                QStringLiteral(" - W liście za m-c 12/2003 są naliczone etaty."),
                QStringLiteral(" - Cofana lista musi być zatwierdzona.")}},
    };
    for (const Case& c : cases) {
        for (const char* table : {"f0012Y&D", "f0001Y&D", "F0011Y&D"})
            yd->execSql(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, firm);
        // Leaves 2004 as the one year, so that 2003 exists only in the case that adds it.
        yd->execSql(QStringLiteral("DELETE FROM \"f0008Y&D\" WHERE Rok <> 2004"), {}, firm);
        c.setUp();
        int steps = 0;
        const ListRollBack rollBack{2004, c.month, c.approved};
        EXPECT_EQ(rollBack.Check(*yd, firm, [&] { ++steps; }), c.failed) << c.name;
        // The callback runs five times whatever the outcome, so the checks do not stop at the
        // first obstacle.
        EXPECT_EQ(steps, 5) << c.name;
    }
}

// The February list, row and absence are there to show that data of other months stays put.
TEST_F(ListyTest, MoveBackShiftsListRowsAndAbsencesTogether)
{
    addYear(2003);
    const qint64 list = addList(2004, 1, QDate(2004, 1, 31), true);
    addList(2004, 2, QDate(2004, 2, 28), false);
    for (int i = 0; i < 3; ++i)
        addPayrollRow("Kowalski", 2004, 1);
    addPayrollRow("Nowak", 2004, 2);
    addAbsence(2004, 1);
    addAbsence(2004, 2);

    const ListRollBack rollBack{2004, 1, true};
    // One month back from 1/2004 crosses the year: 12/2003.
    EXPECT_EQ(rollBack.targetRok(), 2003);
    EXPECT_EQ(rollBack.targetMiesiac(), 12);
    ASSERT_EQ(rollBack.Check(*yd, firm), QStringList());
    int steps = 0;
    EXPECT_EQ(rollBack.Move(*yd, firm, [&] { ++steps; }), QStringList());
    // Three steps, matching the three tables that are shifted.
    EXPECT_EQ(steps, 3);
    // Year and month are folded into one number, 2003 * 100 + 12 = 200312, so a single query
    // checks both.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT Rok * 100 + Miesiac FROM \"f0012Y&D\" WHERE "
                                        "ID_KEY = :id"),
                    {{"id", list}}, firm)
                  .toInt(),
        200312);
    const QString rows
        = QStringLiteral("SELECT COUNT(*) FROM \"f0001Y&D\" WHERE Rok = :r AND Miesiac = :m");
    EXPECT_EQ(count(rows, {{"r", 2003}, {"m", 12}}), 3);
    EXPECT_EQ(count(rows, {{"r", 2004}, {"m", 2}}), 1);
    const QString absences = QStringLiteral(
        "SELECT COUNT(*) FROM \"F0011Y&D\" WHERE RokRozliczenia = :r AND MiesiacRozLicz = :m");
    EXPECT_EQ(count(absences, {{"r", 2003}, {"m", 12}}), 1);
    EXPECT_EQ(count(absences, {{"r", 2004}, {"m", 2}}), 1);
    // The heading names the month the list is taken from, not its target, and ends with an empty
    // line.
    EXPECT_EQ(rollBack.Header(),
        (QStringList{QStringLiteral("**************************************"),
            QStringLiteral("Operacja cofnięcia listy 1/2004"),
            QStringLiteral("**************************************"), QString()}));
}

// A list moved back keeps its issue date, so its rows stay in the Labour
// Fund month they counted in, but as rows of the month before. Hired out of
// work on 15.02.2018, a person owes no fund through January 2019: his
// February row of 2500.00 paid in March moved to January owes none, and its
// total loses the 61.25.
TEST_F(ListyTest, MovingBackBringsTheRowsLabourFundToTheirNewMonth)
{
    addList(2019, 2, QDate(2019, 3, 5), true);
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2019}, {"Data", QDate(2019, 1, 1)}, {"Kwota", 2250}});
    // The options are 31 zeros and a single '1', so index 31 is the one option set on the card.
    const qint64 person = addEmployee({.nazwisko = QStringLiteral("Nowak"),
        .more = {{"DataZatrudnienia", QDate(2018, 2, 15)},
            {"OpcjePerson", QString(31, QLatin1Char('0')) + QLatin1Char('1')}}});
    // The fund is 2.45 percent of 2500, which is 61.25. The total of 161.25 is that and 100 of
    // other contributions, so 100 must be left once the fund is gone.
    const qint64 row = addPayrollRow({.pracownik = int(person),
        .rok = 2019,
        .miesiac = 2,
        .more = {{"PrzychodZUS", 2500}, {"ZUSFPp", 2.45}, {"ZUSFP", 61.25}, {"SumaZUS", 161.25}}});

    EXPECT_EQ(ListRollBack({2019, 2, true}).Move(*yd, firm), QStringList());
    const auto stored = [&](const char* column) {
        return yd
            ->scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                         .arg(QLatin1String(column)),
                {{"id", row}}, firm)
            .toDouble();
    };
    EXPECT_EQ(stored("Miesiac"), 1);
    EXPECT_EQ(stored("ZUSFP"), 0);
    EXPECT_EQ(stored("SumaZUS"), 100);
}

// The trigger stops the update of the absences. Changes already made to the list or the payroll
// rows by then must be undone, which the three counts at the end confirm.
TEST_F(ListyTest, AFailingMoveLeavesEverythingWhereItWas)
{
    addList(2004, 3, QDate(2004, 3, 31), true);
    addPayrollRow("Kowalski", 2004, 3);
    addAbsence(2004, 3);
    rawSql("CREATE TRIGGER nieruszaj BEFORE UPDATE ON \"F0011Y&D\" BEGIN SELECT "
           "RAISE(ABORT, 'zablokowane'); END");

    const ListRollBack rollBack{2004, 3, true};
    const QStringList errors = rollBack.Move(*yd, firm);
    // A failure gives three lines: the step that failed, the database's message indented under it,
    // and an empty one.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(
        errors[0], QStringLiteral(" - Przesuwanie rozliczania nieobecności na miesiąc docelowy."));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("   "))) << errors[1].toStdString();
    EXPECT_TRUE(errors[1].contains(QStringLiteral("zablokowane"))) << errors[1].toStdString();
    EXPECT_EQ(errors[2], QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"f0012Y&D\" WHERE Miesiac = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"f0001Y&D\" WHERE Miesiac = 3")), 1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM \"F0011Y&D\" WHERE MiesiacRozLicz = 3")), 1);
}

// Move goes by year and month and not by a single list, so the open second list travels with the
// approved one.
TEST_F(ListyTest, AMonthWithTwoListsMovesBothAndRefusesToBeDeletedWhileItHasRows)
{
    addList(2004, 3, QDate(2004, 3, 31), true);
    addList(2004, 3, QDate(2004, 4, 2), false);
    addPayrollRow("Kowalski", 2004, 3);
    EXPECT_FALSE(ListDeleteRefusal(*yd, firm, 2004, 3).isEmpty());
    const ListRollBack rollBack{2004, 3, true};
    EXPECT_EQ(rollBack.Check(*yd, firm), QStringList());
    EXPECT_EQ(rollBack.Move(*yd, firm), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"f0012Y&D\" WHERE Miesiac = 2")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"f0001Y&D\" WHERE Miesiac = 2")), 1);
}

} // namespace listytest
