/*
 * Converts column values between the engine's storage and QVariant in both directions, driven by a
 * FieldType. Declared SQL types are mapped to field types once per thread and cached;
 * resultColumns uses that mapping to describe a result, and readRow then reads each column by the
 * type found. Dates and times travel as fixed-width text, so the putStored functions that write it
 * and the parseStored functions that read it must agree on every position. Reading can reuse the
 * storage of the target QVariant, which makes repeated reads of one row cheap.
 */
#include "platform/db/columnvalue.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "platform/db/session.h"
#include "platform/expr/value.h"
#include "platform/sys/days.h"

namespace db {
namespace {

// Reads `count` digits; -1 when any is not a digit.
inline int digits(const char* p, int count)
{
    // The unsigned subtraction turns characters below '0' into huge numbers, so the single test d
    // > 9 catches non-digits on both sides. The caller guarantees that `count` characters exist.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned d = unsigned(p[i] - '0');
        if (d > 9)
            return -1;
        value = value * 10 + int(d);
    }
    return value;
}

// Declared ahead because the cache in fieldTypeOfDeclared calls it before its definition.
FieldType typeOfDeclared(const QString& declared, int* size);

QDate parseStoredDate(QByteArrayView text)
{
    // The stored form "2024-05-17" is read by position without building a QString. Characters
    // after the tenth are ignored, so a date with a time behind it reads as its date.
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        const int y = digits(text.data(), 4);
        const int m = digits(text.data() + 5, 2);
        const int d = digits(text.data() + 8, 2);
        // Digits that make no real date, such as "2024-02-30", give an invalid QDate here and do
        // not go on to readDate.
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    // Text in another form goes through the expression reader, which may yield a date or a date
    // with time; only the date part is kept.
    if (auto read = expr::readDate(QString::fromUtf8(text))) {
        if (read->typeId() == QMetaType::QDateTime)
            return read->toDateTime().date();
        return read->toDate();
    }
    return QDate();
}

QTime parseStoredTime(QByteArrayView text)
{
    // Accepts "10:30", "10:30:15" and "10:30:15.250"; the parts left out count as zero. A part
    // that is present but not numeric makes the result invalid, since digits returns -1 for it.
    if (text.size() >= 5 && text[2] == ':') {
        const int h = digits(text.data(), 2);
        const int m = digits(text.data() + 3, 2);
        int s = 0;
        int ms = 0;
        if (text.size() >= 8 && text[5] == ':')
            s = digits(text.data() + 6, 2);
        if (text.size() >= 12 && text[8] == '.')
            ms = digits(text.data() + 9, 3);
        if (h >= 0 && m >= 0 && s >= 0 && ms >= 0)
            return QTime(h, m, s, ms);
    }
    return QTime();
}

QDateTime parseStoredDateTime(QByteArrayView text)
{
    // The length is capped because first() may not be asked for more bytes than the text has.
    const QDate date = parseStoredDate(text.first(qMin<qsizetype>(10, text.size())));
    if (!date.isValid())
        return QDateTime();
    QTime time(0, 0);
    // Position 10 holds the separator and the time starts at 11, matching what putStoredDateTime
    // writes.
    if (text.size() > 11 && (text[10] == ' ' || text[10] == 'T'))
        time = parseStoredTime(text.sliced(11));
    // A missing or unreadable time does not lose the date: the moment becomes midnight of that
    // day.
    return sys::localDateTime(date, time.isValid() ? time : QTime(0, 0));
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    // A quote inside the name is doubled, so that it cannot end the identifier early: a"b becomes
    // "a""b".
    return QLatin1Char('"') + QString(name).replace('"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

FieldType fieldTypeOfDeclared(const QString& declared, int* size)
{
    // Every query open asks for each of its columns; the schema has few types.
    thread_local QHash<QString, std::pair<FieldType, int>> known;
    // The cache belongs to the thread, so it needs no lock. It is keyed by the declared text
    // exactly as given, which means "Integer" and "INTEGER" take an entry each.
    if (const auto it = known.constFind(declared); it != known.constEnd()) {
        if (size)
            *size = it->second;
        return it->first;
    }
    int declaredSize = 0;
    const FieldType type = typeOfDeclared(declared, &declaredSize);
    // Once full, the cache keeps what it has and further types are parsed on every call, so odd
    // declarations cannot make it grow without end.
    if (known.size() < 4096)
        known.insert(declared, {type, declaredSize});
    if (size)
        *size = declaredSize;
    return type;
}

namespace {

FieldType typeOfDeclared(const QString& declared, int* size)
{
    *size = 0;
    // Upper case and trimmed text let the comparisons below be plain ones.
    const QString type = declared.trimmed().toUpper();
    if (type.isEmpty())
        return FieldType::Unknown;
    // Takes the length from forms like "VARCHAR(30)" or "CHARACTER (20)". The other types leave
    // the size at 0, so "NUMERIC(10,2)" gives Float without its precision.
    static const QRegularExpression sized(
        QStringLiteral("^(?:N?VAR)?CHAR(?:ACTER)?\\s*\\((\\d+)\\)"));
    const auto match = sized.match(type);
    if (match.hasMatch()) {
        *size = match.captured(1).toInt();
        return FieldType::String;
    }
    if (type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("CHAR")))
        return FieldType::String;
    if (type == QLatin1String("TEXT") || type == QLatin1String("MEMO") || type.contains("CLOB"))
        return FieldType::Memo;
    if (type == QLatin1String("SMALLINT"))
        return FieldType::SmallInt;
    if (type == QLatin1String("BIGINT"))
        return FieldType::LargeInt;
    if (type.startsWith(QLatin1String("INT")))
        return FieldType::Integer;
    if (type == QLatin1String("MONEY") || type == QLatin1String("CURRENCY"))
        return FieldType::Money;
    if (type.startsWith(QLatin1String("FLOAT")) || type.startsWith(QLatin1String("REAL"))
        || type.startsWith(QLatin1String("DOUBLE")) || type.startsWith(QLatin1String("NUMERIC"))
        || type.startsWith(QLatin1String("DECIMAL")))
        return FieldType::Float;
    if (type == QLatin1String("BOOLEAN") || type == QLatin1String("BOOL")
        || type == QLatin1String("LOGICAL"))
        return FieldType::Boolean;
    // These date and time names are compared whole: a prefix test for "DATE" or "TIME" would also
    // take "DATETIME" and "TIMESTAMP".
    if (type == QLatin1String("DATE"))
        return FieldType::Date;
    if (type == QLatin1String("TIME"))
        return FieldType::Time;
    if (type == QLatin1String("DATETIME") || type == QLatin1String("TIMESTAMP"))
        return FieldType::DateTime;
    if (type == QLatin1String("BLOB"))
        return FieldType::Blob;
    return FieldType::Unknown;
}

} // namespace

std::vector<FieldDef> resultColumns(const engine::Statement& statement, bool onRow)
{
    std::vector<FieldDef> defs;
    for (int i = 0; i < statement.columnCount(); ++i) {
        QString name = statement.columnName(i);
        const QString base = name;
        // Suffixes are tried until the name is free among all columns so far, ignoring case. For
        // id, ID, id the result is "id", "ID_1", "id_2": the third column first tries "id_1",
        // which clashes with "ID_1".
        for (int k = 1; std::any_of(defs.begin(), defs.end(),
                 [&](const FieldDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
             ++k)
            name = base + QStringLiteral("_%1").arg(k);
        int size = 0;
        FieldType type = fieldTypeOfDeclared(statement.columnDeclaredType(i), &size);
        // Expressions have no declared type: the first row's values tell.
        if (type == FieldType::Unknown && onRow) {
            switch (statement.columnKind(i)) {
            case engine::ValueKind::Integer:
                type = FieldType::LargeInt;
                break;
            case engine::ValueKind::Float:
                type = FieldType::Float;
                break;
            case engine::ValueKind::Text:
                type = FieldType::Memo;
                break;
            case engine::ValueKind::Blob:
                type = FieldType::Blob;
                break;
            case engine::ValueKind::Null:
                break;
            }
        }
        defs.push_back(FieldDef::data(name, type, size));
    }
    return defs;
}

std::vector<QVariant> readRow(const engine::Statement& statement, const std::vector<FieldDef>& defs)
{
    std::vector<QVariant> values;
    values.reserve(defs.size());
    // The index in `defs` is also the statement's column number, so the definitions must be in the
    // statement's column order.
    for (size_t f = 0; f < defs.size(); ++f)
        values.push_back(readColumn(statement, int(f), defs[f].type));
    return values;
}

namespace {

// The T that `value` holds in storage of its own, or nullptr. Asked for
// every cell of every row read: the type is compared inline.
template <typename T> T* ownValue(QVariant& value)
{
    QVariant::Private& d = value.data_ptr();
    // A shared payload lies outside the QVariant and may be seen by other copies, so it is never
    // written in place. An empty QVariant has no type and gives nullptr as well.
    if (d.is_shared || d.typeInterface() != QMetaType::fromType<T>().iface())
        return nullptr;
    // The cast below reads the internal buffer as a T, which holds only for types QVariant stores
    // inline.
    static_assert(QVariant::Private::CanUseInternalSpace<T>);
    return static_cast<T*>(static_cast<void*>(d.data.data));
}

// Sets `value` to `read`, in the storage of the value it holds when that is
// of the same type.
template <typename T> void setValue(QVariant& value, T read)
{
    // Reuse needs the exact type: a value that held a qint64 is replaced, not overwritten, when an
    // int arrives.
    if (T* own = ownValue<T>(value))
        *own = read;
    else
        value = QVariant::fromValue(read);
}

// QString::fromUtf8(bytes) into `text`, in its own buffer when no one else
// holds it: no allocation when the buffer is large enough.
void setUtf8(QString& text, QByteArrayView bytes)
{
    if (!text.isDetached()) {
        text = QString::fromUtf8(bytes);
        return;
    }
    // OR-ing the bytes leaves the top bit set if any byte has it, so one comparison after the loop
    // tells whether the text is pure ASCII.
    unsigned char high = 0;
    for (const char byte : bytes)
        high |= static_cast<unsigned char>(byte);
    // Dropping the old characters keeps the buffer, which is the point of writing into `text`
    // instead of assigning to it.
    text.truncate(0);
    if (high < 0x80) {
        // ASCII reads the same as Latin-1, which is widened without a decoder.
        text.append(QLatin1StringView(bytes.data(), bytes.size()));
        return;
    }
    // A UTF-8 byte makes one UTF-16 unit at most; the decoder may ask for one
    // more. It drops a byte order mark at the start as fromUtf8 does.
    text.resize(bytes.size() + 1);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
}

void setText(QVariant& value, QByteArrayView bytes)
{
    if (QString* own = ownValue<QString>(value))
        setUtf8(*own, bytes);
    else
        value = QString::fromUtf8(bytes);
}

} // namespace

QVariant readColumn(const engine::Statement& statement, int column, FieldType type)
{
    // Starts from an empty value, so nothing can be reused here; loops over many rows do better
    // with readColumnInto.
    QVariant value;
    readColumnInto(statement, column, type, value);
    return value;
}

void readColumnInto(const engine::Statement& statement, int column, FieldType type, QVariant& value)
{
    const engine::ValueKind kind = statement.columnKind(column);
    if (kind == engine::ValueKind::Null) {
        // Null is handled before the type, so no conversion below can turn it into 0 or an empty
        // text.
        if (value.isValid())
            value = QVariant();
        return;
    }
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        setText(value, statement.columnTextUtf8(column));
        return;
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        // A fractional number is rounded, not cut: 2.9999999 reads as 3. In the default rounding
        // mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
        if (kind == engine::ValueKind::Float)
            setValue(value, int(std::nearbyint(statement.columnFloat(column))));
        else
            setValue(value, int(statement.columnInteger(column)));
        return;
    case FieldType::LargeInt:
        if (kind == engine::ValueKind::Float)
            setValue(value, qint64(std::nearbyint(statement.columnFloat(column))));
        else
            setValue(value, statement.columnInteger(column));
        return;
    case FieldType::Float:
    case FieldType::Money:
        setValue(value, statement.columnFloat(column));
        return;
    case FieldType::Boolean:
        setValue(value, statement.columnInteger(column) != 0);
        return;
    case FieldType::Date: {
        const QDate date = parseStoredDate(statement.columnTextUtf8(column));
        // Text that cannot be read as a date comes out as an empty value, the same as null; times
        // and date-times below do likewise.
        value = date.isValid() ? QVariant(date) : QVariant();
        return;
    }
    case FieldType::Time: {
        const QTime time = parseStoredTime(statement.columnTextUtf8(column));
        value = time.isValid() ? QVariant(time) : QVariant();
        return;
    }
    case FieldType::DateTime: {
        const QDateTime moment = parseStoredDateTime(statement.columnTextUtf8(column));
        value = moment.isValid() ? QVariant(moment) : QVariant();
        return;
    }
    case FieldType::Blob:
        value = statement.columnBlob(column);
        return;
    case FieldType::Unknown:
        break;
    }
    // Reached for Unknown fields only: with no field type to convert to, the engine's own kind for
    // this row decides, so one column may yield different types in different rows.
    switch (kind) {
    case engine::ValueKind::Integer:
        setValue(value, statement.columnInteger(column));
        return;
    case engine::ValueKind::Float:
        setValue(value, statement.columnFloat(column));
        return;
    case engine::ValueKind::Text:
        setText(value, statement.columnTextUtf8(column));
        return;
    case engine::ValueKind::Blob:
        value = statement.columnBlob(column);
        return;
    case engine::ValueKind::Null:
        break;
    }
    value = QVariant();
}

namespace {

char* putDigits(char* out, int value, int width)
{
    // Fills from the right so that leading zeros come by themselves: 7 at width 3 is written as
    // "007". The value must not be negative and must fit the width, since higher digits are
    // dropped: 12345 at width 4 would leave "2345".
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

} // namespace

char* putStoredDate(char* out, const QDate& date)
{
    // Always ten characters for a year of up to four digits, as in "2024-05-17". Fixed widths also
    // make the texts sort in time order.
    out = putDigits(out, date.year(), 4);
    *out++ = '-';
    out = putDigits(out, date.month(), 2);
    *out++ = '-';
    return putDigits(out, date.day(), 2);
}

char* putStoredTime(char* out, const QTime& time)
{
    // Twelve characters, as in "09:05:07.250"; milliseconds are written even when zero, so the
    // length does not vary.
    out = putDigits(out, time.hour(), 2);
    *out++ = ':';
    out = putDigits(out, time.minute(), 2);
    *out++ = ':';
    out = putDigits(out, time.second(), 2);
    *out++ = '.';
    return putDigits(out, time.msec(), 3);
}

char* putStoredDateTime(char* out, const QDateTime& moment)
{
    // 10 + 1 + 12 = 23 characters, which is why callers need a larger buffer here than the 16 that
    // do for a date or a time alone.
    out = putStoredDate(out, moment.date());
    *out++ = ' ';
    return putStoredTime(out, moment.time());
}

QString storedDate(const QDate& date)
{
    char text[16];
    // No terminating zero is written, so the length comes from the returned end.
    return QString::fromLatin1(text, putStoredDate(text, date) - text);
}

QString storedTime(const QTime& time)
{
    char text[16];
    return QString::fromLatin1(text, putStoredTime(text, time) - text);
}

QString storedDateTime(const QDateTime& moment)
{
    char text[32];
    return QString::fromLatin1(text, putStoredDateTime(text, moment) - text);
}

void bindColumn(engine::Statement& statement, int index, const QVariant& value, FieldType type)
{
    // Comes first so that a missing value is stored as null whatever the type, and not as 0, false
    // or an empty text.
    if (!value.isValid() || value.isNull()) {
        statement.bindNull(index);
        return;
    }
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        // A value that already holds a QString is bound from its own storage; toString() would
        // make another QString object for it.
        if (value.metaType() == QMetaType::fromType<QString>())
            statement.bindText(index, *static_cast<const QString*>(value.constData()));
        else
            statement.bindText(index, value.toString());
        return;
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        statement.bindInteger(index, value.toLongLong());
        return;
    case FieldType::Float:
    case FieldType::Money:
        statement.bindFloat(index, value.toDouble());
        return;
    case FieldType::Boolean:
        // Stored as 1 or 0; reading takes any other number than 0 as true.
        statement.bindInteger(index, value.toBool() ? 1 : 0);
        return;
    case FieldType::Date: {
        const QDate date = value.toDate();
        // Four digits hold years 1 to 9999 only. An invalid date reports year 0, so a value that
        // does not convert to a date is also stored as null.
        if (date.year() < 1 || date.year() > 9999) {
            statement.bindNull(index);
            return;
        }
        char text[16];
        statement.bindTextUtf8(index, QByteArrayView(text, putStoredDate(text, date) - text));
        return;
    }
    case FieldType::Time: {
        char text[16];
        statement.bindTextUtf8(
            index, QByteArrayView(text, putStoredTime(text, value.toTime()) - text));
        return;
    }
    case FieldType::DateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.date().year() < 1 || moment.date().year() > 9999) {
            statement.bindNull(index);
            return;
        }
        char text[32];
        statement.bindTextUtf8(index, QByteArrayView(text, putStoredDateTime(text, moment) - text));
        return;
    }
    case FieldType::Blob:
        statement.bindBlob(index, value.toByteArray());
        return;
    case FieldType::Unknown:
        break;
    }
    // Without a field type the value's own type has to decide, mirroring what readColumnInto does
    // for Unknown.
    bindValue(statement, index, value);
}

} // namespace db
