#include "platform/sys/savefile.h"

#include "platform/sys/error.h"
#include "platform/sys/registry.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>

#include <functional>

namespace {

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the error `save` throws; empty (and a failure) when it throws none.
QString failureOf(const std::function<void()>& save)
{
    try {
        save();
    } catch (const sys::Error& error) {
        return error.message();
    }
    ADD_FAILURE() << "the save did not fail";
    return {};
}

} // namespace

// The last write of a small file is still in the buffer when the file is
// committed: its failure must keep the old file, not rename an empty one over it.
TEST(SaveFile, AFullDiskAtTheLastWriteKeepsTheOldFileWholeAndSaysSo)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("dane.ini"));
    sys::saveWholeFile(path, "stara treść\n");
    {
        const test::FailingSaves full;
        const QString message
            = failureOf([&] { sys::saveWholeFile(path, QByteArray("nowa treść\n")); });
        EXPECT_EQ(full.failed(), 1);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("brak miejsca na dysku")))
            << message.toStdString();
    }
    EXPECT_EQ(fileContents(path), QByteArray("stara treść\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dane.ini")})
        << "no temporary file is left behind";

    sys::saveWholeFile(path, "nowa treść\n");
    EXPECT_EQ(fileContents(path), QByteArray("nowa treść\n")) << "the failure ends with the seam";
}

const QString OldContentsStayed
    = QStringLiteral("Dotychczasowa zawartość pliku pozostała bez zmian.");

// Failures other than a full disk, real ones and one the disk reports only
// when the data is synced, are told in Polish and keep the old file.
TEST(SaveFile, AFailureOtherThanAFullDiskIsToldInPolishAndKeepsTheOldFile)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("dane.ini"));
    sys::saveWholeFile(path, "stara\n");
    const auto expectTold
        = [&](const QString& message, const QString& file, const QString& reason) {
              EXPECT_EQ(message.toStdString(),
                  QStringLiteral("Nie można zapisać pliku \"%1\": %2. %3")
                      .arg(QDir::toNativeSeparators(file), reason, OldContentsStayed)
                      .toStdString());
          };
    {
        // A write past the file size limit fails in the buffered write.
        const test::FileSizeLimit limit(1024);
        expectTold(failureOf([&] { sys::saveWholeFile(path, QByteArray(2048, 'x')); }), path,
            QStringLiteral("plik przekroczyłby największy rozmiar dozwolony w tym systemie"));
    }
    {
        const test::FailingSaves unsynced(QStringLiteral("dane.ini"), EIO);
        expectTold(failureOf([&] { sys::saveWholeFile(path, "nowa\n"); }), path,
            QStringLiteral("błąd zapisu na urządzeniu (dysku lub udziale sieciowym)"));
        EXPECT_EQ(unsynced.failed(), 1);
    }
    EXPECT_EQ(fileContents(path), QByteArray("stara\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dane.ini")})
        << "no temporary file is left behind";

    // Even root cannot write into a folder that is not there or below a file.
    const QString missing = dir.file(QStringLiteral("brak/dane.ini"));
    expectTold(failureOf([&] { sys::saveWholeFile(missing, "x"); }), missing,
        QStringLiteral("folder, w którym ma się znaleźć plik, nie istnieje"));
    const QString belowFile = dir.file(QStringLiteral("dane.ini/inny.ini"));
    expectTold(failureOf([&] { sys::saveWholeFile(belowFile, "x"); }), belowFile,
        QStringLiteral("część ścieżki pliku nie jest folderem"));

    // A reason without a Polish word is named after "Szczegóły:".
    const test::FailingSaves odd(QStringLiteral("dane.ini"), EXDEV);
    const QString message = failureOf([&] { sys::saveWholeFile(path, "nowa\n"); });
    EXPECT_TRUE(message.contains(QStringLiteral(": błąd zapisu (Szczegóły: ")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(OldContentsStayed)) << message.toStdString();
    EXPECT_EQ(fileContents(path), QByteArray("stara\n"));
}

TEST(SaveFile, ARegistryWriteOnAFullDiskLeavesTheRegistryFileWhole)
{
    const test::TempRegistry registry;
    sys::Registry reg(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YA"), true));
    reg.writeString(QStringLiteral("RootPath"), QStringLiteral("/dane/instalacja"));
    const QString path = sys::Registry::filePath(sys::RegistryScope::LocalMachine);
    const QByteArray good = fileContents(path);
    ASSERT_FALSE(good.isEmpty());

    const test::FailingSaves full(QStringLiteral("local-machine.ini"));
    const QString message = failureOf(
        [&] { reg.writeString(QStringLiteral("RootPath"), QStringLiteral("/inna/instalacja")); });
    EXPECT_EQ(full.failed(), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("local-machine.ini"))) << message.toStdString();
    EXPECT_EQ(fileContents(path), good);
    EXPECT_EQ(reg.readString(QStringLiteral("RootPath")), QStringLiteral("/dane/instalacja"));
}
