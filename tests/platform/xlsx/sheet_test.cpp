/*
 * Tests the worksheet writer by saving real files and reading them back with a separate reader.
 * Cells, merges and styles are collected in a Sheet and reach the disk at save, so a sheet can be
 * changed and saved again. Invalid places and merges are refused with a false result, unknown
 * style codes fall back to the default, and a failed save throws. The last test checks the
 * folder's contents after each kind of failure.
 */
#include "platform/xlsx/sheet.h"

#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"
#include "tests/support/xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
// Folders are left out.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// What a spreadsheet program reads back: texts, numbers, formulas (a text
// beginning with "=", unless written as a plain string), merged areas and the styles mapped from
// Excel's codes.
TEST(XlsxSheet, WritesTextsNumbersFormulasMergesAndStyles)
{
    test::TempDir dir;
    xlsx::Sheet sheet;
    sheet.setText(0, 0, QStringLiteral("Zażółć gęślą jaźń"));
    // Places are given as column, then row, both from 0: (3, 10) is D11 and (6, 10) is G11.
    sheet.setNumber(3, 10, 1234.5);
    sheet.setNumber(6, 10, -0.25);
    // The leading "=" marks the formula and is not stored with it: H11 reads back as
    // "0+$D11+$G11".
    sheet.setText(7, 10, QStringLiteral("=0+$D11+$G11"));
    sheet.setText(1, 2, QString());
    // setString skips the formula test, so this text keeps its "=" and stays a string.
    sheet.setString(4, 0, QStringLiteral("=nie formuła"));
    // The order is left, top, right, bottom, with both ends included: columns 0 to 2 and rows 0 to
    // 1 give A1:C2.
    EXPECT_TRUE(sheet.merge(0, 0, 2, 1));

    xlsx::Style heading;
    heading.bold = true;
    heading.italic = true;
    heading.underline = true;
    heading.fontName = QStringLiteral("Arial");
    heading.fontColor = 10; // red
    // The two alignments use separate codes: 2 is centre horizontally, while 1 is centre
    // vertically. In the second style 3 is right and 2 is bottom.
    heading.horizontalAlign = 2;
    heading.verticalAlign = 1;
    heading.fillPattern = 1;
    heading.foregroundColor = 13; // yellow
    // Line style first, then palette colour: 5 reads back as "thick" and 12 as blue, FF0000FF.
    heading.bottom = {5, 12};
    sheet.setStyle(0, 0, heading);
    xlsx::Style money;
    money.numberFormat = 4; // #,##0.00
    money.horizontalAlign = 3;
    money.verticalAlign = 2;
    money.top.lineStyle = 1;
    money.left.lineStyle = 6;
    money.right.lineStyle = 13;
    // The same style goes to two cells so that the check at the end can see them share one format
    // index.
    sheet.setStyle(3, 10, money);
    sheet.setStyle(6, 10, money);

    const QString file = dir.file(QStringLiteral("arkusz.xlsx"));
    sheet.save(file);
    const test::XlsxReadBack book(file);
    // Stops here if the file cannot be read, as the checks below would say nothing useful.
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    EXPECT_EQ(book.sheetName(), QStringLiteral("Arkusz1"));
    // "s" is the shared string type of the file format, "n" a number.
    EXPECT_EQ(book.cell("A1").type, QStringLiteral("s"));
    EXPECT_EQ(book.text("A1"), QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_EQ(book.cell("D11").type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(book.cell("D11").number, 1234.5);
    EXPECT_DOUBLE_EQ(book.cell("G11").number, -0.25);
    EXPECT_EQ(book.cell("H11").formula, QStringLiteral("0+$D11+$G11"));
    EXPECT_FALSE(book.has("B3")) << "an empty unstyled text writes no cell";
    EXPECT_EQ(book.cell("E1").type, QStringLiteral("s"));
    EXPECT_EQ(book.text("E1"), QStringLiteral("=nie formuła"));
    EXPECT_EQ(book.merges(), QStringList{QStringLiteral("A1:C2")});

    const auto h = book.style("A1");
    EXPECT_TRUE(h.bold && h.italic && h.underline);
    EXPECT_EQ(h.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(h.fontColor, QStringLiteral("FFFF0000"));
    EXPECT_EQ(h.horizontal, QStringLiteral("center"));
    EXPECT_EQ(h.vertical, QStringLiteral("center"));
    EXPECT_EQ(h.pattern, QStringLiteral("solid"));
    EXPECT_EQ(h.fillForeground, QStringLiteral("FFFFFF00"));
    EXPECT_EQ(h.bottomBorder, QStringLiteral("thick"));
    EXPECT_EQ(h.bottomBorderColor, QStringLiteral("FF0000FF"));
    const auto m = book.style("D11");
    EXPECT_EQ(m.numberFormat, 4);
    EXPECT_EQ(m.horizontal, QStringLiteral("right"));
    EXPECT_EQ(m.vertical, QString()) << "bottom is the default and is not written";
    EXPECT_EQ(book.style("G11").vertical, QString());
    EXPECT_EQ(m.topBorder, QStringLiteral("thin"));
    EXPECT_EQ(m.leftBorder, QStringLiteral("double"));
    EXPECT_EQ(m.rightBorder, QStringLiteral("slantDashDot"));
    EXPECT_EQ(book.cell("D11").style, book.cell("G11").style) << "one format per distinct style";
}

// Codes outside Excel's ranges keep the default look instead of reaching the writer.
TEST(XlsxSheet, UnknownCodesKeepTheDefault)
{
    test::TempDir dir;
    xlsx::Sheet sheet;
    xlsx::Style odd;
    // Several values lie just past a limit: line style 14 follows 13, the last one used above, and
    // colours 64 and 7 lie on either side of the palette's range of 8 to 63.
    odd.numberFormat = 250;
    odd.horizontalAlign = 7;
    odd.verticalAlign = -3;
    odd.fillPattern = 19;
    odd.foregroundColor = 64;
    odd.fontColor = 7;
    odd.top.lineStyle = 14;
    sheet.setText(0, 0, QStringLiteral("x"));
    sheet.setStyle(0, 0, odd);
    sheet.save(dir.file(QStringLiteral("a.xlsx")));
    const test::XlsxReadBack book(dir.file(QStringLiteral("a.xlsx")));
    ASSERT_TRUE(book.ok());
    const auto s = book.style("A1");
    // Format 0 is the general number format. An empty string here means that the attribute is
    // absent from the file.
    EXPECT_EQ(s.numberFormat, 0);
    EXPECT_EQ(s.horizontal, QString());
    EXPECT_EQ(s.pattern, QStringLiteral("none"));
    EXPECT_EQ(s.fontColor, QString());
    EXPECT_EQ(s.topBorder, QString());
    // Both ends of the palette are valid; one step past the end gives -1 instead of a colour.
    EXPECT_EQ(xlsx::paletteColor(8), 0x000000);
    EXPECT_EQ(xlsx::paletteColor(63), 0x333333);
    EXPECT_EQ(xlsx::paletteColor(64), -1);
}

// A merge overlapping an earlier one (repeated blocks, a template error) is
// skipped, as are places off the worksheet, so the workbook never needs repair.
TEST(XlsxSheet, SkipsOverlappingMergesAndPlacesOffTheSheet)
{
    xlsx::Sheet sheet;
    struct Case {
        int left, top, right, bottom;
        bool kept;
    };
    // The cases share one sheet, so their order matters. The first keeps B2:D3. The refused D3:E5
    // must leave no trace, because the later E2:F3 and B4:D4 are kept although both would overlap
    // it. E2:F3 starts at column 4, right after column 3 where the first merge ends.
    const Case cases[] = {
        {1, 1, 3, 2, true},
        {3, 2, 4, 4, false}, // shares the corner D3
        {0, 0, 1, 1, false}, // shares B2
        {4, 1, 5, 2, true}, // touches only
        {1, 3, 3, 3, true},
        {2, 2, 2, 2, false}, // a single cell
        {2, 0, 1, 0, false}, // reversed
        {0, xlsx::MaxRows - 1, 0, xlsx::MaxRows, false},
        {-1, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.merge(c.left, c.top, c.right, c.bottom), c.kept)
            << c.left << "," << c.top << "-" << c.right << "," << c.bottom;
    // Refused merges are not recorded, so the count equals the cases marked true.
    EXPECT_EQ(sheet.merges().size(), 3u);
    // MaxColumns is a count, so it is the first column index off the sheet; the last valid one is
    // MaxColumns - 1, as used below.
    EXPECT_FALSE(sheet.setText(xlsx::MaxColumns, 0, QStringLiteral("x")));
    EXPECT_FALSE(sheet.setNumber(0, -1, 1));
    EXPECT_EQ(sheet.cellCount(), 0);
    EXPECT_TRUE(sheet.setNumber(xlsx::MaxColumns - 1, xlsx::MaxRows - 1, 1));
    sheet.clear();
    EXPECT_EQ(sheet.cellCount(), 0);
    EXPECT_TRUE(sheet.merges().empty());
}

// A save that fails leaves the earlier workbook and no partial or temporary file.
TEST(XlsxSheet, FailedSaveLeavesTheEarlierFile)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("stary.xlsx"));
    xlsx::Sheet sheet;
    sheet.setText(0, 0, QStringLiteral("pierwszy"));
    // Saved twice to show that an existing workbook is replaced, not refused, and that one file
    // remains.
    sheet.save(file);
    sheet.setText(0, 0, QStringLiteral("drugi"));
    sheet.save(file);
    EXPECT_EQ(test::XlsxReadBack(file).text("A1"), QStringLiteral("drugi"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("stary.xlsx")});

    // The folder "brak" does not exist, and the save does not create it.
    EXPECT_THROW(sheet.save(dir.file(QStringLiteral("brak/nowy.xlsx"))), sys::Error);
    // A folder in the way makes the final rename fail after the workbook was written.
    const QString blocked = dir.file(QStringLiteral("zajety.xlsx"));
    // mkpath also creates a folder inside, so the one in the way is not empty and a rename cannot
    // take its place.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/w_srodku")));
    EXPECT_THROW(sheet.save(blocked), sys::Error);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("stary.xlsx")});
    EXPECT_EQ(test::XlsxReadBack(file).text("A1"), QStringLiteral("drugi"));

    // A full disk at the last write: the workbook written whole is not given the name.
    sheet.setText(0, 0, QStringLiteral("trzeci"));
    {
        const test::FailingSaves full(QStringLiteral("stary.xlsx"));
        // A try block instead of EXPECT_THROW, because the message is examined: it has to name the
        // full disk as the cause.
        try {
            sheet.save(file);
            ADD_FAILURE() << "the save did not fail";
        } catch (const sys::Error& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("brak miejsca na dysku")))
                << error.message().toStdString();
        }
        // Confirms that the error came from the one simulated failure and not from something else
        // in the save.
        EXPECT_EQ(full.failed(), 1);
    }
    // The text "trzeci" was set in the sheet but must not have reached the file, and the file
    // written for it must be gone.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("stary.xlsx")});
    EXPECT_EQ(test::XlsxReadBack(file).text("A1"), QStringLiteral("drugi"));
}
