/*
 * Draws a grid of months against amount columns described by a Frame, and fills it from one
 * employee's payroll rows of a year. The constructor runs build(), which creates a named label for
 * each cell; FormActivate later reads the rows, sums them by month and by column, and writes the
 * texts to the labels by name. Both sides therefore have to form the names alike, through cellName
 * or a column's totalName. A concrete card such as TfrmRepKartaWyn supplies just the Frame, and
 * FormClose closes the two datasets.
 */
#include "reports/cards/repwyna.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

#include <map>

using reportkit::addText;

namespace {

constexpr double PageWidth = 277;
constexpr double MonthWidth = 14;
constexpr double RowHeight = 5.5;
constexpr double HeadingHeight = 15;

// Month 0 is the totals row: prefix Placa_ gives Placa_3 for month 3 and Placa_og for month 0.
QString cellName(const QString& prefix, int month)
{
    return prefix + (month == 0 ? QStringLiteral("og") : QString::number(month));
}

// A field that is null or not in the row counts as zero, so a misspelled name in a column's list
// shows as zero and not as an error.
double fieldValue(db::Dataset& row, const QString& name)
{
    const db::Field* field = row.findField(name);
    return field && !field->isNull() ? field->asFloat() : 0.0;
}

} // namespace

MonthGridCard::MonthGridCard(const Frame& frame, QObject* owner)
    : QObject(owner)
    , frame_(frame)
{
    build();
}

MonthGridCard::~MonthGridCard() = default;

void MonthGridCard::build()
{
    QuickRep1.title = frame_.title;
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.printIfEmpty = true;
    // Added with height 0, because the height depends on the employee block and is set once the
    // grid has been laid out.
    report::Band& band
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);
    title_ = &band;
    report::Label& title = addText(
        band, QStringLiteral("qrlTytul"), QRectF(0, 0, PageWidth, 7), frame_.title, 14, true);
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(band, QString(), QRectF(PageWidth - 40, 0, 12, 7), QStringLiteral("ROK"), 11, true);
    addText(band, QStringLiteral("qrlRok"), QRectF(PageWidth - 28, 0, 28, 7), QString(), 11, true);
    const double blockHeight = reportkit::addEmployeeBlock(band, {false, 0, 10, PageWidth});
    const double tableTop = 10 + blockHeight + 4;
    addText(
        band, QString(), QRectF(0, tableTop - 4, 60, 4), QStringLiteral("Wynagrodzenie"), 8, true);

    // The extra column is the cumulative income, placed after the frame's own. Twelve columns make
    // 13, each (277 - 14) / 13, about 20.2 wide.
    const std::size_t count = frame_.columns.size() + 1;
    const double width = (PageWidth - MonthWidth) / double(count);
    auto columnX = [&](std::size_t c) { return MonthWidth + double(c) * width; };
    auto heading = [&](std::size_t c, const QStringList& lines, const QString& number) {
        report::Label& label
            = addText(band, QString(), QRectF(columnX(c), tableTop, width, HeadingHeight - 4),
                lines.join(QLatin1Char('\n')), 7);
        label.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        label.wordWrap = true;
        report::Label& numbered = addText(band, QString(),
            QRectF(columnX(c), tableTop + HeadingHeight - 4, width, 3.5), number, 6);
        numbered.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    };
    addText(band, QString(), QRectF(0, tableTop, MonthWidth, HeadingHeight - 4),
        QStringLiteral("Miesiąc"), 7)
        .alignment
        = Qt::AlignLeft | Qt::AlignBottom;
    for (std::size_t c = 0; c < frame_.columns.size(); ++c)
        heading(c, frame_.columns[c].heading, frame_.columns[c].number);
    heading(frame_.columns.size(), frame_.cumulativeHeading, frame_.cumulativeNumber);
    auto rule = [&](double y) {
        report::Shape& line = band.addShape(
            QString(), QRectF(0, y, PageWidth, 0.3), report::Shape::Kind::HorizontalLine);
        line.pen.width = 0.2;
    };
    rule(tableTop + HeadingHeight);

    // Bold follows from the end of the name, so a totalName that ends in neither "og" nor "_all"
    // would print its total in plain type.
    auto cell = [&](std::size_t c, double y, const QString& name) {
        report::Label& label
            = addText(band, name, QRectF(columnX(c), y, width - 1, RowHeight), QString(), 8);
        label.alignment = Qt::AlignRight | Qt::AlignVCenter;
        label.font.bold
            = name.endsWith(QLatin1String("og")) || name.endsWith(QLatin1String("_all"));
    };
    // The thirteenth pass draws the totals row, for which key becomes 0 as cellName expects.
    for (int month = 1; month <= 13; ++month) {
        const double y = tableTop + HeadingHeight + 0.5 + (month - 1) * RowHeight;
        const int key = month == 13 ? 0 : month;
        if (key == 0)
            rule(y - 0.2);
        addText(band, QString(), QRectF(0, y, MonthWidth, RowHeight),
            key == 0 ? QStringLiteral("ogółem") : reportkit::RomanMonth(key), 8, key == 0);
        for (std::size_t c = 0; c < frame_.columns.size(); ++c) {
            const Column& column = frame_.columns[c];
            cell(c, y,
                key == 0 && !column.totalName.isEmpty() ? column.totalName
                                                        : cellName(column.prefix, key));
        }
        cell(frame_.columns.size(), y, cellName(frame_.cumulativePrefix, key));
    }
    // The first free position under the grid: 15 + 0.5 + 13 * 5.5 + 2 puts it 89 below tableTop.
    // The frame's extraHeight is reserved from here.
    extraTop_ = tableTop + HeadingHeight + 0.5 + 13 * RowHeight + 2;
    band.height = extraTop_ + frame_.extraHeight;

    if (frame_.imprint) {
        report::Band& footer
            = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
        addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
        footer.beforePrint = [](report::Band& b, bool&) {
            if (auto* imprint
                = dynamic_cast<report::Label*>(b.element(QStringLiteral("qrlImprint"))))
                imprint->text = AppGetRepMetrix();
        };
    }
}

// A name without a label is passed over, so a mismatch with build() leaves a cell empty and raises
// no error.
void MonthGridCard::setCell(const QString& name, const QString& text)
{
    if (auto* label = QuickRep1.find<report::Label>(name))
        label->text = text;
}

QString MonthGridCard::cellText(const QString& name) const
{
    const auto* label = QuickRep1.find<report::Label>(name);
    return label ? label->text : QString();
}

// A leading minus in a field name subtracts that field: the list "A", "-B" with 100 and 30 gives
// 70.
double MonthGridCard::columnValue(const Column& column, db::Dataset& row)
{
    double value = 0;
    for (const QString& field : column.fields) {
        if (field.startsWith(QLatin1Char('-')))
            value -= fieldValue(row, field.mid(1));
        else
            value += fieldValue(row, field);
    }
    return value;
}

// Can be called again for another employee: the query is closed before its text and parameters
// change, and the sums start afresh. The employee is loaded first because fillEmployeeBlock reads
// tbl_Master.
void MonthGridCard::FormActivate()
{
    reportkit::LoadEmployee(tbl_Master, Key_Person);
    Tbl_Slave.close();
    Tbl_Slave.setSession(db::Session::find(QStringLiteral("YD")));
    // The cumulative column relies on the order by month, since running is stored as the rows go
    // by.
    Tbl_Slave.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0001Y&D\""),
        QStringLiteral("WHERE Pracownik = :aPracownik AND Rok = :aRok"),
        QStringLiteral("ORDER BY Miesiac, Id")});
    Tbl_Slave.setParam(QStringLiteral("aPracownik"), Key_Person);
    Tbl_Slave.setParam(QStringLiteral("aRok"), A_Rok);
    Tbl_Slave.open();

    reportkit::fillEmployeeBlock(QuickRep1, tbl_Master);
    setCell(QStringLiteral("qrlRok"), QString::number(A_Rok));

    const std::size_t count = frame_.columns.size();
    // Month cells add every row of their month, so a month of two rows (two
    // departments, a correction) shows what the totals count.
    std::map<int, std::vector<double>> months;
    std::map<int, double> cumulative;
    // One place more than the columns; the last holds the year's cumulative income.
    totals_.assign(count + 1, 0.0);
    double running = 0;
    for (Tbl_Slave.first(); !Tbl_Slave.eof(); Tbl_Slave.next()) {
        const int month = int(Tbl_Slave.fieldByName(QStringLiteral("Miesiac")).asInteger());
        std::vector<double>& cells = months[month];
        cells.resize(count, 0.0);
        for (std::size_t c = 0; c < count; ++c) {
            const Column& column = frame_.columns[c];
            const double value = columnValue(column, Tbl_Slave);
            cells[c] += value;
            // The modes differ in where they round. For two fields of 0.004 in one row, EachField
            // adds 0.00, RoundedSum adds 0.01 and Unrounded adds 0.008. The month cells above add
            // the unrounded value, so a total need not equal the sum of its months.
            switch (column.total) {
            case Total::Unrounded:
                totals_[c] += value;
                break;
            case Total::RoundedSum:
                totals_[c] += double(RoundToDecimals(2, value));
                break;
            case Total::EachField:
                for (const QString& field : column.fields) {
                    const bool minus = field.startsWith(QLatin1Char('-'));
                    const double part = double(
                        RoundToDecimals(2, fieldValue(Tbl_Slave, minus ? field.mid(1) : field)));
                    totals_[c] += minus ? -part : part;
                }
                break;
            }
        }
        // Every row is income of its own: two rows of one month, department
        // and amount are two payments and both count in the cumulative income.
        running += fieldValue(Tbl_Slave, QStringLiteral("Dochod"));
        // Overwritten by later rows of the month, so the value after the last one stays: 3000 in
        // January and rows of 1000 and 500 in February leave 4500 for February.
        cumulative[month] = running;
    }
    totals_[count] = running;

    const QString zero = QStringLiteral("0,00");
    // Month 0 writes the totals row. A row whose month lies outside 1 to 12 has no cell of its own
    // but is still counted in the totals.
    for (int month = 0; month <= 12; ++month) {
        for (std::size_t c = 0; c < count; ++c) {
            const Column& column = frame_.columns[c];
            const QString name = month == 0 && !column.totalName.isEmpty()
                ? column.totalName
                : cellName(column.prefix, month);
            double value = 0;
            if (month == 0)
                value = totals_[c];
            else if (const auto found = months.find(month); found != months.end())
                value = found->second[c];
            // A column without fields stays at zero.
            setCell(name, column.fields.isEmpty() ? zero : reportkit::CardAmount(value));
        }
        // A month without rows shows zero here, not the income carried over from the month before.
        const auto found = cumulative.find(month);
        const double value
            = month == 0 ? totals_[count] : (found != cumulative.end() ? found->second : 0.0);
        setCell(cellName(frame_.cumulativePrefix, month), reportkit::CardAmount(value));
    }
    // Comes last, when the cells and totals_ are in place and cellText can read them back.
    afterFill();
}

void MonthGridCard::CloseDataSets()
{
    FormClose();
}

// The texts already written stay in the labels, as they are copies and not bound to the datasets.
void MonthGridCard::FormClose()
{
    Tbl_Slave.close();
    tbl_Master.close();
}

// ---- the salary card ----

MonthGridCard::Frame TfrmRepKartaWyn::salaryFrame()
{
    // Prefix and number pass through QLatin1String, so they have to stay plain ASCII; the Polish
    // letters belong in the headings.
    const auto column = [](const char* prefix, QStringList heading, const char* number,
                            QStringList fields, Total total, QString totalName = {}) {
        return Column{QLatin1String(prefix), std::move(heading), QLatin1String(number),
            std::move(fields), total, std::move(totalName)};
    };
    using S = QStringList;
    Frame frame;
    frame.title = QStringLiteral("KARTA WYNAGRODZEŃ");
    // The list order is the print order from left to right. The numbers are captions and drive no
    // sums: "4 (1 + 2 + 3)" is filled from Przychod, not by adding the first three columns.
    frame.columns = {
        column("Placa_", S{"wynagr. za", "pracę +", "ekw.za urlop"}, "1",
            S{"PlacaZasadnicza", "EkwiwalentZaUrlop", "DodatekDoPodatku", "DodatekDoZUS",
                "DodatPremia1", "DodatPremia50_1", "DodatDodatek1_1"},
            Total::EachField),
        column("Wynag_", S{"wynagrodz.", "za chorobę"}, "2", S{"WynChorobowe"}, Total::EachField),
        column("Premia_", S{"Wynagrodz.", "za urlop"}, "3", S{"SredniaZaUrlop"}, Total::EachField),
        column("Brutto_", S{"brutto"}, "4 (1 + 2 + 3)", S{"Przychod"}, Total::EachField),
        column("Koszty_", S{"koszty", "uzyskania", "przychodu"}, "5",
            S{"KosztyUzysku", "KosztyUzysku50%"}, Total::EachField),
        column("Opodat_", S{"do", "opodatkow."}, "6", S{"Dochod"}, Total::EachField),
        column("Ulga_", S{"ulga"}, "7", S{"UlgaZaliczki", "DodatUlgaZaliczki1"}, Total::EachField),
        column("Podatek_", S{"podatek"}, "8", S{"Podatek"}, Total::EachField),
        // No amount of the payroll row is this column's: the tax is column 8.
        column("PDOF_", S{"potrącenie", "zaliczki", "PDOF"}, "9", S{}, Total::EachField),
        column("InneP_", S{"inne", "potrącenia"}, "10", S{"Potracenia2", "DodatPotrWypl1"},
            Total::EachField),
        column(
            "Wyplata_", S{"do wypłaty"}, "11", S{"Wyplata", "DodatDowyplaty1"}, Total::RoundedSum),
        column("qrlPrzelew_", S{"przelew", "wypłaty"}, "12", S{"PrzelewWyplaty", "DodatPrzelew1"},
            Total::EachField, QStringLiteral("qrlPrzelew_all")),
    };
    frame.cumulativePrefix = QStringLiteral("Narast_");
    frame.cumulativeHeading = S{"dochód", "narastająco"};
    frame.cumulativeNumber = QStringLiteral("13");
    return frame;
}

// salaryFrame() runs before the base class is constructed, so it must not touch any member of the
// object.
TfrmRepKartaWyn::TfrmRepKartaWyn(QObject* owner)
    : MonthGridCard(salaryFrame(), owner)
{
}
