/*
 * Prepares the process, creates the application object that the translation loader takes, then
 * returns RunProgramBlock's result as the exit code.
 */
#include "app/programblock.h"
#include "app/qttranslation.h"
#include "platform/sys/currency.h"
#include "platform/sys/heap.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    sys::keepFreedHeap();
    sys::useRoundingToNearest();
    ui::Application application(argc, argv);
    LoadQtTranslation(application);
    return RunProgramBlock(application.arguments());
}
