#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/dataset.h"

namespace expr {
struct Node;
}

namespace db {

// The part of a filter expression the engine can evaluate with the same result
// as the expression language: comparisons of columns with literals, columns or
// integer arithmetic, text equality and prefix matches, dates, = null, joined
// by and / or / not. `sql` is a condition with ? placeholders for `binds` (in
// storage form), empty when nothing translates. `complete` tells whether the
// condition is the whole filter; otherwise it is implied by the filter (a
// subset of its conjuncts) and the rows it lets through still need the filter.
struct SqlCondition {
    QString sql;
    std::vector<QVariant> binds;
    bool complete = false;
};

// The column a filter's field reference stands for: its quoted name and type,
// or nullptr when it is no plain column (calculated fields, other datasets).
struct FilterColumn {
    QString sql;
    FieldType type = FieldType::Unknown;
};
using ColumnResolver
    = std::function<std::optional<FilterColumn>(const QString& qualifier, const QString& name)>;

SqlCondition translateFilter(
    const expr::Node* root, const ColumnResolver& columns, FilterOptions options);

} // namespace db
