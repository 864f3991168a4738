/*
 * Builds real folder databases in temporary directories from the program's catalogue and compares
 * what SQLite then holds with what the catalogue declares. The general tests take the folder kinds
 * one at a time, creating the database first and then inspecting it directly or through an
 * attached session. The others follow the stored data version and an upgrade, where an old-style
 * dictionary is made by hand, used, widened and used again.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include "app/alltables.h"
#include "data/datatables.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/versioninfo.h"
#include "tests/support/sandbox.h"

namespace {

// Table and column names hold characters such as & and %, which SQL accepts only in a quoted
// identifier. A quote inside the name is not doubled, so the names must have none.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Gives a value of the column's type. Text has letters outside ASCII and is cut to the column's
// size: at size 2 the string is Żó. AutoInc falls to the default and gets an invalid QVariant, so
// the caller skips such columns.
QVariant sampleValue(const db::ColumnDef& column)
{
    switch (column.type) {
    case db::FieldType::Integer:
    case db::FieldType::SmallInt:
        return 7;
    case db::FieldType::Float:
        return 1.5;
    case db::FieldType::Money:
        return 12.3456;
    case db::FieldType::Boolean:
        return true;
    case db::FieldType::Date:
        return QDate(2024, 2, 29);
    case db::FieldType::Time:
        return QTime(13, 45);
    case db::FieldType::DateTime:
        return QDateTime(QDate(2024, 2, 29), QTime(13, 45));
    case db::FieldType::String:
        return QStringLiteral("Żółw").left(column.size);
    case db::FieldType::Memo:
        return QStringLiteral("Treść umowy");
    case db::FieldType::Blob:
        return QByteArray("\x01\x02", 2);
    default:
        return {};
    }
}

// Indexes the engine should hold for a table: the named ones, and the primary key's
// unique index unless the key is the row's own autoincrement number.
int expectedIndexCount(const db::TableDef& table)
{
    const QStringList& key = table.primaryKeyFields();
    // SQLite keeps an integer row-number key in the table itself, without a separate index. Two
    // named indexes with a two-column key give 3, with an AutoInc key 2. The size is tested first,
    // so first() is not called on an empty key.
    const bool keyIsRowNumber
        = key.size() == 1 && table.findColumn(key.first())->type == db::FieldType::AutoInc;
    return int(table.indexes().size()) + (key.isEmpty() || keyIsRowNumber ? 0 : 1);
}

const db::FolderKind kinds[]
    = {db::FolderKind::Administration, db::FolderKind::Dictionary, db::FolderKind::Firm};

} // namespace

TEST(Schema, CreatesEveryTableColumnAndIndexOfItsFolderKindOnly)
{
    for (const db::FolderKind kind : kinds) {
        test::TempDir dir;
        createFolderDatabase(kind, dir.path(), programCatalogue());
        const auto connection = db::engine::openSqlite(db::databasePath(dir.path()));

        QSet<QString> created;
        const auto tables = connection->prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (tables->step())
            created.insert(db::tableKey(tables->columnText(0)));

        const auto ofKind = programCatalogue().tables(kind);
        ASSERT_FALSE(ofKind.empty());
        for (const db::TableDef* table : ofKind) {
            SCOPED_TRACE(table->name().toStdString());
            EXPECT_TRUE(created.contains(db::tableKey(table->name())));

            QStringList columns;
            const auto info = connection->prepare(
                QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table->name())));
            // table_info returns the name in its second field and the rows in column order, so the
            // comparison covers the order as well as the names.
            while (info->step())
                columns << info->columnText(1);
            QStringList declared;
            for (const db::ColumnDef& column : table->columns())
                declared << column.name;
            EXPECT_EQ(columns, declared);

            int indexes = 0;
            const auto list = connection->prepare(
                QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table->name())));
            while (list->step())
                ++indexes;
            EXPECT_EQ(indexes, expectedIndexCount(*table));
        }
        // Names unknown to the catalogue are passed over, because SQLite adds tables of its own,
        // such as sqlite_sequence for AUTOINCREMENT.
        for (const QString& name : created) {
            const db::TableDef* table = programCatalogue().find(name);
            if (table) {
                EXPECT_EQ(table->folder(), kind) << name.toStdString() << " in the wrong folder";
            }
        }
    }
}

// Every column name, however odd ("Wynagrodzenie100%", "Inne warunki"), takes a value
// through SQL with bound parameters.
TEST(Schema, EveryTableTakesARowThroughSql)
{
    for (const db::FolderKind kind : kinds) {
        test::TempDir dir;
        createFolderDatabase(kind, dir.path(), programCatalogue());
        db::Session session;
        session.attach(dir.path(), kind);
        for (const db::TableDef* table : programCatalogue().tables(kind)) {
            SCOPED_TRACE(table->name().toStdString());
            QStringList names, params;
            QVariantMap values;
            for (const db::ColumnDef& column : table->columns()) {
                if (column.type == db::FieldType::AutoInc)
                    continue;
                // Parameters are numbered p0, p1 and so on, since odd column names could not serve
                // as parameter names. The colon belongs to the SQL text; the map's keys go without
                // it.
                const QString param = QStringLiteral("p%1").arg(params.size());
                names << quoted(column.name);
                params << QLatin1Char(':') + param;
                values.insert(param, sampleValue(column));
            }
            const QString target = quoted(table->name());
            // The count is taken first because a table need not start empty: a new firm's verinf
            // already has its version row.
            const qint64 before
                = session.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(target))
                      .toLongLong();
            // An INSERT cannot have an empty column list, so a table with nothing but an AutoInc
            // column needs DEFAULT VALUES. The three-argument arg() replaces in one pass, so text
            // from a column name is not read as a place marker.
            const QString insert = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(target, names.join(u','), params.join(u','));
            EXPECT_EQ(session.execSql(insert, values), 1);
            EXPECT_EQ(
                session.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(target)).toLongLong(),
                before + 1);
        }
    }
}

TEST(Schema, FirmDatabaseCarriesTheProgramDataVersionOnce)
{
    // The data version is the low part of the file version. The literal 64 pins it as well, so
    // raising the version means changing the numbers in this test.
    EXPECT_EQ(programDataVersion(), int(sys::fileVersion().low()));
    EXPECT_EQ(programDataVersion(), 64);

    test::TempDir dir;
    createFolderDatabase(db::FolderKind::Firm, dir.path(), programCatalogue());
    db::Session session;
    session.attach(dir.path(), db::FolderKind::Firm);
    EXPECT_EQ(session.scalar(QStringLiteral("SELECT Wersja FROM \"verinf\"")).toInt(), 64);

    // Creating the database of an existing firm again keeps its version.
    session.execSql(QStringLiteral("UPDATE \"verinf\" SET Wersja = 63"));
    // The version was set to 63 so that this second creation would show: a version written again
    // would read 64, and a second row would make the count 2.
    createFolderDatabase(db::FolderKind::Firm, dir.path(), programCatalogue());
    EXPECT_EQ(session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"verinf\"")).toInt(), 1);
    EXPECT_EQ(session.scalar(QStringLiteral("SELECT Wersja FROM \"verinf\"")).toInt(), 63);

    test::TempDir admin;
    createFolderDatabase(db::FolderKind::Administration, admin.path(), programCatalogue());
    db::Session adminSession;
    adminSession.attach(admin.path(), db::FolderKind::Administration);
    EXPECT_FALSE(adminSession.findTable(QStringLiteral("verinf")).has_value());
}

// The forms open tables by index name; each declared index must be one a table dataset
// can order by.
TEST(Schema, EveryNamedIndexOpensATableDataset)
{
    // Here createFolderDatabase is given no catalogue, so the tables are registered beforehand.
    registerAllTables();
    for (const db::FolderKind kind : kinds) {
        test::TempDir dir;
        createFolderDatabase(kind, dir.path());
        db::Session session;
        session.attach(dir.path(), kind);
        for (const db::TableDef* table : programCatalogue().tables(kind)) {
            for (const db::IndexDef& index : table->indexes()) {
                SCOPED_TRACE((table->name() + u'/' + index.name).toStdString());
                db::TableDataset dataset;
                dataset.setSession(&session);
                dataset.setFolder(dir.path());
                dataset.setTableName(table->name() + QStringLiteral(".DB"));
                dataset.setIndexName(index.name);
                EXPECT_NO_THROW(dataset.open());
                EXPECT_EQ(dataset.indexFields(), index.fields);
            }
        }
    }
}

// A dictionary made when the tax offices' accounts held 21 characters: the
// step widens them once, keeps every row and index, and a 26-digit account
// with its spaces is then posted whole.
TEST(Schema, TheTaxAccountsStepWidensAnOldDictionary)
{
    test::TempDir dir;
    createFolderDatabase(db::FolderKind::Dictionary, dir.path(), programCatalogue());
    {
        const auto connection = db::engine::openSqlite(db::databasePath(dir.path()));
        connection->exec(QStringLiteral("DROP TABLE \"d0015Y&D\""));
        // The old table is made from the present statements with the width replaced, so each
        // column of TaxAccountWidth becomes 21 wide. The loop takes copies because replace()
        // changes the string itself.
        for (QString statement :
            programCatalogue().find(QStringLiteral("d0015Y&D"))->createStatements())
            connection->exec(statement.replace(
                QStringLiteral("VARCHAR(%1)").arg(TaxAccountWidth), QStringLiteral("VARCHAR(21)")));
        connection->exec(QStringLiteral("INSERT INTO \"d0015Y&D\" (Nazwa, Konto1, IDGX) VALUES "
                                        "('US Próbny', '12345678901234567890', 4)"));
        // The top Id, deleted: the upgrade must not give it again.
        connection->exec(QStringLiteral("INSERT INTO \"d0015Y&D\" (Nazwa) VALUES ('US Usunięty')"));
        connection->exec(QStringLiteral("DELETE FROM \"d0015Y&D\" WHERE Id = 2"));
    }
    const QString account = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    // Writes the account through a dataset into the one row there is and reads it back by SQL, so
    // the answer is what was stored.
    const auto post = [&](db::Session& session) {
        db::TableDataset offices;
        offices.setSession(&session);
        offices.setFolder(dir.path());
        offices.setTableName(QStringLiteral("d0015Y&D"));
        offices.open();
        offices.edit();
        offices.fieldByName(QStringLiteral("Konto2")).setAsString(account);
        offices.post();
        return session.scalar(QStringLiteral("SELECT Konto2 FROM \"d0015Y&D\""), {}, dir.path())
            .toString();
    };
    {
        db::Session old;
        old.attach(dir.path(), db::FolderKind::Dictionary);
        // The account has 26 digits and 6 spaces, 32 characters in all, so a width of 21 loses the
        // last 11.
        EXPECT_EQ(post(old), account.left(21)) << "the old width cuts";
    }
    db::Session session;
    session.attach(dir.path(), db::FolderKind::Dictionary);
    EXPECT_TRUE(UpgradeTaxAccounts(session, dir.path()));
    EXPECT_FALSE(UpgradeTaxAccounts(session, dir.path())) << "the step runs once";
    EXPECT_EQ(db::dataVersion(session, dir.path()), TaxAccountsDataVersion);
    EXPECT_EQ(post(session), account);
    // In SQL a null joined with || makes the whole result null, so one comparison covers all four
    // columns.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT Nazwa || '/' || Konto1 || '/' || IDGX || '/' || "
                                         "Id FROM \"d0015Y&D\""),
                      {}, dir.path())
                  .toString(),
        QStringLiteral("US Próbny/12345678901234567890/4/1"));
    session.execSql(
        QStringLiteral("INSERT INTO \"d0015Y&D\" (Nazwa) VALUES ('US Nowy')"), {}, dir.path());
    // Id 2 went to the deleted row, so 3 shows that the counter outlived the step. Numbering from
    // the highest row left, Id 1, would give 2.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT Id FROM \"d0015Y&D\" WHERE Nazwa = 'US Nowy'"), {},
                      dir.path())
                  .toInt(),
        3);
    const auto connection = db::engine::openSqlite(db::databasePath(dir.path()));
    const auto list = connection->prepare(QStringLiteral("PRAGMA index_list(\"d0015Y&D\")"));
    int indexes = 0;
    while (list->step())
        ++indexes;
    // The key Id is the row's own number and has no separate index, so the one counted is the
    // named index, which must still be there after the step.
    EXPECT_EQ(indexes, 1) << "idxNazwa";
}
