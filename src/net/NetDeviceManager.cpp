/*
 * Picks one local network interface and publishes it in console variables. Choose marks the
 * manager active and leaves the search to ChooseInterface, which lists the interfaces and tests
 * them tier by tier. The first match fills all six variables together, so they describe one and
 * the same interface.
 */
#include "net/NetDeviceManager.h"

#include "ge_baselib/BLConsole.h"
#include "net/NetworkLayer.h"
#include "platform/sockets/SockInterfaces.h"
#include "platform/sockets/SockSocket.h"

#include <vector>

namespace
{

// The interface list is asked for this many records.
constexpr size_t kMaxInterfaces = 32;

bool Has(const sock::InterfaceRecord& record, uint32_t flag)
{
    return (record.mFlags & flag) != 0;
}

// The tiers in order of preference: a dial-up link first.
bool PassesTier(const sock::InterfaceRecord& record, int tier)
{
    const bool up = Has(record, sock::kInterfaceUp);
    const bool loopback = Has(record, sock::kInterfaceLoopback);
    switch (tier)
    {
    case 0:
        return up && Has(record, sock::kInterfacePointToPoint) && !loopback;
    case 1:
        return up && !loopback;
    default:
        return up && loopback;
    }
}

} // namespace

namespace Net
{

bool DeviceManager::Choose()
{
    // Set before the search, so the manager stays active even when no interface is found.
    mActive = true;
    if (ChooseInterface())
        return true;
    ConsolePrintf("?Net::DeviceManager: no suitable network device found");
    return false;
}

} // namespace Net

bool ChooseInterface()
{
    std::vector<sock::InterfaceRecord> records;
    if (!sock::ListInterfaces(records, kMaxInterfaces) || records.empty())
        return false;
    // Tiers form the outer loop, so a better tier beats an earlier place in the list. With an up
    // loopback first and an up Ethernet interface second, tier 0 finds nothing and tier 1 skips
    // the loopback and takes the Ethernet.
    for (int tier = 0; tier < 3; ++tier)
    {
        for (const sock::InterfaceRecord& record : records)
        {
            if (!PassesTier(record, tier))
                continue;
            net_localip.SetText(sock::FormatDotted(record.mAddress).c_str());
            net_devicenetmask.SetText(sock::FormatDotted(record.mNetmask).c_str());
            net_devicebcastaddr.SetText(sock::FormatDotted(record.mBroadcast).c_str());
            net_devicebcastsupp.SetBool(Has(record, sock::kInterfaceBroadcast));
            net_devicemcastsupp.SetBool(Has(record, sock::kInterfaceMulticast));
            net_deviceppp.SetBool(Has(record, sock::kInterfacePointToPoint));
            return true;
        }
    }
    return false;
}
