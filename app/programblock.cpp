#include "app/programblock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "admin/adminrun.h"
#include "admin/qvfirm.h"
#include "admin/qvlogin.h"
#include "admin/qvregistry.h"
#include "admin/qvuser.h"
#include "admin/yaconnect.h"
#include "app/sessionfiles.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/mainzus.h"
#include "payroll/parametry.h"
#include "platform/db/session.h"
#include "platform/sys/namedmutex.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"

namespace {

// The user and firm objects that the login fills; published as CurrentUser and
// CurrentFirm for their whole life.
TQvUser* StartUser = nullptr;
TQvFirm* StartFirm = nullptr;
// The handler before the main window's, given back when the window is gone.
ui::ExceptionHandler previousExceptionHandler;

template <class T> void freeAndClear(T*& object)
{
    delete object;
    object = nullptr;
    QCoreApplication::processEvents();
}

// The switches of the administration program for each hand-over the main
// window's administration items ask for; other values start nothing.
QString handOverSwitches(quint8 action)
{
    switch (action) {
    case 1:
        return QStringLiteral("/F /YD");
    case 2:
        return QStringLiteral("/R /YD");
    case 3:
        return QStringLiteral("/U /YD");
    case 4:
        return QStringLiteral("/A /YD");
    default:
        return {};
    }
}

// The engine's network and lock files of every folder and the module's
// temporary files, while the module's session holds nothing open.
void cleanUpSessionFiles()
{
    TModuleSession& session = frmMainForm->ssnYD();
    session.SetActive(false);
    const QString net = session.NetFileDir;
    if (!net.isEmpty()) {
        DeleteSessionFiles(QDir(net).filePath(QStringLiteral("*.NET")));
        DeleteSessionFiles(QDir(net).filePath(QStringLiteral("*.LCK")));
    }
    if (!DictionaryDbPath.isEmpty()) {
        const QDir dictionary(DictionaryDbPath);
        DeleteSessionFiles(dictionary.filePath(QStringLiteral("*.NET")));
        DeleteSessionFiles(dictionary.filePath(QStringLiteral("*.LCK")));
        DeleteFirmLockFiles(QDir(QFileInfo(QDir::cleanPath(DictionaryDbPath)).path())
                                .filePath(QStringLiteral("F?????")));
    }
    const QDir temp(AppRegistry->TempDir());
    ClearFolderFiles(temp.filePath(QStringLiteral("YD/YD/*.*")));
    ClearFolderFiles(temp.filePath(QStringLiteral("YD/TEMPDB/*.*")));
    session.SetActive(true);
}

// The data modules, in the order the firm's work needs them.
void createDataModules()
{
    DM1 = new TDM1(qApp);
    DM1->DM1Create();
    dmPrx_St = new TdmPrx_St();
    dtmSQL = new TdtmSQL(qApp);
    dtmSQL->dtmSQLCreate();
    DataModCount = new TDataModCount(qApp);
}

void freeDataModules()
{
    delete DataModCount;
    delete dtmSQL;
    delete dmPrx_St;
    delete DM1;
}

// Runs the steps from the login to the message loop; false when the start-up
// ended early.
bool startAndRun()
{
    // Replaced by the registry's folders as soon as the main window reads them.
    DictionaryDbPath = QDir::currentPath();
    ModuleBinPath = DictionaryDbPath;
    DictionaryDbPath.chop(10);
    QApplication::setApplicationDisplayName(QStringLiteral("Zentara"));
    StopStartup = false;
    frmMainForm = ui::createForm<TfrmMainForm>();
    if (StopStartup || ApplicationTerminated())
        return false;
    cleanUpSessionFiles();

    if (AppLogin->StartupLogin(*StartUser, *StartFirm) != 1)
        return false;

    previousExceptionHandler = ui::setExceptionHandler(
        [](std::exception_ptr error) { frmMainForm->AppException(error); });
    if (!frmParametry)
        frmParametry = ui::createForm<TfrmParametry>();
    frmMainForm->LoadSession();
    if (StopStartup || ApplicationTerminated())
        return false;

    frmParametry->LoadFirmIni();
    if (frmParametry->MustShow())
        frmParametry->showModal();

    createDataModules();
    frmMainForm->FormActivate();
    frmMainForm->show();
    // The loop ends with the main window, whoever closes it.
    QObject::connect(frmMainForm, &QObject::destroyed, qApp, &QCoreApplication::quit);
    if (!ApplicationTerminated())
        QApplication::exec();
    return true;
}

void shutDown()
{
    if (AppLogin) {
        AppLogin->Logout(mYD, *StartUser, *StartFirm, true, true);
        freeAndClear(AppLogin);
    }
    freeDataModules();
    if (frmParametry) {
        frmParametry->free();
        frmParametry = nullptr;
    }
    if (previousExceptionHandler) {
        ui::setExceptionHandler(previousExceptionHandler);
        previousExceptionHandler = nullptr;
    }
    if (frmMainForm) {
        frmMainForm->free();
        frmMainForm = nullptr;
    }
    if (AppConnect) {
        AppConnect->Close();
        freeAndClear(AppConnect);
    }
    CurrentUser = nullptr;
    CurrentFirm = nullptr;
    freeAndClear(StartUser);
    freeAndClear(StartFirm);
    const QString switches = handOverSwitches(RestartAction);
    if (!switches.isEmpty())
        RunAdministratorProgram(AppRegistry, switches, true);
    freeAndClear(AppRegistry);
}

} // namespace

int RunProgramBlock()
{
    ResetApplicationTerminated();
    RestartAction = 0;
    std::optional<sys::NamedMutex> instance;
    instance.emplace(QString::fromLatin1(InstanceMutexName));
    if (instance->alreadyExists()) {
        ShowInformation(QStringLiteral("Uwaga !!! Program jest już uruchomiony."));
        instance.reset();
        return 0;
    }

    try {
        AppRegistry = new TQvRegistry();
        AppRegistry->SetModule(evModul, mYD);
        if (AppRegistry->CheckRegistry()) {
            AppConnect = new TYAConnect(AppRegistry);
            AppConnect->Open(
                QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true);
            StartUser = new TQvUser(AppRegistry, AppConnect);
            StartFirm = new TQvFirm(AppRegistry, AppConnect);
            AppLogin = new TQvLogin(AppRegistry, AppConnect);
            CurrentUser = StartUser;
            CurrentFirm = StartFirm;
            startAndRun();
        }
    } catch (...) {
        shutDown();
        throw;
    }
    shutDown();
    return 0;
}
