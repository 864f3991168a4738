/*
 * Checks how the main window builds, saves and changes its working session: user, firm,
 * department, month and year. Most of the state is global (A_Rok, A_Miesiac, A_Dzial, Key_Firma,
 * FirmDbPath, the data modules), so the tests set it through startUp or directly, trigger an
 * action and compare globals, labels and stored values. Dialogs open modally inside the triggered
 * call, so their scripts are registered first. The last part covers a repair of working-time norms
 * that runs when the window is activated while a marker file lies in the firm's folder.
 */
#include "admin/frmlogin.h"
#include "app/alltables.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dmprx_st.h"
#include "framework/edwymiar.h"
#include "hr/groups/getdzial.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/getrok.h"
#include "payroll/forms/parametry.h"
#include "platform/db/schema.h"
#include "platform/ui/numericedit.h"
#include "standins/admin/demo.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/damage.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <array>
#include <gtest/gtest.h>

namespace {

using mwtest::ShellTest;

// Reads one remembered value of a user straight from the administration database, so a test sees
// what the next start would find. The column name goes into the text because it cannot be bound.
QVariant lastChoice(test::Installation& inst, const QString& column, int userId)
{
    return inst.admin().session().scalar(
        QStringLiteral("SELECT \"%1\" FROM \"D00012AD\" WHERE \"UZYTKOWNIKID\" = :u").arg(column),
        {{QStringLiteral("u"), userId}});
}

// True when all the listed menus and toolbars are usable. False says no more than that at least
// one is disabled, so the test for a failed firm checks them one by one.
bool workEnabled(TfrmMainForm& main)
{
    return main.Dokumenty1->menuAction()->isEnabled() && main.Okna1->menuAction()->isEnabled()
        && main.tbrDokumenty->isEnabled() && main.tlbPlatnikZUS->isEnabled()
        && main.tblUzytkownik->isEnabled();
}

TEST_F(ShellTest, AfterLoginTheWindowShowsUserFirmDepartmentMonthAndYear)
{
    // The arguments are year, month and department; department 2 is "Produkcja".
    startUp(2004, 3, 2);
    EXPECT_EQ(form->stbPanels[1]->text(), QStringLiteral("Użytkownik : Jan Kowalski"));
    EXPECT_EQ(form->NazwaFirmy->text(), QStringLiteral("FT1"));
    EXPECT_EQ(form->windowTitle(), GetProgramTitle() + QStringLiteral("FT1"));
    EXPECT_EQ(form->NazwaDzialu->text(), QStringLiteral("Produkcja"));
    // MonthNames is indexed by the month's own number, so March is entry 3.
    EXPECT_EQ(form->MiesiacLabel->text(), MonthNames[3]);
    EXPECT_EQ(form->lblRok->text(), QStringLiteral("2004"));
    EXPECT_EQ(Key_Firma, inst.firmNumber(firmId));
    // The global may hold the platform's separators, so it is converted before the comparison.
    EXPECT_EQ(QDir::fromNativeSeparators(FirmDbPath), inst.firmFolder(firmId));
    EXPECT_TRUE(RightPersonView) << "the rights switches are decoded";
    EXPECT_TRUE(workEnabled(*form));
    EXPECT_TRUE(form->Administrator->menuAction()->isVisible());
    EXPECT_EQ(DM1->tblDzial->indexName(), QStringLiteral("idxId"))
        << "the department table keeps its index";
}

// Zeros stand for a user with no remembered period. Month and department have a default of 1 each,
// but a year has none, so the chooser must supply it and offers no way to close it without a
// choice.
TEST_F(ShellTest, AnEmptyLastPeriodStartsInJanuaryOfAllDepartmentsAndAsksForTheYear)
{
    test::ModalDriver driver;
    driver.expect<TfrmGetRok>([this](TfrmGetRok& chooser) {
        EXPECT_EQ(frmGetRok, &chooser);
        EXPECT_EQ(chooser.parentWidget(), form);
        EXPECT_TRUE(chooser.MustChooseYear);
        EXPECT_FALSE(chooser.btnZamknij->isEnabled());
        EXPECT_FALSE(chooser.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(StopStartup) << "a demanded choice ends the start-up unless made";
        // The chooser takes the row on which its table stands, so the test moves to 2003 and then
        // clicks the button.
        ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2003));
        chooser.btnWybierz->click();
    });
    startUp(0, 0, 0);
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(A_Miesiac, 1);
    EXPECT_EQ(A_Dzial, 1);
    EXPECT_EQ(A_Rok, 2003);
    // The global pointer names the chooser while it is open and is cleared afterwards.
    EXPECT_EQ(frmGetRok, nullptr);
    EXPECT_EQ(form->NazwaDzialu->text(), QStringLiteral("Wszystkie"));
    EXPECT_EQ(form->lblRok->text(), QStringLiteral("2003"));
    // The flag was set while the chooser was open; the choice of a year takes it back, so the
    // start-up goes on.
    EXPECT_FALSE(StopStartup);
    EXPECT_FALSE(ApplicationTerminated());
}

// A remembered year the firm does not have, 2010, also demands a choice, but this chooser has no
// parent and can be closed. Closing it brings the reminder that a year is required; answering No
// leads to the second message and ends the program.
TEST_F(ShellTest, AYearMissingFromTheFirmOpensTheChooserWithItsCloseButton)
{
    test::ModalDriver driver;
    driver.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        EXPECT_EQ(chooser.parentWidget(), nullptr);
        EXPECT_TRUE(chooser.MustChooseYear);
        EXPECT_TRUE(chooser.btnZamknij->isEnabled());
        chooser.btnZamknij->click();
    });
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Musi zostać wybrany rok obrachunkowy."), ui::MsgButton::No);
    responder.expect(QStringLiteral("Nie wybrano roku obrachunkowego"));
    startUp(2010, 5);
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_TRUE(ApplicationTerminated()) << "no year chosen ends the program";
}

TEST_F(ShellTest, ANegativeLastYearBecomesZero)
{
    startUp();
    // Without the user's rows there is no last period to load. The year must then come out as 0,
    // not as a negative number, and the month as January.
    inst.admin().session().execSql(QStringLiteral("DELETE FROM \"D00012AD\""));
    form->LoadSession();
    EXPECT_EQ(A_Rok, 0);
    EXPECT_EQ(A_Miesiac, 1);
}

// The three new values all differ from those of the start-up, so a value that was not written
// cannot pass unnoticed.
TEST_F(ShellTest, ThePeriodIsSavedForTheUser)
{
    startUp(2004, 3, 2);
    A_Rok = 2003;
    A_Miesiac = 11;
    A_Dzial = 1;
    form->SaveSession();
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTROK"), userId).toInt(), 2003);
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTMIESIAC"), userId).toInt(), 11);
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTDZIAL"), userId).toInt(), 1);
}

TEST_F(ShellTest, TheSpinButtonMovesTheMonthWithinTheFirmsYears)
{
    startUp(2003, 12);
    // Counts the signal, to compare it with the number of clicks after the loop.
    int stepped = 0;
    QObject::connect(form, &TfrmMainForm::monthStepped, [&stepped] { ++stepped; });
    const struct {
        int rok, miesiac;
        bool up;
        int newRok, newMiesiac;
    } cases[] = {
        {2003, 12, true, 2004, 1}, // into the next year
        {2004, 1, false, 2003, 12}, // back into the previous one
        {2004, 12, true, 2004, 12}, // December of the last year stays
        {2003, 1, false, 2003, 1}, // January of the first year stays
        {2004, 6, true, 2004, 7},
        {2004, 6, false, 2004, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 %3").arg(c.rok).arg(c.miesiac).arg(c.up).toStdString());
        // Each case sets its own starting month, so it does not depend on where the one before it
        // ended.
        A_Rok = c.rok;
        A_Miesiac = c.miesiac;
        (c.up ? form->RxSpinButton1->TopButton : form->RxSpinButton1->BottomButton)->click();
        EXPECT_EQ(A_Rok, c.newRok);
        EXPECT_EQ(A_Miesiac, c.newMiesiac);
        EXPECT_EQ(form->MiesiacLabel->text(), MonthNames[c.newMiesiac]);
        EXPECT_EQ(form->lblRok->text(), QString::number(c.newRok));
        // The table of years has to stand on the year in use, also after a step across New Year.
        EXPECT_EQ(DM1->tblRokFirm->fieldByName(QStringLiteral("Rok")).asInteger(), c.newRok);
    }
    // All six clicks send the signal, including the two that leave the month unchanged at either
    // end of the firm's years.
    EXPECT_EQ(stepped, 6);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The order matters: browsers of the old department are told to close before the chooser opens,
// and the refresh follows a confirmed choice only.
TEST_F(ShellTest, TheDepartmentChangeClosesBrowsersAndRefreshesAfterAChoice)
{
    startUp(2004, 3, 1);
    QStringList events;
    QObject::connect(form, &TfrmMainForm::departmentChangeStarting,
        [&events] { events << QStringLiteral("closing"); });
    QObject::connect(form, &TfrmMainForm::departmentRefreshed,
        [&events] { events << QStringLiteral("refreshed"); });
    test::ModalDriver driver;
    driver.expect<TfrmGetDzial>([&events](TfrmGetDzial& chooser) {
        events << QStringLiteral("chooser");
        EXPECT_EQ(DM1->tblDzial->fieldByName(QStringLiteral("Id")).asInteger(), 1)
            << "the chooser stands on the working department";
        // The chooser works on the shared department table, so moving its current row is the
        // selection and OK confirms it.
        ASSERT_TRUE(DM1->tblDzial->locate(QStringLiteral("Id"), 2));
        chooser.btnOK->click();
    });
    form->tbtZmianaDzialu->trigger();
    EXPECT_EQ(events, (QStringList{"closing", "chooser", "refreshed"}));
    EXPECT_EQ(A_Dzial, 2);
    EXPECT_EQ(form->NazwaDzialu->text(), QStringLiteral("Produkcja"));

    events.clear();
    driver.expect<TfrmGetDzial>([&events](TfrmGetDzial& chooser) {
        events << QStringLiteral("chooser");
        // The row is moved to another department before cancelling, to show that the position
        // alone does not change the working department.
        ASSERT_TRUE(DM1->tblDzial->locate(QStringLiteral("Id"), 1));
        chooser.btnAnuluj->click();
    });
    form->zmaianadzialu->trigger();
    // The closing signal is sent before the choice is known, so a cancelled change sends it too;
    // what is left out is the refresh.
    EXPECT_EQ(events, (QStringList{"closing", "chooser"}));
    EXPECT_EQ(A_Dzial, 2) << "\"&Wyjście\" changes nothing";
    EXPECT_EQ(form->NazwaDzialu->text(), QStringLiteral("Produkcja"));
}

// The menu item and the tool button must behave alike, so the same script is registered twice and
// each action uses up one. Opened by choice and not by need, the chooser can be closed without
// effect: the year stays 2004 and the start-up flag stays off.
TEST_F(ShellTest, TheYearItemOpensTheChooserOwnedByTheWindow)
{
    startUp();
    test::ModalDriver driver;
    for (int i = 0; i < 2; ++i) {
        driver.expect<TfrmGetRok>([this](TfrmGetRok& chooser) {
            EXPECT_EQ(chooser.parentWidget(), form);
            EXPECT_FALSE(chooser.MustChooseYear);
            EXPECT_FALSE(StopStartup) << "only a demanded choice may end the program";
            chooser.btnZamknij->click();
        });
    }
    form->ZmianaRoku1->trigger();
    form->tbtZmianaRoku->trigger();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_FALSE(StopStartup);
    EXPECT_EQ(A_Rok, 2004);
}

TEST_F(ShellTest, AFirmWhoseTablesFailedLeavesOnlyUserAndAdministrationUsable)
{
    startUp();
    // The flag is set by hand to imitate a firm whose tables did not open; FormActivate then works
    // out from it what may be used.
    FirmOpenFailed = true;
    form->FormActivate();
    EXPECT_FALSE(form->Dokumenty1->menuAction()->isEnabled());
    EXPECT_FALSE(form->Wprowadzanie1->menuAction()->isEnabled());
    EXPECT_FALSE(form->Wydruki1->menuAction()->isEnabled());
    EXPECT_FALSE(form->ZUSPatnik1->menuAction()->isEnabled());
    EXPECT_FALSE(form->Okna1->menuAction()->isEnabled());
    EXPECT_FALSE(form->tbrKartoteki->isEnabled());
    EXPECT_FALSE(form->tbrZestawienia->isEnabled());
    EXPECT_FALSE(form->tblUzytkownik->isEnabled());
    EXPECT_TRUE(form->Uytkownicy2->menuAction()->isEnabled());
    // Changing the firm must stay possible, as it is the way out of this state.
    EXPECT_TRUE(form->ZmainaFirmy1->isEnabled());
    EXPECT_TRUE(form->Administrator->menuAction()->isEnabled());
    // Clearing the flag and activating again must bring everything back, so the disabling leaves
    // no lasting trace.
    FirmOpenFailed = false;
    form->FormActivate();
    EXPECT_TRUE(workEnabled(*form));
}

// Covers the full change of firm: the period is saved, the firm is chosen, its options are asked
// for, the tables move to its folder and the register module is built anew.
TEST_F(ShellTest, AChangeOfFirmReopensTheFirmAndRebuildsTheRegisterModule)
{
    startUp(2004, 3, 2);
    const int second = addSecondFirm();
    addFirmBasics(inst.firmFolder(second));
    BrowseKind = bkBankBrowse;
    // Prepares the old module for some kind, so that bkUnKnow after the change can come only from
    // a new one.
    dmPrx_St->PrepareBrowseKind();
    ASSERT_NE(dmPrx_St->PreparedKind, bkUnKnow);
    int reopened = 0;
    QObject::connect(form, &TfrmMainForm::firmReopened, [&reopened] { ++reopened; });

    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 2"));
    // The second firm has no saved options, so after the message the options dialog opens and has
    // to be confirmed before the change goes on.
    driver.expect<TfrmParametry>([](TfrmParametry& options) { options.btnOK->click(); });
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane"));
    form->tbtZmianaFirmy->trigger();

    EXPECT_EQ(driver.shown(), (QStringList{"TfrmBrFirm", "TfrmParametry"}))
        << "the new firm has no options yet";
    EXPECT_EQ(Key_Firma, inst.firmNumber(second));
    EXPECT_EQ(QDir::fromNativeSeparators(FirmDbPath), inst.firmFolder(second));
    // Department 2 was in use in the first firm; the new firm starts at 1 instead of taking that
    // number over.
    EXPECT_EQ(A_Dzial, 1);
    EXPECT_EQ(form->NazwaDzialu->text(), QStringLiteral("Wszystkie"));
    EXPECT_EQ(form->NazwaFirmy->text(), QStringLiteral("FT2"));
    EXPECT_FALSE(FirmOpenFailed);
    ASSERT_NE(dmPrx_St, nullptr);
    EXPECT_EQ(dmPrx_St->PreparedKind, bkUnKnow) << "a fresh register module";
    EXPECT_EQ(QDir::cleanPath(DM1->tblDzial->folder()), QDir::cleanPath(inst.firmFolder(second)));
    EXPECT_EQ(reopened, 1);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(frmParametry->btnAnuluj->isEnabled());
    // The row belongs to the user, who started in March, so 3 shows that the old period was
    // stored.
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTMIESIAC"), userId).toInt(), 3)
        << "the period was saved before the change";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ShellTest, ChoosingTheSameFirmRereadsTheOptionsButClosesNothing)
{
    startUp();
    // The timer is stopped and an unsaved 99 is typed into an option, so that both the restart and
    // the fresh reading of options can be seen.
    form->Timer1->stop();
    frmParametry->edtDataBaseRefresh->setText(QStringLiteral("99"));
    int reopened = 0;
    QObject::connect(form, &TfrmMainForm::firmReopened, [&reopened] { ++reopened; });
    BrowseKind = bkBankBrowse;
    dmPrx_St->PrepareBrowseKind();
    // The pointer is kept to prove that the module is the same object afterwards; its prepared
    // kind must survive as well.
    TdmPrx_St* module = dmPrx_St;

    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 1"));
    form->ZmainaFirmy1->trigger();
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(dmPrx_St, module);
    EXPECT_EQ(dmPrx_St->PreparedKind, bkBankBrowse);
    EXPECT_EQ(frmParametry->edtDataBaseRefresh->text(), QStringLiteral("25"))
        << "the options were read again";
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->NazwaFirmy->text(), QStringLiteral("FT1"));
}

// The switch fails after the firm has been chosen, so everything already moved to the new firm has
// to be taken back: the current firm and its key, the folder, the open tables, the timer and the
// remembered firm.
TEST_F(ShellTest, AFirmThatCannotBeOpenedLeavesTheSessionOnThePreviousFirm)
{
    startUp();
    const int second = addSecondFirm();
    addFirmBasics(inst.firmFolder(second));
    // Dropping one table leaves the second firm's database in place but unable to open completely.
    form->ssnYD().session().execSql(
        QStringLiteral("DROP TABLE \"f0004Y&D\""), {}, inst.firmFolder(second));
    const int keyBefore = Key_Firma;

    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 2"));
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Operacja zmiany firmy przebiegła niepomyślnie"));
    form->ZmainaFirmy1->trigger();

    EXPECT_EQ(responder.shown().size(), 1);
    EXPECT_FALSE(FirmOpenFailed);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(CurrentFirm->ID, firmId);
    EXPECT_EQ(Key_Firma, keyBefore);
    EXPECT_EQ(QDir::fromNativeSeparators(FirmDbPath), inst.firmFolder(firmId));
    EXPECT_EQ(QDir::cleanPath(DM1->tblDzial->folder()), QDir::cleanPath(inst.firmFolder(firmId)));
    EXPECT_TRUE(DM1->tblEtaty->isActive());
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTFIRMAID"), userId).toInt(), firmId)
        << "the next start opens the firm that works";
    // Activation must find a usable firm, with its menus enabled and the first firm's name on the
    // window.
    form->FormActivate();
    EXPECT_TRUE(workEnabled(*form));
    EXPECT_EQ(form->NazwaFirmy->text(), QStringLiteral("FT1"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A firm without years is not a failed opening: the change of firm stands, but a year is demanded.
// When it is refused the program ends, and the question must not come a second time.
TEST_F(ShellTest, AChangeToAFirmWithoutYearsAsksForAYearOnceAndEndsWithoutOne)
{
    startUp(2004, 3, 2);
    const int second = addSecondFirm(); // no accounting year at all

    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 2"));
    driver.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        EXPECT_TRUE(chooser.MustChooseYear);
        // With no years in the list there is nothing to choose, delete or edit, so these buttons
        // are disabled.
        EXPECT_FALSE(chooser.btnWybierz->isEnabled());
        EXPECT_FALSE(chooser.btnUsun->isEnabled());
        EXPECT_FALSE(chooser.btnEdycja->isEnabled());
        EXPECT_TRUE(chooser.btnDodaj->isEnabled()) << "a year can always be added";
        chooser.btnZamknij->click();
    });
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Musi zostać wybrany rok obrachunkowy."), ui::MsgButton::No);
    responder.expect(QStringLiteral("Nie wybrano roku obrachunkowego"));
    form->ZmainaFirmy1->trigger();

    EXPECT_EQ(driver.pending(), 0) << "one chooser only";
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_EQ(CurrentFirm->ID, second);
    EXPECT_EQ(QDir::fromNativeSeparators(FirmDbPath), inst.firmFolder(second));
    // Saving after the refusal must keep the 2004 stored before the change, since the new firm has
    // no such year to replace it with.
    form->SaveSession();
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTROK"), userId).toInt(), 2004)
        << "a year the firm lacks is never stored";
}

TEST_F(ShellTest, AChangeToAFirmWithoutItsDatabaseSaysSoAndCreatesNone)
{
    startUp(2004, 3, 2);
    const int second = addSecondFirm();
    const QString database = db::databasePath(inst.firmFolder(second));
    // If the file were still there, the rest of the test would prove nothing, so a failed removal
    // stops it.
    ASSERT_TRUE(QFile::remove(database));

    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 2"));
    test::MessageResponder responder;
    // The firm choice's own version check comes first.
    responder.expect(QStringLiteral("Wystąpił błąd podczas odczytu wersji bazy danych"));
    responder.expect(QStringLiteral("Brak bazy danych firmy „Firma testowa 2”"));
    form->ZmainaFirmy1->trigger();

    // Opening a database can create an empty file where none exists. The file must therefore still
    // be absent after the attempt.
    EXPECT_FALSE(QFileInfo::exists(database));
    EXPECT_EQ(CurrentFirm->ID, firmId);
    EXPECT_EQ(QDir::cleanPath(DM1->tblPerson->folder()), QDir::cleanPath(inst.firmFolder(firmId)));
    EXPECT_TRUE(DM1->tblPerson->isActive());
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTFIRMAID"), userId).toInt(), firmId);
}

TEST_F(ShellTest, AFirmWithoutItsOwnOptionsGetsTheDesignValuesNotThoseOfThePreviousFirm)
{
    startUp();
    frmParametry->edtDataBaseRefresh->setText(QStringLiteral("99"));
    // The 99 is saved for the first firm, so it would come up again if the second firm took over
    // values already in the form or on file.
    frmParametry->SaveFirmIni();
    const int second = addSecondFirm();
    addFirmBasics(inst.firmFolder(second));

    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 2"));
    QString shown;
    driver.expect<TfrmParametry>([&shown](TfrmParametry& options) {
        // Read while the dialog is open, before OK can change or store anything; 25 is the value
        // the form has without saved options.
        shown = options.edtDataBaseRefresh->text();
        options.btnOK->click();
    });
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane"));
    form->ZmainaFirmy1->trigger();

    EXPECT_EQ(shown, QStringLiteral("25"));
    EXPECT_EQ(frmParametry->edtDataBaseRefresh->text(), QStringLiteral("25"));
}

// A change of user can bring a change of firm with it. The tables, options and register module
// then have to move as they do when the firm is changed directly.
TEST_F(ShellTest, AChangeOfUserToAnotherFirmMovesTheFirmDataToIt)
{
    startUp(2004, 3, 2);
    frmParametry->edtDataBaseRefresh->setText(QStringLiteral("99"));
    frmParametry->SaveFirmIni();
    frmParametry->LoadFirmIni();
    const int second = inst.addFirm({.nazwaSkrocona = QStringLiteral("FT2")});
    addFirmBasics(inst.firmFolder(second));
    const int other = inst.addUser(
        {.identyfikator = QStringLiteral("ANNA"), .nazwa = QStringLiteral("Anna Nowak")});
    inst.grantRights(other, second);
    // The stored period names the second firm, July 2005, so neither a firm chooser nor a year
    // chooser is scripted here.
    standin::seedWorkingPeriod(inst.admin(), other, second, 2005, 7);
    BrowseKind = bkBankBrowse;
    dmPrx_St->PrepareBrowseKind();

    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& dialog) {
        dialog.edtIdentyfikator->setText(QStringLiteral("ANNA"));
        dialog.btnOK->click();
    });
    QString shownOption;
    driver.expect<TfrmParametry>([&shownOption](TfrmParametry& options) {
        shownOption = options.edtDataBaseRefresh->text();
        options.btnOK->click();
    });
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane"));
    form->WejdJako1->trigger();

    // The checks after this one use the current user and firm, which make sense only if the change
    // went through.
    ASSERT_FALSE(ApplicationTerminated());
    EXPECT_EQ(CurrentUser->ID, other);
    EXPECT_EQ(CurrentFirm->ID, second);
    EXPECT_EQ(Key_Firma, inst.firmNumber(second));
    EXPECT_EQ((std::array{A_Rok, A_Miesiac}), (std::array{2005, 7}));
    EXPECT_EQ(form->NazwaFirmy->text(), QStringLiteral("FT2"));
    EXPECT_EQ(shownOption, QStringLiteral("25")) << "the new firm's options, not the old one's";
    EXPECT_EQ(dmPrx_St->PreparedKind, bkUnKnow) << "a fresh register module";
    // Every open dataset of a firm table is on the new firm's folder.
    int firmDatasets = 0;
    for (db::Dataset* dataset : form->ssnYD().session().datasets()) {
        // Queries and memory datasets are not tables with a folder, and closed tables hold nothing
        // open, so both are passed over.
        auto* table = dynamic_cast<db::TableDataset*>(dataset);
        if (!table || !table->isActive())
            continue;
        // The catalogue tells in which folder a table belongs. Tables of other folders, such as
        // the dictionaries, are meant to stay where they are.
        const db::TableDef* def = programCatalogue().find(table->tableName());
        if (!def || def->folder() != db::FolderKind::Firm)
            continue;
        ++firmDatasets;
        EXPECT_EQ(QDir::cleanPath(table->folder()), QDir::cleanPath(inst.firmFolder(second)))
            << table->name().toStdString();
    }
    // A lower bound on the tables seen, because the loop would also pass if it had compared none.
    EXPECT_GE(firmDatasets, 12);
}

// Unlike in the test before, the other user has no stored period, so after the login both the firm
// and the year have to be chosen, in that order.
TEST_F(ShellTest, AChangeOfUserLoadsTheOtherUsersSession)
{
    startUp();
    const int other = inst.addUser(
        {.identyfikator = QStringLiteral("ANNA"), .nazwa = QStringLiteral("Anna Nowak")});
    inst.grantRights(other, firmId);
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& dialog) {
        dialog.edtIdentyfikator->setText(QStringLiteral("ANNA"));
        dialog.btnOK->click();
    });
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 1"));
    driver.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2004));
        chooser.btnWybierz->click();
    });
    form->WejdJako1->trigger();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(A_Rok, 2004);
    EXPECT_EQ(CurrentUser->ID, other);
    EXPECT_EQ(Key_Uzytkownik, other);
    EXPECT_EQ(form->stbPanels[1]->text(), QStringLiteral("Użytkownik : Anna Nowak"));
    EXPECT_FALSE(ApplicationTerminated());
    // The query is for the first user's id, although the second is logged in by now.
    EXPECT_EQ(lastChoice(inst, QStringLiteral("LASTROK"), userId).toInt(), 2004)
        << "the first user's period was saved";
}

// The first user is already logged out when the login is cancelled, so there is no session to
// return to.
TEST_F(ShellTest, ACancelledChangeOfUserEndsTheProgram)
{
    startUp();
    inst.addUser({.identyfikator = QStringLiteral("ANNA"), .nazwa = QStringLiteral("Anna Nowak")});
    test::ModalDriver driver;
    driver.expect<TfrmLogin>([](TfrmLogin& dialog) { dialog.btnAnuluj->click(); });
    form->tbtZmianaUzytkownika->trigger();
    EXPECT_TRUE(ApplicationTerminated());
}

// The marker file "testyd" ------------------------------------------------------

class NormRepairTest : public ShellTest {
protected:
    // Runs the start-up before each test; its month is March, which is why rows added for month 3
    // pass the month filter and those for month 4 do not.
    void SetUp() override { startUp(); }

    // An older dictionary: the norms the test adds are all it holds.
    void withoutNorms()
    {
        form->ssnYD().session().execSql(
            QStringLiteral("DELETE FROM \"d0018Y&D\""), {}, DictionaryDbPath);
    }
    // Adds a norm and returns its ID, relying on the new row having the highest one. A null value
    // with a usable fraction is the case the repair can work out by itself.
    int addNorm(int licznik, int mianownik, const QVariant& wartosc, const QString& name)
    {
        addRow(DictionaryDbPath, QStringLiteral("d0018Y&D"),
            {{QStringLiteral("LICZNIK"), licznik}, {QStringLiteral("MIANOWNIK"), mianownik},
                {QStringLiteral("WARTOSC"), wartosc}, {QStringLiteral("NAZWAETATU"), name}});
        return form->ssnYD()
            .session()
            .scalar(QStringLiteral("SELECT max(ID) FROM \"d0018Y&D\""), {}, DictionaryDbPath)
            .toInt();
    }
    // The Wymiar column is a number that may hold either an old fraction such as 0.5 or the ID of
    // a norm. The repair has to turn the first kind into the second.
    int addPayrollRow(double wymiar, int miesiac)
    {
        return int(test::makePayrollRow(form->ssnYD().session(), FirmDbPath,
            {.rok = 2004, .miesiac = miesiac, .more = {{QStringLiteral("Wymiar"), wymiar}}}));
    }
    double wymiarOf(int row)
    {
        // Reads by row number, so the filter of the open payroll table cannot hide a row.
        return form->ssnYD()
            .session()
            .scalar(QStringLiteral("SELECT Wymiar FROM \"f0001Y&D\" WHERE rowid = :r"),
                {{QStringLiteral("r"), row}}, FirmDbPath)
            .toDouble();
    }
    QString marker() const { return QDir(FirmDbPath).filePath(QStringLiteral("testyd")); }
    // The file stays empty, since its presence alone asks for the repair. It is closed when the
    // helper returns.
    void putMarker()
    {
        QFile file(marker());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void activate()
    {
        // The rows were added by separate statements, so the open tables must be read again before
        // the activation runs the repair on them.
        DM1->tblWymiarPracy->refresh();
        DM1->tblEtaty->refresh();
        form->FormActivate();
    }
};

// Four steps are seen together. The norm 1/2 gets its value, 0.5; the row with 0.5 gets that
// norm's ID; the row with 0.75 matches no norm and gets the full-time one; the row that already
// holds an ID is left alone.
TEST_F(NormRepairTest, NormsGetTheirValueAndPayrollRowsTheNormsId)
{
    const int half = addNorm(1, 2, QVariant(), QStringLiteral("1/2"));
    const int full = addNorm(1, 1, 1.0, QStringLiteral("1/1"));
    const int halfRow = addPayrollRow(0.5, 3); // the old fraction
    const int oddRow = addPayrollRow(0.75, 4); // no norm of that value, another month
    const int goodRow = addPayrollRow(half, 3); // already an ID
    putMarker();
    activate();
    EXPECT_DOUBLE_EQ(form->ssnYD()
                         .session()
                         .scalar(QStringLiteral("SELECT WARTOSC FROM \"d0018Y&D\" WHERE ID = :i"),
                             {{QStringLiteral("i"), half}}, DictionaryDbPath)
                         .toDouble(),
        0.5);
    EXPECT_EQ(wymiarOf(halfRow), half);
    // This row is in April, so the repair had to reach beyond the month in view.
    EXPECT_EQ(wymiarOf(oddRow), full);
    EXPECT_EQ(wymiarOf(goodRow), half);
    // A finished repair removes the marker, so the next activation does not run it again.
    EXPECT_FALSE(QFile::exists(marker()));
    EXPECT_TRUE(DM1->tblEtaty->filtered()) << "the month filter is back on";
}

TEST_F(NormRepairTest, WithoutAFullTimeNormOneIsAdded)
{
    // Removes any full-time norm already in the dictionary, so that the repair has to add one
    // itself.
    withoutNorms();
    addNorm(1, 2, 0.5, QStringLiteral("1/2"));
    const int row = addPayrollRow(0.3, 3);
    putMarker();
    activate();
    const QVariant fullId = form->ssnYD().session().scalar(
        QStringLiteral("SELECT ID FROM \"d0018Y&D\" WHERE NAZWAETATU = 'Cały etat' AND "
                       "LICZNIK = 1 AND MIANOWNIK = 1 AND WARTOSC = 1.0"),
        {}, DictionaryDbPath);
    // A null would turn into 0 in the comparison below, so it is ruled out first.
    ASSERT_FALSE(fullId.isNull());
    EXPECT_EQ(wymiarOf(row), fullId.toInt());
}

// With 0/0 and no value there is nothing to calculate from, so a person has to decide. Cancelling
// the editor still counts as a finished repair, and the marker goes.
TEST_F(NormRepairTest, ANormWithoutValueOrFractionIsHandedToItsEditor)
{
    const int bad = addNorm(0, 0, QVariant(), QStringLiteral("zły"));
    addNorm(1, 1, 1.0, QStringLiteral("1/1"));
    QList<int> editedIds;
    test::ModalDriver editor;
    editor.expect<TfrmEditWymiarCzasuPracy>([&editedIds](TfrmEditWymiarCzasuPracy& f) {
        editedIds << f.dsEdit->dataset()->fieldByName(QStringLiteral("ID")).asInteger();
        f.btnAnuluj->click();
    });
    putMarker();
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Wymiar czasu pracy ma nie poprawną wartość.\rProszę "
                                    "poprawić wartość wymiaru czasu pracy."));
    activate();
    // The list would hold more than one entry if the editor had opened for the good norm too.
    EXPECT_EQ(editedIds, QList<int>{bad});
    EXPECT_FALSE(QFile::exists(marker()));
}

// The order of steps is what counts here. The row with 0.3 matches nothing and needs the full-time
// norm, which exists only once the bad norm has become 1/1. Converting the rows first would add a
// third norm.
TEST_F(NormRepairTest, TheEditorMendsTheNormBeforeTheRowsAreConverted)
{
    withoutNorms();
    const int bad = addNorm(0, 0, QVariant(), QStringLiteral("zły"));
    addNorm(1, 2, 0.5, QStringLiteral("1/2"));
    const int row = addPayrollRow(0.3, 3);
    // The person makes the bad norm a full-time one in the editor, which
    // stands on it.
    QList<int> editedIds;
    test::ModalDriver editor;
    editor.expect<TfrmEditWymiarCzasuPracy>([&editedIds](TfrmEditWymiarCzasuPracy& f) {
        db::Dataset& norm = *f.dsEdit->dataset();
        // Notes the row the editor stands on before anything is typed, to show that it was opened
        // on the bad norm.
        editedIds << norm.fieldByName(QStringLiteral("ID")).asInteger();
        test::typeText(f.edtLicznik, QStringLiteral("1"));
        test::typeText(f.edtMianownik, QStringLiteral("1"));
        f.btnOK->click();
    });
    putMarker();
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Wymiar czasu pracy ma nie poprawną wartość.\rProszę "
                                    "poprawić wartość wymiaru czasu pracy."));
    activate();
    EXPECT_EQ(editedIds, QList<int>{bad});
    EXPECT_EQ(wymiarOf(row), bad) << "the mended norm is the full-time one";
    EXPECT_EQ(DM1->tblWymiarPracy->recordCount(), 2) << "no full-time norm is added";
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST_F(NormRepairTest, AFailedRepairKeepsTheMarkerForTheNextActivation)
{
    addNorm(1, 1, 1.0, QStringLiteral("1/1"));
    putMarker();
    DM1->tblEtaty->close();
    // A table name that does not exist makes the repair fail once it reaches the payroll rows.
    DM1->tblEtaty->setTableName(QStringLiteral("BrakTakiejTabeli"));
    // Called directly and not through activate(), which would refresh the table made unusable just
    // above.
    form->FormActivate();
    // The marker may go only after success; kept, it lets a later activation try again.
    EXPECT_TRUE(QFile::exists(marker()));
}

} // namespace
