#pragma once
// Physical memory figures of the machine, in bytes.

#include <cstdint>

namespace sys
{

struct PhysicalMemory
{
    uint64_t total = 0;
    uint64_t available = 0;
};

// False when the figures cannot be read; both stay 0 then.
bool QueryPhysicalMemory(PhysicalMemory& out);

} // namespace sys
