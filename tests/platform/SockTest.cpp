// The platform's sockets: addresses, gather writes, a peer's close without
// SIGPIPE, the wake-up and the recorded interface list.

#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockInterfaces.h"
#include "platform/sockets/SockPoll.h"
#include "platform/sockets/SockSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{

// A connected pair over loopback: the first end is the one that connected.
struct Pair
{
    // Builds the pair on one thread. Port 0 lets the system pick a free port, which is read back
    // and used for the connect. A failed setup returns early or runs out of tries and leaves `far`
    // at kInvalid, so a test must check `far` before it uses the pair.
    Pair()
    {
        sock::SetListenAddress(sock::kLoopback);
        listener = sock::OpenTcp();
        sock::Address at;
        if (!sock::BindAndListen(listener, 0) || !sock::GetLocalAddress(listener, &at))
            return;
        at.mIp = sock::kLoopback;
        near = sock::OpenTcp();
        sock::StartConnect(near, at);
        for (int i = 0; i < 5000 && far == sock::kInvalid; ++i)
        {
            if (sock::PollReadable(listener, 10) == sock::PollState::kReady)
                far = sock::Accept(listener, nullptr);
        }
        // The accept can succeed before the connecting end has noticed its own completion, so
        // `near` is polled until its state is settled. The number of tries is bounded, so a
        // connect that never settles cannot hang the test.
        for (int i = 0; i < 5000 && sock::PollConnected(near) == sock::PollState::kNothing; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A test that closes an end itself must set that field to kInvalid, or the same handle would
    // be closed a second time here.
    ~Pair()
    {
        sock::Close(near);
        sock::Close(far);
        sock::Close(listener);
    }

    // TCP keeps no message borders, so the bytes of one write may arrive in several parts; this
    // gathers them until `n` are there. It asks for no more than is still wanted, which leaves
    // later bytes in the socket. An end or an error stops it early, and the caller sees a string
    // shorter than `n`.
    std::string ReadFar(size_t n)
    {
        std::string out;
        char buffer[256];
        for (int i = 0; i < 5000 && out.size() < n; ++i)
        {
            sock::PollReadable(far, 10);
            const long got = sock::Receive(far, buffer, std::min(sizeof buffer, n - out.size()));
            if (got > 0)
                out.append(buffer, static_cast<size_t>(got));
            else if (got != sock::kWouldBlock)
                break;
        }
        return out;
    }

    sock::Handle listener = sock::kInvalid;
    sock::Handle near = sock::kInvalid;
    sock::Handle far = sock::kInvalid;
};

} // namespace

TEST(SockSocket, DottedAddressesParseAndFormat)
{
    struct Case
    {
        const char* text;
        bool ok;
        uint32_t ip;
    };
    const Case cases[] = {{"127.0.0.1", true, 0x7F000001},
                          {"255.255.255.255", true, 0xFFFFFFFF},
                          {"10.1.2.3", true, 0x0A010203},
                          {"256.1.1.1", false, 0},
                          {"1.2.3", false, 0},
                          {"localhost", false, 0},
                          {"", false, 0},
                          {"1.2.3.4:80", false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        uint32_t ip = 0;
        ASSERT_EQ(sock::ParseDotted(c.text, &ip), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(ip, c.ip);
            EXPECT_EQ(sock::FormatDotted(ip), c.text);
        }
    }
    EXPECT_FALSE(sock::ParseDotted(nullptr, nullptr));
}

TEST(SockSocket, GatherWriteKeepsThePiecesInOrder)
{
    Pair pair;
    ASSERT_NE(pair.far, sock::kInvalid);
    // The empty piece in the middle must neither end the write nor count: 4 + 0 + 6 + 4 gives the
    // 14 bytes expected.
    const sock::IoPiece pieces[] = {{"head", 4}, {"", 0}, {"-body-", 6}, {"tail", 4}};
    EXPECT_EQ(sock::SendGather(pair.near, pieces, 4), 14);
    EXPECT_EQ(pair.ReadFar(14), "head-body-tail");
    // nothing waiting: the read would block rather than wait
    char byte = 0;
    EXPECT_EQ(sock::Receive(pair.far, &byte, 1), sock::kWouldBlock);
}

TEST(SockSocket, WritingToAClosedPeerFailsWithoutASignal)
{
    Pair pair;
    ASSERT_NE(pair.far, sock::kInvalid);
    sock::Close(pair.far);
    pair.far = sock::kInvalid;
    // the first write may still be taken; a later one fails instead of
    // raising SIGPIPE, which would end this process
    const sock::IoPiece piece{"x", 1};
    long result = 0;
    // The system learns of the peer's close only after a write has been answered, so the writes
    // are repeated with a short pause until one fails.
    for (int i = 0; i < 1000 && result != sock::kError; ++i)
    {
        result = sock::SendGather(pair.near, &piece, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(result, sock::kError);
    // and the reading side sees the end
    char byte = 0;
    // Either an orderly end (0) or an error (negative) is accepted, since the failed writes may
    // have reset the connection.
    EXPECT_LE(sock::Receive(pair.near, &byte, 1), 0);
}

TEST(SockPoll, WakerEndsAWaitUntilCleared)
{
    sock::Waker waker;
    ASSERT_TRUE(waker.Open());
    std::vector<sock::PollEntry> entries(1);
    entries[0].mHandle = waker.GetHandle();
    entries[0].mWantRead = true;
    ASSERT_TRUE(sock::Poll(entries, 0));
    EXPECT_FALSE(entries[0].mReadable);

    std::thread other([&] { waker.Raise(); });
    // The thread has finished before the poll starts, so the poll must find a wake-up that was
    // raised earlier, not only one that arrives while it waits.
    other.join();
    // Two raises stand against the single Clear below, which must take back both for the last poll
    // to find nothing.
    waker.Raise();
    ASSERT_TRUE(sock::Poll(entries, 10000));
    EXPECT_TRUE(entries[0].mReadable);
    waker.Clear();
    ASSERT_TRUE(sock::Poll(entries, 0));
    EXPECT_FALSE(entries[0].mReadable);
}

TEST(SockInterfaces, RecordedListStandsInAndIsCut)
{
    std::vector<sock::InterfaceRecord> recorded(40);
    // Each address is its own index, so the check on out[31] shows that the first 32 of the 40
    // records are kept, in their order.
    for (size_t i = 0; i < recorded.size(); ++i)
        recorded[i].mAddress = static_cast<uint32_t>(i);
    sock::UseRecordedInterfaces(recorded);
    std::vector<sock::InterfaceRecord> out;
    ASSERT_TRUE(sock::ListInterfaces(out, 32));
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(out[31].mAddress, 31u);
    // The recorded list is shared state outside this test, so the system's own list has to be put
    // back before the real interfaces are read.
    sock::UseSystemInterfaces();
    ASSERT_TRUE(sock::ListInterfaces(out, 32));
    for (const sock::InterfaceRecord& record : out)
    {
        if ((record.mFlags & sock::kInterfaceLoopback) != 0)
        {
            EXPECT_EQ(record.mBroadcast, 0xFFFFFFFFu) << "the loopback has no broadcast address";
        }
    }
}

// Recording mode: nothing leaves loopback and no resolver is asked; a
// datagram larger than the buffer is reported, not cut silently.
TEST(SockDatagram, RecordingModeKeepsEverythingOnTheMachine)
{
    // Recording is switched for the sockets as a whole, not for one handle, and lasts until
    // StopRecording at the end.
    sock::StartRecording();
    sock::RecordName("master.test", 0x0A000001u);
    uint32_t ip = 0;
    EXPECT_TRUE(sock::LookUpFirst("master.test", &ip));
    EXPECT_EQ(ip, 0x0A000001u);
    EXPECT_FALSE(sock::LookUpFirst("localhost", &ip)) << "only recorded names answer";
    // The lookup that failed is logged as well, in the order of the calls.
    EXPECT_EQ(sock::TakeRecordedLookUps(), (std::vector<std::string>{"master.test", "localhost"}));
    std::string name;
    EXPECT_FALSE(sock::ReverseLookUp(sock::kLoopback, &name));

    const sock::Handle sender = sock::OpenUdp();
    const sock::Handle receiver = sock::OpenUdp();
    sock::Address at{sock::kLoopback, 0};
    ASSERT_TRUE(sock::Bind(receiver, at));
    // The bind asked for port 0, so `at` is overwritten with the port really given; the loopback
    // send below needs it.
    ASSERT_TRUE(sock::GetLocalAddress(receiver, &at));
    ASSERT_TRUE(sock::SetBroadcast(sender, true));
    const char bytes[] = "hello";
    const sock::IoPiece piece{bytes, 5};
    // A datagram that is held back still reports its full 5 bytes, so the sender cannot tell it
    // from one that went out.
    EXPECT_EQ(sock::SendTo(sender, sock::Address{sock::kLimitedBroadcast, 9}, &piece, 1), 5);
    EXPECT_EQ(sock::SendTo(sender, sock::Address{0x0A000001u, 9}, &piece, 1), 5);
    EXPECT_EQ(sock::SendTo(sender, at, &piece, 1), 5) << "loopback goes out";
    const std::vector<sock::RecordedDatagram> recorded = sock::TakeRecordedDatagrams();
    // Two of the three sends are recorded; the one to loopback was really sent and is not in the
    // list.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].mTo.mIp, sock::kLimitedBroadcast);
    EXPECT_EQ(recorded[1].mBytes, "hello");

    char head[2];
    ASSERT_EQ(sock::PollReadable(receiver, 5000), sock::PollState::kReady);
    // The peek copies 2 of the 5 bytes and leaves the datagram queued. The receive after it, with
    // the same 2-byte buffer, reports kTooLong and uses the datagram up.
    EXPECT_EQ(sock::Peek(receiver, head, 2), 2) << "a peek copies the start";
    const sock::IoPiece small{head, 2};
    EXPECT_EQ(sock::ReceiveFrom(receiver, &small, 1, nullptr), sock::kTooLong);
    EXPECT_EQ(sock::ReceiveFrom(receiver, &small, 1, nullptr), sock::kWouldBlock) << "it is gone";

    // a connect outside loopback is held back: it never completes
    const sock::Handle tcp = sock::OpenTcp();
    EXPECT_EQ(sock::StartConnect(tcp, sock::Address{0x0A000001u, 80}), sock::ConnectStart::kInProgress);
    EXPECT_EQ(sock::PollConnected(tcp), sock::PollState::kNothing);
    EXPECT_EQ(sock::WaitConnected(tcp, 60000, nullptr), sock::PollState::kNothing);
    // Only the start of the connect is recorded; polling it and waiting for it add nothing.
    EXPECT_EQ(sock::TakeRecordedConnects().size(), 1u);
    sock::Close(tcp);
    sock::Close(sender);
    sock::Close(receiver);
    sock::StopRecording();
}
