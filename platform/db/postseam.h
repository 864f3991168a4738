#pragma once

#include <functional>

namespace db {

// For tests only: runs inside a table dataset's save of a changed row, after
// the stored row was checked against the row as read and before it is
// written, where another workstation's commit would be lost unseen. Empty
// clears it.
void setBetweenCheckAndWrite(std::function<void()> hook);

} // namespace db
