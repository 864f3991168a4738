#pragma once

#include "platform/sys/error.h"

namespace expr {

// Text that is not a well-formed expression. position() is 1-based, counted in
// characters of text(); the message reads as the user sees it.
class ParseError : public sys::FormatError {
public:
    ParseError(int position, const QString& detail, const QString& text);
    int position() const noexcept { return position_; }
    const QString& detail() const noexcept { return detail_; }
    const QString& text() const noexcept { return text_; }

private:
    int position_;
    QString detail_;
    QString text_;
};

// A well-formed expression that cannot be computed for the values at hand:
// mismatched types, a text that is no date, an aggregate the context does not
// supply. position() is that of the operator or function concerned, 0 when the
// error arose outside an expression (an Accumulator fed directly).
class EvaluationError : public sys::Error {
public:
    explicit EvaluationError(const QString& detail, int position = 0, const QString& text = {});
    int position() const noexcept { return position_; }
    const QString& detail() const noexcept { return detail_; }
    const QString& text() const noexcept { return text_; }

private:
    int position_;
    QString detail_;
    QString text_;
};

} // namespace expr
