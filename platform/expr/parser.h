#pragma once

#include "platform/expr/node.h"

#include <QString>
#include <memory>

namespace expr::detail {

// Builds the tree of text or throws ParseError. Aggregate indexes are left to
// the caller.
std::unique_ptr<Node> parseTree(const QString& text);

} // namespace expr::detail
