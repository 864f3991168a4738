/*
 * Drives the column button and the dialog it opens, then reads the grid's column layout back to
 * see what was applied. The order of steps in the fixture matters, since binding the button to the
 * grid fixes its reference layout. The tests that open the dialog queue their steps in a modal
 * driver first, because click() returns after the dialog has closed.
 */
#include "common/widgets/columnseditor.h"
#include "common/widgets/gridcolumns.h"

#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList titles(const QListWidget& list)
{
    QStringList t;
    for (int i = 0; i < list.count(); ++i)
        t << list.item(i)->text();
    return t;
}

class ColumnsEditorTest : public ::testing::Test {
protected:
    ColumnsEditorTest()
    {
        for (const char* name : {"Nazwisko", "Imie", "Pesel"})
            data.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::String, 30));
        data.open();
        grid.setDataSource(&source);
        grid.addColumn(QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko"), 120);
        grid.addColumn(QStringLiteral("Imie"), QStringLiteral("Imię"), 80);
        grid.addColumn(QStringLiteral("Pesel"), QStringLiteral("PESEL"), 90);
        // Bound last: the three columns present now are the layout that the defaults restore and
        // from which a lost column is recovered.
        button.SetGrid(&grid);
    }
    // Detaches the grid while both it and the data source still exist.
    ~ColumnsEditorTest() override { grid.setDataSource(nullptr); }
    QList<GridColumnLayout> columns() const { return TGridColumns::ColumnsOf(grid); }

    db::MemoryDataset data;
    db::DataSource source{&data};
    ui::DbGrid grid;
    TGridColumns button;
};

TEST_F(ColumnsEditorTest, AColumnGoneFromTheGridComesBackUntickedAndStaysHidden)
{
    // Leaves Nazwisko out of the grid although the button was bound with it.
    TGridColumns::SetColumns(grid, {{"Imie", "Imię", 80, true}, {"Pesel", "PESEL", 90, true}});
    test::ModalDriver driver;
    driver.expect<TfrmColumnsEditor>([](TfrmColumnsEditor& f) {
        EXPECT_EQ(titles(*f.clbKolumny), QStringList({"Imię", "PESEL", "Nazwisko"}));
        EXPECT_EQ(f.clbKolumny->item(2)->checkState(), Qt::Unchecked);
        EXPECT_EQ(f.clbKolumny->item(0)->checkState(), Qt::Checked);
        f.btnAnuluj->click();
    });
    button.click();
    EXPECT_EQ(driver.pending(), 0);
    const QList<GridColumnLayout> after = columns();
    // Anuluj was clicked, yet the grid has three columns again: the lost column returns even on
    // cancel, but hidden.
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[2].fieldName, QStringLiteral("Nazwisko"));
    EXPECT_FALSE(after[2].visible);
}

TEST_F(ColumnsEditorTest, ConfirmingTakesOrderTicksAndTitlesAndTheDefaultsRestoreTheLoadedLayout)
{
    const QList<GridColumnLayout> loaded = columns();
    test::ModalDriver driver;
    driver.expect<TfrmColumnsEditor>([](TfrmColumnsEditor& f) {
        f.clbKolumny->setCurrentRow(2);
        // The selection moves with the item, so two clicks carry PESEL from row 2 to row 0.
        f.sbnUp->click();
        f.sbnUp->click();
        f.sbnUp->click(); // already first: ignored
        EXPECT_EQ(titles(*f.clbKolumny), QStringList({"PESEL", "Nazwisko", "Imię"}));
        f.clbKolumny->item(2)->setCheckState(Qt::Unchecked);
        test::keepScreenshot(&f, QStringLiteral("columns_editor"));
        f.btnOK->click();
    });
    button.click();
    QList<GridColumnLayout> after = columns();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].fieldName, QStringLiteral("Pesel"));
    // The width travels with the column: 90 belongs to Pesel, not to position 0.
    EXPECT_EQ(after[0].width, 90);
    EXPECT_FALSE(after[2].visible);

    driver.expect<TfrmColumnsEditor>([](TfrmColumnsEditor& f) {
        // Clearing the ticks first shows that the defaults bring back visibility as well as order.
        f.SelectAll(false);
        f.sbnDefClick();
        EXPECT_EQ(titles(*f.clbKolumny), QStringList({"Nazwisko", "Imię", "PESEL"}));
        f.btnOK->click();
    });
    button.click();
    EXPECT_EQ(columns(), loaded);
    EXPECT_EQ(driver.pending(), 0);
}

TEST_F(ColumnsEditorTest, RenamingNeedsThePermissionAndAnEmptiedTitleKeepsTheOldOne)
{
    test::ModalDriver driver;
    driver.expect<TfrmColumnsEditor>([](TfrmColumnsEditor& f) {
        f.clbKolumny->setCurrentRow(0);
        f.clbKolumny->setFocus();
        // CanEditName is still off, so neither key opens the title editor.
        QTest::keyClick(f.clbKolumny, Qt::Key_F2);
        QTest::keyClick(f.clbKolumny, Qt::Key_Return);
        EXPECT_FALSE(f.edycja->isVisible());
        f.btnOK->click();
    });
    button.click();
    button.CanEditName = true;
    driver.expect<TfrmColumnsEditor>([](TfrmColumnsEditor& f) {
        f.clbKolumny->setCurrentRow(1);
        f.clbKolumny->setFocus();
        QTest::keyClick(f.clbKolumny, Qt::Key_F2);
        ASSERT_TRUE(f.edycja->isVisible());
        EXPECT_EQ(f.edycja->selectedText(), QStringLiteral("Imię"));
        // The whole title is selected when the editor opens, so typing replaces it.
        test::typeText(f.edycja, QStringLiteral("Imię pierwsze"));
        QTest::keyClick(f.edycja, Qt::Key_Return);
        EXPECT_FALSE(f.edycja->isVisible());
        EXPECT_EQ(f.clbKolumny->item(1)->checkState(), Qt::Checked);
        f.clbKolumny->setCurrentRow(0);
        // Return on the list opens the editor as F2 does; a second Return, in the editor, closes
        // it and leaves the dialog open.
        QTest::keyClick(f.clbKolumny, Qt::Key_Return);
        f.edycja->clear();
        // An empty title is not taken over, so after[0] is still Nazwisko at the end.
        QTest::keyClick(f.edycja, Qt::Key_Return);
        // Escape in the editor only moves to "&Anuluj".
        f.clbKolumny->setFocus();
        QTest::keyClick(f.clbKolumny, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), f.btnAnuluj);
        f.btnOK->click();
    });
    button.click();
    EXPECT_EQ(driver.pending(), 0);
    const QList<GridColumnLayout> after = columns();
    EXPECT_EQ(after[0].title, QStringLiteral("Nazwisko"));
    EXPECT_EQ(after[1].title, QStringLiteral("Imię pierwsze"));
}

TEST(GridColumnsButton, WithoutAGridNothingOpens)
{
    TGridColumns button;
    test::ModalDriver driver;
    button.click();
    EXPECT_TRUE(driver.shown().isEmpty());
    // A bound grid with no columns and no data source opens no dialog either.
    ui::DbGrid grid;
    button.SetGrid(&grid);
    button.click();
    EXPECT_TRUE(driver.shown().isEmpty());
}

} // namespace
