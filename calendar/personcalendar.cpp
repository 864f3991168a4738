/*
 * Stores employees' calendars of a year in f0007Y&D, reads their absences and keeps the cells of a
 * three-month picture in which a range of days can be marked. A new calendar starts with
 * CheckedPatternYear, whose result EmployeeCalendarCopy hands to a PersonCalendarWriter; that
 * turns the days into stored text once and inserts them for one employee after another. In the
 * picture SetThreeMonthWindow must come first, as it rebuilds the cells; markAbsences then covers
 * days, and markDay reads that cover to limit the range.
 */
#include "calendar/personcalendar.h"

#include "common/msgbox.h"
#include "platform/db/collation.h"
#include "platform/db/columnvalue.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QRect>
#include <algorithm>

const QString CannotMarkDayText = QStringLiteral("Nie można zaznaczyć tego dnia");

namespace {

const QString CalendarTable = QStringLiteral("f0007Y&D");

// The calendar of a year: TimeIn from 1 January, TimeOut before 1 January of
// the next year (a free day ends at 23:59 of its own date).
const QString YearRows
    = QStringLiteral("IDPracownika = :id AND TimeIn >= :first AND TimeOut < :next");

// Values for the names in YearRows; :next is an exclusive bound, so 2024 gives 2024-01-01 and
// 2025-01-01. CheckedPatternYear uses it too, with a pattern key as the id.
QVariantMap yearParams(int personId, int year)
{
    return {{QStringLiteral("id"), personId}, {QStringLiteral("first"), QDate(year, 1, 1)},
        {QStringLiteral("next"), QDate(year + 1, 1, 1)}};
}

bool leapByFour(int year)
{
    // Agrees with the Gregorian calendar from 1901 to 2099, since only century years can differ.
    return year % 4 == 0;
}

} // namespace

// The query keeps the employees with Etat 1, Archiwum 0 or null, and no calendar row in the year.
// The employment dates are tested afterwards through EmployedInYear, where an empty date has its
// own meaning.
int EmployeesWithoutCalendar(db::Session& session, const QString& firmFolder, int year)
{
    db::QueryDataset query(QStringLiteral("qryBezKalendarza"));
    query.setSession(&session);
    query.setFolder(firmFolder);
    query.setSql({
        QStringLiteral("SELECT p.DataZatrudnienia, p.DataZwolnienia FROM \"f0003Y&D\" p"),
        QStringLiteral("WHERE p.Etat = 1 AND COALESCE(p.Archiwum, 0) = 0 AND NOT EXISTS ("),
        QStringLiteral("SELECT 1 FROM \"%1\" c WHERE c.IDPracownika = p.Id").arg(CalendarTable),
        QStringLiteral("AND c.TimeIn >= :first AND c.TimeOut < :next)"),
    });
    query.setParam(QStringLiteral("first"), QDate(year, 1, 1));
    query.setParam(QStringLiteral("next"), QDate(year + 1, 1, 1));
    query.open();
    const db::Field& hired = query.fieldByName(QStringLiteral("DataZatrudnienia"));
    const db::Field& released = query.fieldByName(QStringLiteral("DataZwolnienia"));
    int count = 0;
    for (query.first(); !query.eof(); query.next())
        count += EmployedInYear(hired.asDate(), released.asDate(), year) ? 1 : 0;
    return count;
}

// No rows means no calendar, which is not damage. One day short of 365 is tolerated: for 2023, 364
// and 365 rows pass while 363 and 366 do not; for 2024, 366 passes as well.
bool IsCalendarDamaged(int rows, int year)
{
    return rows != 0 && (rows < 364 || rows > (leapByFour(year) ? 366 : 365));
}

QString DamagedCalendarText()
{
    return QStringLiteral("Kalendarz pracownika uległ uszkodzeniu.\rProgram usunie uszkodzony "
                          "kalendarz.\r\rProszę ponownie nadać kalendarz.");
}

int CountPersonCalendar(db::Session& session, const QString& firmFolder, int personId, int year)
{
    return session
        .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(CalendarTable, YearRows),
            yearParams(personId, year), firmFolder)
        .toInt();
}

// Returns the stored rows as they are, without filling gaps, so days[n - 1] is day n of the year
// only when the calendar is complete. A person without rows gives an empty year with its key and
// Rok set.
PatternYear LoadPersonCalendar(
    db::Session& session, const QString& firmFolder, int personId, int year)
{
    db::QueryDataset query(QStringLiteral("qryKalendarzPracownika"));
    query.setSession(&session);
    query.setFolder(firmFolder);
    query.setSql({
        QStringLiteral("SELECT TimeIn, TimeOut, TypDnia FROM \"%1\"").arg(CalendarTable),
        QStringLiteral("WHERE %1").arg(YearRows),
        QStringLiteral("ORDER BY IDPracownika, TimeIn"),
    });
    const QVariantMap params = yearParams(personId, year);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.paramByName(it.key()).value = it.value();
    query.open();
    PatternYear result;
    result.IDPracownika = personId;
    result.Rok = year;
    db::Field& timeIn = query.fieldByName(QStringLiteral("TimeIn"));
    db::Field& timeOut = query.fieldByName(QStringLiteral("TimeOut"));
    db::Field& kind = query.fieldByName(QStringLiteral("TypDnia"));
    for (query.first(); !query.eof(); query.next())
        result.days.push_back({timeIn.asDateTime(), timeOut.asDateTime(), kind.asInteger(), false});
    return result;
}

PersonCalendarWriter::PersonCalendarWriter(
    db::Session& session, const QString& firmFolder, const PatternYear& pattern)
    : session_(session)
    , sql_(session.resolveSql(
          QStringLiteral(
              "INSERT INTO \"%1\" (IDPracownika, TimeIn, TimeOut, TypDnia) VALUES (?, ?, ?, ?)")
              .arg(CalendarTable),
          firmFolder))
{
    // The conversion to stored text happens here, once per pattern day, so write only binds ready
    // values however many employees follow.
    days_.reserve(pattern.days.size());
    for (const PatternDay& day : pattern.days)
        days_.push_back({db::storedDateTime(day.TimeIn).toUtf8(),
            db::storedDateTime(day.TimeOut).toUtf8(), day.TypDnia});
}

// Only inserts: rows the person already has in that year stay, so a caller replacing a calendar
// must delete it first. The result is the number of days inserted, 0 for an empty pattern.
int PersonCalendarWriter::write(int personId, const std::function<void()>& onDay)
{
    db::Transaction transaction(session_);
    db::engine::Statement& insert = session_.cachedStatement(sql_);
    int written = 0;
    for (const Day& day : days_) {
        // The statement is cached and was stepped for the previous day, or by an earlier call, so
        // it is reset before new values are bound.
        insert.reset();
        insert.bindInteger(1, personId);
        insert.bindTextUtf8(2, day.timeIn);
        insert.bindTextUtf8(3, day.timeOut);
        insert.bindInteger(4, day.kind);
        insert.step();
        ++written;
        // Runs inside the transaction, before the commit: a callback may show progress but must
        // not take the day as finally stored.
        if (onDay)
            onDay();
    }
    insert.reset();
    session_.touch();
    transaction.commit();
    return written;
}

// Converts the whole pattern on each call. For many employees keep one PersonCalendarWriter, as
// EmployeeCalendarCopy does.
int CreatePersonCalendar(db::Session& session, const QString& firmFolder, int personId,
    const PatternYear& pattern, const std::function<void()>& onDay)
{
    return PersonCalendarWriter(session, firmFolder, pattern).write(personId, onDay);
}

// Uses the same row filter as CountPersonCalendar and LoadPersonCalendar, so it removes the rows
// those two see, and returns how many there were.
int DeletePersonCalendar(db::Session& session, const QString& firmFolder, int personId, int year)
{
    db::Transaction transaction(session);
    const qint64 deleted = session.execSql(
        QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(CalendarTable, YearRows),
        yearParams(personId, year), firmFolder);
    transaction.commit();
    return int(deleted);
}

// Overwrites the stored rows by position: the nth row in TimeIn order takes the nth day of memory.
// Nothing is inserted or deleted, so with 365 rows and 366 days the last day is not written and
// the result is 365. memory must be in date order.
int WritePersonCalendar(
    db::Session& session, const QString& firmFolder, int personId, const PatternYear& memory)
{
    db::Transaction transaction(session);
    // The row ids are collected before the first update, because the updates change TimeIn, by
    // which the select both filters and sorts.
    std::vector<qint64> rows;
    {
        db::engine::Statement& select = session.cachedStatement(session.resolveSql(
            QStringLiteral("SELECT rowid FROM \"%1\" WHERE IDPracownika = ? AND TimeIn >= ? AND "
                           "TimeOut < ? ORDER BY IDPracownika, TimeIn")
                .arg(CalendarTable),
            firmFolder));
        select.reset();
        select.bindInteger(1, personId);
        db::bindValue(select, 2, QDate(memory.Rok, 1, 1));
        db::bindValue(select, 3, QDate(memory.Rok + 1, 1, 1));
        while (select.step())
            rows.push_back(select.columnInteger(0));
        select.reset();
    }
    db::engine::Statement& update = session.cachedStatement(
        session.resolveSql(QStringLiteral("UPDATE \"%1\" SET IDPracownika = ?, TimeIn = ?, TimeOut "
                                          "= ?, TypDnia = ? WHERE rowid = ?")
                               .arg(CalendarTable),
            firmFolder));
    const size_t count = std::min(rows.size(), memory.days.size());
    for (size_t n = 0; n < count; ++n) {
        const PatternDay& day = memory.days[n];
        update.reset();
        update.bindInteger(1, personId);
        db::bindValue(update, 2, day.TimeIn);
        db::bindValue(update, 3, day.TimeOut);
        update.bindInteger(4, day.TypDnia);
        update.bindInteger(5, rows[n]);
        update.step();
    }
    update.reset();
    session.touch();
    transaction.commit();
    return int(count);
}

// ---- absences ----

std::vector<AbsenceSpan> LoadPersonAbsences(
    db::Session& session, const QString& firmFolder, const QString& dictionaryFolder, int personId)
{
    // Maps a Typ_Nieobecnosci to its picture code. The first row of a kind wins, and a null
    // picture is kept as 0.
    QHash<int, qint64> pictures;
    {
        db::QueryDataset reasons(QStringLiteral("qryObrazki"));
        reasons.setSession(&session);
        reasons.setFolder(dictionaryFolder);
        reasons.setSql({QStringLiteral("SELECT Typ_Nieobecnosci, Obrazek FROM \"d0009Y&D\"")});
        reasons.open();
        db::Field& kind = reasons.fieldByName(QStringLiteral("Typ_Nieobecnosci"));
        db::Field& picture = reasons.fieldByName(QStringLiteral("Obrazek"));
        for (reasons.first(); !reasons.eof(); reasons.next())
            if (!kind.isNull() && !pictures.contains(kind.asInteger()))
                pictures.insert(kind.asInteger(), picture.isNull() ? 0 : picture.asInteger());
    }
    db::QueryDataset query(QStringLiteral("qryNieobecnosciPracownika"));
    query.setSession(&session);
    query.setFolder(firmFolder);
    query.setSql({
        QStringLiteral("SELECT TimeIn, TimeOut, TypDnia, TypNb FROM \"F0011Y&D\""),
        QStringLiteral("WHERE IDPracownika = :id ORDER BY TimeIn"),
    });
    query.paramByName(QStringLiteral("id")).setAsInteger(personId);
    query.open();
    std::vector<AbsenceSpan> result;
    db::Field& timeIn = query.fieldByName(QStringLiteral("TimeIn"));
    db::Field& timeOut = query.fieldByName(QStringLiteral("TimeOut"));
    db::Field& kind = query.fieldByName(QStringLiteral("TypDnia"));
    db::Field& reason = query.fieldByName(QStringLiteral("TypNb"));
    // Only the dates of an absence are kept, not its times. An absence with no reason, or with one
    // the dictionary lacks, gets picture 0.
    for (query.first(); !query.eof(); query.next())
        result.push_back({timeIn.asDateTime().date(), timeOut.asDateTime().date(), kind.asInteger(),
            reason.isNull() ? 0 : pictures.value(reason.asInteger(), 0)});
    return result;
}

// Cuts the span to the year in place. For 2024, 28 December 2023 to 3 January 2024 becomes 1 to 3
// January. On false, for an invalid, reversed or wholly outside span, both dates are left as they
// were.
bool ClipToWorkingYear(QDate& timeIn, QDate& timeOut, int year)
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    if (!timeIn.isValid() || !timeOut.isValid() || timeOut < first || timeIn > last
        || timeOut < timeIn)
        return false;
    timeIn = std::max(timeIn, first);
    timeOut = std::min(timeOut, last);
    return true;
}

SickDayCount CountSickDays(const std::vector<AbsenceSpan>& absences, int year)
{
    SickDayCount count;
    for (const AbsenceSpan& absence : absences) {
        QDate in = absence.TimeIn;
        QDate out = absence.TimeOut;
        // Both end days count: 1 to 3 January is daysTo 2 plus 1, so 3 days. These are calendar
        // days, weekends included, and overlapping absences are each counted in full.
        const int days = ClipToWorkingYear(in, out, year) ? int(in.daysTo(out)) + 1 : 0;
        switch (absence.TypDnia) {
        case 1:
        case 2:
        case 12:
        case 13:
        case 14:
        case 16:
        case 22:
            count.sick += days;
            break;
        case 3:
            count.leave += days;
            break;
        default:
            break;
        }
    }
    return count;
}

// ---- three-month grid ----

ObrazekCode ObrazekCode::decode(qint64 obrazek)
{
    // Takes byte n, the lowest being 0. For 0x02001005 the bytes are 5, 16, 0 and 2, which decode
    // to 7, 18, 2 and 2; larger values are capped, colours at entry 18 and the last field at 6.
    auto byte = [obrazek](int n) { return int((obrazek >> (8 * n)) & 0xFF); };
    // Colour bytes name entries 0..16, which are palette entries 2..18.
    auto colour = [](int b) { return std::min(b, 16) + 2; };
    return {colour(byte(0)), colour(byte(1)), colour(byte(2)), std::min(byte(3), 6)};
}

// Lays out the month before the shown one, the shown one and the one after, Monday first, seven
// cells a row. For March 2024 the window runs from 1 February, a Thursday, to 30 April, so three
// blank cells lead. Cells are appended strictly row by row; cellAt and markDay depend on that
// order.
void ThreeMonthPicture::SetThreeMonthWindow(int month, int year)
{
    ShownMonth = month;
    ShownYear = year;
    const QDate shown(year, month, 1);
    WindowFirst = shown.addMonths(-1);
    const QDate next = shown.addMonths(1);
    WindowLast = QDate(next.year(), next.month(), next.daysInMonth());
    // The marks and their limits belong to the old window, so they go together with its cells.
    clearMarking();
    cells.clear();
    int column = 0;
    int row = 1;
    for (; column < WindowFirst.dayOfWeek() - 1; ++column)
        cells.push_back({QDate(), 0, false, 17, column, row});
    // Starting at -1, with a lastMonth that matches no month, makes the first day step to entry 0;
    // the next two months get 1 and 2.
    int entry = -1;
    int lastMonth = 0;
    for (QDate day = WindowFirst; day <= WindowLast; day = day.addDays(1)) {
        if (day.month() != lastMonth) {
            lastMonth = day.month();
            ++entry;
        }
        cells.push_back({day, 0, false, entry, column, row});
        if (++column == 7) {
            column = 0;
            ++row;
        }
    }
    // Pads the last week and the rows left up to Rows with null dates, which can be neither
    // covered nor marked.
    while (row <= Rows) {
        cells.push_back({QDate(), 0, false, 17, column, row});
        if (++column == 7) {
            column = 0;
            ++row;
        }
    }
}

// Counts from the first of the month through QDate, so the year carries over: December plus 1 is
// January of the next year. The cells are rebuilt uncovered, so markAbsences has to run again.
void ThreeMonthPicture::moveMonth(int months)
{
    const QDate shown = QDate(ShownYear, ShownMonth, 1).addMonths(months);
    SetThreeMonthWindow(shown.month(), shown.year());
}

void ThreeMonthPicture::markAbsences(const std::vector<AbsenceSpan>& absences)
{
    for (PictureCell& cell : cells) {
        cell.Selected = 0;
        cell.Covered = false;
        if (cell.DATA.isNull())
            continue;
        // The search does not stop at the first match: where absences overlap, the last in the
        // list gives the picture. With the TimeIn order of LoadPersonAbsences that is the one
        // starting latest.
        for (const AbsenceSpan& absence : absences)
            if (absence.TimeIn <= cell.DATA && cell.DATA <= absence.TimeOut) {
                cell.Selected = absence.Obrazek;
                // Kept apart from Selected, because an absence without a picture has code 0 and
                // must still block its days.
                cell.Covered = true;
            }
    }
}

int ThreeMonthPicture::cellAt(const QPoint& point) const
{
    const int x = point.x();
    const int y = point.y();
    if (x <= OriginX || x >= OriginX + 161 || y <= OriginY + 20 || y >= OriginY + 285)
        return -1;
    // The cells begin at row 1, one CellHeight below the origin, hence the subtraction: the first
    // cell of row 1 has index 0, the one under it 7.
    const int index = (x - OriginX) / CellWidth + ((y - OriginY - CellHeight) / CellHeight) * 7;
    return index < int(cells.size()) ? index : -1;
}

// Expects the column from 0 and the row from 1, as the cells store them.
QRect ThreeMonthPicture::cellRect(int xpos, int ypos)
{
    return QRect(
        OriginX + CellWidth * xpos + 1, OriginY + CellHeight * ypos + 1, CellWidth, CellHeight);
}

// An index outside the cells counts as not free, which ends the searches in markDay at both edges
// of the window.
bool ThreeMonthPicture::free(int index) const
{
    return index >= 0 && index < int(cells.size()) && cells[size_t(index)].DATA.isValid()
        && !cells[size_t(index)].Covered;
}

void ThreeMonthPicture::clearMarking()
{
    firstMarked_ = false;
    MarkedIn = MarkedOut = RangeLow = RangeHigh = QDate();
}

// The first accepted click marks one day and fixes the range that later clicks may use. False
// leaves the marking unchanged.
bool ThreeMonthPicture::markDay(int index)
{
    if (index < 0 || index >= int(cells.size()))
        return false;
    const QDate day = cells[size_t(index)].DATA;
    if (!firstMarked_) {
        if (!free(index))
            return false;
        MarkedIn = MarkedOut = day;
        int low = index;
        // Neighbouring indexes are neighbouring dates, so stepping to the nearest covered or blank
        // cell finds the open gap. With absences on 5 and 12 March, a first click on 8 March gives
        // the limits 6 and 11 March.
        while (free(low - 1))
            --low;
        int high = index;
        while (free(high + 1))
            ++high;
        RangeLow = cells[size_t(low)].DATA;
        RangeHigh = cells[size_t(high)].DATA;
        firstMarked_ = true;
        return true;
    }
    if (!day.isValid() || day < RangeLow || day > RangeHigh)
        return false;
    // An earlier day becomes the start and the old start becomes the end, dropping the old end.
    // With 8 to 10 March marked, a click on 6 gives 6 to 8. A day on or after the start only moves
    // the end, so a click on 9 gives 8 to 9.
    if (MarkedIn > day) {
        MarkedOut = MarkedIn;
        MarkedIn = day;
    } else {
        MarkedOut = day;
    }
    return true;
}

// ---- employees' calendars ----

bool EmployedInYear(const QDate& hired, const QDate& released, int year)
{
    // One day within the year is enough: for 2024, a hire on 31 December or a release on 1 January
    // still counts. An empty hire date sets no lower limit, an empty release date no upper one.
    if (hired.isValid() && hired > QDate(year, 12, 31))
        return false;
    return !released.isValid() || released >= QDate(year, 1, 1);
}

PatternYear CheckedPatternYear(
    db::Session& session, const QString& dictionaryFolder, int patternKey, int year)
{
    QVariant name;
    bool hasDay = false;
    // Only a database error in these two lookups becomes the general message. The two checks after
    // the block tell an unknown key from a pattern without days in the year, and errors from
    // LoadPatternYear pass through unchanged.
    try {
        name = session.scalar(
            QStringLiteral("SELECT NazwaWzoruKalendarza FROM \"d0004Y&D\" WHERE ID_KEY = :id"),
            {{QStringLiteral("id"), patternKey}}, dictionaryFolder);
        if (name.isValid()) {
            hasDay = !session
                          .scalar(QStringLiteral("SELECT 1 FROM \"d0005Y&D\" WHERE IDPracownika = "
                                                 ":id AND TimeIn >= :first AND TimeIn < :next "
                                                 "LIMIT 1"),
                              yearParams(patternKey, year), dictionaryFolder)
                          .isNull();
        }
    } catch (const db::DatabaseError&) {
        throw PlainError(QStringLiteral("Wystąpił błąd w trakcie tworzenia kalendarzy pracowników. "
                                        "\r\nSprawdzenie wzorca kalendarza nie powiodło się."));
    }
    if (!name.isValid())
        throw PlainError(
            QStringLiteral("Nie istnieje wzorzec kalendarza o następującym indentyfikatorze: %1.")
                .arg(patternKey));
    if (!hasDay)
        throw PlainError(QStringLiteral("Nie istnieje wzorzec kalendarza '%1' w roku '%2'.")
                             .arg(name.toString())
                             .arg(year));
    return LoadPatternYear(session, dictionaryFolder, patternKey, year);
}

// The range is half open, next itself being excluded. EXISTS lists a pattern once, however many of
// its days fall in the range.
std::vector<CalendarPatternName> PatternsOfYear(
    db::Session& session, const QString& dictionaryFolder, const QDate& first, const QDate& next)
{
    db::QueryDataset query(QStringLiteral("qryWzory"));
    query.setSession(&session);
    query.setFolder(dictionaryFolder);
    query.setSql({
        QStringLiteral("SELECT a.ID_KEY, a.NazwaWzoruKalendarza FROM \"d0004Y&D\" a"),
        QStringLiteral("WHERE EXISTS (SELECT 1 FROM \"d0005Y&D\" d WHERE d.IDPracownika = "
                       "a.ID_KEY AND d.TimeIn >= :first AND d.TimeIn < :next)"),
    });
    query.paramByName(QStringLiteral("first")).setAsDate(first);
    query.paramByName(QStringLiteral("next")).setAsDate(next);
    query.open();
    std::vector<CalendarPatternName> result;
    db::Field& key = query.fieldByName(QStringLiteral("ID_KEY"));
    db::Field& name = query.fieldByName(QStringLiteral("NazwaWzoruKalendarza"));
    for (query.first(); !query.eof(); query.next())
        result.push_back({key.asInteger(), name.asString()});
    // Sorted here because the order follows comparePolish; the stable sort leaves equal names in
    // the order the query gave.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return db::comparePolish(a.NazwaWzoruKalendarza, b.NazwaWzoruKalendarza) < 0;
    });
    return result;
}

// The year comes from pattern.Rok and the days go to the writer, so one object serves one pattern
// and one year for any number of employees.
EmployeeCalendarCopy::EmployeeCalendarCopy(
    db::Session& session, const QString& firmFolder, const PatternYear& pattern, int flags)
    : session_(session)
    , firm_(firmFolder)
    , year_(pattern.Rok)
    , flags_(flags)
    , writer_(session, firmFolder, pattern)
{
}

// Returns false, with nothing written, when the employee has a calendar and cfReplace is not set.
// cfEmployedInYear is not looked at here, so the caller has to choose the employees by it.
bool EmployeeCalendarCopy::CreateForEmployee(int employeeId)
{
    const int year = year_;
    // Spans the delete and the insert, so the old calendar is not committed as removed before the
    // new one is written.
    db::Transaction transaction(session_);
    if (flags_ & cfReplace) {
        DeletePersonCalendar(session_, firm_, employeeId, year);
    } else {
        // A single day starting in the year counts as a calendar, so an incomplete one also keeps
        // the pattern from being assigned.
        if (!session_
                 .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE IDPracownika = :id AND TimeIn "
                                        ">= :first AND TimeIn < :next LIMIT 1")
                             .arg(CalendarTable),
                     yearParams(employeeId, year), firm_)
                 .isNull())
            return false;
    }
    writer_.write(employeeId);
    transaction.commit();
    return true;
}
