/*
 * Pins down two rules for relinking documents to employees: how a full name is divided into its
 * leading words and last word, and that a relink which fails part way changes no row.
 */
#include "app/alltables.h"
#include "data/employeerelink.h"
#include "platform/db/session.h"
#include "tests/fixture/rows.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(RepairNames, TheNameSplitsAtItsLastBlank)
{
    struct Case {
        const char* name;
        const char* leading;
        const char* last;
    };
    // Without a blank the whole name is the last word and the leading part is empty. A trailing
    // blank counts as the split point, so "Nowak Jan " has an empty last word.
    const Case cases[] = {
        {"Kowalska Anna Maria", "Kowalska Anna", "Maria"},
        {"Nowak Jan", "Nowak", "Jan"},
        {"Nowak", "", "Nowak"},
        {"", "", ""},
        {"Nowak Jan ", "Nowak Jan", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeadingWords(QString::fromUtf8(c.name)), QString::fromUtf8(c.leading));
        EXPECT_EQ(LastWord(QString::fromUtf8(c.name)), QString::fromUtf8(c.last));
    }
}

TEST(RelinkEmployees, AFailureLeavesEveryRowAsItWas)
{
    // A firm database whose bill table is gone: the contracts, written
    // first, stay as they were too.
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("F00001"));
    QDir().mkpath(folder);
    createFolderDatabase(db::FolderKind::Firm, folder, programCatalogue());
    db::Session session;
    session.attach(folder, db::FolderKind::Firm);
    const qint64 contract = test::insertRow(session, folder, QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), 99},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Kowalska Anna Maria")}});
    session.execSql(QStringLiteral("DROP TABLE \"FRach_YD\""), {}, folder);
    // The pair asks for employee 99 to become 7. Finding 7 in the contract afterwards would mean
    // its update had outlived the failure on the missing table.
    EXPECT_ANY_THROW(RelinkEmployees(session, folder, RepairDocuments::Zlecenia, {{99, 7}}));
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT Pracownik FROM \"FZlec\" WHERE Id = :id"),
                      {{QStringLiteral("id"), contract}}, folder)
                  .toInt(),
        99);
}

} // namespace
