#pragma once

namespace db {
class Catalogue;
}

// The tables of the employee records: employees, departments, calendars, absences, contracts,
// notices, terminations, certificates, family members, categories, reminders, business owners.
void registerHrTables(db::Catalogue& catalogue);
