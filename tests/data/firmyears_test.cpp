#include "app/alltables.h"
#include "data/firmyears.h"
#include "platform/db/session.h"
#include "tests/fixture/rows.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Without the data module open on the folder, the years come from the firm
// database itself; a folder without a database has none at all.
TEST(FirmYears, AreReadFromTheFirmDatabaseAndMissingWithoutOne)
{
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("F00001"));
    QDir().mkpath(folder);
    db::Session session;
    EXPECT_FALSE(ReadFirmYears(session, folder).has_value());
    EXPECT_FALSE(ReadFirmYears(session, QString()).has_value());

    createFolderDatabase(db::FolderKind::Firm, folder, programCatalogue());
    session.attach(folder, db::FolderKind::Firm);
    EXPECT_EQ(ReadFirmYears(session, folder), QList<int>{});
    for (const int year : {2003, 2004})
        test::insertRow(
            session, folder, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), year}});
    const std::optional<QList<int>> years = ReadFirmYears(session, folder);
    ASSERT_TRUE(years.has_value());
    QList<int> sorted = *years;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<int>{2003, 2004}));
}

} // namespace
