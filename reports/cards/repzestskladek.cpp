/*
 * Lays out and fills three landscape reports of social insurance contributions: a yearly card by
 * month, one person's yearly statement by list and bill date, and a statement of everyone's
 * payroll rows of one month. Each constructor defines the fields of an in-memory dataset and
 * builds the bands; a later call, FormActivate or PreparePracownik, reads the payroll rows and
 * fills that dataset, which the bands then print. The two statements rely on the order of
 * ZusAmountFields(), which ties headings, source fields and printed columns together by position.
 * The monthly statement also keeps running totals and a line counter that its band handlers update
 * while printing.
 */
#include "reports/cards/repzestskladek.h"

#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/cards/repkrpodatzb.h"
#include "reports/reportkit.h"

using reportkit::addAmount;
using reportkit::addText;
using reportkit::FieldAmount;

namespace {

// Looked up by name at each call, so nothing here holds on to a session. Both raw SQL queries
// below, for the bills and for the month's payroll rows, run on it.
db::Session* firmSession()
{
    return db::Session::find(QStringLiteral("YD"));
}

// Used by the totals of the yearly card only, with the currency suffix appended where it is used;
// the two statements format their amounts through addAmount and reportkit::AmountMask.
const QString SumMask = QStringLiteral("##,###,###0.00");

// Adds the page footer of the yearly card and of the statement by list and bill. The statement by
// payroll list builds its own, because its footer also holds the column totals.
void addImprint(report::Report& report, bool pageNumber)
{
    report::Band& page
        = report.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
    // The label is created empty and gets its text each time the band is printed, so it shows what
    // AppGetRepMetrix() returns then. It is found by name in the band; if no label has that name,
    // the footer prints without the text.
    page.beforePrint = [](report::Band& band, bool&) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
    // The page number ends at 237 + 40 = 277, the page width both reports use, and so stays clear
    // of the imprint, which ends at 150.
    if (pageNumber) {
        report::SystemText& number
            = page.addSystemText(QStringLiteral("qrsStrona"), QRectF(237, 1, 40, 4),
                report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
        number.font = reportkit::font(7);
        number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

// The headings of the eleven amount columns from `x`, `width` each, in a
// band `height` high.
void addZusHeadings(report::Band& band, double x, double width, double height, bool list)
{
    // The position in this array is the column's position, so it has to follow ZusAmountFields().
    // Only the second heading depends on `list`: the statement by payroll list names two
    // contributions over that base, the other statement one.
    const char* headings[]
        = {"1\nPodstawa\nEmery. - Rent.", list ? "2\nPodstawa\nChor. i Wyp." : "2\nPodstawa\nChor.",
            "3\nUb. Emerytal.", "4\nUb. Rentowe", "5\nUb. Chorob.", "6\nUb. Emerytal.",
            "7\nUb. Rentowe", "8\nUb. Wypad.", "9\nFP", "10\nFGŚP", "11\nFEP"};
    // The top 5 units of the band stay free for the two group captions added after the loop; in a
    // band part 16 high each heading gets the remaining 11 and sits at its bottom.
    for (int c = 0; c < 11; ++c) {
        report::Label& label = addText(band, QString(),
            QRectF(x + c * width, 5, width - 0.5, height - 5), QString::fromUtf8(headings[c]), 6);
        label.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        label.wordWrap = true;
    }
    // This caption covers columns 3 to 5 and the next one columns 6 to 8. Both are placed by
    // counting columns from `x`, so inserting or moving a column means changing these offsets too.
    // Columns 1, 2 and 9 to 11 have no group caption.
    addText(band, QString(), QRectF(x + 2 * width, 0, 3 * width, 5),
        QStringLiteral("Część skł. opłacana w imieniu pracownika"), 6, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(band, QString(), QRectF(x + 5 * width, 0, 3 * width, 5),
        QStringLiteral("Część skł. opłacana przez pracodawcę"), 6, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
}

void addZusFields(db::MemoryDataset& data)
{
    // One amount is a Float and the other ten are Money, which is why roundTwo() has to name both
    // types to reach all eleven columns.
    for (const QString& field : ZusAmountFields())
        data.addField(db::FieldDef::data(field,
            field == QLatin1String("PrzychodZUSEmer") ? db::FieldType::Float
                                                      : db::FieldType::Money));
}

// Appends a line of `data` with the amounts of `source` under the payroll
// row's names (`sourceFields`, in the order of ZusAmountFields()).
void copyAmounts(db::Dataset& source, const QStringList& sourceFields, db::MemoryDataset& data)
{
    // The caller has already appended the row and posts it afterwards; only the eleven amounts are
    // set here. `sourceFields` needs an entry for each of them, as it is indexed by the position
    // in ZusAmountFields() and a shorter list would be read past its end.
    const QStringList& fields = ZusAmountFields();
    for (int c = 0; c < fields.size(); ++c)
        data.fieldByName(fields[c]).setAsFloat(FieldAmount(source, sourceFields[c]));
}

// Works on rows already posted, so it comes last when a dataset is filled. Totals taken from the
// dataset while printing therefore add the rounded amounts, the same ones that stand on the lines.
// The cursor is left on the first row.
void roundTwo(db::MemoryDataset& data)
{
    TRounder rounder({db::FieldType::Float, db::FieldType::Money});
    rounder.RoundDataSet(data);
    data.first();
}

} // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. Its order is a contract: addZusHeadings() numbers the columns 1 to 11 in it, and the
// bill fields in PreparePracownik are listed to match.
const QStringList& ZusAmountFields()
{
    static const QStringList fields{QStringLiteral("PrzychodZUSEmer"),
        QStringLiteral("PrzychodZUS"), QStringLiteral("ZUSKwotaEmeryt_Pracownik"),
        QStringLiteral("ZUSKwotaRentowe_Pracownik"), QStringLiteral("ZUSKwotaChorob_Pracownik"),
        QStringLiteral("ZUSKwotaEmeryt_Pracodaw"), QStringLiteral("ZUSKwotaRentowe_Pracodaw"),
        QStringLiteral("ZUSKwotaWypadkow_Pracodaw"), QStringLiteral("ZUSFP"),
        QStringLiteral("ZUSFG"), QStringLiteral("ZUSFEP")};
    return fields;
}

// ---- collected contributions ----

namespace {

// Paired by index with CollectedSources: entry 3, Chor, is summed from ZUSKwotaChorob_Pracownik.
// Add, remove or move an entry in both arrays together, and adjust the count of seven used by
// build() and FormActivate().
const char* const CollectedFields[]
    = {"PodstawaZUS", "EmerPr", "RentPr", "Chor", "EmerPl", "RentPl", "WypadPl"};
const char* const CollectedSources[] = {"PrzychodZUS", "ZUSKwotaEmeryt_Pracownik",
    "ZUSKwotaRentowe_Pracownik", "ZUSKwotaChorob_Pracownik", "ZUSKwotaEmeryt_Pracodaw",
    "ZUSKwotaRentowe_Pracodaw", "ZUSKwotaWypadkow_Pracodaw"};

} // namespace

// The money fields come from CollectedFields, the same names build() binds the cells to and
// FormActivate() writes, so a name changed in that array changes in all three places.
TfrmRepZestSkladek::TfrmRepZestSkladek(QObject* owner)
    : QObject(owner)
{
    mmtSkladki.addField(db::FieldDef::data(QStringLiteral("Miesiac"), db::FieldType::Integer));
    mmtSkladki.addField(db::FieldDef::data(QStringLiteral("szLista"), db::FieldType::String, 20));
    for (const char* field : CollectedFields)
        mmtSkladki.addField(db::FieldDef::data(QLatin1String(field), db::FieldType::Money));
    build();
}

TfrmRepZestSkladek::~TfrmRepZestSkladek() = default;

void TfrmRepZestSkladek::build()
{
    constexpr double PageWidth = 277;
    QuickRep1.title = QStringLiteral("KARTA PODATKOWA");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&mmtSkladki, QStringLiteral("mmtSkladki"));
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);
    addText(
        title, QString(), QRectF(0, 0, PageWidth, 7), QStringLiteral("KARTA PODATKOWA"), 13, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QString(), QRectF(PageWidth - 40, 0, 12, 7), QStringLiteral("ROK"), 11, true);
    addText(title, QStringLiteral("qrlRok"), QRectF(PageWidth - 28, 0, 28, 7), {}, 11, true);
    // The title band was added with height 0, as the height of the employee block is known only
    // once it is laid out. The block starts at 9, so the band gets the returned height plus 12,
    // which leaves a little space below.
    title.height = 10 + reportkit::addEmployeeBlock(title, {false, 0, 9, PageWidth}) + 2;

    // Month, list, seven amounts and the two health columns left empty.
    const double first = 30;
    // The first 30 units hold the month (10) and the list name (20); the remaining 247 are split
    // into nine columns of about 27.4 each.
    const double width = (PageWidth - first) / 9;
    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 14);
    header.frame.bottom = true;
    const char* headings[] = {"Podstawa ZUS", "skł. Emer.", "skł. Rent.", "skł. ub. chor.",
        "skł. Emer.", "skł. Rent.", "skł. Ub. wypad.", "Podstawa ubezpieczenie zdrowotne",
        "Składka na ubezpieczenie zdrowotne"};
    // Nine headings are drawn, while the loop for the detail and summary cells further down stops
    // at seven, so the last two columns have headings but no cells.
    for (int c = 0; c < 9; ++c) {
        report::Label& label = addText(header, QString(),
            QRectF(first + c * width, 5, width - 0.5, 9), QString::fromUtf8(headings[c]), 6.5);
        label.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        label.wordWrap = true;
    }
    // Spans columns 1 to 3 counted from zero, the employee's share; the caption after it spans 4
    // to 6, the employer's. Column 0, the base, stands outside both.
    addText(header, QString(), QRectF(first + width, 0, 3 * width, 5),
        QStringLiteral("Składka pracownika"), 7, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(header, QString(), QRectF(first + 4 * width, 0, 3 * width, 5),
        QStringLiteral("Składka pracodawcy"), 7, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    report::Label& month
        = addText(detail, QStringLiteral("qrlMiesiac"), QRectF(0, 0, 10, 4.5), {}, 8, true);
    addText(detail, QString(), QRectF(10, 0, 20, 4.5), QStringLiteral("podstawowa"), 8);
    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 6);
    summary.frame.top = true;
    for (int c = 0; c < 7; ++c) {
        // The prefix has to be the name given to setDataset() above, since the sum refers to its
        // field by text, for example SUM(mmtSkladki.EmerPr).
        const QString field = QStringLiteral("mmtSkladki.") + QLatin1String(CollectedFields[c]);
        report::FieldText& cell = detail.add<report::FieldText>(
            QStringLiteral("qrd") + QLatin1String(CollectedFields[c]),
            QRectF(first + c * width, 0, width - 0.5, 4.5));
        cell.dataset = QStringLiteral("mmtSkladki");
        cell.field = QLatin1String(CollectedFields[c]);
        cell.font = reportkit::font(8);
        cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        report::ExpressionText& sum
            = summary.addExpression(QStringLiteral("qreSuma") + QLatin1String(CollectedFields[c]),
                QRectF(first + c * width, 1, width - 0.5, 4.5),
                QStringLiteral("SUM(") + field + QLatin1Char(')'), SumMask + QStringLiteral(" zł"));
        sum.font = reportkit::font(8, true);
        sum.alignment = Qt::AlignRight | Qt::AlignVCenter;
        sum.errorText = QStringLiteral("Błąd");
    }
    // `month` is itself a reference, so the handler refers to the label in the band and not to a
    // local of build(), which has returned by the time the report prints.
    detail.beforePrint = [this, &month](report::Band&, bool&) {
        month.text = reportkit::RomanMonth(
            int(mmtSkladki.fieldByName(QStringLiteral("Miesiac")).asInteger()));
    };
    addImprint(QuickRep1, false);
}

// Fills the card for the Key_Person and A_Rok set at the time of the call: first the labels of the
// title, then the monthly sums, then the twelve lines the report prints.
void TfrmRepZestSkladek::FormActivate()
{
    reportkit::LoadEmployee(tbl_Master, Key_Person);
    reportkit::fillEmployeeBlock(QuickRep1, tbl_Master);
    if (auto* year = QuickRep1.find<report::Label>(QStringLiteral("qrlRok")))
        year->text = QString::number(A_Rok);
    OpenPersonRowsAroundYear(qryEtaty, Key_Person);
    const reportkit::ListIssueDates lists(A_Rok - 1, A_Rok + 1);
    // Every row counts once, on the line of the month its list was issued
    // in: a December row paid in January is January's.
    std::array<std::array<double, 7>, 13> sums{};
    // Kept apart from the sums so that a month whose rows add up to zero still gets its fields
    // set. Both arrays have 13 places so that the month number is the index; place 0 stays unused.
    std::array<bool, 13> any{};
    for (qryEtaty.first(); !qryEtaty.eof(); qryEtaty.next()) {
        const QDate issued
            = lists
                  .of(int(qryEtaty.fieldByName(QStringLiteral("Rok")).asInteger()),
                      int(qryEtaty.fieldByName(QStringLiteral("Miesiac")).asInteger()))
                  .basic;
        // A row whose period has no valid issue date of the basic list is left out altogether, as
        // there is no month line to put it on.
        if (!issued.isValid() || issued.year() != A_Rok)
            continue;
        any[std::size_t(issued.month())] = true;
        for (int c = 0; c < 7; ++c)
            sums[std::size_t(issued.month())][std::size_t(c)]
                += FieldAmount(qryEtaty, QLatin1String(CollectedSources[c]));
    }
    mmtSkladki.close();
    mmtSkladki.open();
    // Twelve rows are posted whatever the data, which keeps the card at a fixed length. For a
    // month without payroll rows the record is posted with none of its fields set.
    for (int m = 1; m <= 12; ++m) {
        mmtSkladki.append();
        if (any[std::size_t(m)]) {
            mmtSkladki.fieldByName(QStringLiteral("Miesiac")).setAsInteger(m);
            mmtSkladki.fieldByName(QStringLiteral("szLista"))
                .setAsString(QStringLiteral("Podstawowa"));
            for (int c = 0; c < 7; ++c)
                mmtSkladki.fieldByName(QLatin1String(CollectedFields[c]))
                    .setAsFloat(sums[std::size_t(m)][std::size_t(c)]);
        }
        mmtSkladki.post();
    }
    mmtSkladki.first();
}

// Closes the two source datasets only. The filled mmtSkladki is left as it is, and FormActivate()
// closes and reopens it before filling it again.
void TfrmRepZestSkladek::CloseDataSets()
{
    qryEtaty.close();
    tbl_Master.close();
}

// ---- contributions by list and bill ----

TfrmZestawienieSkladekZus::TfrmZestawienieSkladekZus(QObject* owner)
    : QObject(owner)
{
    qryData.addField(db::FieldDef::data(QStringLiteral("DataWystawienia"), db::FieldType::Date));
    addZusFields(qryData);
    build();
}

TfrmZestawienieSkladekZus::~TfrmZestawienieSkladekZus() = default;

void TfrmZestawienieSkladekZus::build()
{
    constexpr double PageWidth = 277;
    QuickRep1.title = QStringLiteral("ZESTAWIENIE SKŁADEK ZUS");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&qryData, QStringLiteral("qryData"));
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 26);
    addText(title, QString(), QRectF(0, 0, PageWidth, 7), QStringLiteral("ZESTAWIENIE SKŁADEK ZUS"),
        13, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QStringLiteral("qrlRok"), QRectF(PageWidth - 40, 0, 40, 7), {}, 11, true);
    // The value labels start empty; PreparePracownik() passes the whole report to
    // fillEmployeeBlock() once the person is loaded.
    const char* lines[][2] = {{"Nazwisko: ", "qrlNazwisko"}, {"Imię: ", "qrlImie"},
        {"PESEL:", "qrlPesel"}, {"NIP: ", "qrlNip"}, {"Zatrudniony od: ", "qrlZatrudnionyOd"},
        {"do:  ", "qrlZatrudnionyDo"}, {"Data urodzenia:", "qrlDataUrodzenia"}};
    // Places the pairs in two columns, row by row, using integer division. Entry 5 goes to x 120,
    // y 8 + 2 * 4.5 = 17, next to entry 4, so both employment dates share a line. Entry 6 goes to
    // x 0, y 21.5 and ends at 26, the height of the band; an eighth entry would still fit beside
    // it, a ninth would not.
    for (int i = 0; i < 7; ++i) {
        const double x = (i % 2) * 120;
        const double y = 8 + (i / 2) * 4.5;
        addText(title, QString(), QRectF(x, y, 28, 4.5), QString::fromUtf8(lines[i][0]), 8);
        addText(title, QLatin1String(lines[i][1]), QRectF(x + 28, y, 80, 4.5), {}, 8, true);
    }
    const double first = 25;
    const double width = (PageWidth - first) / 11;
    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 16);
    header.frame.bottom = true;
    addText(
        header, QString(), QRectF(0, 0, first, 16), QStringLiteral("Data listy lub rachunku"), 6.5)
        .wordWrap
        = true;
    addZusHeadings(header, first, width, 16, false);
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    report::FieldText& date = detail.add<report::FieldText>(
        QStringLiteral("qrdDataWystawienia"), QRectF(0, 0, first, 4.5));
    date.dataset = QStringLiteral("qryData");
    date.field = QStringLiteral("DataWystawienia");
    date.font = reportkit::font(7);
    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 6);
    summary.frame.top = true;
    addText(summary, QString(), QRectF(0, 1, first, 4.5), QStringLiteral("RAZEM"), 8, true);
    const QStringList& fields = ZusAmountFields();
    // Detail and summary cells share the same x and width, so each total stands under its column.
    // The same list also supplies the field names, so the columns follow the order of the
    // headings.
    for (int c = 0; c < fields.size(); ++c) {
        const QString field = QStringLiteral("qryData.") + fields[c];
        addAmount(detail, QStringLiteral("qre") + fields[c],
            QRectF(first + c * width, 0, width - 0.5, 4.5), field);
        addAmount(summary, QStringLiteral("qreSuma") + fields[c],
            QRectF(first + c * width, 1, width - 0.5, 4.5),
            QStringLiteral("SUM(") + field + QLatin1Char(')'))
            .font.bold
            = true;
    }
    addImprint(QuickRep1, true);
}

// Collects one person's payroll rows and bills of A_Rok into one dataset and then sorts and rounds
// it. It can be called for one person after another, since the labels and the rows are set again
// each time.
void TfrmZestawienieSkladekZus::PreparePracownik(int aPersonId)
{
    // Needed only to fill the labels of the title, so it is local; the printed lines come from
    // qryData.
    db::MemoryDataset person;
    reportkit::LoadEmployee(person, aPersonId);
    reportkit::fillEmployeeBlock(QuickRep1, person);
    if (auto* year = QuickRep1.find<report::Label>(QStringLiteral("qrlRok")))
        year->text = QString::number(A_Rok) + QStringLiteral(" ROK");
    qryData.close();
    qryData.open();
    // The payroll rows, each once on its list issued in the year.
    db::QueryDataset rows(QStringLiteral("qryEtaty"));
    OpenPersonRowsAroundYear(rows, aPersonId);
    const reportkit::ListIssueDates lists(A_Rok - 1, A_Rok + 1);
    for (rows.first(); !rows.eof(); rows.next()) {
        const QDate issued = lists
                                 .of(int(rows.fieldByName(QStringLiteral("Rok")).asInteger()),
                                     int(rows.fieldByName(QStringLiteral("Miesiac")).asInteger()))
                                 .basic;
        // The same test as on the yearly card: the date of issue decides, not the period of the
        // row. Here each accepted row becomes a line of its own, so several rows issued in one
        // month are not added together.
        if (!issued.isValid() || issued.year() != A_Rok)
            continue;
        qryData.append();
        qryData.fieldByName(QStringLiteral("DataWystawienia")).setAsDate(issued);
        copyAmounts(rows, ZusAmountFields(), qryData);
        qryData.post();
    }
    db::QueryDataset bills(QStringLiteral("qryRachunki"));
    bills.setSession(firmSession());
    // The upper bound is the first day of the next year and is excluded. For A_Rok 2020 the range
    // runs from 2020-01-01 up to but not including 2021-01-01, so a bill of 31 December counts
    // even if its date carries a time.
    bills.setSql(QStringList{QStringLiteral("SELECT * FROM \"FRach_YD\""),
        QStringLiteral(
            "WHERE Pracownik = :aPracownik AND DataRachunku >= :aOd AND DataRachunku < :aDo")});
    bills.setParam(QStringLiteral("aPracownik"), aPersonId);
    bills.setParam(QStringLiteral("aOd"), QDate(A_Rok, 1, 1));
    bills.setParam(QStringLiteral("aDo"), QDate(A_Rok + 1, 1, 1));
    bills.open();
    // Listed in the order of ZusAmountFields(), as copyAmounts() matches by position alone:
    // KwotaFP, ninth here, goes into ZUSFP, ninth there. Swapping two entries would put amounts
    // under the wrong heading without any error.
    const QStringList billFields{QStringLiteral("PrzychodEmerytRentowo"),
        QStringLiteral("ZUSNaChorobowe"), QStringLiteral("KwotaEmerPrac"),
        QStringLiteral("KwotaRentPrac"), QStringLiteral("KwotaChroPrac"),
        QStringLiteral("KwotaEmerPracod"), QStringLiteral("KwotaRentPracod"),
        QStringLiteral("KwotaWypadPracod"), QStringLiteral("KwotaFP"), QStringLiteral("KwotaFG"),
        QStringLiteral("KwotaFEP")};
    for (bills.first(); !bills.eof(); bills.next()) {
        qryData.append();
        qryData.fieldByName(QStringLiteral("DataWystawienia"))
            .setAsDate(bills.fieldByName(QStringLiteral("DataRachunku")).asDate());
        copyAmounts(bills, billFields, qryData);
        qryData.post();
    }
    // The bills were appended after all the payroll rows, so only this sort brings both kinds into
    // one sequence by date.
    qryData.sortOnFields(QStringLiteral("DataWystawienia"));
    roundTwo(qryData);
}

// ---- contributions by payroll list ----

TfrmZestawienieSkladekZusLista::TfrmZestawienieSkladekZusLista(QObject* owner)
    : QObject(owner)
{
    // LP is not the printed number but the step by which the counter grows at each line;
    // FormActivate() sets it to 1.
    qryData.addField(db::FieldDef::data(QStringLiteral("LP"), db::FieldType::Float));
    qryData.addField(db::FieldDef::data(QStringLiteral("ImieNazwisko"), db::FieldType::String, 50));
    addZusFields(qryData);
    build();
}

TfrmZestawienieSkladekZusLista::~TfrmZestawienieSkladekZusLista() = default;

void TfrmZestawienieSkladekZusLista::build()
{
    constexpr double PageWidth = 277;
    QuickRep1.title = QStringLiteral("ZESTAWIENIE SKŁADEK ZUS Z LIST PŁATNICZYCH");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&qryData, QStringLiteral("qryData"));
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 16);
    addText(title, QString(), QRectF(0, 0, PageWidth, 7),
        QStringLiteral("ZESTAWIENIE SKŁADEK ZUS Z LIST PŁATNICZYCH"), 13, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QStringLiteral("qrlOkres"), QRectF(0, 8, 120, 5), {}, 9, true);
    addText(title, QStringLiteral("qrlDataWystawienia"), QRectF(140, 8, 137, 5), {}, 9);

    const double lp = 8;
    const double name = 40;
    const double first = lp + name;
    const double width = (PageWidth - first) / 11;
    const QStringList& fields = ZusAmountFields();
    // The band is 21 high: headings down to 16, then the line of carried amounts from 16.5 to 21.
    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 21);
    addText(header, QString(), QRectF(0, 0, lp, 16), QStringLiteral("Lp."), 6.5);
    addText(header, QString(), QRectF(lp, 0, name, 16), QStringLiteral("Nazwisko i Imię"), 6.5);
    addZusHeadings(header, first, width, 16, true);
    addText(
        header, QString(), QRectF(0, 16.5, first, 4.5), QStringLiteral("Z przeniesienia"), 7, true);
    // Holds pointers to labels that belong to the band. The handler below captures the array by
    // value, since the array itself is gone when build() returns.
    std::array<report::Label*, 11> carried{};
    for (int c = 0; c < 11; ++c) {
        carried[std::size_t(c)] = &addText(header, QStringLiteral("qrlPrzeniesienie") + fields[c],
            QRectF(first + c * width, 16.5, width - 0.5, 4.5), {}, 7, true);
        carried[std::size_t(c)]->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    header.frame.bottom = true;
    // Shows what has been added up before the rows that follow. At the start of a run that is
    // zero; if the first page's rows add up to 1000.00 in a column, the header of the second page
    // carries 1000.00, the amount the first page's footer ended with.
    header.beforePrint = [this, carried](report::Band&, bool&) {
        for (int c = 0; c < 11; ++c)
            carried[std::size_t(c)]->text
                = report::formatValue(running_[std::size_t(c)], reportkit::AmountMask);
    };

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    report::Label& number = addText(detail, QStringLiteral("qrlLp"), QRectF(0, 0, lp, 4.5), {}, 7);
    report::FieldText& person = detail.add<report::FieldText>(
        QStringLiteral("qrdImieNazwisko"), QRectF(lp, 0, name, 4.5));
    person.dataset = QStringLiteral("qryData");
    person.field = QStringLiteral("ImieNazwisko");
    person.font = reportkit::font(7);
    person.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int c = 0; c < fields.size(); ++c)
        addAmount(detail, QStringLiteral("qre") + fields[c],
            QRectF(first + c * width, 0, width - 0.5, 4.5), QStringLiteral("qryData.") + fields[c]);
    detail.beforePrint = [this, &number](report::Band&, bool&) {
        number_ += int(qryData.fieldByName(QStringLiteral("LP")).asFloat());
        number.text = QString::number(number_);
    };
    // Adds the row only after its line is printed, so a header or footer printed between two rows
    // shows the sum of exactly the lines before it. The order of running_ is that of
    // ZusAmountFields().
    detail.afterPrint = [this](report::Band&) {
        for (int c = 0; c < 11; ++c)
            running_[std::size_t(c)] += FieldAmount(qryData, ZusAmountFields()[c]);
    };

    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 12);
    page.frame.top = true;
    addText(page, QString(), QRectF(0, 0.5, first, 4.5), QStringLiteral("Razem"), 7, true);
    std::array<report::Label*, 11> totals{};
    for (int c = 0; c < 11; ++c) {
        totals[std::size_t(c)] = &addText(page, QStringLiteral("qrlRazem") + fields[c],
            QRectF(first + c * width, 0.5, width - 0.5, 4.5), {}, 7, true);
        totals[std::size_t(c)]->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 7, 150, 4), QString(), 6);
    report::SystemText& pageNumber = page.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(237, 7, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    pageNumber.font = reportkit::font(7);
    pageNumber.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The footer prints the sum since the start of the report, not of its page alone. The report
    // has no summary band, so the footer of the last page gives the totals of the whole statement.
    page.beforePrint = [this, totals](report::Band& band, bool&) {
        for (int c = 0; c < 11; ++c)
            totals[std::size_t(c)]->text
                = report::formatValue(running_[std::size_t(c)], reportkit::AmountMask);
        if (auto* imprint
            = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
    // Sets the totals and the counter back at the start of each run. Without it a second run of
    // the same object, such as printing after a preview, would go on from the sums and numbers of
    // the first.
    QuickRep1.beforePrint = [this](report::Report&) {
        running_.fill(0);
        number_ = 0;
    };
}

// Fills the statement for A_Miesiac of A_Rok. Rows are chosen by the period they belong to and not
// by the date of issue, unlike the two yearly reports, so December's rows stay in December even if
// the list was issued in January.
void TfrmZestawienieSkladekZusLista::FormActivate()
{
    // A name that matches no label in the report is passed over silently.
    const auto set = [&](const char* name, const QString& text) {
        if (auto* label = QuickRep1.find<report::Label>(QLatin1String(name)))
            label->text = text;
    };
    set("qrlOkres",
        QStringLiteral("za ") + MonthNamesUpper[A_Miesiac].toLower() + QLatin1Char(' ')
            + QString::number(A_Rok) + QStringLiteral(" r."));
    // One year is enough here, as only the list of the chosen month is looked up. If it has no
    // valid issue date, the label ends after its caption and the loop below adds no rows.
    const reportkit::ListIssueDates lists(A_Rok, A_Rok);
    const QDate issued = lists.of(A_Rok, A_Miesiac).basic;
    set("qrlDataWystawienia",
        QStringLiteral("Data wystawienia list: ")
            + (issued.isValid() ? sys::formatDate(issued) : QString()));
    db::QueryDataset rows(QStringLiteral("qryEtaty"));
    // The query sorts by name, with Id settling the order of equal names. Nothing sorts the rows
    // afterwards, so this is also the order of the printed numbers.
    rows.setSession(firmSession());
    // Each row of the month once, whatever the number of its lists.
    rows.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0001Y&D\""),
        QStringLiteral("WHERE Rok = :Year AND Miesiac = :Month ORDER BY ImieNazwisko, Id")});
    rows.setParam(QStringLiteral("Year"), A_Rok);
    rows.setParam(QStringLiteral("Month"), A_Miesiac);
    rows.open();
    qryData.close();
    qryData.open();
    // Rows of a month without a list are on no list's statement.
    for (rows.first(); issued.isValid() && !rows.eof(); rows.next()) {
        qryData.append();
        // Each row counts as one line in the numbering done by the detail band.
        qryData.fieldByName(QStringLiteral("LP")).setAsFloat(1);
        qryData.fieldByName(QStringLiteral("ImieNazwisko"))
            .setAsString(rows.fieldByName(QStringLiteral("ImieNazwisko")).asString());
        copyAmounts(rows, ZusAmountFields(), qryData);
        qryData.post();
    }
    // Has to come before printing, because the running totals are added up from these fields and
    // so match the rounded amounts on the lines.
    roundTwo(qryData);
}
