/*
 * Prints the basic payroll list in a strip or a table layout from one table of columns. The
 * constructor runs build, which turns Columns into a PayrollListLayout spec and hooks the print
 * events, and FormCreate, which copies the month's rows into rxmEtaty. FormActivate must follow
 * before printing, because it rounds the rows, fixes the list year and chooses the formulas that
 * depend on the year or the layout. During printing beforeRow and afterRow write texts and add up
 * the running sums, which the summary's handler then prints.
 */
#include "reports/lists/replistaplac.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "platform/report/elements.h"
#include "reports/lists/listaplaclayout.h"
#include "reports/reportkit.h"

#include <array>

using reportkit::addAmount;
using reportkit::addText;

namespace {

// A formula that depends on the list year or the layout, chosen in FormActivate.
enum class Formula {
    // None leaves a cell without a value and Fixed takes the expression stored in Columns. The two
    // health kinds are computed as text in beforeRow, while kinds such as Pay and Revenue get
    // their expression in chooseFormulas.
    None,
    Fixed,
    Pay,
    Revenue,
    RevenueLessContributions,
    Fourth,
    TableCosts,
    StripIncome,
    HealthCollected,
    HealthDeducted
};

// One cell of the list: its headings in both layouts, how its value is obtained and, for Fixed,
// the report expression itself. The formula is null for the other kinds, so build tests it before
// use.
struct CellDef {
    const char* heading;
    const char* tableHeading; // nullptr: as in the strip
    Formula kind;
    const char* formula; // for Fixed
    // Makes build print a negative row amount as zero; the cell's total is handled separately
    // there.
    bool neverNegative = false;
};

// Subtracts the matching Dodat field, as the revenue and income formulas below do: a Wynagrodzenie
// of 5000 with a DodatWynagrodz1 of 800 prints 4200.
const QString PayFormula = QStringLiteral("rxmEtaty.Wynagrodzenie -rxmEtaty.DodatWynagrodz1");
const QString RevenueFormula = QStringLiteral("rxmEtaty.Przychod - rxmEtaty.DodatPrzychod1");
// The inner parentheses give back the Dodat part of the contributions. With Przychod 5000,
// DodatPrzychod1 1000, contributions of 700 and a Dodat part of 140 the result is 5000 - (1000 +
// 700 - 140) = 3440.
const QString RevenueLessFormula = QStringLiteral(
    "rxmEtaty.Przychod -(rxmEtaty.DodatPrzychod1 + rxmEtaty.ZUSKwotaEmeryt_Pracownik + "
    "rxmEtaty.ZUSKwotaRentowe_Pracownik +rxmEtaty.ZUSKwotaChorob_Pracownik- "
    "(rxmEtaty.ZUSKwotaDodatEmer_Pracow  +rxmEtaty.ZUSKwotaDodatRent_Pracow + "
    "rxmEtaty.ZUSKwotaDodatChor_Pracow))");
// The name KosztyUzysku50% contains a percent sign, so the expression puts it in quotes.
const QString CostsFormula = QStringLiteral("rxmEtaty.\"KosztyUzysku50%\" + rxmEtaty.KosztyUzysku");
const QString IncomeFormula = QStringLiteral("rxmEtaty.Dochod - rxmEtaty.DodatDochod1");

// Rows of the former tax system (lists of 1998 and before) sum the items.
const QString OldRevenueItems = QStringLiteral(
    "rxmEtaty.PlacaPodstawowa + rxmEtaty.PlacaPodstawowa50 + rxmEtaty.Premia + "
    "rxmEtaty.WynChorobowe + "
    "rxmEtaty.SredniaZaUrlop + rxmEtaty.EkwiwalentZaUrlop + rxmEtaty.DodatekDoZUS + "
    "rxmEtaty.DodatekDoPodatku");
// Joined from OldRevenueItems during static initialisation, which within one source file follows
// the order of definition, so the pieces must stay above the formulas that use them. The items are
// a plain sum and need no parentheses before the subtraction.
const QString OldPayFormula = OldRevenueItems
    + QStringLiteral(" + rxmEtaty.DodatPodatek1 - (rxmEtaty.Podatek + rxmEtaty.KorektaPodatku + "
                     "rxmEtaty.PotracenieChorobowe + rxmEtaty.Potracenia1)");
const QString OldRevenueFormula
    = OldRevenueItems + QStringLiteral(" - (rxmEtaty.PotracenieChorobowe + rxmEtaty.Potracenia1)");
const QString OldIncomeFormula = OldRevenueFormula
    + QStringLiteral(" - (rxmEtaty.KosztyUzysku + rxmEtaty.\"KosztyUzysku50%\" + "
                     "rxmEtaty.PotracenieChorobowe + rxmEtaty.Potracenia1)");

// Eleven amount columns of four lines, as the list prints them.
const std::array<std::array<CellDef, 4>, 11> Columns = {{
    {{{"Płaca zas. ", nullptr, Formula::Fixed,
          "rxmEtaty.PlacaPodstawowa + rxmEtaty.PlacaPodstawowa50"},
        {"Premia", nullptr, Formula::Fixed, "rxmEtaty.Premia"},
        {"Pods. Skł.ZUS", nullptr, Formula::Fixed,
            "rxmEtaty.PrzychodZUS - rxmEtaty.PrzychodZUSDodatk"},
        {"Pods. Skł. na Ub.Zdrowotne", "Pods. ub. zdr.", Formula::Fixed,
            "rxmEtaty.PodstawaKCH - (rxmEtaty.PodstawaDodatKCH + rxmEtaty.PodstawaZKCH)"}}},
    {{{"Suma\ndodatków", nullptr, Formula::Fixed, "rxmEtaty.Dodatki"},
        {"Potrącenie\nchorobowe", nullptr, Formula::Fixed, "rxmEtaty.PotracenieChorobowe"},
        {"Potr. urlop.", nullptr, Formula::Fixed, "rxmEtaty.Potracenia1"},
        {"Ub. Emerytal.", nullptr, Formula::Fixed,
            "rxmEtaty.ZUSKwotaEmeryt_Pracownik - rxmEtaty.ZUSKwotaDodatEmer_Pracow"}}},
    {{{"Wynagrodz.\nchorobowe", nullptr, Formula::Fixed, "rxmEtaty.WynChorobowe"},
        {"Sred. za urlop", nullptr, Formula::Fixed, "rxmEtaty.SredniaZaUrlop"},
        {"Ekwiwalent", nullptr, Formula::Fixed, "rxmEtaty.EkwiwalentZaUrlop"},
        {"Ub. Rentowe", nullptr, Formula::Fixed,
            "rxmEtaty.ZUSKwotaRentowe_Pracownik - rxmEtaty.ZUSKwotaDodatRent_Pracow"}}},
    {{{"Dodat. do ZUS", nullptr, Formula::Fixed, "rxmEtaty.DodatekDoZUS"},
        {"Dod. do PDOF", "Dodat. do PDOF", Formula::Fixed, "rxmEtaty.DodatekDoPodatku"},
        {"", nullptr, Formula::None, nullptr},
        {"Ub. Chorob.", nullptr, Formula::Fixed,
            "rxmEtaty.ZUSKwotaChorob_Pracownik - rxmEtaty.ZUSKwotaDodatChor_Pracow"}}},
    {{{"Przychód", nullptr, Formula::Revenue, nullptr},
        {"Przychód\n- składka", nullptr, Formula::RevenueLessContributions, nullptr, true},
        {"Koszt. uzys.", nullptr, Formula::TableCosts, nullptr},
        {"Ub. Emerytal.", nullptr, Formula::Fixed,
            "rxmEtaty.ZUSKwotaEmeryt_Pracodaw - rxmEtaty.ZUSKwotaDodatEmer_Pracod"}}},
    {{{"Dochód", nullptr, Formula::StripIncome, nullptr},
        {"Ulga. zal.", nullptr, Formula::Fixed, "rxmEtaty.UlgaZaliczki"},
        {"Podatek", nullptr, Formula::Fixed,
            "rxmEtaty.Podatek - (rxmEtaty.DodatPodatek1 + rxmEtaty.ZPodatek)"},
        {"Ub. Rentowe", nullptr, Formula::Fixed,
            "rxmEtaty.ZUSKwotaRentowe_Pracodaw - rxmEtaty.ZUSKwotaDodatRent_Pracod"}}},
    {{{"Dodatki poza \nZUS i PDOF", nullptr, Formula::Fixed, "rxmEtaty.DodatekPozaZusPdof"},
        {"FP", nullptr, Formula::Fixed, "rxmEtaty.ZUSFP - rxmEtaty.ZUSDodatFP"},
        {"FGŚP", nullptr, Formula::Fixed, "rxmEtaty.ZUSFG - rxmEtaty.ZUSDodatFG"},
        {"Ub. Wypadk.", nullptr, Formula::Fixed,
            "rxmEtaty.ZUSKwotaWypadkow_Pracodaw - rxmEtaty.ZUSKwotaDodatWypad_Pracod"}}},
    {{{"Pobrana", nullptr, Formula::HealthCollected, nullptr},
        {"Odliczona", nullptr, Formula::HealthDeducted, nullptr},
        {"Potr. z wyn.", nullptr, Formula::Fixed,
            "(rxmEtaty.SkladkaPobrana - rxmEtaty.SkladkaOdliczona) - "
            "(rxmEtaty.KwotaDodatOdliczonaKCH - "
            "rxmEtaty.SkladkaOdliczonaDodat)",
            true},
        {"FEP", nullptr, Formula::Fixed, "rxmEtaty.ZUSFEP - rxmEtaty.ZUSDodatFEP"}}},
    {{{"", nullptr, Formula::None, nullptr},
        {"Dopłata", nullptr, Formula::Fixed, "rxmEtaty.Podat_pit40Doplata"},
        {"Nadpłata zal.", nullptr, Formula::Fixed, "rxmEtaty.Podat_pit40NadplataZal"},
        {"Nadpłata got.", nullptr, Formula::Fixed, "rxmEtaty.Podat_pit40NadplataGot"}}},
    {{{"Wynagrodz.", nullptr, Formula::Pay, nullptr},
        {"Potrąc. wynag.", nullptr, Formula::Fixed, "rxmEtaty.Potracenia2"},
        {"Sumy\nskł. pracow.", "Skł. Pracow.", Formula::Fixed,
            "rxmEtaty.ZUSKwotaEmeryt_Pracownik + rxmEtaty.ZUSKwotaRentowe_Pracownik + "
            "rxmEtaty.ZUSKwotaChorob_Pracownik - (rxmEtaty.ZUSKwotaDodatEmer_Pracow + "
            "rxmEtaty.ZUSKwotaDodatRent_Pracow + rxmEtaty.ZUSKwotaDodatChor_Pracow)"},
        {"łącznie", "Łącznie", Formula::Fixed, "rxmEtaty.SumaZUS - rxmEtaty.SumaZUSDodat"}}},
    {{{"Wypłata\nw naturze", nullptr, Formula::Fixed, "rxmEtaty.WynagrodzenieWnaturze"},
        {"Świad.\nurlopowe", "Świadczenie", Formula::Fixed, "rxmEtaty.SwiadczenieUrlop"},
        {"Przelew", nullptr, Formula::Fixed, "rxmEtaty.PrzelewWyplaty"},
        {"Do wypłaty", "Do Wypłaty", Formula::Fixed, "rxmEtaty.Wyplata"}}},
}};

} // namespace

// Holds the layout and the labels the print handlers write to. The raw pointers refer to elements
// of the report's bands and are not deleted here; layout is the one owned object.
struct TfrmRepListaPlacBase::Parts {
    std::unique_ptr<PayrollListLayout> layout;
    // The health lines by their formula: collected, deducted.
    std::array<report::Label*, 2> healthRow{};
    std::array<report::Label*, 2> healthTotal{};
    report::Label* taxTotal = nullptr;
    report::Label* transfersTotal = nullptr;
    report::Label* cashTotal = nullptr;
    report::Label* paidTotal = nullptr;
};

TfrmRepListaPlacBase::TfrmRepListaPlacBase(Layout layout, QObject* owner)
    : QObject(owner)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    // build binds the report to rxmEtaty while it is still empty; FormCreate then loads the
    // month's rows into the same object.
    build();
    FormCreate();
}

// Defaulted here, where Parts is complete, because destroying a unique_ptr needs the full type.
TfrmRepListaPlacBase::~TfrmRepListaPlacBase() = default;

TfrmRepListaPlac::TfrmRepListaPlac(QObject* owner)
    : TfrmRepListaPlacBase(Layout::Strip, owner)
{
}

TfrmRepListaPlacPelnaTabelka::TfrmRepListaPlacPelnaTabelka(QObject* owner)
    : TfrmRepListaPlacBase(Layout::Table, owner)
{
}

// Sets up the report in two passes over Columns: the first describes the grid, the second binds
// formulas and labels to the cells the layout made from it. Indexes here count amount columns from
// 0, while the cell names count the name column as 1, so index 7 is column 9.
void TfrmRepListaPlacBase::build()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    PayrollListLayout::Spec spec;
    spec.layout = strip ? PayrollListLayout::Layout::Strip : PayrollListLayout::Layout::Table;
    spec.reportTitle = QStringLiteral("Podstawowa Lista Płac");
    spec.title = QStringLiteral("Podstawowa Lista Płac za miesiąc : ");
    spec.columnWidth = 21.8;
    spec.stripHeadingsTop = 8.0;
    spec.rowPrefix = QStringLiteral("qreEtaty");
    spec.employeeShareCaption = QStringLiteral("Część skł. opłacana w imieniu pracownika");
    // Columns 9 and 10 carry their group heading above line 1.
    spec.captions = {{7, QStringLiteral("Skł. na Ub.Zdr"), QStringLiteral("Skł. na ub.zdr")},
        {8, QStringLiteral("Roz. PIT-40"), QStringLiteral("Roz. PIT-40")}};
    spec.headingsBelowCaptions = true;
    for (int c = 0; c < 11; ++c) {
        std::vector<PayrollListLayout::CellSpec> column;
        for (int line = 0; line < 4; ++line) {
            const CellDef& def = Columns[size_t(c)][size_t(line)];
            // The running totals print what the rows added up, rounded as they were.
            const bool running = (c == 5 && line == 2) || (c == 10 && line >= 2);
            using Kind = PayrollListLayout::CellKind;
            // The running cells are the tax (5, 2), the transfers (10, 2) and the payout (10, 3).
            // Their totals are added up in the row handlers instead of by a SUM expression.
            const Kind kind = def.kind == Formula::None ? Kind::None
                : def.kind == Formula::HealthCollected || def.kind == Formula::HealthDeducted
                ? Kind::Text
                : running ? Kind::RunningAmount
                          : Kind::Amount;
            // A null table heading falls back to the strip's wording.
            column.push_back({QString::fromUtf8(def.heading),
                QString::fromUtf8(def.tableHeading ? def.tableHeading : def.heading), kind});
        }
        spec.cells.push_back(std::move(column));
    }
    // The layout keeps references to QuickRep1 and rxmEtaty, so both must live as long as it is
    // used.
    p.layout = std::make_unique<PayrollListLayout>(QuickRep1, rxmEtaty, std::move(spec));
    PayrollListLayout& frame = *p.layout;

    for (int c = 0; c < 11; ++c) {
        for (int line = 0; line < 4; ++line) {
            const CellDef& def = Columns[size_t(c)][size_t(line)];
            if (def.kind == Formula::HealthCollected || def.kind == Formula::HealthDeducted) {
                // Index 0 is the collected and 1 the deducted amount, the order beforeRow and the
                // summary handler rely on.
                const size_t i = def.kind == Formula::HealthCollected ? 0 : 1;
                p.healthRow[i] = frame.rowText(c, line);
                p.healthTotal[i] = frame.totalText(c, line);
                continue;
            }
            report::ExpressionText* cell = frame.row(c, line);
            if (!cell)
                continue;
            // Cells whose expression depends on the year or the layout stay empty until
            // FormActivate runs.
            if (def.formula)
                cell->expression = QString::fromUtf8(def.formula);
            if (def.neverNegative)
                reportkit::printNegativeAsZero(*cell);
            // A cell with both a row amount and a total label is a running one, so this test finds
            // exactly the three marked above.
            if (report::Label* running = frame.totalText(c, line))
                (c == 5 ? p.taxTotal : line == 2 ? p.transfersTotal : p.cashTotal) = running;
        }
    }
    // "Potr. z wyn." is never below zero, the revenue less contributions
    // only in the table layout's total.
    reportkit::printNegativeAsZero(*frame.total(7, 2));
    // total returns null unless the cell's kind is Amount, so cells (7, 2) and (4, 1) must keep
    // that kind to be dereferenced here.
    if (!strip)
        reportkit::printNegativeAsZero(*frame.total(4, 1));
    p.paidTotal = &addText(*frame.summary, QStringLiteral("qrlLacznie"),
        QRectF(70, frame.PaidTop, 40, 5), {}, 9, true);

    // Every preparation starts its totals from zero, so a second printing of
    // the same form does not add the rows twice.
    QuickRep1.beforePrint = [this](report::Report&) {
        transfers_ = cash_ = paid_ = tax_ = healthCollected_ = healthDeducted_ = 0;
        // beforeRow increments before it writes, so the first employee gets number 1.
        number_ = 0;
    };
    // The row's texts must be set before its band prints; afterRow adds to paid_ and tax_ once the
    // same row has been printed.
    frame.detail->beforePrint = [this](report::Band&, bool&) { beforeRow(); };
    frame.detail->afterPrint = [this](report::Band&) { afterRow(); };
    // The summary prints after the rows, so the sums are complete here. These labels have no
    // expression and would stay blank without this step.
    frame.summary->beforePrint = [this](report::Band&, bool&) {
        Parts& q = *parts_;
        auto money = [](double value) { return report::formatValue(value, reportkit::AmountMask); };
        q.healthTotal[0]->text = money(healthCollected_);
        q.healthTotal[1]->text = money(healthDeducted_);
        q.taxTotal->text = money(tax_);
        q.transfersTotal->text = money(transfers_);
        q.cashTotal->text = money(cash_);
        q.paidTotal->text = money(paid_);
        q.layout->words->text = reportkit::AmountWords(paid_);
    };
}

// Loads a copy of the month's rows, so the later rounding works on rxmEtaty. Without month rows
// rxmEtaty stays closed and Activate skips the rounding.
void TfrmRepListaPlacBase::FormCreate()
{
    transfers_ = cash_ = 0;
    rxmEtaty.close();
    db::Dataset* month = reportkit::MonthRows();
    if (!month)
        return;
    db::Dataset& rows = *month;
    rxmEtaty.loadFromDataset(rows);
}

// Brings the built report up to date with the working period and the firm options. DepartmentText
// must be set before this call, since Activate writes it into the header.
void TfrmRepListaPlacBase::FormActivate()
{
    PayrollListLayout& frame = *parts_->layout;
    healthCollected_ = healthDeducted_ = 0;
    paid_ = tax_ = 0;
    frame.Activate(DepartmentText, CurrentFirmOptions.szListaPodstawowa);
    // The date and the year are known once Activate has run; beforeRow needs listYear_ to choose
    // the health amounts.
    issueDate_ = frame.IssueDate();
    listYear_ = frame.ListYear();
    chooseFormulas();
}

// Writes the expressions that depend on the year or the layout, then derives each SUM total from
// its row's expression so that the two agree. It sets them anew on every activation, so a changed
// working year replaces the earlier choice.
void TfrmRepListaPlacBase::chooseFormulas()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    // The working year decides here, with 1998 still counted as former; the health lines in
    // beforeRow go by listYear_.
    const bool former = A_Rok <= 1998;
    for (int c = 0; c < 11; ++c) {
        for (int line = 0; line < 4; ++line) {
            report::ExpressionText* cell = p.layout->row(c, line);
            if (!cell)
                continue;
            switch (Columns[size_t(c)][size_t(line)].kind) {
            case Formula::Pay:
                cell->expression = former ? OldPayFormula : PayFormula;
                break;
            case Formula::Revenue:
                cell->expression = former ? OldRevenueFormula : RevenueFormula;
                break;
            case Formula::RevenueLessContributions:
                // In former years no employee contributions are taken off, so the line shows
                // Przychod less DodatPrzychod1.
                cell->expression = former ? RevenueFormula : RevenueLessFormula;
                break;
            case Formula::TableCosts:
                // The strip layout's costs cell carries the fourth formula.
                cell->expression = strip && former ? OldIncomeFormula : CostsFormula;
                break;
            case Formula::StripIncome:
                // The table layout's income cell carries the fourth formula.
                cell->expression = !strip && former ? OldIncomeFormula : IncomeFormula;
                break;
            // Fixed cells keep the expression build gave them and still go on to the total below.
            default:
                break;
            }
            // Running cells have no total expression and are passed over. For the "Premia" cell,
            // rxmEtaty.Premia becomes SUM(rxmEtaty.Premia).
            if (report::ExpressionText* total = p.layout->total(c, line))
                total->expression = QStringLiteral("SUM(") + cell->expression + QLatin1Char(')');
        }
    }
}

// Reads a number from the current row. A missing or null field counts as 0, so a misspelt name
// gives zero amounts and no error.
double TfrmRepListaPlacBase::rowValue(const char* field) const
{
    const db::Field* f = rxmEtaty.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Writes the current row's name, number and health lines and adds its amounts to the sums. It must
// run once per printed row, because each call advances number_ and the sums.
void TfrmRepListaPlacBase::beforeRow()
{
    Parts& p = *parts_;
    // Each amount is rounded before it is added, so the total matches the printed rows: two
    // amounts of 10.004 add up to 20.00, where rounding only their sum would give 20.01.
    transfers_ += RoundToDecimals(2, rowValue("PrzelewWyplaty"));
    cash_ += RoundToDecimals(2, rowValue("Wyplata"));
    p.layout->name->text = rxmEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    p.layout->number->enabled = CurrentFirmOptions.cbxListaPlacLp;
    // The count goes on even when the firm option hides the number.
    p.layout->number->text = QString::number(++number_);
    double deducted = 0;
    double collected = 0;
    if (listYear_ >= 2003) {
        // With SkladkaPobrana 300 less 50 and SkladkaOdliczona 260 less 40, collected is 250 and
        // deducted 220. Their difference of 30 is what the "Potr. z wyn." formula prints, so the
        // three cells must change together.
        collected = rowValue("SkladkaPobrana") - rowValue("KwotaDodatOdliczonaKCH");
        deducted = rowValue("SkladkaOdliczona") - rowValue("SkladkaOdliczonaDodat");
    } else {
        deducted = rowValue("KwotaOdliczonaKCH") - rowValue("KwotaZOdliczonaKCH");
        // Without the option the collected amount equals the deducted one, which is why deducted
        // is computed first. With it, KwotaKasyChorych 310, KwotaZKasaChorych 20 and
        // KwotaDodatKasyChorych 40 give 310 - (20 + 40) = 250.
        collected = PayrollListLayout::DueHealthAmount(
                        rxmEtaty.fieldByName(QStringLiteral("OpcjeEtatow")).asString())
            ? rowValue("KwotaKasyChorych")
                - (rowValue("KwotaZKasaChorych") + rowValue("KwotaDodatKasyChorych"))
            : deducted;
    }
    p.healthRow[0]->text = report::formatValue(collected, reportkit::AmountMask);
    p.healthRow[1]->text = report::formatValue(deducted, reportkit::AmountMask);
    healthCollected_ += collected;
    healthDeducted_ += deducted;
}

void TfrmRepListaPlacBase::afterRow()
{
    // Adds both ways of payment: 1200.50 in Wyplata and 2000.25 in PrzelewWyplaty add 3200.75. The
    // summary prints this sum in figures and in words.
    paid_
        += RoundToDecimals(2, rowValue("Wyplata")) + RoundToDecimals(2, rowValue("PrzelewWyplaty"));
    // Repeats the tax cell's formula from Columns, so a change to one needs the same change in the
    // other. Podatek 500, ZPodatek 60 and DodatPodatek1 40 add 400.
    tax_ += RoundToDecimals(
        2, rowValue("Podatek") - (rowValue("ZPodatek") + rowValue("DodatPodatek1")));
}
