/*
 * Drives the modal window that chooses the working year, and the year wizard opened from it, then
 * checks A_Rok, StopStartup and the firm and dictionary tables. Apart from the wizard test, which
 * needs several scripts, the tests go through runChooser, directly or by deleteYear. A script puts
 * chooser.tblRok on a year and then presses a button or menu entry, because these act on the
 * current row. DM1 has datasets of its own, which tests refresh after adding rows and which must
 * follow the chosen year.
 */
#include "payroll/forms/getrok.h"

#include "calendar/calendarchart.h"
#include "calendar/calendarpattern.h"
#include "calendar/personcalendar.h"
#include "payroll/forms/edrok.h"
#include "platform/sys/clock.h"

#include "common/globvar.h"
#include "tests/years/years_fixture.h"

#include <gtest/gtest.h>

namespace {

using ui::MsgButton;
using yearstest::YearsTest;

const QString mustChoose = QStringLiteral("Musi zostać wybrany rok obrachunkowy.");

// The catalogue brings the years 2003 and 2004; a test that needs others adds them itself.
class GetRokTest : public YearsTest {
protected:
    GetRokTest() { createCatalogue(); }

    // Shows the chooser modally with the script driving it.
    template <class Script> ui::ModalResult runChooser(bool mustChooseYear, Script script)
    {
        // Registered before showModal, which returns only after the script has closed the window.
        test::ModalDriver driver;
        driver.expect<TfrmGetRok>(script);
        ui::FormPtr<TfrmGetRok> chooser = ui::makeForm<TfrmGetRok>();
        frmGetRok = chooser.get();
        // Has to be set before the window is shown: with a demanded choice, StopStartup is already
        // true when the script begins.
        chooser->MustChooseYear = mustChooseYear;
        const ui::ModalResult result = chooser->showModal();
        // Shows that the script was used, so a chooser that never opened can't pass unnoticed.
        EXPECT_EQ(driver.pending(), 0);
        return result;
    }

    // The chooser on `year` with Delete pressed and the question answered.
    void deleteYear(int year, test::MessageResponder& responder)
    {
        // The responder comes from the caller, which has queued the expected messages and may look
        // at the shown ones afterwards.
        runChooser(false, [year](TfrmGetRok& chooser) {
            ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), year));
            chooser.btnUsun->click();
            // Deleting, done or refused, leaves the chooser open, so the script closes it. No
            // choice is demanded here, so closing brings no question.
            chooser.miZamknij->trigger();
        });
        EXPECT_EQ(responder.pending(), 0);
    }
};

TEST_F(GetRokTest, AFirmWithoutYearsOffersOnlyAddingAndTheMustChooseQuestion)
{
    yd->execSql(QStringLiteral("DELETE FROM \"f0008Y&D\""), {}, firm);
    const struct {
        const char* what;
        MsgButton answer;
    } cases[] = {
        {"Yes keeps the window, then No", MsgButton::Yes},
        {"No ends the start-up", MsgButton::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends with the flag true, so it is reset here; the true seen in the script
        // then comes from the chooser.
        StopStartup = false;
        test::MessageResponder responder;
        responder.expect(mustChoose, c.answer);
        // After Yes the window stays and the second close asks again, so that case needs a No to
        // end.
        if (c.answer == MsgButton::Yes)
            responder.expect(mustChoose, MsgButton::No);
        // Counts the closing clicks, each of which brings the question once: two when the first
        // answer is Yes, one when it is No.
        int questions = 0;
        runChooser(true, [&](TfrmGetRok& chooser) {
            EXPECT_TRUE(StopStartup) << "a demanded choice ends the start-up unless made";
            EXPECT_FALSE(chooser.btnEdycja->isEnabled());
            EXPECT_FALSE(chooser.btnUsun->isEnabled());
            EXPECT_FALSE(chooser.btnWybierz->isEnabled());
            EXPECT_FALSE(chooser.miWybierz->isEnabled());
            EXPECT_TRUE(chooser.btnDodaj->isEnabled());
            chooser.btnZamknij->click();
            ++questions;
            // No result after the click means that the window is still open and has to be closed
            // again.
            if (chooser.modalResult() == ui::ModalResult::None) {
                EXPECT_EQ(c.answer, MsgButton::Yes) << "only Yes keeps the window open";
                chooser.btnZamknij->click();
                ++questions;
            }
        });
        EXPECT_EQ(questions, c.answer == MsgButton::Yes ? 2 : 1);
        EXPECT_TRUE(StopStartup);
    }
}

TEST_F(GetRokTest, AYearIsChosenWithItsDataAndTheTaxScaleOfTheEarlyYears)
{
    addYear(2000);
    addYear(2002);
    // The hours differ by year, 8.0 for 2000 and 6.0 for 2002, so the value read later tells which
    // year's row tblStale stands on.
    for (const int year : {2000, 2002})
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("CzasPracy"), 8.0 - (year - 2000)}});
    DM1->tblRokFirm->refresh();
    DM1->tblStale->refresh();
    const struct {
        int year;
        int scaleRows; // of that year, afterwards
        double czasPracy;
    } cases[] = {
        {2000, 1, 8.0}, // an empty scale gets the year's built-in one
        {2002, 0, 6.0}, // other years get none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // Choosing 2000 writes a scale row, so the table is emptied before each case to start both
        // from an empty scale.
        yd->execSql(QStringLiteral("DELETE FROM \"d0014Y&D\""), {}, dictionary);
        DM1->tblStopyPod->refresh();
        // Starts as true so that the false expected below can only come from making the choice.
        StopStartup = true;
        const ui::ModalResult result = runChooser(false, [&c](TfrmGetRok& chooser) {
            ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), c.year));
            // A double click on the grid chooses the current row, just as btnWybierz does.
            chooser.DBGrid1->onDblClick();
        });
        EXPECT_EQ(result, ui::ModalResult::OK);
        EXPECT_EQ(A_Rok, c.year);
        EXPECT_FALSE(StopStartup);
        // The choice also moves the datasets of DM1, not only A_Rok.
        EXPECT_EQ(DM1->tblRokFirm->fieldByName(QStringLiteral("Rok")).asInteger(), c.year);
        EXPECT_EQ(DM1->tblStale->fieldByName(QStringLiteral("CzasPracy")).asFloat(), c.czasPracy);
        EXPECT_EQ(count(dictionary, QStringLiteral("d0014Y&D"), QStringLiteral("Rok = :r"),
                      {{QStringLiteral("r"), c.year}}),
            c.scaleRows);
    }
}

// A year whose calendar run was stopped: choosing it offers the run for the
// active employees still without a calendar, and only for them.
TEST_F(GetRokTest, AYearWithEmployeesWithoutCalendarsOffersToCreateThem)
{
    const int year = 2004;
    yd->execSql(QStringLiteral("INSERT INTO \"d0004Y&D\" (NazwaWzoruKalendarza) VALUES ('WZÓR')"),
        {}, dictionary);
    // The new pattern's key is read back as the highest ID_KEY, which relies on keys growing with
    // each insert.
    const int pattern
        = yd->scalar(QStringLiteral("SELECT MAX(ID_KEY) FROM \"d0004Y&D\""), {}, dictionary)
              .toInt();
    // Easter and Corpus Christi move from year to year, so they are worked out and passed in; in
    // 2004 they fall on 11 April and 10 June.
    const QDate easter = EasterSunday(year);
    ReplacePatternYear(*yd, dictionary, pattern, year,
        BuildPatternYear(
            pattern, year, WeekHours::MondayToFriday(), {easter, CorpusChristiOf(easter)})
            .days);
    // The year's row names its pattern through ID_KALEN, and tblStale is refreshed to pick up the
    // new row.
    addDictionaryRow(QStringLiteral("d0013Y&D"),
        {{QStringLiteral("Rok"), year}, {QStringLiteral("ID_KALEN"), pattern}});
    DM1->tblStale->refresh();
    // Three employees, of whom 503 is archived, so the question has to speak of 2.
    for (const int id : {501, 502, 503})
        addFirmRow(QStringLiteral("f0003Y&D"),
            {{QStringLiteral("Id"), id}, {QStringLiteral("Nazwisko"), QStringLiteral("Nowak")},
                {QStringLiteral("Etat"), true}, {QStringLiteral("Archiwum"), id == 503}});
    // The calendar table holds one row per employee and day, so this count is the number of days
    // covered.
    const auto calendarDays = [&](int id) {
        return count(firm, QStringLiteral("f0007Y&D"), QStringLiteral("IDPracownika = :id"),
            {{QStringLiteral("id"), id}});
    };
    {
        // Lives only in this block, so the second choice further down has no answers waiting.
        test::MessageResponder responder;
        responder.expect(
            QStringLiteral("Liczba aktywnych pracowników bez kalendarza na rok 2004: 2."),
            MsgButton::Yes);
        responder.expect(QStringLiteral("Utworzono 2 kalendarze pracowników."));
        runChooser(false, [](TfrmGetRok& chooser) {
            ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2004));
            chooser.btnWybierz->click();
        });
        EXPECT_EQ(responder.pending(), 0);
    }
    // 2004 is a leap year, so 366 rows are expected.
    EXPECT_EQ(calendarDays(501), QDate(year, 1, 1).daysInYear());
    EXPECT_EQ(calendarDays(502), QDate(year, 1, 1).daysInYear());
    EXPECT_EQ(calendarDays(503), 0) << "an archived employee gets none";

    // Nothing is missing any more: no question.
    runChooser(false, [](TfrmGetRok& chooser) {
        ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2004));
        chooser.btnWybierz->click();
    });
}

TEST_F(GetRokTest, ThePopupMenuAndTheChoiceFollowTheGridsYear)
{
    A_Rok = 2004;
    runChooser(false, [](TfrmGetRok& chooser) {
        EXPECT_EQ(chooser.tblRok->fieldByName(QStringLiteral("Rok")).asInteger(), 2004)
            << "the chooser starts on the working year";
        EXPECT_TRUE(
            chooser.btnWybierz->isDefault() || chooser.defaultButton() == chooser.btnWybierz);
        // Moves off the year the chooser started on, so that A_Rok has to change for the test to
        // pass.
        ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2003));
        chooser.miWybierz->trigger();
    });
    EXPECT_EQ(A_Rok, 2003);
}

TEST_F(GetRokTest, ACloseWithoutADemandedChoiceLeavesStopStartupAsItWas)
{
    // Both starting values are needed: a close that set the flag to one fixed value would pass
    // with just one of them.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        StopStartup = before;
        runChooser(false, [](TfrmGetRok& chooser) { chooser.btnZamknij->click(); });
        EXPECT_EQ(StopStartup, before);
        runChooser(false, [](TfrmGetRok& chooser) { chooser.miZamknij->trigger(); });
        EXPECT_EQ(StopStartup, before);
    }
    // A demanded choice closed from the popup leaves the program to end.
    StopStartup = false;
    // No answer is queued here: unlike btnZamknij, this entry closes the window without the
    // question.
    runChooser(true, [](TfrmGetRok& chooser) { chooser.miZamknij->trigger(); });
    EXPECT_TRUE(StopStartup);
}

TEST_F(GetRokTest, DeletingAYearIsRefusedWhileDocumentsAreInIt)
{
    addYear(2002);
    const int employee = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    // Both years get an assignment, so the end of the test can see that only the one of 2002 goes
    // with its year.
    for (const int year : {2002, 2003})
        addFirmRow(QStringLiteral("f0023Y&D"),
            {{QStringLiteral("ID_Pracownika"), employee}, {QStringLiteral("Rok"), year}});
    // These are parts of the expected messages, not whole texts: the box that is shown also
    // carries the words "Uwaga !!!".
    const QString bills = QStringLiteral("umowa zlecenie lub umowa o dzieło");
    const QString lists = QStringLiteral("lista płatnicza z datą wystawienia");
    const QString rows = QStringLiteral("dokument etatowy pracownika(ów)");
    // Order matters: the first three cases are refused and keep 2002, while the last one deletes
    // it. A case added after that would find no year to delete.
    const struct {
        const char* what;
        std::function<void()> documents;
        QString message; // empty: the year goes
    } cases[] = {
        {"a bill on 31 December",
            [&] {
                // The last day of the year still counts as inside it, as does 1 January in the
                // next case.
                addFirmRow(QStringLiteral("FRach_YD"),
                    {{QStringLiteral("DataRachunku"), QDate(2002, 12, 31)}});
            },
            bills},
        {"a bill and a payroll list: the last check's message only",
            [&] {
                addFirmRow(QStringLiteral("FRach_YD"),
                    {{QStringLiteral("DataRachunku"), QDate(2002, 6, 1)}});
                addFirmRow(QStringLiteral("f0012Y&D"),
                    {{QStringLiteral("DataWystawienia"), QDate(2002, 1, 1)}});
            },
            lists},
        {"a payroll row of the year",
            [&] { addPayrollRow({.pracownik = employee, .rok = 2002, .miesiac = 12}); }, rows},
        {"documents of the neighbouring years only",
            [&] {
                // Each document lies just outside 2002: a bill one day after it, a list one day
                // before it and a payroll row in the month after it.
                addFirmRow(QStringLiteral("FRach_YD"),
                    {{QStringLiteral("DataRachunku"), QDate(2003, 1, 1)}});
                addFirmRow(QStringLiteral("f0012Y&D"),
                    {{QStringLiteral("DataWystawienia"), QDate(2001, 12, 31)}});
                addPayrollRow({.pracownik = employee, .rok = 2003, .miesiac = 1});
            },
            {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case planted, so that only this case's documents can block the
        // deletion.
        for (const char* table : {"FRach_YD", "f0012Y&D", "f0001Y&D"})
            yd->execSql(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, firm);
        c.documents();
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Czy na pewno chcesz skasować dany rok?"), MsgButton::Yes);
        // The documents are looked at only after the question has been answered with Yes, so the
        // refusal comes second.
        if (!c.message.isEmpty())
            responder.expect(c.message);
        deleteYear(2002, responder);
        if (!c.message.isEmpty()) {
            // With both a bill and a list present, the text must hold a single warning and not one
            // for each check.
            EXPECT_EQ(responder.shown().last().text.count(QStringLiteral("Uwaga !!!")), 1);
            EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D"), QStringLiteral("Rok = 2002")), 1);
        }
    }
    // The last case deleted the year with its employees' assignments only.
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D"), QStringLiteral("Rok = 2002")), 0);
    EXPECT_EQ(count(firm, QStringLiteral("f0023Y&D"), QStringLiteral("Rok = 2002")), 0);
    EXPECT_EQ(count(firm, QStringLiteral("f0023Y&D"), QStringLiteral("Rok = 2003")), 1);
    EXPECT_FALSE(DM1->tblRokFirm->locate(QStringLiteral("Rok"), 2002))
        << "the data module's years were refreshed";
}

TEST_F(GetRokTest, TheWorkingYearAndAnUnconfirmedDeleteKeepTheYear)
{
    A_Rok = 2004;
    {
        test::MessageResponder responder;
        // The working year is refused at once, before any question is asked.
        responder.expect(QStringLiteral("Uwaga !!! Nie można skasować bieżącego roku."));
        deleteYear(2004, responder);
    }
    {
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Czy na pewno chcesz skasować dany rok?"));
        deleteYear(2003, responder);
        // value(0) gives a default entry when nothing was shown, where indexing would go out of
        // range.
        EXPECT_EQ(responder.shown().value(0).defaultButton(), MsgButton::No)
            << "No is the default answer";
    }
    // Both years of the catalogue, 2003 and 2004, are still there after the two attempts.
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D")), 2);
}

TEST_F(GetRokTest, TheWizardAddsAYearThatCanBeChosenAndEditsIt)
{
    // Pins today's date for the whole test, so the result doesn't depend on the day it is run.
    const sys::FixedClock clock(QDate(2004, 6, 1));
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Utworzono 0 kalendarzy pracowników."));
    // One driver serves nested windows. The chooser's script is still running when its buttons
    // open the wizard, and the two wizard scripts are used in the order of their registration:
    // first for adding, then for editing.
    test::ModalDriver driver;
    driver.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        // Returns once the wizard is closed, so the check that follows already sees the new year.
        chooser.btnDodaj->click();
        EXPECT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2005))
            << "the year tables were refreshed";
        chooser.btnEdycja->click();
        test::keepScreenshot(&chooser, QStringLiteral("TfrmGetRok"));
        // Active again once the wizard is gone, the chooser stands on the
        // working year.
        EXPECT_EQ(chooser.tblRok->fieldByName(QStringLiteral("Rok")).asInteger(), 2004);
        // Without locating 2005 again the choice would take 2004, where the chooser now stands.
        ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2005));
        chooser.btnWybierz->click();
    });
    driver.expect<TfrmEditRok>([](TfrmEditRok& wizard) {
        EXPECT_TRUE(wizard.IsNewMode());
        EXPECT_EQ(wizard.Year(), 2005) << "2004 exists, so the year after it";
        wizard.gbSwieta->SetEaster(QDate(2005, 3, 27));
        // Goes on to the last page, where btnDalej is disabled, so the test doesn't depend on the
        // number of pages.
        while (wizard.btnDalej->isEnabled())
            wizard.btnDalej->click();
        // On the last page the cancel button turns into the one that finishes the wizard.
        EXPECT_EQ(wizard.btnAnuluj->text(), QStringLiteral("Zakończ"));
        wizard.btnAnuluj->click();
    });
    driver.expect<TfrmEditRok>([](TfrmEditRok& wizard) {
        EXPECT_FALSE(wizard.IsNewMode());
        EXPECT_EQ(wizard.Year(), 2005);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Edycja danych roku"));
        wizard.btnAnuluj->click(); // nothing changed: no question
    });
    ui::FormPtr<TfrmGetRok> chooser = ui::makeForm<TfrmGetRok>();
    frmGetRok = chooser.get();
    chooser->showModal();
    // The chooser's script and both wizard scripts have run.
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(A_Rok, 2005) << "the new year can be chosen as the working year";
    // Exactly one row: the later edit did not add a second one for the same year.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0013Y&D"), QStringLiteral("Rok = 2005")), 1);
}

} // namespace
