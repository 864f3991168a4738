#pragma once

#include <QString>
#include <QTemporaryDir>

namespace test {

// Points HOME, the XDG folders and QUVO_REGISTRY_DIR below `root`.
void redirectUserFolders(const QString& root);

// A temporary folder for one test; removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Gives the test a registry of its own: QUVO_REGISTRY_DIR points at a fresh
// empty folder while the object lives, and back to the previous one after.
class TempRegistry {
public:
    TempRegistry();
    ~TempRegistry();
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

} // namespace test
