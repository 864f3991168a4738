/*
 * Lays out the printed yearly working-time record and fills it for the employee Key_Person and the
 * year A_Rok. One list of field names, Fields(), drives the table's structure, the printed columns
 * and the names of the total labels, which keeps them in step. PreparePracownik() has to run
 * before printing: it combines the computed year with payroll overtime, writes a row per month to
 * mmtRok and stores the formatted totals in totals_. The detail cells then take their values from
 * mmtRok by field name, and the summary band copies totals_ into its labels.
 */
#include "reports/worktime/repewro.h"

#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"
#include "reports/worktime/repewmi.h"

using reportkit::addText;

namespace {

constexpr double PageWidth = 277;

// The absence columns' fields, in the order of ewidencja::Columns().
const char* const AbsenceFields[]
    = {"UrlopWypocz", "UrlopMAcierzy", "UrlopWych", "Urlopbezpla", "ZPO", "ZN", "CHoroba",
        "Opiekunczy", "NUsprawied", "NNusprawied", "TypDniaNN", "ZOSP", "UrlopWypoczNiedyspozycja"};

// Tries the fixed headings first, then the absence fields, whose heading is the name of the column
// at the same index in ewidencja::Columns(). A field found in neither is printed under its own
// name, so a new field still gets a heading.
QString headingOf(const QString& field)
{
    static const QHash<QString, QString> headings{
        {QStringLiteral("Normdni"), QStringLiteral("Norma dni")},
        {QStringLiteral("Normgodz"), QStringLiteral("Norma godz.")},
        {QStringLiteral("Pracujacy"), QStringLiteral("Przepr. dni")},
        {QStringLiteral("CzasWGodz"), QStringLiteral("Przepr. godz.")},
        {QStringLiteral("Nadliczbowe50Ilosc"), QStringLiteral("Nadl. 50%")},
        {QStringLiteral("Nadliczbowe100Ilosc"), QStringLiteral("Nadl. 100%")},
        {QStringLiteral("NadliczboweSum"), QStringLiteral("Nadl. razem")}};
    const auto found = headings.find(field);
    if (found != headings.end())
        return *found;
    for (int c = 0; c < 13; ++c)
        if (field == QLatin1String(AbsenceFields[c]))
            return ewidencja::Columns()[c].name;
    return field;
}

} // namespace

// Built on the first call and shared afterwards: 4 norm and work fields, 13 absence fields and 3
// overtime fields, 20 in all. The order here is the print order from left to right.
const QStringList& TfrmRepEwidRoczna::Fields()
{
    static const QStringList fields = [] {
        QStringList list{QStringLiteral("Normdni"), QStringLiteral("Normgodz"),
            QStringLiteral("Pracujacy"), QStringLiteral("CzasWGodz")};
        for (const char* field : AbsenceFields)
            list << QLatin1String(field);
        list << QStringLiteral("Nadliczbowe50Ilosc") << QStringLiteral("Nadliczbowe100Ilosc")
             << QStringLiteral("NadliczboweSum");
        return list;
    }();
    return fields;
}

TfrmRepEwidRoczna::TfrmRepEwidRoczna(QObject* owner)
    : QObject(owner)
{
    mmtRok.addField(db::FieldDef::data(QStringLiteral("Miesiac"), db::FieldType::Integer));
    // Integer fields cannot hold part hours, which is why PreparePracownik() rounds the norm and
    // worked values before storing them.
    for (const QString& field : Fields())
        mmtRok.addField(db::FieldDef::data(field, db::FieldType::Integer));
    build();
}

TfrmRepEwidRoczna::~TfrmRepEwidRoczna() = default;

void TfrmRepEwidRoczna::build()
{
    QuickRep1.title = QStringLiteral("EWIDENCJA ROCZNA CZASU PRACY");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&mmtRok, QStringLiteral("mmtRok"));
    QuickRep1.printIfEmpty = true;

    // The label names in this band must match those FillRecordHeader() looks up; it passes over a
    // name it does not find, and the label would then stay empty.
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 24);
    addText(title, QStringLiteral("qrlFirma"), QRectF(0, 0, 120, 4.5), {}, 9, true);
    addText(title, QStringLiteral("qrlUlica"), QRectF(0, 4.5, 120, 4.5), {}, 8);
    addText(title, QStringLiteral("qrlMiejscowosc"), QRectF(0, 9, 120, 4.5), {}, 8);
    addText(title, QString(), QRectF(90, 0, 100, 7), QStringLiteral("EWIDENCJA ROCZNA CZASU PRACY"),
        12, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QString(), QRectF(200, 0, 12, 5), QStringLiteral("Rok :"), 9);
    addText(title, QStringLiteral("qrlRok"), QRectF(212, 0, 20, 5), {}, 9, true);
    addText(title, QString(), QRectF(0, 16, 35, 5), QStringLiteral("Imię i nazwisko :"), 9);
    addText(title, QStringLiteral("qrlPracownik"), QRectF(35, 16, 150, 5), {}, 9, true);

    const QStringList& fields = Fields();
    const double monthWidth = 14;
    // The month column takes 14 and the rest is shared equally: (277 - 14) / 20 = 13.15 per field.
    // Another entry in Fields() narrows the columns without further changes here.
    const double width = (PageWidth - monthWidth) / double(fields.size());
    const auto x = [&](int c) { return monthWidth + c * width; };
    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 14);
    header.frame.bottom = true;
    addText(header, QString(), QRectF(0, 0, monthWidth, 14), QStringLiteral("Miesiąc"), 6).alignment
        = Qt::AlignHCenter | Qt::AlignBottom;
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 4.5);
    detail.frame.bottom = true;
    report::FieldText& month = detail.add<report::FieldText>(
        QStringLiteral("qrdMiesiac"), QRectF(0, 0, monthWidth, 4.5));
    // The name under which setDataset() registered the table above; the two texts have to agree
    // for the cell to find its data.
    month.dataset = QStringLiteral("mmtRok");
    month.field = QStringLiteral("Miesiac");
    month.font = reportkit::font(7);
    month.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 30);
    addText(summary, QString(), QRectF(0, 0.5, monthWidth, 4.5), QStringLiteral("Razem"), 7, true);
    // One pass creates the heading, the month cell and the total for a field at the same x, so the
    // three stay under one another.
    for (int c = 0; c < fields.size(); ++c) {
        report::Label& heading = addText(
            header, QString(), QRectF(x(c), 0, width - 0.3, 14), headingOf(fields[c]), 5.5);
        heading.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        heading.wordWrap = true;
        report::FieldText& cell = detail.add<report::FieldText>(
            QStringLiteral("qrd") + fields[c], QRectF(x(c), 0, width - 0.3, 4.5));
        cell.dataset = QStringLiteral("mmtRok");
        cell.field = fields[c];
        cell.font = reportkit::font(7);
        cell.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        // The label's name is "qrlRazem" plus the field name, and the summary's handler rebuilds
        // it from the keys of totals_. A key that is not spelt like the field leaves its total
        // blank.
        addText(summary, QStringLiteral("qrlRazem") + fields[c],
            QRectF(x(c), 0.5, width - 0.3, 4.5), {}, 7, true)
            .alignment
            = Qt::AlignHCenter | Qt::AlignVCenter;
    }
    double y = 7;
    const QList<ewidencja::AbsenceColumn>& columns = ewidencja::Columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].legend.isEmpty())
            continue;
        // Index 1 is the column Um, which gets a fixed legend here instead of the shared one used
        // by the monthly record. The test goes by position, so a reordering of Columns() has to be
        // carried over to it.
        const QString legend
            = c == 1 ? QStringLiteral("Um - urlop macierzyński") : columns[c].legend;
        // Even column indexes go to the left half and odd ones to the right half at x 140; y moves
        // down after an odd one, when the pair is complete.
        addText(summary, QString(), QRectF(c % 2 ? 140 : 0, y, 135, 3.5), legend, 7);
        if (c % 2)
            y += 3.6;
    }
    summary.height = y + 5;
    // Reads totals_ at print time, so the same layout serves one employee after another once
    // PreparePracownik() has run again.
    summary.beforePrint = [this](report::Band& band, bool&) {
        for (auto it = totals_.cbegin(); it != totals_.cend(); ++it)
            if (auto* label
                = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlRazem") + it.key())))
                label->text = it.value();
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

// Recomputes everything from the globals, so Key_Person and A_Rok must be set first. The layout is
// not touched; only the rows, the totals and the header texts change.
void TfrmRepEwidRoczna::PreparePracownik()
{
    const QDate start(A_Rok, 1, 1);
    // Excluded from the range: the readers take rows from 1 January up to, but not including, 1
    // January of the next year.
    const QDate end(A_Rok + 1, 1, 1);
    const ewidencja::YearRecord year = ewidencja::BuildYear(A_Rok,
        ewidencja::ReadEmployment(Key_Person), ewidencja::ReadCalendar(Key_Person, start, end),
        ewidencja::ReadAbsences(Key_Person, start, end));

    // The overtime of each month's first payroll row.
    db::QueryDataset rows(QStringLiteral("qryEtaty"));
    rows.setSession(db::Session::find(QStringLiteral("YD")));
    rows.setSql(QStringList{
        QStringLiteral("SELECT Miesiac, Nadliczbowe50Ilosc, Nadliczbowe100Ilosc FROM \"f0001Y&D\""),
        QStringLiteral("WHERE Pracownik = :aPracownik AND Rok = :aRok ORDER BY Miesiac, Id")});
    rows.setParam(QStringLiteral("aPracownik"), Key_Person);
    rows.setParam(QStringLiteral("aRok"), A_Rok);
    rows.open();
    QHash<int, QPair<int, int>> overtime;
    for (rows.first(); !rows.eof(); rows.next()) {
        const int month = int(rows.fieldByName(QStringLiteral("Miesiac")).asInteger());
        // The query sorts by month and then by Id, so the first row met for a month has the lowest
        // Id and later ones are ignored. With March rows of Id 7 and 9, the hours of 7 are used
        // and nothing is added up.
        if (!overtime.contains(month))
            overtime.insert(month,
                {int(rows.fieldByName(QStringLiteral("Nadliczbowe50Ilosc")).asInteger()),
                    int(rows.fieldByName(QStringLiteral("Nadliczbowe100Ilosc")).asInteger())});
    }

    const QList<ewidencja::AbsenceColumn>& columns = ewidencja::Columns();
    double normDays = 0, normHours = 0, workedDays = 0, workedHours = 0;
    ewidencja::CodeCounts all{};
    int over50 = 0, over100 = 0;
    mmtRok.close();
    mmtRok.open();
    for (int m = 1; m <= 12; ++m) {
        const ewidencja::YearMonth& month = year[std::size_t(m)];
        mmtRok.append();
        // Writes to the row just appended, so it may be used only between append() and post().
        const auto set = [&](const char* field, int value) {
            mmtRok.fieldByName(QLatin1String(field)).setAsInteger(value);
        };
        set("Miesiac", m);
        set("Normdni", ewidencja::RoundHalfEven(month.normDays));
        set("Normgodz", ewidencja::RoundHalfEven(month.normHours));
        set("Pracujacy", ewidencja::RoundHalfEven(month.workedDays));
        set("CzasWGodz", ewidencja::RoundHalfEven(month.workedHours));
        // Pairs AbsenceFields[c] with columns[c] by index; both lists must have the same length
        // and order, or days land under the wrong heading.
        for (int c = 0; c < columns.size(); ++c)
            set(AbsenceFields[c], ewidencja::ColumnCount(columns[c], month.counts));
        // A month without a payroll row leaves its three overtime fields unset and adds nothing to
        // the overtime totals.
        if (overtime.contains(m)) {
            const auto [h50, h100] = overtime.value(m);
            set("Nadliczbowe50Ilosc", h50);
            set("Nadliczbowe100Ilosc", h100);
            set("NadliczboweSum", h50 + h100);
            over50 += h50;
            over100 += h100;
        }
        mmtRok.post();
        // The totals add the unrounded values, so they can differ from the sum of the printed
        // months: two months of 10.5 hours print as 10 and 10, yet add 21 to the total.
        normDays += month.normDays;
        normHours += month.normHours;
        workedDays += month.workedDays;
        workedHours += month.workedHours;
        // Sums by code rather than by column, so the yearly figure of a column comes from the same
        // ColumnCount() as its monthly ones. CodeCounts has LastCode + 1 elements, hence the
        // inclusive limit.
        for (int code = 0; code <= ewidencja::LastCode; ++code)
            all[std::size_t(code)] += month.counts[std::size_t(code)];
    }
    mmtRok.first();
    // The keys inserted below have to cover the names in Fields(), as a field without an entry
    // gets no text in the summary.
    totals_.clear();
    totals_.insert(QStringLiteral("Normdni"), sys::formatFloat(normDays, QStringLiteral("###")));
    totals_.insert(QStringLiteral("Normgodz"), sys::formatFloat(normHours, QStringLiteral("####")));
    totals_.insert(
        QStringLiteral("Pracujacy"), sys::formatFloat(workedDays, QStringLiteral("###")));
    totals_.insert(
        QStringLiteral("CzasWGodz"), sys::formatFloat(workedHours, QStringLiteral("###")));
    for (int c = 0; c < columns.size(); ++c)
        totals_.insert(QLatin1String(AbsenceFields[c]),
            sys::formatFloat(ewidencja::ColumnCount(columns[c], all), QStringLiteral("##0")));
    totals_.insert(QStringLiteral("Nadliczbowe50Ilosc"), QString::number(over50));
    totals_.insert(QStringLiteral("Nadliczbowe100Ilosc"), QString::number(over100));
    totals_.insert(QStringLiteral("NadliczboweSum"), QString::number(over50 + over100));

    FillRecordHeader(QuickRep1);
}
