#include "platform/db/engine.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>

namespace {

// A caller may name a table through a buffer that later holds another name
// (a view made by QString::fromRawData): each name asked must give the count
// of its own table, whichever name stood at that place before.
TEST(EngineTableVersion, NamesInAReusedBufferKeepTheirOwnTables)
{
    auto connection = db::engine::openSqlite(":memory:");
    connection->attach(QStringLiteral(":memory:"), QStringLiteral("side"));
    connection->exec("CREATE TABLE main.a (x INTEGER)");
    connection->exec("CREATE TABLE main.b (x INTEGER)");
    connection->exec("CREATE TABLE side.a (x INTEGER)");
    const QString main = QStringLiteral("main");
    const QString a = QStringLiteral("a");
    const quint64 start = connection->tableVersion(main, a);
    // A prepared insert is reported row by row: it changes main.a alone.
    connection->prepare(QStringLiteral("INSERT INTO main.a VALUES (1), (2), (3)"))->step();
    const quint64 mainA = connection->tableVersion(main, a);
    ASSERT_EQ(mainA, start + 3);

    char16_t table[] = u"a";
    char16_t schema[] = u"main";
    const QString tableView = QString::fromRawData(reinterpret_cast<const QChar*>(table), 1);
    const QString schemaView = QString::fromRawData(reinterpret_cast<const QChar*>(schema), 4);
    EXPECT_EQ(connection->tableVersion(schemaView, tableView), mainA);
    table[0] = u'b';
    EXPECT_EQ(connection->tableVersion(schemaView, tableView), start);
    table[0] = u'a';
    EXPECT_EQ(connection->tableVersion(schemaView, tableView), mainA);
    // The same table name in another folder, the folder's alias in the same
    // buffer as before.
    std::copy_n(u"side", 4, schema);
    EXPECT_EQ(connection->tableVersion(schemaView, tableView), start);
    EXPECT_EQ(connection->tableVersion(QStringLiteral("side"), a), start);
    // Names compare without regard to case, however they are found.
    EXPECT_EQ(connection->tableVersion(QStringLiteral("MAIN"), QStringLiteral("A")), mainA);
    EXPECT_EQ(connection->tableVersion(main, a), mainA);
}

} // namespace
