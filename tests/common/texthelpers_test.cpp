/*
 * Checks the helpers that turn numbers, dates and names into text for print-outs and lists, and
 * the one that resizes label fonts on a declaration page. Tables of input and expected text cover
 * amounts in Polish words, list numbers built from a mask, and street addresses. Some helpers read
 * globals such as A_Dzial, RootPath or CurrentFirmOptions, so the tests that set these put the
 * earlier values back. The font tests share a fixture that builds its page and value rows anew for
 * each test.
 */
#include "common/texthelpers.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "platform/db/memorydataset.h"
#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "platform/sys/error.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

TEST(ProgramVersion, TextsOfTheShippedVersion)
{
    // The expected texts are spelled out, so a new program version means changing them here too.
    // The space that ends the title is part of the comparison.
    EXPECT_EQ(GetProgramVersion(), QStringLiteral("2019.0"));
    EXPECT_EQ(GetProgramVersionFull(), QStringLiteral("2019.0.0.64"));
    EXPECT_EQ(GetProgramTitle(), QStringLiteral("QUVOMAX Zentara - wersja 2019.0 "));
    EXPECT_EQ(
        AppGetRepMetrix(), QStringLiteral("wydrukowano z QUVOMAX Zentara wersja 2019.0.0.64"));
}

TEST(NumberInWords, Table)
{
    // Words exist for 1 to 999; 0, -5 and 1000 give an empty text. Each word brings its own
    // leading space, so parts join without a separator: 215 is " dwieście" followed by "
    // piętnaście".
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {1000, ""},
        {-5, ""},
        {1, " jeden"},
        {10, " dziesięć"},
        {11, " jedenaście"},
        {19, " dziewiętnaście"},
        {20, " dwadzieścia"},
        {90, " dziewięćdziesiąt"},
        {100, " sto"},
        {112, " sto dwanaście"},
        {215, " dwieście piętnaście"},
        {301, " trzysta jeden"},
        {999, " dziewięćset dziewięćdziesiąt dziewięć"},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(NumberInWords(n), QString::fromUtf8(words)) << n;
}

TEST(AmountInWords, Table)
{
    // The amount falls into groups of three digits and the grosze: 1234.56 is 1 thousand, 234 and
    // 56. The noun's form follows the last group, not the whole amount: 2000001 ends in the group
    // 1 and takes "złoty", while 21 takes "złotych" and 22 "złote". Without whole złote the text
    // starts with "zero" and has no leading space. The sign is dropped, so -5.01 reads like 5.01.
    const std::pair<long double, const char*> cases[] = {
        {0, "zero złotych zero groszy"},
        {1.00, " jeden złoty zero groszy"},
        {1234.56, " jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy"},
        {12000000, " dwanaście milionów złotych zero groszy"},
        {0.05, "zero złotych pięć groszy"},
        {2000001, " dwa miliony jeden złoty zero groszy"},
        {5.01, " pięć złotych jeden grosz"},
        {22.22, " dwadzieścia dwa złote dwadzieścia dwa grosze"},
        {1000, " jeden tysiąc złotych zero groszy"},
        {13, " trzynaście złotych zero groszy"},
        {21, " dwadzieścia jeden złotych zero groszy"},
        {112, " sto dwanaście złotych zero groszy"},
        {3000000000LL, " trzy miliardy złotych zero groszy"},
        {21022004, " dwadzieścia jeden milionów dwadzieścia dwa tysiące cztery złote zero groszy"},
        {0.125L, "zero złotych dwanaście groszy"}, // 12.5 grosza, half to even
        {0.375L, "zero złotych trzydzieści osiem groszy"},
        {0.995, "zero złotych dziewięćdziesiąt dziewięć groszy"}, // binary 0.99499…
        {-5.01, " pięć złotych jeden grosz"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(AmountInWords(amount), QString::fromUtf8(words)) << double(amount);
}

TEST(AmountInWords, GroszeRoundedToHundredCarryIntoZloty)
{
    // Rounding has to carry into the złote. 1.999 is 199.9 grosza, rounds to 200 and reads as two
    // złote; rounding the fraction alone would give one złoty and a hundred grosze. With 999.9999
    // the carry even reaches the thousands.
    const std::pair<long double, const char*> cases[] = {
        {1.999, " dwa złote zero groszy"},
        {0.999, " jeden złoty zero groszy"},
        {999.9999, " jeden tysiąc złotych zero groszy"},
        {1999999.996, " dwa miliony złotych zero groszy"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(AmountInWords(amount), QString::fromUtf8(words)) << double(amount);
}

TEST(AmountInWords, TooLargeThrows)
{
    // 1e19 is above the signed 64-bit maximum of about 9.22e18, so the call must throw instead of
    // spelling a wrapped number.
    EXPECT_THROW(AmountInWords(1e19L), sys::OverflowError);
}

TEST(FormatListNumber, Masks)
{
    struct Case {
        int number;
        const char* mask;
        QDate date;
        const char* expected;
    };
    const QDate march1(2019, 3, 1);
    // A run of # takes the last digits of the number without padding, a run of 0 pads with zeros:
    // 1234 under ### gives 234. The signs &, @, % and $ stand for department, month, day and year.
    // A lone %, @ or $ is dropped, so "@-$" leaves "-". In "&#0" each sign is a run of its own:
    // the department's 3, then the last digit of 42 twice, make 322.
    const Case cases[] = {
        {1234, "###", march1, "234"},
        {7, "0000", march1, "0007"},
        {0, "##", march1, "0"},
        {0, "000", march1, "000"},
        {5, "L/##/$$", march1, "L/5/19"},
        {1, "&&/@@/ofp/$$$$", march1, "03/03/ofp/2019"},
        {0, "$$/@@", march1, "19/03"},
        {0, "%%-@@-$$$$", QDate(2005, 11, 9), "09-11-2005"},
        {0, "%x", march1, "x"},
        {0, "@-$", march1, "-"},
        {0, "$$x$", march1, "2019"}, // the third character is not looked at
        {42, "&#0", march1, "322"},
        {1, "R#a", march1, "R1a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatListNumber(c.number, QString::fromUtf8(c.mask), c.date, [] { return 3; }),
            QString::fromUtf8(c.expected))
            << c.mask;
    }
}

TEST(FormatListNumber, ReadsTheDepartmentOnlyForAmpersands)
{
    // The callback is asked once for a whole run of ampersands, not once per sign, and not at all
    // for a mask without them. Of 1234 the mask && keeps the last two digits, 34.
    int reads = 0;
    const auto department = [&reads] {
        ++reads;
        return 1234;
    };
    EXPECT_EQ(FormatListNumber(1, QStringLiteral("##/$$"), QDate(2019, 3, 1), department),
        QStringLiteral("1/19"));
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(FormatListNumber(1, QStringLiteral("&&"), QDate(2019, 3, 1), department),
        QStringLiteral("34"));
    EXPECT_EQ(reads, 1);
}

TEST(FormatListNumber, DepartmentFromTheDepartmentTable)
{
    db::MemoryDataset departments;
    departments.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    departments.addField(db::FieldDef::data(QStringLiteral("Numer"), db::FieldType::Integer));
    departments.open();
    for (const auto& [id, numer] : {std::pair{1, 0}, std::pair{2, 7}, std::pair{3, 15}}) {
        departments.append();
        departments.fieldByName(QStringLiteral("ID")).setAsInteger(id);
        departments.fieldByName(QStringLiteral("Numer")).setAsInteger(numer);
        departments.post();
    }
    // The cursor is put on the first row so that the last check can tell whether the lookup moved
    // it.
    departments.first();

    const int savedDepartment = A_Dzial;
    // The row is found by an ID equal to A_Dzial and its Numer is printed: 3 leads to 15, which
    // &&& pads to 015.
    A_Dzial = 3;
    EXPECT_EQ(FormatListNumber(0, QStringLiteral("&&&/$$$$"), QDate(2019, 3, 1), departments),
        QStringLiteral("015/2019"));
    // No row has ID 9, so the department number counts as 0 instead of raising an error.
    A_Dzial = 9;
    EXPECT_EQ(FormatListNumber(0, QStringLiteral("&&"), QDate(2019, 3, 1), departments),
        QStringLiteral("00"));
    A_Dzial = savedDepartment;
    EXPECT_EQ(departments.fieldByName(QStringLiteral("ID")).asInteger(), 1);
}

TEST(TextHelpers, SmallRoutines)
{
    EXPECT_EQ(BoolToChar(true), QLatin1Char('1'));
    EXPECT_EQ(BoolToChar(false), QLatin1Char('0'));

    // The name is cut at its last space and both parts keep that space. Without a space there is
    // no part to give, so both calls return an empty text.
    EXPECT_EQ(
        GetUserNamePart(QStringLiteral("Anna Maria Nowak"), 1), QStringLiteral("Anna Maria "));
    EXPECT_EQ(GetUserNamePart(QStringLiteral("Anna Maria Nowak"), 2), QStringLiteral(" Nowak"));
    EXPECT_EQ(GetUserNamePart(QStringLiteral("ADMIN"), 1), QString());
    EXPECT_EQ(GetUserNamePart(QStringLiteral("ADMIN"), 2), QString());

    EXPECT_EQ(
        RemoveAll(QStringLiteral("12-345-67"), QStringLiteral("-")), QStringLiteral("1234567"));
    // Only the first character of each occurrence goes, until none is left.
    EXPECT_EQ(RemoveAll(QStringLiteral("aab"), QStringLiteral("ab")), QStringLiteral("b"));
    // An empty pattern needs its own way out: an empty string is found in any text, so removing
    // until none is left would have no end.
    EXPECT_EQ(RemoveAll(QStringLiteral("x-y"), QString()), QStringLiteral("x-y"));

    EXPECT_EQ(DigitsOnly(QStringLiteral("PL 123-45")), QStringLiteral("12345"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("brak")), QString());
}

TEST(TextHelpers, StreetAddressSeparatesTheHouseFromTheFlat)
{
    // The parts are trimmed first. The slash stands only between house and flat; when the house is
    // empty, the flat follows the street after a space, as in "Polna 7".
    const struct {
        const char* street;
        const char* house;
        const char* flat;
        const char* line;
    } cases[] = {
        {"Polna", "12A", "7", "Polna 12A/7"},
        {"Polna", "12A", "", "Polna 12A"},
        {" Polna ", " 12A ", " 7 ", "Polna 12A/7"},
        {"", "12A", "7", "12A/7"},
        {"Polna", "", "", "Polna"},
        {"Polna", "", "7", "Polna 7"},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StreetAddress(QString::fromUtf8(c.street), QString::fromUtf8(c.house),
                      QString::fromUtf8(c.flat)),
            QString::fromUtf8(c.line))
            << c.street << "|" << c.house << "|" << c.flat;
}

TEST(TextHelpers, FirmDataDirAndIdle)
{
    const QString savedRoot = RootPath;
    const int savedFirm = Key_Firma;
    const int savedBusy = BusyCount;
    RootPath = QStringLiteral("/srv/quvo");
    Key_Firma = 12;
    // The firm key is padded to five digits, 12 giving F00012. The call also stores its result in
    // FirmDataPath, which the next check reads.
    EXPECT_EQ(GetFirmDataDir(), QStringLiteral("/srv/quvo/DATA/F00012/YD"));
    EXPECT_EQ(FirmDataPath, QStringLiteral("/srv/quvo/DATA/F00012/YD"));

    // A count below zero is set back to 0 and means idle; a positive count is left as it is.
    BusyCount = -2;
    EXPECT_TRUE(IsIdle());
    EXPECT_EQ(BusyCount, 0);
    BusyCount = 1;
    EXPECT_FALSE(IsIdle());
    EXPECT_EQ(BusyCount, 1);

    RootPath = savedRoot;
    Key_Firma = savedFirm;
    BusyCount = savedBusy;
}

// A declaration page with three position labels and the value rows of two declarations.
class ReportFontSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The number that ends a label's name is the one ID_Pola refers to, so these names must
        // match the rows below.
        auto& band = page.addBand(report::BandKind::Detail, QStringLiteral("Detail"), 20);
        for (const char* name : {"qrlPoz_5", "qrlPoz_6", "qrlPoz_7"})
            band.addLabel(QString::fromLatin1(name), QRectF(0, 0, 20, 5), QString()).font.pointSize
                = 10;

        values.addField(db::FieldDef::data(QStringLiteral("ID_Parent"), db::FieldType::Integer));
        values.addField(db::FieldDef::data(QStringLiteral("ID_Pola"), db::FieldType::Integer));
        values.addField(db::FieldDef::data(QStringLiteral("Typ"), db::FieldType::Integer));
        values.open();
        addValue(1, 5, 10);
        addValue(1, 6, 10);
        addValue(1, 7, 11); // a date position keeps its font
        addValue(1, 8, 10); // a position without a label
        addValue(2, 6, 10); // another declaration
    }
    void addValue(int parent, int pole, int typ)
    {
        values.append();
        values.fieldByName(QStringLiteral("ID_Parent")).setAsInteger(parent);
        values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(pole);
        values.fieldByName(QStringLiteral("Typ")).setAsInteger(typ);
        values.post();
    }
    double size(const char* name) const
    {
        return page.find<report::Label>(QString::fromLatin1(name))->font.pointSize;
    }
    // The firm options of declaration printing as the user set them.
    static void options(int change, bool enlarge)
    {
        CurrentFirmOptions.cbFontSize = change;
        CurrentFirmOptions.cbxEnlargeFont = enlarge;
    }

    report::Report page;
    db::MemoryDataset values;
    // Keeps a copy of the firm options while the fixture lives and puts it back afterwards, so
    // neither options() nor a load() inside a test reaches the next one.
    QScopedValueRollback<FirmOptions> savedOptions{CurrentFirmOptions};
};

TEST_F(ReportFontSizeTest, ChangesOnlyTheDeclarationsAmountLabels)
{
    options(2, true);
    // Set to false beforehand so that the later check proves the call itself turns it on.
    page.find<report::Label>(QStringLiteral("qrlPoz_5"))->transparent = false;
    AppFormatReportFontSize(page, values, 1);
    EXPECT_EQ(size("qrlPoz_5"), 12);
    EXPECT_EQ(size("qrlPoz_6"), 12);
    EXPECT_EQ(size("qrlPoz_7"), 10);
    EXPECT_TRUE(page.find<report::Label>(QStringLiteral("qrlPoz_5"))->transparent);
    EXPECT_TRUE(values.filter().isEmpty());
    EXPECT_FALSE(values.filtered());
    EXPECT_EQ(values.recordCount(), 5);

    // Without enlarging, the change is taken off the present size: declaration 2 has a value at
    // position 6 alone, which goes from 12 to 11, while position 5 keeps 12. Calls on the same
    // page therefore add up.
    options(1, false);
    AppFormatReportFontSize(page, values, 2);
    EXPECT_EQ(size("qrlPoz_5"), 12);
    EXPECT_EQ(size("qrlPoz_6"), 11);
}

TEST_F(ReportFontSizeTest, ZeroOrBadSizeChangesNothingButClearsTheFilter)
{
    // A filter is set first because it must be cleared even when no font changes.
    values.setFilter(QStringLiteral("Typ = 11"));
    values.setFiltered(true);
    options(0, true);
    AppFormatReportFontSize(page, values, 1);
    EXPECT_EQ(size("qrlPoz_5"), 10);
    EXPECT_FALSE(values.filtered());
    EXPECT_TRUE(values.filter().isEmpty());

    // A size the firm file holds wrongly is read as no change at all.
    test::TempDir firm;
    QFile file(firm.file(QStringLiteral("firm.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmParametry]\r\ncbFontSize_Text=duża\r\ncbxEnlargeFont_Checked=1\r\n");
    file.close();
    CurrentFirmOptions.load(firm.path());
    values.setFilter(QStringLiteral("Typ = 11"));
    values.setFiltered(true);
    AppFormatReportFontSize(page, values, 1);
    EXPECT_EQ(size("qrlPoz_5"), 10);
    EXPECT_FALSE(values.filtered());
}

} // namespace
