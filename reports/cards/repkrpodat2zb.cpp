/*
 * Prints a tax card of the holiday benefits an employee received in a year, each with its tax
 * advance. build lays out the report once, in the constructor; FormActivate then loads the
 * employee and fills mmtInne with a line per payroll row that has such a benefit. The two totals
 * arise at different times: benefits_ is summed while filling, advances_ while the detail lines
 * print. Key_Person and A_Rok must be set before FormActivate, and FormActivate must run before
 * printing.
 */
#include "reports/cards/repkrpodat2zb.h"

#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/cards/repkrpodatzb.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

const QString AdvanceMask = QStringLiteral("##,###,###0.00 zł");
constexpr double PageWidth = 190;
constexpr double LineHeight = 4.5;

} // namespace

TfrmRepKartaPodat2Zbiorcza::TfrmRepKartaPodat2Zbiorcza(QObject* owner)
    : QObject(owner)
{
    mmtInne.addField(db::FieldDef::data(QStringLiteral("Miesiac"), db::FieldType::Integer));
    mmtInne.addField(db::FieldDef::data(QStringLiteral("SwiadczenieUrlop"), db::FieldType::Money));
    mmtInne.addField(db::FieldDef::data(QStringLiteral("Zaliczka"), db::FieldType::Float));
    build();
}

TfrmRepKartaPodat2Zbiorcza::~TfrmRepKartaPodat2Zbiorcza() = default;

void TfrmRepKartaPodat2Zbiorcza::build()
{
    QuickRep1.title = QStringLiteral("KARTA PODATKOWA");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&mmtInne, QStringLiteral("mmtInne"));
    QuickRep1.printIfEmpty = true;
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);
    addText(title, QStringLiteral("qrlTytul"), QRectF(0, 0, PageWidth, 7),
        QStringLiteral("KARTA PODATKOWA"), 13, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QString(), QRectF(PageWidth - 38, 0, 12, 7), QStringLiteral("ROK"), 11, true);
    addText(title, QStringLiteral("qrlRok"), QRectF(PageWidth - 26, 0, 26, 7), QString(), 11, true);
    const double block = reportkit::addEmployeeBlock(title, {true, 0, 9, PageWidth});
    addText(title, QString(), QRectF(0, 9 + block + 2, 60, 5), QStringLiteral("Inne przychody :"),
        9, true);
    // The employee block reports its own height, so what follows is placed relative to it. The
    // heading ends at 9 + block + 7, which leaves 1 below it.
    title.height = 9 + block + 8;

    // Edges of the columns, one more than there are columns: column c runs from x[c] to x[c + 1],
    // so the name column is 100 - 36 = 64 wide. Headings, details and totals share them and stay
    // aligned.
    const double x[] = {0, 16, 36, 100, 140, PageWidth};
    report::Band& header
        = QuickRep1.addBand(report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 9);
    header.frame.bottom = true;
    const char* headings[] = {"Miesiąc", "Lista\npłatnicza", "Nazwa", "Przychód", "Zaliczki\nPDOF"};
    for (int c = 0; c < 5; ++c) {
        report::Label& h = addText(header, QString(), QRectF(x[c], 0, x[c + 1] - x[c], 9),
            QString::fromUtf8(headings[c]), 7);
        h.alignment = (c >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
        h.wordWrap = true;
    }

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), LineHeight);
    report::Label& month = addText(detail, QStringLiteral("qrlMiesiac"),
        QRectF(x[0], 0, x[1] - x[0], LineHeight), {}, 8, true);
    // This text and the next are fixed because holiday benefits are the only kind of income
    // mmtInne holds.
    addText(
        detail, QString(), QRectF(x[1], 0, x[2] - x[1], LineHeight), QStringLiteral("Podstaw."), 8);
    addText(detail, QString(), QRectF(x[2], 0, x[3] - x[2], LineHeight),
        QStringLiteral("Świadczenie urlopowe"), 8);
    report::FieldText& income = detail.add<report::FieldText>(
        QStringLiteral("qrdSwiadczenieUrlop"), QRectF(x[3], 0, x[4] - x[3], LineHeight));
    income.dataset = QStringLiteral("mmtInne");
    income.field = QStringLiteral("SwiadczenieUrlop");
    income.font = reportkit::font(8);
    income.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report::Label& advance = addText(
        detail, QStringLiteral("qrlZaliczka"), QRectF(x[4], 0, x[5] - x[4], LineHeight), {}, 8);
    advance.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Runs for each line just before it prints, with mmtInne standing on that line. The labels are
    // held by reference, so they have to stay in the band as long as the report is used.
    detail.beforePrint = [this, &month, &advance](report::Band&, bool&) {
        month.text = reportkit::RomanMonth(
            int(mmtInne.fieldByName(QStringLiteral("Miesiac")).asInteger()));
        const double value = mmtInne.fieldByName(QStringLiteral("Zaliczka")).asFloat();
        advance.text = sys::formatFloat(value, AdvanceMask);
        // Adds the stored value, not the rounded text, so the total is formatted only once.
        advances_ += value;
    };

    report::Band& summary = QuickRep1.addBand(
        report::BandKind::Summary, QStringLiteral("SummaryBand1"), LineHeight + 2);
    summary.frame.top = true;
    addText(summary, QString(), QRectF(x[2], 1, x[3] - x[2], LineHeight), QStringLiteral("Ogółem"),
        8, true);
    report::Label& benefits = addText(summary, QStringLiteral("qrlOgolemPrzychod"),
        QRectF(x[3], 1, x[4] - x[3], LineHeight), {}, 8, true);
    benefits.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report::Label& advances = addText(summary, QStringLiteral("qrlOgolemZaliczki"),
        QRectF(x[4], 1, x[5] - x[4], LineHeight), {}, 8, true);
    advances.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The summary follows the last detail line, so advances_ is complete by now; benefits_ has
    // been ready since FormActivate.
    summary.beforePrint = [this, &benefits, &advances](report::Band&, bool&) {
        benefits.text = sys::formatFloat(benefits_, AdvanceMask);
        advances.text = sys::formatFloat(advances_, AdvanceMask);
    };
    // Without this reset a second run of the same report, such as printing after a preview, would
    // add its advances to those of the first.
    QuickRep1.beforePrint = [this](report::Report&) { advances_ = 0; };

    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
    page.beforePrint = [](report::Band& band, bool&) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
}

// Gives the advance rate in percent from the tax scale of A_Rok. Bands 1 to 5 name their rate
// directly, while band 0 means that the earnings decide. Without a scale for the year, or with a
// band outside 0 to 5, the rate is 0. The scale is queried on each call.
double TfrmRepKartaPodat2Zbiorcza::AdvanceRate(int band, double earnings)
{
    db::QueryDataset scale(QStringLiteral("qryStopyPod"));
    scale.setSession(db::Session::find(QStringLiteral("YD")));
    scale.setSql(QStringLiteral("SELECT * FROM \"d0014Y&D\" WHERE Rok = :aRok"));
    scale.setParam(QStringLiteral("aRok"), A_Rok);
    scale.open();
    if (scale.isEmpty() || band < 0 || band > 5)
        return 0;
    const auto value = [&](const char* name, int n) {
        return reportkit::FieldAmount(scale, QLatin1String(name) + QString::number(n));
    };
    if (band >= 1)
        return value("Proc_", band);
    // The first limit not below the earnings wins, so the limits have to rise. With limits 1000
    // and 3000, earnings of 2500 take Proc_2 and exactly 1000 still takes Proc_1. Above the fourth
    // limit Proc_5 applies.
    for (int n = 1; n <= 4; ++n)
        if (earnings <= value("Stopa_", n))
            return value("Proc_", n);
    return value("Proc_", 5);
}

// Loads the employee, refills mmtInne from nothing and sums the benefits. It can be called again
// for another employee or year, since each part of the state it fills is renewed here.
void TfrmRepKartaPodat2Zbiorcza::FormActivate()
{
    reportkit::LoadEmployee(tbl_Master, Key_Person);
    reportkit::fillEmployeeBlock(QuickRep1, tbl_Master);
    if (auto* year = QuickRep1.find<report::Label>(QStringLiteral("qrlRok")))
        year->text = QString::number(A_Rok);
    // The earnings of the employee printed, not of whichever the register
    // stands on.
    const double earnings = tbl_Master.isEmpty()
        ? 0.0
        : reportkit::FieldAmount(tbl_Master, QStringLiteral("Zarobek"));
    OpenPersonRowsAroundYear(tblEtaty, Key_Person);
    // A list may be issued in a different year than its month, so the neighbouring years are
    // needed as well.
    const reportkit::ListIssueDates lists(A_Rok - 1, A_Rok + 1);
    mmtInne.close();
    mmtInne.open();
    benefits_ = 0;
    for (tblEtaty.first(); !tblEtaty.eof(); tblEtaty.next()) {
        const int month = int(tblEtaty.fieldByName(QStringLiteral("Miesiac")).asInteger());
        const QDate issued
            = lists.of(int(tblEtaty.fieldByName(QStringLiteral("Rok")).asInteger()), month).basic;
        // The year of issue decides, not the year of the row. On the 2010 card a December 2009 row
        // issued in January 2010 counts, while a December 2010 row issued in January 2011 does
        // not. A row whose list has no date is left out.
        if (!issued.isValid() || issued.year() != A_Rok)
            continue;
        const double benefit = reportkit::FieldAmount(tblEtaty, QStringLiteral("SwiadczenieUrlop"));
        benefits_ += benefit;
        if (benefit == 0)
            continue;
        // The band comes from the payroll row itself, so months can have different rates; the
        // employee's earnings matter only for rows with band 0.
        const int band = int(tblEtaty.fieldByName(QStringLiteral("ProgPodatkowy")).asInteger());
        mmtInne.append();
        mmtInne.fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        mmtInne.fieldByName(QStringLiteral("SwiadczenieUrlop")).setAsFloat(benefit);
        // The rate is a percentage: a benefit of 500 at 19 gives 95. The result is stored
        // unrounded and gets its two decimals when printed.
        mmtInne.fieldByName(QStringLiteral("Zaliczka"))
            .setAsFloat(benefit * AdvanceRate(band, earnings) / 100);
        mmtInne.post();
    }
    mmtInne.first();
}

void TfrmRepKartaPodat2Zbiorcza::CloseDataSets()
{
    FormClose();
}

// mmtInne is left open, so the filled lines remain until the next FormActivate clears them.
void TfrmRepKartaPodat2Zbiorcza::FormClose()
{
    tblEtaty.close();
    tbl_Master.close();
}
