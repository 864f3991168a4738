/*
 * Computes parsed expressions against a Context that supplies field values, options and aggregate
 * results. parse() builds the tree and numbers its aggregate calls; bind() can then store field
 * slots, so that rows are read by number instead of by name. evaluate() and matches() walk the
 * tree with a short-lived Evaluator, whose eval() gives values and truth() conditions, each
 * turning to the other where needed. Aggregates take two passes: accumulate() feeds an Accumulator
 * row by row, and a later evaluation asks the context for the result under the same index.
 */
#include "platform/expr/expression.h"

#include "platform/expr/parser.h"

#include <stdexcept>

namespace expr {
namespace {

bool isNull(const QVariant& value)
{
    return value.isNull();
}

const QString& literalText(const Node& node)
{
    // Reads the QString inside the variant without copying it. The cast is unchecked: the node
    // must be a literal that holds a QString.
    return *static_cast<const QString*>(node.value.constData());
}

bool isDateLike(const QVariant& value)
{
    const ValueType type = valueType(value);
    return type == ValueType::Date || type == ValueType::DateTime;
}

// Keeps references to the context and the text, so it must not outlive either.
class Evaluator {
public:
    Evaluator(const Context& context, const QString& text)
        : context_(context)
        , options_(context.options())
        , text_(text)
    {
    }

    QVariant eval(const Node& node) const
    {
        switch (node.kind) {
        case Node::Kind::Literal:
            return node.value;
        case Node::Kind::Field:
            // A negative slot means the field was not bound to a number, and it is looked up by
            // name.
            return node.slot >= 0 ? context_.fieldValue(node.slot)
                                  : context_.fieldValue(node.qualifier, node.name);
        case Node::Kind::Unary:
            return unary(node);
        case Node::Kind::Binary:
            return binary(node);
        case Node::Kind::Call:
            return call(node);
        }
        return {};
    }

    // Errors of the value rules carry no position; give them the node's.
    template <typename F> auto at(const Node& node, F&& f) const
    {
        try {
            return f();
        } catch (const EvaluationError& error) {
            // An error that already has a position points closer to the cause and passes
            // unchanged.
            if (error.position() > 0)
                throw;
            throw EvaluationError(error.detail(), node.position, text_);
        }
    }

    // Three-valued truth of node; conditions are decided without building
    // QVariants, which is most of a filter's cost per row.
    std::optional<bool> truth(const Node& node) const
    {
        // The operators handled here are the ones unary() and binary() hand back to truth(). The
        // two sets must match: a condition sent here but not handled would go to eval() and return
        // here without end.
        if (node.kind == Node::Kind::Binary) {
            if (node.binaryOp == BinaryOp::And || node.binaryOp == BinaryOp::Or)
                return logical(node);
            if (isComparison(node.binaryOp))
                return compare(node);
        } else if (node.kind == Node::Kind::Unary && node.unaryOp != UnaryOp::Negate) {
            if (node.unaryOp == UnaryOp::Not) {
                const std::optional<bool> value = truth(*node.operands[0]);
                // The negation of unknown stays unknown.
                return value ? std::optional<bool>(!*value) : std::nullopt;
            }
            // What remains are the null tests, which answer true or false even for a null operand.
            QVariant storage;
            const bool null = isNull(operandValue(*node.operands[0], storage));
            return node.unaryOp == UnaryOp::IsNull ? null : !null;
        }
        const QVariant value = eval(node);
        if (isNull(value))
            return std::nullopt;
        return isTrue(value);
    }

private:
    // A literal's value without a copy; anything else evaluated into storage.
    const QVariant& operandValue(const Node& node, QVariant& storage) const
    {
        // The reference returned may lead into `storage`, so the caller's variant must live as
        // long as the reference is used.
        if (node.kind == Node::Kind::Literal)
            return node.value;
        storage = eval(node);
        return storage;
    }

    QVariant unary(const Node& node) const
    {
        const Node& operand = *node.operands[0];
        switch (node.unaryOp) {
        case UnaryOp::Negate: {
            // Evaluated outside at(), so that only errors of the negation itself get this node's
            // position.
            const QVariant value = eval(operand);
            return at(node, [&] { return negate(value); });
        }
        default: {
            const std::optional<bool> value = truth(node);
            return value ? QVariant(*value) : QVariant();
        }
        }
    }

    std::optional<bool> logical(const Node& node) const
    {
        // false decides "and", true decides "or"; null only when nothing decides.
        const bool decisive = node.binaryOp == BinaryOp::Or;
        const std::optional<bool> left = truth(*node.operands[0]);
        // An empty optional equals neither true nor false, so an unknown side never decides. Once
        // the left side decides, the right one is not evaluated and cannot raise an error.
        if (left == decisive)
            return decisive;
        const std::optional<bool> right = truth(*node.operands[1]);
        if (right == decisive)
            return decisive;
        // Null and true is null, while null and false has already returned false above.
        if (!left || !right)
            return std::nullopt;
        // Both sides are known and neither decides: true and true gives true, false or false gives
        // false.
        return !decisive;
    }

    bool compare(const Node& node) const
    {
        const Node& leftNode = *node.operands[0];
        const Node& rightNode = *node.operands[1];
        QVariant leftStorage;
        QVariant rightStorage;
        const QVariant* left = &operandValue(leftNode, leftStorage);
        // A null on either side makes the comparison false, not unknown. With a null A both A = 1
        // and A <> 1 are false, and the negation of A = 1 is true.
        if (isNull(*left))
            return false;
        const QVariant* right = &operandValue(rightNode, rightStorage);
        if (isNull(*right))
            return false;
        // Literal dates were read once, at parse time.
        if (rightNode.dateValue.isValid() && isDateLike(*left))
            right = &rightNode.dateValue;
        else if (leftNode.dateValue.isValid() && isDateLike(*right))
            left = &leftNode.dateValue;

        BinaryOp op = node.binaryOp;
        if (op == BinaryOp::StartsWith || op == BinaryOp::NotStartsWith) {
            if (options_.partialCompare) {
                // The literal's last character is not part of the prefix: one of four characters
                // is matched by its first three. This needs the right operand to be a text literal
                // that is not empty.
                const QStringView prefix = QStringView(literalText(rightNode)).chopped(1);
                const bool match
                    = at(node, [&] { return startsWith(*left, prefix, options_.caseInsensitive); });
                return match == (op == BinaryOp::StartsWith);
            }
            // Without partial comparison the whole literal, last character included, is compared
            // for equality.
            op = op == BinaryOp::StartsWith ? BinaryOp::Equal : BinaryOp::NotEqual;
        }
        const bool equality = op == BinaryOp::Equal || op == BinaryOp::NotEqual;
        const int order = at(
            node, [&] { return compareValues(*left, *right, options_.caseInsensitive, equality); });
        switch (op) {
        case BinaryOp::Equal:
            return order == 0;
        case BinaryOp::NotEqual:
            return order != 0;
        case BinaryOp::Less:
            return order < 0;
        case BinaryOp::LessOrEqual:
            return order <= 0;
        case BinaryOp::Greater:
            return order > 0;
        case BinaryOp::GreaterOrEqual:
            return order >= 0;
        default:
            return false;
        }
    }

    QVariant binary(const Node& node) const
    {
        if (node.binaryOp == BinaryOp::And || node.binaryOp == BinaryOp::Or
            || isComparison(node.binaryOp)) {
            // Unknown becomes a null value.
            const std::optional<bool> value = truth(node);
            return value ? QVariant(*value) : QVariant();
        }
        QVariant leftStorage;
        QVariant rightStorage;
        const QVariant& left = operandValue(*node.operands[0], leftStorage);
        const QVariant& right = operandValue(*node.operands[1], rightStorage);
        return at(node, [&] {
            switch (node.binaryOp) {
            case BinaryOp::Add:
                return add(left, right);
            case BinaryOp::Subtract:
                return subtract(left, right);
            case BinaryOp::Multiply:
                return multiply(left, right);
            case BinaryOp::Divide:
                return divide(left, right);
            default:
                return QVariant();
            }
        });
    }

    qint64 integerArgument(const Node& call, const QVariant& value) const
    {
        const ValueType type = valueType(value);
        if (type != ValueType::Integer && type != ValueType::Decimal)
            throw EvaluationError(QStringLiteral("argument funkcji %1 musi być liczbą")
                                      .arg(functionName(call.function)),
                call.position, text_);
        // A decimal loses its fraction: 2.9 becomes 2 and -2.9 becomes -2.
        return type == ValueType::Integer ? value.toLongLong() : qint64(value.toDouble());
    }

    QVariant substring(const Node& node) const
    {
        const QVariant text = eval(*node.operands[0]);
        const QVariant start = eval(*node.operands[1]);
        // The -1 only keeps a missing length from counting as null below; the count is then the
        // whole text's size.
        const QVariant length = node.operands.size() > 2 ? eval(*node.operands[2]) : QVariant(-1);
        if (isNull(text) || isNull(start) || isNull(length))
            return {};
        const QString whole = toText(text);
        // Positions are 1-based: of "abcdef", start 3 and length 2 give offset 2 and "cd". A start
        // below 1 reads from the beginning and does not shorten the length.
        const qint64 from = std::max<qint64>(integerArgument(node, start), 1) - 1;
        const qint64 count
            = node.operands.size() > 2 ? integerArgument(node, length) : whole.size();
        // A range with nothing in it gives an empty text, unlike a null argument, which gives
        // null.
        if (from >= whole.size() || count <= 0)
            return QString();
        return whole.mid(from, std::min<qint64>(count, whole.size() - from));
    }

    QVariant call(const Node& node) const
    {
        // Must come before operands[0] is read below, since an aggregate may have no operands. Its
        // operand is not evaluated here: the rows were summed up earlier through accumulate().
        if (isAggregate(node.function))
            return at(node, [&] { return context_.aggregateValue(node.aggregateIndex); });
        switch (node.function) {
        case Function::If: {
            const std::optional<bool> condition = truth(*node.operands[0]);
            // Only the chosen branch is evaluated, so the other cannot raise an error. An unknown
            // condition takes the second one.
            return eval(*node.operands[condition.value_or(false) ? 1 : 2]);
        }
        case Function::Substring:
            return substring(node);
        default:
            break;
        }
        const QVariant value = eval(*node.operands[0]);
        if (isNull(value))
            return {};
        switch (node.function) {
        case Function::Upper:
            return toText(value).toUpper();
        case Function::Lower:
            return toText(value).toLower();
        case Function::Trim:
            return toText(value).trimmed();
        case Function::Str:
            return toText(value);
        default:
            return {};
        }
    }

    const Context& context_;
    const Options options_;
    const QString& text_;
};

// Asks the resolver once for each field in the tree. A negative answer leaves that field to the
// lookup by name.
void bindNode(Node& node, const FieldResolver& resolver)
{
    if (node.kind == Node::Kind::Field)
        node.slot = resolver(node.qualifier, node.name);
    for (auto& operand : node.operands)
        bindNode(*operand, resolver);
}

void collect(Node& node, std::vector<const Node*>& aggregates)
{
    if (node.kind == Node::Kind::Call && isAggregate(node.function)) {
        // The number is the call's position in the list. Parents come before operands and left
        // before right, so SUM(A) / COUNT(B) gives 0 to SUM and 1 to COUNT.
        node.aggregateIndex = int(aggregates.size());
        aggregates.push_back(&node);
    }
    for (auto& operand : node.operands)
        collect(*operand, aggregates);
}

[[noreturn]] void throwUnsupported(const QString& detail)
{
    // No position is known here; for aggregates the evaluator's at() adds it.
    throw EvaluationError(detail);
}

} // namespace

QVariant Context::fieldValue(int slot) const
{
    throwUnsupported(QStringLiteral("pole nr %1 jest nieznane w tym kontekście").arg(slot));
}

QVariant Context::aggregateValue(int) const
{
    throwUnsupported(QStringLiteral("funkcje sumujące (SUM, COUNT, MIN, MAX, AVG) nie są tu "
                                    "dostępne"));
}

Expression::Expression(const Expression& other)
    : text_(other.text_)
    , root_(other.root_ ? other.root_->clone() : nullptr)
{
    // The list holds pointers into the tree, so a clone needs its own: the other's would lead into
    // a tree this object does not own.
    collectAggregates();
}

Expression& Expression::operator=(const Expression& other)
{
    if (this != &other) {
        // The copy is complete before this object changes, so a copy that throws leaves it as it
        // was.
        Expression copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Expression::~Expression() = default;

void Expression::collectAggregates()
{
    aggregates_.clear();
    if (root_)
        collect(*root_, aggregates_);
}

void Expression::bind(const FieldResolver& resolver)
{
    if (root_)
        bindNode(*root_, resolver);
}

QVariant Expression::evaluate(const Context& context) const
{
    if (!root_)
        return {};
    return Evaluator(context, text_).eval(*root_);
}

bool Expression::matches(const Context& context) const
{
    if (!root_)
        return false;
    // An unknown result counts as no match, the same as false.
    return Evaluator(context, text_).truth(*root_).value_or(false);
}

void Expression::accumulate(int index, Accumulator& accumulator, const Context& context) const
{
    // The index is the one collect() gave; at() throws std::out_of_range for any other.
    const Node& call = *aggregates_.at(size_t(index));
    if (call.operands.empty()) {
        // A call without an operand counts rows: true stands for a value that is not null.
        accumulator.add(true);
        return;
    }
    const Evaluator evaluator(context, text_);
    const QVariant value = evaluator.eval(*call.operands[0]);
    // The accumulator knows no position, so its errors get that of the call.
    evaluator.at(call, [&] {
        accumulator.add(value);
        return 0;
    });
}

Expression parse(const QString& text)
{
    Expression expression;
    expression.text_ = text;
    expression.root_ = detail::parseTree(text);
    expression.collectAggregates();
    return expression;
}

Accumulator::Accumulator(Function function)
    : function_(function)
{
    // Refused at once, as add() and result() would otherwise run with a function they have no case
    // for.
    if (!isAggregate(function))
        throw std::invalid_argument("expr::Accumulator needs an aggregate function");
}

void Accumulator::add(const QVariant& value)
{
    const ValueType type = valueType(value);
    // Nulls do not count at all: 2, null and 4 average to 3, not 2.
    if (type == ValueType::Null)
        return;
    switch (function_) {
    case Function::Sum:
    case Function::Avg:
        if (type == ValueType::Integer) {
            const qint64 number = value.toLongLong();
            // Integers are summed exactly until the sum overflows or a decimal comes; from then on
            // only sum_ is used. It has been fed from the first value on, so nothing is lost in
            // the change: 1, 2 and 2.5 give 5.5.
            if (integral_ && __builtin_add_overflow(integerSum_, number, &integerSum_))
                integral_ = false;
            sum_ += number;
        } else if (type == ValueType::Decimal) {
            integral_ = false;
            sum_ += value.toDouble();
        } else {
            throw EvaluationError(QStringLiteral("funkcja %1 sumuje tylko liczby, otrzymała „%2”")
                                      .arg(functionName(function_), toText(value)));
        }
        break;
    case Function::Min:
    case Function::Max:
        // The first value is taken without a comparison; later ones replace it only when strictly
        // smaller or larger, so the first of equals stays.
        if (isNull(extreme_)) {
            extreme_ = value;
        } else {
            const int order = compareValues(value, extreme_);
            if (function_ == Function::Min ? order < 0 : order > 0)
                extreme_ = value;
        }
        break;
    default:
        break;
    }
    // Reached only by values taken in: nulls returned above, and a value that is refused throws
    // first.
    ++count_;
}

QVariant Accumulator::result() const
{
    switch (function_) {
    case Function::Count:
        return count_;
    case Function::Sum:
        if (integral_)
            return integerSum_;
        return double(sum_);
    case Function::Avg:
        if (count_ == 0)
            return {};
        return double(sum_ / count_);
    default:
        return extreme_;
    }
}

// Makes the accumulator ready for another group of rows. With nothing added afterwards, Sum and
// Count give 0 and the others null.
void Accumulator::reset()
{
    count_ = 0;
    integral_ = true;
    integerSum_ = 0;
    sum_ = 0;
    extreme_ = QVariant();
}

} // namespace expr
