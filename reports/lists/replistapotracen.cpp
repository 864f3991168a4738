/*
 * Prints four lists from one base class: deductions or allowances, each as a table or as strips,
 * with ten numbered items for an employee. The constructor lays out the bands and loads a rounded
 * copy of the month's rows. FormActivate() has to follow before printing, since it supplies the
 * captions, the formulas of the totals and the item headings read from the firm's database. While
 * printing, the detail band skips employees without any amount and adds the rest to words_, which
 * the summary turns into words.
 */
#include "reports/lists/replistapotracen.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/error.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// The item lists print their amounts with a picture of their own.
const QString ItemMask = QStringLiteral("##,###,###0.00 zł");
// The strips' grand total: a plain number.
const QString PlainMask = QStringLiteral("#########0.00");

// The name column and ten item columns reach 36 + 10 * 24.1 = 277, the same right edge as the line
// of words in the summary (20 + 257).
constexpr double NameWidth = 36.0;
constexpr double ColumnWidth = 24.1;
constexpr double LineHeight = 3.6;
constexpr double HeadingHeight = 6.0;

// Items count from 1: item 1 starts at 36 and item 10 at 36 + 9 * 24.1 = 252.9.
double columnX(int item)
{
    return NameWidth + (item - 1) * ColumnWidth;
}

} // namespace

// Elements that build() creates or finds in the bands and that later steps fill in. These are
// plain pointers into QuickRep1; Parts deletes none of them.
struct TfrmRepListaPozycjiBase::Parts {
    // Indexed by item - 1 and heading line. Each place holds a list because the strips show the
    // headings twice, in the detail band and above the totals, while the table shows them once.
    std::array<std::array<QList<report::Label*>, 2>, 10> headings;
    report::Label* name = nullptr;
    report::Label* month = nullptr;
    report::Label* department = nullptr;
    report::Label* firm = nullptr;
    report::Label* listNumber = nullptr;
    // Stays null in the table layout, so it has to be tested before use.
    report::Label* blockCaption = nullptr;
    report::ExpressionText* rowTotal = nullptr;
    report::ExpressionText* columnTotal = nullptr;
    report::ExpressionText* grandTotal = nullptr;
    report::Label* words = nullptr;
};

TfrmRepListaPozycjiBase::TfrmRepListaPozycjiBase(Kind kind, Layout layout, QObject* owner)
    : QObject(owner)
    , kind_(kind)
    , layout_(layout)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate();
}

TfrmRepListaPozycjiBase::~TfrmRepListaPozycjiBase() = default;

TfrmRepListaPotracenTabelka::TfrmRepListaPotracenTabelka(QObject* owner)
    : TfrmRepListaPozycjiBase(Kind::Deductions, Layout::Table, owner)
{
}

TfrmRepListaPotracOdcinkowa::TfrmRepListaPotracOdcinkowa(QObject* owner)
    : TfrmRepListaPozycjiBase(Kind::Deductions, Layout::Strip, owner)
{
}

TfrmRepListaDodatkowTabelka::TfrmRepListaDodatkowTabelka(QObject* owner)
    : TfrmRepListaPozycjiBase(Kind::Allowances, Layout::Table, owner)
{
}

TfrmRepListaDodatkowOdcinkowa::TfrmRepListaDodatkowOdcinkowa(QObject* owner)
    : TfrmRepListaPozycjiBase(Kind::Allowances, Layout::Strip, owner)
{
}

// Gives the field behind an item, such as "DodatPotracenie3" for the third deduction or
// "DodatDodatek3" for the third allowance. Cells, totals and the row filter all take their names
// from here.
QString TfrmRepListaPozycjiBase::itemField(int number) const
{
    return (kind_ == Kind::Deductions ? QStringLiteral("DodatPotracenie")
                                      : QStringLiteral("DodatDodatek"))
        + QString::number(number);
}

// Lays out the bands for the given kind and layout and hooks the print handlers. The total cells
// and item headings stay empty until FormActivate().
void TfrmRepListaPozycjiBase::build()
{
    Parts& p = *parts_;
    const bool strip = layout_ == Layout::Strip;
    const bool deductions = kind_ == Kind::Deductions;
    const QString title = deductions ? QStringLiteral("Lista potrąceń wypłat za miesiąc : ")
                                     : QStringLiteral("Lista dodatków za miesiąc : ");
    QuickRep1.title
        = deductions ? QStringLiteral("Lista Potrąceń") : QStringLiteral("Lista Dodatków");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&rxmEtaty, QStringLiteral("rxmEtaty"));
    // Of the four, only the deductions' strips make a page for a month without rows.
    QuickRep1.printIfEmpty = strip && deductions;

    // The table makes the page header 19 + 2 * 6 + 1 = 32 high to hold the column headings; the
    // strips need just 19.
    report::Band& header = reportkit::addListPageHeader(
        QuickRep1, title, QString(), QString(), strip ? 19 : 19 + 2 * HeadingHeight + 1);
    // FormActivate() writes through these four pointers without a test, so the page header must go
    // on providing labels under these names.
    p.firm = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlFirma")));
    p.month = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlTytul")));
    p.department = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlDzial")));
    p.listNumber = dynamic_cast<report::Label*>(header.element(QStringLiteral("qrlNumerListy")));

    // The headings of the name column and of the ten items; in the strips
    // they repeat in every block and above the totals. The last column also
    // heads the row's total.
    const auto headings = [&](report::Band& band, double top) {
        const auto heading = [&](const QRectF& rect, const QString& text, Qt::Alignment align) {
            report::Label& label = addText(band, QString(), rect, text, 6);
            label.alignment = align | Qt::AlignBottom;
            return &label;
        };
        heading(QRectF(0, top, NameWidth, HeadingHeight / 2), QStringLiteral("Nazwisko i Imię"),
            Qt::AlignLeft);
        heading(QRectF(0, top + HeadingHeight, NameWidth, HeadingHeight / 2),
            QStringLiteral("Data i podpis"), Qt::AlignLeft);
        for (int item = 1; item <= 10; ++item) {
            for (int line = 0; line < 2; ++line) {
                report::Label* label = heading(QRectF(columnX(item), top + line * HeadingHeight / 2,
                                                   ColumnWidth, HeadingHeight / 2),
                    QString(), Qt::AlignRight);
                label->name = QStringLiteral("qrlNaglowek_%1_%2").arg(item).arg(line + 1);
                // Every label made for an item is remembered, so that fillHeadings() can write the
                // same text to all the copies.
                p.headings[size_t(item - 1)][size_t(line)].append(label);
            }
        }
        // The row's total prints in the tenth column, one line below the item's own amount, hence
        // this third heading line.
        heading(QRectF(columnX(10), top + HeadingHeight, ColumnWidth, HeadingHeight / 2),
            QStringLiteral("Razem"), Qt::AlignRight)
            ->font.bold
            = true;
    };
    if (!strip)
        headings(header, 19);

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detail.keepTogether = true;
    const double headingsTop = 5.0;
    if (strip) {
        p.blockCaption
            = &addText(detail, QStringLiteral("qrlBlok"), QRectF(0, 0, 150, 4), QString(), 8, true);
        headings(detail, headingsTop);
    }
    // In a strip the values start below three heading lines of 3: 5 + 9 + 0.5 = 14.5. In the table
    // the headings are in the page header, so a small gap is enough.
    const double valuesTop = strip ? headingsTop + 1.5 * HeadingHeight + 0.5 : 0.8;
    p.name = &addText(detail, QStringLiteral("qrlImieNazwisko"),
        QRectF(0, valuesTop, NameWidth, LineHeight * 2), {}, 7, true);
    p.name->wordWrap = true;
    p.name->autoStretch = true;
    p.name->alignment = Qt::AlignLeft | Qt::AlignTop;
    const auto amount = [](report::Band& band, const QString& name, const QRectF& rect,
                            const QString& formula, const QString& mask, bool bold) {
        report::ExpressionText& cell = band.addExpression(name, rect, formula, mask);
        cell.font = reportkit::font(7, bold);
        cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return &cell;
    };
    for (int item = 1; item <= 10; ++item)
        amount(detail, QStringLiteral("qreItem_%1").arg(item),
            QRectF(columnX(item), valuesTop, ColumnWidth, LineHeight),
            QStringLiteral("rxmEtaty.") + itemField(item), ItemMask, false);
    // The formula is left empty here; FormActivate() joins the ten item fields into it.
    p.rowTotal = amount(detail, QStringLiteral("qreRazem"),
        QRectF(columnX(10), valuesTop + LineHeight + 0.4, ColumnWidth, LineHeight), QString(),
        ItemMask, true);
    detail.height = valuesTop + 2 * LineHeight + (strip ? 3.0 : 1.2);

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 0);
    summary.frame.top = !strip;
    // The strips repeat the headings at the top of the summary, which pushes the totals down to
    // 10; the table starts them at 1.
    const double totalsTop = strip ? 1.5 * HeadingHeight + 1 : 1;
    if (strip)
        headings(summary, 0);
    addText(
        summary, QString(), QRectF(0, totalsTop, NameWidth, 4), QStringLiteral("RAZEM"), 8, true);
    for (int item = 1; item <= 10; ++item)
        amount(summary, QStringLiteral("qreSuma_%1").arg(item),
            QRectF(columnX(item), totalsTop, ColumnWidth, LineHeight),
            QStringLiteral("SUM(rxmEtaty.") + itemField(item) + QLatin1Char(')'), ItemMask, true);
    p.columnTotal = amount(summary, QStringLiteral("qreSumaRazem"),
        QRectF(columnX(10), totalsTop + LineHeight + 0.4, ColumnWidth, LineHeight), QString(),
        ItemMask, true);
    // Everything under the totals is placed from this offset, and the band's height is derived
    // from it, so a line added below has to move both the signatures and the height.
    const double below = totalsTop + 2 * LineHeight + 3;
    addText(summary, QString(), QRectF(0, below, 60, 5),
        deductions ? QStringLiteral("Łączna kwota potrąceń :")
                   : QStringLiteral("Łączna kwota dodatków :"),
        9, true);
    p.grandTotal = amount(summary, QStringLiteral("qrlLacznie"), QRectF(60, below, 40, 5),
        QString(), strip ? PlainMask : ItemMask, true);
    p.grandTotal->font.pointSize = 9;
    p.grandTotal->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    addText(summary, QString(), QRectF(0, below + 6, 20, 5), QStringLiteral("Słownie :"), 9);
    p.words = &addText(summary, QStringLiteral("qrlSlownie"), QRectF(20, below + 6, 257, 5), {}, 9);
    reportkit::addSignatures(summary, below + 18);
    summary.height = below + 24;

    report::Band& footer = reportkit::addImprintFooter(QuickRep1, false, {});
    // The strips name the program at the foot of their pages.
    if (strip) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlImprint"))))
            imprint->text = GetProgramTitle();
    }

    // Starting from zero keeps a second preparation of the same report from doubling the amount in
    // words.
    QuickRep1.beforePrint = [this](report::Report&) { words_ = 0; };
    // The items are tested one by one and not by their sum, so an employee with 50 and -50 still
    // prints. A missing or null field counts as no amount.
    detail.beforePrint = [this](report::Band&, bool& print) {
        print = false;
        for (int item = 1; item <= 10 && !print; ++item) {
            const db::Field* field = rxmEtaty.findField(itemField(item));
            print = field && !field->isNull() && field->asFloat() != 0;
        }
        if (print)
            parts_->name->text = rxmEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
    };
    // The amount in words is gathered here, apart from the report's own SUM. A row that the filter
    // drops has nothing but zero or null items, so it could not change the sum.
    detail.afterPrint = [this](report::Band&) {
        for (int item = 1; item <= 10; ++item) {
            const db::Field* field = rxmEtaty.findField(itemField(item));
            if (field && !field->isNull())
                words_ += field->asFloat();
        }
    };
    summary.beforePrint
        = [this](report::Band&, bool&) { parts_->words->text = reportkit::AmountWords(words_); };
}

void TfrmRepListaPozycjiBase::FormCreate()
{
    // With no rows for the period the copy stays closed rather than keeping those of an earlier
    // call.
    rxmEtaty.close();
    db::Dataset* month = reportkit::MonthRows();
    if (!month)
        return;
    db::Dataset& rows = *month;
    rxmEtaty.loadFromDataset(rows);
    // Rounding the copy before any summing makes the totals agree with the printed amounts: 10.004
    // and 10.004 print as 10.00 each and add up to 20.00, not 20.01.
    TRounder rounder({db::FieldType::Float, db::FieldType::Money});
    rounder.RoundDataSet(rxmEtaty);
    // Puts the cursor back on the first row after the rounding pass.
    rxmEtaty.first();
}

// Fills in whatever depends on the current month, firm and department, then the formulas of the
// totals and the headings. Calling it again replaces the earlier texts.
void TfrmRepListaPozycjiBase::FormActivate()
{
    Parts& p = *parts_;
    const bool deductions = kind_ == Kind::Deductions;
    const QString month = MonthNamesUpper[A_Miesiac];
    p.month->text = (deductions ? QStringLiteral("Lista potrąceń wypłat za miesiąc : ")
                                : QStringLiteral("Lista dodatków za miesiąc : "))
        + month;
    // Only the strips have this caption; it repeats the list's title in every block and adds the
    // year.
    if (p.blockCaption)
        p.blockCaption->text = p.month->text + QStringLiteral(" / ") + QString::number(A_Rok);
    p.department->text = QStringLiteral("DZIAŁ : ") + DepartmentText;
    // Without a current firm the line prints just its prefix.
    p.firm->text = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    p.listNumber->text = QStringLiteral("Lista płatnicza nr: ")
        + reportkit::ListNumber(
            deductions ? CurrentFirmOptions.szListaPotracen : CurrentFirmOptions.szListaDodatkow);
    // Builds "rxmEtaty.DodatDodatek1 + rxmEtaty.DodatDodatek2 + …" up to item 10, or the same with
    // the deduction fields.
    QStringList items;
    for (int item = 1; item <= 10; ++item)
        items << QStringLiteral("rxmEtaty.") + itemField(item);
    p.rowTotal->expression = items.join(QStringLiteral(" + "));
    // The column total sums the whole row formula, and the grand total reuses it, so both show the
    // same amount.
    p.columnTotal->expression = QStringLiteral("SUM(") + p.rowTotal->expression + QLatin1Char(')');
    p.grandTotal->expression = p.columnTotal->expression;
    fillHeadings();
}

// Reads the printed names of the items from the firm's database and writes them to every copy of
// the heading labels.
void TfrmRepListaPozycjiBase::fillHeadings()
{
    // Clearing first leaves an item that the table doesn't name with a blank heading, not one from
    // an earlier call.
    headings_ = {};
    try {
        db::QueryDataset names(QStringLiteral("qryNazwy"));
        names.setSession(db::Session::find(QStringLiteral("YD")));
        names.setFolder(FirmDbPath);
        names.setSql(QStringLiteral("SELECT NumerNaLiscie, PrintName FROM \"f0013Y&D\" WHERE "
                                    "TypDanych = :aTyp"));
        // One table holds the names of both kinds; "P" selects the deductions and "D" the
        // allowances.
        names.paramByName(QStringLiteral("aTyp"))
            .setAsString(kind_ == Kind::Deductions ? QStringLiteral("P") : QStringLiteral("D"));
        names.open();
        for (names.first(); !names.eof(); names.next()) {
            const int number = names.fieldByName(QStringLiteral("NumerNaLiscie")).asInteger();
            // Other numbers have no column on the list and would index outside headings_.
            if (number < 1 || number > 10)
                continue;
            const QString text = names.fieldByName(QStringLiteral("PrintName")).asString();
            // A bar splits the name over the two heading lines: "Premia|roczna" gives "Premia" and
            // "roczna". Without a bar the whole name goes on the first line, and a second bar
            // would stay in the second line's text. If two rows share a number, the one read last
            // wins.
            const qsizetype bar = text.indexOf(QLatin1Char('|'));
            headings_[size_t(number - 1)]
                = {bar < 0 ? text : text.left(bar), bar < 0 ? QString() : text.mid(bar + 1)};
        }
    } catch (const sys::Error&) {
        // An unreadable item table leaves the headings empty; the list still prints.
        headings_ = {};
    }
    Parts& p = *parts_;
    for (size_t item = 0; item < 10; ++item) {
        for (size_t line = 0; line < 2; ++line) {
            for (report::Label* label : std::as_const(p.headings[item][line]))
                label->text = headings_[item][line];
        }
    }
}

// The item number counts from 1 but the line from 0. at() throws std::out_of_range for anything
// outside, including number 0, which wraps to a huge index.
QString TfrmRepListaPozycjiBase::Heading(int number, int line) const
{
    return headings_.at(size_t(number - 1)).at(size_t(line));
}
