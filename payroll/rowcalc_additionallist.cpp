#include "payroll/payrollrowcalc.h"

// Runs the contributions and the additional list's tax again.
void PayrollRowCalc::krokCalcListaDodatkowa()
{
    wykonaj(Krok::CalcZUS);
    wykonaj(Krok::CalcPodatekDodatkowy);
}
