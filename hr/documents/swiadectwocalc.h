#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace db {
class Session;
}

// The computed entries of a work certificate (FSwiad), without widgets: the
// leave used, the equivalent paid for untaken leave, the paid sickness days
// of the termination year and the lengths of paternity, parental and
// childcare leave, as the Polish texts the certificate prints. The editor
// and any batch preparation call the same routines.

// An absence of the employee (F0011Y&D): its category is its TypDnia.
struct CertificateAbsence {
    int id = 0;
    int category = 0;
    QDateTime timeIn;
    QDateTime timeOut;
    QString opis;
};

// A day of the employee's calendar (f0007Y&D).
struct CertificateCalendarDay {
    QDateTime timeIn;
    QDateTime timeOut;
    int typDnia = 0;
};

// Hours as leave: "D dni" (or "1 dzień") and, when hours are left over,
// ", R godzinę/godziny/godzin", 8 hours to a day: 20 gives "2 dni, 4 godziny".
QString LeaveHoursText(int hours);
// The sentence appended for leave paid as an equivalent: ", ponadto za 1
// dzień i 4 godziny wypłacono ekwiwalent." for 12 hours.
QString LeaveEquivalentSentence(int hours);
// Days as weeks and days: 17 gives "2 tygodnie 3 dni", 8 "1 tydzień  1 dzień",
// 0 "0 tygodni " (the blanks are the certificate's own).
QString WeeksAndDaysText(int days);

// Leave used in hours of the calendar's working days (TypDnia 0) that fall
// in the leave absences of year `year` (an absence counts whole when the
// year lies between its first and its last day's years): annual leave
// (category 3) and leave on request (category 20), whose hours count in
// both. Minutes are summed before they become hours; a calendar day whose
// end is not after its start adds nothing.
struct LeaveHours {
    int used = 0;
    int onRequest = 0;
};
LeaveHours ComputeLeaveUsed(const QList<CertificateAbsence>& absences,
    const QList<CertificateCalendarDay>& calendar, int year);

// Days of the absences of `categories` that fall in year `year`, counted
// from 1 January at the earliest.
int CountDaysInYear(
    const QList<CertificateAbsence>& absences, int year, std::initializer_list<int> categories);

// The absences of `categories` over the whole employment: how many, and
// their days as WeeksAndDaysText.
struct WeeksAndDays {
    int parts = 0;
    int days = 0;
    QString text;
};
WeeksAndDays CountWeeksAndDays(
    const QList<CertificateAbsence>& absences, std::initializer_list<int> categories);

// Every computed field of a new certificate, by its FSwiad column name.
struct CertificateFigures {
    QString urlopWyp; // URlOP_WYP
    QString urlopWyp167; // URlOP_WYP_167
    QString dniChorob; // DNI_CHOROB_PLATNE_92KP
    WeeksAndDays ojcowski; // URLOP_OJCOWSKI_WYMIAR / _CZESCI
    WeeksAndDays rodzicielski; // URLOP_RODZICIELSKI_WYMIAR / _CZESCI
    WeeksAndDays wychowawczy; // URLOP_WYCHOWAWCZY_WYMIAR / _CZESCI
};
// Figures of a certificate for an employment that ended in `endMonth` of
// `endYear`; `equivalentHours` are the hours of leave that month's payroll
// row paid as an equivalent.
CertificateFigures ComputeCertificateFigures(const QList<CertificateAbsence>& absences,
    const QList<CertificateCalendarDay>& calendar, int endYear, int equivalentHours);

// ---- reading the firm's rows (values bound) ----

// The employee's absences that begin on `from` or later and end on `to` at
// the latest, in the order they began.
QList<CertificateAbsence> ReadCertificateAbsences(
    db::Session& session, const QString& firmFolder, int personId, QDate from, QDate to);
// The employee's calendar days from `from` to `to`, both included.
QList<CertificateCalendarDay> ReadCertificateCalendar(
    db::Session& session, const QString& firmFolder, int personId, QDate from, QDate to);
// GodzEkwiwalentu of the employee's first payroll row of the month; 0 without one.
int ReadEquivalentHours(
    db::Session& session, const QString& firmFolder, int personId, int year, int month);
// NAZWAETATU of the working-time norm (d0018Y&D); empty when there is none.
QString GetWorkingTimeName(db::Session& session, const QString& dictionaryFolder, int normId);
// The certificate point (DSwiadNb_ID) of each absence reason that has one,
// by the reason's code (Typ_Nieobecnosci).
QHash<int, QString> ReadCertificatePoints(db::Session& session, const QString& dictionaryFolder);
// The name (Nazwa) of each absence reason by its code (Typ_Nieobecnosci).
QHash<int, QString> ReadAbsenceReasonNames(db::Session& session, const QString& dictionaryFolder);
