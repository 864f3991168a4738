#pragma once

#include <QString>

#include <memory>

#include "platform/db/engineerror.h"

namespace db {

namespace engine {
class Connection;
}

// The journal mode a data folder's database wants: "WAL" on a local disk;
// "DELETE", the rollback journal, when the folder lies on a network
// filesystem, as WAL's index lives in the shared memory of one computer and
// two computers writing through a share would not see each other's pages.
// The rollback journal's locks go through the share, which holds when the
// share's file locks work.
QString journalMode(const QString& folderPath);

// Opens the database `schema` of `connection`, the one of `folderPath`, in
// the journal mode in force, and gives it. Only a database with no page yet
// takes the folder's mode as it is. One in the rollback journal stays in it,
// as workstations may be using it through a share (the notice says so). One
// in WAL on a network filesystem is switched to the rollback journal, which
// the engine does only while no other connection has it open; while one has,
// the error says so and names the file.
QString adoptJournalMode(
    engine::Connection& connection, const QString& schema, const QString& folderPath);

// adoptJournalMode's refusal of a database another computer holds in WAL:
// nothing is wrong with its data, and it can be opened once that computer
// closes it.
class HeldInWalError : public DatabaseFileError {
public:
    using DatabaseFileError::DatabaseFileError;
};

// Opens the database of the data folder `folderPath` on a connection of its
// own, as a session attaches it: in the journal mode adoptJournalMode leaves
// in force, so that through a share it makes no shared-memory file there. A
// missing database is created empty.
std::unique_ptr<engine::Connection> openFolderDatabase(const QString& folderPath);

// Once per process: after a data folder on a network filesystem was opened,
// or a database on a local disk was kept in the rollback journal, the text
// that tells the user what that means; empty otherwise and on every later
// call.
QString takeNetworkFolderNotice();

} // namespace db
