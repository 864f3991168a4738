#pragma once

namespace db {
class Catalogue;
}

// The tables of the family's administration folder (firms, users, groups, rights,
// workstation sessions, last choices, archiving dates) and the firm's data version.
void registerAdminTables(db::Catalogue& catalogue);
