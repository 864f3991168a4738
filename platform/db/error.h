#pragma once

#include <QString>
#include <QVariant>

#include "platform/sys/error.h"

namespace db {

// Everything the dataset layer refuses: an error of the engine (code() is the
// engine's extended result code, engineMessage() its text) or one of our own
// checks (code() 0: a dataset not in edit mode, a field, table or index that
// does not exist). table() and statement() name what was being worked on when
// known; message() is the whole text as the user sees it.
class DatabaseError : public sys::Error {
public:
    explicit DatabaseError(const QString& message, int code = 0, const QString& engineMessage = {},
        const QString& table = {}, const QString& statement = {});

    int code() const noexcept { return code_; }
    // The engine's primary result code (code() & 0xff), 0 for our own checks.
    int primaryCode() const noexcept { return code_ & 0xff; }
    const QString& engineMessage() const noexcept { return engineMessage_; }
    // Whether the engine reports a damaged database file: corruption or a
    // file that is not a database at all. Such an error is never "no data":
    // it calls for the repair.
    bool isDamage() const noexcept;
    // Whether the disk that holds the database is full. The data are whole:
    // the engine gave up what it was writing.
    bool isFullDisk() const noexcept;
    // Whether the system failed to read or write the database file (a disk or
    // a share that failed). The file is not known to be damaged.
    bool isIoError() const noexcept;
    // Whether the database file, or the folder the engine writes its journal
    // into, may not be written.
    bool isReadOnly() const noexcept;
    const QString& table() const noexcept { return table_; }
    const QString& statement() const noexcept { return statement_; }

    // Same error, naming the table and statement when they were not known yet.
    DatabaseError withContext(const QString& table, const QString& statement) const;

private:
    int code_;
    QString engineMessage_;
    QString table_;
    QString statement_;
};

// A value that does not convert to the type of the field it is given to or read
// from: "abc" for an integer field, 2023-02-30 for a date field.
class ConversionError : public sys::FormatError {
public:
    ConversionError(const QString& fieldName, const QVariant& value, const QString& detail = {});

    const QString& fieldName() const noexcept { return fieldName_; }
    const QVariant& value() const noexcept { return value_; }

private:
    QString fieldName_;
    QVariant value_;
};

// Ends an operation without a message: thrown when an onPostError handler
// answers ErrorAction::Abort. The program's exception handler shows nothing.
class SilentAbort : public sys::Error {
public:
    SilentAbort();
};

} // namespace db
