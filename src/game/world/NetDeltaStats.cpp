/*
 * Keeps one pair of running totals that grows with each counted field until it is reset; readers
 * get a copy.
 */
#include "game/world/NetDeltaStats.h"

namespace
{

NetDeltaFieldCounts g_netDeltaFieldCounts;

} // namespace

void NetDeltaCountField(bool changed)
{
    ++g_netDeltaFieldCounts.compared;
    if (!changed)
        ++g_netDeltaFieldCounts.unchanged;
}

NetDeltaFieldCounts GetNetDeltaFieldCounts()
{
    return g_netDeltaFieldCounts;
}

void ResetNetDeltaFieldCounts()
{
    g_netDeltaFieldCounts = NetDeltaFieldCounts();
}
