#pragma once
// The wall-clock date and time in the user's time zone.

#include <cstdint>

namespace sys
{

struct LocalTime
{
    int32_t year = 0;  // four digits
    int32_t month = 0; // 1 .. 12
    int32_t day = 0;   // 1 .. 31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
};

LocalTime GetLocalTime();

// Tests replace the clock with a source of their own (a date-bound
// incident on a chosen day); null restores the system's.
using LocalTimeSource = LocalTime (*)();
void SetLocalTimeSource(LocalTimeSource source);

} // namespace sys
