// Addresses: parsing with and without a port, the look-up of anything that
// is not four numbers 0 to 255 (answered by the sockets' recording mode, so
// no resolver is asked), the classes and the text forms.

#include "net/NetAddress.h"
#include "platform/sockets/SockDatagram.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class NetAddressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sock::StartRecording();
        sock::RecordName("300.1.1.1", 0x0A000009u);
        sock::RecordName("master.example", 0xC0A80102u);
    }
    void TearDown() override { sock::StopRecording(); }
};

TEST_F(NetAddressTest, ParseTable)
{
    struct Case
    {
        const char* text;
        bool valid;
        const char* printed;
        int addressClass;
        bool lookedUp;
    };
    const Case cases[] = {
        {"10.0.0.5:58282", true, "10.0.0.5:58282", 1, false},
        {"127.0.0.1", true, "127.0.0.1:0", 1, false},
        {"128.0.0.1:1", true, "128.0.0.1:1", 2, false},
        {"191.255.0.1", true, "191.255.0.1:0", 2, false},
        {"192.168.1.1:12345", true, "192.168.1.1:12345", 3, false},
        {"224.0.0.1", true, "224.0.0.1:0", 4, false},
        {"239.1.1.1", true, "239.1.1.1:0", 4, false},
        {"240.0.0.1", true, "240.0.0.1:0", 0, false},
        {"255.255.255.255", true, "255.255.255.255:0", 0, false},
        {"0.0.0.0", true, "0.0.0.0:0", 1, false},
        // a number above 255 is no address: it is looked up as a name
        {"300.1.1.1", true, "10.0.0.9:0", 1, true},
        {"master.example:54322", true, "192.168.1.2:54322", 3, true},
        {"no.such.host:80", false, "0.0.0.0:0", 0, true},
        {"", false, "0.0.0.0:0", 0, false},
        {"1.2.3.4:notaport", true, "1.2.3.4:0", 1, false},
        {"1.2.3.4:70000", true, "1.2.3.4:4464", 1, false},
    };
    for (const Case& c : cases)
    {
        sock::TakeRecordedLookUps();
        const NetAddress address{std::string(c.text)};
        EXPECT_EQ(address.IsValid(), c.valid) << c.text;
        EXPECT_EQ(address.ToText(), c.printed) << c.text;
        EXPECT_EQ(address.GetClass(), c.addressClass) << c.text;
        EXPECT_EQ(!sock::TakeRecordedLookUps().empty(), c.lookedUp) << c.text;
    }
}

TEST_F(NetAddressTest, TextFormsAndComparisons)
{
    NetAddress a(std::string("10.0.0.5:58282"));
    EXPECT_EQ(a.GetPort(), 58282);
    EXPECT_EQ(a.ToIpText(), "10.0.0.5");
    NetAddress b(std::string("10.0.0.5:1"));
    EXPECT_TRUE(a.SameHost(b));
    EXPECT_FALSE(a.IsZero());
    NetAddress c(std::string("10.0.0.6:58282"));
    EXPECT_FALSE(a.SameHost(c));
    EXPECT_TRUE(NetAddress().IsZero());
    EXPECT_TRUE(NetAddress().IsValid());

    NetAddress copy(a);
    EXPECT_EQ(copy.ToText(), "10.0.0.5:58282");
    NetAddress invalid(std::string("no.such.host"));
    EXPECT_FALSE(invalid.IsValid());
    invalid.Assign(c);
    EXPECT_TRUE(invalid.IsValid());
    EXPECT_EQ(invalid.ToText(), "10.0.0.6:58282");
    invalid.SetBytes(200, 1, 2, 3);
    EXPECT_EQ(invalid.GetClass(), 3);
}

TEST_F(NetAddressTest, ReverseLookupFallsBackToTheDottedText)
{
    std::string name = "unchanged";
    EXPECT_FALSE(NetAddress(0x0A000005u).ReverseLookup(name));
    EXPECT_EQ(name, "10.0.0.5");
}

} // namespace
