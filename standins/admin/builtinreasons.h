#pragma once

#include <QString>

namespace standin {

// Puts the built-in absence reasons into the dictionary database in
// `dictionaryFolder` (d0009Y&D): read-only rows, each based on itself, shown
// on the employee card. Codes already there are kept. The codes are those
// whose roles the absence records and the working-time records give; their
// names follow those roles and the records' legend, and their benefit codes
// (KodRSA) are left for the user to fill in. The work certificate's points
// (DSwiadNb) come with them, and the reasons quoted there get their point.
void seedBuiltInReasons(const QString& dictionaryFolder);

} // namespace standin
