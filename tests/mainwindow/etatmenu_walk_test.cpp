#include "common/forms/wydrukdialog.h"
#include "declarations/pit4r/edpit4r_v8.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"
#include "payroll/forms/edetat.h"
#include "reports/transfers/dlgprzel.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/support/ui_seams.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// "Płace Etatowe" of December 2019 with Kowalski's row, its context menu
// chosen from with the mouse. An item's command may close the browser (the
// declarations' register takes its place) and then show a modal form or the
// printer dialog, whose event loop runs the deletes waiting for it: the
// scripts play that loop through nestedLoop().
class EtatMenuWalkTest : public mwtest::DeclarationWalkTest {
protected:
    EtatMenuWalkTest()
        : DeclarationWalkTest(QStringLiteral("etatmenu"))
    {
    }
    void SetUp() override
    {
        startIn(2019);
        if (HasFatalFailure())
            return;
        decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, 2019);
        const PrinterSetupHandler print = SetPrinterSetupHandler({});
        SetPrinterSetupHandler([this, print](QPrinter& printer) {
            nestedLoop();
            return print(printer);
        });
    }

    void nestedLoop()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(browser) << "the browser was freed while its own command ran";
    }

    QPointer<TfrmBrowseEtat> browser;
};

// An item of the menu, the modal forms and messages its command shows, and
// whether it closes the browser.
struct MenuItem {
    const char* name;
    std::function<void(test::ModalDriver&, test::MessageResponder&)> expect;
    bool closesBrowser = false;
};

TEST_F(EtatMenuWalkTest, EveryItemRunsWhileTheBrowserStaysWholeAndAClosedOneGoesAfterwards)
{
    const auto none = [](test::ModalDriver&, test::MessageResponder&) {};
    const auto cancelEditor = [this](test::ModalDriver& modal) {
        modal.expect<TfrmEditEtat>([this](TfrmEditEtat& e) {
            nestedLoop();
            e.btnAnuluj->click();
        });
    };
    const MenuItem items[] = {
        // The year's data give December no working days and no working
        // time: the editor says so as it opens, and reports its errors.
        {"Edycja1",
            [cancelEditor](test::ModalDriver& modal, test::MessageResponder& messages) {
                messages.expect(QStringLiteral("Nie została ustawiona ilość dni pracy"));
                messages.expect(QStringLiteral("Wystąpiły błędy."));
                cancelEditor(modal);
            }},
        // The picker comes up as the editor opens; closed, it cancels the
        // new row and the editor closes with it.
        {"Dodaj1",
            [this](test::ModalDriver& modal, test::MessageResponder&) {
                modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
                    nestedLoop();
                    picker.btnZamknij->click();
                });
                modal.expect<TfrmEditEtat>([this](TfrmEditEtat& e) {
                    nestedLoop();
                    EXPECT_EQ(e.modalResult(), ui::ModalResult::Cancel);
                });
            }},
        {"Usun1",
            [](test::ModalDriver&, test::MessageResponder& messages) {
                messages.expect(
                    QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::No);
            }},
        {"Odcinkowa1", none},
        {"Tabelkowa1", none},
        {"Odcinkowa3", none},
        {"Tabelkowa2", none},
        {"Odcinkowa9", none},
        {"Tablekowa1", none},
        {"Odcinkowa5", none},
        {"Tabelkowa5", none},
        {"Odcinkowa7", none},
        {"Tabelkowa6", none},
        {"PIT41",
            [this](test::ModalDriver& modal, test::MessageResponder&) {
                modal.expect<TfrmEditPIT4R_V8>([this](TfrmEditPIT4R_V8& f) {
                    nestedLoop();
                    f.btnOK->click();
                });
            },
            true},
        {"PrzelewpodatkudoUS1",
            [this](test::ModalDriver& modal, test::MessageResponder&) {
                modal.expect<TfrmDialogPrzelewy>([this](TfrmDialogPrzelewy& d) {
                    nestedLoop();
                    d.close();
                });
            },
            true},
        {"Zamknij1", none, true},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.name);
        if (!frmBrowseEtat)
            form->P1->trigger();
        ASSERT_NE(frmBrowseEtat, nullptr);
        browser = frmBrowseEtat;
        auto* action = browser->findChild<QAction*>(QLatin1String(item.name));
        ASSERT_NE(action, nullptr);
        {
            test::ModalDriver modal;
            test::MessageResponder messages;
            item.expect(modal, messages);
            test::chooseMenuItem(browser->PopupMenu1, action,
                browser->grdBrowse->mapToGlobal(browser->grdBrowse->rect().center()));
            EXPECT_EQ(modal.pending(), 0);
        }
        EXPECT_TRUE(browser) << "the browser is whole when its command returns into the menu";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(browser.isNull(), item.closesBrowser) << "closed as asked, and only then";
    }
    EXPECT_EQ(prints, 1) << "the PIT-4R went to its PDF file";
    EXPECT_TRUE(QFileInfo(printed(1)).isFile());
}

} // namespace
