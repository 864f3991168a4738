/*
 * The tax and closing steps have empty bodies, so their order changes no amount here.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::CalcStopaPodatku() { }
void PayrollRowCalc::krokCalcPodatek() { }
void PayrollRowCalc::krokCalcWyplata() { }
void PayrollRowCalc::krokCalcZasilkiPodatek() { }
void PayrollRowCalc::krokCalcPodatekDodatkowy() { }
void PayrollRowCalc::krokCalcSumyKoncowe() { }
