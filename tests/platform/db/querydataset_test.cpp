/*
 * Tests datasets that run SQL text: parameters and macros, forward-only reading, columns that
 * change between opens, rows kept for a reopen, parameters fed by a master dataset, and edits
 * written back through update statements. The usual path is to set the text, give every parameter
 * and macro a value, open, and read the rows with column(). Much of it concerns reopening, where a
 * query may reuse what it read before but must never show stale rows or fields. The cached update
 * tests compare the query's own rows with what a second query finds in the database.
 */
#include "platform/db/datasource.h"
#include "platform/db/transaction.h"
#include "tests/platform/db/dbfixture.h"

using namespace dbtest;
using db::DatabaseError;

namespace {

class QueryTest : public FirmTest {
protected:
    // Returns the query closed, so parameters, filters and modes can be set before open(). Like
    // table(), it depends on the fixture's session.
    std::unique_ptr<db::QueryDataset> query(const QStringList& sql)
    {
        auto q = std::make_unique<db::QueryDataset>(QStringLiteral("qry"));
        q->setSession(session.get());
        q->setFolder(folder);
        q->setSql(sql);
        return q;
    }
};

TEST_F(QueryTest, LinesParametersAndMacros)
{
    // The table is named in another case and with a .db ending, and must still resolve to
    // f0003Y&D. The empty third line is a slot that setSqlLine(2, ...) fills, as lines count from
    // 0.
    auto q = query({"SELECT Nazwisko, DataUrodzenia, Ryczalt, COUNT(*) OVER () Ile",
        "FROM \"F0003y&d.db\"", "", "ORDER BY %sortowanie"});
    q->setSqlLine(2, "WHERE (Dzial = :aDzial OR :aDzial IS NULL) AND DataUrodzenia < :aData");
    // aDzial stands in the text twice but is one parameter, so there are two in all.
    ASSERT_EQ(q->params().size(), 2u);
    EXPECT_EQ(q->params()[0].name, "aDzial");
    EXPECT_THROW(q->open(), DatabaseError); // the macro has no value
    q->setMacro("sortowanie", "Nazwisko COLLATE PL");
    q->paramByName("aDzial").setAsInteger(2);
    q->paramByName("aData").setAsDate(QDate(1980, 1, 1));
    q->open();
    // Of department 2, Lucyna was born in 1990 and fails the date limit. The window count Ile
    // repeats the number of rows left, 2, on each row.
    EXPECT_EQ(column(*q, "Nazwisko"), QStringList({"Kowalska", "Nowak"}));
    EXPECT_EQ(q->fieldByName("DataUrodzenia").type(), db::FieldType::Date);
    EXPECT_EQ(q->fieldByName("Ryczalt").type(), db::FieldType::Money);
    EXPECT_EQ(q->fieldByName("Nazwisko").size(), 12);
    EXPECT_EQ(q->fieldByName("Ile").asInteger(), 2);

    // With aDzial null the second half of the OR holds for every department, leaving the date to
    // decide: Nowak, kowalski and Kowalska. Żak has no date, and in SQL a comparison with null
    // does not pass.
    q->paramByName("aDzial").clear(); // a null parameter
    q->close();
    q->open();
    EXPECT_EQ(q->recordCount(), 3);

    // A logical value is stored as 0 or 1, so the SQL compares with 0. None of the three people is
    // archived, and the rows stay the same.
    q->insertSqlLine(3, "AND Archiwum = 0"); // editing the text closes the query, keeps values
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(q->paramByName("aData").value.toDate(), QDate(1980, 1, 1));
    q->open();
    EXPECT_EQ(column(*q, "Nazwisko"), QStringList({"Kowalska", "kowalski", "Nowak"}));
    EXPECT_THROW(q->paramByName("brak"), DatabaseError);
    EXPECT_FALSE(q->canModify());
    EXPECT_THROW(q->edit(), DatabaseError);
}

TEST_F(QueryTest, ExecSqlAndQuotedTableNames)
{
    // Single quotes, which in SQL mark a text, are accepted here around a table name.
    auto q = query({"update 'F0003Y&D' set Dzial = :d where Dzial = :old"});
    q->setParam("d", 5);
    q->setParam("old", 2);
    q->execSql();
    EXPECT_EQ(q->rowsAffected(), 3);
    EXPECT_EQ(session->scalar("select count(*) from \"f0003y&d\" where Dzial = 5").toInt(), 3);

    auto bad = query({"SELECT Brak FROM \"f0003Y&D.DB\""});
    try {
        // The error must carry the engine's code and message as well as the statement, so that a
        // caller can report which SQL failed.
        bad->open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_NE(e.code(), 0);
        EXPECT_TRUE(e.engineMessage().contains("Brak"));
        EXPECT_TRUE(e.statement().contains("SELECT Brak"));
    }
    // open() must refuse a statement that yields no rows without running it; the count of 6 proves
    // that the DELETE had no effect.
    auto statement = query({"DELETE FROM 'f0003Y&D'"});
    EXPECT_THROW(statement->open(), DatabaseError); // returns no rows; nothing deleted
    EXPECT_EQ(session->scalar("select count(*) from 'f0003Y&D'").toInt(), 6);
}

TEST_F(QueryTest, QueriesOfOneTextReadApartAndReopenFresh)
{
    // Two queries of the same text, open at once and read a row at a time,
    // each keep their own place; a reopen after a change shows it.
    const QStringList sql{"SELECT Nazwisko FROM \"f0003Y&D\" ORDER BY Id"};
    auto first = query(sql);
    auto second = query(sql);
    // Fetching one row at a time keeps both queries in the middle of reading while they take
    // turns. If they shared one statement's position, each would skip the rows the other had
    // taken.
    first->setPacketSize(1);
    second->setPacketSize(1);
    first->open();
    second->open();
    QStringList interleaved;
    for (first->first(), second->first(); !first->eof(); first->next(), second->next())
        interleaved << first->fieldByName("Nazwisko").asString()
                    << second->fieldByName("Nazwisko").asString();
    EXPECT_EQ(interleaved,
        QStringList({"Nowak", "Nowak", "Łukasz", "Łukasz", "Lucyna", "Lucyna", "kowalski",
            "kowalski", "Kowalska", "Kowalska", "Żak", "Żak"}));
    first->close();
    session->execSql("UPDATE \"f0003Y&D\" SET Nazwisko = 'Nowy' WHERE Nazwisko = 'Nowak'");
    // Nowak has Id 1, so the renamed row is the first one read.
    first->open();
    EXPECT_EQ(first->fieldByName("Nazwisko").asString(), "Nowy");
    EXPECT_EQ(first->recordCount(), 6);
}

// A forward-only query shows the rows a normal one shows, in its order,
// filtered or not, holding one at a time; going back, counting and writing
// are refused.
TEST_F(QueryTest, AForwardOnlyQueryPassesOverTheRowsOnce)
{
    const QStringList sql{"SELECT Nazwisko, Dzial FROM \"f0003Y&D\" WHERE Id > :aOd ORDER BY Id"};
    struct Case {
        int from;
        const char* filter;
    };
    // Dzial 1: hidden rows between and none after; 2: the first row shown,
    // the last hidden; 9 and from 6: nothing to show.
    for (const Case& c : {Case{0, ""}, Case{0, "Dzial = 1"}, Case{0, "Dzial = 2"},
             Case{0, "Dzial = 9"}, Case{6, ""}}) {
        auto normal = query(sql);
        auto forward = query(sql);
        forward->setForwardOnly(true);
        for (db::QueryDataset* q : {normal.get(), forward.get()}) {
            // The same settings go to both queries, so that any difference comes from the
            // forward-only mode alone.
            q->setParam("aOd", c.from);
            q->setFilter(QString::fromLatin1(c.filter));
            q->setFiltered(true);
            q->open();
        }
        EXPECT_EQ(forward->isEmpty(), normal->isEmpty()) << c.filter;
        // column() begins with first(), which a forward-only query accepts just after opening.
        // Once next() has been called, first() throws, as checked below.
        EXPECT_EQ(column(*forward, "Nazwisko"), column(*normal, "Nazwisko")) << c.filter;
        EXPECT_TRUE(forward->eof());
    }

    auto q = query(sql);
    q->setForwardOnly(true);
    q->setParam("aOd", 0);
    q->open();
    EXPECT_FALSE(q->canModify());
    EXPECT_THROW(q->edit(), DatabaseError);
    EXPECT_THROW(q->recordCount(), DatabaseError);
    q->next();
    EXPECT_EQ(q->fieldByName("Nazwisko").asString(), "Łukasz");
    EXPECT_THROW(q->prior(), DatabaseError);
    EXPECT_THROW(q->first(), DatabaseError);
    // The mode cannot change while the query is open; after close() the same query can become a
    // normal one, which counts its rows.
    EXPECT_THROW(q->setForwardOnly(false), DatabaseError);
    q->close();
    q->setForwardOnly(false);
    q->open();
    EXPECT_EQ(q->recordCount(), 6);
}

// A reopened query reads the table as it now is, and an expression's type
// comes from the row each open reads first.
TEST_F(QueryTest, AReopenedQueryTakesTheColumnsAsTheyNowAre)
{
    auto q = query({"SELECT * FROM \"f0009Y&D\" ORDER BY IDKey"});
    q->open();
    // Counted before the change, so the test does not depend on how many columns the catalogue
    // gives the table.
    const int before = q->fieldCount();
    q->close();
    session->execSql("ALTER TABLE \"f0009Y&D\" ADD COLUMN Uwagi VARCHAR(20)");
    session->refreshSchema();
    q->open();
    EXPECT_EQ(q->fieldCount(), before + 1);
    EXPECT_EQ(q->fieldByName("Uwagi").size(), 20);
    q->close();
    // Tables are named as before: the same text, the engine's new columns.
    session->execSql("ALTER TABLE \"f0009Y&D\" ADD COLUMN Kwota MONEY");
    // No refreshSchema() this time: the new column and its declared type must be noticed by the
    // reopen itself.
    q->open();
    EXPECT_EQ(q->fieldByName("Kwota").type(), db::FieldType::Money);

    // An expression has no declared column type, so the value in the first row decides: 1.5 gives
    // Float, and the text 'x' gives Memo. A type remembered from the first open would be wrong in
    // the second.
    auto w = query({"SELECT CASE WHEN :p = 1 THEN 1.5 ELSE 'x' END AS W"});
    w->setParam("p", 1);
    w->open();
    EXPECT_EQ(w->fieldByName("W").type(), db::FieldType::Float);
    w->close();
    w->setParam("p", 2);
    w->open();
    EXPECT_EQ(w->fieldByName("W").type(), db::FieldType::Memo);
}

TEST_F(QueryTest, FieldsAreFoundByNameAfterTheColumnsChange)
{
    auto q = query({"SELECT Nazwisko AS A, Dzial AS B FROM \"f0003Y&D\" ORDER BY Id"});
    q->open();
    // The same keys object is used again after the columns change, so a lookup remembered for this
    // text would point at fields that are no longer there.
    const QString keys = QStringLiteral("A;B");
    EXPECT_TRUE(q->locate(keys, {"Nowak", 2}));
    const QLatin1StringView a("A");
    EXPECT_EQ(q->fieldByName(a).asString(), "Nowak");
    EXPECT_EQ(q->fieldByName(QStringLiteral("B")).asInteger(), 2);
    // A now names the department instead of the surname, B is gone and C is new. A position
    // remembered for a name would give the wrong column.
    q->setSql(QStringList{"SELECT Dzial AS A, Nazwisko AS C FROM \"f0003Y&D\" ORDER BY Id"});
    q->open();
    EXPECT_EQ(q->fieldByName(a).type(), db::FieldType::Integer);
    EXPECT_EQ(q->fieldByName(a).asInteger(), 2);
    // findField() answers an unknown name with a null pointer, while fieldByName() throws.
    EXPECT_EQ(q->findField(QStringLiteral("B")), nullptr);
    EXPECT_EQ(q->fieldByName(QLatin1StringView("c")).asString(), "Nowak");
    EXPECT_THROW(q->fieldByName(QLatin1StringView("B")), DatabaseError);
    EXPECT_THROW(q->locate(keys, {2, 2}), DatabaseError);

    // A buffer that held one name and now holds another, at the same place
    // and of the same length, finds the other: viewed as Latin-1 or as a
    // QString over the buffer, a name or a list of key fields.
    char buffer[] = "A";
    EXPECT_EQ(q->fieldByName(QLatin1StringView(buffer)).asInteger(), 2);
    buffer[0] = 'C';
    EXPECT_EQ(q->fieldByName(QLatin1StringView(buffer)).asString(), "Nowak");
    QChar text[] = {u'A'};
    const QString name = QString::fromRawData(text, 1);
    EXPECT_EQ(q->fieldByName(name).asInteger(), 2);
    text[0] = u'C';
    EXPECT_EQ(q->fieldByName(name).asString(), "Nowak");
    QChar list[] = {u'A', u';', u'C'};
    // fromRawData() does not copy, so the string reads whatever the array holds at the moment of
    // the call, and the array has to outlive it.
    const QString fields = QString::fromRawData(list, 3);
    EXPECT_EQ(q->lookup(fields, {2, "Nowak"}, "C").toString(), "Nowak");
    // The list now reads C;A, so the key values change places too. Surname Kowalska with
    // department 2 finds her row, and A gives 2.
    std::swap(list[0], list[2]);
    EXPECT_EQ(q->lookup(fields, {"Kowalska", 2}, "A").toInt(), 2);
    // Compares addresses: both kinds of name must lead to the same Field object, and the
    // lower-case a to the one named A.
    for (const char* name : {"A", "C", "a"})
        EXPECT_EQ(
            &q->fieldByName(QString::fromLatin1(name)), &q->fieldByName(QLatin1StringView(name)));
}

TEST_F(QueryTest, AFieldAddedBetweenOpensIsCalculated)
{
    auto q = query({"SELECT Nazwisko, Dzial FROM \"f0003Y&D\" ORDER BY Id"});
    q->open();
    q->close();
    // The first open has already given the query its two table fields; the added one must join
    // them at the next open and not be looked for among the SQL columns.
    q->addField(db::FieldDef::calculated("Opis", db::FieldType::String, 20));
    q->onCalcFields = [](db::Dataset& row) {
        row.fieldByName("Opis").setAsString(
            row.fieldByName("Nazwisko").asString() + "/" + row.fieldByName("Dzial").asString());
    };
    q->open();
    EXPECT_EQ(q->fieldByName("Opis").asString(), "Nowak/2");
    q->close();
    // The second reopen checks that the calculated field and its callback outlast a close.
    q->open();
    q->next();
    EXPECT_EQ(q->fieldByName("Opis").asString(), "Łukasz/1");
}

TEST_F(QueryTest, AnOpenQueryStandsOnlyWhileWhatItReadIsUnchanged)
{
    // When reads are not kept, unchangedSinceOpen() has nothing to rely on and the expectations
    // below do not apply.
    if (!db::Session::keepsReads())
        GTEST_SKIP() << "ZENTARA_NO_KEPT_READS=1: no query stands for a reopen";
    auto q = query({"SELECT Nazwisko FROM \"f0003Y&D\" WHERE Dzial = :d"});
    q->setParam("d", 1);
    q->open();
    EXPECT_FALSE(q->unchangedSinceOpen()); // others may write outside a transaction
    db::Transaction transaction(*session);
    // The query was opened before the transaction began, so it stays unproven until it is opened
    // again inside it.
    EXPECT_FALSE(q->unchangedSinceOpen());
    const auto reopened = [&] {
        q->close();
        q->open();
        return q->unchangedSinceOpen();
    };
    EXPECT_TRUE(reopened());
    EXPECT_TRUE(reopened()); // from the rows kept
    // The query does not read this table, so its rows still stand.
    session->execSql("INSERT INTO \"f0001Y&D\" (Pracownik) VALUES (1)");
    EXPECT_TRUE(q->unchangedSinceOpen());
    // The changed rows belong to department 2 and the query shows department 1, yet the answer is
    // false: changes are tracked by table, not by the rows a query selects.
    session->execSql("UPDATE \"f0003Y&D\" SET Dzial = 4 WHERE Dzial = 2");
    EXPECT_FALSE(q->unchangedSinceOpen());
    EXPECT_TRUE(reopened());
    q->close();
    EXPECT_FALSE(q->unchangedSinceOpen());
    EXPECT_TRUE(reopened());
    // Once the transaction ends other connections may write again, and the rows can no longer be
    // vouched for.
    transaction.commit();
    EXPECT_FALSE(q->unchangedSinceOpen());
}

TEST_F(QueryTest, ReopenedQueriesShowEveryChange)
{
    // Inside a transaction a reopen may take the rows read before; every way
    // the data can change in between must still show.
    auto q = query({"SELECT Nazwisko FROM \"f0003Y&D\" WHERE Dzial = :d ORDER BY Id"});
    q->setParam("d", 1);
    // Each call closes and reopens the query, so every expectation below tests a reopen and not
    // rows already in hand.
    auto names = [&] {
        q->close();
        q->open();
        return column(*q, "Nazwisko");
    };
    db::Transaction transaction(*session);
    EXPECT_EQ(names(), QStringList({"Łukasz", "Żak"}));
    session->execSql("UPDATE \"f0003Y&D\" SET Nazwisko = 'Nowy' WHERE Nazwisko = 'Żak'");
    EXPECT_EQ(names(), QStringList({"Łukasz", "Nowy"}));
    auto persons = table("f0003Y&D");
    persons->open();
    ASSERT_TRUE(persons->locate("Nazwisko", "Nowy"));
    // This change goes through a table dataset's post() and not through execSql(), and must be
    // noticed just the same.
    persons->edit();
    persons->fieldByName("Nazwisko").setAsString("Inny");
    persons->post();
    EXPECT_EQ(names(), QStringList({"Łukasz", "Inny"}));
    // A statement of the program's own on the connection.
    auto statement = session->connection().prepare(
        session->resolveSql("UPDATE \"f0003Y&D\" SET Dzial = 1 WHERE Nazwisko = 'Nowak'", folder));
    statement->step();
    EXPECT_EQ(names(), QStringList({"Nowak", "Łukasz", "Inny"}));
    {
        // Leaving the block without commit() undoes the inner transaction only. Rows read inside
        // it were empty and must not be reused afterwards.
        db::Transaction inner(*session);
        session->execSql("DELETE FROM \"f0003Y&D\" WHERE Dzial = 1");
        EXPECT_TRUE(names().isEmpty());
    } // rolled back
    EXPECT_EQ(names(), QStringList({"Nowak", "Łukasz", "Inny"}));
    {
        db::Transaction inner(*session);
        // SQLite can clear a table without visiting its rows when DELETE has no WHERE, so counting
        // changes row by row would not notice this one.
        session->execSql("DELETE FROM \"f0003Y&D\""); // the table emptied whole
        EXPECT_TRUE(names().isEmpty());
    }
    EXPECT_EQ(names(), QStringList({"Nowak", "Łukasz", "Inny"}));
    // A change to any table a query joins.
    auto contracts = query({"SELECT p.Nazwisko, u.RodzajUmowy FROM \"f0003Y&D\" p",
        "JOIN \"f0009Y&D\" u ON u.IDPracownika = p.Id ORDER BY u.IDKey"});
    contracts->open();
    EXPECT_EQ(contracts->recordCount(), 0);
    contracts->close();
    // Only the joined table changes here. The empty result read just before must not come back.
    session->execSql(
        "INSERT INTO \"f0009Y&D\" (IDPracownika, RodzajUmowy) SELECT Id, 'zlecenie' FROM "
        "\"f0003Y&D\" WHERE Nazwisko = 'Nowak'");
    contracts->open();
    EXPECT_EQ(column(*contracts, "RodzajUmowy"), QStringList({"zlecenie"}));
    // A new parameter value must not be answered with the rows read for d = 1. Nowak was moved to
    // department 1 above, which leaves Lucyna and Kowalska.
    q->setParam("d", 2);
    EXPECT_EQ(names(), QStringList({"Lucyna", "Kowalska"}));
    transaction.commit();

    // Outside a transaction another connection's commit shows at once.
    db::Session other(QStringLiteral("other"));
    other.attach(folder, db::FolderKind::Firm);
    // Read once before the other session writes, so that there is an earlier result that could
    // wrongly be shown again.
    EXPECT_EQ(names(), QStringList({"Lucyna", "Kowalska"}));
    other.execSql("UPDATE \"f0003Y&D\" SET Nazwisko = 'Druga' WHERE Nazwisko = 'Lucyna'");
    EXPECT_EQ(names(), QStringList({"Druga", "Kowalska"}));
}

TEST_F(QueryTest, ParametersFollowTheMaster)
{
    auto persons = table("f0003Y&D", "idxNazwisko");
    persons->open();
    db::DataSource source(persons.get());
    auto sameDepartment = query(
        {"SELECT Nazwisko FROM 'f0003Y&D' WHERE Dzial = :Dzial", "ORDER BY Nazwisko COLLATE PL"});
    // Dzial is given no value of its own, so it is taken from the field of that name in the
    // master's current row. The master opens on Kowalska, hence department 2.
    sameDepartment->setMasterSource(&source);
    sameDepartment->open();
    EXPECT_EQ(column(*sameDepartment, "Nazwisko"), QStringList({"Kowalska", "Lucyna", "Nowak"}));
    // Moving the master is enough: the detail shows department 1 without being closed or reopened.
    persons->locate("Nazwisko", QString("Łukasz"));
    EXPECT_EQ(column(*sameDepartment, "Nazwisko"), QStringList({"Łukasz", "Żak"}));
    sameDepartment->setParam("Dzial", 3); // a value set wins over the master
    sameDepartment->close();
    sameDepartment->open();
    EXPECT_EQ(column(*sameDepartment, "Nazwisko"), QStringList({"kowalski"}));
}

// Adds a query whose edits are written by three statements of the test's own. Plain parameters
// take the row's new values, and those with OLD_ the values from before the edit, so the row is
// found by its old Id.
class CachedUpdatesTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        updates.modifySql = {"update \"F0003Y&D.DB\"", "set Nazwisko = :Nazwisko, Dzial = :Dzial",
            "where", "  Id = :OLD_Id"};
        updates.insertSql
            = {"insert into \"F0003Y&D.DB\" (Nazwisko, Dzial)", "values (:Nazwisko, :Dzial)"};
        updates.deleteSql = {"delete from \"F0003Y&D.DB\"", "where", "  Id = :OLD_Id"};
        // The text selects all columns because the statements need Id as well as the two edited
        // fields.
        q = query({"SELECT *", "FROM \"F0003Y&D.DB\"", "ORDER BY Nazwisko COLLATE PL"});
        q->setUpdateObject(&updates);
    }
    QStringList stored()
    {
        // Asks the database through a separate query, so edits that are still held in the cache do
        // not appear.
        auto check = query({"SELECT Nazwisko || ':' || Dzial AS x FROM 'f0003Y&D' ORDER BY Id"});
        check->open();
        return column(*check, "x");
    }

    // Declared before the query, and so destroyed after it, because the query is given a pointer
    // to this object.
    db::UpdateSql updates;
    std::unique_ptr<db::QueryDataset> q;
};

TEST_F(CachedUpdatesTest, AppliedInOneTransactionOrCancelled)
{
    q->setCachedUpdates(true);
    q->open();
    // The three edits below are one of each kind: an update, a delete and an insert. None may
    // reach the database before applyUpdates().
    const QStringList before = stored();
    ASSERT_TRUE(q->locate("Nazwisko", QString("Nowak")));
    q->edit();
    q->fieldByName("Dzial").setAsInteger(9);
    q->post();
    q->first();
    q->deleteRecord(); // Kowalska
    q->append();
    q->fieldByName("Nazwisko").setAsString("Nowy");
    q->fieldByName("Dzial").setAsInteger(4);
    q->post();
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(stored(), before);

    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(column(*q, "Nazwisko"),
        QStringList({"Kowalska", "kowalski", "Lucyna", "Łukasz", "Nowak", "Żak"}));
    EXPECT_TRUE(q->locate("Nazwisko", QString("Nowak")));
    EXPECT_EQ(q->fieldByName("Dzial").asInteger(), 2);

    // The same edits again, starting from the row found by locate(), to show that a cancelled
    // query can still be edited and applied.
    q->edit();
    q->fieldByName("Dzial").setAsInteger(9);
    q->post();
    q->first();
    q->deleteRecord();
    q->append();
    q->fieldByName("Nazwisko").setAsString("Nowy");
    q->fieldByName("Dzial").setAsInteger(4);
    q->post();
    q->applyUpdates();
    EXPECT_FALSE(q->updatesPending());
    // In order of Id: Nowak has the new department, Kowalska's row is gone, and Nowy comes last
    // with a new Id.
    EXPECT_EQ(stored(),
        QStringList({"Nowak:9", "Łukasz:1", "Lucyna:2", "kowalski:3", "Żak:1", "Nowy:4"}));
}

TEST_F(CachedUpdatesTest, FailedApplyLeavesTheDatabaseAndTheCacheAsTheyWere)
{
    // The table has no column Brak, so the insert must fail while the update of the other row is
    // valid. The update must not remain in the database on its own.
    updates.insertSql = {"insert into \"F0003Y&D.DB\" (Brak) values (:Nazwisko)"};
    q->setCachedUpdates(true);
    q->open();
    const QStringList before = stored();
    q->edit();
    q->fieldByName("Dzial").setAsInteger(8);
    q->post();
    q->append();
    q->fieldByName("Nazwisko").setAsString("Nowy");
    q->post();
    EXPECT_THROW(q->applyUpdates(), DatabaseError);
    EXPECT_EQ(stored(), before);
    // The edits are still pending after the failure, so the caller can correct the cause and apply
    // again, or cancel.
    EXPECT_TRUE(q->updatesPending());
}

TEST_F(CachedUpdatesTest, LiveQueryWritesAtOnce)
{
    // Cached updates are not switched on, so each post() and deleteRecord() runs its statement
    // straight away.
    q->open();
    EXPECT_TRUE(q->canModify());
    ASSERT_TRUE(q->locate("Nazwisko", QString("Żak")));
    q->edit();
    q->fieldByName("Nazwisko").setAsString("Żakowa");
    q->post();
    // The renamed row is still the current one after post(). The filter below looks for the
    // letters Żak anywhere, so it would find Żakowa too; one deletion leaves five rows.
    q->deleteRecord();
    EXPECT_EQ(stored().filter("Żak"), QStringList());
    EXPECT_EQ(stored().size(), 5);
}

} // namespace
