/*
 * Lists the machine's IPv4 interfaces, or a fixed list installed in its place. While such a list
 * is present, even an empty one, the system is not asked; removing it brings the real interfaces
 * back. One lock guards the list, since it may be swapped while another thread reads it.
 */
#include "platform/sockets/SockInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>

namespace sock
{

namespace
{

std::mutex g_recordedLock;
// No value means "ask the system", which differs from an empty vector, meaning "no interfaces".
std::optional<std::vector<InterfaceRecord>> g_recorded;

uint32_t AddressOf(const sockaddr* address)
{
    // A missing netmask or broadcast address thus becomes 0 instead of a null dereference.
    if (address == nullptr || address->sa_family != AF_INET)
        return 0;
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

} // namespace

bool ListInterfaces(std::vector<InterfaceRecord>& out, size_t maxCount)
{
    out.clear();
    {
        std::lock_guard<std::mutex> hold(g_recordedLock);
        if (g_recorded.has_value())
        {
            for (size_t i = 0; i < g_recorded->size() && i < maxCount; ++i)
                out.push_back((*g_recorded)[i]);
            return true;
        }
    }

    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* at = list; at != nullptr && out.size() < maxCount; at = at->ifa_next)
    {
        // getifaddrs gives one entry per address, so an interface with two IPv4 addresses yields
        // two records, and entries without an IPv4 address are skipped without counting towards
        // maxCount.
        if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_INET)
            continue;
        const unsigned int flags = at->ifa_flags;
        InterfaceRecord record;
        record.mFlags = ((flags & IFF_UP) != 0 ? kInterfaceUp : 0u) |
                        ((flags & IFF_BROADCAST) != 0 ? kInterfaceBroadcast : 0u) |
                        ((flags & IFF_LOOPBACK) != 0 ? kInterfaceLoopback : 0u) |
                        ((flags & IFF_POINTOPOINT) != 0 ? kInterfacePointToPoint : 0u) |
                        ((flags & IFF_MULTICAST) != 0 ? kInterfaceMulticast : 0u);
        record.mAddress = AddressOf(at->ifa_addr);
        record.mNetmask = AddressOf(at->ifa_netmask);
        // ifa_broadaddr shares its field with the far end of a point-to-point
        // link: it is a broadcast address only with IFF_BROADCAST.
        const uint32_t broadcast = (flags & IFF_BROADCAST) != 0 ? AddressOf(at->ifa_broadaddr) : 0u;
        // With no broadcast address of its own, the record falls back to 255.255.255.255.
        record.mBroadcast = broadcast != 0 ? broadcast : 0xFFFFFFFFu;
        out.push_back(record);
    }
    ::freeifaddrs(list);
    return true;
}

void UseRecordedInterfaces(const std::vector<InterfaceRecord>& records)
{
    std::lock_guard<std::mutex> hold(g_recordedLock);
    g_recorded = records;
}

void UseSystemInterfaces()
{
    std::lock_guard<std::mutex> hold(g_recordedLock);
    g_recorded.reset();
}

} // namespace sock
