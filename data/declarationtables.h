#pragma once

namespace db {
class Catalogue;
}

// The tables of the tax declarations: headers and their values.
void registerDeclarationTables(db::Catalogue& catalogue);
