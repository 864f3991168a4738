#include "mainwindow/appcontrol.h"

#include <QCoreApplication>

namespace {
bool terminated = false;
}

void TerminateApplication()
{
    terminated = true;
    // exit() with no loop running changes nothing, so a request made during
    // the start-up is honoured through ApplicationTerminated() instead.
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
