#pragma once

namespace db {
class Catalogue;
}

// The tables of the payroll: payroll rows and lists, addition and deduction names, the
// constants of a year, the firm's years and the recalculation log.
void registerPayrollTables(db::Catalogue& catalogue);
