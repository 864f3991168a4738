/*
 * Checks how the main window keeps its MDI children and the logo behind them. Small browser
 * classes stand in for the real ones: launch() hides the logo and opens or raises the form held in
 * a static pointer, and the form's close handler passes that pointer to CloseBrowser, which clears
 * it and decides whether the logo returns. A closed form is deleted later through the event queue,
 * so the tests call flushDeletes() before they count children after a close.
 */
#include "common/forms/wydruku.h"
#include "common/msgbox.h"
#include "mainwindow/mainzus.h"
#include "platform/report/document.h"
#include "tests/mainwindow/shellfixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

using mwtest::ShellTest;

// An MDI browser as the other subsystems build theirs: one instance kept in
// a global; its close handler hands it to the main window's close routine, as
// the main window's connection to a browser's closed signal does.
class TfrmTestBrowser : public ui::Form {
public:
    // The handler hands over the static pointer itself, not this, because CloseBrowser has to set
    // it to null for a later launch to create a new form.
    TfrmTestBrowser()
        : ui::Form(nullptr, ui::FormStyle::MdiChild)
    {
        setWindowTitle(QStringLiteral("Przeglądarka"));
        onClose = [this](ui::CloseAction& action) {
            action = ui::CloseAction::Free;
            frmMainForm->CloseBrowser(instance);
        };
    }
    static inline TfrmTestBrowser* instance = nullptr;
};

class TfrmOtherBrowser : public TfrmTestBrowser {
public:
    TfrmOtherBrowser()
    {
        // Replaces the handler set by the base constructor, which has already run; otherwise
        // closing this form would clear the base class's pointer.
        onClose = [this](ui::CloseAction& action) {
            action = ui::CloseAction::Free;
            frmMainForm->CloseBrowser(other);
        };
    }
    static inline TfrmOtherBrowser* other = nullptr;
};

// What a launcher does: the logo goes when the first child comes.
template <class T> void launch(TfrmMainForm& main, T*& global)
{
    main.pctLogo->hide();
    // Takes the pointer by reference: a null one is filled with a new form, a set one has its form
    // brought forward.
    ShowSingleForm(global);
}

void flushDeletes()
{
    // Deferred deletes wait for an event loop, and none runs here. A null receiver delivers them
    // for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class BrowserTest : public ShellTest {
protected:
    BrowserTest()
    {
        createMainForm();
        form->show();
    }
    // The static pointers outlive the test, so they are cleared; a stale one would make the next
    // launch raise a freed form. The last deletes are flushed while the fixture's base is still
    // alive.
    ~BrowserTest() override
    {
        for (ui::Form* child : form->MdiChildren())
            child->free();
        TfrmTestBrowser::instance = nullptr;
        TfrmOtherBrowser::other = nullptr;
        flushDeletes();
    }
};

TEST_F(BrowserTest, ABrowserExistsOnceAndItsCloseBringsTheLogoBack)
{
    EXPECT_TRUE(form->pctLogo->isVisible());
    launch(*form, TfrmTestBrowser::instance);
    TfrmTestBrowser* first = TfrmTestBrowser::instance;
    ASSERT_NE(first, nullptr);
    launch(*form, TfrmTestBrowser::instance);
    EXPECT_EQ(TfrmTestBrowser::instance, first) << "the open browser comes to the front";
    EXPECT_EQ(form->MdiChildCount(), 1);
    EXPECT_FALSE(form->pctLogo->isVisible());

    EXPECT_TRUE(first->close());
    // The pointer is cleared and the logo shown during close() itself, before the form is deleted.
    EXPECT_EQ(TfrmTestBrowser::instance, nullptr);
    EXPECT_TRUE(form->pctLogo->isVisible());
    flushDeletes();
    EXPECT_EQ(form->MdiChildCount(), 0);

    launch(*form, TfrmTestBrowser::instance);
    EXPECT_NE(TfrmTestBrowser::instance, nullptr) << "a closed browser can be opened again";
}

TEST_F(BrowserTest, TheLogoStaysAwayWhileAnotherChildIsOpenOrTheLogoIsSwitchedOff)
{
    launch(*form, TfrmTestBrowser::instance);
    launch(*form, TfrmOtherBrowser::other);
    EXPECT_EQ(form->MdiChildCount(), 2);
    // The other browser is still open, so the logo must stay hidden.
    TfrmTestBrowser::instance->close();
    EXPECT_FALSE(form->pctLogo->isVisible());
    flushDeletes();

    // Each trigger flips the checked state, here switching the logo off.
    form->Panellogo2->trigger();
    EXPECT_FALSE(form->Panellogo2->isChecked());
    TfrmOtherBrowser::other->close();
    flushDeletes();
    EXPECT_EQ(form->MdiChildCount(), 0);
    EXPECT_FALSE(form->pctLogo->isVisible()) << "an empty frame without the logo";

    form->Panellogo2->trigger();
    EXPECT_TRUE(form->pctLogo->isVisible()) << "switched on over an empty frame";
    launch(*form, TfrmTestBrowser::instance);
    // Off and on again: with a child open, switching on must not show the logo over it.
    form->Panellogo2->trigger();
    form->Panellogo2->trigger();
    EXPECT_FALSE(form->pctLogo->isVisible()) << "switched on while a child is open";
}

TEST_F(BrowserTest, CloseWindowsClosesEveryChildLastFirst)
{
    launch(*form, TfrmTestBrowser::instance);
    launch(*form, TfrmOtherBrowser::other);
    QStringList order;
    for (ui::Form* child : form->MdiChildren())
        order << child->className();
    // The form opened last is listed first.
    EXPECT_EQ(order,
        (QStringList{
            "(anonymous namespace)::TfrmOtherBrowser", "(anonymous namespace)::TfrmTestBrowser"}));
    form->Zamknijokna1->trigger();
    EXPECT_EQ(TfrmTestBrowser::instance, nullptr);
    EXPECT_EQ(TfrmOtherBrowser::other, nullptr);
    EXPECT_TRUE(form->pctLogo->isVisible());
    flushDeletes();
    EXPECT_EQ(form->MdiChildCount(), 0);
}

TEST_F(BrowserTest, ResizeChildrenGivesThemTheHeightBelowThePanels)
{
    form->resize(1000, 700);
    launch(*form, TfrmTestBrowser::instance);
    form->ResizeChildren();
    // The expected frame height is the form's height less the menu and MainTopHeight. It is
    // measured from the form, not taken as 700.
    const int client = form->height() - form->MainMenu1->height();
    EXPECT_EQ(TfrmTestBrowser::instance->frame()->height(), client - MainTopHeight);
    form->Panelgwny1->trigger();
    EXPECT_EQ(TfrmTestBrowser::instance->frame()->height(), client - MainTopHeight)
        << "switching a panel resizes the children";
}

TEST_F(BrowserTest, ShowPreviewKeepsOneWindowAndEmptiesItEveryTime)
{
    // Gives the panel a text of its own, so that the reset made by closing the preview can be seen
    // at the end.
    form->stbPanels[1]->setText(QStringLiteral("Użytkownik : Jan Kowalski"));
    form->ShowPreview();
    TfrmWydruku* preview = frmWydruku;
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(form->pctLogo->isVisible());
    report::Document pages;
    // Two blank pages are enough, as page counts alone are compared.
    pages.pages = {report::Page{}, report::Page{}};
    preview->AddPages(pages);
    preview->ShowPages();
    EXPECT_EQ(preview->PageCount(), 2);

    form->ShowPreview();
    EXPECT_EQ(frmWydruku, preview) << "the open preview is reused";
    EXPECT_EQ(preview->PageCount(), 0) << "and emptied";
    EXPECT_EQ(form->MdiChildCount(), 1);

    preview->close();
    EXPECT_EQ(frmWydruku, nullptr);
    EXPECT_TRUE(form->pctLogo->isVisible());
    EXPECT_EQ(form->stbPanels[1]->text(), TfrmMainForm::UserPanelText(QString()));
    flushDeletes();
    EXPECT_EQ(form->MdiChildCount(), 0);
}

} // namespace
