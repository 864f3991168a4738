#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "platform/db/memorydataset.h"
#include "standins/platnik/keducheck.h"
#include "tests/fixture/driverrun.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/zus/keduschema.h"
#include "zus/kedu/keduexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The literals hold Polish letters in UTF-8, which a Latin-1 conversion would break.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A file that cannot be opened gives an empty array, so a missing file and an empty one look the
// same to the caller.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A firm in March 2018 with documents put in by column name.
class KeduExportTest : public ::testing::Test {
protected:
    // Members are built in this order: out takes its path from dir, so dir has to stay above it.
    test::SessionFirm firm{2018, 3, 0};
    FirmOptions options;
    QvFirmData payer;
    QTemporaryDir dir;
    QString out = dir.filePath(QStringLiteral("export.kdu"));

    // The DRA refuses a month whose year lacks its legal values.
    KeduExportTest() { test::makeYearValues(firm.session(), firm.dictionary(), 2018, 2018); }

    // The code always goes into the row, while year and month default to March 2018 only when the
    // caller gave none. The returned row number is what the tests use as a mark or as WhoParent.
    int add(const char* table, int code, QVariantMap values = {})
    {
        values.insert(QStringLiteral("TypDeklaracji"), code);
        if (!values.contains(QStringLiteral("Rok")))
            values.insert(QStringLiteral("Rok"), 2018);
        if (!values.contains(QStringLiteral("Miesiac")))
            values.insert(QStringLiteral("Miesiac"), 3);
        return int(
            test::insertRow(firm.session(), firm.firm(), QString::fromLatin1(table), values));
    }
    int insured(int code, const char* surname, QVariantMap values = {})
    {
        values.insert(QStringLiteral("NazwiskoUB"), u(surname));
        return add("f0020Y&D", code, values);
    }
    // The identifier is two digits of report number, two of month and four of year: "01032018" is
    // report 01 of March 2018. The export picks reports by it, not by the Miesiac column.
    int report(int code, const char* ident = "01032018")
    {
        return add("f0022Y&D", code, {{QStringLiteral("RaportIdent"), QLatin1String(ident)}});
    }
    // A person lies in the same table as its report and is tied to it by WhoParent alone, so the
    // report has to be inserted first.
    int person(int code, int parent, const char* surname)
    {
        return add("f0022Y&D", code,
            {{QStringLiteral("WhoParent"), parent}, {QStringLiteral("Nazwisko"), u(surname)}});
    }

    // Answers no to the DRA question, so a DRA gets into the file only in a test that replaces
    // confirmDra. Nothing is marked yet; each test fills in the choice itself.
    KeduExport exporter()
    {
        KeduExport e(firm.session(), payer, options, 2018, 3);
        e.confirmDra = [] { return false; };
        return e;
    }

    // "ZUA 1 OK: ..." lines of the stand-in's check; the file also validates.
    QStringList written()
    {
        // Uses EXPECT because ASSERT needs a function that returns void. A file that fails a check
        // therefore still gives its lines, and the caller's comparison is reported too.
        const QByteArray bytes = readFile(out);
        EXPECT_EQ(zustest::validateKedu(bytes), QString());
        const platnik::CheckedFile checked = platnik::checkKedu(bytes);
        EXPECT_TRUE(checked.ok()) << checked.lines().join(u'\n').toStdString();
        return checked.lines();
    }
};

} // namespace

// Goes through both kinds of filter: the marks, and the month of each document. Documents are
// numbered through the whole file, so the reports carry on at 4 after three insured ones.
TEST_F(KeduExportTest, MarkedDocumentsGoOutInTheOrderOfKinds)
{
    const int zua = insured(1, "Nowak");
    insured(1, "Nieoznaczony");
    // Marked like the others but dated February, so it must be missing from the file and from the
    // progress count.
    const int february = insured(1, "Luty", {{QStringLiteral("Miesiac"), 2}});
    const int zcna = insured(4, "Rodzic");
    // Members go with their ZCNA in table order, marked or not, whatever their month.
    for (const char* name : {"Syn", "Córka", "Żona"})
        insured(44, name, {{QStringLiteral("WhoParent"), zcna}, {QStringLiteral("Miesiac"), 1}});
    const int zza = insured(2, "Kowalska");
    const int zpa = add("f0021Y&D", 11);
    const int rca = report(21);
    person(61, rca, "Pierwszy");
    person(61, rca, "Drugi");
    // A report without persons is still written and counted, but it leaves an error in the log.
    const int empty = report(23);
    // Its Miesiac is 3 like the rest; only the 02 in the identifier keeps it out.
    const int otherMonth = report(21, "01022018");

    KeduExport e = exporter();
    e.choice.markedInsured = {zua, february, zcna, zza};
    e.choice.markedPayer = {zpa}; // the payer group is off by default
    e.choice.markedReports = {rca, empty, otherMonth};
    std::vector<std::pair<int, int>> steps;
    e.progress = [&](int position, int maximum) { steps.emplace_back(position, maximum); };
    e.run(out, QDate(2018, 4, 10));

    EXPECT_EQ(written(),
        QStringList({"ZUA 1 OK: NOWAK", "ZZA 2 OK: KOWALSKA", "ZCNA 3 OK: RODZIC",
            "RCA 4 OK: "
            "PIERWSZY, "
            "DRUGI",
            "RZA 5 OK"}));
    // One DOCRA block for each of the three family members. They add nothing to the document
    // count, which stays at 5.
    EXPECT_EQ(readFile(out).count("<DOCRA>"), 3);
    // The file is in ISO 8859-2, where the byte AF is Ż, so this looks for ŻONA.
    EXPECT_LT(readFile(out).indexOf("SYN"),
        readFile(out).indexOf("\xAF"
                              "ONA"));
    EXPECT_EQ(e.documents(), 5);
    EXPECT_EQ(e.log(),
        QStringList({u("Błąd w raporcie RZA. Brak wybranych pracowników w II części raportu RZA. "
                       "Import do Programu Płatnika nie będzie możliwy.")}));
    // Every insured document of the month visited, marked or not: 4 of them.
    ASSERT_EQ(steps.size(), 4u);
    // The four are Nowak, Nieoznaczony, Rodzic and Kowalska. The February document and the family
    // members are not among them.
    EXPECT_EQ(steps.back(), std::make_pair(4, 4));

    // The payer group on: the ZPA follows the insured ones. Kind boxes off: their documents stay.
    e.choice.payer = true;
    // Entry 0 is the ZUA box: Nowak drops out though still marked, and the numbering starts again
    // at 1 with the ZZA. Switching off the reports group below removes both the RCA and the RZA.
    e.choice.insuredKinds[0] = false;
    e.choice.reports = false;
    e.run(out, QDate(2018, 4, 10));
    EXPECT_EQ(written(), QStringList({"ZZA 1 OK: KOWALSKA", "ZCNA 2 OK: RODZIC", "ZPA 3 OK"}));
}

TEST_F(KeduExportTest, TheDraComesFirstOfTheReportsWhenTheUserSaysYes)
{
    const int rsa = report(24);
    person(64, rsa, "Chory");
    KeduExport e = exporter();
    e.choice.markedReports = {rsa};
    int asked = 0;
    // Always says yes and counts the calls, so the test can tell a single question from a repeated
    // one.
    e.confirmDra = [&] { return ++asked > 0; };
    e.run(out, QDate(2018, 4, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(written(), QStringList({"DRA 1 OK", "RSA 2 OK: CHORY"}));

    // The box off: not even asked.
    e.choice.reportKinds[4] = false;
    // In the choice, entry 4 is the DRA box and entry 3 the RSA box. The view switches hold these
    // two the other way round, as the end of the list test shows.
    e.run(out, QDate(2018, 4, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(written(), QStringList({"RSA 1 OK: CHORY"}));
}

// An empty choice is no error: run() returns normally, the file still validates, and the log tells
// the user that it has only a head and a foot.
TEST_F(KeduExportTest, NothingMarkedWritesTheHeadAndTheFoot)
{
    insured(1, "Nowak");
    KeduExport e = exporter();
    e.run(out, QDate(2018, 4, 10));
    EXPECT_EQ(written(), QStringList());
    EXPECT_EQ(e.documents(), 0);
    EXPECT_EQ(e.log(),
        QStringList(
            {u("Nie zaznaczono żadnego dokumentu: plik zawiera tylko nagłówek i stopkę.")}));
}

// Each case makes run() throw part of the way through. The same text has to be the last log entry,
// and the file already in place must keep its bytes.
TEST_F(KeduExportTest, ARefusedValueStopsTheExportAndNamesDocumentPersonAndField)
{
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stary plik");
    old.close();

    // arrange runs after the exporter is built and receives it, so a case can insert rows, set
    // marks or replace confirmDra.
    struct Case {
        const char* what;
        std::function<void(KeduExport&)> arrange;
        QStringList expected; // parts of the error text
    };
    const Case cases[] = {
        {"a character outside ISO 8859-2",
            [&](KeduExport& e) { e.choice.markedInsured = {insured(1, "Euro€")}; },
            {"ZUS ZUA", "pole 5", "U+20AC", u("osoba: Euro€")}},
        {"a negative amount of a person",
            [&](KeduExport& e) {
                const int rca = report(21);
                // The first person of the report has -5.0 in one amount, which the error quotes as
                // "-5,00" together with block DDORCA 1 and field 11.
                add("f0022Y&D", 61,
                    {{QStringLiteral("WhoParent"), rca}, {QStringLiteral("Nazwisko"), u("Ujemny")},
                        {QStringLiteral("SkladUbEmer"), -5.0}});
                e.choice.markedReports = {rca};
            },
            {"ZUS RCA", "DDORCA 1", "pole 11", "-5,00", "osoba: Ujemny"}},
        {"an owner without a rate set",
            [&](KeduExport& e) {
                e.confirmDra = [] { return true; };
                const qint64 owner = test::insertRow(firm.session(), firm.firm(),
                    QStringLiteral("Wlasc"), {{QStringLiteral("IdZus"), 999}});
                add("f0022Y&D", 61,
                    {{QStringLiteral("PersonType"), QStringLiteral("W")},
                        {QStringLiteral("PersonID"), owner}});
            },
            {u("Nieokreślona stopa procentowa składki FP ZUS dla własciciela."), "ZUS DRA"}},
        {"an accident rate that is not a number",
            [&](KeduExport& e) {
                e.confirmDra = [] { return true; };
                // The exporter exists by now, so this works only if the export reads the fixture's
                // options during run() and not a copy taken earlier.
                options.edtWypadkowe = QStringLiteral("abc");
            },
            {"abc", "ZUS DRA"}},
    };
    // All cases share one firm, so rows of earlier cases stay in the tables. A new exporter in
    // each round starts without their marks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeduExport e = exporter();
        c.arrange(e);
        try {
            e.run(out, QDate(2018, 4, 10));
            ADD_FAILURE() << "no error";
        } catch (const PlainError& error) {
            // Compares parts only, so the wording around the document, field and person may change
            // without breaking the test.
            for (const QString& part : c.expected)
                EXPECT_TRUE(error.message().contains(part)) << error.message().toStdString();
            EXPECT_EQ(e.log().last(), error.message());
        }
        EXPECT_EQ(readFile(out), QByteArray("stary plik"));
    }
}

TEST_F(KeduExportTest, AFolderThatCannotBeWrittenKeepsTheOldFile)
{
    // The folder "brak" is never created, so the file cannot be opened for writing.
    const QString bad = dir.filePath(QStringLiteral("brak/export.kdu"));
    KeduExport e = exporter();
    try {
        e.run(bad, QDate(2018, 4, 10));
        ADD_FAILURE() << "no error";
    } catch (const sys::Error& error) {
        // Only the beginning is compared, because the reason after the colon is left open here.
        EXPECT_TRUE(error.message().startsWith(u("Nie można zapisać pliku \"") + bad + u("\": ")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(bad));
}

// Calls the three row tests directly, without a firm or a database. Each row of the table belongs
// to one list at most, and with the switches off it belongs to none.
TEST(KeduExportLists, TheRulesOfTheThreeLists)
{
    db::MemoryDataset row;
    for (const char* name : {"TypDeklaracji", "WhoParent", "Rok", "Miesiac"})
        row.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Integer));
    row.addField(db::FieldDef::data(QStringLiteral("RaportIdent"), db::FieldType::String, 8));
    row.open();
    row.append();
    // Overwrites the one appended row in place. It is never posted, as the row tests read the
    // current values.
    const auto set = [&](int code, int parent, int month, const char* ident) {
        row.fieldByName(QStringLiteral("TypDeklaracji")).setValue(code);
        row.fieldByName(QStringLiteral("WhoParent")).setValue(parent);
        row.fieldByName(QStringLiteral("Rok")).setValue(2018);
        row.fieldByName(QStringLiteral("Miesiac")).setValue(month);
        row.fieldByName(QStringLiteral("RaportIdent")).setValue(QLatin1String(ident));
    };
    KeduKindSwitches all;
    all.insured.fill(true);
    all.payer.fill(true);
    all.reports.fill(true);
    // Left at its defaults, with which no row may be listed.
    KeduKindSwitches none;

    struct Case {
        int code, parent, month;
        const char* ident;
        bool insured, payer, report; // with every switch on, parent 7, March 2018
    };
    const Case cases[] = {
        {1, 0, 3, "", true, false, false},
        {1, 0, 2, "", false, false, false}, // another month
        {3, 0, 3, "", true, false, false}, // a ZIUA is listed
        {44, 7, 1, "", true, false, false}, // members: the parent only, any month
        {45, 8, 3, "", false, false, false},
        {12, 0, 3, "", false, true, false},
        {55, 7, 2, "", false, false, false}, // payer sub-rows keep the month test
        {56, 7, 3, "", false, true, false},
        {21, 0, 1, "01032018", false, false, true}, // reports test the identifier only
        {24, 0, 3, "01032005", false, false, false},
        {22, 0, 3, "0103201", false, false, true}, // 7 characters: not tested
        {30, 0, 3, "", false, false, true},
        {61, 7, 3, "", false, false, true},
        {65, 8, 3, "", false, false, false},
        {66, 7, 3, "", false, false, false},
    };
    // The arguments after the switches are the parent 7, then year and month. An identifier of 8
    // characters is compared by both: "01032005" has the right month, but 2005 is not 2018.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        set(c.code, c.parent, c.month, c.ident);
        EXPECT_EQ(KeduInsuredRowListed(row, all, 7, 2018, 3), c.insured);
        EXPECT_EQ(KeduPayerRowListed(row, all, 7, 2018, 3), c.payer);
        EXPECT_EQ(KeduReportRowListed(row, all, 7, true, 2018, 3), c.report);
        EXPECT_FALSE(KeduInsuredRowListed(row, none, 7, 2018, 3));
        EXPECT_FALSE(KeduPayerRowListed(row, none, 7, 2018, 3));
        EXPECT_FALSE(KeduReportRowListed(row, none, 7, true, 2018, 3));
    }
    // "Tylko obecny miesiąc" off: any identifier.
    set(24, 0, 3, "01032005");
    EXPECT_TRUE(KeduReportRowListed(row, all, 7, false, 2018, 3));

    // The view switches of the boxes: the DRA box is entry 3, RSA entry 4.
    KeduExportChoice choice;
    choice.reportKinds = {false, false, false, true, false};
    const KeduKindSwitches view = KeduViewSwitches(choice);
    // The choice has entry 3 on and entry 4 off, and the view shows the reverse: KeduViewSwitches
    // swaps these two entries.
    EXPECT_TRUE(view.reports[4]);
    EXPECT_FALSE(view.reports[3]);
    EXPECT_FALSE(view.insured[6]);
}

// The stand-in of the payer program reads what the export writes and
// points at a field line of the wrong width or a document it does not know.
TEST(PayerStandIn, CountsDocumentsInTheirPluralForm)
{
    // The form depends on the last two digits: 22 and 104 take "dokumenty" because they end in 2
    // and 4, but 12 and 112 end in 12 and take "dokumentów".
    const std::pair<int, const char*> cases[] = {{0, "0 dokumentów"}, {1, "1 dokument"},
        {2, "2 dokumenty"}, {4, "4 dokumenty"}, {5, "5 dokumentów"}, {11, "11 dokumentów"},
        {12, "12 dokumentów"}, {14, "14 dokumentów"}, {21, "21 dokumentów"}, {22, "22 dokumenty"},
        {104, "104 dokumenty"}, {112, "112 dokumentów"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(platnik::documentCount(count), u(text)) << count;
}

TEST_F(KeduExportTest, ThePayerStandInChecksTheFile)
{
    const int zua = insured(1, "Nowak");
    KeduExport e = exporter();
    e.choice.markedInsured = {zua};
    e.run(out, QDate(2018, 4, 10));
    const QByteArray good = readFile(out);

    QByteArray narrow = good;
    // The tag with its line end is 7 bytes long, so this is the first byte of the block's first
    // field line.
    const qsizetype dau = narrow.indexOf("<DAU>\r\n") + 7;
    narrow.remove(dau, 1); // the PESEL line one character short
    const platnik::CheckedFile bad = platnik::checkKedu(narrow);
    EXPECT_FALSE(bad.ok());
    ASSERT_EQ(bad.documents.size(), 1u);
    // A wrong width is reported on the document it was found in, while an unknown document below
    // makes the error of the whole file.
    EXPECT_TRUE(bad.documents[0].error.contains(u("blok DAU pole 1: szerokość 10 zamiast 11")))
        << bad.documents[0].error.toStdString();

    QByteArray unknown = good;
    // Replaces every occurrence, opening and closing tags alike, so the file stays well-formed and
    // only the name is unknown.
    unknown.replace("ZUSZUA", "ZUSXYZ");
    EXPECT_TRUE(platnik::checkKedu(unknown).error.contains(u("nieznany dokument")));

#ifdef PLATNIK_STANDIN
    const test::DriverRun ok
        = test::runDriver(QStringLiteral(PLATNIK_STANDIN), {QStringLiteral("--sprawdz"), out});
    EXPECT_EQ(ok.exitCode, 0) << ok.errors.toStdString();
    EXPECT_EQ(ok.lines, QStringList({"ZUA 1 OK: NOWAK"}));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(narrow);
    // Closed before the program starts, so that all bytes are on disk when it reads them.
    f.close();
    const test::DriverRun broken
        = test::runDriver(QStringLiteral(PLATNIK_STANDIN), {QStringLiteral("--sprawdz"), out});
    EXPECT_EQ(broken.exitCode, 1);
    ASSERT_EQ(broken.lines.size(), 1);
    EXPECT_TRUE(broken.lines[0].startsWith(u("ZUA 1 BŁĄD: "))) << broken.lines[0].toStdString();
#endif
}
