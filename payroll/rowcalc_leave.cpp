/*
 * krokCalcUrlop has an empty body and leaves the row unchanged.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::krokCalcUrlop() { }
