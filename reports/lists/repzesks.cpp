/*
 * Prints a month's payroll as accounting totals: a grid of eleven columns by four rows for each
 * department and once more for the whole firm. One table holds the captions and the formulas per
 * list kind, and it also decides which payroll columns are read. Preparing a month copies and
 * rounds its rows, writes the formulas into both grids and assigns each row's first addition to a
 * share. The health amounts depend on each row's options, so they are summed in code while the
 * rows pass. ListKind is read by FormActivate, by the preparation and again for each row, so set
 * it before the first of these and keep it until printing ends.
 */
#include "reports/lists/repzesks.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

#include <QRegularExpression>

#include <algorithm>

using reportkit::addText;

namespace {

// A cell's formula for the basic list, the additional list and both, over
// the copy's fields by their bare names; nullptr: the cell is not printed
// for that kind.
struct Cell {
    const char* caption;
    // Only Fixed cells use their own formula array. Health cells are labels filled from running
    // sums, Empty cells create nothing, and the other kinds get their text from formula(), because
    // it depends on the year as well as the list.
    enum Kind { Fixed, Pay, Revenue, RevenueLessZus, Income, Health, EmployeeZus, Empty } kind;
    // Indexed by the clamped ListKind: 0 basic, 1 additional, 2 both.
    std::array<const char*, 3> formula;
};

// The first field covers both lists and the second is the additional list's part of it, so the
// basic share is the difference: 100 in total with 20 additional gives 80, 20 and 100. The same
// three texts serve the single cell and the employee's contribution sum.
const std::array<const char*, 3> EmployeePension
    = {"ZUSKwotaEmeryt_Pracownik - ZUSKwotaDodatEmer_Pracow", "ZUSKwotaDodatEmer_Pracow",
        "ZUSKwotaEmeryt_Pracownik"};
const std::array<const char*, 3> EmployeeDisability
    = {"ZUSKwotaRentowe_Pracownik - ZUSKwotaDodatRent_Pracow", "ZUSKwotaDodatRent_Pracow",
        "ZUSKwotaRentowe_Pracownik"};
const std::array<const char*, 3> EmployeeSickness
    = {"ZUSKwotaChorob_Pracownik - ZUSKwotaDodatChor_Pracow", "ZUSKwotaDodatChor_Pracow",
        "ZUSKwotaChorob_Pracownik"};

using C = Cell;
// Eleven columns of four rows.
const std::array<std::array<Cell, 4>, 11> Columns = {{
    {{{"Płaca zas. ", C::Fixed,
          {"PlacaPodstawowa + PlacaPodstawowa50", "0", "PlacaPodstawowa + PlacaPodstawowa50"}},
        {"Premia", C::Fixed,
            {"Premia", "DodatPremia1 + DodatPremia50_1",
                "Premia + DodatPremia1 + DodatPremia50_1"}},
        {"Pods. skł.ZUS", C::Fixed,
            {"PrzychodZUS - PrzychodZUSDodatk", "PrzychodZUSDodatk", "PrzychodZUS"}},
        {"Pods. skł.\nub. zdr.", C::Fixed,
            {"PodstawaKCH - (PodstawaDodatKCH + PodstawaZKCH)", "PodstawaDodatKCH",
                "PodstawaKCH - PodstawaZKCH"}}}},
    {{{"Suma\ndodatków", C::Fixed, {"Dodatki", "Dod_ZusPdof", "Dodatki + Dod_ZusPdof"}},
        {"Potrącenie\nchorobowe", C::Fixed, {"PotracenieChorobowe", "0", "PotracenieChorobowe"}},
        {"Potr. urlop.", C::Fixed, {"Potracenia1", "0", "Potracenia1"}},
        {"Ub. emerytal.", C::Fixed, EmployeePension}}},
    {{{"Wynagrodz.\nchorobowe", C::Fixed,
          {"WynChorobowe", "DodatWynch1", "WynChorobowe + DodatWynch1"}},
        {"Sred. za urlop", C::Fixed,
            {"SredniaZaUrlop", "DodatSrUrlopu1", "SredniaZaUrlop + DodatSrUrlopu1"}},
        {"Ekwiwalent", C::Fixed,
            {"EkwiwalentZaUrlop", "DodatEkwiwal1", "EkwiwalentZaUrlop + DodatEkwiwal1"}},
        {"Ub. rentowe", C::Fixed, EmployeeDisability}}},
    {{{"Dodat. do ZUS", C::Fixed, {"DodatekDoZUS", "Dod_Zus", "DodatekDoZUS + Dod_Zus"}},
        {"Dodat. do PDOF", C::Fixed,
            {"DodatekDoPodatku", "Dod_Pdof", "DodatekDoPodatku + Dod_Pdof"}},
        {"Wyn. nadlicz.", C::Fixed, {nullptr, "DodatNadliczb1", "DodatNadliczb1"}},
        {"Ub. chorob.", C::Fixed, EmployeeSickness}}},
    {{{"Przychód", C::Revenue, {}}, {"Przychód\n- składka", C::RevenueLessZus, {}},
        {"Koszt. uzys.", C::Fixed,
            {"KosztyUzysku50% + KosztyUzysku", "DodatKoszty1 + DodatKoszty50_1",
                "KosztyUzysku50% + KosztyUzysku + DodatKoszty1 + DodatKoszty50_1"}},
        {"Ub. emerytal.", C::Fixed,
            {"ZUSKwotaEmeryt_Pracodaw - ZUSKwotaDodatEmer_Pracod", "ZUSKwotaDodatEmer_Pracod",
                "ZUSKwotaEmeryt_Pracodaw"}}}},
    {{{"Dochód", C::Income, {}},
        {"Ulga. zal.", C::Fixed,
            {"UlgaZaliczki", "DodatUlgaZaliczki1", "UlgaZaliczki + DodatUlgaZaliczki1"}},
        {"Podatek", C::Fixed,
            {"Podatek - (DodatPodatek1 + ZPodatek)", "DodatPodatek1", "Podatek - ZPodatek"}},
        {"Ub. rentowe", C::Fixed,
            {"ZUSKwotaRentowe_Pracodaw - ZUSKwotaDodatRent_Pracod", "ZUSKwotaDodatRent_Pracod",
                "ZUSKwotaRentowe_Pracodaw"}}}},
    {{{"Dodatki poza \nZUS i PDOF", C::Fixed,
          {"DodatekPozaZusPdof", "Dod_poza_ZusPdof", "DodatekPozaZusPdof + Dod_poza_ZusPdof"}},
        {"FP", C::Fixed, {"ZUSFP - ZUSDodatFP", "ZUSDodatFP", "ZUSFP"}},
        {"FGŚP", C::Fixed, {"ZUSFG - ZUSDodatFG", "ZUSDodatFG", "ZUSFG"}},
        {"Ub. wypadk.", C::Fixed,
            {"ZUSKwotaWypadkow_Pracodaw - ZUSKwotaDodatWypad_Pracod", "ZUSKwotaDodatWypad_Pracod",
                "ZUSKwotaWypadkow_Pracodaw"}}}},
    {{{"Pobrana", C::Health, {}}, {"Odliczona", C::Health, {}}, {"Potr. z wyn.", C::Health, {}},
        {"FEP", C::Fixed, {"ZUSFEP - ZUSDodatFEP", "ZUSDodatFEP", "ZUSFEP"}}}},
    {{{"", C::Empty, {}}, {"Dopłata", C::Fixed, {"Podat_pit40Doplata", "0", "Podat_pit40Doplata"}},
        {"Nadpłata zal.", C::Fixed, {"Podat_pit40NadplataZal", "0", "Podat_pit40NadplataZal"}},
        {"Nadpłata got.", C::Fixed, {"Podat_pit40NadplataGot", "0", "Podat_pit40NadplataGot"}}}},
    {{{"Wynagrodz.", C::Pay, {}},
        {"Potrącenia", C::Fixed, {"Potracenia2", "DodatPotrWypl1", "Potracenia2 + DodatPotrWypl1"}},
        {"Sumy\nSkł. pracow.", C::EmployeeZus, {}},
        {"Łącznie", C::Fixed, {"SumaZUS - SumaZUSDodat", "SumaZUSDodat", "SumaZUS"}}}},
    {{{"Wypłata\nw naturze", C::Fixed, {"WynagrodzenieWnaturze", "0", "WynagrodzenieWnaturze"}},
        {"Świadcenie\nurlopowe", C::Fixed, {"SwiadczenieUrlop", "0", "SwiadczenieUrlop"}},
        {"Przelew", C::Fixed,
            {"PrzelewWyplaty", "DodatPrzelew1", "PrzelewWyplaty + DodatPrzelew1"}},
        {"Do wypłaty", C::Fixed, {"Wyplata", "DodatDowyplaty1", "Wyplata + DodatDowyplaty1"}}}},
}};

// Pay, revenue and income: after 1998 and (the former tax system) 1998 or earlier.
const char* const BasicItems
    = "PlacaPodstawowa + PlacaPodstawowa50 + Premia + WynChorobowe + SredniaZaUrlop + "
      "EkwiwalentZaUrlop + DodatekDoZUS + DodatekDoPodatku";
// Like BasicItems, a plain sum without brackets, so formula() can append a bracketed deduction or
// join the two with a plus and keep the precedence right. Both are used only for 1998 and earlier.
const char* const AdditionalItems
    = "DodatPremia1 + DodatPremia50_1 + DodatDodatek1_1 + DodatWynch1 + "
      "DodatSrUrlopu1 + DodatEkwiwal1 + DodatNadliczb1";

// Returns the formula text with bare field names; chooseFormulas() qualifies them later. The list
// must be 0 to 2, since the contribution case uses it as an array index.
QString formula(Cell::Kind kind, int list, bool former)
{
    const QString basic = QLatin1String(BasicItems);
    const QString additional = QLatin1String(AdditionalItems);
    const auto pick = [list](const QString& b, const QString& a, const QString& both) {
        return list == TfrmRepZestawienieKsiegowe::Basic     ? b
            : list == TfrmRepZestawienieKsiegowe::Additional ? a
                                                             : both;
    };
    switch (kind) {
    // In the former variant Podatek covers both lists, so the basic formula adds DodatPodatek1
    // back and the additional one subtracts it. With Podatek 120 and DodatPodatek1 20 the basic
    // list loses 100 and the additional 20; joined for both, the two DodatPodatek1 terms cancel
    // and 120 is taken off once.
    case Cell::Pay: {
        const QString b = former ? basic
                + QStringLiteral(" + DodatPodatek1 - (Podatek + KorektaPodatku + "
                                 "PotracenieChorobowe + Potracenia1)")
                                 : QStringLiteral("Wynagrodzenie - DodatWynagrodz1");
        const QString a = former
            ? additional + QStringLiteral(" - (DodatPodatek1 + DodatKorektaPod1)")
            : QStringLiteral("DodatWynagrodz1");
        return pick(b, a, former ? b + QStringLiteral(" + ") + a : QStringLiteral("Wynagrodzenie"));
    }
    case Cell::Revenue: {
        const QString b = former ? basic + QStringLiteral(" - (PotracenieChorobowe + Potracenia1)")
                                 : QStringLiteral("Przychod - DodatPrzychod1");
        const QString a = former ? additional : QStringLiteral("DodatPrzychod1");
        return pick(b, a, former ? b + QStringLiteral(" + ") + a : QStringLiteral("Przychod"));
    }
    // Same scheme as revenue, but the costs go into the deducted bracket as well. In the later
    // variant the row already holds the income, so the basic share is just the total less the
    // additional part.
    case Cell::Income: {
        const QString b = former ? basic
                + QStringLiteral(
                    " - (KosztyUzysku + KosztyUzysku50% + PotracenieChorobowe + Potracenia1)")
                                 : QStringLiteral("Dochod - DodatDochod1");
        const QString a = former
            ? additional + QStringLiteral(" - (DodatKoszty1 + DodatKoszty50_1)")
            : QStringLiteral("DodatDochod1");
        return pick(b, a, former ? b + QStringLiteral(" + ") + a : QStringLiteral("Dochod"));
    }
    // For 1998 and earlier no contributions are taken off, so this equals the revenue fields.
    // Later the inner bracket removes the additional list's contributions from the total: revenue
    // 1000 with 200 additional, contributions 137 with 27 additional, gives 1000 - (200 + 137 -
    // 27) = 690 for basic, 173 for additional and 863 for both.
    case Cell::RevenueLessZus:
        if (former)
            return pick(QStringLiteral("Przychod - DodatPrzychod1"),
                QStringLiteral("DodatPrzychod1"), QStringLiteral("Przychod"));
        return pick(QStringLiteral("Przychod - (DodatPrzychod1 + ZUSKwotaEmeryt_Pracownik + "
                                   "ZUSKwotaRentowe_Pracownik + ZUSKwotaChorob_Pracownik - "
                                   "(ZUSKwotaDodatEmer_Pracow + ZUSKwotaDodatRent_Pracow + "
                                   "ZUSKwotaDodatChor_Pracow))"),
            QStringLiteral("DodatPrzychod1 - (ZUSKwotaDodatEmer_Pracow + ZUSKwotaDodatRent_Pracow "
                           "+ ZUSKwotaDodatChor_Pracow)"),
            QStringLiteral("Przychod - (ZUSKwotaEmeryt_Pracownik + ZUSKwotaRentowe_Pracownik + "
                           "ZUSKwotaChorob_Pracownik)"));
    case Cell::EmployeeZus:
        // The parts may contain a subtraction but are joined only by plus signs, so they need no
        // brackets.
        return QStringLiteral("%1 + %2 + %3")
            .arg(QLatin1String(EmployeePension[size_t(list)]),
                QLatin1String(EmployeeDisability[size_t(list)]),
                QLatin1String(EmployeeSickness[size_t(list)]));
    // Fixed, Health and Empty cells end here. The empty text matters to summaryColumns(), which
    // calls this for every kind and must gain no names from them.
    default:
        return {};
    }
}

// The copy's fields by their qualified names ("KosztyUzysku50%" quoted).
QString qualified(const QString& bare)
{
    // A name starts with a letter or underscore and may end in a percent sign, so a literal such
    // as "0" is left as it is. "Premia + KosztyUzysku50%" becomes qryEtaty.Premia +
    // qryEtaty."KosztyUzysku50%".
    static const QRegularExpression name(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*%?"));
    QString result;
    qsizetype from = 0;
    for (auto it = name.globalMatch(bare); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Operators, brackets and spaces between two names are copied unchanged; the text after
        // the last name is added on return.
        result += bare.mid(from, m.capturedStart() - from);
        const QString field = m.captured();
        result += field.endsWith(QLatin1Char('%')) ? QStringLiteral("qryEtaty.\"%1\"").arg(field)
                                                   : QStringLiteral("qryEtaty.") + field;
        from = m.capturedEnd();
    }
    return result + bare.mid(from);
}

// The four shares of the first addition the copy adds to the row's fields.
const std::array<const char*, 4> AdditionShares
    = {"Dod_ZusPdof", "Dod_Zus", "Dod_Pdof", "Dod_poza_ZusPdof"};

// The payroll row's columns the summary reads: every field its formulas name
// for any list kind and year, the health amounts, the department, the
// options and the period. Reading only these, not the row's hundreds of
// columns, is most of the summary's speed.
const QStringList& summaryColumns()
{
    // Built once, on the first call. That works because the list covers all kinds and years and so
    // depends on neither ListKind nor the working year.
    static const QStringList columns = [] {
        // Mostly columns that no formula names: they are read directly by beforeRow(), the
        // department footer, the split of the first addition or the query's own conditions. A new
        // field read in code has to be added here, or the copy will not have it.
        QStringList names = {QStringLiteral("Dzial"), QStringLiteral("OpcjeEtatow"),
            QStringLiteral("Miesiac"), QStringLiteral("Rok"), QStringLiteral("DodatDodatek1_1"),
            QStringLiteral("SkladkaPobrana"), QStringLiteral("SkladkaOdliczona"),
            QStringLiteral("SkladkaOdliczonaDodat"), QStringLiteral("KwotaOdliczonaKCH"),
            QStringLiteral("KwotaZOdliczonaKCH"), QStringLiteral("KwotaDodatOdliczonaKCH"),
            QStringLiteral("KwotaKasyChorych"), QStringLiteral("KwotaZKasaChorych"),
            QStringLiteral("KwotaDodatKasyChorych")};
        QStringList formulas;
        for (const auto& column : Columns) {
            for (const Cell& cell : column) {
                for (const char* text : cell.formula)
                    if (text)
                        formulas << QString::fromUtf8(text);
                // All three lists and both year variants are asked for, so a later change of list
                // or year finds its fields already in the query.
                for (int list = 0; list < 3; ++list)
                    for (bool former : {false, true})
                        formulas << formula(cell.kind, list, former);
            }
        }
        static const QRegularExpression name(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*%?"));
        for (const QString& text : std::as_const(formulas)) {
            for (auto it = name.globalMatch(text); it.hasNext();) {
                const QString field = it.next().captured();
                // The shares appear in formulas but are fields that load() adds to the copy.
                // Selecting them from the payroll table would ask for columns this code creates
                // itself.
                const bool share = std::any_of(AdditionShares.begin(), AdditionShares.end(),
                    [&field](const char* s) { return field == QLatin1String(s); });
                // Compared without case so that a column spelled two ways is selected once.
                if (!share && !names.contains(field, Qt::CaseInsensitive))
                    names << field;
            }
        }
        return names;
    }();
    return columns;
}

// Column positions of the footers and the summary, in millimetres.
constexpr std::array<double, 11> ColumnX
    = {44.5, 65.1, 85.7, 106.4, 127.0, 147.6, 168.3, 188.6, 210.3, 230.2, 250.8};
constexpr double ColumnWidth = 20.4;
// Offsets of the four lines inside a band. The last ends at 10.8 + 3.6 = 14.4, just inside the
// 14.6 of the department footer; a taller line or another row needs a higher footer.
constexpr std::array<double, 4> RowY = {0, 3.7, 7.4, 10.8};
// Must stay the index of the column in Columns that holds the Health cells, as the group caption
// above them is placed by it.
constexpr int HealthColumn = 7;

// A missing or null field counts as zero, so the health sums can add and subtract without checking
// each amount.
sys::Currency money(const db::Dataset& rows, const char* field)
{
    const db::Field* f = rows.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asCurrency() : sys::Currency();
}

// The due-health-amount option: position 160 of a string of at least 200.
bool dueHealthAmount(const QString& options)
{
    // Position 160 counted from 1 is index 159. The length test comes first, so an older or empty
    // options string simply means the option is off.
    return options.size() >= 200 && options.at(159) == QLatin1Char('1');
}

} // namespace

// Pointers to elements that the report's bands own; build() sets them and the later steps only
// change texts, formulas and visibility. The entries of cells stay null for Health and Empty
// cells, which chooseFormulas() relies on.
struct TfrmRepZestawienieKsiegowe::Parts {
    // [0] the department footer, [1] the summary.
    std::array<std::array<std::array<report::ExpressionText*, 4>, 11>, 2> cells{};
    // The second index is the row of the Health cell, 0 to 2. Such a cell in the fourth row would
    // not fit this array.
    std::array<std::array<report::Label*, 3>, 2> health{};
    report::Label* overtimeCaption = nullptr;
    report::Label* title = nullptr;
    report::Label* firm = nullptr;
    report::Label* department = nullptr;
};

// parts_ has to exist before build(), which stores its element pointers there. No payroll is read
// yet; that waits for PrepareMiesiac or PrepareMiesiacNr.
TfrmRepZestawienieKsiegowe::TfrmRepZestawienieKsiegowe(QObject* owner)
    : QObject(owner)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate();
}

// Defined here because the unique_ptr needs the complete Parts type to delete it, and the header
// only declares it.
TfrmRepZestawienieKsiegowe::~TfrmRepZestawienieKsiegowe() = default;

void TfrmRepZestawienieKsiegowe::build()
{
    Parts& p = *parts_;
    QuickRep1.title = QStringLiteral("Zestawienie księgowe");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&qryEtaty, QStringLiteral("qryEtaty"));
    QuickRep1.printIfEmpty = false;

    report::Band& header
        = QuickRep1.addBand(report::BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 37.6);
    p.firm = &addText(header, QStringLiteral("qrlFirma"), QRectF(0, 0, 277, 6), QString(), 12);
    p.title
        = &addText(header, QStringLiteral("qrlTytul"), QRectF(0, 7, 277, 6), QString(), 10, true);
    const auto caption = [&header](double x, double y, double w, const QString& text) {
        report::Label& label = addText(header, QString(), QRectF(x, y, w, 5.4), text, 6, true);
        label.alignment = Qt::AlignRight | Qt::AlignBottom;
        return &label;
    };
    caption(ColumnX[HealthColumn], 12.5, ColumnWidth, QStringLiteral("Skł. ub. zdr."));
    caption(ColumnX[8], 12.5, ColumnWidth, QStringLiteral("Roz. PIT-40"));
    for (size_t c = 0; c < 11; ++c) {
        for (size_t r = 0; r < 4; ++r) {
            report::Label* label = caption(ColumnX[c], 14.5 + double(r) * 5.6, ColumnWidth,
                QString::fromUtf8(Columns[c][r].caption));
            // The overtime caption is remembered because FormActivate hides it for the basic list.
            // The indexes 3 and 2 are the same cell that is switched off there in both bands.
            if (c == 3 && r == 2)
                p.overtimeCaption = label;
        }
    }
    header.frame.bottom = true;

    // The band has no height and prints nothing, but it must stay: its callback is what feeds each
    // row into the health sums.
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("qrdPodstawowa"), 0);
    detail.beforePrint = [this](report::Band&, bool&) { beforeRow(); };

    // A group ends where Dzial changes, so the rows must arrive ordered by department, as the
    // query in load() does.
    report::Band& group
        = QuickRep1.addGroup(QStringLiteral("qrgDzial"), QStringLiteral("qryEtaty.Dzial"), 0);
    report::Band& footer = QuickRep1.addGroupFooter(group, QStringLiteral("qrTest"), 14.6);
    footer.frame.bottom = true;
    p.department = &addText(footer, QStringLiteral("qrlDzial"), QRectF(0, 0, 44, 14), QString(), 9);
    p.department->wordWrap = true;
    p.department->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    footer.beforePrint = [this](report::Band&, bool&) {
        const int dzial = qryEtaty.fieldByName(QStringLiteral("Dzial")).asInteger();
        // The department's name, read without moving the shared department table.
        db::Session* session = qryRxxEtaty.session();
        // Looked up by ID on the payroll query's session; without a session the name is left blank
        // and the amounts still print.
        parts_->department->text = session
            ? session
                  ->scalar(QStringLiteral("SELECT NazwaGrupy FROM \"f0004Y&D\" WHERE ID = :aId"),
                      {{QStringLiteral("aId"), dzial}}, FirmDbPath)
                  .toString()
            : QString();
        // These sums still belong to the department being closed, because beforeRow() clears them
        // only when it meets a row of another department.
        for (size_t i = 0; i < 3; ++i)
            parts_->health[0][i]->text
                = report::formatValue(departmentHealth_[i].toDouble(), reportkit::AmountMask);
    };

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 60.6);
    addText(summary, QString(), QRectF(0, 0, 44, 5), QStringLiteral("RAZEM"), 9, true);
    summary.beforePrint = [this](report::Band&, bool&) {
        for (size_t i = 0; i < 3; ++i)
            parts_->health[1][i]->text
                = report::formatValue(total_[i].toDouble(), reportkit::AmountMask);
    };
    // Builds the same grid twice, in the footer and in the summary. Element names count from 1, so
    // column index 3 and row index 2 in the footer become qreDzial_4_3.
    for (size_t band = 0; band < 2; ++band) {
        report::Band& into = band == 0 ? footer : summary;
        const QString prefix = band == 0 ? QStringLiteral("qreDzial") : QStringLiteral("qreSuma");
        for (size_t c = 0; c < 11; ++c) {
            for (size_t r = 0; r < 4; ++r) {
                // The summary's grid sits 1 mm lower than the footer's.
                const QRectF rect(ColumnX[c], RowY[r] + (band == 1 ? 1 : 0), ColumnWidth, 3.6);
                const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(c + 1).arg(r + 1);
                const Cell& cell = Columns[c][r];
                if (cell.kind == Cell::Empty)
                    continue;
                // Health amounts go into plain labels, since their value depends on options per
                // row and cannot be written as one SUM.
                if (cell.kind == Cell::Health) {
                    report::Label& label = addText(into, name, rect, QString(), 8, band == 1);
                    label.alignment = Qt::AlignRight | Qt::AlignVCenter;
                    p.health[band][r] = &label;
                    continue;
                }
                // Created without a formula; chooseFormulas() supplies it for each month prepared.
                report::ExpressionText& amount
                    = reportkit::addAmount(into, name, rect, QString(), 8);
                amount.font.bold = band == 1;
                if (cell.kind == Cell::RevenueLessZus)
                    reportkit::printNegativeAsZero(amount);
                p.cells[band][c][r] = &amount;
            }
        }
    }
    reportkit::addSignatures(summary, 54.8);
    // The enlargement has to follow addSignatures(), which creates these labels. A name that is
    // absent or belongs to another kind of element is passed over.
    for (const char* name : {"qrlSporzadzil", "qrlZatwierdzil", "qrlGlKsiegowy"}) {
        if (auto* label = dynamic_cast<report::Label*>(summary.element(QLatin1String(name))))
            label->font.pointSize = 10;
    }

    report::Band& pageFooter
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(pageFooter, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), AppGetRepMetrix(), 7);
    report::SystemText& page = pageFooter.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(237, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = reportkit::font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;

    // Each run starts from zero. Without this, printing after a preview would add the same rows to
    // the health sums a second time, while the SUM cells would not show the difference.
    QuickRep1.beforePrint = [this](report::Report&) {
        total_ = {};
        departmentHealth_ = {};
        department_ = 0;
    };
}

void TfrmRepZestawienieKsiegowe::FormCreate()
{
    department_ = 0;
}

void TfrmRepZestawienieKsiegowe::FormActivate()
{
    Parts& p = *parts_;
    const char* lists[]
        = {"List podstawowych", "List dodatkowych", "List podstawowych i dodatkowych"};
    // Ends in " : " on purpose: PrepareMiesiacNr keeps what stands before that separator and
    // appends the month. Calling this after the preparation therefore drops the month from the
    // title.
    p.title->text = QStringLiteral("Zestawienie księgowe z %1 za miesiąc : ")
                        .arg(QString::fromUtf8(lists[std::clamp(ListKind, 0, 2)]));
    // The overtime cell has no formula for the basic list, so its caption and its amounts in both
    // bands are hidden together.
    const bool overtime = ListKind != Basic;
    p.overtimeCaption->enabled = overtime;
    for (size_t band = 0; band < 2; ++band)
        p.cells[band][3][2]->enabled = overtime;
}

// Replaces the copy with the given month of the working year; only the month is a parameter, the
// year comes from A_Rok.
void TfrmRepZestawienieKsiegowe::load(int month)
{
    qryRxxEtaty.close();
    qryEtaty.close();
    qryRxxEtaty.setSession(db::Session::find(QStringLiteral("YD")));
    qryRxxEtaty.setFolder(FirmDbPath);
    // Every name is quoted because at least one, KosztyUzysku50%, has a percent sign and could not
    // stand bare in the SQL.
    QStringList quoted;
    for (const QString& column : summaryColumns())
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    qryRxxEtaty.setSql(QStringList{QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")),
        QStringLiteral("FROM \"F0001Y&D.DB\""),
        QStringLiteral("WHERE (MIESIAC = :aMiesiac) and (ROK = :aRok)"),
        QStringLiteral("ORDER BY DZIAL")});
    qryRxxEtaty.paramByName(QStringLiteral("aRok")).setAsInteger(A_Rok);
    qryRxxEtaty.paramByName(QStringLiteral("aMiesiac")).setAsInteger(month);
    qryRxxEtaty.open();
    // The copy carries the four shares of the first addition besides the
    // row's fields, added once for each month loaded.
    qryEtaty.removeAddedFields();
    qryEtaty.copyStructure(qryRxxEtaty);
    // The shares must be fields of the copy before the rows go in, so that splitFirstAddition()
    // can write to them and the formulas can name them.
    for (const char* name : AdditionShares)
        qryEtaty.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Money));
    qryEtaty.loadFromDataset(qryRxxEtaty, db::MemoryDataset::LoadMode::Append);
    // The copy is complete, so the query can close; the department footer still takes its session
    // from it.
    qryRxxEtaty.close();
    // Rounding comes before the split and the sums, so the shares receive an already rounded
    // addition and the totals add up whole grosze.
    roundAmounts();
    qryEtaty.first();
}

void TfrmRepZestawienieKsiegowe::roundAmounts()
{
    // Every amount to the grosz, as the rounder of the lists does it, but
    // with one edit of each row for all its amounts: a month of rows has
    // some hundred amounts a row.
    std::vector<db::Field*> amounts;
    // The field pointers are collected once and reused for every row, so the copy's structure must
    // not change until the loop ends.
    for (int i = 0; i < qryEtaty.fieldCount(); ++i) {
        db::Field& field = qryEtaty.field(i);
        if (field.kind() == db::FieldKind::Data
            && (field.type() == db::FieldType::Float || field.type() == db::FieldType::Money))
            amounts.push_back(&field);
    }
    for (qryEtaty.first(); !qryEtaty.eof(); qryEtaty.next()) {
        qryEtaty.edit();
        for (db::Field* field : amounts) {
            // A null amount stays null instead of turning into 0; others are rounded to two
            // places, 10.126 to 10.13.
            if (!field->isNull())
                field->setAsCurrency(
                    sys::Currency::fromLongDouble(RoundToDecimals(2, field->asFloat())));
        }
        qryEtaty.post();
    }
}

void TfrmRepZestawienieKsiegowe::splitFirstAddition()
{
    for (qryEtaty.first(); !qryEtaty.eof(); qryEtaty.next()) {
        // Positions 91 and 92 of the row's options; a shorter string copies nothing.
        const QString options = qryEtaty.fieldByName(QStringLiteral("OpcjeEtatow")).asString();
        if (options.size() < 92)
            continue;
        // Index 90 is position 91. The two characters choose exactly one target: with "01" an
        // addition of 150 goes to Dod_Zus and so into the "Dodat. do ZUS" cell, with "11" to the
        // share outside ZUS and PDOF.
        const QString code = options.mid(90, 2);
        const char* target = code == QLatin1String("00") ? "Dod_ZusPdof"
            : code == QLatin1String("01")                ? "Dod_Zus"
            : code == QLatin1String("10")                ? "Dod_Pdof"
            : code == QLatin1String("11")                ? "Dod_poza_ZusPdof"
                                                         : nullptr;
        // An unknown code leaves all four shares untouched, as a short options string does.
        if (!target)
            continue;
        qryEtaty.edit();
        qryEtaty.fieldByName(QLatin1String(target))
            .setAsCurrency(money(qryEtaty, "DodatDodatek1_1"));
        qryEtaty.post();
    }
    qryEtaty.first();
}

void TfrmRepZestawienieKsiegowe::chooseFormulas()
{
    Parts& p = *parts_;
    const int list = std::clamp(ListKind, 0, 2);
    // The working year decides here: 1998 still takes the former formulas, 1999 the later ones.
    // The health amounts go by listYear_ instead, which may be another year.
    const bool former = A_Rok <= 1998;
    for (size_t c = 0; c < 11; ++c) {
        for (size_t r = 0; r < 4; ++r) {
            const Cell& cell = Columns[c][r];
            // A missing formula becomes "0", so the hidden overtime cell still holds a valid
            // SUM(0).
            QString bare = cell.kind == Cell::Fixed
                ? QString::fromUtf8(cell.formula[size_t(list)] ? cell.formula[size_t(list)] : "0")
                : formula(cell.kind, list, former);
            for (size_t band = 0; band < 2; ++band) {
                // Both bands get the same text; the department footer and the summary differ only
                // in the rows they sum over. SUM is put around the names after they are qualified,
                // otherwise it would be taken for a field itself.
                if (report::ExpressionText* amount = p.cells[band][c][r])
                    amount->expression
                        = QStringLiteral("SUM(") + qualified(bare) + QLatin1Char(')');
            }
        }
    }
}

void TfrmRepZestawienieKsiegowe::PrepareMiesiac()
{
    PrepareMiesiacNr(A_Miesiac);
}

// Returns false for a month without rows and then leaves the formulas, the title and the sums as
// they were. The copy has already been replaced by the empty one.
bool TfrmRepZestawienieKsiegowe::PrepareMiesiacNr(int month)
{
    load(month);
    if (qryEtaty.isEmpty())
        return false;
    // A list header without a date must not make a current month one of
    // 1899: the month's basic list, else the working year.
    const QDate issued = reportkit::BasicListIssueDate(qryEtaty);
    listYear_ = issued.isValid() ? issued.year() : A_Rok;
    chooseFormulas();
    // Needed after each load, because loading creates the share fields anew.
    splitFirstAddition();
    total_ = {};
    departmentHealth_ = {};
    department_ = 0;
    // Only the part before the first " : " is kept, so preparing a second month replaces the month
    // name instead of adding another.
    parts_->title->text = parts_->title->text.section(QStringLiteral(" : "), 0, 0)
        + QStringLiteral(" : ") + MonthNamesUpper[std::clamp(month, 1, 12)];
    parts_->firm->text
        = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    return true;
}

// Works out the row's three health amounts, charged, deducted and taken from pay, and adds them to
// the department's and the firm's sums. It has to run exactly once for each row.
void TfrmRepZestawienieKsiegowe::beforeRow()
{
    const int dzial = qryEtaty.fieldByName(QStringLiteral("Dzial")).asInteger();
    // department_ starts at 0 together with cleared sums, so a first department numbered 0 needs
    // no reset either.
    if (dzial != department_) {
        departmentHealth_ = {};
        department_ = dzial;
    }
    const bool flag
        = dueHealthAmount(qryEtaty.fieldByName(QStringLiteral("OpcjeEtatow")).asString());
    const auto m = [this](const char* field) { return money(qryEtaty, field); };
    sys::Currency c, d, e;
    // From 2003 on the amounts come from the Skladka fields and the option is ignored; before that
    // it chooses the charged amount. Where it is off, the charged amount equals the deducted one
    // and nothing is taken from pay.
    const bool current = listYear_ >= 2003;
    switch (std::clamp(ListKind, 0, 2)) {
    case Basic:
        if (current) {
            // The row's fields cover both lists, so the additional part is taken off. Charged 100
            // with 20 additional and deducted 70 with 15 additional give 80, 55 and, from pay, 25.
            c = m("SkladkaPobrana") - m("KwotaDodatOdliczonaKCH");
            d = m("SkladkaOdliczona") - m("SkladkaOdliczonaDodat");
            e = c - d;
        } else {
            d = m("KwotaOdliczonaKCH") - m("KwotaZOdliczonaKCH");
            c = flag ? m("KwotaKasyChorych") - m("KwotaDodatKasyChorych") - m("KwotaZKasaChorych")
                     : d;
            e = flag ? c - m("KwotaOdliczonaKCH") : sys::Currency();
        }
        break;
    case Additional:
        if (current) {
            c = m("KwotaDodatOdliczonaKCH");
            d = m("SkladkaOdliczonaDodat");
            e = c - d;
        } else if (flag) {
            c = m("KwotaDodatKasyChorych");
            d = m("KwotaDodatOdliczonaKCH");
            e = c - d;
        } else {
            d = m("KwotaDodatKasyChorych");
            // The third amount is not assigned here and keeps its initial zero.
            c = d;
        }
        break;
    default:
        if (current) {
            c = m("SkladkaPobrana");
            d = m("SkladkaOdliczona");
            e = c - d;
        } else {
            d = m("KwotaOdliczonaKCH") - m("KwotaZOdliczonaKCH") + m("KwotaDodatKasyChorych");
            c = flag ? m("KwotaKasyChorych") - m("KwotaZKasaChorych") : d;
            e = flag ? c - m("KwotaOdliczonaKCH") - m("KwotaDodatKasyChorych") : sys::Currency();
        }
        break;
    }
    // The order must match the Health cells from top to bottom, Pobrana, Odliczona, Potr. z wyn.,
    // because both bands print these sums by index.
    const std::array<sys::Currency, 3> lines = {c, d, e};
    for (size_t i = 0; i < 3; ++i) {
        departmentHealth_[i] += lines[i];
        total_[i] += lines[i];
    }
}
