#pragma once

#include <QString>

#include "platform/db/error.h"

namespace db {

// The text of an engine's error as the user reads it: in Polish, naming the
// database `file` when it is known, with the engine's own words and code only
// among the details after it. A damaged file and a busy database are said as
// such, and so are a database that may not be written, a full disk and a
// failed read or write, each with what the user can do; other errors as
// "Błąd bazy danych".
QString engineErrorText(int extendedCode, const QString& engineText, const QString& file = {});

// Whether another connection held the database past the wait, or another
// computer holds it in a mode the share does not carry (HeldInWalError):
// nothing is wrong with the data, and the work may be repeated once it is free.
bool isBusy(const DatabaseError& error);

// An engine's error about one database file (one that could not be attached
// or read), in the words of engineErrorText.
class DatabaseFileError : public DatabaseError {
public:
    DatabaseFileError(const DatabaseError& error, const QString& file);

    // The file a repair must look at.
    const QString& file() const noexcept { return file_; }

private:
    QString file_;
};

} // namespace db
