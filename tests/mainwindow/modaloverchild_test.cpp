/*
 * Checks two promises of the main window: a modal dictionary closed over an open register leaves
 * that register visible and active, and the menu item of an already open window raises it instead
 * of opening a second one. Both tests work through the form's actions, found by object name, and
 * read the global window pointers to see what was opened. Visibility is judged by a hit test at
 * the centre of the child's frame, activity by the MDI area's active sub-window.
 */
#include "framework/brbank.h"
#include "framework/stopypod.h"
#include "hr/card/browseperson.h"
#include "hr/owners/brpodstubezp.h"
#include "hr/owners/brwlasciciele.h"
#include "hr/reminders/brdterminarz.h"
#include "hr/reminders/brfterminarz.h"
#include "mainwindow/dlgabout.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/nazwylist.h"
#include "payroll/forms/parametry.h"
#include "payroll/forms/stale.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ModalOverChildTest : public mwtest::ShellTest {
protected:
    ModalOverChildTest()
    {
        // The form has to be shown at a real size before any check, because the hit test works in
        // its coordinates and finds visible widgets only.
        startUp();
        form->resize(1024, 700);
        form->show();
    }
    ~ModalOverChildTest() override
    {
        // Closing a child may only post its deletion, and no event loop runs here to deliver it.
        // Sending the deferred deletes by hand removes the children before the base fixture is
        // torn down.
        for (ui::Form* child : form->MdiChildren())
            child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void trigger(const char* name)
    {
        // The assertion returns from this helper only. A wrong name is recorded as a failure, but
        // the calling test goes on with its next line.
        auto* action = form->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // What the user sees at the centre of a child: the child itself, not the
    // logo or anything else laid over it.
    bool seen(ui::Form& child) const
    {
        QWidget* frame = child.frame();
        if (!frame->isVisible())
            return false;
        // The frame's centre is moved into the form's coordinates first: a 400 by 300 frame has
        // its centre at (199, 149), to which its offset in the form is added. childAt gives the
        // deepest visible widget there, usually a control inside the frame, so descendants count
        // as well as the frame itself. Nothing at that point counts as not seen.
        QWidget* at = form->childAt(frame->mapTo(form, frame->rect().center()));
        return at && (at == frame || frame->isAncestorOf(at));
    }
};

TEST_F(ModalOverChildTest, EveryDictionaryLeavesTheOpenRegisterSeenAndActive)
{
    // The register is opened once and has to outlive every round of the loop below.
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    ASSERT_TRUE(seen(*frmBrowsePerson));
    struct Case {
        const char* item;
        std::function<void(test::ModalDriver&)> answer;
    };
    // Each answer is a function, so that its expectation is placed on the driver made for that
    // round.
    const Case cases[] = {
        {"StopyPodatkowe1",
            [](test::ModalDriver& d) {
                d.expect<TfrmEditStopyPodatk>([](TfrmEditStopyPodatk& f) { f.btnAnuluj->click(); });
            }},
        {"Stale1",
            [](test::ModalDriver& d) {
                d.expect<TfrmStale>([](TfrmStale& f) { f.btnAnuluj->click(); });
            }},
        {"Danelistpotrace1",
            [](test::ModalDriver& d) {
                d.expect<TfrmBrowseNazwyListPlatniczych>(
                    [](TfrmBrowseNazwyListPlatniczych& f) { f.btnZamknij->click(); });
            }},
        {"Parametryprogramu1",
            [](test::ModalDriver& d) {
                d.expect<TfrmParametry>([](TfrmParametry& f) { f.btnAnuluj->click(); });
            }},
        {"OProgramie1",
            [](test::ModalDriver& d) {
                d.expect<TfrmAbout>([](TfrmAbout& f) { f.btnZamknij->click(); });
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        {
            test::ModalDriver modal;
            // The answer is queued before the action runs, and the pending count read straight
            // afterwards must be 0. An item that opened no dialog, or another one, therefore fails
            // under its own name in the trace.
            c.answer(modal);
            trigger(c.item);
            EXPECT_EQ(modal.pending(), 0);
        }
        // Deletions posted while the dialog closed are carried out now, so the checks see the
        // shell as it stands once the dialog is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmBrowsePerson, nullptr);
        EXPECT_TRUE(seen(*frmBrowsePerson));
        EXPECT_EQ(form->MdiArea->activeSubWindow(), frmBrowsePerson->mdiSubWindow());
    }
    // A window opened afterwards is seen too, and so is the register once
    // the windows are cascaded.
    trigger("miWlasciciel");
    ASSERT_NE(frmBrWlasciciele, nullptr);
    EXPECT_TRUE(seen(*frmBrWlasciciele));
    EXPECT_EQ(form->MdiArea->activeSubWindow(), frmBrWlasciciele->mdiSubWindow());
    form->Kaskada1Click();
    // The register is raised explicitly because the window opened after it may still cover its
    // centre in a cascade.
    frmBrowsePerson->bringToFront();
    EXPECT_TRUE(seen(*frmBrowsePerson));
    test::keepScreenshot(form, QStringLiteral("mainwindow_register_after_dictionaries"));
}

// The menu item of a window that is open behind another brings it to the
// front, as the tax transfer leaves the PIT-4R register under its preview.
TEST_F(ModalOverChildTest, TheItemOfAnOpenWindowBringsItToTheFront)
{
    struct Case {
        const char* item;
        const char* cover;
        std::function<ui::Form*()> window;
    };
    // Each cover is the item of the next row, and the last row wraps round to the first. Nothing
    // in the loop closes a window, so from the second row on the item was already opened as the
    // previous cover. The window is fetched by a function because its global pointer has to be
    // read after the item has run.
    const Case cases[] = {
        {"PIT42", "miWlasciciel", [] { return frmMyBrowse; }},
        {"miWlasciciel", "FTerminarz1", [] { return frmBrWlasciciele; }},
        {"FTerminarz1", "DTerminarz1", [] { return frmBrFTerminarz; }},
        {"DTerminarz1", "mItemMinimalnepodstawyZUS", [] { return frmBrDTerminarz; }},
        {"mItemMinimalnepodstawyZUS", "PIT42", [] { return frmBrPodstUbezpDlaWlascicieli; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        trigger(c.item);
        ui::Form* window = c.window();
        ASSERT_NE(window, nullptr);
        trigger(c.cover);
        // The cover must really have taken over, otherwise the second trigger of the item would
        // prove nothing.
        ASSERT_NE(form->MdiArea->activeSubWindow(), window->mdiSubWindow());
        trigger(c.item);
        EXPECT_EQ(c.window(), window) << "the open window, not another";
        EXPECT_EQ(form->MdiArea->activeSubWindow(), window->mdiSubWindow());
        EXPECT_TRUE(seen(*window));
    }
}

} // namespace
