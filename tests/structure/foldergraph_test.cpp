#include "tests/support/sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

// The system folders build one static library, so nothing but this test keeps
// a folder from including a folder that includes it back: shared units belong
// in the lowest folder that uses them.

namespace {

// Folder -> included folder -> the files whose include lines make that edge.
using FolderGraph = std::map<QString, std::map<QString, QStringList>>;

// The path that a quoted include line names below a folder
// ("hr/findperson.h" for #include "hr/findperson.h"); empty for any other line.
QString includedPath(const QString& line)
{
    static const QRegularExpression include(
        QStringLiteral(R"re(^\s*#\s*include\s*"([^/"]+/[^"]*)")re"));
    const QRegularExpressionMatch match = include.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The node of a path relative to the root (a file's, or one an include line
// names), or empty when the path is not in the graph.
using NodeOf = std::function<QString(const QString& path)>;

// Every .cpp and .h below each of `folders` of `root`: an edge from the node
// of the file to the node of each include of another node, with the files
// (relative to `root`, sorted) that make it. A node that holds a file is a
// node of the graph, also without edges.
FolderGraph readGraph(const QDir& root, const QStringList& folders, const NodeOf& nodeOf)
{
    FolderGraph graph;
    for (const QString& folder : folders) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = root.relativeFilePath(path);
            const QString from = nodeOf(relative);
            if (from.isEmpty())
                continue;
            auto& edges = graph[from];
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                ADD_FAILURE() << "cannot read " << path.toStdString();
                continue;
            }
            while (!file.atEnd()) {
                const QString target = nodeOf(includedPath(QString::fromUtf8(file.readLine())));
                if (target.isEmpty() || target == from)
                    continue;
                QStringList& files = edges[target];
                if (!files.contains(relative))
                    files << relative;
            }
        }
    }
    for (auto& node : graph)
        for (auto& edge : node.second)
            edge.second.sort();
    return graph;
}

// The graph of `folders` of `root`, each folder a node (also one without
// edges) with everything below it.
FolderGraph readFolderGraph(const QDir& root, const QStringList& folders)
{
    FolderGraph graph = readGraph(root, folders, [&](const QString& path) {
        const QString folder = path.section(QLatin1Char('/'), 0, 0);
        return path.contains(QLatin1Char('/')) && folders.contains(folder) ? folder : QString();
    });
    for (const QString& folder : folders)
        graph[folder];
    return graph;
}

// The graph one level inside `folder` of `root`: each subfolder is a node
// ("declarations/pit11", with everything below it), and so are the folder's
// own files ("declarations"). The own files are a node like the others, not a
// free passage: when a subfolder includes them and they include it back, that
// is a cycle, so what a folder keeps for all its subfolders stays below them,
// and a unit that knows every subfolder (a factory, a print unit) goes into a
// subfolder above them.
FolderGraph readSubfolderGraph(const QDir& root, const QString& folder)
{
    const QString prefix = folder + QLatin1Char('/');
    return readGraph(root, {folder}, [&](const QString& path) {
        if (!path.startsWith(prefix))
            return QString();
        const QString rest = path.mid(prefix.size());
        return rest.contains(QLatin1Char('/')) ? prefix + rest.section(QLatin1Char('/'), 0, 0)
                                               : folder;
    });
}

// Whether `to` can be reached from `from` along one or more edges.
bool reaches(const FolderGraph& graph, const QString& from, const QString& to)
{
    QStringList seen;
    QStringList pending{from};
    while (!pending.isEmpty()) {
        const auto node = graph.find(pending.takeLast());
        if (node == graph.end())
            continue;
        for (const auto& edge : node->second) {
            if (edge.first == to)
                return true;
            if (!seen.contains(edge.first)) {
                seen << edge.first;
                pending << edge.first;
            }
        }
    }
    return false;
}

// The groups of folders that include each other, directly or around a longer
// cycle: each group sorted, the groups in the order of their first folder.
std::vector<QStringList> cycles(const FolderGraph& graph)
{
    std::vector<QStringList> groups;
    QStringList grouped;
    for (const auto& node : graph) {
        const QString& folder = node.first;
        if (grouped.contains(folder) || !reaches(graph, folder, folder))
            continue;
        QStringList group{folder};
        for (const auto& other : graph)
            if (other.first != folder && reaches(graph, folder, other.first)
                && reaches(graph, other.first, folder))
                group << other.first;
        group.sort();
        grouped << group;
        groups.push_back(group);
    }
    return groups;
}

// Each group with every edge between its folders and the files that make it.
std::string describe(const FolderGraph& graph, const std::vector<QStringList>& groups)
{
    QString text;
    for (const QStringList& group : groups) {
        text += group.join(QStringLiteral(", ")) + QStringLiteral(" include each other:\n");
        for (const QString& from : group)
            for (const auto& edge : graph.at(from))
                if (group.contains(edge.first))
                    text += QStringLiteral("  %1 -> %2: %3\n")
                                .arg(from, edge.first, edge.second.join(QStringLiteral(", ")));
    }
    return text.toStdString();
}

QStringList systemFolders()
{
    return QString::fromUtf8(ZENTARA_SYSTEM_FOLDERS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Writes a file of a test tree, with the folders it needs.
void writeFile(const QDir& root, const QString& name, const QByteArray& text)
{
    ASSERT_TRUE(root.mkpath(QFileInfo(root.filePath(name)).path()));
    QFile file(root.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(FolderGraph, SystemFoldersIncludeEachOtherWithoutACycle)
{
    const QDir root(QString::fromUtf8(ZENTARA_SOURCE_DIR));
    const QStringList folders = systemFolders();
    for (const QString& folder : folders)
        ASSERT_TRUE(root.exists(folder)) << folder.toStdString();
    const FolderGraph graph = readFolderGraph(root, folders);
    ASSERT_FALSE(graph.at(QStringLiteral("app")).empty()) << "the program block includes nothing";
    const std::vector<QStringList> found = cycles(graph);
    EXPECT_TRUE(found.empty()) << describe(graph, found);
}

// One level deeper: within each system folder that has subfolders, the
// subfolders and the folder's own files include each other one way only.
// Every folder is looked into, so a folder split later is checked as it
// comes.
TEST(FolderGraph, SubfoldersOfEachSystemFolderIncludeEachOtherWithoutACycle)
{
    const QDir root(QString::fromUtf8(ZENTARA_SOURCE_DIR));
    std::string found;
    QStringList split;
    for (const QString& folder : systemFolders()) {
        const FolderGraph graph = readSubfolderGraph(root, folder);
        if (graph.size() < 2)
            continue;
        split << folder;
        found += describe(graph, cycles(graph));
    }
    // Folders known to be split, so that a reader that found no subfolder
    // fails here instead of passing on nothing.
    for (const char* folder : {"declarations", "payroll", "common"})
        EXPECT_TRUE(split.contains(QString::fromUtf8(folder))) << folder;
    EXPECT_TRUE(found.empty()) << found;
}

// The print pages are a library beside the program: they reach it only
// through their callbacks, so they include the platform layers and
// themselves, never a system folder.
TEST(FolderGraph, PrintPagesIncludeNoSystemFolder)
{
    const QDir root(QString::fromUtf8(ZENTARA_SOURCE_DIR));
    ASSERT_TRUE(root.exists(QStringLiteral("printpages")));
    const QStringList folders = systemFolders() << QStringLiteral("printpages");
    const FolderGraph graph = readFolderGraph(root, folders);
    std::string found;
    for (const auto& [target, files] : graph.at(QStringLiteral("printpages")))
        found
            += target.toStdString() + ": " + files.join(QStringLiteral(", ")).toStdString() + "\n";
    EXPECT_TRUE(found.empty()) << "printpages includes\n" << found;
}

// The register browser and the other generic windows of framework/ sit below
// the subsystems: what knows every subsystem (the register's table of
// editors, its e-declaration actions) lives at the top and is handed down.
TEST(FolderGraph, FrameworkIncludesOnlyTheFoldersBelowIt)
{
    const QDir root(QString::fromUtf8(ZENTARA_SOURCE_DIR));
    const QStringList below{QStringLiteral("admin"), QStringLiteral("common"),
        QStringLiteral("data"), QStringLiteral("calendar")};
    const FolderGraph graph = readFolderGraph(root, systemFolders());
    std::string found;
    for (const auto& [target, files] : graph.at(QStringLiteral("framework")))
        if (!below.contains(target))
            found += target.toStdString() + ": " + files.join(QStringLiteral(", ")).toStdString()
                + "\n";
    EXPECT_TRUE(found.empty()) << "framework includes\n" << found;
}

TEST(IncludedPath, OnlyAQuotedIncludeOfAFolderNamesOne)
{
    struct Case {
        const char* line;
        const char* path;
    };
    const Case cases[] = {
        {"#include \"hr/findperson.h\"\n", "hr/findperson.h"},
        {"  #  include \"payroll/rules/tax.h\"", "payroll/rules/tax.h"},
        {"#include\"calendar/workingdays.h\"", "calendar/workingdays.h"},
        {"#include <QString>", ""},
        {"#include <hr/findperson.h>", ""},
        {"#include \"moc_findperson.cpp\"", ""},
        {"// #include \"hr/findperson.h\" is not read here", ""},
        {"const char* name = \"hr/findperson.h\";", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(includedPath(QString::fromUtf8(c.line)), QString::fromUtf8(c.path)) << c.line;
}

TEST(FolderGraph, EdgesComeFromTheIncludesOfEveryFileBelowTheFolders)
{
    test::TempDir dir;
    const QDir root(dir.path());
    const auto write
        = [&](const QString& name, const QByteArray& text) { writeFile(root, name, text); };
    write(QStringLiteral("a/x.cpp"),
        "#include \"a/x.h\"\n\n#include \"b/y.h\"\n#include \"platform/db/session.h\"\n");
    write(QStringLiteral("a/sub/deep.h"), "#pragma once\n#include \"b/y.h\"\n");
    write(QStringLiteral("a/notes.txt"), "#include \"c/z.h\"\n");
    write(QStringLiteral("b/y.h"), "#pragma once\n#include \"c/z.h\"\n#include <QString>\n");
    write(QStringLiteral("c/z.cpp"), "#include \"tests/support/sandbox.h\"\n");

    const FolderGraph graph = readFolderGraph(root, {"a", "b", "c"});
    const FolderGraph expected{
        {"a", {{"b", {"a/sub/deep.h", "a/x.cpp"}}}},
        {"b", {{"c", {"b/y.h"}}}},
        {"c", {}},
    };
    EXPECT_EQ(graph, expected);
    EXPECT_TRUE(cycles(graph).empty());

    // One include back from the bottom closes a cycle through all three.
    write(QStringLiteral("c/z.h"), "#pragma once\n#include \"a/sub/deep.h\"\n");
    const FolderGraph closed = readFolderGraph(root, {"a", "b", "c"});
    const std::vector<QStringList> found = cycles(closed);
    ASSERT_EQ(found, (std::vector<QStringList>{{"a", "b", "c"}}));
    EXPECT_EQ(describe(closed, found),
        "a, b, c include each other:\n"
        "  a -> b: a/sub/deep.h, a/x.cpp\n"
        "  b -> c: b/y.h\n"
        "  c -> a: c/z.h\n");
}

TEST(FolderGraph, SubfoldersAndTheFoldersOwnFilesAreNodes)
{
    test::TempDir dir;
    const QDir root(dir.path());
    writeFile(root, QStringLiteral("d/base.h"), "#pragma once\n#include \"c/z.h\"\n");
    writeFile(root, QStringLiteral("d/kit/kit.h"), "#pragma once\n#include \"d/base.h\"\n");
    writeFile(root, QStringLiteral("d/kit/inner/part.cpp"),
        "#include \"d/kit/kit.h\"\n#include \"d/kit/inner/part.h\"\n");
    writeFile(root, QStringLiteral("d/form/form.cpp"),
        "#include \"d/kit/inner/part.h\"\n#include \"d/base.h\"\n#include \"dx/other.h\"\n");
    writeFile(root, QStringLiteral("d/top/all.cpp"), "#include \"d/form/form.h\"\n");
    writeFile(root, QStringLiteral("dx/other.h"), "#include \"d/form/form.h\"\n");

    const FolderGraph graph = readSubfolderGraph(root, QStringLiteral("d"));
    const FolderGraph expected{
        {"d", {}},
        {"d/form", {{"d", {"d/form/form.cpp"}}, {"d/kit", {"d/form/form.cpp"}}}},
        {"d/kit", {{"d", {"d/kit/kit.h"}}}},
        {"d/top", {{"d/form", {"d/top/all.cpp"}}}},
    };
    EXPECT_EQ(graph, expected);
    EXPECT_TRUE(cycles(graph).empty());

    struct Planted {
        const char* name;
        const char* file;
        const char* include;
        std::vector<QStringList> groups;
    };
    const Planted planted[] = {
        {"two siblings", "d/kit/inner/back.h", "#include \"d/form/form.h\"\n",
            {{"d/form", "d/kit"}}},
        {"around the own files", "d/base.cpp", "#include \"d/kit/kit.h\"\n", {{"d", "d/kit"}}},
        {"through the sibling that includes every other", "d/kit/kit.cpp",
            "#include \"d/top/all.h\"\n", {{"d/form", "d/kit", "d/top"}}},
    };
    for (const Planted& p : planted) {
        writeFile(root, QString::fromUtf8(p.file), p.include);
        EXPECT_EQ(cycles(readSubfolderGraph(root, QStringLiteral("d"))), p.groups) << p.name;
        ASSERT_TRUE(QFile::remove(root.filePath(QString::fromUtf8(p.file))));
    }
}

TEST(FolderCycles, GroupsOfFoldersThatReachEachOther)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> edges;
        std::vector<QStringList> groups;
    };
    const Case cases[] = {
        {"a chain", {{"a", "b"}, {"b", "c"}}, {}},
        {"a pair", {{"a", "b"}, {"b", "a"}}, {{"a", "b"}}},
        {"a triangle with a tail", {{"c", "a"}, {"a", "b"}, {"b", "c"}, {"c", "d"}},
            {{"a", "b", "c"}}},
        {"two pairs", {{"d", "c"}, {"a", "b"}, {"c", "d"}, {"b", "a"}}, {{"a", "b"}, {"c", "d"}}},
        {"a pair reached from outside", {{"d", "a"}, {"b", "c"}, {"c", "b"}, {"a", "b"}},
            {{"b", "c"}}},
        {"two cycles through one folder", {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "b"}},
            {{"a", "b", "c"}}},
    };
    for (const Case& c : cases) {
        FolderGraph graph;
        for (const auto& [from, to] : c.edges) {
            graph[from][to] << from + QStringLiteral("/x.cpp");
            graph[to];
        }
        EXPECT_EQ(cycles(graph), c.groups) << c.name;
    }
}

} // namespace
