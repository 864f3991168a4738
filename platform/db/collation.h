#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace db {

// The Polish order of texts: letters in the order of the Polish alphabet
// (a ą b c ć d e ę f g h i j k l ł m n ń o ó p q r s ś t u v w x y z ź ż),
// other accented Latin letters beside their base letter, blanks and punctuation
// before digits before letters. Case only breaks ties (lower case first), so
// "Łukasz" sorts after "Lucyna" and "lucyna" next to "Lucyna". With
// caseInsensitive, texts that differ in case only are equal ("łódź", "ŁÓDŹ").
// Without it, the result is 0 only for identical texts. Returns <0, 0, >0.
int comparePolish(QStringView a, QStringView b, bool caseInsensitive = false);
// The same on UTF-8 text (the engine's collations use it).
int comparePolishUtf8(QByteArrayView a, QByteArrayView b, bool caseInsensitive = false);

} // namespace db
