#include <QApplication>

#include "app/programblock.h"
#include "platform/sys/heap.h"

int main(int argc, char** argv)
{
    sys::keepFreedHeap();
    QApplication application(argc, argv);
    return RunProgramBlock(application.arguments());
}
