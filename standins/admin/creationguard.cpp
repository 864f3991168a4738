#include "standins/admin/creationguard.h"

#include <QDir>
#include <QFileInfo>

namespace standin {

CreationGuard::~CreationGuard()
{
    if (!kept_)
        removeAll();
}

bool CreationGuard::makeFolder(const QString& path)
{
    QString topmost;
    for (QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !QFileInfo::exists(p);) {
        topmost = p;
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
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
    while (!created_.isEmpty()) {
        const QString path = created_.takeLast();
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else if (info.exists() || info.isSymLink())
            QFile::remove(path);
    }
}

} // namespace standin
