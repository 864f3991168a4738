#pragma once

#include <QString>

#include "platform/db/schema.h"

// Registers the tables of every subsystem in the catalogue. Registering again replaces the
// definitions with equal ones.
void registerAllTables(db::Catalogue& catalogue = db::Catalogue::global());

// A catalogue of its own filled with every table, for code that must not depend on
// what was registered in the global one (the administration program, tests).
const db::Catalogue& programCatalogue();

// The data version this program writes into a new firm database and expects at login: the
// low double word of the program's file version (release × 65536 + build).
int programDataVersion();

// Creates the database of a data folder: every catalogued table of that kind with its
// indexes, in one transaction; tables that exist are left alone. A firm folder's data
// version table "verinf" then gets its one row, at programDataVersion(), when it has none;
// should that second step fail, the tables stay and the caller removes the folder if it
// must leave nothing behind. Throws db::DatabaseError.
void createFolderDatabase(db::FolderKind kind, const QString& folder,
    const db::Catalogue& catalogue = db::Catalogue::global());
