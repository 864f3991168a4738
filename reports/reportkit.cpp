/*
 * Builds the shared pieces of payroll list reports and employee cards, and reads the database rows
 * and dates that go into them. Layout functions add cells to a report band, and several return a
 * reference so that the caller can adjust the result. An employee card takes separate steps: a
 * loader copies the row into a memory dataset, the block is laid out with empty named labels, and
 * filling then finds those labels by name. The list functions also lean on program-wide state: the
 * working year and month, the current firm and the data modules, whose absence is checked before
 * use.
 */
#include "reports/reportkit.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/currency.h"
#include "platform/sys/formats.h"

#include <QSet>

namespace reportkit {

report::FontSpec font(double points, bool bold)
{
    report::FontSpec spec;
    spec.family = QStringLiteral("Arial");
    spec.pointSize = points;
    spec.bold = bold;
    return spec;
}

report::ExpressionText& addAmount(report::Band& band, const QString& name, const QRectF& rect,
    const QString& formula, double points)
{
    report::ExpressionText& cell = band.addExpression(name, rect, formula, AmountMask);
    cell.font = font(points);
    cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return cell;
}

report::Label& addText(report::Band& band, const QString& name, const QRectF& rect,
    const QString& text, double points, bool bold)
{
    report::Label& label = band.addLabel(name, rect, text);
    label.font = font(points, bold);
    label.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return label;
}

// Installs a print handler that replaces only the printed text; the handler does not touch the
// expression's own result. The mask is read when the cell prints, so a mask changed after this
// call still applies. A result that does not convert to a number keeps the text it already had.
void printNegativeAsZero(report::ExpressionText& cell)
{
    cell.onPrint = [](report::TextElement& element, QString& text) {
        // The cast is unchecked. It holds because the handler is installed on an ExpressionText
        // and expects to be called with that same cell.
        const auto& expression = static_cast<report::ExpressionText&>(element);
        bool number = false;
        const double value = expression.result().toDouble(&number);
        if (number && value < 0)
            text = report::formatValue(0.0, expression.mask);
    };
}

// Numbers the list as of the first day of the working month, so each list of that month passes the
// same date to the mask.
QString ListNumber(const QString& mask)
{
    const QDate first(A_Rok, A_Miesiac, 1);
    if (DM1 && DM1->tblDzial)
        return FormatListNumber(0, mask, first, *DM1->tblDzial);
    // Without the DM1 module or its department table, a source that always yields 0 stands in for
    // the department.
    return FormatListNumber(0, mask, first, [] { return 0; });
}

db::Dataset* MonthRows()
{
    if (!dtmSQL)
        return nullptr;
    db::Dataset& rows = *dtmSQL->tblRepEtaty;
    // An open dataset would keep the rows of its earlier read, so it is refreshed; a closed one is
    // read by opening it.
    if (rows.isActive())
        rows.refresh();
    else
        rows.open();
    rows.first();
    return &rows;
}

// Takes month and year from the row `rows` stands on, so position it first, as MonthRows does.
// Moving the cursor beforehand changes which month is looked up.
QDate BasicListIssueDate(db::Dataset& rows)
{
    if (!rows.isActive() || rows.isEmpty() || !dtmSQL)
        return {};
    db::Dataset& lists = *dtmSQL->tblRepListy;
    if (!lists.isActive())
        lists.open();
    // The three values follow the order of the semicolon-separated key fields: month, year, then 1
    // for the basic list.
    const QVariant found = lists.lookup(QStringLiteral("Miesiac;Rok;Podstawowa"),
        {rows.fieldByName(QStringLiteral("Miesiac")).asInteger(),
            rows.fieldByName(QStringLiteral("Rok")).asInteger(), 1},
        QStringLiteral("DataWystawienia"));
    return found.toDate();
}

// Surname order comes from the table's index, not from the order of `ids`. Duplicate ids collapse
// in the set, and an empty list lets no row through.
void LoadEmployees(db::MemoryDataset& into, const QList<int>& ids)
{
    into.close();
    db::TableDataset persons(QStringLiteral("tblPracownicy"));
    persons.setSession(db::Session::find(QStringLiteral("YD")));
    persons.setTableName(QStringLiteral("f0003Y&D.DB"));
    persons.setIndexName(QStringLiteral("idxNazwisko"));
    const QSet<int> wanted(ids.begin(), ids.end());
    // The filter refers to `wanted` rather than copying it, so the set must outlive the reading of
    // the table below.
    persons.onFilterRecord = [&wanted](db::Dataset& row) {
        return wanted.contains(row.fieldByName(QStringLiteral("Id")).asInteger());
    };
    persons.setFiltered(true);
    persons.open();
    into.loadFromDataset(persons);
    into.first();
}

// The texts occupy the band down to 17 (12 + 5), so added headings should start below that and
// `height` must leave room for them.
report::Band& addListPageHeader(report::Report& report, const QString& title,
    const QString& department, const QString& listNumber, double height)
{
    report::Band& band
        = report.addBand(report::BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), height);
    const QString firm = CurrentFirm ? CurrentFirm->NazwaPelna : QString();
    addText(band, QStringLiteral("qrlFirma"), QRectF(0, 0, 180, 5),
        QStringLiteral("Firma : ") + firm, 9, true);
    // The month name is appended directly, so `title` must bring its own trailing space.
    addText(band, QStringLiteral("qrlTytul"), QRectF(0, 5.5, 180, 6),
        title + MonthNamesUpper[A_Miesiac], 11, true);
    addText(band, QStringLiteral("qrlDzial"), QRectF(0, 12, 180, 5),
        QStringLiteral("DZIAŁ : ") + department, 9);
    report::Label& number = addText(band, QStringLiteral("qrlNumerListy"), QRectF(180, 0, 97, 5),
        QStringLiteral("Lista płatnicza nr: ") + listNumber, 9, true);
    // addText aligns left; this override sets the number against the right edge at 277 (180 + 97),
    // the same edge the footer's page number ends on.
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return band;
}

report::Band& addImprintFooter(report::Report& report, bool issueDate, const QDate& date)
{
    report::Band& band
        = report.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    band.printOnFirstPage = true;
    band.printOnLastPage = true;
    addText(band, QStringLiteral("qrlImprint"), QRectF(0, 1, 120, 4), AppGetRepMetrix(), 6);
    if (issueDate) {
        // The caption ends at 158 (130 + 28), exactly where the date begins, so move or widen the
        // two together.
        addText(band, QStringLiteral("qrlDataWystawieniaCaption"), QRectF(130, 1, 28, 4),
            QStringLiteral("Data wystawienia :"), 7);
        addText(band, QStringLiteral("qrlDataWystawienia"), QRectF(158, 1, 25, 4),
            sys::formatDate(date), 7);
    }
    report::SystemText& page = band.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(237, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return band;
}

// Returns the words alone, without a caption. They are trimmed first so that exactly one space
// follows "minus".
QString AmountWords(double amount)
{
    const QString words = AmountInWords(static_cast<long double>(amount)).trimmed();
    return amount < 0 ? QStringLiteral("minus ") + words : words;
}

void addSignatures(report::Band& band, double top)
{
    addText(band, QStringLiteral("qrlSporzadzil"), QRectF(0, top, 90, 5),
        QStringLiteral("Sporządził : ...................................................."), 8);
    addText(band, QStringLiteral("qrlZatwierdzil"), QRectF(93, top, 90, 5),
        QStringLiteral("Zatwierdził : ..................................................."), 8);
    addText(band, QStringLiteral("qrlGlKsiegowy"), QRectF(186, top, 91, 5),
        QStringLiteral("Gł. księgowy : ..................................................."), 8);
}

// ---- employee cards ----

QString CardAmount(double value)
{
    return sys::formatCurr(sys::Currency::fromDouble(value), QStringLiteral("#####0.00"));
}

QString CardDate(const QDate& date)
{
    // Day 0 of the serial dates is the zero date the cards leave empty.
    const bool zero = date == QDate(1899, 12, 30);
    // Capital MM is the month in Qt's date patterns; lower-case mm would mean minutes.
    return date.isValid() && !zero ? date.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

QString RomanMonth(int month)
{
    static const char* const numerals[]
        = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    // The range check guards the array access: month 4 reads numerals[3], "IV", while 0 or 13
    // gives an empty string.
    return month >= 1 && month <= 12 ? QLatin1String(numerals[month - 1]) : QString();
}

// The id is bound as a parameter, and the local query only feeds the copy: `into` is what the
// caller goes on using.
void LoadEmployee(db::MemoryDataset& into, int id)
{
    into.close();
    db::QueryDataset person(QStringLiteral("qryPracownik"));
    person.setSession(db::Session::find(QStringLiteral("YD")));
    person.setSql(QStringLiteral("SELECT * FROM \"f0003Y&D\" WHERE Id = :aId"));
    person.setParam(QStringLiteral("aId"), id);
    person.open();
    into.loadFromDataset(person);
    into.first();
}

// Lays out two columns and returns the height of the taller. The left has six lines, or seven with
// the NIP of a tax card; the right has six. At 4.5 a line that gives 27, or 31.5 for a tax card.
// Value labels start empty and are filled later by fillEmployeeBlock, so the names here and there
// must match.
double addEmployeeBlock(report::Band& band, const EmployeeBlock& block)
{
    constexpr double Line = 4.5;
    const QString colon = block.taxCard ? QStringLiteral(":") : QString();
    const double half = block.width / 2;
    const double captionWidth = 27;
    double y = block.top;
    // Adds a caption and its value, then moves `y` down one line. Captions get no name because
    // nothing looks them up. With the default width of 190 the value is 95 - 27 = 68 wide.
    auto line = [&](const QString& caption, const char* name) {
        addText(band, QString(), QRectF(block.left, y, captionWidth, Line), caption, 8);
        addText(band, QLatin1String(name),
            QRectF(block.left + captionWidth, y, half - captionWidth, Line), QString(), 8, true);
        y += Line;
    };
    line(QStringLiteral("Nazwisko:"), "qrlNazwisko");
    line(QStringLiteral("Imię:"), "qrlImie");
    line(QStringLiteral("Data urodzenia:"), "qrlDataUrodzenia");
    line(QStringLiteral("PESEL:"), "qrlPesel");
    if (block.taxCard)
        line(QStringLiteral("NIP:"), "qrlNip");
    line(QStringLiteral("Imię ojca, matki:"), "qrlRodzice");
    // The two employment dates share one line, so these labels are placed by hand and `y` stays
    // put; the height below adds that line itself.
    addText(band, QString(), QRectF(block.left, y, captionWidth, Line),
        QStringLiteral("Zatrudniony od:"), 8);
    addText(band, QStringLiteral("qrlZatrudnionyOd"),
        QRectF(block.left + captionWidth, y, 20, Line), QString(), 8, true);
    addText(band, QString(), QRectF(block.left + captionWidth + 21, y, 6, Line),
        QStringLiteral("do"), 8);
    addText(band, QStringLiteral("qrlZatrudnionyDo"),
        QRectF(block.left + captionWidth + 27, y, 20, Line), QString(), 8, true);
    const double height = y + Line - block.top;

    const double right = block.left + half + 2;
    const double rightWidth = half - 2;
    double r = block.top;
    // Puts the caption above its value instead of beside it. An empty caption takes no line, so
    // the account number and the office address follow directly under the previous value.
    auto rightLine = [&](const QString& caption, const char* name) {
        if (!caption.isEmpty()) {
            addText(band, QString(), QRectF(right, r, rightWidth, Line), caption, 8);
            r += Line;
        }
        report::Label& value = addText(
            band, QLatin1String(name), QRectF(right, r, rightWidth, Line), QString(), 8, true);
        value.wordWrap = true;
        r += Line;
    };
    rightLine(QStringLiteral("ROR") + colon, "qrlBank");
    rightLine(QString(), "qrlRachunek");
    rightLine(QStringLiteral("Urząd Skarbowy") + colon, "qrlUS");
    rightLine(QString(), "qrlUSAdres");
    return std::max(height, r - block.top);
}

// Expects the labels from addEmployeeBlock to be in the report already. Without a row each label
// is set to empty, which also clears the values of an employee shown earlier.
void fillEmployeeBlock(report::Report& report, db::Dataset& person)
{
    const bool found = person.isActive() && !person.isEmpty();
    auto text = [&](const char* field) {
        return found ? person.fieldByName(QLatin1String(field)).asString() : QString();
    };
    auto date = [&](const char* field) {
        return found ? CardDate(person.fieldByName(QLatin1String(field)).asDate()) : QString();
    };
    // A label the layout left out is skipped, as with qrlNip on a card that is not a tax card.
    auto set = [&](const char* name, const QString& value) {
        if (auto* label = report.find<report::Label>(QLatin1String(name)))
            label->text = value;
    };
    set("qrlNazwisko", text("Nazwisko"));
    set("qrlImie", text("ImiePierwsze"));
    set("qrlDataUrodzenia", date("DataUrodzenia"));
    set("qrlPesel", text("Pesel"));
    set("qrlNip", text("NIP"));
    set("qrlRodzice", found ? text("ImieOjca") + QLatin1Char(',') + text("ImieMatki") : QString());
    set("qrlZatrudnionyOd", date("DataZatrudnienia"));
    set("qrlZatrudnionyDo", date("DataZwolnienia"));
    set("qrlBank", text("BankNazwa") + text("BankOddzial"));
    set("qrlRachunek", text("BankRachunek"));
    set("qrlUS", text("USNazwa"));
    set("qrlUSAdres", found ? text("USUlica") + QLatin1Char(' ') + text("USDom") : QString());
}

// Reads the lists once and reduces each month to two dates, so that later queries by month are
// plain hash lookups. Lists without an issue date are excluded, and a month having only such lists
// gets no entry.
ListIssueDates::ListIssueDates(int firstYear, int lastYear)
{
    db::QueryDataset lists(QStringLiteral("qryListy"));
    lists.setSession(db::Session::find(QStringLiteral("YD")));
    // The sort matters: it puts each month's lists in issue order, with ID_KEY settling equal
    // dates, and the choices below rely on that order.
    lists.setSql(QStringList{
        QStringLiteral("SELECT Rok, Miesiac, Podstawowa, DataWystawienia FROM \"f0012Y&D\""),
        QStringLiteral("WHERE Rok >= :aRokOd AND Rok <= :aRokDo AND DataWystawienia IS NOT NULL"),
        QStringLiteral("ORDER BY Rok, Miesiac, DataWystawienia, ID_KEY")});
    lists.setParam(QStringLiteral("aRokOd"), firstYear);
    lists.setParam(QStringLiteral("aRokDo"), lastYear);
    lists.open();
    QHash<int, QList<QPair<bool, QDate>>> byMonth;
    for (lists.first(); !lists.eof(); lists.next()) {
        // Year and month pack into one key: 2003 and 4 give 200304. `of` must build its key the
        // same way.
        const int key = int(lists.fieldByName(QStringLiteral("Rok")).asInteger()) * 100
            + int(lists.fieldByName(QStringLiteral("Miesiac")).asInteger());
        byMonth[key].append({lists.fieldByName(QStringLiteral("Podstawowa")).asInteger() == 1,
            lists.fieldByName(QStringLiteral("DataWystawienia")).asDate()});
    }
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it) {
        const QList<QPair<bool, QDate>>& month = it.value();
        // Index 0, the earliest issued list, stands unless a list marked basic is found.
        qsizetype basic = 0;
        for (qsizetype i = 0; i < month.size(); ++i) {
            if (month[i].first) {
                basic = i;
                break;
            }
        }
        // Both dates start as the basic list's, which is the final answer for a month with a
        // single list.
        Dates dates{month[basic].second, month[basic].second};
        // The earliest list other than the basic one takes the additional share, even if issued
        // before it. With lists of the 5th, 10th (basic) and 20th, basic is the 10th and
        // additional the 5th.
        for (qsizetype i = 0; i < month.size(); ++i) {
            if (i != basic) {
                dates.additional = month[i].second;
                break;
            }
        }
        dates_.insert(it.key(), dates);
    }
}

ListIssueDates::Dates ListIssueDates::of(int year, int month) const
{
    // A month without an entry yields a default Dates, whose two dates are null.
    return dates_.value(year * 100 + month);
}

// Uses findField and tests its pointer before the null check, so a field missing from the row
// counts as 0.
double FieldAmount(db::Dataset& row, const QString& field)
{
    const db::Field* found = row.findField(field);
    return found && !found->isNull() ? found->asFloat() : 0.0;
}

} // namespace reportkit
