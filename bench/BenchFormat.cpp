// Narrow formatting: our formatter beside glibc's snprintf and libfmt.

#include "BenchSupport.h"

#include "ge_baselib/BLFormat.h"

#include <fmt/format.h>

#include <cstdio>

namespace
{

// Times one formatted line through three formatters, each writing to a 256-byte stack buffer with
// the same arguments. The number grows by one per iteration, so the text changes from call to
// call; the first is "vehicle 12345 3.142 beef".
void Ours(benchmark::State& state)
{
    char buffer[256];
    int n = 12345;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            BLSnprintf(buffer, sizeof buffer, "%s %d %.3f %x", "vehicle", n, 3.14159, 0xBEEF));
        // Makes the compiler treat the buffer as read, so the stored characters count as used.
        benchmark::ClobberMemory();
        ++n;
    }
}

void Glibc(benchmark::State& state)
{
    char buffer[256];
    int n = 12345;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            std::snprintf(buffer, sizeof buffer, "%s %d %.3f %x", "vehicle", n, 3.14159, 0xBEEF));
        benchmark::ClobberMemory();
        ++n;
    }
}

void Fmt(benchmark::State& state)
{
    char buffer[256];
    int n = 12345;
    for (auto _ : state)
    {
        // Unlike the two printf-style calls, format_to_n writes no terminating null.
        benchmark::DoNotOptimize(
            fmt::format_to_n(buffer, sizeof buffer, "{} {} {:.3f} {:x}", "vehicle", n, 3.14159, 0xBEEF));
        benchmark::ClobberMemory();
        ++n;
    }
}

} // namespace

void bench::RegisterFormat()
{
    // Add sets milliseconds, so the finer unit has to be set on the benchmark it returns.
    Add("format/ours", Ours)->Unit(benchmark::kNanosecond);
    Add("format/glibc", Glibc)->Unit(benchmark::kNanosecond);
    Add("format/libfmt", Fmt)->Unit(benchmark::kNanosecond);
    AddGoal("format \"%s %d %.3f %x\" vs glibc snprintf", "format/ours", "format/glibc", 1.0);
    AddGoal("format vs libfmt (info)", "format/ours", "format/libfmt", 0);
}
