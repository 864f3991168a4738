#pragma once

#include "platform/db/engine.h"

namespace db {

// Resets a statement when the scope ends, however it ends: a statement left
// with rows pending keeps its snapshot, and the connection would not see
// other connections' later commits. Resetting never throws.
class StatementReset {
public:
    explicit StatementReset(engine::Statement& statement)
        : statement_(statement)
    {
    }
    ~StatementReset() { statement_.reset(); }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    engine::Statement& statement_;
};

} // namespace db
