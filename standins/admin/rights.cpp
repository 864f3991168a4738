/*
 * Keeps a set of rights as a text of exactly `length` characters, where position p is the
 * character at index p - 1 and '1' means granted. The factories build that text from positions, a
 * stored string or what a user typed, and the last two throw AdminError on bad input. has() and
 * grant() check the range themselves, so the other methods build on them without checks of their
 * own.
 */
#include "standins/admin/rights.h"

#include "standins/admin/adminerror.h"

namespace standin {

Rights::Rights()
    : text_(length, u'0')
{
}

Rights Rights::all()
{
    Rights rights;
    rights.text_.fill(u'1');
    return rights;
}

// Positions out of range are dropped silently by grant(), and duplicates do no harm.
Rights Rights::of(const QList<int>& positions)
{
    Rights rights;
    for (int position : positions)
        rights.grant(position);
    return rights;
}

// A shorter string is padded with '0', so "01" grants position 2 alone. A longer one is refused
// rather than cut, even if the excess is all zeros.
Rights Rights::fromString(const QString& text)
{
    if (text.size() > length)
        throw AdminError(QStringLiteral("Ciąg uprawnień jest dłuższy niż %1 znaków.").arg(length));
    for (QChar c : text) {
        if (c != u'0' && c != u'1')
            throw AdminError(
                QStringLiteral("Ciąg uprawnień może zawierać wyłącznie znaki „0” i „1”."));
    }
    Rights rights;
    rights.text_ = text.leftJustified(length, u'0');
    return rights;
}

// Tries the words first, then a stored string, then a list of positions. "21-24,61" grants 21, 22,
// 23, 24 and 61; "1010" is a stored string granting 1 and 3, while "101" is read as position
// number 101.
Rights Rights::parse(const QString& given)
{
    const QString text = given.trimmed();
    if (text.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0
        || text.compare(QStringLiteral("wszystkie"), Qt::CaseInsensitive) == 0)
        return all();
    if (text.isEmpty() || text.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0
        || text.compare(QStringLiteral("brak"), Qt::CaseInsensitive) == 0)
        return {};
    // A plain run of more than three binary digits is a stored string, not a position.
    if (text.size() > 3 && !text.contains(u',') && !text.contains(u'-')
        && text.count(u'0') + text.count(u'1') == text.size())
        return fromString(text);

    const auto bad = [&] {
        return AdminError(QStringLiteral("Niepoprawny zapis uprawnień: „%1”. Oczekiwano „all”, "
                                         "„none”, pozycji (np. 21-24,61) lub ciągu zer i jedynek.")
                              .arg(given));
    };
    // Stricter than grant(): an empty part, as in "21,,24", a non-number or a position out of
    // range rejects the whole input.
    const auto number = [&](const QString& part) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < 1 || value > length)
            throw bad();
        return value;
    };
    Rights rights;
    for (const QString& item : text.split(u',')) {
        // "21-24" splits into two parts; "-5" has an empty first part, which number() refuses.
        const QStringList range = item.split(u'-');
        if (range.size() == 1) {
            rights.grant(number(range.at(0)));
        } else if (range.size() == 2) {
            const int from = number(range.at(0));
            const int to = number(range.at(1));
            // Without this check a reversed range such as "24-21" would grant nothing and go
            // unnoticed.
            if (from > to)
                throw bad();
            for (int p = from; p <= to; ++p)
                rights.grant(p);
        } else {
            throw bad();
        }
    }
    return rights;
}

bool Rights::has(int position) const
{
    return position >= 1 && position <= length && text_.at(position - 1) == u'1';
}

void Rights::grant(int position, bool on)
{
    if (position >= 1 && position <= length)
        text_[position - 1] = on ? u'1' : u'0';
}

bool Rights::isEmpty() const
{
    return !text_.contains(u'1');
}

// Works on a copy, so neither operand changes; a right held by either side is in the result.
Rights Rights::united(const Rights& other) const
{
    Rights result = *this;
    for (int p = 1; p <= length; ++p) {
        if (other.has(p))
            result.grant(p);
    }
    return result;
}

// The list is ascending and free of duplicates, and passing it to of() gives equal rights back.
QList<int> Rights::positions() const
{
    QList<int> result;
    for (int p = 1; p <= length; ++p) {
        if (has(p))
            result.append(p);
    }
    return result;
}

// Labels for display only: parse() and grant() also accept positions that are not listed here.
QList<RightPosition> moduleRightPositions()
{
    return {
        {21, QStringLiteral("Dokumenty kadrowe – dodawanie")},
        {22, QStringLiteral("Dokumenty kadrowe – edycja")},
        {23, QStringLiteral("Dokumenty kadrowe – usuwanie")},
        {24, QStringLiteral("Dokumenty kadrowe – przeglądanie")},
        {61, QStringLiteral("Listy płac i etaty – dodawanie")},
        {62, QStringLiteral("Listy płac i etaty – edycja")},
        {63, QStringLiteral("Listy płac i etaty – usuwanie")},
        {64, QStringLiteral("Listy płac i etaty – przeglądanie")},
        {71, QStringLiteral("Umowy cywilnoprawne i rachunki – dodawanie")},
        {72, QStringLiteral("Umowy cywilnoprawne i rachunki – edycja")},
        {73, QStringLiteral("Umowy cywilnoprawne i rachunki – usuwanie")},
        {74, QStringLiteral("Umowy cywilnoprawne i rachunki – przeglądanie")},
    };
}

} // namespace standin
