#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

// The main window wires the subsystems; what a command does belongs to the
// subsystem owning the data. A shell that keeps growing is work landing in
// the wrong place, so its folder stays under a fixed size.
TEST(Shell, TheMainWindowFolderStaysUnder5000Lines)
{
    const QDir folder(QString::fromUtf8(ZENTARA_SOURCE_DIR) + QStringLiteral("/mainwindow"));
    const QStringList files
        = folder.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    qsizetype lines = 0;
    std::string sizes;
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const qsizetype count = file.readAll().count('\n');
        lines += count;
        sizes += name.toStdString() + ": " + std::to_string(count) + "\n";
    }
    EXPECT_LT(lines, 5000) << sizes;
}

} // namespace
