#pragma once

#include <QString>

namespace db {

// The journal mode a data folder's database is opened in: "WAL" on a local
// disk; "DELETE", the rollback journal, when the folder lies on a network
// filesystem, as WAL's index lives in the shared memory of one computer and
// two computers writing through a share would not see each other's pages.
// The rollback journal's locks go through the share, which holds when the
// share's file locks work.
QString journalMode(const QString& folderPath);

// Once per process: after a data folder on a network filesystem was opened,
// the text that tells the user what such a folder needs; empty otherwise and
// on every later call.
QString takeNetworkFolderNotice();

} // namespace db
