/*
 * Keeps a worksheet's cells and merged areas in memory and turns them into a workbook with
 * libxlsxwriter on save. The setters check the place and write into a map keyed by row and column;
 * merge keeps a separate list free of overlaps. save opens the workbook on a temporary file,
 * writes the merges, then the cells, closes the workbook and commits. Style codes are translated
 * at that point: mapped and paletteColor turn unknown codes into -1, and makeFormat then leaves
 * the property alone.
 */
#include "platform/xlsx/sheet.h"

#include "platform/sys/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <xlsxwriter.h>

namespace xlsx {

namespace {

// Excel's default palette, indexes 8 to 63.
constexpr int Palette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
    0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF,
    0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00,
    0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
    0x993300, 0x993366, 0x333399, 0x333333};

// The one table from the templates' codes to libxlsxwriter's. Horizontal
// alignment, fill patterns, border styles and the built-in number formats
// share Excel's numbering with libxlsxwriter; vertical alignment does not.
struct CodeTable {
    // The highest known code. When codes is set it must hold last + 1 entries, because mapped
    // indexes it directly; otherwise the result is base plus the code.
    int last;
    int base;
    const int* codes = nullptr;
};
// The position in the array is the template's code: 1 gives LXW_ALIGN_VERTICAL_CENTER.
constexpr int VerticalCodes[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
    LXW_ALIGN_VERTICAL_BOTTOM, LXW_ALIGN_VERTICAL_JUSTIFY};
constexpr CodeTable HorizontalAlign{6, LXW_ALIGN_NONE};
constexpr CodeTable VerticalAlign{3, 0, VerticalCodes};
constexpr CodeTable FillPattern{18, LXW_PATTERN_NONE};
constexpr CodeTable BorderStyle{13, LXW_BORDER_NONE};
// Excel's built-in number formats run from 0 to 49.
constexpr CodeTable NumberFormat{49, 0};

// The libxlsxwriter code of a template code; -1 when the code is unknown.
int mapped(const CodeTable& table, int code)
{
    if (code < 0 || code > table.last)
        return -1;
    return table.codes ? table.codes[code] : table.base + code;
}

// Identifies a style in save's format cache. Each field of Style has to be in the key, or two
// different styles would share one format. The commas keep 1,23 apart from 12,3, and the font name
// comes last because it may hold commas itself.
QByteArray styleKey(const Style& s)
{
    QByteArray key;
    for (const int v :
        {s.numberFormat, int(s.bold), int(s.italic), int(s.underline), s.fontColor,
            s.horizontalAlign, s.verticalAlign, s.fillPattern, s.backgroundColor, s.foregroundColor,
            s.top.lineStyle, s.top.lineColor, s.left.lineStyle, s.left.lineColor, s.right.lineStyle,
            s.right.lineColor, s.bottom.lineStyle, s.bottom.lineColor})
        key += QByteArray::number(v) + ',';
    return key + s.fontName.toUtf8();
}

// Sets just the properties the style names; the rest stay at the library's defaults. The format
// belongs to the workbook, which frees it on closing.
lxw_format* makeFormat(lxw_workbook* book, const Style& s)
{
    lxw_format* f = workbook_add_format(book);
    // Code 0 is the general format, which a new format already has, so 0 and -1 are both passed
    // over.
    if (const int n = mapped(NumberFormat, s.numberFormat); n > 0)
        format_set_num_format_index(f, uint8_t(n));
    if (s.bold)
        format_set_bold(f);
    if (s.italic)
        format_set_italic(f);
    if (s.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (const int rgb = paletteColor(s.fontColor); rgb >= 0)
        format_set_font_color(f, lxw_color_t(rgb));
    if (!s.fontName.trimmed().isEmpty())
        format_set_font_name(f, s.fontName.trimmed().toUtf8().constData());
    if (const int a = mapped(HorizontalAlign, s.horizontalAlign); a > 0)
        format_set_align(f, uint8_t(a));
    // Here 0 is a real choice (top, while the default is bottom), hence >= 0 where the other codes
    // are tested with > 0.
    if (const int a = mapped(VerticalAlign, s.verticalAlign); a >= 0)
        format_set_align(f, uint8_t(a));
    if (const int p = mapped(FillPattern, s.fillPattern); p > 0)
        format_set_pattern(f, uint8_t(p));
    if (const int rgb = paletteColor(s.backgroundColor); rgb >= 0)
        format_set_bg_color(f, lxw_color_t(rgb));
    if (const int rgb = paletteColor(s.foregroundColor); rgb >= 0)
        format_set_fg_color(f, lxw_color_t(rgb));
    // Applies one side's line and colour through that side's pair of library setters; either may
    // be missing without affecting the other.
    const auto edge = [f](const Style::Edge& e, void (*setStyle)(lxw_format*, uint8_t),
                          void (*setColor)(lxw_format*, lxw_color_t)) {
        if (const int line = mapped(BorderStyle, e.lineStyle); line > 0)
            setStyle(f, uint8_t(line));
        if (const int rgb = paletteColor(e.lineColor); rgb >= 0)
            setColor(f, lxw_color_t(rgb));
    };
    edge(s.top, format_set_top, format_set_top_color);
    edge(s.left, format_set_left, format_set_left_color);
    edge(s.right, format_set_right, format_set_right_color);
    edge(s.bottom, format_set_bottom, format_set_bottom_color);
    return f;
}

QString failure(const QString& fileName, lxw_error error)
{
    return QStringLiteral("Nie można zapisać pliku %1 (%2).")
        .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

int paletteColor(int index)
{
    // The palette starts at index 8: index 10 reads Palette[2], 0xFF0000, and index 63 reads the
    // last entry, Palette[55].
    return index >= 8 && index <= 63 ? Palette[index - 8] : -1;
}

Sheet::Sheet(const QString& name)
    : name_(name)
{
}

void Sheet::clear()
{
    cells_.clear();
    merges_.clear();
}

// Lets setString check the place and store the text, then only changes the kind. The "=" stays in
// the stored text.
bool Sheet::setText(int column, int row, const QString& text)
{
    if (!setString(column, row, text))
        return false;
    if (text.startsWith(QLatin1Char('=')))
        at(column, row).kind = Cell::Kind::Formula;
    return true;
}

// Replaces the contents and keeps the cell's style, so contents and style may be set in either
// order. The number is reset so that no value of an earlier kind stays behind.
bool Sheet::setString(int column, int row, const QString& text)
{
    if (!onSheet(column, row))
        return false;
    Cell& c = at(column, row);
    c.kind = Cell::Kind::Text;
    c.text = text;
    c.number = 0;
    return true;
}

bool Sheet::setNumber(int column, int row, double number)
{
    if (!onSheet(column, row))
        return false;
    Cell& c = at(column, row);
    c.kind = Cell::Kind::Number;
    c.text.clear();
    c.number = number;
    return true;
}

// On a place without contents this creates an empty text cell, which save writes as a blank cell
// with the format.
bool Sheet::setStyle(int column, int row, const Style& style)
{
    if (!onSheet(column, row))
        return false;
    at(column, row).style = style;
    return true;
}

bool Sheet::merge(int left, int top, int right, int bottom)
{
    // With the corners in order, two corners on the sheet mean the whole rectangle is on it.
    if (left > right || top > bottom || !onSheet(left, top) || !onSheet(right, bottom))
        return false;
    // A single cell is not a merge, and libxlsxwriter refuses such a range.
    if (left == right && top == bottom)
        return false;
    for (const Merge& m : merges_) {
        // Two rectangles overlap when their column ranges and their row ranges both meet. Beside a
        // merge of columns 0-2, one of columns 2-4 in the same row is refused (2 <= 2), one of
        // columns 3-4 is accepted.
        if (left <= m.right && m.left <= right && top <= m.bottom && m.top <= bottom)
            return false;
    }
    merges_.push_back({left, top, right, bottom});
    return true;
}

// Looks up without creating an entry, unlike at(). The pointer stays good until clear(), as map
// entries do not move when others are added.
const Cell* Sheet::cell(int column, int row) const
{
    const auto found = cells_.find(key(column, row));
    return found == cells_.end() ? nullptr : &found->second;
}

void Sheet::save(const QString& fileName) const
{
    const QFileInfo target(fileName);
    // The library writes a file by its name: the workbook goes to the safe
    // writer's temporary file, and an earlier file stays until it is whole.
    sys::SaveFile file(fileName);
    const QByteArray path = QFile::encodeName(file.temporaryFileName());
    // The library's own intermediate files go to the folder of the target.
    const QByteArray tmpdir = QFile::encodeName(target.absolutePath());

    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        throw sys::Error(failure(fileName, LXW_ERROR_CREATING_XLSX_FILE));
    lxw_worksheet* sheet = workbook_add_worksheet(book, name_.toUtf8().constData());
    // From here on an error is remembered instead of thrown, so that workbook_close is reached and
    // frees the workbook.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;

    QHash<QByteArray, lxw_format*> formats;
    const Style plain;
    // Gives cells of equal style one shared format, made at first use. A plain style needs none,
    // and null means the default format.
    const auto formatOf = [&](const Style& style) -> lxw_format* {
        if (style == plain)
            return nullptr;
        const QByteArray k = styleKey(style);
        lxw_format*& f = formats[k];
        if (!f)
            f = makeFormat(book, style);
        return f;
    };

    // Merged areas first: libxlsxwriter blanks a merged area's cells, and the
    // cells written after it keep their contents.
    for (const Merge& m : merges_) {
        if (error != LXW_NO_ERROR)
            break;
        // The top-left cell's style is given to the whole area; that cell may never have been
        // written.
        const Cell* first = cell(m.left, m.top);
        error = worksheet_merge_range(sheet, lxw_row_t(m.top), lxw_col_t(m.left),
            lxw_row_t(m.bottom), lxw_col_t(m.right), "", first ? formatOf(first->style) : nullptr);
    }
    for (const auto& [k, c] : cells_) {
        if (error != LXW_NO_ERROR)
            break;
        // Undoes Sheet::key: the low 14 bits are the column, since MaxColumns is 2^14, and the
        // rest is the row. Column 2 of row 3 has key 3 * 16384 + 2 = 49154, which splits back into
        // 3 and 2.
        const auto row = lxw_row_t(k >> 14);
        const auto column = lxw_col_t(k & 0x3FFF);
        lxw_format* format = formatOf(c.style);
        switch (c.kind) {
        case Cell::Kind::Number:
            error = worksheet_write_number(sheet, row, column, c.number, format);
            break;
        case Cell::Kind::Formula:
            error
                = worksheet_write_formula(sheet, row, column, c.text.toUtf8().constData(), format);
            break;
        case Cell::Kind::Text:
            // An empty text has nothing to show but its format, so it goes out as a blank cell.
            error = c.text.isEmpty()
                ? worksheet_write_blank(sheet, row, column, format)
                : worksheet_write_string(sheet, row, column, c.text.toUtf8().constData(), format);
            break;
        }
    }
    // Closing assembles and writes the file, so a write failure may first show here. It also frees
    // the workbook and its formats and therefore runs after an earlier error too; that earlier
    // error is the one reported.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR)
        throw sys::Error(failure(fileName, error));
    // Reached only when the cells and the closing both succeeded.
    file.commit();
}

} // namespace xlsx
