#pragma once

#include "platform/db/dataset.h"

// The memory datasets of the leave-basis export, named as its templates name
// them: the twelve periods, the addition items of the payroll list, the
// employees and their payroll rows with the derived hours and flags. Each
// adds its fields to a closed dataset. The employee and payroll columns take
// the type and width of the same-named field of an open dataset over the
// firm's table (text without one); the columns the table lacks stay null.
void DefineOkresy(db::Dataset& mtOkresy);
void DefineDodatkiDef(db::Dataset& mtDodatkiDef);
void DefineOsoby(db::Dataset& mtOsoby, const db::Dataset* employees = nullptr);
void DefineEtaty(db::Dataset& mtEtaty, const db::Dataset* payrollRows = nullptr);

// How many employee and payroll columns the export copies.
int PersonFieldCount();
int PayrollFieldCount();
