/*
 * Checks password storage with PBKDF2-HMAC-SHA256, from the bare key derivation up to
 * verification. The derivation is compared with known vectors; the stored text then carries
 * scheme, iteration count, salt and hash, parted by "$", so verification finds its parameters in
 * the text itself. An empty password is a case of its own and is stored as an empty text. Damaged
 * texts must match nothing, and the last test measures that answers without a usable hash take
 * about as long as a real comparison.
 */
#include "platform/sys/passwordhash.h"

#include "platform/sys/error.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <limits>

namespace {

// The length of expectedHex also sets how many bytes are derived, two hex digits for each byte.
struct Vector {
    QByteArray password;
    QByteArray salt;
    int iterations;
    QByteArray expectedHex;
};

} // namespace

// RFC 7914 section 11 and the widely published PBKDF2-HMAC-SHA256 counterparts of
// the RFC 6070 vectors (several blocks, a truncated last block, embedded NULs).
TEST(PasswordHash, Pbkdf2MatchesPublishedVectors)
{
    // SHA-256 yields blocks of 32 bytes: the 64-byte row needs two, and the 40-byte row takes 8
    // bytes of its second. The row with NULs passes explicit lengths, because a plain literal
    // would end at the first NUL.
    const Vector vectors[] = {
        {"passwd", "salt", 1,
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096,
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
            "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096,
            "89b69d0516f829893c696226650a8687"},
    };
    for (const Vector& v : vectors) {
        const QByteArray expected = QByteArray::fromHex(v.expectedHex);
        EXPECT_EQ(sys::pbkdf2Sha256(v.password, v.salt, v.iterations, int(expected.size())).toHex(),
            v.expectedHex)
            << v.password.constData() << " / " << v.iterations;
    }
}

TEST(PasswordHash, Rfc7914EightyThousandRounds)
{
    const QByteArray expected = "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d";
    EXPECT_EQ(sys::pbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(), expected);
}

TEST(PasswordHash, StoredFormVerifiesOnlyItsPassword)
{
    // The time is printed for information; no check in this test depends on it.
    QElapsedTimer timer;
    timer.start();
    const QString stored = sys::hashPassword(QStringLiteral("Żółw#2024"));
    const qint64 hashMs = timer.elapsed();
    std::printf("hash with %d iterations: %lld ms\n", sys::defaultPasswordIterations,
        static_cast<long long>(hashMs));

    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
    // 13 characters of scheme, 6 of count and 3 dollar signs leave 68 for salt and hash. A default
    // count with another number of digits would change this length.
    EXPECT_EQ(stored.size(), 90);
    EXPECT_FALSE(stored.contains(QStringLiteral("Żółw")));
    EXPECT_TRUE(sys::isPasswordHash(stored));
    EXPECT_TRUE(sys::verifyPassword(QStringLiteral("Żółw#2024"), stored));
    EXPECT_FALSE(sys::verifyPassword(QStringLiteral("żółw#2024"), stored));
    EXPECT_FALSE(sys::verifyPassword(QString(), stored));

    // A fresh salt every time: equal passwords never give equal rows.
    const QString again = sys::hashPassword(QStringLiteral("Żółw#2024"), 1000);
    // Field 2, counted from 0, is the salt.
    EXPECT_NE(again.section(u'$', 2, 2), stored.section(u'$', 2, 2));
    // This text was made with 1000 rounds, not the default, so verification must take the count
    // from the text.
    EXPECT_TRUE(sys::verifyPassword(QStringLiteral("Żółw#2024"), again));
}

TEST(PasswordHash, EmptyPasswordStaysEmpty)
{
    EXPECT_EQ(sys::hashPassword(QString()), QString());
    EXPECT_TRUE(sys::verifyPassword(QString(), QString()));
    EXPECT_FALSE(sys::verifyPassword(QStringLiteral("x"), QString()));
    EXPECT_FALSE(sys::isPasswordHash(QString()));
}

TEST(PasswordHash, MalformedStoredTextsMatchNothing)
{
    // Ten rounds keep the many checks below fast.
    const QString good = sys::hashPassword(QStringLiteral("tajne"), 10);
    // Salt and hash of a valid text are reused, so most rows below are wrong in a single place.
    const QStringList parts = good.split(u'$');
    ASSERT_EQ(parts.size(), 4);
    // The count must be a plain number in range: 0, -10 and 99999999 are refused, and so is 010,
    // although it reads as 10. An empty salt, a shortened hash, a stray "!" and a fifth field are
    // refused too.
    const QString bad[] = {
        QStringLiteral("tajne"), // clear text is never compared
        QStringLiteral("pbkdf2-sha1$10$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$010$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$99999999$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$-10$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$10$$%1").arg(parts[3]),
        QStringLiteral("pbkdf2-sha256$10$%1$%2").arg(parts[2], parts[3].left(20)),
        QStringLiteral("pbkdf2-sha256$10$%1$%2!").arg(parts[2], parts[3]),
        good + QStringLiteral("$"),
    };
    // The intact text has to verify first; otherwise the refusals below would prove nothing.
    EXPECT_TRUE(sys::verifyPassword(QStringLiteral("tajne"), good));
    for (const QString& text : bad) {
        EXPECT_FALSE(sys::isPasswordHash(text)) << qPrintable(text);
        EXPECT_FALSE(sys::verifyPassword(QStringLiteral("tajne"), text)) << qPrintable(text);
    }
}

TEST(PasswordHash, RefusesNonsenseParameters)
{
    EXPECT_THROW(sys::hashPassword(QStringLiteral("a"), 0), sys::Error);
    EXPECT_THROW(
        sys::hashPassword(QStringLiteral("a"), sys::maximumPasswordIterations + 1), sys::Error);
    // A derived key of no bytes is refused rather than returned empty.
    EXPECT_THROW(sys::pbkdf2Sha256("a", "b", 1, 0), sys::Error);
    EXPECT_TRUE(sys::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(sys::constantTimeEquals("abc", "abd"));
    // Different lengths must give false, even where one text begins with the other.
    EXPECT_FALSE(sys::constantTimeEquals("abc", "ab"));
}

// An answer without a hash to compare (nobody with the identifier, no
// password, a damaged stored text) comes no sooner than one against a hash
// of the default strength: the time does not tell them apart.
TEST(PasswordHash, EveryAnswerCostsAHashOfTheDefaultStrength)
{
    const QString stored = sys::hashPassword(QStringLiteral("tajne"));
    // Other work on the machine can only lengthen a run, so the shortest of three is the steadiest
    // measure.
    const auto fastest = [](const std::function<void()>& check) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            check();
            best = std::min(best, timer.nsecsElapsed());
        }
        return best;
    };
    // The yardstick is a wrong password checked against a hash of the default strength.
    const qint64 known = fastest([&] { sys::verifyPassword(QStringLiteral("zle"), stored); });
    const struct {
        const char* what;
        std::function<bool()> check;
    } answers[] = {
        {"nobody", [] { return sys::verifyPasswordOfNobody(QString()); }},
        {"no password", [] { return sys::verifyPassword(QString(), QString()); }},
        {"clear text",
            [] { return sys::verifyPassword(QStringLiteral("zle"), QStringLiteral("x")); }},
    };
    // Each answer must take more than 70% of the yardstick, which leaves room for jitter: with 50
    // ms for a real check, it must exceed 35 ms. That includes the empty password, which does
    // match.
    for (const auto& answer : answers)
        EXPECT_GT(fastest([&] { answer.check(); }), known * 7 / 10) << answer.what;
    // With nobody to compare against, the answer is false whatever was typed.
    EXPECT_FALSE(sys::verifyPasswordOfNobody(QStringLiteral("tajne")));
}
