#pragma once

#include <QString>

namespace db {
class Dataset;
}

// Puts `dataSet` on `folder` and opens it: a dataset open on another folder
// is closed first, one already open on it is left where it stands. Folders
// are compared as paths (separators and a trailing slash do not count).
void ReopenOnFolder(db::Dataset& dataSet, const QString& folder);
