/*
 * Lays out and prints the additional payroll list, as strips or as one table, from a private copy
 * of the month's payroll rows. The constructor builds the layout and loads the rows;
 * FormActivate() then sets the captions and list year, and PrepareFirstList() writes the formulas,
 * so both have to run before printing. Most cells are expressions evaluated by the report, while
 * the health column is plain text worked out row by row. During printing the detail handler drops
 * employees who are not on the list and adds the others to paid_ and health_, which the summary
 * handler prints at the end.
 */
#include "reports/lists/replistaplacdodat.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/report/elements.h"
#include "reports/lists/listaplaclayout.h"
#include "reports/reportkit.h"

#include <array>

using reportkit::addAmount;

namespace {

// What a cell prints: a fixed formula, one chosen by the working year, or a
// health line worked out per row.
enum class Formula { Fixed, Revenue, Income, Pay, Health };

// The kind also decides the sort of cell: build() makes a text cell of a Health entry and an
// amount cell of the rest. PrepareFirstList() reads the formula of Fixed entries alone, so it is
// null for Revenue, Income and Pay too.
struct CellDef {
    const char* heading;
    const char* stripHeading; // nullptr: as in the table
    Formula kind;
    const char* formula; // Fixed: the formula; Health: nullptr
};

const QString Revenue = QStringLiteral("rxmEtaty.DodatPrzychod1");
const QString Income = QStringLiteral("rxmEtaty.DodatDochod1");
const QString Pay = QStringLiteral("rxmEtaty.DodatWynagrodz1");
// Rows of the former tax system (1998 and before) sum the items.
const QString OldRevenue = QStringLiteral(
    "rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1 + rxmEtaty.DodatDodatek1_1 + "
    "rxmEtaty.DodatWynch1 + rxmEtaty.DodatSrUrlopu1 + rxmEtaty.DodatEkwiwal1 + "
    "rxmEtaty.DodatNadliczb1");
// The brackets make both costs count against the revenue: 1000 with costs of 100 and 50 gives 850,
// without them 950. It has to stand after OldRevenue, because constants of one file are
// initialized in the order they are written.
const QString OldIncome
    = OldRevenue + QStringLiteral(" - (rxmEtaty.DodatKoszty1 + rxmEtaty.DodatKoszty50_1)");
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

// Index, counted from 0, of the column in Columns whose three cells are Formula::Health. build()
// repeats the number in spec.captions, so moving the column means changing both.
constexpr int HealthColumn = 7;
const QString Title = QStringLiteral("Dodatkowa Lista Płac za miesiąc : ");

} // namespace

struct TfrmRepListaPlacDodatBase::Parts {
    std::unique_ptr<PayrollListLayout> layout;
};

TfrmRepListaPlacDodatBase::TfrmRepListaPlacDodatBase(Layout layout, QObject* owner)
    : QObject(owner)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate();
}

// Defaulted here and not in the header, because unique_ptr can delete Parts only where the struct
// is complete.
TfrmRepListaPlacDodatBase::~TfrmRepListaPlacDodatBase() = default;

TfrmRepListaPlacPelnaDodatOdcin::TfrmRepListaPlacPelnaDodatOdcin(QObject* owner)
    : TfrmRepListaPlacDodatBase(Layout::Strip, owner)
{
}

TfrmRepListaPlacPelnaDodatTabelka::TfrmRepListaPlacPelnaDodatTabelka(QObject* owner)
    : TfrmRepListaPlacDodatBase(Layout::Table, owner)
{
}

// Translates Columns into the layout's specification, then hooks the handlers that filter rows and
// keep the running totals. The amount cells get their formulas later, in PrepareFirstList().
void TfrmRepListaPlacDodatBase::build()
{
    const bool strip = layout_ == Layout::Strip;
    PayrollListLayout::Spec spec;
    spec.layout = strip ? PayrollListLayout::Layout::Strip : PayrollListLayout::Layout::Table;
    spec.reportTitle = QStringLiteral("Dodatkowa Lista Płac");
    spec.title = Title;
    spec.columnWidth = 24.1;
    spec.stripHeadingsTop = 5.0;
    spec.rowPrefix = QStringLiteral("qreDodat");
    spec.employeeShareCaption = QStringLiteral("Część składki opłacana w imieniu pracownika");
    spec.captions = {{7, QStringLiteral("Skł. na ub. zdr."), QStringLiteral("Skł. na ub. zdr.")}};
    spec.summaryHeadings = true;
    for (const auto& defs : Columns) {
        std::vector<PayrollListLayout::CellSpec> column;
        // An entry without a strip heading uses the table heading in both layouts;
        // "Wynagrodz.\nchorobowe" has the one-line "Wyn. chor." for the strips.
        for (const CellDef& def : defs)
            column.push_back({QString::fromUtf8(def.stripHeading ? def.stripHeading : def.heading),
                QString::fromUtf8(def.heading),
                def.kind == Formula::Health ? PayrollListLayout::CellKind::Text
                                            : PayrollListLayout::CellKind::Amount});
        spec.cells.push_back(std::move(column));
    }
    parts_->layout = std::make_unique<PayrollListLayout>(QuickRep1, rxmEtaty, std::move(spec));
    PayrollListLayout& frame = *parts_->layout;
    // Without any payroll row of the period the table makes no page.
    QuickRep1.printIfEmpty = strip;
    frame.name->autoStretch = true;
    // The figure is summed by the report, but the words below it come from paid_, which
    // beforeRow() adds up from the same two fields. A change to one sum has to be made in the
    // other.
    report::ExpressionText& paid
        = addAmount(*frame.summary, QStringLiteral("qrlLacznie"), QRectF(70, frame.PaidTop, 40, 5),
            QStringLiteral("SUM(rxmEtaty.DodatDowyplaty1 + rxmEtaty.DodatPrzelew1)"), 9);
    paid.font.bold = true;
    paid.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // This list names the program at the foot of its pages.
    if (auto* imprint
        = dynamic_cast<report::Label*>(frame.footer->element(QStringLiteral("qrlImprint"))))
        imprint->text = GetProgramTitle();

    // The totals and the row number start again with every preparation; otherwise a second run of
    // the same report would double the sums and go on numbering from the last employee.
    QuickRep1.beforePrint = [this](report::Report&) {
        paid_ = 0;
        health_ = {};
        number_ = 0;
    };
    frame.detail->beforePrint = [this](report::Band&, bool& print) { print = beforeRow(); };
    // The health column has no expressions to sum, so its three totals are written here from
    // health_, once the rows have been added.
    frame.summary->beforePrint = [this](report::Band&, bool&) {
        const PayrollListLayout& f = *parts_->layout;
        for (int i = 0; i < 3; ++i)
            f.totalText(HealthColumn, i)->text
                = report::formatValue(health_[size_t(i)], reportkit::AmountMask);
        // paid_ stays 0 until PrepareFirstList() has run, and the words would then state zero.
        f.words->text = reportkit::AmountWords(paid_);
    };
}

void TfrmRepListaPlacDodatBase::FormCreate()
{
    // Closing first means that a period without payroll rows leaves the copy closed instead of
    // holding the rows of an earlier call.
    rxmEtaty.close();
    db::Dataset* month = reportkit::MonthRows();
    if (!month)
        return;
    db::Dataset& rows = *month;
    rxmEtaty.loadFromDataset(rows);
}

void TfrmRepListaPlacDodatBase::FormActivate()
{
    health_ = {};
    PayrollListLayout& frame = *parts_->layout;
    frame.Activate(DepartmentText, CurrentFirmOptions.szListaDodatkowa);
    issueDate_ = frame.IssueDate();
    // beforeRow() chooses the health lines by this year. Before the first activation it is 0,
    // which counts as a year before 2003.
    listYear_ = frame.ListYear();
}

void TfrmRepListaPlacDodatBase::PrepareFirstList()
{
    const PayrollListLayout& frame = *parts_->layout;
    health_ = {};
    // The formulas follow the working year, not listYear_. For a working year of 2002 with a list
    // year of 2003 the formulas go by 2002 and the health lines by 2003.
    const bool former = A_Rok <= 1998;
    for (int c = 0; c < 10; ++c) {
        for (int line = 0; line < 3; ++line) {
            report::ExpressionText* cell = frame.row(c, line);
            // A place without an expression cell is left out together with its total.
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
            case Formula::Health:
                break;
            }
            // The total wraps the row's own formula, so the two can't drift apart: the costs cell
            // gives "SUM(rxmEtaty.DodatKoszty1 + rxmEtaty.DodatKoszty50_1)".
            frame.total(c, line)->expression
                = QStringLiteral("SUM(") + cell->expression + QLatin1Char(')');
        }
    }
    prepared_ = true;
}

// A missing field and a null both count as 0, so one empty amount doesn't spoil the running
// totals.
double TfrmRepListaPlacDodatBase::rowValue(const char* field) const
{
    const db::Field* f = rxmEtaty.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Only the employees on the list print, and only what prints adds to the
// totals, so that every total is the sum of the lines above it.
bool TfrmRepListaPlacDodatBase::beforeRow()
{
    const PayrollListLayout& frame = *parts_->layout;
    const db::Field* onList = rxmEtaty.findField(QStringLiteral("ListaDodatkowa1"));
    // Leaving before the counter moves keeps the numbering without gaps: if the second of three
    // employees is not on the list, the other two get 1 and 2.
    if (!onList || !onList->asBoolean())
        return false;
    frame.name->text = rxmEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    // Each part is rounded before it is added, as the two amounts are paid separately: 100.004 and
    // 50.004 add 150.00, while rounding their sum would give 150.01.
    if (prepared_)
        paid_ += RoundToDecimals(2, rowValue("DodatDowyplaty1"))
            + RoundToDecimals(2, rowValue("DodatPrzelew1"));
    frame.number->enabled = CurrentFirmOptions.cbxListaPlacLp;
    frame.number->text = QString::number(++number_);

    // The order is that of the column's headings: collected, deducted from tax, withheld from pay.
    std::array<double, 3> lines{};
    // From 2003 the collected amount is in KwotaDodatOdliczonaKCH and the deducted one in
    // SkladkaOdliczonaDodat. With 90.00 and 77.50 the third line shows 12.50.
    if (listYear_ >= 2003) {
        lines[0] = rowValue("KwotaDodatOdliczonaKCH");
        lines[1] = rowValue("SkladkaOdliczonaDodat");
        lines[2] = lines[0] - lines[1];
    } else if (PayrollListLayout::DueHealthAmount(
                   rxmEtaty.fieldByName(QStringLiteral("OpcjeEtatow")).asString())) {
        // In earlier years KwotaDodatOdliczonaKCH is the deducted amount instead, and the
        // collected one comes from KwotaDodatKasyChorych.
        lines[0] = rowValue("KwotaDodatKasyChorych");
        lines[1] = rowValue("KwotaDodatOdliczonaKCH");
        lines[2] = lines[0] - lines[1];
    } else {
        // Without that option the collected amount is taken as equal to the deducted one, so the
        // third line keeps its initial 0.
        lines[1] = rowValue("KwotaDodatOdliczonaKCH");
        lines[0] = lines[1];
    }
    for (int i = 0; i < 3; ++i) {
        frame.rowText(HealthColumn, i)->text
            = report::formatValue(lines[size_t(i)], reportkit::AmountMask);
        health_[size_t(i)] += lines[size_t(i)];
    }
    return true;
}
