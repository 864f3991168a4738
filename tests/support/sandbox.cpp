/*
 * Keeps tests away from the user's own folders through environment variables, which the whole
 * process shares. The general redirection stays in force, while a TempRegistry remembers the
 * registry variable and puts it back when destroyed. Nested TempRegistry objects must therefore
 * end in the reverse order of their creation.
 */
#include "tests/support/sandbox.h"

#include <QDir>
#include <stdexcept>

namespace test {

void redirectUserFolders(const QString& root)
{
    const auto sub = [&](const char* name) {
        const QString p = QDir(root).filePath(QString::fromLatin1(name));
        QDir().mkpath(p);
        return QFile::encodeName(p);
    };
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", sub("config"));
    qputenv("XDG_DATA_HOME", sub("data"));
    qputenv("XDG_CACHE_HOME", sub("cache"));
    qputenv("XDG_RUNTIME_DIR", sub("runtime"));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(QDir(root).filePath(QStringLiteral("runtime")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QUVO_REGISTRY_DIR", sub("registry"));
    qputenv("TMPDIR", sub("tmp"));
}

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

TempRegistry::TempRegistry()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary registry folder");
    // Kept apart from the value because an unset variable must be removed again, not set to empty.
    hadPrevious_ = qEnvironmentVariableIsSet("QUVO_REGISTRY_DIR");
    previous_ = qgetenv("QUVO_REGISTRY_DIR");
    qputenv("QUVO_REGISTRY_DIR", QFile::encodeName(dir_.path()));
}

TempRegistry::~TempRegistry()
{
    if (hadPrevious_)
        qputenv("QUVO_REGISTRY_DIR", previous_);
    else
        qunsetenv("QUVO_REGISTRY_DIR");
}

} // namespace test
