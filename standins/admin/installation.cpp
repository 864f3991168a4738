/*
 * Lays out an installation on disk, creates it and enters it in the registry. InstallationPaths
 * derives the folders from one root, so the same code serves the place being built and the final
 * one. InstallationBuild does the work in two stages: its constructor checks the target and builds
 * everything in a folder beside it, callers may add data there, and complete() renames it into
 * place and registers it. A CreationGuard held by the build removes the result if an exception or
 * an early end comes before the last step. Failures of the databases, files and registry are
 * turned into AdminError with a message for the user.
 */
#include "standins/admin/installation.h"

#include "admin/qvlogin.h"
#include "app/alltables.h"
#include "data/builtindictionary.h"
#include "declarations/edeklaracje/uqwdeklaracjeintf.h"
#include "framework/sheet/xlstst.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/registry.h"
#include "platform/sys/removetree.h"
#include "rtf/reprtfrep.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/creationguard.h"
#include "standins/admin/modules.h"
#include "standins/admin/textcheck.h"
#include "zus/kedu/kedureaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <iterator>

namespace standin {

namespace {

// The day the modules start working on the installation: the archiving reminder
// of a firm never archived counts from it.
void recordModuleStart(const QString& adminData)
{
    db::Session session(QStringLiteral("start"));
    session.attach(adminData);
    // Each module gets its own row, filed under ModuleStartFirmNumber and not under the number of
    // a firm.
    for (const int module : {moduleYA, moduleYD})
        session.execSql(QStringLiteral("INSERT INTO \"D00001AD\" (MODULID, NUMER, ARCHDATE) "
                                       "VALUES (:modul, :numer, :data)"),
            {{QStringLiteral("modul"), module}, {QStringLiteral("numer"), ModuleStartFirmNumber},
                {QStringLiteral("data"), sys::today()}},
            adminData);
}

const QString registryBase = QStringLiteral("SOFTWARE\\Quvomax");

// The passwords an installation's tables get: the three of the administration
// tables, in the order a session adds them, and this module's master password.
const char* const adminTablePasswords[] = {"k24736180q", "46285037pv", "72946318crawl"};
const char* const moduleTablePassword = "Lato_W_Gorach";

QString moduleKey(int module)
{
    return registryBase + u'\\' + moduleCode(module);
}

void writeRegistry(const InstallationPaths& paths)
{
    // One registry object is used for several keys in turn: what is written goes to the key opened
    // last, so the order of openKey and writeString matters throughout.
    sys::Registry registry(sys::RegistryScope::LocalMachine);
    if (!registry.openKey(registryBase, true))
        throw AdminError(
            QStringLiteral("Nie można utworzyć klucza rejestru %1.").arg(registryBase));
    // Written while the common key is open, so both modules share one temporary folder; the values
    // in the loop below are kept for each module separately.
    registry.writeString(QStringLiteral("TempDir"), QDir::toNativeSeparators(paths.temp()));
    for (int module : {moduleYA, moduleYD}) {
        if (!registry.openKey(moduleKey(module), true))
            throw AdminError(
                QStringLiteral("Nie można utworzyć klucza rejestru %1.").arg(moduleKey(module)));
        // For the YA module this is the value registeredRoot() reads back, turning the native
        // separators round again.
        registry.writeString(QStringLiteral("RootPath"), QDir::toNativeSeparators(paths.root()));
        registry.writeString(
            QStringLiteral("NetFileDir"), QDir::toNativeSeparators(paths.netDir()));
        registry.writeString(QStringLiteral("ServerPath"), QString());
        registry.writeString(QStringLiteral("ServerName"), QString());
    }
    // The programs know no table password of their own: they add what these
    // settings hold. This program is where the installation's values are set.
    if (!registry.openKey(moduleKey(moduleYA), true))
        throw AdminError(
            QStringLiteral("Nie można utworzyć klucza rejestru %1.").arg(moduleKey(moduleYA)));
    // The loop above left the YD key open, which is why YA was opened again. Value names count
    // from 1 and the array from 0, giving TablePassword1 to TablePassword3.
    for (int i = 0; i < int(std::size(adminTablePasswords)); ++i)
        registry.writeString(QStringLiteral("TablePassword%1").arg(i + 1),
            QString::fromLatin1(adminTablePasswords[i]));
    if (!registry.openKey(moduleKey(moduleYD), true))
        throw AdminError(
            QStringLiteral("Nie można utworzyć klucza rejestru %1.").arg(moduleKey(moduleYD)));
    // The YD module has a single password, under a name without a number.
    registry.writeString(QStringLiteral("TablePassword"), QString::fromLatin1(moduleTablePassword));
}

void installModuleFiles(const QString& moduleBin)
{
    try {
        const DefaultTemplatesUpdate templates
            = UpdateDefaultTemplates(moduleBin, TemplatesMode::Apply);
        // The update reports failed files in a list and not only by throwing. Raising them as an
        // error here sends both kinds through the one handler below, which adds the folder to the
        // message.
        if (!templates.failures.isEmpty())
            throw sys::Error(templates.failures.join(u'\n'));
        InstallSheetTemplate(moduleBin);
        InstallKeduTransformations(moduleBin);
    } catch (const sys::Error& error) {
        throw AdminError(
            QStringLiteral("Nie udało się zapisać plików programu w folderze „%1”:\n%2")
                .arg(moduleBin, error.message()));
    }
}

// A file created and removed in `folder`: the one sure test of writing there.
bool canWriteIn(const QString& folder)
{
    // The X's are replaced to make a name not yet in use, so no existing file is touched, and the
    // file goes when `probe` is destroyed.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zapis-XXXXXX")));
    return probe.open();
}

} // namespace

// The root is made absolute and clean at once, so a later change of the working directory does not
// move the paths, and "/srv/quvo/" and "/srv/quvo" give the same ones.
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

QString InstallationPaths::data() const
{
    return root_ + QStringLiteral("/DATA");
}

QString InstallationPaths::firmRoot(int number) const
{
    // Pads with zeros to five digits: 1 gives F00001 and 123 gives F00123. A longer number is not
    // cut.
    return data() + QStringLiteral("/F%1").arg(number, 5, 10, QLatin1Char('0'));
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
    // The administration database file is the mark of an installation; the folders alone do not
    // count. The file is not opened, so this says nothing about its content.
    return QFileInfo::exists(db::databasePath(InstallationPaths(root).adminData()));
}

QString unreadableInstallationPart(const QString& root)
{
    const InstallationPaths paths(root);
    // Goes from the outside in, because a folder that may not be entered makes what lies in it
    // look missing. The first barrier is returned; if a part is really absent the answer is empty,
    // as it is when everything can be read.
    for (const QString& path :
        {paths.root(), paths.data(), paths.adminData(), db::databasePath(paths.adminData())}) {
        const QFileInfo info(path);
        if (!info.exists())
            return {};
        // A folder needs the execute right as well, without which its entries cannot be reached
        // even if they can be listed.
        if (!info.isReadable() || (info.isDir() && !info.isExecutable()))
            return path;
    }
    return {};
}

QString registeredRoot()
{
    sys::Registry registry(sys::RegistryScope::LocalMachine);
    // Opened without creating it: merely asking must not leave a key behind, and a missing key
    // means nothing is registered.
    if (!registry.openKey(moduleKey(moduleYA), false))
        return {};
    return QDir::fromNativeSeparators(registry.readString(QStringLiteral("RootPath")).trimmed());
}

InstallationBuild::InstallationBuild(const QString& root, const InstallationOptions& options)
    : options_(options)
{
    // The checks of the target come before anything is written or removed, so a refused root
    // leaves the disk as it was.
    if (root.trimmed().isEmpty())
        throw AdminError(QStringLiteral("Nie podano folderu instalacji."));
    requireCleanText(root, QStringLiteral("Ścieżka folderu instalacji"));
    target_ = InstallationPaths(root);
    // For a root /srv/quvo the work is done in /srv/.quvo.niekompletna. Both have the same parent,
    // so the last step is a plain rename.
    building_ = InstallationPaths(buildingFolder(target_.root()));
    const QFileInfo info(target_.root());
    if (info.exists()) {
        if (!info.isDir())
            throw AdminError(QStringLiteral("„%1” nie jest folderem.").arg(target_.root()));
        if (isInstallation(target_.root()))
            throw AdminError(
                QStringLiteral("W folderze „%1” istnieje już instalacja systemu QUVOMAX.")
                    .arg(target_.root()));
        // Hidden entries count too, so a folder holding just a dot file is refused.
        if (!QDir(target_.root()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            throw AdminError(QStringLiteral("Folder „%1” nie jest pusty. Instalację można utworzyć "
                                            "tylko w nowym lub pustym folderze.")
                                 .arg(target_.root()));
    }
    // What an interrupted run left beside the root was never an installation;
    // a link under its name is no folder of ours and goes as a link.
    try {
        // Has to happen before makeFolder(): the guard remembers only folders that did not exist,
        // so a leftover still standing here would escape its clean-up.
        sys::removeTree(building_.root());
    } catch (const sys::Error& error) {
        throw AdminError(QStringLiteral("Nie można usunąć folderu „%1” pozostałego po przerwanym "
                                        "tworzeniu instalacji:\n%2")
                             .arg(building_.root(), error.message()));
    }

    // Held as a member, so it also acts when this constructor throws, as members already built are
    // destroyed then. Its umask covers what callers add between construction and complete() as
    // well.
    guard_ = std::make_unique<CreationGuard>();
    const QString notWritable = QStringLiteral("Brak prawa zapisu w folderze „%1”. Nie utworzono "
                                               "instalacji.")
                                    .arg(target_.root());
    // The folder is tried with a real file, since creating it is not yet proof that files can be
    // written in it. The message names the target, which is the folder the user chose.
    if (!guard_->makeFolder(building_.root()) || !canWriteIn(building_.root()))
        throw AdminError(notWritable);
    for (const QString& folder :
        {building_.adminBin(), building_.moduleBin(), building_.adminData(), building_.dictionary(),
            building_.help(), building_.temp(), building_.netDir()}) {
        if (!guard_->makeFolder(folder))
            throw AdminError(notWritable);
    }
    creationStep("installation-folders");
    try {
        createFolderDatabase(
            db::FolderKind::Administration, building_.adminData(), programCatalogue());
        createFolderDatabase(
            db::FolderKind::Dictionary, building_.dictionary(), programCatalogue());
        // Each of these two steps writes into a database created just above, so neither can move
        // before its createFolderDatabase call.
        SeedBuiltInDictionary(building_.dictionary());
        recordModuleStart(building_.adminData());
    } catch (const sys::Error& error) {
        throw AdminError(QStringLiteral("Nie udało się utworzyć baz danych instalacji:\n%1")
                             .arg(error.message()));
    }
    creationStep("installation-databases");
    if (options_.moduleFiles)
        installModuleFiles(building_.moduleBin());
    if (!options_.adminProgram.isEmpty()) {
        // The link needs an absolute path: a relative one would be resolved from BIN/YA and not
        // from the working directory. As it points outside the built folder, it also stays right
        // after the rename.
        const QString program = QFileInfo(options_.adminProgram).absoluteFilePath();
        if (!QFile::link(program, building_.adminProgram()))
            throw AdminError(
                QStringLiteral("Nie można umieścić programu administratora w folderze „%1”.")
                    .arg(target_.adminBin()));
        // Our stand-in of the e-declaration sending library lies beside the
        // program when it was built with it.
        const QString portvel
            = QFileInfo(program).absoluteDir().filePath(QString::fromLatin1(PortvelLibraryFile));
        // The library is optional: when it is absent nothing is linked, but when it is there a
        // failed link ends the creation.
        if (QFileInfo::exists(portvel)
            && !QFile::link(
                portvel, building_.adminBin() + u'/' + QString::fromLatin1(PortvelLibraryFile)))
            throw AdminError(QStringLiteral(
                "Nie można umieścić biblioteki wysyłki e-Deklaracji w folderze „%1”.")
                                 .arg(target_.adminBin()));
    }
}

// Defined where CreationGuard is a complete type, as unique_ptr needs to delete it. Ending a build
// without a successful complete() thereby removes what was built.
InstallationBuild::~InstallationBuild() = default;

void InstallationBuild::complete()
{
    putInPlace(building_.root(), target_.root());
    // After the rename the guard knows only the old path, so the new one is added; if the registry
    // cannot be written, the installation is removed from its final place as well. For the same
    // reason keep() comes last.
    guard_->track(target_.root());
    creationStep("installation-in-place");
    if (options_.writeRegistry)
        registerInstallation(target_.root());
    guard_->keep();
}

void registerInstallation(const QString& root)
{
    try {
        writeRegistry(InstallationPaths(root));
    } catch (const AdminError&) {
        // Already carries a message for the user, so it passes unchanged; only other errors get
        // the general one below.
        throw;
    } catch (const sys::Error& error) {
        throw AdminError(
            QStringLiteral("Nie udało się zapisać wpisów rejestru:\n%1").arg(error.message()));
    }
}

void createInstallation(const QString& root, const InstallationOptions& options)
{
    // If complete() throws, `build` is destroyed on the way out and its guard cleans up, so no
    // handling is needed here.
    InstallationBuild build(root, options);
    build.complete();
}

} // namespace standin
