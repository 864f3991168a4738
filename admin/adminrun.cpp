/*
 * Starts the family's administration program from another program, after an optional question, a
 * test that no copy is running and a check that its file exists. Each of these can end
 * RunAdministratorProgram with false before a process is started. The path is built from the
 * RootPath entry of the registry object, and a running copy is recognised by a named mutex, which
 * is held just long enough to look.
 */
#include "admin/adminrun.h"

#include "admin/qvregistry.h"
#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "platform/sys/namedmutex.h"
#include "platform/sys/process.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString ErrorCaption = QStringLiteral("Błąd");

QString programFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("QuvoYA.exe");
#else
    return QStringLiteral("QuvoYA");
#endif
}

void processPendingMessages()
{
    // User input stays queued, so a closed message box can be painted over without a click or key
    // starting another action in the middle of the hand-over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QString AdministratorProgramPath(const TQvRegistry* Registry)
{
    const QString root = Registry ? Registry->ModuleEntry(mYA, ekRootPath) : QString();
    return QvPath({root, QStringLiteral("BIN"), QStringLiteral("YA"), programFileName()});
}

bool RunAdministratorProgram(const TQvRegistry* Registry, const QString& Switches, bool Confirm)
{
    if (Confirm) {
        const QString question = QStringLiteral(
            "Uwaga!\n\rZa chwilę nastąpi zamknięcie bieżącego programu i uruchomienie "
            "\n\rprogramu Quvomax - Administrator.\n\r\n\rCzy chcesz kontynuować?");
        if (ShowMessageBox(
                question, QStringLiteral("Potwierdzenie"), MsgFlags::YesNo | MsgFlags::IconWarning)
            != ui::MsgButton::Yes)
            return false;
    }

    try {
        sys::NamedMutex running(QStringLiteral("QUVOYA"));
        if (running.alreadyExists()) {
            ShowMessageBox(
                QStringLiteral(
                    "Program QUVOMAX Administrator jest już uruchomiony na tym stanowisku."),
                ErrorCaption, MsgFlags::OK | MsgFlags::IconError);
            processPendingMessages();
            return false;
        }
        // Only a test: the administration program takes the name itself.
        running.release();
    } catch (const sys::Error&) {
        // Without a lock file there is nothing to tell a running program by; the
        // administration program refuses a second instance itself.
    }
    processPendingMessages();

    const QString program = AdministratorProgramPath(Registry);
    if (!QFileInfo::exists(program)) {
        ShowMessageBox(QStringLiteral("Nie znaleziono programu: ") + program, ErrorCaption,
            MsgFlags::OK | MsgFlags::IconError);
        return false;
    }
    // Splitting at spaces turns "/F /YD" into the two arguments "/F" and "/YD"; empty Switches
    // give none. Quotes have no effect, so an argument that contains a space cannot be passed.
    return sys::ProcessStarter::start(program, Switches.split(u' ', Qt::SkipEmptyParts));
}
