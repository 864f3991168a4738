/*
 * Checks the leave arithmetic, the dialog that adds or edits a leave event, and the employee
 * card's tab that lists those events. The arithmetic tests call plain functions. The dialog tests
 * insert rows into f0018Y&D, open a dataset filtered to one employee and year, and hand over a
 * script that works the dialog while it is open. Results are then read back by SQL, past the
 * dataset. The order matters: the working year is part of the filter text, so it and the rows must
 * be in place before the list is opened. The last test reaches the same dialog through the card
 * and uses the card's own fixture.
 */
#include "hr/absences/dlgurlopy.h"

#include "common/globvar.h"
#include "data/reopen.h"
#include "hr/personrecord.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "tests/data/dm1_fixture.h"
#include "tests/hr/cardfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

using ui::ModalResult;

// The expected texts contain Polish letters, so the literals are decoded as UTF-8; a Latin-1
// conversion would turn each such letter into two wrong ones.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// A day is eight hours, and both parts carry the sign of the total. -66 gives -8 days and -2
// hours, where rounding down would give -9 days and 6 hours.
TEST(LeaveRules, HoursShowAsDaysAndHoursTruncatedTowardZero)
{
    struct Case {
        int hours;
        int days, rest;
        const char* shown;
    };
    const Case cases[] = {
        {208, 26, 0, "26 dn. 0 godz."},
        {28, 3, 4, "3 dn. 4 godz."},
        {-20, -2, -4, "-2 dn. -4 godz."},
        {-66, -8, -2, "-8 dn. -2 godz."},
        {-104, -13, 0, "-13 dn. 0 godz."},
        {0, 0, 0, "0 dn. 0 godz."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leave::split(c.hours), (leave::DaysHours{c.days, c.rest})) << c.hours;
        EXPECT_EQ(leave::hoursText(c.hours), text(c.shown));
    }
}

// The count is days times eight plus hours: 3 and 4 give 28, -8 and -2 give -66. Blanks around a
// number are ignored and an empty box counts as zero.
TEST(LeaveRules, TypedDaysAndHoursBecomeOneCountAndLettersAreRefused)
{
    EXPECT_EQ(leave::joinTyped(QStringLiteral("3"), QStringLiteral("4")), 28);
    EXPECT_EQ(leave::joinTyped(QStringLiteral(" 26 "), QString()), 208);
    EXPECT_EQ(leave::joinTyped(QStringLiteral("-8"), QStringLiteral("-2")), -66);
    EXPECT_EQ(leave::joinTyped(QString(), QStringLiteral("12")), 12)
        << "hours as typed, not folded";
    // One bad box refuses the whole pair instead of using the digits before the letter. Hours are
    // whole numbers, so "1,5" is refused too.
    EXPECT_THROW(leave::joinTyped(QStringLiteral("3a"), QStringLiteral("4")), sys::FormatError);
    EXPECT_THROW(leave::joinTyped(QStringLiteral("3"), QStringLiteral("1,5")), sys::FormatError);
}

// The due amount moves by one day of 8 hours but stops one day away from zero, on the side that
// belongs to the kind of event.
TEST(LeaveRules, SpinsKeepTheirBounds)
{
    struct Case {
        int kind, hours, down, up;
    };
    // 12 down would be 4 and is raised to 8, and even 0 down gives 8. For a termination the
    // directions mirror: "down" brings the amount nearer to zero, so -12 stops at -8, and "up"
    // takes it further away, to -20.
    const Case cases[] = {
        {leave::KindOpening, 12, 8, 20},
        {leave::KindOpening, 8, 8, 16},
        {leave::KindAdded, 24, 16, 32},
        {leave::KindAdded, 0, 8, 8},
        {leave::KindTermination, -12, -8, -20},
        {leave::KindTermination, -8, -8, -16},
        {leave::KindTermination, -104, -96, -112},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leave::dueSpinDown(c.kind, c.hours), c.down) << c.kind << " " << c.hours;
        EXPECT_EQ(leave::dueSpinUp(c.kind, c.hours), c.up) << c.kind << " " << c.hours;
    }
    // Months stop at the ends of the year and do not wrap round: one step up from December is
    // still December.
    EXPECT_EQ(leave::stepMonth(12, 1), 12);
    EXPECT_EQ(leave::stepMonth(1, -1), 1);
    EXPECT_EQ(leave::stepMonth(6, -1), 5);
}

// The amount is the opening balance times the months left after the leaving month, divided by
// twelve and negated: 208 * (12 - 3) / 12 = 156, so March gives -156. Fractions are cut toward
// zero, and leaving in December takes nothing away.
TEST(LeaveRules, TerminationTakesAwayTheMonthsAfterLeaving)
{
    EXPECT_EQ(leave::terminationDue(208, 6), -104);
    EXPECT_EQ(leave::terminationDue(208, 3), -156);
    EXPECT_EQ(leave::terminationDue(160, 7), -66) << "66.67 hours truncated";
    EXPECT_EQ(leave::terminationDue(208, 12), 0);
    EXPECT_EQ(leave::kindName(3), text("Zwolnienie pracownika"));
    // A number outside the known kinds gives an empty name and no error.
    EXPECT_EQ(leave::kindName(4), QString());
}

// One employee's leave events of the working year 2004, listed as the card
// lists them, and the dialog run over them.
class LeaveDialogTest : public dm1test::CatalogueTest {
protected:
    // The filter in openEvents reads the year, and the dialog starts a termination in the month
    // set here. The second employee gives the filter something to leave out.
    LeaveDialogTest()
    {
        A_Rok = 2004;
        A_Miesiac = 6;
        employee = addEmployee({QStringLiteral("Kowalski")});
        other = addEmployee({QStringLiteral("Nowak")});
    }

    // The data source was built on a plain pointer to the dataset, so it goes first.
    ~LeaveDialogTest() override
    {
        source.reset();
        events.reset();
    }

    // Writes straight to the table and not through the dialog. Call it before the list is opened,
    // or drop the list afterwards as the termination test does, so that the list is read with the
    // row in it.
    void addEvent(qint64 who, int rok, int typ, int miesiac, int nalezny)
    {
        addFirmRow(QStringLiteral("f0018Y&D"),
            {{QStringLiteral("ID_Pracownika"), who}, {QStringLiteral("Rok"), rok},
                {QStringLiteral("Typ"), typ}, {QStringLiteral("Miesiac"), miesiac},
                {QStringLiteral("H_Ilosc_Naleznego"), nalezny},
                {QStringLiteral("H_Wykorzystany"), 0}, {QStringLiteral("H_Zalegly"), 0}});
    }

    // The filter is fixed text made from the employee and the year at the time of the call. A
    // later change of A_Rok has no effect on an open list; it has to be opened again.
    void openEvents()
    {
        events = std::make_unique<db::TableDataset>(QStringLiteral("tblWydaUrlop"));
        events->setSession(yd.get());
        events->setTableName(QStringLiteral("f0018Y&D"));
        events->setIndexName(QStringLiteral("idxPracownikRok"));
        events->setFilter(
            QStringLiteral("(ID_Pracownika = %1) AND (Rok = %2)").arg(employee).arg(A_Rok));
        events->setFiltered(true);
        ReopenOnFolder(*events, FirmDbPath);
        source = std::make_unique<db::DataSource>(events.get());
    }

    using Script = std::function<void(TfrmDlgUrlopy&)>;

    // Adds (or edits the current event) through the dialog driven by `script`.
    ModalResult run(bool add, int openingHours, const Script& script)
    {
        // The list is opened as late as possible so that it includes the rows a test has added. A
        // second run in the same test reuses it and finds what the first run stored.
        if (!events)
            openEvents();
        test::ModalDriver driver;
        // The script has to be registered before the dialog is shown, because the Show call
        // returns only after the dialog has closed.
        driver.expect<TfrmDlgUrlopy>(script);
        auto dialog = ui::makeForm<TfrmDlgUrlopy>();
        dialog->OpeningHours = openingHours;
        // A new event needs to be told its owner, while an edit works on the current record of the
        // source.
        return add ? dialog->ShowAddEvent(source.get(), employee)
                   : dialog->ShowEditEvent(source.get());
    }

    // Counts the rows of the whole table, whatever their employee or year, so a stray row is
    // noticed even if the filter would hide it.
    int storedCount()
    {
        return yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0018Y&D\""), {}, firm).toInt();
    }
    // The field name is put into the text because SQL cannot bind a column name; the values are
    // bound. The tests keep at most one event of a kind per employee and year, so the answer is
    // unambiguous.
    QVariant stored(const QString& field, int typ)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"f0018Y&D\" WHERE Typ = :t "
                                         "AND ID_Pracownika = :p AND Rok = :r")
                              .arg(field),
            {{QStringLiteral("t"), typ}, {QStringLiteral("p"), employee},
                {QStringLiteral("r"), A_Rok}},
            firm);
    }

    static QStringList items(const TfrmDlgUrlopy& f) { return f.cbTyp->items(); }
    // Qt emits activated only for a choice made by the user, so it is emitted by hand here. The
    // index is the position in the list offered, not the number of the kind: with two kinds
    // offered, 0 is the addition and 1 the termination.
    static void choose(TfrmDlgUrlopy& f, int index)
    {
        f.cbTyp->setCurrentIndex(index);
        emit f.cbTyp->activated(index);
    }
    // The focus does not leave the edit here, so editingFinished is emitted by hand to make the
    // dialog take over the text.
    static void type(QLineEdit* edit, const QString& value)
    {
        edit->selectAll();
        test::typeText(edit, value);
        emit edit->editingFinished();
    }
    static QStringList shown(QLineEdit* days, QLineEdit* hours)
    {
        return {days->text(), hours->text()};
    }

    qint64 employee = 0;
    qint64 other = 0;
    std::unique_ptr<db::TableDataset> events;
    std::unique_ptr<db::DataSource> source;
};

TEST_F(LeaveDialogTest, FirstEventOfTheYearIsTheOpeningBalanceInJanuary)
{
    // Another employee's and another year's events do not make this year's list.
    addEvent(other, 2004, 1, 1, 160);
    addEvent(employee, 2003, 1, 1, 160);
    // -1 means that there is no opening balance; the card passes the same value for an empty list.
    // With nothing listed for 2004, the dialog offers just the opening kind and fixes the month at
    // 1.
    const ModalResult result = run(true, -1, [&](TfrmDlgUrlopy& f) {
        EXPECT_TRUE(f.openingOnly());
        EXPECT_EQ(items(f), QStringList{text("Bilans otwarcia")});
        EXPECT_EQ(f.cbTyp->currentText(), text("Bilans otwarcia"));
        EXPECT_EQ(f.dbeMiesiac->text(), QStringLiteral("1"));
        EXPECT_FALSE(f.dbeMiesiac->isEnabled());
        EXPECT_FALSE(f.spbMiesiacUp->isEnabled());
        EXPECT_TRUE(f.edWykorzystany_D->isEnabled());
        EXPECT_TRUE(f.edZalegly_H->isEnabled());
        type(f.dbeNalezny_D, QStringLiteral("26"));
        type(f.edWykorzystany_D, QStringLiteral("3"));
        type(f.edWykorzystany_H, QStringLiteral("4"));
        EXPECT_EQ(shown(f.edWykorzystany_D, f.edWykorzystany_H),
            (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
        type(f.edZalegly_H, QStringLiteral("12"));
        EXPECT_EQ(shown(f.edZalegly_D, f.edZalegly_H),
            (QStringList{QStringLiteral("1"), QStringLiteral("4")}))
            << "12 typed hours are shown again as 1 day and 4 hours";
        test::keepScreenshot(&f, QStringLiteral("dlgurlopy_opening"));
        f.bbnOK->click();
    });
    EXPECT_EQ(result, ModalResult::OK);
    EXPECT_EQ(stored(QStringLiteral("Miesiac"), 1).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("Rok"), 1).toInt(), 2004);
    // The amounts are stored in hours: 26 days are 208, 3 days and 4 hours are 28, and the 12
    // typed as hours stay 12 although they are shown folded.
    EXPECT_EQ(stored(QStringLiteral("H_Ilosc_Naleznego"), 1).toInt(), 208);
    EXPECT_EQ(stored(QStringLiteral("H_Wykorzystany"), 1).toInt(), 28);
    EXPECT_EQ(stored(QStringLiteral("H_Zalegly"), 1).toInt(), 12);
}

TEST_F(LeaveDialogTest, TerminationFollowsTheMonthAndTheOpeningBalance)
{
    struct Case {
        int opening;
        int startMonth;
        int monthSteps; // + up, - down
        int month;
        int due;
        QStringList shown;
    };
    // The last two rows click past the end of the year: 11 plus three steps stops at 12, and 2
    // minus four stops at 1. January leaves eleven months, 160 * 11 / 12 = 146.67, cut to -146,
    // shown as -18 days and -2 hours.
    const Case cases[] = {
        {208, 6, 0, 6, -104, {QStringLiteral("-13"), QStringLiteral("0")}},
        {208, 6, -3, 3, -156, {QStringLiteral("-19"), QStringLiteral("-4")}},
        {160, 6, 1, 7, -66, {QStringLiteral("-8"), QStringLiteral("-2")}},
        {160, 11, 3, 12, 0, {QStringLiteral("0"), QStringLiteral("0")}},
        {160, 2, -4, 1, -146, {QStringLiteral("-18"), QStringLiteral("-2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opening << " " << c.month);
        // The termination stored by the previous case has to go, or the checks by kind 3 below
        // could read the old row.
        yd->execSql(QStringLiteral("DELETE FROM \"f0018Y&D\""), {}, firm);
        addEvent(employee, 2004, 1, 1, c.opening);
        // run opens a list only when there is none, so dropping this one makes it read the rows
        // just inserted.
        events.reset();
        A_Miesiac = c.startMonth;
        run(true, c.opening, [&](TfrmDlgUrlopy& f) {
            EXPECT_FALSE(f.openingOnly());
            EXPECT_EQ(
                items(f), (QStringList{text("Dodanie dni urlopu"), text("Zwolnienie pracownika")}));
            EXPECT_EQ(f.cbTyp->currentIndex(), -1) << "no kind chosen yet";
            EXPECT_TRUE(f.dbeMiesiac->isEnabled());
            EXPECT_FALSE(f.edWykorzystany_D->isEnabled());
            EXPECT_FALSE(f.edZalegly_H->isEnabled());
            // Choosing the kind already fills in the amount for the starting month, which the case
            // with no steps checks; each click on the month then works it out again.
            choose(f, 1);
            for (int i = 0; i < std::abs(c.monthSteps); ++i)
                (c.monthSteps > 0 ? f.spbMiesiacUp : f.spbMiesiacDown)->click();
            EXPECT_EQ(f.dbeMiesiac->text(), QString::number(c.month));
            EXPECT_EQ(shown(f.dbeNalezny_D, f.dbeNalezny_H), c.shown);
            f.bbnOK->click();
        });
        EXPECT_EQ(stored(QStringLiteral("Miesiac"), 3).toInt(), c.month);
        EXPECT_EQ(stored(QStringLiteral("H_Ilosc_Naleznego"), 3).toInt(), c.due);
    }
}

TEST_F(LeaveDialogTest, WithoutAnOpeningBalanceTheTerminationKeepsItsAmount)
{
    // An addition of kind 2 is enough for the list not to be empty, so the dialog offers the
    // termination although no opening balance exists.
    addEvent(employee, 2004, 2, 3, 16);
    run(true, -1, [&](TfrmDlgUrlopy& f) {
        choose(f, 1);
        f.spbMiesiacUp->click();
        EXPECT_EQ(shown(f.dbeNalezny_D, f.dbeNalezny_H),
            (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        f.bbnOK->click();
    });
    // The boxes show 0 and 0, but the stored amount is null, not zero. The month check below
    // proves that the row itself was written.
    EXPECT_TRUE(stored(QStringLiteral("H_Ilosc_Naleznego"), 3).isNull());
    EXPECT_EQ(stored(QStringLiteral("Miesiac"), 3).toInt(), 7);
}

TEST_F(LeaveDialogTest, DaysSpinOfTheAmountDue)
{
    addEvent(employee, 2004, 1, 1, 208);
    run(true, 208, [&](TfrmDlgUrlopy& f) {
        choose(f, 0);
        type(f.dbeNalezny_H, QStringLiteral("12"));
        f.spbNaleznyDown->click();
        EXPECT_EQ(shown(f.dbeNalezny_D, f.dbeNalezny_H),
            (QStringList{QStringLiteral("1"), QStringLiteral("0")}))
            << "down from 12 hours gives 8, not 4";
        // Already at one day, a further step down changes nothing. The two steps up then make 8 +
        // 8 + 8 = 24 hours.
        f.spbNaleznyDown->click();
        EXPECT_EQ(f.dbeNalezny_D->text(), QStringLiteral("1"));
        f.spbNaleznyUp->click();
        f.spbNaleznyUp->click();
        f.bbnOK->click();
    });
    EXPECT_EQ(stored(QStringLiteral("H_Ilosc_Naleznego"), 2).toInt(), 24);

    run(true, 208, [&](TfrmDlgUrlopy& f) {
        choose(f, 1); // June: -104
        f.spbNaleznyUp->click();
        EXPECT_EQ(f.dbeNalezny_D->text(), QStringLiteral("-14"));
        // The step up left -112. Thirteen clicks bring it to -8 and the other seven have no
        // effect.
        for (int i = 0; i < 20; ++i)
            f.spbNaleznyDown->click();
        EXPECT_EQ(f.dbeNalezny_D->text(), QStringLiteral("-1")) << "never above minus one day";
        f.bbnOK->click();
    });
    EXPECT_EQ(stored(QStringLiteral("H_Ilosc_Naleznego"), 3).toInt(), -8);
}

TEST_F(LeaveDialogTest, LettersKeepTheCountAndAreReported)
{
    addEvent(employee, 2004, 1, 1, 208);
    openEvents();
    run(false, 208, [&](TfrmDlgUrlopy& f) {
        EXPECT_TRUE(f.openingOnly());
        {
            test::MessageResponder messages;
            // The message is announced before the typing because the box appears while
            // editingFinished is being handled.
            messages.expect(text("'2x' nie jest poprawną liczbą całkowitą"));
            type(f.dbeNalezny_D, QStringLiteral("2x"));
        }
        EXPECT_EQ(shown(f.dbeNalezny_D, f.dbeNalezny_H),
            (QStringList{QStringLiteral("26"), QStringLiteral("0")}));
        // Typed but not yet left: OK refuses it, reports it and stays open.
        f.dbeNalezny_H->setText(QStringLiteral("abc"));
        // QLineEdit::setText clears the modified flag, so it is set again to make the text look
        // typed by the user.
        f.dbeNalezny_H->setModified(true);
        {
            test::MessageResponder messages;
            messages.expect(text("'abc' nie jest poprawną liczbą całkowitą"));
            f.bbnOK->click();
        }
        EXPECT_EQ(f.modalResult(), ModalResult::None);
        type(f.dbeNalezny_H, QStringLiteral("4"));
        f.bbnOK->click();
    });
    // The 26 days survived both refusals, and with the 4 hours typed last they make 208 + 4 = 212.
    EXPECT_EQ(stored(QStringLiteral("H_Ilosc_Naleznego"), 1).toInt(), 212);
}

TEST_F(LeaveDialogTest, AnEventWithoutAKindIsRefused)
{
    addEvent(employee, 2004, 1, 1, 208);
    const ModalResult result = run(true, 208, [&](TfrmDlgUrlopy& f) {
        {
            test::MessageResponder messages;
            messages.expect(text("Proszę wybrać rodzaj zdarzenia."));
            f.bbnOK->click();
        }
        // No result yet means that the dialog is still open after the refusal, so the script has
        // to close it itself.
        EXPECT_EQ(f.modalResult(), ModalResult::None);
        test::keepScreenshot(&f, QStringLiteral("dlgurlopy_event"));
        f.bbnAnuluj->click();
    });
    EXPECT_EQ(result, ModalResult::Cancel);
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(LeaveDialogTest, LeavingWithoutConfirmingLeavesNoPendingEvent)
{
    addEvent(employee, 2004, 1, 1, 208);
    // The Cancel button, the Escape key and closing the window must all end the same way, for an
    // addition as well as for an edit.
    const std::function<void(TfrmDlgUrlopy&)> ways[] = {
        [](TfrmDlgUrlopy& f) { f.bbnAnuluj->click(); },
        [](TfrmDlgUrlopy& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](TfrmDlgUrlopy& f) { f.close(); },
    };
    for (const auto& leaveDialog : ways) {
        for (const bool add : {true, false}) {
            openEvents();
            const ModalResult result = run(add, 208, [&](TfrmDlgUrlopy& f) {
                if (add)
                    choose(f, 0);
                type(f.dbeNalezny_D, QStringLiteral("30"));
                leaveDialog(f);
            });
            EXPECT_EQ(result, ModalResult::Cancel);
            // A record left in insert or edit state could still be posted by a later move in the
            // list. The stored 208 shows that the 30 typed days, 240 hours, went nowhere.
            EXPECT_FALSE(events->isEditing());
            EXPECT_EQ(events->recordCount(), 1);
            EXPECT_EQ(storedCount(), 1);
            EXPECT_EQ(stored(QStringLiteral("H_Ilosc_Naleznego"), 1).toInt(), 208);
        }
    }
}

// The card's "Urlopy" tab over the dialog: the list of the working year,
// add by double click on an empty list, edit, and delete after the question.
using LeaveTabTest = cardtest::CardTest;

TEST_F(LeaveTabTest, TabListsAddsEditsAndDeletesTheYearsEvents)
{
    A_Rok = 2004;
    A_Miesiac = 6;
    const qint64 kowalski = addEmployee({.nazwisko = text("Kowalski"),
        .more = {{QStringLiteral("OpcjePerson"), NewOpcjePerson()}}});
    // An event of the previous year; the card has to keep it out of its list.
    addFirmRow(QStringLiteral("f0018Y&D"),
        {{QStringLiteral("ID_Pracownika"), kowalski}, {QStringLiteral("Rok"), 2003},
            {QStringLiteral("Typ"), 1}, {QStringLiteral("Miesiac"), 1},
            {QStringLiteral("H_Ilosc_Naleznego"), 160}});
    open();
    selectInRegister(kowalski);
    auto leaveRows
        = [&] { return count(QStringLiteral("f0018Y&D"), QStringLiteral("Rok = 2004")); };
    // Reads the texts of the current row, so the list must be put on the wanted event first.
    auto shownRow = [](TfrmEditPerson& f) {
        QStringList row;
        for (const char* name : {"Rodzaj", "Ilosc_Naleznego", "Wykorzystany", "Zalegly"})
            row << f.tblWydaUrlop->fieldByName(QLatin1String(name)).asString();
        return row;
    };
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsUrlopy);
        EXPECT_EQ(f.tblWydaUrlop->recordCount(), 0) << "only the working year";
        EXPECT_FALSE(f.btnEdycjaUrlop->isEnabled());
        EXPECT_FALSE(f.btnUsunUrlop->isEnabled());

        test::ModalDriver dialogs;
        dialogs.expect<TfrmDlgUrlopy>([](TfrmDlgUrlopy& d) {
            EXPECT_TRUE(d.openingOnly());
            EXPECT_EQ(d.OpeningHours, -1);
            d.dbeNalezny_D->setText(QStringLiteral("26"));
            d.dbeNalezny_D->setModified(true);
            d.bbnOK->click();
        });
        // With nothing in the list a double click adds an event; further down, with the list on a
        // row, the same call edits that row.
        f.DBGrid1DblClick();
        EXPECT_TRUE(f.btnEdycjaUrlop->isEnabled());
        EXPECT_TRUE(f.btnUsunUrlop->isEnabled());

        dialogs.expect<TfrmDlgUrlopy>([](TfrmDlgUrlopy& d) {
            EXPECT_FALSE(d.openingOnly());
            // The card took the 26 days just stored as the opening balance, 26 * 8 = 208, which
            // gives the termination in June its -104 hours.
            EXPECT_EQ(d.OpeningHours, 208);
            d.cbTyp->setCurrentIndex(1);
            emit d.cbTyp->activated(1);
            d.bbnOK->click();
        });
        f.btnDodajUrlop->click();
        EXPECT_EQ(f.tblWydaUrlop->recordCount(), 2);
        EXPECT_TRUE(f.tblWydaUrlop->locate(QStringLiteral("Typ"), leave::KindTermination));
        EXPECT_EQ(shownRow(f),
            (QStringList{text("Zwolnienie pracownika"), text("-13 dn. 0 godz."),
                text("0 dn. 0 godz."), text("0 dn. 0 godz.")}));

        // Editing the opening balance keeps the list on it and offers only its kind.
        EXPECT_TRUE(f.tblWydaUrlop->locate(QStringLiteral("Typ"), leave::KindOpening));
        dialogs.expect<TfrmDlgUrlopy>([](TfrmDlgUrlopy& d) {
            EXPECT_TRUE(d.openingOnly());
            d.dbeNalezny_H->setText(QStringLiteral("4"));
            d.dbeNalezny_H->setModified(true);
            d.bbnOK->click();
        });
        f.DBGrid1DblClick();
        EXPECT_EQ(shownRow(f).at(1), text("26 dn. 4 godz."));

        {
            test::MessageResponder messages;
            messages.expect(text("Czy na pewno chcesz skasować tą pozycję ?"), ui::MsgButton::No);
            f.btnUsunUrlop->click();
        }
        // Counted in the table while the card is still open: the events are stored by the dialog
        // and the delete button, without waiting for the card's own OK.
        EXPECT_EQ(leaveRows(), 2);
        {
            test::MessageResponder messages;
            messages.expect(text("Czy na pewno chcesz skasować tą pozycję ?"), ui::MsgButton::Yes);
            f.btnUsunUrlop->click();
        }
        EXPECT_EQ(leaveRows(), 1);
        // The list stood on the opening balance when the delete was confirmed, so the termination
        // is the row that remains.
        EXPECT_EQ(count(QStringLiteral("f0018Y&D"), QStringLiteral("Typ = 3")), 1);
        test::keepScreenshot(&f, QStringLiteral("editperson_urlopy"));
        return ModalResult::Cancel;
    });
}

} // namespace
