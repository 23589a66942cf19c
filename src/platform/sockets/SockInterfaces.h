#pragma once
// The machine's IPv4 network interfaces, in the order the system lists
// them. Tests that must not depend on the machine's network replace the
// list with a recorded one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sock
{

enum InterfaceFlags : uint32_t
{
    kInterfaceUp = 0x1,
    kInterfaceBroadcast = 0x2,
    kInterfaceLoopback = 0x4,
    kInterfacePointToPoint = 0x8,
    kInterfaceMulticast = 0x10,
};

struct InterfaceRecord
{
    uint32_t mFlags = 0;
    // host order
    uint32_t mAddress = 0;
    uint32_t mBroadcast = 0;
    uint32_t mNetmask = 0;
};

// Up to maxCount records. An interface without a broadcast address
// reports the limited broadcast address 255.255.255.255. False when the
// system cannot list its interfaces (a recorded list always answers true).
bool ListInterfaces(std::vector<InterfaceRecord>& out, size_t maxCount);

// From now on ListInterfaces answers this list instead of the system's.
void UseRecordedInterfaces(const std::vector<InterfaceRecord>& records);
// Back to the system's list.
void UseSystemInterfaces();

} // namespace sock
