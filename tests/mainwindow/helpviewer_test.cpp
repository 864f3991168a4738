/*
 * Checks which help page is picked for a topic number and how it is shown, against a HELP folder
 * built in a temporary directory. HelpPageFor is asked for paths alone, while ShowHelpPage runs
 * with a recording process starter in scope, so the test can read the command that was issued. The
 * failure cases add a message responder that awaits the text told to the user.
 */
#include "mainwindow/helpviewer.h"
#include "platform/sys/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE needs a function returning void and leaves just this helper, so after a failed open
// the calling test runs on without the page.
void writePage(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QFile page(QDir(folder).filePath(name));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Pomoc</body></html>");
}

TEST(HelpViewer, AContextPageWhenOneExistsElseTheContentsPage)
{
    test::TempDir dir;
    const QString help = dir.file(QStringLiteral("HELP"));
    writePage(help, QStringLiteral("index.html"));
    writePage(help, QStringLiteral("163.html"));
    const QString contents = QDir(help).filePath(QStringLiteral("index.html"));
    EXPECT_EQ(HelpPageFor(help, 163), QDir(help).filePath(QStringLiteral("163.html")));
    EXPECT_EQ(HelpPageFor(help, 164), contents);
    EXPECT_EQ(HelpPageFor(help, 0), contents);

    // The context page does not depend on the contents page: 163 is still found, while 164 has
    // nothing left to fall back on and gives an empty path.
    QFile::remove(contents);
    EXPECT_EQ(HelpPageFor(help, 163), QDir(help).filePath(QStringLiteral("163.html")));
    EXPECT_EQ(HelpPageFor(help, 164), QString());
    EXPECT_EQ(HelpPageFor(QString(), 163), QString());
}

TEST(HelpViewer, OpensThePageInTheDesktopsBrowser)
{
    test::TempDir dir;
    const QString help = dir.file(QStringLiteral("HELP"));
    writePage(help, QStringLiteral("index.html"));
    writePage(help, QStringLiteral("161.html"));
    sys::RecordingProcessStarter starter;
    EXPECT_TRUE(ShowHelpPage(help, 161));
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(starter.calls()[0].arguments,
        QStringList{
            QUrl::fromLocalFile(QDir(help).filePath(QStringLiteral("161.html"))).toString()});
}

TEST(HelpViewer, MissingHelpOrBrowserIsToldToTheUser)
{
    test::TempDir dir;
    const QString help = dir.file(QStringLiteral("HELP"));
    {
        // The block ends this starter and responder before the second pair is made, so each count
        // belongs to one case.
        sys::RecordingProcessStarter starter;
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Pomoc programu nie jest zainstalowana."));
        EXPECT_FALSE(ShowHelpPage(help, 130));
        EXPECT_TRUE(starter.calls().empty());
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].caption, QStringLiteral("Komunikat"));
        EXPECT_TRUE(responder.shown()[0].text.contains(QStringLiteral("index.html")));
    }
    writePage(help, QStringLiteral("index.html"));
    // Built with false, the starter reports failure but still records the attempt, hence one call
    // together with a false result.
    sys::RecordingProcessStarter failing(false);
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Nie można otworzyć pomocy programu."));
    EXPECT_FALSE(ShowHelpPage(help, 130));
    EXPECT_EQ(failing.calls().size(), 1u);
}

} // namespace
