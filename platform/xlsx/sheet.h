#pragma once

#include "platform/sys/error.h"

#include <QString>

#include <map>
#include <vector>

// One worksheet kept in memory and written as an .xlsx workbook at save
// (libxlsxwriter). Coordinates are zero-based (column, row), as the
// templates that fill it give them.
namespace xlsx {

// Rows and columns an .xlsx worksheet can hold.
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;

// A cell's look in Excel's own codes, which the templates carry: the
// built-in number-format index, horizontal alignment 0-6 (general, left,
// centre, right, fill, justify, centre across selection), vertical alignment
// 0-3 (top, centre, bottom, justify), fill pattern 0-18, border line style
// 0-13 and colours as indexes 8-63 of the default palette. -1 (or a code the
// save does not know) keeps the workbook's default.
struct Style {
    struct Edge {
        int lineStyle = -1;
        int lineColor = -1;
        friend bool operator==(const Edge&, const Edge&) = default;
    };

    int numberFormat = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontColor = -1;
    QString fontName;
    int horizontalAlign = -1;
    int verticalAlign = -1;
    int fillPattern = -1;
    int backgroundColor = -1;
    int foregroundColor = -1;
    Edge top;
    Edge left;
    Edge right;
    Edge bottom;

    friend bool operator==(const Style&, const Style&) = default;
};

// RGB (0xRRGGBB) of a palette index 8-63; -1 for any other index.
int paletteColor(int index);

struct Cell {
    enum class Kind { Text, Number, Formula };
    Kind kind = Kind::Text;
    // The text, or the formula with its leading "=".
    QString text;
    double number = 0;
    Style style;
};

// A rectangle of merged cells, corners included.
struct Merge {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Sheet {
public:
    // The name of the worksheet tab.
    explicit Sheet(const QString& name = QStringLiteral("Arkusz1"));

    void clear();

    // A text beginning with "=" is a formula. A place outside the worksheet
    // is ignored (false).
    bool setText(int column, int row, const QString& text);
    // The text as it is, never a formula: for values the user typed.
    bool setString(int column, int row, const QString& text);
    bool setNumber(int column, int row, double number);
    bool setStyle(int column, int row, const Style& style);

    // Merges the rectangle. One that overlaps an earlier merge, or is not
    // wholly on the worksheet, would make a workbook the spreadsheet program
    // has to repair: it is skipped (false).
    bool merge(int left, int top, int right, int bottom);

    // The cell at a place, null when nothing was written there.
    const Cell* cell(int column, int row) const;
    int cellCount() const { return int(cells_.size()); }
    const std::vector<Merge>& merges() const { return merges_; }

    // Writes the workbook through sys::SaveFile: fileName takes it only when
    // it is complete; otherwise sys::Error says why (a full disk in so many
    // words) and any earlier file stays as it was.
    void save(const QString& fileName) const;

private:
    static bool onSheet(int column, int row)
    {
        return column >= 0 && column < MaxColumns && row >= 0 && row < MaxRows;
    }
    static quint64 key(int column, int row) { return (quint64(row) << 14) | quint64(column); }
    Cell& at(int column, int row) { return cells_[key(column, row)]; }

    QString name_;
    // Ordered by row, then column: the order the workbook is written in.
    std::map<quint64, Cell> cells_;
    std::vector<Merge> merges_;
};

} // namespace xlsx
