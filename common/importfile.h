#pragma once

#include <QString>
#include <QtGlobal>

// The bound of what an import reads: the exchange file is read whole into
// memory, and so is a KEDU file whose transformation result is to be shown,
// so a larger file is refused before it is read.
inline constexpr qint64 MaxImportFileMegabytes = 100;
inline constexpr qint64 MaxImportFileBytes = MaxImportFileMegabytes * 1024 * 1024;

// Why the file FileName cannot be imported, said in Polish and naming it: it
// does not exist, is no file, cannot be read or is larger than
// MaxImportFileBytes. Empty when it can be read.
QString ImportFileProblem(const QString& FileName);
