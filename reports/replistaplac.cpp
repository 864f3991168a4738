/*
 * Builds and prints the basic payroll list of the working month, either as one strip with its own
 * headings per employee or as a table with the headings in the page header. The constructor lays
 * out the bands from Columns and loads the month's rows; FormActivate then rounds them, fills the
 * captions and chooses the formulas, so it has to run before printing. While printing, the detail
 * band's callbacks add each row to the running totals, and the summary band writes these as text.
 * The other sums are expressions over rxmEtaty.
 */
#include "reports/replistaplac.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

#include <array>

using reportkit::addAmount;
using reportkit::addText;

namespace {

// A formula that depends on the list year or the layout, chosen in FormActivate.
enum class Formula {
    // The position stays empty: build() places its heading but makes neither a row cell nor a
    // total.
    None,
    // The expression comes from CellDef::formula in build(); chooseFormulas leaves it alone and
    // only wraps it in SUM for the total.
    Fixed,
    Pay,
    Revenue,
    RevenueLessContributions,
    Fourth,
    TableCosts,
    StripIncome,
    // The two health lines are labels that beforeRow fills, because their fields depend on the
    // list year and, before 2003, on an option of the row.
    HealthCollected,
    HealthDeducted
};

// One position of the list: the heading over it and the source of its value. Kinds other than
// Fixed hold no formula here; those printed by an expression stay empty until chooseFormulas sets
// it.
struct CellDef {
    const char* heading;
    const char* tableHeading; // nullptr: as in the strip
    Formula kind;
    const char* formula; // for Fixed
    // Applies to the row's cell only; whether the total also prints negatives as zero is settled
    // by position in build().
    bool neverNegative = false;
};

// The row holds the month's whole amounts, and the "Dodat" fields hold the part printed on the
// additional list, so the basic list subtracts them: pay of 3000 with 400 additional prints 2600.
const QString PayFormula = QStringLiteral("rxmEtaty.Wynagrodzenie -rxmEtaty.DodatWynagrodz1");
const QString RevenueFormula = QStringLiteral("rxmEtaty.Przychod - rxmEtaty.DodatPrzychod1");
// Only the basic list's share of the employee's contributions is taken off. With revenue 3000,
// additional revenue 400 and contributions 500, of which 60 additional, the result is 3000 - (400
// + 500 - 60) = 2160.
const QString RevenueLessFormula = QStringLiteral(
    "rxmEtaty.Przychod -(rxmEtaty.DodatPrzychod1 + rxmEtaty.ZUSKwotaEmeryt_Pracownik + "
    "rxmEtaty.ZUSKwotaRentowe_Pracownik +rxmEtaty.ZUSKwotaChorob_Pracownik- "
    "(rxmEtaty.ZUSKwotaDodatEmer_Pracow  +rxmEtaty.ZUSKwotaDodatRent_Pracow + "
    "rxmEtaty.ZUSKwotaDodatChor_Pracow))");
// The field name contains a percent sign, so it stands in quotes inside the expression.
const QString CostsFormula = QStringLiteral("rxmEtaty.\"KosztyUzysku50%\" + rxmEtaty.KosztyUzysku");
const QString IncomeFormula = QStringLiteral("rxmEtaty.Dochod - rxmEtaty.DodatDochod1");

// Rows of the former tax system (lists of 1998 and before) sum the items.
const QString OldRevenueItems = QStringLiteral(
    "rxmEtaty.PlacaPodstawowa + rxmEtaty.PlacaPodstawowa50 + rxmEtaty.Premia + "
    "rxmEtaty.WynChorobowe + "
    "rxmEtaty.SredniaZaUrlop + rxmEtaty.EkwiwalentZaUrlop + rxmEtaty.DodatekDoZUS + "
    "rxmEtaty.DodatekDoPodatku");
// Has to stay below OldRevenueItems: strings at namespace scope are initialised in the order they
// are defined in the source file, and one placed earlier would read a string not yet constructed.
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

// Column geometry of the landscape page: the name column, then eleven.
constexpr double NameWidth = 36.0;
// The name column and eleven of these end at 36 + 11 * 21.8 = 275.8, just inside the 277 that the
// line of the amount in words reaches (20 + 257). A wider column or a twelfth one would pass that
// edge.
constexpr double ColumnWidth = 21.8;
constexpr double LineHeight = 3.6;

double columnX(int column)
{
    return NameWidth + column * ColumnWidth;
}

QString cellName(const char* prefix, int column, int line)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(column + 2).arg(line + 1);
}

// The due-health-amount option of a payroll row: position 160 (from 1) of a
// string of at least 200 characters.
bool dueHealthAmount(const QString& options)
{
    // The length test comes first and keeps at(159) in range. A string of 180 characters counts as
    // unset even with "1" at position 160.
    return options.size() >= 200 && options.at(159) == QLatin1Char('1');
}

} // namespace

// Pointers to the elements that build() placed on the bands, kept so that FormActivate and the
// print callbacks can fill them later. Parts frees none of them.
struct TfrmRepListaPlacBase::Parts {
    // Indexed like Columns, by column and then line, both from 0. Null for the empty positions and
    // the two health lines, so users must test before writing.
    std::array<std::array<report::ExpressionText*, 4>, 11> row{};
    // Null wherever `row` is, and also for the three running totals, which are labels.
    std::array<std::array<report::ExpressionText*, 4>, 11> total{};
    // In both health arrays index 0 is the amount collected and index 1 the amount deducted.
    std::array<report::Label*, 2> healthRow{};
    std::array<report::Label*, 2> healthTotal{};
    report::Label* taxTotal = nullptr;
    report::Label* transfersTotal = nullptr;
    report::Label* cashTotal = nullptr;
    report::Label* paidTotal = nullptr;
    report::Label* words = nullptr;
    report::Label* name = nullptr;
    report::Label* number = nullptr;
    report::Label* numberHeading = nullptr;
    // Made by the strip layout only; null in the table, which is why FormActivate tests it.
    report::Label* blockCaption = nullptr;
    report::Label* month = nullptr;
    report::Label* department = nullptr;
    report::Label* firm = nullptr;
    report::Label* listNumber = nullptr;
    report::Label* issueCaption = nullptr;
    report::Label* issueDate = nullptr;
};

// The order matters: build() reads layout_ and writes into Parts, so both are set before it runs.
// The rows are loaded last, and the captions and year-dependent formulas still wait for
// FormActivate.
TfrmRepListaPlacBase::TfrmRepListaPlacBase(Layout layout, QObject* owner)
    : QObject(owner)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate();
}

// Defaulted here because unique_ptr needs the complete Parts to delete it.
TfrmRepListaPlacBase::~TfrmRepListaPlacBase() = default;

TfrmRepListaPlac::TfrmRepListaPlac(QObject* owner)
    : TfrmRepListaPlacBase(Layout::Strip, owner)
{
}

TfrmRepListaPlacPelnaTabelka::TfrmRepListaPlacPelnaTabelka(QObject* owner)
    : TfrmRepListaPlacBase(Layout::Table, owner)
{
}

// Places every element once, working out positions from the layout and taking heights from those
// positions. Texts that depend on the period, the firm or the options are left empty, so this need
// not run again when they change.
void TfrmRepListaPlacBase::build()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    QuickRep1.title = QStringLiteral("Podstawowa Lista Płac");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&rxmEtaty, QStringLiteral("rxmEtaty"));
    QuickRep1.printIfEmpty = true;

    // Headings of the four lines of every column; in the strip layout they
    // repeat in every block, in the table layout they stand in the page header.
    // A heading has a slot two text lines high, its text at the slot's foot;
    // line 4 leaves room above for the group headings.
    constexpr double HeadingSlot = 5.4;
    // In the strip a value line lies under each heading line, so the headings step by 9.4 from 8:
    // 8, 17.4, 26.8 and, with the extra 3.5, 39.7. In the table they step by 6 from 23: 23, 29, 35
    // and 44.5, which makes the page header 50.9 high.
    const double headingsTop = strip ? 8.0 : 23.0;
    const double headingStep = strip ? HeadingSlot + LineHeight + 0.4 : HeadingSlot + 0.6;
    auto headingY
        = [&](int line) { return headingsTop + line * headingStep + (line == 3 ? 3.5 : 0); };
    const double valuesTop = strip ? headingsTop + HeadingSlot : 0.8;
    // Strip values start at the foot of their heading slot: 13.4, 22.8, 32.2 and 45.1. Table
    // values have the detail band to themselves: 0.8, 4.8, 8.8 and 12.8.
    auto valueY = [&](int line) {
        return strip ? headingY(line) + HeadingSlot : valuesTop + line * (LineHeight + 0.4);
    };
    report::Band& header = reportkit::addListPageHeader(QuickRep1,
        QStringLiteral("Podstawowa Lista Płac za miesiąc : "), QString(), QString(),
        strip ? 19 : headingY(3) + HeadingSlot + 1);
    // The names must match the elements that addListPageHeader makes. A name not found, or one
    // that is no label, would give a null pointer here, and FormActivate counts on all four.
    p.firm = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlFirma")));
    p.month = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlTytul")));
    p.department = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlDzial")));
    p.listNumber = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlNumerListy")));

    // The height is a placeholder; the real one is set further down, from the position of the last
    // value line.
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detail.keepTogether = true;
    report::Band& headingBand = strip ? detail : header;
    auto heading
        = [&](const QString& name, const QRectF& rect, const QString& text, Qt::Alignment align) {
              report::Label& label = addText(headingBand, name, rect, text, 6);
              label.alignment = align | Qt::AlignBottom;
              return &label;
          };

    if (strip)
        p.blockCaption
            = &addText(detail, QStringLiteral("qrlBlok"), QRectF(0, 0, 150, 4), QString(), 8, true);
    heading(QString(), QRectF(0, headingY(0), NameWidth - 9, HeadingSlot),
        QStringLiteral("Nazwisko i Imię"), Qt::AlignLeft);
    p.numberHeading = heading(QStringLiteral("qrlLpCaption"),
        QRectF(NameWidth - 8, headingY(0), 8, HeadingSlot), QStringLiteral("Lp."), Qt::AlignLeft);
    heading(QString(), QRectF(0, headingY(3), NameWidth, HeadingSlot),
        QStringLiteral("Data i podpis"), Qt::AlignLeft);
    p.name = &addText(detail, QStringLiteral("qrlImieNazwisko"),
        QRectF(0, valueY(0), NameWidth - 9, LineHeight * 2), {}, 7, true);
    p.name->wordWrap = true;
    p.name->alignment = Qt::AlignLeft | Qt::AlignTop;
    p.number = &addText(
        detail, QStringLiteral("qrlLp"), QRectF(NameWidth - 8, valueY(0), 8, LineHeight), {}, 7);

    // Group headings over the contribution lines and over columns 9 and 10.
    const double groupY = headingY(3) - 3.4;
    // Spans column indexes 1 to 3, whose fourth line holds the employee's pension, disability and
    // sickness contributions. The next heading spans 4 to 6, the employer's share. Moving these
    // columns in Columns means moving the headings too.
    heading(QString(), QRectF(columnX(1), groupY, 3 * ColumnWidth, 3),
        QStringLiteral("Część skł. opłacana w imieniu pracownika"), Qt::AlignHCenter)
        ->font.bold
        = true;
    heading(QString(), QRectF(columnX(4), groupY, 3 * ColumnWidth, 3),
        QStringLiteral("Część składki opłacana przez pracodawcę"), Qt::AlignHCenter)
        ->font.bold
        = true;
    heading(QString(), QRectF(columnX(7), headingY(0) - 3.2, ColumnWidth, 3),
        strip ? QStringLiteral("Skł. na Ub.Zdr") : QStringLiteral("Skł. na ub.zdr"), Qt::AlignRight)
        ->font.bold
        = true;
    heading(QString(), QRectF(columnX(8), headingY(0) - 3.2, ColumnWidth, 3),
        QStringLiteral("Roz. PIT-40"), Qt::AlignRight)
        ->font.bold
        = true;

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 0);
    addText(summary, QString(), QRectF(0, 1, NameWidth, 4), QStringLiteral("RAZEM"), 8, true);
    for (int c = 0; c < 11; ++c) {
        for (int line = 0; line < 4; ++line) {
            const CellDef& def = Columns[size_t(c)][size_t(line)];
            const QString text
                = QString::fromUtf8(!strip && def.tableHeading ? def.tableHeading : def.heading);
            // Columns 9 and 10 carry their group heading above line 1.
            const double top = (c == 7 || c == 8) && line == 0 ? headingY(0) + 1.6 : headingY(line);
            // Where the top is lowered by 1.6 the height shrinks by as much, so the slot's foot
            // stays in line with its neighbours: in the strip 9.6 + 3.8 and 8 + 5.4 both end at
            // 13.4.
            heading(QString(),
                QRectF(columnX(c), top, ColumnWidth, HeadingSlot - (top - headingY(line))), text,
                Qt::AlignRight);
            if (def.kind == Formula::None)
                continue;
            const QRectF rowRect(columnX(c), valueY(line), ColumnWidth, LineHeight);
            const QRectF totalRect(
                columnX(c), 1 + line * (LineHeight + 0.4), ColumnWidth, LineHeight);
            // These are plain labels without an expression, so p.row and p.total stay null and
            // chooseFormulas passes them over.
            if (def.kind == Formula::HealthCollected || def.kind == Formula::HealthDeducted) {
                const int i = def.kind == Formula::HealthCollected ? 0 : 1;
                p.healthRow[size_t(i)]
                    = &addText(detail, cellName("qrlZdr", c, line), rowRect, {}, 7);
                p.healthRow[size_t(i)]->alignment = Qt::AlignRight | Qt::AlignVCenter;
                p.healthTotal[size_t(i)]
                    = &addText(summary, cellName("qrlSumaZdr", c, line), totalRect, {}, 7, true);
                p.healthTotal[size_t(i)]->alignment = Qt::AlignRight | Qt::AlignVCenter;
                continue;
            }
            // Empty for the kinds that depend on the year or the layout; chooseFormulas has to
            // fill those before the first print.
            const QString formula = def.formula ? QString::fromUtf8(def.formula) : QString();
            report::ExpressionText& cell
                = addAmount(detail, cellName("qreEtaty", c, line), rowRect, formula);
            p.row[size_t(c)][size_t(line)] = &cell;
            if (def.neverNegative)
                reportkit::printNegativeAsZero(cell);
            // The running totals print what the rows added up, rounded as they were.
            const bool running = (c == 5 && line == 2) || (c == 10 && line >= 2);
            // These positions are the tax, the transfers and the cash payout. They are fixed by
            // index, like the two tests for printing negatives as zero below, so reordering
            // Columns means changing them as well. The `continue` leaves p.total null, and so no
            // SUM expression is set for them.
            if (running) {
                report::Label& total
                    = addText(summary, cellName("qrlSuma", c, line), totalRect, {}, 7, true);
                total.alignment = Qt::AlignRight | Qt::AlignVCenter;
                (c == 5 ? p.taxTotal : line == 2 ? p.transfersTotal : p.cashTotal) = &total;
                continue;
            }
            report::ExpressionText& sum
                = addAmount(summary, cellName("qreSuma", c, line), totalRect, QString());
            sum.font.bold = true;
            p.total[size_t(c)][size_t(line)] = &sum;
            // "Potr. z wyn." is never below zero, the revenue less contributions
            // only in the table layout's total.
            if (c == 7 && line == 2)
                reportkit::printNegativeAsZero(sum);
            if (c == 4 && line == 1 && !strip)
                reportkit::printNegativeAsZero(sum);
        }
    }
    // The last value line ends the band: 45.1 + 3.6 + 2 = 50.7 in the strip, 12.8 + 3.6 + 0.6 = 17
    // in the table.
    detail.height = valueY(3) + LineHeight + (strip ? 2.0 : 0.6);
    // Starts under the four lines of totals: 1 + 4 * 4 + 2 = 19. The amount in words, the
    // signatures and the band's height all follow from it, so a fifth line of totals would need
    // only the 4 changed here.
    const double below = 1 + 4 * (LineHeight + 0.4) + 2;
    addText(summary, QString(), QRectF(0, below, 70, 5),
        QStringLiteral("Łączna kwota wypłat i przelewów :"), 9, true);
    p.paidTotal
        = &addText(summary, QStringLiteral("qrlLacznie"), QRectF(70, below, 40, 5), {}, 9, true);
    addText(summary, QString(), QRectF(0, below + 6, 20, 5), QStringLiteral("Słownie :"), 9);
    p.words = &addText(summary, QStringLiteral("qrlSlownie"), QRectF(20, below + 6, 257, 5), {}, 9);
    reportkit::addSignatures(summary, below + 18);
    summary.height = below + 24;

    report::Band& footer = reportkit::addImprintFooter(QuickRep1, true, {});
    p.issueCaption
        = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlDataWystawieniaCaption")));
    p.issueDate
        = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlDataWystawienia")));

    // Every preparation starts its totals from zero, so a second printing of
    // the same form does not add the rows twice.
    QuickRep1.beforePrint = [this](report::Report&) {
        transfers_ = cash_ = paid_ = tax_ = healthCollected_ = healthDeducted_ = 0;
        number_ = 0;
    };
    // The callbacks capture `this`, so the report must not print once the form is gone. The labels
    // of a row have to be filled before the band prints, hence beforeRow; the tax and the grand
    // total are added after it.
    detail.beforePrint = [this](report::Band&, bool&) { beforeRow(); };
    detail.afterPrint = [this](report::Band&) { afterRow(); };
    // The totals are complete only once the last row has printed, so their labels are filled here
    // and not in FormActivate. The grand total in figures and the one in words both come from
    // paid_ and so agree.
    summary.beforePrint = [this](report::Band&, bool&) {
        Parts& q = *parts_;
        auto money = [](double value) { return report::formatValue(value, reportkit::AmountMask); };
        q.healthTotal[0]->text = money(healthCollected_);
        q.healthTotal[1]->text = money(healthDeducted_);
        q.taxTotal->text = money(tax_);
        q.transfersTotal->text = money(transfers_);
        q.cashTotal->text = money(cash_);
        q.paidTotal->text = money(paid_);
        q.words->text = reportkit::AmountWords(paid_);
    };
}

// Loads the month's rows into rxmEtaty, the dataset the report prints. Without a month's dataset
// rxmEtaty stays closed, and FormActivate skips the rounding.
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

// Takes over whatever depends on the globals: month and year, department, firm and options. They
// are read at the time of the call, so a change to any of them shows only after another call.
void TfrmRepListaPlacBase::FormActivate()
{
    Parts& p = *parts_;
    healthCollected_ = healthDeducted_ = 0;
    // A_Miesiac indexes the names directly, without subtracting one.
    const QString month = MonthNamesUpper[A_Miesiac];
    p.month->text = QStringLiteral("Podstawowa Lista Płac za miesiąc : ") + month;
    if (p.blockCaption)
        p.blockCaption->text = QStringLiteral("Podstawowa Lista Płac za miesiąc : ") + month
            + QStringLiteral(" / ") + QString::number(A_Rok);
    p.department->text = QStringLiteral("DZIAŁ : ") + DepartmentText;
    p.firm->text = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    p.listNumber->text = QStringLiteral("Lista płatnicza nr: ")
        + reportkit::ListNumber(CurrentFirmOptions.szListaPodstawowa);
    paid_ = tax_ = 0;
    if (rxmEtaty.isActive()) {
        // Rounds the float and money fields in rxmEtaty itself, so that the cells, their SUM
        // totals and the running totals all start from the same amounts.
        TRounder rounder({db::FieldType::Float, db::FieldType::Money});
        rounder.RoundDataSet(rxmEtaty);
        rxmEtaty.first();
    }

    // The issue date of the period's basic list; without one no date is
    // printed and the working year chooses the formulas.
    issueDate_ = QDate();
    // A valid issue date replaces the working year. A list for December 2002 issued in January
    // 2003 gets 2003, and beforeRow then reads the health fields used from 2003 on, while
    // chooseFormulas goes by A_Rok, here 2002.
    listYear_ = A_Rok;
    const QDate issued = reportkit::BasicListIssueDate(rxmEtaty);
    if (issued.isValid()) {
        issueDate_ = issued;
        listYear_ = issued.year();
    }
    rxmEtaty.first();
    const bool showDate = CurrentFirmOptions.cbxListaPlacData;
    p.issueCaption->enabled = showDate;
    p.issueDate->enabled = showDate;
    p.issueDate->text
        = issueDate_.isValid() ? issueDate_.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    p.numberHeading->enabled = CurrentFirmOptions.cbxListaPlacLp;
    chooseFormulas();
}

// Sets the expressions that build() left open and derives the SUM totals from them. It starts from
// the kinds in Columns each time, so it can run again after the working year has changed.
void TfrmRepListaPlacBase::chooseFormulas()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    // The working year 1998 still takes the old formulas, 1999 the first of the new ones.
    const bool former = A_Rok <= 1998;
    for (int c = 0; c < 11; ++c) {
        for (int line = 0; line < 4; ++line) {
            report::ExpressionText* cell = p.row[size_t(c)][size_t(line)];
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
                // For 1998 and before no employee contributions are taken off, so this line then
                // shows the same as the revenue.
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
            // Fixed cells keep the formula from build(). Positions without a cell were skipped by
            // the null test above.
            default:
                break;
            }
            // The total wraps the expression just chosen, so row and total use the same formula:
            // "SUM(rxmEtaty.Przychod - rxmEtaty.DodatPrzychod1)". Running totals have no such
            // element and are skipped.
            if (report::ExpressionText* total = p.total[size_t(c)][size_t(line)])
                total->expression = QStringLiteral("SUM(") + cell->expression + QLatin1Char(')');
        }
    }
}

// Reads the current row. A field that is missing or null counts as 0, so callers can add and
// subtract without testing.
double TfrmRepListaPlacBase::rowValue(const char* field) const
{
    const db::Field* f = rxmEtaty.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

void TfrmRepListaPlacBase::beforeRow()
{
    Parts& p = *parts_;
    // Each amount is rounded before it is added, so the total matches the printed lines: two rows
    // of 10.004 give 20.00, where adding first would give 20.01.
    transfers_ += RoundToDecimals(2, rowValue("PrzelewWyplaty"));
    cash_ += RoundToDecimals(2, rowValue("Wyplata"));
    p.name->text = rxmEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    const bool lp = CurrentFirmOptions.cbxListaPlacLp;
    p.number->enabled = lp;
    // Counts on even when the option hides the number; the report's beforePrint sets it back to 0.
    p.number->text = QString::number(++number_);
    double deducted = 0;
    double collected = 0;
    // From 2003 on, collected less deducted equals the "Potr. z wyn." cell. With 100 and 20
    // collected, 80 and 15 deducted, the lines are 80 and 65, and the cell gives (100 - 80) - (20
    // - 15) = 15.
    if (listYear_ >= 2003) {
        collected = rowValue("SkladkaPobrana") - rowValue("KwotaDodatOdliczonaKCH");
        deducted = rowValue("SkladkaOdliczona") - rowValue("SkladkaOdliczonaDodat");
    } else {
        // Before 2003 the collected amount has fields of its own only when the row's option is
        // set: 90 - (10 + 5) = 75. Without the option it repeats the deducted amount.
        deducted = rowValue("KwotaOdliczonaKCH") - rowValue("KwotaZOdliczonaKCH");
        collected = dueHealthAmount(rxmEtaty.fieldByName(QStringLiteral("OpcjeEtatow")).asString())
            ? rowValue("KwotaKasyChorych")
                - (rowValue("KwotaZKasaChorych") + rowValue("KwotaDodatKasyChorych"))
            : deducted;
    }
    p.healthRow[0]->text = report::formatValue(collected, reportkit::AmountMask);
    p.healthRow[1]->text = report::formatValue(deducted, reportkit::AmountMask);
    healthCollected_ += collected;
    healthDeducted_ += deducted;
}

// Adds up the row just printed, so the dataset must still stand on it. A row with 1200.00 in cash
// and 800.00 by transfer adds 2000.00 to the grand total.
void TfrmRepListaPlacBase::afterRow()
{
    paid_
        += RoundToDecimals(2, rowValue("Wyplata")) + RoundToDecimals(2, rowValue("PrzelewWyplaty"));
    // The same difference as the "Podatek" cell shows, 300 - (20 + 30) = 250 for example; a change
    // to that formula in Columns has to be made here too.
    tax_ += RoundToDecimals(
        2, rowValue("Podatek") - (rowValue("ZPodatek") + rowValue("DodatPodatek1")));
}
