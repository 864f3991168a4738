/*
 * Makes and checks the stored text form of passwords. hashPassword draws a salt, runs pbkdf2Sha256
 * and joins the four fields with '$'. verifyPassword takes the text apart with parse, repeats the
 * derivation with the stored salt and count, and compares both results through constantTimeEquals.
 * Text that parse refuses goes through verifyPasswordOfNobody, so a refusal still costs one
 * derivation.
 */
#include "platform/sys/passwordhash.h"

#include "platform/sys/error.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>
#include <optional>

namespace sys {
namespace {

constexpr QLatin1StringView scheme("pbkdf2-sha256");
constexpr int saltLength = 16;
constexpr int hashLength = 32;

struct StoredHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<QByteArray> decodeBase64(QByteArrayView text)
{
    auto result = QByteArray::fromBase64Encoding(
        text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

std::optional<StoredHash> parse(const QString& stored)
{
    const QList<QByteArray> parts = stored.toLatin1().split('$');
    if (parts.size() != 4 || parts.at(0) != QByteArrayView(scheme))
        return std::nullopt;
    const QByteArray& count = parts.at(1);
    // Nine digits at most keep toInt within range, and barring a leading zero also bars a count of
    // 0.
    if (count.isEmpty() || count.size() > 9 || count.startsWith('0'))
        return std::nullopt;
    for (char c : count) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    StoredHash result;
    result.iterations = count.toInt();
    if (result.iterations > maximumPasswordIterations)
        return std::nullopt;
    const auto salt = decodeBase64(parts.at(2));
    const auto hash = decodeBase64(parts.at(3));
    // The salt may have any length but zero; the hash must have exactly the length verifyPassword
    // derives, or the two could never match.
    if (!salt || !hash || salt->isEmpty() || hash->size() != hashLength)
        return std::nullopt;
    result.salt = *salt;
    result.hash = *hash;
    return result;
}

} // namespace

QByteArray pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        throw Error(QStringLiteral("PBKDF2: liczba iteracji i długość klucza muszą być dodatnie."));
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toByteArray());
    QByteArray derived;
    derived.reserve(length);
    // Each block yields 32 bytes, so a length of 40 takes two blocks, 64 bytes, and the tail is
    // cut off after the loop.
    for (quint32 block = 1; derived.size() < length; ++block) {
        // The block number enters the MAC as four bytes, highest first, and counts from 1; another
        // order or start would give different hashes.
        const std::array<char, 4> index
            = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt.data(), salt.size());
        mac.addData(index.data(), qsizetype(index.size()));
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the MAC over salt and block number was the first iteration. Each
        // further one hashes the previous result, and t gathers the XOR of them all.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t.at(k) ^ u.at(k));
        }
        derived.append(t);
    }
    derived.truncate(length);
    return derived;
}

bool constantTimeEquals(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the whole length instead of returning at the first one, which
    // would reveal its position through the time taken.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QString hashPassword(const QString& password, int iterations)
{
    // Checked before the empty password, so a bad count throws even when no hash would be made.
    if (iterations < 1 || iterations > maximumPasswordIterations)
        throw Error(
            QStringLiteral("Niedozwolona liczba iteracji skrótu hasła: %1.").arg(iterations));
    if (password.isEmpty())
        return {};
    std::array<quint32, saltLength / 4> words;
    QRandomGenerator::system()->generate(words.begin(), words.end());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), saltLength);
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, iterations, hashLength);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const auto parsed = parse(stored);
    if (!parsed) {
        verifyPasswordOfNobody(password);
        // Reached for an empty as well as a malformed stored text; only empty against empty is a
        // match.
        return stored.isEmpty() && password.isEmpty();
    }
    const QByteArray hash
        = pbkdf2Sha256(password.toUtf8(), parsed->salt, parsed->iterations, hashLength);
    return constantTimeEquals(hash, parsed->hash);
}

bool verifyPasswordOfNobody(const QString& password)
{
    static const QByteArray salt(saltLength, '\0');
    // The result is dropped on purpose: the call is made for the time it takes.
    pbkdf2Sha256(password.toUtf8(), salt, defaultPasswordIterations, hashLength);
    return false;
}

bool isPasswordHash(const QString& stored)
{
    return parse(stored).has_value();
}

} // namespace sys
