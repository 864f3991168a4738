/*
 * Lays out and fills a landscape attendance list with a line per employee and a box per day of the
 * month A_Miesiac in A_Rok. The constructor builds the layout for 31 days and loads the employees;
 * PrepareDni() then fits it to the month by switching surplus days off. FormActivate() relies on
 * the day count that PrepareDni() leaves in days_, so it has to come second. The printed lines
 * follow mmPracownicy, while FormActivate() fills a separate table, mmtDniMies, with a row per day
 * and employee.
 */
#include "reports/worktime/repobety2.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

#include <QDate>
#include <array>

using reportkit::addText;

namespace {

// The layout's unit: a screen pixel of the original's forms.
constexpr double Unit = 25.4 / 96.0;
// 27 units are about 7.14 mm and the 180 of NameEnd about 47.6 mm. With 31 days the grid ends at
// 180 + 31 * 27 = 1017 units, the width the horizontal lines are created with.
constexpr double DayWidth = 27 * Unit;
constexpr double NameEnd = 180 * Unit;
constexpr double LineHeight = 9.0;

// Days count from 1, so day 1 starts exactly at NameEnd and day 31 at about 261.9 mm.
double dayX(int day)
{
    return NameEnd + (day - 1) * DayWidth;
}

} // namespace

// Pointers to elements that live in the report's bands, kept so that PrepareDni() and the print
// handlers can change them without a search by name. Nothing here is to be deleted through them.
// The arrays are indexed by day - 1.
struct TfrmRepListaObeciMies2::Parts {
    std::array<report::Label*, 31> numbers{};
    std::array<report::Label*, 31> weekdays{};
    std::array<report::Shape*, 31> boxes{};
    QList<report::Shape*> lines;
    report::Label* month = nullptr;
    report::Label* firm = nullptr;
    report::Label* number = nullptr;
    report::Label* name = nullptr;
};

TfrmRepListaObeciMies2::TfrmRepListaObeciMies2(const QList<int>& marked, QObject* owner)
    : QObject(owner)
    , parts_(std::make_unique<Parts>())
{
    build();
    FormCreate(marked);
}

TfrmRepListaObeciMies2::~TfrmRepListaObeciMies2() = default;

void TfrmRepListaObeciMies2::build()
{
    Parts& p = *parts_;
    QuickRep1.title = QStringLiteral("Lista obecności");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&mmPracownicy, QStringLiteral("mmPracownicy"));
    QuickRep1.printIfEmpty = true;

    // Registers the line in p.lines as well, because PrepareDni() sets the width of the lines anew
    // for the chosen month. A line added without this helper would keep its full length.
    const auto line = [&p](report::Band& band, double y) {
        report::Shape& shape = band.addShape(
            QString(), QRectF(0, y, 1017 * Unit, 0.3), report::Shape::Kind::HorizontalLine);
        shape.name = QStringLiteral("qrsLinia");
        p.lines.append(&shape);
    };

    report::Band& header
        = QuickRep1.addBand(report::BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 16);
    p.firm
        = &addText(header, QStringLiteral("qrlFirma"), QRectF(0, 0, 277, 6), QString(), 10, true);
    addText(header, QString(), QRectF(0, 8, 95, 7),
        QStringLiteral("Lista obecności pracowników za miesiac  :"), 12, true);
    p.month
        = &addText(header, QStringLiteral("qrlMiesiac"), QRectF(95, 8, 80, 7), QString(), 12, true);

    report::Band& columns
        = QuickRep1.addBand(report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 9);
    line(columns, 0);
    addText(columns, QString(), QRectF(0, 1, 8, 7), QStringLiteral("Lp."), 8, true);
    addText(columns, QString(), QRectF(8, 1, NameEnd - 8, 7), QStringLiteral("Imie i Nazwisko"), 8,
        true);

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), LineHeight);
    p.number = &addText(detail, QStringLiteral("qrlLp"), QRectF(0, 0, 8, LineHeight), QString(), 8);
    p.name = &addText(
        detail, QStringLiteral("qrlNazwisko"), QRectF(8, 0, NameEnd - 9, LineHeight), QString(), 8);
    p.name->wordWrap = true;
    // Creates the elements for 31 days whatever the month, since the layout is built once. The
    // number and weekday go to the column header and the box to the detail band, at the same x.
    for (int day = 1; day <= 31; ++day) {
        const size_t i = size_t(day - 1);
        report::Label& number = addText(columns, QStringLiteral("qrlDzien_%1").arg(day),
            QRectF(dayX(day), 1, DayWidth, 3.5), QStringLiteral("%1.").arg(day), 7, true);
        number.alignment = Qt::AlignCenter;
        p.numbers[i] = &number;
        report::Label& weekday = addText(columns, QStringLiteral("qrlDzienTyg_%1").arg(day),
            QRectF(dayX(day), 4.5, DayWidth, 3.5), QString(), 7);
        weekday.alignment = Qt::AlignCenter;
        p.weekdays[i] = &weekday;
        // The box runs from 0.5 to 8.5 of the 9 mm line, clear of the horizontal line drawn at
        // 8.7.
        report::Shape& box = detail.addShape(QStringLiteral("qrsDzien_%1").arg(day),
            QRectF(dayX(day), 0.5, DayWidth, LineHeight - 1), report::Shape::Kind::Rectangle);
        p.boxes[i] = &box;
    }
    line(detail, LineHeight - 0.3);

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 2);
    line(summary, 0);

    report::Band& footer
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), AppGetRepMetrix(), 6);
    report::SystemText& page = footer.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(237, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = reportkit::font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;

    // Restarts the numbering for each run; without it a second printing of the same report would
    // go on from the last number.
    QuickRep1.beforePrint = [this](report::Report&) { counter_ = 0; };
    // The globals are read when the page header is printed, so the month and firm are those set at
    // that moment, not those at construction.
    header.beforePrint = [this](report::Band&, bool&) {
        parts_->month->text = MonthNamesUpper[A_Miesiac];
        parts_->firm->text
            = QStringLiteral("Firma : ") + (CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    };
    // Takes the employee from the current row of mmPracownicy. The counter is raised before use,
    // so the first line is numbered 1.
    detail.beforePrint = [this](report::Band&, bool&) {
        parts_->number->text = QString::number(++counter_);
        parts_->name->text = mmPracownicy.fieldByName(QStringLiteral("Nazwisko")).asString()
            + QLatin1Char(' ')
            + mmPracownicy.fieldByName(QStringLiteral("ImiePierwsze")).asString();
    };
}

void TfrmRepListaObeciMies2::FormCreate(const QList<int>& marked)
{
    reportkit::LoadEmployees(mmPracownicy, marked);
}

// Can be called again for another month: days switched off for a short month are switched on
// again, because enabled is set for all 31 either way.
void TfrmRepListaObeciMies2::PrepareDni()
{
    Parts& p = *parts_;
    counter_ = 0;
    // A year and month that form no valid date leave first invalid; the sheet then falls back to
    // 31 days.
    const QDate first(A_Rok, A_Miesiac, 1);
    // The calendar's own month length: February of a century year that is
    // not divisible by 400 has 28 days.
    days_ = first.isValid() ? first.daysInMonth() : 31;
    for (int day = 1; day <= 31; ++day) {
        const size_t i = size_t(day - 1);
        const bool on = day <= days_;
        p.numbers[i]->enabled = on;
        p.weekdays[i]->enabled = on;
        p.boxes[i]->enabled = on;
        // Qt counts Monday as 1 to Sunday as 7, while the index here starts the week with Sunday:
        // Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
        if (on)
            p.weekdays[i]->text = DayNamesShort[first.addDays(day - 1).dayOfWeek() % 7 + 1];
    }
    // as_const keeps the loop from detaching, and so copying, the list.
    for (report::Shape* line : std::as_const(p.lines))
        line->geometry.setWidth(LineUnits() * Unit);
}

void TfrmRepListaObeciMies2::FormActivate()
{
    mmtDniMies.close();
    // The fields are declared anew below, so those of an earlier call have to go first, with the
    // table closed.
    mmtDniMies.removeAddedFields();
    mmtDniMies.addField(db::FieldDef::data(QStringLiteral("DATA"), db::FieldType::Date));
    mmtDniMies.addField(db::FieldDef::data(QStringLiteral("DzienTyg"), db::FieldType::Integer));
    mmtDniMies.addField(
        db::FieldDef::data(QStringLiteral("NazwiskoImie"), db::FieldType::String, 50));
    mmtDniMies.addField(db::FieldDef::data(QStringLiteral("LP"), db::FieldType::Integer));
    mmtDniMies.open();
    const QDate first(A_Rok, A_Miesiac, 1);
    // An invalid date gives no rows here, although PrepareDni() still sets 31 days for the layout.
    for (int day = 1; first.isValid() && day <= days_; ++day) {
        const QDate date = first.addDays(day - 1);
        int number = 0;
        // Goes through the employees from the start for each day and numbers them from 1 again: 30
        // days and 5 accepted employees make 150 rows.
        for (mmPracownicy.first(); !mmPracownicy.eof(); mmPracownicy.next()) {
            const db::Field* archived = mmPracownicy.findField(QStringLiteral("Archiwum"));
            const db::Field* employed = mmPracownicy.findField(QStringLiteral("Etat"));
            // A missing Archiwum field counts as not archived, but a missing Etat field excludes
            // the employee. LP rises only for accepted rows, so it has no gaps.
            if ((archived && archived->asBoolean()) || !employed || !employed->asBoolean())
                continue;
            mmtDniMies.append();
            mmtDniMies.fieldByName(QStringLiteral("DATA")).setAsDate(date);
            mmtDniMies.fieldByName(QStringLiteral("DzienTyg"))
                .setAsInteger(date.dayOfWeek() % 7 + 1);
            mmtDniMies.fieldByName(QStringLiteral("NazwiskoImie"))
                .setAsString(mmPracownicy.fieldByName(QStringLiteral("Nazwisko")).asString()
                    + QLatin1Char(' ')
                    + mmPracownicy.fieldByName(QStringLiteral("ImiePierwsze")).asString());
            mmtDniMies.fieldByName(QStringLiteral("LP")).setAsInteger(++number);
            mmtDniMies.post();
        }
    }
    // The loops leave the cursor past the last employee; the report prints from this table, so it
    // is put back to the start.
    mmPracownicy.first();
}
