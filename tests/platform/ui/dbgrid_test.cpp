/*
 * Checks a grid over an in-memory table of rows numbered from 1 in Id. The grid and the dataset
 * share one current row: moving either moves the other, and leaving an edited row posts it. Marks
 * are kept as bookmarks beside that row, so they hold through sorting and refreshing. Appearance
 * and input go through hooks the tests install, which may change a cell, draw it, swallow a key or
 * stop a mark. Rows are counted from 0 in the model and from 1 in recNo(), so record 4 is row 3.
 */
#include "platform/db/field.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "tests/platform/ui/persons.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The form owns the grid once SetUp() has run. It is declared after the dataset and the source and
// so is destroyed before them, taking the grid along while both still exist.
class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(grid);
        grid->setDataSource(&source);
        form.resize(500, 300);
    }
    void showForm()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
    }
    int idOf(int row) { return grid->datasetModel()->index(row, 0).data().toInt(); }
    int currentId() { return data->fieldByName(QStringLiteral("Id")).asInteger(); }

    std::unique_ptr<db::MemoryDataset> data = uitest::makeNumbered(20);
    db::DataSource source{data.get()};
    ui::Form form;
    ui::DbGrid* grid = new ui::DbGrid;
};

TEST_F(Grid, CurrentRowFollowsTheDatasetBothWays)
{
    showForm();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    data->moveBy(5);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    data->last();
    EXPECT_EQ(grid->currentIndex().row(), 19);

    grid->setCurrentIndex(grid->datasetModel()->index(3, 1));
    EXPECT_EQ(data->recNo(), 4);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(currentId(), 5);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentId(), 20);
    EXPECT_EQ(
        grid->datasetModel()->headerData(19, Qt::Vertical, Qt::DisplayRole), QStringLiteral("▶"));

    data->edit();
    data->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("zmieniony"));
    EXPECT_EQ(
        grid->datasetModel()->headerData(19, Qt::Vertical, Qt::DisplayRole), QStringLiteral("I"));
    // No post() is called: the move off row 19 through the view does it, and the value is still
    // there on return.
    grid->setCurrentIndex(grid->datasetModel()->index(0, 0));
    EXPECT_EQ(data->state(), db::DatasetState::Browse) << "leaving the row posts it";
    data->last();
    EXPECT_EQ(data->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("zmieniony"));
    EXPECT_EQ(grid->datasetModel()->index(19, 1).data().toString(), QStringLiteral("zmieniony"));

    // The new row exists in the model before it is posted: 20 rows become 21, with the cursor on
    // row 20, and cancel() takes it out again.
    data->append();
    EXPECT_EQ(grid->datasetModel()->rowCount(), 21) << "the row being inserted shows";
    EXPECT_EQ(grid->currentIndex().row(), 20);
    data->cancel();
    EXPECT_EQ(grid->datasetModel()->rowCount(), 20);
}

TEST_F(Grid, MarksAreBookmarksKeptInMarkingOrderThroughARefresh)
{
    showForm();
    grid->setMultiSelect(true);
    QSignalSpy changes(grid, &ui::DbGrid::marksChanged);
    data->setRecNo(8);
    grid->toggleCurrentRowMark();
    data->setRecNo(3);
    grid->toggleCurrentRowMark();
    // Record 15 is marked and unmarked again, so four toggles give four signals but two marks, 8
    // and 3.
    data->setRecNo(15);
    grid->toggleCurrentRowMark();
    grid->toggleCurrentRowMark();
    EXPECT_EQ(grid->markedCount(), 2);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_TRUE(grid->isRowMarked(7));
    EXPECT_FALSE(grid->isRowMarked(14));

    // Re-sorting and re-reading changes every row's position, not its identity.
    data->sortOnFields(QStringLiteral("Id"), false, true);
    data->refresh();
    EXPECT_EQ(grid->markedCount(), 2);
    // Descending order puts Id n at row 20 - n: 8 moves to row 12 and 3 to row 17.
    EXPECT_TRUE(grid->isRowMarked(20 - 8));
    EXPECT_TRUE(grid->isRowMarked(20 - 3));
    QList<int> visited;
    // Record 1 is now the row with Id 20, which has no mark, so a return to it after the walk can
    // be told from staying on the last mark.
    data->setRecNo(1);
    grid->forEachMarked([&] { visited << currentId(); });
    EXPECT_EQ(visited, QList<int>({8, 3})) << "walked in the order marked";
    EXPECT_EQ(currentId(), 20) << "the walk ends where it began";
    // Counts from 0 in marking order, so 1 is the second mark, Id 3; the delete below removes that
    // row.
    grid->gotoMarked(1);
    EXPECT_EQ(currentId(), 3);

    data->deleteRecord();
    data->refresh();
    EXPECT_EQ(grid->markedCount(), 1) << "the mark of a deleted row goes";

    grid->markAll();
    EXPECT_EQ(grid->markedCount(), 19);
    EXPECT_EQ(
        grid->markedRows().first(), data->bookmarkAt(data->rowOf(grid->markedRows().first())));
    grid->clearMarks();
    EXPECT_EQ(grid->markedCount(), 0);
}

TEST_F(Grid, MarkedIdsComeInRowOrderAndLeaveTheCurrentRow)
{
    grid->setMultiSelect(true);
    EXPECT_TRUE(grid->markedIds(QStringLiteral("Id")).isEmpty()) << "none marked";
    // The marking order 15, 3, 8 is neither rising nor falling, so neither result below can come
    // from it.
    for (int recNo : {15, 3, 8}) {
        data->setRecNo(recNo);
        grid->toggleCurrentRowMark();
    }
    data->setRecNo(10);
    EXPECT_EQ(grid->markedIds(QStringLiteral("Id")), QList<int>({3, 8, 15}));
    EXPECT_EQ(currentId(), 10) << "the dataset stays on its row";

    data->sortOnFields(QStringLiteral("Id"), false, true);
    data->refresh();
    EXPECT_EQ(grid->markedIds(QStringLiteral("Id")), QList<int>({15, 8, 3}))
        << "the order of the rows as they stand now";
    EXPECT_EQ(grid->markedIds(QStringLiteral("Brak")), QList<int>({0, 0, 0}))
        << "a field the dataset lacks reads as 0";
}

TEST_F(Grid, CtrlClickTogglesTheMarkOfARowWithMultiSelect)
{
    showForm();
    const QModelIndex fourth = grid->datasetModel()->index(3, 0);
    const QPoint at = grid->visualRect(fourth).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(grid->markedCount(), 0) << "multi-select is off";
    grid->setMultiSelect(true);
    // With multi-select on, one Ctrl+click both moves the dataset to the row and marks it; the
    // second takes only the mark away.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(currentId(), 4);
    EXPECT_TRUE(grid->isCurrentRowMarked());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_FALSE(grid->isCurrentRowMarked());
}

TEST_F(Grid, ColumnsAreDefinedAtRunTime)
{
    EXPECT_EQ(grid->columnCount(), 2) << "without columns every visible field shows";
    grid->clearColumns();
    grid->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 120)
        .setColor(Qt::white)
        .setFontColor(Qt::red);
    grid->addColumn(QStringLiteral("Id"), QString(), 38).setAlignment(Qt::AlignCenter);
    showForm();
    auto* model = grid->datasetModel();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("NAZWA"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("Id"))
        << "no title: the field's label";
    EXPECT_EQ(grid->columnWidth(0), 120);
    EXPECT_EQ(grid->columnWidth(1), 38);
    EXPECT_EQ(model->index(4, 0).data().toString(), QStringLiteral("Wiersz 5"));
    EXPECT_EQ(model->index(4, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Qt::AlignCenter | Qt::AlignVCenter);

    // A cell's parameters reach the whole row: the Nazwa cell of row 4 can ask for Id and gets 5.
    const ui::CellParams cell = grid->cellParams(model->index(4, 0));
    EXPECT_EQ(cell.background, QColor(Qt::white));
    EXPECT_EQ(cell.fontColor, QColor(Qt::red));
    EXPECT_EQ(cell.value(QStringLiteral("Id")).toInt(), 5);

    // A hidden column leaves the model and the one behind it moves up: Id becomes model column 0
    // and brings its width 38 along. A model column number is thus no fixed name for a column;
    // columnByField() finds it even while hidden, whatever the case of the letters.
    grid->column(0)->setVisible(false);
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("Id"));
    EXPECT_EQ(grid->columnWidth(0), 38);
    grid->columnByField(QStringLiteral("nazwa"))->setVisible(true);
    EXPECT_EQ(model->columnCount(), 2);

    QSignalSpy clicked(grid, &ui::DbGrid::titleClicked);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 1);
}

// A column added to a shown grid arrives as an inserted column: the rows
// are not laid out again and the user's cell stays where it was.
TEST_F(Grid, AColumnAddedLaterKeepsTheRowsAndTheCurrentCell)
{
    grid->clearColumns();
    grid->addColumn(QStringLiteral("Id"), QStringLiteral("ID"), 40);
    grid->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 120);
    showForm();
    auto* model = grid->datasetModel();
    grid->setCurrentIndex(model->index(7, 1));
    // Created after the set-up, so the spies count only what the next addColumn() does.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::columnsInserted);

    grid->addColumn(QStringLiteral("Id"), QStringLiteral("ID 2"), 55);

    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    // columnsInserted carries parent, first and last; argument 1 is the first new column, 2.
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole), QStringLiteral("ID 2"));
    EXPECT_EQ(model->index(7, 2).data().toInt(), 8);
    EXPECT_EQ(grid->columnWidth(2), 55);
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_EQ(grid->currentIndex(), model->index(7, 1));
    EXPECT_EQ(currentId(), 8);
}

TEST_F(Grid, PaintHooksSeeTheRowBeingDrawn)
{
    grid->setMultiSelect(true);
    data->setRecNo(2);
    grid->toggleCurrentRowMark();
    // Moves off the marked row, so that the highlight of the current row cannot cover the mark's
    // colour.
    data->first();
    QMap<int, QString> painted;
    grid->onGetCellParams = [&](ui::CellParams& cell) {
        if (cell.marked) {
            cell.background = QColor(128, 255, 128);
            cell.fontColor = Qt::black;
        }
    };
    grid->onDrawCell = [&](QPainter& painter, const QRect& rect, ui::CellParams& cell) {
        // False leaves the cell to the grid; true tells it that the hook has drawn the cell. Only
        // the Nazwa column is taken over.
        if (cell.column != 1)
            return false;
        painted[cell.value(QStringLiteral("Id")).toInt()] = cell.text;
        painter.fillRect(rect, cell.background);
        return true;
    };
    showForm();
    const QImage image = grid->grab().toImage();
    EXPECT_EQ(painted.value(2), QStringLiteral("Wiersz 2"));
    EXPECT_EQ(painted.value(1), QStringLiteral("Wiersz 1"));
    const QRect second = grid->visualRect(grid->datasetModel()->index(1, 1));
    // The cell's rectangle counts from the viewport, the image from the whole grid with its
    // headers, so the point has to be mapped. The hook draws no text, so the centre shows plain
    // background.
    const QPoint inside = grid->viewport()->mapTo(grid, second.center());
    EXPECT_EQ(image.pixelColor(inside), QColor(128, 255, 128)) << "the marked row's colour";
}

TEST_F(Grid, InsertDeleteEnterAndF2GoOnToTheForm)
{
    QList<int> formKeys;
    QList<int> gridKeys;
    form.setKeyPreview(true);
    form.onKeyDown = [&](int& key, Qt::KeyboardModifiers) { formKeys << key; };
    grid->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        gridKeys << key;
        // Setting the key to 0 uses it up, but the form has seen it in its preview, so Space still
        // stands in both lists.
        if (key == Qt::Key_Space)
            key = 0;
    };
    int defaults = 0;
    auto* ok = new QPushButton(QStringLiteral("&Wybierz"), &form);
    QObject::connect(ok, &QPushButton::clicked, [&] { ++defaults; });
    form.setDefaultButton(ok);
    showForm();
    ok->show();
    for (int key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(grid, static_cast<Qt::Key>(key));
    const QList<int> all{Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_Space, Qt::Key_Return};
    EXPECT_EQ(formKeys, all);
    EXPECT_EQ(gridKeys, all);
    EXPECT_EQ(defaults, 1) << "Enter reaches the form's default button";
    EXPECT_EQ(data->rowCount(), 20) << "the grid itself inserts and deletes nothing";
    EXPECT_EQ(data->state(), db::DatasetState::Browse);
}

TEST(GridLarge, HundredThousandRowsOpenFastAndOnlyShownRowsAreRead)
{
    int calculated = 0;
    auto data = uitest::makeNumbered(100000, [&](db::MemoryDataset& ds) {
        ds.addField(db::FieldDef::calculated(QStringLiteral("Opis"), db::FieldType::String, 30));
        // Counts the rows that are read, since the calculated field is worked out for a row when
        // it is read.
        ds.onCalcFields = [&](db::Dataset& d) {
            ++calculated;
            d.fieldByName(QStringLiteral("Opis")).setAsString(QStringLiteral("x"));
        };
    });
    db::DataSource source(data.get());
    ui::Form form;
    auto* grid = new ui::DbGrid;
    (new QVBoxLayout(&form))->addWidget(grid);
    form.resize(600, 400);
    // Building the table may have calculated rows already; from here on only the grid's reads
    // count.
    calculated = 0;

    QElapsedTimer clock;
    clock.start();
    grid->setDataSource(&source);
    form.show();
    // Draws the grid at once, so the rows in view are read within the measured time; the second
    // grab does the same at the end of the table.
    grid->grab();
    data->last();
    grid->grab();
    const qint64 elapsed = clock.elapsed();

    EXPECT_EQ(grid->datasetModel()->rowCount(), 100000);
    EXPECT_EQ(grid->currentIndex().row(), 99999);
    // Two views of a form 400 pixels high need some dozens of rows each; 200 leaves room for that
    // and is far below 100000.
    EXPECT_LT(calculated, 200) << "rows are read only where the grid shows them";
    EXPECT_LT(elapsed, 2000) << "milliseconds to show and scroll to the end";
}

// Mouse-down comes after the press moved the row and may stop the mark;
// a double click reaches the form also on an empty grid; entering a column
// is told once per change of column.
TEST_F(Grid, MouseDownDoubleClickAndColumnEnterHooks)
{
    grid->addColumn(QStringLiteral("Id"));
    grid->addColumn(QStringLiteral("Nazwa"));
    grid->setMultiSelect(true);
    QList<int> entered;
    grid->onColEnter = [&](int column) { entered << column; };
    showForm();
    // Showing the grid may itself enter a column, which is not counted.
    entered.clear();

    int rowAtMouseDown = -1;
    bool allow = false;
    // recNo() is read inside the hook to catch the row as it is at that moment; the result decides
    // whether the Ctrl+click may go on to mark it.
    grid->onMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers) {
        rowAtMouseDown = data->recNo();
        return allow;
    };
    const QPoint third = grid->visualRect(grid->datasetModel()->index(2, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, third);
    EXPECT_EQ(rowAtMouseDown, 3);
    EXPECT_EQ(grid->markedCount(), 0);
    allow = true;
    const QPoint fourth = grid->visualRect(grid->datasetModel()->index(3, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, fourth);
    EXPECT_EQ(grid->markedCount(), 1);
    // Both clicks fell in column 1, so it is entered once; the change to column 0 adds the second
    // entry.
    EXPECT_EQ(entered, QList<int>({1}));
    EXPECT_EQ(grid->selectedField()->name(), QStringLiteral("Nazwa"));
    grid->setSelectedIndex(0);
    EXPECT_EQ(entered, QList<int>({1, 0}));

    int doubleClicks = 0;
    grid->onDblClick = [&] { ++doubleClicks; };
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, fourth);
    db::MemoryDataset empty;
    empty.addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    empty.open();
    db::DataSource emptySource(&empty);
    grid->setDataSource(&emptySource);
    // With no rows the point hits no cell, yet the hook is called: one double click on a row and
    // one here make 2.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(doubleClicks, 2);
}

} // namespace
