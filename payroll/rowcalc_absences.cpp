/*
 * The steps and methods defined here have empty bodies, so running one leaves the row as it was.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::krokCalcNocne() { }
void PayrollRowCalc::krokCalcPotracenieChorobowe() { }
void PayrollRowCalc::krokCalcPotracenieUrlopowe() { }
void PayrollRowCalc::krokCalcPlacaZasadnicza() { }
void PayrollRowCalc::krokCalcZasilkiZNieobecnosci() { }
void PayrollRowCalc::CalcWynagrodzenie100() { }
void PayrollRowCalc::MarkNieobecnoscRozliczona() { }
