/*
 * Reads the wall clock and splits it into local calendar fields, unless a replacement source is
 * set, whose answer is then returned unchanged.
 */
#include "platform/system/SysLocalTime.h"

#include <ctime>

namespace sys
{

namespace
{
LocalTimeSource g_localTimeSource = nullptr;
} // namespace

void SetLocalTimeSource(LocalTimeSource source)
{
    g_localTimeSource = source;
}

LocalTime GetLocalTime()
{
    if (g_localTimeSource != nullptr)
        return g_localTimeSource();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    const std::time_t seconds = now.tv_sec;
    localtime_r(&seconds, &parts);
    LocalTime out;
    // tm counts years from 1900 and months from 0: 125 and 0 mean January 2025.
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    out.millisecond = static_cast<int32_t>(now.tv_nsec / 1000000);
    return out;
}

} // namespace sys
