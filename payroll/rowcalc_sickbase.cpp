/*
 * CalcPodstawaChorobowa returns at once and sets no base.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::CalcPodstawaChorobowa() { }
