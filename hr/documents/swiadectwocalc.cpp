/*
 * Turns an employee's absences and calendar days into the Polish texts and counts of a work
 * certificate. The Read functions fetch rows through selectRows, or one value through scalar, and
 * the computing functions then work on plain lists without touching the database.
 * ComputeCertificateFigures ties the calculations together: leave and sickness are taken for the
 * ending year, the three family leaves over the whole list passed in. No state is kept between
 * calls, so the caller reads first and hands the results on.
 */
#include "hr/documents/swiadectwocalc.h"

#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"

#include <algorithm>

namespace {

// "dni" is passed for both plural forms because Polish uses it for 2 to 4 as well as for 5 and
// more.
QString dayWord(int days)
{
    return sys::pluralForm(
        days, QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni"));
}

// As after "za": "godzinę", "godziny", "godzin".
QString hourWord(int hours)
{
    return sys::pluralForm(
        hours, QStringLiteral("godzinę"), QStringLiteral("godziny"), QStringLiteral("godzin"));
}

bool inCategories(int category, std::initializer_list<int> categories)
{
    return std::find(categories.begin(), categories.end(), category) != categories.end();
}

// An absence from December 2023 to January 2024 touches both years. The comparison is by year
// alone, so it also accepts an absence that spans the whole year.
bool touchesYear(const CertificateAbsence& absence, int year)
{
    return absence.timeIn.date().year() <= year && year <= absence.timeOut.date().year();
}

// Hours and minutes of the working days in the absences of one category.
struct HoursMinutes {
    int hours = 0;
    int minutes = 0;
};

// Hours and minutes are subtracted separately, so a day's minutes may be negative: 7:30 to 15:15
// adds 8 hours and -15 minutes, 7:15 to 15:30 adds 8 hours and 15 minutes, and together they make
// 16 hours. The two fields therefore mean something only as a sum, and the caller carries the
// minutes over. A calendar day covered by two absences of the category is added twice.
HoursMinutes workedInLeave(const QList<CertificateAbsence>& absences,
    const QList<CertificateCalendarDay>& calendar, int year, int category)
{
    HoursMinutes sum;
    for (const CertificateAbsence& absence : absences) {
        if (absence.category != category || !touchesYear(absence, year))
            continue;
        const QDate first = absence.timeIn.date();
        const QDate last = absence.timeOut.date();
        for (const CertificateCalendarDay& day : calendar) {
            const QDate date = day.timeIn.date();
            // Both boundary days of the absence count. Comparing dates rather than times keeps a
            // first day whose shift starts before the absence's own start time.
            if (date < first || date > last || day.typDnia != 0 || day.timeOut <= day.timeIn)
                continue;
            sum.hours += day.timeOut.time().hour() - day.timeIn.time().hour();
            sum.minutes += day.timeOut.time().minute() - day.timeIn.time().minute();
        }
    }
    return sum;
}

// Runs a query with bound parameters and copies its rows out, so the result outlives the local
// dataset. Values stand in the order of `fields`, not of the SELECT list, and the callers index
// them by that position; a change to `fields` must be matched in their row[n] reads.
QList<QVariantList> selectRows(db::Session& session, const QString& folder, const QStringList& sql,
    const QVariantMap& params, const QStringList& fields)
{
    db::QueryDataset query;
    query.setSession(&session);
    query.setFolder(folder);
    query.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.paramByName(it.key()).value = it.value();
    query.open();
    // The fields are looked up once, after the query is open; the same pointers then give the
    // value of whichever row the loop has reached.
    std::vector<db::Field*> columns;
    for (const QString& name : fields)
        columns.push_back(&query.fieldByName(name));
    QList<QVariantList> rows;
    for (query.first(); !query.eof(); query.next()) {
        QVariantList row;
        for (db::Field* column : columns)
            row << column->value();
        rows << row;
    }
    return rows;
}

} // namespace

QString LeaveHoursText(int hours)
{
    const int days = hours / 8;
    const int rest = hours % 8;
    QString text = QStringLiteral("%1 %2").arg(days).arg(dayWord(days));
    if (rest != 0)
        text += QStringLiteral(", %1 %2").arg(rest).arg(hourWord(rest));
    return text;
}

QString LeaveEquivalentSentence(int hours)
{
    const int days = hours / 8;
    const int rest = hours % 8;
    return QStringLiteral(", ponadto za %1 %2 i %3 %4 wypłacono ekwiwalent.")
        .arg(days)
        .arg(dayWord(days))
        .arg(rest)
        .arg(hourWord(rest));
}

// The blank after the weeks is appended even when no days follow, and the one-day branch brings a
// second one. Trimming or joining the parts would change the printed text.
QString WeeksAndDaysText(int days)
{
    const int weeks = days / 7;
    const int rest = days % 7;
    QString text = sys::countOf(weeks, QStringLiteral("tydzień"), QStringLiteral("tygodnie"),
                       QStringLiteral("tygodni"))
        + QLatin1Char(' ');
    if (rest == 1)
        text += QStringLiteral(" 1 dzień");
    else if (rest > 1)
        text += QStringLiteral("%1 dni").arg(rest);
    return text;
}

LeaveHours ComputeLeaveUsed(const QList<CertificateAbsence>& absences,
    const QList<CertificateCalendarDay>& calendar, int year)
{
    // Each category is normalised by itself first, since the on-request hours are also returned
    // alone. With 10 h 40 min of annual leave and 7 h 30 min on request, the minutes make 70, so
    // `used` is 10 + 1 + 7 = 18 and `onRequest` is 7; the remaining minutes are dropped.
    HoursMinutes annual = workedInLeave(absences, calendar, year, 3);
    annual.hours += annual.minutes / 60;
    annual.minutes %= 60;
    HoursMinutes onRequest = workedInLeave(absences, calendar, year, 20);
    onRequest.hours += onRequest.minutes / 60;
    onRequest.minutes %= 60;
    annual.minutes += onRequest.minutes;
    annual.hours += annual.minutes / 60 + onRequest.hours;
    return {annual.hours, onRequest.hours};
}

int CountDaysInYear(
    const QList<CertificateAbsence>& absences, int year, std::initializer_list<int> categories)
{
    const QDate newYear(year, 1, 1);
    int days = 0;
    for (const CertificateAbsence& absence : absences) {
        if (!inCategories(absence.category, categories) || !touchesYear(absence, year))
            continue;
        // The start is moved up to 1 January, so an absence from 28 December to 3 January gives 3
        // days for the new year. The touchesYear test above must come first: an absence that ended
        // in an earlier year would otherwise give a negative count. The 1 added makes both end
        // days count.
        days += int(std::max(absence.timeIn.date(), newYear).daysTo(absence.timeOut.date())) + 1;
    }
    return days;
}

WeeksAndDays CountWeeksAndDays(
    const QList<CertificateAbsence>& absences, std::initializer_list<int> categories)
{
    WeeksAndDays result;
    for (const CertificateAbsence& absence : absences) {
        if (!inCategories(absence.category, categories))
            continue;
        ++result.parts;
        result.days += int(absence.timeIn.date().daysTo(absence.timeOut.date())) + 1;
    }
    // The text is made from the total, not from the separate absences: parts of 7 and 10 days give
    // 17 days, "2 tygodnie 3 dni", with `parts` at 2.
    result.text = WeeksAndDaysText(result.days);
    return result;
}

CertificateFigures ComputeCertificateFigures(const QList<CertificateAbsence>& absences,
    const QList<CertificateCalendarDay>& calendar, int endYear, int equivalentHours)
{
    CertificateFigures figures;
    const LeaveHours leave = ComputeLeaveUsed(absences, calendar, endYear);
    figures.urlopWyp = LeaveHoursText(leave.used);
    figures.urlopWyp167 = LeaveHoursText(leave.onRequest);
    // The sentence starts with its own comma, so it can follow the leave text directly: 20 hours
    // used and 12 paid give "2 dni, 4 godziny, ponadto za 1 dzień i 4 godziny wypłacono
    // ekwiwalent." At 0 hours it is left out, as it would read "za 0 dni i 0 godzin".
    if (equivalentHours != 0)
        figures.urlopWyp += LeaveEquivalentSentence(equivalentHours);
    const int sickDays = CountDaysInYear(absences, endYear, {1, 2, 12});
    figures.dniChorob = QStringLiteral("%1 %2").arg(sickDays).arg(dayWord(sickDays));
    // These lengths have no year filter, so `absences` must reach back over the whole employment
    // and not just its last year.
    figures.ojcowski = CountWeeksAndDays(absences, {37});
    figures.rodzicielski = CountWeeksAndDays(absences, {39, 42, 46});
    figures.wychowawczy = CountWeeksAndDays(absences, {5, 17});
    return figures;
}

// TimeOut carries a time of day, so the upper bound is the day after `to`, exclusive: with `to` at
// 30 June, an absence ending that day at 15:00 is still read. ID settles the order of absences
// that begin at the same moment.
QList<CertificateAbsence> ReadCertificateAbsences(
    db::Session& session, const QString& firmFolder, int personId, QDate from, QDate to)
{
    const QList<QVariantList> rows = selectRows(session, firmFolder,
        {QStringLiteral("SELECT ID, TypDnia, TimeIn, TimeOut, OpisWyjatku FROM \"F0011Y&D\""),
            QStringLiteral("WHERE IDPracownika = :person AND TimeIn >= :first"),
            QStringLiteral("  AND TimeOut < :next"), QStringLiteral("ORDER BY TimeIn, ID")},
        {{QStringLiteral("person"), personId}, {QStringLiteral("first"), from},
            {QStringLiteral("next"), to.addDays(1)}},
        {QStringLiteral("ID"), QStringLiteral("TypDnia"), QStringLiteral("TimeIn"),
            QStringLiteral("TimeOut"), QStringLiteral("OpisWyjatku")});
    QList<CertificateAbsence> absences;
    for (const QVariantList& row : rows)
        absences << CertificateAbsence{row[0].toInt(), row[1].toInt(), row[2].toDateTime(),
            row[3].toDateTime(), row[4].toString()};
    return absences;
}

// Both bounds test TimeIn, so a shift that starts on the last day and ends after midnight is
// included.
QList<CertificateCalendarDay> ReadCertificateCalendar(
    db::Session& session, const QString& firmFolder, int personId, QDate from, QDate to)
{
    const QList<QVariantList> rows = selectRows(session, firmFolder,
        {QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"f0007Y&D\""),
            QStringLiteral("WHERE IDPracownika = :person AND TimeIn >= :first"),
            QStringLiteral("  AND TimeIn < :next"),
            QStringLiteral("ORDER BY IDPracownika, TimeIn")},
        {{QStringLiteral("person"), personId}, {QStringLiteral("first"), from},
            {QStringLiteral("next"), to.addDays(1)}},
        {QStringLiteral("TimeIn"), QStringLiteral("TimeOut"), QStringLiteral("TypDnia")});
    QList<CertificateCalendarDay> days;
    days.reserve(rows.size());
    for (const QVariantList& row : rows)
        days << CertificateCalendarDay{row[0].toDateTime(), row[1].toDateTime(), row[2].toInt()};
    return days;
}

// Where the month has several payroll rows, the lowest Id decides; their hours are not added up.
int ReadEquivalentHours(
    db::Session& session, const QString& firmFolder, int personId, int year, int month)
{
    return session
        .scalar(QStringLiteral("SELECT GodzEkwiwalentu FROM \"f0001Y&D\" WHERE Miesiac = :month "
                               "AND Rok = :year AND Pracownik = :person ORDER BY Id LIMIT 1"),
            {{QStringLiteral("month"), month}, {QStringLiteral("year"), year},
                {QStringLiteral("person"), personId}},
            firmFolder)
        .toInt();
}

QString GetWorkingTimeName(db::Session& session, const QString& dictionaryFolder, int normId)
{
    return session
        .scalar(QStringLiteral("SELECT NAZWAETATU FROM \"d0018Y&D\" WHERE ID = :id"),
            {{QStringLiteral("id"), normId}}, dictionaryFolder)
        .toString();
}

// A reason code found in several rows keeps the point of the row read last, because insert
// replaces the earlier value, and the query sets no order.
QHash<int, QString> ReadCertificatePoints(db::Session& session, const QString& dictionaryFolder)
{
    const QList<QVariantList> rows = selectRows(session, dictionaryFolder,
        {QStringLiteral("SELECT Typ_Nieobecnosci, DSwiadNb_ID FROM \"d0009Y&D\""),
            QStringLiteral("WHERE DSwiadNb_ID IS NOT NULL AND DSwiadNb_ID <> ''")},
        {}, {QStringLiteral("Typ_Nieobecnosci"), QStringLiteral("DSwiadNb_ID")});
    QHash<int, QString> points;
    for (const QVariantList& row : rows)
        points.insert(row[0].toInt(), row[1].toString());
    return points;
}

QHash<int, QString> ReadAbsenceReasonNames(db::Session& session, const QString& dictionaryFolder)
{
    const QList<QVariantList> rows = selectRows(session, dictionaryFolder,
        {QStringLiteral("SELECT Typ_Nieobecnosci, Nazwa FROM \"d0009Y&D\" ORDER BY Id")}, {},
        {QStringLiteral("Typ_Nieobecnosci"), QStringLiteral("Nazwa")});
    QHash<int, QString> names;
    // The first name found for a code stays, and with the rows ordered by Id that is the one with
    // the lowest Id. Without the check, insert would let later rows overwrite it.
    for (const QVariantList& row : rows)
        if (!names.contains(row[0].toInt()))
            names.insert(row[0].toInt(), row[1].toString());
    return names;
}
