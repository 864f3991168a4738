/*
 * Checks one Polish ordering at three places: the comparison of QStrings, the same comparison on
 * UTF-8 bytes, and the collations PL and PL_NOCASE on an SQLite connection. They have to agree, or
 * a list sorted in memory would differ from the same list sorted by a query.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "platform/db/collation.h"
#include "platform/db/engine.h"

namespace {

TEST(Collation, PolishAlphabeticalOrder)
{
    // Case only breaks ties: A comes before ab, although a comes before A. A Polish letter follows
    // all words with its base letter, so cyna precedes ćma.
    const QStringList sorted = {"", " a", "1", "9a", "a", "A", "ab", "Ala", "ą", "Ą", "cyna", "ćma",
        "e", "é", "ę", "Lucyna", "lżej", "Łódź", "Łukasz", "nuta", "ńa", "o", "Ó", "sowa", "śruba",
        "zebra", "źrebię", "żaba", "Żak"};
    for (int i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_LT(db::comparePolish(sorted[i], sorted[i + 1]), 0)
            << sorted[i].toStdString() << " < " << sorted[i + 1].toStdString();
        EXPECT_GT(db::comparePolish(sorted[i + 1], sorted[i]), 0);
        EXPECT_LT(db::comparePolishUtf8(sorted[i].toUtf8(), sorted[i + 1].toUtf8()), 0);
    }
    // Sorting also compares words that are not neighbours, which the loop above does not.
    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
        [](const QString& a, const QString& b) { return db::comparePolish(a, b) < 0; });
    EXPECT_EQ(shuffled, sorted);
}

TEST(Collation, CaseInsensitiveEqualityKnowsPolishLetters)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"łódź", "ŁÓDŹ", true},
        {"Żółć", "żółć", true},
        {"ą", "a", false},
        {"é", "É", true},
        {"é", "e", false},
        {"abc", "abcd", false},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(db::comparePolish(a, b, true) == 0, c.equal) << c.a << " " << c.b;
        EXPECT_EQ(db::comparePolishUtf8(a.toUtf8(), b.toUtf8(), true) == 0, c.equal);
        // Without the flag only identical strings compare equal, so case still counts.
        EXPECT_EQ(db::comparePolish(a, b) == 0, a == b);
    }
}

TEST(Collation, RegisteredOnEveryConnection)
{
    auto connection = db::engine::openSqlite(":memory:");
    connection->exec("CREATE TABLE t (x TEXT COLLATE PL)");
    connection->exec("INSERT INTO t VALUES ('Łukasz'), ('lucyna'), ('Lucyna'), ('Zenon'), ('ala')");
    auto ordered = connection->prepare("SELECT x FROM t ORDER BY x");
    QStringList names;
    while (ordered->step())
        names << ordered->columnText(0);
    EXPECT_EQ(names, QStringList({"ala", "lucyna", "Lucyna", "Łukasz", "Zenon"}));
    // The explicit collation overrides the column's own PL, under which LUCYNA would match neither
    // lucyna nor Lucyna.
    auto equal = connection->prepare("SELECT count(*) FROM t WHERE x = 'LUCYNA' COLLATE PL_NOCASE");
    ASSERT_TRUE(equal->step());
    EXPECT_EQ(equal->columnInteger(0), 2);
}

} // namespace
