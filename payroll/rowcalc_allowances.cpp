/*
 * Calling one of these allowance methods changes no field, so an amount the row already holds
 * stays through the call.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::CalcZasilekRodzinny() { }
void PayrollRowCalc::PrzepiszZasilekPielegnacyjny() { }
void PayrollRowCalc::CalcZasilekWychowawczy() { }
void PayrollRowCalc::CalcZasilekWyrownawczy() { }
void PayrollRowCalc::CalcZasilekOpiekunczy() { }
void PayrollRowCalc::CalcZasilekMacierzynski() { }
void PayrollRowCalc::CalcPodwyzszenieZasilku() { }
void PayrollRowCalc::CalcSwiadczenieRehabilitacyjne() { }
