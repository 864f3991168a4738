/*
 * The pay steps have empty bodies and keep the row unchanged; CalcRyczaltOkresu returns a
 * default-constructed amount each time.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::krokCalcStawkaPodstawowy() { }
void PayrollRowCalc::krokCalcStawkaRyczalt() { }
void PayrollRowCalc::krokCalcRoboGodzina() { }
void PayrollRowCalc::krokCalcNadliczbowe() { }
void PayrollRowCalc::krokCalcPlacaPodstawowa() { }
void PayrollRowCalc::krokCalcBrutto() { }
sys::Currency PayrollRowCalc::CalcRyczaltOkresu()
{
    return {};
}
