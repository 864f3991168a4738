#pragma once

#include <QtGlobal>

namespace db {

class Session;

// Writes that belong together: begins on construction, rolls back on
// destruction unless commit() was called. Transactions nest: an inner one is a
// savepoint that commits into the outer one or rolls back only its own writes.
// The outermost one takes the write lock at once, so a batch never fails half
// way for a lock another session holds.
//
// A rollback does not move datasets: one that posted inside a rolled-back
// transaction shows its rows as posted until it is refreshed.
//
// The engine rolls the whole transaction back by itself on some errors (a
// full disk, an I/O error): commit() then throws, and rollback() finds
// nothing left to undo.
class Transaction {
public:
    explicit Transaction(Session& session);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }

private:
    // Whether the session's reads may have changed: always at the outermost
    // end, which lets other sessions' commits in; for a savepoint only when
    // something was written inside it.
    bool changedReads() const;

    Session& session_;
    int depth_;
    qint64 changesAtStart_ = 0;
    bool open_ = true;
};

} // namespace db
