/*
 * Composes the message the user sees for both expression errors and keeps its parts beside it, so
 * that an error raised without a position can be raised again with one.
 */
#include "platform/expr/errors.h"

namespace expr {
namespace {
QString composeMessage(int position, const QString& detail, const QString& text)
{
    if (position <= 0)
        return QStringLiteral("Błąd w wyrażeniu: %1").arg(detail);
    // Detail and text go in with one arg() call, so a mark such as %2 inside them is not filled
    // in.
    return QStringLiteral("Błąd w wyrażeniu w pozycji %1: %2\nWyrażenie: %3")
        .arg(position)
        .arg(detail, text);
}
} // namespace

ParseError::ParseError(int position, const QString& detail, const QString& text)
    : sys::FormatError(composeMessage(position, detail, text))
    , position_(position)
    , detail_(detail)
    , text_(text)
{
}

EvaluationError::EvaluationError(const QString& detail, int position, const QString& text)
    : sys::Error(composeMessage(position, detail, text))
    , position_(position)
    , detail_(detail)
    , text_(text)
{
}

} // namespace expr
