/*
 * Edits one stored part of an employee's absence and works out what follows from its dates and
 * category: the averaging period, the unpaid first day and the amount of a category-21 day. The
 * rules in absencerules take dates, option texts and datasets and know no widgets; the form feeds
 * them from Record() and shows their results. Record() is the table or, once FormShow has switched
 * the data source, the copy in memory. FormShow also loads WorkOptions, which handlers change in
 * memory until btnOKClick writes it to the record. AveragingMonths is -1 until a period length is
 * known.
 */
#include "hr/absences/editnieobecnosc.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/dmprc.h"
#include "data/reopen.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

namespace absencerules {

namespace {

// Every option text is brought to this width before a flag is written, so a position has the same
// meaning in each record.
constexpr int optionsLength = 255;

// Category 22, the unpaid first day, is left out on purpose; applyCategory21 accepts it separately
// where it may stand for the start of a sickness.
bool isSickPay(int typDnia)
{
    return typDnia == 1 || typDnia == 2 || typDnia == 12;
}

// A null field becomes an invalid date, which callers test with isValid() before calculating with
// it.
QDate dateOf(const db::Field& field)
{
    return field.isNull() ? QDate() : field.asDate();
}

// Puts the dataset's filter back as it was when the scope began.
class SavedFilter {
public:
    // Must be created before filterByDay changes the dataset, since it records the state found at
    // that moment. The current row is not part of that state.
    explicit SavedFilter(db::Dataset& dataSet)
        : dataSet_(dataSet)
        , wasOpen_(dataSet.isActive())
        , text_(dataSet.filter())
        , filtered_(dataSet.filtered())
        , onFilter_(dataSet.onFilterRecord)
    {
    }
    // The callback and the text go back before the on/off flag, so the flag is applied to the
    // complete old filter. A dataset that had to be opened for the search is closed again.
    ~SavedFilter()
    {
        dataSet_.onFilterRecord = onFilter_;
        dataSet_.setFilter(text_);
        dataSet_.setFiltered(filtered_);
        if (!wasOpen_)
            dataSet_.close();
    }
    // A copy would restore the same dataset a second time, possibly after someone else had set a
    // new filter.
    SavedFilter(const SavedFilter&) = delete;
    SavedFilter& operator=(const SavedFilter&) = delete;

private:
    db::Dataset& dataSet_;
    bool wasOpen_;
    QString text_;
    bool filtered_;
    std::function<bool(db::Dataset&)> onFilter_;
};

// Shows only the rows of `employee` whose `dayField` is `day` and whose
// category passes.
void filterByDay(db::Dataset& absences, int employee, const QString& dayField, const QDate& day,
    const std::function<bool(int)>& category)
{
    // A filter text left from browsing could hide rows that the callback would accept.
    absences.setFilter(QString());
    // Everything is captured by value because the dataset keeps the callback after this function
    // has returned.
    absences.onFilterRecord = [employee, dayField, day, category](db::Dataset& row) {
        return row.fieldByName(QStringLiteral("IDPracownika")).asInteger() == employee
            && dateOf(row.fieldByName(dayField)) == day
            && category(row.fieldByName(QStringLiteral("TypDnia")).asInteger());
    };
    absences.setFiltered(true);
    if (!absences.isActive())
        absences.open();
    // Leaves the dataset on the first matching row, so callers read eof() as "no such absence" and
    // otherwise take the fields straight from it.
    absences.refresh();
    absences.first();
}

// The first day of the sickness `row` is paid although the first-day rule
// could have left it unpaid. That rule marks the first day on the part itself
// (option 5) only for sick pay of categories 1 and 2 starting before 2004 and
// while it applies to the part (option 6 not set); from 2004 an unpaid first
// day is a category-22 part of its own, and category 12 never gets the mark,
// so only those sicknesses can refuse the one-day amount.
bool paidFirstDay(db::Dataset& row)
{
    const int category = row.fieldByName(QStringLiteral("TypDnia")).asInteger();
    const QString options = row.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString();
    // An option text of 250 characters or fewer gives false, so such a record does not lead to a
    // refusal.
    return (category == 1 || category == 2)
        && dateOf(row.fieldByName(QStringLiteral("TimeIn"))) < QDate(2004, 1, 1)
        && options.size() > 250 && !option(options, 6) && !option(options, 5);
}

QString noSickness(const QDate& day)
{
    return QStringLiteral("Nie ma nieobecności typu choroba zaczynającej się %1")
        .arg(day.toString(QStringLiteral("dd-MM-yyyy")));
}

} // namespace

// Pads on the right with '0' and cuts what is longer, so flags already present keep their
// positions: "101" becomes 101 followed by 252 zeros.
QString fullOptions(const QString& options)
{
    return options.leftJustified(optionsLength, QLatin1Char('0'), true);
}

// Positions count from 1. One beyond the end of the text reads as off, so an empty option text has
// no flag set.
bool option(const QString& options, int position)
{
    return position >= 1 && position <= options.size()
        && options.at(position - 1) == QLatin1Char('1');
}

// The position must lie within 1..255. Widening the text first makes sure that the character to be
// replaced exists.
void setOption(QString& options, int position, bool on)
{
    options = fullOptions(options);
    options[position - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
}

// Both end days count, so 3 to 5 March is 2 + 1 = 3 days and a single day is 1. Both dates must be
// valid.
int partDays(const QDate& timeIn, const QDate& timeOut)
{
    return int(timeIn.daysTo(timeOut)) + 1;
}

// Brings the option flags in line with the dates and the category and tells how the box is to
// look. It changes the caller's text, so it has to run again whenever a date or the category
// changes.
FirstDayBox refreshFirstDay(
    QString& options, const QDate& timeIn, const QDate& timeOut, int typDnia, bool reasonEnabled)
{
    FirstDayBox box;
    // From 2004 the mark is not kept on the part, so the rule is switched off, an old mark is
    // removed and the box disappears.
    if (timeIn.isValid() && timeIn >= QDate(2004, 1, 1)) {
        setOption(options, optNoFirstDayRule, true);
        setOption(options, optFirstDayUnpaid, false);
        box.visible = false;
        return box;
    }
    box.checked = option(options, optFirstDayUnpaid);
    // With the rule switched off for this part, the stored mark is shown as it is and not derived
    // anew.
    if (option(options, optNoFirstDayRule))
        return box;
    const bool datesSet = timeIn.isValid() && timeOut.isValid();
    // Short means six days at most: 1 to 6 March 2003 qualifies, 1 to 7 March does not.
    const bool shortSickness
        = datesSet && partDays(timeIn, timeOut) < 7 && (typDnia == 1 || typDnia == 2);
    // For a sickness before 2003 the mark is still derived below, but the user cannot change it.
    box.enabled = shortSickness && timeIn >= QDate(2003, 1, 1) && reasonEnabled;
    // Once the user has decided, the derived value must not overwrite the choice. Until then the
    // mark follows the dates, so extending a sickness from 5 to 8 days clears it.
    if (!option(options, optFirstDayChosen))
        setOption(options, optFirstDayUnpaid, shortSickness);
    box.checked = option(options, optFirstDayUnpaid);
    return box;
}

// Unticking also sets optFirstDayChosen, because the next refresh would otherwise put the mark
// back for a short sickness. Ticking does not set it, so without an earlier untick a change of
// dates can still clear the mark.
void clickFirstDay(QString& options, bool ticked)
{
    if (option(options, optNoFirstDayRule))
        return;
    if (ticked) {
        setOption(options, optFirstDayUnpaid, true);
    } else {
        setOption(options, optFirstDayChosen, true);
        setOption(options, optFirstDayUnpaid, false);
    }
}

// A stored count wins over the rule. Otherwise, with the six-month option on, 7 February 2005
// gives 6 and 8 February gives 12; without a date the answer is 0, meaning unknown.
int averagingMonths(const QDate& timeIn, bool sixMonthsOption, int stored)
{
    if (stored > 0)
        return stored;
    if (!timeIn.isValid())
        return 0;
    return timeIn < QDate(2005, 2, 8) && sixMonthsOption ? 6 : 12;
}

// Counts months from zero so that division and remainder carry over the year. January 2005 moved
// by -1 is 24060 - 1 = 24059, which is remainder 11, so month 12, and year 2004.
Month Month::moved(int months) const
{
    const int index = year * 12 + (month - 1) + months;
    return Month{index % 12 + 1, index / 12};
}

// The period ends with the month before the absence: 15 March 2005 with 12 months starts in March
// 2004 and covers up to February 2005. A day cut to a shorter month's end does not change the
// month.
Month periodStartFor(const QDate& timeIn, int months)
{
    const QDate start = timeIn.addMonths(-months);
    return Month{start.month(), start.year()};
}

// The year is shown with two digits, zero-padded, so 2005 ends in "/05". The month indexes the
// name table directly, without subtracting one.
QString monthText(const Month& month)
{
    if (!month.isValid())
        return {};
    return MonthNamesUpper[month.month] + QLatin1Char('/')
        + QStringLiteral("%1").arg(month.year % 100, 2, 10, QLatin1Char('0'));
}

// Finds a part of the same employee and category that ended the day before `timeIn`, so that a
// sickness running on keeps the averaging period it began with. The absences get their old filter
// back on return.
std::optional<AveragingPeriod> adjoiningPeriod(
    db::Dataset& absences, int employee, const QDate& timeIn, int typDnia, bool sixMonthsOption)
{
    if (!timeIn.isValid())
        return std::nullopt;
    SavedFilter saved(absences);
    filterByDay(absences, employee, QStringLiteral("TimeOut"), timeIn.addDays(-1),
        [typDnia](int category) { return category == typDnia; });
    for (; !absences.eof(); absences.next()) {
        const db::Field& month = absences.fieldByName(QStringLiteral("SrOdMiesiac"));
        const db::Field& year = absences.fieldByName(QStringLiteral("SrOdRok"));
        const Month start{
            month.isNull() ? 0 : int(month.asInteger()), year.isNull() ? 0 : int(year.asInteger())};
        const db::Field& stored = absences.fieldByName(QStringLiteral("SrLiczbaMiesiecy"));
        // Without a stored count the length follows from the found part's own first day, not from
        // the new one, as the six-month limit depends on that date.
        const int months = averagingMonths(dateOf(absences.fieldByName(QStringLiteral("TimeIn"))),
            sixMonthsOption, stored.isNull() ? 0 : int(stored.asInteger()));
        // A row without a usable start is passed over and the next match is tried.
        if (start.isValid() && months > 0)
            return AveragingPeriod{start, months};
    }
    return std::nullopt;
}

// Reports the first failed check; the order matters, since the later comparisons need both dates
// to be valid. An averaging period that is not fully known is not checked.
std::optional<QString> okRefusal(
    const QDate& timeIn, const QDate& timeOut, const Month& start, int months)
{
    if (!timeIn.isValid())
        return QStringLiteral("Należy podać datę początku nieobecności.");
    if (!timeOut.isValid())
        return QStringLiteral("Należy podać datę końca nieobecności.");
    if (timeOut < timeIn)
        return QStringLiteral(
            "Data początku nieobecności jest większa od daty końca nieobecności.");
    if (start.isValid() && months > 0) {
        // This is the first month after the period. January 2005 with 12 months gives January
        // 2006, so an absence in January 2006 passes and one in December 2005 is refused.
        const QDate after = QDate(start.year, start.month, 1).addMonths(months);
        if (after > QDate(timeIn.year(), timeIn.month(), 1))
            return QStringLiteral(
                "Koniec okresu naliczania średniej nie może pokrywać się z nieobecnością.");
    }
    return std::nullopt;
}

// Values a single category-21 day from the sickness that starts on the same day. The part is
// written only after all checks have passed, so a refusal leaves it unchanged. Parts of another
// category, with a date not set or starting before 2003 are left alone, and the empty result then
// means that there was nothing to do.
std::optional<QString> applyCategory21(
    db::Dataset& part, db::Dataset& absences, const FirmOptions& options, bool inserting)
{
    const QDate timeIn = dateOf(part.fieldByName(QStringLiteral("TimeIn")));
    const QDate timeOut = dateOf(part.fieldByName(QStringLiteral("TimeOut")));
    if (!timeIn.isValid() || !timeOut.isValid() || timeIn < QDate(2003, 1, 1)
        || part.fieldByName(QStringLiteral("TypDnia")).asInteger() != 21)
        return std::nullopt;
    const int employee = part.fieldByName(QStringLiteral("IDPracownika")).asInteger();

    SavedFilter saved(absences);
    // Category 22 is accepted as well, because a sickness may begin with its unpaid first day as a
    // separate part.
    filterByDay(absences, employee, QStringLiteral("TimeIn"), timeIn,
        [](int category) { return isSickPay(category) || category == 22; });
    if (absences.eof())
        return noSickness(timeIn);
    if (paidFirstDay(absences))
        return QStringLiteral("Pierwszy dzień nieobecności typu choroba musi być nie płatny");

    auto number = [&absences](const char* name) {
        return absences.fieldByName(QLatin1String(name)).asFloat();
    };
    double daily = 0;
    double average = number("SredniaKwota");
    const double amount = number("KwotaSwiadczenia");
    const int days = absences.fieldByName(QStringLiteral("DniNieObIlosc")).asInteger();
    // A sickness already calculated gives the day's value directly: 300.00 for 6 days is 50.00. An
    // amount without days is refused before the division.
    if (amount > 0 || days > 0) {
        if (days == 0)
            return QStringLiteral("Nieobecności nie można dodać. Sprawdź poprawność "
                                  "wprowadzonych wcześniej nieobecności.\r\n")
                + QStringLiteral("Dzielenie przez zero.");
        daily = amount / days;
    } else {
        int category = absences.fieldByName(QStringLiteral("TypDnia")).asInteger();
        // The unpaid first day does not tell the kind of sick pay, so the category and the average
        // come from the part that starts the day after.
        if (category == 22) {
            const QDate next = timeIn.addDays(1);
            // Replaces the first search on the same dataset; `saved` still holds the state from
            // before both.
            filterByDay(absences, employee, QStringLiteral("TimeIn"), next, isSickPay);
            if (absences.eof())
                return noSickness(next);
            category = absences.fieldByName(QStringLiteral("TypDnia")).asInteger();
            average = number("SredniaKwota");
        }
        // Category 2 keeps the full rate, category 1 gets 80% and category 12 the firm's
        // percentage. With an average of 3000 and category 1 the day is worth 0.8 * 3000 / 30 =
        // 80.
        double factor = 1.0;
        if (category == 1) {
            factor = 0.8;
        } else if (category == 12) {
            bool ok = false;
            const double percent = QString(options.edtProcentChorobowego)
                                       .replace(QLatin1Char(','), QLatin1Char('.'))
                                       .toDouble(&ok);
            factor = (ok ? percent : 100.0) / 100.0;
        }
        daily = factor * average / 30;
    }

    part.fieldByName(QStringLiteral("KwotaSwiadczenia"))
        .setAsFloat(double(RoundToDecimals(2, daily)));
    // The copy in memory is built without this field, so it is looked up and written only where it
    // exists.
    if (db::Field* srednia = part.findField(QStringLiteral("SredniaKwota")))
        srednia->setAsFloat(average);
    part.fieldByName(QStringLiteral("DniNieObIlosc")).setAsInteger(1);
    // An edited part keeps its settlement month, which may have been set by hand.
    if (inserting) {
        // Settled in the month after its day, across the turn of the year.
        const Month settled = Month{timeIn.month(), timeIn.year()}.moved(1);
        part.fieldByName(QStringLiteral("MiesiacRozLicz")).setAsInteger(settled.month);
        part.fieldByName(QStringLiteral("RokRozliczenia")).setAsInteger(settled.year);
    }
    return std::nullopt;
}

} // namespace absencerules

using namespace absencerules;

namespace {

const QString fTimeIn = QStringLiteral("TimeIn");
const QString fTimeOut = QStringLiteral("TimeOut");
const QString fSrOdMiesiac = QStringLiteral("SrOdMiesiac");
const QString fSrOdRok = QStringLiteral("SrOdRok");
const QString fOpcje = QStringLiteral("OpcjeNieObecnosci");

bool isEditing(const db::Dataset& data)
{
    return data.state() == db::DatasetState::Edit || data.state() == db::DatasetState::Insert;
}

void setDimmed(QLabel* label, bool dimmed)
{
    label->setEnabled(!dimmed);
}

} // namespace

TfrmEditNieobecnosc::TfrmEditNieobecnosc(QWidget* owner)
    : TfrmEditSzablon(owner)
    , browseKind_(bkNieobecnosci)
    , tblNieobecnosci_ed(QStringLiteral("tblNieobecnosci_ed"))
    , mmdNieonecnosci_ed(QStringLiteral("mmdNieonecnosci_ed"))
{
    setObjectName(QStringLiteral("frmEditNieobecnosc"));
    setWindowTitle(QStringLiteral("Edycja nieobecności"));
    lblCaption->setText(QStringLiteral("NIEOBECNOŚĆ"));
    AbsenceLookup = DmPrcGetBrowseSrc();

    // The session and the table name have to be set before the loop below, which asks the session
    // for the table's columns.
    tblNieobecnosci_ed.setSession(db::Session::find(QStringLiteral("YD")));
    tblNieobecnosci_ed.setTableName(QStringLiteral("F0011Y&D.DB"));
    // The copy of a grouped absence has the table's fields but the two the
    // card does not group; its ID is a plain number that takes the part's.
    if (db::Session* session = tblNieobecnosci_ed.session())
        for (const db::ColumnDef& column :
            session->describe(session->table(tblNieobecnosci_ed.tableName(), FirmDbPath)).columns())
            if (column.name != QLatin1String("SredniaKwota")
                && column.name != QLatin1String("DniPotracenia"))
                mmdNieonecnosci_ed.addField(db::FieldDef::data(column.name,
                    column.type == db::FieldType::AutoInc ? db::FieldType::Integer : column.type,
                    column.size));
    // All bound controls go through this one source, so switching its dataset in FormShow moves
    // them together to the copy in memory.
    dsrEditNieobecnosci = new db::DataSource(&tblNieobecnosci_ed, this);
    dsrEditNieobecnosci->setObjectName(QStringLiteral("dsrEditNieobecnosci"));

    auto* grid = new QGridLayout(pnlCenter);
    // With `rest` given, that layout takes the cell instead of the control, which must then be
    // inside it; the label's buddy is still the control.
    auto row = [this, grid](const QString& caption, QWidget* control, QLayout* rest = nullptr) {
        auto* label = new QLabel(caption, pnlCenter);
        label->setBuddy(control);
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0);
        if (rest)
            grid->addLayout(rest, r, 1);
        else
            grid->addWidget(control, r, 1);
        return label;
    };
    auto dateEdit = [this](const char* name, const char* field) {
        auto* e = new ui::DbDateEdit(pnlCenter);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dsrEditNieobecnosci);
        e->setDataField(QLatin1String(field));
        return e;
    };
    auto edit = [this](const char* name, const char* field) {
        auto* e = new ui::DbEdit(pnlCenter);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dsrEditNieobecnosci);
        e->setDataField(QLatin1String(field));
        return e;
    };
    auto spin = [this](const char* name, Qt::ArrowType arrow) {
        auto* b = new QToolButton(pnlCenter);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        return b;
    };

    dbdOddnia = dateEdit("dbdOddnia", "TimeIn");
    row(QStringLiteral("Od dnia :"), dbdOddnia);
    dbdDodnia = dateEdit("dbdDodnia", "TimeOut");
    row(QStringLiteral("Do dnia :"), dbdDodnia);

    DBLookupComboBox4 = new ui::DbLookupComboBox(pnlCenter);
    DBLookupComboBox4->setObjectName(QStringLiteral("DBLookupComboBox4"));
    // Without the data module the list has no source, and the form can still be built.
    if (DM1)
        DBLookupComboBox4->setListSource(DM1->srcNieobecnosci);
    DBLookupComboBox4->setKeyField(QStringLiteral("Typ_Nieobecnosci"));
    DBLookupComboBox4->setListField(QStringLiteral("NazwaEdycyjna"));
    DBLookupComboBox4->setDataSource(dsrEditNieobecnosci);
    DBLookupComboBox4->setDataField(QStringLiteral("TypNb"));
    QLabel* lblTyp = row(QStringLiteral("Typ nieobecności :"), DBLookupComboBox4);

    dbeOpis = edit("dbeOpis", "OpisWyjatku");
    QLabel* lblOpis = row(QStringLiteral("Opis :"), dbeOpis);
    dbeKodRSA = edit("dbeKodRSA", "KodRSA");
    lblKodRSA = row(QStringLiteral("Kod świadczenia / przerwy :"), dbeKodRSA);
    DBedDataDostZw = dateEdit("DBedDataDostZw", "DataDostZw");
    lblDataDostZw = row(QStringLiteral("Data dostarczenia zwolnienia :"), DBedDataDostZw);
    dbeKodChor = edit("dbeKodChor", "KodChor");
    lblKodChor = row(QStringLiteral("Kod choroby (A,B,C ...) :"), dbeKodChor);

    spnSrOdDown = spin("spnSrOdDown", Qt::DownArrow);
    spnSrOdUp = spin("spnSrOdUp", Qt::UpArrow);
    srodMiesiac = new QLabel(pnlCenter);
    srodMiesiac->setObjectName(QStringLiteral("srodMiesiac"));
    srodMiesiac->setMinimumWidth(110);
    lblSrMiesiacDo = new QLabel(pnlCenter);
    lblSrMiesiacDo->setObjectName(QStringLiteral("lblSrMiesiacDo"));
    lblSrMiesiacDo->setMinimumWidth(110);
    edMShift = new QLineEdit(pnlCenter);
    edMShift->setObjectName(QStringLiteral("edMShift"));
    edMShift->setMaximumWidth(40);
    spnMShiftDown = spin("spnMShiftDown", Qt::DownArrow);
    spnMShiftUp = spin("spnMShiftUp", Qt::UpArrow);
    spnMShiftDown->setVisible(false);
    spnMShiftUp->setVisible(false);
    auto* averaging = new QHBoxLayout;
    averaging->addWidget(new QLabel(QStringLiteral("od "), pnlCenter));
    averaging->addWidget(spnSrOdDown);
    averaging->addWidget(spnSrOdUp);
    averaging->addWidget(srodMiesiac);
    averaging->addWidget(new QLabel(QStringLiteral("do"), pnlCenter));
    averaging->addWidget(lblSrMiesiacDo);
    averaging->addWidget(edMShift);
    averaging->addWidget(spnMShiftDown);
    averaging->addWidget(spnMShiftUp);
    averaging->addWidget(new QLabel(QStringLiteral("m-cy."), pnlCenter));
    averaging->addStretch();
    lblSrednia = row(QStringLiteral("Średnia świadczenia  liczona :"), edMShift, averaging);

    chboxNieplanyPierwszyDzien
        = new QCheckBox(QStringLiteral("Niepłatny pierwszy dzień choroby"), pnlCenter);
    chboxNieplanyPierwszyDzien->setObjectName(QStringLiteral("chboxNieplanyPierwszyDzien"));
    grid->addWidget(chboxNieplanyPierwszyDzien, grid->rowCount(), 1);

    speMiesiacRozLicz = new QSpinBox(pnlCenter);
    speMiesiacRozLicz->setObjectName(QStringLiteral("speMiesiacRozLicz"));
    speMiesiacRozLicz->setRange(1, 12);
    speRokRozliczenia = new QSpinBox(pnlCenter);
    speRokRozliczenia->setObjectName(QStringLiteral("speRokRozliczenia"));
    speRokRozliczenia->setRange(1900, 2999);
    auto* settlement = new QHBoxLayout;
    settlement->addWidget(speMiesiacRozLicz);
    settlement->addWidget(speRokRozliczenia);
    settlement->addStretch();
    lblRozliczenie
        = row(QStringLiteral("Miesiąc rok rozliczenia :"), speMiesiacRozLicz, settlement);
    // Hidden until ShowSettlementPeriod is called. The handler of the two spin boxes also relies
    // on this, as it ignores changes while they are not visible.
    for (QWidget* w : {static_cast<QWidget*>(lblRozliczenie),
             static_cast<QWidget*>(speMiesiacRozLicz), static_cast<QWidget*>(speRokRozliczenia)})
        w->setVisible(false);

    // Captions dimmed together with their controls: the first group while only the settlement
    // month is edited, the second for category 21.
    settlementLocked_ = {lblTyp, lblKodRSA, lblKodChor, lblOpis, lblSrednia};
    category21Locked_ = {lblKodRSA, lblKodChor, lblSrednia, lblDataDostZw};
    resize(620, 420);

    // The click handlers decide on closing, so a refused record keeps the dialog open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditNieobecnosc::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditNieobecnosc::btnAnulujClick);
    ui::connectGuarded(
        dbdOddnia, &ui::DateEdit::dateCommitted, this, [this] { DateExit(dbdOddnia); });
    ui::connectGuarded(
        dbdDodnia, &ui::DateEdit::dateCommitted, this, [this] { DateExit(dbdDodnia); });
    ui::on(DBLookupComboBox4, &QComboBox::activated, this, &TfrmEditNieobecnosc::ReasonCloseUp);
    ui::on(chboxNieplanyPierwszyDzien, &QCheckBox::clicked, this,
        &TfrmEditNieobecnosc::chboxNieplanyPierwszyDzienClick);
    ui::connectGuarded(spnSrOdDown, &QToolButton::clicked, this, [this] { SrOdSpin(-1); });
    ui::connectGuarded(spnSrOdUp, &QToolButton::clicked, this, [this] { SrOdSpin(1); });
    ui::connectGuarded(spnMShiftDown, &QToolButton::clicked, this, [this] { MShiftSpin(-1); });
    ui::connectGuarded(spnMShiftUp, &QToolButton::clicked, this, [this] { MShiftSpin(1); });
    ui::on(edMShift, &QLineEdit::editingFinished, this, &TfrmEditNieobecnosc::edMShiftExit);
    auto settle = [this](const char* field, int value) {
        if (!speMiesiacRozLicz->isVisible())
            return;
        db::Dataset& data = Record();
        db::Field& f = data.fieldByName(QLatin1String(field));
        // An equal value is skipped so that the record does not enter the edit state, and get
        // posted, without a real change.
        if (!f.isNull() && f.asInteger() == value)
            return;
        editRecord();
        f.setAsInteger(value);
    };
    ui::connectGuarded(speMiesiacRozLicz, &QSpinBox::valueChanged, this,
        [settle](int value) { settle("MiesiacRozLicz", value); });
    ui::connectGuarded(speRokRozliczenia, &QSpinBox::valueChanged, this,
        [settle](int value) { settle("RokRozliczenia", value); });
    // The base form's own preparation runs first, then this form's, which may switch the dataset.
    onShow = [this] {
        TfrmEditSzablon::FormShow();
        FormShow();
    };
}

TfrmEditNieobecnosc::~TfrmEditNieobecnosc() = default;

// Read it afresh in each method instead of keeping the reference, since FormShow may put another
// dataset behind the source.
db::Dataset& TfrmEditNieobecnosc::Record() const
{
    return *dsrEditNieobecnosci->dataset();
}

// Acts from the browse state alone, so a row being inserted is not disturbed.
void TfrmEditNieobecnosc::editRecord()
{
    db::Dataset& data = Record();
    if (data.state() == db::DatasetState::Browse)
        data.edit();
}

TEditFormState TfrmEditNieobecnosc::PrepareAppend()
{
    return TfrmEditSzablon::PrepareAppend();
}

// The dates of a stored part are fixed. The disabled first date also tells DateExit to leave
// `DateStart` alone.
TEditFormState TfrmEditNieobecnosc::PrepareEdit()
{
    const TEditFormState state = TfrmEditSzablon::PrepareEdit();
    dbdOddnia->setEnabled(false);
    dbdDodnia->setEnabled(false);
    return state;
}

// A table that is already open is kept together with its current row.
void TfrmEditNieobecnosc::OpenAbsenceTable()
{
    if (!tblNieobecnosci_ed.isActive())
        ReopenOnFolder(tblNieobecnosci_ed, FirmDbPath);
}

// Must run while the table still stands on the group's last part, before the new row is appended.
// The values are taken over into the template, and the new part begins the day after the last one
// ends: 31 March leads to 1 April. The first day and the reason are locked because they follow
// from the group.
void TfrmEditNieobecnosc::PrepareContinuation()
{
    dbdOddnia->setEnabled(false);
    DBLookupComboBox4->setEnabled(false);
    dbdDodnia->setEnabled(true);
    db::Dataset& last = tblNieobecnosci_ed;
    auto value
        = [&last](const char* name) { return last.fieldByName(QLatin1String(name)).value(); };
    ContinuationTemplate = Continuation{value("IDPracownika"), value("TypDnia"), value("TypNb"),
        value("OpisWyjatku"), value("KodRSA"), value("GrupaWyjatku"), value("DateStart"),
        dateOf(last.fieldByName(fTimeOut)).addDays(1)};
}

// Fills the newly appended row from the template, so PrepareContinuation has to come first and the
// row must be in an editing state.
void TfrmEditNieobecnosc::ApplyContinuation()
{
    db::Dataset& part = tblNieobecnosci_ed;
    const Continuation& t = ContinuationTemplate;
    part.fieldByName(fTimeIn).setAsDate(t.start);
    // The options are not taken over from the previous part; the new one starts with all flags
    // off.
    part.fieldByName(fOpcje).setAsString(fullOptions(QString()));
    part.fieldByName(QStringLiteral("IDPracownika")).setValue(t.employee);
    part.fieldByName(QStringLiteral("TypDnia")).setValue(t.typDnia);
    part.fieldByName(QStringLiteral("TypNb")).setValue(t.typNb);
    part.fieldByName(QStringLiteral("OpisWyjatku")).setValue(t.opis);
    part.fieldByName(QStringLiteral("GrupaWyjatku")).setValue(t.group);
    if (!t.kodRsa.isNull())
        part.fieldByName(QStringLiteral("KodRSA")).setValue(t.kodRsa);
    // The settlement month proposed is that of the part's own first day.
    if (t.start.isValid()) {
        part.fieldByName(QStringLiteral("MiesiacRozLicz")).setAsInteger(t.start.month());
        part.fieldByName(QStringLiteral("RokRozliczenia")).setAsInteger(t.start.year());
    }
    part.fieldByName(QStringLiteral("DateStart")).setValue(t.dateStart);
    // Last, since it reads the first day, the employee and the category just written. The previous
    // part ends the day before, so its averaging period can be found and carried on.
    proposeAveraging();
}

void TfrmEditNieobecnosc::LockForSettlementEdit()
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             DBLookupComboBox4, dbeKodRSA, dbeKodChor, dbeOpis, spnSrOdDown, spnSrOdUp})
        w->setEnabled(false);
    for (QLabel* label : settlementLocked_)
        setDimmed(label, true);
    ShowSettlementPeriod();
}

// Besides showing the controls, this makes the settle handler take their changes into account.
void TfrmEditNieobecnosc::ShowSettlementPeriod()
{
    for (QWidget* w :
        std::initializer_list<QWidget*>{lblRozliczenie, speMiesiacRozLicz, speRokRozliczenia})
        w->setVisible(true);
    db::Dataset& data = Record();
    if (!data.isActive())
        return;
    // Filling the boxes would otherwise count as a change by the user and put the record into the
    // edit state.
    const QSignalBlocker month(speMiesiacRozLicz);
    const QSignalBlocker year(speRokRozliczenia);
    speMiesiacRozLicz->setValue(data.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger());
    speRokRozliczenia->setValue(data.fieldByName(QStringLiteral("RokRozliczenia")).asInteger());
}

// Gives an empty Month while the table is closed or the start is not set; callers test it with
// isValid().
absencerules::Month TfrmEditNieobecnosc::averagingStart() const
{
    db::Dataset& data = Record();
    if (!data.isActive() || data.fieldByName(fSrOdMiesiac).isNull())
        return {};
    return Month{
        data.fieldByName(fSrOdMiesiac).asInteger(), data.fieldByName(fSrOdRok).asInteger()};
}

// An invalid start is ignored, so month and year are written as a pair and an existing start is
// not wiped out.
void TfrmEditNieobecnosc::writeAveragingStart(const absencerules::Month& start)
{
    if (!start.isValid())
        return;
    editRecord();
    db::Dataset& data = Record();
    data.fieldByName(fSrOdMiesiac).setAsInteger(start.month);
    data.fieldByName(fSrOdRok).setAsInteger(start.year);
}

// Settles the period length once, while it is still -1. When appending it waits until a row is
// being inserted, because in the browse state the current row belongs to another absence.
void TfrmEditNieobecnosc::ensureAveragingMonths()
{
    db::Dataset& data = Record();
    if (AveragingMonths != -1 || !data.isActive()
        || (FormState != efsEdit && data.state() == db::DatasetState::Browse))
        return;
    const db::Field& stored = data.fieldByName(QStringLiteral("SrLiczbaMiesiecy"));
    // The stored count is used for an existing part only; a new one gets the length that follows
    // from its first day.
    const int months
        = averagingMonths(dateOf(data.fieldByName(fTimeIn)), CurrentFirmOptions.rdbSredniaZ6Mth(),
            FormState == efsEdit && !stored.isNull() ? stored.asInteger() : 0);
    if (months > 0)
        SetAveragingMonths(months);
}

// Prefers the period of the part that ended the day before; otherwise the period runs up to the
// month before the absence. Either way a start already in the record is overwritten.
void TfrmEditNieobecnosc::proposeAveraging()
{
    db::Dataset& data = Record();
    const QDate timeIn = dateOf(data.fieldByName(fTimeIn));
    if (!timeIn.isValid())
        return;
    const std::optional<AveragingPeriod> adjoining = AbsenceLookup
        ? adjoiningPeriod(*AbsenceLookup,
            data.fieldByName(QStringLiteral("IDPracownika")).asInteger(), timeIn,
            data.fieldByName(QStringLiteral("TypDnia")).asInteger(),
            CurrentFirmOptions.rdbSredniaZ6Mth())
        : std::nullopt;
    if (adjoining) {
        // The length goes first, because setting it may shift the old start; the adjoining part's
        // start then replaces that.
        SetAveragingMonths(adjoining->months);
        writeAveragingStart(adjoining->start);
    } else {
        ensureAveragingMonths();
        if (AveragingMonths > 0)
            writeAveragingStart(periodStartFor(timeIn, AveragingMonths));
    }
    showAveraging();
}

// Changes the length while holding the last month, so the start moves. January 2005 with 12 months
// cut to 6 moves by 12 - 6 = 6 to July, and both periods end in December 2005. Zero and negative
// lengths are ignored.
void TfrmEditNieobecnosc::SetAveragingMonths(int months)
{
    if (months > 0 && months != AveragingMonths) {
        const Month start = averagingStart();
        // Needs the old length, so it stands before the assignment. When the length is set for the
        // first time, the stored start is not shifted.
        if (AveragingMonths > 0 && start.isValid())
            writeAveragingStart(start.moved(AveragingMonths - months));
        AveragingMonths = months;
        edMShift->setText(QString::number(months));
    }
    showAveraging();
}

void TfrmEditNieobecnosc::showAveraging()
{
    const db::Dataset& data = Record();
    const bool started = data.isActive() && !data.fieldByName(fTimeIn).isNull();
    const Month start = averagingStart();
    srodMiesiac->setText(started ? monthText(start) : QString());
    // The last month is included in the period, hence the minus one: a start in January with 12
    // months shows December.
    lblSrMiesiacDo->setText(start.isValid() && AveragingMonths > 0
            ? monthText(start.moved(AveragingMonths - 1))
            : QString());
}

void TfrmEditNieobecnosc::FormShow()
{
    if (DM1)
        DM1->tblNieobecnosci->setIndexName(QStringLiteral("idxSortOrder"));
    // Comes before the steps below that read the record, which would otherwise take their values
    // from the table.
    if (UseMemoryCopy)
        dsrEditNieobecnosci->setDataset(&mmdNieonecnosci_ed);
    if (AveragingMonths == -1)
        ensureAveragingMonths();
    else
        SetAveragingMonths(AveragingMonths);
    spnMShiftDown->setEnabled(spnSrOdUp->isEnabled());
    spnMShiftUp->setEnabled(spnSrOdUp->isEnabled());
    db::Dataset& data = Record();
    // From here on the option flags are changed in this copy, and the record receives them on OK.
    WorkOptions = data.isActive() ? data.fieldByName(fOpcje).asString() : QString();
    refreshFirstDay();
    // Connected in edit mode alone, so the notice about the other parts does not appear while a
    // new absence is entered.
    if (FormState == efsEdit)
        ui::on(DBedDataDostZw, &ui::DateEdit::dateCommitted, this,
            &TfrmEditNieobecnosc::DataDostZwChange);
}

// Passes whether the reason can be chosen, so the box is locked too for a continuation or a
// settlement edit.
void TfrmEditNieobecnosc::refreshFirstDay()
{
    db::Dataset& data = Record();
    if (!data.isActive())
        return;
    const FirstDayBox box = absencerules::refreshFirstDay(WorkOptions,
        dateOf(data.fieldByName(fTimeIn)), dateOf(data.fieldByName(fTimeOut)),
        data.fieldByName(QStringLiteral("TypDnia")).asInteger(), DBLookupComboBox4->isEnabled());
    chboxNieplanyPierwszyDzien->setVisible(box.visible);
    chboxNieplanyPierwszyDzien->setEnabled(box.enabled);
    // setChecked does not emit clicked, so this does not count as a choice by the user.
    chboxNieplanyPierwszyDzien->setChecked(box.checked);
}

// Runs when either date is committed. The steps depend on their order: a mistyped year ends it
// before anything is proposed from the date, and the first-day box is refreshed last from the
// final dates.
void TfrmEditNieobecnosc::DateExit(QWidget* sender)
{
    db::Dataset& data = Record();
    const QDate timeIn = dateOf(data.fieldByName(fTimeIn));
    const QDate timeOut = dateOf(data.fieldByName(fTimeOut));
    if (FormState == efsAppend) {
        if (auto* field = qobject_cast<ui::DateEdit*>(sender)) {
            const QDate typed = field->date();
            if (typed.isValid() && typed.year() < 1980) {
                ShowInformation(QStringLiteral("Nieprawidłowa data [rok = %1]").arg(typed.year()));
                field->editor()->setFocus();
                return;
            }
        }
        // This is a notice and does not stop the user: 1 January to 31 December 2005 is 365 days
        // and passes silently, one day more brings the message.
        if (timeIn.isValid() && timeOut.isValid() && partDays(timeIn, timeOut) > 365)
            ShowInformation(QStringLiteral("Wybrany zakres dat jest większy niż 365 dni"));
        // The averaging period depends on the first day, so it is proposed again after a change of
        // either date.
        if (timeIn.isValid())
            proposeAveraging();
    }
    // A continuation part keeps the first day of the whole illness, which
    // ties it to the parts entered before it.
    if (dbdOddnia->isEnabled() && dateOf(data.fieldByName(QStringLiteral("DateStart"))) != timeIn) {
        editRecord();
        data.fieldByName(QStringLiteral("DateStart")).setValue(data.fieldByName(fTimeIn).value());
    }
    if (!dbdDodnia->editor()->hasFocus() && !dbdOddnia->isEnabled())
        ShowInformation(QStringLiteral("Uwaga.\r\nPrzy dodawaniu nowej nieobecności cząstkowej, "
                                       "program nie kontroluje limitu dni\r\n"
                                       "wynagrodzenia chorobowego i zasiłku 80% / 100%"));
    refreshFirstDay();
}

// The amounts of a category-21 day are derived from its sickness on OK, so the fields that
// describe a sickness are closed for it and opened again for other categories.
void TfrmEditNieobecnosc::enableForCategory()
{
    const bool other = Record().fieldByName(QStringLiteral("TypDnia")).asInteger() != 21;
    for (QWidget* w : std::initializer_list<QWidget*>{
             dbeKodRSA, dbeKodChor, spnSrOdDown, spnSrOdUp, DBedDataDostZw})
        w->setEnabled(other);
    for (QLabel* label : category21Locked_)
        setDimmed(label, !other);
}

void TfrmEditNieobecnosc::ReasonCloseUp()
{
    db::Dataset& data = Record();
    if (DM1 && isEditing(data)) {
        db::Dataset& reasons = *DM1->tblNieobecnosci;
        const QVariant code = data.fieldByName(QStringLiteral("TypNb")).value();
        if (!code.isNull() && reasons.locate(QStringLiteral("Typ_Nieobecnosci"), code)) {
            db::Field& category = data.fieldByName(QStringLiteral("TypDnia"));
            // -1 stands for no category yet, so the first choice counts as a change.
            const int before = category.isNull() ? -1 : int(category.asInteger());
            category.setValue(reasons.fieldByName(QStringLiteral("Type")).value());
            data.fieldByName(QStringLiteral("KodRSA"))
                .setValue(reasons.fieldByName(QStringLiteral("KodRSA")).value());
            // The part it may go on from is one of its own kind.
            if (FormState == efsAppend && category.asInteger() != before)
                proposeAveraging();
        }
    }
    // The length rule for the first day applies to certain categories, so a new reason can change
    // both the box and the fields that are open.
    refreshFirstDay();
    enableForCategory();
}

// Reads the copy in memory when it is open, as it stands for the whole group, and otherwise the
// table. Without a first day of the illness there is nothing to announce.
void TfrmEditNieobecnosc::DataDostZwChange()
{
    db::Dataset& data = mmdNieonecnosci_ed.isActive()
        ? static_cast<db::Dataset&>(mmdNieonecnosci_ed)
        : tblNieobecnosci_ed;
    const QDate start
        = data.isActive() ? dateOf(data.fieldByName(QStringLiteral("DateStart"))) : QDate();
    if (!start.isValid())
        return;
    ShowInformation(QStringLiteral("Ta nieobecność rozpoczęła się [")
        + start.toString(QStringLiteral("dd-MM-yyyy"))
        + QStringLiteral("] i została podzielona\r\n")
        + QStringLiteral("na różnego typu nieobecności. Data dostarczenia zwolnienia\r\n")
        + QStringLiteral("zostanie zmieniona dla każdego typu."));
}

void TfrmEditNieobecnosc::chboxNieplanyPierwszyDzienClick()
{
    // The flag changes in WorkOptions, not in the record, so the record has to enter the edit
    // state here or OK would not store it.
    editRecord();
    if (option(WorkOptions, optNoFirstDayRule)) {
        chboxNieplanyPierwszyDzien->setEnabled(false);
        return;
    }
    clickFirstDay(WorkOptions, chboxNieplanyPierwszyDzien->isChecked());
}

// Moves the whole period and keeps its length, so the last month shown moves along with the first.
void TfrmEditNieobecnosc::SrOdSpin(int step)
{
    db::Dataset& data = Record();
    if (!data.isActive() || data.fieldByName(fTimeIn).isNull())
        return;
    const Month start = averagingStart();
    if (!start.isValid())
        return;
    writeAveragingStart(start.moved(step));
    showAveraging();
}

// Stepping below one month has no effect, because SetAveragingMonths ignores zero.
void TfrmEditNieobecnosc::MShiftSpin(int step)
{
    SetAveragingMonths(AveragingMonths + step);
}

void TfrmEditNieobecnosc::edMShiftExit()
{
    bool ok = false;
    const int months = edMShift->text().trimmed().toInt(&ok);
    if (ok)
        SetAveragingMonths(months);
    // Shows the length in force again, so text that is no number, or a length that was ignored,
    // disappears.
    edMShift->setText(AveragingMonths > 0 ? QString::number(AveragingMonths) : QString());
}

void TfrmEditNieobecnosc::btnOKClick()
{
    // Taking the focus from the field being typed lets its exit handler run before the record is
    // checked.
    btnOK->setFocus();
    setModalResult(ui::ModalResult::None);
    db::Dataset& data = Record();
    if (const auto refusal = okRefusal(dateOf(data.fieldByName(fTimeIn)),
            dateOf(data.fieldByName(fTimeOut)), averagingStart(), AveragingMonths))
        RaiseError(*refusal);
    const db::Field& stored = data.fieldByName(QStringLiteral("SrLiczbaMiesiecy"));
    // A changed length alone is reason enough to save. A record still in the browse state after
    // this has no change to post, and the dialog closes straight away.
    if (AveragingMonths > 0 && (stored.isNull() || stored.asInteger() != AveragingMonths))
        editRecord();
    if (isEditing(data)) {
        if (AbsenceLookup) {
            // Has to come before post(), as it fills the amounts of the pending part. On a refusal
            // the dialog stays open with the record still being edited.
            const auto refusal = applyCategory21(
                data, *AbsenceLookup, CurrentFirmOptions, data.state() == db::DatasetState::Insert);
            if (refusal) {
                ShowError(*refusal);
                return;
            }
        }
        if (AveragingMonths > 0)
            data.fieldByName(QStringLiteral("SrLiczbaMiesiecy")).setAsInteger(AveragingMonths);
        // Each saved change marks the part for calculation, together with the first-day flags
        // gathered in WorkOptions.
        setOption(WorkOptions, optToCalculate, true);
        data.fieldByName(fOpcje).setAsString(WorkOptions);
        data.post();
    }
    setModalResult(ui::ModalResult::Yes);
}

// Drops the pending changes before closing; a closed table has none to drop.
void TfrmEditNieobecnosc::btnAnulujClick()
{
    db::Dataset& data = Record();
    if (data.isActive())
        data.cancel();
    setModalResult(ui::ModalResult::Cancel);
}
