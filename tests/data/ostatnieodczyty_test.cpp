#include "app/alltables.h"
#include "data/ostatnieodczyty.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "tests/fixture/rows.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A firm database with two years and a keeper of what was read of them by year.
class OstatnieOdczytyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder);
        createFolderDatabase(db::FolderKind::Firm, folder, programCatalogue());
        session.attach(folder, db::FolderKind::Firm);
        for (const int rok : {2018, 2019})
            test::insertRow(session, folder, QStringLiteral("f0008Y&D"),
                {{QStringLiteral("Rok"), rok}, {QStringLiteral("CzasPracy"), 8}});
    }

    // The working time of the year, through the keeper; counts the reads.
    double czasPracy(int rok)
    {
        return odczyty.odczyt(session, folder, rok, [&] {
            ++odczytane;
            return session
                .scalar(QStringLiteral("SELECT CzasPracy FROM \"f0008Y&D\" WHERE Rok = :r"),
                    {{QStringLiteral("r"), rok}}, folder)
                .toDouble();
        });
    }

    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("F00001"));
    db::Session session;
    OstatnieOdczyty<int, double> odczyty{QStringList{QStringLiteral("f0008Y&D")}, 2};
    int odczytane = 0;
};

// Within a transaction a read is asked of the engine once while the table
// stands; any change of the table's rows, through the session's own
// statements, makes the next ask read again and see the change.
TEST_F(OstatnieOdczytyTest, AReadIsKeptUntilTheTableChanges)
{
    const bool trzyma = db::Session::keepsReads();
    db::Transaction transakcja(session);
    EXPECT_EQ(czasPracy(2019), 8);
    EXPECT_EQ(czasPracy(2019), 8);
    EXPECT_EQ(odczytane, trzyma ? 1 : 2);

    const struct {
        const char* zmiana;
        double czas;
    } zmiany[] = {
        {"UPDATE \"f0008Y&D\" SET CzasPracy = 7 WHERE Rok = 2019", 7},
        // A row of another year changes the table all the same.
        {"INSERT INTO \"f0008Y&D\" (Rok, CzasPracy) VALUES (2020, 6)", 7},
        {"UPDATE \"f0008Y&D\" SET CzasPracy = 5", 5},
        {"DELETE FROM \"f0008Y&D\"", 0},
    };
    for (const auto& z : zmiany) {
        SCOPED_TRACE(z.zmiana);
        const int przed = odczytane;
        session.execSql(QString::fromUtf8(z.zmiana), {}, folder);
        EXPECT_EQ(czasPracy(2019), z.czas);
        EXPECT_EQ(czasPracy(2019), z.czas);
        EXPECT_EQ(odczytane - przed, trzyma ? 1 : 2);
    }
}

// Each key is kept apart, up to the keeper's size, the oldest going first;
// outside a transaction nothing is kept.
TEST_F(OstatnieOdczytyTest, KeysAreKeptApartUpToTheSizeAndOnlyInATransaction)
{
    EXPECT_EQ(czasPracy(2019), 8);
    EXPECT_EQ(czasPracy(2019), 8);
    EXPECT_EQ(odczytane, 2);
    if (!db::Session::keepsReads())
        return;

    db::Transaction transakcja(session);
    odczytane = 0;
    for (const int rok : {2018, 2019, 2018, 2019})
        czasPracy(rok);
    EXPECT_EQ(odczytane, 2);
    // A third year drops 2018, the oldest.
    czasPracy(2017);
    czasPracy(2019);
    EXPECT_EQ(odczytane, 3);
    czasPracy(2018);
    EXPECT_EQ(odczytane, 4);
}

} // namespace
