/*
 * Judges a declaration against a fixed table of forms and returns its faults as Polish sentences;
 * an empty list means it is accepted. validate first finds the table entry for the form and
 * version, then checks the entry's required fields and identifiers, and at last checks the
 * non-empty fields by their type flag. It goes on collecting after a fault, except when the form
 * itself is unknown. The validators of identifiers, amounts and dates take plain text, and some of
 * them also judge the data typed in for signing.
 */
#include "standins/portvel/portvelcheck.h"

#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace portvel {

namespace {

// The kinds the stand-in knows: the form name, its variants and the fields
// a tax office needs, with the rule each identifier follows (a declaration
// of the payer alone names no taxpayer).
struct Kind {
    const char* typ;
    std::vector<int> wersje;
    QStringList required;
    QString payerNip;
    // Left empty for forms that name no taxpayer; validate then skips the identifier check.
    QString taxpayerId;
    QString year;
};

// The table is built on the first call and stays in place afterwards, so validate may keep a
// pointer to an entry. A form is matched by name and version together, so a version missing from
// the second column is refused like an unknown form.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> list = {
        {"PIT-11", {23, 24, 25}, {"P1", "P4", "P5", "P11", "P15", "P16", "KOD_US"}, "P1", "P11",
            "P4"},
        {"PIT-40", {22}, {"P1", "P4", "P5", "P10", "P14", "P15", "KOD_US"}, "P1", "P10", "P4"},
        {"PIT-4R", {6, 7, 8}, {"P1", "P4", "P5", "KOD_US"}, "P1", "", "P4"},
        {"PIT-8AR", {6, 7, 8}, {"P1", "P4", "P5", "KOD_US"}, "P1", "", "P4"},
    };
    return list;
}

// The weights cover each digit but the last, which is the control digit; control turns the
// weighted sum into the digit expected there. The length is compared first, so the loop and the
// final at() stay inside the text.
bool digitsWithChecksum(const QString& text, int length, const std::vector<int>& weights,
    const std::function<int(int)>& control)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (text.size() != length || !digits.match(text).hasMatch())
        return false;
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += text.at(qsizetype(i)).digitValue() * weights[i];
    return control(sum) == text.at(length - 1).digitValue();
}

} // namespace

// The first field of that name wins. Missing, null and blank values all come back as empty text,
// so validate can find a missing value with isEmpty alone.
QString Declaration::text(const QString& name) const
{
    for (const Field& f : fields)
        if (f.name == name)
            return f.value.isNull() ? QString() : f.value.toString().trimmed();
    return {};
}

bool validNip(const QString& text)
{
    // Hyphens are dropped wherever they stand, so 123-456-32-18 is checked as ten digits.
    const QString nip = QString(text).remove(u'-');
    return digitsWithChecksum(nip, 10, {6, 5, 7, 2, 3, 4, 5, 6, 7}, [](int sum) {
        // For 1234563218 the sum is 6+10+21+8+15+24+15+12+7 = 118, and 118 % 11 = 8 matches the
        // last digit. A remainder of 10 fits no single digit, so -1 makes the comparison fail.
        const int c = sum % 11;
        return c == 10 ? -1 : c;
    });
}

bool validPesel(const QString& text)
{
    // The outer % 10 serves sums ending in 0: 100 gives 10 and then 0, while 101 gives 9.
    return digitsWithChecksum(
        text, 11, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}, [](int sum) { return (10 - sum % 10) % 10; });
}

bool validNipOrPesel(const QString& text)
{
    return validNip(text) || validPesel(text);
}

bool validAmount(const QString& text)
{
    // Hand-written rather than a regular expression: the library checks
    // every amount of every declaration it prepares.
    const QString t = text.trimmed();
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    int digits = 0;
    int group = -1; // digits since the last thousands blank; -1 before any
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit also accepts the digits of other scripts; the limit of 128 leaves just 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            if (group >= 0)
                ++group;
            continue;
        }
        if (c == u' ' || c == QChar(0xA0)) {
            // A blank must follow one to three leading digits or a full group of three: "1 234"
            // passes, "1234 567" and "12 34 567" fail.
            if (digits == 0 || (group >= 0 && group != 3) || (group < 0 && digits > 3))
                return false;
            group = 0;
            continue;
        }
        break;
    }
    // The last group must be full as well, so "1 23" fails here, and so does a lone minus.
    if (digits == 0 || (group >= 0 && group != 3))
        return false;
    if (i == t.size())
        return true;
    if (t.at(i) != u',' && t.at(i) != u'.')
        return false;
    // In "1 234,50" the comma has index 5 of 8 characters, which leaves 8 - 5 - 1 = 2 decimals.
    // "5," leaves 0 and is refused.
    const qsizetype decimals = t.size() - i - 1;
    if (decimals < 1 || decimals > 2)
        return false;
    for (++i; i < t.size(); ++i)
        if (!t.at(i).isDigit() || t.at(i).unicode() >= 128)
            return false;
    return true;
}

bool validDate(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd", "dd-MM-yyyy", "dd.MM.yyyy"})
        if (QDate::fromString(text.trimmed(), QLatin1String(format)).isValid())
            return true;
    return false;
}

QStringList validate(const Declaration& declaration)
{
    QStringList errors;
    const Kind* kind = nullptr;
    for (const Kind& k : kinds())
        if (declaration.typ == QLatin1String(k.typ)
            && std::find(k.wersje.begin(), k.wersje.end(), declaration.wersja) != k.wersje.end())
            kind = &k;
    // Without a table entry there are no field rules to apply, so this is then the sole error.
    if (!kind) {
        errors << QStringLiteral("Nieobsługiwany rodzaj deklaracji: %1 w wersji %2.")
                      .arg(declaration.typ.isEmpty() ? QStringLiteral("(brak)") : declaration.typ)
                      .arg(declaration.wersja);
        return errors;
    }
    for (const QString& name : kind->required)
        if (declaration.text(name).isEmpty())
            errors << QStringLiteral("Pole %1: brak wymaganej wartości.").arg(name);
    const QString nip = declaration.text(kind->payerNip);
    if (!nip.isEmpty() && !validNip(nip))
        errors << QStringLiteral("Pole %1: nieprawidłowy NIP płatnika.").arg(kind->payerNip);
    const QString id = kind->taxpayerId.isEmpty() ? QString() : declaration.text(kind->taxpayerId);
    if (!id.isEmpty() && !validNipOrPesel(id))
        errors << QStringLiteral("Pole %1: nieprawidłowy NIP lub PESEL podatnika.")
                      .arg(kind->taxpayerId);
    const QString year = declaration.text(kind->year);
    // toInt gives 0 for text that is not a number, so such a year falls below 2000 and is reported
    // too.
    if (!year.isEmpty() && (year.toInt() < 2000 || year.toInt() > 2100))
        errors << QStringLiteral("Pole %1: nieprawidłowy rok.").arg(kind->year);
    const QString office = declaration.text(QStringLiteral("KOD_US"));
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!office.isEmpty() && !fourDigits.match(office).hasMatch())
        errors << QStringLiteral("Pole KOD_US: kod urzędu skarbowego musi mieć cztery cyfry.");
    const auto integer = [](const QString& t) {
        bool ok = false;
        t.toLongLong(&ok);
        return ok;
    };
    const auto boolean = [](const QString& t) {
        for (const char* word : {"True", "False", "1", "0"})
            if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (const Field& f : declaration.fields) {
        if (f.value.isNull())
            continue;
        const QString text = f.value.toString().trimmed();
        if (text.isEmpty())
            continue;
        bool bad = false;
        switch (f.flag) {
        case tpeInteger:
        case tpeWord:
            bad = !integer(text);
            break;
        case tpeFloat:
            bad = !validAmount(text);
            break;
        case tpeDate:
            bad = !validDate(text);
            break;
        case tpeBoolean:
            bad = !boolean(text);
            break;
        default:
            break;
        }
        if (bad)
            errors << QStringLiteral("Pole %1: nieprawidłowa wartość „%2”.").arg(f.name, text);
    }
    return errors;
}

} // namespace portvel
