/*
 * Reads the monotonic clock, as milliseconds that wrap or as a nanosecond count with its fixed
 * frequency; a replacement source affects only the milliseconds.
 */
#include "platform/system/SysTime.h"

#include <time.h>

namespace sys
{

namespace
{
TickCountSource g_tickSource = nullptr;
} // namespace

void SetTickCountSource(TickCountSource source)
{
    g_tickSource = source;
}

uint32_t TickCountMs()
{
    if (g_tickSource != nullptr)
        return g_tickSource();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // The cast keeps the low 32 bits, so 4294967301 ms reads as 5.
    return static_cast<uint32_t>(ms);
}

uint64_t PerformanceCounter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t PerformanceFrequency()
{
    return 1000000000u;
}

} // namespace sys
