// Preparation and PDF output of a strip-layout payroll list: every employee
// gets a block that repeats the column headings, 42 amount cells computed
// from formula strings, and room for the signature. Time per page is printed
// as the counter ms_per_page.
//
//   bench_report [--sample-png=FILE] [benchmark options]
// --sample-png writes page 1 of a short list at 150 dpi, to look at.

#include "bench/benchmain.h"
#include "platform/db/memorydataset.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace report;

// Column headings (four lines) and the formulas of the four value lines; an
// empty formula leaves its cell empty.
struct Column {
    const char* headings[4];
    // An unused cell has to be written as "" and not left out, because buildList reads the first
    // character of each entry and an omitted initializer would be a null pointer. Line i of the
    // headings names the amount on line i of the formulas.
    const char* formulas[4];
};

// Each entry takes one ColumnWidth to the right of the name column, in this order, for both the
// employee blocks and the totals. The prefix rxmEtaty is the name the callers give their dataset,
// so the two have to change together. The field KosztyUzysku50% is put in double quotes inside its
// formula because of the percent sign; MoneyFields lists it without them.
const Column Columns[] = {
    {{"Płaca zas.", "Premia", "Pods. Skł.ZUS", "Pods. ub. zdr."},
        {"rxmEtaty.PlacaPodstawowa + rxmEtaty.PlacaPodstawowa50", "rxmEtaty.Premia",
            "rxmEtaty.PrzychodZUS - rxmEtaty.PrzychodZUSDodatk",
            "rxmEtaty.PodstawaKCH - (rxmEtaty.PodstawaDodatKCH + rxmEtaty.PodstawaZKCH)"}},
    {{"Suma dodatków", "Potr. chorob.", "Potr. urlop.", "Ub. Emerytal."},
        {"rxmEtaty.Dodatki", "rxmEtaty.PotracenieChorobowe", "rxmEtaty.Potracenia1",
            "rxmEtaty.ZUSKwotaEmeryt_Pracownik - rxmEtaty.ZUSKwotaDodatEmer_Pracow"}},
    {{"Wynagr. chor.", "Sred. za urlop", "Ekwiwalent", "Ub. Rentowe"},
        {"rxmEtaty.WynChorobowe", "rxmEtaty.SredniaZaUrlop", "rxmEtaty.EkwiwalentZaUrlop",
            "rxmEtaty.ZUSKwotaRentowe_Pracownik - rxmEtaty.ZUSKwotaDodatRent_Pracow"}},
    {{"Dodat. do ZUS", "Dod. do PDOF", "", "Ub. Chorob."},
        {"rxmEtaty.DodatekDoZUS", "rxmEtaty.DodatekDoPodatku", "",
            "rxmEtaty.ZUSKwotaChorob_Pracownik - rxmEtaty.ZUSKwotaDodatChor_Pracow"}},
    {{"Przychód", "Przychód - skł.", "Koszt. uzys.", "Ub. Emerytal."},
        {"rxmEtaty.Przychod - rxmEtaty.DodatPrzychod1",
            "rxmEtaty.Przychod -(rxmEtaty.DodatPrzychod1 + rxmEtaty.ZUSKwotaEmeryt_Pracownik + "
            "rxmEtaty.ZUSKwotaRentowe_Pracownik +rxmEtaty.ZUSKwotaChorob_Pracownik- "
            "(rxmEtaty.ZUSKwotaDodatEmer_Pracow  +rxmEtaty.ZUSKwotaDodatRent_Pracow + "
            "rxmEtaty.ZUSKwotaDodatChor_Pracow))",
            "rxmEtaty.\"KosztyUzysku50%\" + rxmEtaty.KosztyUzysku",
            "rxmEtaty.ZUSKwotaEmeryt_Pracodaw - rxmEtaty.ZUSKwotaDodatEmer_Pracod"}},
    {{"Dochód", "Ulga. zal.", "Podatek", "Ub. Rentowe"},
        {"rxmEtaty.Dochod - rxmEtaty.DodatDochod1", "rxmEtaty.UlgaZaliczki",
            "rxmEtaty.Podatek - (rxmEtaty.DodatPodatek1 + rxmEtaty.ZPodatek)",
            "rxmEtaty.ZUSKwotaRentowe_Pracodaw - rxmEtaty.ZUSKwotaDodatRent_Pracod"}},
    {{"Dod. poza ZUS", "FP", "FGŚP", "Ub. Wypadk."},
        {"rxmEtaty.DodatekPozaZusPdof", "rxmEtaty.ZUSFP - rxmEtaty.ZUSDodatFP",
            "rxmEtaty.ZUSFG - rxmEtaty.ZUSDodatFG",
            "rxmEtaty.ZUSKwotaWypadkow_Pracodaw - rxmEtaty.ZUSKwotaDodatWypad_Pracod"}},
    {{"Pobrana", "Odliczona", "Potr. z wyn.", "FEP"},
        {"rxmEtaty.SkladkaPobrana - rxmEtaty.KwotaDodatOdliczonaKCH",
            "rxmEtaty.SkladkaOdliczona - rxmEtaty.SkladkaOdliczonaDodat",
            "(rxmEtaty.SkladkaPobrana - rxmEtaty.SkladkaOdliczona) - "
            "(rxmEtaty.KwotaDodatOdliczonaKCH - rxmEtaty.SkladkaOdliczonaDodat)",
            "rxmEtaty.ZUSFEP - rxmEtaty.ZUSDodatFEP"}},
    {{"", "Dopłata", "Nadpłata zal.", "Nadpłata got."},
        {"", "rxmEtaty.Podat_pit40Doplata", "rxmEtaty.Podat_pit40NadplataZal",
            "rxmEtaty.Podat_pit40NadplataGot"}},
    {{"Wynagrodz.", "Potrąc. wynag.", "Skł. pracow.", "łącznie"},
        {"rxmEtaty.Wynagrodzenie -rxmEtaty.DodatWynagrodz1", "rxmEtaty.Potracenia2",
            "rxmEtaty.ZUSKwotaEmeryt_Pracownik + rxmEtaty.ZUSKwotaRentowe_Pracownik + "
            "rxmEtaty.ZUSKwotaChorob_Pracownik - (rxmEtaty.ZUSKwotaDodatEmer_Pracow + "
            "rxmEtaty.ZUSKwotaDodatRent_Pracow + rxmEtaty.ZUSKwotaDodatChor_Pracow)",
            "rxmEtaty.SumaZUS - rxmEtaty.SumaZUSDodat"}},
    {{"Wypłata w nat.", "Świad. urlop.", "Przelew", "Do wypłaty"},
        {"rxmEtaty.WynagrodzenieWnaturze", "rxmEtaty.SwiadczenieUrlop", "rxmEtaty.PrzelewWyplaty",
            "rxmEtaty.Wyplata"}},
};

// Fields that fillRows adds after the name, in this order. A field used in a formula of Columns
// has to be listed here as well. The order also decides which random number each field receives,
// so moving or inserting an entry changes the generated amounts.
const char* const MoneyFields[] = {
    "PlacaPodstawowa",
    "PlacaPodstawowa50",
    "Premia",
    "PrzychodZUS",
    "PrzychodZUSDodatk",
    "PodstawaKCH",
    "PodstawaDodatKCH",
    "PodstawaZKCH",
    "Dodatki",
    "PotracenieChorobowe",
    "Potracenia1",
    "ZUSKwotaEmeryt_Pracownik",
    "ZUSKwotaDodatEmer_Pracow",
    "WynChorobowe",
    "SredniaZaUrlop",
    "EkwiwalentZaUrlop",
    "ZUSKwotaRentowe_Pracownik",
    "ZUSKwotaDodatRent_Pracow",
    "DodatekDoZUS",
    "DodatekDoPodatku",
    "ZUSKwotaChorob_Pracownik",
    "ZUSKwotaDodatChor_Pracow",
    "Przychod",
    "DodatPrzychod1",
    "KosztyUzysku50%",
    "KosztyUzysku",
    "ZUSKwotaEmeryt_Pracodaw",
    "ZUSKwotaDodatEmer_Pracod",
    "Dochod",
    "DodatDochod1",
    "UlgaZaliczki",
    "Podatek",
    "DodatPodatek1",
    "ZPodatek",
    "ZUSKwotaRentowe_Pracodaw",
    "ZUSKwotaDodatRent_Pracod",
    "DodatekPozaZusPdof",
    "ZUSFP",
    "ZUSDodatFP",
    "ZUSFG",
    "ZUSDodatFG",
    "ZUSKwotaWypadkow_Pracodaw",
    "ZUSKwotaDodatWypad_Pracod",
    "SkladkaPobrana",
    "KwotaDodatOdliczonaKCH",
    "SkladkaOdliczona",
    "SkladkaOdliczonaDodat",
    "ZUSFEP",
    "ZUSDodatFEP",
    "Podat_pit40Doplata",
    "Podat_pit40NadplataZal",
    "Podat_pit40NadplataGot",
    "Wynagrodzenie",
    "DodatWynagrodz1",
    "Potracenia2",
    "SumaZUS",
    "SumaZUSDodat",
    "WynagrodzenieWnaturze",
    "SwiadczenieUrlop",
    "PrzelewWyplaty",
    "Wyplata",
};

// fillRows indexes this table modulo 20 and FirstNames modulo 18. Both sizes are written out there
// as numbers, so they must follow any change in the tables.
const char* const Surnames[]
    = {"Nowak", "Kowalska", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamińska", "Lewandowski",
        "Zielińska", "Szymański", "Woźniak", "Dąbrowski", "Kozłowska", "Jankowski", "Mazur",
        "Kwiatkowska", "Krawczyk", "Piotrowski", "Grabowska", "Nowakowski", "Pawłowska"};
const char* const FirstNames[] = {"Jan", "Anna", "Piotr", "Katarzyna", "Andrzej", "Małgorzata",
    "Krzysztof", "Agnieszka", "Tomasz", "Ewa", "Paweł", "Łucja", "Michał", "Zofia", "Grzegorz",
    "Barbara", "Józef", "Elżbieta"};

// Defines the fields, opens the dataset and appends one posted row per employee. First each money
// field gets a random amount, then a few are overwritten with values that depend on each other, so
// that the printed figures look like a real payroll.
void fillRows(db::MemoryDataset& rows, int employees)
{
    // The name is field 0, which lets the loop over the amounts start at 1.
    rows.addField(db::FieldDef::data(QStringLiteral("ImieNazwisko"), db::FieldType::String, 60));
    for (const char* name : MoneyFields)
        rows.addField(db::FieldDef::data(QString::fromUtf8(name), db::FieldType::Money));
    rows.open();
    // The fixed seed gives the same rows on every run, so timings are taken on equal data. The
    // numbers are drawn row by row, hence a short list equals the beginning of a longer one.
    QRandomGenerator random(20190301);
    // Scales a number from 0 up to 1 into the range and rounds it to two decimals: with 0.5 drawn,
    // amount(20, 400) is 20 + 0.5 * 380 = 210.00.
    const auto amount = [&](double from, double to) {
        return std::round((from + random.generateDouble() * (to - from)) * 100) / 100;
    };
    for (int i = 0; i < employees; ++i) {
        rows.append();
        // The surname changes with each row and the first name after every 20 rows: row 25 takes
        // surname 5 and first name 1, "Kamińska Anna". Pairs repeat after 20 * 18 = 360 employees.
        rows.field(0).setValue(QStringLiteral("%1 %2").arg(
            QString::fromUtf8(Surnames[i % 20]), QString::fromUtf8(FirstNames[(i / 20) % 18])));
        const double pay = amount(3000, 9500);
        for (int f = 1; f < rows.fieldCount(); ++f) {
            // What the rows subtract (the additional list's shares) stays small.
            const QString field = rows.field(f).name();
            // The test is a case-sensitive search within the name, so Dodatki, DodatekDoZUS,
            // DodatekDoPodatku and DodatekPozaZusPdof fall into the small range of 0 to 15 too.
            const bool share = field.contains(QStringLiteral("Dodat"))
                || field == QStringLiteral("ZPodatek")
                || field.startsWith(QStringLiteral("Podat_"));
            rows.field(f).setValue(share ? amount(0, 15) : amount(20, 400));
        }
        // These assignments have to follow the loop, which has already given the same fields a
        // random amount. For a pay of 5000 they yield Przychod and Wynagrodzenie 5250 and Wyplata
        // 355000 / 100 = 3550.
        rows.fieldByName(QStringLiteral("PlacaPodstawowa")).setValue(pay);
        rows.fieldByName(QStringLiteral("Przychod")).setValue(pay + 250);
        rows.fieldByName(QStringLiteral("Wynagrodzenie")).setValue(pay + 250);
        rows.fieldByName(QStringLiteral("Wyplata")).setValue(std::round(pay * 71) / 100);
        // Reads back the amount drawn in the loop, so that the deducted part is 86 % of the
        // collected one: 200 collected gives 172 deducted. The cell that subtracts the two then
        // starts from a positive difference of 28.
        const double collected = rows.fieldByName(QStringLiteral("SkladkaPobrana")).asFloat();
        rows.fieldByName(QStringLiteral("SkladkaOdliczona"))
            .setValue(std::round(collected * 86) / 100);
        rows.post();
    }
}

// The name column and the eleven amount columns need 46 + 11 * 21 = 277, which is the width of a
// landscape A4 sheet, 297, less the side margins of 10 each. Another column or a wider one has to
// be paid for elsewhere in this sum.
constexpr double NameWidth = 46;
constexpr double ColumnWidth = 21;
// Heights of one heading line and one value line. The block's height and the positions inside it
// are both computed from them, and the totals in the summary use ValueLine as well.
constexpr double HeadingLine = 2.6;
constexpr double ValueLine = 3.6;
const QString AmountMask = QStringLiteral("###,###,##0.00 zł");

FontSpec font(double size, bool bold = false)
{
    return FontSpec{QStringLiteral("Arial"), size, bold};
}

// The strip-layout list over `rows`.
void buildList(Report& report, db::MemoryDataset& rows)
{
    report.title = QStringLiteral("Podstawowa Lista Płac");
    report.orientation = QPageLayout::Landscape;
    report.margins = QMarginsF(10, 8, 10, 8);
    report.setDataset(&rows);
    const double width = report.bandWidth();
    const PenSpec thin{Qt::black, 0.15};

    Band& header = report.addBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 17);
    Label& firm = header.addLabel(QStringLiteral("qrlFirma"), QRectF(0, 0, 180, 4.5),
        QStringLiteral("Firma : Przedsiębiorstwo Handlowo-Usługowe "
                       "„Zentara” Sp. z o.o."));
    firm.font = font(9, true);
    Label& title = header.addLabel(QStringLiteral("qrlTytul"), QRectF(0, 5.5, width, 6),
        QStringLiteral("Podstawowa Lista Płac za miesiąc : MARZEC"));
    title.font = font(12, true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    Label& number = header.addLabel(QStringLiteral("qrlNumer"), QRectF(width - 80, 0, 80, 4.5),
        QStringLiteral("Lista płatnicza nr: 01/03/ofp/2019"));
    number.font = font(9);
    number.alignment = Qt::AlignRight | Qt::AlignTop;
    header
        .addLabel(
            QStringLiteral("qrlDzial"), QRectF(0, 12, 100, 4), QStringLiteral("DZIAŁ : WSZYSTKIE"))
        .font
        = font(8);

    // The height is 4.5 + 10.4 + 14.4 + 0.6 = 29.9 and has to equal `bottom` below, where the same
    // parts are added up again with the 0.6 split into two gaps of 0.3.
    Band& block = report.addBand(
        BandKind::Detail, QStringLiteral("Detail"), 4.5 + 4 * HeadingLine + 4 * ValueLine + 0.6);
    // Asks for the block to stay on one page, so that the headings are not parted from their
    // amounts.
    block.keepTogether = true;
    Label& blockTitle = block.addLabel(QStringLiteral("qrlBlok"), QRectF(0, 0.3, 150, 3.8),
        QStringLiteral("Podstawowa Lista Płac za miesiąc : MARZEC / 2019"));
    blockTitle.font = font(7, true);
    // The title takes the space above 4.5, the headings run from there to valueTop at 15.2, and
    // the four value lines end at bottom, 29.9.
    const double headTop = 4.5;
    const double valueTop = headTop + 4 * HeadingLine + 0.3;
    const double bottom = valueTop + 4 * ValueLine + 0.3;
    // The grey area covers the heading lines alone, from headTop to valueTop; the frame added next
    // runs on down to bottom.
    Shape& shade = block.addShape(QStringLiteral("qrsTlo"),
        QRectF(0, headTop, width, 4 * HeadingLine + 0.3), Shape::Kind::Rectangle);
    shade.pen.width = 0;
    shade.brush = BrushSpec{QColor(232, 232, 232), Qt::SolidPattern};
    block
        .addShape(QStringLiteral("qrsRamka"), QRectF(0, headTop, width, bottom - headTop),
            Shape::Kind::Rectangle)
        .pen
        = thin;
    // The box of the line is 0.3 high and starts 0.15 above valueTop, which centres it on the
    // border between headings and values. The column lines are centred on their x in the same way.
    block
        .addShape(QStringLiteral("qrsPozioma"), QRectF(0, valueTop - 0.15, width, 0.3),
            Shape::Kind::HorizontalLine)
        .pen
        = thin;
    const char* nameHeadings[] = {"Nazwisko i Imię", "", "Data i podpis", "Lp."};
    for (int line = 0; line < 4; ++line) {
        if (*nameHeadings[line])
            block
                .addLabel(QStringLiteral("qrlNazwa%1").arg(line),
                    QRectF(1, headTop + 0.2 + line * HeadingLine, NameWidth - 2, HeadingLine),
                    QString::fromUtf8(nameHeadings[line]))
                .font
                = font(5.5);
    }
    FieldText& name = block.addField(QStringLiteral("qrdNazwisko"),
        QRectF(1, valueTop + 0.3, NameWidth - 2, ValueLine), QStringLiteral("ImieNazwisko"));
    name.font = font(8, true);
    name.wordWrap = true;
    SystemText& ordinal = block.addSystemText(QStringLiteral("qrsLp"),
        QRectF(1, valueTop + 3 * ValueLine, 12, ValueLine), SystemText::Data::RecordNumber);
    ordinal.font = font(7);
    int c = 0;
    for (const Column& column : Columns) {
        // Left edge of the column: column 3 starts at 46 + 3 * 21 = 109.
        const double x = NameWidth + c * ColumnWidth;
        block
            .addShape(QStringLiteral("qrsKolumna%1").arg(c),
                QRectF(x - 0.15, headTop, 0.3, bottom - headTop), Shape::Kind::VerticalLine)
            .pen
            = thin;
        for (int line = 0; line < 4; ++line) {
            if (*column.headings[line]) {
                Label& heading = block.addLabel(QStringLiteral("qrlK%1_%2").arg(c).arg(line),
                    QRectF(
                        x + 0.5, headTop + 0.2 + line * HeadingLine, ColumnWidth - 1, HeadingLine),
                    QString::fromUtf8(column.headings[line]));
                heading.font = font(5.5);
                heading.alignment = Qt::AlignHCenter | Qt::AlignTop;
            }
            if (*column.formulas[line]) {
                // The amount box starts 0.5 inside the column and is 19.8 wide, so right-aligned
                // digits end 0.7 before the next column's line.
                ExpressionText& value
                    = block.addExpression(QStringLiteral("qreK%1_%2").arg(c).arg(line),
                        QRectF(x + 0.5, valueTop + 0.3 + line * ValueLine, ColumnWidth - 1.2,
                            ValueLine),
                        QString::fromUtf8(column.formulas[line]), AmountMask);
                value.font = font(6.5);
                value.alignment = Qt::AlignRight | Qt::AlignTop;
            }
        }
        ++c;
    }
    // The dotted separator has a child band of its own, which keeps its 2.5 out of the block's
    // height and of the frame that ends at bottom.
    Band& signature = block.addChild(QStringLiteral("Podpis"), 2.5);
    signature
        .addShape(
            QStringLiteral("qrsOdstep"), QRectF(0, 1, width, 0.3), Shape::Kind::HorizontalLine)
        .pen
        = PenSpec{QColor(160, 160, 160), 0.1, Qt::DotLine};

    // The 40 are shared out by fixed positions: the frame with the totals down to 15.4, the payout
    // line from 17 to 22 and the signatures from 32 to 36. A further value line would push the
    // frame into the payout line.
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Summary"), 40);
    summary.keepTogether = true;
    Label& total = summary.addLabel(
        QStringLiteral("qrlRazem"), QRectF(1, 1, NameWidth - 2, 4), QStringLiteral("RAZEM"));
    total.font = font(9, true);
    summary
        .addShape(QStringLiteral("qrsRamkaRazem"), QRectF(0, 0, width, 4 * ValueLine + 1),
            Shape::Kind::Rectangle)
        .pen
        = PenSpec{Qt::black, 0.3};
    // The column count starts over so that each total gets the same x as the amounts it adds up.
    c = 0;
    for (const Column& column : Columns) {
        const double x = NameWidth + c * ColumnWidth;
        for (int line = 0; line < 4; ++line) {
            // Without this test an empty cell would produce the expression SUM() with nothing to
            // add.
            if (!*column.formulas[line])
                continue;
            // The whole row formula goes inside SUM, so the total adds the result of each row, as
            // in SUM(rxmEtaty.ZUSFP - rxmEtaty.ZUSDodatFP). The percent sign in KosztyUzysku50%
            // does no harm, since the inserted text is not searched for place markers again.
            ExpressionText& sum
                = summary.addExpression(QStringLiteral("qreSuma%1_%2").arg(c).arg(line),
                    QRectF(x + 0.5, 0.5 + line * ValueLine, ColumnWidth - 1.2, ValueLine),
                    QStringLiteral("SUM(%1)").arg(QString::fromUtf8(column.formulas[line])),
                    AmountMask);
            sum.font = font(6.5, true);
            sum.alignment = Qt::AlignRight | Qt::AlignTop;
        }
        ++c;
    }
    ExpressionText& payout
        = summary.addExpression(QStringLiteral("qreWyplaty"), QRectF(0, 17, 160, 5),
            QStringLiteral("SUM(rxmEtaty.Wyplata + rxmEtaty.PrzelewWyplaty)"), AmountMask);
    payout.font = font(9, true);
    // The caption is put in front of the text of the evaluated sum at print time, which leaves the
    // expression itself purely numeric and the mask applicable to it.
    payout.onPrint = [](TextElement&, QString& text) {
        text = QStringLiteral("Łączna kwota wypłat i przelewów : ") + text;
    };
    const char* signatures[] = {"Sporządził : ....................................................",
        "Zatwierdził : ...................................................",
        "Gł. księgowy : ..................................................."};
    // The labels start at 0, 92 and 184 and are 90 wide, leaving gaps of 2; the last one ends at
    // 274.
    for (int i = 0; i < 3; ++i)
        summary
            .addLabel(QStringLiteral("qrlPodpis%1").arg(i), QRectF(i * 92.0, 32, 90, 4),
                QString::fromUtf8(signatures[i]))
            .font
            = font(8);

    Band& footer = report.addBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 6);
    footer
        .addShape(
            QStringLiteral("qrsStopka"), QRectF(0, 0.5, width, 0.3), Shape::Kind::HorizontalLine)
        .pen
        = thin;
    footer
        .addLabel(QStringLiteral("lblRepMetrix"), QRectF(0, 1.5, 150, 3.5),
            QStringLiteral("Zentara 2019 – program kadrowo-płacowy"))
        .font
        = font(6.5);
    SystemText& page
        = footer.addSystemText(QStringLiteral("qrsStrona"), QRectF(width - 40, 1.5, 40, 3.5),
            SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = font(7);
    page.alignment = Qt::AlignRight | Qt::AlignTop;
}

// `seconds` is the total of all iterations, while `pages` is the page count of one document.
// kAvgIterations divides by the number of iterations: 3 s over 2 iterations of 300 pages is stored
// as 10 and reported as 5 ms per page. `pages` is a divisor and has to be above zero.
void setPageCounters(benchmark::State& state, int pages, double seconds)
{
    state.counters["pages"] = pages;
    state.counters["ms_per_page"]
        = benchmark::Counter(seconds * 1000.0 / pages, benchmark::Counter::kAvgIterations);
}

// Filling the rows and building the report happen before the loop and are not measured. One report
// is prepared again in each iteration over the same dataset.
void BM_PrepareStripList(benchmark::State& state)
{
    db::MemoryDataset rows(QStringLiteral("rxmEtaty"));
    fillRows(rows, int(state.range(0)));
    Report report;
    buildList(report, rows);
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Document doc = report.prepare();
        // The clock is read before `doc` goes out of scope, so ms_per_page leaves out the
        // destruction of the document, which the benchmark's own time includes.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    setPageCounters(state, pages, seconds);
}
BENCHMARK(BM_PrepareStripList)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_WriteStripListPdf(benchmark::State& state)
{
    db::MemoryDataset rows(QStringLiteral("rxmEtaty"));
    fillRows(rows, int(state.range(0)));
    Report report;
    buildList(report, rows);
    // Prepared once ahead of the loop, so that the figures cover the PDF output alone.
    const Document doc = report.prepare();
    QTemporaryDir dir;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each iteration writes to the same path; the temporary directory removes the file when
        // the function ends.
        writePdf(doc, dir.filePath(QStringLiteral("lista.pdf")));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    setPageCounters(state, doc.pageCount(), seconds);
}
// The number of iterations is set to 2 instead of being chosen by the library from the measured
// time.
BENCHMARK(BM_WriteStripListPdf)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

// One page drawn for the preview at 100 % on a 96 dpi screen.
void BM_PreviewPage(benchmark::State& state)
{
    db::MemoryDataset rows(QStringLiteral("rxmEtaty"));
    // Twenty employees are enough here, as the loop draws the first page only.
    fillRows(rows, 20);
    Report report;
    buildList(report, rows);
    const Document doc = report.prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(pageImage(doc.pages.at(0), 96));
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond);

} // namespace

// Sets up Qt, then either writes the sample image and ends or hands over to the benchmarks. The
// return value is the exit code.
static int programBody(int argc, char** argv)
{
    // Has to come before the application object, whose constructor loads the platform plugin. A
    // platform chosen by the user is kept; otherwise the program runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed by both paths for fonts and painting. The constructor takes argc by reference and
    // removes the options Qt recognizes, so the loop and the benchmarks below see the shortened
    // list.
    QGuiApplication app(argc, argv);
    const QString sampleOption = QStringLiteral("--sample-png=");
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // The prefix includes the equals sign, so "--sample-png FILE" as two arguments does not
        // match. The first match decides: the image is written and no benchmark runs.
        if (!argument.startsWith(sampleOption))
            continue;
        db::MemoryDataset rows(QStringLiteral("rxmEtaty"));
        fillRows(rows, 12);
        Report report;
        buildList(report, rows);
        const Document doc = report.prepare();
        const QString file = argument.mid(sampleOption.size());
        // Counts pages from 1. When it is unset or not a number the result is 0, and qBound lifts
        // the index -1 to 0, the first page. In a document of 3 pages, 2 selects index 1 and 99
        // the last index, 2.
        const int page = qEnvironmentVariableIntValue("SAMPLE_PAGE");
        // A failed save, for instance into a directory that does not exist, ends the program with
        // exit code 1.
        if (!pageImage(doc.pages.at(qBound(0, page - 1, doc.pageCount() - 1)), 150).save(file))
            return 1;
        return 0;
    }
    return bench::runSelectedBenchmarks(argc, argv);
}

int main(int argc, char** argv)
{
    // The application object, dataset and report are locals of programBody, so they are destroyed
    // before its exit code gets back to runProgram.
    return bench::runProgram([&] { return programBody(argc, argv); });
}
