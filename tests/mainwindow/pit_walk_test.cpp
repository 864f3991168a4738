/*
 * Adds a PIT-11 and then a PIT-40 for the same employee through the register's own buttons. The
 * fixture seeds what the editors need, and the test queues handlers for the person picker and the
 * editor before one click on the add button sets both off. The register window is a shared global,
 * so it is closed and destroyed between the two kinds.
 */
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/pit11/edpit11_2014.h"
#include "declarations/pit40/edpit40_2014.h"
#include "declarations/pit4r/edpit4r_v5.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "platform/ui/button.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

// The main window of a firm working in December 2014, with one employee
// paid in December, and the declaration registers opened from its menu.
class PitWalkTest : public mwtest::ShellTest {
protected:
    void SetUp() override
    {
        startUp(2014, 12, 1);
        form->show();
        addRow(FirmDbPath, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), 2014}});
        db::Session& session = form->ssnYD().session();
        person = int(test::makeEmployee(session, FirmDbPath,
            {.nazwisko = QStringLiteral("Kowalski"),
                .more = {{QStringLiteral("Pesel"), QStringLiteral("80010112340")}}}));
        addRow(FirmDbPath, QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2014}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("DataWystawienia"), QDate(2014, 12, 31)}});
        test::makePayrollRow(session, FirmDbPath,
            {.pracownik = person,
                .rok = 2014,
                .miesiac = 12,
                .more = {{QStringLiteral("Przychod"), 3000.0}}});
        // The tax scale goes into the dictionary database, while the rows above belong to the
        // firm's.
        addRow(DictionaryDbPath, QStringLiteral("d0014Y&D"),
            {{QStringLiteral("Rok"), 2014}, {QStringLiteral("Proc_1"), 18},
                {QStringLiteral("Proc_2"), 32}, {QStringLiteral("Stopa_1"), 85528}});
    }
    void TearDown() override
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        // Delivers pending deferred deletes now, as no event loop is running here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns a reference, so it uses EXPECT: an ASSERT macro can only stand in a function
    // returning void.
    TfrmMyBrowse& open(const char* item)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(item));
        EXPECT_NE(action, nullptr) << item;
        if (action)
            action->trigger();
        EXPECT_NE(frmMyBrowse, nullptr);
        return *frmMyBrowse;
    }
    // Counts one kind across the whole firm, whatever the person or year, so a test expecting 1
    // must add that kind just once.
    int headers(int typ)
    {
        return form->ssnYD()
            .session()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0027Y&D\" WHERE Typ = :t"),
                {{QStringLiteral("t"), typ}}, FirmDbPath)
            .toInt();
    }
    // Only queues the choice; it runs when the add button opens the picker. The handler finds the
    // employee by the ID that SetUp stored, and refreshes the buttons after moving to the row,
    // before clicking one.
    void choose(test::ModalDriver& modal)
    {
        modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.UpdateButtons();
            picker.btnWybierz->click();
        });
    }

    int person = 0;
};

// "PIT - 11" and "PIT - 40": "&Dodaj" asks for the employee with the real
// picker, opens the year's editor for that employee and the saved
// declaration is listed.
TEST_F(PitWalkTest, AnEmployeesDeclarationIsAddedFromTheRegister)
{
    struct Case {
        const char* item;
        TPitTyp typ;
    };
    const Case cases[] = {{"PIT113", typPit11}, {"PIT401", typPit40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TfrmMyBrowse& browser = open(c.item);
        test::ModalDriver modal;
        test::MessageResponder messages;
        choose(modal);
        // Stays empty if the editor never opens, and then the title comparison below fails.
        QString shown;
        // The two kinds have different editor classes, so the handler takes their common base and
        // finds the OK button by its object name.
        modal.expect<ui::Form>([&shown](ui::Form& editor) {
            shown = editor.windowTitle();
            editor.findChild<ui::Button*>(QStringLiteral("btnOK"))->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(shown,
            c.typ == typPit11 ? QStringLiteral("Deklaracja PIT-11")
                              : QStringLiteral("Deklaracja PIT-40"));
        EXPECT_EQ(headers(c.typ), 1);
        // The header count reads the database; this one reads the register's own dataset, which
        // must have picked up the new row.
        EXPECT_EQ(DmPrcGetBrowseSrc()->recordCount(), 1);
        // Without this, the non-null check in open() could pass on the previous kind's register.
        browser.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
