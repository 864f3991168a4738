#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/networkfs.h"
#include "tests/support/damage.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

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
// administrator need the file itself, said once, and in Polish that it is
// damaged: the engine's words come only among the details.
TEST(DatabaseRepair, ADamagedFileIsNamedWhenTheSessionOpensIt)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
    } cases[] = {
        {"a header overwritten", [](const QString& file) { test::damageDatabaseHeader(file); }},
        {"a file cut in half",
            [](const QString& file) {
                QFile f(file);
                ASSERT_TRUE(f.resize(f.size() / 2));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const QString folder = dir.file(QStringLiteral("YA"));
        test::createProbeTable(folder);
        const QString file = QDir::toNativeSeparators(db::databasePath(folder));
        c.damage(db::databasePath(folder));
        try {
            db::Session session(QStringLiteral("damaged"));
            session.attach(folder);
            session.scalar(QStringLiteral("SELECT COUNT(*) FROM Probe"), {}, folder);
            FAIL() << "the damaged file was read without an error";
        } catch (const db::DatabaseError& error) {
            const QString text = error.message();
            EXPECT_TRUE(error.isDamage()) << text.toStdString();
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("Plik bazy danych „%1” jest uszkodzony.").arg(file)))
                << text.toStdString();
            EXPECT_EQ(text.count(file), 1) << text.toStdString();
            EXPECT_GT(
                text.indexOf(error.engineMessage()), text.indexOf(QStringLiteral("Szczegóły:")))
                << text.toStdString();
        }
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

// What stands where a database should be: a folder or an empty file (a cut
// copy, a full disk) holds no data, and is reported, never repaired into an
// empty database; a missing one is left to the caller.
TEST(DatabaseRepair, AFolderOrAnEmptyFileInTheDatabasesPlaceIsLost)
{
    test::TempDir dir;
    const struct {
        const char* name;
        std::function<void(const QString& file)> make;
        db::DatabaseFile state;
    } cases[] = {
        {"missing", [](const QString&) {}, db::DatabaseFile::Missing},
        {"folder", [](const QString& file) { QDir().mkpath(file); }, db::DatabaseFile::NotAFile},
        {"empty",
            [](const QString& file) {
                QFile empty(file);
                ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
            },
            db::DatabaseFile::Empty},
        {"database", [](const QString& file) { test::createProbeTable(QFileInfo(file).path()); },
            db::DatabaseFile::Present},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = db::databasePath(folder);
        c.make(file);
        EXPECT_EQ(db::databaseFileState(folder), c.state);
        const bool lost
            = c.state == db::DatabaseFile::NotAFile || c.state == db::DatabaseFile::Empty;
        EXPECT_EQ(
            db::databaseFileProblem(folder).contains(file), c.state != db::DatabaseFile::Present);

        const db::DatabaseRepairResult result = db::repairDatabase(folder);
        EXPECT_EQ(result.ok, !lost);
        if (lost) {
            ASSERT_EQ(result.problems.size(), 1);
            EXPECT_TRUE(result.problems.first().contains(file));
            try {
                db::rejectHollowDatabase(folder);
                ADD_FAILURE() << "a lost database was let through";
            } catch (const db::DatabaseError& error) {
                EXPECT_TRUE(error.isDamage());
                EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
            }
        } else {
            EXPECT_NO_THROW(db::rejectHollowDatabase(folder));
        }
        // Nothing was made in its place.
        EXPECT_EQ(db::databaseFileState(folder), c.state);
    }
}

// A disk that takes no more writes stops the repair for want of storage: said
// apart from damage.
TEST(DatabaseRepair, AWriteTheDiskRefusesIsNotDamage)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("YD"));
    test::createProbeTable(folder, 400);
    db::DatabaseRepairResult result;
    {
        // Files of this process may grow no further than a few bytes; the
        // signal of a refused write is ignored so the write fails instead.
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        small.rlim_cur = 512;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        result = db::repairDatabase(folder);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.diskFull || result.ioError) << result.problems.join(u'\n').toStdString();
    EXPECT_FALSE(result.busy);
}

// Through a share the repair opens a database as a session does: one in WAL
// that another computer holds open is neither switched nor checked, and is
// told apart from damage; once free it is switched to the rollback journal,
// so that nothing of WAL's shared memory is made on the share.
TEST(DatabaseRepair, ThroughAShareTheDatabaseIsOpenedAsASessionOpensIt)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("YD"));
    test::createProbeTable(folder);
    const auto modeInFile = [&] {
        QFile file(db::databasePath(folder));
        return file.open(QIODevice::ReadOnly) ? int(file.read(20).at(18)) : -1;
    };
    sys::setNetworkFilesystemCheck([](const QString&) { return true; });
    {
        // The computer that holds the data, reading them by its local path.
        auto holder = db::engine::openSqlite(db::databasePath(folder));
        holder->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        holder->exec(QStringLiteral("BEGIN; SELECT count(*) FROM Probe"));
        const db::DatabaseRepairResult held = db::repairDatabase(folder);
        EXPECT_FALSE(held.ok);
        EXPECT_TRUE(held.busy);
        EXPECT_FALSE(held.diskFull || held.ioError);
        ASSERT_FALSE(held.problems.isEmpty());
        EXPECT_TRUE(held.problems.first().startsWith(QStringLiteral("Baza danych leży na dysku "
                                                                    "sieciowym")))
            << held.problems.first().toStdString();
        EXPECT_EQ(modeInFile(), 2) << "left in WAL under the computer that holds it";
    }
    const db::DatabaseRepairResult free = db::repairDatabase(folder);
    sys::setNetworkFilesystemCheck({});
    EXPECT_TRUE(free.ok) << free.problems.join(u'\n').toStdString();
    EXPECT_EQ(modeInFile(), 1) << "in the rollback journal, whose locks the share carries";
}
