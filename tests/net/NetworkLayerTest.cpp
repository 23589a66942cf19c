// The network's start-up: the device choice over recorded interface lists,
// the console variables it publishes and the order of start-up and exit.

#include "net/NetworkLayer.h"
#include "net/NetDeviceManager.h"
#include "net/NetHuffmanCodec.h"
#include "platform/sockets/SockInterfaces.h"
#include "platform/system/SysMachine.h"

#include "ge_baselib/BLBitStream.h"
#include "ge_baselib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using sock::InterfaceRecord;

constexpr uint32_t kUp = sock::kInterfaceUp;
constexpr uint32_t kBcast = sock::kInterfaceBroadcast;
constexpr uint32_t kLoop = sock::kInterfaceLoopback;
constexpr uint32_t kPpp = sock::kInterfacePointToPoint;
constexpr uint32_t kMcast = sock::kInterfaceMulticast;

// Each record holds flags, address, broadcast address and netmask, with the first octet in the
// highest byte: 0xC0A8010A is C0.A8.01.0A, or 192.168.1.10.
const InterfaceRecord kLan{kUp | kBcast | kMcast, 0xC0A8010A, 0xC0A801FF, 0xFFFFFF00};  // 192.168.1.10/24
const InterfaceRecord kLan2{kUp | kBcast | kMcast, 0x0A000002, 0x0A0000FF, 0xFFFFFF00}; // 10.0.0.2/24
const InterfaceRecord kDialUp{kUp | kPpp | kMcast, 0x0A400005, 0xFFFFFFFF, 0xFFFFFFFF}; // 10.64.0.5
const InterfaceRecord kLoopback{kUp | kLoop, 0x7F000001, 0xFFFFFFFF, 0xFF000000};
const InterfaceRecord kLanDown{kBcast | kMcast, 0xC0A80214, 0xC0A802FF, 0xFFFFFF00};
const InterfaceRecord kLoopbackPpp{kUp | kLoop | kPpp, 0x7F000002, 0xFFFFFFFF, 0xFF000000};

// Puts the published variables back to their defaults.
void ResetDeviceVariables()
{
    // These globals are shared by the whole test program. The values repeat what
    // ConsoleVariablesAsDeclared expects, so a changed default must be changed in both places.
    // Tests that call InitNetwork restore net_localhostname themselves.
    net_localip.SetText("127.0.0.1");
    net_devicenetmask.SetText("255.255.255.0");
    net_devicebcastaddr.SetText("255.255.255.255");
    net_devicebcastsupp.SetBool(true);
    net_devicemcastsupp.SetBool(true);
    net_deviceppp.SetBool(false);
}

// Replaces the process-wide interface list for one scope and returns to the system's list at its
// end, also when an ASSERT leaves the test early. Resetting the variables at both ends gives known
// starting values and leaves none behind.
struct RecordedInterfaces
{
    explicit RecordedInterfaces(const std::vector<InterfaceRecord>& records)
    {
        sock::UseRecordedInterfaces(records);
        ResetDeviceVariables();
    }
    ~RecordedInterfaces()
    {
        sock::UseSystemInterfaces();
        ResetDeviceVariables();
    }
};

// The last record lands at position down + 1: 31 puts it 32nd, 32 puts it 33rd, on either side of
// the choice's limit. Those before it are down, so no other record can be chosen.
std::vector<InterfaceRecord> ManyDownThen(size_t down, const InterfaceRecord& last)
{
    std::vector<InterfaceRecord> out(down, kLanDown);
    out.push_back(last);
    return out;
}

// Records, with every line, whether the codec existed when it was printed.
class OrderConsole : public vxtest::ConsoleCapture
{
public:
    // The base class takes the line first, then the codec's state is added, so entry k of
    // codecAtLine belongs to line k.
    void AddLine(const char* text) override
    {
        ConsoleCapture::AddLine(text);
        codecAtLine.push_back(NetHuffmanCodec::GetInstance() != nullptr);
    }
    std::vector<bool> codecAtLine;
};

} // namespace

// The cases pin down the ranking: a point-to-point interface that is no loopback, then a LAN, then
// the loopback. Within a tier the earlier record wins, and with nothing usable ChooseInterface
// returns false.
TEST(NetDeviceChoice, PicksTheFirstInterfaceOfTheBestTier)
{
    struct Case
    {
        const char* name;
        std::vector<InterfaceRecord> records;
        bool chosen;
        const char* ip;
        const char* mask;
        const char* broadcast;
        bool bcast;
        bool mcast;
        bool ppp;
    };
    // The expected values follow from the chosen record: kDialUp has kMcast and kPpp but no
    // kBcast, hence false, true, true. Cases without a choice may hold null texts because the loop
    // moves on before comparing them.
    const Case cases[] = {
        {"dial-up over LAN",
         {kLoopback, kLan, kDialUp},
         true,
         "10.64.0.5",
         "255.255.255.255",
         "255.255.255.255",
         false,
         true,
         true},
        {"LAN over loopback",
         {kLoopback, kLanDown, kLan},
         true,
         "192.168.1.10",
         "255.255.255.0",
         "192.168.1.255",
         true,
         true,
         false},
        {"first LAN in list order",
         {kLan2, kLan},
         true,
         "10.0.0.2",
         "255.255.255.0",
         "10.0.0.255",
         true,
         true,
         false},
        {"loopback only",
         {kLoopback},
         true,
         "127.0.0.1",
         "255.0.0.0",
         "255.255.255.255",
         false,
         false,
         false},
        {"point-to-point loopback is no dial-up",
         {kLoopback, kLoopbackPpp},
         true,
         "127.0.0.1",
         "255.0.0.0",
         "255.255.255.255",
         false,
         false,
         false},
        {"none", {}, false, nullptr, nullptr, nullptr, false, false, false},
        {"all down", {kLanDown, kLanDown}, false, nullptr, nullptr, nullptr, false, false, false},
        {"the 32nd still counts", ManyDownThen(31, kLan), true, "192.168.1.10", "255.255.255.0",
         "192.168.1.255", true, true, false},
        {"the 33rd is never seen", ManyDownThen(32, kLan), false, nullptr, nullptr, nullptr, false, false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordedInterfaces recorded(c.records);
        // something other than the defaults shows whether anything was written
        net_devicebcastsupp.SetBool(!c.bcast);
        // With no choice expected, c.bcast is false and this is true, so a stray write of false
        // would be noticed.
        const bool before = net_devicebcastsupp.GetBool();
        EXPECT_EQ(ChooseInterface(), c.chosen);
        if (!c.chosen)
        {
            EXPECT_STREQ(net_localip.GetText().GetText(), "127.0.0.1");
            EXPECT_STREQ(net_devicenetmask.GetText().GetText(), "255.255.255.0");
            EXPECT_EQ(net_devicebcastsupp.GetBool(), before);
            EXPECT_FALSE(net_deviceppp.GetBool());
            continue;
        }
        EXPECT_STREQ(net_localip.GetText().GetText(), c.ip);
        EXPECT_STREQ(net_devicenetmask.GetText().GetText(), c.mask);
        EXPECT_STREQ(net_devicebcastaddr.GetText().GetText(), c.broadcast);
        EXPECT_EQ(net_devicebcastsupp.GetBool(), c.bcast);
        EXPECT_EQ(net_devicemcastsupp.GetBool(), c.mcast);
        EXPECT_EQ(net_deviceppp.GetBool(), c.ppp);
    }
}

TEST(NetDeviceChoice, TheSystemListAlwaysHasTheLoopback)
{
    std::vector<InterfaceRecord> records;
    ASSERT_TRUE(sock::ListInterfaces(records, 32));
    bool loopback = false;
    for (const InterfaceRecord& record : records)
        loopback = loopback || (record.mAddress == 0x7F000001 && (record.mFlags & kLoop) != 0);
    EXPECT_TRUE(loopback);
}

TEST(NetStartUp, InitAndDestroyRunInOrderAndPublishTheMachine)
{
    // Start-up and exit work on global state, so a network left up by an earlier test would spoil
    // the checks below.
    ASSERT_FALSE(IsNetworkInitialised());
    RecordedInterfaces recorded({kLoopback, kLan});
    OrderConsole console;
    net_localhostname.SetText("localhost");

    EXPECT_TRUE(InitNetwork());
    ASSERT_EQ(console.Lines(), (std::vector<std::string>{"Init Network..."}));
    // the codec comes after the start-up's own work
    EXPECT_FALSE(console.codecAtLine[0]);
    EXPECT_NE(NetHuffmanCodec::GetInstance(), nullptr);
    std::unique_ptr<BLBitStream> stream(BLCreateBitStream());
    EXPECT_NE(stream, nullptr);
    ASSERT_NE(Net::DeviceManager::GetInstance(), nullptr);
    EXPECT_TRUE(Net::DeviceManager::GetInstance()->IsActive());
    // The expected name is worked out separately: the computer's name, localhost when that is
    // empty, cut to its first 256 characters.
    std::string host = sys::ComputerName();
    if (host.empty())
        host = "localhost";
    EXPECT_EQ(std::string(net_localhostname.GetText().GetText()), host.substr(0, 256));
    EXPECT_STREQ(net_localip.GetText().GetText(), "192.168.1.10");

    // Both lists are emptied together, so index 0 below is the line from DestroyNetwork and not
    // the one from InitNetwork.
    console.Forget();
    console.codecAtLine.clear();
    DestroyNetwork();
    ASSERT_EQ(console.Lines(), (std::vector<std::string>{"Destroy Network..."}));
    // the codec is gone before the network
    EXPECT_FALSE(console.codecAtLine[0]);
    EXPECT_EQ(Net::DeviceManager::GetInstance(), nullptr);
    EXPECT_FALSE(IsNetworkInitialised());
    // RecordedInterfaces does not reset this variable, so the machine's name would otherwise stay
    // for later tests.
    net_localhostname.SetText("localhost");
}

// A false result reports the missing device, not a network that is down: the codec exists and the
// network counts as initialised, so the caller still owes a DestroyNetwork call.
TEST(NetStartUp, WithoutAnInterfaceTheRestStillStarts)
{
    RecordedInterfaces recorded({kLanDown});
    vxtest::ConsoleCapture console;
    EXPECT_FALSE(InitNetwork());
    EXPECT_EQ(console.Lines(),
              (std::vector<std::string>{"Init Network...",
                                        "?Net::DeviceManager: no suitable network device found"}));
    EXPECT_NE(NetHuffmanCodec::GetInstance(), nullptr);
    EXPECT_TRUE(IsNetworkInitialised());
    DestroyNetwork();
    EXPECT_EQ(NetHuffmanCodec::GetInstance(), nullptr);
    net_localhostname.SetText("localhost");
}

// DestroyNetwork has to do nothing when InitNetwork has not run. The codec is created by hand to
// give it something it could wrongly destroy.
TEST(NetStartUp, DestroyWithoutInitDoesNothing)
{
    vxtest::ConsoleCapture console;
    NetHuffmanCodec::Create();
    DestroyNetwork();
    EXPECT_TRUE(console.Lines().empty());
    // what the network did not set up, it leaves alone
    EXPECT_NE(NetHuffmanCodec::GetInstance(), nullptr);
    // The codec still belongs to this test; left alive, it would upset tests that expect none
    // before start-up.
    NetHuffmanCodec::Destroy();
}

// Compares the live variables, not fresh ones, so it depends on the other tests having put the
// defaults back.
TEST(NetStartUp, ConsoleVariablesAsDeclared)
{
    struct Case
    {
        const ConsoleVar* var;
        const char* name;
        char type;
        const char* text;
        bool readOnly;
    };
    const Case cases[] = {
        {&net_protocolversion, "net_protocolversion", ConsoleVar::kTypeInt, "2", true},
        {&net_generictimeout, "net_generictimeout", ConsoleVar::kTypeInt, "20", false},
        {&net_relaxedtimeout, "net_relaxedtimeout", ConsoleVar::kTypeInt, "90", false},
        {&net_localip, "net_localip", ConsoleVar::kTypeText, "127.0.0.1", true},
        {&net_devicenetmask, "net_devicenetmask", ConsoleVar::kTypeText, "255.255.255.0", true},
        {&net_devicebcastaddr, "net_devicebcastaddr", ConsoleVar::kTypeText, "255.255.255.255", true},
        {&net_devicebcastsupp, "net_devicebcastsupp", ConsoleVar::kTypeBool, "1", true},
        {&net_devicemcastsupp, "net_devicemcastsupp", ConsoleVar::kTypeBool, "1", true},
        {&net_deviceppp, "net_deviceppp", ConsoleVar::kTypeBool, "0", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.var->GetName(), c.name);
        EXPECT_EQ(c.var->GetType(), c.type);
        EXPECT_STREQ(c.var->GetText().GetText(), c.text);
        EXPECT_EQ(c.var->HasFlags(ConsoleVar::kFlagReadOnly), c.readOnly);
    }
    EXPECT_STREQ(net_localhostname.GetName(), "net_localhostname");
    EXPECT_TRUE(net_localhostname.HasFlags(ConsoleVar::kFlagReadOnly));
}
