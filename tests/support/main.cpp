#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "platform/sys/currency.h"
#include "platform/ui/application.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

namespace {

// Google Test passes its own options to a program it starts again (death
// tests, the listing of tests); any other start is a test's hand-over to a
// program whose file a fixture pointed at this one.
bool startedByGoogleTest(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_", 8) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // A test program started in place of another must not run the tests again:
    // each run would start the next one, without end.
    constexpr const char* marker = "ZENTARA_TEST_PROGRAM";
    if (qEnvironmentVariableIsSet(marker) && !startedByGoogleTest(argc, argv)) {
        std::fprintf(stderr, "A test program was started as another program (%s); it stops.\n",
            argc > 1 ? argv[1] : "");
        return 3;
    }
    qputenv(marker, "1");
    sys::useRoundingToNearest();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may reach the real home folder: every per-user and
    // registry location points into a folder that dies with the run.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    test::redirectUserFolders(home.path());

    ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quvomax"));
    QApplication::setApplicationName(QStringLiteral("ZentaraTests"));
    // An unexpected message box or modal form fails the test instead of waiting
    // for a user who is not there.
    test::installUiSeams();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
