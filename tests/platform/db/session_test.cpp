#include <QDir>
#include <QFileInfo>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/db/datasource.h"
#include "platform/db/engineerror.h"
#include "platform/db/journalmode.h"
#include "platform/db/postseam.h"
#include "platform/db/rowchanged.h"
#include "platform/db/transaction.h"
#include "platform/sys/networkfs.h"
#include "tests/platform/db/dbfixture.h"
#include "tests/support/filesizelimit.h"

using namespace dbtest;
using db::DatabaseError;

namespace {

using SessionTest = FirmTest;

TEST_F(SessionTest, TableNamesResolveWhateverTheirSpelling)
{
    for (const QString spelling : {"F0003y&d.DB", "f0003Y&D.db", "F0003Y&D", " f0003y&d "}) {
        auto t = table(spelling);
        t->open();
        EXPECT_EQ(t->tableRef().name, "f0003Y&D") << spelling.toStdString();
        EXPECT_EQ(t->recordCount(), 6);
    }
    const struct {
        QString sql;
        int count;
    } cases[] = {
        {"select count(*) from \"F0003y&d.DB\"", 6},
        {"select count(*) from 'F0003Y&D' where Nazwisko <> 'f0003Y&D'", 6},
        {"select count(*) from \"F0009Y&D.DB\" F9, \"f0003y&d.db\" F3 where F3.Id = "
         "F9.IDPracownika",
            0},
        {"select count(*) from F0003Y&D.DB", 6},
        {"select count(*) from \"f0003y&d.db\" where Nazwisko = 'F0003Y&D.DB' -- 'f0009y&d'", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session->scalar(c.sql).toInt(), c.count) << c.sql.toStdString();
    EXPECT_EQ(session->resolveSql("select 'f0003Y&D.db' as x"), "select 'f0003Y&D.db' as x");
    EXPECT_THROW(session->scalar("select * from \"f0099Y&D\""), DatabaseError);
}

// A text is resolved as it reads at the time, also where a view of a buffer
// keeps its place while the buffer comes to name another table.
TEST_F(SessionTest, ATextViewedInABufferResolvesAsItReadsNow)
{
    char16_t text[] = u"select count(*) from \"f0003Y&D\"";
    const qsizetype size = qsizetype(std::size(text)) - 1;
    const QString view = QString::fromRawData(reinterpret_cast<const QChar*>(text), size);
    const QString persons = session->resolveSql(view, folder);
    EXPECT_EQ(session->scalar(persons).toInt(), 6);
    text[std::u16string_view(text).find(u"3Y")] = u'9';
    const QString other = session->resolveSql(view, folder);
    EXPECT_TRUE(other.contains(QLatin1String("f0009Y&D"))) << other.toStdString();
    EXPECT_EQ(session->scalar(other).toInt(), 0);
    EXPECT_EQ(session->resolveSql(view, folder), other);
}

TEST_F(SessionTest, TwoSessionsSeeEachOthersCommittedRowsAfterRefresh)
{
    db::Session other(QStringLiteral("YD2"));
    other.attach(folder, db::FolderKind::Firm);
    auto mine = table("f0003Y&D");
    db::TableDataset theirs;
    theirs.setSession(&other);
    theirs.setFolder(folder);
    theirs.setTableName("f0003Y&D");
    mine->open();
    theirs.open();

    {
        db::Transaction transaction(other);
        theirs.append();
        theirs.fieldByName("Nazwisko").setAsString("Zieliński");
        theirs.post();
        mine->refresh();
        EXPECT_EQ(mine->recordCount(), 6); // not committed yet
        transaction.commit();
    }
    EXPECT_EQ(mine->recordCount(), 6);
    mine->refresh();
    EXPECT_EQ(mine->recordCount(), 7);
    EXPECT_TRUE(mine->locate("Nazwisko", QString("Zieliński")));

    mine->edit();
    mine->fieldByName("Dzial").setAsInteger(8);
    mine->post();
    theirs.refresh();
    EXPECT_EQ(theirs.lookup("Nazwisko", {"Zieliński"}, "Dzial").toInt(), 8);
    EXPECT_EQ(db::Session::find("yd2"), &other);
}

// Two workstations edit one row: the one that posts second is refused, keeps
// what it typed, and writes only after it took in the other's change. The
// program's own second dataset on the same connection writes as it always did.
TEST_F(SessionTest, ARowChangedByAnotherWorkstationSinceItsEditIsNotOverwritten)
{
    db::Session other(QStringLiteral("YD2"));
    other.attach(folder, db::FolderKind::Firm);
    auto mine = table("f0003Y&D");
    db::TableDataset theirs;
    theirs.setSession(&other);
    theirs.setFolder(folder);
    theirs.setTableName("f0003Y&D");
    mine->open();
    theirs.open();
    auto stored = [&] {
        return session->scalar("select Nazwisko from \"f0003Y&D\" where Id = 1").toString();
    };
    ASSERT_TRUE(mine->locate("Id", 1));
    ASSERT_TRUE(theirs.locate("Id", 1));

    mine->edit();
    theirs.edit();
    theirs.fieldByName("Nazwisko").setAsString("Nowicki");
    theirs.post();
    mine->fieldByName("Nazwisko").setAsString("Nowacki");
    EXPECT_THROW(mine->post(), db::RowChangedError);
    EXPECT_TRUE(mine->isEditing());
    EXPECT_EQ(mine->fieldByName("Nazwisko").asString(), "Nowacki");
    EXPECT_EQ(stored(), "Nowicki");

    // Taken in, the change is overwritten knowingly.
    mine->cancel();
    mine->refreshCurrentRow();
    EXPECT_EQ(mine->fieldByName("Nazwisko").asString(), "Nowicki");
    mine->edit();
    mine->fieldByName("Nazwisko").setAsString("Nowacki");
    mine->post();
    EXPECT_EQ(stored(), "Nowacki");

    // The save inside a transaction is checked the same way; a change of
    // another column counts too.
    theirs.refreshCurrentRow();
    theirs.edit();
    mine->edit();
    mine->fieldByName("Premia").setAsFloat(0.1 + 0.2);
    mine->post();
    theirs.fieldByName("Dzial").setAsInteger(9);
    {
        db::Transaction transaction(other);
        EXPECT_THROW(theirs.post(), db::RowChangedError);
    }
    theirs.cancel();

    // The same connection's other dataset: no other workstation is involved.
    auto again = table("f0003Y&D");
    again->open();
    ASSERT_TRUE(again->locate("Id", 1));
    again->edit();
    mine->edit();
    mine->fieldByName("Dzial").setAsInteger(5);
    mine->post();
    again->fieldByName("Nazwisko").setAsString("Nowak");
    EXPECT_NO_THROW(again->post());
    EXPECT_EQ(stored(), "Nowak");

    // The refusal's reload takes the stored row and goes on editing it.
    theirs.refresh();
    ASSERT_TRUE(theirs.locate("Id", 1));
    theirs.edit();
    theirs.fieldByName("Nazwisko").setAsString("Kowal");
    theirs.post();
    mine->edit();
    mine->fieldByName("Nazwisko").setAsString("Nowakowski");
    try {
        mine->post();
        FAIL() << "overwrote another workstation's change";
    } catch (const db::RowChangedError& changed) {
        ASSERT_TRUE(changed.canReload());
        changed.reload();
    }
    EXPECT_TRUE(mine->isEditing());
    EXPECT_EQ(mine->fieldByName("Nazwisko").asString(), "Kowal");
    mine->fieldByName("Nazwisko").setAsString("Nowakowski");
    mine->post();
    EXPECT_EQ(stored(), "Nowakowski");

    // A row this workstation inserted is checked like a row it read.
    mine->append();
    mine->fieldByName("Nazwisko").setAsString("Wiśniewska");
    mine->post();
    const int added = mine->fieldByName("Id").asInteger();
    theirs.refresh();
    ASSERT_TRUE(theirs.locate("Id", added));
    theirs.edit();
    theirs.fieldByName("Nazwisko").setAsString("Wiśniewski");
    theirs.post();
    mine->edit();
    mine->fieldByName("Nazwisko").setAsString("Zielińska");
    std::function<void()> reloadLater;
    try {
        mine->post();
        FAIL() << "overwrote another workstation's change of an inserted row";
    } catch (const db::RowChangedError& changed) {
        reloadLater = [changed] { changed.reload(); };
    }
    mine->cancel();
    ASSERT_TRUE(mine->locate("Id", 1));

    // A row deleted elsewhere still says so.
    theirs.refresh();
    ASSERT_TRUE(theirs.locate("Id", 1));
    mine->edit();
    theirs.deleteRecord();
    mine->fieldByName("Nazwisko").setAsString("Nowy");
    try {
        mine->post();
        FAIL() << "posted a deleted row";
    } catch (const db::RowChangedError&) {
        FAIL() << "a deleted row reported as changed";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("usunięty")));
    }

    // Reloading after the dataset is gone does nothing.
    mine->cancel();
    again.reset();
    mine.reset();
    reloadLater();
}

// Another workstation commits just after the save checked the stored row and
// before it writes: either that commit waits for the save, or the save is
// refused; the other's change is never lost unseen.
TEST_F(SessionTest, ACommitBetweenTheCheckAndTheWriteIsNotOverwritten)
{
    db::Session other(QStringLiteral("YD2"));
    other.attach(folder, db::FolderKind::Firm);
    other.setBusyTimeout(0);
    auto mine = table("f0003Y&D");
    mine->open();
    ASSERT_TRUE(mine->locate("Id", 3));
    auto stored = [&] {
        return session->scalar("select Nazwisko from \"f0003Y&D\" where Id = 3").toString();
    };
    bool theirsCommitted = false;
    db::setBetweenCheckAndWrite([&] {
        try {
            other.execSql(QStringLiteral("update \"f0003Y&D\" set Nazwisko = 'Obcy' where Id = 3"));
            theirsCommitted = true;
        } catch (const DatabaseError&) {
            // Held off by the save's lock: the outcome the test wants.
        }
    });
    mine->edit();
    mine->fieldByName("Nazwisko").setAsString("Własny");
    bool minePosted = true;
    try {
        mine->post();
    } catch (const db::RowChangedError&) {
        minePosted = false;
    }
    db::setBetweenCheckAndWrite({});
    EXPECT_NE(minePosted, theirsCommitted);
    EXPECT_EQ(stored(), minePosted ? "Własny" : "Obcy");
}

// The journal mode in force of a session's database.
QString journalModeOf(db::Session& session, const QString& folder)
{
    return session
        .scalar(QStringLiteral("PRAGMA \"%1\".journal_mode").arg(session.schemaOf(folder)))
        .toString();
}

// A data folder on a network filesystem is opened with the rollback journal,
// whose locks go through the share, and a local folder keeps WAL. A database
// in the rollback journal stays in it when a workstation, or the upgrade,
// reaches it by its local path, so the share's workstation never goes on
// through a shared memory the share cannot share. The user is told once.
TEST_F(SessionTest, ADataFolderOnANetworkFilesystemUsesTheRollbackJournal)
{
    const QString shared = dir.file(QStringLiteral("udzial/F00002"));
    sys::setNetworkFilesystemCheck([](const QString& path) { return path.contains("udzial"); });
    db::createDatabase(db::FolderKind::Firm, shared, dbtest::firmCatalogue());
    db::Session share(QStringLiteral("YD2"));
    share.attach(shared, db::FolderKind::Firm);
    EXPECT_EQ(journalModeOf(share, shared), "delete");
    share.attach(folder, db::FolderKind::Firm);
    EXPECT_EQ(journalModeOf(share, folder), "wal");
    share.execSql(
        QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko) VALUES ('Udział')"), {}, shared);

    // The same folder by its local path, as the computer that holds it sees it.
    sys::setNetworkFilesystemCheck([](const QString&) { return false; });
    db::createDatabase(db::FolderKind::Firm, shared, dbtest::firmCatalogue());
    {
        db::Session local(QStringLiteral("YD3"));
        local.attach(shared, db::FolderKind::Firm);
        EXPECT_EQ(journalModeOf(local, shared), "delete");
        local.execSql(
            QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko) VALUES ('Lokalny')"), {}, shared);
    }
    EXPECT_EQ(
        share.scalar(QStringLiteral("SELECT count(*) FROM \"f0003Y&D\""), {}, shared).toInt(), 2);
    EXPECT_EQ(journalModeOf(share, shared), "delete");
    EXPECT_FALSE(QFileInfo::exists(db::databasePath(shared) + QStringLiteral("-shm")));
    sys::setNetworkFilesystemCheck({});

    const QString notice = db::takeNetworkFolderNotice();
    EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(shared))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("blokady plików"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Komputer, na którym leżą dane, też powinien "
                                               "otwierać je przez udział sieciowy")))
        << notice.toStdString();
    EXPECT_EQ(db::takeNetworkFolderNotice(), QString()) << "said once";
    QFile file(db::databasePath(shared));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).at(18), 1) << "the file itself is in rollback-journal mode";
}

// A database in WAL that a workstation holds open by its local path is not
// switched under it: a workstation reaching it through a share is refused,
// the file named, and opens it in the rollback journal once it is free.
TEST_F(SessionTest, AShareWorkstationIsRefusedWhileTheDatabaseIsOpenInWal)
{
    sys::setNetworkFilesystemCheck([](const QString&) { return true; });
    try {
        db::Session share(QStringLiteral("YD2"));
        share.attach(folder, db::FolderKind::Firm);
        ADD_FAILURE() << "opened over a database another session holds in WAL";
    } catch (const db::DatabaseFileError& error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("Baza danych leży na dysku sieciowym")))
            << error.message().toStdString();
        EXPECT_EQ(error.file(), db::databasePath(folder));
    }
    EXPECT_EQ(journalModeOf(*session, folder), "wal");
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT count(*) FROM \"f0003Y&D\"")).toInt(), 6);

    session.reset();
    db::Session share(QStringLiteral("YD2"));
    share.attach(folder, db::FolderKind::Firm);
    sys::setNetworkFilesystemCheck({});
    EXPECT_EQ(journalModeOf(share, folder), "delete");
    EXPECT_EQ(
        share.scalar(QStringLiteral("SELECT count(*) FROM \"f0003Y&D\""), {}, folder).toInt(), 6);
}

// A write the disk refuses or fails is said in Polish, naming the database
// file and what to do; the engine's words and the statement come only among
// the details. None of them is damage.
TEST_F(SessionTest, AWriteTheDiskRefusesOrFailsNamesTheFileAndWhatToDo)
{
    const QString grow
        = QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko, ImiePierwsze) "
                         "SELECT Nazwisko, hex(randomblob(300000)) FROM \"f0003Y&D\"");
    const QString file = QDir::toNativeSeparators(db::databasePath(folder));
    const QFileInfo wal(db::databasePath(folder) + QStringLiteral("-wal"));
    std::optional<test::FileSizeLimit> limit;
    const struct {
        const char* what;
        std::function<void()> refuse;
        std::function<void()> allow;
        QString statement;
        bool (DatabaseError::*kind)() const;
        QString opening;
    } cases[] = {
        {"read-only", [&] { session->connection().exec(QStringLiteral("PRAGMA query_only = 1")); },
            [&] { session->connection().exec(QStringLiteral("PRAGMA query_only = 0")); },
            QStringLiteral("UPDATE \"f0003Y&D\" SET Nazwisko = 'Nowakowska' WHERE Id = 1"),
            &DatabaseError::isReadOnly,
            QStringLiteral("Nie można zapisać danych: plik bazy danych")},
        {"full",
            [&] {
                const int pages = session->scalar(QStringLiteral("PRAGMA firm.page_count")).toInt();
                session->connection().exec(
                    QStringLiteral("PRAGMA firm.max_page_count = %1").arg(pages));
            },
            [&] {
                session->connection().exec(QStringLiteral("PRAGMA firm.max_page_count = 1000000"));
            },
            grow, &DatabaseError::isFullDisk, QStringLiteral("Brak miejsca na dysku")},
        {"failing",
            [&] {
                limit.emplace(
                    std::max(QFileInfo(db::databasePath(folder)).size(), wal.size()) + 4096);
            },
            [&] { limit.reset(); }, grow, &DatabaseError::isIoError,
            QStringLiteral("System nie zdołał odczytać lub zapisać pliku bazy danych")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.refuse();
        try {
            session->execSql(c.statement);
            ADD_FAILURE() << "written";
        } catch (const DatabaseError& error) {
            const QString text = error.message();
            EXPECT_TRUE((error.*c.kind)()) << error.code();
            EXPECT_FALSE(error.isDamage());
            EXPECT_TRUE(text.startsWith(c.opening)) << text.toStdString();
            const int details = text.indexOf(QStringLiteral("Szczegóły:"));
            EXPECT_GT(text.indexOf(file), 0) << text.toStdString();
            EXPECT_LT(text.indexOf(file), details) << text.toStdString();
            EXPECT_GT(text.indexOf(error.engineMessage()), details) << text.toStdString();
            EXPECT_GT(text.indexOf(QStringLiteral("Polecenie:")), details) << text.toStdString();
        }
        c.allow();
    }
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT count(*) FROM \"f0003Y&D\"")).toInt(), 6);
}

// Another workstation holds the write lock past the wait: the save says so in
// Polish, the engine's words only among the details, and the values typed
// stay for the save to be repeated.
TEST_F(SessionTest, ABusyDatabaseSaysAnotherWorkstationIsWriting)
{
    db::Session other(QStringLiteral("YD2"));
    other.attach(folder, db::FolderKind::Firm);
    session->setBusyTimeout(50);
    auto mine = table("f0003Y&D");
    mine->open();
    ASSERT_TRUE(mine->locate("Id", 2));
    mine->edit();
    mine->fieldByName("Nazwisko").setAsString("Łukaszewicz");
    {
        db::Transaction writing(other);
        try {
            db::Transaction transaction(*session);
            mine->post();
            transaction.commit();
            FAIL() << "saved while another connection writes";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.primaryCode(), 5);
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("Inne stanowisko lub inny program zapisuje w tej chwili dane")))
                << error.message().toStdString();
            const int details = error.message().indexOf(QStringLiteral("Szczegóły:"));
            EXPECT_GT(details, 0);
            EXPECT_GT(error.message().indexOf(QStringLiteral("database is locked")), details);
        }
    }
    EXPECT_TRUE(mine->isEditing());
    EXPECT_EQ(mine->fieldByName("Nazwisko").asString(), "Łukaszewicz");
    db::Transaction transaction(*session);
    mine->post();
    transaction.commit();
    EXPECT_EQ(session->scalar("select Nazwisko from \"f0003Y&D\" where Id = 2").toString(),
        "Łukaszewicz");
}

TEST_F(SessionTest, TransactionsRollBackUnlessCommittedAndNest)
{
    auto count = [&] { return session->scalar("select count(*) from 'f0003Y&D'").toInt(); };
    try {
        db::Transaction transaction(*session);
        session->execSql("delete from 'f0003Y&D' where Dzial = 2");
        session->execSql("insert into 'f0003Y&D' (Brak) values (1)");
        transaction.commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(count(), 6);

    db::Transaction outer(*session);
    session->execSql("delete from 'f0003Y&D' where Dzial = 1");
    {
        db::Transaction inner(*session);
        session->execSql("delete from 'f0003Y&D'");
    }
    EXPECT_EQ(count(), 4);
    {
        db::Transaction inner(*session);
        session->execSql("delete from 'f0003Y&D' where Dzial = 3");
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(count(), 3);
}

// A write that finds the disk full makes the engine roll the whole
// transaction back by itself. The session still counts its transaction open,
// but the lock that kept other workstations out is gone: from then on every
// read must come from the engine, and the transaction must still end.
TEST_F(SessionTest, AfterTheEngineRollsBackByItselfReadsComeFromTheEngine)
{
    const QString scratch = dir.file(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkpath(scratch));
    const QString full = session->attach(scratch);
    session->execSql(QStringLiteral("CREATE TABLE \"%1\".pelna (dane BLOB)").arg(full));
    // No larger than it is now.
    session->connection().exec(QStringLiteral("PRAGMA \"%1\".max_page_count = 1").arg(full));
    db::Session other(QStringLiteral("YD2"));
    other.attach(folder, db::FolderKind::Firm);
    auto elsewhere = [&](const QString& sql) { other.execSql(sql, {}, folder); };

    auto q = std::make_unique<db::QueryDataset>();
    q->setSession(session.get());
    q->setFolder(folder);
    q->setSql(QStringLiteral(
        "SELECT Nazwisko FROM \"f0003Y&D\" WHERE Dzial = 1 ORDER BY Nazwisko COLLATE PL"));
    const QString selectSql = session->resolveSql(
        QStringLiteral(
            "SELECT Nazwisko FROM \"f0003Y&D\" WHERE Dzial = ? ORDER BY Nazwisko COLLATE PL"),
        folder);
    auto byDepartment = table("f0003Y&D", "idxDzial");
    byDepartment->open();
    // What each way of reading shows of department 1.
    auto reads = [&] {
        q->close();
        q->open();
        QStringList selected;
        for (const auto& row : session->selectRows(selectSql, {1}))
            selected << row[0].toString();
        byDepartment->setRange({1}, {1});
        return std::vector<QStringList>{
            column(*q, "Nazwisko"), selected, column(*byDepartment, "Nazwisko")};
    };
    auto everyRead = [](const QStringList& names) {
        return std::vector<QStringList>{names, names, names};
    };

    db::Transaction transaction(*session);
    session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Dzial = 1 WHERE Nazwisko = 'Nowak'"));
    EXPECT_EQ(reads(), everyRead({"Łukasz", "Nowak", "Żak"}));
    try {
        session->execSql(
            QStringLiteral("INSERT INTO \"%1\".pelna VALUES (zeroblob(100000))").arg(full));
        FAIL() << "the database is not full";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.primaryCode(), 13) << error.message().toStdString(); // SQLITE_FULL
    }
    ASSERT_FALSE(session->connection().inTransaction());
    EXPECT_EQ(reads(), everyRead({"Łukasz", "Żak"})); // Nowak's change was rolled back
    elsewhere("UPDATE \"f0003Y&D\" SET Nazwisko = 'Żakowa' WHERE Nazwisko = 'Żak'");
    EXPECT_EQ(reads(), everyRead({"Łukasz", "Żakowa"}));
    EXPECT_FALSE(q->unchangedSinceOpen());

    // A transaction begun inside the lost one is the engine's own, which
    // holds no lock: what it reads is not kept.
    {
        db::Transaction inner(*session);
        EXPECT_EQ(reads(), everyRead({"Łukasz", "Żakowa"}));
        inner.commit();
    }
    elsewhere("UPDATE \"f0003Y&D\" SET Nazwisko = 'Łukaszewicz' WHERE Nazwisko = 'Łukasz'");
    {
        db::Transaction inner(*session);
        EXPECT_EQ(reads(), everyRead({"Łukaszewicz", "Żakowa"}));
    }

    // What was written is lost, so the commit fails; the session goes on.
    EXPECT_THROW(transaction.commit(), DatabaseError);
    EXPECT_NO_THROW(transaction.rollback());
    db::Transaction again(*session);
    session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Dzial = 1 WHERE Nazwisko = 'Nowak'"));
    again.commit();
    EXPECT_EQ(
        other
            .scalar(QStringLiteral("SELECT count(*) FROM \"f0003Y&D\" WHERE Dzial = 1"), {}, folder)
            .toInt(),
        3);
}

// Inside a transaction a read may be kept, unless ZENTARA_NO_KEPT_READS=1
// (CI runs the data tests once more with it): then nothing is kept, and every
// read asks the engine.
TEST_F(SessionTest, ReadsAreKeptOnlyWhereTheSwitchAllows)
{
    const bool keeps = db::Session::keepsReads();
    const db::TableRef persons = session->table(QStringLiteral("f0003Y&D"));
    const QString sql = session->resolveSql(
        QStringLiteral("SELECT Nazwisko FROM \"f0003Y&D\" WHERE Dzial = ?"), folder);
    db::QueryDataset q;
    q.setSession(session.get());
    q.setFolder(folder);
    q.setSql(QStringLiteral("SELECT Nazwisko FROM \"f0003Y&D\" WHERE Dzial = :d"));
    q.setParam(QStringLiteral("d"), 1);
    db::Transaction transaction(*session);
    EXPECT_EQ(session->tableVersion(persons).valid(), keeps);
    EXPECT_EQ(session->selectRows(sql, {1}).size(), 2u);
    EXPECT_EQ(session->keptRows(db::Session::readKey(sql, {1})) != nullptr, keeps);
    q.open();
    EXPECT_EQ(q.unchangedSinceOpen(), keeps);
}

// Reads kept in a transaction are told apart by the whole of their text:
// statements alike but for their start, with the same values, each give
// their own rows.
TEST_F(SessionTest, KeptReadsAreToldApartByTheirWholeText)
{
    db::Transaction transaction(*session);
    for (const char* prefix : {"a", "b", "a"}) {
        const QString sql = session->resolveSql(
            QStringLiteral("SELECT '%1' || Nazwisko FROM \"f0003Y&D\" WHERE Dzial = ? ORDER BY "
                           "Nazwisko, Id")
                .arg(QLatin1String(prefix)),
            folder);
        const auto rows = session->selectRows(sql, {2});
        ASSERT_EQ(rows.size(), 3u);
        for (const std::vector<QVariant>& row : rows)
            EXPECT_TRUE(row[0].toString().startsWith(QLatin1String(prefix)))
                << row[0].toString().toStdString();
    }
}

TEST_F(SessionTest, InactiveSessionClosesItsDatasetsAndHoldsNoFile)
{
    auto t = table("f0003Y&D");
    t->open();
    // Queries keep their prepared statements for the next open: one opened
    // and closed, one only prepared.
    auto query = [&](const QString& sql) {
        auto q = std::make_unique<db::QueryDataset>();
        q->setSession(session.get());
        q->setFolder(folder);
        q->setSql(sql);
        return q;
    };
    auto closed = query("SELECT * FROM \"f0003Y&D\" WHERE Dzial = 2");
    closed->open();
    closed->close();
    auto prepared = query("SELECT * FROM \"f0009Y&D\"");
    prepared->prepare();
    session->setActive(false);
    EXPECT_FALSE(t->isActive());
    EXPECT_FALSE(session->isActive());
    // No file of the folder stays open while the session is inactive.
    const QString data = QFileInfo(db::databasePath(folder)).canonicalFilePath();
    auto openHandles = [&] {
        int handles = 0;
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
            handles += fd.symLinkTarget().startsWith(data);
        return handles;
    };
    EXPECT_EQ(openHandles(), 0);
    EXPECT_FALSE(prepared->isPrepared());
    t->open();
    EXPECT_GT(openHandles(), 0);
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(t->recordCount(), 6);
    closed->open();
    EXPECT_EQ(closed->recordCount(), 3);
    prepared->open();
    EXPECT_EQ(prepared->recordCount(), 0);
}

TEST_F(SessionTest, DataSourceSignalsAndDisabledControls)
{
    auto t = table("f0003Y&D");
    db::DataSource source(t.get());
    int layouts = 0, states = 0, scrolls = 0, fields = 0, updates = 0;
    QObject::connect(&source, &db::DataSource::layoutChanged, [&] { ++layouts; });
    QObject::connect(&source, &db::DataSource::stateChanged, [&] { ++states; });
    QObject::connect(&source, &db::DataSource::currentRowChanged, [&](int) { ++scrolls; });
    QObject::connect(
        &source, &db::DataSource::dataChanged, [&](db::Field* f) { fields += f != nullptr; });
    QObject::connect(&source, &db::DataSource::updateData, [&] { ++updates; });
    t->open();
    EXPECT_EQ(states, 1);
    EXPECT_EQ(layouts, 1);
    t->next();
    EXPECT_EQ(scrolls, 2); // opening and the move
    t->edit();
    t->fieldByName("Dzial").setAsInteger(3);
    EXPECT_EQ(fields, 1);
    t->post();
    EXPECT_EQ(updates, 1);

    layouts = states = scrolls = 0;
    t->disableControls();
    t->disableControls();
    for (t->first(); !t->eof(); t->next()) { }
    t->enableControls();
    EXPECT_EQ(scrolls + layouts, 0);
    t->enableControls();
    EXPECT_EQ(layouts, 1);
}

TEST_F(SessionTest, SchemaDescribesTypesWidthsAndIndexes)
{
    const db::TableDef& def = session->describe(session->table("f0003y&d"));
    EXPECT_EQ(def.findColumn("Id")->type, db::FieldType::AutoInc);
    EXPECT_EQ(def.findColumn("Nazwisko")->size, 12);
    EXPECT_EQ(def.findColumn("Ryczalt")->type, db::FieldType::Money);
    EXPECT_EQ(def.findColumn("Archiwum")->type, db::FieldType::Boolean);
    EXPECT_EQ(def.findColumn("DataUrodzenia")->type, db::FieldType::Date);
    const db::IndexDef* byName = def.findIndex("IDXNAZWISKO");
    ASSERT_TRUE(byName);
    EXPECT_TRUE(byName->caseInsensitive);
    EXPECT_TRUE(def.findIndex("idxDataDesc")->descending);
    EXPECT_EQ(def.findIndex("idxDzial")->fields, QStringList({"Dzial", "Nazwisko"}));
    EXPECT_EQ(def.primaryKeyFields(), QStringList({"Id"}));

    // Creating again leaves existing tables and rows alone.
    db::createDatabase(db::FolderKind::Firm, folder, firmCatalogue());
    EXPECT_EQ(session->scalar("select count(*) from 'f0003Y&D'").toInt(), 6);
}

// The disk fills up while a database is created: the engine has rolled the
// transaction back by itself, and the error said is the disk's, not that of
// a rollback with nothing left to roll back.
TEST_F(SessionTest, CreatingADatabaseOnAFullDiskSaysWhatFailed)
{
    const QString created = dir.file(QStringLiteral("F00002"));
    try {
        // Room for the shared-memory file of 32 KiB, not for the tables.
        const test::FileSizeLimit full(36864);
        db::createDatabase(db::FolderKind::Firm, created, firmCatalogue());
        ADD_FAILURE() << "created on a full disk";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.isIoError() || error.isFullDisk()) << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(QStringLiteral("no transaction is active")))
            << error.message().toStdString();
    }
}

TEST_F(SessionTest, UpgradeStepsRunOnceWithTheVersionBump)
{
    EXPECT_EQ(db::dataVersion(*session, folder), 0);
    int runs = 0;
    auto step = [&](db::Session& s) {
        ++runs;
        s.execSql("ALTER TABLE \"firm\".\"f0009Y&D\" ADD COLUMN Uwagi TEXT");
    };
    EXPECT_TRUE(db::runUpgradeStep(*session, folder, 1, step));
    EXPECT_FALSE(db::runUpgradeStep(*session, folder, 1, step));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(db::dataVersion(*session, folder), 1);

    EXPECT_THROW(db::runUpgradeStep(*session, folder, 2,
                     [](db::Session& s) {
                         s.execSql("delete from 'f0003Y&D'");
                         throw db::DatabaseError("przerwano");
                     }),
        DatabaseError);
    EXPECT_EQ(db::dataVersion(*session, folder), 1);
    EXPECT_EQ(session->scalar("select count(*) from 'f0003Y&D'").toInt(), 6);
}

} // namespace
