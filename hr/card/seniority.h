#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// The seniority of an employee from the opening-balance data of the record
// (f0003Y&D), without widgets: the card's "Bilans otwarcia" tab shows it and
// the payroll's seniority allowance computes with the same months.

// Positions of OpcjePerson (counted from 1) that hold the seniority choices.
namespace seniority {
inline constexpr int OptActive = 1; // '1' the opening balance is active
inline constexpr int OptBaseOutside = 2; // base of the period outside the firm
inline constexpr int OptBaseFirm = 3; // base of the period in the firm
inline constexpr int OptJoined = 4; // '1' both periods count as one
} // namespace seniority

// The base a period's percentage is taken of.
enum class SeniorityBase { Minimum, Basic, Other };
// The base chosen by an option character: '0' the minimum wage, '1' the basic
// pay, anything else the period's own amount.
SeniorityBase SeniorityBaseOf(QChar option);
QChar SeniorityBaseOption(SeniorityBase base);

// Months of seniority in the working month: the months in the firm up to the
// balance date, plus every month from the balance month to the working month,
// plus the months outside the firm when the periods are joined. A balance
// date after the working month makes the count smaller, even negative.
int SeniorityMonths(const QDate& balanceDate, int monthsInFirm, int monthsOutside, bool joined,
    int year, int month);

// Whole years and the months left over, as years and months words: "1 rok ",
// "3 lata ", "5 lat " followed by "1 miesiąc", "2 miesiące", "5 miesięcy ";
// empty for 0 months. A negative count has no words: the text says the
// balance date lies after the working month.
QString SeniorityText(int months);

extern const QString NoSeniorityDataText; // "Brak danych"
extern const QString NoBalanceDateText; // "Brak daty Bilansu"
extern const QString BalanceAfterMonthText;

// What the card shows after "Aktualny staż :" for an active balance: the
// missing date, or the seniority text of the working month.
QString CurrentSeniorityText(const QDate& balanceDate, int monthsInFirm, int monthsOutside,
    bool joined, int year, int month);

// The calculator's total: years × 12 plus months, where a text that is not a
// whole number counts as 0.
int SeniorityCalcMonths(const QString& years, const QString& months);
