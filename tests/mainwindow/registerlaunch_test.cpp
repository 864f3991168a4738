/*
 * Checks how the main window's menu actions open the register browser, a single window reused for
 * many kinds of data. Each test triggers actions by object name, flushes deferred deletions, then
 * inspects the global frmMyBrowse together with BrowseKind, the MDI child count or the print
 * button. The later tests cover the print messages, the print drop-down and the browser's reaction
 * to the main form's period and department signals. The fixture starts and shows the form up front
 * and closes a browser left open at the end.
 */
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "mainwindow/mainzus.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Qt carries out deleteLater() from the event loop, which these test bodies do not run. Passing
// nullptr delivers the pending deletions of all receivers, so a replaced window is really gone
// before pointers and child counts are checked.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RegisterLaunchTest : public mwtest::ShellTest {
protected:
    RegisterLaunchTest()
    {
        startUp();
        // isVisible() is true only when the parents are shown too, so the logo checks would mean
        // nothing on a hidden form.
        form->show();
    }
    // Runs before the ShellTest destructor, so the browser is closed and deleted ahead of the base
    // fixture's own cleanup.
    ~RegisterLaunchTest() override
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        flushDeletes();
    }
    // Looks the action up by its object name, so renaming an action breaks the tests that use it.
    // The assertion ends only this helper, and the streamed name tells which action was not found.
    void trigger(const char* name)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

TEST_F(RegisterLaunchTest, EachMenuItemOpensItsKindAndOneWindowServesThemInTurn)
{
    struct Case {
        const char* item;
        TBrowseKind kind;
    };
    const Case cases[] = {
        {"SpeedButton29", bkBankBrowse},
        {"UrzdSkarbowy1", bkUrzedySkBrowse},
        {"tbtKosztyUzysku", bkKosztyUskBrowse},
        {"Wzorykalendarzy1", bkKalenWzoryBrowse},
        {"tbtSkladkiZUS", bkBrowseSkladkiZUS},
        {"WymiarCzasuPracy1", bkWymiarCzasuPracy},
        {"Przyczynynieobecnoci1", bkPrzyczynyNieob},
        {"Danezgoszeniowepatnika1", bkZUS_ZglPlatnika_Browse},
        {"Danezgoszenioweubezpieczonych1", bkZUS_ZglUbezp_Browse},
        {"Daneoskadkachubezpieczeniowych1", bkZUS_RozlUbezp_Browse},
        {"Umowyoprac1", bkUmowaOprace},
        {"tlbWypowiedzenia", bkWypowiedzUmowaOprace},
        {"tlbRozwiazanie", bkRozwiazanieUmowyOprac},
        {"tlbSwiadectwo", bkSwiadectwoPracy},
        {"PIT42", bkPity_4_Browse},
        {"PIT8a5", bkPity_8a_Browse},
        {"PIT8B1", bkPity_8b_Browse},
        {"PIT113", bkPity_11_Browse},
        {"PIT401", bkPity_40_Browse},
        {"PIT22", bkPity_2_Browse},
        {"PIT122", bkPity_12_Browse},
        {"acnNarzedzia_Slownik", bkBrowseGrupyCreate},
        {"acnGrupy", bkBrowseGrupy},
    };
    // Neighbouring cases differ in kind, so each step has to replace the previous window. The
    // child count must still be 1 after the flush, and the logo stays hidden while a register is
    // open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        trigger(c.item);
        flushDeletes();
        ASSERT_NE(frmMyBrowse, nullptr);
        EXPECT_EQ(BrowseKind, c.kind);
        EXPECT_EQ(form->MdiChildCount(), 1);
        EXPECT_FALSE(form->pctLogo->isVisible());
    }
    // The same kind again keeps the window.
    trigger("PIT122");
    // The loop ended on acnGrupy, so the first PIT122 trigger opens a new window and the second
    // must leave it in place. With no flush in between, a window waiting for deletion would still
    // occupy its address, so a replacement could not pass as the same pointer.
    TfrmMyBrowse* kept = frmMyBrowse;
    trigger("PIT122");
    EXPECT_EQ(frmMyBrowse, kept);
    EXPECT_TRUE(ZglPlatnikaFilter[0] && ZglUbezpFilter[5] && RaportyFilter[5]);
    test::keepScreenshot(form, QStringLiteral("mainwindow_register"));
}

TEST_F(RegisterLaunchTest, ThePrintButtonRunsTheMainWindowsPrintout)
{
    const struct {
        const char* item;
        const char* message;
    } cases[] = {
        {"tlbSwiadectwo", "dla których ma być wydrukowane świadectwo pracy"},
        {"tlbRozwiazanie", "dla którego ma być wydrukowane rozwiązanie umowy"},
        {"tlbWypowiedzenia", "dla którego ma być wydrukowane wypowiedzenie warunków."},
        {"PIT113", "dla których ma być wydrukowana deklaracja PIT - 11."},
        {"PIT22", "dla których ma być wydrukowana deklaracja PIT - 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        trigger(c.item);
        flushDeletes();
        ASSERT_NE(frmMyBrowse, nullptr);
        // Created after the window is open, so the pending count reflects the click alone. No row
        // has been marked, so each kind answers with its own request to choose instead of
        // printing.
        test::MessageResponder messages;
        messages.expect(QString::fromUtf8(c.message));
        frmMyBrowse->rxsbPrint->click();
        EXPECT_EQ(messages.pending(), 0);
    }
}

// The print button's drop-down is never empty: the declarations printed with
// the confirmation number offer both prints, every other kind has none; a
// button with nothing to print is disabled.
TEST_F(RegisterLaunchTest, ThePrintButtonNeverOpensAnEmptyMenu)
{
    const struct {
        const char* item;
        bool menu;
    } cases[] = {
        {"SpeedButton29", false},
        {"tbtKosztyUzysku", false},
        {"Wzorykalendarzy1", false},
        {"tbtSkladkiZUS", false},
        {"WymiarCzasuPracy1", false},
        {"PIT42", true},
        {"PIT8a5", true},
        {"PIT8B1", false},
        {"PIT113", true},
        {"PIT401", true},
        {"PIT22", false},
        {"PIT122", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        trigger(c.item);
        flushDeletes();
        ASSERT_NE(frmMyBrowse, nullptr);
        // Read again for every case, since the menu belongs to a window that the next kind
        // replaces. A kind without a drop-down must have no menu at all, not one with zero
        // actions.
        QMenu* menu = frmMyBrowse->rxsbPrint->menu();
        EXPECT_EQ(menu != nullptr, c.menu);
        if (menu) {
            EXPECT_EQ(menu->actions().size(), 2);
        }
    }
    // The PIT-11 register's drop-down: the declaration print, which runs as
    // the button does (nothing marked: the marking message), and the print
    // with the confirmation number.
    trigger("PIT113");
    flushDeletes();
    QMenu* menu = frmMyBrowse->rxsbPrint->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("dla których ma być wydrukowana deklaracja PIT - 11."));
        menu->actions()[0]->trigger();
        EXPECT_EQ(messages.pending(), 0);
    }
    // The second entry must be the browser's own action object, not a copy with the same caption.
    EXPECT_EQ(menu->actions()[1], frmMyBrowse->acnDrukujZNumeremUPO);
    // A dictionary without a printout keeps its button disabled.
    trigger("tbtKosztyUzysku");
    flushDeletes();
    EXPECT_FALSE(frmMyBrowse->rxsbPrint->isEnabled());
}

TEST_F(RegisterLaunchTest, MonthStepReopensAndADepartmentChoiceClosesTheBrowser)
{
    trigger("SpeedButton29");
    ASSERT_NE(frmMyBrowse, nullptr);
    db::Dataset* ds = frmMyBrowse->DBbankGrid->dataset();
    ASSERT_NE(ds, nullptr);
    int opens = 0;
    // Hooked up after the register has opened, so that first opening is not counted and one month
    // step must give exactly one reopening.
    ds->afterOpen = [&opens](db::Dataset&) { ++opens; };
    emit form->monthStepped();
    EXPECT_EQ(opens, 1);
    // The hook refers to the local counter, so it is removed before the window is closed and the
    // test returns.
    ds->afterOpen = nullptr;

    emit form->departmentChangeStarting();
    // The browser pointer and the child count are checked only once the pending deletion has been
    // delivered; with no register left, the logo shows again.
    flushDeletes();
    EXPECT_EQ(frmMyBrowse, nullptr);
    EXPECT_EQ(form->MdiChildCount(), 0);
    EXPECT_TRUE(form->pctLogo->isVisible());
}

} // namespace
