/*
 * Checks the catalogue of PDF declaration kinds: how a field list is parsed, which path, symbol
 * and version belong to a kind number, and when a list is read from disk again. Parsing is tested
 * on text held in memory. Tests that read by kind number first redirect the program folder, either
 * to a temporary directory or to the shipped lists. Refusals arrive as PlainError, and small
 * helpers reduce lists to names and errors to messages so that both compare as text.
 */
#include "declarations/pdfkit/qvpdfdeklaracji.h"

#include "common/msgbox.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Keeps the order of the list, so comparing the result checks the sequence of the fields as well
// as their presence.
QStringList namesOf(const DeclarationDataList& list)
{
    QStringList names;
    for (const TDeclarationDataRecord& record : list)
        names << record.Nazwa;
    return names;
}

// Writes `text` as the field list of `kind` below the program folder `root`.
void writeList(const QString& root, TDeklaracjaPdfKind kind, const QByteArray& text)
{
    // The folder of a kind starts and ends with a slash, for example
    // "/Deklaracje/PIT-11/PIT-11/2016-01-01/" for kind 9, so `root` must come without a trailing
    // one.
    const QString folder = root + GetDeclarationFolder(kind);
    // A failed ASSERT leaves only this helper; the test that called it runs on, with the failure
    // recorded.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("pola.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The PlainError text of reading the kind's list, or an empty text when it read.
QString refusal(TDeklaracjaPdfKind kind)
{
    // Any exception other than PlainError passes through and fails the test. An accepted list
    // gives an empty text, so a caller looking for a reason in it fails too.
    try {
        ReadDeclarationFieldList(kind);
    } catch (const PlainError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(PdfCatalogue, DeclarationFieldNames)
{
    // Ten fields go in and six come out in their original order. P0, Pieczec, X1 and the
    // lower-case refid are dropped without an error.
    const DeclarationDataList list = ParseDeclarationFieldList(R"(<pola>
            <pole Nazwa="P1" Typ="2"/><pole Nazwa="P6_1" Typ="1"/><pole Nazwa="PA1" Typ="2"/>
            <pole Nazwa="P_2" Typ="2"/><pole Nazwa="REFID" Typ="2"/><pole Nazwa="KOD_US" Typ="2"/>
            <pole Nazwa="P0" Typ="2"/><pole Nazwa="Pieczec" Typ="2"/><pole Nazwa="X1" Typ="2"/>
            <pole Nazwa="refid" Typ="2"/></pola>)",
        QStringLiteral("pola.xml"));
    EXPECT_EQ(namesOf(list), QStringList({"P1", "P6_1", "PA1", "P_2", "REFID", "KOD_US"}));
    EXPECT_TRUE(IsDeclarationFieldName(QStringLiteral("P100")));
    // A bare P is no field name, and the fixed names match only in their exact case: KOD_US
    // passes, Kod_US does not.
    EXPECT_FALSE(IsDeclarationFieldName(QStringLiteral("P")));
    EXPECT_FALSE(IsDeclarationFieldName(QStringLiteral("NR_REF")));
    EXPECT_FALSE(IsDeclarationFieldName(QStringLiteral("Kod_US")));
}

TEST(PdfCatalogue, AttributesInAnyCaseAndTheirTypes)
{
    // The seven fields use each type code from 0 to 6 once, in mixed order, so the checks below go
    // by position in the list and not by code. Attribute names and the True/False values are
    // spelled in varying case on purpose.
    const DeclarationDataList list = ParseDeclarationFieldList(R"(<?xml version="1.0"?>
        <pola>
          <pole nazwa="P29" TYP="3" rozmiar="8" FORMAT="#,##0.00" obslugaclick="True" readonly="False"/>
          <pole Nazwa="P17" Typ="5"/>
          <pole Nazwa="P86" Typ="6" ReadOnly="TRUE"/>
          <pole Nazwa="P33" Typ="0"/><pole Nazwa="P6_1" Typ="1"/><pole Nazwa="P5" Typ="2"/>
          <pole Nazwa="P40" Typ="4"/>
        </pola>)",
        QStringLiteral("pola.xml"));
    // Must stop the test on a wrong size, because the lines below index up to list[6].
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].Format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(list[0].Typ, DeclarationFieldType::Float);
    EXPECT_TRUE(list[0].ObslugaClick);
    EXPECT_FALSE(list[0].ReadOnly);
    // Parsing describes a field but gives it no value yet.
    EXPECT_FALSE(list[0].Wartosc.isValid());
    EXPECT_EQ(list[1].Typ, DeclarationFieldType::Date);
    EXPECT_EQ(list[2].Typ, DeclarationFieldType::Memo);
    EXPECT_TRUE(list[2].ReadOnly);
    EXPECT_EQ(list[3].Typ, DeclarationFieldType::Integer);
    EXPECT_EQ(list[4].Typ, DeclarationFieldType::Boolean);
    EXPECT_EQ(list[5].Typ, DeclarationFieldType::Text);
    EXPECT_EQ(list[6].Typ, DeclarationFieldType::Word);
}

TEST(PdfCatalogue, BadListsAreRefusedNamingTheFile)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // The reasons are fragments of the message, not whole texts. Type 7 is the first code past the
    // highest valid one, 6, and a missing or non-numeric type is refused with the same words as
    // one out of range. The last two entries declare entities in a DOCTYPE, one inline and one
    // pointing to an outside file, and neither may be accepted.
    const Case cases[] = {
        {R"(<pola><pole Nazwa="P1" Typ="7"/></pola>)", "nieznany typ \"7\""},
        {R"(<pola><pole Nazwa="P1" Typ="-1"/></pola>)", "nieznany typ"},
        {R"(<pola><pole Nazwa="P1"/></pola>)", "nieznany typ"},
        {R"(<pola><pole Nazwa="P1" Typ="x"/></pola>)", "nieznany typ"},
        {R"(<pola><pole Nazwa="P1" Typ="1" ReadOnly="tak"/></pola>)", "True lub False"},
        {R"(<pola><pole Nazwa="P1" Typ="2">)", "wiersz"},
        {"", "nie jest poprawnym XML"},
        {R"(<pozycje><pole Nazwa="P1" Typ="2"/></pozycje>)", "brak elementu \"pola\""},
        {R"(<!DOCTYPE pola [<!ENTITY x "P1">]><pola><pole Nazwa="&x;" Typ="2"/></pola>)", "DTD"},
        {R"(<!DOCTYPE pola [<!ENTITY x SYSTEM "file:///etc/passwd">]><pola><pole Nazwa="&x;" Typ="2"/></pola>)",
            "wiersz 1"},
    };
    for (const Case& c : cases) {
        try {
            // The text to parse is the first argument; the path serves to name the source, and the
            // message has to quote it in full.
            ParseDeclarationFieldList(QByteArray(c.text), QStringLiteral("/x/Deklaracje/pola.xml"));
            // Reached only when nothing was thrown, so a list accepted by mistake does not pass
            // silently.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PlainError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"/x/Deklaracje/pola.xml\"")))
                << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
    // A field the rule leaves out is not checked either.
    EXPECT_TRUE(ParseDeclarationFieldList(
        R"(<pola><pole Nazwa="X1" Typ="9"/></pola>)", QStringLiteral("pola.xml"))
                    .empty());
}

TEST(PdfCatalogue, FoldersOfTheKinds)
{
    const test::TempDir dir;
    // The program folder ends in "/bin" but the expected paths start beside it: the install root
    // is the folder with that part cut off.
    const ProgramFolderOverride program(dir.path() + QStringLiteral("/bin"));
    EXPECT_EQ(GetFieldListFileName(27),
        dir.path() + QStringLiteral("/Deklaracje/PIT-11/PIT-11/2018-01-01_01/pola.xml"));
    EXPECT_EQ(GetFormFileName(20),
        dir.path() + QStringLiteral("/Deklaracje/PIT-11/PIT-11/2018-01-01/okno.dat"));
    EXPECT_EQ(GetDeclarationFolder(9), QStringLiteral("/Deklaracje/PIT-11/PIT-11/2016-01-01/"));
    EXPECT_EQ(GetPdfKindSymbol(25), QStringLiteral("PIT-8AR"));
    // Numbers without a PDF kind give an empty symbol instead of an error, both below the known
    // kinds (0 and 1) and above them (28).
    EXPECT_EQ(GetPdfKindSymbol(0), QString());
    EXPECT_EQ(GetPdfKindSymbol(1), QString());
    EXPECT_EQ(GetPdfKindSymbol(28), QString());
    // Kind and version are separate numberings: kind 27 has version 25.
    EXPECT_EQ(GetPdfKindWersja(27), 25);
}

TEST(PdfCatalogue, InstallRootOfTheProgramFolder)
{
    // Backslashes become slashes first, then the path is cut at "/bin" in any case. "D:\Prog\bin"
    // turns into "D:/Prog/bin" and ends as "D:/Prog"; a path without "/bin" only has its slashes
    // changed.
    const struct {
        const char* program;
        const char* root;
    } cases[] = {
        {"D:\\Prog\\bin", "D:/Prog"}, {"C:\\X\\BIN", "C:/X"}, {"C:\\X", "C:/X"},
        {"/opt/zentara/Bin/", "/opt/zentara"}, {"/opt/zentara", "/opt/zentara"},
        {"/opt/binarne/zentara", "/opt"}, // the rule looks for "/BIN" anywhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallRootOf(QString::fromUtf8(c.program)), QString::fromUtf8(c.root))
            << c.program;
}

TEST(PdfCatalogue, FindPdfKind)
{
    // Symbol and version select the kind together: version 7 is kind 21 for PIT-4R but 19 for
    // PIT-8AR. The result is 0 when nothing matches, as with "pit-11", since the symbol is
    // compared with regard to case.
    EXPECT_EQ(FindPdfKind(QStringLiteral("PIT-11"), 24), 20);
    EXPECT_EQ(FindPdfKind(QStringLiteral("PIT-11"), 26), 0);
    EXPECT_EQ(FindPdfKind(QStringLiteral("PIT-4R"), 7), 21);
    EXPECT_EQ(FindPdfKind(QStringLiteral("PIT-8AR"), 7), 19);
    EXPECT_EQ(FindPdfKind(QStringLiteral("pit-11"), 25), 0);
    EXPECT_EQ(FindPdfKind(QString(), 0), 0);
}

TEST(PdfCatalogue, AListIsReadOncePerKindAndFileTime)
{
    const test::TempDir dir;
    const ProgramFolderOverride program(dir.path());
    writeList(dir.path(), 27, R"(<pola><pole Nazwa="P1" Typ="2"/></pola>)");
    // The counter may already have moved in earlier tests of the same process, so only its growth
    // is checked.
    const int before = DeclarationFieldListReads();
    EXPECT_EQ(namesOf(ReadDeclarationFieldList(27)), QStringList{"P1"});
    EXPECT_EQ(namesOf(ReadDeclarationFieldList(27)), QStringList{"P1"});
    // Two calls but one read: the second was answered from the list kept in memory.
    EXPECT_EQ(DeclarationFieldListReads(), before + 1);

    writeList(
        dir.path(), 27, R"(<pola><pole Nazwa="P1" Typ="2"/><pole Nazwa="P4" Typ="0"/></pola>)");
    QFile file(GetFieldListFileName(27));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The rewrite can follow the first one so closely that the file time does not change. Moving
    // it five seconds on makes sure that the list counts as changed.
    ASSERT_TRUE(file.setFileTime(
        QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(namesOf(ReadDeclarationFieldList(27)), (QStringList{"P1", "P4"}));
    EXPECT_EQ(DeclarationFieldListReads(), before + 2);

    // Kind 20 has no file in the temporary folder yet; the next step writes one with an unknown
    // type.
    EXPECT_TRUE(refusal(20).contains(QStringLiteral("plik nie istnieje")));
    writeList(dir.path(), 20, R"(<pola><pole Nazwa="P1" Typ="8"/></pola>)");
    EXPECT_TRUE(refusal(20).contains(QStringLiteral("2018-01-01/pola.xml")));

    // A list far larger than any form's is refused before it is read.
    QFile big(GetFieldListFileName(20));
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    // Gives the file its size without writing content: 100 * 1024 * 1024 = 104857600 bytes,
    // against a limit of 4194304, which is 4 MiB.
    ASSERT_TRUE(big.resize(100 * 1024 * 1024));
    big.close();
    const int reads = DeclarationFieldListReads();
    EXPECT_TRUE(refusal(20).contains(
        QStringLiteral("plik ma 104857600 bajtów, a lista pól może mieć najwyżej 4194304")));
    // An unchanged counter shows that the size alone was enough for the refusal.
    EXPECT_EQ(DeclarationFieldListReads(), reads);
}

TEST(PdfCatalogue, NewDescriptorAndFieldPrefix)
{
    TQvPdfDeklaracji descriptor;
    EXPECT_EQ(descriptor.Kind, 0);
    EXPECT_EQ(descriptor.DocumentId, 0);
    EXPECT_EQ(descriptor.Source, nullptr);
    EXPECT_TRUE(descriptor.FieldPrefix.isEmpty() && descriptor.ClickFields.isEmpty()
        && descriptor.ReadOnlyFields.isEmpty());
    EXPECT_EQ(descriptor.DataFieldName(QStringLiteral("P29")), QStringLiteral("P29"));
    descriptor.FieldPrefix = QStringLiteral("Z_");
    // The prefix replaces the leading P and is not put before it: P29 becomes Z_29, not Z_P29. An
    // empty prefix leaves the name as it is.
    EXPECT_EQ(descriptor.DataFieldName(QStringLiteral("P29")), QStringLiteral("Z_29"));
}

// The shipped lists, frozen: their order numbers the stored value rows, so a
// change here breaks every declaration already saved.
TEST(PdfCatalogue, ShippedListsKeepTheirOrder)
{
    const ProgramFolderOverride program(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    // P7_2 stands before P7_1 here, unlike in kind 27 below; the order is part of what is checked.
    QStringList kind20{
        "P1", "P4", "P5", "P6_1", "P6_2", "P7_2", "P7_1", "P8", "P9", "P10_1", "P10_2"};
    for (int n = 11; n <= 27; ++n)
        kind20 << QStringLiteral("P%1").arg(n);
    for (int n = 1; n <= 4; ++n)
        kind20 << QStringLiteral("P28_%1").arg(n);
    for (int n = 29; n <= 75; ++n)
        kind20 << QStringLiteral("P%1").arg(n);
    kind20 << "P76_1"
           << "P76_2"
           << "P77"
           << "P78"
           << "KOD_US";
    // 11 names, then 17 (P11 to P27), 4 (P28_1 to P28_4), 47 (P29 to P75) and 5 make 84. P29
    // therefore sits at 11 + 17 + 4 = 32, and P76_1 at 32 + 47 = 79.
    ASSERT_EQ(kind20.size(), 84);
    EXPECT_EQ(kind20.indexOf("P29"), 32);
    EXPECT_EQ(kind20.indexOf("P76_1"), 79);
    EXPECT_EQ(namesOf(ReadDeclarationFieldList(20)), kind20);
    EXPECT_EQ(namesOf(ReadDeclarationFieldList(9)), kind20);

    // Kind 27 shares the first five names, swaps the two P7 fields, then takes 25 names from index
    // 7 on: P8 to P10_2, P11 to P27 and P28_1 to P28_4. From P29 on it is built separately,
    // because its plain numbers run up to P84.
    QStringList kind27 = kind20.mid(0, 5);
    kind27 << "P7_1"
           << "P7_2" << kind20.mid(7, 4 + 17 + 4);
    for (int n = 29; n <= 84; ++n)
        kind27 << QStringLiteral("P%1").arg(n);
    kind27 << "P85_1"
           << "P85_2"
           << "P86"
           << "KOD_US";
    EXPECT_EQ(namesOf(ReadDeclarationFieldList(27)), kind27);

    // The types the conversions and the calculation rely on.
    const DeclarationDataList list = ReadDeclarationFieldList(20);
    const auto typeOf = [&](const char* name) {
        for (const TDeclarationDataRecord& r : list)
            if (r.Nazwa == QLatin1String(name))
                return r.Typ;
        // An absent field fails the test here; the Text returned after it only satisfies the
        // return type.
        ADD_FAILURE() << name;
        return DeclarationFieldType::Text;
    };
    EXPECT_EQ(typeOf("P4"), DeclarationFieldType::Integer);
    EXPECT_EQ(typeOf("P6_1"), DeclarationFieldType::Boolean);
    EXPECT_EQ(typeOf("P17"), DeclarationFieldType::Date);
    EXPECT_EQ(typeOf("P29"), DeclarationFieldType::Float);
    EXPECT_EQ(typeOf("P33"), DeclarationFieldType::Integer);
    EXPECT_EQ(typeOf("KOD_US"), DeclarationFieldType::Text);
}
