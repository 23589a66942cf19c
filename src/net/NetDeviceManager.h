#pragma once
// The choice of the local network interface that the network's start-up
// publishes in the net_device* console variables. The interfaces come from
// the platform's list (sock::ListInterfaces), which tests replace with a
// recorded one. InitNetwork makes the one manager and DestroyNetwork
// deletes it. Main thread.

#include "ge_baselib/BLSingleton.h"

namespace Net
{

class DeviceManager : public BLSingleton<DeviceManager>
{
public:
    DeviceManager() = default;

    // Marks the manager active and chooses an interface; logs
    // "?Net::DeviceManager: no suitable network device found" and answers
    // false when none qualifies.
    bool Choose();
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

private:
    bool mActive = false;
};

} // namespace Net

// Over the first 32 IPv4 interfaces in list order, the first of the first
// tier that any interface passes: up, point-to-point and not loopback; up
// and not loopback; up and loopback. Publishes its address, net mask,
// broadcast address and broadcast, multicast and point-to-point flags in
// the console variables; false (nothing published) when none qualifies or
// the list cannot be had.
bool ChooseInterface();
