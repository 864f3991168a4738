#pragma once

#include "platform/db/dataset.h"

// The memory datasets of the leave-basis export, named as its templates name
// them: the twelve periods, the addition items of the payroll list, the
// employees and their payroll rows with the derived hours and flags. Each
// adds its fields to a closed dataset; the employee and payroll columns take
// the type and width of the same-named column of the firm's tables.
void DefineOkresy(db::Dataset& mtOkresy);
void DefineDodatkiDef(db::Dataset& mtDodatkiDef);
void DefineOsoby(db::Dataset& mtOsoby);
void DefineEtaty(db::Dataset& mtEtaty);

// How many employee and payroll columns the export copies.
int PersonFieldCount();
int PayrollFieldCount();
