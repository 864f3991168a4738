#include "platform/db/tablerebuild.h"

#include "tests/platform/db/dbfixture.h"

using namespace dbtest;

namespace {

using TableRebuildTest = FirmTest;

const QString Persons = QStringLiteral("f0003Y&D");

bool rebuildStep(db::Session& session, const QString& folder, int version)
{
    const db::Catalogue catalogue = firmCatalogue();
    return db::runUpgradeStep(session, folder, version,
        [&](db::Session& s) { db::rebuildTable(s, folder, *catalogue.find(Persons)); });
}

// An upgrade's rebuild keeps the table's AUTOINCREMENT counter, so the Id of
// a deleted person is not given to the next new one (records kept under it
// would attach to the newcomer), and it keeps the table's indexes.
TEST_F(TableRebuildTest, KeepsTheLastKeyGivenAndTheIndexes)
{
    const auto indexes = [&] {
        return session
            ->scalar(QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM "
                                    "firm.sqlite_master WHERE type = 'index' AND tbl_name = "
                                    ":t ORDER BY name)"),
                {{QStringLiteral("t"), Persons}})
            .toString();
    };
    const QString before = indexes();
    ASSERT_EQ(before.count(QLatin1Char(' ')), 2) << before.toStdString();
    const auto newcomer = [&] {
        session->execSql(QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko) VALUES ('Nowy')"));
        return session->scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    const struct {
        const char* deleted;
        QString sql;
        int nextId;
    } cases[] = {
        {"the top row", QStringLiteral("DELETE FROM \"f0003Y&D\" WHERE Id = 6"), 7},
        {"every row", QStringLiteral("DELETE FROM \"f0003Y&D\""), 8},
    };
    int version = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        session->execSql(c.sql);
        EXPECT_TRUE(rebuildStep(*session, folder, ++version));
        EXPECT_EQ(indexes(), before);
        EXPECT_EQ(newcomer(), c.nextId);
    }
}

// A column of an old database that the definition does not know would be
// lost with its values: the step stops, names it, and leaves the table and
// the data version as they were.
TEST_F(TableRebuildTest, AColumnTheDefinitionLacksStopsTheStepAndIsNamed)
{
    session->execSql(QStringLiteral("ALTER TABLE firm.\"f0003Y&D\" ADD COLUMN Stara TEXT"));
    session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Stara = 'zachowane'"));
    try {
        rebuildStep(*session, folder, 1);
        ADD_FAILURE() << "rebuilt without the unknown column";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Stara")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(Persons)) << error.message().toStdString();
    }
    EXPECT_EQ(db::dataVersion(*session, folder), 0);
    session->refreshSchema();
    EXPECT_EQ(
        session
            ->scalar(QStringLiteral("SELECT count(*) FROM \"f0003Y&D\" WHERE Stara = 'zachowane'"))
            .toInt(),
        6);
}

} // namespace
