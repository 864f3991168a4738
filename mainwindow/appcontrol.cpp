#include "mainwindow/appcontrol.h"

#include <QCoreApplication>
#include <QThread>

namespace {
bool terminated = false;
}

void TerminateApplication()
{
    terminated = true;
    // Only a running loop is asked to return: exit() with none running leaves
    // Qt's quit flag set, so every later loop (a modal dialog) would return at
    // once. A request made during the start-up is honoured through
    // ApplicationTerminated() instead.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool ApplicationTerminated()
{
    return terminated;
}

void ResetApplicationTerminated()
{
    terminated = false;
}
