/*
 * Nests transactions on one session by depth: the one at depth 0 is a real BEGIN IMMEDIATE, deeper
 * ones are savepoints named after their depth. Each takes the session's depth as its own and
 * raises the session's by one, and ending it puts that back, so transactions must end in the
 * reverse order of their opening.
 */
#include "platform/db/transaction.h"

#include "platform/db/session.h"

namespace db {
namespace {

QString savepoint(int depth)
{
    return QStringLiteral("tx%1").arg(depth);
}

// Begins or releases a savepoint: a calculation does both for every row it
// saves, so their statements are prepared once and kept by the session.
void runKept(Session& session, const QString& sql)
{
    engine::Statement& statement = session.cachedStatement(sql);
    statement.step();
    statement.reset();
}

} // namespace

Transaction::Transaction(Session& session)
    : session_(session)
    , depth_(session.transactionDepth_)
{
    engine::Connection& connection = session_.connection();
    changesAtStart_ = connection.totalChanges();
    if (depth_ == 0) {
        connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
        ++session_.transactionSerial_;
        session_.lockHeld_ = true;
    } else {
        // The engine may have ended the outer transaction by itself; SAVEPOINT then starts a new
        // one, which does not take the write lock at once.
        if (!connection.inTransaction())
            session_.lockHeld_ = false;
        runKept(session_, QStringLiteral("SAVEPOINT ") + savepoint(depth_));
    }
    // Raised only after the begin succeeded: if the constructor throws, no destructor runs to
    // lower it.
    ++session_.transactionDepth_;
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // A destructor must not throw; the engine has already undone what it could.
        }
    }
}

void Transaction::commit()
{
    if (!open_)
        return;
    engine::Connection& connection = session_.connection();
    if (depth_ == 0)
        connection.exec(QStringLiteral("COMMIT"));
    else
        runKept(session_, QStringLiteral("RELEASE ") + savepoint(depth_));
    // Still open if COMMIT throws, so the destructor rolls back.
    open_ = false;
    session_.transactionDepth_ = depth_;
    if (changedReads())
        session_.touch();
}

bool Transaction::changedReads() const
{
    return depth_ == 0 || !session_.isActive()
        || session_.connection().totalChanges() != changesAtStart_;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    // Set before the engine is called, so a ROLLBACK that throws is not tried again and the depth
    // is right.
    open_ = false;
    session_.transactionDepth_ = depth_;
    if (changedReads())
        session_.touch();
    if (!session_.isActive())
        return;
    engine::Connection& connection = session_.connection();
    if (!connection.inTransaction())
        return;
    if (depth_ == 0) {
        connection.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the writes but leaves the savepoint standing; RELEASE removes it.
        connection.exec(QStringLiteral("ROLLBACK TO ") + savepoint(depth_));
        connection.exec(QStringLiteral("RELEASE ") + savepoint(depth_));
    }
}

} // namespace db
