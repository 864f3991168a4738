/*
 * The steps here do nothing, and SumaSkladnikow gives a default amount whatever its arguments.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::krokPodzielDodatki() { }
void PayrollRowCalc::SumaPotracen() { }
void PayrollRowCalc::CopyDodatkiStale() { }
void PayrollRowCalc::CopyPotraceniaStale() { }
sys::Currency PayrollRowCalc::SumaSkladnikow(bool, bool, int, bool)
{
    return {};
}
