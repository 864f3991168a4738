#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace db {
class Dataset;
}

// The shared rounding rules of amounts (payroll rows, bills, declarations, the
// XML export of payroll lists) and the cap of the 50 % costs of earning.
//
// The arithmetic is extended precision (long double, the x87 80-bit format),
// and "Round" is the processor's rounding to the nearest integer with halves
// to the even neighbour. The scaled amount gets a nudge of 0.00001 before
// rounding, so that exact halves of positive amounts round up and a negative
// half rounds towards zero. The nudge stays well below the four decimals an
// amount has, even scaled by 1, so an amount below the half never reaches it:
// 742.49 rounds to 742, as Polish law rounds less than 50 grosze down.

// The processor's Round: nearest integer, halves to even. A value outside the
// 64-bit range, or not a number, throws sys::OverflowError.
qint64 RoundHalfEven(long double value);

// Base to the power N by repeated multiplication in double; 1 when N is 0 or
// negative (no caller passes a negative N).
double IntPowerOf(int N, double Base);

// Round(X × 10^N + 0.00001) / 10^N, with 10^N from IntPowerOf: N decimals.
long double RoundToDecimals(int N, double X);

// An amount to the grosz: RoundToDecimals(2, kwota).
long double Grosze(long double kwota);

// round2(podstawa × stopa / 100): a contribution (or a tax) at a percentage.
long double Skladka(long double podstawa, double stopa);

// Mode 0: RoundToDecimals(2, X); mode 1: RoundToDecimals(1, X); mode 2:
// RoundToDecimals(0, X); any other mode: X unchanged.
double RoundAmount(int Mode, double X);

// The current firm's rounding changeover date as "yyyymmdd" (its options'
// GetDataZaokraglania).
QString RoundingChangeoverDate();

// The yearly cap of the 50 % costs of earning on `date`, from the tax-scale
// row of its year (column ROK) in `taxScale`: 0 when the year has no row;
// from 2018-01-01 the row's Stopa_1; from 2013-01-01 half of it, rounded
// half-to-even to the currency's four decimals; 0 before 2013. The dataset
// is opened when closed; its current row does not move.
sys::Currency GetKoszty50Limit(const QDate& date, db::Dataset& taxScale);

// Whether the cap applies on `date`: from 2013-01-01 on.
bool IsKoszty50LimitDate(const QDate& date);
