/*
 * Drives the table dataset end to end against a small firm database: opening, ordering,
 * navigating, searching, filtering, editing, master and detail, calculated fields and reading
 * large tables. A test takes a closed dataset from table(), opens it, changes rows through the
 * dataset or by SQL on the shared session, and compares what the dataset shows with what a direct
 * query finds. The six persons of f0003Y&D serve as fixed sample rows, while f0001Y&D and f0009Y&D
 * are filled by the tests that need them. Tests that write inside a transaction and do not commit
 * it leave its end to undo the rows.
 */
#include <QSet>
#include <QSignalSpy>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/db/datasource.h"
#include "platform/db/engine.h"
#include "platform/db/transaction.h"
#include "tests/platform/db/dbfixture.h"

using namespace dbtest;
using db::DatabaseError;

namespace {

using TableTest = FirmTest;

// The index orders letters as Polish does and ignores case: "kowalski" follows "Kowalska", Ł comes
// after L and Ż last. A plain comparison of character codes would put "kowalski" after "Nowak" and
// move "Łukasz" to the end.
TEST_F(TableTest, IndexesOrderRowsThePolishWayAndSwitchKeepingTheCurrentRow)
{
    // The table is named in another letter case and with its suffix; both are ignored in finding
    // it.
    auto t = table("F0003y&d.DB", "idxNazwisko");
    t->open();
    EXPECT_EQ(column(*t, "Nazwisko"),
        QStringList({"Kowalska", "kowalski", "Lucyna", "Łukasz", "Nowak", "Żak"}));

    ASSERT_TRUE(t->locate("Nazwisko", QString("Lucyna")));
    // The order changes on an open dataset. Lucyna is third by name; by department she is fourth,
    // so the record number moves although the row does not.
    t->setIndexFieldNames("Dzial;Nazwisko");
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Lucyna");
    EXPECT_EQ(t->recNo(), 4); // after department 1 and Kowalska
    EXPECT_EQ(column(*t, "Nazwisko"),
        QStringList({"Łukasz", "Żak", "Kowalska", "Lucyna", "Nowak", "kowalski"}));

    t->setIndexName("idxDataDesc");
    EXPECT_EQ(column(*t, "Nazwisko").first(), "Lucyna"); // newest birth date first
    EXPECT_EQ(column(*t, "Nazwisko").last(), "Żak"); // no date sorts last when descending

    try {
        t->setIndexName("idxBrak");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("idxBrak"));
        // The message gives the table's name as it is stored, not in the spelling passed to
        // table() above.
        EXPECT_TRUE(e.message().contains("f0003Y&D"));
    }
    EXPECT_EQ(t->indexName(), "idxDataDesc"); // the order stays
    EXPECT_EQ(column(*t, "Nazwisko").first(), "Lucyna");
}

// Bounds are checked with six rows. The flags tell whether a move ran into an end, and record
// numbers count from 1, with 0 kept for an empty result.
TEST_F(TableTest, NavigationFlagsAndRecordNumbers)
{
    auto t = table("f0003y&d", "idxNazwisko");
    t->open();
    EXPECT_TRUE(t->bof());
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->recNo(), 1);
    // A step back from the first row is no error: the cursor stays and bof stays set.
    t->prior();
    EXPECT_TRUE(t->bof());
    // moveBy returns the rows really moved. From row 1 a step of 3 reaches row 4; from there 10
    // are asked but two remain, so it returns 2, sets eof and rests on the last row, Żak, which
    // can still be read.
    EXPECT_EQ(t->moveBy(3), 3);
    EXPECT_EQ(t->recNo(), 4);
    EXPECT_EQ(t->moveBy(10), 2);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Żak");
    t->last();
    EXPECT_TRUE(t->eof());
    EXPECT_FALSE(t->bof());
    t->setRecNo(2);
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "kowalski");
    EXPECT_EQ(t->recordCount(), 6);

    // No person is in department 9. The filter works at once on the open dataset, and an empty
    // result has both flags set, record number 0 and null fields rather than an error on reading.
    t->setFilter("Dzial = 9");
    t->setFiltered(true);
    EXPECT_TRUE(t->bof() && t->eof());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->recNo(), 0);
    EXPECT_TRUE(t->fieldByName("Nazwisko").isNull());
}

TEST_F(TableTest, StateErrors)
{
    auto t = table("f0003Y&D");
    // Navigation needs an open dataset.
    EXPECT_THROW(t->first(), DatabaseError);
    t->open();
    // In plain browsing there is nothing to post and a field refuses values: edit, insert or
    // append must come first. The table's name, too, is fixed while the dataset is open.
    EXPECT_THROW(t->post(), DatabaseError);
    EXPECT_THROW(t->fieldByName("Nazwisko").setAsString("X"), DatabaseError);
    EXPECT_THROW(t->fieldByName("Brak"), DatabaseError);
    EXPECT_THROW(t->setTableName("f0009Y&D"), DatabaseError);

    // Editing is begun first, so that the refusal comes from the field being the row key and not
    // from the dataset's state.
    t->edit();
    EXPECT_THROW(t->fieldByName("Id").setAsInteger(99), DatabaseError); // the row key
    t->cancel();

    // Read-only is set while closed and applies from the next open; it then stops edits, additions
    // and deletions as they begin, before a value could be typed.
    t->close();
    t->setReadOnly(true);
    t->open();
    EXPECT_THROW(t->edit(), DatabaseError);
    EXPECT_THROW(t->append(), DatabaseError);
    EXPECT_THROW(t->deleteRecord(), DatabaseError);

    // Making a dataset for a table that does not exist succeeds; the error comes with open(),
    // names the table and leaves the dataset closed.
    auto missing = table("f9999Y&D");
    try {
        missing->open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("f9999Y&D"));
    }
    EXPECT_FALSE(missing->isActive());
}

TEST_F(TableTest, PostWritesTruncatesAndConverts)
{
    auto t = table("f0003Y&D");
    t->open();
    t->append();
    t->fieldByName("Nazwisko").setAsString("Brzęczyszczykiewicz");
    // Dates are typed day first and numbers with a space between thousands and a decimal comma.
    // The stored forms, checked below, are 2024-02-29 and 1234.5678.
    t->fieldByName("DataUrodzenia").setAsString("29-02-2024");
    t->fieldByName("Ryczalt").setAsString("1 234,5678");
    t->fieldByName("Dzial").setValue(QString("7"));
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Brzęczyszczy"); // cut to 12
    // A value that cannot be converted is refused when it is set, not at post, and the dataset
    // stays in editing with the values set before.
    EXPECT_THROW(t->fieldByName("Dzial").setAsString("abc"), db::ConversionError);
    try {
        // February 2023 has no 30th, so text of the right shape is still refused; the error names
        // the field and quotes the text.
        t->fieldByName("DataUrodzenia").setAsString("30-02-2023");
        FAIL();
    } catch (const db::ConversionError& e) {
        EXPECT_EQ(e.fieldName(), "DataUrodzenia");
        EXPECT_TRUE(e.message().contains("30-02-2023"));
    }
    EXPECT_EQ(
        t->fieldByName("DataUrodzenia").asDate(), QDate(2024, 2, 29)); // refused value kept out
    t->post();
    // The key comes from the database and can be read straight after post. The sample rows are
    // six, hence a number above 6.
    const int id = t->fieldByName("Id").asInteger();
    EXPECT_GT(id, 6);

    // Read by a statement of its own, so that the check sees what reached the table and not what
    // the dataset holds.
    const QVariant stored = session->scalar(
        "SELECT Nazwisko || '|' || DataUrodzenia || '|' || Ryczalt || '|' || Dzial "
        "FROM 'f0003Y&D.db' WHERE Id = :id",
        {{"id", id}});
    EXPECT_EQ(stored.toString(), "Brzęczyszczy|2024-02-29|1234.5678|7");
    // The raw form of a currency counts ten-thousandths: 1234.5678 is 12345678.
    EXPECT_EQ(t->fieldByName("Ryczalt").asCurrency(), sys::Currency::fromRaw(12345678));
}

// A post names in its update the columns that were set. Were the whole row written, the dataset's
// old values would overwrite what another statement had stored in the other columns since the
// read.
TEST_F(TableTest, AnUpdateWritesOnlyTheColumnsChanged)
{
    auto t = table("f0003Y&D");
    t->open();
    const int id = t->fieldByName("Id").asInteger();
    // Takes the row from the database on each call, past the values the dataset keeps.
    auto stored = [&] {
        return session
            ->scalar("SELECT Nazwisko || '|' || Ryczalt || '|' || Dzial FROM 'f0003Y&D.db' "
                     "WHERE Id = :id",
                {{"id", id}})
            .toString();
    };
    auto write = [&](const char* column, const QVariant& value) {
        t->edit();
        t->fieldByName(QLatin1StringView(column)).setValue(value);
        t->post();
    };
    write("Nazwisko", "Adamska");
    // The dataset is not told of this and still holds the department it read. The post of Ryczalt
    // that follows must leave the 9 in place.
    session->execSql(QStringLiteral("UPDATE 'f0003Y&D.db' SET Dzial = 9 WHERE Id = %1").arg(id));
    write("Ryczalt", "100");
    EXPECT_EQ(stored(), "Adamska|100|9");
    // The same with the columns changed round: the dataset holds 100 for Ryczalt, the table 5, and
    // a post of the name keeps the 5.
    session->execSql(QStringLiteral("UPDATE 'f0003Y&D.db' SET Ryczalt = 5 WHERE Id = %1").arg(id));
    write("Nazwisko", "Bednarek");
    EXPECT_EQ(stored(), "Bednarek|5|9");
}

// "Nazwisko|Ryczalt|Dzial" of a person as stored.
QString storedNameSumAndDepartment(db::Session& session, int id)
{
    // In SQL a text joined with null is null, so a person lacking one of the three values would
    // come back as an empty string.
    const QString sql = QStringLiteral("SELECT Nazwisko || '|' || Ryczalt || '|' || Dzial "
                                       "FROM 'f0003Y&D.db' WHERE Id = :id");
    return session.scalar(sql, {{QStringLiteral("id"), id}}).toString();
}

// A column set to the value it was read with is left out of the update while
// the row stands as read, the dataset's own posts of other rows included. Once
// the session itself wrote to the table (a statement of its own, as the
// reconcile of a month's titles runs between a calculation's read and its
// save), every column set is written: the stored row is the dataset's whole,
// never half another write's.
TEST_F(TableTest, AColumnSetToTheValueItWasReadWithIsLeftOutOnlyWhileTheRowStandsAsRead)
{
    auto t = table("f0003Y&D");
    t->open();
    const int id = t->fieldByName("Id").asInteger();
    const QVariant dzial = t->fieldByName("Dzial").value();
    const QVariant ryczalt = t->fieldByName("Ryczalt").value();
    const auto stored = [&] { return storedNameSumAndDepartment(*session, id); };
    // The connection's running count of changed rows; the difference across a post tells whether a
    // statement wrote the row at all.
    const auto changes = [&] { return session->connection().totalChanges(); };
    // Edits the current row, sets one field to the given value, posts, and returns how many rows
    // that wrote: 0 when the update was left out, 1 when it was made.
    const auto setBack = [&](const char* field, const QVariant& value) {
        const qint64 before = changes();
        t->edit();
        t->fieldByName(QLatin1StringView(field)).setValue(value);
        t->post();
        return changes() - before;
    };
    // Without an index the first row is the one with the lowest key, Nowak. The values are pinned
    // here because the later expectations are built on them.
    ASSERT_EQ(stored(), "Nowak|3000.5|2");
    EXPECT_EQ(setBack("Dzial", dzial), 0);
    // Another row posted by the dataset leaves this one as stored.
    t->next();
    t->edit();
    t->fieldByName("Nazwisko").setAsString("Adamska");
    t->post();
    t->first();
    EXPECT_EQ(setBack("Dzial", dzial), 0);

    // From here the row as read (department 2, sum 3000.5) and the row as stored (9 and 5) differ,
    // without the dataset having read again.
    session->execSql(
        QStringLiteral("UPDATE 'f0003Y&D.db' SET Dzial = 9, Ryczalt = 5 WHERE Id = %1").arg(id));
    // Department 2 equals the value read, yet it must be written, or the stored 9 would stay
    // beside the new name. Ryczalt was not set, so its stored 5 is left alone.
    t->edit();
    t->fieldByName("Dzial").setValue(dzial);
    t->fieldByName("Nazwisko").setAsString("Cieślak");
    t->post();
    EXPECT_EQ(stored(), "Cieślak|5|2");
    // The row still shows the Ryczalt read, not the one stored.
    EXPECT_EQ(setBack("Ryczalt", ryczalt), 1);
    EXPECT_EQ(stored(), "Cieślak|3000.5|2");
    // Read again, it stands as stored.
    t->refresh();
    EXPECT_EQ(setBack("Ryczalt", ryczalt), 0);
    // A value changed is written, whatever was set alongside it.
    t->edit();
    // The sum goes from 3000.5 to 7 while the department is set to what it already was; the post
    // must not be skipped because one of the two is unchanged.
    t->fieldByName("Ryczalt").setAsCurrency(sys::Currency::fromInt(7));
    t->fieldByName("Dzial").setValue(dzial);
    t->post();
    EXPECT_EQ(stored(), "Cieślak|7|2");
}

// Pins the order in which the handlers run. The steps build on one another, each starting from the
// state the last one left, so moving or removing a step changes what the later ones see.
TEST_F(TableTest, EventsRunInTheDocumentedOrder)
{
    auto t = table("f0003Y&D");
    QStringList log;
    // Makes a handler that appends its event's name to the log. The log is held by reference, so
    // the handlers share it.
    auto record = [&](const char* name) { return [&log, name](db::Dataset&) { log << name; }; };
    t->beforeOpen = record("beforeOpen");
    t->afterOpen = record("afterOpen");
    t->beforeClose = record("beforeClose");
    t->afterClose = record("afterClose");
    t->beforePost = record("beforePost");
    t->afterPost = record("afterPost");
    t->beforeInsert = record("beforeInsert");
    t->afterInsert = record("afterInsert");
    t->beforeEdit = record("beforeEdit");
    t->afterEdit = record("afterEdit");
    t->beforeCancel = record("beforeCancel");
    t->afterCancel = record("afterCancel");
    t->beforeDelete = record("beforeDelete");
    t->afterDelete = record("afterDelete");
    t->beforeScroll = record("beforeScroll");
    t->afterScroll = record("afterScroll");
    t->beforeRefresh = record("beforeRefresh");
    t->afterRefresh = record("afterRefresh");
    // The default value is already in the field when this runs, which the logged 4 shows. Setting
    // the name here also gives the new row something to post.
    t->onNewRecord = [&](db::Dataset& d) {
        log << "onNewRecord:" + d.fieldByName("Dzial").asString();
        d.fieldByName("Nazwisko").setAsString("Nowy");
    };
    // This first open is there so that the field exists and can be given its default; its events
    // are thrown away below.
    t->open();
    t->fieldByName("Dzial").setDefaultValue(4);

    // Cancelling an edit stays on its row and logs no scroll, while cancelling an insert leaves
    // the new row and does. A locate that finds nothing logs beforeScroll without afterScroll, as
    // the cursor did not move.
    const struct {
        std::function<void()> action;
        QStringList expected;
    } cases[] = {
        {[&] {}, {"beforeOpen", "afterOpen", "afterScroll"}},
        {[&] { t->next(); }, {"beforeScroll", "afterScroll"}},
        {[&] { t->append(); },
            {"beforeInsert", "beforeScroll", "onNewRecord:4", "afterInsert", "afterScroll"}},
        {[&] { t->post(); }, {"beforePost", "afterPost"}},
        {[&] { t->edit(); }, {"beforeEdit", "afterEdit"}},
        {[&] { t->cancel(); }, {"beforeCancel", "afterCancel"}},
        {[&] { t->insert(); },
            {"beforeInsert", "beforeScroll", "onNewRecord:4", "afterInsert", "afterScroll"}},
        {[&] { t->cancel(); }, {"beforeCancel", "beforeScroll", "afterCancel", "afterScroll"}},
        {[&] { t->deleteRecord(); },
            {"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}},
        {[&] { t->refresh(); }, {"beforeRefresh", "afterRefresh"}},
        {[&] { EXPECT_FALSE(t->locate("Nazwisko", QString("Brak"))); }, {"beforeScroll"}},
        {[&] {
             t->edit();
             // A changed value makes next() post the row first, so the post events come before
             // those of the scroll.
             t->fieldByName("ImiePierwsze").setAsString("X");
             t->next();
         },
            {"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"}},
        {[&] { t->close(); }, {"beforeClose", "afterClose"}},
    };
    // Closed and opened again with an empty log, so that the first case sees the events of one
    // open.
    t->close();
    log.clear();
    t->open();
    for (const auto& c : cases) {
        // The first case has no action: its events were logged by the open above. Comparing
        // addresses works because c refers to the array's own element.
        if (&c != &cases[0]) {
            log.clear();
            c.action();
        }
        EXPECT_EQ(log, c.expected);
        log.clear();
    }
}

TEST_F(TableTest, UnmodifiedInsertIsCancelledByNavigationAndPostErrorCanRetry)
{
    auto t = table("f0003Y&D");
    t->open();
    // A missing name now makes post fail, which is what the two error handlers below are called
    // for.
    t->fieldByName("Nazwisko").setRequired(true);
    t->append();
    t->first(); // nothing typed: the new row is dropped
    EXPECT_EQ(t->recordCount(), 6);

    int calls = 0;
    // The handler repairs the row and asks for another try; the same post() call then goes
    // through. One call counted means the second try raised no error.
    t->onPostError = [&](db::Dataset& d, const sys::Error& e) {
        ++calls;
        EXPECT_TRUE(e.message().contains("Nazwisko"));
        d.fieldByName("Nazwisko").setAsString("Poprawiony");
        return db::ErrorAction::Retry;
    };
    t->append();
    t->fieldByName("Dzial").setAsInteger(5);
    t->post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Poprawiony");

    // With Abort, post throws SilentAbort and the row stays in insert with its values, so the
    // caller may correct it or cancel. The final 7 is the six sample rows and "Poprawiony".
    t->onPostError = [](db::Dataset&, const sys::Error&) { return db::ErrorAction::Abort; };
    t->append();
    t->fieldByName("Dzial").setAsInteger(5);
    EXPECT_THROW(t->post(), db::SilentAbort);
    EXPECT_EQ(t->state(), db::DatasetState::Insert);
    t->cancel();
    EXPECT_EQ(t->recordCount(), 7);
}

// The current row and a bookmark follow the row itself, not its number. By name Nowak is fifth; a
// new Adamski in front makes him sixth, and both still lead to him.
TEST_F(TableTest, RefreshKeepsTheCurrentRowAndBookmarksSurvive)
{
    auto t = table("f0003Y&D", "idxNazwisko");
    t->open();
    ASSERT_TRUE(t->locate("Nazwisko", QString("Nowak")));
    const db::Bookmark nowak = t->bookmark();
    // Written past the dataset, so it shows after refresh(). The ampersand in the table's name
    // makes the quotes necessary.
    session->execSql("INSERT INTO \"f0003Y&D\" (Nazwisko) VALUES ('Adamski')");
    t->refresh();
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Nowak");
    EXPECT_EQ(t->recNo(), 6);
    t->first();
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Adamski");
    t->gotoBookmark(nowak);
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Nowak");
    // With its row deleted the bookmark is refused with an error, rather than leading to whichever
    // row took the place.
    t->deleteRecord();
    EXPECT_FALSE(t->bookmarkValid(nowak));
    EXPECT_THROW(t->gotoBookmark(nowak), DatabaseError);
}

// The cases cover letter case, beginnings of words, several fields, conversion of the key and
// null. Text "2" finds department 2, an ISO date as text finds a date, and a null date finds Żak,
// who has none. "KOW" fits two persons and gives the first in index order, Kowalska.
TEST_F(TableTest, LocateAndLookupOnSeveralFieldsWithOptions)
{
    auto t = table("f0003Y&D", "idxNazwisko");
    t->open();
    using O = db::LocateOption;
    const struct {
        QString fields;
        QVariantList values;
        db::LocateOptions options;
        QString found; // empty: not found
    } cases[] = {
        {"Nazwisko", {"Kowalski"}, {}, ""},
        {"Nazwisko", {"Kowalski"}, O::CaseInsensitive, "kowalski"},
        {"Nazwisko", {"KOW"}, O::CaseInsensitive | O::PartialKey, "Kowalska"},
        {"Nazwisko", {"łuk"}, O::CaseInsensitive | O::PartialKey, "Łukasz"},
        {"Dzial;Archiwum", {2, true}, {}, "Lucyna"},
        {"Dzial;Nazwisko", {"2", "Nowak"}, {}, "Nowak"},
        {"DataUrodzenia", {QDate()}, {}, "Żak"},
        {"DataUrodzenia", {"1960-02-29"}, {}, "kowalski"},
        {"Ryczalt", {3000.5}, {}, "Nowak"},
    };
    // Inside a transaction a small table is searched among its rows, outside
    // by a statement; a filtered dataset compares row by row. All must agree.
    for (const auto& c : cases) {
        // Three ways to search: by a statement, row by row under a filter that lets the sample
        // rows through, and inside a transaction. The filter "Id > 0" changes nothing in the
        // result, so the same expectations hold for the three.
        for (const auto& [pushDown, inTransaction] :
            {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}}) {
            // Held in an optional so that the transaction, where there is one, ends with this pass
            // of the loop.
            std::optional<db::Transaction> transaction;
            if (inTransaction)
                transaction.emplace(*session);
            t->close();
            t->setFilter(pushDown ? "" : "Id > 0");
            t->setFilterPushDown(pushDown);
            t->setFiltered(!pushDown);
            t->open();
            // Starting at the last row, Żak, does two things: a match has to be found before the
            // cursor, and a failed search can be seen to have stayed put.
            t->last();
            const bool located = t->locate(c.fields, c.values, c.options);
            EXPECT_EQ(located, !c.found.isEmpty()) << c.fields.toStdString();
            if (located)
                EXPECT_EQ(t->fieldByName("Nazwisko").asString(), c.found) << c.fields.toStdString();
            else
                EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Żak"); // did not move
        }
    }
    // One result field gives the bare value, several separated by semicolons give a list in the
    // order named.
    EXPECT_EQ(t->lookup("Nazwisko", {"Nowak"}, "ImiePierwsze").toString(), "Jan");
    EXPECT_EQ(
        t->lookup("Nazwisko", {"Nowak"}, "ImiePierwsze;Dzial").toList(), QVariantList({"Jan", 2}));
    {
        db::Transaction transaction(*session);
        EXPECT_EQ(t->lookup("Nazwisko", {"Nowak"}, "ImiePierwsze").toString(), "Jan");
    }
    // No match gives an invalid value. A key that cannot be converted to the field's type, or a
    // count of values other than the count of fields, is an error instead.
    EXPECT_FALSE(t->lookup("Nazwisko", {"Nikt"}, "ImiePierwsze").isValid());
    EXPECT_THROW(t->locate("Dzial", QVariant("abc")), db::ConversionError);
    EXPECT_THROW(t->locate("Dzial;Nazwisko", QVariantList{1}), DatabaseError);
}

// Searched among its rows, a small table is seen as it stands after each
// change made on the session's connection: a row written, the table emptied
// whole, a savepoint rolled back.
TEST_F(TableTest, ASmallTableIsSearchedAsItStandsAfterEveryChange)
{
    auto t = table("f0003Y&D", "idxNazwisko");
    t->open();
    // Not committed, so the changes below are gone when the test ends.
    db::Transaction outer(*session);
    ASSERT_TRUE(t->locate("Nazwisko", QString("Nowak")));
    // Changed by a statement, without a refresh of the dataset: the next search must already miss
    // the old name and find the new one.
    session->execSql(
        QStringLiteral("UPDATE \"f0003Y&D\" SET Nazwisko = 'Nowicki' WHERE Nazwisko = 'Nowak'"));
    EXPECT_FALSE(t->locate("Nazwisko", QString("Nowak")));
    ASSERT_TRUE(t->locate("Nazwisko", QString("Nowicki")));
    EXPECT_EQ(t->fieldByName("ImiePierwsze").asString(), "Jan");
    {
        // Nested in the outer transaction, this one is a savepoint. It ends with the block
        // uncommitted, which brings the rows back.
        db::Transaction inner(*session);
        // Without a condition SQLite can empty a table without visiting its rows one by one, so
        // this change may not be reported row by row as an update is.
        session->execSql(QStringLiteral("DELETE FROM \"f0003Y&D\""));
        EXPECT_FALSE(t->locate("Nazwisko", QString("Nowicki")));
        EXPECT_FALSE(t->lookup("Nazwisko", {"Kowalska"}, "ImiePierwsze").isValid());
    }
    // The deletion is undone, but the renaming made in the outer transaction still stands, so the
    // name to find is Nowicki and not Nowak.
    EXPECT_TRUE(t->locate("Nazwisko", QString("Nowicki")));
    EXPECT_EQ(t->lookup("Nazwisko", {"Kowalska"}, "ImiePierwsze").toString(), "Zofia");
}

// A larger table keeps what its searches found while it stands as it was;
// every change made on the session's connection must still show.
TEST_F(TableTest, ALargeTableIsSearchedAsItStandsAfterEveryChange)
{
    auto rows = table("f0001Y&D");
    rows->open();
    db::Transaction outer(*session);
    for (int i = 1; i <= 100; ++i) {
        rows->append();
        rows->fieldByName("Pracownik").setAsInteger(i);
        rows->fieldByName("Wyplata").setAsFloat(i * 10);
        rows->post();
    }
    // Returns the payment found for a number, or -1 when there is none; the real payments are
    // multiples of 10 from 10 up, so the two cannot be confused. Going to the first row gives the
    // searches one starting point.
    auto wyplata = [&](int pracownik) {
        rows->first();
        return rows->locate("Pracownik", pracownik) ? rows->fieldByName("Wyplata").asFloat() : -1;
    };
    auto exec = [&](const char* sql) { session->execSql(QString::fromLatin1(sql)); };
    // Asked twice so that the second answer may come from what the first one kept. The miss for
    // 500 is asked for the same reason: a kept miss must be dropped, too, once such a row appears.
    EXPECT_EQ(wyplata(5), 50);
    EXPECT_EQ(wyplata(5), 50);
    EXPECT_EQ(wyplata(500), -1);
    // One update turns both earlier answers round: 5 is now missing, and 500 has the payment 50.
    exec("UPDATE \"f0001Y&D\" SET Pracownik = 500 WHERE Pracownik = 5");
    EXPECT_EQ(wyplata(5), -1);
    EXPECT_EQ(wyplata(500), 50);
    {
        // The answers found inside this block are right while it lasts and wrong once it is rolled
        // back: 600 must be lost again and 6 return with 60.
        db::Transaction inner(*session);
        exec("UPDATE \"f0001Y&D\" SET Pracownik = 600 WHERE Pracownik = 6");
        EXPECT_EQ(wyplata(600), 60);
        EXPECT_EQ(wyplata(6), -1);
    }
    EXPECT_EQ(wyplata(600), -1);
    EXPECT_EQ(wyplata(6), 60);
    // This search also puts the cursor on the row that is deleted next, hence the assertion.
    ASSERT_EQ(wyplata(7), 70);
    rows->deleteRecord();
    EXPECT_EQ(wyplata(7), -1);
    EXPECT_EQ(wyplata(8), 80);
    EXPECT_EQ(rows->lookup("Pracownik", {9}, "Wyplata").toDouble(), 90);
    exec("DELETE FROM \"f0001Y&D\"");
    EXPECT_FALSE(rows->lookup("Pracownik", {9}, "Wyplata").isValid());
}

// A larger table searched the same way again finds what the key and the
// rows it shows say: a null key as null, without the range it had all rows.
TEST_F(TableTest, ALargeTableSearchedAgainFollowsTheKeyAndTheRange)
{
    auto rows = table("f0001Y&D", "idxRokMiesiac");
    rows->open();
    db::Transaction transaction(*session);
    // Employee i % 10 gets the year 2000 + i / 10 and, for even i, the payment i. So employee 3
    // has odd i and no payment at all, while employee 4 has one in each of his rows.
    for (int i = 1; i <= 200; ++i) {
        rows->append();
        rows->fieldByName("Pracownik").setAsInteger(i % 10);
        rows->fieldByName("Rok").setAsInteger(2000 + i / 10);
        if (i % 2 == 0)
            rows->fieldByName("Wyplata").setAsFloat(i);
        rows->post();
    }
    auto year = [&](int pracownik, const QVariant& wyplata) {
        // A null payment as key has to match rows without one, although in SQL a comparison with
        // null by "=" is not true for a null either.
        return rows->locate("Pracownik;Wyplata", {pracownik, wyplata})
            ? rows->fieldByName("Rok").asInteger()
            : -1;
    };
    // For employee 3 with no payment, the first row is i = 3 in 2000, and within the range i = 53
    // in 2005. Payment 24 belongs to 2002 and is outside the range; 64 belongs to 2006 and is
    // found both ways. Payment 13 does not exist, as 13 is odd.
    const struct {
        int pracownik;
        QVariant wyplata;
        int inAll;
        int from2005;
    } cases[] = {
        {3, QVariant(), 2000, 2005},
        {4, 24.0, 2002, -1},
        {3, 13.0, -1, -1},
        {4, QVariant(), -1, -1},
        {4, 64.0, 2006, 2006},
    };
    // The range names the first index field alone, the year, and the highest year filled is 2020.
    // The searches run under it first and are repeated once it is gone, so a kept answer or
    // statement that still carried the range would show.
    rows->setRange({2005}, {2020});
    for (const auto& c : cases)
        EXPECT_EQ(year(c.pracownik, c.wyplata), c.from2005)
            << c.pracownik << ' ' << c.wyplata.toDouble();
    rows->cancelRange();
    for (const auto& c : cases)
        EXPECT_EQ(year(c.pracownik, c.wyplata), c.inAll)
            << c.pracownik << ' ' << c.wyplata.toDouble();
}

// A larger table's rows are found by their bookmarks wherever the dataset
// put them: appended after the others, or inserted between them.
TEST_F(TableTest, ALargeTableFindsItsRowsWhereverTheyWerePut)
{
    auto rows = table("f0001Y&D");
    rows->open();
    db::Transaction transaction(*session);
    std::vector<db::Bookmark> marks;
    // Adds a row at the cursor or at the end and keeps its bookmark. The bookmark is taken after
    // post, when the row has its key.
    auto add = [&](int pracownik, bool between) {
        if (between)
            rows->insert();
        else
            rows->append();
        rows->fieldByName("Pracownik").setAsInteger(pracownik);
        rows->post();
        marks.push_back(rows->bookmark());
    };
    for (int i = 0; i < 100; ++i)
        add(i, false);
    // Record number 50 is row 49 counted from 0, so the next row goes in there and pushes the old
    // row 49 and those after it down by one.
    rows->setRecNo(50);
    add(1000, true);
    add(1001, false);
    rows->first();
    add(1002, true);
    // Rows count from 0. The last insert, at the front, moved the others by one, so 1000 went from
    // 49 to 50. The row with mark 49 was pushed twice, from 49 to 51, mark 48 once, and 1001,
    // appended as row 101, ended at 102.
    const struct {
        size_t mark;
        int pracownik;
        int row;
    } cases[] = {{0, 0, 1}, {48, 48, 49}, {49, 49, 51}, {99, 99, 101}, {100, 1000, 50},
        {101, 1001, 102}, {102, 1002, 0}};
    // The bookmark and a search by value must agree on the place. The rows stay where they were
    // put, although the inserted ones have later keys than their neighbours.
    for (const auto& c : cases) {
        EXPECT_EQ(rows->rowOf(marks[c.mark]), c.row) << c.pracownik;
        rows->gotoBookmark(marks[c.mark]);
        EXPECT_EQ(rows->fieldByName("Pracownik").asInteger(), c.pracownik);
        EXPECT_TRUE(rows->locate("Pracownik", c.pracownik));
        EXPECT_EQ(rows->currentRow(), c.row) << c.pracownik;
    }
}

// A list of field names is taken for what it says, however it was made:
// built at run time, or viewed in a buffer that comes to name others.
TEST_F(TableTest, FieldListsAreTakenForWhatTheySay)
{
    auto t = table("f0003Y&D");
    t->open();
    const QVariant key = QStringLiteral("Nowak");
    // The list is built anew on each pass, and its buffer may lie where the last one lay. A result
    // remembered by the text's address instead of its content would then give the wrong column.
    for (const char* column : {"Dzial", "ImiePierwsze", "Dzial"}) {
        const QVariantList both
            = t->lookup("Nazwisko", {key}, QStringLiteral("Nazwisko;") + QLatin1String(column))
                  .toList();
        ASSERT_EQ(both.size(), 2);
        EXPECT_EQ(both[0], key);
        EXPECT_EQ(both[1], t->lookup("Nazwisko", {key}, QLatin1String(column))) << column;
    }
    char16_t text[] = u"Nazwisko;Dzial";
    // The string refers to the array without copying it; the length leaves out the closing zero.
    const QString view = QString::fromRawData(
        reinterpret_cast<const QChar*>(text), qsizetype(std::size(text)) - 1);
    EXPECT_EQ(t->lookup("Nazwisko", {key}, view).toList().value(0), key);
    // Both lists have 14 characters, so the view keeps its address and length while its content
    // changes. The name must now come second in the result.
    std::u16string_view(u"Dzial;Nazwisko").copy(text, std::size(text) - 1);
    EXPECT_EQ(t->lookup("Nazwisko", {key}, view).toList().value(1), key);
}

TEST_F(TableTest, FindKeyFindNearestAndRange)
{
    auto t = table("f0003Y&D", "idxDzial");
    t->open();
    // The index consists of department and name; a key may give both parts or the first alone.
    EXPECT_TRUE(t->findKey({2, "Lucyna"}));
    EXPECT_EQ(t->fieldByName("ImiePierwsze").asString(), "Anna");
    EXPECT_FALSE(t->findKey({4}));
    // Goes to the first row at or after the key: in department 2 both Kowalska and Lucyna come
    // before "M", so that is Nowak.
    t->findNearest({2, "M"});
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Nowak");
    t->findNearest({9});
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "kowalski"); // past the end: the last row

    t->setIndexName("idxNazwisko");
    EXPECT_TRUE(t->findKey({"ŁUKASZ"})); // a case-insensitive index
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Łukasz");

    t->setIndexName("idxDzial");
    t->setRange({2}, {2});
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Kowalska", "Lucyna", "Nowak"}));
    // The two parts are compared as one key: all of department 1 from "Ł" on, then department 2 up
    // to and including Lucyna.
    t->setRange({1, "Ł"}, {2, "Lucyna"});
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Łukasz", "Żak", "Kowalska", "Lucyna"}));
    // Ends that agree on their first parts, in part or whole.
    t->setRange({2, "K"}, {2, "M"});
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Kowalska", "Lucyna"}));
    t->setRange({2, "Lucyna"}, {2, "Lucyna"});
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Lucyna"}));
    t->cancelRange();
    EXPECT_EQ(t->recordCount(), 6);

    // The same range set again shows the rows written since, also inside a
    // transaction, where unchanged keys may stand.
    db::Transaction transaction(*session);
    // The first pass changes nothing and sets the range; the next two change the table and set the
    // same range again. The repeated call must read anew, although its values are the ones already
    // set, and so gain Żak and Adamski.
    for (const char* change : {"", "UPDATE \"f0003Y&D\" SET Dzial = 2 WHERE Nazwisko = 'Żak'",
             "INSERT INTO \"f0003Y&D\" (Nazwisko, Dzial) VALUES ('Adamski', 2)"}) {
        if (*change)
            session->execSql(QString::fromUtf8(change));
        t->setRange({2}, {2});
    }
    EXPECT_EQ(
        column(*t, "Nazwisko"), QStringList({"Adamski", "Kowalska", "Lucyna", "Nowak", "Żak"}));
    t->last();
    t->setRange({2}, {2});
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Adamski"); // back at the first row
}

// A range whose ends agree on their first parts reads those parts as
// equalities, so that the engine searches the index for them instead of
// scanning it: every statement the dataset holds over the range is planned
// as a search with "=" on the agreed parts.
TEST_F(TableTest, ARangeWhoseEndsAgreeSearchesTheIndexByTheAgreedParts)
{
    auto t = table("f0003Y&D", "idxDzial");
    t->open();
    const struct {
        QVariantList start;
        QVariantList end;
        const char* search;
        QStringList rows;
    } cases[] = {
        {{2, "K"}, {2, "M"}, "(Dzial=?)", {"Kowalska", "Lucyna"}},
        {{2, "Lucyna"}, {2, "Lucyna"}, "(Dzial=? AND Nazwisko=?)", {"Lucyna"}},
        {{2}, {2}, "(Dzial=?)", {"Kowalska", "Lucyna", "Nowak"}},
    };
    // The statements of the connection, each range's own being those it adds.
    const auto held = [&] {
        QSet<QString> texts;
        auto listed = session->connection().prepare(
            QStringLiteral("SELECT sql FROM sqlite_stmt WHERE sql NOT LIKE '%sqlite_stmt%'"));
        while (listed->step())
            texts.insert(listed->columnText(0));
        return texts;
    };
    // In the first case the closing bracket in "(Dzial=?)" matters: the search goes by the
    // department alone, since K and M differ. Where the names agree too, both parts must appear as
    // equalities.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        const QSet<QString> before = held();
        t->setRange(c.start, c.end);
        EXPECT_EQ(column(*t, "Nazwisko"), c.rows);
        int planned = 0;
        for (const QString& sql : held() - before) {
            // SQLite describes the plan without running the statement, so its parameters need no
            // values. The description of each step is in the fourth column.
            auto plan = session->connection().prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            QStringList details;
            while (plan->step())
                details << plan->columnText(3);
            const QString text = details.join(QStringLiteral(" | "));
            EXPECT_TRUE(text.contains(QLatin1String(c.search))) << sql.toStdString() << "\n"
                                                                << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("SCAN"))) << sql.toStdString() << "\n"
                                                               << text.toStdString();
            ++planned;
        }
        // Without this the test would pass with nothing checked if the range had added no
        // statement.
        EXPECT_GT(planned, 0);
    }
}

TEST_F(TableTest, DetailFollowsTheMaster)
{
    auto persons = table("f0003Y&D", "idxNazwisko");
    auto contracts = table("f0009Y&D", "idxPrac");
    persons->open();
    const int nowak = persons->lookup("Nazwisko", {"Nowak"}, "Id").toInt();
    const int zak = persons->lookup("Nazwisko", {"Żak"}, "Id").toInt();
    // Nowak's two contracts go in with the later date first, so that the order seen below comes
    // from the index and not from the order of insertion.
    for (auto [who, date] :
        {std::pair{nowak, QDate(2020, 1, 1)}, {nowak, QDate(2019, 3, 1)}, {zak, QDate(2021, 6, 1)}})
        session->execSql("INSERT INTO 'f0009Y&D' (IDPracownika, DataZawarciaUmowy) VALUES (:p, :d)",
            {{"p", who}, {"d", date}});
    db::DataSource source(persons.get());
    // The master's Id is matched with the employee number in the detail's index. The link is made
    // before the detail opens, so its first read is already limited to the master's current row.
    contracts->setMasterSource(&source);
    contracts->setMasterFields("Id");
    contracts->open();
    EXPECT_EQ(contracts->recordCount(), 0); // Kowalska has none

    // Moving the master is enough: the detail reads again by itself, through the data source.
    persons->locate("Nazwisko", QString("Nowak"));
    EXPECT_EQ(column(*contracts, "DataZawarciaUmowy"), QStringList({"01-03-2019", "01-01-2020"}));
    persons->prior();
    EXPECT_EQ(contracts->recordCount(), 0);
    persons->last();
    EXPECT_EQ(column(*contracts, "DataZawarciaUmowy"), QStringList({"01-06-2021"}));

    // A new detail row belongs to the master row it was added under.
    contracts->append();
    EXPECT_EQ(contracts->fieldByName("IDPracownika").asInteger(), zak);
    contracts->fieldByName("RodzajUmowy").setAsString("zastępstwo");
    contracts->post();
    // Leaving Żak and coming back makes the detail read its rows from the table, which shows that
    // the new contract was stored under him: one from before and one added.
    persons->first();
    persons->last();
    EXPECT_EQ(contracts->recordCount(), 2);

    persons->disableControls();
    persons->first();
    EXPECT_EQ(contracts->recordCount(), 2); // detached while controls are off
    // Turning controls on again brings the detail up to the master's present row, Kowalska, who
    // has no contracts.
    persons->enableControls();
    EXPECT_EQ(contracts->recordCount(), 0);
}

// A dataset opened again, as a detail is for each master row, fills the rows
// its last read let go of: each holds its own values, a missing one null,
// and its own calculated values.
TEST_F(TableTest, RowsReadAgainHoldOnlyTheirOwnValues)
{
    session->execSql("INSERT INTO 'f0001Y&D' (Pracownik, Rok, Miesiac, Wyplata) "
                     "VALUES (1, 2004, 1, 100), (1, 2004, 2, 200), (2, 2004, 3, NULL)");
    auto rows = table("f0001Y&D");
    rows->addField(db::FieldDef::calculated("Klucz_calc", db::FieldType::Integer));
    rows->onCalcFields = [](db::Dataset& d) {
        // The employee times 100 plus the month: employee 1 in month 2 gives 102. A calculated
        // value left over from another row would therefore be recognised.
        d.fieldByName("Klucz_calc")
            .setAsInteger(d.fieldByName("Pracownik").asInteger() * 100
                + d.fieldByName("Miesiac").asInteger());
    };
    rows->setFiltered(true);
    // Employees 1, 2 and 1 again give two rows, then one without a payment, then two. The single
    // row must not show the 100 read before it, and the third read must not inherit its null.
    const struct {
        int who;
        std::vector<std::pair<int, std::optional<double>>> expected; // key, Wyplata
    } reads[] = {{1, {{101, 100.0}, {102, 200.0}}}, {2, {{203, std::nullopt}}},
        {1, {{101, 100.0}, {102, 200.0}}}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.who);
        // The filter is changed while closed, so this goes through a full close and open instead
        // of a reread.
        rows->close();
        rows->setFilter(QStringLiteral("Pracownik = %1").arg(read.who));
        rows->open();
        std::vector<std::pair<int, std::optional<double>>> seen;
        for (rows->first(); !rows->eof(); rows->next()) {
            const db::Field& wyplata = rows->fieldByName("Wyplata");
            seen.emplace_back(rows->fieldByName("Klucz_calc").asInteger(),
                wyplata.isNull() ? std::nullopt : std::optional(wyplata.asFloat()));
        }
        EXPECT_EQ(seen, read.expected);
    }
}

// What one open works out is kept for the next; whatever was changed in
// between takes effect all the same.
TEST_F(TableTest, AReopenFollowsWhateverChangedSinceTheLastOpen)
{
    session->execSql("INSERT INTO 'f0009Y&D' (IDPracownika, RodzajUmowy) "
                     "VALUES (1, 'zlecenie'), (2, 'dzieło')");
    auto t = table("f0003Y&D");
    const QStringList byDepartment{"Łukasz", "Żak", "Kowalska", "Lucyna", "Nowak", "kowalski"};
    // The steps add up: what one sets stays in force until a later one changes it. "KOWALSKI"
    // finds nothing until the next step makes the filter ignore case, and the cancelled range
    // falls back to the order by department set before it.
    const struct {
        const char* what;
        std::function<void()> change;
        QString field;
        QStringList expected;
    } steps[] = {
        {"a filter",
            [&] {
                t->setFilter("Dzial = 2");
                t->setFiltered(true);
            },
            "Nazwisko", {"Nowak", "Lucyna", "Kowalska"}},
        {"nothing", [] {}, "Nazwisko", {"Nowak", "Lucyna", "Kowalska"}},
        {"another value", [&] { t->setFilter("Dzial = 1"); }, "Nazwisko", {"Łukasz", "Żak"}},
        {"a text", [&] { t->setFilter("Nazwisko = 'KOWALSKI'"); }, "Nazwisko", {}},
        {"the filter's options", [&] { t->setFilterOptions(db::FilterOption::CaseInsensitive); },
            "Nazwisko", {"kowalski"}},
        {"the filter off", [&] { t->setFiltered(false); }, "Nazwisko",
            {"Nowak", "Łukasz", "Lucyna", "kowalski", "Kowalska", "Żak"}},
        {"an index", [&] { t->setIndexName("idxNazwisko"); }, "Nazwisko",
            {"Kowalska", "kowalski", "Lucyna", "Łukasz", "Nowak", "Żak"}},
        {"index fields", [&] { t->setIndexFieldNames("Dzial;Nazwisko"); }, "Nazwisko",
            byDepartment},
        {"a range", [&] { t->setRange({2}, {2}); }, "Nazwisko", {"Kowalska", "Lucyna", "Nowak"}},
        {"the range cancelled", [&] { t->cancelRange(); }, "Nazwisko", byDepartment},
        {"the filter evaluated row by row",
            [&] {
                t->setFilterPushDown(false);
                t->setFilter("Dzial = 3");
                t->setFiltered(true);
            },
            "Nazwisko", {"kowalski"}},
        {"another table",
            [&] {
                // The filter and the index fields name columns of the persons table, so they are
                // taken off before the dataset is pointed at the other one.
                t->setFiltered(false);
                t->setIndexFieldNames(QString());
                t->setTableName("F0009y&d.DB");
            },
            "RodzajUmowy", {"zlecenie", "dzieło"}},
        {"another session over the table changed meanwhile",
            [&] {
                // The old session is destroyed while the dataset is closed, and the dataset is
                // given the new one before it opens. The new column is added in between, so a list
                // of columns kept from the last open would lack it.
                session.reset();
                session = std::make_unique<db::Session>(QStringLiteral("YD"));
                session->attach(folder, db::FolderKind::Firm);
                session->execSql("ALTER TABLE 'f0009Y&D' ADD COLUMN Kwota INTEGER");
                session->execSql("UPDATE 'f0009Y&D' SET Kwota = 10 * IDPracownika");
                t->setSession(session.get());
            },
            "Kwota", {"10", "20"}},
        {"a column added, the schema read again",
            [&] {
                session->execSql("ALTER TABLE 'f0009Y&D' ADD COLUMN Uwagi VARCHAR(10)");
                session->execSql("UPDATE 'f0009Y&D' SET Uwagi = 'u' || IDPracownika");
                // The column was added by a plain statement; the session reads its schema again so
                // that the next open can know of it.
                session->refreshSchema();
            },
            "Uwagi", {"u1", "u2"}},
    };
    t->open();
    for (const auto& step : steps) {
        // Names the step in a failure's message, since the steps share one check.
        SCOPED_TRACE(step.what);
        t->close();
        step.change();
        t->open();
        EXPECT_EQ(column(*t, step.field), step.expected);
    }
}

TEST_F(TableTest, CalculatedLookupAndDisplayFields)
{
    auto persons = table("f0003Y&D");
    persons->open();
    auto rows = table("f0001Y&D", "idxRokMiesiac");
    const int nowak = persons->lookup("Nazwisko", {"Nowak"}, "Id").toInt();
    session->execSql("INSERT INTO 'f0001Y&D' (Pracownik, Rok, Miesiac, Wyplata, DodatDowyplaty1) "
                     "VALUES (:p, 2004, 3, 1000.1, 0.2), (:p, 2004, 4, NULL, 5)",
        {{"p", nowak}});
    // Both fields are added before the open. The lookup takes Pracownik from this row, finds the
    // person with that Id and shows the name.
    rows->addField(db::FieldDef::calculated("SumaWyplaty_calc", db::FieldType::Money));
    rows->addField(db::FieldDef::lookup(
        "Nazwisko", db::FieldType::String, "Pracownik", persons.get(), "Id", "Nazwisko"));
    // The sum is made in exact currency: 1000.1 + 0.2 is 1000.3, or 10003000 in raw form, with no
    // rounding error of a floating-point sum.
    rows->onCalcFields = [](db::Dataset& d) {
        d.fieldByName("SumaWyplaty_calc")
            .setAsCurrency(d.fieldByName("Wyplata").asCurrency()
                + d.fieldByName("DodatDowyplaty1").asCurrency());
    };
    rows->open();
    // Replaces the text shown and not the value: month 3 shows as "Marzec", others as their
    // number, while asInteger() still gives the month.
    rows->fieldByName("Miesiac").onGetText = [](const db::Field& f, bool) {
        return f.asInteger() == 3 ? QString("Marzec") : f.asString();
    };
    EXPECT_EQ(rows->fieldByName("SumaWyplaty_calc").asCurrency(), sys::Currency::fromRaw(10003000));
    EXPECT_EQ(rows->fieldByName("Nazwisko").asString(), "Nowak");
    EXPECT_EQ(rows->fieldByName("Miesiac").displayText(), "Marzec");
    EXPECT_EQ(rows->fieldByName("Wyplata").displayText(), "1 000,10 zł");

    // Grid access reads any row without moving the cursor.
    const int sum = rows->fieldByName("SumaWyplaty_calc").index();
    // The second row has no payment; null counts as zero in the sum, which leaves 5.
    EXPECT_EQ(rows->valueAt(1, sum).toDouble(), 5.0);
    EXPECT_EQ(rows->displayTextAt(1, rows->fieldByName("Miesiac").index()), "4");
    EXPECT_EQ(rows->currentRow(), 0);

    rows->edit();
    // Setting a field runs the calculation again before any post: 1000.1 + 1 is 1001.1. The cancel
    // below then drops the change.
    rows->fieldByName("DodatDowyplaty1").setAsFloat(1);
    EXPECT_EQ(
        rows->fieldByName("SumaWyplaty_calc").asFloat(), 1001.1); // recalculated while editing
    rows->cancel();
}

TEST_F(TableTest, LargeTableThroughASmallCache)
{
    auto rows = table("f0001Y&D");
    rows->open();
    {
        // One transaction spares a commit for each of the 3000 rows; this one is committed, as the
        // rows are needed after it ends.
        db::Transaction transaction(*session);
        for (int i = 0; i < 3000; ++i) {
            rows->append();
            rows->fieldByName("Pracownik").setAsInteger(i);
            rows->fieldByName("Rok").setAsInteger(2000 + i % 7);
            rows->fieldByName("Wyplata").setAsFloat(i * 0.5);
            rows->post();
        }
        transaction.commit();
    }
    rows->close();
    // The limit is far below the 3000 rows, so the pass below cannot rest on rows kept in memory
    // and has to read as it goes.
    rows->setCacheLimit(16);
    rows->setIndexName("idxRokMiesiac");
    rows->open();
    int seen = 0;
    int previousYear = 0;
    for (rows->first(); !rows->eof(); rows->next()) {
        // Year and payment can be worked out from the employee number, so a row put together from
        // two others, or handed out under the wrong number, is noticed.
        const int who = rows->fieldByName("Pracownik").asInteger();
        EXPECT_EQ(rows->fieldByName("Rok").asInteger(), 2000 + who % 7);
        EXPECT_EQ(rows->fieldByName("Wyplata").asFloat(), who * 0.5);
        EXPECT_GE(rows->fieldByName("Rok").asInteger(), previousYear);
        previousYear = rows->fieldByName("Rok").asInteger();
        ++seen;
    }
    EXPECT_EQ(seen, 3000);
    // Jumps from end to start to middle, one of them to a neighbouring row, reach rows that the
    // pass above read long before or last.
    for (int row : {2999, 0, 1500, 1501, 7}) {
        const int who = rows->valueAt(row, rows->fieldByName("Pracownik").index()).toInt();
        EXPECT_EQ(rows->valueAt(row, rows->fieldByName("Rok").index()).toInt(), 2000 + who % 7);
    }
    EXPECT_TRUE(rows->locate("Pracownik", 2345));
    EXPECT_EQ(rows->fieldByName("Wyplata").asFloat(), 1172.5);
    // Stepping back from a row reached by search must give a whole row of the index order, not a
    // leftover of the search.
    rows->prior();
    EXPECT_EQ(rows->fieldByName("Rok").asInteger(),
        2000 + rows->fieldByName("Pracownik").asInteger() % 7);
}

// A small result is read whole with its keys, a larger one key by key; either
// way the rows come in key order, though the index the engine searches by
// (Rok, Miesiac) gives them in another.
TEST_F(TableTest, ResultsOnEitherSideOfTheWholeReadComeInKeyOrder)
{
    auto rows = table("f0001Y&D");
    rows->open();
    // The year and the number of rows it gets. The counts put small and larger results side by
    // side, with 256 and 257 a single row apart.
    const std::pair<int, int> years[] = {{2000, 300}, {2001, 256}, {2002, 257}, {2003, 3}};
    {
        db::Transaction transaction(*session);
        for (const auto& [year, count] : years) {
            for (int i = 0; i < count; ++i) {
                rows->append();
                rows->fieldByName("Pracownik").setAsInteger(year * 1000 + i);
                rows->fieldByName("Rok").setAsInteger(year);
                // Months run down from 12 while the keys run up, so the order of the index and
                // that of the keys disagree: by month, the row with i = 11 would come first
                // instead of i = 0.
                rows->fieldByName("Miesiac").setAsInteger(12 - i % 12);
                rows->post();
            }
        }
        transaction.commit();
    }
    rows->setFiltered(true);
    // The second pass sets the same filters again after others have been in force, so results read
    // anew are checked along with first reads.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [year, count] : years) {
            SCOPED_TRACE(year);
            rows->setFilter(QStringLiteral("Rok = %1").arg(year));
            int seen = 0;
            int previous = 0;
            for (rows->first(); !rows->eof(); rows->next(), ++seen) {
                // Keys must rise strictly, which rules out a row given twice, and i must equal the
                // count so far, which rules out one left out.
                const int id = rows->fieldByName("Id").asInteger();
                EXPECT_GT(id, previous);
                previous = id;
                // Undoes the number given at insertion: 2001005 in the year 2001 is i = 5, whose
                // month is 12 - 5 = 7.
                const int i = rows->fieldByName("Pracownik").asInteger() - year * 1000;
                EXPECT_EQ(i, seen);
                EXPECT_EQ(rows->fieldByName("Miesiac").asInteger(), 12 - i % 12);
            }
            EXPECT_EQ(seen, count);
            EXPECT_EQ(rows->recordCount(), count);
        }
    }
}

} // namespace
