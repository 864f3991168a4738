/*
 * Tests a firm's options as a plain value that is read from and written to firm.ini in the firm's
 * folder. Helpers write such a file and read its bytes back, so whole sets of options can be
 * compared as text. The first tests cover loading over older values, damaged files, conversions
 * with fallbacks and the choice of fonts. The later ones load two values from one folder: a full
 * save is refused when the file has changed since that value last read or wrote it, while saving a
 * single option still goes through.
 */
#include "common/firmoptions.h"

#include "common/firmini.h"

#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

// The options value alone: no options dialog and no other widget exists here.

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Adds the section header itself, so callers pass only the key lines. ASSERT_TRUE needs a function
// returning void; if it fails, it leaves this helper but the calling test goes on.
void writeOptions(const QString& folder, const QByteArray& lines)
{
    QFile file(QDir(folder).filePath(QStringLiteral("firm.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmParametry]\r\n" + lines);
}

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray fileText(const QString& folder)
{
    QFile file(FirmOptions::FileName(folder));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every stored value of `options` as the file holds it.
QByteArray storedText(FirmOptions options)
{
    // Works on a copy and in a new folder, so neither the caller's value nor its file is touched.
    // Two values count as equal when save() writes the same bytes for both, which spares comparing
    // field by field.
    test::TempDir folder;
    options.save(folder.path());
    QFile file(FirmOptions::FileName(folder.path()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FirmOptionsValue, LoadingAnotherFirmReplacesEveryOptionOfThePreviousOne)
{
    test::TempDir first;
    test::TempDir withoutFile;
    test::TempDir partial;
    // The keys cover several kinds of option: caption, check box, text, radio button, date, number
    // and font. A kind that load() failed to reset would then show up in the stored text below.
    writeOptions(first.path(),
        "lblWersjaInI_Caption=9\r\nchbOpcjePonizej20_Checked=1\r\nedtWypadkowe_Text=3,33\r\n"
        "edtProcentChorobowego_Text=80\r\nrdbSredniaZ12Mth_Checked=1\r\n"
        "dataZaokralania_Text=2010-05-01\r\ncbxPit4All_Checked=1\r\nrxSpinTermDays_Value=9\r\n"
        "termAfter_Font=Arial,8,#00ff00,\r\n");
    writeOptions(partial.path(), "lblWersjaInI_Caption=9\r\nedtDataBaseRefresh_Text=40\r\n");

    FirmOptions options;
    EXPECT_TRUE(options.load(first.path()).read);
    ASSERT_EQ(options.edtWypadkowe, QStringLiteral("3,33"));
    ASSERT_TRUE(options.rdbSredniaZ12Mth);
    ASSERT_FALSE(options.mustShow);

    // A missing file is no error: read is false but the error text stays empty. The options still
    // change, as they go back to their defaults and mustShow is raised.
    const FirmOptionsLoad missing = options.load(withoutFile.path());
    EXPECT_FALSE(missing.read);
    EXPECT_TRUE(missing.error.isEmpty());
    EXPECT_TRUE(options.mustShow);
    EXPECT_EQ(options.lblWersjaInI, QStringLiteral("1"));
    // A freshly built value with the caption "1", which is what a load without a file leaves
    // there.
    FirmOptions design;
    design.lblWersjaInI = QStringLiteral("1");
    EXPECT_EQ(storedText(options), storedText(design)) << "nothing of the first firm is left";

    // The first file is loaded again so that there is something to lose: the options that the
    // partial file lacks must return to their defaults and not keep "3,33" and the others.
    options.load(first.path());
    options.load(partial.path());
    EXPECT_FALSE(options.mustShow);
    EXPECT_EQ(options.edtDataBaseRefresh, QStringLiteral("40"));
    design.lblWersjaInI = QStringLiteral("9");
    design.edtDataBaseRefresh = QStringLiteral("40");
    EXPECT_EQ(storedText(options), storedText(design));
}

// A damaged file's warning names ten lines at most; a file of megabytes is
// damaged as a whole, read no further than its size.
TEST(FirmOptionsValue, ADamagedOrOversizedFileIsReportedBriefly)
{
    EXPECT_EQ(DamagedLinesText({2, 5}), QStringLiteral("2, 5"));
    QList<int> many;
    for (int line = 1; line <= 5000; ++line)
        many << line;
    // Exactly ten lines are listed in full, with no tail about the rest.
    EXPECT_EQ(DamagedLinesText(many.mid(0, 10)), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10"));
    EXPECT_EQ(
        DamagedLinesText(many), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10 … oraz 4990 innych"));
    // The Polish ending follows the number left over: 11 lines leave 1 "inny", 12 leave 2 "inne"
    // and 5000 leave 4990 "innych".
    EXPECT_TRUE(DamagedLinesText(many.mid(0, 11)).endsWith(QStringLiteral("10 … oraz 1 inny")));
    EXPECT_TRUE(DamagedLinesText(many.mid(0, 12)).endsWith(QStringLiteral("10 … oraz 2 inne")));

    test::TempDir folder;
    // The content alone is one byte past the limit, before the header that writeOptions() puts in
    // front.
    writeOptions(folder.path(), QByteArray(MaxIniFileSize + 1, '\x01'));
    FirmOptions options;
    const FirmOptionsLoad load = options.load(folder.path());
    EXPECT_FALSE(load.read);
    EXPECT_TRUE(load.error.contains(QStringLiteral("jest uszkodzony"))) << load.error.toStdString();
    EXPECT_TRUE(load.damagedLines.isEmpty());
    EXPECT_TRUE(options.mustShow);
}

TEST(FirmOptionsValue, ReadersConvertAndFallBackWhereTheTextIsNoNumberOrDate)
{
    FirmOptions options;
    // The refresh falls back to 25 and the transfer offsets to 0.
    struct Number {
        const char* text;
        int ticks;
        int offset;
    };
    // A blank or a plus sign before the digits is accepted, a blank after them is not: " 7" gives
    // 7, "7 " falls back. 2147483648 is one more than an int can hold and falls back too, while
    // -2147483648 just fits. That number is written as -2147483647 - 1 because the literal
    // 2147483648 is itself too large for an int.
    for (const Number& c :
        {Number{"25", 25, 25}, Number{"10", 10, 10}, Number{" 7", 7, 7}, Number{"+3", 3, 3},
            Number{"7 ", 25, 0}, Number{"abc", 25, 0}, Number{"", 25, 0}, Number{"1,5", 25, 0},
            Number{"2147483648", 25, 0}, Number{"-2147483648", -2147483647 - 1, -2147483647 - 1}}) {
        options.edtDataBaseRefresh = QString::fromUtf8(c.text);
        EXPECT_EQ(options.DataBaseRefreshTicks(), c.ticks) << c.text;
        options.edtPrzelewOffsetBottom = QString::fromUtf8(c.text);
        EXPECT_EQ(options.PrzelewOffsetBottom(), c.offset) << c.text;
    }

    struct Date {
        const char* text;
        const char* yyyymmdd;
    };
    // Dots serve as separators as well as dashes, and text after the tenth character is ignored,
    // so "2024-12-31xyz" gives 20241231. A day that does not exist, such as 30 February, a year 0
    // or a one-digit month gives the fallback 20060101.
    for (const Date& c : {Date{"2006-01-01", "20060101"}, Date{"2007.03.15", "20070315"},
             Date{"2024-12-31xyz", "20241231"}, Date{"2007-02-30", "20060101"},
             Date{"2007-3-15", "20060101"}, Date{"0000-01-01", "20060101"}, Date{"abc", "20060101"},
             Date{"", "20060101"}, Date{"2007-03", "20060101"}}) {
        options.dataZaokralania = QString::fromUtf8(c.text);
        // Starts with other text so that a fallback which left the argument alone would be
        // noticed.
        QString aData = QStringLiteral("stale");
        options.GetDataZaokraglania(aData);
        EXPECT_EQ(aData, QLatin1String(c.yyyymmdd)) << c.text;
    }
}

TEST(FirmOptionsValue, FontSizeChangeIsReadFromTheFileOnlyAsOneOfItsChoices)
{
    // The sign is part of the choice: "+3" is taken but "3" is wrong. Blanks around it do no harm,
    // and "+6" is already out of range.
    const struct {
        const char* text;
        int change;
        bool wrong;
    } cases[] = {{"+0", 0, false}, {"+3", 3, false}, {" +5 ", 5, false}, {"+6", 0, true},
        {"3", 0, true}, {"-1", 0, true}, {"", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::TempDir firm;
        writeOptions(firm.path(), QByteArray("cbFontSize_Text=") + c.text + "\r\n");
        FirmOptions options;
        // 4 is not the expected result of any case, so a wrong text that left the old value in
        // place would be seen.
        options.cbFontSize = 4; // from a previous firm
        const FirmOptionsLoad load = options.load(firm.path());
        EXPECT_EQ(options.ReportFontSizeChange(), c.change);
        EXPECT_EQ(load.wrongValues.size(), c.wrong ? 1 : 0);
    }
}

TEST(FirmOptionsValue, TermFontsFollowTheHighlightSwitchesOfEachWindow)
{
    FirmOptions options;
    options.termNorm.color = Qt::black;
    options.termSoon.color = Qt::blue;
    options.termAfter.color = Qt::red;
    struct Case {
        quint8 okno;
        bool viewer, editor;
        quint8 rodzaj;
        QColor expected;
    };
    // Window 0 looks at the viewer switch and window 1 at the editor switch; windows 2 and 7
    // highlight with both switches off. With its switch off a window gets termNorm: {0, false,
    // true, 1} is black although the editor switch is on. With highlighting, rodzaj 1 picks
    // termSoon and 2 picks termAfter.
    const Case cases[] = {
        {0, true, false, 1, Qt::blue},
        {0, false, true, 1, Qt::black},
        {0, true, false, 2, Qt::red},
        {1, true, false, 2, Qt::black},
        {1, false, true, 2, Qt::red},
        {1, false, true, 0, Qt::black},
        {2, false, false, 1, Qt::blue},
        {7, false, false, 2, Qt::red},
    };
    for (const Case& c : cases) {
        options.cbxTermViewer = c.viewer;
        options.cbxTermEditor = c.editor;
        const TermFont font = options.GetTermFont(c.okno, c.rodzaj);
        EXPECT_EQ(font.color, c.expected) << int(c.okno) << ' ' << int(c.rodzaj);
        // The test sets colors only, so the bold face of termAfter comes from its defaults.
        EXPECT_EQ(font.font.bold(), c.expected == QColor(Qt::red));
    }
}

// Two values loaded from one firm's options stand for two workstations.
struct TwoWorkstations {
    TwoWorkstations()
    {
        // Both values load the same file before either one saves, so each starts in step with it.
        writeOptions(firm.path(), "lblWersjaInI_Caption=9\r\nchbOpcjePonizej20_Checked=0\r\n");
        first.load(firm.path());
        second.load(firm.path());
    }
    test::TempDir firm;
    FirmOptions first;
    FirmOptions second;
};

TEST(FirmOptionsBetweenWorkstations, ASaveOverAnotherWorkstationsChangeIsRefused)
{
    TwoWorkstations w;
    const test::TempDir& firm = w.firm;
    FirmOptions& first = w.first;
    FirmOptions& second = w.second;

    first.chbOpcjePonizej20 = true;
    first.save(firm.path());
    // Bytes are compared, not options: a refused save must not touch the file at all.
    const QByteArray afterFirst = fileText(firm.path());
    EXPECT_THROW(second.save(firm.path()), FirmOptionsChangedError);
    EXPECT_EQ(fileText(firm.path()), afterFirst) << "the first workstation's change stays";

    first.edtDataBaseRefresh = QStringLiteral("40");
    EXPECT_NO_THROW(first.save(firm.path())) << "its own saves do not count as a change elsewhere";

    second.load(firm.path());
    EXPECT_TRUE(second.chbOpcjePonizej20);
    second.edtWypadkowe = QStringLiteral("1,5");
    EXPECT_NO_THROW(second.save(firm.path())) << "after a reload it saves";

    // A file that appeared since a workstation found none is another's too.
    test::TempDir fresh;
    FirmOptions late;
    late.load(fresh.path());
    FirmOptions creator;
    creator.load(fresh.path());
    // The creator found no file either, but there is still none when it saves, so nothing has
    // changed for it.
    creator.save(fresh.path());
    EXPECT_THROW(late.save(fresh.path()), FirmOptionsChangedError);
}

TEST(FirmOptionsBetweenWorkstations, AnOptionSavedAloneKeepsWhatAnotherWorkstationSaved)
{
    TwoWorkstations w;
    const test::TempDir& firm = w.firm;
    FirmOptions& exporter = w.first;
    FirmOptions& other = w.second;

    // Without a change elsewhere the exporting workstation stays in step.
    exporter.edtZbior = QStringLiteral("/eksport/pierwszy.kdu");
    exporter.saveOption(&FirmOptions::edtZbior, firm.path());
    exporter.edtDataBaseRefresh = QStringLiteral("40");
    // A full save passes here only if saveOption() took note of the file it had just written;
    // otherwise the value would take its own write for a change made elsewhere.
    EXPECT_NO_THROW(exporter.save(firm.path()));
    other.load(firm.path());

    other.chbOpcjePonizej20 = true;
    other.save(firm.path());
    exporter.edtZbior = QStringLiteral("/eksport/drugi.kdu");
    // The exporter still holds the old chbOpcjePonizej20, so its one option has to be put into the
    // file as it now stands, not written along with its own older set.
    exporter.saveOption(&FirmOptions::edtZbior, firm.path());
    FirmOptions next;
    next.load(firm.path());
    EXPECT_TRUE(next.chbOpcjePonizej20) << "the other workstation's change stays";
    EXPECT_EQ(next.edtZbior, QStringLiteral("/eksport/drugi.kdu"));
    EXPECT_EQ(next.edtDataBaseRefresh, QStringLiteral("40"));
    // saveOption() must not count as having seen the other's change. If it did, this full save
    // would write the old false over the true saved by the other workstation.
    EXPECT_THROW(exporter.save(firm.path()), FirmOptionsChangedError)
        << "the change made elsewhere is still unseen by the exporting workstation";
}

TEST(FirmOptionsOnAFullDisk, NeitherSavingNorRememberingAFileEmptiesTheOptionsFile)
{
    test::TempDir firm;
    writeOptions(firm.path(), "lblWersjaInI_Caption=9\r\nchbOpcjePonizej20_Checked=1\r\n");
    const QByteArray good = fileText(firm.path());
    // CurrentFirmOptions is shared by the whole program; the rollback restores it however the test
    // ends.
    const QScopedValueRollback<FirmOptions> keep(CurrentFirmOptions);
    CurrentFirmOptions.load(firm.path());

    // Set up only now, after the good file has been written and loaded.
    const test::FailingSaves full(QStringLiteral("firm.ini"));
    FirmOptions options = CurrentFirmOptions;
    options.edtDataBaseRefresh = QStringLiteral("40");
    EXPECT_THROW(options.save(firm.path()), sys::Error);
    EXPECT_THROW(RememberFirmOption(
                     &FirmOptions::edtZbior, QStringLiteral("/eksport/nowy.kdu"), firm.path()),
        sys::Error);
    // One failure comes from save() and one from RememberFirmOption(). The count shows that both
    // got as far as writing and did not throw earlier for another reason.
    EXPECT_EQ(full.failed(), 2);
    EXPECT_EQ(fileText(firm.path()), good);
}

} // namespace
