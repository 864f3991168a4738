/*
 * Drives the department browser, the department editor and the department chooser through their
 * widgets, then checks the firm table f0004Y&D, the state of the controls and A_Dzial. Modal
 * windows block their caller, so each script is registered with a ModalDriver before the window is
 * shown, and answers to message boxes are queued in a MessageResponder. The browser works on the
 * row where DM1->tblDzial stands, so tests pick a department by locating it there. After a change
 * made by SQL the dataset has to be refreshed first.
 */
#include "common/globvar.h"
#include "hr/groups/browsegroups.h"
#include "hr/groups/editgroup.h"
#include "hr/groups/getdzial.h"
#include "tests/years/years_fixture.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

using ui::MsgButton;
using yearstest::YearsTest;

// Types into a field as the user does: the field gets the focus first, so
// that leaving it hands the text to the row.
void type(QWidget* field, const QString& text)
{
    field->setFocus();
    test::typeText(field, text);
}

// Each test starts with a visible main window, an MDI area and a catalogue holding two
// departments, Ids 1 and 2. The expected counts below build on those two rows.
class DepartmentsTest : public YearsTest {
protected:
    DepartmentsTest()
    {
        // The main window takes ownership of the area here, so nothing in the class deletes it.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(900, 600);
        window.show();
        createCatalogue();
    }
    ~DepartmentsTest() override
    {
        // The destructor body runs before the members are destroyed, so the browser goes while the
        // window and its area still exist. The pointer is null in a test that opened no browser.
        if (frmBrowseGroups)
            frmBrowseGroups->free();
        frmBrowseGroups = nullptr;
        // The area dies with the window right after this body, so the pointer held by ui has to be
        // dropped first.
        ui::setMdiArea(nullptr);
    }

    // The form is kept only in the global frmBrowseGroups, from which the destructor frees it.
    // Call this once per test, since a second call would overwrite that pointer.
    TfrmBrowseGroups& openBrowser()
    {
        frmBrowseGroups = ui::createForm<TfrmBrowseGroups>();
        frmBrowseGroups->show();
        frmBrowseGroups->activate();
        return *frmBrowseGroups;
    }

    int departments() { return count(firm, QStringLiteral("f0004Y&D")); }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
};

TEST_F(DepartmentsTest, TheBrowserEnablesDeletingOnlyWithTwoDepartments)
{
    // Department 2 rather than 1, so that the position check below can tell the working department
    // from the basic one.
    A_Dzial = 2;
    TfrmBrowseGroups& browser = openBrowser();
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Kartoteki - [ Dział ] "));
    EXPECT_EQ(DM1->tblDzial->fieldByName(QStringLiteral("Id")).asInteger(), 2)
        << "the browser stands on the working department";
    EXPECT_TRUE(browser.bbtEdit->isEnabled());
    EXPECT_TRUE(browser.bbtUsun->isEnabled());
    test::keepScreenshot(&browser, QStringLiteral("TfrmBrowseGroups"));

    // The row is removed past the dataset, so tblDzial needs the refresh to see that one
    // department is left. The buttons are then checked after a new activation.
    yd->execSql(QStringLiteral("DELETE FROM \"f0004Y&D\" WHERE Id = 2"), {}, firm);
    DM1->tblDzial->refresh();
    browser.activate();
    EXPECT_TRUE(browser.bbtEdit->isEnabled());
    EXPECT_FALSE(browser.bbtUsun->isEnabled());
    // A disabled button ignores click(), so the handler is called directly below to show that it
    // checks the number of departments itself.
    EXPECT_FALSE(browser.Usun1->isEnabled());
    // Delete with a single department does nothing, not even a message.
    browser.btnUsunClick();
    EXPECT_EQ(departments(), 1);
}

TEST_F(DepartmentsTest, DeletingFollowsTheDepartmentsDocuments)
{
    const struct {
        const char* what;
        // The department to delete, which is also passed to the function that plants the
        // documents.
        int id;
        std::function<void(int)> documents;
        QString message; // empty: asked and deleted
    } cases[] = {
        {"WSZYSCY", 1, [](int) {},
            QStringLiteral("Nie można usunąć podstawowego działu - WSZYSCY")},
        {"with a payroll row", 3, [this](int id) { addPayrollRow({.pracownik = 1, .dzial = id}); },
            QStringLiteral("Do Działu są przypisane dokumenty etatowe")},
        {"with a civil-law contract", 3,
            [this](int id) {
                addFirmRow(QStringLiteral("FZlec"), {{QStringLiteral("Dzial"), id}});
            },
            QStringLiteral("Do Działu są przypisane dokumenty zlecenia")},
        {"with employees only", 3,
            [this](int id) { addEmployee({.nazwisko = QStringLiteral("Nowak"), .dzial = id}); },
            {}},
    };
    TfrmBrowseGroups& browser = openBrowser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused deletion leaves department 3 behind, so it is removed and made anew for each
        // case, and the document tables are emptied. Employees are not cleared: the case that adds
        // one comes last, and a case placed after it would inherit that employee.
        yd->execSql(QStringLiteral("DELETE FROM \"f0004Y&D\" WHERE Id = 3"), {}, firm);
        for (const char* table : {"f0001Y&D", "FZlec"})
            yd->execSql(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, firm);
        // Department 3 is added for the WSZYSCY case as well. With three departments present, that
        // refusal can't come from the rule about a single one.
        addFirmRow(QStringLiteral("f0004Y&D"),
            {{QStringLiteral("Id"), 3}, {QStringLiteral("NazwaGrupy"), QStringLiteral("Biuro")}});
        c.documents(c.id);
        DM1->tblDzial->refresh();
        ASSERT_TRUE(DM1->tblDzial->locate(QStringLiteral("Id"), c.id));
        const int before = departments();
        test::MessageResponder responder;
        // A refusal is expected as the first message, without the question before it. Only a
        // department that may go is asked about.
        if (c.message.isEmpty())
            responder.expect(QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym "
                                            "dziale?"),
                MsgButton::Yes);
        else
            responder.expect(c.message);
        browser.btnUsunClick();
        // With three departments before the click, a refused case still counts 3 and the last case
        // counts 2.
        EXPECT_EQ(departments(), before - (c.message.isEmpty() ? 1 : 0));
    }
}

TEST_F(DepartmentsTest, TheEditorChecksNameDescriptionAndNumberInThisOrder)
{
    // Each row fills one more field, so the message names the first check that fails. The row with
    // only a number shows that the name is checked before it.
    const struct {
        const char* what;
        const char* numer;
        const char* nazwa;
        const char* opis;
        const char* message;
    } cases[] = {
        {"nothing", "", "", "", "Brak nazwy działu"},
        {"a number only", "5", "", "", "Brak nazwy działu"},
        {"name", "", "Biuro", "", "Brak opisu działu"},
        {"name and description", "", "Biuro", "Obsługa", "Brak Numeru działu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MessageResponder responder;
        responder.expect(QString::fromUtf8(c.message));
        test::ModalDriver driver;
        driver.expect<TfrmEditGroup>([&c](TfrmEditGroup& editor) {
            type(editor.dbeNumer, QString::fromUtf8(c.numer));
            type(editor.dbeNazwa, QString::fromUtf8(c.nazwa));
            type(editor.dbeOpis, QString::fromUtf8(c.opis));
            editor.btnOK->click();
            EXPECT_EQ(editor.modalResult(), ui::ModalResult::None) << "the editor stays open";
            // The refused OK left the editor open, so the script hands back Cancel to let ShowAdd
            // return.
            return ui::ModalResult::Cancel;
        });
        const ui::FormPtr<TfrmEditGroup> editor = ui::makeForm<TfrmEditGroup>();
        editor->ShowAdd();
    }
    // None of the refused attempts wrote a row: the two departments of the catalogue are all there
    // is.
    EXPECT_EQ(departments(), 2);

    test::ModalDriver driver;
    driver.expect<TfrmEditGroup>([](TfrmEditGroup& editor) {
        type(editor.dbeNumer, QStringLiteral("7"));
        type(editor.dbeNazwa, QStringLiteral("Biuro"));
        type(editor.dbeOpis, QStringLiteral("Obsługa klienta"));
        type(editor.dbeIDGX, QStringLiteral("12"));
        test::keepScreenshot(&editor, QStringLiteral("TfrmEditGroup"));
        editor.btnOK->click();
    });
    const ui::FormPtr<TfrmEditGroup> editor = ui::makeForm<TfrmEditGroup>();
    // A saved department is reported as Yes, not as OK.
    EXPECT_EQ(editor->ShowAdd(), ui::ModalResult::Yes);
    // All three values are asked for in one condition, so a count of 1 means that they landed in
    // the same row. The description is not compared.
    EXPECT_EQ(count(firm, QStringLiteral("f0004Y&D"),
                  QStringLiteral("NazwaGrupy = 'Biuro' AND Numer = 7 AND IDGX = 12")),
        1);
}

TEST_F(DepartmentsTest, DepartmentOneKeepsItsNameAndACancelAsksBeforeDroppingChanges)
{
    TfrmBrowseGroups& browser = openBrowser();
    for (const int id : {1, 2}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(DM1->tblDzial->locate(QStringLiteral("Id"), id));
        test::ModalDriver driver;
        driver.expect<TfrmEditGroup>([id](TfrmEditGroup& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Poprawianie danych działu"));
            // Gives false for department 1 and true for department 2. The name and description
            // fields follow the flag, while the number and IDGX stay open for both.
            EXPECT_EQ(editor.NameEditable, id >= 2);
            EXPECT_EQ(editor.dbeNazwa->isEnabled(), id >= 2);
            EXPECT_EQ(editor.dbeOpis->isEnabled(), id >= 2);
            EXPECT_TRUE(editor.dbeNumer->isEnabled());
            EXPECT_TRUE(editor.dbeIDGX->isEnabled());
            // IDGX can be edited in both departments, so the same change gives each cancel
            // something to drop.
            type(editor.dbeIDGX, QStringLiteral("44"));
            test::MessageResponder responder;
            // The answers are used in order: No for the first click on btnAnuluj, Yes for the
            // second, which closes the editor.
            responder
                .expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), MsgButton::No)
                .expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
            editor.btnAnuluj->click();
            EXPECT_EQ(editor.modalResult(), ui::ModalResult::None) << "No keeps the editor";
            editor.btnAnuluj->click();
        });
        // Returns only after the script has closed the editor, so the count below sees the state
        // after the cancel.
        browser.btnEdytujClick();
        EXPECT_EQ(count(firm, QStringLiteral("f0004Y&D"), QStringLiteral("IDGX = 44")), 0);
    }
}

TEST_F(DepartmentsTest, TheChooserSetsTheWorkingDepartmentOnlyWhenConfirmed)
{
    A_Dzial = 2;
    // The cases share A_Dzial and depend on their order. The first confirms department 1, changing
    // 2 to 1; the second moves the grid to 2 and leaves, so A_Dzial has to stay 1.
    const struct {
        const char* what;
        bool confirm;
        int dzial;
    } cases[] = {{"W&ybierz", true, 1}, {"&Wyjście", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ModalDriver driver;
        driver.expect<TfrmGetDzial>([&c](TfrmGetDzial& chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Wybierz Dział"));
            ASSERT_TRUE(DM1->tblDzial->locate(QStringLiteral("Id"), c.confirm ? 1 : 2));
            test::keepScreenshot(&chooser, QStringLiteral("TfrmGetDzial"));
            (c.confirm ? chooser.btnOK : chooser.btnAnuluj)->click();
        });
        const ui::FormPtr<TfrmGetDzial> chooser = ui::makeForm<TfrmGetDzial>();
        EXPECT_EQ(chooser->showModal(), c.confirm ? ui::ModalResult::OK : ui::ModalResult::Cancel);
        EXPECT_EQ(A_Dzial, c.dzial);
    }
}

TEST_F(DepartmentsTest, SortingSwitchesTheIndexWithItsCheckMark)
{
    TfrmBrowseGroups& browser = openBrowser();
    browser.Nazwa1->trigger();
    EXPECT_EQ(DM1->tblDzial->indexName(), QStringLiteral("idxNazwa"));
    EXPECT_TRUE(browser.Nazwa1->isChecked());
    EXPECT_FALSE(browser.Id1->isChecked());
    // The column is read in the order of the active index, so the names come out alphabetically.
    EXPECT_EQ(column(*DM1->tblDzial, QStringLiteral("NazwaGrupy")),
        (QStringList{QStringLiteral("Produkcja"), QStringLiteral("Wszystkie")}));
    browser.Id1->trigger();
    EXPECT_EQ(DM1->tblDzial->indexName(), QStringLiteral("idxId"));
}

} // namespace
