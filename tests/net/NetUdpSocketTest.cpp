// The discovery socket over loopback: the datagram bytes, queries and the
// replies they get (only when no larger than the query), replies to older
// queries, damaged datagrams dropped one per update while the next is still
// served, and the broadcast address, which only the sockets' recording
// mode ever sees.

#include "net/NetUdpSocket.h"
#include "net/NetTestSupport.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "support/HeldPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Lets unique_ptr hand a list back through ReleasePropertyList instead of calling delete on it.
struct Releaser
{
    void operator()(NetPropertyList* list) const { ReleasePropertyList(list); }
};
using List = std::unique_ptr<NetPropertyList, Releaser>;

List Make(const std::string& text)
{
    List list(CreatePropertyList());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. Text that does not parse fails the test, but the list is still returned.
    EXPECT_TRUE(list->Parse(text)) << text;
    return list;
}

// Records what arrives; a request is answered with the lists of `answers`.
class Recorder : public NetUdpListener
{
public:
    void OnReply(const std::string& sender, NetPropertyList* list, float seconds) override
    {
        replies.push_back(sender + " " + list->ToText());
        lastSeconds = seconds;
    }
    void OnRequest(const std::string& sender, NetPropertyList* list,
                   std::vector<NetPropertyList*>& out) override
    {
        requests.push_back(sender + " " + list->ToText());
        for (const std::string& text : answers)
        {
            // Handed over as a raw pointer through out; nothing in this class releases it, so the
            // receiver of out has to.
            NetPropertyList* answer = CreatePropertyList();
            answer->Parse(text);
            out.push_back(answer);
        }
    }
    std::vector<std::string> requests;
    std::vector<std::string> replies;
    std::vector<std::string> answers;
    // Starts below zero so that a check for zero or more also shows that OnReply has set it.
    float lastSeconds = -1.0f;
};

// A plain UDP socket on 127.0.0.1 for hand-made datagrams.
class RawUdp
{
public:
    RawUdp()
    {
        mSocket = sock::OpenUdp();
        // Port 0 lets the system pick a free one; GetLocalAddress then overwrites the same
        // variable with the port actually bound, which peers need in order to reach this socket.
        sock::Address local{sock::kLoopback, 0};
        sock::Bind(mSocket, local);
        sock::GetLocalAddress(mSocket, &local);
        mPort = local.mPort;
    }
    ~RawUdp() { sock::Close(mSocket); }
    uint16_t Port() const { return mPort; }
    void SendTo(uint16_t port, const std::string& bytes) const
    {
        const sock::IoPiece piece{bytes.data(), bytes.size()};
        // On failure ASSERT_EQ leaves only this function, so the calling test is marked as failed
        // but carries on.
        ASSERT_EQ(sock::SendTo(mSocket, sock::Address{sock::kLoopback, port}, &piece, 1),
                  static_cast<long>(bytes.size()));
    }
    // One datagram within the deadline, else empty.
    std::string Receive() const
    {
        // Larger than the longest datagram the tests receive here, 2047 bytes of text plus 4 of
        // header, so none is cut.
        char buffer[4096];
        std::string out;
        nettest::PumpUntil([&] { return !out.empty(); },
                           [&]
                           {
                               const sock::IoPiece piece{buffer, sizeof buffer};
                               const long n = sock::ReceiveFrom(mSocket, &piece, 1, nullptr);
                               // Anything else counts as nothing received yet, and the pump tries
                               // again. An empty result from Receive therefore means that no
                               // datagram with content came in time.
                               if (n > 0)
                                   out.assign(buffer, static_cast<size_t>(n));
                           });
        return out;
    }

private:
    sock::Handle mSocket = sock::kInvalid;
    uint16_t mPort = 0;
};

// Takes int values because braces of char would reject a constant such as 0x80 as narrowing where
// char is signed.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// mHost answers queries and mSearcher sends them, each with its own recorder. The recorders are
// members, so they are still alive when TearDown releases the sockets that call them.
class NetUdpSocketTest : public ::testing::Test
{
protected:
    void SetUp() override { sock::SetListenAddress(sock::kLoopback); }
    void TearDown() override
    {
        // Also runs after a failed ASSERT. A test that opened just one socket, or none, passes
        // null here.
        ReleaseUdpSocket(mHost);
        ReleaseUdpSocket(mSearcher);
    }
    NetUdpSocket* OpenOn(uint16_t port, Recorder* listener, bool acceptAny)
    {
        NetUdpSocket* socket = CreateUdpSocket();
        // A socket that failed to open is still returned, and the caller has to release it all the
        // same.
        EXPECT_TRUE(socket->Open(port, listener, acceptAny));
        return socket;
    }
    // A socket on a port of its own, held for it until it has it.
    NetUdpSocket* OpenOwn(Recorder* listener, bool acceptAny)
    {
        // Lives until the return, so the hold ends only after Open has run. Letting go earlier
        // would leave a gap in which another program could take the port.
        vxtest::HeldPort port(true);
        return OpenOn(port.Port(), listener, acceptAny);
    }
    // A query text of the given length: one key padded out.
    static std::string Padded(size_t length) { return "q=" + std::string(length - 2, 'x'); }

    Recorder mHostLog;
    Recorder mSearchLog;
    NetUdpSocket* mHost = nullptr;
    NetUdpSocket* mSearcher = nullptr;
};

TEST_F(NetUdpSocketTest, DatagramBytes)
{
    // The id comes first, then a 16 bit word with the reply flag in its top bit and the text
    // length below, both big endian. A reply of four bytes gives 0x8000 | 4, sent as 80 04.
    EXPECT_EQ(NetUdpSocket::BuildDatagram(0x1234, false, "a=1"),
              Bytes({0x12, 0x34, 0x00, 0x03, 0x61, 0x3D, 0x31}));
    EXPECT_EQ(NetUdpSocket::BuildDatagram(0x1234, true, "b=22"),
              Bytes({0x12, 0x34, 0x80, 0x04, 0x62, 0x3D, 0x32, 0x32}));

    // what goes on the wire is the same
    RawUdp peer;
    mSearcher = OpenOwn(&mSearchLog, false);
    List query = Make("a=1");
    ASSERT_TRUE(mSearcher->SendQuery(peer.Port(), query.get(), "127.0.0.1", false));
    // The id is read after SendQuery, because a query that does not keep the previous id gets its
    // own there.
    EXPECT_EQ(peer.Receive(), NetUdpSocket::BuildDatagram(mSearcher->GetQueryId(), false, "a=1"));
}

TEST_F(NetUdpSocketTest, PaddedQueryIsAnsweredWithItsIdUnpaddedNot)
{
    mHost = OpenOwn(&mHostLog, false);
    const uint16_t hostPort = mHost->GetLocalPort();
    mSearcher = OpenOwn(&mSearchLog, false);
    mHostLog.answers = {"game=VX4100;numpl=2;server_name=Test Server"};
    // The answer is 43 bytes long, so the first query is "q=" with 41 fillers, and the second, at
    // 42 bytes, falls just short of the limit.
    const size_t answerLength = mHostLog.answers[0].size();

    // a query as long as the answer gets it, with its id
    List padded = Make(Padded(answerLength));
    ASSERT_TRUE(mSearcher->SendQuery(hostPort, padded.get(), "127.0.0.1", false));
    ASSERT_TRUE(nettest::PumpUntil([&] { return !mSearchLog.replies.empty(); },
                                   [&]
                                   {
                                       // Both ends advance in one step: the host has to read the
                                       // query before there is a reply for the searcher to read.
                                       EXPECT_TRUE(mHost->Update());
                                       EXPECT_TRUE(mSearcher->Update());
                                   }));
    ASSERT_EQ(mHostLog.requests.size(), 1u);
    EXPECT_EQ(mHostLog.requests[0], "127.0.0.1 " + padded->ToText());
    EXPECT_EQ(mSearchLog.replies[0], "127.0.0.1 " + mHostLog.answers[0]);
    EXPECT_GE(mSearchLog.lastSeconds, 0.0f);

    // one byte shorter: the host hears it but sends nothing back
    mSearchLog.replies.clear();
    List shorter = Make(Padded(answerLength - 1));
    ASSERT_TRUE(mSearcher->SendQuery(hostPort, shorter.get(), "127.0.0.1", false));
    // Waiting for the second request proves that the shorter query arrived, so the silence checked
    // next is the host's decision and not a lost datagram.
    ASSERT_TRUE(nettest::PumpUntil([&] { return mHostLog.requests.size() == 2; }, [&] { mHost->Update(); }));
    nettest::PumpFor(20, [&] { mSearcher->Update(); });
    EXPECT_TRUE(mSearchLog.replies.empty());
}

TEST_F(NetUdpSocketTest, RepliesAreSentLastAppendedFirst)
{
    mHost = OpenOwn(&mHostLog, false);
    const uint16_t hostPort = mHost->GetLocalPort();
    mHostLog.answers = {"n=1", "n=2", "n=3"};
    RawUdp searcher;
    // The query text has 11 bytes and each answer 3, so the size rule holds none of them back and
    // only the order is tested.
    searcher.SendTo(hostPort, NetUdpSocket::BuildDatagram(0x0102, false, "game=VX4100"));
    ASSERT_TRUE(nettest::PumpUntil([&] { return !mHostLog.requests.empty(); }, [&] { mHost->Update(); }));
    EXPECT_EQ(searcher.Receive(), NetUdpSocket::BuildDatagram(0x0102, true, "n=3"));
    EXPECT_EQ(searcher.Receive(), NetUdpSocket::BuildDatagram(0x0102, true, "n=2"));
    EXPECT_EQ(searcher.Receive(), NetUdpSocket::BuildDatagram(0x0102, true, "n=1"));
}

TEST_F(NetUdpSocketTest, RepliesToAnotherQueryAreIgnoredUnlessAnyIsAccepted)
{
    for (bool acceptAny : {false, true})
    {
        // Each round needs its own socket, since acceptAny is given to Open, and an empty log to
        // compare.
        Recorder log;
        NetUdpSocket* searcher = OpenOwn(&log, acceptAny);
        RawUdp peer;
        List query = Make("a=1");
        ASSERT_TRUE(searcher->SendQuery(peer.Port(), query.get(), "127.0.0.1", false));
        ASSERT_FALSE(peer.Receive().empty());
        const uint16_t id = searcher->GetQueryId();
        // Flipping eight bits always gives a different id: 0x1234 becomes 0x1D3B.
        const uint16_t older = static_cast<uint16_t>(id ^ 0x0F0F);

        // The older reply goes first, so once the newer one is in the log, the older has already
        // been read and either reported or ignored.
        peer.SendTo(searcher->GetLocalPort(), NetUdpSocket::BuildDatagram(older, true, "old=1"));
        peer.SendTo(searcher->GetLocalPort(), NetUdpSocket::BuildDatagram(id, true, "new=1"));
        // The result is not checked here, because a missing reply shows in the comparison below.
        // The further updates catch one reply too many.
        nettest::PumpUntil([&] { return log.replies.size() == (acceptAny ? 2u : 1u); },
                           [&] { searcher->Update(); });
        nettest::PumpFor(5, [&] { searcher->Update(); });
        std::vector<std::string> expected;
        if (acceptAny)
            expected.push_back("127.0.0.1 old=1");
        expected.push_back("127.0.0.1 new=1");
        EXPECT_EQ(log.replies, expected) << acceptAny;
        // Released by hand because TearDown does not know this socket, and before log, its
        // listener, goes out of scope.
        ReleaseUdpSocket(searcher);
    }
}

TEST_F(NetUdpSocketTest, DamagedDatagramsAreDroppedAndTheNextIsServed)
{
    mHost = OpenOwn(&mHostLog, false);
    const uint16_t hostPort = mHost->GetLocalPort();
    RawUdp peer;
    // The two long entries carry exactly as many bytes as they announce, so size alone is the
    // reason to drop them.
    const std::string damaged[] = {
        Bytes({0x00}),                                                  // shorter than a header
        Bytes({0x00, 0x01, 0x0B, 0xB8}) + std::string(3000, 'a'),       // announces 3000
        Bytes({0x00, 0x01, 0x08, 0x01}) + std::string(2049, 'a'),       // announces 2049
        Bytes({0x00, 0x01, 0x00, 0x0A}) + "a=1",                        // cut short
        Bytes({0x00, 0x01, 0x00, 0x03}) + "a=1;b=2",                    // longer than announced
        NetUdpSocket::BuildDatagram(1, false, "a=1;"),                  // does not parse
        NetUdpSocket::BuildDatagram(1, false, ""),                      // empty
        NetUdpSocket::BuildDatagram(1, false, std::string("\0a=1", 4)), // ends at its 0 byte
    };
    // All of them are queued before the first update, and the good query behind them, so the host
    // has to get through each damaged one to reach it.
    for (const std::string& bytes : damaged)
        peer.SendTo(hostPort, bytes);
    peer.SendTo(hostPort, NetUdpSocket::BuildDatagram(7, false, "game=VX4100"));

    // one datagram per update: the good one comes last
    int updates = 0;
    ASSERT_TRUE(nettest::PumpUntil([&] { return !mHostLog.requests.empty(); },
                                   [&]
                                   {
                                       EXPECT_TRUE(mHost->Update());
                                       ++updates;
                                   }));
    // Eight damaged datagrams and one good make at least 9 updates. There may be more, since an
    // update can also find nothing waiting.
    EXPECT_GE(updates, static_cast<int>(std::size(damaged)) + 1);
    EXPECT_EQ(mHostLog.requests, std::vector<std::string>{"127.0.0.1 game=VX4100"});
}

TEST_F(NetUdpSocketTest, OpenAndSendRefusals)
{
    NetUdpSocket* socket = CreateUdpSocket();
    // Supplies a usable port number, so that the first refusal below is due to the missing
    // listener and not to the port.
    vxtest::HeldPort own(true);
    EXPECT_FALSE(socket->Open(own.Port(), nullptr, false));
    // Port 0 is refused rather than left to the system, which is why OpenOwn has to find a port
    // first.
    EXPECT_FALSE(socket->Open(0, &mSearchLog, false));
    EXPECT_FALSE(socket->IsOpen());
    EXPECT_FALSE(socket->Update());
    List query = Make("a=1");
    EXPECT_FALSE(socket->SendQuery(1234, query.get(), "127.0.0.1", false)) << "closed";

    // a port held by a socket that allows no reuse cannot be bound: undone
    RawUdp holder;
    EXPECT_FALSE(socket->Open(holder.Port(), &mSearchLog, false));
    EXPECT_FALSE(socket->IsOpen());
    EXPECT_EQ(socket->GetSocket(), -1);

    // The same object opens after three refusals, so a failed Open must leave nothing behind that
    // blocks a later one.
    ASSERT_TRUE(socket->Open(own.Port(), &mSearchLog, false));
    own.Release();
    vxtest::HeldPort other(true);
    // A second Open answers true but changes nothing: the socket stays on its first port, as the
    // next check shows.
    EXPECT_TRUE(socket->Open(other.Port(), &mSearchLog, false)) << "already open";
    EXPECT_EQ(socket->GetLocalPort(), own.Port());

    RawUdp peer;
    struct Case
    {
        uint16_t port;
        std::string text; // "-": no list
        std::string address;
        bool sent;
    };
    const Case cases[] = {
        {peer.Port(), "a=1", "127.0.0.1", true},        {0, "a=1", "127.0.0.1", false},
        {peer.Port(), "-", "127.0.0.1", false},         {peer.Port(), "", "127.0.0.1", false},
        {peer.Port(), Padded(2047), "127.0.0.1", true}, {peer.Port(), Padded(2048), "127.0.0.1", false},
        {peer.Port(), "a=1", "localhost", false},       {peer.Port(), "a=1", "127.0.0.256", false},
    };
    for (const Case& c : cases)
    {
        // An empty text leaves a list without entries, while "-" passes null; both are refused,
        // but they are separate cases.
        List list(CreatePropertyList());
        if (!c.text.empty() && c.text != "-")
        {
            ASSERT_TRUE(list->Parse(c.text));
        }
        EXPECT_EQ(socket->SendQuery(c.port, c.text == "-" ? nullptr : list.get(), c.address, false), c.sent)
            << c.text.size() << " " << c.address;
        if (c.sent)
        {
            // The 4 is the header. Receiving here also empties the peer, so the next case that
            // sends sees its own datagram.
            EXPECT_EQ(peer.Receive().size(), c.text.size() + 4);
        }
    }
    socket->Close();
    EXPECT_FALSE(socket->IsOpen());
    EXPECT_EQ(socket->GetQueryId(), 0);
    ReleaseUdpSocket(socket);
}

TEST_F(NetUdpSocketTest, KeptIdAndTheBroadcastAddressInRecordingMode)
{
    sock::StartRecording();
    mSearcher = OpenOwn(&mSearchLog, false);
    List query = Make("game=VX4100");
    // An empty address stands for broadcast, which the first record shows as 0xFFFFFFFF. This
    // query chooses the id that the next two keep by passing true.
    ASSERT_TRUE(mSearcher->SendQuery(12345, query.get(), "", false));
    const uint16_t id = mSearcher->GetQueryId();
    ASSERT_TRUE(mSearcher->SendQuery(12345, query.get(), "10.1.2.3", true));
    // loopback still goes out for real while recording
    RawUdp peer;
    ASSERT_TRUE(mSearcher->SendQuery(peer.Port(), query.get(), "127.0.0.1", true));
    EXPECT_EQ(peer.Receive(), NetUdpSocket::BuildDatagram(id, false, "game=VX4100"));

    const std::vector<sock::RecordedDatagram> sent = sock::TakeRecordedDatagrams();
    // Stopped before the checks on the records, so that a failed ASSERT there cannot leave
    // recording on for the next test.
    sock::StopRecording();
    // Three queries were sent, but the one to loopback went to the real peer and is not among the
    // records.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].mTo.mIp, 0xFFFFFFFFu);
    EXPECT_EQ(sent[0].mTo.mPort, 12345);
    EXPECT_EQ(sent[0].mBytes, NetUdpSocket::BuildDatagram(id, false, "game=VX4100"));
    EXPECT_EQ(sent[1].mTo.mIp, 0x0A010203u);
    EXPECT_EQ(sent[1].mBytes, sent[0].mBytes) << "the id was kept";
}

} // namespace
