// The TCP transport against peers that speak the frame format by hand:
// what goes on the wire, byte for byte, and what a damaged or hostile peer
// can do to a server.

#include "net/NetTestSupport.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

using namespace nettest;

namespace
{

std::string Golden(const char* name)
{
    return vxtest::ReadFileBytes(vxtest::SourceDir() / "tests/data/net" / name);
}

std::string Counting(size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(static_cast<char>(i));
    return out;
}

// A started server with a recorder, torn down at the end of the test.
struct ServerFixture
{
    explicit ServerFixture(bool probe = false, int maxConnections = 0)
    {
        server = CreateTcpServer();
        started = server->Start(0, &log, probe, maxConnections);
        port = ListenPort(*server);
    }
    ~ServerFixture() { ReleaseTcpServer(server); }
    void Step() { server->Update(0.0f); }
    std::function<void()> Stepper()
    {
        return [this] { Step(); };
    }

    ServerLog log;
    NetTcpServer* server = nullptr;
    bool started = false;
    uint16_t port = 0;
};

// A client connected to a raw listener.
struct ClientToRaw
{
    explicit ClientToRaw(bool probe, uint32_t bandwidth = 0)
    {
        client = CreateTcpClient();
        connectStarted = client->Connect("127.0.0.1", raw.Port(), &log, probe, bandwidth);
        peer = raw.Accept([this] { client->Update(0.0f); });
        PumpUntil([this] { return log.Has("connected 1"); }, [this] { client->Update(0.0f); });
    }
    ~ClientToRaw()
    {
        client->DetachListener();
        ReleaseTcpClient(client);
    }

    RawListener raw;
    ClientLog log;
    NetTcpClient* client = nullptr;
    bool connectStarted = false;
    RawSocket peer;
};

} // namespace

TEST(NetTcpWire, ClientFramesOneBitAndThirtyThreeBytesExactly)
{
    ClientToRaw link(false);
    ASSERT_TRUE(link.connectStarted);
    ASSERT_TRUE(link.peer.IsOpen());
    ASSERT_TRUE(link.log.Has("connected 1"));

    // the first data frame has sequence 0, like a probe request, and is told
    // apart by its length; a 1-bit message travels as one byte, top bit set
    ASSERT_TRUE(link.client->Send(MakeMessage("\xFF", 1).get()));
    ASSERT_TRUE(link.client->Send(MakeMessage(Counting(33)).get()));
    EXPECT_EQ(link.peer.Read(9), Golden("frame_1bit_seq0.bin"));
    EXPECT_EQ(link.peer.Read(8 + 33), Golden("frame_33bytes_seq1.bin"));
    // probing is off: nothing else comes
    EXPECT_FALSE(link.peer.Arrives(50));
    // everything posted was written
    EXPECT_TRUE(PumpUntil([&] { return link.client->GetBytesInFlight() == 0; }, [] {}));
}

TEST(NetTcpWire, ServerRebuildsFramesReadInPieces)
{
    ServerFixture fx;
    ASSERT_TRUE(fx.started);
    RawSocket peer = RawSocket::Connect(fx.port);
    ASSERT_TRUE(PumpUntil([&] { return fx.log.Accepted() == 1; }, fx.Stepper()));

    // a header split across writes, then 33 bytes in two parts
    const std::string frame = FrameBytes(0, 264, Counting(33));
    ASSERT_TRUE(peer.Write(frame.substr(0, 3)));
    PumpFor(5, fx.Stepper());
    ASSERT_TRUE(peer.Write(frame.substr(3, 20)));
    PumpFor(5, fx.Stepper());
    ASSERT_TRUE(peer.Write(frame.substr(23)));
    // a 1-bit frame whose unused bits are set
    ASSERT_TRUE(peer.Write(FrameBytes(1, 1, "\xFF")));
    ASSERT_TRUE(PumpUntil([&] { return fx.log.log.size() >= 3; }, fx.Stepper()));

    ASSERT_EQ(fx.log.log.size(), 3u);
    EXPECT_EQ(fx.log.log[1], "msg 0 0 " + Hex(Counting(33)));
    ASSERT_EQ(fx.log.log[2].substr(0, 8), "msg 0 1 ");
    ASSERT_NE(fx.log.lastMessage[0], nullptr);
    NetBitStream& last = *fx.log.lastMessage[0];
    EXPECT_EQ(last.GetBitLength(), 1u);
    bool bit = false;
    EXPECT_TRUE(last.ReadBit(&bit));
    EXPECT_TRUE(bit);
}

TEST(NetTcpWire, ZeroLengthFramesAreAnsweredAndNeverDelivered)
{
    struct Case
    {
        uint32_t sent;
        uint32_t answer;
    };
    // a probe request gets an answer even with probing off; any other
    // sequence is answered with a probe request
    const Case cases[] = {{0u, 0xFFFFFFFFu}, {5u, 0u}, {0x80000000u, 0u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sent);
        ServerFixture fx(false);
        RawSocket peer = RawSocket::Connect(fx.port);
        ASSERT_TRUE(PumpUntil([&] { return fx.log.Accepted() == 1; }, fx.Stepper()));
        ASSERT_TRUE(peer.Write(FrameBytes(c.sent, 0, "")));
        RawSocket::Frame reply = peer.ReadFrame();
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.sequence, c.answer);
        EXPECT_EQ(reply.bits, 0u);
        // a data frame after it is the only thing the listener sees
        ASSERT_TRUE(peer.Write(FrameBytes(0, 8, "A")));
        ASSERT_TRUE(PumpUntil([&] { return fx.log.log.size() >= 2; }, fx.Stepper()));
        PumpFor(10, fx.Stepper());
        EXPECT_EQ(fx.log.log, (std::vector<std::string>{"accept 0", "msg 0 0 41"}));
    }
}

TEST(NetTcpWire, ProbingKeepsExactlyOneProbeInFlight)
{
    ServerFixture fx(true);
    RawSocket peer = RawSocket::Connect(fx.port);
    ASSERT_TRUE(PumpUntil([&] { return fx.log.Accepted() == 1; }, fx.Stepper()));
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        RawSocket::Frame request = peer.ReadFrame();
        ASSERT_TRUE(request.ok);
        EXPECT_EQ(request.sequence, 0u);
        EXPECT_EQ(request.bits, 0u);
        // the next request waits for the answer
        EXPECT_FALSE(peer.Arrives(30));
        ASSERT_TRUE(peer.Write(FrameBytes(0xFFFFFFFFu, 0, "")));
    }
    EXPECT_EQ(fx.log.log, (std::vector<std::string>{"accept 0"}));
}

TEST(NetTcpWire, BandwidthScalesWithTheRatioOfRoundTrips)
{
    struct Case
    {
        uint32_t initial;
        uint64_t first; // ticks of a 1000 Hz clock
        uint64_t second;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 100, 200, 262144},               // 0 asks for 524,288; 0.1 s then 0.2 s halve it
        {524288, 100, 100, 524288},          // the same round trip keeps it
        {1000, 300, 100, 3000},              // a faster round trip raises it
        {524288, 100, 0, 524288},            // a round trip measured as 0 s says nothing
        {0xF0000000u, 200, 100, 0xFFFFFFFFu} // held at the top of 32 bits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        FakeClock clock(1000);
        ClientToRaw link(true, c.initial);
        ASSERT_TRUE(link.log.Has("connected 1"));
        const uint32_t start = c.initial != 0 ? c.initial : 524288u;
        EXPECT_EQ(link.client->GetBandwidth(), start);

        ASSERT_TRUE(link.peer.ReadFrame().ok); // the request sent on connecting
        clock.Advance(c.first);
        ASSERT_TRUE(link.peer.Write(FrameBytes(0xFFFFFFFFu, 0, "")));
        // the next request follows the measure: the first answer only
        // takes the round trip
        RawSocket::Frame next = link.peer.ReadFrame();
        ASSERT_TRUE(next.ok);
        EXPECT_EQ(next.sequence, 0u);
        EXPECT_EQ(link.client->GetBandwidth(), start);

        clock.Advance(c.second);
        ASSERT_TRUE(link.peer.Write(FrameBytes(0xFFFFFFFFu, 0, "")));
        ASSERT_TRUE(link.peer.ReadFrame().ok);
        EXPECT_EQ(link.client->GetBandwidth(), c.expected);
        // probes never reach the listener
        EXPECT_EQ(link.log.log, (std::vector<std::string>{"connected 1"}));
    }
}

TEST(NetTcpWire, ClosedPeerDeliversEveryMessageBeforeTheEnd)
{
    {
        ServerFixture fx;
        RawSocket peer = RawSocket::Connect(fx.port);
        ASSERT_TRUE(peer.Write(FrameBytes(0, 8, "a") + FrameBytes(1, 8, "b") + FrameBytes(2, 8, "c")));
        peer.Close();
        ASSERT_TRUE(PumpUntil([&] { return fx.log.Disconnected() == 1; }, fx.Stepper()));
        EXPECT_EQ(fx.log.log, (std::vector<std::string>{"accept 0", "msg 0 0 61", "msg 0 1 62", "msg 0 2 63",
                                                        "disconnect 0"}));
    }
    {
        ClientToRaw link(false);
        ASSERT_TRUE(link.peer.Write(FrameBytes(0, 8, "x") + FrameBytes(1, 8, "y")));
        link.peer.Close();
        bool lostInThisCall = false;
        ASSERT_TRUE(PumpUntil([&] { return link.log.Has("disconnected"); },
                              [&] { lostInThisCall = !link.client->Update(0.0f); }));
        EXPECT_TRUE(lostInThisCall);
        EXPECT_EQ(link.client->GetState(), NetTcpClient::kIdle);
        EXPECT_EQ(link.log.log,
                  (std::vector<std::string>{"connected 1", "msg 0 78", "msg 1 79", "disconnected"}));
        EXPECT_FALSE(link.client->Send(MakeMessage("z").get()));
    }
}

TEST(NetTcpWire, FrameOfExactlyOneMebibyteArrives)
{
    ServerFixture fx;
    RawSocket peer = RawSocket::Connect(fx.port);
    std::string payload(1u << 20, '\0');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(peer.Write(FrameBytes(0, 8388608u, payload)));
    ASSERT_TRUE(PumpUntil([&] { return fx.log.lastMessage.size() == 1 && fx.log.lastMessage[0] != nullptr; },
                          fx.Stepper()));
    EXPECT_EQ(fx.log.lastMessage[0]->GetBitLength(), 8388608u);
    EXPECT_TRUE(StreamBytes(*fx.log.lastMessage[0]) == payload);
    EXPECT_EQ(fx.log.Disconnected(), 0);
}

// A well-behaved client keeps exchanging while a bad peer misbehaves; only
// the bad peer's connection ends.
class NetTcpBadPeer : public ::testing::TestWithParam<int>
{
};

enum BadPeer
{
    kOverLongLength,
    kHeaderCutShort,
    kNeverReads,
    kSendsToRefused,
};

TEST_P(NetTcpBadPeer, OnlyItsOwnConnectionEnds)
{
    const int kind = GetParam();
    ServerFixture fx;
    // the bad peer is accepted second
    fx.log.modes = {ServerLog::AcceptMode::kTake, kind == kSendsToRefused
                                                      ? ServerLog::AcceptMode::kRefuseSilently
                                                      : ServerLog::AcceptMode::kTake};

    ClientLog goodLog;
    NetTcpClient* good = CreateTcpClient();
    ASSERT_TRUE(good->Connect("127.0.0.1", fx.port, &goodLog, true, 0));
    auto stepBoth = [&]
    {
        fx.Step();
        good->Update(0.0f);
    };
    ASSERT_TRUE(PumpUntil([&] { return fx.log.Accepted() == 1 && goodLog.Has("connected 1"); }, stepBoth));

    RawSocket bad = RawSocket::Connect(fx.port);
    ASSERT_TRUE(PumpUntil([&] { return fx.log.Accepted() == 2; }, stepBoth));
    switch (kind)
    {
    case kOverLongLength:
        ASSERT_TRUE(bad.Write(FrameBytes(0, 8388609u, std::string(64, 'x'))));
        break;
    case kHeaderCutShort:
        ASSERT_TRUE(bad.Write(FrameBytes(0, 8, "A").substr(0, 5)));
        bad.Close();
        break;
    case kNeverReads:
    {
        // far more than the kernel's buffers and the 4 MiB limit together
        std::unique_ptr<NetBitStream> big = MakeMessage(std::string(1u << 20, 'b'));
        for (int i = 0; i < 64 && fx.log.open[1] != nullptr; ++i)
        {
            if (!fx.log.open[1]->Send(big.get()))
                break;
            PumpFor(2, stepBoth);
        }
        break;
    }
    case kSendsToRefused:
        ASSERT_TRUE(bad.Write(FrameBytes(0, 8, "A") + FrameBytes(1, 8, "B")));
        PumpFor(20, stepBoth);
        bad.Close();
        break;
    }
    ASSERT_TRUE(PumpUntil([&] { return fx.log.Has("disconnect 1"); }, stepBoth));
    // nothing of the bad peer reached a listener
    for (const std::string& line : fx.log.log)
        EXPECT_NE(line.substr(0, 6), "msg 1 ");

    // the good client is still served both ways
    ASSERT_TRUE(good->Send(MakeMessage("hi").get()));
    ASSERT_TRUE(PumpUntil([&] { return fx.log.Has("msg 0 0 6869"); }, stepBoth));
    ASSERT_NE(fx.log.open[0], nullptr);
    ASSERT_TRUE(fx.log.open[0]->Send(MakeMessage("ok").get()));
    ASSERT_TRUE(PumpUntil([&] { return goodLog.Has("msg 0 6f6b"); }, stepBoth));
    EXPECT_FALSE(fx.log.Has("disconnect 0"));

    good->DetachListener();
    ReleaseTcpClient(good);
}

std::string BadPeerName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"OverLongLength", "HeaderCutShort", "NeverReads", "SendsToRefused"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetTcpBadPeer,
                         ::testing::Values(kOverLongLength, kHeaderCutShort, kNeverReads, kSendsToRefused),
                         BadPeerName);
