#pragma once
// Who runs the program and on what: the login and computer names, the
// processor's identification and its cycle counter.

#include <cstdint>
#include <string>

namespace sys
{

// The login name of the user the process runs as; "" when the system does
// not say.
std::string UserName();

// The computer's host name as the system reports it; "" when it does not.
std::string ComputerName();

// The processor's identification leaf 0: the highest standard leaf and the
// 12-character vendor text as three 32-bit words in text order. Processors
// without such a query (anything but x86) answer leaf 0 and three zero
// words, so that every such machine mixes the same processor part.
struct CpuVendor
{
    uint32_t mHighestLeaf = 0;
    uint32_t mWords[3] = {0, 0, 0};
};
CpuVendor QueryCpuVendor();

// The processor's cycle counter, read after a serialising instruction; on
// processors without one, a nanosecond clock.
uint64_t CycleCounter();

} // namespace sys
