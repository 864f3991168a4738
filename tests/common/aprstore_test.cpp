/*
 * Checks how control properties are saved as text lines and brought back, first for the line
 * format alone and then through a store bound to a form. The store reads its listed properties
 * from the controls, writes them to a section named after the form's class, and puts them back by
 * control and property name. Tests therefore change the controls between Save and Restore, so that
 * a restore doing nothing would show. The same lines go to a file or to the registry, and grid
 * columns are saved as a collection.
 */
#include "common/widgets/aprstore.h"

#include "common/widgets/qvfilterbutton.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/sys/error.h"
#include "platform/sys/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "tests/support/sandbox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using Lines = QList<QPair<QString, QString>>;

// Two items of unequal shape: the second lacks a width, so reading back must not invent one or
// carry it over from the first.
StoredValue collection()
{
    StoredValue v;
    v.kind = StoredValue::Kind::Collection;
    v.items = {{{"FieldName", "Nazwisko"}, {"Width", "120"}}, {{"FieldName", "Imie"}}};
    return v;
}

// A simple value takes one line. Text lines start with an "@" marker and are numbered from 1, set
// members and collection items are numbered from 0. A binary value leaves just the name of the
// section that holds its data.
TEST(PropertyLines, EachShapeHasItsIdentifiersAndReadsBack)
{
    StoredValue lines;
    lines.kind = StoredValue::Kind::Lines;
    lines.parts = {"pierwsza", "druga"};
    StoredValue set;
    set.kind = StoredValue::Kind::Set;
    set.parts = {"akSelect", "akEdit"};
    StoredValue binary;
    binary.kind = StoredValue::Kind::Binary;
    binary.parts = {"00FF", "A0"};
    struct Case {
        const char* property;
        StoredValue value;
        Lines expected;
    };
    const Case cases[] = {
        {"Caption", StoredValue::simple("Płace"), {{"C.Caption", "Płace"}}},
        {"Hint", lines, {{"C.Hint", "@"}, {"C.@Hint1", "pierwsza"}, {"C.@Hint2", "druga"}}},
        {"Options", set, {{"C.Options(0)", "akSelect"}, {"C.Options(1)", "akEdit"}}},
        {"Data", binary, {{"C.Data{}", "frm.C.Data"}}},
        {"Columns", collection(),
            {{"C.Columns<item(0)>.FieldName", "Nazwisko"}, {"C.Columns<item(0)>.Width", "120"},
                {"C.Columns<item(1)>.FieldName", "Imie"}}},
        {"Caption", StoredValue::simple(QString(300, QLatin1Char('x'))),
            {{"C.Caption", QString(255, QLatin1Char('x'))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const Lines got = PropertyLines(QStringLiteral("C"), QString::fromUtf8(c.property), c.value,
            QStringLiteral("frm.C.Data"));
        EXPECT_EQ(got, c.expected);
        Lines stripped;
        // Parsing expects identifiers without the component name, so the two characters of "C."
        // are cut off.
        for (const auto& [id, v] : got)
            stripped.append({id.mid(2), v});
        // The parser asks for binary data through this callback, passing the section name it found
        // on the line. The parts are supplied here because the lines do not contain them.
        const auto parsed = ParsePropertyLines(stripped, [&](const QString& section) {
            EXPECT_EQ(section, QStringLiteral("frm.C.Data"));
            return binary.parts;
        });
        // However many lines a property was spread over, they must fold back into a single entry.
        ASSERT_EQ(parsed.size(), 1);
        EXPECT_EQ(parsed[0].first, QString::fromUtf8(c.property));
        StoredValue expected = c.value;
        // Simple text is cut to 255 characters when written, so the 300 characters of the last
        // case cannot come back whole.
        if (expected.kind == StoredValue::Kind::Simple)
            expected.text = expected.text.left(255);
        EXPECT_EQ(parsed[0].second, expected);
    }
}

// A form with four controls and a store working on a file in a temporary folder. The controls are
// children of the form, which deletes them.
class StoreTest : public ::testing::Test {
protected:
    StoreTest()
    {
        // The object names set here become the first part of the saved identifiers, such as
        // lblA.Caption, so the expected texts below depend on them.
        form.setObjectName(QStringLiteral("frmTest"));
        label = new QLabel(&form);
        label->setObjectName(QStringLiteral("lblA"));
        check = new QCheckBox(&form);
        check->setObjectName(QStringLiteral("chbB"));
        edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("edtC"));
        filter = new TQvFilterButton(&form);
        filter->setObjectName(QStringLiteral("QvFilterButton1"));
    }
    // Builds the store on first use and returns the same one afterwards, so a file name or handler
    // set by a test stays in force. The order in which the items are added is the order of the
    // lines in the file.
    TAutoPropertiesStore& store()
    {
        if (!store_) {
            store_ = std::make_unique<TAutoPropertiesStore>(&form);
            store_->IniFileName = file();
            store_->Items.add(label, {QStringLiteral("Caption")});
            store_->Items.add(check, {QStringLiteral("Checked")});
            store_->Items.add(edit, {QStringLiteral("Text"), QStringLiteral("Enabled")});
            store_->Items.add(filter, {QStringLiteral("Active")});
        }
        return *store_;
    }
    QString file() const { return dir.file(QStringLiteral("frmTest.ini")); }
    QString fileText() const
    {
        // A file that cannot be opened reads as empty text, so a missing file and an empty one
        // look alike to the tests.
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void writeFile(const QString& text) const
    {
        // Opening for writing alone truncates the file, so the given text replaces whatever a save
        // left there.
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // Members are destroyed in reverse order: the store goes first, while the form and its
    // controls still exist, and the folder goes last.
    test::TempDir dir;
    ui::Form form;
    QLabel* label;
    QCheckBox* check;
    QLineEdit* edit;
    TQvFilterButton* filter;
    std::unique_ptr<TAutoPropertiesStore> store_;
};

// The values are those a simple reader would spoil: quotes at either end or alone, equals signs
// inside the value, and letters outside ASCII. The line may be split at its first equals sign
// only, or "a=b=c" would lose a part.
TEST_F(StoreTest, ValuesRoundTripWithQuotesPolishLettersAndEquals)
{
    const QString values[] = {
        QStringLiteral("'zaczyna się cudzysłowem'"),
        QStringLiteral("\"w cudzysłowie\""),
        QStringLiteral("a=b=c"),
        QStringLiteral("Źdźbło ŁĄKI"),
        QStringLiteral("koniec'"),
        QStringLiteral("'"),
    };
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        label->setText(v);
        // The extra character makes the two controls differ, so a value restored to the wrong one
        // would be noticed.
        edit->setText(v + QStringLiteral("!"));
        store().Save();
        label->clear();
        edit->clear();
        store().Restore();
        EXPECT_EQ(label->text(), v);
        EXPECT_EQ(edit->text(), v + QStringLiteral("!"));
    }
}

// The whole file is compared, which fixes the order of lines, the spelling True and False, and the
// cut from 300 to 255 characters. Restoring then gives the shortened text, not the original.
TEST_F(StoreTest, TheFileHoldsOneLinePerPropertyBooleansIncluded)
{
    form.setObjectName(QStringLiteral("frmTest"));
    label->setText(QStringLiteral("Opis"));
    edit->setText(QString(300, QLatin1Char('y')));
    filter->SetActive(true);
    store().Save();
    EXPECT_EQ(fileText(),
        QStringLiteral("[TfrmTest]\nlblA.Caption=Opis\nchbB.Checked=False\nedtC.Text=")
                .replace(QStringLiteral("TfrmTest"), form.className())
            + QString(255, QLatin1Char('y'))
            + QStringLiteral("\nedtC.Enabled=True\nQvFilterButton1.Active=True\n"));
    edit->clear();
    filter->SetActive(false);
    store().Restore();
    EXPECT_EQ(edit->text(), QString(255, QLatin1Char('y')));
    EXPECT_TRUE(filter->Active());
}

TEST_F(StoreTest, WhatNoLongerExistsIsSkippedAndTheRestRestored)
{
    check->setChecked(false);
    label->setText(QStringLiteral("przed"));
    // The section of the form comes second, after a foreign one with an identical identifier. It
    // mixes a control and a property that do not exist, a good value, an unreadable Boolean and an
    // empty text.
    writeFile(QStringLiteral("[inna]\nlblA.Caption=obca sekcja\n\n[%1]\n"
                             "lblStary.Caption=nie ma go\n"
                             "lblA.Nieznana=nie ma jej\n"
                             "lblA.Caption=po\n"
                             "chbB.Checked=tak\n"
                             "edtC.Text=\n")
                  .arg(form.className()));
    edit->setText(QStringLiteral("zostaje?"));
    store().Restore();
    EXPECT_EQ(label->text(), QStringLiteral("po"));
    EXPECT_FALSE(check->isChecked()) << "a value that does not read keeps the control";
    // An empty value after the equals sign still counts as a value and clears the text, unlike a
    // missing line, which would leave it as it was.
    EXPECT_EQ(edit->text(), QString());
    // Saving keeps the other section.
    store().Save();
    EXPECT_TRUE(fileText().startsWith(QStringLiteral("[inna]\nlblA.Caption=obca sekcja\n")));
}

// Two situations are tried: first no file at all, then a file whose section has a heading but no
// lines.
TEST_F(StoreTest, AMissingOrEmptySectionChangesNothing)
{
    label->setText(QStringLiteral("bez zmian"));
    store().Restore();
    EXPECT_EQ(label->text(), QStringLiteral("bez zmian"));
    writeFile(QStringLiteral("[%1]\n").arg(form.className()));
    store().Restore();
    EXPECT_EQ(label->text(), QStringLiteral("bez zmian"));
}

TEST_F(StoreTest, AFailedWriteThrowsAndLeavesTheOldFileWhole)
{
    label->setText(QStringLiteral("stare"));
    store().Save();
    const QString before = fileText();
    // The folder "brak" is not created, so the file cannot be written there. Restoring from that
    // path must pass quietly; saving to it must throw.
    store().IniFileName = dir.file(QStringLiteral("brak/frmTest.ini"));
    store().Restore();
    EXPECT_THROW(store().Save(), sys::Error);
    EXPECT_FALSE(store().Saved());
    // Reads the first path again, not the one the store now has, to show that the earlier save is
    // still intact.
    EXPECT_EQ(fileText(), before);
}

TEST_F(StoreTest, AnActiveStoreSavesWhenTheFormClosesAndTheEventsSurroundIt)
{
    QStringList events;
    store().OnBeforeSave = [&] { events << "before save"; };
    store().OnAfterSave = [&] { events << "after save"; };
    store().OnBeforeRestore = [&] { events << "before restore"; };
    store().OnAfterRestore = [&] { events << "after restore"; };
    bool asked = false;
    // The handler is set before the store is activated, so activation must keep it working beside
    // the store's own action on closing.
    form.onCloseQuery = [&](bool&) { asked = true; };
    store().SetActive(true);
    store().Restore();
    label->setText(QStringLiteral("przy zamknięciu"));
    form.show();
    form.close();
    EXPECT_TRUE(asked) << "the form's own close query runs first";
    // The list must match in full, so closing the form saves exactly once.
    EXPECT_EQ(
        events, QStringList({"before restore", "after restore", "before save", "after save"}));
    EXPECT_TRUE(fileText().contains(QStringLiteral("lblA.Caption=przy zamknięciu")));
}

// With the registry in use, IniFileName is a key path; the form's class name becomes a subkey and
// each line a value named by its identifier. No file may appear. The temporary registry has to
// exist before the first save.
TEST_F(StoreTest, TheRegistryKeepsTheSameLines)
{
    test::TempRegistry registry;
    store().UseRegistry = true;
    store().IniFileName = QStringLiteral("Software\\Zentara\\Test");
    label->setText(QStringLiteral("'w rejestrze'"));
    check->setChecked(true);
    store().Save();
    sys::Registry reader(sys::RegistryScope::CurrentUser);
    ASSERT_TRUE(
        reader.openKey(QStringLiteral("Software\\Zentara\\Test\\") + form.className(), false));
    EXPECT_EQ(reader.readString(QStringLiteral("chbB.Checked")), QStringLiteral("True"));
    label->clear();
    check->setChecked(false);
    store().Restore();
    EXPECT_EQ(label->text(), QStringLiteral("'w rejestrze'"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(QFile::exists(file()));
}

// Restoring does not merge: the Imie column added after the save must vanish. Of the two saved
// columns, one is given a field the dataset lacks, so a single column remains, with its saved
// width of 120.
TEST_F(StoreTest, GridColumnsAreReplacedByExactlyTheSavedOnes)
{
    db::MemoryDataset data;
    for (const char* name : {"Nazwisko", "Imie", "Pesel"})
        data.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::String, 30));
    data.open();
    db::DataSource source(&data);
    auto* grid = new ui::DbGrid(&form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setDataSource(&source);
    grid->addColumn(QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko"), 120);
    grid->addColumn(QStringLiteral("Pesel"), QStringLiteral("PESEL"), 90).setVisible(false);
    // A separate store is used because the grid is not among the items of the shared one.
    TAutoPropertiesStore gridStore(&form);
    gridStore.IniFileName = file();
    gridStore.Items.add(grid, {QStringLiteral("Columns")});
    gridStore.Save();
    EXPECT_TRUE(
        fileText().contains(QStringLiteral("DBGrid1.Columns<item(0)>.FieldName=Nazwisko\n")));
    EXPECT_TRUE(fileText().contains(QStringLiteral("DBGrid1.Columns<item(1)>.Visible=False\n")));

    grid->clearColumns();
    grid->addColumn(QStringLiteral("Imie"));
    // A column of a field the dataset no longer has is left out.
    writeFile(
        fileText().replace(QStringLiteral("FieldName=Pesel"), QStringLiteral("FieldName=Stary")));
    gridStore.Restore();
    auto& model = *grid->datasetModel();
    ASSERT_EQ(model.definedColumnCount(), 1);
    EXPECT_EQ(model.definedColumn(0).fieldName(), QStringLiteral("Nazwisko"));
    EXPECT_EQ(model.definedColumn(0).width(), 120);
    // The grid belongs to the fixture's form and outlives the local data source and dataset, so it
    // has to let go of them before they are destroyed.
    grid->setDataSource(nullptr);
}

} // namespace
