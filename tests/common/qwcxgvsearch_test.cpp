#include "common/qwcxgvsearch.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <vector>

namespace {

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
    for (const Case& c : cases)
        EXPECT_EQ(
            MatchesPattern(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " / " << c.pattern;
}

class Rows : public SearchableView {
public:
    std::vector<QString> texts;
    std::vector<QVariant> values;
    int focused = 0;
    SearchColumnKind kind = SearchColumnKind::Text;

    int searchRecordCount() const override { return int(texts.size()); }
    int searchFocusedPosition() const override { return focused; }
    QString searchDisplayText(int p) const override { return texts.at(size_t(p)); }
    QVariant searchValue(int p) const override
    {
        return values.empty() ? QVariant(texts.at(size_t(p))) : values.at(size_t(p));
    }
    SearchColumnKind searchColumnKind() const override { return kind; }
};

TEST(FindViewRecord, StartAndDirectionFollowTheSettingsAndClampAtTheEnds)
{
    Rows rows;
    rows.texts = {"Nowak", "Kowalski", "nowicki", "Nowak", "Adamska"};
    struct Case {
        const char* text;
        bool ignoreCase, fromNext, upwards, atStart, atEnd;
        int focused;
        int found;
    };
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
    dates.texts = {"01-03-2004", "02-03-2004", "02-03-2004", "x"};
    dates.values
        = {QDateTime(QDate(2004, 3, 1), QTime(0, 0)), QDateTime(QDate(2004, 3, 2), QTime(8, 30)),
            QDateTime(QDate(2004, 3, 2), QTime(0, 0)), QVariant(QStringLiteral("nie data"))};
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
    params.Text = QStringLiteral("1250,5");
    EXPECT_EQ(FindViewRecord(amounts, params), 1);
    params.Text = QStringLiteral("0");
    EXPECT_EQ(FindViewRecord(amounts, params), 2) << "an empty cell counts as 0";
    params.Text = QStringLiteral("1 2%");
    EXPECT_EQ(FindViewRecord(amounts, params), 0);
}

} // namespace
