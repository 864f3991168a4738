#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "tests/support/damage.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The count read through the damaged index, or the error it raised.
int countThroughIndex(const QString& folder)
{
    auto connection = db::engine::openSqlite(db::databasePath(folder));
    auto query = connection->prepare(
        QStringLiteral("SELECT count(*) FROM Probe WHERE Name >= 'Nazwisko 010'"));
    query->step();
    const int count = static_cast<int>(query->columnInteger(0));
    query->reset();
    return count;
}

TEST(DatabaseRepair, DamageIsTheEnginesCorruptionOrNotADatabase)
{
    const struct {
        int code;
        bool damaged;
    } cases[] = {
        {11, true}, // corrupt
        {11 | (1 << 8), true}, // an extended code of corruption
        {26, true}, // not a database
        {5, false}, // busy: another workstation, not damage
        {19, false}, // constraint
        {0, false}, // the dataset layer's own refusal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(db::DatabaseError(QStringLiteral("x"), c.code).isDamage(), c.damaged);
    }
}

TEST(DatabaseRepair, RebuildsADamagedIndexAndChecksTheDatabase)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("YD"));
    test::createProbeTable(folder);
    test::damageIndexEntries(db::databasePath(folder), QStringLiteral("idxProbeName"));
    try {
        countThroughIndex(folder);
        FAIL() << "the damaged index was read without an error";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(error.isDamage()) << error.message().toStdString();
    }

    const db::DatabaseRepairResult result = db::repairDatabase(folder);
    EXPECT_TRUE(result.ok) << result.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_EQ(result.folder, folder);
    EXPECT_EQ(countThroughIndex(folder), 30);
}

TEST(DatabaseRepair, AFileThatIsNoDatabaseIsReportedAsNotRepaired)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("YD"));
    test::createProbeTable(folder);
    test::damageDatabaseHeader(db::databasePath(folder));

    const db::DatabaseRepairResult result = db::repairDatabase(folder);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.problems.isEmpty());
    EXPECT_TRUE(result.problems.first().contains(QStringLiteral("not a database")))
        << result.problems.first().toStdString();
}

// The engine's text names the session's alias of the file; the user and the
// administrator need the file itself.
TEST(DatabaseRepair, ADamagedFileIsNamedWhenTheSessionOpensIt)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("YA"));
    test::createProbeTable(folder);
    test::damageDatabaseHeader(db::databasePath(folder));
    try {
        db::Session session(QStringLiteral("damaged"));
        session.attach(folder);
        session.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), {}, folder);
        FAIL() << "the damaged file was opened without an error";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(error.isDamage()) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(db::databasePath(folder))))
            << error.message().toStdString();
    }
}

TEST(DatabaseRepair, AFolderWithoutDatabaseHasNothingToRepairAndGetsNoFile)
{
    test::TempDir dir;
    for (const QString& folder : {dir.file(QStringLiteral("empty")), QString()}) {
        const db::DatabaseRepairResult result = db::repairDatabase(folder);
        EXPECT_TRUE(result.ok);
        if (!folder.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(db::databasePath(folder)));
        }
    }
}

} // namespace
