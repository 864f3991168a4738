/*
 * Takes payroll lists through their life in one firm: added, approved, reopened, deleted and moved
 * back a month, all from the browser that the main window opens. Dialogs and message boxes are
 * answered by expectations queued just before the click that raises them. After the changes the
 * table is read back as text lines and compared whole. The steps build on each other, since
 * March's approval state decides what April's dialog allows.
 */
#include "data/dm1.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browselisty.h"
#include "payroll/forms/dlgmaski.h"
#include "payroll/forms/editlisty.h"
#include "payroll/forms/parametry.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

// Forms closed with deferred deletion stay alive until that event is delivered; sending it here
// lets the test see the state after destruction.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Renders each row as month, issue date and approval, for example "3 31-03-2004 NIE". The walk
// leaves the shared table's cursor past the last row, so a caller must locate a row again before
// editing or deleting.
QStringList lists()
{
    QStringList rows;
    db::Dataset& t = *DM1->tblListy;
    for (t.first(); !t.eof(); t.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(t.fieldByName(QStringLiteral("Miesiac")).asInteger())
                    .arg(t.fieldByName(QStringLiteral("DataWystawienia")).asString(),
                        t.fieldByName(QStringLiteral("Zatwierdzona")).displayText());
    return rows;
}

class ListyWalkTest : public mwtest::ShellTest { };

// A user's day with payroll lists, from the main window's menu.
TEST_F(ListyWalkTest, PayrollListsFromTheMainWindow)
{
    startUp(2004, 3, 1);
    form->show();
    auto* item = form->findChild<QAction*>(QStringLiteral("ListyPatnicze1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Listy &Płatnicze"));
    EXPECT_TRUE(form->Dokumenty1->actions().contains(item));
    item->trigger();
    ASSERT_NE(frmBrowseListy, nullptr);
    // Kept to compare with the global after the second trigger: the same pointer means no second
    // browser was made.
    TfrmBrowseListy* browser = frmBrowseListy;
    item->trigger();
    EXPECT_EQ(frmBrowseListy, browser) << "one browser, brought to the front";
    EXPECT_EQ(form->MdiChildCount(), 1);
    EXPECT_FALSE(form->pctLogo->isVisible());

    // Both helpers last for the whole test, so their expectations are met in the order they are
    // queued.
    test::ModalDriver driver;
    test::MessageResponder messages;
    // Adds March approved, then takes the approval back.
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        EXPECT_TRUE(e.chbZatwierdzona->isEnabled()) << "the year's first list";
        e.DataWystawienia->setDate(QDate(2004, 3, 31));
        e.chbZatwierdzona->setChecked(true);
        e.BitBtn1->click();
    });
    browser->bbtDodaj->click();
    // Reopening proves the approval was stored. Taking it back leaves March unapproved, which is
    // what locks April's checkbox further down.
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        EXPECT_TRUE(e.chbZatwierdzona->isChecked());
        e.chbZatwierdzona->setChecked(false);
        e.BitBtn1->click();
    });
    browser->bbtEdit->click();
    EXPECT_EQ(lists(), QStringList{QStringLiteral("3 31-03-2004 NIE")});

    // April: its own list, then deleted.
    A_Miesiac = 4;
    // The month was changed directly in the global, so the window has to be told to take up the
    // new period before a list is added for it.
    form->RefreshPeriod();
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        EXPECT_FALSE(e.chbZatwierdzona->isEnabled()) << "March is not approved";
        e.DataWystawienia->setDate(QDate(2004, 4, 30));
        e.BitBtn1->click();
    });
    browser->bbtDodaj->click();
    EXPECT_EQ(lists(),
        (QStringList{QStringLiteral("3 31-03-2004 NIE"), QStringLiteral("4 30-04-2004 NIE")}));
    test::keepScreenshot(form, QStringLiteral("listy_main_window"));
    // Deletion works on the current row, and lists() has just run the cursor off the end.
    ASSERT_TRUE(DM1->tblListy->locate(QStringLiteral("Miesiac;Rok"), {4, 2004}));
    messages.expect(QStringLiteral("Czy napewno chcesz usunąć"), ui::MsgButton::Yes);
    browser->bbtUsun->click();
    EXPECT_EQ(lists(), QStringList{QStringLiteral("3 31-03-2004 NIE")});

    // March approved again and moved back to February.
    ASSERT_TRUE(DM1->tblListy->locate(QStringLiteral("Miesiac;Rok"), {3, 2004}));
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        e.chbZatwierdzona->setChecked(true);
        e.BitBtn1->click();
    });
    browser->bbtEdit->click();
    // Two boxes in sequence: the question, confirmed with OK, then the notice that the move is
    // done.
    messages.expect(QStringLiteral("Cofnąć listę?"), ui::MsgButton::OK)
        .expect(QStringLiteral("Cofnięcie listy zakończone."));
    browser->btnCofnij->click();
    // Only the month changes, from 3 to 2; the issue date of 31 March and the approval stay as
    // they were.
    EXPECT_EQ(lists(), QStringList{QStringLiteral("2 31-03-2004 TAK")});

    // The firm options edit a list mask through the mask dialog.
    ASSERT_NE(frmParametry, nullptr);
    // The caption shows that the button opened the dialog for the basic list's mask, and OK must
    // carry the typed text back to the options form.
    driver.expect<TfrmDlgMaskiKrutki>([](TfrmDlgMaskiKrutki& d) {
        EXPECT_EQ(d.pnlCaption->text(), QStringLiteral("EDYCJA MASKI DLA LISTY PODSTAWOWEJ"));
        d.edtMaska->setText(QStringLiteral("##/@@/$$?$"));
        d.bbnOK->click();
    });
    frmParametry->spbPodstawowa->click();
    EXPECT_EQ(frmParametry->szListaPodstawowa->text(), QStringLiteral("##/@@/$$?$"));

    browser->bbtAnuluj->click();
    // The browser's global is checked for null next, which needs the closed form to be really
    // destroyed first.
    flushDeletes();
    EXPECT_EQ(frmBrowseListy, nullptr);
    EXPECT_EQ(form->MdiChildCount(), 0);
    // The logo was hidden while the browser was open and returns once no child window is left.
    EXPECT_TRUE(form->pctLogo->isVisible());
}

} // namespace
