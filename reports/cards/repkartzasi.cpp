/*
 * Lays out a yearly benefit card as a report over an in-memory table of texts, and fills the
 * sickness card from the employee's absences. The base constructor derives the table's fields, the
 * headings and the detail cells from one column list. A card's PreparePracownik calls startCard
 * first, then builds each line as name and text pairs and passes it to addLine. tblEtaty is shared
 * state: positionInMonth leaves it on the employee's payroll row, and the amounts are read from
 * there until the next call moves it. Key_Person and A_Rok must be set before filling.
 */
#include "reports/cards/repkartzasi.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

#include <cmath>
#include <set>

using reportkit::addText;
using reportkit::FieldAmount;

namespace {

const QString AmountMask = QStringLiteral("###,###,##0.00");

// The card's table holds texts, so amounts are formatted before they are stored and the report
// prints them as they stand.
QString amountText(double value)
{
    return sys::formatFloat(value, AmountMask);
}

db::Session* firmSession()
{
    return db::Session::find(QStringLiteral("YD"));
}

} // namespace

// Only declared in the header, which keeps the issue date table out of it. It spans the year
// before and the year after the given one too, because an absence on the card can be settled in a
// month of a neighbouring year: 2010 loads 2009 to 2011.
struct BenefitCard::Lists {
    explicit Lists(int year)
        : dates(year - 1, year + 1)
    {
    }
    reportkit::ListIssueDates dates;
};

BenefitCard::BenefitCard(const QString& title, bool landscape, const std::vector<Column>& columns,
    const QString& note, QObject* owner)
    : QObject(owner)
    , columns_(columns)
{
    // Each column's field becomes a text field of the memory table, so addLine can write just the
    // names in the column list. A new value needs a column first.
    for (const Column& column : columns)
        mmtKartaZasilkowa.addField(
            db::FieldDef::data(QLatin1String(column.field), db::FieldType::String, 200));
    build(title, landscape, columns, note);
}

// Must stay in this file: the unique_ptr needs the complete Lists type to delete it, and the
// header only declares it.
BenefitCard::~BenefitCard() = default;

void BenefitCard::build(
    const QString& title, bool landscape, const std::vector<Column>& columns, const QString& note)
{
    // With the two side margins of 10 these widths make 297 and 210, the sides of an A4 sheet in
    // millimetres. A change of margins must change them too.
    const double width = landscape ? 277 : 190;
    QuickRep1.title = title;
    QuickRep1.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&mmtKartaZasilkowa, QStringLiteral("mmtKartaZasilkowa"));
    // An employee without a single benefit still gets a card with the title and the identification
    // block.
    QuickRep1.printIfEmpty = true;

    report::Band& band
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);
    addText(band, QStringLiteral("qrlTytul"), QRectF(0, 0, width, 7), title, 12, true).alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(band, QString(), QRectF(0, 8, 12, 5), QStringLiteral("ROK"), 10, true);
    addText(band, QStringLiteral("qrlRok"), QRectF(12, 8, 20, 5), QString(), 10, true);
    constexpr double Line = 4.5;
    double y = 14;
    // Places a caption and, 27 to its right, an empty bold label whose name lets the filling code
    // find it. y is captured by reference, so each call lands on the current row.
    const auto line = [&](const QString& caption, const char* name, double x) {
        addText(band, QString(), QRectF(x, y, 27, Line), caption, 8);
        addText(band, QLatin1String(name), QRectF(x + 27, y, 60, Line), QString(), 8, true);
    };
    line(QStringLiteral("Nazwisko:"), "qrlNazwisko", 0);
    line(QStringLiteral("PESEL:"), "qrlPesel", width / 2);
    y += Line;
    line(QStringLiteral("Imię:"), "qrlImie", 0);
    line(QStringLiteral("NIP:"), "qrlNip", width / 2);
    y += Line;
    line(QStringLiteral("Data urodzenia:"), "qrlDataUrodzenia", 0);
    y += Line;
    addText(band, QString(), QRectF(0, y, 27, Line), QStringLiteral("Zatrudniony od:"), 8);
    addText(band, QStringLiteral("qrlZatrudnionyOd"), QRectF(27, y, 20, Line), QString(), 8, true);
    addText(band, QString(), QRectF(48, y, 6, Line), QStringLiteral("do"), 8);
    addText(band, QStringLiteral("qrlZatrudnionyDo"), QRectF(54, y, 20, Line), QString(), 8, true);
    y += Line + 1;
    if (!note.isEmpty()) {
        report::Label& text = addText(band, QString(), QRectF(0, y, width, Line), note, 7);
        text.wordWrap = true;
        y += Line;
    }
    // The band was added with height 0 because its size depends on the note. y runs 14 + 3 * 4.5 +
    // 5.5 = 33, so the height is 34 without a note and 38.5 with one.
    band.height = y + 1;

    double total = 0;
    for (const Column& column : columns)
        total += column.width;
    // Column widths are proportions, not final sizes. The sickness card's add up to 239, so on 277
    // each grows by about 1.16 and its column of 30 becomes about 34.8.
    const double scale = width / total;
    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 17);
    header.frame.bottom = true;
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 4.4);
    double x = 0;
    int number = 1;
    for (const Column& column : columns) {
        const double w = column.width * scale;
        report::Label& heading = addText(
            header, QString(), QRectF(x, 0, w - 0.5, 13), QString::fromUtf8(column.heading), 6);
        heading.alignment = Qt::AlignHCenter | Qt::AlignBottom;
        heading.wordWrap = true;
        // The numbers follow the order of the column list. The sickness card's note refers to
        // columns 4-6 and 13-16 by these numbers, so moving or inserting a column there means
        // rewriting the note.
        addText(header, QString(), QRectF(x, 13, w - 0.5, 3.5), QString::number(number++), 6)
            .alignment
            = Qt::AlignHCenter | Qt::AlignVCenter;
        report::FieldText& cell = detail.add<report::FieldText>(
            QStringLiteral("qrd") + QLatin1String(column.field), QRectF(x, 0, w - 0.5, 4.4));
        // Has to equal the name given to setDataset above, since the cell refers to its table by
        // name.
        cell.dataset = QStringLiteral("mmtKartaZasilkowa");
        cell.field = QLatin1String(column.field);
        cell.font = reportkit::font(7);
        cell.alignment = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        cell.wordWrap = true;
        x += w;
    }

    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
    // The imprint is fetched when the footer is about to print, not when the card is built.
    page.beforePrint = [](report::Band& footer, bool&) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(footer.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
}

// Has to run before the first addLine, as it empties the table. The issue dates are loaded anew on
// each call because A_Rok may have changed since the last card.
void BenefitCard::startCard()
{
    mmtKartaZasilkowa.close();
    mmtKartaZasilkowa.open();
    lists_ = std::make_unique<Lists>(A_Rok);
    reportkit::LoadEmployee(tblPerson, Key_Person);
    reportkit::fillEmployeeBlock(QuickRep1, tblPerson);
    // Comes after fillEmployeeBlock, so the replacement text is used only when the block left the
    // birth date empty.
    if (auto* birth = QuickRep1.find<report::Label>(QStringLiteral("qrlDataUrodzenia")))
        if (birth->text.isEmpty())
            birth->text = QStringLiteral("Brak danych");
    if (auto* year = QuickRep1.find<report::Label>(QStringLiteral("qrlRok")))
        year->text = QString::number(A_Rok);
}

// Runs the month's query afresh and walks it from the top, counting paid rows until the employee's
// own. With three rows before his, one of them without any payout, he gets position 3. His own row
// needs no payout to get a position.
int BenefitCard::positionInMonth(int year, int month)
{
    tblEtaty.close();
    tblEtaty.setSession(firmSession());
    // Id settles the order of namesakes, so that their positions do not depend on how the database
    // happens to return them.
    tblEtaty.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0001Y&D\""),
        QStringLiteral("WHERE Rok = :aRok AND Miesiac = :aMiesiac"),
        QStringLiteral("ORDER BY ImieNazwisko, Id")});
    tblEtaty.setParam(QStringLiteral("aRok"), year);
    tblEtaty.setParam(QStringLiteral("aMiesiac"), month);
    tblEtaty.open();
    int position = 1;
    for (tblEtaty.first(); !tblEtaty.eof(); tblEtaty.next()) {
        // Returning from inside the loop is what leaves tblEtaty on his row; callers read their
        // amounts from it afterwards.
        if (tblEtaty.fieldByName(QStringLiteral("Pracownik")).asInteger() == Key_Person)
            return position;
        if (FieldAmount(tblEtaty, QStringLiteral("ZWyplata")) != 0
            || FieldAmount(tblEtaty, QStringLiteral("ZPrzelew")) != 0)
            ++position;
    }
    return 0;
}

QString BenefitCard::listDate(int year, int month)
{
    if (!lists_ || year < A_Rok - 1 || year > A_Rok + 1)
        lists_ = std::make_unique<Lists>(year);
    return reportkit::CardDate(lists_->dates.of(year, month).basic);
}

void BenefitCard::addLine(const QList<QPair<const char*, QString>>& fields)
{
    // Fields missing from the list are not written, which is how a line leaves the columns that do
    // not apply to it blank.
    mmtKartaZasilkowa.append();
    for (const auto& [name, value] : fields)
        mmtKartaZasilkowa.fieldByName(QLatin1String(name)).setAsString(value);
    mmtKartaZasilkowa.post();
}

// ---- the sickness benefit card ----

TfrmRepKartaZasilkowa::TfrmRepKartaZasilkowa(QObject* owner)
    : BenefitCard(QStringLiteral("KARTA ZASIŁKOWA"), true,
        {{"LpNr", "Lista wypłat\nNr", 8}, {"Data", "Lista wypłat\nData", 16},
            {"NrPoz", "Nr. Poz", 8}, {"OdData", "Okres niezdolności do pracy\nod\n[m.d]", 10},
            {"DoData", "do\n[m.d]", 10}, {"IloscDni", "dni", 8, true},
            {"ZasDzien", "Dzienny zasiłek\nzł. gr.", 16, true},
            {"ZasBr", "Zasiłek (brutto)\nzł. gr.", 18, true},
            {"Podatek", "Przypis podatku\nzł. gr.", 16, true},
            {"ZaliczkaNaPod", "Kwota potrąconej zaliczki na podatek\nzł. gr.", 18, true},
            {"ZasilekNetto", "Zasiłek (netto)\nzł. gr.", 18, true},
            {"RodzajProc", "Rodzaj i procent zasiłku", 30}, {"KodLiterowy", "Kod lite- rowy", 9},
            {"ZaMiesiace",
                "Wynagrodzenie lub przychód przyjęty do obliczenia zasiłku\nza miesiące\n[mm / rr]",
                24},
            {"Przecietna", "przeciętny", 18, true},
            {"WyplataZaDni", "Z okresu zasiłko- wego wypłac. za dni", 12, true}},
        QStringLiteral("Przy wypłacie wynagrodzenia przysługującego z tytułu niezdolności do "
                       "pracy wypełnia się rubryki 4-6 oraz 13 -16."),
        owner)
{
}

QString TfrmRepKartaZasilkowa::BaseMonths(
    int firstMonth, int firstYear, int months, const QDate& absenceStart)
{
    // n is the distance from the first to the last month, hence one less than the number of
    // months. From 11/2004 with months 0 and an absence of January 2005, n is 5, month 16 becomes
    // 4 of the next year and the text is "11/04 - 04/05".
    const int n = months > 0 ? months - 1 : (absenceStart < QDate(2005, 2, 8) ? 5 : 11);
    int lastMonth = firstMonth + n;
    int lastYear = firstYear;
    while (lastMonth > 12) {
        lastMonth -= 12;
        ++lastYear;
    }
    const auto part = [](int month, int year) {
        return QStringLiteral("%1/%2")
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
    };
    return part(firstMonth, firstYear) + QStringLiteral(" - ") + part(lastMonth, lastYear);
}

// Clears the tax carry, which as a member would otherwise reach from one employee's card into the
// next, and then offers each absence to addAbsence in order of its start. That order is also the
// order of the printed lines.
void TfrmRepKartaZasilkowa::PreparePracownik()
{
    carry_ = sys::Currency();
    startCard();
    // Absences overlapping the year, so that one spanning it whole is on it.
    qryWyjatki.close();
    qryWyjatki.setSession(firmSession());
    qryWyjatki.setSql(QStringList{QStringLiteral("SELECT * FROM \"F0011Y&D\""),
        QStringLiteral("WHERE IDPracownika = :aPracownik AND TimeIn < :aDataDo AND TimeOut >= "
                       ":aDataOd"),
        QStringLiteral("ORDER BY TimeIn, TimeOut")});
    qryWyjatki.setParam(QStringLiteral("aPracownik"), Key_Person);
    qryWyjatki.setParam(QStringLiteral("aDataOd"), QDateTime(QDate(A_Rok, 1, 1), QTime(0, 0)));
    // The upper bound is exclusive: for 2010 an absence starting at any hour of 31 December is
    // taken, one starting at midnight of 1 January 2011 is not.
    qryWyjatki.setParam(QStringLiteral("aDataDo"), QDateTime(QDate(A_Rok + 1, 1, 1), QTime(0, 0)));
    qryWyjatki.open();
    for (qryWyjatki.first(); !qryWyjatki.eof(); qryWyjatki.next())
        addAbsence();
    qryWyjatki.close();
    tblEtaty.close();
    // Filling leaves the table on its last line; the card is handed over standing on the first.
    mmtKartaZasilkowa.first();
}

// Turns the current row of qryWyjatki into one line of the card or none. The type of absence
// decides which groups of columns are filled, and the settlement columns come from the payroll row
// of the month in which the absence was settled.
void TfrmRepKartaZasilkowa::addAbsence()
{
    db::Dataset& a = qryWyjatki;
    const int type = int(a.fieldByName(QStringLiteral("TypDnia")).asInteger());
    const auto in
        = [](int t, std::initializer_list<int> set) { return std::set<int>(set).count(t) > 0; };
    // The four groups share no type, and a type in none of them gets no line. A type added to the
    // benefit or compensatory group also needs a branch in the chain below, or its RodzajProc
    // stays empty.
    const bool employer = in(type, {1, 2, 12, 21});
    const bool benefit = in(type, {5, 6, 13, 14, 15, 16, 18, 19, 26}) || (type >= 36 && type <= 47);
    const bool noBase = type == 22;
    const bool compensatory = in(type, {23, 24, 25}) || (type >= 27 && type <= 35);
    if (!employer && !benefit && !noBase && !compensatory)
        return;
    // A '1' as the third character drops the absence, as in "001". Shorter texts do not, and type
    // 22 and the compensatory types ignore the option.
    const QString options = a.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString();
    if ((employer || benefit) && options.size() >= 3 && options.at(2) == QLatin1Char('1'))
        return;

    const QDate from = a.fieldByName(QStringLiteral("TimeIn")).asDateTime().date();
    const QDate to = a.fieldByName(QStringLiteral("TimeOut")).asDateTime().date();
    // Both end days count: from the 3rd to the 5th is 2 + 1 = 3 days. Dates and days are those of
    // the whole absence, even where it reaches into another year.
    const qint64 days = from.daysTo(to) + 1;
    QList<QPair<const char*, QString>> line{{"OdData", from.toString(QStringLiteral("MM.dd"))},
        {"DoData", to.toString(QStringLiteral("MM.dd"))}, {"IloscDni", QString::number(days)},
        {"KodLiterowy", a.fieldByName(QStringLiteral("KodChor")).asString()}};
    line.append({"WyplataZaDni",
        noBase ? QStringLiteral("0")
               : QString::number(a.fieldByName(QStringLiteral("DniNieObIlosc")).asInteger())});
    // Types 26 and 43 to 47 are benefits too, but their lines show neither base months nor an
    // average.
    const bool base = employer || (benefit && type != 26 && !(type >= 43 && type <= 47));
    if (base) {
        line.append({"ZaMiesiace",
            BaseMonths(int(a.fieldByName(QStringLiteral("SrOdMiesiac")).asInteger()),
                int(a.fieldByName(QStringLiteral("SrOdRok")).asInteger()),
                int(a.fieldByName(QStringLiteral("SrLiczbaMiesiecy")).asInteger()), from)});
        line.append({"Przecietna", amountText(FieldAmount(a, QStringLiteral("SredniaKwota")))});
    }
    // Employer's pay and type 22 skip this part, so such a line keeps columns 1-3 and 7-12 blank,
    // in keeping with the card's note.
    if (benefit || compensatory) {
        const int month = int(a.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger());
        const int year = int(a.fieldByName(QStringLiteral("RokRozliczenia")).asInteger());
        line.append({"LpNr", QStringLiteral("%1").arg(month, 3, 10, QLatin1Char('0'))});
        line.append({"Data", listDate(year, month)});
        // Without his payroll row of the settlement month the line has no
        // position and no tax, and what the row would give is 0.
        const int position = positionInMonth(year, month);
        const bool row = position > 0;
        if (row)
            line.append({"NrPoz", QString::number(position)});
        // tblEtaty stands on his row only when a position was found; otherwise the loop has run
        // past the last row and there is nothing to read.
        const auto rowAmount = [&](const char* field) {
            return row ? FieldAmount(tblEtaty, QLatin1String(field)) : 0.0;
        };
        const double amount = FieldAmount(a, QStringLiteral("KwotaSwiadczenia"));
        // KwotaObSw reduces the gross amount but not the daily one. With 1000 for 7 days and 100
        // in KwotaObSw, ZasBr is 900.00 and ZasDzien 142.86.
        const double gross = amount - FieldAmount(a, QStringLiteral("KwotaObSw"));
        line.append({"ZasDzien", amountText(double(RoundToDecimals(2, amount / double(days))))});
        double tax = 0;
        if (rowAmount("ZPodatek") != 0) {
            // The row holds one tax for all its benefits, so the line takes the share its gross
            // has in their sum: tax 180 on benefits of 1000 gives a gross of 250 a tax of 45. A
            // sum of 0 cannot be divided by; the user is told and the tax stays 0.
            const double benefits = rowAmount("ZChorobowy") + rowAmount("ZOpiekunczy")
                + rowAmount("ZMacierzynski") + rowAmount("ZSwiadRehab") + rowAmount("ZWyrownawczy");
            if (benefits == 0)
                ShowInformation(QStringLiteral("Błąd numer 10613"));
            else
                tax = rowAmount("ZPodatek") * gross / benefits;
        }
        const double shown = double(RoundToDecimals(2, tax + carry_.toDouble()));
        carry_ = sys::Currency::fromDouble(tax - shown);
        line.append({"Podatek", amountText(shown)});
        line.append({"ZaliczkaNaPod", amountText(shown)});
        line.append({"ZasBr", amountText(gross)});
        QString kind;
        double net = gross - shown;
        // This kind, "Z. mac." and the compensatory ones replace the net worked out above by the
        // payroll row's own amount less its deductions, which is 0 without a row. The remaining
        // kinds keep gross less the tax shown.
        if (type == 5) {
            kind = QStringLiteral("Z. wychowawczy");
            net = rowAmount("ZWychowawczy") - rowAmount("ZPotraceniaWychowawczy");
        } else if (type == 6 || (type >= 37 && type <= 42) || type == 46 || type == 47) {
            kind = QStringLiteral("Z. mac.");
            net = rowAmount("ZMacierzynski") - rowAmount("ZPotraceniaMacierzynski");
        } else if (compensatory) {
            kind = QStringLiteral("Z. wyrównawczy");
            net = rowAmount("ZWyrownawczy") - rowAmount("ZPotraceniaWyrownawczy");
        } else if (type == 13) {
            kind = QStringLiteral("Z. chorobowy 80%");
        } else if (type == 14) {
            kind = QStringLiteral("Z. chorobowy 100%");
        } else if (type == 15) {
            kind = QStringLiteral("Z. opiekuńczy");
        } else if (type == 16) {
            kind = QStringLiteral("Z. chorobowy 70%");
        } else if (type == 18) {
            kind = QStringLiteral("Ś. rehabilitacyjne 75%");
        } else if (type == 19) {
            kind = QStringLiteral("Ś. rehabilitacyjne 100%");
        } else if (type == 26 || (type >= 43 && type <= 45)) {
            kind = QStringLiteral("Wyr. z. mac.");
        } else if (type == 36) {
            kind = QStringLiteral("Ś. rehabilitacyjne 90%");
        }
        line.append({"RodzajProc", kind});
        line.append({"ZasilekNetto", amountText(net)});
    }
    addLine(line);
}
