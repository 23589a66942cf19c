#pragma once
// Clocks.

#include <cstdint>

namespace sys
{

// Milliseconds since an unspecified start, wrapping at 2^32 like the
// system's tick count.
uint32_t TickCountMs();
// Tests replace the tick count with a source of their own; null restores
// the system's.
using TickCountSource = uint32_t (*)();
void SetTickCountSource(TickCountSource source);

// A monotonic high-resolution counter and its frequency in ticks per second.
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

} // namespace sys
