#pragma once

#include <QString>
#include <QVariant>

// The find of the grid views: the next row whose cell in one column matches
// a typed text, with "%" standing for any run of characters.

// Whether `text` matches `pattern`, where "%" stands for any run of
// characters (the empty one too). Only the first occurrence of each segment
// between two "%" is tried, never a later one: "%AB" matches "XAB" but not
// "ABXAB". Without a "%" the whole texts must be equal.
bool MatchesPattern(QString text, QString pattern);

// The settings of the last search on one view.
struct TQwcxViewSearchParams {
    bool IgnoreCase = false;
    QString Text;
    bool FromNextRow = false;
    bool Upwards = false;
    bool PercentAtStart = false;
    bool PercentAtEnd = false;
    friend bool operator==(const TQwcxViewSearchParams&, const TQwcxViewSearchParams&) = default;
};

// How a column's cells compare: the column's editor kind.
enum class SearchColumnKind { Text, Date, Currency };

// What the search reads of a view: its records after the filter, in display
// order, counted from 0.
class SearchableView {
public:
    virtual ~SearchableView() = default;
    virtual int searchRecordCount() const = 0;
    // -1 when no record is focused.
    virtual int searchFocusedPosition() const = 0;
    virtual QString searchDisplayText(int position) const = 0;
    virtual QVariant searchValue(int position) const = 0;
    virtual SearchColumnKind searchColumnKind() const = 0;
};

// One search as "Szukaj" runs it: the position of the first matching record
// from the start towards the end position (both included), or -1.
int FindViewRecord(const SearchableView& view, const TQwcxViewSearchParams& params);
