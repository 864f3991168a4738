/*
 * These steps run without effect: no amount is read or written.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::krokCalcPrzychod() { }
void PayrollRowCalc::krokCalcZUS() { }
void PayrollRowCalc::krokCalcSkladkaZdrowotna() { }
void PayrollRowCalc::krokCalcDochod() { }
