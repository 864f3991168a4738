/*
 * Checks how Windows program names are matched to programs installed here and how those are
 * started. Each test points PATH at its own temporary folder filled with stub scripts, so the
 * result does not depend on the machine. Starts go to a RecordingProcessStarter, which notes the
 * calls instead of running anything.
 */
#include "platform/sys/outsideprograms.h"

#include "platform/sys/process.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// PATH holds only a folder of this test while the object lives.
class OnlyPath {
public:
    explicit OnlyPath(const QString& folder)
        : previous_(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~OnlyPath() { qputenv("PATH", previous_); }
    OnlyPath(const OnlyPath&) = delete;
    OnlyPath& operator=(const OnlyPath&) = delete;

private:
    QByteArray previous_;
};

// Without the executable flag the file exists but cannot be run, which must count as not
// installed. A failed ASSERT leaves only this helper, not the calling test.
void addProgram(const test::TempDir& dir, const QString& name, bool executable = true)
{
    QFile file(dir.file(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

TEST(OutsidePrograms, EachWindowsNameTakesTheFirstInstalledOfItsList)
{
    test::TempDir dir;
    const OnlyPath path(dir.path());
    // xcalc is created first, yet mate-calc must win: the order of the candidate list decides, not
    // that of the files.
    addProgram(dir, QStringLiteral("xcalc"));
    addProgram(dir, QStringLiteral("mate-calc"));
    addProgram(dir, QStringLiteral("mousepad"));
    addProgram(dir, QStringLiteral("gedit"), false);
    addProgram(dir, QStringLiteral("pp.exe"));
    struct Case {
        const char* name;
        const char* program; // empty: nothing plays its part
    };
    const Case cases[] = {
        {"calc.exe", "mate-calc"},
        {"CALC.EXE", "mate-calc"},
        {"notepad.exe", "mousepad"}, // gedit is there, but cannot run
        {"calendar.exe", ""},
        {"pp.exe", "pp.exe"},
        {"p2.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first character tells an empty name from a real one; a match is expected as a full
        // path in the test folder.
        const QString expected = *c.program ? dir.file(QString::fromUtf8(c.program)) : QString();
        EXPECT_EQ(sys::ResolveOutsideProgram(QString::fromUtf8(c.name)), expected);
    }
    // As the last candidate, xcalc is taken when none of the others is installed, as in the next
    // test.
    EXPECT_EQ(sys::OutsideProgramCandidates(QStringLiteral("calc.exe")).constLast(),
        QStringLiteral("xcalc"));
}

TEST(OutsidePrograms, StartsThroughTheProcessSeamOnlyWhatIsInstalled)
{
    test::TempDir dir;
    const OnlyPath path(dir.path());
    addProgram(dir, QStringLiteral("xcalc"));
    addProgram(dir, QStringLiteral("p2.exe"));
    // The object is not handed to the calls below; while it lives it receives the starts they
    // make.
    sys::RecordingProcessStarter starter;
    EXPECT_TRUE(sys::StartOutsideProgram(QStringLiteral("calc.exe")));
    EXPECT_FALSE(sys::StartOutsideProgram(QStringLiteral("notepad.exe")));
    // A path names its file, which need not lie on PATH.
    EXPECT_TRUE(sys::StartOutsideProgram(dir.file(QStringLiteral("p2.exe"))));
    EXPECT_FALSE(sys::StartOutsideProgram(dir.file(QStringLiteral("brak/p2.exe"))));
    // Of the four attempts just two reach the starter; a program that is not found never gets that
    // far. ASSERT guards the indexing that follows.
    ASSERT_EQ(starter.calls().size(), 2u);
    EXPECT_EQ(starter.calls()[0].program, dir.file(QStringLiteral("xcalc")));
    EXPECT_EQ(starter.calls()[1].program, dir.file(QStringLiteral("p2.exe")));
    // A program that is found but fails to start must also be reported as false.
    starter.setResult(false);
    EXPECT_FALSE(sys::StartOutsideProgram(QStringLiteral("calc.exe")));
}

} // namespace
