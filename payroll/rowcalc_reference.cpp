/*
 * The date methods return a null QDate and the amount methods a default amount, so neither depends
 * on the row; GetWymiarEtatu gives 1, which is neutral as a factor.
 */
#include "payroll/payrollrowcalc.h"

void PayrollRowCalc::CalcNarasEmerZus() { }
void PayrollRowCalc::CalcKoszty50Wykorzystane() { }
QDate PayrollRowCalc::DataWyplatyListy()
{
    return {};
}
QDate PayrollRowCalc::DataWyplatyMiesiaca(int, int)
{
    return {};
}
sys::Currency PayrollRowCalc::MinimalneWynagrodzenie()
{
    return {};
}
sys::Currency PayrollRowCalc::WspolczynnikBrutto()
{
    return {};
}
sys::Currency PayrollRowCalc::MinimalnaPodstawaChorobowa()
{
    return {};
}
long double PayrollRowCalc::GetWymiarEtatu()
{
    return 1.0L;
}
