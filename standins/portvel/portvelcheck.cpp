#include "standins/portvel/portvelcheck.h"

#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace portvel {

namespace {

// The kinds the stand-in knows: the form name, its variants and the fields
// a tax office needs, with the rule each identifier follows.
struct Kind {
    const char* typ;
    std::vector<int> wersje;
    QStringList required;
    QString payerNip;
    QString taxpayerId;
    QString year;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> list = {
        {"PIT-11", {23, 24, 25}, {"P1", "P4", "P5", "P11", "P15", "P16", "KOD_US"}, "P1", "P11",
            "P4"},
    };
    return list;
}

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

QString Declaration::text(const QString& name) const
{
    for (const Field& f : fields)
        if (f.name == name)
            return f.value.isNull() ? QString() : f.value.toString().trimmed();
    return {};
}

bool validNip(const QString& text)
{
    const QString nip = QString(text).remove(u'-');
    return digitsWithChecksum(nip, 10, {6, 5, 7, 2, 3, 4, 5, 6, 7}, [](int sum) {
        const int c = sum % 11;
        return c == 10 ? -1 : c;
    });
}

bool validPesel(const QString& text)
{
    return digitsWithChecksum(
        text, 11, {1, 3, 7, 9, 1, 3, 7, 9, 1, 3}, [](int sum) { return (10 - sum % 10) % 10; });
}

bool validNipOrPesel(const QString& text)
{
    return validNip(text) || validPesel(text);
}

bool validAmount(const QString& text)
{
    static const QRegularExpression amount(
        QStringLiteral("^-?(\\d{1,3}([ \\x{00A0}]\\d{3})+|\\d+)([.,]\\d{1,2})?$"));
    return amount.match(text.trimmed()).hasMatch();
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
    const QString id = declaration.text(kind->taxpayerId);
    if (!id.isEmpty() && !validNipOrPesel(id))
        errors << QStringLiteral("Pole %1: nieprawidłowy NIP lub PESEL podatnika.")
                      .arg(kind->taxpayerId);
    const QString year = declaration.text(kind->year);
    if (!year.isEmpty() && (year.toInt() < 2000 || year.toInt() > 2100))
        errors << QStringLiteral("Pole %1: nieprawidłowy rok.").arg(kind->year);
    const QString office = declaration.text(QStringLiteral("KOD_US"));
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!office.isEmpty() && !fourDigits.match(office).hasMatch())
        errors << QStringLiteral("Pole KOD_US: kod urzędu skarbowego musi mieć cztery cyfry.");
    static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression boolean(
        QStringLiteral("^(True|False|1|0)$"), QRegularExpression::CaseInsensitiveOption);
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
            bad = !integer.match(text).hasMatch();
            break;
        case tpeFloat:
            bad = !validAmount(text);
            break;
        case tpeDate:
            bad = !validDate(text);
            break;
        case tpeBoolean:
            bad = !boolean.match(text).hasMatch();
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
