#pragma once

namespace db {
class Catalogue;
}

// The tables of the civil-law contracts: contracts, their bills and the named contract texts.
void registerContractTables(db::Catalogue& catalogue);
