/*
 * Walks the employee register through a whole session: opened from the menu, an employee added,
 * edited, marked, filtered and deleted, then the register closed in two ways. It is one long test
 * whose steps build on each other, so the row counts and menu states expected at a point depend on
 * everything done before it. Dialogs and questions are answered by expectations queued just before
 * the click that raises them. Results are checked both in the widgets and by counting rows in the
 * firm's database.
 */
#include "common/usersettings.h"
#include "common/widgets/qvfilterbutton.h"
#include "data/dm1.h"
#include "hr/card/browseperson.h"
#include "hr/card/editperson.h"
#include "hr/card/pokazpracownikow.h"
#include "mainwindow/mainzus.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

void flushDeletes()
{
    // Closed forms are deleted through posted events, which do not run by themselves in a test.
    // The global register pointer is expected to be null only after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PersonWalkTest : public mwtest::ShellTest {
protected:
    ~PersonWalkTest() override
    {
        // A failed assertion can leave the test with the register still open, so it is freed here,
        // before the base fixture takes the main window down.
        if (frmBrowsePerson)
            frmBrowsePerson->free();
    }

    // The condition is pasted into the statement as SQL text, so callers quote their own literals.
    // The default of 1 is true for each row and counts the whole table.
    int people(const QString& where = QStringLiteral("1"))
    {
        return yd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0003Y&D\" WHERE %1").arg(where), {},
                FirmDbPath)
            .toInt();
    }
    db::Session& yd() { return form->ssnYD().session(); }
};

// A day with the employee register, from the main window's menu.
TEST_F(PersonWalkTest, EmployeesAreAddedEditedAndDeletedFromTheRegister)
{
    startUp(2004, 3, 2);
    // The register's filter choice is kept in this global, so it is reset to keep an earlier
    // test's choice from hiding rows here.
    CurrentUserSettings = UserSettings();
    form->show();
    auto* item = form->findChild<QAction*>(QStringLiteral("Pracownik"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(form->Wprowadzanie1->actions().contains(item));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // The two menu entries take turns: the plain item shows while the register is closed, the
    // submenu while it is open. The same pair is checked again after opening and after closing.
    EXPECT_FALSE(form->Pracownik1->menuAction()->isVisible());
    EXPECT_TRUE(form->Pracownik2->isVisible());
    EXPECT_FALSE(form->Zest_Prac->isEnabled());

    item->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    TfrmBrowsePerson* browser = frmBrowsePerson;
    item->trigger();
    EXPECT_EQ(frmBrowsePerson, browser) << "one register, brought to the front";
    EXPECT_FALSE(form->pctLogo->isVisible());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Kartoteki - [ Pracownik ]"));
    EXPECT_TRUE(form->Pracownik1->menuAction()->isVisible());
    EXPECT_FALSE(form->Pracownik2->isVisible());
    EXPECT_TRUE(form->Zest_Prac->isEnabled());
    EXPECT_FALSE(browser->bbtEdit->isEnabled()) << "an empty list";

    // Both helpers serve the rest of the test, with each expectation added shortly before the step
    // that uses it up.
    test::ModalDriver driver;
    test::MessageResponder messages;
    driver.expect<TfrmEditPerson>([](TfrmEditPerson& card) {
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Wprowadzanie nowego pracownika"));
        card.tblPerson->fieldByName(QStringLiteral("Zlecenie")).setAsBoolean(true);
        card.tblPerson->fieldByName(QStringLiteral("Nazwisko"))
            .setAsString(QStringLiteral("Zieliński"));
        card.btnOK->click();
    });
    browser->bbtDodaj->click();
    ASSERT_EQ(people(), 1);
    EXPECT_FALSE(form->pctLogo->isVisible()) << "after the card";
    EXPECT_TRUE(browser->bbtEdit->isEnabled());
    // The card's answer sets no department, so the 2 comes from the program. The row inserted by
    // SQL further down uses the same department to appear in this register.
    EXPECT_EQ(DM1->tblPerson->fieldByName(QStringLiteral("Dzial")).asInteger(), 2);
    EXPECT_EQ(browser->PersonCaptionPanel->text().simplified(), QStringLiteral("Zieliński"));

    driver.expect<TfrmEditPerson>([](TfrmEditPerson& card) {
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Poprawianie danych pracownika"));
        card.tblPerson->fieldByName(QStringLiteral("Nazwisko"))
            .setAsString(QStringLiteral("Zielińska"));
        card.btnOK->click();
    });
    browser->bbtEdit->click();
    EXPECT_EQ(people(QStringLiteral("Nazwisko = 'Zielińska'")), 1);

    // An archived colleague, both marked: the main window's transfers read
    // the marks of the register.
    yd().execSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (Dzial, Nazwisko, ImiePierwsze, "
                                "Archiwum, Zlecenie) VALUES (2, 'Archiwalny', 'Adam', 1, 1)"),
        {}, FirmDbPath);
    // The row was written past the dataset, which has to be reread before marking everything can
    // reach both employees.
    DM1->tblPerson->refresh();
    browser->ZaznaczwszystkoClick();
    EXPECT_EQ(form->MarkedEmployees().size(), 2);
    // "&Pracownik" under "&Zestawienia" offers the register's printouts.
    form->Pracownik1Popup();
    QAction* transfers = form->Pracownik1->findChild<QAction*>(QStringLiteral("Przelew1Kopia"));
    ASSERT_NE(transfers, nullptr);
    EXPECT_TRUE(transfers->isEnabled());
    test::keepScreenshot(form, QStringLiteral("register_marked_archived"));

    // The filter dialog: working employees only.
    driver.expect<TfrmPokazPracownikow>([](TfrmPokazPracownikow& dialog) {
        test::keepScreenshot(&dialog, QStringLiteral("register_filter_dialog"));
        dialog.rbPracujacy->setChecked(true);
        dialog.btnOK->click();
    });
    browser->spbFiltr->click();
    // Of the two employees only Zielińska is left, as the other has Archiwum set to 1.
    EXPECT_EQ(DM1->tblPerson->recordCount(), 1);
    EXPECT_EQ(CurrentUserSettings.OpcBrPersonStatus, QStringLiteral("1"));

    // The employee without rows is deleted after both questions.
    browser->OdznaczwszystkoClick();
    messages
        .expect(QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym pracowniku?"),
            ui::MsgButton::Yes)
        .expect(QStringLiteral("Proszę potwierdzić jeszcze raz chęć skasowania pracownika"),
            ui::MsgButton::Yes);
    browser->bbtUsun->click();
    EXPECT_EQ(people(QStringLiteral("Nazwisko = 'Zielińska'")), 0);
    EXPECT_EQ(people(), 1);
    // One employee remains in the table, but he is archived and the filter still hides him. The
    // list is therefore empty and editing is off, although the count above is 1.
    EXPECT_FALSE(browser->bbtEdit->isEnabled());

    // A change of department closes the register and gives the menus back.
    emit form->departmentChangeStarting();
    flushDeletes();
    EXPECT_EQ(frmBrowsePerson, nullptr);
    EXPECT_FALSE(form->Pracownik1->menuAction()->isVisible());
    EXPECT_TRUE(form->Pracownik2->isVisible());
    EXPECT_FALSE(form->Zest_Prac->isEnabled());
    EXPECT_TRUE(form->MarkedEmployees().isEmpty());

    // Opened again from the tool button, closed with its own button.
    form->tbtPracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    frmBrowsePerson->bbtAnuluj->click();
    flushDeletes();
    EXPECT_EQ(frmBrowsePerson, nullptr);
    EXPECT_EQ(form->MdiChildCount(), 0);
}

} // namespace
