/*
 * Keeps one count of living guards, so pauses may overlap.
 */
#include "common/refreshpause.h"

namespace {

int pauses = 0;

} // namespace

RefreshPause::RefreshPause()
{
    ++pauses;
}

RefreshPause::~RefreshPause()
{
    --pauses;
}

bool RefreshPause::active()
{
    return pauses > 0;
}
