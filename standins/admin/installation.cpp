#include "standins/admin/installation.h"

#include "admin/qvlogin.h"
#include "data/alltables.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/registry.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/creationguard.h"
#include "standins/admin/modules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace standin {

namespace {

// The day the modules start working on the installation: the archiving reminder
// of a firm never archived counts from it.
void recordModuleStart(const QString& adminData)
{
    db::Session session(QStringLiteral("start"));
    session.attach(adminData);
    for (const int module : {moduleYA, moduleYD})
        session.execSql(QStringLiteral("INSERT INTO \"D00001AD\" (MODULID, NUMER, ARCHDATE) "
                                       "VALUES (:modul, :numer, :data)"),
            {{QStringLiteral("modul"), module}, {QStringLiteral("numer"), ModuleStartFirmNumber},
                {QStringLiteral("data"), sys::today()}},
            adminData);
}

const QString registryBase = QStringLiteral("SOFTWARE\\Quvomax");

QString moduleKey(int module)
{
    return registryBase + u'\\' + moduleCode(module);
}

void writeRegistry(const InstallationPaths& paths)
{
    sys::Registry registry(sys::RegistryScope::LocalMachine);
    if (!registry.openKey(registryBase, true))
        throw AdminError(
            QStringLiteral("Nie można utworzyć klucza rejestru %1.").arg(registryBase));
    registry.writeString(QStringLiteral("TempDir"), QDir::toNativeSeparators(paths.temp()));
    for (int module : {moduleYA, moduleYD}) {
        if (!registry.openKey(moduleKey(module), true))
            throw AdminError(
                QStringLiteral("Nie można utworzyć klucza rejestru %1.").arg(moduleKey(module)));
        registry.writeString(QStringLiteral("RootPath"), QDir::toNativeSeparators(paths.root()));
        registry.writeString(
            QStringLiteral("NetFileDir"), QDir::toNativeSeparators(paths.netDir()));
        registry.writeString(QStringLiteral("ServerPath"), QString());
        registry.writeString(QStringLiteral("ServerName"), QString());
    }
}

// A file created and removed in `folder`: the one sure test of writing there.
bool canWriteIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zapis-XXXXXX")));
    return probe.open();
}

} // namespace

InstallationPaths::InstallationPaths(const QString& root)
    : root_(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
{
}

QString InstallationPaths::adminBin() const
{
    return root_ + QStringLiteral("/BIN/YA");
}

QString InstallationPaths::moduleBin() const
{
    return root_ + QStringLiteral("/BIN/YD");
}

QString InstallationPaths::adminData() const
{
    return root_ + QStringLiteral("/DATA/YA");
}

QString InstallationPaths::dictionary() const
{
    return root_ + QStringLiteral("/DATA/YD");
}

QString InstallationPaths::help() const
{
    return root_ + QStringLiteral("/HELP");
}

QString InstallationPaths::temp() const
{
    return root_ + QStringLiteral("/TEMP");
}

QString InstallationPaths::netDir() const
{
    return root_ + QStringLiteral("/NET");
}

QString InstallationPaths::archive() const
{
    return root_ + QStringLiteral("/ARCHIWUM");
}

QString InstallationPaths::firmRoot(int number) const
{
    return root_ + QStringLiteral("/DATA/F%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString InstallationPaths::firmFolder(int number) const
{
    return firmRoot(number) + QStringLiteral("/YD");
}

QString InstallationPaths::adminProgram() const
{
    return adminBin() + u'/' + adminProgramName();
}

QString adminProgramName()
{
    return QStringLiteral("QuvoYA");
}

bool isInstallation(const QString& root)
{
    return QFileInfo::exists(db::databasePath(InstallationPaths(root).adminData()));
}

QString registeredRoot()
{
    sys::Registry registry(sys::RegistryScope::LocalMachine);
    if (!registry.openKey(moduleKey(moduleYA), false))
        return {};
    return QDir::fromNativeSeparators(registry.readString(QStringLiteral("RootPath")).trimmed());
}

void createInstallation(const QString& root, const InstallationOptions& options)
{
    if (root.trimmed().isEmpty())
        throw AdminError(QStringLiteral("Nie podano folderu instalacji."));
    const InstallationPaths paths(root);
    const QFileInfo info(paths.root());
    if (info.exists()) {
        if (!info.isDir())
            throw AdminError(QStringLiteral("„%1” nie jest folderem.").arg(paths.root()));
        if (isInstallation(paths.root()))
            throw AdminError(
                QStringLiteral("W folderze „%1” istnieje już instalacja systemu QUVOMAX.")
                    .arg(paths.root()));
        if (!QDir(paths.root()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            throw AdminError(QStringLiteral("Folder „%1” nie jest pusty. Instalację można utworzyć "
                                            "tylko w nowym lub pustym folderze.")
                                 .arg(paths.root()));
    }

    CreationGuard guard;
    const QString notWritable = QStringLiteral("Brak prawa zapisu w folderze „%1”. Nie utworzono "
                                               "instalacji.")
                                    .arg(paths.root());
    if (!guard.makeFolder(paths.root()) || !canWriteIn(paths.root()))
        throw AdminError(notWritable);
    for (const QString& folder : {paths.adminBin(), paths.moduleBin(), paths.adminData(),
             paths.dictionary(), paths.help(), paths.temp(), paths.netDir()}) {
        if (!guard.makeFolder(folder))
            throw AdminError(notWritable);
    }
    try {
        createFolderDatabase(db::FolderKind::Administration, paths.adminData(), programCatalogue());
        createFolderDatabase(db::FolderKind::Dictionary, paths.dictionary(), programCatalogue());
        recordModuleStart(paths.adminData());
    } catch (const sys::Error& error) {
        throw AdminError(QStringLiteral("Nie udało się utworzyć baz danych instalacji:\n%1")
                             .arg(error.message()));
    }
    if (!options.adminProgram.isEmpty()) {
        const QString target = QFileInfo(options.adminProgram).absoluteFilePath();
        if (!QFile::link(target, paths.adminProgram()))
            throw AdminError(
                QStringLiteral("Nie można umieścić programu administratora w folderze „%1”.")
                    .arg(paths.adminBin()));
    }
    if (options.writeRegistry) {
        try {
            writeRegistry(paths);
        } catch (const AdminError&) {
            throw;
        } catch (const sys::Error& error) {
            throw AdminError(
                QStringLiteral("Nie udało się zapisać wpisów rejestru:\n%1").arg(error.message()));
        }
    }
    guard.keep();
}

} // namespace standin
