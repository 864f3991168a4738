/*
 * Hands every caller the same signal object, created on first use.
 */
#include "common/bigbrowsers.h"

BigBrowserSignals& BigBrowsers()
{
    static BigBrowserSignals instance;
    return instance;
}
