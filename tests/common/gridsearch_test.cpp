/*
 * Tests the grid's search button together with its find dialog: a click opens the dialog, and the
 * text typed there moves the grid's dataset to a matching row of the selected column. The click
 * does not return until the dialog is closed, so a test first queues with ModalDriver the code
 * that will work the dialog, and that code has to close it. Other tests cover the end-of-data
 * question, options kept in an ini file, and the dialog's place on the screen.
 */
#include "common/widgets/dlszukaj.h"
#include "common/widgets/gridsearch.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/sys/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/windowplace.h"
#include "tests/support/savefailure.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Departments 1 "Biuro" and 2 "Produkcja", the current row on the last.
std::unique_ptr<db::MemoryDataset> makeDepartments()
{
    auto ds = std::make_unique<db::MemoryDataset>(QStringLiteral("tblDzialy"));
    ds->addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("NazwaGrupy"), db::FieldType::String, 30));
    ds->open();
    for (auto [id, name] : {std::pair{1, "Biuro"}, std::pair{2, "Produkcja"}}) {
        ds->append();
        ds->fieldByName(QStringLiteral("Id")).setAsInteger(id);
        ds->fieldByName(QStringLiteral("NazwaGrupy")).setAsString(QString::fromUtf8(name));
        ds->post();
    }
    return ds;
}

// Employees Id 1.., in departments 1, 2, 1, 2, ...; NazwaDzialu looks the
// department's name up.
std::unique_ptr<db::MemoryDataset> makeNames(const QStringList& names, db::Dataset* departments)
{
    auto ds = std::make_unique<db::MemoryDataset>(QStringLiteral("tblNames"));
    ds->addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("Nazwisko"), db::FieldType::String, 30));
    ds->addField(db::FieldDef::data(QStringLiteral("Dzial"), db::FieldType::Integer));
    // Dzial is matched against Id in the departments dataset, and NazwaGrupy of that row becomes
    // the value.
    ds->addField(db::FieldDef::lookup(QStringLiteral("NazwaDzialu"), db::FieldType::String,
        QStringLiteral("Dzial"), departments, QStringLiteral("Id"), QStringLiteral("NazwaGrupy"),
        30));
    ds->open();
    for (qsizetype i = 0; i < names.size(); ++i) {
        ds->append();
        ds->fieldByName(QStringLiteral("Id")).setAsInteger(i + 1);
        ds->fieldByName(QStringLiteral("Nazwisko")).setAsString(names[i]);
        // Alternates the departments: odd Ids belong to 1 (Biuro), even Ids to 2 (Produkcja).
        ds->fieldByName(QStringLiteral("Dzial")).setAsInteger(i % 2 + 1);
        ds->post();
    }
    ds->first();
    return ds;
}

class GridSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Adding the widgets to the layout makes them children of the window, which then deletes
        // them; that is why the fixture creates them with new and has no delete.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(search);
        layout->addWidget(grid);
        grid->setDataSource(&source);
        grid->addColumn(QStringLiteral("Id"), QStringLiteral("ID"));
        grid->addColumn(QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO"));
        search->setGrid(grid);
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        // The search works on the selected column, here Nazwisko; a test that searches another
        // column selects it first.
        grid->setSelectedIndex(1);
    }
    int currentId() const { return data->fieldByName(QStringLiteral("Id")).asInteger(); }
    // Opens the dialog, types the text (each change searches with the default
    // options) and runs `then` before closing.
    void find(const QString& text, const std::function<void(TfrmSzukaj&)>& then = {})
    {
        // The expectation must be queued before the click below, which blocks while the dialog is
        // open. Closing with btnAnuluj does not undo the search: the dataset stays on the row
        // found, and tests read it after find() returns.
        test::ModalDriver driver;
        driver.expect<TfrmSzukaj>([&](TfrmSzukaj& dialog) {
            test::typeText(dialog.edtSzukaj, text);
            if (then)
                then(dialog);
            dialog.btnAnuluj->click();
        });
        search->click();
    }

    // The order of these members matters: data is built from departments and source from data, and
    // destruction runs the other way round, so the window with its grid goes before the data it
    // shows.
    std::unique_ptr<db::MemoryDataset> departments = makeDepartments();
    std::unique_ptr<db::MemoryDataset> data = makeNames(
        {QStringLiteral("Adamski"), QStringLiteral("Nowakowski"), QStringLiteral("KOWAL"),
            QStringLiteral("kowalczyk"), QStringLiteral("Zieliński")},
        departments.get());
    db::DataSource source{data.get()};
    QWidget window;
    TGridSearch* search = new TGridSearch;
    ui::DbGrid* grid = new ui::DbGrid;
};

TEST_F(GridSearchTest, MatchingRulesOfTheFourOptionPairs)
{
    struct Case {
        const char* typed;
        bool caseInsensitive;
        bool partialKey;
        int foundId; // 0: not found, stays on the start row
    };
    // With soPartialKey on, the value must begin with the text; with it off, the text may stand
    // anywhere. So "ko" gives KOWAL (3) in the first case, but the case-sensitive search anywhere
    // gives Nowakowski (2).
    const Case cases[] = {
        {"ko", true, true, 3},
        {"Ko", false, true, 0},
        {"kow", false, true, 4},
        {"ko", false, false, 2},
        {"KO", true, false, 2},
        {"ELI", true, false, 5},
        {"eli", false, false, 5},
        {"ELI", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from row 1, so "not found" can be read as still being on Id 1.
        data->first();
        TQvSearchOptions options;
        options.soCaseInsensitive = c.caseInsensitive;
        options.soPartialKey = c.partialKey;
        // Typing alone must not move the row here; the search comes from the click on btnOK, once
        // the whole text is in.
        options.soAfterEachChange = false;
        search->setSearchOptions(options);
        find(QString::fromUtf8(c.typed), [](TfrmSzukaj& d) { d.btnOK->click(); });
        EXPECT_EQ(currentId(), c.foundId ? c.foundId : 1);
    }
}

TEST_F(GridSearchTest, TheDialogShowsTheOptionsTheOtherWayRoundAndResizes)
{
    test::ModalDriver driver;
    driver.expect<TfrmSzukaj>([&](TfrmSzukaj& d) {
        EXPECT_EQ(OpenFindDialog, &d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Znajdź po \"NAZWISKO\"."));
        EXPECT_TRUE(d.cbxOnChange->isChecked());
        // This box is the reverse of its option: it is unchecked while soCaseInsensitive is on,
        // and checking it below turns the option off.
        EXPECT_FALSE(d.cbxCaseInsensitive->isChecked());
        EXPECT_TRUE(d.cbxPartialKey->isChecked());
        // While the options part is folded away its boxes are disabled; cbxOptions unfolds it,
        // which changes the height from 115 to 207.
        EXPECT_FALSE(d.cbxOnChange->isEnabled());
        EXPECT_EQ(d.height(), 115);
        test::keepScreenshot(&d, QStringLiteral("szukaj"));
        d.cbxOptions->click();
        EXPECT_EQ(d.height(), 207);
        EXPECT_TRUE(d.cbxCaseInsensitive->isEnabled());
        test::keepScreenshot(&d, QStringLiteral("szukaj_opcje"));
        d.cbxCaseInsensitive->click();
        EXPECT_FALSE(search->SearchOptions().soCaseInsensitive);
        // Znajdź never closes the dialog.
        d.btnOK->click();
        EXPECT_EQ(d.modalResult(), ui::ModalResult::None);
        d.btnAnuluj->click();
    });
    search->click();
    EXPECT_EQ(OpenFindDialog, nullptr);
    // Shows that the dialog really opened. Otherwise the checks inside the queued code would not
    // have run, and nothing would report it.
    EXPECT_EQ(driver.pending(), 0);
}

TEST_F(GridSearchTest, NextPastTheLastMatchReturnsAndAsksToStartAgain)
{
    // "kow" fits KOWAL (3) and kowalczyk (4). A further step finds nothing, so the question comes:
    // No keeps row 4, Yes goes on from the beginning and lands on 3 again.
    find(QStringLiteral("kow"), [&](TfrmSzukaj& d) {
        EXPECT_EQ(currentId(), 3);
        d.btnFindNext->click();
        EXPECT_EQ(currentId(), 4);
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Czy szukać od początku zbioru?"), ui::MsgButton::No);
            d.btnFindNext->click();
        }
        EXPECT_EQ(currentId(), 4);
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Czy szukać od początku zbioru?"), ui::MsgButton::Yes);
            d.btnFindNext->click();
        }
        EXPECT_EQ(currentId(), 3);
        // F3 in the dialog is "Następny".
        QTest::keyClick(d.edtSzukaj, Qt::Key_F3);
        EXPECT_EQ(currentId(), 4);
    });
}

TEST_F(GridSearchTest, FindWithoutAMatchIsSilentUnlessOnEOFStartsAgain)
{
    // Starting on row 2 tells "stayed where it was" apart from a jump to the first row.
    data->setRecNo(2);
    int eofs = 0;
    search->setDefaultEOFQuestion(false);
    find(QStringLiteral("xyz"), [&](TfrmSzukaj&) { EXPECT_EQ(currentId(), 2); });

    // With the question off and a handler that starts again, Następny past
    // the last match goes back to the first one.
    search->OnEOF = [&](TGridSearch&, bool& again) {
        // Agrees to start again on the first call only. The count of 1 at the end shows that
        // neither the typing nor the step from 3 to 4 raised the event, just the step past the
        // last match.
        ++eofs;
        again = eofs == 1;
    };
    find(QStringLiteral("kow"), [&](TfrmSzukaj& d) {
        d.btnFindNext->click();
        EXPECT_EQ(currentId(), 4);
        d.btnFindNext->click();
        EXPECT_EQ(currentId(), 3);
    });
    EXPECT_EQ(eofs, 1);
}

TEST_F(GridSearchTest, TextHandlerTextIsSearchedNotTheStoredValue)
{
    db::Field& dzial = data->fieldByName(QStringLiteral("Dzial"));
    dzial.onGetText = [](const db::Field& f, bool) {
        return f.asInteger() == 2 ? QStringLiteral("Produkcja") : QStringLiteral("Biuro");
    };
    grid->addColumn(QStringLiteral("Dzial"), QStringLiteral("DZIAŁ"));
    grid->setSelectedIndex(2);
    find(QStringLiteral("prod"));
    EXPECT_EQ(currentId(), 2);
    // Row 2 stores the value 2 but shows "Produkcja". A search of stored values for "2" would move
    // there, so staying on row 1 proves that the shown text is used.
    data->first();
    find(QStringLiteral("2"));
    EXPECT_EQ(currentId(), 1);
}

TEST_F(GridSearchTest, LookupColumnMovesOnlyOnAMatch)
{
    grid->addColumn(QStringLiteral("NazwaDzialu"), QStringLiteral("DZIAŁ"));
    grid->setSelectedIndex(2);
    data->first();
    // Puts the lookup dataset on Produkcja while row 1 of the grid belongs to Biuro, so the search
    // is tried with the two out of step.
    departments->last();

    find(QStringLiteral("xyz"));
    EXPECT_EQ(currentId(), 1);
    find(QStringLiteral("prod"));
    EXPECT_EQ(currentId(), 2);
}

TEST_F(GridSearchTest, NoDialogOnAnEmptyGridAndStoreOptionsNeedFileAndSection)
{
    db::MemoryDataset empty;
    empty.addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    empty.open();
    db::DataSource emptySource(&empty);
    grid->setDataSource(&emptySource);
    search->click(); // an unexpected dialog would fail the test

    TQvStoreOptions& store = search->StoreOptions();
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Wymagane \"IniFileName\"."));
        // Switching the store on checks the file name first and the section second. A missing one
        // gives a message and leaves the store inactive.
        store.setActive(true);
    }
    EXPECT_FALSE(store.Active());
    store.setIniFileName(QStringLiteral("szukaj.ini"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Wymagane \"IniSection\"."));
        store.setActive(true);
    }
    EXPECT_FALSE(store.Active());
}

TEST_F(GridSearchTest, OptionsAndTextGoToAnExistingIniFileOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("szukaj.ini"));
    TQvStoreOptions& store = search->StoreOptions();
    store.setIniFileName(path);
    store.setIniSection(QStringLiteral("frmBrowse"));
    store.setActive(true);
    // The store is active but the file does not exist, and closing the dialog must not create it.
    find(QStringLiteral("now"));
    EXPECT_FALSE(QFile::exists(path));

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[frmBrowse]\ncbxOptions_Checked=True\ncbxCaseInsensitive_Checked=False\n"
                   "cbxOnChange_Checked=False\ncbxPartialKey_Checked=False\nedtSzukaj_Text=ski\n");
    }
    test::ModalDriver driver;
    driver.expect<TfrmSzukaj>([&](TfrmSzukaj& d) {
        // These states come from the file: cbxOnChange is checked by default, yet here it opens
        // unchecked.
        EXPECT_TRUE(d.cbxOptions->isChecked());
        EXPECT_FALSE(d.cbxOnChange->isChecked());
        EXPECT_FALSE(d.cbxPartialKey->isChecked());
        EXPECT_EQ(d.edtSzukaj->text(), QStringLiteral("ski"));
        d.cbxOnChange->click();
        d.edtSzukaj->setText(QStringLiteral("Zie"));
        // Cancelling saves as well. cbxOnChange, clicked once, goes from False to True, while the
        // untouched cbxPartialKey is written back as it was read.
        d.btnAnuluj->click();
    });
    search->click();
    sys::Registry ini(path);
    ASSERT_TRUE(ini.openKey(QStringLiteral("frmBrowse"), false));
    EXPECT_EQ(ini.readString(QStringLiteral("cbxOnChange_Checked")), QStringLiteral("True"));
    EXPECT_EQ(ini.readString(QStringLiteral("cbxPartialKey_Checked")), QStringLiteral("False"));
    EXPECT_EQ(ini.readString(QStringLiteral("edtSzukaj_Text")), QStringLiteral("Zie"));

    // On a full disk the file stays as it was and the user is told.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        // Makes saves of this file fail for the length of the block, so the dialog opened inside
        // it has its save refused; failed() confirms that exactly one was tried.
        const test::FailingSaves full(QStringLiteral("szukaj.ini"));
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("brak miejsca na dysku"));
        driver.expect<TfrmSzukaj>([&](TfrmSzukaj& d) {
            d.edtSzukaj->setText(QStringLiteral("Nowak"));
            d.btnAnuluj->click();
        });
        search->click();
        EXPECT_EQ(full.failed(), 1);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// The corners are those of the screen's free area, and the dialog's frame
// (drawn by the window manager round a shown window) lies within it: a
// corner reached by the frame, never by the dialog's inside alone.
TEST(FindDialogPlace, CornersAndCentreOfTheScreen)
{
    TGridSearch button;
    TfrmSzukaj dialog(&button);
    const QRect screen = dialog.screen()->availableGeometry();
    // The window has to be shown first, and its events handled, because the frame's size is known
    // only once the window manager has drawn it.
    dialog.show();
    QCoreApplication::processEvents();
    struct Case {
        TQvWinPosition position;
        bool right;
        bool bottom;
    };
    const Case cases[] = {{wpTopRight, true, false}, {wpTopLeft, false, false},
        {wpBottomLeft, false, true}, {wpBottomRight, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.position));
        PlaceFindDialog(dialog, c.position);
        QCoreApplication::processEvents();
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_EQ(c.right ? frame.right() : frame.left(), c.right ? screen.right() : screen.left());
        EXPECT_EQ(
            c.bottom ? frame.bottom() : frame.top(), c.bottom ? screen.bottom() : screen.top());
    }
    PlaceFindDialog(dialog, wpScreenCenter);
    // One pixel is allowed because QRect::center() works in whole pixels, and an even and an odd
    // size can't share an exact middle.
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - screen.center().y()), 1);
}

TEST(FindDialogPlace, AFrameIsKeptWithinTheArea)
{
    const QRect area(0, 0, 1024, 740);
    // A frame past the right or bottom edge is moved back by what sticks out: 1024 - 100 = 924 and
    // 740 - 80 = 660. One larger than the area can't fit, so its top-left corner goes to that of
    // the area.
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{1000, 700, 100, 80}, {924, 660}}, // past the bottom-right corner
        {{-20, -5, 100, 80}, {0, 0}}, // past the top-left corner
        {{10, 20, 100, 80}, {10, 20}}, // inside: kept
        {{50, 50, 2000, 900}, {0, 0}}, // larger than the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::keptWithin(c.frame, area).topLeft(), c.expected) << c.frame.x();
}

} // namespace
