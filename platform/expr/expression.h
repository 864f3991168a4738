#pragma once

#include "platform/expr/errors.h"
#include "platform/expr/node.h"
#include "platform/expr/value.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// The expression language of dataset filters and report formulas:
//   (Miesiac = 3) and (Rok = 2004) AND (DZIAL = 2)
//   Nazwisko = 'Kow*'    "Wynagrodzenie100%" > 0    [Name with blanks] is not null
//   rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1    SUM(qryEtaty.Przychod)
// Keywords (and, or, not, is, null, true, false, date) and function names are
// case-insensitive; field names keep their spelling and are resolved by the
// context. Strings are in single quotes ('' for a quote), field names may be in
// double quotes or brackets, dates are 'yyyy-mm-dd' / 'dd-mm-yyyy' /
// 'dd.mm.yyyy' texts (compared as dates against a date value), DATE 'yyyy-mm-dd'
// or the same forms unquoted.
//
// Null rules: arithmetic and functions on null give null (IF and the
// aggregates apart); a comparison with a null operand is false, "= null",
// "<> null", "is [not] null" test for null; and/or/not follow three-valued
// logic (false and null = false, true or null = true, otherwise null).
// Translating to SQL: a comparison never yields null here, so under NOT the
// SQL form of a comparison needs a null guard (e.g. coalesce(a = ?, 0)).
namespace expr {

struct Options {
    // Texts compared ignoring case (the Polish letters included).
    bool caseInsensitive = false;
    // A string literal ending in '*' compared with = or <> matches by prefix.
    bool partialCompare = true;
};

// What an expression is evaluated against: a dataset row, a report band.
class Context {
public:
    virtual ~Context() = default;
    // Value of a field by name; the qualifier is empty when none was written.
    // Throws (a sys::Error of the context's choice) for an unknown field.
    virtual QVariant fieldValue(const QString& qualifier, const QString& name) const = 0;
    // Value of a field that Expression::bind resolved to slot. Contexts that are
    // used with bound expressions override it; the default throws.
    virtual QVariant fieldValue(int slot) const;
    // Current value of aggregate index (see Expression::aggregates()). The
    // default throws: aggregates belong in report formulas, not filters.
    virtual QVariant aggregateValue(int index) const;
    virtual Options options() const { return {}; }
};

// Maps a field reference to a slot (a column index) once, so that evaluation
// over many rows need not look names up; returns -1 to leave the reference to
// Context::fieldValue by name, and may throw for an unknown field.
using FieldResolver = std::function<int(const QString& qualifier, const QString& name)>;

// Running value of one aggregate over the rows of a scope. Nulls are skipped.
// SUM: qint64 while every value is an integer, else double; 0 for no values.
// COUNT: number of non-null values. MIN / MAX: by compareValues; null for no
// values. AVG: double; null for no values.
class Accumulator {
public:
    explicit Accumulator(Function function);
    Function function() const { return function_; }
    // Throws EvaluationError for a value the aggregate cannot take (a text in SUM).
    void add(const QVariant& value);
    QVariant result() const;
    void reset();

private:
    Function function_;
    qint64 count_ = 0;
    bool integral_ = true;
    qint64 integerSum_ = 0;
    long double sum_ = 0;
    QVariant extreme_;
};

// A parsed expression. Parse once, evaluate as often as needed; evaluation is
// const and may run on several threads at once with different contexts.
class Expression {
public:
    Expression() = default;
    Expression(const Expression& other);
    Expression& operator=(const Expression& other);
    Expression(Expression&&) noexcept = default;
    Expression& operator=(Expression&&) noexcept = default;
    ~Expression();

    const QString& text() const { return text_; }
    // The tree; null only for a default-constructed expression.
    const Node* root() const { return root_.get(); }
    bool isEmpty() const { return !root_; }

    // Resolves every field reference through resolver (again, if bound before).
    // Afterwards evaluate only with contexts that understand those slots.
    void bind(const FieldResolver& resolver);

    // The value for context; null for an empty expression. Throws
    // EvaluationError, or what the context throws.
    QVariant evaluate(const Context& context) const;
    // isTrue(evaluate(context)), decided without building the intermediate
    // values: the filter's verdict on a row. Options are read once per call.
    bool matches(const Context& context) const;

    // The aggregate calls (SUM, COUNT, MIN, MAX, AVG) in order of appearance;
    // calls[i]->aggregateIndex == i. A report accumulates each over its scope
    // (accumulate() per row), then evaluates the expression with a context whose
    // aggregateValue(i) gives the accumulated result. Aggregates do not nest.
    const std::vector<const Node*>& aggregates() const { return aggregates_; }
    // Evaluates the argument of aggregate index for context and adds it to
    // accumulator (COUNT() and COUNT(*) count every row).
    void accumulate(int index, Accumulator& accumulator, const Context& context) const;

private:
    friend Expression parse(const QString& text);
    void collectAggregates();

    QString text_;
    std::unique_ptr<Node> root_;
    std::vector<const Node*> aggregates_;
};

// Parses text; throws ParseError ("Błąd w wyrażeniu w pozycji 7: ...") for text
// that is not a well-formed expression, blank text included.
Expression parse(const QString& text);

} // namespace expr
