/*
 * Keeps one database session on the administration module's folder and points the datasets of
 * other code at it. Open works in two stages: the first clears lock files, rebuilds the private
 * folder and reads the passwords; the second creates the session and attaches the folder.
 * Connected is the one test of success, and the getters for the session, the names and the folders
 * answer through it, so a half-finished Open gives out none of them. Handlers around
 * administration queries call RethrowDamage to let a damaged database pass as an exception instead
 * of becoming a result code.
 */
#include "admin/yaconnect.h"

#include "admin/qvregistry.h"
#include "admin/tablepasswords.h"
#include "common/forms/qvinfowindow.h"
#include "common/forms/shblad.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/error.h"
#include "platform/sys/removetree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString AdminAccessText
    = QStringLiteral("Brak dostępu do baz danych modułu \"Administrator\"");

} // namespace

TYAConnect::TYAConnect(TQvRegistry* Registry)
    : registry_(Registry)
{
}

TYAConnect::~TYAConnect()
{
    Close();
}

bool TYAConnect::Connected() const
{
    return session_ && session_->isActive() && !databaseFolder_.isEmpty()
        && session_->isAttached(databaseFolder_);
}

bool TYAConnect::Open(const QString& SessionName, const QString& DatabaseName,
    const QString& PrivateSuffix, bool DeleteLocks)
{
    if (Connected())
        return true;

    QString dataPath;
    try {
        sessionName_ = SessionName;
        databaseName_ = DatabaseName;
        const QString netDir = registry_ ? registry_->ModuleEntry(mYA, ekNetFileDir) : QString();
        if (DeleteLocks)
            DeleteLockFiles(netDir, false);
        netFileDir_ = netDir;

        const QString tempDir = registry_ ? registry_->TempDir() : QString();
        const QString privateDir = QvPath({tempDir + PrivateSuffix});
        // What an earlier run left goes with the folder; a link in its place
        // goes as a link, never emptying the folder it points to.
        sys::removeTree(privateDir);
        if (!QDir().mkpath(privateDir))
            throw sys::Error(QStringLiteral("Nie można utworzyć folderu „%1”.").arg(privateDir));
        privateDir_ = privateDir;

        passwords_.clear();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        passwords_ = AdminTablePasswords();

        dataPath = registry_ ? registry_->ModuleEntry(mYA, ekDataPath) : QString();
    } catch (const std::exception& e) {
        ShowErrorWindow(e, AdminAccessText, QStringLiteral("YA_0130"));
        return Connected();
    }

    // Must stay ahead of attach, so that the removal cannot reach lock files of this session.
    if (DeleteLocks)
        DeleteLockFiles(dataPath, true);

    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        // Attaching would create an empty database where none is: a missing
        // administration database is an error here, not something to make.
        if (dataPath.isEmpty() || !QFileInfo::exists(db::databasePath(dataPath)))
            throw db::DatabaseError(
                QStringLiteral("Brak bazy danych modułu \"Administrator\" w folderze „%1”.")
                    .arg(dataPath));
        session_ = std::make_unique<db::Session>(sessionName_);
        session_->attach(dataPath, db::FolderKind::Administration);
        // An attached folder without the user table D00013AD is refused here, before a login could
        // take the gap for an unknown user.
        if (!session_->findTable(QStringLiteral("D00013AD"), dataPath))
            throw db::DatabaseError(QStringLiteral(
                "Baza danych modułu \"Administrator\" w folderze „%1” jest niepełna.")
                                        .arg(dataPath));
        // Set last: until the folder is known, Connected gives false.
        databaseFolder_ = dataPath;
    } catch (const std::exception& e) {
        // The session is dropped before RethrowDamage, which may leave this block by throwing and
        // would skip any clean-up placed after it.
        session_.reset();
        databaseFolder_.clear();
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessText, QStringLiteral("YA_0131"));
    }
    return Connected();
}

void TYAConnect::Close()
{
    passwords_.clear();
    // The destructor also comes through here, possibly when the application object no longer
    // exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    session_.reset();
    databaseFolder_.clear();
    netFileDir_.clear();
    privateDir_.clear();
}

void TYAConnect::GetSessionName(QString& Name) const
{
    Name = Connected() ? sessionName_ : QString();
}

void TYAConnect::GetDatabaseName(QString& Name) const
{
    Name = Connected() ? databaseName_ : QString();
}

db::Session* TYAConnect::Session() const
{
    return Connected() ? session_.get() : nullptr;
}

QString TYAConnect::DatabaseFolder() const
{
    return Connected() ? databaseFolder_ : QString();
}

QString TYAConnect::NetFileDir() const
{
    return Connected() ? netFileDir_ : QString();
}

QString TYAConnect::PrivateDir() const
{
    return Connected() ? privateDir_ : QString();
}

void UseAdminDatabase(db::Dataset& dataset, const TYAConnect* connect)
{
    // An open dataset still belongs to its earlier session, so it is closed before it is given
    // another.
    if (dataset.isActive())
        dataset.close();
    db::Session* session = connect ? connect->Session() : nullptr;
    dataset.setSession(session);
    dataset.setFolder(session ? connect->DatabaseFolder() : QString());
}

void RethrowDamage(const std::exception& error)
{
    // The bare throw passes on the original exception with its full type; "throw error" would cut
    // it down to std::exception.
    if (const auto* database = dynamic_cast<const db::DatabaseError*>(&error);
        database && database->isDamage())
        throw;
}

bool IsUncPath(const QString& Path)
{
    return Path.startsWith(QStringLiteral("\\\\")) || Path.startsWith(QStringLiteral("//"));
}

void DeleteLockFiles(const QString& Dir, bool Recursive)
{
    // QDir takes an empty path as the current folder, so without this test the lock files there
    // would be deleted.
    if (Dir.trimmed().isEmpty())
        return;
    const QDir dir(Dir);
    const auto entries
        = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Linked folders are not entered, since they may lead outside Dir or back into it.
            if (Recursive && !entry.isSymLink())
                DeleteLockFiles(QvPath({Dir, entry.fileName()}), true);
            continue;
        }
        // Only the comparison uses upper case; the removal needs the name as listed, because a
        // file system may tell "a.lck" from "A.LCK".
        const QString name = entry.fileName().toUpper();
        if (name.endsWith(QStringLiteral(".LCK")) || name.endsWith(QStringLiteral(".NET")))
            QFile::remove(QvPath({Dir, entry.fileName()}));
    }
}
