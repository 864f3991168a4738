#pragma once

#include "platform/db/error.h"

namespace db {

// A post refused because another workstation changed the stored row since
// this one read it. The dataset stays in edit with the values typed; cancel
// and refresh show the other's change.
class RowChangedError : public DatabaseError {
public:
    explicit RowChangedError(const QString& table);
};

} // namespace db
