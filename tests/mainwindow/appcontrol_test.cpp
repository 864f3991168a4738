#include "mainwindow/appcontrol.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Whether a fresh event loop runs its events before it is asked to return.
bool loopRuns()
{
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, &loop, [&] {
        ran = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    loop.exec();
    return ran;
}

TEST(TerminateApplication, EndsTheRunningLoopAndLeavesLaterLoopsRunning)
{
    ResetApplicationTerminated();
    TerminateApplication();
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_TRUE(loopRuns()) << "asked with no loop running";

    // The program's own loop returns at the request (and, ending, lowers the
    // quit flag again).
    QTimer::singleShot(0, [] { TerminateApplication(); });
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(loopRuns());
    ResetApplicationTerminated();
    EXPECT_FALSE(ApplicationTerminated());
}

} // namespace
