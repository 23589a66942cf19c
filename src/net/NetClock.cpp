/*
 * Counter and frequency come from a replaceable function or, while it is null, from the system;
 * the frequency handed out is a stored copy that a refresh renews.
 */
#include "net/NetClock.h"

#include "platform/system/SysTime.h"

#include <atomic>

namespace
{

std::atomic<NetClockFunction> g_now{nullptr};
std::atomic<uint64_t> g_ownFrequency{0};
std::atomic<uint64_t> g_frequency{0};

uint64_t CurrentFrequency()
{
    return g_now.load() != nullptr ? g_ownFrequency.load() : sys::PerformanceFrequency();
}

} // namespace

uint64_t NetClockNow()
{
    const NetClockFunction now = g_now.load();
    return now != nullptr ? now() : sys::PerformanceCounter();
}

uint64_t NetClockFrequency()
{
    const uint64_t frequency = g_frequency.load();
    return frequency != 0 ? frequency : CurrentFrequency();
}

void NetClockRefreshFrequency()
{
    g_frequency.store(CurrentFrequency());
}

void NetSetClock(NetClockFunction now, uint64_t frequency)
{
    // Stored first, so that a thread which sees the new function also finds its frequency.
    g_ownFrequency.store(frequency);
    g_now.store(now);
}
