/*
 * Builds and prints the additional payroll list of the working month, as strips or as a table. The
 * constructor lays out the bands and loads the month's rows; FormActivate then rounds them and
 * fills the captions and the list year, and PrepareFirstList gives the cells their expressions, so
 * both have to run before printing. For each row beforeRow decides whether the employee is on the
 * list at all, and adds only those who are to the health totals and to the sum written in words.
 * The other totals are SUM expressions over rxmEtaty.
 */
#include "reports/replistaplacdodat.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

#include <array>

using reportkit::addAmount;
using reportkit::addText;

namespace {

// What a cell prints: a fixed formula, one chosen by the working year, or a
// health line worked out per row.
enum class Formula { Fixed, Revenue, Income, Pay, Health };

// One position of the list. build() reads the headings and the kind, PrepareFirstList the kind and
// the formula. A heading of its own for the strips is needed only where the table's does not suit,
// as with "Wyn. chor.".
struct CellDef {
    const char* heading;
    const char* stripHeading; // nullptr: as in the table
    Formula kind;
    const char* formula; // Fixed: the formula; Health: nullptr
};

// The "Dodat" fields already hold the additional list's part alone, so nothing has to be
// subtracted for the basic list.
const QString Revenue = QStringLiteral("rxmEtaty.DodatPrzychod1");
const QString Income = QStringLiteral("rxmEtaty.DodatDochod1");
const QString Pay = QStringLiteral("rxmEtaty.DodatWynagrodz1");
// Rows of the former tax system (1998 and before) sum the items.
const QString OldRevenue = QStringLiteral(
    "rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1 + rxmEtaty.DodatDodatek1_1 + "
    "rxmEtaty.DodatWynch1 + rxmEtaty.DodatSrUrlopu1 + rxmEtaty.DodatEkwiwal1 + "
    "rxmEtaty.DodatNadliczb1");
// Built from OldRevenue, which therefore has to be defined above: within a source file such
// strings are initialised in order of definition.
const QString OldIncome
    = OldRevenue + QStringLiteral(" - (rxmEtaty.DodatKoszty1 + rxmEtaty.DodatKoszty50_1)");
// Takes the tax and its correction off the summed items: 1000 - (120 + 10) = 870.
const QString OldPay
    = OldRevenue + QStringLiteral(" - (rxmEtaty.DodatPodatek1 + rxmEtaty.DodatKorektaPod1)");

// Ten amount columns of three lines after the name column.
const std::array<std::array<CellDef, 3>, 10> Columns = {{
    {{{"Premia", nullptr, Formula::Fixed, "rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1"},
        {"Podst. ZUS", nullptr, Formula::Fixed, "rxmEtaty.PrzychodZUSDodatk"},
        {"Podst. Ub.Zdr.", nullptr, Formula::Fixed, "rxmEtaty.PodstawaDodatKCH"}}},
    {{{"Dodatek", nullptr, Formula::Fixed, "rxmEtaty.DodatDodatek1_1"},
        {"Wynagrodz.\nchorobowe", "Wyn. chor.", Formula::Fixed, "rxmEtaty.DodatWynch1"},
        {"Ub. Emerytalne", nullptr, Formula::Fixed, "rxmEtaty.ZUSKwotaDodatEmer_Pracow"}}},
    {{{"Sred. za urlop", nullptr, Formula::Fixed, "rxmEtaty.DodatSrUrlopu1"},
        {"Ekwiwalent", nullptr, Formula::Fixed, "rxmEtaty.DodatEkwiwal1"},
        {"Ub. Rentowe", nullptr, Formula::Fixed, "rxmEtaty.ZUSKwotaDodatRent_Pracow"}}},
    {{{"Wynagrodz.\nza godz. nadl.", nullptr, Formula::Fixed, "rxmEtaty.DodatNadliczb1"},
        {"Przychód", nullptr, Formula::Revenue, nullptr},
        {"Ub. Chorobow.", nullptr, Formula::Fixed, "rxmEtaty.ZUSKwotaDodatChor_Pracow"}}},
    {{{"Koszt. uzys.", nullptr, Formula::Fixed, "rxmEtaty.DodatKoszty1 + rxmEtaty.DodatKoszty50_1"},
        {"Dochód", nullptr, Formula::Income, nullptr},
        {"Ub. Emerytalne", nullptr, Formula::Fixed, "rxmEtaty.ZUSKwotaDodatEmer_Pracod"}}},
    {{{"Ulga. zal.", nullptr, Formula::Fixed, "rxmEtaty.DodatUlgaZaliczki1"},
        {"Podatek", nullptr, Formula::Fixed, "rxmEtaty.DodatPodatek1"},
        {"Ub. Rentowe", nullptr, Formula::Fixed, "rxmEtaty.ZUSKwotaDodatRent_Pracod"}}},
    {{{"FP", nullptr, Formula::Fixed, "rxmEtaty.ZUSDodatFP"},
        {"FGŚP", nullptr, Formula::Fixed, "rxmEtaty.ZUSDodatFG"},
        {"Ub. Wypadk.", nullptr, Formula::Fixed, "rxmEtaty.ZUSKwotaDodatWypad_Pracod"}}},
    {{{"Pobrana", nullptr, Formula::Health, nullptr},
        {"Odliczona", nullptr, Formula::Health, nullptr},
        {"Potr. z wyn.", nullptr, Formula::Health, nullptr}}},
    {{{"FEP", nullptr, Formula::Fixed, "rxmEtaty.ZUSDodatFEP"},
        {"Potrącenia", nullptr, Formula::Fixed, "rxmEtaty.DodatPotrWypl1"},
        {"Suma Składek", nullptr, Formula::Fixed, "rxmEtaty.SumaZUSDodat"}}},
    {{{"Wynagrodz.", nullptr, Formula::Pay, nullptr},
        {"Przelew", nullptr, Formula::Fixed, "rxmEtaty.DodatPrzelew1"},
        {"Do Wypłaty", nullptr, Formula::Fixed, "rxmEtaty.DodatDowyplaty1"}}},
}};

// Index of the health column in Columns. It places the group heading only, while the health cells
// are found by Formula::Health, so the two must be kept in step when columns move.
constexpr int HealthColumn = 7;
constexpr double NameWidth = 36.0;
// The name column and ten of these fill the width exactly: 36 + 10 * 24.1 = 277, the same right
// edge as the amount in words (20 + 257). Another column would need narrower ones.
constexpr double ColumnWidth = 24.1;
constexpr double LineHeight = 3.6;
const QString Title = QStringLiteral("Dodatkowa Lista Płac za miesiąc : ");

double columnX(int column)
{
    return NameWidth + column * ColumnWidth;
}

QString cellName(const char* prefix, int column, int line)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(column + 2).arg(line + 1);
}

// The due-health-amount option of a payroll row: position 160 (from 1) of a
// string of at least 200 characters; a shorter string counts as unset.
bool dueHealthAmount(const QString& options)
{
    // The length is tested first, which also keeps at(159) in range.
    return options.size() >= 200 && options.at(159) == QLatin1Char('1');
}

} // namespace

// Pointers to elements on the report's bands, set once by build() and filled later by
// FormActivate, PrepareFirstList and the print callbacks. Parts does not free them.
struct TfrmRepListaPlacDodatBase::Parts {
    // Null in the health column only. Elsewhere build() sets the row cell and its total together,
    // so a row cell that is not null means there is a total as well.
    std::array<std::array<report::ExpressionText*, 3>, 10> row{};
    std::array<std::array<report::ExpressionText*, 3>, 10> total{};
    // Indexed by line: collected, deducted and the difference taken from the pay.
    std::array<report::Label*, 3> healthRow{};
    std::array<report::Label*, 3> healthTotal{};
    report::Label* words = nullptr;
    report::Label* name = nullptr;
    report::Label* number = nullptr;
    // One label for each set of headings: one in the table, two in the strips, where the summary
    // repeats them.
    QList<report::Label*> numberHeadings;
    report::Label* blockCaption = nullptr;
    report::Label* month = nullptr;
    report::Label* department = nullptr;
    report::Label* firm = nullptr;
    report::Label* listNumber = nullptr;
    report::Label* issueCaption = nullptr;
    report::Label* issueDate = nullptr;
};

// build() needs layout_ and Parts, so both are initialised first. The form is not ready to print
// yet: FormActivate and PrepareFirstList have still to be called.
TfrmRepListaPlacDodatBase::TfrmRepListaPlacDodatBase(Layout layout, QObject* owner)
    : QObject(owner)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate();
}

// Defaulted here, where Parts is complete, as deleting it through unique_ptr requires.
TfrmRepListaPlacDodatBase::~TfrmRepListaPlacDodatBase() = default;

TfrmRepListaPlacPelnaDodatOdcin::TfrmRepListaPlacPelnaDodatOdcin(QObject* owner)
    : TfrmRepListaPlacDodatBase(Layout::Strip, owner)
{
}

TfrmRepListaPlacPelnaDodatTabelka::TfrmRepListaPlacPelnaDodatTabelka(QObject* owner)
    : TfrmRepListaPlacDodatBase(Layout::Table, owner)
{
}

// Lays out both variants from the same Columns; they differ in where the headings stand and in the
// distances derived from that. Cell expressions and texts that depend on the period or the firm
// are left empty.
void TfrmRepListaPlacDodatBase::build()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    QuickRep1.title = QStringLiteral("Dodatkowa Lista Płac");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&rxmEtaty, QStringLiteral("rxmEtaty"));
    // Without any payroll row of the period the table makes no page.
    QuickRep1.printIfEmpty = strip;

    // Heading slots: two text lines high, the text at the slot's foot; the
    // contribution line leaves room above it for the group headings.
    constexpr double HeadingSlot = 5.4;
    // The strips leave a value line below each heading line.
    const double headingStep = strip ? HeadingSlot + LineHeight + 0.4 : HeadingSlot + 0.6;
    // Takes the top as a parameter because the same headings go into different bands. In the table
    // a top of 23 gives 23, 29 and 38.5; in a strip block a top of 5 gives 5, 14.4 and 27.3.
    const auto headingY = [headingStep](double top, int line) {
        return top + line * headingStep + (line == 2 ? 3.5 : 0);
    };
    const double tableHeadingsTop = 23.0;
    report::Band& header = reportkit::addListPageHeader(QuickRep1, Title, QString(), QString(),
        strip ? 19 : headingY(tableHeadingsTop, 2) + HeadingSlot + 1);
    // These names must be the ones addListPageHeader gives its elements; FormActivate writes to
    // all four labels and counts on their having been found.
    p.firm = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlFirma")));
    p.month = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlTytul")));
    p.department = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlDzial")));
    p.listNumber = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlNumerListy")));

    // The column headings: in the page header of the table, in every block
    // and above the summary of the strips.
    const auto headings = [&](report::Band& band, double top) {
        const auto heading = [&](const QRectF& rect, const QString& text, Qt::Alignment align) {
            report::Label& label = addText(band, QString(), rect, text, 6);
            label.alignment = align | Qt::AlignBottom;
            return &label;
        };
        heading(QRectF(0, headingY(top, 0), NameWidth - 9, HeadingSlot),
            QStringLiteral("Nazwisko i Imię"), Qt::AlignLeft);
        p.numberHeadings.append(heading(QRectF(NameWidth - 8, headingY(top, 0), 8, HeadingSlot),
            QStringLiteral("Lp."), Qt::AlignLeft));
        heading(QRectF(0, headingY(top, 2), NameWidth, HeadingSlot),
            QStringLiteral("Data i podpis"), Qt::AlignLeft);
        // The group headings use the extra 3.5 that headingY leaves above the third line. In a
        // strip block they start at 27.3 - 3.4 = 23.9, just under the second value line, which
        // ends at 23.4.
        const double groupY = headingY(top, 2) - 3.4;
        heading(QRectF(columnX(1), groupY, 3 * ColumnWidth, 3),
            QStringLiteral("Część składki opłacana w imieniu pracownika"), Qt::AlignHCenter)
            ->font.bold
            = true;
        heading(QRectF(columnX(4), groupY, 3 * ColumnWidth, 3),
            QStringLiteral("Część składki opłacana przez pracodawcę"), Qt::AlignHCenter)
            ->font.bold
            = true;
        heading(QRectF(columnX(HealthColumn), headingY(top, 0) - 3.2, ColumnWidth, 3),
            QStringLiteral("Skł. na ub. zdr."), Qt::AlignRight)
            ->font.bold
            = true;
        for (int c = 0; c < 10; ++c) {
            for (int line = 0; line < 3; ++line) {
                const CellDef& def = Columns[size_t(c)][size_t(line)];
                heading(QRectF(columnX(c), headingY(top, line), ColumnWidth, HeadingSlot),
                    QString::fromUtf8(strip && def.stripHeading ? def.stripHeading : def.heading),
                    Qt::AlignRight);
            }
        }
    };
    if (!strip)
        headings(header, tableHeadingsTop);

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detail.keepTogether = true;
    // The health group heading stands 3.2 higher, at 1.8, level with the block caption. They do
    // not meet, because the caption ends at 150 and the health column starts at 36 + 7 * 24.1 =
    // 204.7.
    const double blockHeadings = 5.0;
    if (strip) {
        p.blockCaption
            = &addText(detail, QStringLiteral("qrlBlok"), QRectF(0, 0, 150, 4), QString(), 8, true);
        headings(detail, blockHeadings);
    }
    // Strip values start at the foot of their headings, at 10.4, 19.8 and 32.7; table values at
    // 0.8, 4.8 and 8.8.
    const auto valueY = [&](int line) {
        return strip ? headingY(blockHeadings, line) + HeadingSlot
                     : 0.8 + line * (LineHeight + 0.4);
    };
    p.name = &addText(detail, QStringLiteral("qrlImieNazwisko"),
        QRectF(0, valueY(0), NameWidth - 9, LineHeight * 2), {}, 7, true);
    p.name->wordWrap = true;
    p.name->autoStretch = true;
    p.name->alignment = Qt::AlignLeft | Qt::AlignTop;
    p.number = &addText(
        detail, QStringLiteral("qrlLp"), QRectF(NameWidth - 8, valueY(0), 8, LineHeight), {}, 7);

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 0);
    // In the strips the totals start below the repeated headings, at 22.3 + 5.4 + 1 = 28.7; in the
    // table, whose summary has no headings, at 1.
    const double totalsTop = strip ? headingY(0, 2) + HeadingSlot + 1 : 1;
    if (strip)
        headings(summary, 0);
    addText(
        summary, QString(), QRectF(0, totalsTop, NameWidth, 4), QStringLiteral("RAZEM"), 8, true);
    for (int c = 0; c < 10; ++c) {
        for (int line = 0; line < 3; ++line) {
            const CellDef& def = Columns[size_t(c)][size_t(line)];
            const QRectF rowRect(columnX(c), valueY(line), ColumnWidth, LineHeight);
            const QRectF totalRect(
                columnX(c), totalsTop + line * (LineHeight + 0.4), ColumnWidth, LineHeight);
            // The health lines are labels because their fields differ by list year and row option.
            // The `continue` leaves p.row null here, which PrepareFirstList relies on to skip
            // them.
            if (def.kind == Formula::Health) {
                report::Label& cell = addText(detail, cellName("qrlZdr", c, line), rowRect, {}, 7);
                cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
                p.healthRow[size_t(line)] = &cell;
                report::Label& total
                    = addText(summary, cellName("qrlSumaZdr", c, line), totalRect, {}, 7, true);
                total.alignment = Qt::AlignRight | Qt::AlignVCenter;
                p.healthTotal[size_t(line)] = &total;
                continue;
            }
            // Even the fixed formulas are not set here; until PrepareFirstList has run, these
            // cells and their totals have empty expressions.
            p.row[size_t(c)][size_t(line)]
                = &addAmount(detail, cellName("qreDodat", c, line), rowRect, QString());
            report::ExpressionText& sum
                = addAmount(summary, cellName("qreSuma", c, line), totalRect, QString());
            sum.font.bold = true;
            p.total[size_t(c)][size_t(line)] = &sum;
        }
    }
    // The third value line ends the band: 32.7 + 3.6 + 2 = 38.3 for a strip, 8.8 + 3.6 + 0.6 = 13
    // for a table row.
    detail.height = valueY(2) + LineHeight + (strip ? 2.0 : 0.6);
    // Leaves room for the three lines of totals, 4 each, and a gap of 2: 42.7 in the strips, 15 in
    // the table. What follows in the summary is placed from here.
    const double below = totalsTop + 3 * (LineHeight + 0.4) + 2;
    addText(summary, QString(), QRectF(0, below, 70, 5),
        QStringLiteral("Łączna kwota wypłat i przelewów :"), 9, true);
    // The figure comes from this expression, the words beside it from paid_, which beforeRow adds
    // up from the same two fields. A change to what counts as paid has to be made in both places.
    report::ExpressionText& paid
        = addAmount(summary, QStringLiteral("qrlLacznie"), QRectF(70, below, 40, 5),
            QStringLiteral("SUM(rxmEtaty.DodatDowyplaty1 + rxmEtaty.DodatPrzelew1)"), 9);
    paid.font.bold = true;
    paid.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    addText(summary, QString(), QRectF(0, below + 6, 20, 5), QStringLiteral("Słownie :"), 9);
    p.words = &addText(summary, QStringLiteral("qrlSlownie"), QRectF(20, below + 6, 257, 5), {}, 9);
    reportkit::addSignatures(summary, below + 18);
    summary.height = below + 24;

    report::Band& footer = reportkit::addImprintFooter(QuickRep1, true, {});
    // This list names the program at the foot of its pages.
    if (auto* imprint = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlImprint"))))
        imprint->text = GetProgramTitle();
    p.issueCaption
        = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlDataWystawieniaCaption")));
    p.issueDate
        = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlDataWystawienia")));

    // Each print starts from zero; otherwise a second print of the same form would add its rows to
    // the first one's totals and go on with its numbers.
    QuickRep1.beforePrint = [this](report::Report&) {
        paid_ = 0;
        health_ = {};
        number_ = 0;
    };
    // The result of beforeRow goes into `print`, so a row it turns down gets no band.
    detail.beforePrint = [this](report::Band&, bool& print) { print = beforeRow(); };
    // Filled only now, when every row has been through beforeRow and the totals are complete.
    summary.beforePrint = [this](report::Band&, bool&) {
        Parts& q = *parts_;
        for (size_t i = 0; i < 3; ++i)
            q.healthTotal[i]->text = report::formatValue(health_[i], reportkit::AmountMask);
        q.words->text = reportkit::AmountWords(paid_);
    };
}

// Loads the month's rows into rxmEtaty. If there is no dataset for the month, rxmEtaty stays
// closed, and FormActivate tests for that before it rounds, looks up the date or goes to the first
// row.
void TfrmRepListaPlacDodatBase::FormCreate()
{
    rxmEtaty.close();
    db::Dataset* month = reportkit::MonthRows();
    if (!month)
        return;
    db::Dataset& rows = *month;
    rxmEtaty.loadFromDataset(rows);
}

// Reads the working month, department, firm and options as they are at the call, so it has to be
// repeated when they change. It sets no expressions; those are left to PrepareFirstList.
void TfrmRepListaPlacDodatBase::FormActivate()
{
    Parts& p = *parts_;
    health_ = {};
    if (rxmEtaty.isActive()) {
        TRounder rounder({db::FieldType::Float, db::FieldType::Money});
        // Changes the rows in rxmEtaty themselves, so cells, SUM totals and the sums in beforeRow
        // work from the same rounded amounts.
        rounder.RoundDataSet(rxmEtaty);
        rxmEtaty.first();
    }
    const QString month = MonthNamesUpper[A_Miesiac];
    p.month->text = Title + month;
    if (p.blockCaption)
        p.blockCaption->text = Title + month + QStringLiteral(" / ") + QString::number(A_Rok);
    p.department->text = QStringLiteral("DZIAŁ : ") + DepartmentText;
    p.firm->text = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    p.listNumber->text = QStringLiteral("Lista płatnicza nr: ")
        + reportkit::ListNumber(CurrentFirmOptions.szListaDodatkowa);

    // A list header without a date (or none at all) must not make a current
    // list one of 1899: the basic list's issue year, else the working year.
    issueDate_ = rxmEtaty.isActive() ? reportkit::BasicListIssueDate(rxmEtaty) : QDate();
    // Only beforeRow uses this year, to choose the health fields; the cell formulas go by A_Rok.
    listYear_ = issueDate_.isValid() ? issueDate_.year() : A_Rok;
    if (rxmEtaty.isActive())
        rxmEtaty.first();
    const bool showDate = CurrentFirmOptions.cbxListaPlacData;
    p.issueCaption->enabled = showDate;
    p.issueDate->enabled = showDate;
    p.issueDate->text
        = issueDate_.isValid() ? issueDate_.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    // Covers both sets in the strips, so the heading over the blocks and the one over the summary
    // are shown or hidden together.
    for (report::Label* heading : std::as_const(p.numberHeadings))
        heading->enabled = CurrentFirmOptions.cbxListaPlacLp;
}

// Gives every cell outside the health column its expression and its total the matching SUM, then
// marks the form as prepared. Must run before printing, and again if the working year moves across
// 1998.
void TfrmRepListaPlacDodatBase::PrepareFirstList()
{
    Parts& p = *parts_;
    health_ = {};
    // 1998 is the last year with the summed items; from 1999 the ready "Dodat" fields are printed.
    const bool former = A_Rok <= 1998;
    for (int c = 0; c < 10; ++c) {
        for (int line = 0; line < 3; ++line) {
            report::ExpressionText* cell = p.row[size_t(c)][size_t(line)];
            if (!cell)
                continue;
            const CellDef& def = Columns[size_t(c)][size_t(line)];
            switch (def.kind) {
            case Formula::Fixed:
                cell->expression = QString::fromUtf8(def.formula);
                break;
            case Formula::Revenue:
                cell->expression = former ? OldRevenue : Revenue;
                break;
            case Formula::Income:
                cell->expression = former ? OldIncome : Income;
                break;
            case Formula::Pay:
                cell->expression = former ? OldPay : Pay;
                break;
            // Not reached, as the health positions have no cell and were skipped above; it keeps
            // the switch complete over the enum.
            case Formula::Health:
                break;
            }
            // Needs no null test, because build() makes the total together with the row cell. The
            // tax line, for example, gets "SUM(rxmEtaty.DodatPodatek1)".
            p.total[size_t(c)][size_t(line)]->expression
                = QStringLiteral("SUM(") + cell->expression + QLatin1Char(')');
        }
    }
    // Until this is set beforeRow adds nothing to paid_, and the summary would write out zero in
    // words.
    prepared_ = true;
}

// A missing or null field reads as 0, so the sums in beforeRow need no tests of their own.
double TfrmRepListaPlacDodatBase::rowValue(const char* field) const
{
    const db::Field* f = rxmEtaty.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Only the employees on the list print, and only what prints adds to the
// totals, so that every total is the sum of the lines above it.
bool TfrmRepListaPlacDodatBase::beforeRow()
{
    Parts& p = *parts_;
    // A missing field counts as not on the list. The test stands before the counter and the sums,
    // so skipped employees leave no gap: of five rows with the second and fourth off the list, the
    // others print as 1, 2 and 3.
    const db::Field* onList = rxmEtaty.findField(QStringLiteral("ListaDodatkowa1"));
    if (!onList || !onList->asBoolean())
        return false;
    p.name->text = rxmEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    // Both parts are rounded before they are added, so the sum in words is made of whole
    // hundredths, as the two printed amounts are.
    if (prepared_)
        paid_ += RoundToDecimals(2, rowValue("DodatDowyplaty1"))
            + RoundToDecimals(2, rowValue("DodatPrzelew1"));
    p.number->enabled = CurrentFirmOptions.cbxListaPlacLp;
    p.number->text = QString::number(++number_);

    std::array<double, 3> lines{};
    // From 2003 both amounts have their own fields, and the third line is what is left to take
    // from the pay: 90 collected and 70 deducted give 20.
    if (listYear_ >= 2003) {
        lines[0] = rowValue("KwotaDodatOdliczonaKCH");
        lines[1] = rowValue("SkladkaOdliczonaDodat");
        lines[2] = lines[0] - lines[1];
    } else if (dueHealthAmount(rxmEtaty.fieldByName(QStringLiteral("OpcjeEtatow")).asString())) {
        // Before 2003, with the option set, the collected amount has its own field, and
        // KwotaDodatOdliczonaKCH is the deducted one; from 2003 that same field is read as the
        // collected amount, so the branches must not be merged.
        lines[0] = rowValue("KwotaDodatKasyChorych");
        lines[1] = rowValue("KwotaDodatOdliczonaKCH");
        lines[2] = lines[0] - lines[1];
    } else {
        // Without the option the collected amount repeats the deducted one, and the third line
        // keeps the 0 it was initialised with.
        lines[1] = rowValue("KwotaDodatOdliczonaKCH");
        lines[0] = lines[1];
    }
    for (size_t i = 0; i < 3; ++i) {
        p.healthRow[i]->text = report::formatValue(lines[i], reportkit::AmountMask);
        health_[i] += lines[i];
    }
    return true;
}
