/*
 * Supports work on the parsed tree: sorts functions and operators into aggregates and comparisons,
 * spells function names, and copies subtrees. The parser relies on the function helpers while it
 * reads a call, both to recognise the name and to refuse nested aggregates.
 */
#include "platform/expr/node.h"

namespace expr {

bool isAggregate(Function function)
{
    switch (function) {
    case Function::Sum:
    case Function::Count:
    case Function::Min:
    case Function::Max:
    case Function::Avg:
        return true;
    default:
        return false;
    }
}

// The two prefix operators count as comparisons too, because they are = and <> with a pattern on
// the right.
bool isComparison(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Equal:
    case BinaryOp::NotEqual:
    case BinaryOp::Less:
    case BinaryOp::LessOrEqual:
    case BinaryOp::Greater:
    case BinaryOp::GreaterOrEqual:
    case BinaryOp::StartsWith:
    case BinaryOp::NotStartsWith:
        return true;
    default:
        return false;
    }
}

// The parser looks names up through this spelling, so changing a string here changes what the
// language accepts.
QString functionName(Function function)
{
    switch (function) {
    case Function::Upper:
        return QStringLiteral("UPPER");
    case Function::Lower:
        return QStringLiteral("LOWER");
    case Function::Trim:
        return QStringLiteral("TRIM");
    case Function::Substring:
        return QStringLiteral("SUBSTRING");
    case Function::If:
        return QStringLiteral("IF");
    case Function::Str:
        return QStringLiteral("STR");
    case Function::Sum:
        return QStringLiteral("SUM");
    case Function::Count:
        return QStringLiteral("COUNT");
    case Function::Min:
        return QStringLiteral("MIN");
    case Function::Max:
        return QStringLiteral("MAX");
    case Function::Avg:
        return QStringLiteral("AVG");
    }
    return {};
}

// Copies member by member, so a field added to Node must be added here too or clones will carry
// its default. Operands are cloned recursively and must not be null.
std::unique_ptr<Node> Node::clone() const
{
    auto copy = std::make_unique<Node>();
    copy->kind = kind;
    copy->position = position;
    copy->value = value;
    copy->dateValue = dateValue;
    copy->qualifier = qualifier;
    copy->name = name;
    copy->slot = slot;
    copy->unaryOp = unaryOp;
    copy->binaryOp = binaryOp;
    copy->function = function;
    copy->aggregateIndex = aggregateIndex;
    copy->operands.reserve(operands.size());
    for (const auto& operand : operands)
        copy->operands.push_back(operand->clone());
    return copy;
}

} // namespace expr
