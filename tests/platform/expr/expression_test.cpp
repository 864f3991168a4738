/*
 * Checks the filter and formula language from text to result: the tree that parsing builds, the
 * values and errors that evaluating it gives, the binding of names to slots, totals, and the
 * quoting of user text. Tables of expressions are parsed and run against RowContext, which stands
 * for one row and answers field lookups, options and finished totals. Parsing sees only the text;
 * options such as partial comparison are read from the context during evaluation. Totals need two
 * passes: rows are first fed into one accumulator per aggregate call, then the results go into a
 * context, in aggregate order, and the whole expression is evaluated against it.
 */
#include "platform/expr/expression.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <gtest/gtest.h>

namespace {

// A row of named values; "ds.Field" keys hold qualified references.
class RowContext : public expr::Context {
public:
    // Keys are compared exactly, case included, so ROK and Rok in sampleRow are two entries. A key
    // present with an empty QVariant is a null value, which is not the same as a missing key.
    QHash<QString, QVariant> fields;
    expr::Options opts;
    // Finished totals, indexed by aggregateIndex: element 0 answers the first aggregate call in
    // the text. While the vector is empty the row has no totals to offer.
    std::vector<QVariant> aggregateValues;
    // Mutable because fieldValue is const; it lets a test prove that a bound expression made no
    // lookup by name.
    mutable int lookupsByName = 0;

    QVariant fieldValue(const QString& qualifier, const QString& name) const override
    {
        // Counted before the search, so a failed lookup shows up too.
        ++lookupsByName;
        const QString key = qualifier.isEmpty() ? name : qualifier + QLatin1Char('.') + name;
        const auto it = fields.find(key);
        // Throwing keeps a misspelt name from passing for a null, which would turn a comparison
        // quietly false.
        if (it == fields.end())
            throw sys::Error(QStringLiteral("Nie ma pola %1").arg(key));
        return *it;
    }
    QVariant aggregateValue(int index) const override
    {
        // Without totals the base class decides; ErrorsNameThePosition evaluates "1 + SUM(i)"
        // along this path and expects an EvaluationError placed at the SUM.
        if (aggregateValues.empty())
            return Context::aggregateValue(index);
        // An index beyond the totals supplied makes at() throw std::out_of_range instead of
        // reading past the end.
        return aggregateValues.at(size_t(index));
    }
    expr::Options options() const override { return opts; }
};

// Returned by value, so a test can change the options or fields of its own row without disturbing
// another test.
RowContext sampleRow()
{
    RowContext row;
    // Expected results in several tables rest on these values: changing i = 7, d = 2.5 or the 8:00
    // in ts shifts arithmetic and date cases alike. The key n holds a null, dt and ts fall on the
    // same day, and keys with a dot answer qualified references.
    row.fields = {
        {"i", QVariant(7)},
        {"d", 2.5},
        {"money", 1234.56},
        {"s", QStringLiteral("Kowalski")},
        {"pl", QStringLiteral("łódź")},
        {"star", QStringLiteral("Kow*")},
        {"n", QVariant()},
        {"b", true},
        {"dt", QDate(2004, 1, 31)},
        {"ts", QDateTime(QDate(2004, 1, 31), QTime(8, 0))},
        {"Visible", true},
        {"WhoParent", QVariant()},
        {"ROK", qint64(2004)},
        {"TYP", 4},
        {"Miesiac", 3},
        {"Rok", 2004},
        {"DZIAL", 2},
        {"MODUL", QStringLiteral("YD")},
        {"USERNAME", QStringLiteral("JAN")},
        {"Nazwisko", QStringLiteral("Kowalski")},
        {"Wynagrodzenie100%", 4500.0},
        {"Imię drugie", QStringLiteral("Anna")},
        {"rxmEtaty.DodatPremia1", 100.0},
        {"rxmEtaty.DodatPremia50_1", 50.25},
        {"IDPracownika", 7},
        {"TimeIn", QDateTime(QDate(2004, 1, 5), QTime(8, 0))},
        {"TimeOut", QDate(2004, 1, 20)},
        {"DSwiadNb_ID", 3},
        {"Archiwum", false},
    };
    return row;
}

// Parses afresh on each call, so both parse errors and evaluation errors can come out of it.
QVariant evaluate(const QString& text, const RowContext& row)
{
    return expr::parse(text).evaluate(row);
}

// Each filter goes through matches, which reduces the result to a bool. The table covers quoted
// and bracketed names, keywords in either case, and dates with and without quotes.
TEST(ExprParse, FiltersOfTheSystemParseAndSelectTheRow)
{
    const RowContext row = sampleRow();
    // Some cases fix precedence and token rules. "NOT (Rok = 2004) OR Miesiac = 3" is true only if
    // NOT binds tighter than OR: false or true gives true, while negating the whole would give
    // false. An unquoted 2004-01-06 must be read as a date, not as the subtraction 2004 - 1 - 6;
    // TimeIn is 5 January, so that filter rejects the row.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"Visible = 1", true},
        {"Visible = True", true},
        {"(WhoParent = null)", true},
        {"(ROK =2004 ) AND (TYP =4)", true},
        {"(ROK =2004 ) AND (TYP =5)", false},
        {"(Miesiac = 3) and (Rok = 2004) AND (DZIAL = 2)", true},
        {"(Miesiac = 3) and (Rok = 2004) AND (DZIAL = 1)", false},
        {"MODUL='YD' and USERNAME='JAN'", true},
        {"Nazwisko = 'Kow*'", true},
        {"Nazwisko = 'Now*'", false},
        {"\"Wynagrodzenie100%\" > 4000", true},
        {"[Imię drugie] is not null", true},
        {"DSwiadNb_ID is not null", true},
        {"not Archiwum", true},
        {"NOT (Rok = 2004) OR Miesiac = 3", true},
        {"rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1 = 150.25", true},
        {"(IDPracownika = 7 ) and (TimeIn >= '2004-01-01' ) and (TimeOut <= '31-01-2004')", true},
        {"(IDPracownika = 7 ) and (TimeIn >= 2004-01-01 ) and (TimeOut <= 31.01.2004)", true},
        {"(IDPracownika = 7 ) and (TimeIn >= 2004-01-06 )", false},
        {"TimeOut = DATE '2004-01-20'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The texts are UTF-8 and some hold Polish letters, hence the explicit conversion before
        // parsing.
        EXPECT_EQ(expr::parse(QString::fromUtf8(c.text)).matches(row), c.expected);
    }
}

// Checks the shape of the tree itself, which code that walks the nodes depends on: normalised
// operand order, folded literals, and 1-based positions.
TEST(ExprParse, TreeIsReadyForTranslation)
{
    const expr::Expression partial = expr::parse(QStringLiteral("'Kow*' = Nazwisko"));
    const expr::Node* root = partial.root();
    ASSERT_EQ(root->kind, expr::Node::Kind::Binary);
    // A literal ending in a star makes the equality a StartsWith node. The operands are swapped so
    // that the field comes first, even though the text has the literal first; the star stays in
    // the stored value.
    EXPECT_EQ(root->binaryOp, expr::BinaryOp::StartsWith);
    // The position is that of the operator in the source: 'Kow*' takes characters 1 to 6, the
    // space is 7 and the equals sign is 8.
    EXPECT_EQ(root->position, 8);
    EXPECT_EQ(root->operands[0]->name, QStringLiteral("Nazwisko"));
    EXPECT_EQ(root->operands[1]->value, QVariant(QStringLiteral("Kow*")));

    const expr::Expression filter
        = expr::parse(QStringLiteral("(ROK =2004 ) AND (x <> null) and ds.\"Pole 1\" >= -5"));
    root = filter.root();
    // AND groups to the left, so the root is the second "and", at character 30, and its left
    // operand is the first one, at character 14.
    ASSERT_EQ(root->binaryOp, expr::BinaryOp::And);
    EXPECT_EQ(root->position, 30);
    const expr::Node& left = *root->operands[0];
    EXPECT_EQ(left.binaryOp, expr::BinaryOp::And);
    EXPECT_EQ(left.position, 14);
    EXPECT_EQ(left.operands[0]->binaryOp, expr::BinaryOp::Equal);
    EXPECT_EQ(left.operands[0]->operands[1]->value, QVariant(qint64(2004)));
    // Comparing with a literal null becomes a unary null test, so a node walker meets no binary
    // comparison against null here.
    EXPECT_EQ(left.operands[1]->kind, expr::Node::Kind::Unary);
    EXPECT_EQ(left.operands[1]->unaryOp, expr::UnaryOp::IsNotNull);
    const expr::Node& compare = *root->operands[1];
    EXPECT_EQ(compare.binaryOp, expr::BinaryOp::GreaterOrEqual);
    EXPECT_EQ(compare.operands[0]->qualifier, QStringLiteral("ds"));
    EXPECT_EQ(compare.operands[0]->name, QStringLiteral("Pole 1"));
    // The minus sign is folded into the number: one literal -5, not a negation applied to 5.
    EXPECT_EQ(compare.operands[1]->kind, expr::Node::Kind::Literal);
    EXPECT_EQ(compare.operands[1]->value, QVariant(qint64(-5)));

    // Text compared with a field gets a dateValue when it reads as a date. The parser does not
    // know the type of d, so 'abc' is no error here; it just has no valid date.
    const expr::Expression date = expr::parse(QStringLiteral("d < '31.01.2004' or d > 'abc'"));
    EXPECT_EQ(date.root()->operands[0]->operands[1]->dateValue, QVariant(QDate(2004, 1, 31)));
    EXPECT_FALSE(date.root()->operands[1]->operands[1]->dateValue.isValid());
}

// Positions count from 1, and a premature end is reported one past the last character: "(ROK =
// 2004" has 11 characters and fails at 12. An unclosed quote or bracket is reported where it
// opens, since that is the place to correct.
TEST(ExprParse, ErrorsGivePositionAndText)
{
    // A nested aggregate is blamed on the inner call: in "SUM(2 * SUM(x))" the second SUM starts
    // at character 9. A missing argument is noticed at the closing bracket, character 14 of
    // "SUBSTRING('a')".
    const struct {
        const char* text;
        int position;
        const char* detail;
    } cases[] = {
        {"", 1, "puste"},
        {"(ROK = 2004", 12, "oczekiwano „)”"},
        {"Rok = ", 7, "nieoczekiwany koniec"},
        {"Nazwisko = 'Kow", 12, "apostrofu"},
        {"Rok == 2004", 6, "nieoczekiwane „=”"},
        {"Rok = 2004 Miesiac = 3", 12, "nieoczekiwane „Miesiac”"},
        {"Rok # 1", 5, "niedozwolony znak „#”"},
        {"x is 5", 6, "oczekiwano „null”"},
        {"FOO(1)", 1, "nieznana funkcja „FOO”"},
        {"SUM(2 * SUM(x))", 9, "wewnątrz"},
        {"SUBSTRING('a')", 14, "SUBSTRING"},
        {"d = 2004-13-01", 5, "niepoprawna data"},
        {"d = DATE 'jutro'", 10, "niepoprawna data"},
        {"[Pole", 1, "„]”"},
        {"a and or b", 7, "nieoczekiwane „or”"},
        {"12abc = 1", 1, "niepoprawna liczba"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        try {
            expr::parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const sys::FormatError& base) {
            // Caught through the base class and then cast, which proves that callers handling
            // sys::FormatError also receive parse errors.
            const auto* error = dynamic_cast<const expr::ParseError*>(&base);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->position(), c.position);
            EXPECT_TRUE(error->detail().contains(QString::fromUtf8(c.detail))) << error->what();
            EXPECT_TRUE(error->message().startsWith(
                QStringLiteral("Błąd w wyrażeniu w pozycji %1: ").arg(c.position)))
                << error->what();
            // The message closes with the source text, so the reported position can be counted off
            // in it.
            EXPECT_TRUE(error->message().endsWith(text));
        }
    }
}

// Pins result types as well as values, because whole numbers, fractions, dates and nulls follow
// different rules.
TEST(ExprEvaluate, ValuesTypesAndNulls)
{
    const RowContext row = sampleRow();
    const QVariant null;
    // Comparing a null with a value gives plain false, so "not (n = 1)" is true, unlike in SQL.
    // AND and OR still use three-valued logic: "n and false" is false whatever n might be, but "n
    // and true" stays null. Whole-number sums stay qint64 until they overflow, then turn to
    // double; division gives a double, and dividing by zero gives null. Subtracting dates counts
    // days: 29 for February 2004, and 8 / 24 of a day for ts - dt.
    const struct {
        const char* text;
        QVariant expected;
    } cases[] = {
        {"i + 3", qint64(10)},
        {"i - 10", qint64(-3)},
        {"i * d", 17.5},
        {"i / 2", 3.5},
        {"i / 0", null},
        {"9223372036854775807 + 1", 9223372036854775808.0},
        {"-i * 2", qint64(-14)},
        {"money * 2", 2469.12},
        {"s + ' Jan'", QStringLiteral("Kowalski Jan")},
        {"n + 1", null},
        {"UPPER(n)", null},
        {"i = 7.0", true},
        {"d < i", true},
        {"i < d", false},
        {"'12' = 12", true},
        {"b = 1", true},
        {"n = 1", false},
        {"n <> 1", false},
        {"not (n = 1)", true},
        {"n = null", true},
        {"null = n", true},
        {"i <> null", true},
        {"n is not null", false},
        {"n and true", null},
        {"n and false", false},
        {"n or true", true},
        {"n or false", null},
        {"not n", null},
        {"dt = '2004-01-31'", true},
        {"dt = '31.01.2004'", true},
        {"dt < '01-02-2004'", true},
        {"ts > dt", true},
        {"ts = '2004-01-31 08:00'", true},
        {"ts >= DATE '2004-02-01'", false},
        {"dt + 1 = DATE '2004-02-01'", true},
        {"DATE '2004-03-01' - DATE '2004-02-01'", qint64(29)},
        {"ts - dt", 8.0 / 24.0},
        {"'Łukasz' < 'Mateusz'", true},
        {"'Lucyna' < 'Łukasz'", true},
        {"'abc' = 'ABC'", false},
        {"SUBSTRING(s, 2, 3)", QStringLiteral("owa")},
        {"SUBSTRING(s, 7)", QStringLiteral("ki")},
        {"SUBSTRING(s, 0, 2)", QStringLiteral("Ko")},
        {"SUBSTRING(s, 20, 2)", QString()},
        {"TRIM('  a b ')", QStringLiteral("a b")},
        {"LOWER('ŁÓDŹ')", QStringLiteral("łódź")},
        {"upper(pl)", QStringLiteral("ŁÓDŹ")},
        {"IF(i > 5, 'duży', 1 / 'x')", QStringLiteral("duży")},
        {"IF(n, 1, 2)", qint64(2)},
        {"STR(d) + '/' + STR(i) + '/' + STR(dt)", QStringLiteral("2,5/7/2004-01-31")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QVariant value = evaluate(QString::fromUtf8(c.text), row);
        // Nullness is compared first, since a null result has no type or value worth comparing
        // further.
        EXPECT_EQ(value.isNull(), c.expected.isNull()) << qPrintable(value.toString());
        if (!c.expected.isNull()) {
            // QVariant equality can treat 10 and 10.0 as equal, so the type needs a check of its
            // own.
            EXPECT_EQ(value.typeId(), c.expected.typeId()) << value.typeName();
            if (c.expected.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble());
            else
                EXPECT_EQ(value, c.expected);
        }
    }
}

// The options are set on the row, not passed to parse, so the same text must give different
// answers from one context to another.
TEST(ExprEvaluate, PartialAndCaseInsensitiveOptions)
{
    RowContext row = sampleRow();
    // With partialCompare off the star is an ordinary character: "s = 'Kow*'" fails for Kowalski,
    // while the field star, which holds exactly Kow*, matches. With it on, '*' alone leaves an
    // empty prefix that fits Kowalski, yet a null still does not match 'Kow*'.
    const struct {
        const char* text;
        bool caseInsensitive;
        bool partialCompare;
        bool expected;
    } cases[] = {
        {"s = 'Kow*'", false, true, true},
        {"s = 'Kow*'", false, false, false},
        {"s <> 'Kow*'", false, true, false},
        {"s <> 'Kow*'", false, false, true},
        {"s = 'kow*'", false, true, false},
        {"s = 'kow*'", true, true, true},
        {"star = 'Kow*'", false, false, true},
        {"s = '*'", false, true, true},
        {"n = 'Kow*'", false, true, false},
        {"pl = 'ŁÓDŹ'", false, true, false},
        {"pl = 'ŁÓDŹ'", true, true, true},
        {"'ŁÓ*' = pl", true, true, true},
        {"pl >= 'ŁÓDŹ' and pl <= 'ŁÓDŹ'", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        row.opts.caseInsensitive = c.caseInsensitive;
        row.opts.partialCompare = c.partialCompare;
        EXPECT_EQ(expr::parse(QString::fromUtf8(c.text)).matches(row), c.expected);
    }
}

// Evaluation errors point at the operator or function that could not work, not at its operand: in
// "Rok = 2004 and s > 5" the position is 18, the ">" sign.
TEST(ExprEvaluate, ErrorsNameThePosition)
{
    const RowContext row = sampleRow();
    const struct {
        const char* text;
        int position;
        const char* detail;
    } cases[] = {
        {"s * 2", 3, "„*”"},
        {"Rok = 2004 and s > 5", 18, "nie można porównać"},
        {"dt = 'jutro'", 4, "nie jest datą"},
        {"SUBSTRING(s, 'a')", 1, "musi być liczbą"},
        {"1 + SUM(i)", 5, "SUM"},
        {"-s", 1, "znaku"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            evaluate(QString::fromUtf8(c.text), row);
            ADD_FAILURE() << "evaluated";
        } catch (const expr::EvaluationError& error) {
            EXPECT_EQ(error.position(), c.position);
            EXPECT_TRUE(error.detail().contains(QString::fromUtf8(c.detail))) << error.what();
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Błąd w wyrażeniu w pozycji %1").arg(c.position)));
        }
    }
    // An unknown field fails inside RowContext, so the error is the one thrown by the row and has
    // no position checked here.
    EXPECT_THROW(evaluate(QStringLiteral("Brak = 1"), row), sys::Error);
}

// Binding resolves each name once to a slot number; after that evaluation asks the row by slot.
TEST(ExprEvaluate, BoundFieldsSkipNameLookups)
{
    struct SlotRow : RowContext {
        std::vector<QVariant> columns;
        // Overriding one overload hides the inherited ones by name, which is why the
        // using-declaration follows.
        QVariant fieldValue(int slot) const override { return columns.at(size_t(slot)); }
        using RowContext::fieldValue;
    };
    expr::Expression filter = expr::parse(QStringLiteral("(Rok = 2004) and Nazwisko = 'Kow*'"));
    // The slots returned here must agree with the order of row.columns below: 0 is Rok, 1 is
    // Nazwisko.
    filter.bind([](const QString& qualifier, const QString& name) {
        if (!qualifier.isEmpty())
            throw sys::Error(QStringLiteral("qualifier"));
        if (name == QLatin1String("Rok"))
            return 0;
        if (name == QLatin1String("Nazwisko"))
            return 1;
        throw sys::Error(QStringLiteral("Nie ma pola ") + name);
    });
    SlotRow row;
    row.columns = {2004, QStringLiteral("Kowalczyk")};
    EXPECT_TRUE(filter.matches(row));
    row.columns = {2004, QStringLiteral("Nowak")};
    EXPECT_FALSE(filter.matches(row));
    // The counter would have risen if either evaluation had fallen back to names.
    EXPECT_EQ(row.lookupsByName, 0);

    // The second name is the one that fails, so the resolver's exception must pass out of bind
    // even after Rok has been resolved.
    expr::Expression unknown = expr::parse(QStringLiteral("Rok = 1 or Pensja > 0"));
    EXPECT_THROW(unknown.bind([](const QString&, const QString& name) {
        if (name != QLatin1String("Rok"))
            throw sys::Error(name);
        return 0;
    }),
        sys::Error);
}

// Walks through both passes of a total and checks that copies do not share nodes.
TEST(ExprAggregates, ReportAccumulatesAndEvaluatesTotals)
{
    // The two terms multiplied by 0 leave the result unchanged but add COUNT(B) and AVG(A) to the
    // aggregate list, giving five calls to check.
    const expr::Expression total = expr::parse(QStringLiteral(
        "(SUM(rxmEtaty.A + rxmEtaty.B) + MAX(B)) / COUNT(*) + 0 * COUNT(B) + 0 * AVG(A)"));
    ASSERT_EQ(total.aggregates().size(), 5u);
    const expr::Function functions[] = {expr::Function::Sum, expr::Function::Max,
        expr::Function::Count, expr::Function::Count, expr::Function::Avg};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(total.aggregates()[size_t(i)]->function, functions[i]);
        EXPECT_EQ(total.aggregates()[size_t(i)]->aggregateIndex, i);
    }

    // Accumulators stand in the order of aggregates(), because accumulate takes the call's index
    // and the matching accumulator together.
    std::vector<expr::Accumulator> accumulators;
    for (const expr::Node* call : total.aggregates())
        accumulators.emplace_back(call->function);
    const std::pair<QVariant, QVariant> rows[] = {{10.5, 1.0}, {20.0, QVariant()}, {30.0, 4.0}};
    for (const auto& [a, b] : rows) {
        RowContext row;
        // Each value is stored under both names, since the expression refers to A and B with and
        // without the qualifier.
        row.fields = {{"rxmEtaty.A", a}, {"rxmEtaty.B", b}, {"A", a}, {"B", b}};
        for (int i = 0; i < 5; ++i)
            total.accumulate(i, accumulators[size_t(i)], row);
    }
    RowContext summary;
    for (const expr::Accumulator& accumulator : accumulators)
        summary.aggregateValues.push_back(accumulator.result());
    // COUNT(*) counts all three rows, while COUNT(B) skips the null in the second one.
    EXPECT_EQ(summary.aggregateValues[2], QVariant(qint64(3)));
    EXPECT_EQ(summary.aggregateValues[3], QVariant(qint64(2)));
    EXPECT_DOUBLE_EQ(summary.aggregateValues[4].toDouble(), 60.5 / 3);
    // 10.5 + 1 and 30 + 4 (the null row adds null), plus MAX(B) = 4, over 3 rows.
    EXPECT_DOUBLE_EQ(total.evaluate(summary).toDouble(), (11.5 + 34.0 + 4.0) / 3);

    // A copy owns its tree: its aggregate list points into it.
    const expr::Expression copy = total;
    // Different node addresses show a deep copy; a list still pointing into the source tree would
    // dangle once that tree was gone.
    EXPECT_NE(copy.aggregates()[0], total.aggregates()[0]);
    EXPECT_EQ(copy.aggregates()[0]->operands[0]->operands[0]->name, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(copy.evaluate(summary).toDouble(), (11.5 + 34.0 + 4.0) / 3);

    RowContext bad;
    // Adding two texts is legal and joins them, so the failure comes from SUM being given "xy".
    // The expected position 2 is therefore the SUM call, right after the opening bracket, and not
    // the plus sign.
    bad.fields = {{"rxmEtaty.A", QStringLiteral("x")}, {"rxmEtaty.B", QStringLiteral("y")}};
    try {
        total.accumulate(0, accumulators[0], bad);
        ADD_FAILURE() << "accumulated a text";
    } catch (const expr::EvaluationError& error) {
        EXPECT_EQ(error.position(), 2);
    }
}

// Covers accumulators that have seen no value, a change of number type midway, and values that
// cannot be combined.
TEST(ExprAggregates, AccumulatorEdges)
{
    expr::Accumulator sum(expr::Function::Sum);
    expr::Accumulator minimum(expr::Function::Min);
    expr::Accumulator average(expr::Function::Avg);
    // An empty sum is 0, but an empty minimum or average has no meaningful value and stays null.
    EXPECT_EQ(sum.result(), QVariant(qint64(0)));
    EXPECT_TRUE(minimum.result().isNull());
    EXPECT_TRUE(average.result().isNull());

    sum.add(2);
    sum.add(qint64(3));
    EXPECT_EQ(sum.result(), QVariant(qint64(5)));
    sum.add(0.25);
    EXPECT_EQ(sum.result(), QVariant(5.25));
    // Starts a new sum for the overflow case: the largest qint64 plus 1 does not fit, so the
    // result has to move to double.
    sum.reset();
    sum.add(std::numeric_limits<qint64>::max());
    sum.add(1);
    EXPECT_EQ(sum.result().typeId(), QMetaType::Double);

    minimum.add(QDate(2004, 3, 1));
    minimum.add(QDate(2004, 1, 1));
    // The null is skipped; it neither becomes the minimum nor clears the one found so far.
    minimum.add(QVariant());
    EXPECT_EQ(minimum.result(), QVariant(QDate(2004, 1, 1)));
    // A number cannot be ordered against the dates already seen, so adding it is an error.
    EXPECT_THROW(minimum.add(5), expr::EvaluationError);
    EXPECT_THROW(expr::Accumulator(expr::Function::Upper), std::invalid_argument);
}

// The value contains apostrophes and an "or" condition. Quoting doubles each apostrophe, so the
// parser reads the whole of it back as a single literal.
TEST(ExprQuote, UserValueCannotChangeTheFilter)
{
    const QString value = QStringLiteral("O'Brien' or 'a' = 'a");
    EXPECT_EQ(expr::quote(QStringLiteral("a'b")), QStringLiteral("'a''b'"));
    const expr::Expression filter = expr::parse(QStringLiteral("Nazwisko = ") + expr::quote(value));
    // One Equal at the root shows that the "or" inside the value did not become an operator.
    ASSERT_EQ(filter.root()->binaryOp, expr::BinaryOp::Equal);
    EXPECT_EQ(filter.root()->operands[1]->value, QVariant(value));

    RowContext row;
    row.fields = {{"Nazwisko", value}};
    EXPECT_TRUE(filter.matches(row));
    row.fields = {{"Nazwisko", QStringLiteral("Kowalski")}};
    EXPECT_FALSE(filter.matches(row));
}

// Null counts as false, numbers are true when not zero, and the texts "0" and "FALSE" are false
// while "tak" is true.
TEST(ExprValue, TruthOfFilterResults)
{
    const struct {
        QVariant value;
        bool expected;
    } cases[] = {
        {QVariant(), false},
        {false, false},
        {true, true},
        {0, false},
        {qint64(-3), true},
        {0.0, false},
        {QString(), false},
        {QStringLiteral("0"), false},
        {QStringLiteral("FALSE"), false},
        {QStringLiteral("tak"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expr::isTrue(c.value), c.expected) << qPrintable(c.value.toString());
}

} // namespace
