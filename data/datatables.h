#pragma once

#include <QString>

namespace db {
class Catalogue;
class Session;
} // namespace db

// Width of a tax office's account columns: 26 digits with the six spaces of
// their groups.
constexpr int TaxAccountWidth = 32;

// The data version of the dictionary database from which the tax offices'
// accounts hold TaxAccountWidth characters (they held 21, the old 20 digits).
constexpr int TaxAccountsDataVersion = 2;

// The shared dictionaries kept by the registers: banks, tax offices, ZUS offices, calendar
// patterns, costs of earning, tax scale, ZUS rates, working-time norms, module users.
void registerDataTables(db::Catalogue& catalogue);

// The data-version step of the dictionary database that widens the tax
// offices' account columns: the table is made anew from its definition and
// its rows copied whole, in one transaction with the version. True when it ran.
bool UpgradeTaxAccounts(db::Session& session, const QString& dictionaryFolder);
// Whether that step would widen them. Reads only.
bool TaxAccountsAwaitUpgrade(db::Session& session, const QString& dictionaryFolder);
