/*
 * Turns expression text into a Node tree in two passes. The lexer first splits the whole text into
 * tokens closed by an End token; a recursive-descent parser then consumes them, with a method for
 * each precedence level that calls the next tighter one for its operands. Token positions are
 * 1-based and pass into the nodes and into ParseError, which either pass throws on malformed text.
 * Both passes refer to the caller's string, so it has to live until parsing ends.
 */
#include "platform/expr/parser.h"

#include "platform/expr/errors.h"
#include "platform/expr/value.h"

#include <optional>

namespace expr::detail {
namespace {

// Keywords and function names arrive as plain Name tokens and are told apart by the parser.
// QuotedName is kept separate so that a field called "null" or "date" can be written in quotes
// without being read as a keyword.
enum class TokenType {
    End,
    Number,
    String,
    Date,
    Name,
    QuotedName,
    LeftParen,
    RightParen,
    Comma,
    Dot,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Plus,
    Minus,
    Star,
    Slash,
};

// For quoted tokens text holds the content without its delimiters and with doubled quotes reduced
// to one. The lexer sets value only for Number and Date tokens.
struct Token {
    TokenType type = TokenType::End;
    int position = 0;
    QString text;
    QVariant value;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Digits may continue a name but not start one, so DodatPremia50_1 is a single token, while a name
// containing % or a blank has to be quoted.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Narrower than the Unicode digit test of QChar: digits of other scripts do not start a number
// here.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Good for one run: pos_ only moves forward, so a second call of tokens() would yield just the End
// token.
class Lexer {
public:
    explicit Lexer(const QString& text)
        : text_(text)
    {
    }

    // Reads to the end before any parsing starts, so a bad character late in the text is reported
    // ahead of a syntax error earlier on. The result is never empty, which the index clamping in
    // Parser depends on.
    std::vector<Token> tokens()
    {
        std::vector<Token> result;
        for (;;) {
            while (pos_ < text_.size() && text_[pos_].isSpace())
                ++pos_;
            result.push_back(next());
            if (result.back().type == TokenType::End)
                return result;
        }
    }

private:
    [[noreturn]] void fail(qsizetype at, const QString& detail) const
    {
        throw ParseError(int(at) + 1, detail, text_);
    }

    // Also moves pos_ past the token; callers work out the length first and leave pos_ untouched
    // until then.
    Token make(TokenType type, qsizetype start, qsizetype length)
    {
        pos_ = start + length;
        return Token{type, int(start) + 1, text_.mid(start, length), {}};
    }

    Token next()
    {
        const qsizetype start = pos_;
        if (pos_ >= text_.size())
            return Token{TokenType::End, int(pos_) + 1, {}, {}};
        const QChar c = text_[pos_];
        // A null character at the end of the text, which matches none of the two-character
        // operators tested below.
        const QChar after = pos_ + 1 < text_.size() ? text_[pos_ + 1] : QChar();
        switch (c.unicode()) {
        case '(':
            return make(TokenType::LeftParen, start, 1);
        case ')':
            return make(TokenType::RightParen, start, 1);
        case ',':
            return make(TokenType::Comma, start, 1);
        case '+':
            return make(TokenType::Plus, start, 1);
        case '-':
            return make(TokenType::Minus, start, 1);
        case '*':
            return make(TokenType::Star, start, 1);
        case '/':
            return make(TokenType::Slash, start, 1);
        case '=':
            return make(TokenType::Equal, start, 1);
        case '!':
            if (after == QLatin1Char('='))
                return make(TokenType::NotEqual, start, 2);
            break;
        case '<':
            if (after == QLatin1Char('>'))
                return make(TokenType::NotEqual, start, 2);
            if (after == QLatin1Char('='))
                return make(TokenType::LessOrEqual, start, 2);
            return make(TokenType::Less, start, 1);
        case '>':
            if (after == QLatin1Char('='))
                return make(TokenType::GreaterOrEqual, start, 2);
            return make(TokenType::Greater, start, 1);
        case '\'':
            return quoted(TokenType::String, QLatin1Char('\''),
                QStringLiteral("brak apostrofu zamykającego tekst"));
        case '"':
            return quoted(TokenType::QuotedName, QLatin1Char('"'),
                QStringLiteral("brak cudzysłowu zamykającego nazwę pola"));
        case '[':
            return bracketName();
        // A dot directly before a digit starts a number, so .5 is one half; otherwise it separates
        // a qualifier from a field name.
        case '.':
            if (isAsciiDigit(after))
                return number();
            return make(TokenType::Dot, start, 1);
        default:
            break;
        }
        if (isAsciiDigit(c)) {
            // The date form has to be tried before the number, since number() would take 2004 from
            // 2004-01-31 and leave the rest to be read as subtractions. When the shape does not
            // fit, pos_ has not moved and number() starts from the same digit.
            if (auto date = unquotedDate())
                return *date;
            return number();
        }
        if (isNameStart(c)) {
            qsizetype end = pos_ + 1;
            while (end < text_.size() && isNamePart(text_[end]))
                ++end;
            return make(TokenType::Name, start, end - start);
        }
        // Also reached by a "!" without "=" after it, because that case breaks out of the switch.
        fail(start, QStringLiteral("niedozwolony znak „%1”").arg(c));
    }

    // A literal in quotes, the quote doubled inside.
    Token quoted(TokenType type, QChar quote, const QString& unterminated)
    {
        const qsizetype start = pos_;
        QString content;
        qsizetype i = pos_ + 1;
        for (;;) {
            if (i >= text_.size())
                fail(start, unterminated);
            if (text_[i] == quote) {
                // A doubled quote adds one quote and reading goes on, so 'a''b' gives a'b; a
                // single one ends the literal.
                if (i + 1 < text_.size() && text_[i + 1] == quote) {
                    content += quote;
                    i += 2;
                    continue;
                }
                break;
            }
            content += text_[i++];
        }
        pos_ = i + 1;
        // An empty text '' is a valid value, but an empty field name is refused.
        if (type == TokenType::QuotedName && content.isEmpty())
            fail(start, QStringLiteral("pusta nazwa pola"));
        return Token{type, int(start) + 1, content, {}};
    }

    // Takes everything up to the first "]", blanks and quotes included. There is no escape, so a
    // name that itself contains "]" has to be written in double quotes.
    Token bracketName()
    {
        const qsizetype start = pos_;
        const qsizetype close = text_.indexOf(QLatin1Char(']'), start + 1);
        if (close < 0)
            fail(start, QStringLiteral("brak nawiasu „]” zamykającego nazwę pola"));
        if (close == start + 1)
            fail(start, QStringLiteral("pusta nazwa pola"));
        pos_ = close + 1;
        return Token{
            TokenType::QuotedName, int(start) + 1, text_.mid(start + 1, close - start - 1), {}};
    }

    // An unquoted date as written by code that pastes a formatted date into
    // filter text ("TimeIn >= 2004-01-31"), which would otherwise read as a
    // subtraction.
    std::optional<Token> unquotedDate()
    {
        const qsizetype start = pos_;
        qsizetype end = start;
        auto digits = [&] {
            const qsizetype from = end;
            while (end < text_.size() && isAsciiDigit(text_[end]))
                ++end;
            return end - from;
        };
        // At least 1 here, because next() calls this only when standing on a digit.
        const qsizetype first = digits();
        if (end >= text_.size())
            return std::nullopt;
        const QChar separator = text_[end];
        if (separator != QLatin1Char('-') && separator != QLatin1Char('.'))
            return std::nullopt;
        ++end;
        const qsizetype second = digits();
        // The second separator must equal the first, so 1.5-2 is not taken for a date. Plain
        // decimals drop out here as well: in 1.5 the text ends after the second group of digits.
        if (second < 1 || second > 2 || end >= text_.size() || text_[end] != separator)
            return std::nullopt;
        ++end;
        const qsizetype third = digits();
        // Year first needs dashes (2004-1-31), year last takes dashes or dots (31.01.2004).
        // Without blanks, 5-3-2000 is therefore a date; written 5 - 3 - 2000 it stays a
        // subtraction.
        const bool yearFirst
            = first == 4 && separator == QLatin1Char('-') && third >= 1 && third <= 2;
        const bool yearLast = first <= 2 && third == 4;
        if ((!yearFirst && !yearLast) || (end < text_.size() && isNamePart(text_[end])))
            return std::nullopt;
        const QString candidate = text_.mid(start, end - start);
        std::optional<QVariant> date = readDate(candidate);
        // Text shaped like a date but naming no real day, such as 31-02-2004, is an error rather
        // than a silent fallback to arithmetic.
        if (!date)
            fail(start, QStringLiteral("niepoprawna data „%1”").arg(candidate));
        pos_ = end;
        return Token{TokenType::Date, int(start) + 1, candidate, *date};
    }

    // Reads an unsigned number; a minus sign is a token of its own, folded in later by
    // Parser::unary. An integer literal becomes a qint64, and one with a fraction or an exponent
    // becomes a double, so 1e3 is the double 1000.
    Token number()
    {
        const qsizetype start = pos_;
        qsizetype end = start;
        bool decimal = false;
        while (end < text_.size() && isAsciiDigit(text_[end]))
            ++end;
        // The dot is consumed only when a digit follows it, so "5." gives the number 5 and then a
        // Dot token.
        if (end < text_.size() && text_[end] == QLatin1Char('.') && end + 1 < text_.size()
            && isAsciiDigit(text_[end + 1])) {
            decimal = true;
            ++end;
            while (end < text_.size() && isAsciiDigit(text_[end]))
                ++end;
        }
        if (end < text_.size()
            && (text_[end] == QLatin1Char('e') || text_[end] == QLatin1Char('E'))) {
            qsizetype exponent = end + 1;
            if (exponent < text_.size()
                && (text_[exponent] == QLatin1Char('+') || text_[exponent] == QLatin1Char('-')))
                ++exponent;
            // The exponent is accepted only with at least one digit. In "2e+" the scan stays
            // before the "e", and the check below then rejects the literal.
            if (exponent < text_.size() && isAsciiDigit(text_[exponent])) {
                decimal = true;
                end = exponent;
                while (end < text_.size() && isAsciiDigit(text_[end]))
                    ++end;
            }
        }
        // Without this check 12abc would split into a number and a name, and the error would point
        // at the name instead of the number.
        if (end < text_.size() && isNamePart(text_[end]))
            fail(start, QStringLiteral("niepoprawna liczba"));
        Token token = make(TokenType::Number, start, end - start);
        bool ok = false;
        if (!decimal) {
            const qint64 integer = token.text.toLongLong(&ok);
            if (ok)
                token.value = integer;
        }
        // Reached for decimals and for integers too large for qint64: 9223372036854775808 is kept
        // as a double instead of being refused, at the cost of exactness.
        if (!ok)
            token.value = token.text.toDouble(&ok);
        if (!ok)
            fail(start, QStringLiteral("niepoprawna liczba"));
        return token;
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

std::unique_ptr<Node> makeNode(Node::Kind kind, int position)
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->position = position;
    return node;
}

std::unique_ptr<Node> makeUnary(UnaryOp op, int position, std::unique_ptr<Node> operand)
{
    auto node = makeNode(Node::Kind::Unary, position);
    node->unaryOp = op;
    node->operands.push_back(std::move(operand));
    return node;
}

std::unique_ptr<Node> makeBinary(
    BinaryOp op, int position, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
{
    auto node = makeNode(Node::Kind::Binary, position);
    node->binaryOp = op;
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return node;
}

// An invalid QVariant stands for null. The Kind test matters because nodes of other kinds leave
// value invalid as well.
bool isNullLiteral(const Node& node)
{
    return node.kind == Node::Kind::Literal && !node.value.isValid();
}

// A lone '*' qualifies too. The test looks only at the text; whether the star really acts as a
// wildcard is decided by Options::partialCompare at evaluation.
bool isPattern(const Node& node)
{
    return node.kind == Node::Kind::Literal && node.value.typeId() == QMetaType::QString
        && node.value.toString().endsWith(QLatin1Char('*'));
}

// Both bounds are inclusive.
struct FunctionInfo {
    Function function;
    int minArgs;
    int maxArgs;
};

// Asked only for a name followed by "(", so a field may be called Sum or Min as long as no
// parenthesis comes after it. A new function needs a row here and a spelling in functionName().
std::optional<FunctionInfo> lookUpFunction(const QString& name)
{
    static const FunctionInfo all[] = {
        {Function::Upper, 1, 1},
        {Function::Lower, 1, 1},
        {Function::Trim, 1, 1},
        {Function::Substring, 2, 3},
        {Function::If, 3, 3},
        {Function::Str, 1, 1},
        {Function::Sum, 1, 1},
        {Function::Count, 0, 1},
        {Function::Min, 1, 1},
        {Function::Max, 1, 1},
        {Function::Avg, 1, 1},
    };
    for (const FunctionInfo& info : all) {
        if (name.compare(functionName(info.function), Qt::CaseInsensitive) == 0)
            return info;
    }
    return std::nullopt;
}

class Parser {
public:
    Parser(const QString& text, std::vector<Token> tokens)
        : text_(text)
        , tokens_(std::move(tokens))
    {
    }

    // Tokens left over after a complete expression are an error: for "a b" the tree for a is
    // built, then b is reported as unexpected.
    std::unique_ptr<Node> parse()
    {
        if (peek().type == TokenType::End)
            fail(peek(), QStringLiteral("wyrażenie jest puste"));
        auto root = orExpression();
        if (peek().type != TokenType::End)
            unexpected(peek());
        return root;
    }

private:
    // Clamped to the last token, so looking beyond the end gives End again instead of running off
    // the vector.
    const Token& peek(int ahead = 0) const
    {
        const size_t index = std::min(current_ + ahead, tokens_.size() - 1);
        return tokens_[index];
    }

    // Returns the current token and steps past it. At the end it keeps returning End, so callers
    // may take first and check the type afterwards. The reference stays valid while the parser
    // lives, because tokens_ does not change after construction.
    const Token& take() { return tokens_[std::min(current_++, tokens_.size() - 1)]; }

    // Quoted names fail the type test, whatever their text.
    bool isKeyword(const Token& token, const char* keyword) const
    {
        return token.type == TokenType::Name
            && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }

    bool acceptKeyword(const char* keyword)
    {
        if (!isKeyword(peek(), keyword))
            return false;
        take();
        return true;
    }

    [[noreturn]] void fail(const Token& at, const QString& detail) const
    {
        throw ParseError(at.position, detail, text_);
    }

    [[noreturn]] void unexpected(const Token& token) const
    {
        if (token.type == TokenType::End)
            fail(token, QStringLiteral("nieoczekiwany koniec wyrażenia"));
        const QString shown = token.type == TokenType::String ? quote(token.text) : token.text;
        fail(token, QStringLiteral("nieoczekiwane „%1”").arg(shown));
    }

    void expect(TokenType type, const QString& shown)
    {
        if (peek().type != type)
            fail(peek(), QStringLiteral("oczekiwano „%1”").arg(shown));
        take();
    }

    // The loosest level. The loop makes chains left-associative, and since operands come from
    // andExpression(), "a or b and c" becomes a or (b and c).
    std::unique_ptr<Node> orExpression()
    {
        auto left = andExpression();
        while (isKeyword(peek(), "or")) {
            const int position = take().position;
            left = makeBinary(BinaryOp::Or, position, std::move(left), andExpression());
        }
        return left;
    }

    std::unique_ptr<Node> andExpression()
    {
        auto left = notExpression();
        while (isKeyword(peek(), "and")) {
            const int position = take().position;
            left = makeBinary(BinaryOp::And, position, std::move(left), notExpression());
        }
        return left;
    }

    // Binds looser than a comparison, so "not a = 1" means not (a = 1). The recursion allows "not
    // not a".
    std::unique_ptr<Node> notExpression()
    {
        if (isKeyword(peek(), "not")) {
            const int position = take().position;
            return makeUnary(UnaryOp::Not, position, notExpression());
        }
        return comparison();
    }

    // Handles at most one comparison: in "a = b = c" the second "=" is left unread and the caller
    // reports it as unexpected. Without an operator the arithmetic operand is returned as it is.
    std::unique_ptr<Node> comparison()
    {
        auto left = additive();
        // Still refers to the operator after the take() calls below, which is how op.position
        // gives the place of "is".
        const Token& op = peek();
        if (isKeyword(op, "is")) {
            take();
            const bool negated = acceptKeyword("not");
            if (!isKeyword(peek(), "null"))
                fail(peek(), QStringLiteral("oczekiwano „null”"));
            take();
            return makeUnary(
                negated ? UnaryOp::IsNotNull : UnaryOp::IsNull, op.position, std::move(left));
        }
        BinaryOp binary;
        switch (op.type) {
        case TokenType::Equal:
            binary = BinaryOp::Equal;
            break;
        case TokenType::NotEqual:
            binary = BinaryOp::NotEqual;
            break;
        case TokenType::Less:
            binary = BinaryOp::Less;
            break;
        case TokenType::LessOrEqual:
            binary = BinaryOp::LessOrEqual;
            break;
        case TokenType::Greater:
            binary = BinaryOp::Greater;
            break;
        case TokenType::GreaterOrEqual:
            binary = BinaryOp::GreaterOrEqual;
            break;
        default:
            return left;
        }
        const int position = take().position;
        auto right = additive();

        // Only = and <> get a special meaning from null or a trailing star; "a < null" stays an
        // ordinary comparison.
        if (binary == BinaryOp::Equal || binary == BinaryOp::NotEqual) {
            const UnaryOp test = binary == BinaryOp::Equal ? UnaryOp::IsNull : UnaryOp::IsNotNull;
            // The right side is tested first, so "null = null" becomes an IsNull test on a null
            // literal. The null literal itself is dropped from the tree and the other side becomes
            // the sole operand.
            if (isNullLiteral(*right))
                return makeUnary(test, position, std::move(left));
            if (isNullLiteral(*left))
                return makeUnary(test, position, std::move(right));
            // Turns 'Kow*' = Nazwisko into Nazwisko = 'Kow*', since the prefix operators expect
            // the pattern on the right. Swapping is harmless because = and <> are symmetric; with
            // patterns on both sides the order is kept.
            if (!isPattern(*right) && isPattern(*left))
                std::swap(left, right);
            if (isPattern(*right))
                binary = binary == BinaryOp::Equal ? BinaryOp::StartsWith : BinaryOp::NotStartsWith;
        }
        return makeBinary(binary, position, std::move(left), std::move(right));
    }

    // Looping rather than recursing on the right keeps subtraction left-associative: 10 - 4 - 3 is
    // (10 - 4) - 3 = 3.
    std::unique_ptr<Node> additive()
    {
        auto left = multiplicative();
        for (;;) {
            const TokenType type = peek().type;
            if (type != TokenType::Plus && type != TokenType::Minus)
                return left;
            const int position = take().position;
            left = makeBinary(type == TokenType::Plus ? BinaryOp::Add : BinaryOp::Subtract,
                position, std::move(left), multiplicative());
        }
    }

    // Tighter than additive(), so 2 + 3 * 4 is 14, and left-associative, so 12 / 6 / 2 is 1.
    std::unique_ptr<Node> multiplicative()
    {
        auto left = unary();
        for (;;) {
            const TokenType type = peek().type;
            if (type != TokenType::Star && type != TokenType::Slash)
                return left;
            const int position = take().position;
            left = makeBinary(type == TokenType::Star ? BinaryOp::Multiply : BinaryOp::Divide,
                position, std::move(left), unary());
        }
    }

    // A leading plus leaves no node behind. Signs may be stacked: "- -5" folds twice and ends as
    // the literal 5.
    std::unique_ptr<Node> unary()
    {
        const TokenType type = peek().type;
        if (type == TokenType::Plus) {
            take();
            return unary();
        }
        if (type != TokenType::Minus)
            return primary();
        const int position = take().position;
        auto operand = unary();
        // A negative number stays a literal, which keeps an SQL translation simple.
        if (operand->kind == Node::Kind::Literal) {
            // Parentheses leave no node either, so -(5) is folded like -5. Other operands, such as
            // fields, get a Negate node.
            const ValueType literalType = valueType(operand->value);
            if (literalType == ValueType::Integer || literalType == ValueType::Decimal) {
                operand->value = negate(operand->value);
                // The literal now begins at its minus sign, so its position moves there.
                operand->position = position;
                return operand;
            }
        }
        return makeUnary(UnaryOp::Negate, position, std::move(operand));
    }

    std::unique_ptr<Node> primary()
    {
        // Taken before its type is known, so a missing operand, as in "1 +", reports the End token
        // as an unexpected end.
        const Token& token = take();
        switch (token.type) {
        case TokenType::Number:
        case TokenType::Date: {
            auto node = makeNode(Node::Kind::Literal, token.position);
            node->value = token.value;
            return node;
        }
        case TokenType::String:
            return stringLiteral(token);
        // Starts again at the loosest level, so a whole condition may stand in parentheses.
        case TokenType::LeftParen: {
            auto inner = orExpression();
            expect(TokenType::RightParen, QStringLiteral(")"));
            return inner;
        }
        case TokenType::QuotedName:
            return field(token);
        case TokenType::Name:
            return named(token);
        default:
            unexpected(token);
        }
    }

    std::unique_ptr<Node> stringLiteral(const Token& token)
    {
        auto node = makeNode(Node::Kind::Literal, token.position);
        node->value = token.text;
        // The text stays the literal's value and the date is only an additional reading, so
        // '2004-01-31' can still be compared as text with a text field.
        if (std::optional<QVariant> date = readDate(token.text))
            node->dateValue = *date;
        return node;
    }

    // The order of the checks matters: constants and DATE literals come first, then reserved words
    // are refused, and only what remains can be a function call or a field.
    std::unique_ptr<Node> named(const Token& token)
    {
        // The default value of a node is an invalid QVariant, which already means null.
        if (isKeyword(token, "null"))
            return makeNode(Node::Kind::Literal, token.position);
        if (isKeyword(token, "true") || isKeyword(token, "false")) {
            auto node = makeNode(Node::Kind::Literal, token.position);
            node->value = isKeyword(token, "true");
            return node;
        }
        // "date" is special only directly before a string; otherwise it goes on as an ordinary
        // name, so a field may be called Date.
        if (isKeyword(token, "date") && peek().type == TokenType::String) {
            const Token& literal = take();
            std::optional<QVariant> date = readDate(literal.text);
            // readDate() may also deliver a date with a time, which a DATE literal does not
            // accept.
            if (!date || date->typeId() != QMetaType::QDate)
                fail(literal, QStringLiteral("niepoprawna data %1").arg(quote(literal.text)));
            auto node = makeNode(Node::Kind::Literal, token.position);
            node->value = *date;
            return node;
        }
        for (const char* keyword : {"and", "or", "not", "is"}) {
            if (isKeyword(token, keyword))
                unexpected(token);
        }
        if (peek().type == TokenType::LeftParen)
            return call(token);
        return field(token);
    }

    // Accepts at most one qualifier, so the second dot in a.b.c is left over and reported. The
    // slot stays -1 until the expression is bound.
    std::unique_ptr<Node> field(const Token& token)
    {
        auto node = makeNode(Node::Kind::Field, token.position);
        node->name = token.text;
        if (peek().type == TokenType::Dot) {
            take();
            // Keywords are not checked after the dot, so x.date and x.null are fields.
            const Token& name = take();
            if (name.type != TokenType::Name && name.type != TokenType::QuotedName)
                fail(name, QStringLiteral("oczekiwano nazwy pola po „.”"));
            node->qualifier = node->name;
            node->name = name.text;
        }
        return node;
    }

    // Expects nameToken to be consumed already and "(" to be the current token. The aggregate
    // index is not assigned here and keeps its default of -1.
    std::unique_ptr<Node> call(const Token& nameToken)
    {
        const std::optional<FunctionInfo> info = lookUpFunction(nameToken.text);
        if (!info)
            fail(nameToken, QStringLiteral("nieznana funkcja „%1”").arg(nameToken.text));
        auto node = makeNode(Node::Kind::Call, nameToken.position);
        node->function = info->function;
        const bool aggregate = isAggregate(info->function);
        if (aggregate && insideAggregate_)
            fail(nameToken,
                QStringLiteral("funkcji %1 nie można użyć wewnątrz innej funkcji "
                               "sumującej")
                    .arg(functionName(info->function)));
        expect(TokenType::LeftParen, QStringLiteral("("));

        // The star counts as "every row" only when ")" follows at once. It adds no operand, so
        // COUNT(*) and COUNT() give the same tree.
        if (info->function == Function::Count && peek().type == TokenType::Star
            && peek(1).type == TokenType::RightParen) {
            take();
        } else if (peek().type != TokenType::RightParen) {
            // An ordinary function inherits the flag, so SUM(IF(a, SUM(b), 0)) is refused at the
            // inner SUM even though IF stands between them.
            insideAggregate_ = aggregate || insideAggregate_;
            for (;;) {
                node->operands.push_back(orExpression());
                if (peek().type != TokenType::Comma)
                    break;
                take();
            }
            // Only the aggregate that set the flag clears it. If IF cleared it after its own
            // arguments, a later aggregate within the same SUM would slip through.
            if (aggregate)
                insideAggregate_ = false;
        }
        // Remembered so that a wrong argument count is reported at the closing parenthesis. The
        // count is checked after the arguments are parsed, so a syntax error inside them is
        // reported first.
        const Token& close = peek();
        expect(TokenType::RightParen, QStringLiteral(")"));
        const int count = int(node->operands.size());
        if (count < info->minArgs || count > info->maxArgs) {
            const QString expected = info->minArgs == info->maxArgs
                ? QString::number(info->minArgs)
                : QStringLiteral("od %1 do %2").arg(info->minArgs).arg(info->maxArgs);
            fail(close,
                QStringLiteral("funkcja %1 wymaga argumentów: %2, podano: %3")
                    .arg(functionName(info->function), expected)
                    .arg(count));
        }
        return node;
    }

    const QString& text_;
    std::vector<Token> tokens_;
    size_t current_ = 0;
    bool insideAggregate_ = false;
};

} // namespace

// The returned tree holds its own strings and values and does not depend on text or on the tokens.
std::unique_ptr<Node> parseTree(const QString& text)
{
    Lexer lexer(text);
    Parser parser(text, lexer.tokens());
    return parser.parse();
}

} // namespace expr::detail
