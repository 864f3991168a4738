/*
 * Builds trees, single files and links in a temporary folder, removes them with removeTree and
 * checks both that the root is gone and that everything the links led to is unchanged. A sorted
 * listing of names with file contents, taken before the removals and again after each, makes the
 * comparison. The second half provokes failures and checks which path the error names.
 */
#include "platform/sys/removetree.h"

#include "platform/sys/error.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so callers can name a file at any depth. The result of mkpath
    // is not checked, because a missing folder makes the open below fail.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every entry below `folder` with what a file holds, links not entered.
QStringList contentsOf(const QString& folder)
{
    QStringList found;
    // Hidden brings in names that begin with a dot, and System the links that point nowhere, which
    // Qt otherwise leaves out.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder gives its relative path alone, a file also its text: "sub", but
        // "sub/deep.txt=y". A file emptied but not removed therefore shows as a difference too.
        found.append(QDir(folder).relativeFilePath(path)
            + (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)
                    ? u'=' + QString::fromUtf8(file.readAll())
                    : QString()));
    }
    // The iterator promises no order, so two listings can be compared only once sorted.
    found.sort();
    return found;
}

// Gone as a name, also as a link that points nowhere.
bool gone(const QString& path)
{
    // exists() follows a link and is false for one without a target, so a leftover dangling link
    // would pass for gone without the second test.
    return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
}

} // namespace

// A link is removed as a link wherever it stands, the root included: what it
// points to, a folder or a file, stays whole.
TEST(RemoveTree, RemovesLinksAsLinksAndNeverWhatTheyPointTo)
{
    const test::TempDir dir;
    const QString victim = dir.file(QStringLiteral("ofiara"));
    writeFile(victim + QStringLiteral("/keep.txt"), "x");
    writeFile(victim + QStringLiteral("/sub/deep.txt"), "y");
    const QString victimFile = dir.file(QStringLiteral("plik.txt"));
    writeFile(victimFile, "z");
    // Holds "keep.txt=x", "sub" and "sub/deep.txt=y", the state that every case must leave behind.
    const QStringList victimBefore = contentsOf(victim);

    const struct {
        const char* what;
        // Called only when its case has its turn, so each removal starts with just the two victims
        // and its own entry in the folder.
        std::function<QString()> make;
    } cases[] = {
        {"a tree with links inside",
            [&] {
                const QString root = dir.file(QStringLiteral("drzewo"));
                writeFile(root + QStringLiteral("/a.txt"), "a");
                writeFile(root + QStringLiteral("/sub/b.txt"), "b");
                writeFile(root + QStringLiteral("/.ukryty/c"), "c");
                QFile::link(victim, root + QStringLiteral("/do-folderu"));
                // A second link to the same folder one level down, so that links are also met
                // while the removal is inside a subfolder.
                QFile::link(victim, root + QStringLiteral("/sub/do-folderu"));
                QFile::link(victimFile, root + QStringLiteral("/do-pliku"));
                QFile::link(dir.file(QStringLiteral("brak")), root + QStringLiteral("/donikad"));
                return root;
            }},
        {"the root a link to a folder",
            [&] {
                const QString root = dir.file(QStringLiteral(".NOWA.niekompletna"));
                QFile::link(victim, root);
                return root;
            }},
        {"the root a link to a file",
            [&] {
                const QString root = dir.file(QStringLiteral("link-pliku"));
                QFile::link(victimFile, root);
                return root;
            }},
        {"the root a link that points nowhere",
            [&] {
                const QString root = dir.file(QStringLiteral("donikad"));
                QFile::link(dir.file(QStringLiteral("brak")), root);
                return root;
            }},
        {"the root a file",
            [&] {
                const QString root = dir.file(QStringLiteral("sam-plik"));
                writeFile(root, "s");
                return root;
            }},
        {"nothing there", [&] { return dir.file(QStringLiteral("nic")); }},
        {"nothing there below a file", [&] { return victimFile + QStringLiteral("/nic"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = c.make();
        // A path where nothing stands, even one that runs through a file, counts as removed and
        // must not throw.
        EXPECT_NO_THROW(sys::removeTree(root));
        EXPECT_TRUE(gone(root));
        EXPECT_EQ(contentsOf(victim), victimBefore);
        // The listing of the whole folder must still hold this file exactly once and with its "z",
        // so a removal or a write through a link would be noticed.
        EXPECT_EQ(contentsOf(dir.path()).filter(QStringLiteral("plik.txt=")),
            QStringList{QStringLiteral("plik.txt=z")});
    }
    // After all the cases only the two victims remain, which also shows that no case left an entry
    // under another name.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        (QStringList{QStringLiteral("ofiara"), QStringLiteral("plik.txt")}));
}

// What cannot be removed is named, in Polish; the root of the file system
// is never taken for a tree. An immutable file is made where the file system
// and the account allow one: the superuser removes every other.
TEST(RemoveTree, WhatCannotBeRemovedIsNamed)
{
    const auto failure = [](const QString& path) {
        try {
            sys::removeTree(path);
        } catch (const sys::Error& error) {
            return error.message();
        }
        ADD_FAILURE() << path.toStdString() << " was removed";
        return QString();
    };
    EXPECT_TRUE(failure(QStringLiteral("/")).startsWith(QStringLiteral("Nie można usunąć „/”")));
    // An empty path is an error too, and is not taken for the current folder or for something
    // already gone.
    EXPECT_TRUE(failure(QString()).startsWith(QStringLiteral("Nie można usunąć")));

    const test::TempDir dir;
    const QString root = dir.file(QStringLiteral("drzewo"));
    const QString fixed = root + QStringLiteral("/sub/stały.txt");
    writeFile(fixed, "s");
    // True only when chattr ran and ended with 0. If it is not installed, execute returns a
    // negative number, and the test is skipped as it is when the flag is not allowed.
    const auto chattr = [&](const char* flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), fixed}) == 0;
    };
    if (!chattr("+i"))
        GTEST_SKIP() << "no immutable file here";
    const QString message = failure(root);
    // The flag is cleared before the message is checked: while it is set, the temporary folder
    // could not be cleaned up either.
    ASSERT_TRUE(chattr("-i"));
    // The error has to name the file that stood in the way, deep in the tree, not the root that
    // was passed in.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Nie można usunąć „%1”: brak uprawnień")
                                       .arg(QDir::toNativeSeparators(fixed))))
        << message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fixed));
    // The failed attempt must leave a tree that the same call can finish once the obstacle is
    // gone.
    EXPECT_NO_THROW(sys::removeTree(root));
    EXPECT_TRUE(gone(root));
}
