#pragma once

namespace standin {

class AdminStore;

// The rows a firm starts with in this module's folder: department 1
// "WSZYSCY", which stands for all departments, and the twenty payroll-list
// items (f0013Y&D), additions "Dodatek 1".."Dodatek 10" subject to ZUS, tax
// and health insurance and entering the leave and sickness averages, and
// deductions "Potrącenie 1".."Potrącenie 10"; none of them fixed; and the
// delivered rows of the KEDU import's dictionaries. Rows the
// firm has already are kept. One transaction; nothing for a firm without
// this module's folder.
void seedNewFirmRows(AdminStore& store, int firmId);

} // namespace standin
