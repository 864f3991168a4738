/*
 * Finds the next row of a view whose searched column matches the typed text. FindViewRecord picks
 * a comparison by column kind, turns the typed text into a date, a number or a pattern once, then
 * walks the rows up or down and hands each to matchesCell. Text comparison ends in MatchesPattern,
 * which is case-sensitive, so both sides are upper-cased beforehand when case is ignored.
 */
#include "common/qwcxgvsearch.h"

#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QDateTime>

bool MatchesPattern(QString text, QString pattern)
{
    for (;;) {
        const qsizetype percent = pattern.indexOf(QLatin1Char('%'));
        if (percent < 0)
            return text == pattern;
        if (text.left(percent) != pattern.left(percent))
            return false;
        text.remove(0, percent);
        pattern.remove(0, percent + 1);
        if (pattern.isEmpty())
            return true;
        // With no further '%', indexOf gives -1 and left(-1) returns the whole rest. For "abc"
        // against "%b%", the segment "b" cuts the text to "bc"; the next pass consumes "b" and the
        // closing '%' accepts what remains.
        const QString segment = pattern.left(pattern.indexOf(QLatin1Char('%')));
        if (!segment.isEmpty()) {
            const qsizetype at = text.indexOf(segment);
            if (at < 0)
                return false;
            text.remove(0, at);
        }
    }
}

namespace {

enum class Mode { Text, Date, Number };

QString upper(const QString& text, bool ignoreCase)
{
    return ignoreCase ? text.toUpper() : text;
}

bool matchesCell(Mode mode, const QString& display, const QVariant& value, const QString& pattern,
    const QDateTime& date, double number)
{
    try {
        if (mode == Mode::Date) {
            QDateTime cell = value.isNull() ? QDateTime() : value.toDateTime();
            // Throwing here leads to the text comparison below.
            if (!value.isNull() && !cell.isValid())
                throw sys::Error(QStringLiteral("date"));
            return cell == date;
        }
        if (mode == Mode::Number) {
            // A null cell counts as 0, so a search for 0 stops at it.
            const double cell = value.isNull() ? 0.0 : sys::parseDecimal(value.toString());
            return cell == number;
        }
    } catch (const sys::Error&) {
        // A cell that does not convert is compared as text.
    }
    return MatchesPattern(display, pattern);
}

} // namespace

int FindViewRecord(const SearchableView& view, const TQwcxViewSearchParams& params)
{
    const int count = view.searchRecordCount();
    if (count <= 0)
        return -1;
    QString pattern = upper(params.Text, params.IgnoreCase);
    Mode mode = Mode::Text;
    QDateTime date;
    double number = 0;
    try {
        switch (view.searchColumnKind()) {
        case SearchColumnKind::Date:
            date = QDateTime(sys::parseDate(params.Text.trimmed()), QTime(0, 0));
            mode = Mode::Date;
            break;
        case SearchColumnKind::Currency:
            number = sys::parseDecimal(params.Text);
            mode = Mode::Number;
            break;
        case SearchColumnKind::Text:
            break;
        }
    } catch (const sys::Error&) {
        // A typed text that is no date or number is searched as text.
        mode = Mode::Text;
    }
    // Date and number searches get no added '%', so their cells that fall back to text are
    // compared with the pattern as typed.
    if (mode == Mode::Text) {
        if (params.PercentAtStart && !pattern.startsWith(QLatin1Char('%')))
            pattern.prepend(QLatin1Char('%'));
        if (params.PercentAtEnd && !pattern.endsWith(QLatin1Char('%')))
            pattern.append(QLatin1Char('%'));
    }
    const bool down = !params.Upwards;
    const int end = down ? count - 1 : 0;
    int start = down ? 0 : count - 1;
    if (params.FromNextRow)
        start = view.searchFocusedPosition() + (down ? 1 : -1);
    // The loop ends only on meeting end exactly, so start must lie within the rows: with 5 rows
    // and position 4 focused, going down gives 5, clamped to 4.
    start = std::clamp(start, 0, count - 1);
    const int step = down ? 1 : -1;
    for (int p = start;; p += step) {
        if (matchesCell(mode, upper(view.searchDisplayText(p), params.IgnoreCase),
                view.searchValue(p), pattern, date, number))
            return p;
        if (p == end)
            return -1;
    }
}
