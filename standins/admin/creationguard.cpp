/*
 * Undoes a half-finished creation on disk and moves a finished one into its final place. Paths are
 * recorded in the order they are made and deleted in reverse, unless keep() was called before the
 * guard ends. The umask belongs to the whole process, so guards whose lives overlap must end in
 * the reverse order of their construction, or the former mask does not come back.
 */
#include "standins/admin/creationguard.h"

#include "platform/sys/removetree.h"
#include "standins/admin/adminerror.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace standin {
namespace {

const QString buildingSuffix = QStringLiteral(".niekompletna");

CreationStepHook stepHook = nullptr;

} // namespace

CreationGuard::CreationGuard()
{
#ifndef Q_OS_WIN
    previousMask_ = ::umask(077);
#endif
}

CreationGuard::~CreationGuard()
{
    if (!kept_)
        removeAll();
#ifndef Q_OS_WIN
    ::umask(static_cast<mode_t>(previousMask_));
#endif
}

bool CreationGuard::makeFolder(const QString& path)
{
    QString topmost;
    // Climbs to the nearest folder that exists: for /a/b/c with only /a present, `topmost` ends as
    // /a/b, and removing that one path takes the whole new branch.
    for (QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo::exists(p);) {
        topmost = p;
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    // Tracked before mkpath, so that a branch made only in part is removed too.
    if (!topmost.isEmpty())
        track(topmost);
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

void CreationGuard::track(const QString& path)
{
    created_.append(path);
}

void CreationGuard::removeAll()
{
    // The entry leaves the list before its removal is tried, so a path that cannot be removed does
    // not keep the loop running.
    while (!created_.isEmpty()) {
        const QString path = created_.takeLast();
        try {
            sys::removeTree(path);
        } catch (const sys::Error&) {
            // What cannot be removed stays: the user is told the failure that
            // ended the operation, and a folder left under the name of one
            // being built is removed or listed by the next run.
        }
    }
}

QString buildingFolder(const QString& target)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    return QDir(info.path()).filePath(u'.' + info.fileName() + buildingSuffix);
}

bool isBuildingFolderName(const QString& name, QString* target)
{
    // The length test refuses a name with nothing between the dot and the suffix;
    // ".F00001.niekompletna" passes and gives "F00001".
    if (!name.startsWith(u'.') || !name.endsWith(buildingSuffix)
        || name.size() <= 1 + buildingSuffix.size())
        return false;
    if (target)
        *target = name.mid(1, name.size() - 1 - buildingSuffix.size());
    return true;
}

void putInPlace(const QString& building, const QString& target)
{
    const QFileInfo existing(target);
    // An empty folder there (made by the user for the installation) gives way.
    if (existing.isDir() && !existing.isSymLink()
        && QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir().rmdir(target);
    // A target that still exists here, such as a folder with content, is refused and never merged
    // with the built one.
    if (QFileInfo::exists(target) || !QDir().rename(building, target))
        throw AdminError(
            QStringLiteral("Nie można przenieść folderu „%1” do „%2”.")
                .arg(QDir::toNativeSeparators(building), QDir::toNativeSeparators(target)));
}

void creationStep(const char* name)
{
    if (stepHook)
        stepHook(name);
}

void setCreationStepHook(CreationStepHook hook)
{
    stepHook = hook;
}

} // namespace standin
