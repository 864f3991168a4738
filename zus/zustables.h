#pragma once

namespace db {
class Catalogue;
}

// The tables of the ZUS documents: registrations, settlement reports and the KEDU import.
void registerZusTables(db::Catalogue& catalogue);
