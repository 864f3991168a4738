/*
 * Builds and fills two landscape reports on the bills of civil-law contracts: one row per bill of
 * a period, and one row of sums per department. The shared base owns the row dataset, the query on
 * contracts and bills, the title boxes and the footer. Each constructor lays out bands whose
 * formulas name fields of that dataset. FormActivate then runs readBills, whose callback turns the
 * bills into rows, so the dates, contract types and other choices have to be set before it is
 * called. Amounts fixes one order shared by the query, the dataset fields and the sums.
 */
#include "contracts/repzestzlecen.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/currency.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using reportkit::addText;

namespace {

// The bill amounts copied into the summaries, each rounded to grosze.
const char* const Amounts[] = {"Przychod", "Koszty", "Dochod", "ZUS", "Przelew", "Wyplata",
    "Podatek", "KwotaEmerPrac", "KwotaRentPrac", "KwotaChroPrac", "KwotaEmerPracod",
    "KwotaRentPracod", "KwotaWypadPracod", "KwotaKCH", "KwotaFP", "KwotaFG", "KwotaFEP",
    "PodstawaKCH", "KwotaOdliczonaKCH", "SkladkaOdliczona", "SkladkaPobrana", "SkladkaZUS",
    "SumaZUS", "Potracenie", "PrzychodEmerytRentowo"};

// Prefix of a field name inside report formulas. It has to match the dataset name given to
// setDataset in the base constructor, and the formulas written out in full further down repeat it.
const QString Data = QStringLiteral("mmtUmowyAndRach.");

// Rounding happens per bill, before anything is added up, so a total is the sum of rounded amounts
// and not the rounded sum of raw ones.
double rounded(const db::Field& field)
{
    return double(RoundToDecimals(2, field.asFloat()));
}

// A money field keeps an amount as the Currency it reads back as, however
// it is set: as a double it is converted once.
void setMoney(db::Field& field, double value)
{
    field.setAsFloat(value);
}

// Position of an amount in Amounts, and so in the vectors and arrays that run parallel to it. The
// name has to be in the list; Q_ASSERT checks that in debug builds only.
std::size_t amountIndex(const char* name)
{
    const auto at = std::find_if(std::begin(Amounts), std::end(Amounts),
        [name](const char* amount) { return qstrcmp(amount, name) == 0; });
    Q_ASSERT(at != std::end(Amounts));
    return std::size_t(at - std::begin(Amounts));
}

// The fields of a bill read by the summaries, looked up once per run rather
// than by name for every amount of every bill.
struct BillFields {
    // Needs an open query, because the fields are looked up by name here. Both reports therefore
    // construct it in the callback for the first bill.
    explicit BillFields(const db::Dataset& bill)
        : date(bill.fieldByName(QStringLiteral("DataRachunku")))
        , pobrana(bill.fieldByName(QStringLiteral("SkladkaPobrana")))
        , kch(bill.fieldByName(QStringLiteral("KwotaKCH")))
        , przelew(bill.fieldByName(QStringLiteral("Przelew")))
        , wyplata(bill.fieldByName(QStringLiteral("Wyplata")))
    {
        // Filled by walking Amounts, so amounts[i] is the field called Amounts[i]; the loops that
        // copy and sum by index depend on it.
        for (const char* name : Amounts)
            amounts.push_back(&bill.fieldByName(QLatin1String(name)));
    }

    // The health contribution collected on the bill, by the bill's own year
    // (not the working year): from 2003 the part withheld, before that the
    // whole contribution.
    double collected() const
    {
        // A bill dated 31 December 2002 gives KwotaKCH, one dated 1 January 2003 gives
        // SkladkaPobrana, even when both fall in the same printed period.
        return date.asDate().year() >= 2003 ? rounded(pobrana) : rounded(kch);
    }

    // References to the query's own fields: they read the bill on which the query stands at that
    // moment. The query is local to readBills, so they must not be read once readBills has
    // returned.
    const db::Field& date;
    const db::Field& pobrana;
    const db::Field& kch;
    const db::Field& przelew;
    const db::Field& wyplata;
    std::vector<const db::Field*> amounts; // in the order of Amounts
};

// Name of the department with this id, read with a query of its own on each call; an id without a
// row gives an empty string.
QString departmentName(int id)
{
    db::QueryDataset query(QStringLiteral("qryDzial"));
    query.setSession(db::Session::find(QStringLiteral("YD")));
    query.setFolder(FirmDbPath);
    query.setSql(QStringLiteral("SELECT NazwaGrupy FROM \"f0004Y&D\" WHERE Id = :aId"));
    query.setParam(QStringLiteral("aId"), id);
    query.open();
    return query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("NazwaGrupy")).asString();
}

// A heading of one to three stacked lines over a column.
void heading(report::Band& band, double x, double width, const QStringList& lines)
{
    // The lines start at 0.5, 4.5 and 8.5, the same offsets the amounts use in the detail bands.
    // Three lines end at 12.5, just inside the column header of 13. An empty string still takes up
    // its line, which keeps the one below it level with its neighbours.
    double y = 0.5;
    for (const QString& line : lines) {
        report::Label& label = addText(band, {}, QRectF(x, y, width, 4), line, 7, true);
        label.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        y += 4;
    }
}

} // namespace

TfrmRepZestZlecenBase::TfrmRepZestZlecenBase(QObject* owner)
    : QObject(owner)
{
    // All contract types are selected until the caller clears some of them.
    Typy.fill(true);
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.printIfEmpty = false;
    QuickRep1.setDataset(&mmtUmowyAndRach, QStringLiteral("mmtUmowyAndRach"));
    const auto field = [this](const char* name, db::FieldType type, int size = 0) {
        mmtUmowyAndRach.addField(db::FieldDef::data(QLatin1String(name), type, size));
    };
    // One set of fields serves both reports, and each fills only what it prints: the department
    // rows leave the person, contract and bill fields unset. The names are used again in the
    // report formulas and in FormActivate, so renaming one means changing it there too.
    field("Id", db::FieldType::Integer);
    field("Dzial", db::FieldType::Integer);
    field("NazwaGrupy", db::FieldType::String, 15);
    field("ImieNazwisko", db::FieldType::String, 50);
    field("NumerUmowy", db::FieldType::String, 25);
    field("DataWystawieniaUmowy", db::FieldType::Date);
    field("NumerRachunku", db::FieldType::String, 25);
    field("DataRachunku", db::FieldType::Date);
    for (const char* name : Amounts)
        field(name, db::FieldType::Money);
    // The health column "Pobrana", chosen per bill by its year.
    field("Pobrana", db::FieldType::Money);
    // The contribution base, filled by the department report only.
    field("Podstawa", db::FieldType::Money);
}

TfrmRepZestZlecenBase::~TfrmRepZestZlecenBase() = default;

double TfrmRepZestZlecenBase::column(int index)
{
    // Left edge of an amount column, to the right of the 44 wide name. Index 0 gives 45 and index
    // 10 gives 255; with a cell width of 20.5 the last column ends at 275.5, within the 277 used
    // for full-width texts.
    return 45 + index * 21;
}

report::ExpressionText& TfrmRepZestZlecenBase::amount(
    report::Band& band, const QString& formula, double x, double y, double width)
{
    // A parenthesis marks a complete expression, which is passed on as it is; anything else is
    // taken as a single field name. "Koszty" becomes "mmtUmowyAndRach.Koszty", while
    // "SUM(mmtUmowyAndRach.Koszty)" stays unchanged. A sum of fields without parentheses would get
    // the prefix on its first name only.
    const QString expression = formula.contains(QLatin1Char('(')) ? formula : Data + formula;
    return reportkit::addAmount(band, {}, QRectF(x, y, width, 4), expression, 7);
}

// Runs the selection for DataOd to DataDo and the types in Typy, and calls each once per bill with
// the query standing on it. The callback should only read: the query goes forward only, and the
// loop here moves it.
void TfrmRepZestZlecenBase::readBills(
    bool endIncluded, bool department, const std::function<void(db::Dataset&)>& each)
{
    // With endIncluded false DataDo is the first day outside the period: for January it has to be
    // 1 February, and a bill of that day is left out.
    const QString end = endIncluded ? QStringLiteral("<=") : QStringLiteral("<");
    QStringList select{QStringLiteral("z.Id AS IdUmowy"), QStringLiteral("z.Dzial"),
        QStringLiteral("g.NazwaGrupy"), QStringLiteral("z.ImieNazwisko"),
        QStringLiteral("z.NumerUmowy"), QStringLiteral("z.DataWystawieniaUmowy"),
        QStringLiteral("r.NumerRachunkuUser"), QStringLiteral("r.DataRachunku")};
    // The amounts come from the bill, not from the contract, and are selected under the names by
    // which BillFields looks them up.
    for (const char* name : Amounts)
        select << QStringLiteral("r.") + QLatin1String(name);
    // Packs the selected types into one number, bit n standing for type n. With only types 0 and 2
    // selected it is 1 + 4 = 5; the query then tests (5 >> 2) & 1 = 1 and keeps type 2, while (5
    // >> 1) & 1 = 0 drops type 1.
    int types = 0;
    for (std::size_t code = 0; code < Typy.size(); ++code)
        if (Typy[code])
            types |= 1 << code;
    db::QueryDataset query(QStringLiteral("qryRachunki"));
    query.setSession(db::Session::find(QStringLiteral("YD")));
    query.setFolder(FirmDbPath);
    // A month of a large firm has thousands of bills, each copied once.
    query.setForwardOnly(true);
    // The inner join drops contracts without bills; the left join keeps bills whose department has
    // no row, with no name. Besides the bill's date, the contract's own DataRachunku has to be
    // null, empty or inside the same period. A contract whose type is null or outside 0 to 12
    // passes whatever is selected, since it has no bit in the mask. The comparison sign goes in
    // through arg, as a parameter can carry a value but not an operator.
    QStringList sql{QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")),
        QStringLiteral("FROM \"FZlec\" z JOIN \"FRach_YD\" r ON r.IdUmowy = z.Id"),
        QStringLiteral("LEFT JOIN \"f0004Y&D\" g ON g.Id = z.Dzial"),
        QStringLiteral("WHERE r.DataRachunku >= :aOd AND r.DataRachunku %1 :aDo").arg(end),
        QStringLiteral("AND (z.DataRachunku IS NULL OR z.DataRachunku = ''"),
        QStringLiteral("  OR (z.DataRachunku >= :aOd AND z.DataRachunku %1 :aDo))").arg(end),
        QStringLiteral("AND (z.TypUmowy IS NULL OR z.TypUmowy < 0 OR z.TypUmowy > 12"),
        QStringLiteral("  OR ((:aTypy >> z.TypUmowy) & 1) = 1)")};
    // Department 1 stands for all departments: the first half of the condition is then true for
    // each bill. The parameter is set below under the same test, because the text names it only in
    // this case.
    if (department)
        sql << QStringLiteral("AND (:aDzial = 1 OR z.Dzial = :aDzial)");
    // This order decides in which order departments first turn up in the department report; the
    // period report sorts its rows again afterwards.
    sql << QStringLiteral("ORDER BY z.Pracownik, z.Id, r.Id");
    query.setSql(sql);
    query.setParam(QStringLiteral("aOd"), DataOd);
    query.setParam(QStringLiteral("aDo"), DataDo);
    query.setParam(QStringLiteral("aTypy"), types);
    if (department)
        query.setParam(QStringLiteral("aDzial"), A_Dzial);
    query.open();
    for (query.first(); !query.eof(); query.next())
        each(query);
}

// Adds the firm's name and the boxes showing which contract types the report covers. The boxes
// start at top and take two rows, the second 5 lower.
void TfrmRepZestZlecenBase::addTitle(report::Band& title, double top)
{
    addText(title, {}, QRectF(0, 0, 20, 5), QStringLiteral("Firma :"), 9);
    // Read when the form is constructed, so a firm chosen later does not change the title; without
    // a current firm the text is empty.
    addText(title, QStringLiteral("qrlFirma"), QRectF(20, 0, 257, 5),
        CurrentFirm ? CurrentFirm->NazwaPelna : QString(), 9, true);
    addText(title, {}, QRectF(0, top, 60, 4.5), QStringLiteral(" Zestawienie obejmuje umowy :"), 8);
    // The position in this list is the type code, the same number that indexes Typy, so entries
    // can't be reordered or removed.
    const char* const labels[] = {"Zlecenia", "Artystyczne", "Społeczne", "Biegłych", "Udziały",
        "Prawa autorskie", "Inne", "Zlecenia (PIT 8A)", "Kontrakt menedż.", "Świadczenia",
        "Os. zagranicz.", "Dywidendy", "Inne zrycz."};
    // Counts the boxes drawn, apart from the type code, so that leaving out type 7 from 2004 on
    // closes the gap. Type 8 then takes slot 7, at x = 60 on the second row; for earlier years it
    // has slot 8, at x = 91.
    int slot = 0;
    for (int code = 0; code < 13; ++code) {
        if (code == 7 && A_Rok >= 2004)
            continue;
        const double x = 60 + (slot % 7) * 31;
        const double y = top + (slot / 7) * 5;
        ++slot;
        report::Shape& box
            = title.addShape({}, QRectF(x, y + 0.75, 3, 3), report::Shape::Kind::Rectangle);
        box.pen.width = 0.2;
        report::Label& mark = addText(title, QStringLiteral("qrlTyp%1").arg(code),
            QRectF(x, y + 0.25, 3, 4), QStringLiteral("x"), 7, true);
        mark.alignment = Qt::AlignCenter;
        // The choice is looked up when the mark prints, not when the title is built, so changes to
        // Typy after construction still show. The code is captured by value because the loop
        // variable is gone by then.
        mark.beforePrint
            = [this, code](report::Element&, bool& print) { print = Typy[std::size_t(code)]; };
        addText(title, {}, QRectF(x + 4, y, 27, 4.5), QString::fromUtf8(labels[code]), 7);
    }
}

void TfrmRepZestZlecenBase::addFooter()
{
    report::Band& footer
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), AppGetRepMetrix(), 6);
    report::SystemText& page = footer.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(237, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = reportkit::font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

// ---- the summary of a period ----

TfrmRepZestZlecen::TfrmRepZestZlecen(QObject* owner)
    : TfrmRepZestZlecenBase(owner)
{
    QuickRep1.title = QStringLiteral("Zestawienie wypłat um. zlec. i o dzieło");
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 29);
    addTitle(title, 17);
    addText(title, {}, QRectF(0, 5.5, 20, 5), QStringLiteral("Dział:"), 9);
    // This text and qrlOkres start empty; FormActivate finds them by these names and fills them
    // in.
    addText(title, QStringLiteral("qrlDzial"), QRectF(20, 5.5, 100, 5), {}, 9, true);
    addText(title, QStringLiteral("qrlOkres"), QRectF(0, 11, 277, 6), {}, 11, true);

    report::Band& columns = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 13);
    columns.frame.top = true;
    columns.frame.bottom = true;
    heading(columns, 0, 44, {QStringLiteral("Imie i Nazwisko")});
    // One entry per column, from column 0 on. The lines have to stay in step with the cells placed
    // below, which are listed separately.
    const QStringList headings[] = {{QStringLiteral("Nr Rachunku"), QStringLiteral("Nr Umowy")},
        {QStringLiteral("Data rach."), QStringLiteral("Ub. Emerytal.")},
        {QStringLiteral("Przychód"), QStringLiteral("Ub. Rentowe")},
        {QStringLiteral("Koszty uzys."), QStringLiteral("Ub. Chorob.")},
        {QStringLiteral("Dochód"), QStringLiteral("Ub. Emerytal.")},
        {QStringLiteral("Podatek"), QStringLiteral("Ub. Rentowe")},
        {QStringLiteral("Potrącenie"), QStringLiteral("Ub. Wypadk.")},
        {QStringLiteral("FP"), QStringLiteral("FGŚP"), QStringLiteral("FEP")},
        {QStringLiteral("Sumy"), QStringLiteral("Skł.ZUS Prac."), QStringLiteral("Skł.ZUS Łącz.")},
        {QStringLiteral("Skł. Ub. Zdr."), QStringLiteral("Pobrana"), QStringLiteral("Odliczona")},
        {QStringLiteral("Przelew"), QStringLiteral("Wypłacone")}};
    for (int i = 0; i < 11; ++i)
        heading(columns, column(i), 20.5, headings[i]);

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 13);
    detail.frame.bottom = true;
    // The field's name also serves as the name of the printed element.
    const auto text = [&detail](const char* field, double x, double y, double w) {
        report::FieldText& cell
            = detail.addField(QLatin1String(field), QRectF(x, y, w, 4), QLatin1String(field));
        cell.font = reportkit::font(7);
        cell.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    text("ImieNazwisko", 0, 0.5, 44);
    text("NumerRachunku", column(0), 0.5, 20.5);
    text("NumerUmowy", column(0), 4.5, 20.5);
    text("DataRachunku", column(1), 0.5, 20.5);
    // Upper and lower amount of columns 1 to 10. Column 0 holds the bill and contract numbers,
    // hence the i + 1 below: "Przychod" is entry 1 and prints in column 2, at x = 87. The null
    // leaves free the upper line of column 1, where the bill's date already stands.
    const std::pair<const char*, const char*> lines[] = {{nullptr, "KwotaEmerPrac"},
        {"Przychod", "KwotaRentPrac"}, {"Koszty", "KwotaChroPrac"}, {"Dochod", "KwotaEmerPracod"},
        {"Podatek", "KwotaRentPracod"}, {"Potracenie", "KwotaWypadPracod"}, {"KwotaFP", "KwotaFG"},
        {"SkladkaZUS", "SumaZUS"}, {"Pobrana", "SkladkaOdliczona"}, {"Przelew", "Wyplata"}};
    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 38);
    addText(summary, {}, QRectF(0, 0.5, 44, 4), QStringLiteral("Razem"), 8, true);
    for (int i = 0; i < 10; ++i) {
        const auto& [first, second] = lines[i];
        const double x = column(i + 1);
        // The same x and y serve the detail cell and its total, which keeps each total under its
        // column.
        for (const auto& [name, y] : {std::pair{first, 0.5}, std::pair{second, 4.5}}) {
            if (!name)
                continue;
            amount(detail, QLatin1String(name), x, y, 20.5);
            amount(summary, QStringLiteral("SUM(") + Data + QLatin1String(name) + QLatin1Char(')'),
                x, y, 20.5)
                .font.bold
                = true;
        }
    }
    // The third line of column 7, under KwotaFP and KwotaFG; the pairs above have room for two
    // amounts only, so it is added by itself.
    amount(detail, QStringLiteral("KwotaFEP"), column(7), 8.5, 20.5);
    amount(summary, QStringLiteral("SUM(mmtUmowyAndRach.KwotaFEP)"), column(7), 8.5, 20.5).font.bold
        = true;
    addText(summary, {}, QRectF(0, 14, 40, 5), QStringLiteral("Kwota do wypłaty :"), 9, true);
    amount(summary, QStringLiteral("SUM(mmtUmowyAndRach.Przelew+ mmtUmowyAndRach.Wyplata)"), 40, 14,
        40)
        .font
        = reportkit::font(9, true);
    addText(summary, {}, QRectF(0, 19.5, 20, 5), QStringLiteral("Słownie :"), 9);
    report::Label& words
        = addText(summary, QStringLiteral("qrlSlownie"), QRectF(20, 19.5, 257, 5), {}, 9);
    // The amount is known only after FormActivate, so the words are made when the band prints. The
    // label captured by reference belongs to this report's own summary band.
    summary.beforePrint = [this, &words](report::Band&, bool&) {
        words.text = reportkit::AmountWords(KwotaDoWyplaty);
    };
    reportkit::addSignatures(summary, 30);
    addFooter();
}

// Fills the rows for the current dates, department and types, then sorts them. It can run again
// for another choice, which is why the running total starts from zero here.
void TfrmRepZestZlecen::FormActivate()
{
    KwotaDoWyplaty = 0;
    // The result of find is used without a test, so the names here have to be those given in the
    // constructor.
    QuickRep1.find<report::Label>(QStringLiteral("qrlDzial"))->text = departmentName(A_Dzial);
    QuickRep1.find<report::Label>(QStringLiteral("qrlOkres"))->text
        = QStringLiteral("Zestawienie wypłat za okres : ") + sys::formatDate(DataOd)
        + QStringLiteral(" ÷ ") + sys::formatDate(DataDo);
    mmtUmowyAndRach.close();
    mmtUmowyAndRach.open();
    // Copied as they are: the bill's field and the summary row's field.
    const std::pair<const char*, const char*> copied[]
        = {{"IdUmowy", "Id"}, {"Dzial", "Dzial"}, {"ImieNazwisko", "ImieNazwisko"},
            {"NumerUmowy", "NumerUmowy"}, {"DataWystawieniaUmowy", "DataWystawieniaUmowy"},
            {"DataRachunku", "DataRachunku"}, {"NumerRachunkuUser", "NumerRachunku"}};
    // Set on the first bill, because the query and its fields exist only while readBills runs.
    // When no bill matches it stays empty and nothing reads it.
    std::optional<BillFields> from;
    std::vector<std::pair<const db::Field*, db::Field*>> copies;
    std::vector<db::Field*> amounts;
    db::Field& pobrana = mmtUmowyAndRach.fieldByName(QStringLiteral("Pobrana"));
    for (const char* name : Amounts)
        amounts.push_back(&mmtUmowyAndRach.fieldByName(QLatin1String(name)));
    // Takes DataDo as part of the period and limits the bills to A_Dzial.
    readBills(true, true, [&](db::Dataset& bill) {
        if (!from) {
            from.emplace(bill);
            for (const auto& [source, target] : copied)
                copies.emplace_back(&bill.fieldByName(QLatin1String(source)),
                    &mmtUmowyAndRach.fieldByName(QLatin1String(target)));
        }
        mmtUmowyAndRach.append();
        for (const auto& [source, target] : copies)
            target->setValue(source->value());
        for (std::size_t i = 0; i < amounts.size(); ++i)
            setMoney(*amounts[i], rounded(*from->amounts[i]));
        setMoney(pobrana, from->collected());
        mmtUmowyAndRach.post();
        // The same sum the summary band prints as a figure, kept here for the amount in words: a
        // bill with 1000.00 in Przelew and 250.50 in Wyplata adds 1250.50. Both have to be changed
        // together.
        KwotaDoWyplaty += rounded(from->przelew) + rounded(from->wyplata);
    });
    // 1 sorts by name, and any other value by the bill's date.
    mmtUmowyAndRach.sortOnFields(
        Sortowanie == 1 ? QStringLiteral("ImieNazwisko") : QStringLiteral("DataRachunku"), true);
    mmtUmowyAndRach.first();
}

// ---- the sums by department ----

TfrmRepZestZlecenDzialu::TfrmRepZestZlecenDzialu(QObject* owner)
    : TfrmRepZestZlecenBase(owner)
{
    QuickRep1.title = QStringLiteral("Zestawienie sum rachunków dla działów");
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 29);
    addTitle(title, 17);
    addText(title, {}, QRectF(0, 5.5, 277, 5),
        QStringLiteral("Zestawienie sum rachunków dla działów"), 11, true);
    addText(title, QStringLiteral("qrlOkres"), QRectF(0, 11, 277, 5), {}, 10, true);

    report::Band& columns = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 13);
    columns.frame.top = true;
    columns.frame.bottom = true;
    heading(columns, 0, 44, {QStringLiteral("Dział")});
    // The empty string in the second entry keeps "Ub. Emerytal." on the lower line, level with the
    // amount under it.
    const QStringList headings[] = {
        {QStringLiteral("Podstawa"), QStringLiteral("składki"), QStringLiteral("ZUS")},
        {QString(), QStringLiteral("Ub. Emerytal.")},
        {QStringLiteral("Przychód"), QStringLiteral("Ub. Rentowe")},
        {QStringLiteral("Koszty uzys."), QStringLiteral("Ub. Chorob.")},
        {QStringLiteral("Dochód"), QStringLiteral("Ub. Emerytal.")},
        {QStringLiteral("Podatek"), QStringLiteral("Ub. Rentowe")},
        {QStringLiteral("Potrącenie"), QStringLiteral("Ub. Wypadk.")},
        {QStringLiteral("FP"), QStringLiteral("FGŚP")},
        {QStringLiteral("FEP"), QStringLiteral("Suma skł.ZUS")},
        {QStringLiteral("Skł. Ub. Zdr."), QStringLiteral("Pobrana"), QStringLiteral("Odliczona")},
        {QStringLiteral("Przelew"), QStringLiteral("Wypłacone")}};
    for (int i = 0; i < 11; ++i)
        heading(columns, column(i), 20.5, headings[i]);

    // Two lines of amounts fit here, the lower one ending at 8.5; the period report needs 13 for
    // its third line.
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 9);
    detail.frame.bottom = true;
    report::FieldText& name = detail.addField(
        QStringLiteral("NazwaGrupy"), QRectF(0, 0.5, 44, 4), QStringLiteral("NazwaGrupy"));
    name.font = reportkit::font(7);
    name.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Unlike in the period report, entry i belongs to column i, since column 0 holds an amount
    // here as well. A null leaves that line of the column blank.
    const std::pair<const char*, const char*> lines[] = {{"Podstawa", nullptr},
        {nullptr, "KwotaEmerPrac"}, {"Przychod", "KwotaRentPrac"}, {"Koszty", "KwotaChroPrac"},
        {"Dochod", "KwotaEmerPracod"}, {"Podatek", "KwotaRentPracod"},
        {"Potracenie", "KwotaWypadPracod"}, {"KwotaFP", "KwotaFG"}, {"KwotaFEP", "SkladkaZUS"},
        {"Pobrana", "SkladkaOdliczona"}, {"Przelew", "Wyplata"}};
    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 20);
    addText(summary, {}, QRectF(0, 0.5, 44, 4), QStringLiteral("Razem"), 8, true);
    for (int i = 0; i < 11; ++i) {
        const auto& [first, second] = lines[i];
        for (const auto& [field, y] : {std::pair{first, 0.5}, std::pair{second, 4.5}}) {
            if (!field)
                continue;
            amount(detail, QLatin1String(field), column(i), y, 20.5);
            amount(summary, QStringLiteral("SUM(") + Data + QLatin1String(field) + QLatin1Char(')'),
                column(i), y, 20.5)
                .font.bold
                = true;
        }
    }
    reportkit::addSignatures(summary, 12);
    addFooter();
}

// Gathers the sums of each department in memory while reading the bills, and writes the rows only
// once all have been read. The month in the heading comes from A_Miesiac but the bills are picked
// by DataOd and DataDo, so the caller has to keep them in agreement.
void TfrmRepZestZlecenDzialu::FormActivate()
{
    PodstawaRazem = 0;
    QuickRep1.find<report::Label>(QStringLiteral("qrlOkres"))->text
        = QStringLiteral("Zestawienie rachunków z miesiąca : ") + MonthNamesUpper[A_Miesiac];
    // A department's sums, in the order of its first bill. Each sum is
    // added up as the money field holding it would: a Currency after every
    // bill.
    struct Department {
        int dzial = 0;
        QString name;
        std::array<sys::Currency, std::size(Amounts)> sums{};
        sys::Currency pobrana;
    };
    // Going back to Currency after each addition drops the binary remainder of the double: 0.10 +
    // 0.20 gives 0.30000000000000004, which is stored as 0.30 before the next bill is added.
    const auto add = [](sys::Currency& sum, double value) {
        sum = sys::Currency::fromDouble(sum.toDouble() + value);
    };
    // Used to skip this amount when summing; its sum stays zero and is written to the row as zero.
    const std::size_t sumaZus = amountIndex("SumaZUS");
    mmtUmowyAndRach.close();
    mmtUmowyAndRach.open();
    std::vector<Department> departments;
    std::optional<BillFields> from;
    const db::Field* dzial = nullptr;
    const db::Field* nazwa = nullptr;
    // Leaves out bills dated DataDo and ignores A_Dzial, so all departments are summed; the
    // selection of types still applies.
    readBills(false, false, [&](db::Dataset& bill) {
        if (!from) {
            from.emplace(bill);
            dzial = &bill.fieldByName(QStringLiteral("Dzial"));
            nazwa = &bill.fieldByName(QStringLiteral("NazwaGrupy"));
        }
        const int id = dzial->asInteger();
        // Departments are told apart by id, not by name, so two with the same name get separate
        // rows. The name kept is the one read with the department's first bill.
        auto department = std::find_if(departments.begin(), departments.end(),
            [id](const Department& d) { return d.dzial == id; });
        // The iterator is taken from insert because growing the vector can invalidate the one
        // returned by the search.
        if (department == departments.end())
            department = departments.insert(departments.end(), {id, nazwa->asString(), {}, {}});
        // The departments' rows sum no total of contributions.
        for (std::size_t i = 0; i < std::size(Amounts); ++i)
            if (i != sumaZus)
                add(department->sums[i], rounded(*from->amounts[i]));
        // Has to be added up bill by bill: the year decides which field counts, and that can't be
        // recovered from the finished sums.
        add(department->pobrana, from->collected());
    });
    std::vector<db::Field*> amounts;
    for (const char* name : Amounts)
        amounts.push_back(&mmtUmowyAndRach.fieldByName(QLatin1String(name)));
    const std::size_t skladkaZus = amountIndex("SkladkaZUS");
    const std::size_t przychodEmerytRentowo = amountIndex("PrzychodEmerytRentowo");
    // One row per department, in the order in which they were met.
    for (const Department& department : departments) {
        mmtUmowyAndRach.append();
        mmtUmowyAndRach.fieldByName(QStringLiteral("Dzial")).setAsInteger(department.dzial);
        mmtUmowyAndRach.fieldByName(QStringLiteral("NazwaGrupy")).setAsString(department.name);
        for (std::size_t i = 0; i < amounts.size(); ++i)
            amounts[i]->setAsCurrency(department.sums[i]);
        mmtUmowyAndRach.fieldByName(QStringLiteral("Pobrana")).setAsCurrency(department.pobrana);
        // A department whose bills carry no social contributions has no
        // contribution base.
        const double base = department.sums[skladkaZus].toDouble() != 0
            ? department.sums[przychodEmerytRentowo].toDouble()
            : 0;
        // The test looks at the department's sum, not at single bills. With SkladkaZUS summing to
        // 0 and PrzychodEmerytRentowo to 500 the base is 0; once any contribution makes the first
        // sum nonzero, the whole 500 counts.
        setMoney(mmtUmowyAndRach.fieldByName(QStringLiteral("Podstawa")), base);
        mmtUmowyAndRach.post();
        // Adds the same bases that the summary band totals with its own SUM over Podstawa.
        PodstawaRazem += base;
    }
    mmtUmowyAndRach.first();
}
