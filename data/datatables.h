#pragma once

namespace db {
class Catalogue;
}

// The shared dictionaries kept by the registers: banks, tax offices, ZUS offices, calendar
// patterns, costs of earning, tax scale, ZUS rates, working-time norms, module users.
void registerDataTables(db::Catalogue& catalogue);
