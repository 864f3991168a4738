#include "app/programblock.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <utility>

#include "admin/adminrun.h"
#include "admin/qvfirm.h"
#include "admin/qvlogin.h"
#include "admin/qvregistry.h"
#include "admin/qvuser.h"
#include "admin/yaconnect.h"
#include "app/registereditors.h"
#include "app/sessionfiles.h"
#include "app/upgradenotice.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/qw/qwapi.h"
#include "common/qw/qwreportview.h"
#include "common/usersettings.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "declarations/uqvydeklatacjeinit.h"
#include "framework/exchange/qwexportimport.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/mainzus.h"
#include "mainwindow/splash.h"
#include "payroll/forms/parametry.h"
#include "platform/db/journalmode.h"
#include "platform/db/session.h"
#include "platform/sys/namedmutex.h"
#include "platform/sys/ownerfiles.h"
#include "platform/sys/registry.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"

namespace {

// The user and firm objects that the login fills; published as CurrentUser and
// CurrentFirm for their whole life.
TQvUser* StartUser = nullptr;
TQvFirm* StartFirm = nullptr;
// The handler before the main window's (which may be none, the default),
// while the main window's is installed.
std::optional<ui::ExceptionHandler> previousExceptionHandler;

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
    ModuleSession& session = frmMainForm->ssnYD();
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

// The registry check reads a file it cannot open as "no entries" and may say
// nothing; an unreadable registry is an error of its own, named as such.
void requireReadableRegistry()
{
    for (const sys::RegistryScope scope :
        {sys::RegistryScope::CurrentUser, sys::RegistryScope::LocalMachine})
        sys::Registry(scope).keyExists(QStringLiteral("SOFTWARE"));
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
    delete std::exchange(DataModCount, nullptr);
    delete std::exchange(dtmSQL, nullptr);
    delete std::exchange(dmPrx_St, nullptr);
    delete std::exchange(DM1, nullptr);
}

// The exit codes of the program: a normal end (also a cancelled login or a
// second instance), and a start-up that ended on an error.
constexpr int exitNormal = 0;
constexpr int exitError = 1;

// Runs the steps from the main window to the message loop; the exit code.
int startAndRun(const QStringList& arguments)
{
    // Replaced by the registry's folders as soon as the main window reads them.
    DictionaryDbPath = QDir::currentPath();
    ModuleBinPath = DictionaryDbPath;
    DictionaryDbPath.chop(10);
    StopStartup = false;
    frmMainForm = ui::createForm<TfrmMainForm>();
    LinkRegisterBrowser();
    if (StopStartup || ApplicationTerminated())
        return exitError;
    frmMainForm->SetServiceMode(TfrmMainForm::ServiceSwitch(arguments));
    cleanUpSessionFiles();

    // From the login on, errors reach the main window's handler: a firm
    // database the login finds damaged gets the offer of the repair.
    previousExceptionHandler = ui::setExceptionHandler(
        [](std::exception_ptr error) { frmMainForm->AppException(error); });
    const int login = AppLogin->StartupLogin(*StartUser, *StartFirm);
    if (login != 1)
        return login < 0 ? exitError : exitNormal;

    if (!frmParametry) {
        frmParametry = ui::createForm<TfrmParametry>();
        frmMainForm->FollowOptionsForReminders();
        frmMainForm->FollowOptionsForRecalc();
    }
    frmMainForm->LoadSession();
    if (StopStartup || ApplicationTerminated())
        return exitError;

    // The splash stays while the options and the data modules load; it would
    // stand over the options dialog, so it steps aside while that is open,
    // and it is gone before the main window's first activation, which may
    // open the year chooser.
    ui::FormPtr<TSplashForm1> splash(ui::createForm<TSplashForm1>());
    splash->ShowNow(CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    frmParametry->LoadFirmIni();
    if (frmParametry->MustShow()) {
        splash->hide();
        frmParametry->showModal();
        splash->ShowNow(CurrentFirm ? CurrentFirm->NazwaPelna : QString());
    }

    CurrentUserSettings = UserSettings();
    CurrentUserSettings.Load(
        UserSettings::SettingsFile(CurrentUser ? CurrentUser->Identyfikator : QString()));
    createDataModules();
    frmMainForm->ShowRecalcMenu(true);
    ConnectDeklAppInter();
    splash.reset();
    frmMainForm->FormActivate();
    if (StopStartup)
        return exitError;
    if (ApplicationTerminated())
        return exitNormal;
    if (const QString notice
        = UpgradeNotice({AdminDataPath, DictionaryDbPath, FirmDbPath, ModuleBinPath});
        !notice.isEmpty())
        ShowWarning(notice);
    frmMainForm->show();
    if (const QString notice = db::takeNetworkFolderNotice(); !notice.isEmpty())
        ShowWarning(notice);
    // The loop ends with the main window, whoever closes it.
    QObject::connect(frmMainForm, &QObject::destroyed, qApp, &QCoreApplication::quit);
    if (!ApplicationTerminated())
        QApplication::exec();
    return StopStartup ? exitError : exitNormal;
}

// One step of the shut-down; an error is shown and the next step runs all the
// same, so that the session row, the connection and the lock are always given
// back. False when the step failed.
template <class Step> bool shutDownStep(Step step)
{
    try {
        step();
        return true;
    } catch (...) {
        ui::handleException(std::current_exception());
        return false;
    }
}

// The whole shut-down; false when one of its steps failed.
bool shutDown()
{
    bool ok = true;
    if (AppLogin) {
        ok &= shutDownStep([] { AppLogin->Logout(mYD, *StartUser, *StartFirm, true, true); });
        freeAndClear(AppLogin);
    }
    ok &= shutDownStep(freeDataModules);
    ok &= shutDownStep([] {
        if (frmParametry) {
            TfrmParametry* options = std::exchange(frmParametry, nullptr);
            options->free();
        }
    });
    if (previousExceptionHandler) {
        ui::setExceptionHandler(*previousExceptionHandler);
        previousExceptionHandler.reset();
    }
    ok &= shutDownStep([] {
        if (frmMainForm) {
            TfrmMainForm* main = std::exchange(frmMainForm, nullptr);
            main->free();
        }
    });
    if (AppConnect) {
        ok &= shutDownStep([] { AppConnect->Close(); });
        freeAndClear(AppConnect);
    }
    CurrentUser = nullptr;
    CurrentFirm = nullptr;
    freeAndClear(StartUser);
    freeAndClear(StartFirm);
    const QString switches = handOverSwitches(RestartAction);
    if (!switches.isEmpty())
        ok &= shutDownStep([&switches] { RunAdministratorProgram(AppRegistry, switches, true); });
    freeAndClear(AppRegistry);
    return ok;
}

} // namespace

int RunProgramBlock(const QStringList& arguments)
{
    sys::RestrictNewFilesToOwner();
    ResetApplicationTerminated();
    RestartAction = 0;
    // The service registry lives from before the first service registers
    // until after every early exit and the shut-down.
    struct ServiceRegistry {
        ServiceRegistry()
        {
            CreateQwApi();
            RegisterExportImportService();
            RegisterReportServices([](QString& Name, QString& Id) {
                Name = CurrentUser ? CurrentUser->Nazwa : QString();
                Id = CurrentUser ? CurrentUser->Identyfikator : QString();
            });
        }
        ~ServiceRegistry()
        {
            UnregisterReportServices();
            UnregisterExportImportService();
            ReleaseQwApi();
        }
        ServiceRegistry(const ServiceRegistry&) = delete;
        ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    } serviceRegistry;
    int exitCode = exitNormal;
    std::optional<sys::NamedMutex> instance;
    try {
        instance.emplace(QString::fromLatin1(InstanceMutexName));
        if (instance->alreadyExists()) {
            ShowInformation(QStringLiteral("Uwaga !!! Program jest już uruchomiony."));
            return exitNormal;
        }
        requireReadableRegistry();
        AppRegistry = new TQvRegistry();
        AppRegistry->SetModule(evModul, mYD);
        if (!AppRegistry->CheckRegistry()) {
            exitCode = exitError;
        } else {
            AppConnect = new TYAConnect(AppRegistry);
            AppConnect->Open(
                QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true);
            StartUser = new TQvUser(AppRegistry, AppConnect);
            StartFirm = new TQvFirm(AppRegistry, AppConnect);
            AppLogin = new TQvLogin(AppRegistry, AppConnect);
            CurrentUser = StartUser;
            CurrentFirm = StartFirm;
            exitCode = startAndRun(arguments);
        }
    } catch (...) {
        // Shown by the main window's handler once it is installed (it offers
        // the repair of a damaged database), else in an error box.
        ui::handleException(std::current_exception());
        exitCode = exitError;
    }
    if (!shutDown())
        exitCode = exitError;
    return exitCode;
}
