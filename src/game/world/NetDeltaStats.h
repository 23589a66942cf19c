#pragma once
// The network delta's field statistics: every field a delta writer compares
// is counted, and those that did not change are counted apart, so that the
// share of a delta spent on unchanged fields can be shown. Main thread only.

#include <cstdint>

struct NetDeltaFieldCounts
{
    uint32_t compared = 0;
    uint32_t unchanged = 0;
};

// Counts one compared field; an unchanged one also as unchanged.
void NetDeltaCountField(bool changed);
NetDeltaFieldCounts GetNetDeltaFieldCounts();
void ResetNetDeltaFieldCounts();
