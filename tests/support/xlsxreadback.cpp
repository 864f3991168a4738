/*
 * Unpacks single members of an .xlsx file with the external unzip program and turns the first
 * worksheet into lookup tables of cells, merged ranges and styles. The constructor does all the
 * work in one pass: sheet name, shared strings, cells, merges, then styles. Cells refer to shared
 * strings and styles by index, so both lists keep document order. The error text is the only
 * failure signal, and what was read before a failure stays available.
 */
#include "tests/support/xlsxreadback.h"

#include "platform/xml/document.h"

#include <QProcess>

namespace test {

namespace {

// Looks at direct children only and keeps document order, which the index lookups into fonts,
// fills, borders and styles depend on. A null node gives an empty list.
QList<xml::Node> childrenNamed(const xml::Node& node, const QString& name)
{
    QList<xml::Node> found;
    if (node.isNull())
        return found;
    for (const xml::Node& child : node.children()) {
        if (child.isElement() && child.name() == name)
            found.append(child);
    }
    return found;
}

// A missing element comes back as a null node, so calls can be nested over a path whose parts are
// absent and still end in an empty result.
xml::Node childNamed(const xml::Node& node, const QString& name)
{
    const QList<xml::Node> found = childrenNamed(node, name);
    return found.isEmpty() ? xml::Node() : found.first();
}

QString attribute(const xml::Node& node, const QString& name)
{
    return node.isNull() ? QString() : node.attribute(name);
}

} // namespace

// Keeps only the first failure, since a later one is often just its consequence. A program that
// cannot start, a run over 30 seconds and a non-zero exit code all give empty bytes, which the
// callers then fail to parse or skip.
QByteArray XlsxReadBack::member(const QString& fileName, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), fileName, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        if (error_.isEmpty())
            error_ = QStringLiteral("unzip -p %1 %2 failed: %3")
                         .arg(fileName, name, QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

XlsxReadBack::XlsxReadBack(const QString& fileName)
{
    xml::Document book;
    if (!book.load(member(fileName, QStringLiteral("xl/workbook.xml")), fileName)) {
        if (error_.isEmpty())
            error_ = QStringLiteral("xl/workbook.xml does not parse");
        return;
    }
    sheetName_ = attribute(childNamed(childNamed(book.documentElement(), QStringLiteral("sheets")),
                               QStringLiteral("sheet")),
        QStringLiteral("name"));

    QStringList shared;
    const QByteArray strings = member(fileName, QStringLiteral("xl/sharedStrings.xml"));
    if (!strings.isEmpty()) {
        xml::Document doc;
        if (doc.load(strings, fileName)) {
            for (const xml::Node& si : childrenNamed(doc.documentElement(), QStringLiteral("si")))
                shared.append(si.text());
        }
    }
    // The shared string table is optional: a workbook with numbers alone may have none, and unzip
    // then fails. Without this reset that failure would make ok() false for a readable workbook.
    error_.clear();

    xml::Document sheet;
    if (!sheet.load(member(fileName, QStringLiteral("xl/worksheets/sheet1.xml")), fileName)) {
        if (error_.isEmpty())
            error_ = QStringLiteral("xl/worksheets/sheet1.xml does not parse");
        return;
    }
    const xml::Node root = sheet.documentElement();
    for (const xml::Node& row :
        childrenNamed(childNamed(root, QStringLiteral("sheetData")), QStringLiteral("row"))) {
        for (const xml::Node& c : childrenNamed(row, QStringLiteral("c"))) {
            Cell cell;
            cell.type = c.attribute(QStringLiteral("t"));
            // A cell without a style attribute gets 0, the index of the first cell format.
            cell.style = c.attribute(QStringLiteral("s")).toInt();
            const QString value = childNamed(c, QStringLiteral("v")).isNull()
                ? QString()
                : childNamed(c, QStringLiteral("v")).text();
            const xml::Node f = childNamed(c, QStringLiteral("f"));
            // The formula is tested first because its cell also carries a cached result. That
            // result is dropped: text and number stay at their defaults, and only the formula is
            // kept.
            if (!f.isNull()) {
                cell.type = QStringLiteral("str");
                cell.formula = f.text();
            } else if (cell.type == QLatin1String("s")) {
                // The value is an index into the shared strings: "2" takes the third entry. An
                // index past the end gives an empty text.
                cell.text = shared.value(value.toInt());
            } else if (!value.isEmpty()) {
                // Number cells usually omit the type attribute, so "n" is set here for any
                // remaining cell with a value. The text keeps the digits as written, beside the
                // converted number.
                cell.type = QStringLiteral("n");
                cell.number = value.toDouble();
                cell.text = value;
            }
            cells_.insert(c.attribute(QStringLiteral("r")), cell);
        }
    }
    for (const xml::Node& m :
        childrenNamed(childNamed(root, QStringLiteral("mergeCells")), QStringLiteral("mergeCell")))
        merges_.append(m.attribute(QStringLiteral("ref")));
    // A missing styles member leaves its error behind, so ok() is false although the cells are
    // already filled.
    readStyles(member(fileName, QStringLiteral("xl/styles.xml")));
}

void XlsxReadBack::readStyles(const QByteArray& bytes)
{
    xml::Document doc;
    if (!doc.load(bytes, QStringLiteral("styles.xml")))
        return;
    const xml::Node root = doc.documentElement();
    const QList<xml::Node> fonts
        = childrenNamed(childNamed(root, QStringLiteral("fonts")), QStringLiteral("font"));
    const QList<xml::Node> fills
        = childrenNamed(childNamed(root, QStringLiteral("fills")), QStringLiteral("fill"));
    const QList<xml::Node> borders
        = childrenNamed(childNamed(root, QStringLiteral("borders")), QStringLiteral("border"));
    // Styles are appended in the order of the cellXfs entries, because a cell's style number is a
    // position in that list. Skipping an entry would shift every later style.
    for (const xml::Node& xf :
        childrenNamed(childNamed(root, QStringLiteral("cellXfs")), QStringLiteral("xf"))) {
        Style s;
        s.numberFormat = xf.attribute(QStringLiteral("numFmtId")).toInt();
        // value() gives a null node for an index out of range, so such a font reads as plain and
        // unnamed.
        const xml::Node font = fonts.value(xf.attribute(QStringLiteral("fontId")).toInt());
        // The mere presence of the element counts as bold; its attributes are not read. Italic and
        // underline work alike.
        s.bold = !childNamed(font, QStringLiteral("b")).isNull();
        s.italic = !childNamed(font, QStringLiteral("i")).isNull();
        s.underline = !childNamed(font, QStringLiteral("u")).isNull();
        s.fontName = attribute(childNamed(font, QStringLiteral("name")), QStringLiteral("val"));
        s.fontColor = attribute(childNamed(font, QStringLiteral("color")), QStringLiteral("rgb"));
        const xml::Node pattern
            = childNamed(fills.value(xf.attribute(QStringLiteral("fillId")).toInt()),
                QStringLiteral("patternFill"));
        s.pattern = attribute(pattern, QStringLiteral("patternType"));
        s.fillForeground
            = attribute(childNamed(pattern, QStringLiteral("fgColor")), QStringLiteral("rgb"));
        s.fillBackground
            = attribute(childNamed(pattern, QStringLiteral("bgColor")), QStringLiteral("rgb"));
        const xml::Node border = borders.value(xf.attribute(QStringLiteral("borderId")).toInt());
        s.topBorder = attribute(childNamed(border, QStringLiteral("top")), QStringLiteral("style"));
        s.leftBorder
            = attribute(childNamed(border, QStringLiteral("left")), QStringLiteral("style"));
        s.rightBorder
            = attribute(childNamed(border, QStringLiteral("right")), QStringLiteral("style"));
        s.bottomBorder
            = attribute(childNamed(border, QStringLiteral("bottom")), QStringLiteral("style"));
        s.bottomBorderColor = attribute(
            childNamed(childNamed(border, QStringLiteral("bottom")), QStringLiteral("color")),
            QStringLiteral("rgb"));
        const xml::Node alignment = childNamed(xf, QStringLiteral("alignment"));
        s.horizontal = attribute(alignment, QStringLiteral("horizontal"));
        s.vertical = attribute(alignment, QStringLiteral("vertical"));
        styles_.append(s);
    }
}

// An unknown reference yields a default cell with style 0, hence the first format of the workbook.
// Check has() first when the cell may be absent.
XlsxReadBack::Style XlsxReadBack::style(const QString& ref) const
{
    return styles_.value(cells_.value(ref).style);
}

} // namespace test
