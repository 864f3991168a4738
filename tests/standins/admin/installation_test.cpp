/*
 * Builds throwaway installations and checks what is on disk, in the registry and in the databases
 * after creating, filling, archiving, checking and upgrading them. A typical test makes the
 * fixture, adds firms or users through it, alters the databases by SQL to resemble an older or
 * damaged state, runs the operation and reads the result back by SQL or from its report. Sessions
 * used for such alterations sit in their own blocks, so they are closed before the upgrade opens
 * the same files. Refusals are checked twice: by a fragment of the Polish message and by the state
 * left behind. The network-file-system check and the registry's environment variable are shared by
 * the whole process, so tests that replace them put them back.
 */
#include "tests/fixture/installation.h"

#include "app/alltables.h"
#include "app/upgradesteps.h"
#include "common/firmoptions.h"
#include "data/builtindictionary.h"
#include "data/datatables.h"
#include "data/hrtables.h"
#include "payroll/year/newyear.h"
#include "platform/db/engine.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/networkfs.h"
#include "platform/sys/passwordhash.h"
#include "platform/sys/registry.h"
#include "platform/sys/savefile.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/commandline.h"
#include "standins/admin/installation.h"
#include "standins/admin/maintenance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iterator>
#include <optional>
#include <unistd.h>

using standin::AdminError;
using standin::Rights;

namespace {

// Asks SQLite's own catalogue through a plain connection, so the answer is what the file holds and
// not what the program's table definitions promise. Names are lower-cased, so callers compare with
// lower-case ones.
QStringList tablesIn(const QString& folder)
{
    auto connection = db::engine::openSqlite(db::databasePath(folder));
    auto statement = connection->prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (statement->step())
        names.append(statement->columnText(0).toLower());
    return names;
}

// The tables the program defines for one kind of folder, lower-cased like those of tablesIn
// because QStringList::contains minds the case.
QStringList catalogued(db::FolderKind kind)
{
    QStringList names;
    for (const db::TableDef* table : programCatalogue().tables(kind))
        names.append(table->name().toLower());
    return names;
}

// Hidden entries count too, so a left-over working folder or file would show. The list comes
// sorted by name, which lets callers compare it with a fixed list; subfolders are not entered.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Times the fixture as well as checking it. The times are printed and not asserted, so a slow
// machine cannot fail the test.
TEST(Installation, FixtureBuildsLayoutRegistryAndDatabases)
{
    QElapsedTimer timer;
    timer.start();
    test::Installation inst;
    // Read before the firm and the user are added; the second figure printed below runs from the
    // same start and so includes this one.
    const qint64 emptyMs = timer.elapsed();
    const int firm = inst.addFirm();
    const int user = inst.addUser();
    inst.grantRights(user, firm);
    std::printf("fixture: installation %lld ms, with a firm and a user %lld ms\n",
        static_cast<long long>(emptyMs), static_cast<long long>(timer.elapsed()));

    const standin::InstallationPaths& p = inst.paths();
    for (const QString& folder : {p.adminBin(), p.moduleBin(), p.adminData(), p.dictionary(),
             p.help(), p.temp(), p.netDir(), inst.firmFolder(firm)})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << qPrintable(folder);
    // The dictionary lies directly under DATA, a firm's data under a folder named F and its number
    // in five digits, so firm 1 is F00001.
    EXPECT_TRUE(p.dictionary().endsWith(QStringLiteral("/DATA/YD")));
    EXPECT_TRUE(inst.firmFolder(firm).endsWith(QStringLiteral("/DATA/F00001/YD")));

    sys::Registry registry(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(registry.openKey(QStringLiteral("SOFTWARE\\Quvomax"), false));
    EXPECT_EQ(registry.readString(QStringLiteral("TempDir")), p.temp());
    // Both module keys have to name the same root and network folder; the temporary folder is read
    // from the key above them.
    for (const QString& key :
        {QStringLiteral("SOFTWARE\\Quvomax\\YA"), QStringLiteral("SOFTWARE\\Quvomax\\YD")}) {
        ASSERT_TRUE(registry.openKey(key, false)) << qPrintable(key);
        EXPECT_EQ(registry.readString(QStringLiteral("RootPath")), p.root());
        EXPECT_EQ(registry.readString(QStringLiteral("NetFileDir")), p.netDir());
    }
    EXPECT_EQ(standin::registeredRoot(), p.root());

    for (const auto& [kind, folder] : {std::pair{db::FolderKind::Administration, p.adminData()},
             std::pair{db::FolderKind::Dictionary, p.dictionary()},
             std::pair{db::FolderKind::Firm, inst.firmFolder(firm)}}) {
        // The comparison goes one way: each defined table must be in the file, while further
        // tables there, such as SQLite's own, do not matter.
        const QStringList present = tablesIn(folder);
        const QStringList wanted = catalogued(kind);
        // An empty list would let the loop below pass without checking a single table.
        ASSERT_FALSE(wanted.isEmpty());
        for (const QString& table : wanted)
            EXPECT_TRUE(present.contains(table))
                << qPrintable(table) << " in " << qPrintable(folder);
    }
}

// Adds one firm and follows it through both firm tables, its folder's data version and the number
// given to the next firm.
TEST(Installation, FirmRowFolderModulesAndDataVersion)
{
    test::Installation inst;
    // Polish letters and quotation marks in the texts show that they come back from the database
    // unchanged. No short name and no country are set, so the values read for those two are the
    // defaults.
    standin::FirmData data;
    data.numer = 7;
    data.nazwaPelna = QStringLiteral("Zakład Usługowy „Łączność” Sp. z o.o.");
    // Both numbers have to pass their check digits. For the NIP the weighted sum of the first nine
    // digits is 118, which leaves 8 when divided by 11, the last digit; for the REGON below it is
    // 192, which leaves 5.
    data.nip = QStringLiteral("123-456-32-18");
    data.regon = QStringLiteral("123456785");
    data.ulica = QStringLiteral("Żelazna");
    data.zusOddzial = QStringLiteral("Oddział w Łodzi");
    const int id = inst.addFirm(data);

    auto& admin = inst.admin();
    const auto rows = admin.rows(QStringLiteral("SELECT * FROM \"D00002AD\" WHERE \"ID\" = :id"),
        {{QStringLiteral("id"), id}});
    // Fatal, because first() on the next line needs a row.
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& row = rows.first();
    EXPECT_EQ(row.value(QStringLiteral("Numer")).toInt(), 7);
    EXPECT_EQ(row.value(QStringLiteral("NazwaPelna")).toString(), data.nazwaPelna);
    // An empty short name takes the full one.
    EXPECT_EQ(row.value(QStringLiteral("NazwaSkrocona")).toString(), data.nazwaPelna);
    EXPECT_EQ(row.value(QStringLiteral("Ulica")).toString(), QStringLiteral("Żelazna"));
    EXPECT_EQ(
        row.value(QStringLiteral("ZUSOddzial")).toString(), QStringLiteral("Oddział w Łodzi"));
    EXPECT_EQ(row.value(QStringLiteral("Panstwo")).toString(), QStringLiteral("Polska"));
    // Module 5 enabled: what the firm choice's mask "____1_______________" matches.
    EXPECT_EQ(
        row.value(QStringLiteral("MODULY")).toString(), QStringLiteral("00001000000000000000"));
    // In LIKE each underscore stands for exactly one character, so the stored text has to be
    // exactly 20 long with the 1 in fifth place; a shorter or longer text would hide the firm from
    // the choice.
    EXPECT_EQ(admin.session()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"D00002AD\" WHERE \"MODULY\" LIKE "
                                         "'____1_______________'"))
                  .toInt(),
        1);
    // The data module reads the same firm, by the same ID, from the second firm table.
    EXPECT_EQ(admin.session()
                  .scalar(QStringLiteral("SELECT \"NazwaPelna\" FROM \"Firma\" WHERE \"ID\" = :id"),
                      {{QStringLiteral("id"), id}})
                  .toString(),
        data.nazwaPelna);

    db::Session firmSession;
    firmSession.attach(inst.firmFolder(id), db::FolderKind::Firm);
    EXPECT_EQ(firmSession.scalar(QStringLiteral("SELECT \"Wersja\" FROM \"verinf\"")).toInt(),
        programDataVersion());
    // Pins the number itself. Raising the program's data version fails here on purpose of the
    // literal, and the upgrade test further down repeats 63 and 64, so they change together.
    EXPECT_EQ(programDataVersion(), 64);

    // Numbers follow the highest one.
    EXPECT_EQ(inst.firmNumber(inst.addFirm()), 8);
}

// Follows two users, one with a password and one without, through storage, group membership and
// rights. The steps build on each other: the rights read late in the test depend on the group and
// grants made before them.
TEST(Installation, UsersPasswordsGroupsAndRights)
{
    test::Installation inst;
    const int firm = inst.addFirm();
    // Given in lower case and read back as JAN below. No modules are named, so the single launch
    // position found for him comes from the default.
    const int jan = inst.addUser({.identyfikator = QStringLiteral("jan"),
        .nazwa = QStringLiteral("Jan Kowalski"),
        .haslo = QStringLiteral("tajne")});
    const int ewa = inst.addUser({.identyfikator = QStringLiteral("EWA"),
        .admin = true,
        .modules = {standin::moduleYA, standin::moduleYD}});
    auto& admin = inst.admin();

    const auto janRow = admin.userById(jan);
    ASSERT_TRUE(janRow);
    EXPECT_EQ(janRow->identyfikator, QStringLiteral("JAN"));
    EXPECT_TRUE(janRow->hasPassword);
    // Read directly from the column, to see the stored form itself; checkPassword alone would also
    // pass with a plain text kept there.
    const QString stored
        = admin.session()
              .scalar(QStringLiteral("SELECT \"HASLO\" FROM \"D00013AD\" WHERE \"ID\" = :id"),
                  {{QStringLiteral("id"), jan}})
              .toString();
    EXPECT_TRUE(sys::isPasswordHash(stored)) << qPrintable(stored);
    EXPECT_TRUE(admin.checkPassword(jan, QStringLiteral("tajne")));
    // Unlike the identifier, the password keeps its case.
    EXPECT_FALSE(admin.checkPassword(jan, QStringLiteral("TAJNE")));
    // A user without a password keeps an empty HASLO: the single-user start needs it.
    EXPECT_EQ(admin.session()
                  .scalar(QStringLiteral("SELECT \"HASLO\" FROM \"D00013AD\" WHERE \"ID\" = :id"),
                      {{QStringLiteral("id"), ewa}})
                  .toString(),
        QString());
    EXPECT_TRUE(admin.checkPassword(ewa, QString()));

    // Options strings: launch position 31 for YD, 1 for YA; "T" marks the administrator.
    EXPECT_EQ(janRow->options.positions(), QList<int>{31});
    const auto ewaRow = admin.userById(ewa);
    EXPECT_EQ(ewaRow->options.positions(), (QList<int>{1, 31}));
    EXPECT_TRUE(ewaRow->admin);
    // The string has its full fixed length however few positions are set.
    EXPECT_EQ(ewaRow->options.toString().size(), 255);

    const int group = inst.addGroup();
    inst.addToGroup(jan, group);
    // Read again from the store, since janRow is a copy made before he joined the group.
    EXPECT_EQ(admin.userById(jan)->groups, QList<int>{group});

    // The user's own set and the group's share no position. So the first check shows that the
    // group's rights are not copied into his own row, and the union below shows that all four
    // arrive.
    inst.grantRights(jan, firm, Rights::of({21, 22}));
    inst.grantGroupRights(group, firm, Rights::of({23, 64}));
    EXPECT_EQ(admin.userRights(jan, standin::moduleYD, firm)->positions(), (QList<int>{21, 22}));
    // The union the login builds from the user's own row and his groups' rows.
    const auto unionRows = admin.rows(
        QStringLiteral("SELECT G.\"uprawnienia\" FROM \"D00003AD\" G, \"D00006AD\" R WHERE "
                       "R.\"uzytkid\" = :u AND G.\"modulid\" = 5 AND G.\"firmaid\" = :f AND "
                       "G.\"grupaid\" = R.\"grupaid\""),
        {{QStringLiteral("u"), jan}, {QStringLiteral("f"), firm}});
    ASSERT_EQ(unionRows.size(), 1);
    // The stored text is parsed back into a set, so the check covers the written form of the
    // rights too.
    const Rights fromGroup
        = Rights::fromString(unionRows.first().value(QStringLiteral("uprawnienia")).toString());
    EXPECT_EQ(admin.userRights(jan, standin::moduleYD, firm)->united(fromGroup).positions(),
        (QList<int>{21, 22, 23, 64}));

    // Replacing a row keeps one; removing it closes the firm.
    inst.grantRights(jan, firm, Rights());
    // An empty set and no row are different states: here the row exists and holds nothing, so the
    // optional has a value. Passing nullopt on the next line removes the row, and the optional
    // then comes back empty.
    EXPECT_TRUE(admin.userRights(jan, standin::moduleYD, firm)->isEmpty());
    admin.setUserRights(jan, standin::moduleYD, firm, std::nullopt);
    EXPECT_FALSE(admin.userRights(jan, standin::moduleYD, firm));

    // The data given replace the membership as well as the name and password: groups are left out
    // here, so the user ends up in none.
    admin.updateUser(jan,
        {.identyfikator = QStringLiteral("JAN"),
            .nazwa = QStringLiteral("Jan K."),
            .haslo = QStringLiteral("nowe")},
        true);
    EXPECT_TRUE(admin.checkPassword(jan, QStringLiteral("nowe")));
    EXPECT_TRUE(admin.userById(jan)->groups.isEmpty());
}

// Runs each forbidden addition against one firm and one user, and counts the rows after all of
// them. A refusal that had already written part of its data would show up in the counts or as an
// extra folder.
TEST(Installation, RefusalsChangeNothing)
{
    test::Installation inst;
    auto& admin = inst.admin();
    const int firm = inst.addFirm({.numer = 3});
    inst.addUser({.identyfikator = QStringLiteral("JAN"), .nazwa = QStringLiteral("Jan Kowalski")});
    // Takes the table name into the SQL text, because names cannot be bound as parameters.
    const auto count = [&](const char* table) {
        return admin.session()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
            .toInt();
    };

    // One refused action: a label for failure messages, the call, and a fragment that its error
    // message has to contain.
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* message;
    };
    // Each case breaks one rule only, with a firm number of its own, so that no other refusal
    // comes first. The nameless firm goes straight to the store, since the fixture's addFirm
    // succeeds without a name being given, as with firm 3 above. The long name has 121 characters
    // against a limit of 120.
    const Case cases[] = {
        {"duplicate firm number", [&] { inst.addFirm({.numer = 3}); },
            "Firma o numerze 3 już istnieje"},
        {"firm without a name", [&] { admin.addFirm({.numer = 4}); }, "pełną nazwę"},
        {"name too long", [&] { inst.addFirm({.numer = 5, .nazwaPelna = QString(121, u'x')}); },
            "najwyżej 120 znaków"},
        {"bad NIP", [&] { inst.addFirm({.numer = 6, .nip = QStringLiteral("123-456-32-19")}); },
            "Niepoprawny NIP"},
        {"duplicate identifier, other case",
            [&] { inst.addUser({.identyfikator = QStringLiteral("jan")}); },
            "identyfikatorze „JAN” już"},
        {"duplicate name",
            [&] {
                // A new identifier with a name already in use, so that the name alone is what
                // collides.
                inst.addUser({.identyfikator = QStringLiteral("JK"),
                    .nazwa = QStringLiteral("Jan Kowalski")});
            },
            "nazwie „Jan Kowalski” już"},
        {"identifier too long",
            [&] { inst.addUser({.identyfikator = QStringLiteral("DZIEWIECIU")}); },
            "najwyżej 8 znaków"},
        {"unknown group", [&] { inst.addUser({.groups = {99}}); }, "grupy o identyfikatorze 99"},
        {"rights in an unknown firm", [&] { inst.grantRights(1, 42); },
            "firmy o identyfikatorze 42"},
    };
    // A case that raises no error is recorded and the loop goes on, so one run shows the outcome
    // of the remaining cases too.
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AdminError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message)))
                << c.what << ": " << qPrintable(error.message());
        }
    }
    // A firm is kept in two tables; both have to hold just the first one.
    EXPECT_EQ(count("D00002AD"), 1);
    EXPECT_EQ(count("Firma"), 1);
    EXPECT_EQ(count("D00013AD"), 1);
    EXPECT_EQ(count("D00008AD"), 0);
    // No folder of firms 4, 5 or 6 may remain, so a refusal must not leave behind a folder made
    // for the firm.
    EXPECT_EQ(entries(inst.root() + QStringLiteral("/DATA")),
        (QStringList{QStringLiteral("F00003"), QStringLiteral("YA"), QStringLiteral("YD")}));

    // A folder left by a firm removed outside the program is not taken over.
    QDir().mkpath(inst.paths().firmFolder(9));
    // The number 9 is free in the database, so the refusal comes from the folder alone. The folder
    // stays, and stays empty.
    EXPECT_THROW(inst.addFirm({.numer = 9}), AdminError);
    EXPECT_EQ(count("D00002AD"), 1);
    EXPECT_TRUE(entries(inst.paths().firmFolder(9)).isEmpty());
    (void)firm;
}

// Tries to create an installation over an existing one, in a folder with a file in it, below a
// plain file, and with a registry that cannot be written, and checks each time that the disk is
// left as it was.
TEST(Installation, CreateRefusesExistingNonEmptyAndUnwritableFolders)
{
    test::TempDir dir;
    test::TempRegistry registry;
    const QString root = dir.file(QStringLiteral("inst"));
    // Made without registry entries, so the registered root starts empty and any root found later
    // would have been written by a refused creation.
    standin::createInstallation(root, {.writeRegistry = false});
    EXPECT_TRUE(standin::isInstallation(root));
    EXPECT_TRUE(standin::registeredRoot().isEmpty());
    const QStringList before = entries(root);

    // Calls with the default options, which do write the registry; that is what gives the later
    // check of an empty registered root its meaning.
    const auto refused = [](const QString& folder, const char* part) {
        try {
            standin::createInstallation(folder);
            ADD_FAILURE() << qPrintable(folder) << ": no error";
        } catch (const AdminError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(part)))
                << qPrintable(error.message());
        }
    };
    refused(root, "istnieje już instalacja");
    // Compares the top level of the existing installation with the list taken before the attempt.
    EXPECT_EQ(entries(root), before);

    const QString busy = dir.file(QStringLiteral("zajety"));
    QDir().mkpath(busy);
    QFile note(busy + QStringLiteral("/notatka.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    refused(busy, "nie jest pusty");
    EXPECT_EQ(entries(busy), QStringList{QStringLiteral("notatka.txt")});

    // Below a file no folder can be made, whoever runs the test.
    refused(busy + QStringLiteral("/notatka.txt/inst"), "Brak prawa zapisu");
    EXPECT_EQ(entries(busy), QStringList{QStringLiteral("notatka.txt")});
    EXPECT_TRUE(standin::registeredRoot().isEmpty());

    // The registry is written last; when that fails the folders and databases go again.
    const QString late = dir.file(QStringLiteral("pozniej"));
    // Kept so that the temporary registry can be put back after the failure forced here.
    const QByteArray previous = qgetenv("QUVO_REGISTRY_DIR");
    // The registry's folder is placed below a plain file, where no folder can be made, so creation
    // gets as far as the registry and fails there.
    qputenv("QUVO_REGISTRY_DIR", QFile::encodeName(busy + QStringLiteral("/notatka.txt/rejestr")));
    refused(late, "Nie udało się zapisać wpisów rejestru");
    // Restored at once, before anything else in this process uses the registry.
    qputenv("QUVO_REGISTRY_DIR", previous);
    EXPECT_FALSE(QFileInfo::exists(late));
}

// The registry names an installation only once it is in place: when the
// rename fails, it still names the installation it named before.
TEST(Installation, TheRegistryNamesAnInstallationOnlyOnceItIsInPlace)
{
    test::TempDir dir;
    test::TempRegistry registry;
    const QString first = dir.file(QStringLiteral("pierwsza"));
    standin::createInstallation(first);
    ASSERT_EQ(standin::registeredRoot(), standin::InstallationPaths(first).root());

    const QString second = dir.file(QStringLiteral("druga"));
    {
        // The block ends the build's life before the checks below, so what its destructor leaves
        // on the disk is part of what they see.
        standin::InstallationBuild build(second);
        // Something takes the name while the installation is being built.
        QFile taken(second);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        // The name is held by a plain file by now, so putting the finished folder in place has to
        // fail.
        EXPECT_THROW(build.complete(), AdminError);
    }
    EXPECT_EQ(standin::registeredRoot(), standin::InstallationPaths(first).root());
    EXPECT_TRUE(QFileInfo(second).isFile());
    // Hidden entries are listed as well, so an abandoned working folder would appear as a third
    // name. The file that took the name stays, as it is not the build's to remove.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{QStringLiteral("druga"), QStringLiteral("pierwsza")}));
}

// Archives one firm at fixed times and checks the copy, its folder's name and the recorded date.
TEST(Installation, ArchiveCopiesTheFirmAndSetsTheDate)
{
    test::Installation inst;
    const int firm = inst.addFirm({.nazwaPelna = QStringLiteral("Archiwalna")});
    // A file beside the database, to show that the archive takes the firm's folder and not the
    // database alone.
    QFile ini(inst.firmFolder(firm) + QStringLiteral("/firm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Opcje]\nWersja=1\n");
    ini.close();
    // Before the first archiving there is no date, which reads as an invalid QDate.
    EXPECT_FALSE(standin::lastArchiveDate(inst.admin(), firm).isValid());

    // Stops the program's clock, because the copy's folder is named after the time to the second:
    // 15 March 2024, 10:30:05 gives 20240315_103005.
    sys::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)));
    const QString copy = standin::archiveFirm(inst.admin(), firm);
    EXPECT_EQ(copy, inst.paths().archive() + QStringLiteral("/F00001/YD_20240315_103005"));
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("/firm.ini")));
    EXPECT_TRUE(tablesIn(copy).contains(QStringLiteral("verinf")));
    EXPECT_EQ(standin::lastArchiveDate(inst.admin(), firm), QDate(2024, 3, 15));
    // The date is stored as ISO text with the year first; reading the column directly pins that
    // form.
    EXPECT_EQ(
        inst.admin()
            .session()
            .scalar(QStringLiteral("SELECT \"ARCHDATE\" FROM \"D00001AD\" WHERE \"MODULID\" = 5 "
                                   "AND \"NUMER\" = 1"))
            .toString(),
        QStringLiteral("2024-03-15"));

    // A second archiving the same second would overwrite the first copy: refused.
    EXPECT_THROW(standin::archiveFirm(inst.admin(), firm), AdminError);
    // Another second gives another folder name, so this archiving is accepted.
    clock.set(QDateTime(QDate(2024, 4, 1), QTime(8, 0)));
    standin::archiveFirm(inst.admin(), firm);
    EXPECT_EQ(standin::lastArchiveDate(inst.admin(), firm), QDate(2024, 4, 1));
    // Two archivings leave one row for the firm: the date is replaced and not added as a further
    // row. Rows numbered 0 are left out of the count.
    EXPECT_EQ(inst.admin()
                  .session()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"D00001AD\" WHERE \"NUMER\" <> 0"))
                  .toInt(),
        1);
}

// Through a share the archive opens the firm's database as a session does:
// while another computer holds it in WAL it is refused in Polish and nothing
// is archived.
TEST(Installation, AnArchiveThroughAShareWaitsForTheComputerThatHoldsTheFirm)
{
    test::Installation inst;
    const int firm = inst.addFirm();
    // Stands for the other computer and has to stay open until the archiving has been refused.
    db::Session holder(QStringLiteral("YD"));
    holder.attach(inst.firmFolder(firm), db::FolderKind::Firm);
    // Set after the holder has attached, so the holder opened its database as a local one and only
    // the archiving meets a share.
    sys::setNetworkFilesystemCheck([](const QString&) { return true; });
    try {
        standin::archiveFirm(inst.admin(), firm);
        ADD_FAILURE() << "archived over a database another computer holds in WAL";
    } catch (const AdminError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Baza danych leży na dysku sieciowym")))
            << error.message().toStdString();
    }
    // The replaced check serves the whole process; left in place, it would make the tests that
    // follow see every folder as a share.
    sys::setNetworkFilesystemCheck({});
    // Neither a date nor a folder remains, so a refused archiving cannot be taken for a finished
    // one.
    EXPECT_FALSE(standin::lastArchiveDate(inst.admin(), firm).isValid());
    EXPECT_FALSE(QFileInfo::exists(inst.paths().archive() + QStringLiteral("/F00001")));
}

// Through a share, an administration database another computer holds in WAL
// is not checked, as a firm's would not be: the check says so apart from
// damage and ends with the busy code.
TEST(Installation, TheCheckWaitsForTheComputerThatHoldsTheAdministrationDatabase)
{
    test::Installation inst;
    // Opened while the folder still counts as local and kept open during the command, as in the
    // archive test.
    db::Session holder(QStringLiteral("YA2"));
    holder.attach(inst.paths().adminData(), db::FolderKind::Administration);
    sys::setNetworkFilesystemCheck([](const QString&) { return true; });
    QString none;
    QString out;
    QString err;
    QTextStream in(&none);
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // Runs the command inside the test with strings in place of the console, so the exit code and
    // both outputs can be examined. The input is empty: the command must need no answer.
    const int exitCode = standin::runCommandLine(
        {QStringLiteral("check"), QStringLiteral("--root"), inst.root()}, in, outStream, errStream);
    sys::setNetworkFilesystemCheck({});
    EXPECT_EQ(exitCode, standin::exitBusy) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Baza administratora: NIE SPRAWDZONO")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Baza danych leży na dysku sieciowym")))
        << out.toStdString();
    // A database that was not checked must not be reported as damaged.
    EXPECT_FALSE(out.contains(QStringLiteral("WYKRYTO BŁĘDY"))) << out.toStdString();
}

// Checks a sound installation, takes one firm's database back by a version and upgrades it, then
// removes the other's file. Results are read by position: administration, dictionary, then firms
// in the order they were added.
TEST(Installation, CheckAndUpgradeEveryDatabase)
{
    test::Installation inst;
    const int first = inst.addFirm();
    const int second = inst.addFirm();
    auto& admin = inst.admin();

    const auto checks = standin::checkDatabases(admin);
    // The administration database, the dictionary and two firms.
    ASSERT_EQ(checks.size(), 4);
    for (const auto& check : checks)
        EXPECT_TRUE(check.ok) << qPrintable(check.label) << qPrintable(check.problems.join(u' '));
    EXPECT_TRUE(standin::checkReport(checks).contains(QStringLiteral("Nie wykryto błędów")));

    // An older firm database missing a table: the upgrade adds the table and the version.
    {
        // A direct connection, closed with the block, so that the altered file is free when the
        // upgrade opens it. Version 63 is one below the program's 64.
        auto connection = db::engine::openSqlite(db::databasePath(inst.firmFolder(first)));
        connection->exec(QStringLiteral("UPDATE \"verinf\" SET \"Wersja\" = 63"));
        connection->exec(QStringLiteral("DROP TABLE \"FSwiad\""));
    }
    EXPECT_EQ(standin::firmDataVersion(admin, first), 63);
    const auto results = standin::upgradeDatabases(admin);
    EXPECT_EQ(standin::firmDataVersion(admin, first), 64);
    EXPECT_TRUE(tablesIn(inst.firmFolder(first)).contains(QStringLiteral("fswiad")));
    // The administration and dictionary databases, the two firms', the document templates.
    ASSERT_EQ(results.size(), 5);
    EXPECT_EQ(results.last().label, QStringLiteral("Szablony dokumentów"));
    // Place 2 is the first firm, after the administration database and the dictionary.
    EXPECT_EQ(results.at(2).before, 63);
    EXPECT_EQ(results.at(2).after, 64);
    EXPECT_TRUE(standin::upgradeReport(results).contains(QStringLiteral("wersja danych 63 → 64")));

    // A firm whose database vanished is reported, never silently recreated.
    QFile::remove(db::databasePath(inst.firmFolder(second)));
    const auto after = standin::checkDatabases(admin);
    EXPECT_FALSE(after.at(3).ok);
    EXPECT_TRUE(standin::checkReport(after).contains(QStringLiteral("WYKRYTO BŁĘDY")));
    EXPECT_FALSE(QFile::exists(db::databasePath(inst.firmFolder(second))));
}

// A firm database made when the employee's own tax-office account held 21
// characters: the upgrade widens it once, keeps the employee's row, and a
// 26-digit account with its spaces is then posted whole.
TEST(Installation, TheUpgradeWidensTheEmployeesTaxOfficeAccount)
{
    test::Installation inst;
    const QString folder = inst.firmFolder(inst.addFirm());
    {
        const auto connection = db::engine::openSqlite(db::databasePath(folder));
        connection->exec(QStringLiteral("DROP TABLE \"f0003Y&D\""));
        // The table is made from today's definition with this one column narrowed. The statement
        // is a copy, since replace alters it in place. If the column's definition is ever worded
        // differently, nothing is replaced and the check of the old width fails.
        for (QString statement :
            programCatalogue().find(QStringLiteral("f0003Y&D"))->createStatements())
            connection->exec(statement.replace(QStringLiteral("\"USKonto\" VARCHAR(32)"),
                QStringLiteral("\"USKonto\" VARCHAR(21)")));
        connection->exec(QStringLiteral(
            "INSERT INTO \"f0003Y&D\" (Numer, Firma, Dzial, Nazwisko, USKonto, KOD_US) VALUES "
            "(7, 1, 1, 'Próbny', '12345678901234567890', '1001')"));
    }
    // 26 digits and 6 spaces make 32 characters, exactly the new width.
    const QString account = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    // Goes through the table dataset, as an edit on the card would, because the width is applied
    // there: SQLite itself does not enforce the length of a VARCHAR. The table holds one row, so
    // the row open() stands on is the one to edit.
    const auto post = [&](db::Session& session) {
        db::TableDataset persons;
        persons.setSession(&session);
        persons.setFolder(folder);
        persons.setTableName(QStringLiteral("f0003Y&D"));
        persons.open();
        persons.edit();
        persons.fieldByName(QStringLiteral("USKonto")).setAsString(account);
        persons.post();
        return session.scalar(QStringLiteral("SELECT USKonto FROM \"f0003Y&D\""), {}, folder)
            .toString();
    };
    {
        db::Session old;
        old.attach(folder, db::FolderKind::Firm);
        // The first 21 characters are "12 3456 7890 1234 567", spaces included.
        EXPECT_EQ(post(old), account.left(21)) << "the old width cuts";
        // Puts the original number back, so that the row compared after the upgrade is the one
        // first inserted.
        old.execSql(
            QStringLiteral("UPDATE \"f0003Y&D\" SET USKonto = '12345678901234567890'"), {}, folder);
    }
    // The step announces itself by this text before it has run, and the list is empty afterwards.
    EXPECT_EQ(PendingUpgradeSteps(UpgradeTarget::Firm, folder),
        QStringList{QStringLiteral(
            "rachunek urzędu skarbowego na karcie pracownika mieści tylko dawne 20 cyfr")});
    standin::upgradeDatabases(inst.admin());
    EXPECT_EQ(PendingUpgradeSteps(UpgradeTarget::Firm, folder), QStringList());
    db::Session session;
    session.attach(folder, db::FolderKind::Firm);
    EXPECT_GE(db::dataVersion(session, folder), EmployeeTaxAccountDataVersion);
    // Joins the key and the fields into one text, so a single comparison shows that the row kept
    // its Id 1 as well as its values.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT Id || '/' || Numer || '/' || Nazwisko || '/' || "
                                         "USKonto || '/' || KOD_US FROM \"f0003Y&D\""),
                      {}, folder)
                  .toString(),
        QStringLiteral("1/7/Próbny/12345678901234567890/1001"));
    // The same edit that was cut to 21 characters before the upgrade now comes back whole.
    EXPECT_EQ(post(session), account);
    EXPECT_FALSE(UpgradeEmployeeTaxAccount(session, folder)) << "the step runs once";
}

// A full disk or a failed read or write is not damage: its lines say what
// happened to which file, and the check ends with an outcome of its own, below
// damage and above a database another program held.
TEST(Installation, AFailedDiskIsReportedApartFromDamage)
{
    // No installation is built here: the results are filled in by hand and passed to the report
    // and to the outcome.
    const QString folder = QStringLiteral("/dane/DATA/F00001/YD");
    // Filled by position. The first flag says the database is in order and the third, set in the
    // next value, marks a full disk, so a field added in between would shift the meaning of these
    // lists.
    const standin::DatabaseCheck sound{
        QStringLiteral("Słowniki"), QStringLiteral("/dane/DATA/YD"), true, false, false, false, {}};
    const standin::DatabaseCheck full{QStringLiteral("Firma 1 – A"), folder, false, false, true,
        false, {QStringLiteral("database or disk is full")}};
    standin::DatabaseCheck io = full;
    io.diskFull = false;
    io.ioError = true;
    standin::DatabaseCheck busy = sound;
    busy.ok = false;
    busy.busy = true;
    standin::DatabaseCheck damaged = sound;
    damaged.ok = false;
    damaged.problems = {QStringLiteral("row 3 missing from index")};

    // The report shows the path with the platform's separators, so the expected text is converted
    // the same way.
    const QString file = QDir::toNativeSeparators(db::databasePath(folder));
    const QString fullReport = standin::checkReport({sound, full});
    EXPECT_TRUE(fullReport.contains(
        QStringLiteral("Firma 1 – A: NIE SPRAWDZONO – brak miejsca na dysku przy pliku „%1”")
            .arg(file)))
        << fullReport.toStdString();
    const QString ioReport = standin::checkReport({io});
    EXPECT_TRUE(ioReport.contains(QStringLiteral("błąd odczytu lub zapisu pliku „%1”").arg(file)))
        << ioReport.toStdString();
    for (const QString& report : {fullReport, ioReport}) {
        EXPECT_FALSE(report.contains(QStringLiteral("WYKRYTO BŁĘDY"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("niesprawdzonych z powodu dysku: 1")))
            << report.toStdString();
        // Errors were looked for only where a database was checked.
        EXPECT_FALSE(report.contains(QStringLiteral("Nie wykryto błędów"))) << report.toStdString();
    }
    // One database was checked and found sound, so the closing line speaks of the checked ones;
    // the other report has none that was checked and says that instead.
    EXPECT_TRUE(fullReport.endsWith(QStringLiteral("W sprawdzonych bazach nie wykryto błędów.")))
        << fullReport.toStdString();
    EXPECT_TRUE(ioReport.endsWith(QStringLiteral("Żadnej bazy danych nie sprawdzono.")))
        << ioReport.toStdString();

    using standin::CheckOutcome;
    // The worst result decides, whatever its place in the list: damage before a disk failure, a
    // disk failure before a busy database, and that before a sound one. In the third case damage
    // stands between the other two and still wins.
    const struct {
        QList<standin::DatabaseCheck> checks;
        CheckOutcome outcome;
    } cases[] = {
        {{sound}, CheckOutcome::Sound},
        {{sound, full}, CheckOutcome::Storage},
        {{busy, io}, CheckOutcome::Storage},
        {{full, damaged, busy}, CheckOutcome::Damaged},
        {{busy, sound}, CheckOutcome::Busy},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::checkOutcome(c.checks), c.outcome) << c.checks.size();
}

// Another system account may not read an installation whose files are their
// owner's alone: it is told that the installation is there and cannot be read,
// not that there is none. The superuser reads everything, so it cannot show it.
TEST(Installation, AnInstallationThisAccountCannotReadIsSaidToBeThere)
{
    // File permissions do not hold the superuser back, so for it the store would open and the test
    // would fail for the wrong reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    test::Installation inst;
    const QString data = inst.paths().data();
    // Takes away every permission on the data folder. The fixture opened its own store earlier, so
    // a new one is opened below to meet the closed folder.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::Permissions()));
    try {
        standin::AdminStore store(inst.root());
        ADD_FAILURE() << "an unreadable installation was opened";
    } catch (const standin::AdminError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("jest niedostępna dla tego konta")))
            << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(QStringLiteral("nie ma instalacji")));
    }
    // Given back so that the folder's contents can be reached and removed when the fixture cleans
    // up.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Years made by the year wizard before it pointed them at the constants: the
// upgrade moves a year without a working day of its own onto the constants,
// once, and leaves a year that has its own days.
TEST(Installation, TheUpgradeGivesAYearWithoutDaysOfItsOwnTheConstantsDays)
{
    test::Installation inst;
    const QString folder = inst.firmFolder(inst.addFirm());
    {
        // Three years without the flag: 2018 holds 0 and 2019 NULL, neither with working days,
        // while 2017 has 22 days in March and must keep its 0.
        db::Session old;
        old.attach(folder, db::FolderKind::Firm);
        old.execSql(QStringLiteral("INSERT INTO \"f0008Y&D\" (Rok, CzyLokalne, CzasPracy) VALUES "
                                   "(2018, 0, 8), (2019, NULL, 8)"),
            {}, folder);
        old.execSql(QStringLiteral("INSERT INTO \"f0008Y&D\" (Rok, CzyLokalne, CzasPracy, "
                                   "RoboDniMarzec) VALUES (2017, 0, 8, 22)"),
            {}, folder);
    }
    standin::upgradeDatabases(inst.admin());
    db::Session session;
    session.attach(folder, db::FolderKind::Firm);
    // Lists each year with its flag in one text, ordered by the inner query. COALESCE is needed
    // because joining a NULL gives NULL, and GROUP_CONCAT would then drop that year.
    const auto local = [&] {
        return session
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(Rok || ':' || COALESCE(CzyLokalne, 0)) "
                                   "FROM (SELECT * FROM \"f0008Y&D\" ORDER BY Rok)"),
                {}, folder)
            .toString();
    };
    EXPECT_EQ(local(), QStringLiteral("2017:0,2018:1,2019:1"));
    // Sets 2018 back to the state the upgrade had changed. The step leaves it so, which shows that
    // it goes by having run already and not by the state of the rows.
    session.execSql(
        QStringLiteral("UPDATE \"f0008Y&D\" SET CzyLokalne = 0 WHERE Rok = 2018"), {}, folder);
    EXPECT_FALSE(UpgradeYearsWithoutWorkingDays(session, folder)) << "the step runs once";
    EXPECT_EQ(local(), QStringLiteral("2017:0,2018:0,2019:1"));
}

namespace {

// The dictionary of an installation, read by SQL.
class Dictionary {
public:
    // Attaches the dictionary for the life of the object, and each query below names the same
    // folder. While the object lives the database stays open, so tests that upgrade afterwards
    // keep it in a block.
    explicit Dictionary(test::Installation& inst)
        : folder_(inst.paths().dictionary())
    {
        session_.attach(folder_);
    }
    QVariant scalar(const QString& sql, const QVariantMap& params = {})
    {
        return session_.scalar(sql, params, folder_);
    }
    void exec(const QString& sql) { session_.execSql(sql, {}, folder_); }
    // The default condition is true for each row, so without one the whole table is counted. The
    // condition is put into the text as SQL, unbound.
    int count(const char* table, const QString& where = QStringLiteral("1 = 1"))
    {
        return scalar(
            QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(QLatin1String(table), where))
            .toInt();
    }
    // One column of the absence reason with this code, as text. NULL comes back as an empty
    // string, so an expected "" means that the reason has no code.
    QString reason(int code, const char* column)
    {
        return scalar(QStringLiteral("SELECT \"%1\" FROM \"d0009Y&D\" WHERE Typ_Nieobecnosci = "
                                     ":code")
                          .arg(QLatin1String(column)),
            {{QStringLiteral("code"), code}})
            .toString();
    }

private:
    QString folder_;
    db::Session session_{QStringLiteral("dictionary")};
};

} // namespace

// A new installation can take absences, employees and work certificates at
// once: the built-in reasons with their report codes and certificate points,
// the points and the full-time norm are there without any demo.
TEST(Installation, ANewDictionaryHoldsTheBuiltInRows)
{
    test::Installation inst;
    Dictionary dictionary(inst);
    // The same 30 twice: the second count adds conditions, so together they say that each row
    // there is read-only, visible and of its own type.
    EXPECT_EQ(dictionary.count("d0009Y&D"), 30);
    EXPECT_EQ(dictionary.count("d0009Y&D",
                  QStringLiteral("ReadOnly = 1 AND Type = Typ_Nieobecnosci AND Visible = 1")),
        30);
    // Every code with a rule of its own in the absence records is there.
    for (const int code : {1, 2, 3, 12, 13, 14, 16, 21, 22})
        EXPECT_EQ(
            dictionary.count("d0009Y&D", QStringLiteral("Typ_Nieobecnosci = %1").arg(code)), 1)
            << code;
    // Pairs of reason and report code; an empty text stands for a reason that is to have none.
    const std::pair<int, const char*> codes[] = {{1, "331"}, {2, "331"}, {12, "331"}, {13, "313"},
        {14, "313"}, {15, "312"}, {6, "311"}, {4, "111"}, {5, "121"}, {17, "121"}, {10, "151"},
        {37, "311"}, {3, ""}, {21, ""}, {36, ""}};
    for (const auto& [code, rsa] : codes)
        EXPECT_EQ(dictionary.reason(code, "KodRSA"), QLatin1String(rsa)) << code;
    EXPECT_EQ(dictionary.count("DSwiadNb"), 8);
    // The reason names its certificate point by the point's Id, which is text such as 5.2 and not
    // a number.
    EXPECT_EQ(dictionary.reason(4, "DSwiadNb_ID"), QStringLiteral("5.2"));
    EXPECT_EQ(dictionary.reason(5, "DSwiadNb_ID"), QStringLiteral("5.5"));
    EXPECT_EQ(dictionary.count("d0018Y&D"), 1);
    EXPECT_EQ(dictionary.count("d0018Y&D",
                  QStringLiteral("NAZWAETATU = 'Cały etat' AND LICZNIK = 1 AND MIANOWNIK = 1 AND "
                                 "WARTOSC = 1")),
        1);
}

// An installation made before the built-in rows came with it: the upgrade adds
// what is missing by its key, once, names it (the certificate points by their
// Id, also when the dictionary's step of the points is still to run), and
// keeps what the user made or changed.
TEST(Installation, TheUpgradeAddsTheMissingBuiltInRowsAndKeepsTheUsers)
{
    // Its data-version steps ran long ago, or are still to run.
    for (const int version : {TaxAccountsDataVersion, 0}) {
        SCOPED_TRACE(version);
        // Made anew for each version, since the upgrade of one pass would leave nothing to add in
        // the next.
        test::Installation inst;
        {
            Dictionary old(inst);
            // Leaves one of the 30 reasons, so the report has to name 29 as added.
            old.exec(QStringLiteral("DELETE FROM \"d0009Y&D\" WHERE Typ_Nieobecnosci <> 1"));
            // Changes the one reason left, which the upgrade must then recognise by its key and
            // leave alone.
            old.exec(QStringLiteral("UPDATE \"d0009Y&D\" SET NazwaEdycyjna = 'Chorobowe', "
                                    "KodRSA = NULL, Visible = 0"));
            old.exec(
                QStringLiteral("INSERT INTO \"d0009Y&D\" (Typ_Nieobecnosci, NazwaEdycyjna, "
                               "Type, ReadOnly, KodRSA) VALUES (1001, 'Szkolenie', 3, 0, '999')"));
            // Removes all eight points; the report below lists eight Ids, from 0 to 5.13.
            old.exec(QStringLiteral("DELETE FROM \"DSwiadNb\""));
            old.exec(QStringLiteral("UPDATE DataVersion SET Version = %1").arg(version));
            // The only norm becomes a half-time one, so the full-time norm is absent and has to be
            // added beside it.
            old.exec(QStringLiteral("UPDATE \"d0018Y&D\" SET NAZWAETATU = '1/2', LICZNIK = 1, "
                                    "MIANOWNIK = 2, WARTOSC = 0.5"));
        }
        const QString report = standin::upgradeReport(standin::upgradeDatabases(inst.admin()));
        EXPECT_TRUE(report.contains(QStringLiteral(
            "Słowniki: struktura sprawdzona i uzupełniona; dodano brakujące pozycje słowników – "
            "wbudowanych przyczyn nieobecności: 29, punktów świadectwa pracy: 0, 5.2, 5.3, 5.4, "
            "5.5, 5.10, 5.11, 5.13, wymiar czasu pracy „Cały etat” (1/1)")))
            << qPrintable(report);

        Dictionary dictionary(inst);
        // 29 added, the changed one and the user's own 1001 make 31.
        EXPECT_EQ(dictionary.count("d0009Y&D"), 31);
        EXPECT_EQ(dictionary.count("DSwiadNb"), 8);
        EXPECT_EQ(dictionary.reason(13, "KodRSA"), QStringLiteral("313"));
        EXPECT_EQ(dictionary.reason(4, "DSwiadNb_ID"), QStringLiteral("5.2"));
        // The reason the user changed and the one he made stay as he left them.
        EXPECT_EQ(dictionary.reason(1, "NazwaEdycyjna"), QStringLiteral("Chorobowe"));
        EXPECT_EQ(dictionary.reason(1, "KodRSA"), QString());
        EXPECT_EQ(dictionary.reason(1, "Visible"), QStringLiteral("0"));
        EXPECT_EQ(dictionary.reason(1001, "KodRSA"), QStringLiteral("999"));
        EXPECT_EQ(dictionary.count("d0018Y&D", QStringLiteral("WARTOSC = 0.5")), 1);
        EXPECT_EQ(dictionary.count("d0018Y&D", QStringLiteral("NAZWAETATU = 'Cały etat'")), 1);

        // Called directly on the dictionary just completed, to see that it finds nothing to add.
        EXPECT_FALSE(SeedBuiltInDictionary(inst.paths().dictionary()).any())
            << "nothing is missing any more";
        // A second upgrade must not speak of added rows either.
        EXPECT_FALSE(standin::upgradeReport(standin::upgradeDatabases(inst.admin()))
                         .contains(QStringLiteral("dodano")));
    }
}

// Built-in reasons as earlier programs wrote them, the demo's among them: the
// built-in name and no code. The upgrade gives each the code a new
// installation has, once; a reason whose name or code its user changed keeps
// them, and so does a kind without a code of its own.
TEST(Installation, TheUpgradeGivesTheReasonsLeftAsShippedTheirCodes)
{
    test::Installation inst;
    {
        Dictionary old(inst);
        // Clears each code first; the statements after it then set up the exceptions, so their
        // order matters.
        old.exec(QStringLiteral("UPDATE \"d0009Y&D\" SET KodRSA = NULL"));
        // A code of blanks counts as none: reason 13 gets its 313 below.
        old.exec(QStringLiteral("UPDATE \"d0009Y&D\" SET KodRSA = ' ' WHERE Typ_Nieobecnosci "
                                "= 13"));
        // The name is no longer the built-in one, so this reason stays without a code although its
        // code is empty.
        old.exec(QStringLiteral("UPDATE \"d0009Y&D\" SET NazwaEdycyjna = 'Zasiłek 100%' WHERE "
                                "Typ_Nieobecnosci = 14"));
        // The name is the built-in one but the user has set a code, which stays.
        old.exec(QStringLiteral("UPDATE \"d0009Y&D\" SET KodRSA = '314' WHERE Typ_Nieobecnosci "
                                "= 16"));
        // A new installation has no code for 36, and the user's own is kept.
        old.exec(QStringLiteral("UPDATE \"d0009Y&D\" SET KodRSA = '312' WHERE Typ_Nieobecnosci "
                                "= 36"));
    }
    const QString report = standin::upgradeReport(standin::upgradeDatabases(inst.admin()));
    EXPECT_TRUE(report.contains(QStringLiteral(
        "wbudowanym przyczynom nieobecności pozostawionym tak, jak je zapisał program, nadano "
        "kody świadczeń i przerw do raportów ZUS, jakie mają w nowej instalacji: 16")))
        << qPrintable(report);

    Dictionary dictionary(inst);
    // The expected codes after the upgrade: 13 is filled from a blank, 14 stays empty for its
    // changed name, 16 and 36 keep the user's codes, and 3 and 21 have none in a new installation
    // either.
    const std::pair<int, const char*> codes[]
        = {{1, "331"}, {2, "331"}, {12, "331"}, {13, "313"}, {14, ""}, {15, "312"}, {16, "314"},
            {36, "312"}, {37, "311"}, {42, "311"}, {10, "151"}, {3, ""}, {21, ""}};
    for (const auto& [code, rsa] : codes)
        EXPECT_EQ(dictionary.reason(code, "KodRSA"), QLatin1String(rsa)) << code;
    EXPECT_FALSE(standin::upgradeReport(standin::upgradeDatabases(inst.admin()))
                     .contains(QStringLiteral("nadano")));
}

// The employer pays sick pay for 33 days of a year: the upgrade names each
// firm whose option of sick pay's days says otherwise, as its next start will
// have it, and changes no file. A firm whose options were never confirmed, or
// were written before the option had its value, gets 33 at its next start.
TEST(Installation, TheUpgradeNamesEachFirmWhoseSickPayDaysAreNotTheEmployers)
{
    // The second and the last case hold the same 35 days and differ in the version of the options
    // file: at 9 the firm is named, at 2 it is not. The fourth has no such option and is named
    // with 30.
    const struct {
        // The options file; none: the firm was never opened.
        std::optional<QByteArray> ini;
        // The days named; none: the firm is not named.
        std::optional<QString> named;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"[frmParametry]\nlblWersjaInI_Caption=9\nedtIloscDniDoZCh_Text=35\n", "35"},
        {"[frmParametry]\nlblWersjaInI_Caption=9\nedtIloscDniDoZCh_Text=33\n", std::nullopt},
        // Written without the option: the design value.
        {"[frmParametry]\nlblWersjaInI_Caption=9\n", "30"},
        {"[frmParametry]\nlblWersjaInI_Caption=2\nedtIloscDniDoZCh_Text=35\n", std::nullopt},
    };
    test::Installation inst;
    QStringList folders;
    for (const auto& c : cases) {
        // Firms are numbered from 1 as they are added, so case n - 1 belongs to firm n and its
        // folder has the same index as the case.
        folders << inst.firmFolder(inst.addFirm());
        if (c.ini)
            sys::saveWholeFile(FirmOptions::FileName(folders.last()), *c.ini);
    }
    // One upgrade serves all the firms, and its report is taken apart into lines so that each firm
    // is judged by its own.
    const QStringList lines
        = standin::upgradeReport(standin::upgradeDatabases(inst.admin())).split(u'\n');
    for (int n = 1; n <= int(std::size(cases)); ++n) {
        const auto& c = cases[n - 1];
        SCOPED_TRACE(n);
        // The dash after the number keeps firm 1 apart from any firm whose number merely begins
        // with 1.
        const QString line = lines.filter(QStringLiteral("Firma %1 – ").arg(n)).value(0);
        // The days stay a placeholder here and are filled in only for a firm that is to be named.
        const QString named = QStringLiteral(
            "DO SPRAWDZENIA: opcja firmy „Zasiłek Chorobowy po:” wynosi „%1” dni choroby, a od "
            "2003 r. pracodawca płaci wynagrodzenie chorobowe za 33 dni choroby w roku "
            "kalendarzowym");
        if (c.named)
            EXPECT_TRUE(line.contains(named.arg(*c.named))) << qPrintable(line);
        else
            EXPECT_FALSE(line.contains(QStringLiteral("DO SPRAWDZENIA"))) << qPrintable(line);
        const QString ini = FirmOptions::FileName(folders.at(n - 1));
        // A firm that had no options file must not have gained one from the upgrade.
        ASSERT_EQ(QFileInfo::exists(ini), c.ini.has_value());
        if (c.ini) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Compared byte by byte, so even a rewrite of the same options in another form would
            // be noticed.
            EXPECT_EQ(file.readAll(), *c.ini) << "the upgrade changes no option";
        }
    }
}

// A minimum wage below an earlier one was never law: the upgrade names each
// such year, also one that only repeats an earlier wrong amount, against the
// highest earlier wage, and changes no row.
TEST(Installation, TheUpgradeNamesTheYearsWhoseMinimumWageIsBelowAnEarlierOne)
{
    test::Installation inst;
    inst.addFirm();
    const QString dictionary = inst.paths().dictionary();
    // The whole wage table as one text in a fixed order, read through a fresh session each time;
    // comparing two such texts shows that no row was added, removed or altered.
    const auto wages = [&] {
        db::Session session;
        session.attach(dictionary, db::FolderKind::Dictionary);
        return session
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(Data || '=' || Kwota, ' ') FROM (SELECT * "
                                   "FROM \"d0019Y&D\" ORDER BY Data, Id)"),
                {}, dictionary)
            .toString();
    };
    {
        db::Session session;
        session.attach(dictionary, db::FolderKind::Dictionary);
        // Removes the wages that came with the installation, so the comparison rests on the rows
        // inserted next.
        session.execSql(QStringLiteral("DELETE FROM \"d0019Y&D\""), {}, dictionary);
        // 2017 typed twice, the later entry in force; 2020 and 2021 as an
        // earlier year wizard wrote them.
        session.execSql(QStringLiteral("INSERT INTO \"d0019Y&D\" (Rok, Data, Kwota) VALUES "
                                       "(2017, '2017-01-01', 20000), (2017, '2017-01-01', 2000), "
                                       "(2018, '2018-01-01', 2100), (2019, '2019-01-01', 2250), "
                                       "(2020, '2020-01-01', 1850), (2021, '2021-01-01', 1850)"),
            {}, dictionary);
    }
    const QString before = wages();
    const auto results = standin::upgradeDatabases(inst.admin());
    EXPECT_EQ(wages(), before) << "nothing is changed";
    const QString report = standin::upgradeReport(results);
    // The report's first line is for the administration database, the second for the dictionary.
    const QString dictionaryLine = report.split(u'\n').value(1);
    EXPECT_TRUE(dictionaryLine.startsWith(QStringLiteral("Słowniki: ")));
    // For 2017 the later entry of 2000 counts and not 20000, otherwise 2018 with 2100 would be
    // named as well. 2021 equals 2020 but is measured against 2250, the highest wage before it, so
    // both are named with the same earlier date.
    EXPECT_TRUE(dictionaryLine.contains(QStringLiteral(
        "rok 2020: 1 850,00 zł od 01.01.2020, mniej niż 2 250,00 zł od 01.01.2019; "
        "rok 2021: 1 850,00 zł od 01.01.2021, mniej niż 2 250,00 zł od 01.01.2019;")))
        << dictionaryLine.toStdString();
    // The line also tells the user where in the program the amounts are entered.
    EXPECT_TRUE(dictionaryLine.contains(QStringLiteral("Kartoteki › Inne › Dane stałe")));
    EXPECT_FALSE(dictionaryLine.contains(QStringLiteral("rok 2018")));
    // The notice is advice and not a failure of the upgrade, so no result may carry a problem.
    for (const auto& result : results)
        EXPECT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();

    {
        db::Session session;
        session.attach(dictionary, db::FolderKind::Dictionary);
        // Raises 2020 and 2021 to exactly 2250. An amount equal to an earlier one is not below it,
        // so the notice disappears.
        session.execSql(
            QStringLiteral("UPDATE \"d0019Y&D\" SET Kwota = 2250 WHERE Data >= '2020-01-01'"), {},
            dictionary);
    }
    EXPECT_FALSE(standin::upgradeReport(standin::upgradeDatabases(inst.admin()))
                     .contains(QStringLiteral("wynagrodzenie minimalne")));
}
