#include <QApplication>

#include "app/programblock.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return RunProgramBlock(application.arguments());
}
