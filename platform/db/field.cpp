/*
 * Converts values between the types callers use and the form a field stores, and gives typed
 * access to one field of a dataset's current record. A Field holds no value itself: reads go
 * through Dataset::readValue and writes through Dataset::setFieldValue. Writes are converted to
 * the storage form first, by convertValue or by a shortcut in a typed setter that must give the
 * same result. Reads first try the type the field normally stores and only then the general
 * converters. A value that does not convert ends in a ConversionError naming the field.
 */
#include "platform/db/field.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/keyvalue.h"
#include "platform/expr/value.h"
#include "platform/sys/days.h"
#include "platform/sys/formats.h"

namespace db {
namespace {

// The value a variant holds, when the caller has checked its type.
template <typename T> const T& stored(const QVariant& value)
{
    // No conversion and no check happen here: the variant's metaType must be exactly T, or the
    // read is undefined. The reference points into the variant and lasts only as long as the
    // variant is alive and unchanged.
    return *static_cast<const T*>(value.constData());
}

// Being noreturn, it lets the converters end in a refusal without returning a made-up value.
[[noreturn]] void refuse(
    const QString& fieldName, const QVariant& value, const QString& detail = {})
{
    throw ConversionError(fieldName, value, detail);
}

bool isCurrency(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<sys::Currency>();
}

double toDouble(const QVariant& value, const QString& fieldName)
{
    // Currency is not a built-in Qt type, so it has no case in the switch and is tested by its
    // metaType first.
    if (isCurrency(value))
        return value.value<sys::Currency>().toDouble();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // A parse error knows nothing of the field, so it is replaced by a ConversionError that
        // carries the field's name and the original, untrimmed value.
        try {
            return sys::parseDecimal(text);
        } catch (const sys::Error&) {
            refuse(fieldName, value);
        }
    }
    case QMetaType::QDate:
        return sys::toSerial(value.toDate());
    case QMetaType::QDateTime:
        return sys::toSerial(value.toDateTime());
    default:
        break;
    }
    // Integers of the various widths share this path. What is left goes to QVariant's own
    // conversion, whose failure flag must be checked because it returns 0 on failure.
    if (expr::isIntegral(value))
        return double(value.toLongLong());
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        refuse(fieldName, value);
    return result;
}

qint64 toInteger(const QVariant& value, const QString& fieldName)
{
    if (expr::isIntegral(value)) {
        // An unsigned value above the qint64 maximum would turn negative in toLongLong, so it is
        // refused before that.
        if (value.typeId() == QMetaType::ULongLong
            && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            refuse(fieldName, value);
        return value.toLongLong();
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 result = text.toLongLong(&ok);
        if (ok)
            return result;
    }
    const double number = toDouble(value, fieldName);
    // The limit lies a little below 2^63, about 9.223e18, so the cast below cannot overflow;
    // infinities and NaN are refused as well. With the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        refuse(fieldName, value);
    // A fraction converts to an integer with banker's rounding.
    return qint64(std::nearbyint(number));
}

// Text must be one of the listed words, in any letter case, so "2" is refused although the number
// 2 counts as true. Values of other types are true when they are not zero.
bool toBoolean(const QVariant& value, const QString& fieldName)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("t")
            || text == QLatin1String("tak") || text == QLatin1String("1")
            || text == QLatin1String("y") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("f")
            || text == QLatin1String("nie") || text == QLatin1String("n")
            || text == QLatin1String("0") || text == QLatin1String("no"))
            return false;
        refuse(fieldName, value);
    }
    return toDouble(value, fieldName) != 0;
}

// The result holds either a QDate or a QDateTime, so callers must look at its type before taking
// the date. The expression reader is tried first, and parseDate only when it does not recognise
// the text.
QVariant dateOfText(const QVariant& value, const QString& fieldName)
{
    const QString text = value.toString().trimmed();
    if (auto read = expr::readDate(text))
        return *read;
    try {
        return sys::parseDate(text);
    } catch (const sys::Error&) {
        refuse(fieldName, value, QStringLiteral("nie ma takiej daty"));
    }
}

QDate toDate(const QVariant& value, const QString& fieldName)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString: {
        const QVariant read = dateOfText(value, fieldName);
        return read.typeId() == QMetaType::QDateTime ? read.toDateTime().date() : read.toDate();
    }
    default:
        break;
    }
    // A number is a day serial whose fraction is the time of day. floor drops that fraction
    // towards the earlier day for negative serials too: -1.25 gives -2, where the cast alone would
    // give -1.
    if (expr::isIntegral(value) || value.typeId() == QMetaType::Double)
        return sys::dateFromSerial(int(std::floor(value.toDouble())));
    refuse(fieldName, value);
}

QDateTime toDateTime(const QVariant& value, const QString& fieldName)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // startOfDay gives the first moment of the day in local time, which is later than midnight
        // where a clock change skips midnight.
        return value.toDate().startOfDay();
    case QMetaType::QString: {
        const QVariant read = dateOfText(value, fieldName);
        return read.typeId() == QMetaType::QDateTime ? read.toDateTime()
                                                     : read.toDate().startOfDay();
    }
    default:
        break;
    }
    if (expr::isIntegral(value) || value.typeId() == QMetaType::Double)
        return sys::dateTimeFromSerial(value.toDouble());
    refuse(fieldName, value);
}

QTime toTime(const QVariant& value, const QString& fieldName)
{
    switch (value.typeId()) {
    case QMetaType::QTime:
        return value.toTime();
    case QMetaType::QDateTime:
        return value.toDateTime().time();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // The formats are tried in turn and the first that fits the whole text is taken, so "7:05"
        // is accepted and seconds may be left out. Numbers and plain dates are not times and end
        // in a refusal.
        for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
            const QTime time = QTime::fromString(text, QLatin1String(format));
            if (time.isValid())
                return time;
        }
        refuse(fieldName, value);
    }
    default:
        break;
    }
    refuse(fieldName, value);
}

// Unlike the other converters it takes no field name, because it never refuses: a type it does not
// list gets whatever QVariant::toString makes of it. "True" and "False" are words that toBoolean
// reads back.
QString toText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return sys::floatToStr(value.toDouble());
    case QMetaType::QDate:
        return sys::formatDate(value.toDate());
    case QMetaType::QDateTime:
        return sys::formatDateTime(value.toDateTime(), QStringLiteral("c"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    if (isCurrency(value))
        return sys::floatToStr(value.value<sys::Currency>().toDouble());
    return value.toString();
}

} // namespace

namespace {

// The type a field type stores a value as, when the value already has it;
// none for the types converted whatever they hold.
QMetaType storedAs(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QMetaType::fromType<int>();
    case FieldType::LargeInt:
        return QMetaType::fromType<qint64>();
    case FieldType::Float:
        return QMetaType::fromType<double>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    // SmallInt belongs here although it is stored as an int: an int such as 40000 has the right
    // type but not the right range, and only the general conversion checks that.
    default:
        return QMetaType();
    }
}

// What a money column stores for an amount: below 2^51 ten-thousandths an
// amount's double reads back as the same amount (the error of the double
// stays under half a unit), so it is stored as it is; a larger one is
// rounded through as any double is.
double moneyStored(sys::Currency amount)
{
    // 2^51 ten-thousandths is an amount of 225179981368.5248; the bound itself already takes the
    // rounding path.
    constexpr qint64 Exact = qint64(1) << 51;
    if (amount.raw() > -Exact && amount.raw() < Exact)
        return amount.toDouble();
    return sys::Currency::fromDouble(amount.toDouble()).toDouble();
}

// A money column holds whole ten-thousandths: an amount computed in doubles
// is written as the Currency it reads back as.
double moneyStored(double amount)
{
    // For example 0.1 + 0.2 gives 0.30000000000000004 in doubles and is stored as 0.3.
    return sys::Currency::fromDouble(amount).toDouble();
}

// The storage form of a value that already has the type the field stores, or
// of an amount for a money column; nullopt for every other value, which the
// general conversion below handles. A calculation writes thousands of such
// values per row, and this spares them the general conversion's type tests.
std::optional<QVariant> convertSameType(const QVariant& value, FieldType type, int size)
{
    const QMetaType held = value.metaType();
    // An empty variant has an invalid type, the same as the "none" of storedAs; the isValid test
    // keeps the two from matching.
    if (held.isValid() && held == storedAs(type))
        return value;
    if (isTextType(type) && held == QMetaType::fromType<QString>()) {
        const QString& text = stored<QString>(value);
        if (text.isEmpty())
            return QVariant();
        // Only String is cut, Memo is not, and size 0 means no limit. The size counts UTF-16
        // units: with size 3, "Kraków" is stored as "Kra". convertValue must cut in the same way.
        if (type == FieldType::String && size > 0 && text.size() > size)
            return QVariant(text.left(size));
        return value;
    }
    if ((type == FieldType::Integer || type == FieldType::AutoInc)
        && held == QMetaType::fromType<qint64>()) {
        // Out of range the general conversion refuses it.
        const qint64 number = stored<qint64>(value);
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return QVariant(int(number));
    }
    if (type == FieldType::Money) {
        // Both branches return a double, never a Currency, because that is the type asCurrency and
        // asFloat look for first.
        if (held == QMetaType::fromType<sys::Currency>())
            return QVariant(moneyStored(stored<sys::Currency>(value)));
        if (held == QMetaType::fromType<double>())
            return QVariant(moneyStored(stored<double>(value)));
    }
    if (type == FieldType::Date && held == QMetaType::fromType<QDate>())
        return stored<QDate>(value).isValid() ? value : QVariant();
    return std::nullopt;
}

} // namespace

// Null is an ordinary result here, not an error: nulls, empty texts and invalid dates come back as
// an empty QVariant. The null tests must stay before the switch, as the converters called there
// expect a value.
QVariant convertValue(const QVariant& value, FieldType type, int size, const QString& fieldName)
{
    if (std::optional<QVariant> same = convertSameType(value, type, size))
        return *std::move(same);
    if (isNullValue(value))
        return QVariant();
    // An invalid date or time stands for none.
    if ((value.typeId() == QMetaType::QDate && !value.toDate().isValid())
        || (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
        || (value.typeId() == QMetaType::QTime && !value.toTime().isValid()))
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString text = toText(value);
        // Stored data makes no difference between an empty text and none.
        if (text.isEmpty())
            return QVariant();
        if (type == FieldType::String && size > 0 && text.size() > size)
            text.truncate(size);
        return text;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const qint64 number = toInteger(value, fieldName);
        // toInteger accepts the whole qint64 range, so the narrower one is checked here:
        // "3000000000" is read without trouble and then refused as out of range.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            refuse(fieldName, value, QStringLiteral("poza zakresem"));
        return int(number);
    }
    case FieldType::SmallInt: {
        const qint64 number = toInteger(value, fieldName);
        if (number < -32768 || number > 32767)
            refuse(fieldName, value, QStringLiteral("poza zakresem"));
        // Stored as an int like Integer, so asInteger finds the type it looks for first.
        return int(number);
    }
    case FieldType::LargeInt:
        return toInteger(value, fieldName);
    case FieldType::Float:
        return toDouble(value, fieldName);
    case FieldType::Money:
        // Text is parsed straight into a Currency, so an amount typed by the user is not first
        // turned into a double.
        if (value.typeId() == QMetaType::QString) {
            try {
                return sys::parseCurrency(value.toString().trimmed()).toDouble();
            } catch (const sys::Error&) {
                refuse(fieldName, value);
            }
        }
        return moneyStored(toDouble(value, fieldName));
    case FieldType::Boolean:
        return toBoolean(value, fieldName);
    case FieldType::Date:
        return toDate(value, fieldName);
    case FieldType::Time:
        return toTime(value, fieldName);
    case FieldType::DateTime:
        return toDateTime(value, fieldName);
    case FieldType::Blob:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        // Anything but bytes is stored as the UTF-8 of its text form, the encoding toText uses to
        // read bytes back.
        return toText(value).toUtf8();
    case FieldType::Unknown:
        break;
    }
    // A field of unknown type keeps the value just as it was given.
    return value;
}

FieldDef FieldDef::data(const QString& name, FieldType type, int size)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    return def;
}

FieldDef FieldDef::calculated(const QString& name, FieldType type, int size)
{
    FieldDef def = data(name, type, size);
    def.kind = FieldKind::Calculated;
    return def;
}

// The key and result names are stored as given and nothing is checked against the lookup dataset
// here. That dataset is held by plain pointer, so the definition does not keep it alive.
FieldDef FieldDef::lookup(const QString& name, FieldType type, const QString& keyFields,
    Dataset* lookupDataset, const QString& lookupKeyFields, const QString& lookupResultField,
    int size)
{
    FieldDef def = data(name, type, size);
    def.kind = FieldKind::Lookup;
    def.keyFields = keyFields;
    def.lookupDataset = lookupDataset;
    def.lookupKeyFields = lookupKeyFields;
    def.lookupResultField = lookupResultField;
    return def;
}

Field::Field(Dataset* dataset, const FieldDef& def, int index)
    : dataset_(dataset)
    , def_(def)
    , index_(index)
{
    // Only AutoInc fields start read-only; fields of other types start writable.
    readOnly_ = def.type == FieldType::AutoInc;
}

QVariant Field::convert(const QVariant& value) const
{
    return convertValue(value, def_.type, def_.size, def_.name);
}

// Returns a copy, so the caller may keep it after the dataset moves to another record.
QVariant Field::value() const
{
    return dataset_->readValue(*this);
}

bool Field::isNull() const
{
    return isNullValue(dataset_->readValue(*this));
}

// Null reads as an empty text, so a caller that must tell the two apart has to ask isNull.
QString Field::asString() const
{
    const QVariant& v = dataset_->readValue(*this);
    if (v.metaType() == QMetaType::fromType<QString>())
        return stored<QString>(v);
    return isNullValue(v) ? QString() : toText(v);
}

int Field::asInteger() const
{
    const QVariant& v = dataset_->readValue(*this);
    if (v.metaType() == QMetaType::fromType<int>())
        return stored<int>(v);
    // Reached for null and for types other than int. Null comes back as 0, and a number beyond the
    // int range is refused rather than cut to its low bits.
    const qint64 number = asLargeInt();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        refuse(def_.name, dataset_->readValue(*this), QStringLiteral("poza zakresem"));
    return int(number);
}

qint64 Field::asLargeInt() const
{
    const QVariant& v = dataset_->readValue(*this);
    return isNullValue(v) ? 0 : toInteger(v, def_.name);
}

double Field::asFloat() const
{
    const QVariant& v = dataset_->readValue(*this);
    if (v.metaType() == QMetaType::fromType<double>())
        return stored<double>(v);
    return isNullValue(v) ? 0.0 : toDouble(v, def_.name);
}

sys::Currency Field::asCurrency() const
{
    const QVariant& v = dataset_->readValue(*this);
    // Money fields store a double, so this is the usual path; fromDouble brings it back to whole
    // ten-thousandths.
    if (v.metaType() == QMetaType::fromType<double>())
        return sys::Currency::fromDouble(stored<double>(v));
    if (isNullValue(v))
        return sys::Currency();
    if (isCurrency(v))
        return v.value<sys::Currency>();
    return sys::Currency::fromDouble(toDouble(v, def_.name));
}

QDate Field::asDate() const
{
    const QVariant& v = dataset_->readValue(*this);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return stored<QDate>(v);
    return isNullValue(v) ? QDate() : toDate(v, def_.name);
}

QTime Field::asTime() const
{
    const QVariant& v = dataset_->readValue(*this);
    return isNullValue(v) ? QTime() : toTime(v, def_.name);
}

QDateTime Field::asDateTime() const
{
    const QVariant& v = dataset_->readValue(*this);
    if (isNullValue(v))
        return QDateTime();
    // toDateTime refuses a bare time, so it is placed on 1899-12-30, day zero of the serial date
    // numbers.
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return toDateTime(v, def_.name);
}

bool Field::asBoolean() const
{
    const QVariant& v = dataset_->readValue(*this);
    return isNullValue(v) ? false : toBoolean(v, def_.name);
}

// Null and an empty value both give an empty array. Values that are not bytes are given as the
// UTF-8 of their text, the same form a Blob field stores them in.
QByteArray Field::asBytes() const
{
    const QVariant& v = dataset_->readValue(*this);
    if (isNullValue(v))
        return QByteArray();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return toText(v).toUtf8();
}

void Field::setValue(const QVariant& value)
{
    // The conversion runs before the dataset is called, so a refused value leaves the record as it
    // was.
    dataset_->setFieldValue(*this, convert(value));
}

void Field::setAsString(const QString& value)
{
    // This holds for fields of other types too: an emptied edit box sets a number or date field to
    // null instead of being refused as a bad number.
    if (value.isEmpty()) {
        clear();
        return;
    }
    setValue(value);
}

// The typed setters store a value of the field's own kind at once: the
// calculations write thousands per row, and the general conversion gives the
// same for them.
void Field::setAsInteger(qint64 value)
{
    // A value too large for an int must not take the shortcut, where the cast would change it;
    // setValue refuses it instead. SmallInt also goes through setValue, for its own range check.
    const bool fitsInt
        = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    if ((def_.type == FieldType::Integer || def_.type == FieldType::AutoInc) && fitsInt)
        dataset_->setFieldValue(*this, QVariant(int(value)));
    else if (def_.type == FieldType::LargeInt)
        dataset_->setFieldValue(*this, QVariant(value));
    else
        setValue(value);
}

void Field::setAsFloat(double value)
{
    // Only Float and Money store a double. An Integer field goes through setValue, which rounds
    // 2.5 to 2.
    if (def_.type == FieldType::Float)
        dataset_->setFieldValue(*this, QVariant(value));
    else if (def_.type == FieldType::Money)
        dataset_->setFieldValue(*this, QVariant(moneyStored(value)));
    else
        setValue(value);
}

void Field::setAsCurrency(sys::Currency value)
{
    if (def_.type == FieldType::Money)
        dataset_->setFieldValue(*this, QVariant(moneyStored(value)));
    else
        setValue(QVariant::fromValue(value));
}

void Field::setAsDate(const QDate& value)
{
    // An invalid date is the caller's way of saying "no date" and becomes null. The setters for
    // times and dates with time follow the same rule.
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::setAsTime(const QTime& value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::setAsDateTime(const QDateTime& value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::setAsBoolean(bool value)
{
    setValue(value);
}

void Field::clear()
{
    // Null needs no conversion, whatever the field's type, so it goes straight to the dataset.
    dataset_->setFieldValue(*this, QVariant());
}

QVariant Field::oldValue() const
{
    return dataset_->oldValue(*this);
}

QString Field::displayText() const
{
    // The handler replaces everything below, null handling and formats included. Its second
    // argument is true for text to show and false, in editText, for text to edit.
    if (onGetText)
        return onGetText(*this, true);
    const QVariant& v = dataset_->readValue(*this);
    if (isNullValue(v))
        return QString();
    // Types not listed in the switch fall through to the code below. Boolean does so on purpose,
    // as its format is a pair of words and not a number pattern.
    if (!displayFormat_.isEmpty()) {
        switch (def_.type) {
        case FieldType::Money:
            return sys::formatCurr(asCurrency(), displayFormat_);
        case FieldType::Float:
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::LargeInt:
        case FieldType::AutoInc:
            return sys::formatFloat(asFloat(), displayFormat_);
        case FieldType::Date:
        case FieldType::DateTime:
            return sys::formatDateTime(asDateTime(), displayFormat_);
        default:
            break;
        }
    }
    if (def_.type == FieldType::Money)
        return sys::formatMoney(asCurrency());
    if (def_.type == FieldType::Boolean) {
        // "Tak;Nie": the texts of true and false.
        const qsizetype separator = displayFormat_.indexOf(QLatin1Char(';'));
        // With "Tak;Nie" the separator is at 3, so true takes left(3), "Tak", and false takes
        // mid(4), "Nie". A format without a semicolon is ignored.
        if (separator >= 0)
            return asBoolean() ? displayFormat_.left(separator) : displayFormat_.mid(separator + 1);
        return asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return asString();
}

QString Field::editText() const
{
    if (onGetText)
        return onGetText(*this, false);
    const QVariant& v = dataset_->readValue(*this);
    if (isNullValue(v))
        return QString();
    // The edit format applies to numbers only; dates, texts and booleans are edited in the form
    // asString gives. Money is formatted from a Currency, so the text shows the exact
    // ten-thousandths.
    if (!editFormat_.isEmpty() && isNumericType(def_.type))
        return def_.type == FieldType::Money ? sys::formatCurr(asCurrency(), editFormat_)
                                             : sys::formatFloat(asFloat(), editFormat_);
    return asString();
}

// The way back from editText. A field whose onGetText changes the text usually needs an onSetText
// that understands it, because without one the text is converted as plain input for the field's
// type and may be refused.
void Field::setText(const QString& text)
{
    if (onSetText)
        onSetText(*this, text);
    else
        setAsString(text);
}

} // namespace db
