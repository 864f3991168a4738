/*
 * Builds the message of a database error and sorts engine errors by their primary code. The
 * constructor joins the text, table and statement into one message and also keeps the parts.
 * withContext relies on the labels that composeMessage writes: it cuts the message at them and
 * lets the constructor add them again.
 */
#include "platform/db/error.h"

#include <QDate>

namespace db {
namespace {

// The engine's primary result codes of a damaged file and of a disk that
// refuses or fails a write.
constexpr int sqliteReadOnly = 8;
constexpr int sqliteIoError = 10;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteFull = 13;
constexpr int sqliteNotADatabase = 26;

QString composeMessage(const QString& message, const QString& table, const QString& statement)
{
    QString text = message;
    // A table the text already names is not named twice. The test is a case-sensitive search for
    // the name anywhere in the text.
    if (!table.isEmpty() && !text.contains(table))
        text += QStringLiteral("\nTabela: ") + table;
    // simplified() turns line breaks and runs of spaces into single spaces, so the SQL takes one
    // line.
    if (!statement.isEmpty())
        text += QStringLiteral("\nPolecenie: ") + statement.simplified();
    return text;
}

QString describe(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(pusta)");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

} // namespace

DatabaseError::DatabaseError(const QString& message, int code, const QString& engineMessage,
    const QString& table, const QString& statement)
    : sys::Error(composeMessage(message, table, statement))
    , code_(code)
    , engineMessage_(engineMessage)
    , table_(table)
    , statement_(statement)
{
}

// Extended codes count too: 267 & 0xff is 11, which is corruption.
bool DatabaseError::isDamage() const noexcept
{
    return primaryCode() == sqliteCorrupt || primaryCode() == sqliteNotADatabase;
}

bool DatabaseError::isFullDisk() const noexcept
{
    return primaryCode() == sqliteFull;
}

bool DatabaseError::isIoError() const noexcept
{
    return primaryCode() == sqliteIoError;
}

bool DatabaseError::isReadOnly() const noexcept
{
    return primaryCode() == sqliteReadOnly;
}

// A table or statement already known wins over the one given. The result is a plain DatabaseError,
// even when called on a derived one.
DatabaseError DatabaseError::withContext(const QString& table, const QString& statement) const
{
    QString base = message();
    const int cut = base.indexOf(QStringLiteral("\nTabela: "));
    const int cut2 = base.indexOf(QStringLiteral("\nPolecenie: "));
    int end = base.size();
    if (cut >= 0)
        end = qMin(end, cut);
    if (cut2 >= 0)
        end = qMin(end, cut2);
    // Without the cut the statement would appear twice. "X\nTabela: T" is cut to "X" and composed
    // anew; a message with neither label stays whole.
    base.truncate(end);
    return DatabaseError(base, code_, engineMessage_, table_.isEmpty() ? table : table_,
        statement_.isEmpty() ? statement : statement_);
}

// The three texts are filled in by one arg call, so a "%2" inside the value is left as it is.
ConversionError::ConversionError(
    const QString& fieldName, const QVariant& value, const QString& detail)
    : sys::FormatError(QStringLiteral("'%1' nie jest poprawną wartością pola '%2'%3")
                           .arg(describe(value), fieldName,
                               detail.isEmpty() ? QString() : QStringLiteral(": ") + detail))
    , fieldName_(fieldName)
    , value_(value)
{
}

SilentAbort::SilentAbort()
    : sys::Error(QStringLiteral("Operacja przerwana"))
{
}

} // namespace db
