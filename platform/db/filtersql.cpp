/*
 * Turns a parsed filter expression into an SQL condition with positional "?" binds.
 * translateFilter tries the whole tree first; when some node has no SQL form, it splits the
 * top-level ANDs and keeps the parts that do translate. Translator::condition walks NOT, AND, OR
 * and null tests and hands comparisons to comparison(), which picks the SQL form from the operand
 * kinds found by operand(). An empty optional means "no translation" and travels up to the caller.
 * Binds must stand in the order of their "?" in the text, so binds are gathered in scratch lists
 * and appended only once a node has succeeded.
 */
#include "platform/db/filtersql.h"

#include <optional>

#include "platform/db/columnvalue.h"
#include "platform/expr/node.h"

namespace db {
namespace {

// The kind of value an operand yields, which decides how two operands may be compared. Column
// types other than text, Boolean, date and date-time count as Number.
enum class Kind { Text, Number, Bool, Date, DateTime };

// One side of a comparison or of arithmetic. With neither flag set it is a computed number whose
// binds operand() has already appended; a literal's bind is not added until sqlOf() is called on
// it.
struct Operand {
    QString sql;
    Kind kind = Kind::Number;
    bool isColumn = false;
    bool isLiteral = false;
    QVariant literal = {};
    // The date a literal stands for, invalid when there is none. A text literal can carry one too,
    // which lets it be compared with a date column.
    QVariant literalDate = {};
};

class Translator {
public:
    // The resolver is kept by reference, so it must outlive the translator. Prefix comparison is
    // on unless NoPartialCompare is given.
    Translator(const ColumnResolver& columns, FilterOptions options)
        : columns_(columns)
        , caseInsensitive_(options.testFlag(FilterOption::CaseInsensitive))
        , partial_(!options.testFlag(FilterOption::NoPartialCompare))
    {
    }

    // A condition for node; `negated` when an odd number of NOTs encloses it, so
    // comparisons (which never give null in the expression language) need a guard.
    std::optional<QString> condition(
        const expr::Node& node, bool negated, std::vector<QVariant>& binds)
    {
        using K = expr::Node::Kind;
        if (node.kind == K::Unary) {
            const expr::Node& operand = *node.operands.at(0);
            switch (node.unaryOp) {
            case expr::UnaryOp::Not: {
                // Each NOT flips the flag, so under a double NOT the comparison goes unguarded
                // again: a null result stays null through both and the row is rejected, just as
                // false would be.
                auto inner = condition(operand, !negated, binds);
                if (!inner)
                    return std::nullopt;
                return QStringLiteral("(NOT %1)").arg(*inner);
            }
            case expr::UnaryOp::IsNull:
            case expr::UnaryOp::IsNotNull: {
                // Null tests work on plain columns only, and columnOf() also turns down Blob, Time
                // and Unknown columns here. IS NULL itself gives true or false, so it needs no
                // guard under NOT.
                if (operand.kind != K::Field)
                    return std::nullopt;
                auto column = columnOf(operand);
                if (!column)
                    return std::nullopt;
                return QStringLiteral("(%1 IS %2NULL)")
                    .arg(column->sql, node.unaryOp == expr::UnaryOp::IsNotNull ? "NOT " : "");
            }
            case expr::UnaryOp::Negate:
                return std::nullopt;
            }
            return std::nullopt;
        }
        if (node.kind != K::Binary)
            return std::nullopt;
        if (node.binaryOp == expr::BinaryOp::And || node.binaryOp == expr::BinaryOp::Or) {
            // Shared by both sides so that the left binds precede the right ones. If the right
            // side fails after the left has added binds, the caller's list is still untouched.
            std::vector<QVariant> local;
            auto left = condition(*node.operands.at(0), negated, local);
            if (!left)
                return std::nullopt;
            auto right = condition(*node.operands.at(1), negated, local);
            if (!right)
                return std::nullopt;
            binds.insert(binds.end(), local.begin(), local.end());
            return QStringLiteral("(%1 %2 %3)")
                .arg(*left, node.binaryOp == expr::BinaryOp::And ? "AND" : "OR", *right);
        }
        std::vector<QVariant> local;
        auto result = comparison(node, local);
        if (!result)
            return std::nullopt;
        binds.insert(binds.end(), local.begin(), local.end());
        // A comparison with a null column gives null in SQL, and NOT null is null, which would
        // drop the row. With A null, NOT (A = 5) becomes NOT coalesce(null, 0), that is NOT 0, and
        // the row is kept.
        if (negated)
            return QStringLiteral("coalesce(%1, 0)").arg(*result);
        return result;
    }

private:
    std::optional<FilterColumn> columnOf(const expr::Node& node)
    {
        // An unresolved name and a type that cannot be compared here end the same way: the
        // condition using the column is not translated.
        auto column = columns_(node.qualifier, node.name);
        if (!column || column->type == FieldType::Blob || column->type == FieldType::Time
            || column->type == FieldType::Unknown)
            return std::nullopt;
        return column;
    }

    // Finds the SQL and kind of a value node. On success a computed operand has appended its
    // binds; on failure the list is unchanged.
    std::optional<Operand> operand(const expr::Node& node, std::vector<QVariant>& binds)
    {
        using K = expr::Node::Kind;
        if (node.kind == K::Field) {
            auto column = columnOf(node);
            if (!column)
                return std::nullopt;
            Operand result{column->sql, Kind::Number, true};
            if (isTextType(column->type))
                result.kind = Kind::Text;
            else if (column->type == FieldType::Boolean)
                result.kind = Kind::Bool;
            else if (column->type == FieldType::Date)
                result.kind = Kind::Date;
            else if (column->type == FieldType::DateTime)
                result.kind = Kind::DateTime;
            return result;
        }
        if (node.kind == K::Literal) {
            Operand result{
                QStringLiteral("?"), Kind::Number, false, true, node.value, node.dateValue};
            // The type of the literal's value sets its kind. A null literal, or one of a type not
            // listed, falls to the default and is not translated.
            switch (node.value.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::Double:
                result.kind = Kind::Number;
                return result;
            case QMetaType::Bool:
                result.kind = Kind::Bool;
                return result;
            case QMetaType::QString:
                result.kind = Kind::Text;
                return result;
            case QMetaType::QDate:
                result.kind = Kind::Date;
                // A true date literal is its own date, so dateBind() has a single place to look.
                result.literalDate = node.value;
                return result;
            default:
                return std::nullopt;
            }
        }
        if (node.kind == K::Binary) {
            const expr::BinaryOp op = node.binaryOp;
            if (op != expr::BinaryOp::Add && op != expr::BinaryOp::Subtract
                && op != expr::BinaryOp::Multiply && op != expr::BinaryOp::Divide)
                return std::nullopt;
            std::vector<QVariant> local;
            auto left = operand(*node.operands.at(0), local);
            // Arithmetic takes numbers only; text, dates and Booleans are refused here.
            if (!left || left->kind != Kind::Number)
                return std::nullopt;
            // Must run before the right operand is examined, because it is what binds a literal on
            // the left. For (A + 2) * 3 the left side adds 2, then the right adds 3, matching "((A
            // + ?) * ?)".
            const QString leftSql = sqlOf(*left, local);
            auto right = operand(*node.operands.at(1), local);
            if (!right || right->kind != Kind::Number)
                return std::nullopt;
            const QString rightSql = sqlOf(*right, local);
            binds.insert(binds.end(), local.begin(), local.end());
            QString text;
            switch (op) {
            case expr::BinaryOp::Add:
                text = QStringLiteral("(%1 + %2)").arg(leftSql, rightSql);
                break;
            case expr::BinaryOp::Subtract:
                text = QStringLiteral("(%1 - %2)").arg(leftSql, rightSql);
                break;
            case expr::BinaryOp::Multiply:
                text = QStringLiteral("(%1 * %2)").arg(leftSql, rightSql);
                break;
            // Only Divide is left at this point. Casting one side is enough to avoid integer
            // division: 5 / 2 gives 2.5, not 2.
            default:
                // Division in the expression language always gives a decimal.
                text = QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(leftSql, rightSql);
                break;
            }
            return Operand{text, Kind::Number};
        }
        if (node.kind == K::Unary && node.unaryOp == expr::UnaryOp::Negate) {
            std::vector<QVariant> local;
            auto inner = operand(*node.operands.at(0), local);
            if (!inner || inner->kind != Kind::Number)
                return std::nullopt;
            const QString innerSql = sqlOf(*inner, local);
            binds.insert(binds.end(), local.begin(), local.end());
            return Operand{QStringLiteral("(-%1)").arg(innerSql), Kind::Number};
        }
        return std::nullopt;
    }

    // The operand's SQL; a literal binds its value.
    static QString sqlOf(const Operand& operand, std::vector<QVariant>& binds)
    {
        // Each call on a literal adds one bind, so it must be called exactly once for each "?"
        // placed in the text. Booleans are bound as 1 or 0.
        if (operand.isLiteral) {
            if (operand.kind == Kind::Bool)
                binds.push_back(operand.literal.toBool() ? 1 : 0);
            else
                binds.push_back(operand.literal);
            return QStringLiteral("?");
        }
        return operand.sql;
    }

    // The literal bound against a date column in the column's stored form.
    static std::optional<QVariant> dateBind(const Operand& literal, Kind columnKind)
    {
        const QVariant& date = literal.literalDate;
        if (!date.isValid())
            return std::nullopt;
        if (date.typeId() == QMetaType::QDate) {
            // A plain date against a date-time column becomes the start of that day, so "=
            // 2004-12-31" matches midnight only.
            if (columnKind == Kind::Date)
                return storedDate(date.toDate());
            return storedDateTime(date.toDate().startOfDay());
        }
        if (date.typeId() == QMetaType::QDateTime) {
            const QDateTime moment = date.toDateTime();
            // A moment at midnight is reduced to a plain date for a date column, so that both
            // sides have the same form; any other time of day is kept.
            if (columnKind == Kind::Date && moment.time() == QTime(0, 0))
                return storedDate(moment.date());
            return storedDateTime(moment);
        }
        return std::nullopt;
    }

    // Translates one comparison. Operands are first examined for their kinds, then the prefix,
    // date, text and numeric forms are tried in that order; a date operand must be caught before
    // the text test, since its literal may be text.
    std::optional<QString> comparison(const expr::Node& node, std::vector<QVariant>& binds)
    {
        // Stays null for a prefix comparison, which has its own SQL form below. With
        // NoPartialCompare, StartsWith and NotStartsWith become plain "=" and "<>".
        const char* op = nullptr;
        switch (node.binaryOp) {
        case expr::BinaryOp::Equal:
            op = "=";
            break;
        case expr::BinaryOp::NotEqual:
            op = "<>";
            break;
        case expr::BinaryOp::Less:
            op = "<";
            break;
        case expr::BinaryOp::LessOrEqual:
            op = "<=";
            break;
        case expr::BinaryOp::Greater:
            op = ">";
            break;
        case expr::BinaryOp::GreaterOrEqual:
            op = ">=";
            break;
        case expr::BinaryOp::StartsWith:
            op = partial_ ? nullptr : "=";
            break;
        case expr::BinaryOp::NotStartsWith:
            op = partial_ ? nullptr : "<>";
            break;
        default:
            return std::nullopt;
        }
        const bool prefix = !op;
        const bool equality = prefix || qstrcmp(op, "=") == 0 || qstrcmp(op, "<>") == 0;

        // Scratch binds that are thrown away: they lack the top-level literals, which operand()
        // does not bind. The branches below bind again in text order.
        std::vector<QVariant> local;
        auto left = operand(*node.operands.at(0), local);
        if (!left)
            return std::nullopt;
        auto right = operand(*node.operands.at(1), local);
        if (!right)
            return std::nullopt;
        if (left->isLiteral && right->isLiteral)
            return std::nullopt;

        if (prefix) {
            if (!left->isColumn || left->kind != Kind::Text || !right->isLiteral
                || right->kind != Kind::Text)
                return std::nullopt;
            QString text = right->literal.toString();
            if (text.endsWith('*'))
                text.chop(1);
            // Counts code points, not UTF-16 units, because substr counts characters; a character
            // outside the basic plane takes two units in a QString. "Kow*" binds 3 and then "Kow",
            // the order of the two "?".
            binds.push_back(qsizetype(text.toUcs4().size()));
            binds.push_back(text);
            return QStringLiteral("(substr(%1, 1, ?) %2 ?%3)")
                .arg(left->sql, node.binaryOp == expr::BinaryOp::StartsWith ? "=" : "<>",
                    caseInsensitive_ ? " COLLATE PL_NOCASE" : "");
        }

        // Dates: a column against a literal that reads as a date, or two date columns.
        const bool leftDate = left->kind == Kind::Date || left->kind == Kind::DateTime;
        const bool rightDate = right->kind == Kind::Date || right->kind == Kind::DateTime;
        if (leftDate || rightDate) {
            // Finds the side that is the date column; the other may be a literal or a column of
            // the same kind. Arithmetic has no literalDate, so dateBind() refuses it.
            const bool columnLeft = leftDate && left->isColumn;
            const Operand& column = columnLeft ? *left : *right;
            const Operand& other = columnLeft ? *right : *left;
            if (!column.isColumn)
                return std::nullopt;
            QString otherSql;
            if (other.isColumn) {
                if (other.kind != column.kind)
                    return std::nullopt;
                otherSql = other.sql;
            } else {
                auto bind = dateBind(other, column.kind);
                if (!bind)
                    return std::nullopt;
                binds.push_back(*bind);
                otherSql = QStringLiteral("?");
            }
            // The sides keep their places, so the operator needs no mirroring: a literal < column
            // stays in that order.
            return QStringLiteral("(%1 %2 %3)")
                .arg(columnLeft ? column.sql : otherSql, QLatin1String(op),
                    columnLeft ? otherSql : column.sql);
        }

        if (left->kind == Kind::Text || right->kind == Kind::Text) {
            // Text order follows the locale's collation in the expression
            // language; only equality is guaranteed to agree with the engine.
            if (left->kind != Kind::Text || right->kind != Kind::Text || !equality)
                return std::nullopt;
            std::vector<QVariant> parts;
            const QString leftSql = sqlOf(*left, parts);
            const QString rightSql = sqlOf(*right, parts);
            binds.insert(binds.end(), parts.begin(), parts.end());
            return QStringLiteral("(%1 %2 %3%4)")
                .arg(leftSql, QLatin1String(op), rightSql,
                    caseInsensitive_ ? " COLLATE PL_NOCASE" : " COLLATE PL");
        }

        // Numbers and Booleans (a Boolean counts as 0 or 1).
        std::vector<QVariant> parts;
        // The left side must be rebuilt first. For A + 2 > 10 this binds 2, then 10, giving "((A +
        // ?) > ?)".
        const QString leftSql = rebuild(*node.operands.at(0), *left, parts);
        const QString rightSql = rebuild(*node.operands.at(1), *right, parts);
        binds.insert(binds.end(), parts.begin(), parts.end());
        return QStringLiteral("(%1 %2 %3)").arg(leftSql, QLatin1String(op), rightSql);
    }

    // Re-derives an operand's SQL with its binds in order (operand() consumed
    // them into a scratch list while checking types).
    QString rebuild(const expr::Node& node, const Operand& checked, std::vector<QVariant>& binds)
    {
        if (checked.isLiteral || checked.isColumn)
            return sqlOf(checked, binds);
        // Only arithmetic gets here. It passed the same check in comparison(), so it succeeds
        // again as long as the resolver gives the same answer for its columns.
        auto again = operand(node, binds);
        return again ? again->sql : QString();
    }

    const ColumnResolver& columns_;
    bool caseInsensitive_;
    bool partial_;
};

// Collects the parts of nested ANDs from left to right. OR and NOT are kept whole: leaving out one
// side of an OR would lose rows that the filter accepts.
void conjuncts(const expr::Node& node, std::vector<const expr::Node*>& out)
{
    if (node.kind == expr::Node::Kind::Binary && node.binaryOp == expr::BinaryOp::And) {
        conjuncts(*node.operands.at(0), out);
        conjuncts(*node.operands.at(1), out);
    } else {
        out.push_back(&node);
    }
}

} // namespace

SqlCondition translateFilter(
    const expr::Node* root, const ColumnResolver& columns, FilterOptions options)
{
    SqlCondition result;
    if (!root)
        return result;
    Translator translator(columns, options);
    std::vector<QVariant> binds;
    // complete is set only here, when the SQL stands for the entire filter.
    if (auto whole = translator.condition(*root, false, binds)) {
        result.sql = *whole;
        result.binds = std::move(binds);
        result.complete = true;
        return result;
    }
    std::vector<const expr::Node*> parts;
    conjuncts(*root, parts);
    QStringList sql;
    // Leaving out a part of an AND can only let more rows through, so the result covers every row
    // the filter accepts and perhaps others. If A = 5 translates and its neighbour does not, the
    // SQL is just "(A = ?)"; if none translates, it is empty.
    for (const expr::Node* part : parts) {
        std::vector<QVariant> local;
        if (auto text = translator.condition(*part, false, local)) {
            sql << *text;
            result.binds.insert(result.binds.end(), local.begin(), local.end());
        }
    }
    result.sql = sql.join(QStringLiteral(" AND "));
    return result;
}

} // namespace db
