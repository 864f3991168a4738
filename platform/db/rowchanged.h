#pragma once

#include "platform/db/error.h"

#include <functional>

namespace db {

// A post refused because another workstation changed the stored row since
// this one read it. The dataset stays in edit with the values typed; reload()
// drops them for the stored row and goes on editing it. It does nothing once
// the dataset is gone.
class RowChangedError : public DatabaseError {
public:
    explicit RowChangedError(const QString& table, std::function<void()> reload = {});

    bool canReload() const { return bool(reload_); }
    void reload() const
    {
        if (reload_)
            reload_();
    }

private:
    std::function<void()> reload_;
};

} // namespace db
