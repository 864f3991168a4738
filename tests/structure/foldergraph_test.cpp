#include "tests/support/sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <vector>

// The system folders build one static library, so nothing but this test keeps
// a folder from including a folder that includes it back: shared units belong
// in the lowest folder that uses them.

namespace {

// Folder -> included folder -> the files whose include lines make that edge.
using FolderGraph = std::map<QString, std::map<QString, QStringList>>;

// The top-level folder that a quoted include line names ("hr" for
// #include "hr/findperson.h"); empty for any other line.
QString includedFolder(const QString& line)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^/"]+)/)"));
    const QRegularExpressionMatch match = include.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Every .cpp and .h below each of `folders` of `root`: an edge for each
// include of another of `folders`, with the files (relative to `root`, sorted)
// that make it. Every folder is a node, also one without edges.
FolderGraph readFolderGraph(const QDir& root, const QStringList& folders)
{
    FolderGraph graph;
    for (const QString& folder : folders) {
        auto& edges = graph[folder];
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                ADD_FAILURE() << "cannot read " << path.toStdString();
                continue;
            }
            const QString relative = root.relativeFilePath(path);
            while (!file.atEnd()) {
                const QString target = includedFolder(QString::fromUtf8(file.readLine()));
                if (target == folder || !folders.contains(target))
                    continue;
                QStringList& files = edges[target];
                if (!files.contains(relative))
                    files << relative;
            }
        }
        for (auto& edge : edges)
            edge.second.sort();
    }
    return graph;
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

TEST(IncludedFolder, OnlyAQuotedIncludeOfAFolderNamesOne)
{
    struct Case {
        const char* line;
        const char* folder;
    };
    const Case cases[] = {
        {"#include \"hr/findperson.h\"\n", "hr"},
        {"  #  include \"payroll/rules/tax.h\"", "payroll"},
        {"#include\"calendar/workingdays.h\"", "calendar"},
        {"#include <QString>", ""},
        {"#include <hr/findperson.h>", ""},
        {"#include \"moc_findperson.cpp\"", ""},
        {"// #include \"hr/findperson.h\" is not read here", ""},
        {"const char* name = \"hr/findperson.h\";", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(includedFolder(QString::fromUtf8(c.line)), QString::fromUtf8(c.folder)) << c.line;
}

TEST(FolderGraph, EdgesComeFromTheIncludesOfEveryFileBelowTheFolders)
{
    test::TempDir dir;
    const QDir root(dir.path());
    auto write = [&](const QString& name, const QByteArray& text) {
        ASSERT_TRUE(root.mkpath(QFileInfo(root.filePath(name)).path()));
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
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
