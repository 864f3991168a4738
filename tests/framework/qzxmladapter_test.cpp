/*
 * Checks datasets whose rows live in an XML document, and the validation and transformation steps
 * offered by the same adapter class. A dataset holds the fields and element names, the adapter
 * holds the document, and a post writes the row into it, so tests compare the serialized document
 * with expected text. A detail dataset finds its rows inside the master's current row. The
 * pipeline test uses a bare adapter and checks the log it leaves in a temporary folder.
 */
#include "common/qw/qzxmlvirtualdatasetadapter.h"

#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Joins a master and a detail dataset to one adapter. The smart pointer keeps the adapter alive,
// while the raw pointer reaches methods of the concrete class and must not be deleted. Declaration
// order matters: adapterRef is built from adapter, and listSource takes the address of lists.
struct Fixture {
    Fixture()
        : adapter(new TQzXMLVirtualDataSetAdapter)
        , adapterRef(static_cast<IQzVirtualDataSetAdapter*>(adapter))
    {
        lists.RootElementName = QStringLiteral("LISTY");
        lists.ElementName = QStringLiteral("LISTA");
        lists.addField(db::FieldDef::data(QStringLiteral("NUMER"), db::FieldType::String, 10));
        lists.addField(db::FieldDef::data(QStringLiteral("KWOTA"), db::FieldType::Money));
        lists.Adapter = adapterRef;
        items.RootElementName = QStringLiteral("POZYCJE");
        items.ElementName = QStringLiteral("POZYCJA");
        items.addField(db::FieldDef::data(QStringLiteral("OPIS"), db::FieldType::String, 20));
        items.Adapter = adapterRef;
        // Through this link the POZYCJE container is looked up in the current LISTA element
        // instead of at the top of the document.
        items.SetMasterSource(&listSource);
    }

    TQzXMLVirtualDataSetAdapter* adapter;
    QwPtr<IQzVirtualDataSetAdapter> adapterRef;
    TQwVirtualDataset lists{QStringLiteral("vdsListy")};
    db::DataSource listSource{&lists};
    TQwVirtualDataset items{QStringLiteral("vdsPozycje")};
};

// An empty amount leaves KWOTA unset, so the post writes an empty attribute. Amounts are given
// with a decimal comma, as in "2500,5".
void appendList(TQwVirtualDataset& lists, const QString& number, const QString& amount)
{
    lists.append();
    lists.fieldByName("NUMER").setAsString(number);
    if (!amount.isEmpty())
        lists.fieldByName("KWOTA").setAsString(amount);
    lists.post();
}

// Serializes the adapter's document in UTF-8, so Polish names can be compared with the literals of
// this source.
QByteArray plain(TQzXMLVirtualDataSetAdapter& adapter)
{
    return adapter.DataDoc().save(false, QStringLiteral("UTF-8"));
}

// EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
// that returns one. Empty lines are dropped, so the lists below need not mention them.
QStringList logLines(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Rows are elements of a container the first post creates; details live in
// their master's current row, and a new row always goes to the end.
TEST(QwVirtualDataset, ReadsAndWritesANestedTree)
{
    Fixture f;
    f.lists.open();
    f.items.open();
    // A count of -1 means that the container element does not exist yet, which differs from a
    // container with no rows; the dataset itself just reports that it is empty.
    EXPECT_EQ(f.adapter->GetRecordCount(f.lists), -1);
    EXPECT_TRUE(f.lists.isEmpty());
    EXPECT_TRUE(f.items.isEmpty()) << "no master row, no container";

    appendList(f.lists, "1/2024", "2500,5");
    appendList(f.lists, "2/2024", QString());
    // The cursor is on the second list after the two posts; going back makes the first one the
    // parent of the items added next.
    f.lists.first();
    for (const char* text : {"pierwsza", "druga"}) {
        f.items.append();
        f.items.fieldByName("OPIS").setAsString(QString::fromUtf8(text));
        f.items.post();
    }
    f.items.first();
    // Insert is called while the cursor is on "pierwsza", so the expected text proves that the
    // position is ignored: "wstawiona" comes third, and the cursor stays on it after the post.
    f.items.insert();
    f.items.fieldByName("OPIS").setAsString("wstawiona");
    f.items.post();
    EXPECT_EQ(plain(*f.adapter),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<LISTY><LISTA NUMER=\"1/2024\" KWOTA=\"2500,5\"><POZYCJE><POZYCJA OPIS=\"pierwsza\"/>"
        "<POZYCJA OPIS=\"druga\"/><POZYCJA OPIS=\"wstawiona\"/></POZYCJE></LISTA>"
        "<LISTA NUMER=\"2/2024\" KWOTA=\"\"/></LISTY>\n");
    EXPECT_EQ(f.items.fieldByName("OPIS").asString(), "wstawiona");

    // Moving the master is enough to switch the detail rows: the second list has no POZYCJE
    // element, so items becomes empty without being reopened.
    f.lists.next();
    EXPECT_TRUE(f.lists.fieldByName("KWOTA").isNull()) << "an empty number reads as null";
    EXPECT_TRUE(f.items.isEmpty());
    f.lists.prior();
    EXPECT_EQ(f.items.recordCount(), 3);
    // The rows are pierwsza, druga, wstawiona. Deleting record 2 removes druga, so wstawiona moves
    // up to number 2, where the search for "WSTAW" finds it by its beginning with case ignored.
    f.items.setRecNo(2);
    f.items.deleteRecord();
    EXPECT_EQ(f.items.recordCount(), 2);
    EXPECT_TRUE(f.items.locate("OPIS", QVariant("WSTAW"),
        db::LocateOptions(db::LocateOption::CaseInsensitive) | db::LocateOption::PartialKey));
    EXPECT_EQ(f.items.recNo(), 2);

    // A detail row is written inside the master's element, so its post is refused while the master
    // has an edit pending.
    f.lists.edit();
    f.items.append();
    f.items.fieldByName("OPIS").setAsString("x");
    // A try block is used instead of EXPECT_THROW because the message is checked too; ADD_FAILURE
    // is reached when the post goes through.
    try {
        f.items.post();
        ADD_FAILURE() << "posted under a master in edit";
    } catch (const db::DatabaseError& error) {
        EXPECT_EQ(error.message(),
            "\r\nMaster dataset in insert or edit mode. Post changes in master dataset.\r\n");
    }
    EXPECT_EQ(f.items.state(), db::DatasetState::Browse) << "the detail's insert is cancelled";
    f.lists.cancel();
    // The count is back to the two rows left by the deletion, so the refused row left no element
    // behind.
    EXPECT_EQ(f.items.recordCount(), 2);
}

TEST(QwVirtualDataset, AttributesAreOnlyTheFieldsElementsKeepOthers)
{
    Fixture f;
    // OBCY has no field in the dataset. In attribute mode the post rewrites the attributes from
    // the fields alone, so OBCY is gone afterwards and KWOTA appears.
    ASSERT_TRUE(f.adapter->DataDoc().load("<LISTY><LISTA NUMER=\"1\" OBCY=\"x\"/></LISTY>", {}));
    f.lists.open();
    f.lists.edit();
    f.lists.fieldByName("KWOTA").setAsFloat(7);
    f.lists.post();
    EXPECT_TRUE(plain(*f.adapter).contains("<LISTA NUMER=\"1\" KWOTA=\"7\"/>"));

    TQwVirtualDataset elements;
    elements.RootElementName = QStringLiteral("A");
    elements.ElementName = QStringLiteral("W");
    // With this switched off a field is a child element of the row. INNE has no field either, but
    // in this mode it survives the post.
    elements.SetStoreInAttributes(false);
    elements.addField(db::FieldDef::data(QStringLiteral("NAZWA"), db::FieldType::String, 20));
    elements.Adapter = f.adapterRef;
    // This is the same document the lists above were read from, so it is emptied and loaded again
    // before the second dataset opens on it.
    xml::Document& doc = f.adapter->DataDoc();
    doc.clear();
    ASSERT_TRUE(doc.load("<A><W><NAZWA>stara</NAZWA><INNE>z</INNE></W></A>", {}));
    elements.open();
    EXPECT_EQ(elements.fieldByName("NAZWA").asString(), "stara");
    elements.edit();
    // The value is plain text; the angle brackets and the ampersand must come out as entities, or
    // they would be read as markup.
    elements.fieldByName("NAZWA").setAsString("<nowa & lepsza>");
    elements.post();
    EXPECT_TRUE(plain(*f.adapter)
                    .contains("<W><NAZWA>&lt;nowa &amp; lepsza&gt;</NAZWA><INNE>z</INNE></W>"));
}

TEST(QwVirtualDataset, WhiteSpaceCountsAsRowsOnlyWhenPreserved)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("dane.xml"));
    {
        // The inner scope closes the file, which flushes the text to disk before the adapter reads
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<LISTY>\n  <LISTA NUMER=\"1\"/>\n  <LISTA NUMER=\"2\"/>\n</LISTY>");
    }
    Fixture f;
    f.adapterRef->LoadFromFile(file);
    EXPECT_EQ(f.adapter->GetRecordCount(f.lists), 2);
    // The document is loaded again after the switch. The three runs of white space, before,
    // between and after the two LISTA elements, then count as rows, and 3 + 2 gives 5. The dataset
    // need not be open for counting.
    f.adapter->SetPreserveWhiteSpace(true);
    f.adapterRef->LoadFromFile(file);
    EXPECT_EQ(f.adapter->GetRecordCount(f.lists), 5);
}

TEST(QwVirtualDataset, SaveToFileFailuresShowOneBoxAndAbort)
{
    test::TempDir dir;
    Fixture f;
    f.lists.open();
    appendList(f.lists, "1", "1");
    const QString target = dir.file(QStringLiteral("eksport.xml"));
    {
        // The target gets old content first, to show that the failed saves to other paths below
        // leave it untouched.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stary");
    }
    for (const QString& bad : {QString(), QStringLiteral("C:\\export.xml"),
             dir.file(QStringLiteral("brak/eksport.xml"))}) {
        SCOPED_TRACE(bad.toStdString());
        // The responder is created anew for each path, so the check for exactly one box does not
        // add up over the loop.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nie udał się zapis danych do pliku.\r\nMożliwe przyczyny "
                                    "niepowodzenia to:\r\n - podano nieprawidłową ścieżkę"));
        EXPECT_THROW(f.adapterRef->SaveToFile(bad, false, QString(), true), db::SilentAbort);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].caption, "Błąd");
        const QString& text = boxes.shown()[0].text;
        EXPECT_TRUE(text.contains("jest używany przez inną aplikację.")) << text.toStdString();
        // The file and the reason follow the causes the user may check.
        if (!bad.isEmpty()) {
            EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\nPlik: ") + bad))
                << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nPrzyczyna: "))) << text.toStdString();
        // With true as the second argument the same bad path returns normally; an exception here
        // would end the test as failed.
        f.adapterRef->SaveToFile(bad, true, QString(), true);
    }
    {
        test::MessageResponder boxes;
        // A text passed by the caller is shown in place of the standard list of causes.
        boxes.expect(QStringLiteral("Własny tekst"));
        EXPECT_THROW(
            f.adapterRef->SaveToFile(QString(), false, QStringLiteral("Własny tekst"), false),
            db::SilentAbort);
    }
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "stary");
    old.close();

    // Saving twice over the old file must replace its content: appending would leave two XML
    // declarations, and the count below would be 2.
    f.adapterRef->SaveToFile(target, false, QString(), false);
    f.adapterRef->SaveToFile(target, false, QString(), false);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes.count("<?xml"), 1);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>"));
}

TEST(QwVirtualDataset, MetadataDescribesTheFields)
{
    Fixture f;
    TQwVirtualDataset described;
    described.addField(db::FieldDef::data(QStringLiteral("NR"), db::FieldType::Integer));
    // Tag 1 is what turns WYMAGANE into "Tak"; the DATA field has no tag and gets "Nie".
    described.SetFieldTag(QStringLiteral("NR"), 1);
    // The description is set under "nr" but shows up for NR, so the field name is matched without
    // regard to case.
    described.SetFieldDescription(QStringLiteral("nr"), QStringLiteral("Numer listy"));
    described.RootElementName = QStringLiteral("LISTY");
    described.addField(db::FieldDef::data(QStringLiteral("DATA"), db::FieldType::Date));
    // Neither name of the dataset's own path is in this document: the description goes under
    // NAGLOWEK, in a METADANE element with a child named after RootElementName.
    ASSERT_TRUE(f.adapter->DataDoc().load("<EKSPORT><NAGLOWEK/></EKSPORT>", {}));
    auto* metadata = static_cast<IQzXMLVirtualDataSetAdapter*>(f.adapter);
    metadata->WriteMetadata(described, {});
    EXPECT_TRUE(
        plain(*f.adapter)
            .contains(
                "<NAGLOWEK><METADANE><LISTY>"
                "<POLE NAZWA=\"NR\" TYP=\"Integer\" SZEROKOŚĆ=\"0\" OPIS=\"Numer listy\" "
                "WYMAGANE=\"Tak\"/>"
                "<POLE NAZWA=\"DATA\" TYP=\"Date\" SZEROKOŚĆ=\"0\" OPIS=\"\" WYMAGANE=\"Nie\"/>"
                "</LISTY></METADANE></NAGLOWEK>"))
        << plain(*f.adapter).constData();
    // Deleting takes away the whole METADANE element and leaves the header that was there before.
    metadata->DeleteMetadata({});
    EXPECT_TRUE(plain(*f.adapter).contains("<NAGLOWEK/>"));
}

// The pipeline logs every step in the fixed lines and forgets its documents
// after a transformation.
TEST(QzXSLTransformable, StepsAndTheirLog)
{
    test::TempDir dir;
    // Writes a file and returns its full path. The local QFile closes when the lambda returns, so
    // the pipeline can read the text at once.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return dir.file(name);
    };
    const QString good = write("dane.xml", "<LISTA><W K=\"2\"/><W K=\"3\"/></LISTA>");
    // W is never closed, and the mismatch is met on the second line, which is the line the parse
    // error must report.
    const QString bad = write("zly.xml", "<LISTA>\n<W></LISTA>");
    const QString xsd
        = write("lista.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
      <xs:element name="LISTA"><xs:complexType><xs:sequence>
        <xs:element name="W" maxOccurs="unbounded"><xs:complexType>
          <xs:attribute name="K" type="xs:integer"/></xs:complexType></xs:element>
      </xs:sequence></xs:complexType></xs:element></xs:schema>)");
    const QString xsl = write("suma.xsl", R"X(<xsl:stylesheet version="1.0"
        xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:output method="text"/>
      <xsl:template match="/">SUMA=<xsl:value-of select="sum(LISTA/W/@K)"/></xsl:template>
    </xsl:stylesheet>)X");
    const QString log = dir.file("dziennik.txt");

    auto* adapter = new TQzXMLVirtualDataSetAdapter;
    // The smart pointer takes over the new adapter through its pipeline interface; no dataset
    // takes part in this test.
    const QwPtr<IQzXSLTransformable> pipe(static_cast<IQzXSLTransformable*>(adapter));
    EXPECT_EQ(pipe->GetTransformResultStream(), nullptr);
    EXPECT_EQ(pipe->GetParseError(), nullptr);
    ASSERT_TRUE(pipe->OpenLog(log));
    // No schema is loaded yet, so validation counts as passed and the log says why.
    EXPECT_TRUE(pipe->Validate());
    EXPECT_FALSE(pipe->LoadXMLFromFile(bad));
    ASSERT_NE(pipe->GetParseError(), nullptr);
    EXPECT_EQ(pipe->GetParseError()->line, 2);
    // A file that does not exist is logged with a line of its own, not as a parse error.
    EXPECT_FALSE(pipe->LoadXMLFromFile(dir.file("brak.xml")));
    ASSERT_TRUE(pipe->LoadXMLFromFile(good));
    ASSERT_TRUE(pipe->LoadXSDFromFile(xsd));
    EXPECT_TRUE(pipe->Validate());
    ASSERT_TRUE(pipe->LoadXSLFromFile(xsl));
    ASSERT_TRUE(pipe->Transform());
    QIODevice* result = pipe->GetTransformResultStream();
    ASSERT_NE(result, nullptr);
    // The stylesheet adds the K attributes of both W elements, 2 + 3.
    EXPECT_EQ(result->readAll(), "SUMA=5");
    QString message;
    EXPECT_FALSE(pipe->Transform(&message)) << "the stylesheet is forgotten after a run";
    // The result of the first run is kept even though the documents are forgotten and a second run
    // has just failed.
    EXPECT_TRUE(pipe->SaveTransformResultToFile(dir.file("wynik.txt")));

    const QStringList lines = logLines(log);
    // These are beginnings of lines, since some go on with text that varies. Lines not listed may
    // stand between them.
    const QStringList expected = {
        "[ DZIENNIK: ",
        "OPERACJA WALIDACJI XML v. XSD.",
        "Schemat XML (XSD) nie został określony.",
        "Dokument XML  nie zostanie sprawdzony wzgl. XSD (przjmuje się go za poprawny).",
        "OPERACJA ŁADOWANIA DOKUMENTU XML Z PLIKU (" + bad + ")",
        "Wystąpił błąd w czasie analizy dokumentu",
        "Błąd parsowania",
        "Url: " + bad,
        "Kod źródłowy (Source text): <W></LISTA>",
        "Linia (Line): 2; pozycja w linii (line position): ",
        "KONIEC ŁADOWANIA",
        "Plik " + dir.file("brak.xml") + " nie istnieje",
        "Dokument XML został załadowany bez błędów",
        "OPERACJA ŁADOWANIA DOKUMENTU XSD Z PLIKU (" + xsd + ")",
        "Schemat załadowany bez błędów",
        "Dokument XML jest poprawny względem zadanego XSD",
        "KONIEC WALIDACJI",
        "OPERACJA ŁADOWANIA TRANSFORMATY XSL(T) Z PLIKU (" + xsl + ")",
        "Transformata załdowana bez błędów",
        "OPERACJA PRZEKSZTAŁCANIA (zadanego dokumentu XML wg przekazanej transformaty XSL(T)).",
        "Przekształcenie wykonało się bez błędów.",
        "KONIEC PRZEKSZTAŁCANIA",
    };
    // The search resumes after the last match, so a line cannot match twice and a wrong order is
    // reported as missing. With a match at index 4, the next search starts at 5.
    qsizetype at = 0;
    for (const QString& line : expected) {
        const auto found = std::find_if(
            lines.begin() + at, lines.end(), [&](const QString& l) { return l.startsWith(line); });
        ASSERT_NE(found, lines.end()) << "missing in order: " << line.toStdString();
        at = found - lines.begin() + 1;
    }
    EXPECT_FALSE(lines.join('\n').contains("transformata XSL(T) nie została określona"))
        << "the log closed with the first transformation";
}

// Values go into the file as the exchange writes them (integers in decimal,
// dates "dd-mm-yyyy", a time only when not midnight, amounts with a comma and
// no grouping, True/False, null as empty) and read back as the same values.
TEST(QwVirtualDataset, ValueTextsRoundTrip)
{
    Fixture f;
    TQwVirtualDataset values(QStringLiteral("vdsWartosci"));
    values.RootElementName = QStringLiteral("WARTOSCI");
    values.ElementName = QStringLiteral("W");
    values.Adapter = f.adapterRef;
    // A case becomes one field of a single row. The fractions .5 and .25 are exact in binary, so
    // the amounts can be compared for equality. A midnight time is left out of the text and must
    // read back as midnight.
    const struct {
        const char* name;
        db::FieldType type;
        QVariant value;
        const char* text;
    } cases[] = {
        {"I", db::FieldType::Integer, -42, "-42"},
        {"D", db::FieldType::Date, QDate(2024, 2, 29), "29-02-2024"},
        {"T", db::FieldType::DateTime, QDateTime(QDate(2024, 3, 1), QTime(7, 5, 9)),
            "01-03-2024 07:05:09"},
        {"P", db::FieldType::DateTime, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), "01-03-2024"},
        {"M", db::FieldType::Money, 2500.5, "2500,5"},
        {"R", db::FieldType::Money, 1234567.25, "1234567,25"},
        {"F", db::FieldType::Float, 100.0, "100"},
        {"B", db::FieldType::Boolean, true, "True"},
        {"N", db::FieldType::Boolean, false, "False"},
        {"Z", db::FieldType::Integer, QVariant(), ""},
    };
    for (const auto& c : cases)
        values.addField(db::FieldDef::data(QString::fromLatin1(c.name), c.type));
    values.open();
    values.append();
    for (const auto& c : cases)
        values.fieldByName(QString::fromLatin1(c.name)).setValue(c.value);
    values.post();
    // The text is taken straight from the document, while closing and reopening makes the dataset
    // read its values again, so both directions are tested.
    const xml::Node row = f.adapter->DataDoc().node().selectFirst(QStringLiteral("WARTOSCI/W"));
    values.close();
    values.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row.attribute(QString::fromLatin1(c.name)), QString::fromLatin1(c.text));
        EXPECT_EQ(values.fieldByName(QString::fromLatin1(c.name)).value(), c.value);
    }
}
