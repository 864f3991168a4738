/*
 * Lays out the printed monthly working-time record and fills it for the employee and month held in
 * the globals Key_Person, A_Rok and A_Miesiac. The constructor builds the bands once;
 * FormActivate() then has to run before printing, as it computes the month, keeps it in record_
 * and copies its days to mmtDni. While printing, the detail band reads the current mmtDni row and
 * the summary band reads record_, so both must come from the same run. FillRecordHeader() finds
 * labels by name and also serves the yearly record, whose title uses the same label names.
 */
#include "reports/worktime/repewmi.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// An A4 landscape sheet is 297 mm wide; the 10 mm side margins set in build() leave 277.
constexpr double PageWidth = 277;
const QString HoursMask = QStringLiteral("###.##");

// A zero becomes an empty text, so a day without worked hours prints a blank cell. The summary
// calls sys::formatFloat() directly and does not go through this branch.
QString hoursText(double value)
{
    return value == 0 ? QString() : sys::formatFloat(value, HoursMask);
}

// The hand-filled columns that follow the absence columns.
const char* const HandColumns[]
    = {"Godz. w niedz. i święta", "Godz. w dni wolne dodatkowo", "Godz. w porze nocnej",
        "Godz. dyżuru", "Godz. nadl. 50%", "Godz. nadl. 100%", "Godz. pracy młodoc."};

// Column positions shared by the headings, the day cells and the totals, so that they stay aligned
// when a width changes. Columns count from 0: 0 to 3 describe the day, 4 to 16 are the absences,
// 17 to 23 are filled in by hand.
struct Geometry {
    double scale;
    double x(int column) const
    {
        // Day, weekday, worked, hours, 13 absence columns, 7 hand columns.
        static const double widths[] = {8, 8, 9, 12};
        // Adds the widths left of the column and scales the sum: x(4) is (8 + 8 + 9 + 12) * 277 /
        // 251, about 40.8.
        double at = 0;
        for (int c = 0; c < column; ++c)
            at += c < 4 ? widths[c] : (c < 17 ? 10 : 12);
        return at * scale;
    }
    // For the last column, 23, this asks for x(24), the right edge of the grid. That works because
    // x() adds up just the columns before its argument.
    double width(int column) const { return x(column + 1) - x(column); }
};

// The divisor is the unscaled width of the grid: 37 for the first four columns, 13 * 10 for the
// absences and 7 * 12 for the hand columns, 251 together. A width changed in x() has to be changed
// here too, or the grid no longer ends at PageWidth.
const Geometry Grid{PageWidth / (37.0 + 130 + 84)};

} // namespace

// The fields are declared before build() binds the table to the report. Their names are repeated
// as text in FormActivate(), which writes them, and in the detail band's handler, which reads
// them, so a rename has to reach all three places.
TfrmRepEwidMiesie::TfrmRepEwidMiesie(QObject* owner)
    : QObject(owner)
{
    mmtDni.addField(db::FieldDef::data(QStringLiteral("Dzien"), db::FieldType::Integer));
    mmtDni.addField(db::FieldDef::data(QStringLiteral("dzienty"), db::FieldType::String, 3));
    mmtDni.addField(db::FieldDef::data(QStringLiteral("CzasWGodzN"), db::FieldType::Float));
    mmtDni.addField(db::FieldDef::data(QStringLiteral("Pracujacy"), db::FieldType::Boolean));
    mmtDni.addField(db::FieldDef::data(QStringLiteral("CzasWGodz"), db::FieldType::Float));
    mmtDni.addField(db::FieldDef::data(QStringLiteral("TypDniaNN"), db::FieldType::Integer));
    build();
}

TfrmRepEwidMiesie::~TfrmRepEwidMiesie() = default;

// "Y" needs both the column Um and the code 37; the same code listed in another column would give
// "X".
QString TfrmRepEwidMiesie::ColumnMark(const ewidencja::AbsenceColumn& column, int code)
{
    if (!column.codes.contains(code))
        return {};
    return column.name == QLatin1String("Um") && code == 37 ? QStringLiteral("Y")
                                                            : QStringLiteral("X");
}

// Meant to run once, from the constructor, since it adds bands to QuickRep1. Texts that depend on
// the employee or the month start empty and carry a name, by which they are found and filled
// later.
void TfrmRepEwidMiesie::build()
{
    QuickRep1.title = QStringLiteral("EWIDENCJA MIESIĘCZNA CZASU PRACY");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&mmtDni, QStringLiteral("mmtDni"));
    QuickRep1.printIfEmpty = true;
    const QList<ewidencja::AbsenceColumn>& columns = ewidencja::Columns();

    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 24);
    addText(title, QStringLiteral("qrlFirma"), QRectF(0, 0, 120, 4.5), {}, 9, true);
    addText(title, QStringLiteral("qrlUlica"), QRectF(0, 4.5, 120, 4.5), {}, 8);
    addText(title, QStringLiteral("qrlMiejscowosc"), QRectF(0, 9, 120, 4.5), {}, 8);
    addText(title, QString(), QRectF(90, 0, 100, 7),
        QStringLiteral("EWIDENCJA MIESIĘCZNA CZASU PRACY"), 12, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QString(), QRectF(200, 0, 12, 5), QStringLiteral("Rok :"), 9);
    addText(title, QStringLiteral("qrlRok"), QRectF(212, 0, 20, 5), {}, 9, true);
    addText(title, QString(), QRectF(200, 5, 18, 5), QStringLiteral("Miesiąc :"), 9);
    addText(title, QStringLiteral("qrlMiesiac"), QRectF(218, 5, 40, 5), {}, 9, true);
    addText(title, QString(), QRectF(0, 15, 35, 5), QStringLiteral("Imię i nazwisko :"), 9);
    addText(title, QStringLiteral("qrlPracownik"), QRectF(35, 15, 150, 5), {}, 9, true);

    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 16);
    header.frame.bottom = true;
    // The 0.3 taken off the width keeps a gap between the wrapped texts of neighbouring columns.
    auto heading = [&](int column, const QString& text) {
        report::Label& label = addText(
            header, QString(), QRectF(Grid.x(column), 0, Grid.width(column) - 0.3, 16), text, 5.5);
        label.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        label.wordWrap = true;
    };
    heading(0, QStringLiteral("Dzień"));
    heading(1, QStringLiteral("Dz. tyg."));
    heading(2, QStringLiteral("Dzień pracy"));
    heading(3, QStringLiteral("Godz. pracy"));
    for (int c = 0; c < columns.size(); ++c)
        heading(4 + c, columns[c].name);
    // The 7 is the length of HandColumns. These columns get a heading but no detail cell, which
    // leaves them blank for handwriting. The names hold Polish letters, hence fromUtf8().
    for (int c = 0; c < 7; ++c)
        heading(17 + c, QString::fromUtf8(HandColumns[c]));

    // A month of 31 days and the summary fit one page.
    constexpr double Line = 3.4;
    // 31 lines of 3.4 take 105.4; with the title's 24 and the column header's 16 the table ends at
    // 145.4, and the summary follows from there.
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), Line);
    detail.frame.bottom = true;
    auto cell = [&](int column, const QString& name) {
        report::Label& label = addText(
            detail, name, QRectF(Grid.x(column), 0, Grid.width(column) - 0.3, Line), {}, 6.5);
        label.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        return &label;
    };
    report::Label* day = cell(0, QStringLiteral("qrlDzien"));
    report::Label* weekday = cell(1, QStringLiteral("qrlDzienTyg"));
    report::Label* worked = cell(2, QStringLiteral("qrlPracujacy"));
    report::Label* hours = cell(3, QStringLiteral("qrlGodziny"));
    QList<report::Label*> marks;
    for (int c = 0; c < columns.size(); ++c)
        marks << cell(4 + c, QStringLiteral("qrlKolumna%1").arg(c + 1));
    // Runs before a day's line is printed and reads the row mmtDni stands on at that moment. The
    // label pointers are captured by value and refer to elements of this band, so those must stay
    // in place as long as the report can print.
    detail.beforePrint = [this, day, weekday, worked, hours, marks](report::Band&, bool&) {
        day->text = QString::number(mmtDni.fieldByName(QStringLiteral("Dzien")).asInteger());
        weekday->text = mmtDni.fieldByName(QStringLiteral("dzienty")).asString();
        const bool work = mmtDni.fieldByName(QStringLiteral("Pracujacy")).asBoolean();
        const double scheduled = mmtDni.fieldByName(QStringLiteral("CzasWGodzN")).asFloat();
        // "X" is a day worked, "-" a day with scheduled hours that was not worked, blank a day
        // with neither. A day of 8 scheduled hours cancelled by an absence therefore prints "-".
        worked->text
            = work ? QStringLiteral("X") : (scheduled != 0 ? QStringLiteral("-") : QString());
        hours->text = hoursText(mmtDni.fieldByName(QStringLiteral("CzasWGodz")).asFloat());
        const int code = int(mmtDni.fieldByName(QStringLiteral("TypDniaNN")).asInteger());
        // marks was filled in the order of Columns(), so the index c means the same column in
        // both.
        for (int c = 0; c < marks.size(); ++c)
            marks[c]->text = ColumnMark(ewidencja::Columns()[c], code);
    };

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 60);
    addText(summary, QString(), QRectF(0, 0.5, Grid.x(2), 4), QStringLiteral("RAZEM"), 7, true);
    addText(summary, QStringLiteral("qrlRazemDni"), QRectF(Grid.x(2), 0.5, Grid.width(2), 4), {}, 7,
        true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(summary, QStringLiteral("qrlRazemGodz"), QRectF(Grid.x(3), 0.5, Grid.width(3), 4), {},
        7, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    for (int c = 0; c < columns.size(); ++c)
        addText(summary, QStringLiteral("qrlSuma%1").arg(c + 1),
            QRectF(Grid.x(4 + c), 0.5, Grid.width(4 + c) - 0.3, 4), {}, 7, true)
            .alignment
            = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(summary, QString(), QRectF(0, 7, 60, 4),
        QStringLiteral("Normatywny czas pracy w miesiącu"), 8, true);
    addText(summary, QString(), QRectF(62, 7, 10, 4), QStringLiteral("DNI"), 8);
    addText(summary, QStringLiteral("qrlNormaDni"), QRectF(72, 7, 15, 4), {}, 8, true);
    addText(summary, QString(), QRectF(88, 7, 12, 4), QStringLiteral("GODZ."), 8);
    addText(summary, QStringLiteral("qrlNormaGodz"), QRectF(100, 7, 15, 4), {}, 8, true);
    // The legend in three columns.
    double y = 12;
    // Counts the legends printed, not the columns, so a column without a legend leaves no gap. The
    // fourth legend printed finds placed at 3 and starts the second row, at x 0 and y 12 + 3.4 =
    // 15.4.
    int placed = 0;
    for (const ewidencja::AbsenceColumn& column : columns) {
        if (column.legend.isEmpty())
            continue;
        addText(summary, QString(), QRectF((placed % 3) * 92, y, 91, 3.3), column.legend, 6.5);
        if (++placed % 3 == 0)
            y += 3.4;
    }
    addText(summary, QString(), QRectF(0, y + 0.5, 100, 3.3),
        QStringLiteral("****) dni pracy / dni pełne"), 6.5);
    // Replaces the height of 60 given to addBand(). The footnote begins at y + 0.5 and is 3.3
    // high, so it ends at y + 3.8, just inside the band.
    summary.height = y + 4;
    summary.beforePrint = [this](report::Band& band, bool&) {
        // dynamic_cast gives null for an element that is absent or is not a label, so a mistyped
        // name is skipped without a message.
        const auto set = [&](const QString& name, const QString& text) {
            if (auto* label = dynamic_cast<report::Label*>(band.element(name)))
                label->text = text;
        };
        set(QStringLiteral("qrlRazemDni"), QString::number(record_.workedDays));
        set(QStringLiteral("qrlRazemGodz"), sys::formatFloat(record_.workedHours, HoursMask));
        set(QStringLiteral("qrlNormaDni"), QString::number(record_.normDays));
        set(QStringLiteral("qrlNormaGodz"), sys::formatFloat(record_.normHours, HoursMask));
        const QList<ewidencja::AbsenceColumn>& all = ewidencja::Columns();
        // Prints working days / calendar days: an absence from Friday to Tuesday across a free
        // weekend gives "3/5".
        for (int c = 0; c < all.size(); ++c)
            set(QStringLiteral("qrlSuma%1").arg(c + 1),
                QStringLiteral("%1/%2")
                    .arg(ewidencja::ColumnCount(all[c], record_.workingDays))
                    .arg(ewidencja::ColumnCount(all[c], record_.calendarDays)));
    };

    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
    page.beforePrint = [](report::Band& band, bool&) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
}

void TfrmRepEwidMiesie::FormActivate()
{
    const QDate start(A_Rok, A_Miesiac, 1);
    // The first day after the month, excluded by the readers' ranges. For December addMonths()
    // moves on to 1 January of the next year.
    const QDate end = start.addMonths(1);
    // Kept in a member because the summary band reads it during printing, after this method has
    // returned.
    record_ = ewidencja::BuildMonth(A_Rok, A_Miesiac, ewidencja::ReadEmployment(Key_Person),
        ewidencja::ReadCalendar(Key_Person, start, end),
        ewidencja::ReadAbsences(Key_Person, start, end));
    mmtDni.close();
    mmtDni.open();
    for (const ewidencja::MonthDay& day : record_.days) {
        mmtDni.append();
        mmtDni.fieldByName(QStringLiteral("Dzien")).setAsInteger(day.day);
        mmtDni.fieldByName(QStringLiteral("dzienty")).setAsString(day.weekday);
        mmtDni.fieldByName(QStringLiteral("CzasWGodzN")).setAsFloat(day.scheduled);
        mmtDni.fieldByName(QStringLiteral("Pracujacy")).setAsBoolean(day.worked);
        mmtDni.fieldByName(QStringLiteral("CzasWGodz")).setAsFloat(day.hours);
        mmtDni.fieldByName(QStringLiteral("TypDniaNN")).setAsInteger(day.code);
        mmtDni.post();
    }
    // The appends leave the cursor on the last day; printing has to start from the first.
    mmtDni.first();
    FillRecordHeader(QuickRep1);
    // FillRecordHeader() does not set the month, as the yearly record has no such label. The month
    // number itself is the index, without a shift.
    if (auto* month = QuickRep1.find<report::Label>(QStringLiteral("qrlMiesiac")))
        month->text = MonthNamesUpper[A_Miesiac];
}

// Reads Key_Person, A_Rok and CurrentFirm, which must be set beforehand. Where there is no firm or
// no matching employee it writes empty texts, so a repeated call does not leave the previous names
// standing.
void FillRecordHeader(report::Report& report)
{
    const auto set = [&](const char* name, const QString& text) {
        if (auto* label = report.find<report::Label>(QLatin1String(name)))
            label->text = text;
    };
    const TQvFirm* firm = CurrentFirm;
    set("qrlFirma", firm ? firm->NazwaPelna : QString());
    set("qrlUlica", firm ? StreetAddress(firm->Ulica, firm->Dom, firm->Lokal) : QString());
    set("qrlMiejscowosc",
        firm ? firm->KodPocztowy + QLatin1Char(' ') + firm->Miejscowosc : QString());
    set("qrlRok", QString::number(A_Rok));
    db::QueryDataset person(QStringLiteral("qryPracownik"));
    person.setSession(db::Session::find(QStringLiteral("YD")));
    person.setSql(QStringLiteral(
        "SELECT ImiePierwsze, ImieDrugie, Nazwisko FROM \"f0003Y&D\" WHERE Id = :aId"));
    person.setParam(QStringLiteral("aId"), Key_Person);
    person.open();
    set("qrlPracownik",
        person.isEmpty() ? QString()
                         : person.fieldByName(QStringLiteral("ImiePierwsze")).asString()
                + QLatin1Char(' ') + person.fieldByName(QStringLiteral("ImieDrugie")).asString()
                + QLatin1Char(' ') + person.fieldByName(QStringLiteral("Nazwisko")).asString());
}
