/*
 * Tests the XML document class and the splitter that reads a document as a stream. The parts
 * covered are refusal of harmful or broken input, error positions, record splitting, saving in
 * windows-1250, white space and node access with XPath. Loading reports failure by a false result
 * and a filled ParseError, while saving and misuse of nodes throw. Several tests save and load
 * again, because the text has to survive escaping and the change of encoding.
 */
#include "platform/xml/document.h"

#include "platform/sys/codepage.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives empty bytes, so the caller's check of the contents fails
// instead.
QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and it leaves just this helper: the calling test
// goes on. The bytes are flushed when the QFile is destroyed at the end.
void writeFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Documents that would make the parser fetch, read or expand something else,
// or that are not XML at all, are refused with a filled error record and leave
// the document empty; read as a stream, in pieces, they are refused alike.
TEST(XmlDocument, RefusedInputs)
{
    test::TempDir dir;
    // The file really exists and is readable, so a parser that followed the reference would
    // succeed and its contents could show up in the checks below.
    const QString secret = dir.file("secret.txt");
    writeFile(secret, "TAJNE-DANE");
    // An encoded file URL, so that it can stand inside the DTD text whatever characters the
    // temporary path has.
    const QByteArray secretUrl = QUrl::fromLocalFile(secret).toEncoded();
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"not well-formed", "<a>\n<b></a>"},
        {"empty", ""},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><a/>"},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secretUrl + "\">]><a>&e;</a>"},
        {"external DTD", "<!DOCTYPE a SYSTEM \"" + secretUrl + "\"><a/>"},
        {"network DTD", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>"},
        {"undeclared entity", "<a>&e;</a>"},
        {"entity loop",
            "<!DOCTYPE a [<!ENTITY e \"&f;\"><!ENTITY f \"&e;\">]><a><b><c>&e;</c></b></a>"},
        {"deep nesting",
            "<a><b>" + QByteArray("<c>").repeated(300) + QByteArray("</c>").repeated(300)
                + "</b></a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xml::Document document;
        // A good document is loaded first, so isEmpty after the failure proves that the old
        // content was dropped rather than never there.
        ASSERT_TRUE(document.load("<old/>", {}));
        xml::ParseError error;
        EXPECT_FALSE(document.load(c.text, QStringLiteral("wejście.xml"), &error));
        EXPECT_TRUE(document.isEmpty());
        EXPECT_NE(error.code, 0);
        EXPECT_FALSE(error.reason.isEmpty());
        // The error record quotes source text, so it is checked as another way for the file's
        // contents to get out.
        EXPECT_FALSE(error.reason.contains("TAJNE"));
        EXPECT_FALSE(error.sourceText.contains("TAJNE"));

        xml::RecordSplitter splitter(QStringLiteral("wejście.xml"));
        // Pushing stops at the first refusal. The text goes in pieces of 5 bytes, the last one
        // shorter: the 11 bytes of the first case arrive as 5, 5 and 1.
        bool read = true;
        for (qsizetype at = 0; read && at < c.text.size(); at += 5)
            read = splitter.push(
                QByteArrayView(c.text).sliced(at, std::min<qsizetype>(5, c.text.size() - at)));
        // The refusal may come from a push or from finish. The empty text never enters the loop,
        // so there finish has to refuse it.
        EXPECT_FALSE(read && splitter.finish());
        EXPECT_NE(splitter.error().code, 0);
        EXPECT_FALSE(splitter.error().reason.isEmpty());
        EXPECT_FALSE(splitter.error().reason.contains("TAJNE"));
        // Records completed before the fault may already be waiting, so they are searched as well.
        for (const xml::RecordSplitter::Record& record : splitter.takeRecords())
            EXPECT_FALSE(record.text.contains("TAJNE"));
    }
}

// A document read as a stream hands out the records of its sections as they
// end, each as a text of its own with the tags that enclose it, whatever the
// pieces it arrives in; a fault after some records refuses the document at
// the fault, and the records before it were handed out.
TEST(XmlDocument, RecordSplitterHandsOutEachRecordOnce)
{
    // Section A.DP holds two records and C.DP one. The loose texts "tekst" and "poza" belong to no
    // record and must not appear as one. The byte b1 is "ą" in ISO 8859-2.
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><K w=\"1\">tekst"
                            "<A.DP><A n=\"1\"><B>\xb1&amp;</B></A>poza<A n=\"2\"/></A.DP>"
                            "<C.DP x=\"&lt;\"><C>3</C></C.DP></K>";
    // Pieces of one byte cut through each tag and reference, 7 cuts at uneven places, and the last
    // size passes the text whole.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), text.size()}) {
        SCOPED_TRACE(piece);
        xml::RecordSplitter splitter(QStringLiteral("k.xml"));
        std::vector<xml::RecordSplitter::Record> records;
        for (qsizetype at = 0; at < text.size(); at += piece) {
            ASSERT_TRUE(
                splitter.push(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at))));
            // Records are taken after each push and gathered; a total of 3 shows that none is
            // handed out twice or lost between pieces.
            for (xml::RecordSplitter::Record& record : splitter.takeRecords())
                records.push_back(std::move(record));
        }
        ASSERT_TRUE(splitter.finish());
        ASSERT_EQ(records.size(), 3u);
        // The opening holds the root and section tags with their attributes but no XML
        // declaration, so the pieces joined together form a document in XML's default encoding, no
        // longer in ISO 8859-2.
        EXPECT_EQ(records[0].opening, "<K w=\"1\"><A.DP>");
        EXPECT_EQ(records[0].closing, "</A.DP></K>");
        EXPECT_EQ(records[0].root, "K");
        EXPECT_EQ(records[0].section, "A.DP");
        EXPECT_EQ(records[0].name, "A");
        EXPECT_EQ(records[1].text, "<A n=\"2\"/>");
        // The reference stays escaped; a bare "<" in the attribute would make the joined record
        // unreadable.
        EXPECT_EQ(records[2].opening, "<K w=\"1\"><C.DP x=\"&lt;\">");
        EXPECT_EQ(records[2].text, "<C>3</C>");
        // A record read on its own gives back its text: "ą" from ISO 8859-2, the escaped "&".
        xml::Document record;
        ASSERT_TRUE(record.load(records[0].opening + records[0].text + records[0].closing, {}));
        EXPECT_EQ(record.node().selectFirst(QStringLiteral("K/A.DP/A/B")).text(),
            QString::fromUtf8("ą&"));
        // The root with its attributes and without content, closed in the short form.
        EXPECT_EQ(splitter.emptyRoot(), "<K w=\"1\"/>");
    }

    xml::RecordSplitter broken(QStringLiteral("k.xml"));
    // Two records end properly before the third is closed by the wrong tag, so two are still
    // handed out after the failure.
    const QByteArray faulty = "<K><A.DP><A>1</A><A>2</A><A>3</B></A.DP></K>";
    EXPECT_FALSE(broken.push(faulty) && broken.finish());
    EXPECT_EQ(broken.takeRecords().size(), 2u);
    EXPECT_EQ(broken.error().url, "k.xml");
    EXPECT_EQ(broken.error().line, 1);
    // The position falls on the faulty end tag.
    EXPECT_GT(broken.error().filePos, faulty.indexOf("<A>3"));
    EXPECT_LE(broken.error().filePos, faulty.indexOf("</A.DP>") + 1)
        << broken.error().reason.toStdString();
    EXPECT_FALSE(broken.push("<A/>")) << "a refused document stays refused";
}

TEST(XmlDocument, ParseErrorRecordLocatesTheFault)
{
    xml::Document document;
    xml::ParseError error;
    const QByteArray text = "<a>\n  <b>x</b>\n  <c>y</d>\n</a>";
    ASSERT_FALSE(document.load(text, QStringLiteral("plik.xml"), &error));
    EXPECT_EQ(error.url, "plik.xml");
    EXPECT_EQ(error.line, 3);
    EXPECT_GT(error.linePos, 0);
    // The quoted line comes without its indentation, while linePos and filePos still refer to the
    // full text.
    EXPECT_EQ(error.sourceText, "<c>y</d>");
    // The third line begins at offset 15 (4 bytes, then 10 and a line break), so filePos is 15
    // plus linePos.
    EXPECT_EQ(error.filePos, text.indexOf("  <c>") + error.linePos);
    EXPECT_TRUE(error.reason.contains("c")) << error.reason.toStdString();

    // The same error object is passed again: the url from the earlier failure has to be replaced,
    // and a file that cannot be opened fills the record as a parse fault does.
    ASSERT_FALSE(document.loadFile(QStringLiteral("/nonexistent/folder/x.xml"), &error));
    EXPECT_EQ(error.url, "/nonexistent/folder/x.xml");
    EXPECT_FALSE(error.reason.isEmpty());
}

// The windows-1250 save: Polish letters as single bytes, characters outside the
// code page as references, forbidden controls dropped, markup escaped in both
// forms, and the text reads back as written.
TEST(XmlDocument, SavesWindows1250SafelyInBothForms)
{
    xml::Document document;
    xml::Node root = document.createDocumentElement(QStringLiteral("LISTA"));
    xml::Node row = root.appendElement(QStringLiteral("WIERSZ"));
    // The escape takes exactly four digits, so the "b" after 0001 is a letter of its own. The
    // control character disappears from the expected text while the tab stays. The last character
    // lies beyond 16 bits and is two units in a QString, yet must come back as one character.
    const QString value = QStringLiteral("Łódź <&> \"x\" \u0416\u2192 a\u0001b\tc\U0001F600");
    const QString kept = QStringLiteral("Łódź <&> \"x\" \u0416\u2192 ab\tc\U0001F600");
    row.setAttribute(QStringLiteral("NAZWISKO"), value);
    row.setAttribute(QStringLiteral("PUSTY"), QString());
    row.appendElement(QStringLiteral("OPIS")).setText(value);
    for (const bool indent : {false, true}) {
        SCOPED_TRACE(indent ? "indented" : "plain");
        const QByteArray bytes = document.save(indent);
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
        EXPECT_TRUE(
            bytes.contains(sys::encode(QStringLiteral("Łódź"), sys::CodePage::Windows1250)));
        // Both spellings name the same character, 1046 being 416 in hexadecimal, so either is
        // accepted.
        EXPECT_TRUE(bytes.contains("&#1046;") || bytes.contains("&#x416;")) << bytes.constData();
        EXPECT_FALSE(bytes.contains('\x01'));
        EXPECT_FALSE(bytes.contains("<&>"));
        // The line break with two spaces must appear in the indented form and be absent from the
        // plain one.
        EXPECT_EQ(bytes.contains("\n  <WIERSZ"), indent);
        xml::Document back;
        ASSERT_TRUE(back.load(bytes, {}));
        // The first child is the row even in the indented form, because white space between
        // elements is dropped on loading.
        const xml::Node readRow = back.documentElement().firstChild();
        // An XML reader turns a plain tab in an attribute into a space, so this equality holds
        // only if the tab was written as a reference.
        EXPECT_EQ(readRow.attribute(QStringLiteral("NAZWISKO")), kept);
        EXPECT_TRUE(bytes.contains(" PUSTY=\"\""));
        EXPECT_TRUE(readRow.hasAttribute(QStringLiteral("PUSTY")));
        EXPECT_EQ(readRow.selectFirst(QStringLiteral("OPIS")).text(), kept);
    }
}

TEST(XmlDocument, OneDeclarationWhateverTheSavesAndTheLabel)
{
    xml::Document document;
    // The bytes C5 81 are "Ł" in UTF-8; after the save the same letter must be the single byte A3
    // of windows-1250.
    ASSERT_TRUE(document.load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"\xC5\x81\"/>", {}));
    QByteArray bytes;
    // Saving twice shows that the declaration is replaced and not added again. Its label is
    // spelled as the caller gave it, here with a capital W.
    for (int i = 0; i < 2; ++i)
        bytes = document.save(false, QStringLiteral("Windows-1250"));
    EXPECT_EQ(bytes.count("<?xml"), 1);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>"));
    EXPECT_TRUE(bytes.contains("x=\"\xA3\""));
    // An unknown encoding throws instead of falling back to the default one.
    EXPECT_THROW(document.save(false, QStringLiteral("x-no-such-code")), xml::Error);
}

TEST(XmlDocument, SaveFileReplacesOnlyWhenComplete)
{
    test::TempDir dir;
    const QString target = dir.file("eksport.xml");
    writeFile(target, "stary plik");
    xml::Document document;
    document.createDocumentElement(QStringLiteral("A"));
    // The target's folder is missing, so the save throws; the file written above lies elsewhere
    // and is replaced by the next call.
    EXPECT_THROW(document.saveFile(dir.file("brak/eksport.xml"), false), sys::Error);
    document.saveFile(target, true);
    EXPECT_TRUE(readAll(target).contains("<A/>"));
    // One name in the listing: the save replaced the old file and left no second one beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"eksport.xml"});
}

TEST(XmlDocument, WhiteSpaceBetweenElementsDroppedUnlessPreserved)
{
    const QByteArray text = "<a>\n  <b/>\n  <b> x </b>\n</a>";
    xml::Document document;
    ASSERT_TRUE(document.load(text, {}));
    // Text made up of white space alone is dropped, but " x " keeps its spaces because it contains
    // a letter.
    EXPECT_EQ(document.documentElement().childCount(), 2);
    EXPECT_EQ(document.documentElement().child(1).text(), " x ");
    // Set before loading again, since the first load has already dropped the white space. The five
    // children are then text, b, text, b, text.
    document.setPreserveWhiteSpace(true);
    ASSERT_TRUE(document.load(text, {}));
    EXPECT_EQ(document.documentElement().childCount(), 5);
    EXPECT_EQ(document.documentElement().child(0).kind(), xml::Node::Kind::Text);
}

TEST(XmlDocument, NodesAndXPath)
{
    xml::Document document;
    ASSERT_TRUE(document.load("<R><L n=\"1\"><W a=\"x\"/><W a=\"y\"/></L><L n=\"2\"/></R>", {}));
    const xml::Node top = document.node();
    EXPECT_EQ(top.select(QStringLiteral("R")).size(), 1);
    // The path is relative to the document node, whose child is R; L lies one level deeper and is
    // not found.
    EXPECT_TRUE(top.selectFirst(QStringLiteral("L")).isNull());
    xml::Node list = top.selectFirst(QStringLiteral("R/L[@n='1']"));
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list.select(QStringLiteral("W")).size(), 2);
    EXPECT_EQ(list.child(1).attribute(QStringLiteral("a")), "y");
    // An index outside the children, on either side, gives a null node and no error.
    EXPECT_TRUE(list.child(2).isNull());
    EXPECT_TRUE(list.child(-1).isNull());
    // A valid expression that yields a number selects no nodes and gives an empty list; one that
    // cannot be parsed throws.
    EXPECT_TRUE(top.select(QStringLiteral("count(R)")).isEmpty());
    EXPECT_THROW(top.select(QStringLiteral("R[")), xml::Error);

    xml::Node row = list.child(0);
    row.setAttribute(QStringLiteral("b"), QStringLiteral("1"));
    EXPECT_EQ(row.attributeNames(), (QStringList{"a", "b"}));
    // An emptied value stays an attribute: read, selected and saved as "".
    row.setAttribute(QStringLiteral("b"), QString());
    EXPECT_TRUE(row.hasAttribute(QStringLiteral("b")));
    EXPECT_EQ(row.attribute(QStringLiteral("b")), QString());
    EXPECT_EQ(list.select(QStringLiteral("W[@b='']")).size(), 1);
    EXPECT_TRUE(document.save(false).contains("<W a=\"x\" b=\"\"/>"));
    // A copy keeps no dictionary of names and values; its values are set all the same.
    xml::Document copied = document.copy();
    xml::Node copiedRow = copied.node().selectFirst(QStringLiteral("R/L/W"));
    copiedRow.setAttribute(QStringLiteral("b"), QStringLiteral("2"));
    copiedRow.setAttribute(QStringLiteral("a"), QStringLiteral("z"));
    EXPECT_TRUE(copied.save(false).contains("<W a=\"z\" b=\"2\"/>"));
    // The change to the copy has not reached the original.
    EXPECT_EQ(row.attribute(QStringLiteral("a")), "x");
    row.removeAttribute(QStringLiteral("a"));
    EXPECT_FALSE(row.hasAttribute(QStringLiteral("a")));
    // The new element is returned and stands before the two W elements, so the list has three
    // children until the row is removed.
    EXPECT_EQ(list.prependElement(QStringLiteral("M")).parent(), list);
    EXPECT_EQ(list.firstChild().name(), "M");
    row.remove();
    // Removing clears the handle itself, and reading through it afterwards throws.
    EXPECT_TRUE(row.isNull());
    EXPECT_EQ(list.childCount(), 2);
    EXPECT_THROW(row.text(), xml::Error);
    // An XML name cannot begin with a digit.
    EXPECT_THROW(list.appendElement(QStringLiteral("1bad")), xml::Error);
    // A document has one root, so creating a second is refused.
    EXPECT_THROW(document.createDocumentElement(QStringLiteral("R")), xml::Error);
}
