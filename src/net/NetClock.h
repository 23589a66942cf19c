#pragma once
// The transports' clock: a 64-bit steady counter and its frequency, read for
// connection ids and round-trip times. Tests put a clock of their own in its
// place. Safe from any thread.

#include <cstdint>

using NetClockFunction = uint64_t (*)();

uint64_t NetClockNow();
// The frequency as the last transport created read it.
uint64_t NetClockFrequency();
// Reads the frequency of the clock in use again; each transport does so when
// it is created.
void NetClockRefreshFrequency();

// Replaces the clock (counter and ticks per second); null goes back to the
// system's steady counter. Takes effect for the frequency at the next
// refresh.
void NetSetClock(NetClockFunction now, uint64_t frequency);
