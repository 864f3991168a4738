/*
 * Puts a table of directory entries through entryKind and readRegularFile, with links refused or
 * followed, and compares the bytes read or what the refusal says. All the entries are made
 * beforehand in a temporary folder. Each read is also timed, because a mistaken open or read could
 * block or go on without end. A dangling link is tried outside the table, since following it ends
 * in a different error.
 */
#include "platform/sys/regularfile.h"

#include "tests/support/fifo.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

namespace {

// Returns the path so that a file can be made and named in one expression. A function that returns
// a value cannot use ASSERT, so a failed open is only recorded.
QString write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

} // namespace

// Only a regular file of the size asked is read: whatever else stands under
// the name (a link, a folder, a pipe nobody writes to, a device without end, a
// larger file) is refused at once, unread, with what it is.
TEST(RegularFile, OnlyARegularFileOfTheSizeAskedIsRead)
{
    const test::TempDir dir;
    const QString file = write(dir.file(QStringLiteral("plik.rtf")), "{\\rtf1 x}");
    // One byte over the limit of 100 passed below, the smallest size that must be refused.
    const QString large = write(dir.file(QStringLiteral("duży.rtf")), QByteArray(101, 'x'));
    const QString link = dir.file(QStringLiteral("dowiązanie.rtf"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString zero = dir.file(QStringLiteral("zero.rtf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString dangling = dir.file(QStringLiteral("nigdzie.rtf"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("brak.rtf")), dangling));
    const QString fifo = dir.file(QStringLiteral("potok.rtf"));
    ASSERT_TRUE(test::makeFifo(fifo));

    using sys::EntryKind;
    using sys::Links;
    const struct {
        QString name;
        Links links;
        EntryKind entry;
        // The bytes read; none: refused as `refused`.
        std::optional<QByteArray> read;
        // Looked at only when the read throws, so rows that expect bytes leave it at its default.
        EntryKind refused;
    } cases[] = {
        {file, Links::Refuse, EntryKind::File, QByteArray("{\\rtf1 x}"), {}},
        {link, Links::Refuse, EntryKind::Link, {}, EntryKind::Link},
        {link, Links::Follow, EntryKind::Link, QByteArray("{\\rtf1 x}"), {}},
        {zero, Links::Refuse, EntryKind::Link, {}, EntryKind::Link},
        {zero, Links::Follow, EntryKind::Link, {}, EntryKind::Special},
        {dir.path(), Links::Refuse, EntryKind::Folder, {}, EntryKind::Folder},
        {fifo, Links::Refuse, EntryKind::Special, {}, EntryKind::Special},
        {large, Links::Refuse, EntryKind::File, {}, EntryKind::File},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.links == Links::Follow ? " (follow)" : ""));
        // The kind is that of the name itself: a link stays Link even in rows that let the read
        // follow it.
        EXPECT_EQ(sys::entryKind(c.name), c.entry);
        QElapsedTimer timer;
        timer.start();
        try {
            const QByteArray bytes = sys::readRegularFile(c.name, 100, c.links);
            // A row that expects a refusal fails here too, as bytes never equal an empty optional.
            EXPECT_EQ(std::optional(bytes), c.read);
        } catch (const sys::RefusedFileError& error) {
            EXPECT_FALSE(c.read.has_value()) << error.message().toStdString();
            EXPECT_EQ(error.kind(), c.refused);
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(c.name)))
                << error.message().toStdString();
            // The size is given only when size is the reason, here 101; other refusals carry -1.
            EXPECT_EQ(error.size(), c.refused == EntryKind::File ? 101 : -1);
        }
        EXPECT_LT(timer.elapsed(), 2000);
    }

    EXPECT_EQ(sys::entryKind(dangling), EntryKind::Link);
    EXPECT_EQ(sys::entryKind(dir.file(QStringLiteral("brak.rtf"))), EntryKind::Missing);
    for (const Links links : {Links::Refuse, Links::Follow}) {
        try {
            sys::readRegularFile(dangling, 100, links);
            ADD_FAILURE() << "a dangling link was read";
        } catch (const sys::RefusedFileError& error) {
            // With Refuse the link itself is the reason, so the refusal names a kind. With Follow
            // there is nothing at the target to refuse, and the plain error says that the file
            // does not exist.
            EXPECT_EQ(links, Links::Refuse) << error.message().toStdString();
        } catch (const sys::Error& error) {
            EXPECT_EQ(links, Links::Follow);
            EXPECT_TRUE(error.message().contains(QStringLiteral("plik nie istnieje")))
                << error.message().toStdString();
        }
    }
}
