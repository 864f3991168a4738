/*
 * Checks the KEDU export byte by byte, from single field fillers to the finished file. Records are
 * filled with the FillField functions, KeduStartVersionA sets the global text KeduDocText to the
 * head, the write functions append documents, and KeduFinishVersionA adds the foot and writes the
 * file. That text is shared by all tests, so each export has to begin with KeduStartVersionA.
 * Finished files are also passed to validateKedu, where an empty string means valid. Refusals are
 * checked for their message and for leaving the text and any existing file as they were.
 */
#include "common/msgbox.h"
#include "platform/db/memorydataset.h"
#include "tests/zus/keduschema.h"
#include "zus/kedu/exkedu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kedu;
using zustest::blockLines;

namespace {

// This is also the exact content of KeduDocText right after KeduStartVersionA, so tests compare it
// with the text of an unfinished export as well. Lines end in CR LF, and the header holds one
// blank field of 139 characters.
const QByteArray Head = "<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[\r\n"
                        "<!ENTITY wersja '001.300'>\r\n"
                        "<!ENTITY strona.kodowa 'ISO 8859-2'>\r\n"
                        "]>\r\n"
                        "<KEDU>\r\n"
                        "<naglowek.KEDU>\r\n"
    + QByteArray(139, ' ') + "\r\n</naglowek.KEDU>\r\n";
// Added only by KeduFinishVersionA. The empty line at the very end belongs to the format the tests
// hold the export to.
const QByteArray Foot = "<stopka.KEDU>\r\n</stopka.KEDU>\r\n</KEDU>\r\n\r\n";

// A field that was not filled is written as a line of spaces of its full width, so most expected
// lines are built with this.
QByteArray spaces(int n)
{
    return QByteArray(n, ' ');
}

// A file that cannot be opened gives empty bytes, the same as an empty file. A test that compares
// two reads must first make sure that the content is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The export of the given records into a fresh file; returns its bytes.
QByteArray exportDocuments(const std::vector<KeduRecord>& docs)
{
    // The folder is deleted when this object goes out of scope, so the bytes are read before the
    // function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.kdu"));
    // Drops whatever an earlier test left in the shared text, such as an export that was started
    // and never finished.
    KeduStartVersionA();
    for (const KeduRecord& doc : docs)
        WriteKeduDocument(doc);
    KeduFinishVersionA(path);
    return readFile(path);
}

// Returns the message of the refusal, or an empty string when the document is accepted. Only
// PlainError is caught; another exception fails the test. KeduDocText is left as the write
// function left it, for the caller to check.
QString refusalOf(const KeduRecord& doc)
{
    KeduStartVersionA();
    try {
        WriteKeduDocument(doc);
    } catch (const PlainError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(KeduFile, AnEmptyExportIsTheHeadAndTheFoot)
{
    const QByteArray file = exportDocuments({});
    EXPECT_EQ(file, Head + Foot);
    EXPECT_TRUE(file.endsWith("</KEDU>\r\n\r\n"));
    EXPECT_EQ(zustest::validateKedu(file), QString());
}

TEST(KeduFile, ADocumentIsWrappedWithItsHeaderAndFooter)
{
    KeduRecord rca(TKeduDocKind::RCA);
    const QByteArray file = exportDocuments({rca});
    // Nothing was filled in, yet every field of DORCA has its own line: 8, 5, 9 and 9 spaces.
    // Blocks are never shortened because they are blank; only a repeated block without items is
    // left out.
    const QByteArray expected = Head + "<ZUSRCA.DP>\r\n<naglowek.DP>\r\n" + spaces(245)
        + "\r\n</naglowek.DP>\r\n<ZUSRCA>\r\n<DORCA>\r\n" + spaces(8) + "\r\n" + spaces(5) + "\r\n"
        + spaces(9) + "\r\n" + spaces(9) + "\r\n</DORCA>\r\n";
    ASSERT_TRUE(file.startsWith(expected)) << file.left(expected.size()).toStdString();
    // A report without persons has no DDORCA element: DIPL is followed by OPLR.
    EXPECT_FALSE(file.contains("DDORCA"));
    EXPECT_TRUE(file.contains("</DIPL>\r\n<OPLR>\r\n" + spaces(8)
        + "\r\n</OPLR>\r\n</ZUSRCA>\r\n<stopka.DP>\r\n"
          "</stopka.DP>\r\n</ZUSRCA.DP>\r\n"
        + Foot));
    EXPECT_EQ(zustest::validateKedu(file), QString());
}

// The order of the steps matters: upper case, cut to the width, escape, encode. Padding counts
// characters before escaping: "Kowalski & Syn" has 14, so a field of 31 gets 17 spaces, although
// the line is then 35 bytes long because &amp; takes five.
TEST(KeduFile, TextFieldsAreUpperCasedCutEscapedAndEncodedInIso88592)
{
    struct Case {
        const char* value;
        int field; // of DIPL
        // In the cases below a literal is split after a hex escape when the next letter is itself
        // a hex digit: "\xAC" followed by D in one literal would be read as a single, longer
        // escape.
        QByteArray line;
    };
    const Case cases[] = {
        {"ą", 1, "\xA1" + spaces(9)},
        {"Ą", 1, "\xA1" + spaces(9)},
        {"Gęsiak", 7, "G\xCASIAK" + spaces(25)},
        {"Świętość źdźbła", 7,
            "\xA6WI\xCATO\xA6\xC6 \xAC"
            "D\xAC"
            "B\xA3"
            "A" + spaces(16)},
        {"Kowalski & Syn", 6, "KOWALSKI &amp; SYN" + spaces(17)},
        {"<a>", 6, "&lt;A&gt;" + spaces(28)},
        {"12345678901", 1, "1234567890"},
        // cut before escaping: the '&' beyond the width is dropped, not half an entity
        {"123456789&", 1, "123456789&amp;"},
        {"1234567890&", 1, "1234567890"},
        {"straße", 8, "STRAßE" + spaces(16)},
    };
    for (const Case& c : cases) {
        KeduRecord zfa(TKeduDocKind::ZFA);
        // With "straße" the ß must stay one character. Upper-casing it to SS would lengthen the
        // text and shift the padding.
        FillFieldUpper(
            QString::fromUtf8(c.value), zfa.block(QStringLiteral("DIPL")).field(c.field));
        const QByteArray file = exportDocuments({zfa});
        // Fields are numbered from 1 and the returned lines from 0. The expected ß stands in the
        // source as two UTF-8 bytes and is replaced by DF, its single byte in ISO 8859-2.
        EXPECT_EQ(
            blockLines(file, "DIPL").value(c.field - 1), QByteArray(c.line).replace("ß", "\xDF"))
            << c.value;
        EXPECT_EQ(zustest::validateKedu(file), QString()) << c.value;
    }
}

TEST(KeduFile, TheLayoutEdgeCasesOfTheDocuments)
{
    KeduRecord zua(TKeduDocKind::ZUA);
    // Writes two numbers of three digits each into one field, so 1 and 1 become "001001".
    FillFieldWorkTime(zua.block(QStringLiteral("DOWP")).field(1), 1, 1);
    FillFieldUpper(QStringLiteral("Nowak"), zua.block(QStringLiteral("DIPL")).field(7));

    KeduRecord zcna(TKeduDocKind::ZCNA);
    for (const char* name : {"Anna", "Piotr", "Zofia"})
        FillFieldUpper(QString::fromLatin1(name), zcna.addItem().field(8));
    // A second ZCNA without family members, to compare the layout with the one that has three.
    KeduRecord zcnaAlone(TKeduDocKind::ZCNA);

    KeduRecord zba(TKeduDocKind::ZBA);
    FillFieldNumber(zba.addItem().field(1), 1);
    FillFieldNumber(zba.addItem().field(1), 2);

    KeduRecord rsa(TKeduDocKind::RSA);
    KeduBlock& benefit = rsa.addItem();
    FillFieldDayMonth(benefit.field(7), QDate(2018, 3, 1));
    FillFieldDayMonth(benefit.field(8), QDate(2018, 3, 15));

    // The order of the documents matters to the checks below: blocks are looked up from the start
    // of the file, so the ZUA must come first for its DIPL to be found, and the ZCNA with members
    // must precede the one without.
    const QByteArray file
        = exportDocuments({zua, zcna, zcnaAlone, zba, KeduRecord(TKeduDocKind::ZIPA),
            KeduRecord(TKeduDocKind::ZWPA), rsa, KeduRecord(TKeduDocKind::DRA)});
    EXPECT_EQ(zustest::validateKedu(file), QString());

    EXPECT_EQ(blockLines(file, "DOWP").value(0), "001001");
    // Unset flags stay spaces; the second name of DEOZ is 22 spaces.
    EXPECT_EQ(blockLines(file, "DOWP").mid(2), QList<QByteArray>(4, " "));
    EXPECT_EQ(blockLines(file, "DEOZ").value(0), spaces(22));

    const QList<QByteArray> dipl = blockLines(file, "DIPL");
    ASSERT_EQ(dipl.size(), 12);
    EXPECT_EQ(dipl[6], "NOWAK" + spaces(26));
    EXPECT_EQ(dipl.mid(9), (QList<QByteArray>{spaces(16), spaces(16), spaces(2)}));

    // Three family members between DAU and OPL1, in their order; none: DAU then OPL1.
    const qsizetype zcnaStart = file.indexOf("<ZUSZCNA>");
    const qsizetype zcnaAloneStart = file.indexOf("<ZUSZCNA>", zcnaStart + 1);
    const QByteArray first = file.mid(zcnaStart, zcnaAloneStart - zcnaStart);
    EXPECT_EQ(first.count("<DOCRA>"), 3);
    EXPECT_LT(first.indexOf("</DAU>"), first.indexOf("<DOCRA>"));
    EXPECT_LT(first.lastIndexOf("</DOCRA>"), first.indexOf("<OPL1>"));
    // The last argument picks the occurrence, counted from 0, so 1 is the second member. Field 8
    // is 22 wide: PIOTR and 17 spaces.
    EXPECT_EQ(blockLines(file, "DOCRA", 1).value(7), "PIOTR" + spaces(17));
    const QByteArray alone
        = file.mid(zcnaAloneStart, file.indexOf("</ZUSZCNA>", zcnaAloneStart) - zcnaAloneStart);
    EXPECT_TRUE(alone.contains("</DAU>\r\n<OPL1>\r\n"));

    EXPECT_EQ(blockLines(file, "IORB", 0).value(0), "1");
    EXPECT_EQ(blockLines(file, "IORB", 1).value(0), "2");
    // An occurrence past the last one gives an empty list, which shows that no third item was
    // written.
    EXPECT_TRUE(blockLines(file, "IORB", 2).isEmpty());

    // ZIPA and ZWPA: every line of their documents is spaces.
    for (const QByteArray& element : {QByteArray("ZUSZIPA"), QByteArray("ZUSZWPA")}) {
        const qsizetype from = file.indexOf("<" + element + ">");
        const qsizetype to = file.indexOf("</" + element + ">");
        int fieldLines = 0;
        for (const QByteArray& line : zustest::keduLines(file.mid(from, to - from))) {
            // A blank field is a line of spaces and so not empty, which keeps it apart from the
            // empty remainders between line ends. Tags are skipped by their first character.
            if (!line.isEmpty() && !line.startsWith('<')) {
                EXPECT_EQ(line.trimmed(), QByteArray()) << element.toStdString();
                ++fieldLines;
            }
        }
        // The totals, 29 for ZIPA and 20 for ZWPA, keep the loop honest: if no field lines were
        // found at all, the check for spaces would pass without having looked at anything.
        EXPECT_EQ(fieldLines, element == "ZUSZIPA" ? 4 + 12 + 12 + 1 : 5 + 12 + 2 + 1);
    }

    // Day and month without the year: 1 March gives "0103" and 15 March "1503".
    EXPECT_EQ(blockLines(file, "DDORSA").value(6), "0103");
    EXPECT_EQ(blockLines(file, "DDORSA").value(7), "1503");
    EXPECT_EQ(blockLines(file, "ZSDRAI"), QList<QByteArray>{spaces(321)});
}

TEST(KeduFile, ReportNumbersAreCutToTheirFieldAndUnusedSalaryGroupsStayBlank)
{
    struct Case {
        TKeduDocKind kind;
        const char* head;
        QByteArray number;
    };
    // The width of the report number depends on the kind of report: 5 for RCA and RNA, 4 for RZA,
    // 3 for RSA. Digits beyond it are dropped from the right without a refusal, unlike an amount
    // that is too long.
    const Case cases[] = {
        {TKeduDocKind::RCA, "DORCA", "12345"},
        {TKeduDocKind::RNA, "DORNA", "12345"},
        {TKeduDocKind::RZA, "DORZA", "1234"},
        {TKeduDocKind::RSA, "DORSA", "123"},
    };
    for (const Case& c : cases) {
        KeduRecord report(c.kind);
        FillFieldUpper(QStringLiteral("123456789"), report.block(QLatin1String(c.head)).field(2));
        const QByteArray file = exportDocuments({report});
        EXPECT_EQ(blockLines(file, c.head).value(1), c.number) << c.head;
    }

    KeduRecord rna(TKeduDocKind::RNA);
    KeduBlock& person = rna.addItem();
    for (int group = 0; group < 3; ++group) {
        // Each group takes four fields in a row: code, first day, last day, amount. Groups 0, 1
        // and 2 start at fields 28, 32 and 36.
        const int code = 28 + 4 * group;
        FillFieldUpper(QStringLiteral("1%1").arg(group), person.field(code));
        FillFieldDateValue(person.field(code + 1), QDate(2018, 3, 1));
        FillFieldDateValue(person.field(code + 2), QDate(2018, 3, 31));
        FillFieldAmount(person.field(code + 3), sys::Currency::fromInt(100 * (group + 1)));
    }
    const QByteArray file = exportDocuments({rna});
    EXPECT_EQ(zustest::validateKedu(file), QString());
    const QList<QByteArray> lines = blockLines(file, "DDORNA");
    ASSERT_EQ(lines.size(), 71);
    EXPECT_EQ(lines.mid(35, 4), (QList<QByteArray>{"12", "01032018", "31032018", "00030000"}));
    // Fields 40 to 67 are the seven groups left unused. They must be blank, with no zero amounts
    // in them.
    for (int i = 39; i < 67; ++i)
        EXPECT_EQ(lines[i].trimmed(), QByteArray()) << "line " << i + 1;
}

TEST(KeduFillers, FormsOfDatesNumbersAmountsAndFlags)
{
    db::MemoryDataset data;
    data.addField(db::FieldDef::data(QStringLiteral("D1"), db::FieldType::Date));
    data.addField(db::FieldDef::data(QStringLiteral("D2"), db::FieldType::Date));
    data.addField(db::FieldDef::data(QStringLiteral("N"), db::FieldType::Integer));
    data.open();
    data.append();
    data.fieldByName(QStringLiteral("D1")).setAsDate(QDate(2018, 3, 5));
    // D2 and N were never set, so they serve as the null values in the checks below.
    data.post();

    KeduRecord zua(TKeduDocKind::ZUA);
    KeduBlock& tyub = zua.block(QStringLiteral("TYUB"));
    // A period is two dates of 8 characters in one field. A missing one leaves its half blank, so
    // the other date keeps its place, as the swapped call below shows from the other side.
    FillFieldPeriod(data.fieldByName(QStringLiteral("D1")), data.fieldByName(QStringLiteral("D2")),
        tyub.field(2));
    EXPECT_EQ(tyub.fieldText(2), QStringLiteral("05032018        "));
    KeduBlock& iodz = zua.block(QStringLiteral("IODZ"));
    FillFieldPeriod(data.fieldByName(QStringLiteral("D2")), data.fieldByName(QStringLiteral("D1")),
        iodz.field(4));
    EXPECT_EQ(iodz.fieldText(4), QStringLiteral("        05032018"));
    // A null number gives spaces and not "00". Filling the same field again further down replaces
    // the earlier content.
    FillFieldFormatted(QStringLiteral("00"), data.fieldByName(QStringLiteral("N")), iodz.field(1));
    EXPECT_EQ(iodz.fieldText(1), QStringLiteral("  "));
    data.edit();
    data.fieldByName(QStringLiteral("N")).setAsInteger(3);
    data.post();
    FillFieldFormatted(QStringLiteral("00"), data.fieldByName(QStringLiteral("N")), iodz.field(1));
    EXPECT_EQ(iodz.fieldText(1), QStringLiteral("03"));

    KeduBlock& dozua = zua.block(QStringLiteral("DOZUA"));
    FillFieldFlag(dozua.field(1), true);
    FillFieldFlag(dozua.field(2), false);
    FillFieldDate(data.fieldByName(QStringLiteral("D2")), dozua.field(4));
    // text() joins the fields of the block. The unset flag is one space and the null date eight,
    // so just the X of the first flag shows among 17 characters.
    EXPECT_EQ(dozua.text(), QStringLiteral("X") + QString(16, QLatin1Char(' ')));

    KeduRecord rca(TKeduDocKind::RCA);
    KeduBlock& person = rca.addItem();
    FillFieldAmount(person.field(8), sys::Currency::fromInt(4500));
    // The raw value counts ten-thousandths. 123,4567 is rounded to 123,46 and written without a
    // separator as 12346, padded with zeros to the 7 characters of the field.
    FillFieldAmount(person.field(11), sys::Currency::fromRaw(1234567)); // 123,4567 zł
    // A zero amount is written as zeros; blank is kept for a field that was never filled.
    FillFieldAmount(person.field(12), sys::Currency());
    // A plain number starts at the left and is padded with spaces, unlike amounts, which get
    // leading zeros.
    FillFieldNumber(rca.block(QStringLiteral("DORCA")).field(2), 7);
    EXPECT_EQ(person.fieldText(8), QStringLiteral("00450000"));
    EXPECT_EQ(person.fieldText(11), QStringLiteral("0012346"));
    EXPECT_EQ(person.fieldText(12), QStringLiteral("0000000"));
    EXPECT_EQ(rca.block(QStringLiteral("DORCA")).fieldText(2), QStringLiteral("7    "));
    EXPECT_TRUE(person.refusals().empty());
}

// A filler does not throw on a bad value: it is kept with the block, and the write function
// refuses the whole document. The message gives the block and the field, and for repeated blocks
// also the number of the item.
TEST(KeduFile, BadInputRefusesTheDocumentAndWritesNothing)
{
    struct Case {
        const char* label;
        std::function<void(KeduRecord&)> fill;
        QString expected;
    };
    const QString prefix = QStringLiteral("Nie można zapisać pliku KEDU: dokument ZUS RCA nr 1, ");
    const Case cases[] = {
        {"control",
            [](KeduRecord& r) {
                FillFieldUpper(QStringLiteral("A\tB"), r.block(QStringLiteral("DIPL")).field(7));
            },
            prefix + QStringLiteral("blok DIPL, pole 7: niedozwolony znak U+0009.")},
        {"C1 control",
            [](KeduRecord& r) {
                FillFieldUpper(QString(QChar(0x85)), r.block(QStringLiteral("DIPL")).field(8));
            },
            prefix + QStringLiteral("blok DIPL, pole 8: niedozwolony znak U+0085.")},
        {"euro", [](KeduRecord& r) { FillFieldUpper(QStringLiteral("1€"), r.addItem().field(1)); },
            prefix + QStringLiteral("blok DDORCA 1, pole 1: niedozwolony znak U+20AC.")},
        {"quote",
            [](KeduRecord& r) {
                // The first item stays blank so that the message has to name item 2. Of the two
                // foreign quotation marks the first one is reported.
                r.addItem();
                FillFieldUpper(QStringLiteral("„Alfa”"), r.addItem().field(2));
            },
            prefix + QStringLiteral("blok DDORCA 2, pole 2: niedozwolony znak U+201E.")},
        {"amount",
            [](KeduRecord& r) {
                // 100000,00 is 10000000 in hundredths, 8 digits for a field of 7. An amount is
                // refused where a text would be cut.
                FillFieldAmount(r.addItem().field(11), sys::Currency::fromInt(100000));
            },
            prefix
                + QStringLiteral(
                    "blok DDORCA 1, pole 11: wartość 100000,00 nie mieści się w polu (7 znaków).")},
        {"negative",
            [](KeduRecord& r) {
                // The digits of 123,45 would fit into 8 characters; it is the sign that gets the
                // amount refused.
                FillFieldAmount(r.addItem().field(8), sys::Currency::fromRaw(-1234500));
            },
            prefix
                + QStringLiteral(
                    "blok DDORCA 1, pole 8: wartość -123,45 nie mieści się w polu (8 znaków).")},
        {"number", [](KeduRecord& r) { FillFieldWorkTime(r.addItem().field(7), 1000, 1); },
            prefix
                + QStringLiteral(
                    "blok DDORCA 1, pole 7: wartość 1000 nie mieści się w polu (6 znaków).")},
        {"date",
            [](KeduRecord& r) {
                // A five-digit year would make the date 9 characters long, one more than the field
                // has.
                FillFieldDateValue(r.block(QStringLiteral("OPLR")).field(1), QDate(10000, 1, 2));
            },
            prefix
                + QStringLiteral(
                    "blok OPLR, pole 1: wartość 02.01.10000 nie mieści się w polu (8 znaków).")},
    };
    for (const Case& c : cases) {
        KeduRecord rca(TKeduDocKind::RCA);
        c.fill(rca);
        EXPECT_EQ(refusalOf(rca), c.expected) << c.label;
        // Nothing but the head is left, so a refused document adds no part of itself to the text.
        EXPECT_EQ(KeduDocText, Head) << c.label;
    }
}

TEST(KeduFile, ARefusalNamesTheDocumentByItsPlaceInTheFile)
{
    KeduRecord good(TKeduDocKind::ZUA);
    KeduRecord bad(TKeduDocKind::RSA);
    // The bad character goes into the second document, so the number in the message must count the
    // one already written.
    FillFieldUpper(QStringLiteral("\x01"), bad.block(QStringLiteral("DORSA")).field(2));
    KeduStartVersionA();
    WriteKeduZUA(good);
    const QByteArray afterFirst = KeduDocText;
    try {
        WriteKeduRSA(bad);
        FAIL() << "refused";
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Nie można zapisać pliku KEDU: dokument ZUS RSA nr 2, blok DORSA, pole "
                           "2: niedozwolony znak U+0001."));
    }
    EXPECT_EQ(KeduDocText, afterFirst);
    // A record of another kind than the function writes is an error in the calling code, reported
    // as logic_error and not as a message for the user.
    EXPECT_THROW(WriteKeduZZA(good), std::logic_error);
}

TEST(KeduFile, AFailedFinishKeepsTheOldFileAndTheText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.kdu"));
    KeduStartVersionA();
    WriteKeduZUA(KeduRecord(TKeduDocKind::ZUA));
    KeduFinishVersionA(path);
    const QByteArray old = readFile(path);
    ASSERT_FALSE(old.isEmpty());

    // A text that is not well-formed is not written.
    KeduStartVersionA();
    // Puts an element that is never closed straight into the shared text, past the write
    // functions, to make the finish fail.
    KeduDocText.append("<DIPL>\r\n");
    const QByteArray broken = KeduDocText;
    try {
        KeduFinishVersionA(path);
        FAIL() << "not well-formed";
    } catch (const PlainError& e) {
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Nie można zapisać pliku %1: ").arg(path)))
            << e.message().toStdString();
    }
    EXPECT_EQ(readFile(path), old);
    // The text is compared with its state before the call, so a failed finish must not leave the
    // foot in it.
    EXPECT_EQ(KeduDocText, broken);
    // Only the target is in the folder: the failed attempt left no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("export.kdu")});

    // A target that cannot be written: a folder of that name.
    const QString folder = dir.filePath(QStringLiteral("folder.kdu"));
    ASSERT_TRUE(QDir().mkpath(folder));
    KeduStartVersionA();
    EXPECT_THROW(KeduFinishVersionA(folder), sys::Error);
    EXPECT_EQ(KeduDocText, Head);
}

TEST(KeduFile, ExtremeValuesInEveryFieldValidate)
{
    // Every field of every document filled to its width with characters that
    // need escaping and Polish letters; repeated blocks with two items.
    std::vector<KeduRecord> docs;
    // Goes through the layout table, so a kind of document added there is covered without a change
    // here.
    for (const DocLayout& layout : keduDocLayouts()) {
        KeduRecord doc(layout.kind);
        const auto fillAll = [](KeduBlock& block) {
            for (int i = 1; i <= static_cast<int>(block.def().fields.size()); ++i)
                FillFieldUpper(QString(block.def().fields[static_cast<std::size_t>(i - 1)].width,
                                   QChar(0x017C))
                                   .replace(0, 1, QLatin1Char('&')),
                    block.field(i));
        };
        for (const QString& name : layout.blocks) {
            if (name == layout.repeated) {
                fillAll(doc.addItem());
                fillAll(doc.addItem());
            } else {
                fillAll(doc.block(name));
            }
        }
        docs.push_back(std::move(doc));
    }
    const QByteArray file = exportDocuments(docs);
    EXPECT_TRUE(file.startsWith(Head.left(Head.indexOf("<KEDU>"))));
    EXPECT_EQ(zustest::validateKedu(file), QString());
    // The field is 321 wide: one & written as &amp;, then 320 times ż in upper case, which is the
    // byte AF.
    EXPECT_EQ(blockLines(file, "ZSDRAI").value(0), "&amp;" + QByteArray(320, '\xAF'));
}

TEST(KeduSchema, RejectsAFieldLineOfTheWrongWidth)
{
    KeduRecord zua(TKeduDocKind::ZUA);
    QByteArray file = exportDocuments({zua});
    ASSERT_EQ(zustest::validateKedu(file), QString());
    // Widens the first line of DOWP from 6 spaces to 7. The file was valid before, so the
    // rejection can only come from this one space, which shows that the validator does check
    // widths.
    file.replace("<DOWP>\r\n      \r\n", "<DOWP>\r\n       \r\n");
    EXPECT_NE(zustest::validateKedu(file), QString());
}

TEST(KeduFilters, OnlyDigitsAndUpperLetters)
{
    struct Case {
        const char* text;
        const char* digits;
        const char* digitsAndUpper;
    };
    // Characters that do not belong are dropped and not converted: the small c in "ABc"
    // disappears, and so does Ż, as only the letters A to Z count.
    const Case cases[] = {
        {"123-456-32-18", "1234563218", "1234563218"},
        {"12 34\t56", "123456", "123456"},
        {"ABc 123456", "123456", "AB123456"},
        {"ŻAB 12", "12", "AB12"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnlyDigits(QString::fromUtf8(c.text)), QString::fromUtf8(c.digits)) << c.text;
        EXPECT_EQ(OnlyDigitsAndUpperLetters(QString::fromUtf8(c.text)),
            QString::fromUtf8(c.digitsAndUpper))
            << c.text;
    }
}
