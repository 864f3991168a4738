// Developer tool: writes a KEDU file.
//   kedu bloki OUT   every document kind once from set values
//   kedu demo OUT    the demo month of a temporary installation
//   kedu CASE OUT    a case file of bench/payrow's format
// Prints a line per document; the case route then prints the person row of
// its RCA as "RCA.Column=value" and the DRA's derived fields as
// "DRA.BLOCK.n=text"; last "plik=OUT bajty=N". Exit 0 on success, 2 with a
// message for a bad case, 1 for any other failure ("blad=text" for an error
// of the program's, such as a year without its legal values).
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/zusdocs.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/currency.h"
#include "platform/sys/error.h"
#include "platform/sys/ownerfiles.h"
#include "tests/fixture/casefile.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/fixture/rows.h"
#include "zus/kedu/exkedu.h"
#include "zus/kedu/keduexport.h"
#include "zus/zusfill.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

using namespace kedu;

namespace {

// The pointers go to string literals, which live for the whole run, so nothing here owns or frees
// them. The bytes are UTF-8 and must pass through text() to become a QString.
struct Person {
    const char* surname;
    const char* firstName;
    const char* pesel;
};

// Set values, not real people: names with '&' and Polish letters, identifiers
// that are only digits of the right length with a valid check digit.
const Person People[] = {
    {"Gęsiak & Syn", "Łucja", "00000000017"},
    {"Żółkiewska", "Ścibor", "00000000024"},
    {"Kowalski", "Źdźisław", "00000000031"},
};
// These three identify the payer both in the sample documents and in the demo firm, so both routes
// write the same payer.
const char* FirmName = "Kowalski & Syn";
const char* FirmNip = "0000000000";
const char* FirmRegon = "000000000";

// Needed wherever a literal may hold Polish letters: QLatin1String would turn each two-byte UTF-8
// letter into two wrong characters.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Serves the kinds that name the payer in DIPL. block() and field() give references into the
// record, so doc itself is changed.
void fillPayer(KeduRecord& doc)
{
    KeduBlock& dipl = doc.block(QStringLiteral("DIPL"));
    FillFieldUpper(text(FirmNip), dipl.field(1));
    FillFieldUpper(text(FirmRegon), dipl.field(2));
    FillFieldUpper(text(FirmName), dipl.field(6));
}

// Puts the payer and the person in one record. DAU field 1 gets the PESEL, which describe() later
// prints after the document's code and number. The dates are fixed, so two runs fill the same
// values.
void fillInsured(KeduRecord& doc, const Person& person)
{
    fillPayer(doc);
    KeduBlock& dau = doc.block(QStringLiteral("DAU"));
    FillFieldUpper(text(person.pesel), dau.field(1));
    FillFieldUpper(text(person.surname), dau.field(5));
    FillFieldUpper(text(person.firstName), dau.field(6));
    FillFieldDateValue(dau.field(7), QDate(1980, 1, 1));
    FillFieldDateValue(doc.block(QStringLiteral("OPL1")).field(1), QDate(2018, 3, 31));
}

// Fields 1 to 4 are filled alike for the four report kinds. With rsa set, the period and its
// amount are added here; fillReport adds the figures of the other kinds afterwards.
void fillReportPerson(KeduBlock& item, const Person& person, bool rsa)
{
    FillFieldUpper(text(person.surname), item.field(1));
    FillFieldUpper(text(person.firstName), item.field(2));
    FillFieldUpper(QStringLiteral("P"), item.field(3));
    FillFieldUpper(text(person.pesel), item.field(4));
    if (rsa) {
        FillFieldDayMonth(item.field(7), QDate(2018, 3, 1));
        FillFieldDayMonth(item.field(8), QDate(2018, 3, 15));
        // 15 is the length of the period above with both ends counted, 1 to 15 March, so it must
        // change together with those dates.
        FillFieldNumber(item.field(9), 15, 2);
        FillFieldAmount(item.field(11), sys::Currency::fromRaw(12345600));
    }
}

// Builds a report in two passes: first two person items with their names, then the figures, whose
// field numbers depend on the kind.
void fillReport(KeduRecord& doc, const char* number)
{
    fillPayer(doc);
    // The heading block is taken by its place, the first of the layout, so one function can serve
    // the four report kinds without knowing its name.
    KeduBlock& head = doc.block(doc.layout().blocks.front());
    // Same shape as addReport's RaportIdent: 01, the month in two digits, the year in four, here
    // March 2018.
    FillFieldUpper(QStringLiteral("01032018"), head.field(1));
    FillFieldUpper(text(number), head.field(2));
    // Each reference from addItem() is used up within its own pass and not kept over the next
    // addItem(), which may move the items.
    for (int i = 0; i < 2; ++i)
        fillReportPerson(doc.addItem(), People[i], doc.kind() == TKeduDocKind::RSA);
    // RCA and RNA take the work time in field 7 and the amount in 8 and 9, while RZA takes its
    // amount in field 6. An RSA matches neither branch below, as fillReportPerson has already
    // given it its figures.
    const bool withBases = doc.kind() == TKeduDocKind::RCA || doc.kind() == TKeduDocKind::RNA;
    for (KeduBlock& item : doc.items()) {
        if (withBases) {
            FillFieldWorkTime(item.field(7), 1, 1);
            FillFieldAmount(item.field(8), sys::Currency::fromInt(4500));
            FillFieldAmount(item.field(9), sys::Currency::fromInt(4500));
        } else if (doc.kind() == TKeduDocKind::RZA) {
            FillFieldAmount(item.field(6), sys::Currency::fromInt(4500));
        }
    }
    FillFieldDateValue(doc.block(QStringLiteral("OPLR")).field(1), QDate(2018, 4, 10));
}

// Makes one record for each entry of keduDocLayouts(), in that order. The switch has no default: a
// kind added to the layouts without a case here would still be pushed, but with no field filled.
std::vector<KeduRecord> sampleDocuments()
{
    std::vector<KeduRecord> docs;
    for (const DocLayout& layout : keduDocLayouts()) {
        KeduRecord doc(layout.kind);
        switch (layout.kind) {
        case TKeduDocKind::ZUA:
            fillInsured(doc, People[0]);
            FillFieldFlag(doc.block(QStringLiteral("DOZUA")).field(1), true);
            FillFieldWorkTime(doc.block(QStringLiteral("DOWP")).field(1), 1, 1);
            // Both ends are included, so fields 3, 4, 5 and 6 are set.
            for (int flag = 3; flag <= 6; ++flag)
                FillFieldFlag(doc.block(QStringLiteral("DOWP")).field(flag), true);
            break;
        case TKeduDocKind::ZZA:
        case TKeduDocKind::ZWUA:
            fillInsured(doc, People[1]);
            break;
        case TKeduDocKind::ZCNA:
        case TKeduDocKind::ZCZA:
            fillInsured(doc, People[0]);
            // A ZCNA gets one item per entry of People, three in all. The break inside the loop
            // ends only the loop, so a ZCZA keeps its first member and goes on to the break of the
            // case.
            for (const Person& member : People) {
                KeduBlock& item = doc.addItem();
                FillFieldNumber(item.field(1), 1);
                FillFieldUpper(text(member.pesel), item.field(3));
                FillFieldUpper(text(member.surname), item.field(7));
                FillFieldUpper(text(member.firstName), item.field(8));
                if (layout.kind == TKeduDocKind::ZCZA)
                    break; // one member is enough for the other family document
            }
            break;
        // This kind holds the payer in DAIP fields 1, 2 and 3 instead of DIPL 1, 2 and 6, so
        // fillPayer does not fit. The braces limit the scope of daip; without them the later case
        // labels would jump past its initialisation, which does not compile.
        case TKeduDocKind::ZPA: {
            KeduBlock& daip = doc.block(QStringLiteral("DAIP"));
            FillFieldUpper(text(FirmNip), daip.field(1));
            FillFieldUpper(text(FirmRegon), daip.field(2));
            FillFieldUpper(text(FirmName), daip.field(3));
            FillFieldFlag(doc.block(QStringLiteral("DOZPF")).field(1), true);
            FillFieldNumber(doc.block(QStringLiteral("OPL2")).field(1), 1);
            FillFieldNumber(doc.block(QStringLiteral("OPL2")).field(2), 0);
            FillFieldDateValue(doc.block(QStringLiteral("OPL2")).field(3), QDate(2018, 3, 31));
            break;
        }
        case TKeduDocKind::ZFA:
            fillPayer(doc);
            FillFieldFlag(doc.block(QStringLiteral("DOZPF")).field(1), true);
            break;
        // Both records still reach push_back below, so the file gets a document of these kinds
        // too, with no values set.
        case TKeduDocKind::ZIPA:
        case TKeduDocKind::ZWPA:
            break; // the export fills no field of these two
        case TKeduDocKind::ZBA:
            fillPayer(doc);
            // Two items, with 1 and 2 in field 1, so that both values of the field appear in the
            // file.
            for (int change = 1; change <= 2; ++change)
                FillFieldNumber(doc.addItem().field(1), change);
            break;
        case TKeduDocKind::ZAA:
            fillPayer(doc);
            FillFieldNumber(doc.addItem().field(1), 1);
            break;
        case TKeduDocKind::DRA: {
            fillPayer(doc);
            KeduBlock& dadra = doc.block(QStringLiteral("DADRA"));
            FillFieldUpper(QStringLiteral("01032018"), dadra.field(2));
            FillFieldDateValue(doc.block(QStringLiteral("OPLS")).field(2), QDate(2018, 4, 10));
            break;
        }
        // The four reports differ in number as well as in kind, "1" to "4", which makes them easy
        // to tell apart in the written file.
        case TKeduDocKind::RCA:
            fillReport(doc, "1");
            break;
        case TKeduDocKind::RNA:
            fillReport(doc, "2");
            break;
        case TKeduDocKind::RZA:
            fillReport(doc, "3");
            break;
        case TKeduDocKind::RSA:
            fillReport(doc, "4");
            break;
        }
        // doc is not used after the move; the next pass of the loop builds a new record.
        docs.push_back(std::move(doc));
    }
    return docs;
}

// The line the tool prints for a written document.
QString describe(const KeduRecord& doc, int number)
{
    // number is the document's place in the output, counted from 1 by the caller, and is not read
    // from the record.
    QString line = QStringLiteral("%1 %2").arg(QLatin1String(doc.layout().code)).arg(number);
    const QString& repeated = doc.layout().repeated;
    // Tested before DAU, so a layout that had both would print the count of persons. Only the
    // beginning of the block's name is compared, since the rest may differ between kinds.
    if (repeated.startsWith(QLatin1String("DDOR")))
        return line + QStringLiteral(" osoby=%1").arg(doc.items().size());
    // The layout is searched first, so block() is asked for DAU only when the kind has one. Both
    // texts go into a single arg call, so a percent sign in the first cannot be taken as a place
    // for the second. With an empty field 1, trimmed() removes the space left at the end.
    if (std::ranges::find(doc.layout().blocks, QStringLiteral("DAU")) != doc.layout().blocks.end())
        return QStringLiteral("%1 %2")
            .arg(line, doc.block(QStringLiteral("DAU")).fieldText(1))
            .trimmed();
    return line;
}

// Declared ahead because writeFile calls it before its definition.
void printFile(const QString& out);

// The start, write and finish calls pass no handle between them, so the file being built is kept
// outside this function and the three must run in this order, one file at a time. A document's
// line is printed after its write, so if a write throws, the last line printed names the last
// document that went through.
int writeFile(const std::vector<KeduRecord>& docs, const QString& out)
{
    KeduStartVersionA();
    int number = 0;
    for (const KeduRecord& doc : docs) {
        WriteKeduDocument(doc);
        std::printf("%s\n", qPrintable(describe(doc, ++number)));
    }
    // Only this call is given the path, so printFile can report the size only after it.
    KeduFinishVersionA(out);
    printFile(out);
    return 0;
}

// A new QFileInfo is made on each call, so the size is read now and not taken from an earlier
// look. The cast makes the argument fit %lld on platforms where Qt's 64-bit type is another
// integer type.
void printFile(const QString& out)
{
    std::printf(
        "plik=%s bajty=%lld\n", qPrintable(out), static_cast<long long>(QFileInfo(out).size()));
}

// Exports the marked documents with every box checked and the DRA, printing
// each document's line; the DRA's record is kept for the caller.
KeduRecord exportAll(db::Session& session, const QvFirmData& payer, const QSet<int>& insured,
    const QSet<int>& payers, const QSet<int>& reports, const QString& out)
{
    // Year and month come from the globals of the working month, so these must already be set when
    // this is called.
    KeduExport e(session, payer, CurrentFirmOptions, A_Rok, A_Miesiac);
    e.choice.payer = true;
    e.choice.markedInsured = insured;
    e.choice.markedPayer = payers;
    e.choice.markedReports = reports;
    // Answers the question about the DRA with yes, since no window can ask it here.
    e.confirmDra = [] { return true; };
    // A record needs a kind from the start. If the export reports no DRA, the caller gets this one
    // with nothing filled in.
    KeduRecord dra(TKeduDocKind::DRA);
    int number = 0;
    // The lambda holds number and dra by reference, which is sound because run() is called before
    // this function returns. The DRA is copied, so the result does not depend on how long the
    // export keeps its own record.
    e.documentWritten = [&](const KeduRecord& doc) {
        std::printf("%s\n", qPrintable(describe(doc, ++number)));
        if (doc.kind() == TKeduDocKind::DRA)
            dra = doc;
    };
    e.run(out, sys::today());
    return dra;
}

std::unique_ptr<db::TableDataset> table(
    db::Session& session, const QString& folder, const char* name)
{
    return test::openTable(session, folder, QLatin1String(name));
}

// Reads the key of the row the dataset stands on. The callers ask right after post(), while the
// new row is still the current one.
int rowId(const db::Dataset& ds)
{
    return ds.fieldByName(QStringLiteral("ID_KEY")).asInteger();
}

// A registration of the employee on which `people` stands, as its editor fills it.
int addRegistration(test::SessionFirm& firm, db::Dataset& people, db::Dataset& workTimes,
    TZusDocType type, TFindPersonMode mode)
{
    auto doc = table(firm.session(), firm.firm(), "f0020Y&D");
    doc->append();
    // The preset comes before the fill, so that the person's data is laid over the starting values
    // and not the other way round. The same order is kept for the other new rows in this tool.
    ZusPresetNewDocument(*doc, type, firm.currentFirm());
    // Person and work time both come from the current row of people: its WymiarPracy is the value
    // looked up in workTimes. The caller must therefore locate the employee first.
    FillZgloszenieFromPerson(*doc, people, mode, firm.currentFirm(), sys::now(),
        ZusFindWorkTime(workTimes, people.fieldByName(QStringLiteral("WymiarPracy")).value()));
    doc->post();
    return rowId(*doc);
}

// A report of the working month as its editor appends it; ZusParentKey then names it.
int addReport(test::SessionFirm& firm, TZusDocType type)
{
    auto doc = table(firm.session(), firm.firm(), "f0022Y&D");
    doc->append();
    ZusPresetNewDocument(*doc, type, firm.currentFirm());
    // Month and year are padded with zeros to 2 and 4 digits: month 3 of 2018 gives 01, 03, 2018,
    // so "01032018".
    doc->fieldByName(QStringLiteral("RaportIdent"))
        .setValue(QStringLiteral("01%1%2")
                      .arg(A_Miesiac, 2, 10, QLatin1Char('0'))
                      .arg(A_Rok, 4, 10, QLatin1Char('0')));
    doc->fieldByName(QStringLiteral("RaportNr")).setValue(QStringLiteral("0001"));
    doc->fieldByName(QStringLiteral("DataWypelnienia")).setValue(sys::now());
    doc->post();
    // Set after post(), when the row has its key. reportRows and addSubRow take their parent from
    // this global, so they work on whichever document set it last.
    ZusParentKey = rowId(*doc);
    return ZusParentKey;
}

// The person rows of the report ZusParentKey, as the picker's page writes them.
std::unique_ptr<db::TableDataset> reportRows(test::SessionFirm& firm)
{
    // Reports and their person rows share this table, and the filter leaves the rows of one
    // report. Its text is built from ZusParentKey at the time of the call, so call this right
    // after addReport; a later change of the global does not move the filter.
    auto rows = table(firm.session(), firm.firm(), "f0022Y&D");
    rows->setFilter(ZusSubRowFilter(ZusParentKey));
    rows->setFiltered(true);
    return rows;
}

// Does the work of a user who marks the whole page: it collects a bookmark of each row the page's
// filter lets through and hands them to RunPage. To choose fewer rows, filter the page before the
// call. fill returns false, with the reason in its argument, for a row that gives nothing.
void runPage(ZusReportRun& run, db::Dataset& page, const QString& name,
    const std::function<bool(QString&)>& fill)
{
    QList<db::Bookmark> marked;
    for (page.first(); !page.eof(); page.next())
        marked << page.bookmark();
    run.RunPage(page, marked, name, fill, [] { return QString(); });
}

// The order here is the order of the printed RCA lines. The names must be columns of the report
// table, as runCase looks each one up in the person row.
const char* const RcaColumns[] = {"PodstawaEmerRent", "PodstawaChorobWyp", "PodstawaZdrowot",
    "SkladUbEmer", "SkladPlEmer", "SkladUbRent", "SkladPlRent", "SkladUbChorb", "SkladPlWypad",
    "SkladUbZdrow", "LiczbaOsRodz", "KwotaZRodz", "KwotaZWych", "LiczbaOsPiele", "KwotaZPieleg",
    "LacznaKwotaSkladUb", "KwotaZasilkow"};

// Pairs of block name and field number, printed in this order by runCase. Each block must belong
// to the DRA layout, since it is asked of a DRA record.
const std::pair<const char*, int> DraFields[] = {{"DADRA", 1}, {"DADRA", 2}, {"DIPL", 1},
    {"INN7", 3}, {"INN7", 4}, {"ZWDRA", 4}, {"ZDRAV", 1}, {"ZDRAV", 2}, {"ZDRAV", 3}};

// bench/payrow's case: its firm and row, a ZUA of the employee, an RCA of the row, the DRA.
int runCase(const QString& path, const QString& out)
{
    // firm owns the session the tables below are opened on. It is declared first, so it is
    // destroyed last, after the tables.
    test::PayrowFirm firm(test::PayrowCase::read(path));
    const int payrollRow = firm.compute();
    db::Session& s = firm.session();
    auto people = table(s, firm.firm(), "f0003Y&D");
    auto workTimes = table(s, firm.dictionary(), "d0018Y&D");
    // addRegistration reads the person from the current row, so people must stand on the employee
    // before it is called.
    people->locate(QStringLiteral("Id"), firm.employee());
    const int zua = addRegistration(firm, *people, *workTimes, TZusDocType::ZUA, fpmZUA);

    // This sets ZusParentKey, which reportRows on the next line turns into its filter, so the two
    // lines cannot change places.
    const int rca = addReport(firm, TZusDocType::RCA);
    auto persons = reportRows(firm);
    auto pays = table(s, firm.firm(), "f0001Y&D");
    // runPage marks whatever the page shows, so the filter is what limits the report to the row
    // just computed.
    pays->setFilter(QStringLiteral("Id = %1").arg(payrollRow));
    pays->setFiltered(true);
    ZusReportRun run(*persons, fpmRCA, firm.currentFirm(),
        ZusReportOptions::fromFirm(CurrentFirmOptions), workTimes.get());
    runPage(run, *pays, QStringLiteral("Dok. Etatowe"), [&](QString& reason) {
        if (run.FillRaportFromEtat(*pays, *people))
            return true;
        // FillRaportFromEtat returns only a bool, so the reason has to be given here.
        reason = QStringLiteral("brak pracownika");
        return false;
    });

    // The three sets are insured, payer and report documents: one ZUA, no payer document, one RCA.
    const KeduRecord dra = exportAll(s, firm.currentFirm(), {zua}, {}, {rca}, out);
    // Reads the rows again after the export, so the printed values are those the table holds now;
    // first() then puts the dataset on the report's person row.
    persons->refresh();
    persons->first();
    for (const char* column : RcaColumns)
        std::printf("RCA.%s=%s\n", column,
            qPrintable(test::fieldText(persons->fieldByName(QLatin1String(column)))));
    for (const auto& [block, number] : DraFields)
        std::printf("DRA.%s.%d=%s\n", block, number,
            qPrintable(dra.block(QLatin1String(block)).fieldText(number)));
    printFile(out);
    return 0;
}

// A new sub-row of the document ZusParentKey in `table`, `values` typed in.
void addSubRow(
    test::SessionFirm& firm, const char* table, ZusSubRowCode code, const QVariantMap& values)
{
    // The parameter table hides the helper of the same name, hence the direct call of
    // test::openTable.
    auto rows = test::openTable(firm.session(), firm.firm(), QLatin1String(table));
    rows->append();
    ZusPresetNewSubRow(*rows, code);
    // Set after the preset, so a value given here replaces a preset one. A QVariantMap is walked
    // in the order of its keys, not as the caller wrote them, so no value may depend on another
    // being set before it.
    for (auto it = values.begin(); it != values.end(); ++it)
        rows->fieldByName(it.key()).setValue(it.value());
    rows->post();
}

// Leaves ZusParentKey on the new document, as addReport does, so an addSubRow that follows
// directly belongs to it.
int addPayerDocument(test::SessionFirm& firm, TZusDocType type)
{
    auto doc = table(firm.session(), firm.firm(), "f0021Y&D");
    doc->append();
    ZusPresetNewDocument(*doc, type, firm.currentFirm());
    doc->fieldByName(QStringLiteral("DataWypelnienia")).setValue(sys::now());
    doc->post();
    ZusParentKey = rowId(*doc);
    return ZusParentKey;
}

// March 2018 on a temporary installation of the payer FirmNip, FirmRegon: the
// set people as employees with a numbered address and a payroll row of
// 4500.00 each, the last of them also a contractor with a bill of 1000.00, an
// owner on the minimum bases and an absence of the first; the documents as
// the editors and the picker make them, all exported.
int runDemo(const QString& out)
{
    QTemporaryDir caseDir;
    const QString casePath = caseDir.filePath(QStringLiteral("demo.txt"));
    {
        // The inner block closes the file before it is read: the destructor of f writes out what
        // is still buffered, without which read() could find the file empty.
        QFile f(casePath);
        if (!f.open(QIODevice::WriteOnly))
            throw sys::Error(f.errorString());
        f.write("rok=2018\nmiesiac=3\nwyplata=2018-03-31\nbrutto=4500.00\n");
    }
    const test::PayrowCase c = test::PayrowCase::read(casePath);
    // The firm is made without an employee of the case; the loop below adds one for each entry of
    // People.
    test::PayrowFirm firm(c, test::PayrowFirm::FirmOnly{});
    // The payer the documents name, so that an import into a firm of the
    // same NIP and REGON takes them.
    firm.currentFirm().NIP = text(FirmNip);
    // currentFirm() gives a reference, so these values reach the later calls that are passed
    // firm.currentFirm(). They must be set before the first document is preset.
    firm.currentFirm().REGON = text(FirmRegon);
    firm.currentFirm().NazwaSkrocona = text(FirmName);
    db::Session& s = firm.session();
    firm.addList(2018, 3, c.wyplata, true);
    std::vector<int> employees;
    for (const Person& p : People) {
        // Set values numbered by person, no real address.
        const QString n = QString::number(employees.size() + 1);
        // n is the person's place from 1, so the first gets the code 00-001 and house number 1.
        // The code keeps its two and three digits only while there are fewer than ten people.
        const int id = firm.addEmployee(c,
            {{QStringLiteral("Nazwisko"), text(p.surname)},
                {QStringLiteral("ImiePierwsze"), text(p.firstName)},
                {QStringLiteral("Pesel"), text(p.pesel)},
                {QStringLiteral("KodPocztowy"), QStringLiteral("00-00") + n},
                {QStringLiteral("Miejscowosc"), text("Miejscowość ") + n},
                {QStringLiteral("Ulica"), QStringLiteral("Ulica ") + n},
                {QStringLiteral("NumerDomu"), n}});
        // The ids keep the order of People, so front() is People[0] and back() is People[2] in the
        // rows below.
        employees.push_back(id);
    }
    for (int id : employees)
        firm.computeRow(id, c, 2018, 3, c.brutto);
    // QString counts from 0, so the two ones stand in the sixth and seventh of the 255 places.
    QString options(255, QLatin1Char('0'));
    options[5] = QLatin1Char('1');
    options[6] = QLatin1Char('1');
    // The contract goes in first because the bill below refers to it by the key returned here.
    const qint64 contract = test::insertRow(s, firm.firm(), QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), employees.back()}, {QStringLiteral("Rok"), 2018},
            {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
            {QStringLiteral("OpcjeZlec"), options}});
    test::insertRow(s, firm.firm(), QStringLiteral("FRach_YD"),
        {{QStringLiteral("Pracownik"), employees.back()}, {QStringLiteral("IdUmowy"), contract},
            {QStringLiteral("DataRachunku"), QDate(2018, 3, 10)},
            {QStringLiteral("SkladkaZUSTyp"), 1}, {QStringLiteral("Przychod"), 1000.0}});
    // MIN picks a single row should the year have several. The owner below keeps its Id in IdZus,
    // and the same table is opened later as rates.
    const QVariant rateSet = s.scalar(
        QStringLiteral("SELECT MIN(Id) FROM \"d0012Y&D\" WHERE Rok = 2018"), {}, firm.dictionary());
    test::insertRow(s, firm.firm(), QStringLiteral("Wlasc"),
        {{QStringLiteral("Nazwisko"), QStringLiteral("Właściciel")},
            {QStringLiteral("ImiePierwsze"), text(People[0].firstName)},
            {QStringLiteral("Pesel"), QStringLiteral("00000000048")},
            {QStringLiteral("TypPodstawy"), 0}, {QStringLiteral("IdZus"), rateSet}});
    // Added after computeRow has run, so the payroll rows above were computed without this
    // absence. The month and year of settlement are stored apart from the dates, and both point to
    // the month of the reports.
    test::insertRow(s, firm.firm(), QStringLiteral("F0011Y&D"),
        {{QStringLiteral("IDPracownika"), employees.front()},
            {QStringLiteral("TimeIn"), QDate(2018, 3, 5)},
            {QStringLiteral("TimeOut"), QDate(2018, 3, 9)}, {QStringLiteral("TypDnia"), 17},
            {QStringLiteral("KodRSA"), QStringLiteral("313")},
            {QStringLiteral("KwotaSwiadczenia"), 300.0}, {QStringLiteral("MiesiacRozLicz"), 3},
            {QStringLiteral("RokRozliczenia"), 2018}});

    auto people = table(s, firm.firm(), "f0003Y&D");
    auto workTimes = table(s, firm.dictionary(), "d0018Y&D");
    QSet<int> insured;
    for (int id : employees) {
        people->locate(QStringLiteral("Id"), id);
        insured << addRegistration(firm, *people, *workTimes, TZusDocType::ZUA, fpmZUA);
    }
    // The loop left people on the last employee, so the first must be found again for the ZCZA.
    people->locate(QStringLiteral("Id"), employees.front());
    // addRegistration does not touch ZusParentKey, so it is set here by hand; otherwise addSubRow
    // would not attach the family member to this ZCZA.
    ZusParentKey = addRegistration(firm, *people, *workTimes, TZusDocType::ZCZA, fpmZCZA);
    // The three ZUA and the ZCZA are rows of one table, so their keys can share a set.
    insured << ZusParentKey;
    addSubRow(firm, "f0020Y&D", ZusSubRowCode::ZczaFamilyMember,
        {{QStringLiteral("TypZmianaKorekta"), 1},
            {QStringLiteral("PESELUB"), text(People[1].pesel)},
            {QStringLiteral("NazwiskoUB"), text(People[1].surname)},
            {QStringLiteral("ImieUb"), text(People[1].firstName)},
            {QStringLiteral("KodPokrewienstwa"), 1}});

    QSet<int> payers{addPayerDocument(firm, TZusDocType::ZPA)};
    // The ZBA must be made last: the account below goes to the document in ZusParentKey, and with
    // the order reversed it would land under the ZPA.
    payers << addPayerDocument(firm, TZusDocType::ZBA);
    addSubRow(firm, "f0021Y&D", ZusSubRowCode::ZbaBankAccount,
        {{QStringLiteral("TypZmianaKorekta"), 1},
            {QStringLiteral("NumerRachunkuBankowego"), QString(26, QLatin1Char('0'))}});

    // The reports, each with the picker's pages all marked.
    auto pays = table(s, firm.firm(), "f0001Y&D");
    auto contracts = table(s, firm.firm(), "FZlec");
    auto bills = table(s, firm.firm(), "FRach_YD");
    auto owners = table(s, firm.firm(), "Wlasc");
    auto absences = table(s, firm.firm(), "F0011Y&D");
    auto minimumBases = table(s, firm.dictionary(), "DPodst");
    auto rates = table(s, firm.dictionary(), "d0012Y&D");
    const QVariant healthRate
        = s.scalar(QStringLiteral("SELECT StopaKasaChorych FROM \"d0013Y&D\" WHERE Rok = 2018"), {},
            firm.dictionary());
    QSet<int> reports;
    struct Report {
        TZusDocType type;
        TFindPersonMode mode;
    };
    // Type and mode must match, as the first makes the report and the second fills it. RCA takes
    // pay, bills and owners; RNA pay and bills; RZA bills; RSA absences.
    for (const Report& r : {Report{TZusDocType::RCA, fpmRCA}, Report{TZusDocType::RNA, fpmRNA},
             Report{TZusDocType::RZA, fpmRZA}, Report{TZusDocType::RSA, fpmRSA}}) {
        reports << addReport(firm, r.type);
        auto persons = reportRows(firm);
        ZusReportRun run(*persons, r.mode, firm.currentFirm(),
            ZusReportOptions::fromFirm(CurrentFirmOptions), workTimes.get());
        // Returns false so that it can stand after ||: it runs, and sets the reason, only when the
        // fill before it has failed.
        const auto skip = [](QString& reason) {
            reason = QStringLiteral("brak danych");
            return false;
        };
        if (r.type == TZusDocType::RSA) {
            runPage(run, *absences, QStringLiteral("Dok. Nieobecności"), [&](QString& reason) {
                return run.FillRaportFromNieobecnosc(
                    *absences, *people, CurrentFirmOptions.chbOpcjePonizej20, reason);
            });
            continue;
        }
        if (r.type != TZusDocType::RZA)
            runPage(run, *pays, QStringLiteral("Dok. Etatowe"), [&](QString& reason) {
                return run.FillRaportFromEtat(*pays, *people) || skip(reason);
            });
        runPage(run, *bills, QStringLiteral("Dok. Zleceniowe"), [&](QString& reason) {
            return run.FillRaportFromRachunek(*bills, *contracts, *people, reason);
        });
        if (r.type == TZusDocType::RCA)
            runPage(run, *owners, QStringLiteral("Właściciele"), [&](QString& reason) {
                return run.FillRaportFromWlasciciel(*owners, nullptr, minimumBases.get(),
                    rates.get(), sys::Currency::fromDouble(healthRate.toDouble()), reason);
            });
        // Skipped rows go to stderr, which keeps stdout to the lines of the documents and the
        // file. A skipped row does not stop the demo or change its exit code.
        for (const ZusSkippedRow& row : run.Skipped)
            std::fprintf(stderr, "%s: %s - %s\n", qPrintable(row.page), qPrintable(row.person),
                qPrintable(row.reason));
    }

    exportAll(s, firm.currentFirm(), insured, payers, reports, out);
    printFile(out);
    return 0;
}

// The two fixed words are compared before the path, so a case file named demo or bloki has to be
// given with a folder, such as ./demo.
int run(const QString& route, const QString& out)
{
    if (route == QLatin1String("bloki"))
        return writeFile(sampleDocuments(), out);
    if (route == QLatin1String("demo"))
        return runDemo(out);
    if (!QFileInfo(route).isReadable()) {
        std::fprintf(stderr, "Nie można odczytać przypadku %s.\n", qPrintable(route));
        return 2;
    }
    return runCase(route, out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Użycie: kedu PRZYPADEK|demo|bloki PLIK\n");
        return 2;
    }
    // The file holds PESEL numbers and pay, as the program's do.
    sys::RestrictNewFilesToOwner();
    // Comes before any amount is computed, so that the whole run rounds in the same way.
    sys::useRoundingToNearest();
    QCoreApplication app(argc, argv);
    try {
        // Arguments arrive in the system's encoding, not necessarily in UTF-8 as the literals do,
        // so text() is not used for them.
        return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const test::BadCase& bad) {
        std::fprintf(stderr, "%s\n", qPrintable(bad.message));
        return 2;
    } catch (const sys::Error& e) {
        // One line: the export adds the document it stopped at on a line of its own.
        std::printf("blad=%s\n",
            QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    // Reached only from the last two handlers, as the other paths have returned their own code.
    return 1;
}
