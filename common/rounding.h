#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {
class Dataset;
}

// The shared rounding rules of amounts (payroll rows, bills, declarations, the
// XML export of payroll lists) and the cap of the 50 % costs of earning.
//
// The arithmetic is extended precision (long double, the x87 80-bit format),
// and "Round" is the processor's rounding to the nearest integer with halves
// to the even neighbour. Each routine adds a small constant to the scaled
// amount before rounding (0.00001 in RoundToDecimals, 0.01 in RoundAmount), so
// that exact halves of positive amounts round up and a negative half rounds
// towards zero.

// The processor's Round: nearest integer, halves to even. A value outside the
// 64-bit range, or not a number, throws sys::OverflowError.
qint64 RoundHalfEven(long double value);

// Base to the power N by repeated multiplication in double; 1 when N is 0 or
// negative (no caller passes a negative N).
double IntPowerOf(int N, double Base);

// Round(X × 10^N + 0.00001) / 10^N, with 10^N from IntPowerOf: N decimals.
long double RoundToDecimals(int N, double X);

// Mode 0: Round(X × 100 + 0.01) / 100; mode 1: Round(X × 10 + 0.01) / 10;
// mode 2: Round(X + 0.01); any other mode: X unchanged.
double RoundAmount(int Mode, double X);

// The tax rounding of the current firm, by its tax type (CurrentFirmTaxType):
// 0 rounds to hundredths; 1 rounds to tenths when `date` written "yyyymmdd"
// sorts before the firm's rounding changeover date (RoundingChangeoverDate),
// and to whole units from that date on; any other type gives 0.
long double RoundByFirm(const QDate& date, double X);

// The tax type (PodatkiTyp) of the current firm, CurrentFirm. The firm object
// of the administration session installs this reader; while none is
// installed RoundByFirm throws sys::Error, as there is no firm to round for.
extern std::function<int()> CurrentFirmTaxType;

// The firm option of the rounding changeover date as "yyyymmdd" (the firm
// options' GetDataZaokraglania). The firm-options form installs this reader
// when it is created; while none is installed, or when it throws or gives a
// text that is not eight digits, the date reads as 20060101.
extern std::function<QString()> FirmRoundingChangeoverDate;
// The changeover date RoundByFirm uses, as described above.
QString RoundingChangeoverDate();

// The yearly cap of the 50 % costs of earning on `date`, from the tax-scale
// row of its year (column ROK) in `taxScale`: 0 when the year has no row;
// from 2018-01-01 the row's Stopa_1; from 2013-01-01 half of it, rounded
// half-to-even to the currency's four decimals; 0 before 2013. The dataset
// is opened when closed; its current row does not move.
sys::Currency GetKoszty50Limit(const QDate& date, db::Dataset& taxScale);

// Whether the cap applies on `date`: from 2013-01-01 on.
bool IsKoszty50LimitDate(const QDate& date);
