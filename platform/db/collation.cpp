/*
 * Orders two texts by three levels of weight while reading each of them once. A table built on
 * first use gives code points below TableSize a primary weight for the letter, a secondary one for
 * the accent and a tertiary one for case; weightOf computes the rest on the fly. Both public
 * functions wrap their text in a reader that yields one code point at a time, and the compare
 * template walks the two readers in step. The first primary difference decides at once, while the
 * lower levels are remembered and consulted only after both texts end.
 */
#include "platform/db/collation.h"

#include <QChar>
#include <QString>
#include <array>

namespace db {
namespace {

struct Weight {
    quint32 primary;
    quint16 secondary;
    quint16 tertiary;
};

constexpr char32_t TableSize = 0x250;

// Primary weights: controls, blanks and punctuation by code point (1..0x7f),
// digits from 0x100, letters from 0x200 in steps of 4 per letter of the Polish
// alphabet, everything beyond the table after all of them.
constexpr quint32 DigitBase = 0x100;
constexpr quint32 LetterBase = 0x200;
constexpr quint32 OtherBase = 0x1000;

struct Table {
    std::array<Weight, TableSize> weights{};

    Table()
    {
        // The loops go from the general to the specific and overwrite what came before, so their
        // order matters: run later, this one would wipe out digits and letters.
        for (char32_t c = 0; c < TableSize; ++c)
            weights[c] = {OtherBase + c, 0, 0};
        for (char32_t c = 0; c < 0x80; ++c)
            weights[c] = {c, 0, 0};
        for (char32_t c = '0'; c <= '9'; ++c)
            weights[c] = {DigitBase + (c - '0'), 0, 0};
        // The Polish alphabet; q, v and x belong to it in dictionaries.
        static const char16_t alphabet[] = u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";
        quint32 letter = 0;
        for (const char16_t* p = alphabet; *p; ++p, ++letter) {
            // The last letter, ż at index 34, gets 0x200 + 34 * 4 = 0x288, still well below
            // OtherBase.
            const quint32 primary = LetterBase + letter * 4;
            const QChar lower(*p);
            weights[lower.unicode()] = {primary, 0, 0};
            weights[lower.toUpper().unicode()] = {primary, 0, 1};
        }
        // Other Latin letters with diacritics sort beside their base letter,
        // told apart by the second level.
        for (char32_t c = 0xC0; c < TableSize; ++c) {
            // Ó decomposes to O and an accent but already has its own place in the alphabet;
            // without this check it would be moved beside o.
            if (weights[c].primary < OtherBase)
                continue;
            const QChar ch(char16_t(c), 0);
            const QString decomposed = ch.decomposition();
            if (decomposed.isEmpty() || !ch.isLetter())
                continue;
            const char16_t base = decomposed.at(0).unicode();
            if (base >= TableSize || weights[base].primary < LetterBase
                || weights[base].primary >= OtherBase)
                continue;
            const bool upper = ch.isUpper();
            // é (0xE9) and É both take e's primary 0x218 and the secondary 1 + 0xE9 = 0xEA,
            // because the lower case form supplies it; only the tertiary tells them apart. The
            // added 1 keeps the plain letter, at 0, in front.
            weights[c] = {weights[base].primary, quint16(1 + (ch.toLower().unicode() & 0x3ff)),
                quint16(upper ? 1 : 0)};
        }
        // German sharp s and the like that do not decompose stay after the letters.
    }
};

const Table& table()
{
    static const Table t;
    return t;
}

inline Weight weightOf(char32_t c, const Table& t)
{
    if (c < TableSize)
        return t.weights[c];
    // Ω (U+03A9) folds to ω (U+03C9), so both get the primary 0x13C9 and the capital a tertiary of
    // 1.
    const char32_t folded = QChar::toCaseFolded(c);
    return {OtherBase + quint32(folded), 0, quint16(folded != c ? 1 : 0)};
}

struct Utf16Reader {
    const char16_t* p;
    const char16_t* end;
    bool atEnd() const { return p == end; }
    char32_t next()
    {
        const char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(c, *p++);
        return c;
    }
};

struct Utf8Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool atEnd() const { return p == end; }
    char32_t next()
    {
        const unsigned char c = *p++;
        if (c < 0x80)
            return c;
        int extra = 0;
        char32_t value = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            value = c & 0x07;
        } else {
            return 0xFFFD;
        }
        for (; extra > 0; --extra) {
            // The byte that breaks a sequence is not consumed: the next call reads it as the start
            // of a character.
            if (p == end || (*p & 0xC0) != 0x80)
                return 0xFFFD;
            value = (value << 6) | (*p++ & 0x3F);
        }
        return value;
    }
};

template <typename Reader> int compare(Reader a, Reader b, bool caseInsensitive)
{
    const Table& t = table();
    int secondary = 0;
    int tertiary = 0;
    int codePoint = 0;
    while (!a.atEnd() && !b.atEnd()) {
        const char32_t ca = a.next();
        const char32_t cb = b.next();
        if (ca == cb)
            continue;
        const Weight wa = weightOf(ca, t);
        const Weight wb = weightOf(cb, t);
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (!secondary && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
        if (!tertiary && wa.tertiary != wb.tertiary)
            tertiary = wa.tertiary < wb.tertiary ? -1 : 1;
        if (!codePoint)
            codePoint = ca < cb ? -1 : 1;
    }
    // A longer text sorts after its primary-level prefix whatever accents were noted: "é" comes
    // before "ea".
    if (!a.atEnd())
        return 1;
    if (!b.atEnd())
        return -1;
    if (secondary)
        return secondary;
    if (caseInsensitive)
        return 0;
    if (tertiary)
        return tertiary;
    // Reached with equal weights but different code points, as for Ω (U+03A9) and the ohm sign
    // (U+2126), which both fold to ω.
    return codePoint;
}

} // namespace

int comparePolish(QStringView a, QStringView b, bool caseInsensitive)
{
    return compare(Utf16Reader{a.utf16(), a.utf16() + a.size()},
        Utf16Reader{b.utf16(), b.utf16() + b.size()}, caseInsensitive);
}

int comparePolishUtf8(QByteArrayView a, QByteArrayView b, bool caseInsensitive)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    return compare(Utf8Reader{pa, pa + a.size()}, Utf8Reader{pb, pb + b.size()}, caseInsensitive);
}

} // namespace db
