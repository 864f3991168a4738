/*
 * Lays out the payout summary and fills it from a private copy of the working period's payroll
 * rows, so rounding leaves the shared rows alone. The constructor builds the bands first and then
 * loads the copy. Each row's cash and transfer totals come from a callback that weighs three pairs
 * of amounts by the chosen lists, and the bands print those totals and their sums. The heading's
 * month stays blank until FormActivate runs, so that call belongs before printing.
 */
#include "reports/lists/repwynagrodzenia.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// The payout summary prints its amounts without grouping.
const QString Mask = QStringLiteral("######0.00 zł");

// A missing column counts as 0 just like a null one, so a row without, say, the benefit amounts
// still gets its totals.
double value(const db::Dataset& rows, const char* field)
{
    const db::Field* f = rows.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

} // namespace

// The order matters: FormCreate writes through listsLine_, which build() sets, and the rows it
// loads need the calculation callback that build() installs.
TfrmRepWynagrodzenia::TfrmRepWynagrodzenia(const Lists& lists, QObject* owner)
    : QObject(owner)
    , lists_(lists)
{
    build();
    FormCreate();
}

TfrmRepWynagrodzenia::~TfrmRepWynagrodzenia() = default;

void TfrmRepWynagrodzenia::build()
{
    QuickRep1.title = QStringLiteral("Zestawienie wypłat");
    QuickRep1.margins = QMarginsF(12, 10, 12, 10);
    QuickRep1.setDataset(&rxmEtaty, QStringLiteral("rxmEtaty"));
    QuickRep1.printIfEmpty = false;

    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 8);
    report::Label& firm
        = addText(title, QStringLiteral("qrlFirma"), QRectF(0, 0, 186, 6), QString(), 10, true);
    // The firm is read when the band prints, not when the report is built, so a firm chosen in
    // between shows up. With no current firm only the prefix is printed.
    title.beforePrint = [&firm](report::Band&, bool&) {
        firm.text
            = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    };

    report::Band& heading = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 20);
    // month_ and listsLine_ point at labels that belong to the heading band. They are kept only so
    // that FormActivate and FormCreate can set the texts later.
    month_ = &addText(
        heading, QStringLiteral("qrlMiesiac"), QRectF(0, 0, 186, 6), QString(), 10, true);
    listsLine_
        = &addText(heading, QStringLiteral("qrlListy"), QRectF(0, 6.5, 186, 5), QString(), 8);
    const auto caption = [&heading](double x, double w, const char* text, Qt::Alignment align) {
        report::Label& l
            = addText(heading, QString(), QRectF(x, 14, w, 5), QString::fromUtf8(text), 8, true);
        l.alignment = align | Qt::AlignVCenter;
    };
    caption(0, 10, "Lp.", Qt::AlignLeft);
    caption(12, 94, "Imię i Nazwisko", Qt::AlignLeft);
    caption(108, 38, "Wypłacone", Qt::AlignRight);
    caption(148, 38, "Przekazane przelewem", Qt::AlignRight);
    heading.frame.bottom = true;

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    report::SystemText& number = detail.addSystemText(
        QStringLiteral("qrsLp"), QRectF(0, 0.5, 10, 4), report::SystemText::Data::RecordNumber);
    number.font = reportkit::font(8);
    report::FieldText& name = detail.addField(
        QStringLiteral("qrdbImieNazwisko"), QRectF(12, 0.5, 94, 4), QStringLiteral("ImieNazwisko"));
    name.font = reportkit::font(8);
    name.wordWrap = true;
    name.autoStretch = true;
    // Shared by the detail and summary bands: the same x and width (108 and 148, 38 wide) keep
    // each total right-aligned under its column.
    const auto amount
        = [](report::Band& band, const QString& name, double x, const QString& formula, bool bold) {
              report::ExpressionText& cell
                  = band.addExpression(name, QRectF(x, 0.5, 38, 4), formula, Mask);
              cell.font = reportkit::font(8, bold);
              cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
          };
    amount(
        detail, QStringLiteral("qreWyplata"), 108, QStringLiteral("rxmEtaty.TotalWyplata"), false);
    amount(
        detail, QStringLiteral("qrePrzelew"), 148, QStringLiteral("rxmEtaty.TotalPrzelew"), false);

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 7);
    summary.frame.top = true;
    addText(summary, QString(), QRectF(12, 1, 40, 5), QStringLiteral("Razem"), 9, true);
    amount(summary, QStringLiteral("qreSumaWyplata"), 108,
        QStringLiteral("SUM(rxmEtaty.TotalWyplata)"), true);
    amount(summary, QStringLiteral("qreSumaPrzelew"), 148,
        QStringLiteral("SUM(rxmEtaty.TotalPrzelew)"), true);

    report::Band& footer
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 120, 4), AppGetRepMetrix(), 6);
    report::SystemText& page = footer.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(146, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = reportkit::font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;

    // Each list flag acts as a factor of 1 or 0. With basic and additional chosen but not benefit,
    // Wyplata 1000, ZWyplata 200 and DodatDowyplaty1 50 give 1000 + 0 + 50 = 1050. The transfer
    // total uses the same factors on its own three fields.
    rxmEtaty.onCalcFields = [this](db::Dataset& row) {
        const double cash = value(row, "Wyplata") * lists_.basic
            + value(row, "ZWyplata") * lists_.benefit
            + value(row, "DodatDowyplaty1") * lists_.additional;
        const double transfer = value(row, "PrzelewWyplaty") * lists_.basic
            + value(row, "ZPrzelew") * lists_.benefit
            + value(row, "DodatPrzelew1") * lists_.additional;
        row.fieldByName(QStringLiteral("TotalWyplata")).setAsFloat(cash);
        row.fieldByName(QStringLiteral("TotalPrzelew")).setAsFloat(transfer);
    };
}

void TfrmRepWynagrodzenia::FormCreate()
{
    const auto mark = [](bool on) { return on ? QStringLiteral("x") : QStringLiteral(" "); };
    listsLine_->text
        = QStringLiteral("z listy etatowej [ %1 ], zasiłkowej [ %2 ], dodatkowej [ %3 ].")
              .arg(mark(lists_.basic), mark(lists_.benefit), mark(lists_.additional));
    // Closing and dropping the added fields first lets FormCreate run again; otherwise the two
    // totals would be added to a structure that already has them.
    rxmEtaty.close();
    rxmEtaty.removeAddedFields();
    db::Dataset* month = reportkit::MonthRows();
    // Without month rows the copy stays closed and has no total fields; only the lists line has
    // been updated.
    if (!month)
        return;
    db::Dataset& rows = *month;
    // The structure and both calculated fields must be in place before the rows are loaded,
    // because the callback looks the totals up by name.
    rxmEtaty.copyStructure(rows);
    rxmEtaty.addField(
        db::FieldDef::calculated(QStringLiteral("TotalWyplata"), db::FieldType::Money));
    rxmEtaty.addField(
        db::FieldDef::calculated(QStringLiteral("TotalPrzelew"), db::FieldType::Money));
    rxmEtaty.loadFromDataset(rows, db::MemoryDataset::LoadMode::Append);
    // Only the amounts the lines print are rounded.
    TRounder rounder({db::FieldType::Float, db::FieldType::Money});
    for (rxmEtaty.first(); !rxmEtaty.eof(); rxmEtaty.next()) {
        for (const char* name : {"Wyplata", "PrzelewWyplaty", "ZPrzelew", "ZWyplata",
                 "DodatPrzelew1", "DodatDowyplaty1"}) {
            // A column the period's rows lack is skipped here, matching value(), which counts it
            // as 0.
            if (db::Field* field = rxmEtaty.findField(QLatin1String(name)))
                rounder.RoundField(*field);
        }
    }
    // The rounding loop leaves the cursor past the last row, so it goes back to the start.
    rxmEtaty.first();
}

void TfrmRepWynagrodzenia::FormActivate()
{
    // Uses the working period's globals as they are at this moment; after a change of period the
    // heading is stale until this runs again.
    month_->text = QStringLiteral("Zestawienie wypłat dla pracowników etatowych za miesiąc: ")
        + MonthNamesUpper[A_Miesiac] + QLatin1Char(' ') + QString::number(A_Rok);
}
