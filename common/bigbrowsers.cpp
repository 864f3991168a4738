#include "common/bigbrowsers.h"

TBigBrowsers& BigBrowsers()
{
    static TBigBrowsers instance;
    return instance;
}
