// Developer tool: prints the figures of one working-time record or leave card.
//   ewidencja CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd). One employee is made on a temporary installation (removed at
// exit) with the calendar of the year `rok`: the hours of `godziny` (default
// 08:00-16:00) Monday to Friday, other days and the `wolne.N=date` days off;
// his employment `od`..`do`, absences `nieobecnosc.N=from,to,code`, leave
// entitlements `urlop.N=Typ,Miesiac,H_Ilosc_Naleznego,H_Wykorzystany,
// H_Zalegly` and overtime `nadgodziny.M=h50,h100` on the payroll row of month
// M. `raport` chooses the record the shell prints for the employee:
//   miesieczna  the month `miesiac`: Dzien.D=mark;hours;code (mark "X" worked,
//               "-" scheduled but not worked), NormDni, NormGodz, PracDni,
//               PracGodz, and Kolumna.X=working days/calendar days per
//               absence column;
//   roczna      M.Field per printed field of each month and Razem.Field;
//   urlopowa    every field of the card's record, amounts in hours.
// Exit 0 after printing, 2 with a message for a bad case, 1 for any other
// failure.
#include "reports/worktime/ewidencja.h"
#include "common/globvar.h"
#include "platform/db/field.h"
#include "reports/cards/repurlopy.h"
#include "reports/worktime/repewmi.h"
#include "reports/worktime/repewro.h"
#include "tests/fixture/billfixture.h"
#include "tests/fixture/casefile.h"

#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include <cstdio>

namespace {

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

const QHash<QString, QString>& defaults()
{
    // The numbered keys are absent here because their count is open; main() admits them by a
    // pattern instead. Without "od" or "do" the matching employment date is not written at all.
    static const QHash<QString, QString> keys{{QStringLiteral("raport"), {}},
        {QStringLiteral("rok"), {}}, {QStringLiteral("miesiac"), {}}, {QStringLiteral("od"), {}},
        {QStringLiteral("do"), {}}, {QStringLiteral("godziny"), QStringLiteral("08:00-16:00")}};
    return keys;
}

// The values of a numbered key, split at commas, `count` of them.
QStringList parts(const QString& key, const QString& value, int count)
{
    // Empty pieces are kept and counted: "a,,b" has three parts, passes for a count of 3, and is
    // then refused when the empty part is converted. A missing or extra comma is refused here.
    const QStringList list = value.split(QLatin1Char(','));
    if (list.size() != count)
        throw test::BadCase{
            QStringLiteral("%1: oczekiwano %2 wartości, jest '%3'").arg(key).arg(count).arg(value)};
    return list;
}

QDate dateOf(const QString& key, const QString& text)
{
    // Blanks around the date are allowed, so a space after a comma does no harm. A day that does
    // not exist, such as 2023-02-29, is invalid and ends in BadCase with the key's name.
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        throw test::BadCase{QStringLiteral("%1: zła data '%2'").arg(key, text)};
    return date;
}

int numberOf(const QString& key, const QString& text, int min, int max)
{
    // Both bounds are included. The whole text must be an integer: "8.5" or an empty part fails
    // the conversion and is reported like a number out of range.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max)
        throw test::BadCase{QStringLiteral("%1: zła liczba '%2'").arg(key, text)};
    return value;
}

double hoursOf(const QString& key, const QString& text)
{
    // Fractions are written with a decimal point, as in "7.5"; a decimal comma would already have
    // been split by parts().
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < 0)
        throw test::BadCase{QStringLiteral("%1: zła liczba godzin '%2'").arg(key, text)};
    return value;
}

QString hoursText(double value)
{
    return test::floatText(value);
}

// Writes the employee, his calendar and the numbered entries into a temporary firm, sets the
// global person and period, and then lets the chosen report build its record from those tables.
// The rows are read by the reports through the globals, not handed over, so all inserts come
// before the first report object.
int run(const test::CaseFile& c)
{
    const QString kind = c.choice("raport",
        {QStringLiteral("miesieczna"), QStringLiteral("roczna"), QStringLiteral("urlopowa")});
    const int year = c.integer("rok", 1999, 2100);
    const int month = c.integer("miesiac", 1, 12);
    // Anything but two parts leaves both times invalid, so the one check below covers a wrong
    // shape and a wrong time alike. The end must be later than the start on the same day:
    // 22:00-06:00 is refused.
    const QStringList hours = c.text("godziny").split(QLatin1Char('-'));
    const QTime start = hours.size() == 2
        ? QTime::fromString(hours[0].trimmed(), QStringLiteral("HH:mm"))
        : QTime();
    const QTime end = hours.size() == 2
        ? QTime::fromString(hours[1].trimmed(), QStringLiteral("HH:mm"))
        : QTime();
    if (!start.isValid() || !end.isValid() || end <= start)
        throw test::BadCase{
            QStringLiteral("godziny: oczekiwano HH:MM-HH:MM, jest '%1'").arg(c.text("godziny"))};

    test::BillFirm firm(year, month);
    QVariantMap person{{QStringLiteral("Nazwisko"), QStringLiteral("Pracownik")},
        {QStringLiteral("ImiePierwsze"), QStringLiteral("Jan")}, {QStringLiteral("Dzial"), 1},
        {QStringLiteral("Numer"), 0}, {QStringLiteral("Firma"), 0}};
    if (c.given("od"))
        person.insert(QStringLiteral("DataZatrudnienia"), c.date("od"));
    if (c.given("do"))
        person.insert(QStringLiteral("DataZwolnienia"), c.date("do"));
    // This id ties the calendar, absence, leave and payroll rows below to the employee, so he must
    // be inserted first.
    const int id = int(firm.insert(firm.firm(), QStringLiteral("f0003Y&D"), person));

    QSet<QDate> daysOff;
    QList<std::pair<QString, QString>> absences, leave, overtime;
    // Sorts the numbered keys by prefix. The last branch has no test of its own and takes what is
    // left as overtime, so a new prefix in main()'s pattern needs its own branch before it. The
    // days off are a set, so a date given twice counts once.
    for (const auto& [key, value] : c.entries()) {
        if (key.startsWith(QLatin1String("wolne.")))
            daysOff.insert(dateOf(key, value));
        else if (key.startsWith(QLatin1String("nieobecnosc.")))
            absences.append({key, value});
        else if (key.startsWith(QLatin1String("urlop.")))
            leave.append({key, value});
        else
            overtime.append({key, value});
    }
    // Each day of the year gets a row, 366 in a leap year; the loop stops when adding a day
    // changes the year. With wolne.1=2024-05-01 that Wednesday is stored from 00:00 to 23:59 with
    // TypDnia 1, while 2 May gets the working hours and TypDnia 0. A day off in another year has
    // no effect.
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        const bool working = d.dayOfWeek() <= 5 && !daysOff.contains(d);
        firm.insert(firm.firm(), QStringLiteral("f0007Y&D"),
            {{QStringLiteral("IDPracownika"), id},
                {QStringLiteral("TimeIn"), QDateTime(d, working ? start : QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(d, working ? end : QTime(23, 59))},
                {QStringLiteral("TypDnia"), working ? 0 : 1}});
    }
    // One absence is one row however many days it covers, from the start hour of its first day to
    // the end hour of its last. With the default hours, 2024-05-06,2024-05-10,3 is stored as 6 May
    // 08:00 to 10 May 16:00 with TypDnia 3. Equal dates make a one-day absence; a reversed range
    // is refused.
    for (const auto& [key, value] : absences) {
        const QStringList p = parts(key, value, 3);
        const QDate from = dateOf(key, p[0]);
        const QDate to = dateOf(key, p[1]);
        if (to < from)
            throw test::BadCase{QStringLiteral("%1: koniec przed początkiem").arg(key)};
        firm.insert(firm.firm(), QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), id},
                {QStringLiteral("TimeIn"), QDateTime(from, start)},
                {QStringLiteral("TimeOut"), QDateTime(to, end)},
                {QStringLiteral("TypDnia"), numberOf(key, p[2], 1, 99)}});
    }
    // The number after "urlop." only tells the entries apart: the month is the second value, and 0
    // is accepted for it. The year is always that of the case, and the three amounts are whole
    // numbers that may be negative.
    for (const auto& [key, value] : leave) {
        const QStringList p = parts(key, value, 5);
        firm.insert(firm.firm(), QStringLiteral("f0018Y&D"),
            {{QStringLiteral("ID_Pracownika"), id}, {QStringLiteral("Rok"), year},
                {QStringLiteral("Typ"), numberOf(key, p[0], 0, 9)},
                {QStringLiteral("Miesiac"), numberOf(key, p[1], 0, 12)},
                {QStringLiteral("H_Ilosc_Naleznego"), numberOf(key, p[2], -100000, 100000)},
                {QStringLiteral("H_Wykorzystany"), numberOf(key, p[3], -100000, 100000)},
                {QStringLiteral("H_Zalegly"), numberOf(key, p[4], -100000, 100000)}});
    }
    // Here the number in the key carries meaning: "nadgodziny.3" puts the hours on the payroll row
    // of March. The pattern in main() lets more digits through, so a key such as "nadgodziny.13"
    // is refused by the range check.
    for (const auto& [key, value] : overtime) {
        const QStringList p = parts(key, value, 2);
        firm.addPayrollRow(id, year, numberOf(key, key.section(QLatin1Char('.'), 1), 1, 12),
            {{QStringLiteral("Nadliczbowe50Ilosc"), hoursOf(key, p[0])},
                {QStringLiteral("Nadliczbowe100Ilosc"), hoursOf(key, p[1])}});
    }

    // The report objects below take no arguments; the person and the period reach them through
    // these globals, which must be set before the first one is made.
    Key_Person = id;
    A_Rok = year;
    A_Miesiac = month;
    if (kind == QLatin1String("miesieczna")) {
        TfrmRepEwidMiesie record;
        record.FormActivate();
        const ewidencja::MonthRecord& r = record.record();
        // A worked day gets "X" even if it was not scheduled, "-" needs scheduled hours without
        // work, and otherwise the mark is empty while the separators remain. Each arg() call fills
        // the lowest place markers still open, so the calls must stay in the order of the line's
        // parts.
        for (const ewidencja::MonthDay& day : r.days) {
            const QString mark = day.worked ? QStringLiteral("X")
                : day.scheduled != 0        ? QStringLiteral("-")
                                            : QString();
            print(QStringLiteral("Dzien.%1=%2;%3;%4")
                      .arg(day.day)
                      .arg(mark, hoursText(day.hours))
                      .arg(day.code));
        }
        print(QStringLiteral("NormDni=%1").arg(r.normDays));
        print(QStringLiteral("NormGodz=") + hoursText(r.normHours));
        print(QStringLiteral("PracDni=%1").arg(r.workedDays));
        print(QStringLiteral("PracGodz=") + hoursText(r.workedHours));
        // The same column definition is counted twice, over the working days and over the calendar
        // days, which gives the two figures around the slash.
        for (const ewidencja::AbsenceColumn& column : ewidencja::Columns())
            print(QStringLiteral("Kolumna.%1=%2/%3")
                      .arg(column.name)
                      .arg(ewidencja::ColumnCount(column, r.workingDays))
                      .arg(ewidencja::ColumnCount(column, r.calendarDays)));
    } else if (kind == QLatin1String("roczna")) {
        // PreparePracownik() comes before the loop that walks mmtRok. The month number is read
        // from the row and not counted by the loop, and the totals are asked of the record by
        // field name instead of being summed here.
        TfrmRepEwidRoczna record;
        record.PreparePracownik();
        for (record.mmtRok.first(); !record.mmtRok.eof(); record.mmtRok.next()) {
            const qint64 m = record.mmtRok.fieldByName(QStringLiteral("Miesiac")).asInteger();
            for (const QString& field : TfrmRepEwidRoczna::Fields())
                print(QStringLiteral("%1.%2=").arg(m).arg(field)
                    + test::fieldText(record.mmtRok.fieldByName(field)));
        }
        for (const QString& field : TfrmRepEwidRoczna::Fields())
            print(QStringLiteral("Razem.%1=").arg(field) + record.totalText(field));
    } else {
        // Failures are printed as "blad=" lines ahead of the card's fields and do not change the
        // exit code. Only the first row of mmtPerson is printed, with its columns in their own
        // order.
        TfrmRepUrlopy card;
        card.FormActivate();
        for (const QString& failure : card.Failures())
            print(QStringLiteral("blad=") + failure);
        card.mmtPerson.first();
        for (int i = 0; i < card.mmtPerson.fieldCount(); ++i) {
            const db::Field& field = card.mmtPerson.field(i);
            print(field.name() + QLatin1Char('=') + test::fieldText(field));
        }
    }
    return 0;
}

} // namespace

// The pattern admits the four numbered kinds of key, each with a dot and digits after it. It and
// the branches in run() that sort these keys must be changed together.
int main(int argc, char** argv)
{
    return test::RunCaseDriver(argc, argv, "ewidencja", [](const QString& path) {
        return run(test::CaseFile(path, defaults(),
            {QStringLiteral("raport"), QStringLiteral("rok"), QStringLiteral("miesiac")},
            QRegularExpression(QStringLiteral("(wolne|nieobecnosc|urlop|nadgodziny)\\.\\d+"))));
    });
}
