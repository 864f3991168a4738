/*
 * Walks the document tables of a firm's database for one month and writes the marked rows as one
 * KEDU file. Row filters turn a row's TypDeklaracji code, the active switches, the parent and the
 * period into a yes or no. A KindView binds these filters to a table, and a fixed table of steps
 * tells the export which switch to set and in which order. For each marked row a builder fills a
 * KeduRecord, a second view supplies its sub-rows as items, and the writer takes the finished
 * record. The writer must be started before the first document and finished after the last.
 */
#include "zus/kedu/keduexport.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "zus/kedu/exkedu.h"
#include "zus/kedu/kedurecords.h"

#include <span>

using namespace kedu;

namespace {

int intOf(const db::Dataset& row, const char* name)
{
    return row.fieldByName(QLatin1StringView(name)).asInteger();
}

// Compares the row's own Rok and Miesiac columns with the export's period. The report rows are not
// tested with this; their filter reads the period from RaportIdent.
bool inPeriod(const db::Dataset& row, int year, int month)
{
    return intOf(row, "Rok") == year && intOf(row, "Miesiac") == month;
}

bool underParent(const db::Dataset& row, int parentId)
{
    return intOf(row, "WhoParent") == parentId;
}

// The enumerators index the table names in tableOf, so their order and that array must change
// together.
enum class Group { Insured, Payer, Reports };

// One kind of document as the export walks it: its switch, the switch of its
// sub-rows (or -1) and the place of its box in the choice.
struct KindStep {
    TKeduDocKind kind;
    Group group;
    int entry;
    int subEntry;
    int box;
};

// The array order is the order of the documents in the file. entry and subEntry index the switch
// arrays that the row filters read, while box indexes the user's choice, and the two can differ:
// RSA has switch 4 (code 24) but box 3. A sub-row switch follows from the filter too: code 61
// gives 61 - 55 = 6, the subEntry of RCA. DRA has no step, because run writes it apart from this
// walk.
constexpr KindStep Steps[] = {
    {TKeduDocKind::ZUA, Group::Insured, 0, -1, 0},
    {TKeduDocKind::ZZA, Group::Insured, 1, -1, 1},
    {TKeduDocKind::ZWUA, Group::Insured, 5, -1, 5},
    {TKeduDocKind::ZCNA, Group::Insured, 3, 6, 3},
    {TKeduDocKind::ZCZA, Group::Insured, 4, 7, 4},
    {TKeduDocKind::ZPA, Group::Payer, 0, -1, 0},
    {TKeduDocKind::ZFA, Group::Payer, 1, -1, 1},
    {TKeduDocKind::ZIPA, Group::Payer, 2, -1, 2},
    {TKeduDocKind::ZWPA, Group::Payer, 3, -1, 3},
    {TKeduDocKind::ZBA, Group::Payer, 4, 6, 4},
    {TKeduDocKind::ZAA, Group::Payer, 5, 7, 5},
    {TKeduDocKind::RCA, Group::Reports, 0, 6, 0},
    {TKeduDocKind::RZA, Group::Reports, 2, 8, 2},
    {TKeduDocKind::RSA, Group::Reports, 4, 9, 3},
    {TKeduDocKind::RNA, Group::Reports, 1, 7, 1},
};

const QString& tableOf(Group group)
{
    static const QString tables[]
        = {QStringLiteral("f0020Y&D"), QStringLiteral("f0021Y&D"), QStringLiteral("f0022Y&D")};
    return tables[static_cast<int>(group)];
}

// A document table filtered by the rules of its list, with switches of its own.
class KindView {
public:
    // The filter captures this and a reference to choice, so the view must stay where it was made
    // and choice must outlive it. Because it reads switches_ and parentId_ at the moment a row is
    // tested, select and view only change those members and reload the table.
    KindView(db::Session& session, Group group, const KeduExportChoice& choice, int year, int month)
        : group_(group)
    {
        ds_.setSession(&session);
        ds_.setFolder(FirmDbPath);
        ds_.setTableName(tableOf(group));
        ds_.onFilterRecord = [this, &choice, year, month](db::Dataset& row) {
            switch (group_) {
            case Group::Insured:
                return KeduInsuredRowListed(row, switches_, parentId_, year, month);
            case Group::Payer:
                return KeduPayerRowListed(row, switches_, parentId_, year, month);
            case Group::Reports:
                break;
            }
            return KeduReportRowListed(
                row, switches_, parentId_, choice.currentMonthOnly, year, month);
        };
        ds_.setFiltered(true);
    }

    // Lists the rows of one entry of the group's switches alone.
    db::TableDataset& select(int entry, int parentId = 0)
    {
        // Clearing first leaves exactly one switch on, so a document kind and its sub-rows are
        // never listed together.
        switches_ = {};
        array()[static_cast<std::size_t>(entry)] = true;
        parentId_ = parentId;
        if (ds_.isActive())
            ds_.refresh();
        else
            ds_.open();
        // Callers loop straight to eof, so each listing has to start on its first row, also when
        // the table was already open and had been read through.
        ds_.first();
        return ds_;
    }

    // Lists what the view switches show.
    db::TableDataset& view(const KeduKindSwitches& switches)
    {
        switches_ = switches;
        if (ds_.isActive())
            ds_.refresh();
        else
            ds_.open();
        ds_.first();
        return ds_;
    }

private:
    // The span refers to the array inside switches_ itself, so an assignment through it changes
    // what the filter sees.
    std::span<bool> array()
    {
        switch (group_) {
        case Group::Insured:
            return switches_.insured;
        case Group::Payer:
            return switches_.payer;
        case Group::Reports:
            break;
        }
        return switches_.reports;
    }

    Group group_;
    KeduKindSwitches switches_;
    int parentId_ = 0;
    // Declared last and so destroyed first, while the group, switches and parent that its filter
    // reads still exist.
    db::TableDataset ds_;
};

// Who a document or one of its items stands for, for the error's text.
QString personOf(const db::Dataset& row, Group group, bool item)
{
    // The columns differ by table and row: an item of a report has its own person columns, insured
    // rows use the UB and Ub columns for documents and items alike, and the rest are named by
    // NazwaSkrocona.
    const auto text
        = [&](const char* name) { return row.fieldByName(QLatin1StringView(name)).asString(); };
    QString who;
    if (group == Group::Reports && item)
        who = QStringLiteral("%1 %2 %3")
                  .arg(text("Nazwisko"), text("ImiePierwsze"), text("Identyfikator"));
    else if (group == Group::Insured)
        who = QStringLiteral("%1 %2 %3").arg(text("NazwiskoUB"), text("ImieUb"), text("PESELUB"));
    else
        who = text("NazwaSkrocona");
    // Empty columns would leave stray blanks between the parts. When all of them are empty the
    // result is an empty string, which run tests for before it adds a person to the error.
    return who.simplified();
}

// The first item of the document the writer refuses, or -1 when the refusal
// lies in the document's own blocks.
int refusedItem(const KeduRecord& doc)
{
    for (std::size_t i = 0; i < doc.items().size(); ++i) {
        const KeduBlock& item = doc.items()[i];
        if (!item.refusals().empty())
            return static_cast<int>(i);
        // An item without recorded refusals can still be rejected for its text, so the line is
        // built once more just to see whether it throws; the result is dropped.
        try {
            KeduFieldLine(item.text());
        } catch (const sys::FormatError&) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString reportWithoutPersons(TKeduDocKind kind)
{
    // The code fills both places of the message, since one arg call replaces every occurrence of
    // the same marker.
    const QLatin1String code(keduDocLayout(kind).code);
    return QStringLiteral("Błąd w raporcie %1. Brak wybranych pracowników w II części raportu "
                          "%1. Import do Programu Płatnika nie będzie możliwy.")
        .arg(code);
}

} // namespace

// ---- the rules of the lists ----

bool KeduInsuredRowListed(
    const db::Dataset& Row, const KeduKindSwitches& Switches, int ParentId, int Year, int Month)
{
    // Codes 1 to 6 map to switches 0 to 5, so code 4 is let through by switch 3. Codes 44 and 45
    // are sub-rows, tied to their document by WhoParent alone and not tested for the period. Any
    // other code is left out.
    const int code = intOf(Row, "TypDeklaracji");
    if (code >= 1 && code <= 6)
        return Switches.insured[static_cast<std::size_t>(code - 1)] && inPeriod(Row, Year, Month);
    if (code == 44)
        return Switches.insured[6] && underParent(Row, ParentId);
    if (code == 45)
        return Switches.insured[7] && underParent(Row, ParentId);
    return false;
}

bool KeduPayerRowListed(
    const db::Dataset& Row, const KeduKindSwitches& Switches, int ParentId, int Year, int Month)
{
    // Codes 11 to 16 map to switches 0 to 5, so code 15 reads switch 4; 55 and 56 are sub-rows on
    // switches 6 and 7. Unlike the insured sub-rows, these must match both the parent and the
    // period.
    const int code = intOf(Row, "TypDeklaracji");
    bool passed = false;
    if (code >= 11 && code <= 16)
        passed = Switches.payer[static_cast<std::size_t>(code - 11)];
    else if (code == 55)
        passed = Switches.payer[6] && underParent(Row, ParentId);
    else if (code == 56)
        passed = Switches.payer[7] && underParent(Row, ParentId);
    // The sub-rows carry the period of the moment they were made.
    return passed && inPeriod(Row, Year, Month);
}

bool KeduReportRowListed(const db::Dataset& Row, const KeduKindSwitches& Switches, int ParentId,
    bool CurrentMonthOnly, int Year, int Month)
{
    const int code = intOf(Row, "TypDeklaracji");
    bool passed = false;
    switch (code) {
    case 21:
    case 22:
    case 23:
        passed = Switches.reports[static_cast<std::size_t>(code - 21)];
        break;
    // The switches do not follow the codes here: 30 takes switch 3, which moves 24 and 25 to
    // switches 4 and 5. KeduViewSwitches and the step table rely on the same numbering.
    case 30:
        passed = Switches.reports[3];
        break;
    case 24:
        passed = Switches.reports[4];
        break;
    case 25:
        passed = Switches.reports[5];
        break;
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
        // Codes 61 to 65 become switches 6 to 10, right after the six document switches.
        passed
            = Switches.reports[static_cast<std::size_t>(code - 55)] && underParent(Row, ParentId);
        break;
    default:
        return false;
    }
    // Without CurrentMonthOnly a report is listed whatever its period, so the month and year
    // arguments matter only below this point.
    if (!passed || !CurrentMonthOnly)
        return passed;
    const QString ident = Row.fieldByName(QStringLiteral("RaportIdent")).asString();
    // An identifier of another length cannot be compared by position, so its row stays listed.
    if (ident.size() != 8)
        return true;
    // Skips the first two characters and compares the remaining six with month and year: for March
    // 2024 the text is "032024", which "01032024" matches and "01022024" does not.
    return ident.mid(2)
        == QStringLiteral("%1%2")
               .arg(Month, 2, 10, QLatin1Char('0'))
               .arg(Year, 4, 10, QLatin1Char('0'));
}

KeduKindSwitches KeduViewSwitches(const KeduExportChoice& Choice)
{
    KeduKindSwitches s;
    for (std::size_t i = 0; i < 6; ++i) {
        s.insured[i] = Choice.insuredKinds[i];
        s.payer[i] = Choice.payerKinds[i];
    }
    // The last two report boxes cross over: box 3 sets switch 4 (code 24) and box 4 sets switch 3
    // (code 30). Switch 5 and the sub-row switches have no box and are not set here.
    s.reports[0] = Choice.reportKinds[0];
    s.reports[1] = Choice.reportKinds[1];
    s.reports[2] = Choice.reportKinds[2];
    s.reports[4] = Choice.reportKinds[3];
    s.reports[3] = Choice.reportKinds[4];
    return s;
}

int KeduPersonsWithoutReports(db::Session& Session, int Year, int Month)
{
    // The date range is half-open, from the first of the month up to but excluding the first of
    // the next. For December 2024 it runs from 2024-12-01 to before 2025-01-01, as addMonths
    // carries into the year. A payroll list for February issued in March therefore brings the
    // February rows into March. UNION drops duplicates, so a person with both payroll rows and a
    // bill counts once. Codes 61 and 63 are the item rows of RCA and RZA.
    const QDate first(Year, Month, 1);
    // The payroll rows are those the reports' picker offers, of the months
    // whose lists were issued in the month; the bills are those dated in it
    // with social or health contributions.
    return Session
        .scalar(QStringLiteral(
                    "SELECT COUNT(*) FROM ("
                    "SELECT a.Pracownik FROM \"F0001Y&D\" a "
                    "WHERE EXISTS (SELECT 1 FROM \"F0012Y&D\" b WHERE b.DataWystawienia >= "
                    ":aDataMin AND b.DataWystawienia < :aDataMax AND b.Miesiac = a.Miesiac AND "
                    "b.Rok = a.Rok) "
                    "UNION SELECT c.Pracownik FROM \"FRach_YD\" c "
                    "WHERE c.DataRachunku >= :aDataMin AND c.DataRachunku < :aDataMax "
                    "AND (c.SkladkaZUSTyp <> 0 OR c.KwotaKCH <> 0)) t "
                    "WHERE NOT EXISTS (SELECT 1 FROM \"f0022Y&D\" r WHERE r.PersonID = t.Pracownik "
                    "AND r.PersonType = 'P' AND r.TypDeklaracji IN (61, 63) AND r.Rok = :aRok "
                    "AND r.Miesiac = :aMiesiac)"),
            {{QStringLiteral("aDataMin"), first}, {QStringLiteral("aDataMax"), first.addMonths(1)},
                {QStringLiteral("aRok"), Year}, {QStringLiteral("aMiesiac"), Month}},
            FirmDbPath)
        .toInt();
}

QString KeduMissingReportsWarning(int Persons, int Year, int Month)
{
    // The month is padded to two digits, so March 2024 reads "03/2024".
    return QStringLiteral(
        "Wypłaty miesiąca %1/%2 (wiersze płacowe i rachunki ze składkami) mają osoby, które nie "
        "mają raportu imiennego (RCA lub RZA) za ten miesiąc. Liczba takich osób: %3.\r\rBez "
        "raportów deklaracja DRA zostanie zapisana bez kwot składek na ubezpieczenia społeczne i "
        "zdrowotne tych osób. Raporty imienne tworzy się w menu ZUS Płatnik › „Dane o składkach "
        "ubezpieczonych”.\r\rCzy mimo to wykonać eksport?")
        .arg(Month, 2, 10, QLatin1Char('0'))
        .arg(Year)
        .arg(Persons);
}

// ---- the export ----

KeduExport::KeduExport(
    db::Session& Session, const QvFirmData& Firm, const FirmOptions& Options, int Year, int Month)
    : session_(Session)
    , firm_(Firm)
    , options_(Options)
    , year_(Year)
    , month_(Month)
{
}

// Starts with an empty log and a zero count, so the object can be run again. A sys::Error from any
// step ends the whole export: its text is logged and thrown on, and the writer's finishing call is
// not reached.
void KeduExport::run(const QString& FileName, const QDate& Today)
{
    log_.clear();
    documents_ = 0;
    // Each step of the walk is named for the error: the document kind and
    // the person of the document or of its refused item.
    QString doing;
    try {
        KindView insured(session_, Group::Insured, choice, year_, month_);
        KindView payer(session_, Group::Payer, choice, year_, month_);
        KindView reports(session_, Group::Reports, choice, year_, month_);
        // Items need views of their own: selecting sub-rows reloads the table with another filter,
        // which would lose the place of the outer loop over the documents.
        KindView insuredItems(session_, Group::Insured, choice, year_, month_);
        KindView payerItems(session_, Group::Payer, choice, year_, month_);
        KindView reportItems(session_, Group::Reports, choice, year_, month_);
        const auto views = [&](Group g) -> std::pair<KindView&, KindView&> {
            switch (g) {
            case Group::Insured:
                return {insured, insuredItems};
            case Group::Payer:
                return {payer, payerItems};
            case Group::Reports:
                break;
            }
            return {reports, reportItems};
        };

        int position = 0;
        int maximum = 0;
        // Only the insured group reports progress, so only its rows are counted, marked or not,
        // just as the loop below advances the position for unmarked rows too.
        if (choice.insured) {
            db::TableDataset& shown = insured.view(KeduViewSwitches(choice));
            for (; !shown.eof(); shown.next())
                ++maximum;
        }

        KeduStartVersionA();
        const auto write = [&](const KeduRecord& doc, const QString& who,
                               const std::vector<QString>& itemPeople) {
            try {
                WriteKeduDocument(doc);
            } catch (const sys::Error& e) {
                // The writer's error does not tell which item it refused, so the record is
                // searched again. A refused item gives its own person, otherwise the document's
                // name is used, and an empty name leaves no addition to the message.
                const int item = refusedItem(doc);
                const QString person = item >= 0 ? itemPeople[static_cast<std::size_t>(item)] : who;
                doing = person.isEmpty() ? QString() : QStringLiteral("osoba: %1").arg(person);
                throw PlainError(e.message());
            }
            ++documents_;
            if (documentWritten)
                documentWritten(doc);
        };

        bool draDone = false;
        for (const KindStep& step : Steps) {
            const bool groupOn = step.group == Group::Insured ? choice.insured
                : step.group == Group::Payer                  ? choice.payer
                                                              : choice.reports;
            if (!groupOn)
                continue;
            // Runs once, at the first report step and before that step's own box is tested, so the
            // DRA precedes the other reports and is written even when RCA is not ticked. Without a
            // confirmDra callback it is written unasked.
            if (step.group == Group::Reports && !draDone) {
                draDone = true;
                if (choice.reportKinds[4] && (!confirmDra || confirmDra())) {
                    doing = QStringLiteral("ZUS DRA");
                    KeduRecord dra(TKeduDocKind::DRA);
                    FillDRA(session_, firm_, options_, year_, month_, Today, dra, &log_);
                    write(dra, {}, {});
                }
            }
            const bool boxOn = step.group == Group::Insured
                ? choice.insuredKinds[static_cast<std::size_t>(step.box)]
                : step.group == Group::Payer
                ? choice.payerKinds[static_cast<std::size_t>(step.box)]
                : choice.reportKinds[static_cast<std::size_t>(step.box)];
            if (!boxOn)
                continue;
            const QSet<int>& marked = step.group == Group::Insured ? choice.markedInsured
                : step.group == Group::Payer                       ? choice.markedPayer
                                                                   : choice.markedReports;
            auto [docs, subRows] = views(step.group);
            const KeduDocBuilder build = keduDocBuilder(step.kind);
            const KeduItemBuilder buildItem = keduItemBuilder(step.kind);
            for (db::TableDataset& ds = docs.select(step.entry); !ds.eof(); ds.next()) {
                const int id = intOf(ds, "ID_KEY");
                // A mark counts only for a row that the filter lists; a marked id outside the
                // period or the ticked kinds is passed over silently.
                if (marked.contains(id)) {
                    const QString who = personOf(ds, step.group, false);
                    doing = QStringLiteral("ZUS %1 %2")
                                .arg(QLatin1String(keduDocLayout(step.kind).code), who)
                                .trimmed();
                    KeduRecord doc(step.kind);
                    build(ds, doc);
                    std::vector<QString> people;
                    if (step.subEntry >= 0) {
                        db::TableDataset& items = subRows.select(step.subEntry, id);
                        // A report without persons is noted in the log but still written, with no
                        // items.
                        if (step.group == Group::Reports && items.eof())
                            log_ << reportWithoutPersons(step.kind);
                        for (; !items.eof(); items.next()) {
                            // The new item is filled at once, because adding the next one may move
                            // the blocks in memory and leave the reference dangling.
                            buildItem(items, doc.addItem());
                            // One name is added per item and in the same order, which lets the
                            // write step find the person by the item's index.
                            people.push_back(personOf(items, step.group, true));
                        }
                    }
                    write(doc, who, people);
                }
                if (step.group == Group::Insured && progress)
                    progress(++position, maximum);
            }
        }
        // An error while finishing belongs to the file and not to the last document, so no
        // document or person may be appended to it.
        doing.clear();
        KeduFinishVersionA(FileName);
    } catch (const sys::Error& e) {
        // Both values go into a single arg call, so a percent marker inside the error's message is
        // not taken for a placeholder.
        const QString text
            = doing.isEmpty() ? e.message() : QStringLiteral("%1\n(%2)").arg(e.message(), doing);
        log_ << text;
        throw PlainError(text);
    }
    // Reached only after the file was finished: an export without documents is a success with a
    // note in the log, not an error.
    if (documents_ == 0)
        log_ << QStringLiteral("Nie zaznaczono żadnego dokumentu: plik zawiera tylko nagłówek i "
                               "stopkę.");
}
