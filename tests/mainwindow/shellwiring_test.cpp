/*
 * Reads the headers and sources of the listed folders as plain text and fails when a line includes
 * a main-window header or names the main window. One helper classifies a single line, a table of
 * samples pins that helper down, and the scan of the tree then applies it line by line. Offending
 * lines are gathered into one report instead of stopping the scan at the first.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The system folders below the shell: their windows emit what happened and
// offer slots, and only mainwindow/ and app/ know the main window.
const QStringList BelowTheShell
    = {QStringLiteral("admin"), QStringLiteral("common"), QStringLiteral("data"),
        QStringLiteral("hr"), QStringLiteral("payroll"), QStringLiteral("contracts"),
        QStringLiteral("reports"), QStringLiteral("framework"), QStringLiteral("zus"),
        QStringLiteral("declarations"), QStringLiteral("rtf"), QStringLiteral("calendar")};

// How a source line ties its file to the main window; empty when it does not.
QString shellReference(const QString& line)
{
    // The path has to start with mainwindow/ right after the quote or bracket, so
    // "tests/mainwindow/shellfixture.h" does not match.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]mainwindow/)"));
    // The closing word boundary rejects frmMainFormular. Comments and strings are matched like
    // code, so the name counts there too.
    static const QRegularExpression name(QStringLiteral(R"(\bT?frmMainForm\b)"));
    if (include.match(line).hasMatch())
        return QStringLiteral("includes a main-window header");
    if (name.match(line).hasMatch())
        return QStringLiteral("names the main window");
    return {};
}

TEST(ShellWiring, TellsTheLinesThatKnowTheMainWindow)
{
    const struct {
        const char* line;
        bool knows;
    } cases[] = {
        {"#include \"mainwindow/mainzus.h\"", true},
        {"  #  include <mainwindow/mainlinks.h>", true},
        {"    if (frmMainForm)", true},
        {"        frmMainForm->CloseEtat();", true},
        {"    void (TfrmMainForm::*launcher)();", true},
        {"#include \"common/command.h\"", false},
        {"#include \"tests/mainwindow/shellfixture.h\"", false},
        {"    int frmMainFormular = 0;", false},
        {"    emit closed(); // the main window releases the browser", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!shellReference(QString::fromUtf8(c.line)).isEmpty(), c.knows) << c.line;
}

TEST(ShellWiring, NoFolderBelowTheShellIncludesOrNamesTheMainWindow)
{
    const QDir root(QStringLiteral(ZENTARA_SOURCE_DIR));
    QStringList read;
    QStringList offending;
    for (const QString& folder : BelowTheShell) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // An unreadable file ends the test here, since skipping it would let its lines pass
            // unchecked.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
            read << root.relativeFilePath(path);
            for (int number = 1; !file.atEnd(); ++number) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                const QString how = shellReference(line);
                // The reason and the line go in through one arg() call, so a percent marker inside
                // the reason is not replaced by the line.
                if (!how.isEmpty())
                    offending << QStringLiteral("%1:%2: %3: %4")
                                     .arg(read.last())
                                     .arg(number)
                                     .arg(how, line);
            }
        }
    }
    // Guards against an empty scan: with a wrong root no file is read, and the list of offending
    // lines would be empty for that reason alone.
    EXPECT_TRUE(read.contains(QStringLiteral("hr/card/browseperson.cpp")))
        << "the system folders were not read under " << ZENTARA_SOURCE_DIR;
    EXPECT_TRUE(offending.isEmpty()) << offending.join(QLatin1Char('\n')).toStdString();
}

} // namespace
