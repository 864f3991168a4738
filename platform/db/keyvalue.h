#pragma once

#include <QMetaType>
#include <QVariant>

// How the data layer tells a value null and compares key values: asked for
// every value a search or a calculation reads, so inline.
namespace db {

// A value is null when there is none or the variant says so.
inline bool isNullValue(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Whether two key values both hold an int, as most keys do: those compare as
// the ints themselves, which costs far less than the variants' comparison.
inline bool bothInts(const QVariant& a, const QVariant& b)
{
    return a.metaType() == QMetaType::fromType<int>() && b.metaType() == QMetaType::fromType<int>();
}

inline int intOf(const QVariant& value)
{
    return *static_cast<const int*>(value.constData());
}

} // namespace db
