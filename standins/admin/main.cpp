/*
 * Starts the administration program in one of two modes: a command line when the first argument is
 * --cli, otherwise windows. Both modes take the same named lock before they touch an installation,
 * so a script and a window session exclude each other. The window mode then goes through fixed
 * stages: switches, lock, registered root, store, administrator login and finally the window of
 * the chosen action. A failing stage reports its message and ends the program with an exit code.
 */
#include "platform/sys/error.h"
#include "platform/sys/namedmutex.h"
#include "platform/ui/application.h"
#include "standins/admin/adminlogin.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/commandline.h"
#include "standins/admin/installation.h"
#include "standins/admin/launcherwindow.h"
#include "standins/admin/messages.h"
#include "standins/admin/switches.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

const QString busyText
    = QStringLiteral("Program QUVOMAX Administrator jest już uruchomiony na tym stanowisku.");

// Gives both modes the same Qt names, from which Qt derives its default settings and data
// locations.
void setNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quvomax"));
    QCoreApplication::setApplicationName(QStringLiteral("QuvoYA"));
}

int runCli(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setNames();
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Scripts and the windows change the same tables; one of them at a time.
    // A lock that cannot be made at all (no folder for it is writable) ends
    // every command with its message, as any other failure does.
    std::optional<sys::NamedMutex> mutex;
    // The optional lets the lock be made inside the try block and still be held until the function
    // returns, after the command has run.
    try {
        mutex.emplace(QStringLiteral("QUVOYA"));
    } catch (const sys::Error& error) {
        err << QStringLiteral("Błąd: ") << error.message() << Qt::endl;
        return standin::exitFailed;
    }
    if (mutex->alreadyExists()) {
        err << QStringLiteral("Błąd: ") << busyText << Qt::endl;
        return standin::exitFailed;
    }
    // mid(2) drops the program path and --cli, so the command's name comes first in the list.
    return standin::runCommandLine(QCoreApplication::arguments().mid(2), in, out, err,
        QCoreApplication::applicationFilePath());
}

int runWindows(int argc, char** argv)
{
    ui::Application app(argc, argv);
    setNames();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Help is answered before the lock and the registry are consulted, so it works beside a
    // running instance and without an installation.
    if (arguments.size() == 1
        && (arguments.first() == QStringLiteral("--help")
            || arguments.first() == QStringLiteral("-h"))) {
        QTextStream out(stdout);
        out << QStringLiteral("Użycie: QuvoYA [/F /YD | /R /YD | /U /YD | /A /YD | /FIRM | /UZK | "
                              "/UPGR_YA | /ARCH]\n")
            << standin::commandLineUsage();
        return standin::exitOk;
    }
    standin::Switches switches;
    try {
        switches = standin::parseSwitches(arguments);
    } catch (const sys::Error& error) {
        standin::reportStartupError(error.message());
        return standin::exitUsage;
    }
    // Taken only after the switches have parsed, so a wrong switch is reported as a usage error
    // even while another instance runs.
    std::optional<sys::NamedMutex> mutex;
    try {
        mutex.emplace(QStringLiteral("QUVOYA"));
    } catch (const sys::Error& error) {
        standin::reportStartupError(error.message());
        return standin::exitFailed;
    }
    if (mutex->alreadyExists()) {
        standin::reportStartupError(busyText);
        return standin::exitFailed;
    }
    const QString root = standin::registeredRoot();
    if (root.isEmpty()) {
        standin::reportStartupError(
            QStringLiteral("Brak wpisów w rejestrze dla modułu YA.\nProszę utworzyć instalację "
                           "poleceniem: QuvoYA --cli create-installation <folder>"));
        return standin::exitFailed;
    }
    // The store is opened inside the try block so that an unreadable database becomes a startup
    // message. The dialog is a temporary that ends with its statement, before the store it refers
    // to is destroyed.
    try {
        standin::AdminStore store(root);
        // Every window of this program changes users, rights or firms.
        if (!standin::loginAdministratorWindow(store))
            return standin::exitFailed;
        standin::windowFor(switches.action, store)->exec();
        return standin::exitOk;
    } catch (const sys::Error& error) {
        standin::reportStartupError(error.message());
        return standin::exitFailed;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // argc is tested first because a start without arguments has no argv[1] to compare. --cli
    // counts only in first place.
    if (argc > 1 && QByteArrayView(argv[1]) == "--cli")
        return runCli(argc, argv);
    return runWindows(argc, argv);
}
