/*
 * Checks the two exports of a grid: ExportGridToText, which writes tab-separated Windows-1250 text
 * to a file picked in the save dialog, and GridViewSheet, which turns a grouped view into an xlsx
 * worksheet. For the text export the fixture puts its own handler in place of the dialog; it
 * records the request and returns `answer`, so a test sets `answer` before it exports. The sheet
 * test saves into a temporary folder and reads the book back cell by cell. The last test checks
 * the conversion to code page bytes by itself.
 */
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/widgets/gridexport.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/groupgridview.h"
#include "platform/xlsx/sheet.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"
#include "tests/support/xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

// The comma expression runs installUiSeams() while this file's globals are initialised, so the
// seams are in place before a test body starts; the value itself carries nothing.
const bool seamsInstalled = (test::installUiSeams(), true);

class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        rxmLista.addField(db::FieldDef::data("Nazwisko", db::FieldType::String, 30));
        rxmLista.addField(db::FieldDef::data("Kwota", db::FieldType::Money));
        rxmLista.addField(db::FieldDef::data("Uwagi", db::FieldType::String, 40));
        rxmLista.open();
        // Makes the display text differ from the stored value: 1234.5 shows as "1234,50 zł". The
        // expected bytes can then tell which of the two was exported.
        rxmLista.fieldByName("Kwota").onGetText = [](const db::Field& f, bool) {
            return QString::number(f.asFloat(), 'f', 2).replace(u'.', u',') + QStringLiteral(" zł");
        };
        append("Żak", 1234.5, "");
        append("Nowak", 10, "a\tb");
        grid.setDataSource(&source);
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previous = SetSaveDialogHandler([this](const SaveDialogRequest& r) {
            requests.append(r);
            return answer;
        });
    }
    void TearDown() override { SetSaveDialogHandler(std::move(previous)); }

    void append(const char* nazwisko, double kwota, const char* uwagi)
    {
        rxmLista.append();
        rxmLista.fieldByName("Nazwisko").setAsString(QString::fromUtf8(nazwisko));
        rxmLista.fieldByName("Kwota").setAsFloat(kwota);
        rxmLista.fieldByName("Uwagi").setAsString(QString::fromUtf8(uwagi));
        rxmLista.post();
    }

    // Exports with the given arguments into a fresh file and returns its bytes.
    QByteArray exported(const QStringList* fields = nullptr, const QStringList* captions = nullptr)
    {
        answer = dir.file("lista.txt");
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Eksport do zbioru \"%1\" zakończony.").arg(answer));
        ExportGridToText(grid, QStringLiteral("lista"), fields, captions);
        QFile file(answer);
        // The fallback equals none of the expected contents, so a file that was not written can't
        // be taken for an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    test::TempDir dir;
    db::MemoryDataset rxmLista{QStringLiteral("rxmLista")};
    db::DataSource source{&rxmLista};
    ui::DbGrid grid;
    QString answer;
    QList<SaveDialogRequest> requests;
    SaveDialogHandler previous;
};

TEST_F(GridExport, WritesColumnTitlesThenDisplayTextsTabSeparated)
{
    grid.addColumn("Nazwisko", "Nazwisko pracownika");
    grid.addColumn("Kwota", "Kwota");
    grid.addColumn("Uwagi", "Uwagi").setVisible(false);
    // Leaves the dataset on Nowak, the second row. The export must still start with Żak and
    // afterwards return to Nowak. The hidden Uwagi column is exported too, and each line ends with
    // a tab after its last value.
    rxmLista.last();

    // Windows-1250: Ż is 0xAF, ł is 0xB3; the tab inside a value stays.
    EXPECT_EQ(exported(),
        QByteArray("Nazwisko pracownika\tKwota\tUwagi\t\r\n"
                   "\xAF"
                   "ak\t1234,50 z\xB3\t\t\r\n"
                   "Nowak\t10,00 z\xB3\ta\tb\t\r\n"));
    EXPECT_EQ(rxmLista.fieldByName("Nazwisko").asString(), "Nowak") << "the position came back";
    EXPECT_FALSE(rxmLista.controlsDisabled());

    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, QStringLiteral("Eksport do zbioru tekstowego"));
    // A bare name is proposed in the documents folder, not the working one.
    EXPECT_EQ(requests[0].fileName, ExportFilePath({}, QStringLiteral("lista")));
    EXPECT_EQ(requests[0].defaultExt, QStringLiteral("TXT"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("Zbiory tekstowe|*.TXT|Wszystkie zbiory|*.*"));
}

TEST_F(GridExport, ListedFieldsWithCaptionsOrTheirOwnNames)
{
    // "Brak" is no field of the dataset, so the rows carry two values under three titles. Captions
    // are paired with fields by position, and no grid column is needed when the fields are listed.
    const QStringList fields{"Kwota", "Brak", "Nazwisko"};
    const QStringList captions{"Suma", "-", "Osoba"};
    EXPECT_EQ(exported(&fields, &captions),
        QByteArray("Suma\t-\tOsoba\t\r\n1234,50 z\xB3\t\xAF"
                   "ak\t\r\n10,00 z\xB3\tNowak\t\r\n"));
    EXPECT_EQ(exported(&fields),
        QByteArray("Kwota\tBrak\tNazwisko\t\r\n1234,50 z\xB3\t\xAF"
                   "ak\t\r\n10,00 z\xB3\tNowak\t\r\n"))
        << "the header names every listed field, the rows only those the dataset has";
}

TEST_F(GridExport, EmptyDatasetGivesTheHeaderOnly)
{
    rxmLista.emptyTable();
    grid.addColumn("Nazwisko", "Nazwisko");
    EXPECT_EQ(exported(), QByteArray("Nazwisko\t\r\n"));
}

TEST_F(GridExport, CancelledDialogWritesAndSaysNothing)
{
    // An empty file name from the handler stands for a cancelled dialog.
    answer.clear();
    ExportGridToText(grid);
    EXPECT_EQ(requests.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.file("lista.txt")));
}

// A failed export says once why, naming the file, shows no success and leaves
// no file (nor a half of one) under the name chosen: a folder in the way, a
// folder that is not there, a value that cannot be written midway over an
// earlier export.
TEST_F(GridExport, AFailureNamesTheFileAndLeavesNothingUnderItsName)
{
    grid.addColumn("Nazwisko", "Nazwisko");
    grid.addColumn("Kwota", "Kwota");
    QDir().mkpath(dir.file("folder.txt"));
    const QString earlier = dir.file("wczesniej.txt");
    {
        // The inner block closes the file, so its contents are on disk before the export tries to
        // replace it.
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("poprzedni eksport\r\n");
    }
    const struct {
        QString target;
        bool failMidway;
        QByteArray left; // what stands under the name afterwards; empty: nothing
    } cases[] = {
        {dir.file("folder.txt"), false, {}},
        {dir.file("brak/lista.txt"), false, {}},
        {earlier, true, "poprzedni eksport\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        answer = c.target;
        rxmLista.fieldByName("Kwota").onGetText = [&](const db::Field& f, bool) -> QString {
            // Żak with 1234.5 gets through and Nowak with 10 raises, so the failure comes when one
            // row has already been handled.
            if (c.failMidway && f.asFloat() < 100)
                throw sys::Error(QStringLiteral("wartość nie do zapisania"));
            return QString::number(f.asFloat());
        };
        test::MessageResponder responder; // any message box fails the test
        try {
            ExportGridToText(grid);
            ADD_FAILURE() << "no error";
        } catch (const sys::Error& error) {
            // The file name is expected only when the file itself could not be written; the midway
            // case raises the handler's own error, which knows nothing of the file.
            if (!c.failMidway) {
                EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(c.target)))
                    << error.message().toStdString();
            }
        }
        QFile file(c.target);
        if (c.left.isEmpty()) {
            // Asks for a file, not for mere existence, because folder.txt is a directory and is
            // still there afterwards.
            EXPECT_FALSE(QFileInfo(c.target).isFile());
        } else {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.left);
        }
        const QFileInfo target(c.target);
        // Looks for leftovers of the export: files in the same folder, hidden ones included, whose
        // name contains the target's name but is not equal to it.
        QStringList temporary = QDir(target.absolutePath())
                                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                                    .filter(target.fileName());
        temporary.removeAll(target.fileName());
        EXPECT_TRUE(temporary.isEmpty()) << temporary.join(u' ').toStdString();
        EXPECT_FALSE(rxmLista.controlsDisabled());
    }
}

// The worksheet holds what the view shows, groups expanded: titles in the
// on-screen order, group and footer rows, numbers where the field shows its
// plain value and display texts elsewhere.
TEST(GridViewSheet, RowsAsShownWithGroupsExpanded)
{
    db::MemoryDataset rows;
    rows.addField(db::FieldDef::data("Dzial", db::FieldType::String, 20));
    rows.addField(db::FieldDef::data("Nazwisko", db::FieldType::String, 30));
    rows.addField(db::FieldDef::data("Kwota", db::FieldType::Money));
    rows.addField(db::FieldDef::data("Godziny", db::FieldType::Integer));
    rows.open();
    // Only Godziny gets a text handler, so its 160 must arrive as the text "160 h" while Kwota
    // stays a number.
    rows.fieldByName("Godziny").onGetText = [](const db::Field& f, bool) {
        return f.isNull() ? QString() : f.asString() + QStringLiteral(" h");
    };
    const struct {
        const char* dzial;
        const char* nazwisko;
        double kwota;
        QVariant godziny;
    } data[] = {
        {"Biuro", "Żak", 1234.5, 160},
        {"Hala", "Nowak", 10, 8},
        {"Biuro", "=Adamska", 0.25, QVariant()},
    };
    for (const auto& r : data) {
        rows.append();
        rows.fieldByName("Dzial").setAsString(QString::fromUtf8(r.dzial));
        rows.fieldByName("Nazwisko").setAsString(QString::fromUtf8(r.nazwisko));
        rows.fieldByName("Kwota").setAsFloat(r.kwota);
        rows.fieldByName("Godziny").setValue(r.godziny);
        rows.post();
    }
    db::DataSource source(&rows);
    ui::GroupGridView view;
    view.setDataSource(&source);
    view.addColumn("Dzial", QStringLiteral("Dział"));
    view.addColumn("Nazwisko", QStringLiteral("Nazwisko"));
    view.addColumn("Kwota", QStringLiteral("Kwota"));
    view.addColumn("Godziny", QStringLiteral("Godziny"));
    view.setGroupedBy(0, true);
    // The grouping column is hidden, so a department appears in the group row only, as "Dział:
    // Biuro (2)". The two Biuro rows are not neighbours in the data and have to be brought
    // together.
    view.setColumnHidden(0, true);
    view.sortBy(1, Qt::AscendingOrder);
    view.setGroupFooters(ui::GroupFooters::VisibleWhenExpanded);
    // The visual order becomes Dzial, Godziny, Nazwisko, Kwota. With Dzial hidden, Godziny lands
    // in sheet column A, Nazwisko in B and Kwota in C.
    view.header()->moveSection(3, 1); // Godziny before Nazwisko
    // Collapsed on screen on purpose: the sheet must hold the detail rows and footers all the
    // same.
    view.collapseAllGroups();

    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("widok.xlsx"));
    GridViewSheet(view).save(file);
    const test::XlsxReadBack book(file);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    const QStringList expected[] = {
        {"Godziny", "Nazwisko", "Kwota"},
        {"Dział: Biuro (2)"},
        {"", "=Adamska", "0.25"},
        {"160 h", "Żak", "1234.5"},
        {"Liczba pozycji: 2"},
        {"Dział: Hala (1)"},
        {"8 h", "Nowak", "10"},
        {"Liczba pozycji: 1"},
    };
    // Runs one column past the widest row. value() gives an empty string beyond the end of a list,
    // so column D and the cells beside group and footer rows are checked to be empty.
    for (int row = 0; row < int(std::size(expected)); ++row)
        for (int column = 0; column < 4; ++column) {
            const QString ref = QChar(u'A' + column) + QString::number(row + 1);
            const QString want = expected[row].value(column);
            const test::XlsxReadBack::Cell cell = book.cell(ref);
            const QString got
                = cell.type == QStringLiteral("n") ? QString::number(cell.number) : cell.text;
            EXPECT_EQ(got, want) << ref.toStdString();
        }
    EXPECT_EQ(book.cell("C3").type, QStringLiteral("n")) << "money showing its plain value";
    EXPECT_EQ(book.cell("A4").type, QStringLiteral("s")) << "a get-text handler makes it text";
    EXPECT_EQ(book.cell("B3").type, QStringLiteral("s")) << "a leading = stays text";
    EXPECT_TRUE(book.style("A1").bold);
    EXPECT_TRUE(book.style("A2").bold);
    EXPECT_FALSE(book.style("A3").bold);
    EXPECT_FALSE(book.has("A9"));
}

TEST(WindowsText, PolishLettersInTheCodePageOthersAsQuestionMarks)
{
    EXPECT_EQ(WindowsText(QStringLiteral("Łódź €")),
        QByteArray("\xA3\xF3"
                   "d\x9F \x80"));
    // The last character takes two UTF-16 units, yet it must become one question mark, not two.
    EXPECT_EQ(WindowsText(QStringLiteral("a\u4E2Db\U0001F600c")), QByteArray("a?b?c"));
}

} // namespace
