#include "tests/fixture/installation.h"

#include "app/alltables.h"
#include "payroll/year/newyearvalues.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/creationguard.h"
#include "standins/admin/demo.h"
#include "standins/admin/installation.h"
#include "standins/admin/maintenance.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>

namespace {

// The step at which the creation step hook ends the process, as a kill would:
// no destructor runs, nothing is cleaned up.
const char* stopAt = nullptr;

void stopAtStep(const char* name)
{
    if (stopAt && std::strcmp(stopAt, name) == 0)
        std::_Exit(7);
}

// Runs `work` in a child process that is stopped at `step`.
#define EXPECT_STOPPED_AT(step, work)                                                              \
    EXPECT_EXIT(                                                                                   \
        {                                                                                          \
            stopAt = step;                                                                         \
            standin::setCreationStepHook(&stopAtStep);                                             \
            work;                                                                                  \
            std::_Exit(0);                                                                         \
        },                                                                                         \
        testing::ExitedWithCode(7), "")

QStringList hiddenEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TEST(InterruptedCreation, TheNextDemoMakesACompleteOne)
{
    const struct {
        const char* step;
        // Whether the stopped run had put the whole demo in place: the next
        // one registers it, and the registry never names a folder without one.
        bool inPlace;
    } steps[] = {{"installation-folders", false}, {"installation-databases", false},
        {"demo-firm", false}, {"demo-user", false}, {"installation-in-place", true}};
    for (const auto& [step, inPlace] : steps) {
        SCOPED_TRACE(step);
        test::TempDir dir;
        test::TempRegistry registry;
        const QString root = dir.file(QStringLiteral("demo"));
        EXPECT_STOPPED_AT(step, standin::createDemoInstallation(root));
        EXPECT_EQ(standin::isInstallation(root), inPlace);
        EXPECT_EQ(QFileInfo::exists(root), inPlace);
        EXPECT_TRUE(standin::registeredRoot().isEmpty());

        ASSERT_EQ(standin::createDemoInstallation(root),
            inPlace ? standin::DemoResult::AlreadyThere : standin::DemoResult::Created);
        EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("demo")})
            << "nothing of the stopped run is left beside it";
        EXPECT_EQ(standin::registeredRoot(), standin::InstallationPaths(root).root());
        standin::AdminStore store(root);
        ASSERT_EQ(store.firms().size(), 1);
        const int firmId = store.firms().first().id;
        const auto users = store.users();
        ASSERT_EQ(users.size(), 1);
        EXPECT_EQ(users.first().identyfikator, QStringLiteral("ADMIN"));
        EXPECT_EQ(
            store.userRights(users.first().id, standin::moduleYD, firmId), standin::Rights::all());
        const auto choice = store.rows(QStringLiteral("SELECT * FROM \"D00012AD\""));
        ASSERT_EQ(choice.size(), 1);
        EXPECT_EQ(choice.first().value(QStringLiteral("LASTROK")).toInt(), LastBuiltInYear);
        for (const standin::DatabaseCheck& check : standin::checkDatabases(store))
            EXPECT_TRUE(check.ok) << qPrintable(check.label)
                                  << qPrintable(check.problems.join(u' '));
        EXPECT_EQ(standin::createDemoInstallation(root), standin::DemoResult::AlreadyThere);
    }
}

TEST(InterruptedCreation, AStoppedFirmIsFinishedOrDropped)
{
    struct Case {
        const char* step;
        // Whether the firm's row was committed before the stop: its folder is
        // then put in place, otherwise the half-made folder goes.
        bool committed;
    };
    const Case cases[] = {{"firm-row", false}, {"firm-folders", false}, {"firm-committed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        test::Installation inst;
        inst.addFirm();
        EXPECT_STOPPED_AT(c.step, {
            standin::AdminStore store(inst.root());
            store.addFirm({.nazwaPelna = QStringLiteral("Przerwana")});
        });

        standin::AdminStore store(inst.root());
        const auto firms = store.firms();
        ASSERT_EQ(firms.size(), c.committed ? 2 : 1);
        const QString data = inst.root() + QStringLiteral("/DATA");
        const QStringList expected = c.committed
            ? QStringList{QStringLiteral("F00001"), QStringLiteral("F00002"), QStringLiteral("YA"),
                QStringLiteral("YD")}
            : QStringList{QStringLiteral("F00001"), QStringLiteral("YA"), QStringLiteral("YD")};
        EXPECT_EQ(hiddenEntries(data), expected);
        EXPECT_TRUE(store.strayFirmFolders().isEmpty());
        for (const standin::DatabaseCheck& check : standin::checkDatabases(store))
            EXPECT_TRUE(check.ok) << qPrintable(check.label)
                                  << qPrintable(check.problems.join(u' '));

        // And the next firm is added as if nothing had happened.
        const int next = store.addFirm({.nazwaPelna = QStringLiteral("Następna")});
        EXPECT_EQ(store.firmById(next)->numer, c.committed ? 3 : 2);
        EXPECT_TRUE(QFileInfo::exists(
            db::databasePath(inst.paths().firmFolder(store.firmById(next)->numer))));
    }
}

TEST(InterruptedCreation, AFolderWithoutAFirmIsListedAndSkipped)
{
    test::Installation inst;
    inst.addFirm();
    // What a stopped run of an earlier version left: a firm folder, no row.
    QDir().mkpath(inst.paths().firmFolder(2));
    auto& store = inst.admin();
    EXPECT_EQ(store.strayFirmFolders(), QStringList{inst.paths().firmRoot(2)});
    const auto checks = standin::checkDatabases(store);
    ASSERT_EQ(checks.size(), 4);
    EXPECT_FALSE(checks.last().ok);
    EXPECT_TRUE(standin::checkReport(checks).contains(
        QStringLiteral("nie należy do żadnej firmy w bazie administratora")));

    // The folder is never taken over: a number of its own is refused, the next
    // free one passes it by.
    EXPECT_THROW(inst.addFirm({.numer = 2}), standin::AdminError);
    EXPECT_EQ(inst.firmNumber(inst.addFirm()), 3);
    EXPECT_TRUE(hiddenEntries(inst.paths().firmFolder(2)).isEmpty());
}

// An archive cut off before its copy is whole keeps the name of one being
// built, never that of a finished archive; the check names it, the firm's
// archiving date stays, and the next archive is made whole beside it.
TEST(InterruptedCreation, AStoppedArchiveIsNeverTakenForAFinishedOne)
{
    test::Installation inst;
    const int firm = inst.addFirm();
    sys::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)));
    EXPECT_STOPPED_AT("archive-copied", standin::archiveFirm(inst.admin(), firm));

    const QString archive = inst.paths().archive() + QStringLiteral("/F00001");
    EXPECT_EQ(
        hiddenEntries(archive).join(u' '), QStringLiteral(".YD_20240315_103005.niekompletna"));
    auto& store = inst.admin();
    EXPECT_FALSE(standin::lastArchiveDate(store, firm).isValid());
    const auto checks = standin::checkDatabases(store);
    EXPECT_EQ(standin::checkOutcome(checks), standin::CheckOutcome::Damaged);
    const QString report = standin::checkReport(checks);
    EXPECT_TRUE(report.contains(QStringLiteral("Niedokończone archiwum: WYKRYTO BŁĘDY")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(
        QDir::toNativeSeparators(archive + QStringLiteral("/.YD_20240315_103005.niekompletna"))))
        << report.toStdString();

    clock.set(QDateTime(QDate(2024, 3, 15), QTime(10, 31)));
    EXPECT_EQ(standin::archiveFirm(store, firm), archive + QStringLiteral("/YD_20240315_103100"));
    EXPECT_EQ(standin::lastArchiveDate(store, firm), QDate(2024, 3, 15));
    EXPECT_EQ(hiddenEntries(archive).join(u' '),
        QStringLiteral(".YD_20240315_103005.niekompletna YD_20240315_103100"));
}

// A link left under the name of a folder being built, by whoever may write
// the folder above it, is no leftover of ours: the run removes it as a link,
// and the folder it points to keeps everything in it. It is never put in
// place of a firm's folder either.
TEST(InterruptedCreation, ALinkUnderTheNameOfAFolderBeingBuiltGoesAsALink)
{
    test::TempDir outside;
    const QString victim = outside.file(QStringLiteral("ofiara"));
    QDir().mkpath(victim + QStringLiteral("/sub"));
    QFile keep(victim + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    const QStringList victimEntries{QStringLiteral("keep.txt"), QStringLiteral("sub")};
    const auto link = [&](const QString& name) {
        ASSERT_TRUE(QFile::link(victim, name)) << name.toStdString();
    };

    {
        SCOPED_TRACE("create-installation");
        test::TempDir dir;
        test::TempRegistry registry;
        link(dir.file(QStringLiteral(".NOWA.niekompletna")));
        standin::createInstallation(dir.file(QStringLiteral("NOWA")), {.writeRegistry = false});
        EXPECT_EQ(hiddenEntries(victim), victimEntries);
        EXPECT_EQ(hiddenEntries(dir.path()), QStringList{QStringLiteral("NOWA")});
        EXPECT_TRUE(standin::isInstallation(dir.file(QStringLiteral("NOWA"))));
    }

    const struct {
        const char* what;
        // Whether the firm's row is there without its folder: a folder being
        // built would then be put in place.
        bool firmWithoutFolder;
    } firms[] = {{"a firm never made", false}, {"a firm without its folder", true}};
    for (const auto& c : firms) {
        SCOPED_TRACE(c.what);
        test::Installation inst;
        if (c.firmWithoutFolder) {
            inst.addFirm({.numer = 7});
            ASSERT_TRUE(QDir(inst.paths().firmRoot(7)).removeRecursively());
        }
        link(inst.paths().data() + QStringLiteral("/.F00007.niekompletna"));
        {
            standin::AdminStore store(inst.root());
            EXPECT_EQ(hiddenEntries(victim), victimEntries);
            EXPECT_FALSE(QFileInfo::exists(inst.paths().firmRoot(7)));
            EXPECT_TRUE(store.strayFirmFolders().isEmpty());
        }
        EXPECT_FALSE(
            hiddenEntries(inst.paths().data()).contains(QStringLiteral(".F00007.niekompletna")));
    }
}
