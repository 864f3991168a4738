#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace expr {

enum class UnaryOp {
    Negate,
    Not,
    // "x is null", "x = null", "null = x"
    IsNull,
    // "x is not null", "x <> null", "x != null"
    IsNotNull,
};

enum class BinaryOp {
    Add,
    Subtract,
    Multiply,
    Divide,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    // "x = 'Kow*'" and "x <> 'Kow*'": the right operand is always a string
    // literal ending in '*'. While Options::partialCompare holds, the '*' stands
    // for any rest of the text (a prefix match); otherwise the operator compares
    // exactly like Equal / NotEqual, '*' included.
    StartsWith,
    NotStartsWith,
    And,
    Or,
};

enum class Function {
    Upper,
    Lower,
    Trim,
    // SUBSTRING(text, start[, length]), start 1-based
    Substring,
    // IF(condition, then, else); only the chosen branch is evaluated, a null
    // condition choosing else
    If,
    // STR(value): the value as text
    Str,
    // Aggregates: their value comes from Context::aggregateValue.
    Sum,
    Count,
    Min,
    Max,
    Avg,
};

bool isAggregate(Function function);
bool isComparison(BinaryOp op);
// Upper-case name as written in expressions ("SUBSTRING").
QString functionName(Function function);

// One node of a parsed expression. The tree is public so that the dataset layer
// can turn a filter over plain columns into an SQL condition. Only the members
// of the node's kind are meaningful.
struct Node {
    enum class Kind { Literal, Field, Unary, Binary, Call };

    Kind kind = Kind::Literal;
    // 1-based character position of the token that makes the node: the literal
    // or name itself, the operator of a unary or binary node, a function's name.
    int position = 0;

    // Literal: null (invalid QVariant), qint64, double, QString, bool, QDate.
    QVariant value;
    // Literal string that reads as a date ("2004-01-31", "31-01-2004",
    // "31.01.2004", optionally followed by a time): the QDate or QDateTime it
    // stands for when compared with a date or date-time value; otherwise invalid.
    QVariant dateValue;

    // Field: optional qualifier ("rxmEtaty" in "rxmEtaty.DodatPremia1") and name,
    // unquoted; slot is what Expression::bind resolved the name to (-1 unbound).
    QString qualifier;
    QString name;
    int slot = -1;

    UnaryOp unaryOp = UnaryOp::Negate;
    BinaryOp binaryOp = BinaryOp::Add;

    // Call: the function; for aggregates the index among Expression::aggregates().
    Function function = Function::Upper;
    int aggregateIndex = -1;

    // Unary: one operand; Binary: left and right; Call: the arguments (COUNT()
    // and COUNT(*) have none).
    std::vector<std::unique_ptr<Node>> operands;

    std::unique_ptr<Node> clone() const;
};

} // namespace expr
