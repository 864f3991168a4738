/*
 * Checks how an open table dataset reads its current row again after SQL on the same session
 * changed or deleted stored rows, and while an edit is still pending. Each test finds a row by
 * surname, makes the change, calls refreshCurrentRow and compares what the dataset holds with what
 * is stored.
 */
#include "platform/db/transaction.h"
#include "tests/platform/db/dbfixture.h"

using namespace dbtest;

namespace {

using RereadTest = FirmTest;

void setSalary(db::Session& session, const QString& folder, const char* surname, double salary)
{
    session.execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Ryczalt = :r WHERE Nazwisko = :n"),
        {{"r", salary}, {"n", QString::fromUtf8(surname)}}, folder);
}

TEST_F(RereadTest, TheCurrentRowIsReadAgainAndTheOtherRowsStayAsRead)
{
    auto t = table("f0003Y&D", "idxNazwisko");
    t->open();
    ASSERT_TRUE(t->locate("Nazwisko", QString("Nowak")));
    const int position = t->recNo();
    setSalary(*session, folder, "Nowak", 3100);
    setSalary(*session, folder, "Kowalska", 9999);
    // Adamczyk sorts before Nowak under idxNazwisko, so reading all rows again here would move the
    // current row down by one and fail the recNo check below.
    session->execSql(
        QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko, Dzial) VALUES ('Adamczyk', 1)"), {},
        folder);

    int refreshed = 0;
    t->afterRefresh = [&](db::Dataset&) { ++refreshed; };
    t->refreshCurrentRow();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Nowak");
    EXPECT_EQ(t->fieldByName("Ryczalt").asFloat(), 3100.0);
    EXPECT_EQ(t->recNo(), position);
    // The row added elsewhere is not read.
    EXPECT_EQ(t->recordCount(), 6);

    // A full refresh sees them all.
    t->refresh();
    EXPECT_EQ(t->recordCount(), 7);
    ASSERT_TRUE(t->locate("Nazwisko", QString("Kowalska")));
    EXPECT_EQ(t->fieldByName("Ryczalt").asFloat(), 9999.0);
}

TEST_F(RereadTest, ACurrentRowGoneFromStorageRefreshesAllRows)
{
    auto t = table("f0003Y&D", "idxNazwisko");
    t->open();
    ASSERT_TRUE(t->locate("Nazwisko", QString("Nowak")));
    session->execSql(
        QStringLiteral("DELETE FROM \"f0003Y&D\" WHERE Nazwisko = 'Nowak'"), {}, folder);
    // With no stored row left to read, the call falls back to reading them all: 6 rows less the
    // deleted one leaves 5.
    t->refreshCurrentRow();
    EXPECT_EQ(t->recordCount(), 5);
    EXPECT_FALSE(column(*t, "Nazwisko").contains("Nowak"));
}

TEST_F(RereadTest, APendingChangeIsPostedBeforeTheRowIsReadAgain)
{
    auto t = table("f0003Y&D");
    t->open();
    ASSERT_TRUE(t->locate("Nazwisko", QString("Żak")));
    t->edit();
    t->fieldByName("Ryczalt").setAsFloat(1234.5);
    t->refreshCurrentRow();
    EXPECT_FALSE(t->isEditing());
    EXPECT_EQ(t->fieldByName("Ryczalt").asFloat(), 1234.5);
    // Asked of storage directly, since the field alone could show 1234.5 without its having been
    // written.
    EXPECT_EQ(
        session
            ->scalar(QStringLiteral("SELECT Ryczalt FROM \"f0003Y&D\" WHERE Nazwisko = 'Żak'"), {},
                folder)
            .toDouble(),
        1234.5);
}

} // namespace
