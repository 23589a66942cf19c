/*
 * Brings the network layer up and down and defines its console variables. InitNetwork publishes
 * the computer's name, has a network device chosen and sets up the bit streams and their codec.
 * DestroyNetwork takes down the codec and the device manager, and does nothing unless the started
 * flag is set.
 */
#include "net/NetworkLayer.h"

#include "ge_baselib/BLConsole.h"
#include "net/NetBitStream.h"
#include "net/NetDeviceManager.h"
#include "net/NetHuffmanCodec.h"
#include "platform/system/SysMachine.h"

#include <string>

ConsoleVar net_protocolversion("net_protocolversion", 2, ConsoleVar::kFlagReadOnly);
ConsoleVar net_generictimeout("net_generictimeout", 20, 0);
ConsoleVar net_relaxedtimeout("net_relaxedtimeout", 90, 0);
ConsoleVar net_localip("net_localip", "127.0.0.1", ConsoleVar::kFlagReadOnly);
ConsoleVar net_localhostname("net_localhostname", "localhost", ConsoleVar::kFlagReadOnly);
ConsoleVar net_devicenetmask("net_devicenetmask", "255.255.255.0", ConsoleVar::kFlagReadOnly);
ConsoleVar net_devicebcastaddr("net_devicebcastaddr", "255.255.255.255", ConsoleVar::kFlagReadOnly);
ConsoleVar net_devicebcastsupp("net_devicebcastsupp", true, ConsoleVar::kFlagReadOnly);
ConsoleVar net_devicemcastsupp("net_devicemcastsupp", true, ConsoleVar::kFlagReadOnly);
ConsoleVar net_deviceppp("net_deviceppp", false, ConsoleVar::kFlagReadOnly);

namespace
{

constexpr size_t kMaxHostNameLength = 256;

bool g_networkStarted = false;

} // namespace

bool InitNetwork()
{
    ConsolePrintf("Init Network...");
    g_networkStarted = true;
    // sockets need no start-up of their own here
    std::string host = sys::ComputerName();
    // A name of 300 characters is cut to its first 256; an empty one leaves the variable at
    // localhost.
    if (host.size() > kMaxHostNameLength)
        host.resize(kMaxHostNameLength);
    if (!host.empty())
        net_localhostname.SetText(host.c_str());
    Net::DeviceManager* devices = Net::DeviceManager::Create();
    const bool chosen = devices != nullptr && devices->Choose();

    // every stream of the program is a NetBitStream, and one codec serves
    // all of them
    NetInstallBitStreamFactory();
    NetHuffmanCodec::Create();
    // False means only that no device was chosen. The streams and the codec are set up all the
    // same and the started flag stays set, so DestroyNetwork still has work to do.
    return chosen;
}

void DestroyNetwork()
{
    if (!g_networkStarted)
        return;
    NetHuffmanCodec::Destroy();
    ConsolePrintf("Destroy Network...");
    // The manager is made inactive before it is destroyed; it may be null, as InitNetwork allows
    // for too.
    if (Net::DeviceManager* devices = Net::DeviceManager::GetInstance())
        devices->SetActive(false);
    Net::DeviceManager::Destroy();
    g_networkStarted = false;
}

bool IsNetworkInitialised()
{
    return g_networkStarted;
}
