#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/sys/currency.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

int main(int argc, char** argv)
{
    sys::useRoundingToNearest();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may reach the real home folder: every per-user and
    // registry location points into a folder that dies with the run.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    test::redirectUserFolders(home.path());

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quvomax"));
    QApplication::setApplicationName(QStringLiteral("ZentaraTests"));
    // An unexpected message box or modal form fails the test instead of waiting
    // for a user who is not there.
    test::installUiSeams();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
