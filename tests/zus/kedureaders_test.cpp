/*
 * Checks the way a KEDU file takes into the program: it is normalised to bare XML, cut into fields
 * by an XSL transformation and loaded into datasets, one for each block. A reader needs its
 * transformation set and its datasets opened, then LoadKEDUFile and TransformAndLoad in that
 * order; CheckData afterwards counts the rows of each block. One test compares the transformations
 * with the writer's block layout, so that the two cannot drift apart. Others cover refused files,
 * padding of fields, display of dates and the readers that have no transformation.
 */
#include "zus/kedu/kedureaders.h"

#include "common/msgbox.h"
#include "platform/xml/document.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"
#include "tests/zus/kedufiles.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using zustest::ZuaPerson;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The shipped transformations installed into a folder of the test.
struct Transformations {
    // The folder is a member, so it already exists when this body runs. The 3 stands for the ZUA,
    // RCA and RSA transformations used below.
    Transformations() { EXPECT_EQ(InstallKeduTransformations(dir.path()), 3); }
    QString path(const char* name) const { return dir.file(QString::fromLatin1(name)); }
    test::TempDir dir;
};

// Sets only what the tests look at; the other texts stay empty. The fixed birth date is expected
// back as "02-01-1980".
ZuaPerson person(const char* pesel, const char* surname)
{
    ZuaPerson p;
    p.pesel = QString::fromLatin1(pesel);
    p.surname = u(surname);
    p.firstName = u("Łucja");
    p.birth = QDate(1980, 1, 2);
    return p;
}

// Reads the current row of the dataset, so the answer changes when the reader moves to another
// document.
QString field(TQwYdCustomKEDU& reader, const char* key, const char* name)
{
    return reader.GetDataset(QString::fromLatin1(key))
        .fieldByName(QString::fromLatin1(name))
        .asString();
}

// Where a transformation cuts a field out of its block: the block named by
// the row element, start and width.
struct Cut {
    QString block;
    // Counted from 1, as substring() in XPath does.
    int start = 0;
    int width = 0;
};

// Reads the stylesheet as plain XML and collects the attributes of each element of that name. A
// value such as {substring(DAU, 1, 11)} becomes block DAU, start 1, width 11. A dot as the source
// means the row element itself, so the element's own name is put in its place.
QHash<QString, Cut> cutsOf(const QString& xslFile, const QString& element)
{
    xml::Document doc;
    EXPECT_TRUE(doc.loadFile(xslFile));
    static const QRegularExpression avt(
        QStringLiteral(R"(^\{substring\(([A-Z0-9.]+), (\d+), (\d+)\)\}$)"));
    QHash<QString, Cut> cuts;
    for (const xml::Node& row : doc.node().select(QStringLiteral("//") + element)) {
        for (const QString& attribute : row.attributeNames()) {
            const auto m = avt.match(row.attribute(attribute));
            // An attribute in another form fails here but is still stored, with start and width 0,
            // so the comparison by the caller reports it as well.
            EXPECT_TRUE(m.hasMatch()) << attribute.toStdString();
            const QString source = m.captured(1) == QLatin1String(".") ? element : m.captured(1);
            cuts.insert(attribute, {source, m.captured(2).toInt(), m.captured(3).toInt()});
        }
    }
    return cuts;
}

} // namespace

// Every field a transformation cuts lies where the block layout of the writer
// puts it, and every field of the reader's datasets is cut, at its place.
TEST(KeduReaderLayout, TransformationsCutEveryFieldWhereTheBlocksPutIt)
{
    // The positions stand in three places: the transformation, the reader's field list and the
    // writer's block layout. Each cut is compared with both of the others, so a change in one
    // place alone is caught.
    Transformations xsl;
    const std::pair<TKeduReaderKind, const char*> kinds[] = {
        {TKeduReaderKind::ZUA, "KEDU2ZUA.xsl"},
        {TKeduReaderKind::RCA, "KEDU2RCA.xsl"},
        {TKeduReaderKind::RSA, "KEDU2RSA.xsl"},
    };
    int checked = 0;
    for (const auto& [kind, file] : kinds) {
        for (const TKeduReaderBlock& block : KeduReaderBlocks(kind)) {
            SCOPED_TRACE((block.container + QStringLiteral(" in ") + QString::fromLatin1(file))
                             .toStdString());
            const QHash<QString, Cut> cuts = cutsOf(xsl.path(file), block.element);
            // Equal numbers here and the contains() check below together mean that neither side
            // has a field the other lacks.
            ASSERT_EQ(cuts.size(), qsizetype(block.fields.size()));
            const kedu::BlockDef& def = kedu::keduBlock(block.source);
            for (const TKeduReaderField& f : block.fields) {
                SCOPED_TRACE(f.name.toStdString());
                ASSERT_TRUE(cuts.contains(f.name));
                const Cut cut = cuts.value(f.name);
                EXPECT_EQ(cut.block, block.source);
                // The reader counts offsets from 0 and XPath from 1, so offset 0 is cut at start
                // 1.
                EXPECT_EQ(cut.start, f.sourceOffset + 1);
                EXPECT_EQ(cut.width, f.sourceWidth);
                // The cut lies inside one field of the block; a field of the
                // layout that carries the name is cut whole.
                int owner = -1;
                // Looks for the layout field that holds the whole cut. With offset 11 and width
                // 10, a cut at start 12 of width 10 fits exactly, since 11 <= 11 and 21 <= 21. A
                // cut that runs over into the next field finds no owner and leaves -1.
                for (std::size_t i = 0; i < def.fields.size(); ++i)
                    if (def.offsets[i] <= cut.start - 1
                        && cut.start - 1 + cut.width <= def.offsets[i] + def.fields[i].width)
                        owner = int(i);
                ASSERT_GE(owner, 0);
                const kedu::FieldDef& layout = def.fields[std::size_t(owner)];
                // A cut must not take its data from filler blanks.
                EXPECT_NE(layout.form, kedu::FieldForm::Spaces);
                if (QString::fromLatin1(layout.name) == f.name) {
                    EXPECT_EQ(cut.start - 1, def.offsets[std::size_t(owner)]);
                    EXPECT_EQ(cut.width, layout.width);
                } else if (layout.form == kedu::FieldForm::Period
                    || layout.form == kedu::FieldForm::WorkTime) {
                    // Such a layout field holds two values under one name made of both. The reader
                    // cuts them apart, and each half takes exactly half the width.
                    EXPECT_TRUE(QString::fromLatin1(layout.name).contains(f.name));
                    EXPECT_EQ(cut.width * 2, layout.width);
                }
                ++checked;
            }
            // Nothing named in the layout is left out.
            for (const kedu::FieldDef& layout : def.fields) {
                const QString name = QString::fromLatin1(layout.name);
                // Names with a blank are left out here because they join two reader fields and
                // would not be found as one key.
                if (layout.form != kedu::FieldForm::Spaces && !name.contains(QLatin1Char(' '))) {
                    EXPECT_TRUE(cuts.contains(name)) << name.toStdString();
                }
            }
        }
    }
    // Guards against a run that passes because the lists were empty and nothing was compared.
    EXPECT_GT(checked, 140);
}

// In the first case all before the KEDU element goes, DOCTYPE included, and so do line ends and
// tabs, while the blank after AB stays because fields have fixed widths. In the second there is no
// such element, so the text is kept from its start and only the line ends and the zero byte go.
// Its length of 24 is given because the zero byte would otherwise end the literal.
TEST(KeduReader, NormalisingKeepsTheTextFromKeduOnWithoutLineEnds)
{
    const QByteArray declaration("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>");
    const struct {
        QByteArray file;
        QByteArray normalised;
    } cases[] = {
        {"<!DOCTYPE KEDU [\r\n<!ENTITY a 'b'>]>\r\n<KEDU>\r\n<DAU>\r\nAB \r\n\t12\r\n</DAU>\r\n"
         "</KEDU>\r\n",
            declaration + "<KEDU><DAU>AB 12</DAU></KEDU>"},
        {QByteArray("<!DOCTYPE X>\r\n<Y>\0z</Y>\n", 24), declaration + "<!DOCTYPE X><Y>z</Y>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQwYdCustomKEDU::NormaliseKedu(c.file), c.normalised);
}

// The file of our writer, with its DOCTYPE, reads back field by field:
// Polish letters from ISO 8859-2, "&" from "&amp;", blanks kept, dates shown.
TEST(KeduReader, ZuaFileLoadsIntoTheBlockDatasets)
{
    Transformations xsl;
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("zua.kdu"));
    ZuaPerson first = person("80010212345", "Gęsiak & Syn");
    // Shorter than its field of five characters, to show that the writer's blanks come through the
    // transformation.
    first.letterBox = QStringLiteral("12");
    zustest::writeKeduFile(
        file, {zustest::zuaRecord(first), zustest::zuaRecord(person("81010212345", "Żółkiewska"))});

    TKEDU_ZUA reader;
    reader.SetTransformFile(xsl.path("KEDU2ZUA.xsl"));
    reader.Open();
    const QString copy = dir.file(QStringLiteral("zua.kdu.xml"));
    // The second argument names a file for the normalised text, which the test opens further down.
    ASSERT_TRUE(reader.LoadKEDUFile(file, copy));
    ASSERT_TRUE(reader.TransformAndLoad());
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        copied.readAll().startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><KEDU>"))
        << "the DOCTYPE is dropped";

    EXPECT_EQ(reader.GetDatasetList().firstKey(), "0. KEDUDOCS");
    EXPECT_TRUE(reader.GetDatasetList().contains(QStringLiteral("2. ZUA01DOZUA")));
    EXPECT_TRUE(reader.GetDatasetList().contains(QStringLiteral("2. ZUA15OPLI")));
    EXPECT_EQ(field(reader, "0. KEDUDOCS", "DOCCNT"), "2");
    ASSERT_EQ(reader.KEDUDOC.recordCount(), 2);
    EXPECT_EQ(reader.KEDUDOC.fieldByName(QStringLiteral("DOCNO")).asString(), "1");
    EXPECT_EQ(field(reader, "2. ZUA03DAU", "PESEL"), "80010212345");
    // Fields keep their full width after loading, 31 characters here and 22 for the first name, so
    // the expected texts are padded with blanks.
    EXPECT_EQ(field(reader, "2. ZUA03DAU", "NAZWISKO"), u("GĘSIAK & SYN").leftJustified(31));
    EXPECT_EQ(field(reader, "2. ZUA03DAU", "IMIE_PIERWSZE"), u("ŁUCJA").leftJustified(22));
    EXPECT_EQ(field(reader, "2. ZUA02DIPL", "NIP"), "1234567890");
    EXPECT_EQ(field(reader, "2. ZUA14ADKB", "SKRYTKA_POCZTOWA"), "12   ");
    EXPECT_EQ(field(reader, "2. ZUA15OPLI", "DATA_WYPELNIENIA"), "31032018");
    db::Field& birth = reader.GetDataset(QStringLiteral("2. ZUA03DAU")).fieldByName("DATA_UR");
    // The stored value has eight digits without separators; the dashes belong to the display text
    // only.
    EXPECT_EQ(birth.displayText(), "02-01-1980");
    // The block datasets follow the current document, so the same key now gives the surname from
    // the second one.
    reader.KEDUDOC.next();
    EXPECT_EQ(field(reader, "2. ZUA03DAU", "NAZWISKO").trimmed(), u("ŻÓŁKIEWSKA"));
    QString error;
    EXPECT_TRUE(reader.CheckData(error));
}

// A bad file makes LoadKEDUFile return false and leaves a Polish text in LoadErrorText; it does
// not throw. The cases tell apart files that are empty, cut short, not XML at all, malformed,
// nested too deeply or carrying a DTD.
TEST(KeduReader, FilesThatAreNoKeduAreRefusedWithoutABox)
{
    Transformations xsl;
    test::TempDir dir;
    const QString notValid = u("Plik nie jest poprawnym dokumentem XML.");
    const QString cutShort = u("Plik urywa się przed końcem dokumentu XML: mógł zostać przerwany "
                               "jego zapis lub kopiowanie.");
    const QString empty = u("Plik jest pusty: nie zawiera dokumentu XML.");
    const QString notXml = u("Plik nie jest dokumentem XML.");
    const QString doctype
        = u("Plik zawiera deklarację typu dokumentu (DTD), której program nie przyjmuje.");
    // A KEDU file as the payer program writes it: its own declaration, then
    // lines ended by CR LF, indented by tabs, all of which the reader drops.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<KEDU>\r\n"
                            "<ZUSZUA.DP>\r\n\t<ZUSZUA><DAU>x";
    // Places count characters from 1, a tab as one. In extra.kdu the document takes 6 + 11 + 12 +
    // 7 = 36 characters, so the surplus element begins at 37. In mismatch-lines.kdu the fourth
    // line has a tab, two tags of 8 and 5 characters, the x and the wrong end tag of 7, which
    // makes 22, so the parser stands at 23.
    const struct {
        const char* name;
        QByteArray bytes;
        QString told;
        // Where the file is at fault, in its own lines, as an editor counts
        // them; empty when no byte of the file is, null when not looked at.
        const char* place = nullptr;
    } cases[] = {
        {"doctype.kdu", "<!DOCTYPE KEDU [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><X>&x;</X>",
            doctype},
        {"truncated.kdu", "<KEDU><ZUSZUA.DP><ZUSZUA><DAU>800102", cutShort, ""},
        {"truncated-tag.kdu", "<KEDU><ZUSZUA.DP><ZUSZUA><DA", cutShort, ""},
        {"truncated-lines.kdu", head + "</DAU></ZUSZUA>\r\n", cutShort, ""},
        {"empty.kdu", "", empty, ""},
        {"blank.kdu", " \r\n\t\r\n", empty, ""},
        {"text.kdu", "To nie jest plik KEDU.", notXml},
        {"binary.kdu", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), notXml},
        {"loop.kdu", "<!DOCTYPE X [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><X><Y><Z>&a;</Z></Y></X>",
            doctype},
        {"mismatch.kdu", "<KEDU><ZUSZUA.DP></ZUSZUA></KEDU>", notValid},
        {"extra.kdu", "<KEDU><ZUSZUA.DP></ZUSZUA.DP></KEDU><X/>", notValid, "wiersz 1, znak 37"},
        // Where the document ends, what follows it is at fault: on its line,
        // not on a later one past the line ends the reader drops.
        {"extra-lines.kdu", head + "</DAU></ZUSZUA>\r\n</ZUSZUA.DP>\r\n</KEDU>\r\n<X/>\r\n",
            notValid, "wiersz 6, znak 8"},
        // The parser stops right after the end tag that does not match.
        {"mismatch-lines.kdu", head + "</DAUX></ZUSZUA>\r\n</ZUSZUA.DP>\r\n</KEDU>\r\n", notValid,
            "wiersz 4, znak 23"},
        {"deep.kdu",
            "<KEDU><ZUSZUA.DP><ZUSZUA>" + QByteArray("<DAU>").repeated(300)
                + QByteArray("</DAU>").repeated(300) + "</ZUSZUA></ZUSZUA.DP></KEDU>",
            u("Dokument XML ma elementy zagnieżdżone głębiej, niż program przyjmuje.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.file(QString::fromLatin1(c.name));
        zustest::writeBytes(file, c.bytes);
        // A new reader for each case, so no error text or loaded document is carried over.
        TKEDU_ZUA reader;
        reader.SetTransformFile(xsl.path("KEDU2ZUA.xsl"));
        EXPECT_FALSE(reader.LoadKEDUFile(file, {}));
        // Polish alone: the parser's English stays out.
        const QString text = reader.LoadErrorText();
        EXPECT_TRUE(text.startsWith(c.told)) << text.toStdString();
        EXPECT_FALSE(text.contains(u("Szczegóły"))) << text.toStdString();
        if (c.place) {
            // With a place given, the whole message is compared; with an empty one, it must end
            // right after the reason, without any place.
            EXPECT_EQ(text.toStdString(),
                (*c.place ? c.told + u(" Miejsce błędu w pliku: %1.").arg(QLatin1String(c.place))
                          : c.told)
                    .toStdString());
        }
        EXPECT_FALSE(reader.TransformAndLoad()) << "a refused file is not transformed";
    }
    TKEDU_ZUA reader;
    // A missing KEDU file is refused by the return value, but a missing transformation throws as
    // soon as it is set.
    EXPECT_FALSE(reader.LoadKEDUFile(dir.file(QStringLiteral("brak.kdu")), {}));
    try {
        reader.SetTransformFile(dir.file(QStringLiteral("brak.xsl")));
        ADD_FAILURE() << "a missing transformation is taken";
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(), u("W podanej lokalizacji nie ma transformaty "));
    }
}

// Fills datasets by hand, without a file, to show when values are padded. The document row is
// posted before rows are added to its blocks.
TEST(KeduReader, FieldsArePaddedByTheirTagAndFixedOnesKeepTheirLength)
{
    TKEDU_RCA reader;
    test::TempDir dir;
    reader.Open();
    TQwVirtualDataset& head = reader.GetDataset(QStringLiteral("1. RCA01DORCA"));
    TQwVirtualDataset& dipl = reader.GetDataset(QStringLiteral("1. RCA02DIPL"));
    TQwVirtualDataset& persons = reader.GetDataset(QStringLiteral("1. RCA03DDORCA"));
    reader.Root.append();
    reader.Root.post();
    head.append();
    head.fieldByName(QStringLiteral("NR_RPT")).setAsString(QStringLiteral("7"));
    // Padded with a zero on the left as soon as it is set, since the row is not posted yet.
    EXPECT_EQ(head.fieldByName(QStringLiteral("NR_RPT")).asString(), "07");
    head.post();
    dipl.append();
    dipl.fieldByName(QStringLiteral("NIP")).setAsString(QStringLiteral("AB"));
    dipl.post();
    // Texts are filled with blanks on the right, here up to ten characters.
    EXPECT_EQ(dipl.fieldByName(QStringLiteral("NIP")).asString(), "AB        ");
    EXPECT_EQ(dipl.fieldByName(QStringLiteral("REGON")).asString(), QString(14, u' '))
        << "every field of the row is padded before it is posted";

    // A tag of 0 means that the field has no pad character, so a value must come in its full
    // length. The "P" set further down is one character and fits.
    EXPECT_EQ(persons.FieldTag(QStringLiteral("TYP_IDENTYFIKATORA")), 0);
    TKEDU_ZUA zua;
    // In the ZUA reader the blocks lie one level deeper, so it needs a KEDUDOC row under the root
    // first.
    zua.Open();
    zua.Root.append();
    zua.Root.post();
    zua.KEDUDOC.append();
    zua.KEDUDOC.post();
    TQwVirtualDataset& letters = zua.GetDataset(QStringLiteral("2. ZUA14ADKB"));
    letters.append();
    try {
        // The value "12" is accepted from a file, where it arrives as "12" and three blanks, but
        // set directly it is two characters instead of five and is refused.
        letters.fieldByName(QStringLiteral("SKRYTKA_POCZTOWA")).setAsString("12");
        ADD_FAILURE() << "a field without a pad character took two of its five characters";
    } catch (const PlainError& e) {
        EXPECT_EQ(
            e.message(), u("Wartość pola SKRYTKA_POCZTOWA nie ma wymaganej liczby znaków 5."));
    }
    // The refusal leaves the row in editing, so a value of the right length can still be set and
    // posted.
    letters.fieldByName(QStringLiteral("SKRYTKA_POCZTOWA")).setAsString("12345");
    letters.post();
    EXPECT_EQ(letters.fieldByName(QStringLiteral("SKRYTKA_POCZTOWA")).asString(), "12345");

    // An RCA needs exactly one row of each block and at least one person.
    reader.GetDataset(QStringLiteral("1. RCA04OPLR")).append();
    reader.GetDataset(QStringLiteral("1. RCA04OPLR")).post();
    QString error;
    // DORCA, DIPL and OPLR have one row each by now, so the missing person is the only thing left
    // to report.
    EXPECT_FALSE(reader.CheckData(error));
    EXPECT_EQ(error, u("Element DDORCA ma niepoprawną liczbę wystąpień: 0."));
    persons.append();
    persons.fieldByName(QStringLiteral("TYP_IDENTYFIKATORA")).setAsString("P");
    persons.post();
    EXPECT_TRUE(reader.CheckData(error)) << error.toStdString();
    EXPECT_TRUE(reader.SaveToFile(dir.file(QStringLiteral("rca.xml"))));
}

// Loading and checking are separate: the report without persons loads and transforms without
// complaint, and only CheckData refuses it, with the same text as for rows entered by hand.
TEST(KeduReader, RcaFileLoadsAndAReportWithoutPersonsFailsTheCheck)
{
    Transformations xsl;
    test::TempDir dir;
    for (const std::vector<QString>& surnames :
        {std::vector<QString>{u("Nowak")}, std::vector<QString>{}}) {
        const QString file = dir.file(QStringLiteral("rca%1.kdu").arg(surnames.size()));
        zustest::writeKeduFile(file, {zustest::rcaRecord(surnames)});
        TKEDU_RCA reader;
        reader.SetTransformFile(xsl.path("KEDU2RCA.xsl"));
        reader.Open();
        ASSERT_TRUE(reader.LoadKEDUFile(file, {}));
        ASSERT_TRUE(reader.TransformAndLoad());
        // The writer puts "01032018" into one field, and the transformation splits it into the
        // number 01 and the period 032018.
        EXPECT_EQ(field(reader, "1. RCA01DORCA", "NR_RPT"), "01");
        EXPECT_EQ(field(reader, "1. RCA01DORCA", "DATA_RPT"), "032018");
        QString error;
        if (surnames.empty()) {
            EXPECT_FALSE(reader.CheckData(error));
            EXPECT_EQ(error, u("Element DDORCA ma niepoprawną liczbę wystąpień: 0."));
        } else {
            EXPECT_TRUE(reader.CheckData(error)) << error.toStdString();
            EXPECT_EQ(field(reader, "1. RCA03DDORCA", "NAZWISKO").trimmed(), "NOWAK");
            // 4500 zł as eight digits in grosze, without a separator.
            EXPECT_EQ(field(reader, "1. RCA03DDORCA", "PDST_EMERENT"), "00450000");
        }
    }
}

TEST(KeduReader, DatesShowWithDashesOnlyWhenTheyAreDates)
{
    TKEDU_ZUA reader;
    reader.Open();
    reader.Root.append();
    db::Field& date = reader.Root.fieldByName(QStringLiteral("DATE"));
    // Day 31 of February is no date, so its digits are shown as stored. A short text is first
    // filled up to eight characters, while an empty one shows as empty.
    const std::pair<const char*, const char*> cases[]
        = {{"01032018", "01-03-2018"}, {"31022018", "31022018"}, {"", ""}, {"ab", "ab      "}};
    for (const auto& [stored, shown] : cases) {
        date.setAsString(QString::fromLatin1(stored));
        EXPECT_EQ(date.displayText(), QString::fromLatin1(shown)) << stored;
    }
    // The row was only needed to hold the values and is given up without being posted.
    reader.Root.cancel();
}

// Both calls come with no file loaded and no transformation set. They must throw rather than
// return false, and the texts are compared letter for letter.
TEST(KeduReader, DraAndRzaHaveNoTransformation)
{
    TKEDU_DRA dra;
    TKEDU_RZA rza;
    try {
        dra.TransformAndLoad();
        ADD_FAILURE();
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(), "Nie istnieje transformata KEDU2DRA");
    }
    try {
        rza.TransformAndLoad();
        ADD_FAILURE();
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(), "Nie istnieje transformata RZA2DRA");
    }
}
