/*
 * Triggers actions of the main window against a test installation and checks what the department
 * browser, the yearly constants, the payroll item names and the choice of working year leave
 * behind. A test starts the shell with startUp, queues the dialogs and messages it expects, and
 * then triggers the action, because the queued answers are used up while the trigger is still
 * running. Results are read from globals such as DM1, A_Rok, BrowseKind and the frm pointers, and
 * from the database or labels.
 */
#include "common/globvar.h"
#include "common/refreshpause.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "hr/groups/browsegroups.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/getrok.h"
#include "payroll/forms/nazwylist.h"
#include "payroll/forms/parametry.h"
#include "payroll/forms/stale.h"
#include "tests/mainwindow/shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

using mwtest::ShellTest;
using ui::MsgButton;

TEST_F(ShellTest, TheDepartmentItemKeepsOneBrowserThatFollowsTheFirm)
{
    startUp(2004, 3, 2);
    form->show();
    form->Grupa1->trigger();
    ASSERT_NE(frmBrowseGroups, nullptr);
    // Kept so that the second trigger can be compared by address: the tool button must leave the
    // same object in place, not an equal new one.
    TfrmBrowseGroups* browser = frmBrowseGroups;
    EXPECT_EQ(browser->mdiSubWindow()->mdiArea(), form->MdiArea);
    EXPECT_EQ(DM1->tblDzial->fieldByName(QStringLiteral("Id")).asInteger(), 2);
    form->tbtDzial->trigger();
    EXPECT_EQ(frmBrowseGroups, browser) << "one instance";
    EXPECT_EQ(form->tbtDzial->toolTip(), QStringLiteral("Wprowadzanie i edycja Działów"));

    // The new firm has its basic data but no options, so switching to it raises the message about
    // undefined options and the TfrmParametry dialog. Both answers have to be queued before the
    // trigger.
    const int second = addSecondFirm();
    addFirmBasics(inst.firmFolder(second));
    test::ModalDriver driver;
    mwtest::chooseFirm(driver, QStringLiteral("Firma testowa 2"));
    driver.expect<TfrmParametry>([](TfrmParametry& options) { options.btnOK->click(); });
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane"));
    form->ZmainaFirmy1->trigger();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(frmBrowseGroups, nullptr) << "a change of firm closes the windows";

    form->Grupa1->trigger();
    ASSERT_NE(frmBrowseGroups, nullptr);
    EXPECT_EQ(QDir::cleanPath(DM1->tblDzial->folder()), QDir::cleanPath(inst.firmFolder(second)));
    frmBrowseGroups->bbtAnuluj->click();
    // The test does not return to an event loop, so a deferred deletion would stay in the queue.
    // It is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBrowseGroups, nullptr);
}

TEST_F(ShellTest, TheConstantsItemEditsTheWorkingYearsRow)
{
    startUp(2004, 3, 2);
    form->ssnYD().session().execSql(
        QStringLiteral("DELETE FROM \"d0013Y&D\" WHERE Rok = 2004"), {}, DictionaryDbPath);
    addRow(DictionaryDbPath, QStringLiteral("d0013Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("CzasPracy"), 8.0},
            {QStringLiteral("PodatZryczSwidczenia"), 10.0},
            {QStringLiteral("PodatZryczOsZagraniczne"), 20.0},
            {QStringLiteral("PodatZryczDywidendy"), 19.0},
            {QStringLiteral("PodatZryczInne"), 20.0}});
    // The 2004 row was replaced by statements that bypass this dataset, so it has to be read again
    // before the dialog edits it. CzasPracy then starts at 8.0, and the 7.0 found later can come
    // from the edit alone.
    DM1->tblStale->refresh();
    EXPECT_EQ(form->Stale1->text(), QStringLiteral("&Dane stałe"));
    EXPECT_EQ(form->Inne1->title(), QStringLiteral("Inne"));
    test::ModalDriver driver;
    driver.expect<TfrmStale>([this](TfrmStale& dialog) {
        EXPECT_EQ(frmStale, &dialog);
        EXPECT_EQ(dialog.parentWidget(), form);
        DM1->tblStale->edit();
        DM1->tblStale->fieldByName(QStringLiteral("CzasPracy")).setAsFloat(7.0);
        dialog.btnOK->click();
    });
    test::MessageResponder responder;
    responder.expect(
        QStringLiteral("Czy chcesz poprawić dane dla wszystkich firm ?"), MsgButton::Yes);
    form->Stale1->trigger();
    EXPECT_EQ(frmStale, nullptr);
    // Read with a query on the dictionary database, not through tblStale, so the check sees the
    // stored value and not one held in the dataset.
    EXPECT_EQ(form->ssnYD()
                  .session()
                  .scalar(QStringLiteral("SELECT CzasPracy FROM \"d0013Y&D\" WHERE Rok = 2004"), {},
                      DictionaryDbPath)
                  .toDouble(),
        7.0);
}

TEST_F(ShellTest, ARenamedAdditionReachesTheProgramsItemNames)
{
    startUp(2004, 3, 2);
    for (const char* kind : {"D", "P"})
        for (int i = 1; i <= 10; ++i)
            addRow(FirmDbPath, QStringLiteral("f0013Y&D"),
                {{QStringLiteral("TypDanych"), QLatin1String(kind)},
                    {QStringLiteral("NumerNaLiscie"), i},
                    {QStringLiteral("EDITName"), QStringLiteral("%1%2").arg(kind).arg(i)}});
    DM1->tblListyPotrDodat->refresh();
    test::ModalDriver driver;
    driver.expect<TfrmBrowseNazwyListPlatniczych>([](TfrmBrowseNazwyListPlatniczych& browser) {
        browser.PageControl1->setCurrentWidget(browser.tbsDodatki);
        ASSERT_TRUE(browser.tblNazwy->locate(QStringLiteral("NumerNaLiscie"), 1));
        // The editor opens while the browser's own handler is still running, so it needs a second
        // driver, set up before btnEdytuj is clicked.
        test::ModalDriver editor;
        editor.expect<TfrmEditNazwyList>([](TfrmEditNazwyList& e) {
            EXPECT_TRUE(RefreshPause::active()) << "no refresh during the edit";
            e.dbeEDITName->dataSource()
                ->dataset()
                ->fieldByName(QStringLiteral("EDITName"))
                .setAsString(QStringLiteral("Premia"));
            e.btnOK->click();
        });
        browser.btnEdytuj->click();
        browser.btnZamknij->click();
    });
    form->Timer1->start();
    form->Danelistpotrace1->trigger();
    EXPECT_FALSE(RefreshPause::active()) << "the refresh comes back after the edit";
    form->Timer1->stop();
    EXPECT_EQ(AdditionNames[1], QStringLiteral("Premia"));
    // The first index is the item number and the second the kind, 1 for D and 2 for P. Row D1 was
    // renamed, so [1][1] holds Premia while [1][2] still holds P1.
    EXPECT_EQ(DodatkiPotracenia[1][1].Nazwa, QStringLiteral("Premia"));
    EXPECT_EQ(DodatkiPotracenia[1][2].Nazwa, QStringLiteral("P1"));
    EXPECT_FALSE(form->Potrcenia1->isVisible());
}

} // namespace

namespace {

TEST_F(ShellTest, ChoosingAnotherYearClosesTheRegisterBrowserTheSameYearKeepsIt)
{
    startUp(2004, 3, 2);
    form->show();
    form->OpenRegisterBrowser(bkBankBrowse);
    ASSERT_NE(frmMyBrowse, nullptr);
    // The order matters, as one browser serves both cases: 2004 is the current year and leaves it
    // open, then 2003 closes it and sets BrowseKind back to 0.
    const struct {
        int year;
        bool kept;
    } cases[] = {{2004, true}, {2003, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        int refreshed = 0;
        // The slot refers to a counter that lives for one pass of the loop, so it is disconnected
        // before the pass ends.
        const auto connection
            = QObject::connect(form, &TfrmMainForm::periodRefreshed, [&refreshed] { ++refreshed; });
        test::ModalDriver driver;
        driver.expect<TfrmGetRok>([&c](TfrmGetRok& chooser) {
            ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), c.year));
            chooser.btnWybierz->click();
        });
        form->ZmianaRoku1->trigger();
        QObject::disconnect(connection);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(A_Rok, c.year);
        EXPECT_EQ(form->lblRok->text(), QString::number(c.year));
        EXPECT_EQ(refreshed, 1) << "the open browsers follow the period";
        EXPECT_EQ(frmMyBrowse != nullptr, c.kept);
        EXPECT_EQ(BrowseKind, c.kept ? bkBankBrowse : TBrowseKind(0));
    }
}

} // namespace
