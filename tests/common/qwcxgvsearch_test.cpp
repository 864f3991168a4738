/*
 * Tests the search in a grid at three levels: matching one text against a pattern, finding a
 * record through the SearchableView interface, and using the modal search dialog over a real grid.
 * The first two run on tables of cases and an in-memory view, so they open no window. The dialog
 * tests share a dataset, a data source and a grid. They queue a script with the modal driver
 * before calling ShowViewSearch, since the script can only run while that call has the dialog
 * open. Settings outlive the dialog and are read back per view with ViewSearchParams.
 */
#include "common/widgets/qwcxgvsearch.h"
#include "platform/db/field.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/groupgridview.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A "%" stands for any run of characters, even an empty one, and the pattern has to cover the
// whole text. A part after a "%" is taken where it first occurs and not tried further on: in
// "Kowalski Jan Jan" the pattern "Kow%Jan" stops at the first "Jan", the rest is left over and the
// match fails.
TEST(MatchesPattern, FirstOccurrenceOnlyWithoutBacktracking)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"ABC", "ABC", true},
        {"ABC", "AB", false},
        {"ABCD", "AB%", true},
        {"AB", "AB%", true},
        {"XAB", "AB%", false},
        {"XABY", "%AB%", true},
        {"XY", "%AB%", false},
        {"XAB", "%AB", true},
        {"ABXAB", "%AB", false}, // the first AB is taken, and "ABXAB" is not "AB"
        {"", "%", true},
        {"cokolwiek", "%", true},
        {"Kowalski Jan", "Kow%Jan", true},
        {"Kowalski Jan Jan", "Kow%Jan", false},
        {"A%B", "A%B", true},
        {"AxxB", "A%%B", true},
        {"Żółć", "%ół%", true},
        {"", "", true},
        {"x", "", false},
    };
    // A failed row does not end the loop, so the message names the text and pattern to tell the
    // rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(
            MatchesPattern(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " / " << c.pattern;
}

// A view made of plain lists, where a position is an index into them. Reading goes through at(),
// so a search that steps past either end throws instead of reading foreign memory.
class Rows : public SearchableView {
public:
    std::vector<QString> texts;
    // Either empty or as long as texts.
    std::vector<QVariant> values;
    int focused = 0;
    SearchColumnKind kind = SearchColumnKind::Text;

    int searchRecordCount() const override { return int(texts.size()); }
    int searchFocusedPosition() const override { return focused; }
    QString searchDisplayText(int p) const override { return texts.at(size_t(p)); }
    QVariant searchValue(int p) const override
    {
        // Without separate values the display text is the value too, so text tests fill one list
        // only.
        return values.empty() ? QVariant(texts.at(size_t(p))) : values.at(size_t(p));
    }
    SearchColumnKind searchColumnKind() const override { return kind; }
};

TEST(FindViewRecord, StartAndDirectionFollowTheSettingsAndClampAtTheEnds)
{
    // "Nowak" stands at 0 and 3, and "nowicki" differs in case, so the index found shows which
    // start, direction and case rule was used.
    Rows rows;
    rows.texts = {"Nowak", "Kowalski", "nowicki", "Nowak", "Adamska"};
    struct Case {
        const char* text;
        bool ignoreCase, fromNext, upwards, atStart, atEnd;
        int focused;
        int found;
    };
    // Without fromNext the search starts at the first row, or at the last when going upwards. With
    // it the start is the row beside the focus, held within the rows, and there is no wrapping:
    // from focus 3 downwards only row 4, "Adamska", is tried, hence -1. From focus 0 upwards the
    // start -1 becomes 0, which matches again.
    const Case cases[] = {
        {"Nowak", false, false, false, false, false, 3, 0}, // from the beginning: the same row
        {"Nowak", false, true, false, false, false, 0, 3},
        {"Nowak", false, true, false, false, false, 3, -1}, // only the last row is tried
        {"Nowak", false, false, true, false, false, 0, 3}, // upwards from the last row
        {"Nowak", false, true, true, false, false, 3, 0},
        {"Nowak", false, true, true, false, false, 0, 0}, // the first row again after clamping
        {"now", false, false, false, false, true, 0, 2},
        {"now", true, false, false, false, true, 0, 0},
        {"ska", false, false, false, true, false, 0, 4},
        {"%ska", false, false, false, true, false, 0, 4}, // no second "%"
        {"X", false, false, false, true, true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rows.focused = c.focused;
        TQwcxViewSearchParams params;
        params.Text = QString::fromUtf8(c.text);
        params.IgnoreCase = c.ignoreCase;
        params.FromNextRow = c.fromNext;
        params.Upwards = c.upwards;
        params.PercentAtStart = c.atStart;
        params.PercentAtEnd = c.atEnd;
        EXPECT_EQ(FindViewRecord(rows, params), c.found);
    }
    EXPECT_EQ(FindViewRecord(Rows(), {}), -1) << "no rows";
}

TEST(FindViewRecord, DatesAndAmountsCompareByValueAndFallBackToText)
{
    Rows dates;
    dates.kind = SearchColumnKind::Date;
    // Rows 1 and 2 show the same text and differ only in their time, so the index found tells a
    // comparison by value from one by text.
    dates.texts = {"01-03-2004", "02-03-2004", "02-03-2004", "x"};
    dates.values
        = {QDateTime(QDate(2004, 3, 1), QTime(0, 0)), QDateTime(QDate(2004, 3, 2), QTime(8, 30)),
            QDateTime(QDate(2004, 3, 2), QTime(0, 0)), QVariant(QStringLiteral("nie data"))};
    // Only Text changes from here on; the other settings keep their defaults, so the searches run
    // from the first row downwards.
    TQwcxViewSearchParams params;
    params.Text = QStringLiteral("02-03-2004");
    EXPECT_EQ(FindViewRecord(dates, params), 2) << "a time of day does not match";
    params.Text = QStringLiteral("02-03%");
    EXPECT_EQ(FindViewRecord(dates, params), 1) << "no date: compared as text";
    params.Text = QStringLiteral("x");
    EXPECT_EQ(FindViewRecord(dates, params), 3);

    Rows amounts;
    amounts.kind = SearchColumnKind::Currency;
    amounts.texts = {"1 200,00", "1 250,50", "pusta"};
    amounts.values = {1200.0, 1250.5, QVariant()};
    // Found by value: the cell shows "1 250,50", which the typed text would not match.
    params.Text = QStringLiteral("1250,5");
    EXPECT_EQ(FindViewRecord(amounts, params), 1);
    params.Text = QStringLiteral("0");
    EXPECT_EQ(FindViewRecord(amounts, params), 2) << "an empty cell counts as 0";
    // Not a number, so the display texts are compared and "1 200,00" is the first to fit.
    params.Text = QStringLiteral("1 2%");
    EXPECT_EQ(FindViewRecord(amounts, params), 0);
}

// ---- the dialog on a view ----

class SearchDialog : public ::testing::Test {
protected:
    // Leaves four records: 0 Nowak, 1 Kowalski at 8:30 on the 2nd, 2 Nowicki at midnight on the
    // same day, 3 Nowak. The expected positions in the tests below rely on this order.
    void SetUp() override
    {
        rows.addField(db::FieldDef::data(QStringLiteral("NAZWISKO"), db::FieldType::String, 40));
        rows.addField(db::FieldDef::data(QStringLiteral("DATA"), db::FieldType::DateTime));
        rows.open();
        for (const auto& [name, day, time] :
            {std::tuple{"Nowak", 1, QTime(0, 0)}, std::tuple{"Kowalski", 2, QTime(8, 30)},
                std::tuple{"Nowicki", 2, QTime(0, 0)}, std::tuple{"Nowak", 3, QTime(0, 0)}}) {
            rows.append();
            rows.fieldByName(QStringLiteral("NAZWISKO")).setValue(QString::fromUtf8(name));
            rows.fieldByName(QStringLiteral("DATA")).setValue(QDateTime(QDate(2004, 3, day), time));
            rows.post();
        }
        view.setDataSource(&source);
        // The order of adding gives the column indexes used below: 0 for the name, 1 for the date.
        view.addColumn(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko"));
        view.addColumn(QStringLiteral("DATA"), QStringLiteral("Data"));
    }

    // Members are destroyed in reverse order, so the view goes before its data source and the
    // source before the dataset it points to.
    db::MemoryDataset rows;
    db::DataSource source{&rows};
    ui::GroupGridView view;
    test::ModalDriver modal;
};

TEST_F(SearchDialog, FirstOpeningIsClearAndSearchNeedsMoreThanAPercent)
{
    modal.expect<TfrmQwGvSearch>([](TfrmQwGvSearch& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wyszukiwanie"));
        EXPECT_EQ(f.cxGbKolumna->title(), QStringLiteral(" Nazwisko "));
        EXPECT_TRUE(f.edtTekst->text().isEmpty());
        EXPECT_EQ(f.cxRgPoczatek->itemIndex(), 0);
        EXPECT_EQ(f.cxRgKierunek->itemIndex(), 1);
        for (QCheckBox* box : {f.chbIgnoreCase, f.chbDodajNaPocz, f.chbDodajNaKonc})
            EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(f.btnSzukaj->isEnabled());
        // The keys add to what is already in the box, so after the next call it holds "%x".
        test::typeText(f.edtTekst, QStringLiteral("%"));
        EXPECT_FALSE(f.btnSzukaj->isEnabled());
        test::typeText(f.edtTekst, QStringLiteral("x"));
        EXPECT_TRUE(f.btnSzukaj->isEnabled());
        test::keepScreenshot(&f, QStringLiteral("qwcxgvsearch"));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    ShowViewSearch(&view);
    // Shows that the script ran; otherwise the checks inside it would have been skipped unnoticed.
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(ViewSearchParams(view).Text, QStringLiteral("%x")) << "Esc still stores the text";
}

TEST_F(SearchDialog, RepeatedSearchesFromTheStartOrFromTheNextRow)
{
    modal.expect<TfrmQwGvSearch>([this](TfrmQwGvSearch& f) {
        f.edtTekst->setText(QStringLiteral("Nowak"));
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 0);
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 0) << "from the beginning finds the same row";
        f.cxRgPoczatek->button(1)->click();
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 3);
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 3) << "clamped to the last row, which matches again";
        f.edtTekst->setText(QStringLiteral("Zieliński"));
        {
            // Answers boxes only within this block, so a message from any other search here is not
            // expected.
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Szukany tekst nie został odnaleziony."));
            f.btnSzukaj->click();
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().caption, QStringLiteral("Informacja"));
        }
        EXPECT_EQ(view.focusedRecord(), 3) << "no hit leaves the focus";
        f.edtTekst->setText(QStringLiteral("Nowak"));
        // Button 0 is upwards. From the next row is still set, so the search goes from row 2 back
        // to row 0.
        f.cxRgKierunek->button(0)->click();
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 0);
        // Set after the last search and followed by Cancel, to show that closing this way stores
        // the settings as well.
        f.chbIgnoreCase->setChecked(true);
        f.chbDodajNaKonc->setChecked(true);
        f.btnAnuluj->click();
    });
    ShowViewSearch(&view);
    TQwcxViewSearchParams expected;
    expected.Text = QStringLiteral("Nowak");
    expected.FromNextRow = true;
    expected.Upwards = true;
    expected.IgnoreCase = true;
    expected.PercentAtEnd = true;
    EXPECT_EQ(ViewSearchParams(view), expected);

    modal.expect<TfrmQwGvSearch>([](TfrmQwGvSearch& f) {
        EXPECT_EQ(f.Params().Text, QStringLiteral("Nowak"));
        EXPECT_EQ(f.cxRgPoczatek->itemIndex(), 1);
        EXPECT_EQ(f.cxRgKierunek->itemIndex(), 0);
        EXPECT_TRUE(f.chbDodajNaKonc->isChecked());
        f.btnAnuluj->click();
    });
    ShowViewSearch(&view);
}

TEST_F(SearchDialog, DateColumnsMatchWholeDatesAndTextThatIsNoDate)
{
    // The focused column is the one searched, as the group title confirms.
    view.setFocusedColumn(1);
    modal.expect<TfrmQwGvSearch>([this](TfrmQwGvSearch& f) {
        EXPECT_EQ(f.cxGbKolumna->title(), QStringLiteral(" Data "));
        f.edtTekst->setText(QStringLiteral("02-03-2004"));
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 2) << "the row with 8:30 is not the date";
        f.edtTekst->setText(QStringLiteral("%8:30%"));
        f.btnSzukaj->click();
        EXPECT_EQ(view.focusedRecord(), 1) << "not a date: the display text";
        f.btnAnuluj->click();
    });
    ShowViewSearch(&view);
}

TEST_F(SearchDialog, GroupedViewsFocusTheFoundRecord)
{
    view.setGroupedBy(0, true);
    modal.expect<TfrmQwGvSearch>([this](TfrmQwGvSearch& f) {
        f.edtTekst->setText(QStringLiteral("Nowi%"));
        f.btnSzukaj->click();
        f.btnAnuluj->click();
    });
    ShowViewSearch(&view, 0);
    // With groups the tree also has group rows, so the check reads the text of the current tree
    // row itself.
    EXPECT_EQ(view.treeView()->currentIndex().data().toString(), QStringLiteral("Nowicki"));
}

TEST_F(SearchDialog, NoRowsNoDialog)
{
    // Swaps in an open dataset without records, so the view is bound to data but has nothing to
    // search.
    rows.close();
    db::MemoryDataset empty;
    empty.addField(db::FieldDef::data(QStringLiteral("NAZWISKO"), db::FieldType::String, 40));
    empty.open();
    source.setDataset(&empty);
    ShowViewSearch(&view); // a dialog would fail the modal driver
    ShowViewSearch(nullptr);
    EXPECT_TRUE(modal.shown().isEmpty());
}

} // namespace
