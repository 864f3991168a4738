/*
 * Starts the program as a child process with given arguments and standard input, then checks its
 * exit code, its messages and what it left on disk. The CommandLine fixture owns a temporary
 * folder and registry; run() hands them to the child through the environment, cli() adds the
 * command-line switch in front, and admin() adds the administrator's login. A test usually creates
 * an installation at root() first, because later commands without --root find it through the
 * registry. Results are then read back in the test's own process through AdminStore, so a command
 * is judged by its data and not by its output alone.
 */
#include "admin/loginbackoff.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/namedmutex.h"
#include "platform/sys/regularfile.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/commandline.h"
#include "standins/admin/installation.h"
#include "tests/support/fifo.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <optional>

namespace {

// The exit code starts at -1, and run() puts -2 there when the program did not end normally.
// Neither equals a code the tests expect, so a crash cannot pass for an ordinary refusal. Both
// streams are decoded as UTF-8, since the messages compared are Polish.
struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the real program with its own registry and data folder, as a script would.
class CommandLine : public testing::Test {
protected:
    // Starts from the environment of the test's own process and overrides only what would tie the
    // child to the user's real data or to a display. It is built anew for each start, so a change
    // to adminPassword between two commands takes effect at the next one.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUVO_REGISTRY_DIR"), registry.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("data")));
        // Set but empty and not set at all are different cases: an optional that holds an empty
        // string is inserted, an optional without a value is removed. The explicit removal matters
        // because the copied environment may already carry the variable from the shell that
        // started the tests.
        if (adminPassword)
            env.insert(QStringLiteral("QUVO_ADMIN_PASSWORD"), *adminPassword);
        else
            env.remove(QStringLiteral("QUVO_ADMIN_PASSWORD"));
        return env;
    }
    // Starts the program, sends all of `input`, closes its standard input and waits for the end
    // before reading the output. The checks are EXPECT and not ASSERT because Google Test allows
    // the fatal kind only in functions that return void.
    RunResult run(const QStringList& arguments, const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        // After `sh -c script`, the next argument becomes $0 and the others become $@, so the
        // program's path and its arguments reach exec without being quoted again. exec puts the
        // program in the shell's place, so the exit status read below is the program's own; an
        // ignored signal stays ignored across it.
        if (fileSizeLimit) {
            // A file may grow no further, as on a full disk; the signal of a
            // write past it is ignored, so that the write fails instead.
            process.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"),
                    QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"")
                        .arg(*fileSizeLimit),
                    QString::fromUtf8(QUVOYA_PROGRAM)}
                    + arguments);
        } else {
            process.start(QString::fromUtf8(QUVOYA_PROGRAM), arguments);
        }
        EXPECT_TRUE(process.waitForStarted(10000));
        process.write(input);
        // Gives the child an end of file once the input is written. Without it a command that
        // reads a password from standard input would go on waiting for more, and the test would
        // run into the 30-second limit.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000)) << qPrintable(arguments.join(u' '));
        // exitCode() means something only after a normal exit, so exitStatus() is asked first.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }
    RunResult cli(QStringList arguments, const QByteArray& input = {})
    {
        arguments.prepend(QStringLiteral("--cli"));
        return run(arguments, input);
    }
    // A command that changes the installation, given by the administrator that
    // create-installation made.
    RunResult admin(QStringList arguments, const QByteArray& input = {})
    {
        // Position 1 is right behind the command's name, and cli() then puts its switch in front:
        // {add-firm, --numer, 12} becomes --cli add-firm --admin-login=ADMIN --numer 12. The list
        // must therefore hold at least the command's name.
        arguments.insert(1, QStringLiteral("--admin-login=ADMIN"));
        return cli(arguments, input);
    }
    // Only the path: the fixture does not create the folder. Tests rely on that when they check
    // that a refused command left nothing there.
    QString root() const { return dir.file(QStringLiteral("quvomax")); }
    // Runs the program with `arguments` followed by one argument of raw bytes,
    // given as printf escapes (so that bytes that are not UTF-8 reach it as
    // they are).
    RunResult runWithRawArgument(QStringList arguments, const QByteArray& escaped)
    {
        // Set in the test's own process, and before systemEnvironment() is called below, because
        // that call copies the variables as they stand at that moment. The escapes are plain text,
        // so the raw bytes come into being only in the shell and never pass through a QString.
        qputenv("ZENTARA_RAW_ARGUMENT", escaped);
        // The list is built from the back: after all the prepends it reads -c, script, program,
        // arguments. The script runs the program with those arguments and one more, which printf
        // makes from the escapes. The quotes around the substitution keep spaces inside that one
        // argument; a newline at its very end would be dropped by the shell, so a case must not
        // end in one.
        arguments.prepend(QString::fromUtf8(QUVOYA_PROGRAM));
        arguments.prepend(
            QStringLiteral("exec \"$0\" \"$@\" \"$(printf '%b' \"$ZENTARA_RAW_ARGUMENT\")\""));
        arguments.prepend(QStringLiteral("-c"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUVO_REGISTRY_DIR"), registry.path());
        // Unlike environment(), this passes a missing password as a variable that is set and
        // empty.
        env.insert(QStringLiteral("QUVO_ADMIN_PASSWORD"), adminPassword.value_or(QString()));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("/bin/sh"), arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        // The variable belongs to the whole test process, so leaving it would hand it down to
        // every program started afterwards.
        qunsetenv("ZENTARA_RAW_ARGUMENT");
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }

    // Google Test builds a new fixture object for each test, so each starts with its own folder
    // and an own registry, and nothing carries over from one test to the next.
    test::TempDir dir;
    test::TempRegistry registry;
    // The administrator's password the program finds in QUVO_ADMIN_PASSWORD;
    // none: it is not set.
    std::optional<QString> adminPassword = QStringLiteral("Klucz-7 ");
    // The size in 512-byte blocks past which no file of the program grows; none:
    // no limit.
    std::optional<int> fileSizeLimit;
};

} // namespace

// No folder for the program's lock can be made: every command ends with the
// lock's message and exit code 1, never an abort.
TEST_F(CommandLine, ALockThatCannotBeMadeEndsWithItsMessage)
{
    // Both commands get the same target folder, so the check at the end of the loop body covers
    // either of them. The environment is written out here instead of taken from environment(),
    // because it has to lack the places where temporary files normally go.
    for (const QStringList& arguments :
        {QStringList{QStringLiteral("--cli"), QStringLiteral("create-installation"), root()},
            QStringList{QStringLiteral("--cli"), QStringLiteral("demo"), root()}}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUVO_REGISTRY_DIR"), registry.path());
        // Three places are closed off together: the runtime folder is unset, TMPDIR names a folder
        // whose parent does not exist, and the working folder is /proc. If one of them stayed
        // usable, the program could make its lock there and the test would check nothing.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), dir.file(QStringLiteral("brak/tmp")));
        process.setProcessEnvironment(env);
        // A working folder where nobody, not even the superuser, makes a folder.
        process.setWorkingDirectory(QStringLiteral("/proc"));
        process.start(QString::fromUtf8(QUVOYA_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << qPrintable(arguments.join(u' '));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .contains(QStringLiteral("Błąd: Nie można utworzyć folderu blokad")));
        // The lock comes before the work: a command that cannot get it must not have begun an
        // installation.
        EXPECT_FALSE(standin::isInstallation(root()));
    }
}

// Follows one installation from its creation to a user with rights, each step by a separate run of
// the program. The options are given in both forms, `--name value` and `--name=value`, and both
// with and without --root, so these ways of calling are covered along the way.
TEST_F(CommandLine, CreatesInstallationFirmAndUserWithRights)
{
    RunResult r = cli({QStringLiteral("create-installation"), root()});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Utworzono instalację")));
    EXPECT_TRUE(standin::isInstallation(root()));
    {
        // The block ends the life of this store before the next command runs, so the test does not
        // keep the administration database open while the program writes to it.
        standin::AdminStore store(root());
        const auto first = store.userByIdentifier(QStringLiteral("ADMIN"));
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->admin);
        EXPECT_TRUE(store.checkPassword(first->id, *adminPassword));
    }
    // The registry the program wrote is the one this test gave it.
    EXPECT_EQ(standin::registeredRoot(), QDir::cleanPath(root()));
    // The hand-over finds the administration program where it looks for it.
    EXPECT_TRUE(QFileInfo(standin::InstallationPaths(root()).adminProgram()).isExecutable());

    // Without --root the registry names the installation.
    r = admin({QStringLiteral("add-firm"), QStringLiteral("--numer"), QStringLiteral("12"),
        QStringLiteral("--nazwa-pelna"), QStringLiteral("Piekarnia „Kłos” s.c."),
        QStringLiteral("--nip=123-456-32-18"), QStringLiteral("--miejscowosc"),
        QStringLiteral("Łódź")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Dodano firmę nr 12")));

    r = admin({QStringLiteral("add-group"), QStringLiteral("--root"), root(),
        QStringLiteral("--name"), QStringLiteral("Kadry"), QStringLiteral("--firm"),
        QStringLiteral("12"), QStringLiteral("--rights"), QStringLiteral("21-24")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);

    // The new user's password is the line sent on standard input; the newline ends it and is not
    // part of it, as checkPassword() with the bare word confirms below. The administrator's
    // password comes from the environment here, so the input holds one line only.
    r = admin(
        {QStringLiteral("add-user"), QStringLiteral("--root"), root(), QStringLiteral("--login"),
            QStringLiteral("anna"), QStringLiteral("--name"), QStringLiteral("Anna Żak"),
            QStringLiteral("--password-stdin"), QStringLiteral("--firm"), QStringLiteral("12"),
            QStringLiteral("--rights"), QStringLiteral("61-64,71")},
        "Hasło1\n");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Dodano użytkownika ANNA „Anna Żak”")));

    standin::AdminStore store(root());
    const auto firm = store.firmByNumber(12);
    ASSERT_TRUE(firm);
    EXPECT_EQ(firm->nazwaPelna, QStringLiteral("Piekarnia „Kłos” s.c."));
    EXPECT_EQ(firm->nip, QStringLiteral("123-456-32-18"));
    EXPECT_TRUE(QFile::exists(db::databasePath(store.paths().firmFolder(12))));
    // The login was given as `anna` and is looked up as ANNA: identifiers are stored in capitals,
    // which is also why the message above names the user that way.
    const auto anna = store.userByIdentifier(QStringLiteral("ANNA"));
    ASSERT_TRUE(anna);
    EXPECT_TRUE(store.checkPassword(anna->id, QStringLiteral("Hasło1")));
    // Rights are written as ranges and single numbers parted by commas, and both ends of a range
    // count: 61-64,71 gives 61, 62, 63, 64 and 71. The group's 21-24 below gives four positions in
    // the same way.
    EXPECT_EQ(store.userRights(anna->id, standin::moduleYD, firm->id)->positions(),
        (QList<int>{61, 62, 63, 64, 71}));
    ASSERT_EQ(store.groups().size(), 1);
    EXPECT_EQ(
        store.groupRights(store.groups().first().id, standin::moduleYD, firm->id)->positions(),
        (QList<int>{21, 22, 23, 24}));
}

// Runs the command twice without naming a folder, so the place comes from XDG_DATA_HOME, which
// environment() points into the test's folder. The first run has to create the demo, the second
// has to find it and leave it as it is, still with exit code 0.
TEST_F(CommandLine, DemoIsCreatedOnceInTheUsersDataFolder)
{
    RunResult first = cli({QStringLiteral("demo")});
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    const QString demo = dir.file(QStringLiteral("data/zentara/demo"));
    EXPECT_TRUE(first.out.contains(QStringLiteral("Utworzono instalację demonstracyjną")));
    ASSERT_TRUE(standin::isInstallation(demo));
    {
        standin::AdminStore store(demo);
        ASSERT_EQ(store.firms().size(), 1);
        const auto users = store.users();
        ASSERT_EQ(users.size(), 1);
        EXPECT_EQ(users.first().identyfikator, QStringLiteral("ADMIN"));
        EXPECT_TRUE(users.first().admin);
        EXPECT_FALSE(users.first().hasPassword);
        EXPECT_TRUE(users.first().options.has(31));
        EXPECT_EQ(store.userRights(users.first().id, standin::moduleYD, store.firms().first().id),
            standin::Rights::all());
        // A marker for the second run. If that run made the demo anew, this user would be gone and
        // the count at the end would be 1 instead of 2.
        store.addUser(
            {.identyfikator = QStringLiteral("ZNACZNIK"), .nazwa = QStringLiteral("Znacznik")});
    }
    // One template per document kind, each an RTF document.
    for (const char* path : {"InneDokumenty/Podstawowy", "Umowy/Podstawowy",
             "Umowy/Zastepstwa/Zastępstwo", "Rozwiazanie umowy/Podstawowy",
             "Wypowiedzenie umowy/Podstawowy", "Swiadectwa pracy/Podstawowy",
             "Wynagrodzenia/Podstawowy", "Zlecenie/Podstawowy", "Dzielo/Podstawowy"}) {
        // The path is decoded as UTF-8 because one of the names holds a Polish letter. Reading
        // five bytes is enough for the check: `{\rtf` is exactly five characters long and opens an
        // RTF document.
        QFile file(demo + QStringLiteral("/BIN/YD/Szablony/%1.rtf").arg(QString::fromUtf8(path)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        EXPECT_TRUE(file.read(5).startsWith("{\\rtf")) << path;
    }

    RunResult second = cli({QStringLiteral("demo")});
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.err);
    EXPECT_TRUE(second.out.contains(QStringLiteral("już istnieje"))) << qPrintable(second.out);
    standin::AdminStore store(demo);
    EXPECT_EQ(store.users().size(), 2);
}

// Sets up an installation with firm 1 and user JAN, so that the table can hold clashes with
// existing data as well as malformed calls. Each case is one run; afterwards the database has to
// show exactly what the setup made.
TEST_F(CommandLine, ErrorsExitNonZeroInPolishAndLeaveNothing)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    ASSERT_EQ(admin({QStringLiteral("add-firm"), QStringLiteral("--numer=1"),
                        QStringLiteral("--nazwa-pelna=Pierwsza")})
                  .exitCode,
        0);
    ASSERT_EQ(admin({QStringLiteral("add-user"), QStringLiteral("--login=JAN"),
                        QStringLiteral("--name=Jan Nowak")})
                  .exitCode,
        0);
    // A plain file used below as if it were a folder. Creating `plik/inst` under it fails for
    // everyone, including the superuser, whom mere permission bits would not stop.
    QFile file(dir.file(QStringLiteral("plik")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // This path is only named, not created. The command that gets it as --root has to refuse it,
    // and the check after the loop shows that the refusal did not make the folder either.
    const QString emptyFolder = dir.file(QStringLiteral("pusty"));

    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 1 stands for a command that was understood but could not be carried out, 2 for a
    // call that is wrong in itself: an unknown option, command or switch, a required option left
    // out, or two commands at once. The case with `--login=jan` clashes with JAN, so capitals make
    // no difference. Each message is only a part of what standard error must contain.
    const Case cases[] = {
        {{QStringLiteral("--cli"), QStringLiteral("create-installation"), root()}, 1,
            "istnieje już instalacja"},
        {{QStringLiteral("--cli"), QStringLiteral("create-installation"),
             dir.file(QStringLiteral("plik/inst"))},
            1, "Brak prawa zapisu"},
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--numer=1"),
             QStringLiteral("--nazwa-pelna=Druga")},
            1, "Firma o numerze 1 już istnieje"},
        // A number given is never read as "the next free one".
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--numer=0"),
             QStringLiteral("--nazwa-pelna=Zerowa")},
            1, "Numer firmy musi być liczbą od 1 do 99999 (podano 0)"},
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--numer=-5"),
             QStringLiteral("--nazwa-pelna=Ujemna")},
            1, "Numer firmy musi być liczbą od 1 do 99999 (podano -5)"},
        {{QStringLiteral("--cli"), QStringLiteral("add-user"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--login=jan"),
             QStringLiteral("--name=Jan Inny")},
            1, "identyfikatorze „JAN” już istnieje"},
        {{QStringLiteral("--cli"), QStringLiteral("add-user"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--login=EWA"),
             QStringLiteral("--name=Ewa"), QStringLiteral("--firm=5")},
            1, "Nie znaleziono firmy o numerze 5"},
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--root"), emptyFolder,
             QStringLiteral("--nazwa-pelna=X")},
            1, "nie ma instalacji"},
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--kolor=zielony")},
            2, "Nieznana opcja „--kolor”"},
        {{QStringLiteral("--cli"), QStringLiteral("add-user"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--login=EWA")},
            2, "wymaga opcji --name"},
        {{QStringLiteral("--cli"), QStringLiteral("usun-wszystko")}, 2, "Nieznane polecenie"},
        {{QStringLiteral("/X")}, 2, "Nieznany przełącznik: „/X”"},
        {{QStringLiteral("/F"), QStringLiteral("/YD"), QStringLiteral("/R")}, 2,
            "więcej niż jedno polecenie"},
    };
    for (const Case& c : cases) {
        // run() and not cli(), because the table holds whole argument lists and its last two cases
        // use the slash switches without --cli.
        const RunResult r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode)
            << qPrintable(c.arguments.join(u' ')) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message)))
            << qPrintable(c.arguments.join(u' ')) << ": " << qPrintable(r.err);
    }

    // Nothing half-created: the refused installation below a file, the refused firm and user.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("plik/inst"))));
    EXPECT_FALSE(QFileInfo::exists(emptyFolder));
    standin::AdminStore store(root());
    EXPECT_EQ(store.firms().size(), 1);
    EXPECT_EQ(store.firms().first().nazwaPelna, QStringLiteral("Pierwsza"));
    EXPECT_EQ(store.users().size(), 2) << "the administrator and JAN";
}

// The test itself plays the other administrator by holding the mutex the program asks for at its
// start. A command-line call and a start with slash switches must both be turned away by it.
TEST_F(CommandLine, RefusesWhileAnotherAdministratorRuns)
{
    sys::NamedMutex running(QStringLiteral("QUVOYA"));
    // If a real instance on this machine already held the name, the commands would be refused for
    // that reason and the result would say nothing about this test's own lock.
    ASSERT_TRUE(running.isOwned());
    for (const QStringList& arguments :
        {QStringList{QStringLiteral("--cli"), QStringLiteral("create-installation"), root()},
            QStringList{QStringLiteral("/F"), QStringLiteral("/YD")}}) {
        const RunResult r = run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("jest już uruchomiony na tym stanowisku")))
            << qPrintable(r.err);
    }
    // Shows that the lock is asked for before the first folder is made.
    EXPECT_FALSE(QFileInfo::exists(root()));
}

// Sends passwords on standard input and checks both sides of the length limit: 128 characters are
// accepted and 129 refused. A refused password must also keep the user from being created, so it
// has to be judged before anything is stored.
TEST_F(CommandLine, APasswordOnStandardInputIsTakenAsGivenAndNeverEmpty)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    struct Case {
        const char* login;
        QByteArray input;
        // Empty: accepted, and the password is the first line as given.
        const char* refusal;
    };
    const Case cases[] = {
        {"SPACJE", "  tajne hasło \n", nullptr},
        {"DLUGIE", QByteArray(128, 'x') + "\r\n", nullptr},
        {"PUSTE", "\n", "nie podano hasła"},
        {"BRAK", "", "nie podano hasła"},
        {"ZADLUGIE", QByteArray(129, 'x') + "\n", "najwyżej 128 znaków"},
        {"TAB", "ta\tjne\n", "znaki sterujące"},
    };
    for (const Case& c : cases) {
        const QString login = QString::fromLatin1(c.login);
        const RunResult r
            = admin({QStringLiteral("add-user"), QStringLiteral("--login"), login,
                        QStringLiteral("--name"), login, QStringLiteral("--password-stdin")},
                c.input);
        standin::AdminStore store(root());
        const auto user = store.userByIdentifier(login);
        if (!c.refusal) {
            ASSERT_EQ(r.exitCode, 0) << c.login << qPrintable(r.err);
            ASSERT_TRUE(user);
            // Works out the expected password from the input: everything before the first newline,
            // less a carriage return. For the first case this keeps the two leading spaces and the
            // trailing one; for the second, ended by \r\n, it leaves the 128 letters alone.
            const QString given = QString::fromUtf8(c.input).section(u'\n', 0, 0).remove(u'\r');
            EXPECT_TRUE(store.checkPassword(user->id, given)) << c.login;
            // The same password trimmed and cut to eight characters must fail: `tajne ha` for the
            // first case and eight times x for the second. It would succeed if the program
            // stripped the spaces or compared only the beginning.
            EXPECT_FALSE(store.checkPassword(user->id, given.trimmed().left(8))) << c.login;
        } else {
            EXPECT_EQ(r.exitCode, 1) << c.login;
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.refusal)))
                << c.login << qPrintable(r.err);
            EXPECT_FALSE(user) << c.login;
        }
    }
}

// Passes each command a value that is not clean text and expects it to be refused, not repaired.
// The values need runWithRawArgument(), since a QString cannot carry a byte that is not valid text
// through to the program unchanged.
TEST_F(CommandLine, RefusesControlCharactersAndBytesThatAreNotUtf8)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    ASSERT_EQ(
        admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Pierwsza")}).exitCode, 0);
    struct Case {
        QStringList arguments;
        QByteArray escaped;
    };
    const QString elsewhere = dir.file(QStringLiteral("inna"));
    // The escapes are octal. \0377 is byte 255, which does not occur in UTF-8; \0302 is byte 194,
    // which opens a two-byte character that is then cut off. The others are control characters:
    // \0033 is escape, \0012 a newline, \0011 a tab and \0177 is DEL. The raw value always comes
    // last, so the option it belongs to ends the list before it.
    const Case cases[] = {
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--nazwa-pelna")},
            "Firma \\0377 Kowalski"},
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--nazwa-pelna")},
            "Firma\\0033[31m"},
        {{QStringLiteral("--cli"), QStringLiteral("add-firm"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--nazwa-pelna=X"),
             QStringLiteral("--ulica")},
            "Długa\\0302"},
        {{QStringLiteral("--cli"), QStringLiteral("add-user"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--login=JAN"),
             QStringLiteral("--name")},
            "Jan\\0012Nowak"},
        {{QStringLiteral("--cli"), QStringLiteral("add-group"),
             QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--name")},
            "Kadry\\0177"},
        {{QStringLiteral("--cli"), QStringLiteral("create-installation")},
            QFile::encodeName(elsewhere) + "\\0377"},
        {{QStringLiteral("--cli"), QStringLiteral("demo")},
            QFile::encodeName(elsewhere) + "\\0011"},
    };
    for (const Case& c : cases) {
        const RunResult r = runWithRawArgument(c.arguments, c.escaped);
        EXPECT_EQ(r.exitCode, 1) << c.escaped.constData() << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("zawiera znaki sterujące lub bajty, które nie są "
                                                  "poprawnym tekstem UTF-8")))
            << c.escaped.constData() << ": " << qPrintable(r.err);
    }
    standin::AdminStore store(root());
    EXPECT_EQ(store.firms().size(), 1);
    EXPECT_EQ(store.users().size(), 1) << "the administrator alone";
    EXPECT_TRUE(store.groups().isEmpty());
    // The search uses a wildcard because a program that dropped or replaced the bad byte would
    // create a folder whose name differs from the one given but still contains `inna`.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList({QStringLiteral("*inna*")},
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty())
        << "no installation under an altered name";
}

// Makes an installation with a firm and an archive copy, then walks through its whole tree and the
// registry's and checks the permission bits of each entry the program made.
TEST_F(CommandLine, WhatItCreatesIsReadableByItsOwnerOnly)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    ASSERT_EQ(
        admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Pierwsza")}).exitCode, 0);
    ASSERT_EQ(admin({QStringLiteral("archive"), QStringLiteral("--firm=1")}).exitCode, 0);
    // The counts guard the loop itself: had the walk found nothing, every permission check would
    // have passed without being made once.
    int files = 0;
    int folders = 0;
    for (const QString& top : {root(), registry.path()}) {
        QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        // The iterator gives only what lies below its starting folder, so the top folder is put
        // into the list by hand. The registry's own top folder is left out again further down,
        // because the test's fixture and not the program made it; what lies in it is checked.
        QStringList paths{top};
        while (it.hasNext())
            paths.append(it.next());
        for (const QString& path : paths) {
            const QFileInfo info(path);
            // The program's link in BIN/YA has no modes of its own.
            if (info.isSymLink() || path == registry.path())
                continue;
            // Only the bits of the group and of others are looked at, whatever the owner may do. A
            // file with mode 0600 leaves nothing after the mask, while 0640 would leave the
            // group's read bit and fail.
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << qPrintable(path);
            ++(info.isDir() ? folders : files);
        }
    }
    EXPECT_GE(files, 5) << "the databases, the firm's copy and the registry were looked at";
    EXPECT_GE(folders, 10);
}

// The folder of firm 1 is made before any firm exists. A firm added without a number must then not
// move into it: it gets number 2, and the check afterwards names the stray folder and ends with
// code 1.
TEST_F(CommandLine, CheckListsAFolderThatBelongsToNoFirm)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    const QString stray = standin::InstallationPaths(root()).firmFolder(1);
    QDir().mkpath(stray);
    RunResult r = admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Pierwsza")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Dodano firmę nr 2"))) << qPrintable(r.out);
    // Sent through cli() and not admin(): the check asks for no administrator's login, unlike the
    // commands that change the installation.
    r = cli({QStringLiteral("check")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Folder bez firmy: WYKRYTO BŁĘDY")))
        << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(standin::InstallationPaths(root()).firmRoot(1)))
        << qPrintable(r.out);
}

// A firm made on the command line rounds taxes to whole złoty unless told
// otherwise; edit-firm changes the fields given and keeps the others; upgrade
// gives a firm without a tax type type 1 and says so; an installation made
// here has the templates and the KEDU transformations.
TEST_F(CommandLine, FirmsGetTheirTaxTypeAndTheirDataAreEditedInPlace)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    const standin::InstallationPaths paths(root());
    for (const char* file : {"KEDU2ZUA.xsl", "KEDU2RCA.xsl", "Szablony/Umowy/Podstawowy.rtf",
             "Szablony/Zlecenie/Podstawowy.rtf", "Szablony/Dzielo/Podstawowy.rtf"})
        EXPECT_TRUE(QFileInfo::exists(paths.moduleBin() + u'/' + QLatin1String(file))) << file;

    RunResult r = admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Pierwsza")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    r = admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Druga"),
        QStringLiteral("--podatki-typ=0")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    r = admin({QStringLiteral("edit-firm"), QStringLiteral("--numer=1"),
        QStringLiteral("--nip=123-456-32-18"), QStringLiteral("--regon=123456785"),
        QStringLiteral("--bank-rachunek=02 1111 2222 0000 0000 0000 0001"),
        QStringLiteral("--miejscowosc=Miejscowość 1"), QStringLiteral("--podatki-typ=2")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Zapisano dane firmy nr 1"))) << qPrintable(r.out);
    // Each list has one wrong thing. The last digit of a NIP is a weighted sum modulo 11: for
    // 123456321 the sum is 118, which leaves 8, so the number ending in 18 is accepted above and
    // the one ending in 19 refused. The account number differs from the accepted one in its first
    // two digits, tax type 3 is out of range, and firm 7 does not exist.
    for (const QStringList& bad :
        {QStringList{QStringLiteral("--numer=1"), QStringLiteral("--nip=1234563219")},
            QStringList{QStringLiteral("--numer=1"), QStringLiteral("--podatki-typ=3")},
            QStringList{QStringLiteral("--numer=1"),
                QStringLiteral("--bank-rachunek=03 1111 2222 0000 0000 0000 0001")},
            QStringList{QStringLiteral("--numer=7"), QStringLiteral("--nip=123-456-32-18")}}) {
        r = admin(QStringList{QStringLiteral("edit-firm")} + bad);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(bad.join(u' ')) << qPrintable(r.err);
    }
    {
        standin::AdminStore store(root());
        const standin::FirmData first = *store.firmData(store.firmByNumber(1)->id);
        // The name was not among the edited fields, so it must still be the one given at the
        // creation. The values after it also show that the refused edits, which came later,
        // overwrote nothing.
        EXPECT_EQ(first.nazwaPelna, QStringLiteral("Pierwsza"));
        EXPECT_EQ(first.nip, QStringLiteral("123-456-32-18"));
        EXPECT_EQ(first.regon, QStringLiteral("123456785"));
        EXPECT_EQ(first.bankRachunek, QStringLiteral("02 1111 2222 0000 0000 0000 0001"));
        EXPECT_EQ(first.miejscowosc, QStringLiteral("Miejscowość 1"));
        EXPECT_EQ(first.podatkiTyp, 2);
        EXPECT_EQ(store.firmData(store.firmByNumber(2)->id)->podatkiTyp, 0);
        // The program reads the firms under their second name: it changed too.
        EXPECT_EQ(store.rows(QStringLiteral("SELECT NIP, PodatkiTyp FROM Firma WHERE Numer = 1"))
                      .first()
                      .value(QStringLiteral("NIP"))
                      .toString(),
            QStringLiteral("123-456-32-18"));

        // A firm written by an older stand-in, without a tax type.
        store.session().execSql(
            QStringLiteral("UPDATE D00002AD SET PodatkiTyp = NULL WHERE Numer = 2"));
        // The field is cleared under this name as well, so that the upgrade does not meet the old
        // 0 under one name and nothing under the other.
        store.session().execSql(
            QStringLiteral("UPDATE Firma SET PodatkiTyp = NULL WHERE Numer = 2"));
    }
    r = admin({QStringLiteral("upgrade")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    // Only firm 2 may be listed: firm 1 has type 2, which counts as set and has to survive the
    // upgrade, as the checks below confirm.
    EXPECT_TRUE(r.out.contains(QStringLiteral("firmom nr 2 ustawiono typ podatków 1")))
        << qPrintable(r.out);
    standin::AdminStore store(root());
    EXPECT_EQ(store.firmData(store.firmByNumber(2)->id)->podatkiTyp, 1);
    EXPECT_EQ(store.firmData(store.firmByNumber(1)->id)->podatkiTyp, 2);
    EXPECT_EQ(store.rows(QStringLiteral("SELECT PodatkiTyp FROM Firma WHERE Numer = 2"))
                  .first()
                  .value(QStringLiteral("PodatkiTyp"))
                  .toInt(),
        1);
}

// Another program holds the administration database: the check says so
// apart from damage and the commands that write say, in the words of a
// command line, that nothing was written; both end with the busy code.
TEST_F(CommandLine, ADatabaseAnotherProgramHoldsIsBusyNotDamaged)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    db::Session other(QStringLiteral("other"));
    other.attach(standin::InstallationPaths(root()).adminData(), db::FolderKind::Administration);
    // The open transaction is what occupies the database, so it has to last over the next two runs
    // of the program. It is ended by the rollback below, before the add-user command is tried
    // again.
    db::Transaction holding(other);

    RunResult r = cli({QStringLiteral("check")});
    EXPECT_EQ(r.exitCode, standin::exitBusy) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Baza administratora: NIE SPRAWDZONO")))
        << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("WYKRYTO BŁĘDY"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Słowniki: indeksy przebudowane")))
        << qPrintable(r.out);

    r = admin(
        {QStringLiteral("add-user"), QStringLiteral("--login=EWA"), QStringLiteral("--name=Ewa")});
    EXPECT_EQ(r.exitCode, standin::exitBusy) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("polecenie nie zapisało niczego")))
        << qPrintable(r.err);
    // These words speak of values typed in, which suits a form on the screen; on the command line
    // the message has to say what became of the command instead.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Wpisane wartości"))) << qPrintable(r.err);
    holding.rollback();

    // The same command once more, with the database released. Its success shows that the lock
    // alone stood in the way, and that the first try stored no EWA, since a second user of that
    // name would be refused.
    r = admin(
        {QStringLiteral("add-user"), QStringLiteral("--login=EWA"), QStringLiteral("--name=Ewa")});
    EXPECT_EQ(r.exitCode, standin::exitOk) << qPrintable(r.err);
}

// A disk that is full is said to be full, naming where: at the attach of the
// administration database `upgrade` and `archive` say so rather than that
// the disk failed, and `archive` onto a full archive disk names the archive's
// folder, not the firm's database it reads. The disks are small ones of the
// test's own, mounted where the system lets it (a mount namespace of its
// own); elsewhere the test is skipped.
TEST_F(CommandLine, AFullDiskIsSaidToBeFullWhereItIs)
{
    const QString disk = dir.file(QStringLiteral("dysk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    // Exit code 97 means that a disk could not be mounted, 98 that a preparing command failed. The
    // archive's disk has 256 KB, of which 200 are filled beforehand; later the main disk of 40 MB
    // is filled by a dd that stops when no room is left. $command stands without quotes so that
    // `archive --firm=1` splits into two arguments. The program's codes are printed as `kod N`, so
    // they do not end the script.
    const QString script = QStringLiteral(R"(
        mount -t tmpfs -o size=40m tmpfs "$D" 2>/dev/null || exit 97
        "$Q" --cli create-installation "$D/inst" >/dev/null || exit 98
        "$Q" --cli add-firm --root "$D/inst" --admin-login=ADMIN --nazwa-pelna=F1 >/dev/null || exit 98
        mkdir "$D/inst/ARCHIWUM" && mount -t tmpfs -o size=256k tmpfs "$D/inst/ARCHIWUM" || exit 97
        dd if=/dev/zero of="$D/inst/ARCHIWUM/zajete" bs=1k count=200 2>/dev/null
        echo "== archive onto a full archive disk"
        "$Q" --cli archive --root "$D/inst" --admin-login=ADMIN --firm=1 2>&1; echo "kod $?"
        ls -A "$D/inst/ARCHIWUM"
        dd if=/dev/zero of="$D/zajete" bs=1M count=100 2>/dev/null
        for command in upgrade "archive --firm=1"; do
            echo "== $command on a full disk"
            "$Q" --cli $command --root "$D/inst" --admin-login=ADMIN 2>&1; echo "kod $?"
        done
    )");
    QProcess process;
    QProcessEnvironment env = environment();
    // The two paths reach the script as variables, so it can quote them itself and no character in
    // them is read as shell syntax.
    env.insert(QStringLiteral("D"), disk);
    env.insert(QStringLiteral("Q"), QString::fromUtf8(QUVOYA_PROGRAM));
    process.setProcessEnvironment(env);
    // unshare gives the shell a mount namespace of its own. The small disks are seen only inside
    // it and vanish when the script ends, so nothing has to be unmounted. It takes rights that not
    // every system grants.
    process.start(QStringLiteral("unshare"),
        {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The lines starting with `==` are printed only once the disks and the installation are ready.
    // A non-zero exit without such a line therefore means that the script ended before its first
    // trial, and the test is skipped.
    if (process.error() == QProcess::FailedToStart || process.exitCode() == 97
        || (process.exitCode() != 0 && !out.contains(QStringLiteral("=="))))
        GTEST_SKIP() << "no disk of the test's own here: "
                     << process.readAllStandardError().toStdString();
    ASSERT_EQ(process.exitCode(), 0) << out.toStdString();

    // The output falls into one part per heading: the archive onto its full disk, then upgrade and
    // archive on the full main disk. The text begins with a heading, so the empty piece in front
    // of it is dropped to get three.
    const QStringList parts = out.split(QStringLiteral("== "), Qt::SkipEmptyParts);
    ASSERT_EQ(parts.size(), 3) << out.toStdString();
    const QString archiveDisk = parts.at(0);
    EXPECT_TRUE(archiveDisk.contains(QStringLiteral("brak miejsca na dysku archiwum, w folderze "
                                                    "„%1/inst/ARCHIWUM”")
                                         .arg(disk)))
        << archiveDisk.toStdString();
    // The copy reads the firm's database but fails while writing, so the message must not point to
    // the folder it reads from.
    EXPECT_FALSE(archiveDisk.contains(QStringLiteral("DATA/F00001"))) << archiveDisk.toStdString();
    // The line after the code comes from `ls -A` on the archive's disk. Only the file that filled
    // the disk may be listed, so the beginnings of the copy must have been removed.
    EXPECT_TRUE(archiveDisk.contains(QStringLiteral("kod 1\nzajete\n")))
        << "nothing of the copy is left: " << archiveDisk.toStdString();
    // Both commands on the full main disk stop at the administration database, before they come to
    // a firm, so the same path is expected in either message.
    for (const QString& part : parts.mid(1)) {
        EXPECT_TRUE(part.contains(QStringLiteral("Błąd: Brak miejsca na dysku, na którym leży "
                                                 "plik bazy danych „%1/inst/DATA/YA/")
                                      .arg(disk)))
            << part.toStdString();
        EXPECT_FALSE(part.contains(QStringLiteral("nie zdołał"))) << part.toStdString();
        EXPECT_TRUE(part.trimmed().endsWith(QStringLiteral("kod 1"))) << part.toStdString();
    }
}

// Whoever can start the program could otherwise give himself every right: a
// command that changes an installation is refused without an administrator's
// valid login, with exit code ≠ 0, and changes nothing.
TEST_F(CommandLine, ChangesNeedAnAdministratorsLogin)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    ASSERT_EQ(
        admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Pierwsza")}).exitCode, 0);
    ASSERT_EQ(admin({QStringLiteral("add-user"), QStringLiteral("--login=EWA"),
                        QStringLiteral("--name=Ewa"), QStringLiteral("--password-stdin")},
                  "ewa-1\n")
                  .exitCode,
        0);
    // One call for each command that changes an installation. Their values are chosen so that a
    // change that slips through can be seen afterwards: a second firm, a new name for the first, a
    // user INTRUZ, a group, or an archive folder.
    const QStringList changes[] = {
        {QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=Druga")},
        {QStringLiteral("edit-firm"), QStringLiteral("--numer=1"),
            QStringLiteral("--nazwa-pelna=Zmieniona")},
        {QStringLiteral("add-user"), QStringLiteral("--login=INTRUZ"),
            QStringLiteral("--name=Intruz"), QStringLiteral("--admin"), QStringLiteral("--firm=1")},
        {QStringLiteral("add-group"), QStringLiteral("--name=Wszyscy"), QStringLiteral("--firm=1")},
        {QStringLiteral("archive"), QStringLiteral("--firm=1")},
        {QStringLiteral("upgrade")},
    };
    // One way of logging in, and what must come of it: the options to add, the password for the
    // environment (or none), the text for standard input, and the expected code and message.
    struct Login {
        QStringList options;
        std::optional<QString> password;
        QByteArray input;
        int exitCode;
        const char* message;
        // The identifier whose wrong try the program counts.
        QString counted{};
    };
    // Leaving out the login is a wrong call and gives code 2; a login that is refused gives 1.
    // `Klucz-7` fails because the real password ends in a space. An unknown identifier gets the
    // same message as a wrong password and is counted too, in capitals. EWA's password is right,
    // so her refusal is not counted as a wrong try, nor is a login without a password.
    const Login logins[] = {
        {{}, QStringLiteral("Klucz-7 "), {}, 2, "wymaga zalogowania administratora"},
        {{QStringLiteral("--admin-login=ADMIN")}, QStringLiteral("Klucz-7"), {}, 1,
            "Nieprawidłowy identyfikator lub hasło administratora", QStringLiteral("ADMIN")},
        {{QStringLiteral("--admin-login=nikt")}, QStringLiteral("Klucz-7 "), {}, 1,
            "Nieprawidłowy identyfikator lub hasło administratora", QStringLiteral("NIKT")},
        {{QStringLiteral("--admin-login=EWA")}, QStringLiteral("ewa-1"), {}, 1,
            "„EWA” nie jest administratorem"},
        {{QStringLiteral("--admin-login=ADMIN")}, std::nullopt, {}, 1,
            "Nie podano hasła administratora"},
        {{QStringLiteral("--admin-login=ADMIN")}, std::nullopt, "zle\n", 1,
            "Nieprawidłowy identyfikator lub hasło administratora", QStringLiteral("ADMIN")},
    };
    LoginBackoff backoff(standin::InstallationPaths(root()).adminData());
    for (const Login& login : logins) {
        adminPassword = login.password;
        for (const QStringList& change : changes) {
            // Puts the login options right after the command's name, where admin() puts them as
            // well. cli() is used here because admin() would add a valid identifier of its own.
            // For `upgrade`, which has no further options, mid(1) is simply empty.
            const QStringList arguments
                = QStringList{change.first()} + login.options + change.mid(1);
            const RunResult r = cli(arguments, login.input);
            EXPECT_EQ(r.exitCode, login.exitCode) << qPrintable(arguments.join(u' ') + r.err);
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(login.message)))
                << qPrintable(arguments.join(u' ')) << ": " << qPrintable(r.err);
            // Each run here starts without earlier wrong tries; their waits are
            // the backoff's own test.
            if (!login.counted.isEmpty()) {
                // The test reads the same count as the program, from the folder of the
                // administration data. One run must add exactly one wrong try. Recording a success
                // then clears the count; otherwise the next command with this login would find 2
                // and might have to wait.
                EXPECT_EQ(backoff.failures(login.counted), 1) << qPrintable(arguments.join(u' '));
                backoff.recordSuccess(login.counted);
            }
        }
    }
    // The count is its owner's alone, though the program keeps the mask it
    // was started with.
    EXPECT_EQ(QFile::permissions(
                  standin::InstallationPaths(root()).adminData() + QStringLiteral("/logowania.dat"))
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                | QFileDevice::WriteOther),
        0);
    {
        // Six logins with six commands make 36 refused runs; after them the data must be just what
        // the setup left.
        standin::AdminStore store(root());
        EXPECT_EQ(store.firms().size(), 1);
        EXPECT_EQ(store.firms().first().nazwaPelna, QStringLiteral("Pierwsza"));
        EXPECT_FALSE(store.userByIdentifier(QStringLiteral("INTRUZ")));
        EXPECT_TRUE(store.groups().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(store.paths().archive() + QStringLiteral("/F00001")));
    }

    // The password on standard input, before the new user's own.
    adminPassword.reset();
    // Without the variable, the administrator's password is read from standard input as well. The
    // first line is his, with its trailing space, and the second is the new user's, so the order
    // of the lines matters. The identifier in small letters is accepted too.
    const RunResult r = cli({QStringLiteral("add-user"), QStringLiteral("--admin-login=admin"),
                                QStringLiteral("--login=OLA"), QStringLiteral("--name=Ola"),
                                QStringLiteral("--password-stdin")},
        "Klucz-7 \nola-2\n");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    standin::AdminStore store(root());
    const auto ola = store.userByIdentifier(QStringLiteral("OLA"));
    ASSERT_TRUE(ola);
    EXPECT_TRUE(store.checkPassword(ola->id, QStringLiteral("ola-2")));
}

// The demo's administrator has an empty password: it is given as such, set
// and empty or as an empty line, and anything else is refused.
TEST_F(CommandLine, TheDemosEmptyPasswordIsGivenAsSuch)
{
    // Here the demo gets its folder as an argument, unlike in the test that leaves the choice to
    // the program.
    ASSERT_EQ(cli({QStringLiteral("demo"), root()}).exitCode, 0);
    const QStringList addFirm{QStringLiteral("add-firm"), QStringLiteral("--root"), root(),
        QStringLiteral("--admin-login=ADMIN"), QStringLiteral("--nazwa-pelna=Druga")};
    adminPassword = QStringLiteral(" ");
    EXPECT_EQ(cli(addFirm).exitCode, 1);
    // An empty string is still a value, so environment() sets the variable to nothing. The reset()
    // below removes it instead, and the program then looks at standard input.
    adminPassword = QString();
    EXPECT_EQ(cli(addFirm).exitCode, 0);
    adminPassword.reset();
    EXPECT_EQ(cli(addFirm).exitCode, 1) << "no password at all is none given";
    // An empty line counts as a password here, since it is compared with the one the administrator
    // has. For a new user's password the same input is refused.
    const RunResult r = cli(addFirm, "\n");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    standin::AdminStore store(root());
    // The demo brings one firm, and the two accepted calls add one each; the refused ones add
    // none. Both new firms have the same name, which is allowed, as the number tells them apart.
    EXPECT_EQ(store.firms().size(), 3);
}

// An installation made by an earlier program: the work certificate template
// that printed the firm's town as the place of issue, no template folders of
// the civil-law contracts, and a contract template its user edited. The
// upgrade replaces what it shipped, adds what was missing and keeps the edit,
// naming it each time.
TEST_F(CommandLine, UpgradeBringsTheTemplatesItShippedAndKeepsTheUsersEdit)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    const QString templates = standin::InstallationPaths(root()).moduleBin() + "/Szablony/";
    const QString certificate = templates + "Swiadectwa pracy/Podstawowy.rtf";
    const QString contract = templates + "Umowy/Podstawowy.rtf";
    // EXPECT here and ASSERT in the next helper: a fatal check returns from its function without a
    // value, which a lambda that returns the file's bytes cannot do.
    const auto readAll = [](const QString& name) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        return file.readAll();
    };
    const auto writeAll = [](const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(name);
        file.write(bytes);
    };
    const QByteArray current = readAll(certificate);
    const QByteArray earlier = readAll(QStringLiteral(EARLIER_CERTIFICATE_TEMPLATE));
    // Confirms that the two templates really differ in the place of issue. If the earlier file
    // were already the current one, the upgrade would have nothing to replace and the test would
    // lose its point.
    ASSERT_TRUE(earlier.contains("\\{FirmaMiejscowosc\\}, dnia"));
    ASSERT_TRUE(current.contains("\\{MIEJSCE_WYSTAW\\}, dnia"));
    writeAll(certificate, earlier);
    QByteArray edited = readAll(contract);
    // The last closing brace ends the whole RTF document, so the text goes in before it and the
    // result is still one valid document, as a user's word processor would save it.
    edited.insert(edited.lastIndexOf('}'), "\\par Premia kwartalna.\\par ");
    writeAll(contract, edited);
    for (const char* folder : {"Dzielo", "Zlecenie"})
        ASSERT_TRUE(QDir(templates + QLatin1String(folder)).removeRecursively());

    // Picks the one line about templates out of the output, so that it can be compared as a whole.
    // If there is none, the empty string returned makes the comparison fail.
    const auto templatesLine = [](const RunResult& r) {
        for (const QString& line : r.out.split(u'\n')) {
            if (line.startsWith(QStringLiteral("Szablony dokumentów: ")))
                return line;
        }
        return QString();
    };
    RunResult r = admin({QStringLiteral("upgrade")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out) << qPrintable(r.err);
    EXPECT_EQ(templatesLine(r),
        QStringLiteral("Szablony dokumentów: dodano „Dzielo/Podstawowy.rtf”, "
                       "„Zlecenie/Podstawowy.rtf”; zastąpiono wersją programu „Swiadectwa "
                       "pracy/Podstawowy.rtf”; pozostawiono bez zmian zmienione przez "
                       "użytkownika „Umowy/Podstawowy.rtf”"))
        << qPrintable(r.out);
    // The files are compared byte for byte: the certificate has to be the shipped one again, and
    // the contract has to be the edited one, with the added paragraph.
    EXPECT_EQ(readAll(certificate), current);
    EXPECT_EQ(readAll(contract), edited);
    for (const char* added : {"Dzielo/Podstawowy.rtf", "Zlecenie/Podstawowy.rtf"})
        EXPECT_TRUE(QFileInfo::exists(templates + QLatin1String(added))) << added;

    // A second upgrade finds nothing to add or replace, so those parts of the line must be gone.
    // The edited contract is named again, because it still differs.
    r = admin({QStringLiteral("upgrade")});
    EXPECT_EQ(templatesLine(r),
        QStringLiteral("Szablony dokumentów: pozostawiono bez zmian zmienione przez użytkownika "
                       "„Umowy/Podstawowy.rtf”"))
        << qPrintable(r.out);
}

// What stands where a default template should and is no regular file of the
// installation's template folder is its user's: upgrade passes a pipe nobody
// writes to and a link to /dev/zero over at once, reads neither, names each
// with what it is, and the kinds after them are still brought up to date.
TEST_F(CommandLine, UpgradeNamesWhatIsNoRegularTemplateFileAndGoesOn)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    const QString templates = standin::InstallationPaths(root()).moduleBin() + "/Szablony/";
    const QString fifo = templates + "Umowy/Podstawowy.rtf";
    ASSERT_TRUE(QFile::remove(fifo));
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString zero = templates + "InneDokumenty/Podstawowy.rtf";
    ASSERT_TRUE(QFile::remove(zero));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // A missing folder gives the upgrade some real work beside the two odd entries, so the test
    // can tell whether it went on or gave up at them.
    ASSERT_TRUE(QDir(templates + "Zlecenie").removeRecursively());

    // Opening a pipe for reading waits until somebody opens it for writing, and /dev/zero has no
    // end, so a program that read either would hang. The limit of 20 seconds lies below the 30
    // that run() waits, so a slow pass is noticed as well.
    QElapsedTimer timer;
    timer.start();
    const RunResult r = admin({QStringLiteral("upgrade")});
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.out) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral(
        "Szablony dokumentów: dodano „Zlecenie/Podstawowy.rtf”; DO SPRAWDZENIA: nie są zwykłymi "
        "plikami ani folderami szablonów, więc pozostawiono je bez zmian i bez odczytu: "
        "„InneDokumenty/Podstawowy.rtf” – dowiązanie symboliczne; „Umowy/Podstawowy.rtf” – plik "
        "specjalny (potok, gniazdo lub urządzenie)")))
        << qPrintable(r.out) << qPrintable(r.err);
    // Both entries must still be what they were. A program that wrote its template there would
    // have turned the pipe into a file, or the link into something else.
    EXPECT_EQ(sys::entryKind(fifo), sys::EntryKind::Special);
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
}

// A firm registered in the administration database whose database is gone
// (missing, a folder in its place, cut to nothing) is never called sound,
// never upgraded into an empty firm and never archived.
TEST_F(CommandLine, AFirmWhoseDatabaseIsGoneIsReportedAndLeftAlone)
{
    // Three firms lose their databases in three ways: the first has a folder in its place, the
    // second a file of no bytes, the third nothing at all. Each command is then run against all
    // three, and the last checks show that none of them was repaired or filled in.
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    const standin::InstallationPaths paths(root());
    for (int firm = 1; firm <= 3; ++firm)
        ASSERT_EQ(admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=F%1").arg(firm)})
                      .exitCode,
            0);
    const auto file = [&](int firm) { return db::databasePath(paths.firmFolder(firm)); };
    ASSERT_TRUE(QFile::remove(file(1)));
    ASSERT_TRUE(QDir().mkpath(file(1)));
    // To SQLite a file of no bytes is a valid database without tables, so merely opening it would
    // succeed. The program has to tell this case from a healthy firm by itself.
    ASSERT_TRUE(QFile::resize(file(2), 0));
    ASSERT_TRUE(QFile::remove(file(3)));

    RunResult r = cli({QStringLiteral("check")});
    EXPECT_EQ(r.exitCode, standin::exitFailed) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("Nie wykryto błędów"))) << qPrintable(r.out);
    for (int firm = 1; firm <= 3; ++firm) {
        EXPECT_TRUE(r.out.contains(QStringLiteral("Firma %1 – F%1: WYKRYTO BŁĘDY").arg(firm)))
            << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(file(firm))) << qPrintable(r.out);
    }

    r = admin({QStringLiteral("upgrade")});
    EXPECT_EQ(r.exitCode, standin::exitFailed) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("→"))) << qPrintable(r.out);
    for (int firm = 1; firm <= 3; ++firm)
        EXPECT_TRUE(r.out.contains(file(firm))) << qPrintable(r.out);
    for (int firm = 1; firm <= 3; ++firm) {
        r = admin({QStringLiteral("archive"), QStringLiteral("--firm=%1").arg(firm)});
        EXPECT_EQ(r.exitCode, standin::exitFailed) << firm;
        EXPECT_TRUE(r.err.contains(file(firm))) << qPrintable(r.err);
    }
    // The same three states as before the commands: still a folder, still empty, still missing. A
    // database created on opening would show up here.
    EXPECT_TRUE(QFileInfo(file(1)).isDir());
    EXPECT_EQ(QFileInfo(file(2)).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(file(3)));
    EXPECT_FALSE(QFileInfo::exists(paths.archive() + QStringLiteral("/F00002")));
}

// The administration database cut to nothing or replaced by a folder is lost,
// as a firm's would be: the check reports it with what it can still check,
// the commands that change the installation refuse in Polish, naming the
// file, and none of them makes a database in its place. A disk that takes no
// more stops the check as a fault of the storage, never a sound installation.
TEST_F(CommandLine, AnAdministrationDatabaseThatIsGoneIsReportedAndLeftAlone)
{
    ASSERT_EQ(cli({QStringLiteral("create-installation"), root()}).exitCode, 0);
    ASSERT_EQ(admin({QStringLiteral("add-firm"), QStringLiteral("--nazwa-pelna=F1")}).exitCode, 0);
    const standin::InstallationPaths paths(root());
    const QString file = db::databasePath(paths.adminData());

    // With the limit at 0 no file may grow, while existing files can still be read. Pipes are not
    // subject to it, so the program's messages still arrive. The limit is lifted right after this
    // run, because run() applies it to every program it starts.
    fileSizeLimit = 0;
    RunResult r = cli({QStringLiteral("check")});
    fileSizeLimit.reset();
    EXPECT_EQ(r.exitCode, standin::exitStorage) << qPrintable(r.out + r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Baza administratora: NIE SPRAWDZONO")))
        << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("Nie wykryto błędów"))) << qPrintable(r.out);
    // The same check without the limit finds nothing wrong, so the failure above came from the
    // storage alone and left no damage behind.
    EXPECT_EQ(cli({QStringLiteral("check")}).exitCode, standin::exitOk);

    // Each case is a pair: `make` brings the loss about and `unchanged` tells afterwards whether
    // the program left it so. Both return a bool that the loop asserts or expects, and both use
    // `file` by reference, so they must not outlive this test.
    const struct {
        const char* what;
        std::function<bool()> make;
        std::function<bool()> unchanged;
    } lost[] = {
        {"cut to nothing", [&] { return QFile::resize(file, 0); },
            [&] { return QFileInfo(file).isFile() && QFileInfo(file).size() == 0; }},
        {"a folder in its place", [&] { return QFile::remove(file) && QDir().mkpath(file); },
            [&] { return QFileInfo(file).isDir() && QDir(file).isEmpty(); }},
    };
    for (const auto& c : lost) {
        SCOPED_TRACE(c.what);
        // Clears a folder left by an earlier case, because resize() and remove() in `make` work on
        // files only. This keeps the cases independent of their order.
        if (QFileInfo(file).isDir()) {
            ASSERT_TRUE(QDir(file).removeRecursively());
        }
        ASSERT_TRUE(c.make());
        r = cli({QStringLiteral("check")});
        EXPECT_EQ(r.exitCode, standin::exitFailed) << qPrintable(r.out + r.err);
        EXPECT_TRUE(r.out.contains(QStringLiteral("Baza administratora: WYKRYTO BŁĘDY")))
            << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(file)) << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("Słowniki: indeksy przebudowane")))
            << qPrintable(r.out);
        EXPECT_FALSE(r.out.contains(QStringLiteral("Nie wykryto błędów"))) << qPrintable(r.out);
        // Both commands have to stop at the lost database even though a valid password is given,
        // since the administrator's account is stored in that very database.
        for (const QStringList& change : {QStringList{QStringLiteral("upgrade")},
                 QStringList{QStringLiteral("archive"), QStringLiteral("--firm=1")}}) {
            r = admin(change);
            EXPECT_EQ(r.exitCode, standin::exitFailed) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(file)) << qPrintable(r.err);
            // This is SQLite's own text for a query on an empty database. Its appearance would
            // mean that the program had opened the file and gone on, instead of seeing first that
            // the database was lost.
            EXPECT_FALSE(r.err.contains(QStringLiteral("no such table"))) << qPrintable(r.err);
        }
        EXPECT_TRUE(c.unchanged());
        // SQLite keeps its write-ahead log beside the database under this suffix. A log left here
        // would show that a command had begun to work with the lost database.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(QFileInfo::exists(paths.archive() + QStringLiteral("/F00001")));
    }
}
