#pragma once

#include <QString>

namespace db {
class Catalogue;
class Session;
} // namespace db

// The tables of the employee records: employees, departments, calendars, absences, contracts,
// notices, terminations, certificates, family members, categories, reminders, business owners.
void registerHrTables(db::Catalogue& catalogue);

// The data version of a firm database from which the employee's own tax-office
// account (f0003Y&D.USKonto) holds a 26-digit account with its spaces (it held
// 21 characters, the old 20 digits). It follows the recalculation tables' step.
constexpr int EmployeeTaxAccountDataVersion = 2;

// The data-version step of a firm database that widens that column: the
// employee table is made anew from its definition and its rows copied whole, in
// one transaction with the version. True when it ran.
bool UpgradeEmployeeTaxAccount(db::Session& session, const QString& firmFolder);
// Whether that step would widen it. Reads only.
bool EmployeeTaxAccountAwaitsUpgrade(db::Session& session, const QString& firmFolder);
