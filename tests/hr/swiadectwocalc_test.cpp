/*
 * Checks the figures and Polish phrases that go into an employment certificate. The text tests
 * turn a number of hours or days into words. The figure tests build absences and a work calendar
 * with the two helpers below, then let the functions match one against the other for a termination
 * year. Leave is counted in working time from the calendar, while sick and parental days are
 * counted as calendar days.
 */
#include "hr/documents/swiadectwocalc.h"

#include <gtest/gtest.h>

namespace {

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Both ends are midnight and the last day counts whole, so an absence with first equal to last is
// one day long.
CertificateAbsence absence(int category, QDate first, QDate last)
{
    return {0, category, QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)), {}};
}

// Working days of 8 hours (7:00-15:00) from `first` to `last`, weekends free.
QList<CertificateCalendarDay> calendar(
    QDate first, QDate last, QTime from = QTime(7, 0), QTime to = QTime(15, 0))
{
    QList<CertificateCalendarDay> days;
    // The last value marks a free day: dayOfWeek runs from Monday as 1, so 6 and 7 are the
    // weekend. Free days keep their hours, and it is the mark that must exclude them.
    for (QDate d = first; d <= last; d = d.addDays(1))
        days << CertificateCalendarDay{
            QDateTime(d, from), QDateTime(d, to), d.dayOfWeek() >= 6 ? 1 : 0};
    return days;
}

TEST(CertificateTexts, HoursDaysAndTheEquivalentInPolishForms)
{
    struct Case {
        int hours;
        const char* leave;
        const char* equivalent;
    };
    // A day is 8 hours, so 213 is 26 days and 5 hours. The leave text drops hours that are 0,
    // while the equivalent sentence names both parts even at 0.
    const Case cases[] = {
        {0, "0 dni", ", ponadto za 0 dni i 0 godzin wypłacono ekwiwalent."},
        {8, "1 dzień", ", ponadto za 1 dzień i 0 godzin wypłacono ekwiwalent."},
        {9, "1 dzień, 1 godzinę", ", ponadto za 1 dzień i 1 godzinę wypłacono ekwiwalent."},
        {12, "1 dzień, 4 godziny", ", ponadto za 1 dzień i 4 godziny wypłacono ekwiwalent."},
        {15, "1 dzień, 7 godzin", ", ponadto za 1 dzień i 7 godzin wypłacono ekwiwalent."},
        {16, "2 dni", ", ponadto za 2 dni i 0 godzin wypłacono ekwiwalent."},
        {20, "2 dni, 4 godziny", ", ponadto za 2 dni i 4 godziny wypłacono ekwiwalent."},
        {213, "26 dni, 5 godzin", ", ponadto za 26 dni i 5 godzin wypłacono ekwiwalent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(LeaveHoursText(c.hours), text(c.leave));
        EXPECT_EQ(LeaveEquivalentSentence(c.hours), text(c.equivalent));
    }
}

TEST(CertificateTexts, WeeksAndDaysKeepTheCertificatesBlanks)
{
    // The blanks are part of the expected text: one follows the weeks even when no days are left,
    // and a single day has a second one before it. 150 days are 21 weeks and 3 days. 22 weeks take
    // "tygodnie", but 112 take "tygodni" because the number ends in 12.
    const std::pair<int, const char*> cases[] = {
        {0, "0 tygodni "},
        {1, "0 tygodni  1 dzień"},
        {7, "1 tydzień "},
        {8, "1 tydzień  1 dzień"},
        {17, "2 tygodnie 3 dni"},
        {35, "5 tygodni "},
        {150, "21 tygodni 3 dni"},
        {154, "22 tygodnie "},
        {175, "25 tygodni "},
        {2 * 7 * 12 + 7 * 8, "32 tygodnie "},
        {112 * 7, "112 tygodni "},
    };
    for (const auto& [days, expected] : cases) {
        SCOPED_TRACE(days);
        EXPECT_EQ(WeeksAndDaysText(days), text(expected));
    }
}

TEST(CertificateFigures, LeaveUsedCountsWorkingHoursOfTheTerminationYear)
{
    const QList<CertificateCalendarDay> days = [] {
        auto all = calendar(QDate(2003, 12, 1), QDate(2004, 12, 31));
        // 1 March: a half day, and a day whose end is not after its start.
        all[91].timeOut = QDateTime(QDate(2004, 3, 1), QTime(11, 30));
        all[92].timeOut = all[92].timeIn;
        return all;
    }();
    // December, January and the 29 days of February 2004 come first, 31 + 31 + 29 = 91, so index
    // 91 is 1 March. The cases below rely on the two days altered there.
    ASSERT_EQ(days[91].timeIn.date(), QDate(2004, 3, 1));
    struct Case {
        const char* name;
        QList<CertificateAbsence> absences;
        int used;
        int onRequest;
    };
    // The figure used includes the leave on request. Minutes are summed before they are cut to
    // hours: twice 4 h 30 min gives 9, while the request alone gives 4. An absence that reaches
    // into the termination year is not clipped to it, so 31 December to 2 January makes three
    // days, 24 hours.
    const Case cases[] = {
        // Mon 5 Jan - Tue 6 Jan and Wed 7 Jan half: 20 hours.
        {"annual leave", {absence(3, QDate(2004, 1, 5), QDate(2004, 1, 6))}, 16, 0},
        {"weekend days are not worked", {absence(3, QDate(2004, 1, 9), QDate(2004, 1, 12))}, 16, 0},
        {"on request counts in both",
            {absence(3, QDate(2004, 1, 5), QDate(2004, 1, 5)),
                absence(20, QDate(2004, 2, 2), QDate(2004, 2, 2))},
            16, 8},
        // 4 h 30 min of annual leave and 4 h 30 min on request make 9 hours.
        {"minutes of both categories add up",
            {absence(3, QDate(2004, 3, 1), QDate(2004, 3, 1)),
                absence(20, QDate(2004, 3, 1), QDate(2004, 3, 2))},
            9, 4},
        {"a year other than the termination year",
            {absence(3, QDate(2003, 12, 1), QDate(2003, 12, 2))}, 0, 0},
        {"across the turn of the year counts whole",
            {absence(3, QDate(2003, 12, 31), QDate(2004, 1, 2))}, 24, 0},
        {"other categories", {absence(1, QDate(2004, 1, 5), QDate(2004, 1, 6))}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeaveHours leave = ComputeLeaveUsed(c.absences, days, 2004);
        EXPECT_EQ(leave.used, c.used);
        EXPECT_EQ(leave.onRequest, c.onRequest);
    }
}

TEST(CertificateFigures, SickDaysPartsAndTheEquivalentMakeTheCertificatesTexts)
{
    const QList<CertificateAbsence> absences = {
        absence(2, QDate(2003, 12, 20), QDate(2004, 1, 10)), // 10 days in 2004
        absence(1, QDate(2003, 6, 2), QDate(2003, 6, 5)), // not in 2004
        absence(12, QDate(2004, 2, 2), QDate(2004, 2, 3)),
        absence(39, QDate(2003, 1, 1), QDate(2003, 2, 19)), // 50 days
        absence(42, QDate(2003, 3, 1), QDate(2003, 4, 19)), // 50 days
        absence(46, QDate(2003, 5, 1), QDate(2003, 6, 19)), // 50 days
        absence(3, QDate(2004, 1, 12), QDate(2004, 1, 14)),
    };
    const auto days = calendar(QDate(2003, 1, 1), QDate(2004, 12, 31));
    // Sick days are clipped to 2004, unlike leave: 10 + 2 = 12, weekends included. The three
    // parental parts all lie in 2003 and still count, 3 * 50 = 150 days. The last argument is the
    // hours paid as an equivalent, 12 being 1 day and 4 hours.
    const CertificateFigures figures = ComputeCertificateFigures(absences, days, 2004, 12);
    EXPECT_EQ(figures.dniChorob, QStringLiteral("12 dni"));
    EXPECT_EQ(
        figures.urlopWyp, text("3 dni, ponadto za 1 dzień i 4 godziny wypłacono ekwiwalent."));
    EXPECT_EQ(figures.urlopWyp167, QStringLiteral("0 dni"));
    EXPECT_EQ(figures.rodzicielski.parts, 3);
    EXPECT_EQ(figures.rodzicielski.text, text("21 tygodni 3 dni"));
    EXPECT_EQ(figures.ojcowski.text, text("0 tygodni "));
    EXPECT_EQ(figures.wychowawczy.parts, 0);

    const CertificateFigures none = ComputeCertificateFigures({}, {}, 2004, 0);
    EXPECT_EQ(none.dniChorob, QStringLiteral("0 dni"));
    // With 0 hours to pay, the sentence about the equivalent is left out altogether.
    EXPECT_EQ(none.urlopWyp, QStringLiteral("0 dni"));

    const CertificateFigures oneDay = ComputeCertificateFigures(
        {absence(1, QDate(2004, 3, 1), QDate(2004, 3, 1))}, days, 2004, 0);
    EXPECT_EQ(oneDay.dniChorob, text("1 dzień"));
}

} // namespace
