/*
 * Loads small schemas and stylesheets held in strings and checks what the XML wrappers accept,
 * return and report. Each test keeps one Schema or Stylesheet object through several loads, so it
 * also shows what a later load does to the state left by an earlier one. Documents go in through
 * parsed(), and outcomes come back as a bool with an output buffer, a message or a ParseError. Use
 * before any load is the one case expected to throw.
 */
#include "platform/xml/schema.h"
#include "platform/xml/stylesheet.h"

#include "tests/support/sandbox.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A text that does not parse records a failure without stopping the test; the document is returned
// all the same.
xml::Document parsed(const QByteArray& text)
{
    xml::Document document;
    document.setPreserveWhiteSpace(true);
    EXPECT_TRUE(document.load(text, {}));
    return document;
}

// minOccurs keeps its default of 1, so LISTA needs at least one WIERSZ, and KWOTA must be present
// and read as a decimal.
const QByteArray ListSchema = R"X(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="LISTA">
    <xs:complexType><xs:sequence>
      <xs:element name="WIERSZ" maxOccurs="unbounded">
        <xs:complexType>
          <xs:attribute name="KWOTA" type="xs:decimal" use="required"/>
        </xs:complexType>
      </xs:element>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)X";

const QByteArray SumSheet = R"X(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:template match="/">Suma: <xsl:value-of select="sum(LISTA/WIERSZ/@KWOTA)"/></xsl:template>
</xsl:stylesheet>)X";

} // namespace

TEST(XmlSchema, ValidatesAndLocatesTheFirstFault)
{
    xml::Schema schema;
    EXPECT_THROW(schema.validate(parsed("<LISTA/>")), xml::Error);
    ASSERT_TRUE(schema.load(parsed(ListSchema)));
    EXPECT_TRUE(schema.validate(parsed("<LISTA><WIERSZ KWOTA=\"2500.5\"/></LISTA>")));

    xml::ParseError error;
    EXPECT_FALSE(schema.validate(
        parsed("<LISTA>\n<WIERSZ KWOTA=\"1\"/>\n<WIERSZ KWOTA=\"dużo\"/></LISTA>"), &error));
    EXPECT_NE(error.code, 0);
    EXPECT_EQ(error.line, 3);
    EXPECT_TRUE(error.reason.contains("KWOTA")) << error.reason.toStdString();
    EXPECT_FALSE(schema.validate(parsed("<INNA/>"), &error));
    EXPECT_FALSE(schema.validate(xml::Document(), &error));

    // xs:brak is not a type of the schema namespace. The failed load also drops the schema loaded
    // above, so the object counts as unloaded again.
    EXPECT_FALSE(schema.load(parsed("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                    "<xs:element name=\"A\" type=\"xs:brak\"/></xs:schema>"),
        &error));
    EXPECT_FALSE(schema.isLoaded());
    EXPECT_FALSE(error.reason.isEmpty());
    EXPECT_FALSE(schema.loadFile(QStringLiteral("/nonexistent/schema.xsd"), &error));
}

TEST(XmlStylesheet, TransformsAndReportsFaults)
{
    xml::Stylesheet sheet;
    EXPECT_THROW(sheet.transform(parsed("<a/>"), nullptr), xml::Error);
    ASSERT_TRUE(sheet.load(parsed(SumSheet)));
    QByteArray result;
    ASSERT_TRUE(sheet.transform(
        parsed("<LISTA><WIERSZ KWOTA=\"100\"/><WIERSZ KWOTA=\"2500.5\"/></LISTA>"), &result));
    // sum() adds 100 and 2500.5. The text output method writes no XML declaration, so the whole
    // result can be compared.
    EXPECT_EQ(result, "Suma: 2600.5");

    xml::ParseError error;
    // The select expression is unfinished XPath, which has to fail at load and not at the first
    // transform.
    EXPECT_FALSE(
        sheet.load(parsed("<xsl:stylesheet version=\"1.0\" "
                          "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template>"
                          "</xsl:stylesheet>"),
            &error));
    EXPECT_FALSE(sheet.isLoaded());
    EXPECT_FALSE(error.reason.isEmpty());

    ASSERT_TRUE(sheet.load(parsed(
        R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
             <xsl:template match="/"><xsl:message terminate="yes">przerwane</xsl:message></xsl:template>
           </xsl:stylesheet>)X")));
    QString message;
    EXPECT_FALSE(sheet.transform(parsed("<a/>"), &result, &message));
    EXPECT_TRUE(message.contains("przerwane")) << message.toStdString();
}

// A stylesheet may read local documents but never write a file, and reaches
// nothing over the network.
TEST(XmlStylesheet, SecurityPreferences)
{
    test::TempDir dir;
    const QString written = dir.file("zapis.txt");
    xml::Stylesheet sheet;
    ASSERT_TRUE(sheet.load(parsed(R"X(<xsl:stylesheet version="1.0"
        xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common"
        extension-element-prefixes="exsl">
      <xsl:template match="/"><exsl:document href=")X"
        + QUrl::fromLocalFile(written).toEncoded() + R"X(">x</exsl:document></xsl:template>
    </xsl:stylesheet>)X")));
    QByteArray result;
    EXPECT_FALSE(sheet.transform(parsed("<a/>"), &result));
    // The false result alone would not prove that nothing was written before the transform
    // stopped.
    EXPECT_FALSE(QFile::exists(written));

    const QString local = dir.file("dane.xml");
    {
        // The inner block destroys the QFile, which flushes and closes it before the stylesheet
        // reads it.
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<d>lokalny</d>");
    }
    // The URL lands inside a single-quoted XPath string, so it must not contain an apostrophe.
    const auto reading = [](const QByteArray& url) {
        return parsed(R"X(<xsl:stylesheet version="1.0"
            xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
          <xsl:output method="text"/>
          <xsl:template match="/"><xsl:value-of select="document(')X"
            + url + R"X(')/d"/></xsl:template>
        </xsl:stylesheet>)X");
    };
    ASSERT_TRUE(sheet.load(reading(QUrl::fromLocalFile(local).toEncoded())));
    ASSERT_TRUE(sheet.transform(parsed("<a/>"), &result));
    EXPECT_EQ(result, "lokalny");

    ASSERT_TRUE(sheet.load(reading("http://127.0.0.1:9/x.xml")));
    QString message;
    EXPECT_FALSE(sheet.transform(parsed("<a/>"), &result, &message));
    EXPECT_TRUE(message.contains("http://127.0.0.1:9/x.xml")) << message.toStdString();
}
