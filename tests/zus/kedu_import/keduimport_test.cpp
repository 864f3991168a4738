/*
 * Runs the KEDU import end to end against a test firm's database and checks the rows, states and
 * log lines it leaves. ZUA documents are written to files, AddFiles lists them, RunAnalysis copies
 * their persons and addresses to interface tables, ChooseToImport settles duplicates, and
 * TransferToEmployees turns the marked rows into employees in f0003Y&D. The tests share the data
 * module's datasets with the import, so moving a cursor changes which import, file or person the
 * next call works on. Analysis and transfer write to one common log.
 */
#include "zus/kedu_import/keduimport.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/engine.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "tests/fixture/driverrun.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/support/sandbox.h"
#include "tests/zus/kedufiles.h"

#include <QFile>
#include <QScopedValueRollback>
#include <functional>
#include <gtest/gtest.h>

namespace {

using zustest::ZuaPerson;

// Literals with Polish letters must be decoded as UTF-8: "Ł" takes two bytes, which fromLatin1
// would turn into two wrong characters. The plain ASCII literals may go through Latin-1.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Leaves the payer's NIP and REGON at the defaults of ZuaPerson, which agree with the numbers the
// fixture starts its import with. A test that needs a foreign payer sets payerNip or payerRegon
// itself, otherwise the document is accepted.
ZuaPerson person(const char* pesel, const char* surname, const char* nip = "")
{
    ZuaPerson p;
    p.pesel = QString::fromLatin1(pesel);
    p.nip = QString::fromLatin1(nip);
    p.surname = u(surname);
    p.firstName = QStringLiteral("Jan");
    return p;
}

// The person with an identity card, birth and insurance dates, sex and the
// address of a woman born on 2 January 1980.
ZuaPerson withCard(ZuaPerson p)
{
    p.documentKind = QStringLiteral("1");
    p.documentNumber = QStringLiteral("ABC123456");
    p.sex = QStringLiteral("K");
    p.birth = QDate(1980, 1, 2);
    p.insuredFrom = QDate(2018, 3, 1);
    // Five digits without a dash, the form FormatPostCode turns into 00-950 when the employee is
    // made.
    p.postCode = QStringLiteral("00950");
    p.town = u("Łódź");
    p.letterBox = QStringLiteral("12345");
    return p;
}

// A firm with the import's data module, the transformations in the program
// folder and an import of type 1 started by "Jan [JAN]" for NIP 1234567890,
// REGON 123456789.
class KeduImportTest : public ::testing::Test {
protected:
    test::GlobalsSnapshot globals;
    test::SessionFirm firm{2018, 3, 0};
    test::TempDir dir;
    // Declared before the import, which is built on *dm: members are destroyed in reverse order,
    // so the import goes first and does not outlive the data module it works through.
    std::unique_ptr<TImportKEDUDm> dm;
    std::unique_ptr<TKeduImport> import;
    QStringList log;

    KeduImportTest()
    {
        // The program folder becomes the temporary directory, and the transformations are put
        // there. A test can therefore delete one, as the missing-transformation test does with
        // KEDU2ZUA.xsl, and affect only its own run.
        ModuleBinPath = dir.path();
        InstallKeduTransformations(dir.path());
        dm = std::make_unique<TImportKEDUDm>();
        import = std::make_unique<TKeduImport>(*dm);
        import->onAnalysisLog = [this](const QString& line) { log << line;
    };
    import->onTransferLog = [this](const QString& line) { log << line;
};
import->StartImport(
    QStringLiteral("Jan [JAN]"), QStringLiteral("1234567890"), QStringLiteral("123456789"));
// The type is written straight into the import row that StartImport left current. The document
// dictionary is keyed by the same number: the DRA test adds its transformation under IMPORT_ID 1
// to reach this import.
dm->tblKEDUImports.edit();
dm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).setAsInteger(1);
dm->tblKEDUImports.post();
import->SetImportStage(2);
} // namespace

QString file(const char* name, const std::vector<kedu::KeduRecord>& documents)
{
    const QString path = dir.file(QString::fromLatin1(name));
    zustest::writeKeduFile(path, documents);
    return path;
}

void analyse(const QStringList& files)
{
    EXPECT_TRUE(import->AddFiles(files).isEmpty());
    import->RunAnalysis();
}

// Column values of the import's persons by LINIA_ID.
QStringList column(const char* name)
{
    // The import writes rows behind this cursor, hence the refresh. The loop leaves the cursor at
    // the end of the persons, so a test that wants to act on a certain row, for example with
    // ChooseToImport, has to locate it after calling this.
    QStringList values;
    db::TableDataset& persons = dm->tblKEDUImportEmplys;
    persons.refresh();
    for (persons.first(); !persons.eof(); persons.next())
        values << persons.fieldByName(QString::fromLatin1(name)).asString();
    return values;
}

QStringList fileStates()
{
    QStringList states;
    db::TableDataset& files = dm->tblKEDUImportFiles;
    files.refresh();
    for (files.first(); !files.eof(); files.next())
        states << files.fieldByName(QStringLiteral("FILE_STATS_ID")).asString();
    return states;
}

QVariant employee(const char* column, const QString& pesel)
{
    // A column name cannot be a bound parameter, so it is put into the SQL text, while the PESEL
    // is bound. A NULL column and a missing employee both give an invalid QVariant; a test that
    // expects an empty column should also read a filled one of the same person, to prove that the
    // row exists.
    return firm.session().scalar(
        QStringLiteral("SELECT %1 FROM \"f0003Y&D\" WHERE Pesel = :p").arg(QLatin1String(column)),
        {{QStringLiteral("p"), pesel}}, firm.firm());
}

int employees()
{
    return firm.session()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0003Y&D\""), {}, firm.firm())
        .toInt();
}

// The rows of a firm table as text, a line per row in the order written,
// without the columns in skipped (identifiers that differ between imports).
QString tableRows(const QString& table, const QStringList& skipped)
{
    // The column names come from the table itself, so a column added later takes part in the
    // comparison without a change here. They arrive as one text joined by line feeds, because
    // scalar() returns a single value.
    QStringList columns;
    const QStringList all = firm.session()
                                .scalar(QStringLiteral("SELECT group_concat(name, char(10)) FROM "
                                                       "pragma_table_info(:t)"),
                                    {{QStringLiteral("t"), table}}, firm.firm())
                                .toString()
                                .split(u'\n');
    // quote() keeps NULL, '' and numbers apart and, above all, turns NULL into the text NULL.
    // Without it one NULL would make the whole || chain NULL, and group_concat would drop that row
    // silently. A row of 1, NULL and 'x' becomes 1|NULL|'x'.
    for (const QString& column : all)
        if (!skipped.contains(column))
            columns << QStringLiteral("quote(\"%1\")").arg(column);
    return firm.session()
        .scalar(QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r FROM "
                               "\"%2\" ORDER BY rowid)")
                    .arg(columns.join(QStringLiteral(" || '|' || ")), table),
            {}, firm.firm())
        .toString();
}
}
;

} // namespace

TEST_F(KeduImportTest, StageCodesFollowTheHighestBit)
{
    // The bits fill up from the lowest and the highest one picks the code: 7 = 4 + 2 + 1 gives
    // 030. Above 63 there are two different ends: 127 = 64 + 63 gives 071, and 191 = 128 + 63,
    // without the bit 64, gives 070.
    const std::pair<quint8, const char*> codes[] = {{1, "010"}, {3, "020"}, {7, "030"}, {15, "040"},
        {31, "050"}, {63, "060"}, {127, "071"}, {191, "070"}, {0, ""}};
    for (const auto& [bits, code] : codes) {
        EXPECT_EQ(TKeduImport::StageStatusCode(bits), QLatin1String(code));
        // The way back must restore the lower bits too, so 030 gives 7 and not 4. Stages is
        // cleared first, or bits left by the previous pair could pass for the result. Zero has an
        // empty code and is checked in one direction only.
        if (bits) {
            import->Stages = 0;
            import->StageFromStatus(QLatin1String(code));
            EXPECT_EQ(import->Stages, bits) << code;
        }
    }
    import->Stages = 5;
    import->StageFromStatus(QStringLiteral("099"));
    EXPECT_EQ(import->Stages, 5) << "an unknown code changes nothing";
    // ImportStatus reads the code stored in the import row, still 020 from the fixture's
    // SetImportStage(2). It does not follow Stages: the highest bit of 5 is 4, which would give
    // 030.
    EXPECT_EQ(import->ImportStatus(), "020");
    import->BrowseOnly = true;
    import->SetImportStage(8);
    EXPECT_EQ(import->ImportStatus(), "020") << "browsing writes nothing";
}

TEST_F(KeduImportTest, DisplayTextsAndTheRuleOfTheRowToImport)
{
    db::Field& status = dm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_STATUS"));
    EXPECT_EQ(status.displayText(), u("[020] Wybrany typ importu"));
    // With its dictionary row gone the status falls back to the bare code, so the text is looked
    // up when it is displayed and not kept with the import.
    firm.session().execSql(
        QStringLiteral("DELETE FROM \"DICT_KEDU_IMPORT_STATS\" WHERE STATUS = '020'"), {},
        firm.firm());
    EXPECT_EQ(status.displayText(), "020");

    // The test writes nothing at this path. AddFiles can still fill the row: the name and the
    // folder, with its closing slash, are split from the path, and the document kind starts as
    // ZUA.
    const QString path = dir.file(QStringLiteral("a.kdu"));
    import->AddFiles({path});
    db::TableDataset& files = dm->tblKEDUImportFiles;
    EXPECT_EQ(files.fieldByName(QStringLiteral("FILE")).asString(), "a.kdu");
    EXPECT_EQ(files.fieldByName(QStringLiteral("PATH")).asString(), dir.path() + u'/');
    EXPECT_EQ(files.fieldByName(QStringLiteral("KEDU_DOC")).asString(), "ZUA");
    // A file state missing from the dictionary keeps its brackets, [XX], unlike the import status
    // above, which falls back to the code alone.
    for (const auto& [state, shown] :
        {std::pair<const char*, const char*>{"ZT", "[ZT] Załadowany i przetransformowany "},
            {"XX", "[XX]"}}) {
        files.edit();
        files.fieldByName(QStringLiteral("FILE_STATS_ID")).setAsString(QLatin1String(state));
        files.post();
        EXPECT_EQ(files.fieldByName(QStringLiteral("FILE_STATS_ID")).displayText(), u(shown));
    }

    // REF_LINIA_ID: the row's own line only when it represents both its groups
    // and neither identifier is in the register.
    const struct {
        int refPesel;
        int refNip;
        const char* jest;
        int expected;
    } rows[] = {{5, 5, "", 5}, {5, 5, "NIP", 0}, {5, 5, "PESEL;", 0}, {3, 5, "", 0}, {5, 4, "", 0}};
    db::TableDataset& persons = dm->tblKEDUImportEmplys_Analisis;
    persons.append();
    persons.fieldByName(QStringLiteral("IMPORT_ID")).setAsInteger(import->ImportId());
    persons.fieldByName(QStringLiteral("LINIA_ID")).setAsInteger(5);
    persons.post();
    for (const auto& r : rows) {
        persons.edit();
        persons.fieldByName(QStringLiteral("REF_PESEL")).setAsInteger(r.refPesel);
        persons.fieldByName(QStringLiteral("REF_NIP")).setAsInteger(r.refNip);
        persons.fieldByName(QStringLiteral("JEST_W_QUVO")).setAsString(QLatin1String(r.jest));
        persons.post();
        EXPECT_EQ(persons.fieldByName(QStringLiteral("REF_LINIA_ID")).asInteger(), r.expected)
            << r.refPesel << " " << r.refNip << " " << r.jest;
    }
}

TEST_F(KeduImportTest, AnotherImportMovesTheFilePersonAndAddressCursors)
{
    analyse({file("a.kdu", {zustest::zuaRecord(person("80010212347", "Nowak"))})});
    // The identifier is taken before the second import starts, because StartImport makes its own
    // new row current in the shared data module.
    const int first = import->ImportId();
    TKeduImport second(*dm);
    second.StartImport(QStringLiteral("Jan [JAN]"), QStringLiteral("1234567890"), {});
    EXPECT_TRUE(dm->tblKEDUImportFiles.isEmpty());
    EXPECT_TRUE(dm->tblKEDUImportEmplys.isEmpty());
    EXPECT_TRUE(dm->tblKEDYImportEmplysAddresses.isEmpty());
    // Moving the cursor of the imports is enough to bring back the file, the person and the
    // addresses of the first one. The single person has three address rows although the test gave
    // no address, so empty addresses are stored as well.
    ASSERT_TRUE(dm->tblKEDUImports.locate(QStringLiteral("IMPORT_ID"), first));
    EXPECT_EQ(dm->tblKEDUImportFiles.recordCount(), 1);
    EXPECT_EQ(dm->tblKEDUImportEmplys.recordCount(), 1);
    EXPECT_EQ(dm->tblKEDYImportEmplysAddresses.recordCount(), 3);
}

// The payer of each document is checked against the import's NIP and REGON;
// only documents that agree bring their person.
TEST_F(KeduImportTest, DocumentsOfAnotherPayerAreSkipped)
{
    // The two numbers are judged separately and their faults joined with "; ". An empty number
    // counts as a wrong one. The order of this table matters: the loop over the reader's documents
    // below compares each SPR with the entry at the same position.
    const struct {
        const char* nip;
        const char* regon;
        const char* spr;
    } payers[] = {
        {"1234567890", "123456789", ""},
        {"1111111111", "123456789", "ZŁY NIP"},
        {"1111111111", "111111111", "ZŁY NIP; ZŁY REGON"},
        {"", "", "ZŁY NIP; ZŁY REGON"},
    };
    std::vector<kedu::KeduRecord> docs;
    for (const auto& p : payers) {
        ZuaPerson insured = person("80010212347", "Nowak");
        insured.payerNip = QLatin1String(p.nip);
        insured.payerRegon = QLatin1String(p.regon);
        docs.push_back(zustest::zuaRecord(insured));
    }
    analyse({file("a.kdu", docs)});
    // The four documents carry the same person, yet one row arises. Rows of one person are not
    // merged by the analysis, so the other three were left out because of their payer. The log
    // says so three times, and the file still ends as ZT: foreign documents do not make it a
    // failed one.
    EXPECT_EQ(column("LINIA_ID"), QStringList{"1"});
    ASSERT_EQ(import->Readers.size(), 1u);
    EXPECT_EQ(import->Readers[0].entry, "ZUA=a.kdu");
    TQwVirtualDataset& read = import->Readers[0].reader->KEDUDOC;
    int i = 0;
    for (read.first(); !read.eof(); read.next())
        EXPECT_EQ(read.fieldByName(QStringLiteral("SPR")).asString(), u(payers[i++].spr));
    EXPECT_TRUE(log.contains(u("NIP nie jest zgodny")));
    EXPECT_TRUE(log.contains(u("REGON nie jest zgodny")));
    EXPECT_EQ(log.count(u("Dane zostaną pominięte")), 3);
    EXPECT_EQ(fileStates(), QStringList{"ZT"});
    // Spaces around the payer's number are ignored in the comparison.
    EXPECT_EQ(import->VerifyPayer({QStringLiteral(" 1234567890 "), QStringLiteral("123456789")}),
        PayerCheck::Agrees);
}

TEST_F(KeduImportTest, FirmNipWithDashesIsComparedAsDigits)
{
    dm->tblKEDUImports.edit();
    // remove() takes the dashes out before the value is stored, so the column holds 1234567890 and
    // VerifyPayer compares digits with digits.
    dm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_COMPANY_NIP"))
        .setAsString(QStringLiteral("123-456-78-90").remove(u'-'));
    dm->tblKEDUImports.post();
    EXPECT_EQ(import->VerifyPayer({QStringLiteral("1234567890"), QStringLiteral("123456789")}),
        PayerCheck::Agrees);
}

// Three documents of one PESEL in two files: the first is to be imported, the
// choice moves the mark; a shared NIP needs the choice by NIP as well.
TEST_F(KeduImportTest, RowsOfOnePersonAreGroupedAndTheChoiceMovesTheMark)
{
    analyse({file("a.kdu",
                 {zustest::zuaRecord(person("80010212347", "Nowak", "5555555555")),
                     zustest::zuaRecord(person("80010212347", "Nowak", "5555555555"))}),
        file("b.kdu", {zustest::zuaRecord(person("80010212347", "Nowak", "5555555555"))})});
    // Line numbers run on across the files: 1 and 2 come from a.kdu, 3 from b.kdu. The first line
    // leads the group, and so it alone has its own number in REF_LINIA_ID.
    EXPECT_EQ(column("REF_PESEL"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(column("REF_LINIA_ID"), (QStringList{"1", "0", "0"}));
    EXPECT_EQ(column("IMPORT_DOC"), (QStringList{"ZUA=a.kdu", "ZUA=a.kdu", "ZUA=b.kdu"}));

    ASSERT_TRUE(dm->tblKEDUImportEmplys.locate(QStringLiteral("LINIA_ID"), 3));
    EXPECT_EQ(import->ChooseToImport(TKeduImport::TGroupBy::Pesel), TKeduImport::TChoice::Chosen);
    EXPECT_EQ(column("REF_PESEL"), (QStringList{"3", "3", "3"}));
    EXPECT_EQ(column("REF_LINIA_ID"), (QStringList{"0", "0", "0"})) << "still not its NIP group's";
    ASSERT_TRUE(dm->tblKEDUImportEmplys.locate(QStringLiteral("LINIA_ID"), 3));
    EXPECT_EQ(import->ChooseToImport(TKeduImport::TGroupBy::Nip), TKeduImport::TChoice::Chosen);
    EXPECT_EQ(column("REF_LINIA_ID"), (QStringList{"0", "0", "3"}));
    EXPECT_EQ(
        import->ChooseToImport(TKeduImport::TGroupBy::Pesel), TKeduImport::TChoice::AlreadyChosen);

    import->SetPersonView(1);
    // View 1 leaves the one row to be imported, view 3 shows the three rows again. The counts
    // "all" and "toImport" describe the import whatever the view, while "shown" and
    // "shownToImport" follow it.
    const TKeduImport::Counts counts = import->RecountPersons();
    EXPECT_EQ(counts.all, 3);
    EXPECT_EQ(counts.toImport, 1);
    EXPECT_EQ(counts.shown, 1);
    EXPECT_EQ(counts.shownToImport, 1);
    import->SetPersonView(3);
    EXPECT_EQ(import->RecountPersons().shown, 3);
}

TEST_F(KeduImportTest, PersonsInTheRegisterAndWithoutIdentifiers)
{
    // The register holds this PESEL before the analysis, which is when JEST_W_QUVO is filled.
    test::insertRow(firm.session(), firm.firm(), QStringLiteral("f0003Y&D"),
        {{QStringLiteral("Pesel"), QStringLiteral("80010212347")},
            {QStringLiteral("Nazwisko"), QStringLiteral("Obecny")}});
    analyse({file("a.kdu",
        {zustest::zuaRecord(person("80010212347", "Obecny")),
            zustest::zuaRecord(person("80010212347", "Obecny")),
            zustest::zuaRecord(person("", "Bezimienny")),
            zustest::zuaRecord(person("", "Bezimienny"))})});
    EXPECT_EQ(column("JEST_W_QUVO"), (QStringList{"PESEL;", "PESEL;", "", ""}));
    EXPECT_EQ(column("REF_LINIA_ID"), (QStringList{"0", "0", "3", "4"}));
    ASSERT_TRUE(dm->tblKEDUImportEmplys.locate(QStringLiteral("LINIA_ID"), 2));
    EXPECT_EQ(
        import->ChooseToImport(TKeduImport::TGroupBy::Pesel), TKeduImport::TChoice::InRegister);

    import->TransferToEmployees();
    // One employee was there before and two nameless-by-number persons are added, which agrees
    // with the 2 in the log.
    EXPECT_EQ(employees(), 3);
    EXPECT_EQ(import->ImportStatus(), "071");
    EXPECT_TRUE(log.contains(u("Liczba zaimportowanych pracowników: 2")));
}

// The employee made from a person row: identity card only for kind 1, the
// postal code formatted only when it is five digits. A person row that an
// earlier version stored unchecked is checked again and skipped.
TEST_F(KeduImportTest, TransferFillsTheEmployeeCard)
{
    ZuaPerson card = withCard(person("80010212347", "Kowalska-Wiśniewska"));
    card.educationCode = QStringLiteral("05");
    ZuaPerson passport = person("81010212344", "Nowak");
    passport.documentKind = QStringLiteral("2");
    passport.documentNumber = QStringLiteral("XY1234567");
    passport.sex = QStringLiteral("M");
    passport.postCode = QStringLiteral("0095");
    ZuaPerson stored = person("00000000000", "Dawny");
    analyse({file("a.kdu",
        {zustest::zuaRecord(card), zustest::zuaRecord(passport), zustest::zuaRecord(stored)})});
    // A date that is no date, as an unchecked analysis stored it.
    firm.session().execSql(QStringLiteral("UPDATE \"KEDU_IMPORT_EMPLYS\" SET DATA_OD_OBOW_UBEZP = "
                                          "'31022018' WHERE LINIA_ID = 3"),
        {}, firm.firm());

    import->TransferToEmployees();
    const QString a = QStringLiteral("80010212347");
    const QString b = QStringLiteral("81010212344");
    EXPECT_EQ(employees(), 2);
    EXPECT_EQ(employee("DowodOsobisty", a).toString(), "ABC123456");
    // The passport holder's row exists, as other columns of it are read below, so the invalid
    // value means an empty identity card column and not a missing employee.
    EXPECT_FALSE(employee("DowodOsobisty", b).isValid());
    EXPECT_EQ(employee("Nazwisko", a).toString(), u("KOWALSKA-WIŚNIEWSKA"));
    EXPECT_EQ(employee("KodPocztowy", a).toString(), "00-950");
    EXPECT_EQ(employee("KodPocztowy", b).toString(), "0095");
    EXPECT_EQ(employee("Miejscowosc", a).toString(), u("ŁÓDŹ"));
    EXPECT_FALSE(employee("ZamieszKodPocztowy", a).isValid()) << "an empty code stays empty";
    EXPECT_EQ(employee("KorensSkrytkaPocz", a).toString(), "12345");
    EXPECT_EQ(employee("DataUrodzenia", a).toString(), "1980-01-02");
    EXPECT_EQ(employee("DataZatrudnienia", a).toString(), "2018-03-01");
    EXPECT_FALSE(employee("DataZatrudnienia", b).isValid());
    EXPECT_FALSE(employee("DataUrodzenia", b).isValid());
    EXPECT_EQ(employee("Plec", a).toInt(), 0);
    EXPECT_EQ(employee("Plec", b).toInt(), 1);
    EXPECT_EQ(employee("Wyksztalcenie", a).toInt(), 5);
    EXPECT_EQ(employee("Etat", a).toInt(), 1);
    const QStringList marks = column("STATSSTR");
    // The transfer leaves a trace in each person row: the new employee's Id as text in STATSSTR
    // and as a bare value in ZAIMPORTOWANY, or the reason for skipping in STATSSTR.
    EXPECT_EQ(marks[0], QStringLiteral("ID QUVO [%1]").arg(employee("Id", a).toInt()));
    EXPECT_EQ(column("ZAIMPORTOWANY")[1], employee("Id", b).toString());
    const QString skipped
        = u("Rekord pominięty [niepoprawna data objęcia ubezpieczeniem „31022018”]");
    EXPECT_EQ(marks[2], skipped);
    EXPECT_TRUE(log.contains(skipped));
    EXPECT_TRUE(log.contains(u("W kartotece pracowników zostały dodane nowe osoby.")));

    import->TransferToEmployees();
    // A second call must add nobody, or repeating the transfer would double the two employees.
    EXPECT_EQ(employees(), 2) << "the transfer runs once";
}

// A person whose identifier is invalid or whose data cannot be or do not fit
// their columns never reaches the person rows, let alone the register; the
// log names each with its reasons, and the others of the file go on.
TEST_F(KeduImportTest, PersonsThatDoNotFitAreRefusedWithTheirReasons)
{
    // The long surname cannot be given to the document writer, whose field is of fixed width. A
    // placeholder is written instead and exchanged in the finished bytes further down.
    const QString longSurname(5000, QLatin1Char('A'));
    struct Case {
        const char* what;
        ZuaPerson person;
        QString reason;
    };
    // Takes the person by value and returns the altered copy, so that each case can be written as
    // one expression inside the table.
    const auto with = [](ZuaPerson p, const std::function<void(ZuaPerson&)>& change) {
        change(p);
        return p;
    };
    // The check digit of 80010212345 should be 7: the digits weighted 1, 3, 7, 9, 1, 3, 7, 9, 1, 3
    // add up to 63, and 10 - 3 = 7. The town "Miejscowosc Bardzo Dluga" has 24 characters against
    // the 20 the card holds. The birth date does not have to agree with the PESEL, so the dates
    // here fail by themselves.
    const std::vector<Case> cases{
        {"letters in the PESEL", person("8001ABCDEF1", "Litera"),
            u("- PESEL „8001ABCDEF1” nie jest numerem z 11 cyfr z poprawną cyfrą kontrolną")},
        {"wrong check digit", person("80010212345", "Kontrolna"),
            u("- PESEL „80010212345” nie jest numerem z 11 cyfr z poprawną cyfrą kontrolną")},
        // The file's fixed field keeps 31 characters of it; the card holds 30.
        {"5 000-character surname", person("81010212344", "ZASTEPCZE"),
            u("- pole NAZWISKO za długie (długość 31, dopuszczalna 30)")},
        {"impossible birth date",
            with(
                person("00000000017", "Data"), [](ZuaPerson& p) { p.birth = QDate(1911, 11, 11); }),
            u("- niemożliwa data urodzenia „31021990”")},
        {"birth in the future",
            with(person("00000000024", "Przyszly"),
                [](ZuaPerson& p) { p.birth = sys::today().addDays(1); }),
            u("- niemożliwa data urodzenia „%1”")
                .arg(sys::today().addDays(1).toString(QStringLiteral("ddMMyyyy")))},
        {"town longer than the card's",
            with(person("00000000031", "Miasto"),
                [](ZuaPerson& p) { p.town = QStringLiteral("Miejscowosc Bardzo Dluga"); }),
            u("- adres M: pole MIEJSCOWOSC za długie (długość 24, dopuszczalna 20)")},
    };
    std::vector<kedu::KeduRecord> docs;
    for (const Case& c : cases)
        docs.push_back(zustest::zuaRecord(c.person));
    docs.push_back(zustest::zuaRecord(person("80010212347", "Dobry")));
    const QString path = file("a.kdu", docs);
    QFile kdu(path);
    ASSERT_TRUE(kdu.open(QIODevice::ReadOnly));
    QByteArray bytes = kdu.readAll();
    kdu.close();
    // QDate cannot hold 31 February, so a valid date stands in the document first: 11 November
    // 1911 is written as 11111911 and exchanged for 31021990. Both have eight digits, so the field
    // keeps its length.
    bytes.replace("ZASTEPCZE", longSurname.toLatin1()).replace("11111911", "31021990");
    zustest::writeBytes(path, bytes);

    analyse({path});
    // The good person comes last in the file, after six refusals, which shows that a refusal does
    // not end the reading.
    EXPECT_EQ(column("PESEL"), QStringList{"80010212347"});
    for (const Case& c : cases)
        EXPECT_TRUE(log.contains(c.reason)) << c.what << "\n" << log.join('\n').toStdString();
    // The log names the person by the 31 characters that were read from the file, not by the 5000
    // written to it.
    EXPECT_TRUE(log.contains(
        u("Osoba odrzucona (PESEL 81010212344, nazwisko %1):").arg(longSurname.left(31))));
    import->TransferToEmployees();
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(employee("Nazwisko", QStringLiteral("80010212347")).toString(), "DOBRY");
}

// A file whose copying fails at its second document leaves no person of it
// behind; the log names the file, the document and the reason. The file is
// offered again: once the cause is gone, the next analysis copies it.
TEST_F(KeduImportTest, AFileThatFailsMidwayLeavesNoPersonOfIt)
{
    {
        const auto connection = db::engine::openSqlite(db::databasePath(firm.firm()));
        connection->exec(QStringLiteral(
            "CREATE TRIGGER awaria BEFORE INSERT ON \"KEDU_IMPORT_EMPLYS_ADDRESSES\" WHEN "
            "NEW.LINE_ID = 2 BEGIN SELECT RAISE(ABORT, 'awaria zapisu'); END"));
    }
    analyse({file("a.kdu",
        {zustest::zuaRecord(person("80010212347", "Pierwszy")),
            zustest::zuaRecord(person("81010212344", "Drugi"))})});
    EXPECT_TRUE(column("PESEL").isEmpty());
    EXPECT_EQ(firm.session()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"KEDU_IMPORT_EMPLYS_ADDRESSES\""),
                      {}, firm.firm())
                  .toInt(),
        0);
    const QStringList failure = log.filter(u("Błąd w pliku a.kdu, dokument "));
    ASSERT_EQ(failure.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(failure[0].contains(QStringLiteral("awaria zapisu"))) << failure[0].toStdString();
    EXPECT_TRUE(log.contains(u("Z tego pliku nie przeniesiono żadnej osoby.")));
    // The counter goes back together with the rows. Otherwise the repeated analysis would number
    // the persons from a later line than 1.
    EXPECT_EQ(import->LineCounter, 0);
    // State I, and not ZB, keeps the file open for another attempt: the fault lay in writing, not
    // in the file. The reader is dropped as well.
    EXPECT_EQ(fileStates(), QStringList{"I"});
    EXPECT_TRUE(import->Readers.empty());

    {
        const auto connection = db::engine::openSqlite(db::databasePath(firm.firm()));
        connection->exec(QStringLiteral("DROP TRIGGER awaria"));
    }
    log.clear();
    import->RunAnalysis();
    EXPECT_FALSE(log.contains(u("Pominięty; ozn. ZT"))) << log.join('\n').toStdString();
    EXPECT_EQ(column("PESEL"), (QStringList{"80010212347", "81010212344"}));
    EXPECT_EQ(fileStates(), QStringList{"ZT"});
}

// A file read in batches of documents gives the rows, the log and the
// employees the whole file read at once gives: documents of another payer,
// refused persons, one person twice and a report between the registrations.
TEST_F(KeduImportTest, BatchesImportWhatTheWholeFileImports)
{
    ZuaPerson otherPayer = person("81010212344", "Obcy");
    otherPayer.payerNip = QStringLiteral("1111111111");
    const ZuaPerson full = withCard(person("85010212342", "Kowalska"));
    const QString path = file("a.kdu",
        {zustest::zuaRecord(person("80010212347", "Nowak", "5555555555")),
            zustest::zuaRecord(otherPayer), zustest::zuaRecord(person("80010212345", "Zly")),
            zustest::rcaRecord({u("Raport")}), zustest::zuaRecord(full),
            zustest::zuaRecord(person("80010212347", "Nowak", "5555555555")),
            zustest::zuaRecord(person("90010212346", "Wiśniewski"))});
    // These columns carry the number of the import or of an employee and would differ between two
    // equal runs.
    const QStringList personIds{
        QStringLiteral("IMPORT_ID"), QStringLiteral("ZAIMPORTOWANY"), QStringLiteral("STATSSTR")};
    struct Result {
        QStringList log;
        QString persons;
        QString addresses;
        QString employees;
    };
    const auto run = [&](TKeduImport& work, int perBatch, bool whole) {
        log.clear();
        work.DocumentsPerBatch = perBatch;
        work.ShowTransformResult = whole;
        EXPECT_TRUE(work.AddFiles({path}).isEmpty());
        work.RunAnalysis();
        // The log is copied before the transfer, so the comparison covers the lines of the
        // analysis. The person and address rows are also taken at this point, the employees after
        // the transfer.
        Result result{log, tableRows(QStringLiteral("KEDU_IMPORT_EMPLYS"), personIds), {}, {}};
        result.addresses = tableRows(
            QStringLiteral("KEDU_IMPORT_EMPLYS_ADDRESSES"), {QStringLiteral("IMPORT_ID")});
        work.TransferToEmployees();
        result.employees = tableRows(QStringLiteral("f0003Y&D"), {QStringLiteral("Id")});
        EXPECT_EQ(fileStates(), QStringList{"ZT"});
        return result;
    };
    // ShowTransformResult outweighs the batch size: with 2 documents per batch the reader still
    // holds all 6, as needed to show them.
    const Result whole = run(*import, 2, true);
    EXPECT_EQ(column("LINIA_ID"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(employees(), 3);
    EXPECT_TRUE(whole.log.contains(u("Liczba dokumentów ZUA: 6 ")));
    EXPECT_TRUE(whole.log.contains(u("Dokument 6")));
    const auto marks = [](TQwYdCustomKEDU& reader) {
        QStringList texts;
        for (reader.KEDUDOC.first(); !reader.KEDUDOC.eof(); reader.KEDUDOC.next())
            texts << reader.KEDUDOC.fieldByName(QStringLiteral("DOCNO")).asString() + u' '
                    + reader.KEDUDOC.fieldByName(QStringLiteral("SPR")).asString();
        return texts;
    };
    const QStringList wholeMarks = marks(*import->Readers[0].reader);
    EXPECT_EQ(wholeMarks.size(), 6) << "the whole file to be shown";
    EXPECT_EQ(wholeMarks[1], u("2 ZŁY NIP"));

    // The register has to be empty for the second run, or its persons would be found there and not
    // imported. The interface tables are emptied because tableRows reads the whole table,
    // whichever import a row belongs to.
    firm.session().execSql(QStringLiteral("DELETE FROM \"f0003Y&D\""), {}, firm.firm());
    firm.session().execSql(
        QStringLiteral("DELETE FROM \"KEDU_IMPORT_EMPLYS_ADDRESSES\""), {}, firm.firm());
    firm.session().execSql(QStringLiteral("DELETE FROM \"KEDU_IMPORT_EMPLYS\""), {}, firm.firm());
    TKeduImport batched(*dm);
    batched.onAnalysisLog = [this](const QString& line) { log << line; };
    batched.onTransferLog = [this](const QString& line) { log << line; };
    batched.StartImport(
        QStringLiteral("Jan [JAN]"), QStringLiteral("1234567890"), QStringLiteral("123456789"));
    dm->tblKEDUImports.edit();
    dm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).setAsInteger(1);
    dm->tblKEDUImports.post();
    const Result inBatches = run(batched, 2, false);
    EXPECT_EQ(inBatches.log.join(u'\n').toStdString(), whole.log.join(u'\n').toStdString());
    EXPECT_EQ(inBatches.persons, whole.persons);
    EXPECT_EQ(inBatches.addresses, whole.addresses);
    EXPECT_EQ(inBatches.employees, whole.employees);
    TQwYdCustomKEDU& last = *batched.Readers[0].reader;
    // Six documents in batches of two are read as 1-2, 3-4 and 5-6, and the reader keeps only the
    // last pair.
    EXPECT_EQ(last.KEDUDOC.recordCount(), 2) << "the last batch alone";
    EXPECT_FALSE(last.HoldsWholeFile());
    // Shown after all, the file is read whole again with the marks of its copying.
    batched.LoadWholeFile(last);
    EXPECT_TRUE(last.HoldsWholeFile());
    EXPECT_EQ(marks(last).join(u'\n').toStdString(), wholeMarks.join(u'\n').toStdString());
    EXPECT_EQ(last.Root.fieldByName(QStringLiteral("USER")).asString().trimmed(), "Jan [JAN]");
}

// An empty file is called empty, not what the parser says of it, and each
// file analysed is named.
TEST_F(KeduImportTest, AnEmptyFileIsCalledEmptyInTheLog)
{
    const QString empty = dir.file(QStringLiteral("pusty.kdu"));
    zustest::writeBytes(empty, QByteArray());
    analyse({empty});
    EXPECT_TRUE(log.contains(u("Analizowany plik: ") + empty)) << log.join('\n').toStdString();
    const QStringList told = log.filter(u("Plik jest pusty: nie zawiera dokumentu XML."));
    // One message per file listed. Since two zeros would agree as well, the list is also checked
    // not to be empty below.
    EXPECT_EQ(told.size(), fileStates().size()) << log.join('\n').toStdString();
    for (const QString& line : told)
        EXPECT_EQ(line, u("Plik jest pusty: nie zawiera dokumentu XML.")) << "no place in no byte";
    EXPECT_FALSE(told.isEmpty());
    for (const QString& state : fileStates())
        EXPECT_EQ(state, u("ZB"));
}

// A document that is no XML in the middle of a file refuses the whole file
// before anything is written; a failure to write in a later batch takes back
// what the earlier batches wrote.
TEST_F(KeduImportTest, AFileFailingAfterItsFirstBatchLeavesNothing)
{
    std::vector<kedu::KeduRecord> docs;
    for (const char* pesel : {"80010212347", "81010212344", "85010212342", "90010212346"})
        docs.push_back(zustest::zuaRecord(person(pesel, "Osoba")));
    const QString path = file("a.kdu", docs);
    QFile kdu(path);
    ASSERT_TRUE(kdu.open(QIODevice::ReadOnly));
    QByteArray bytes = kdu.readAll();
    kdu.close();
    const QString broken = dir.file(QStringLiteral("zly.kdu"));
    // The search for the end tag starts at the third person's PESEL, so it is this document's tag
    // that gets spoiled. With one document per batch two sound batches come before it, and still
    // no transfer may begin.
    const qsizetype third = bytes.indexOf("</DAU>", bytes.indexOf("85010212342"));
    ASSERT_GT(third, 0);
    const QByteArray brokenBytes = QByteArray(bytes).replace(third, 6, "</DAUX>");
    zustest::writeBytes(broken, brokenBytes);
    import->DocumentsPerBatch = 1;
    analyse({broken});
    EXPECT_EQ(fileStates(), QStringList{"ZB"});
    // The place is the file's own, its line ends counted: where the parser
    // stopped, right after the end tag that does not match.
    const qsizetype after = third + qsizetype(sizeof "</DAUX>") - 1;
    // "after" is the first byte behind the wrong tag; sizeof counts the closing zero of the
    // literal, hence the - 1. The line is the number of line feeds before that byte plus one, the
    // character its distance from the line start plus one. On a first line lastIndexOf gives -1
    // and the start becomes 0.
    const qsizetype lineStart = brokenBytes.lastIndexOf('\n', after - 1) + 1;
    EXPECT_EQ(log.filter(u("Plik nie jest poprawnym dokumentem XML. Miejsce błędu w pliku: "
                           "wiersz %1, znak %2.")
                             .arg(brokenBytes.left(after).count('\n') + 1)
                             .arg(after - lineStart + 1))
                  .size(),
        1)
        << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains(u("Transfer dokumentów ZUA do tabel interfejsowych")));
    EXPECT_TRUE(import->Readers.empty());

    {
        const auto connection = db::engine::openSqlite(db::databasePath(firm.firm()));
        connection->exec(QStringLiteral(
            "CREATE TRIGGER awaria BEFORE INSERT ON \"KEDU_IMPORT_EMPLYS_ADDRESSES\" WHEN "
            "NEW.LINE_ID = 3 BEGIN SELECT RAISE(ABORT, 'awaria zapisu'); END"));
    }
    log.clear();
    analyse({path});
    // The broken file is still on the import's list in state ZB, and the second one, which failed
    // while being written, stays at I.
    EXPECT_EQ(fileStates(), (QStringList{"ZB", "I"}));
    EXPECT_TRUE(log.contains(u("Dane przekopiowane do tabel interfejsowych")))
        << "the first batches were copied";
    EXPECT_EQ(log.filter(u("Błąd w pliku a.kdu, dokument 3: ")).size(), 1)
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(u("Z tego pliku nie przeniesiono żadnej osoby.")));
    EXPECT_TRUE(column("PESEL").isEmpty());
    EXPECT_EQ(firm.session()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"KEDU_IMPORT_EMPLYS_ADDRESSES\""),
                      {}, firm.firm())
                  .toInt(),
        0);
    EXPECT_EQ(import->LineCounter, 0);
}

TEST_F(KeduImportTest, DatesAndPostCodes)
{
    // Only eight digits that form a real day give a date: 31 February, seven digits, letters and
    // empty text do not. value_or turns a missing result into a null QDate, so one comparison
    // serves both kinds of case.
    const std::pair<const char*, QDate> dates[] = {{"01032018", QDate(2018, 3, 1)},
        {"31022018", QDate()}, {"", QDate()}, {"0103201", QDate()}, {"ab032018", QDate()}};
    for (const auto& [text, date] : dates)
        EXPECT_EQ(TKeduImport::ParseKeduDate(QLatin1String(text)).value_or(QDate()), date) << text;
    // The dash is added to exactly five digits. "00-95" also has five characters, but one is no
    // digit, so it stays as it is, and so do shorter and empty codes.
    const std::pair<const char*, const char*> codes[]
        = {{"00950", "00-950"}, {"", ""}, {"0095", "0095"}, {"00-95", "00-95"}, {"0095A", "0095A"}};
    for (const auto& [code, shown] : codes)
        EXPECT_EQ(TKeduImport::FormatPostCode(QLatin1String(code)), QLatin1String(shown));
    // Both places are replaced and the text between them is kept: "/x" + "/a/" + "/x" gives
    // "/x/a//x", with the double slash left in.
    EXPECT_EQ(TKeduImport::ReplaceAll(
                  QStringLiteral("%BIN%/a/%BIN%"), QStringLiteral("%BIN%"), QStringLiteral("/x")),
        "/x/a//x");
}

// With no file and no person the transfer still sets the closing status and reports a count of 0.
// It leaves out the line about new persons, which would be untrue.
TEST_F(KeduImportTest, NobodyToImportStillEndsTheImport)
{
    import->TransferToEmployees();
    EXPECT_EQ(import->ImportStatus(), "071");
    EXPECT_TRUE(log.contains(u("Import zakończony")));
    EXPECT_TRUE(log.contains(u("Liczba zaimportowanych pracowników: 0")));
    EXPECT_FALSE(log.contains(u("W kartotece pracowników zostały dodane nowe osoby.")));
}

// Files that are no KEDU, an RCA file and a skipped file: logged with their
// states, the analysis goes on and only the ZUA file brings persons.
TEST_F(KeduImportTest, BadFilesAreLoggedAndTheAnalysisGoesOn)
{
    const QString bad = dir.file(QStringLiteral("zly.kdu"));
    // The length is given because the bytes contain zeros: a plain C string would end after the
    // sixth byte instead of the fourteenth.
    zustest::writeBytes(bad, QByteArray("\x89PNG\r\n\0\0binary", 14));
    const QString truncated = dir.file(QStringLiteral("obciety.kdu"));
    zustest::writeBytes(truncated, "<KEDU><ZUSZUA.DP><ZUSZUA><DAU>8001");
    const QString rca = file("rca.kdu", {zustest::rcaRecord({QStringLiteral("Nowak")})});
    const QString skipped = file("pominiety.kdu", {zustest::zuaRecord(person("1", "X"))});
    const QString zua = file("zua.kdu", {zustest::zuaRecord(person("80010212347", "Nowak"))});
    EXPECT_TRUE(import->AddFiles({bad, truncated, rca, skipped, zua}).isEmpty());
    db::TableDataset& files = dm->tblKEDUImportFiles;
    // AddFiles enters each file as ZUA, so the kind of the report file is changed by hand. Both
    // this and SetCurrentFileState below work on the current row, which is why each file is
    // located first.
    ASSERT_TRUE(files.locate(QStringLiteral("IMPORT_FILE_PATH"), rca));
    files.edit();
    files.fieldByName(QStringLiteral("KEDU_DOC")).setAsString(QStringLiteral("RCA"));
    files.post();
    ASSERT_TRUE(files.locate(QStringLiteral("IMPORT_FILE_PATH"), skipped));
    import->SetCurrentFileState(QStringLiteral("I"), QStringLiteral("P"));
    import->RunAnalysis();
    EXPECT_EQ(fileStates(), (QStringList{"ZB", "ZB", "ZT", "P", "ZT"}));
    EXPECT_EQ(column("PESEL"), QStringList{"80010212347"});
    EXPECT_TRUE(log.contains(u("Pominięty; ozn. P")));
    EXPECT_TRUE(log.contains(u("Błąd ładowania pliku %1 do interpretera KEDU").arg(bad)));
    // Readers are kept for the report file and the ZUA file. The two unreadable files and the one
    // set aside have none, so a position in Readers is not a position in the file list.
    ASSERT_EQ(import->Readers.size(), 2u);
    EXPECT_EQ(import->Readers[0].entry, "RCA=rca.kdu");
}

TEST_F(KeduImportTest, AMissingTransformationOrTheDraEndsTheAnalysis)
{
    const QString zua = file("zua.kdu", {zustest::zuaRecord(person("80010212347", "Nowak"))});
    import->AddFiles({zua});
    QFile::remove(dir.file(QStringLiteral("KEDU2ZUA.xsl")));
    try {
        import->RunAnalysis();
        ADD_FAILURE() << "analysed without a transformation";
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(), u("W podanej lokalizacji nie ma transformaty "));
    }
    // The missing transformation stops the analysis with an exception before the file gets a new
    // state. It stays at I, and the import keeps the status it had after the files were added.
    EXPECT_EQ(fileStates(), QStringList{"I"});
    EXPECT_EQ(import->ImportStatus(), "030");

    firm.session().execSql(QStringLiteral("INSERT INTO \"DICT_KEDU_IMPORT_DOCS\" (IMPORT_ID, "
                                          "NAZWA_DOK_KEDU, SCIEZKA_TRANSFORMATY) VALUES (1, 'DRA', "
                                          ":path)"),
        {{QStringLiteral("path"), dir.file(QStringLiteral("KEDU2RCA.xsl"))}}, firm.firm());
    // The dictionary row was inserted by SQL, past the dataset, which would not show it without a
    // refresh. It gives the DRA a path, yet the analysis still refuses that kind of document and
    // names KEDU2DRA.
    dm->tblDKEDUImportDocs.refresh();
    db::TableDataset& files = dm->tblKEDUImportFiles;
    files.edit();
    files.fieldByName(QStringLiteral("KEDU_DOC")).setAsString(QStringLiteral("DRA"));
    files.post();
    try {
        import->RunAnalysis();
        ADD_FAILURE() << "a DRA was transformed";
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(), "Nie istnieje transformata KEDU2DRA");
    }
}

TEST_F(KeduImportTest, FilesAreListedOnceByNameAndLongPathsAreRefused)
{
    const QString a = file("a.kdu", {zustest::zuaRecord(person("1", "X"))});
    QDir(dir.path()).mkdir(QStringLiteral("inny"));
    const QString sameName = dir.file(QStringLiteral("inny/a.kdu"));
    const QString longPath = dir.path() + u'/' + QString(260, u'x') + QStringLiteral(".kdu");
    // Files are told apart by name alone: the repeated path and the a.kdu of another folder are
    // dropped without being reported. Just the path that is too long, with over 260 characters in
    // its file name, comes back to the caller.
    EXPECT_EQ(import->AddFiles({a, a, sameName, longPath}), QStringList{longPath});
    EXPECT_EQ(import->FileCount(), 1);
    EXPECT_EQ(import->ImportStatus(), "030");
    EXPECT_TRUE(import->HasStage(4));
    import->RemoveFile();
    EXPECT_EQ(import->FileCount(), 0);
    // Removing the last file takes back the stage bit 4 in memory, but not the status code already
    // stored in the row.
    EXPECT_FALSE(import->HasStage(4));
    EXPECT_EQ(import->ImportStatus(), "030") << "the stored code stays";
}

#ifdef KEDU_TOOL

// The file of the kedu tool's demo month, imported into an empty firm of the
// same NIP and REGON: its three employees come back with their names, PESEL
// and addresses; the family member of the ZCZA and the report persons do not.
TEST_F(KeduImportTest, TheDemoMonthComesBackAsItsEmployees)
{
    const QString out = dir.file(QStringLiteral("demo.kdu"));
    const test::DriverRun run
        = test::runDriver(QStringLiteral(KEDU_TOOL), {QStringLiteral("demo"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The fixture started the import for other numbers. Without this change each document of the
    // demo file would be skipped as one of another payer.
    dm->tblKEDUImports.edit();
    dm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_COMPANY_NIP"))
        .setAsString(QStringLiteral("0000000000"));
    dm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_COMPANY_REGON"))
        .setAsString(QStringLiteral("000000000"));
    dm->tblKEDUImports.post();
    analyse({out});
    EXPECT_EQ(fileStates(), QStringList{"ZT"});
    EXPECT_FALSE(log.contains(u("Dane zostaną pominięte")));
    EXPECT_EQ(column("PESEL"), (QStringList{"00000000017", "00000000024", "00000000031"}));
    EXPECT_EQ(column("REF_LINIA_ID"), (QStringList{"1", "2", "3"}));

    import->TransferToEmployees();
    ASSERT_EQ(employees(), 3);
    const struct {
        const char* pesel;
        const char* surname;
        const char* name;
        const char* number;
    } people[] = {{"00000000017", "GĘSIAK & SYN", "ŁUCJA", "1"},
        {"00000000024", "ŻÓŁKIEWSKA", "ŚCIBOR", "2"}, {"00000000031", "KOWALSKI", "ŹDŹISŁAW", "3"}};
    for (const auto& p : people) {
        const QString pesel = QLatin1String(p.pesel);
        const QString n = QLatin1String(p.number);
        EXPECT_EQ(employee("Nazwisko", pesel).toString(), u(p.surname));
        EXPECT_EQ(employee("ImiePierwsze", pesel).toString(), u(p.name));
        // The numbers 1 to 3 end each address field: the first person's code is read as five
        // digits, 00001, and kept as 00-001.
        EXPECT_EQ(employee("KodPocztowy", pesel).toString(), QStringLiteral("00-00") + n);
        EXPECT_EQ(employee("Miejscowosc", pesel).toString(), u("MIEJSCOWOŚĆ ") + n);
        EXPECT_EQ(employee("Ulica", pesel).toString(), QStringLiteral("ULICA ") + n);
        EXPECT_EQ(employee("NumerDomu", pesel).toString(), n);
    }
    EXPECT_EQ(import->ImportStatus(), "071");
}

#endif
