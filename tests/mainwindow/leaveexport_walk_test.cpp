/*
 * Exports leave data from the employee register to a spreadsheet and reads the saved file back.
 * The registry value that offers the export is written before the program starts; employees and
 * one payroll month are then added, two people are marked, and the popup's action is triggered
 * with answers ready for the parameter dialog, the save dialog and the closing message. The
 * workbook is checked for its name, its people and one formula with the amounts it refers to.
 */
#include "common/globvar.h"
#include "common/msgbox.h"
#include "framework/exchange/expdourlopbo.h"
#include "framework/sheet/xlstst.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/sys/registry.h"
#include "platform/ui/dbgrid.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "tests/support/xlsxreadback.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class LeaveExportWalkTest : public mwtest::ShellTest { };

} // namespace

// With BoExp "TRUE" in the registry the register's popup offers the export;
// two marked employees go to the file chosen in the dialog.
TEST_F(LeaveExportWalkTest, TwoMarkedEmployeesFromTheRegisterPopup)
{
    {
        // The block closes the key before start-up, so the value is already in place when the
        // register is created.
        sys::Registry machine(sys::RegistryScope::CurrentUser);
        ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), true));
        machine.writeString(QStringLiteral("BoExp"), QStringLiteral("TRUE"));
    }
    startUp(2004, 3, 1);
    // ModuleBinPath is used after startUp, and the template has to be there before the export is
    // triggered.
    InstallSheetTemplate(ModuleBinPath);
    for (const auto& [id, surname] :
        {std::pair{1, "Adamski"}, std::pair{2, "Borek"}, std::pair{3, "Cichy"}})
        addRow(FirmDbPath, QStringLiteral("f0003Y&D"),
            {{"Id", id}, {"Nazwisko", QLatin1String(surname)}, {"ImiePierwsze", "Jan"},
                {"Dzial", 1}, {"Etat", 1}});
    // Cichy alone gets a payroll row; the amounts of 2500 and 250 are looked for in the sheet at
    // the end.
    addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
        {{"Pracownik", 3}, {"Rok", 2004}, {"Miesiac", 2}, {"Dzial", 1}, {"ALGORYTM", 3},
            {"PlacaPodstawowa", 2500}, {"Premia", 250}});
    form->show();
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    TfrmBrowsePerson& register_ = *frmBrowsePerson;
    ASSERT_TRUE(register_.PopupMenu1->actions().contains(register_.ExpDoUrlopBo1));
    ASSERT_TRUE(register_.ExpDoUrlopBo1->isVisible());
    ui::DbGrid& grid = *register_.DBPersonGrid;
    // Marking works on the current row, so each employee is located first. Borek, with id 2, stays
    // unmarked and must be missing from the sheet.
    for (const int id : {1, 3}) {
        ASSERT_TRUE(grid.dataset()->locate(QStringLiteral("Id"), id));
        grid.setCurrentRowMarked(true);
    }

    test::TempDir out;
    const QString chosen = out.file(QStringLiteral("Urlopy.xlsx"));
    const SaveDialogHandler previous
        = SetSaveDialogHandler([&](const SaveDialogRequest&) { return chosen; });
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Eksport zakończył się bez błędów"));
    test::ModalDriver driver;
    driver.expect<TfrmExpDoUrlopBo>([](TfrmExpDoUrlopBo& d) {
        EXPECT_EQ(d.pnlCaption->text(), QStringLiteral("PARAMETRY EKSPORTU"));
        // The start offered is April 2003, eleven months before the open month of March 2004.
        // Counting both ends that makes twelve months, and the February row added above falls
        // among them.
        EXPECT_EQ(d.edMiesiacOd->text(), QStringLiteral("4"));
        EXPECT_EQ(d.edRokOd->text(), QStringLiteral("2003"));
        test::keepScreenshot(&d, QStringLiteral("PARAMETRY_EKSPORTU"));
        // The file is chosen before OK, as the export takes its name from this dialog. The click
        // is answered by the replaced save handler.
        d.btnFileName->click();
        d.bbnOK->click();
    });
    register_.ExpDoUrlopBo1->trigger();
    SetSaveDialogHandler(previous);
    EXPECT_EQ(driver.pending(), 0);

    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    // The chosen name is not used as it stands: Urlopy.xlsx gains a number and the surnames of the
    // two marked people before its extension.
    ASSERT_EQ(files, QStringList{QStringLiteral("Urlopy((1)(Adamski-Cichy)).xlsx")});
    const test::XlsxReadBack book(out.file(files.first()));
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    EXPECT_EQ(book.text("B4"), QStringLiteral("Adamski"));
    QStringList surnames;
    QString formula;
    for (auto it = book.cells().cbegin(); it != book.cells().cend(); ++it) {
        // Cells of type s hold text, so numbers in column B are passed over.
        if (it.key().startsWith(QLatin1Char('B')) && it->type == QLatin1String("s"))
            surnames << it->text;
        // Each formula found in column X replaces the one before. The cell's address is kept in
        // front, as in X7=0+$D7, so the row can be cut out below: the part before the first equals
        // sign is X7, and without its first letter 7.
        if (it.key().startsWith(QLatin1Char('X')) && !it->formula.isEmpty())
            formula = it.key() + QLatin1Char('=') + it->formula;
    }
    EXPECT_TRUE(surnames.contains(QStringLiteral("Cichy")));
    EXPECT_FALSE(surnames.contains(QStringLiteral("Borek")));
    // Cichy's February row: the formula of its own row, with the basic pay
    // and the bonus, for any algorithm other than 0 to 2.
    const QString row = formula.section(QLatin1Char('='), 0, 0).mid(1);
    EXPECT_EQ(formula, QStringLiteral("X%1=0+$D%1+$E%1+$F%1+$G%1+$R%1+$S%1+$T%1+$U%1").arg(row));
    // The same row number leads to the amounts the formula adds up: basic pay in column D and the
    // bonus in column G.
    EXPECT_DOUBLE_EQ(book.cell(QStringLiteral("D") + row).number, 2500);
    EXPECT_DOUBLE_EQ(book.cell(QStringLiteral("G") + row).number, 250);
}
