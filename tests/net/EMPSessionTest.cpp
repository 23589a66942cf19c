// The multiplayer sessions over the TCP transport on 127.0.0.1: who gets a
// slot, the refusals and their reason, the streams both ways with and
// without compression, the send budget, and sessions that end from inside
// their own callbacks.

#include "ge_baselib/EMemoryArchive.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "net/MPSessionOwner.h"
#include "net/NetTestSupport.h"
#include "platform/kit/KitMemory.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace nettest;

namespace
{

// The first text of a stream (a reason or a test message), or "?" .
std::string TextOf(EMemoryArchive* stream)
{
    // ReadText allocates the text on the kit heap, so it is copied into a std::string and freed
    // here.
    char* text = nullptr;
    if (stream->ReadText(&text) < 0 || text == nullptr)
        return "?";
    std::string out(text);
    kit::HeapFree(text);
    return out;
}

// Records every call; the players it counts are the host and the clients
// it was told about.
class RecordingOwner : public IMPSessionOwner
{
public:
    int32_t GetSessionGameType() const override { return gameType; }
    // The host counts as a player: a limit of 1 is full without any client, and a limit of 2
    // leaves one slot.
    int32_t CountSessionPlayers() const override { return 1 + clients; }
    int32_t GetSessionMaxPlayers() const override { return maxPlayers; }
    void WriteDisconnectionReason(const char* reason, EMemoryArchive* stream) override
    {
        stream->WriteText(reason);
    }
    int32_t GetBandwidthAdaptionMethod() const override { return method; }
    bool IsNetCompressionOn() const override { return compression; }
    void OnClientConnected(int32_t slot) override
    {
        ++clients;
        log.push_back("joined " + std::to_string(slot));
    }
    void OnClientDisconnected(int32_t slot) override
    {
        --clients;
        log.push_back("left " + std::to_string(slot));
    }
    // The first stream of a connection: its text is the hello.
    void WriteJoinChallenge(const JoinChallenge& challenge, EMemoryArchive*) override
    {
        // The challenge is recorded and nothing is written to the stream; tests compare it with
        // the one OnJoinRequest receives.
        challenges.push_back(challenge);
    }
    MPJoinAnswer OnJoinRequest(const char* address, const JoinChallenge& challenge, EMemoryArchive* stream,
                               const char** reason) override
    {
        joinFrom = address;
        // Recorded before the decision, so the size of answered counts refused requests too and
        // shows whether the host was asked at all.
        answered.push_back(challenge);
        // Reading the hello moves the stream past it; whatever follows is left for the player's
        // first message.
        const std::string hello = TextOf(stream);
        if (refuseJoin != nullptr)
        {
            *reason = refuseJoin;
            return refusePassword ? MPJoinAnswer::kRefusePassword : MPJoinAnswer::kRefuse;
        }
        // Any other text is refused with the caller's reason pointer left as it was.
        return hello == "hello" ? MPJoinAnswer::kSeat : MPJoinAnswer::kRefuse;
    }
    void OnMessageFromClient(int32_t slot, EMemoryArchive* stream) override
    {
        // The entry is logged before onMessage runs, because that callback may end the session.
        log.push_back("from " + std::to_string(slot) + " " + TextOf(stream));
        if (onMessage)
            onMessage();
    }
    void OnConnectedToServer(bool success) override
    {
        // The suffix " stored" appears when the client's own state already matches the reported
        // result during the callback, so "connected 0 stored" is a failure that IsConnected agrees
        // with. It needs the client pointer to be set before the result arrives.
        log.push_back(std::string("connected ") + (success ? "1" : "0") +
                      (client != nullptr && client->IsConnected() == success ? " stored" : ""));
    }
    void OnMessageFromServer(EMemoryArchive* stream) override
    {
        log.push_back("server " + TextOf(stream));
        if (onMessage)
            onMessage();
    }
    void OnServerConnectionLost() override { log.push_back("lost"); }

    // Compares whole entries at any position. An entry that was logged earlier also matches, so
    // waiting for a second "joined 0" needs another condition.
    bool Has(const std::string& line) const
    {
        for (const std::string& entry : log)
        {
            if (entry == line)
                return true;
        }
        return false;
    }

    // With 7 and room left, clients are seated; the refusal test sets 1 and 3 for a busy host.
    int32_t gameType = 7;
    int32_t maxPlayers = 4;
    int32_t method = 1;
    bool compression = true;
    int32_t clients = 0;
    const char* refuseJoin = nullptr;
    bool refusePassword = false;
    // what WriteJoinChallenge was given, and OnJoinRequest
    std::vector<JoinChallenge> challenges;
    std::vector<JoinChallenge> answered;
    std::string joinFrom;
    std::vector<std::string> log;
    // Not owned, and null for the host's owner. It serves the comparison in OnConnectedToServer.
    EMPClient* client = nullptr;
    std::function<void()> onMessage;
};

// Runs a host and its clients in one thread; nothing moves unless the sessions are updated.
// Sessions are raw pointers ended through Destroy, so a test that ends one itself has to null the
// pointer or clear the list, or Step and TearDown would use it again.
class EMPSessionTest : public ::testing::Test
{
protected:
    void SetUp() override { NetInstallBitStreamFactory(); }
    void TearDown() override
    {
        // The owners are members, or belong to members, and outlive this function, so callbacks
        // made during Destroy still reach living objects.
        for (auto& client : mClients)
        {
            if (client.session != nullptr)
                client.session->Destroy();
        }
        if (mServer != nullptr)
            mServer->Destroy();
    }

    // The owner sits on the heap because the session keeps its address, which must not change when
    // the vector of joiners grows.
    struct Joiner
    {
        std::unique_ptr<RecordingOwner> owner;
        EMPClient* session = nullptr;
    };

    void StartServer()
    {
        // Port 0 lets the system pick a free port, which GetPort then reports to the clients.
        mServer = new EMPServer(0, &mHost);
        ASSERT_TRUE(mServer->IsListening());
        ASSERT_NE(mServer->GetPort(), 0);
    }

    // A client that connects and says hello; its owner mirrors the host's
    // compression.
    RecordingOwner& Join(const char* hello = "hello")
    {
        Joiner joiner;
        joiner.owner = std::make_unique<RecordingOwner>();
        joiner.owner->compression = mHost.compression;
        joiner.session = new EMPClient("127.0.0.1", mServer->GetPort(), joiner.owner.get());
        // Set before the first Update of this client, so the connection callback can already
        // compare the stored state.
        joiner.owner->client = joiner.session;
        mClients.push_back(std::move(joiner));
        // Refers to the heap object, so it stays valid over later joins until mClients is cleared.
        RecordingOwner& owner = *mClients.back().owner;
        EXPECT_TRUE(PumpUntil([&] { return owner.Has("connected 1 stored"); }, Stepper()));
        // With a null hello the connection stays open without a slot, and the test decides when to
        // send its hello.
        if (hello != nullptr)
            SendText(mClients.back().session, hello);
        return owner;
    }

    // One round of the whole session: the server first, then the clients that still exist. Ended
    // sessions are recognised by their null pointer.
    void Step()
    {
        if (mServer != nullptr)
            mServer->Update();
        for (auto& client : mClients)
        {
            if (client.session != nullptr)
                client.session->Update();
        }
    }
    std::function<void()> Stepper()
    {
        // Captures the fixture and not the sessions, so sessions added or nulled during the wait
        // are seen in the next round.
        return [this] { Step(); };
    }
    bool Await(const std::function<bool()>& done) { return PumpUntil(done, Stepper()); }

    static void SendText(EMPClient* client, const char* text)
    {
        EMemoryArchive stream;
        stream.WriteText(text);
        // The stream dies when this function returns, so Send has to be finished with it by then.
        client->Send(&stream);
    }

    RecordingOwner mHost;
    EMPServer* mServer = nullptr;
    std::vector<Joiner> mClients;
};

TEST_F(EMPSessionTest, ARefusedConnectionHearsTheReasonBeforeTheCloseAndGetsNoSlot)
{
    struct Case
    {
        const char* what;
        int32_t gameType;
        int32_t maxPlayers;
        bool compression;
        const char* reason;
    };
    // The first two cases are refused for the game type although there is room. In the third the
    // host alone fills the limit, 1 + 0 clients against 1.
    const Case cases[] = {
        {"host loading", 1, 4, true, "ID_MULTIPLAYER_GAMEBUSY"},
        {"match running", 3, 4, false, "ID_MULTIPLAYER_GAMEBUSY"},
        {"lobby full", 7, 1, true, "ID_MULTIPLAYER_GAMEFULL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Assigning resets the recorder in place, so its address, which the server is given, stays
        // the same over the cases.
        mHost = RecordingOwner();
        mHost.gameType = c.gameType;
        mHost.maxPlayers = c.maxPlayers;
        mHost.compression = c.compression;
        StartServer();
        RecordingOwner& joiner = Join();
        ASSERT_TRUE(Await([&] { return joiner.Has("lost"); }));
        // Comparing the whole log proves the order: the reason arrives before the loss is
        // reported.
        EXPECT_EQ(joiner.log, (std::vector<std::string>{"connected 1 stored",
                                                        std::string("server ") + c.reason, "lost"}));
        EXPECT_FALSE(mClients.back().session->IsConnected());
        // the close report of the refused connection matches no slot
        PumpFor(20, Stepper());
        // The host is told of neither a join nor a leave for a connection that got no slot.
        EXPECT_TRUE(mHost.log.empty());
        EXPECT_EQ(mServer->GetClientCount(), 0);
        // The session goes before its owner, which dies when the list is cleared.
        mClients.back().session->Destroy();
        mClients.clear();
        mServer->Destroy();
        mServer = nullptr;
    }
}

// A connection from the loopback address given.
RawSocket ConnectFrom(const char* source, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system chooses the source port and several connections can share
    // one address.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
                    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0))
    {
        ::close(fd);
        return RawSocket();
    }
    return RawSocket(fd);
}

TEST_F(EMPSessionTest, ConnectionsWaitForTheirHelloWithinBoundsAndUntilTheDeadline)
{
    FakeClock clock(1000);
    // The host and one client fill the session, so a waiting connection that used up the slot
    // would keep the real client out.
    mHost.maxPlayers = 2;
    StartServer();
    const uint16_t port = mServer->GetPort();
    // bare connects and one in the middle of a frame hold no slot
    std::vector<RawSocket> waiting;
    for (int i = 0; i < EMPServer::kMaxWaitingPerAddress; ++i)
        waiting.push_back(ConnectFrom("127.0.0.2", port));
    // The frame announces 800 but brings 40 bytes, so the connection stays in the middle of it.
    ASSERT_TRUE(waiting.back().Write(FrameBytes(0, 800, std::string(40, 'x'))));
    ASSERT_TRUE(Await([&] { return mServer->GetWaitingCount() == EMPServer::kMaxWaitingPerAddress; }));
    EXPECT_TRUE(mHost.log.empty());
    // one more from that address is turned away; another address waits
    RawSocket more = ConnectFrom("127.0.0.2", port);
    RawSocket other = ConnectFrom("127.0.0.3", port);
    PumpFor(20, Stepper());
    EXPECT_TRUE(more.SeesEnd());
    EXPECT_EQ(mServer->GetWaitingCount(), EMPServer::kMaxWaitingPerAddress + 1);

    // a client that says hello takes the free slot at once
    Join();
    ASSERT_TRUE(Await([&] { return mHost.Has("joined 0"); }));
    EXPECT_EQ(mHost.joinFrom, "127.0.0.1");
    EXPECT_EQ(mServer->GetClientCount(), 1);

    // the deadline counts from the accept, half a frame or not
    clock.Advance(static_cast<uint64_t>(EMPServer::kHelloDeadlineSeconds * 1000.0) - 100);
    PumpFor(20, Stepper());
    EXPECT_EQ(mServer->GetWaitingCount(), EMPServer::kMaxWaitingPerAddress + 1);
    clock.Advance(200);
    ASSERT_TRUE(Await([&] { return mServer->GetWaitingCount() == 0; }));
    for (RawSocket& socket : waiting)
        EXPECT_TRUE(socket.SeesEnd());
    EXPECT_TRUE(other.SeesEnd());
    // The waiting connections end without the host hearing of them, and the deadline does not
    // touch the client that has its slot.
    EXPECT_EQ(mHost.log, std::vector<std::string>{"joined 0"});
    EXPECT_EQ(mServer->GetClientCount(), 1);
}

TEST_F(EMPSessionTest, AllWaitingConnectionsTogetherAreBounded)
{
    StartServer();
    const uint16_t port = mServer->GetPort();
    std::vector<RawSocket> waiting;
    for (const char* source : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        for (int i = 0; i < EMPServer::kMaxWaitingPerAddress; ++i)
            waiting.push_back(ConnectFrom(source, port));
    // Three addresses at their own limit add up exactly to the common limit. The fourth address
    // has no connection yet, so its refusal can come from the common limit alone. If either
    // constant changes, the list of addresses has to follow.
    ASSERT_EQ(EMPServer::kMaxWaiting, static_cast<int32_t>(waiting.size()));
    ASSERT_TRUE(Await([&] { return mServer->GetWaitingCount() == EMPServer::kMaxWaiting; }));
    RawSocket more = ConnectFrom("127.0.0.5", port);
    PumpFor(20, Stepper());
    EXPECT_TRUE(more.SeesEnd());
    EXPECT_EQ(mServer->GetWaitingCount(), EMPServer::kMaxWaiting);
}

TEST_F(EMPSessionTest, ARefusedHelloHearsTheReasonAndTheRestOfASeatedHelloIsThePlayers)
{
    StartServer();
    mHost.refuseJoin = "ID_MULTIPLAYER_WRONGPASSWORD";
    // This refusal comes from OnJoinRequest after the hello, but the client sees the same sequence
    // as one refused on connecting.
    RecordingOwner& refused = Join();
    ASSERT_TRUE(Await([&] { return refused.Has("lost"); }));
    EXPECT_EQ(refused.log, (std::vector<std::string>{"connected 1 stored",
                                                     "server ID_MULTIPLAYER_WRONGPASSWORD", "lost"}));
    EXPECT_TRUE(mHost.log.empty());

    // a hello and more in one stream: the player's stream goes on after it
    mHost.refuseJoin = nullptr;
    // Joins without a hello, because the hello has to travel in the same stream as the text after
    // it.
    Join(nullptr);
    EMemoryArchive stream;
    stream.WriteText("hello");
    stream.WriteText("and more");
    mClients.back().session->Send(&stream);
    ASSERT_TRUE(Await([&] { return mHost.Has("from 0 and more"); }));
    // The join is reported first, then the remainder of the hello's stream as an ordinary message
    // from slot 0.
    EXPECT_EQ(mHost.log, (std::vector<std::string>{"joined 0", "from 0 and more"}));
    ASSERT_TRUE(Await([&] { return mServer->GetWaitingCount() == 0; }));
}

TEST_F(EMPSessionTest, EachConnectionHasAChallengeOfItsOwnAndAWrongPasswordMakesItsAddressWait)
{
    // The waits are passed by advancing this clock in milliseconds, while the server's constants
    // are in seconds; hence the factor 1000.
    FakeClock clock(1000);
    StartServer();
    mHost.refuseJoin = "ID_MULTIPLAYER_WRONGPASSWORD";
    mHost.refusePassword = true;
    // each refusal doubles the wait, up to the longest
    double expected = EMPServer::kFirstPasswordWaitSeconds;
    for (int refusal = 0; refusal < 7; ++refusal)
    {
        SCOPED_TRACE(refusal);
        RecordingOwner& guess = Join();
        ASSERT_TRUE(Await([&] { return guess.Has("lost"); }));
        EXPECT_TRUE(guess.Has("server ID_MULTIPLAYER_WRONGPASSWORD"));
        ASSERT_EQ(mHost.answered.size(), static_cast<size_t>(refusal + 1));
        // The join request is judged with the challenge that was written last, which is the one of
        // this connection.
        EXPECT_EQ(mHost.answered.back(), mHost.challenges.back());
        // at once, and just before the wait is over, the address is refused
        // before it could say anything
        for (const uint64_t wait : {uint64_t{0}, static_cast<uint64_t>(expected * 1000.0) - 50})
        {
            clock.Advance(wait);
            RecordingOwner& early = Join();
            ASSERT_TRUE(Await([&] { return early.Has("lost"); }));
            EXPECT_TRUE(early.Has("server ID_MULTIPLAYER_WRONGPASSWORD"));
            // The number of answered requests does not grow, so the early connection was refused
            // without asking the host.
            EXPECT_EQ(mHost.answered.size(), static_cast<size_t>(refusal + 1));
        }
        // From 50 ms before the end of the wait to 50 ms after it. The next round's request
        // reaches the host again, so the early attempts have not prolonged the wait.
        clock.Advance(100);
        expected = std::min(expected * 2.0, EMPServer::kLongestPasswordWaitSeconds);
    }
    // Confirms that seven refusals are enough to reach the longest wait; otherwise the cap would
    // go untested.
    EXPECT_EQ(expected, EMPServer::kLongestPasswordWaitSeconds);
    // every connection was sent its own challenge
    for (size_t i = 1; i < mHost.challenges.size(); ++i)
        EXPECT_NE(mHost.challenges[i], mHost.challenges[i - 1]);

    // a good hello from the address seats it and forgets its waits
    mHost.refuseJoin = nullptr;
    clock.Advance(static_cast<uint64_t>(EMPServer::kLongestPasswordWaitSeconds * 1000.0));
    Join();
    ASSERT_TRUE(Await([&] { return mHost.Has("joined 0"); }));
}

TEST_F(EMPSessionTest, WithTwoPlayersAtMostTheSecondClientIsRefused)
{
    mHost.maxPlayers = 2;
    StartServer();
    Join();
    ASSERT_TRUE(Await([&] { return mHost.Has("joined 0"); }));
    EXPECT_EQ(mServer->GetClientCount(), 1);
    // The seated client raises the count to 2 of 2, so the next one is told that the game is full.
    RecordingOwner& second = Join();
    ASSERT_TRUE(Await([&] { return second.Has("lost"); }));
    EXPECT_TRUE(second.Has("server ID_MULTIPLAYER_GAMEFULL"));
    EXPECT_EQ(mHost.log, std::vector<std::string>{"joined 0"});
    EXPECT_EQ(mServer->GetClientCount(), 1);
}

TEST_F(EMPSessionTest, TheLowestFreeSlotIsTakenAgainAndStreamsCarryTheirSlot)
{
    StartServer();
    for (int i = 0; i < 3; ++i)
    {
        Join();
        // Waiting for the seat before the next join makes mClients[i] the client in slot i.
        ASSERT_TRUE(Await([&] { return mHost.Has("joined " + std::to_string(i)); }));
    }
    EXPECT_EQ(mServer->GetClientCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        BLString address;
        int32_t port = 0;
        ASSERT_TRUE(mServer->GetClientAddress(i, &address, &port));
        EXPECT_STREQ(address.GetText(), "127.0.0.1");
        EXPECT_NE(port, 0);
    }
    SendText(mClients[2].session, "third");
    ASSERT_TRUE(Await([&] { return mHost.Has("from 2 third"); }));

    mClients[0].session->Destroy();
    // Nulled at once, so the following steps do not update the ended session.
    mClients[0].session = nullptr;
    ASSERT_TRUE(Await([&] { return mHost.Has("left 0"); }));
    EXPECT_EQ(mServer->GetClientCount(), 2);
    // A free slot answers false, here with null targets.
    EXPECT_FALSE(mServer->GetClientAddress(0, nullptr, nullptr));

    Join();
    // Entry six is the new join, after three joins, one message and one leave. Has("joined 0")
    // would already match the first join.
    ASSERT_TRUE(Await([&] { return mHost.log.size() == 6; }));
    EXPECT_EQ(mHost.log.back(), "joined 0");
    SendText(mClients.back().session, "again");
    ASSERT_TRUE(Await([&] { return mHost.Has("from 0 again"); }));
}

TEST_F(EMPSessionTest, OneStreamSentToThreeClientsIsCompressedOnceAndArrivesWhole)
{
    for (const bool compression : {true, false})
    {
        SCOPED_TRACE(compression);
        mHost = RecordingOwner();
        mHost.compression = compression;
        StartServer();
        // each hello is seated before the next client connects, so that
        // mClients[i] sits in slot i
        for (int i = 0; i < 3; ++i)
        {
            Join();
            ASSERT_TRUE(Await([&] { return mHost.Has("joined " + std::to_string(i)); }));
        }

        EMemoryArchive stream;
        const std::string text(300, 'a');
        stream.WriteText(text.c_str());
        const int32_t plainBits = stream.GetSize();
        // The first send compresses the caller's stream in place, so its size shrinks here; the
        // two later sends find it done and leave the size alone.
        mServer->SendToClient(0, &stream);
        const int32_t sentBits = stream.GetSize();
        EXPECT_EQ(stream.IsCompressionDone(), compression);
        // Compares two truths: 300 equal letters must become smaller with compression on and must
        // not without it.
        EXPECT_EQ(sentBits < plainBits, compression);
        mServer->SendToClient(1, &stream);
        mServer->SendToClient(2, &stream);
        EXPECT_EQ(stream.GetSize(), sentBits);
        for (auto& client : mClients)
        {
            RecordingOwner& owner = *client.owner;
            // The two entries are the connection and the message.
            ASSERT_TRUE(Await([&] { return owner.log.size() == 2; }));
            EXPECT_EQ(owner.log.back(), "server " + text);
        }
        // a free slot gets nothing and nothing fails
        mServer->DisconnectClient(1);
        ASSERT_TRUE(Await([&] { return mHost.Has("left 1"); }));
        // The slot was freed a moment ago, so both this send and the second disconnect must pass
        // without effect.
        mServer->SendToClient(1, &stream);
        mServer->DisconnectClient(1);
        ASSERT_TRUE(Await([&] { return mClients[1].owner->Has("lost"); }));

        for (auto& client : mClients)
            client.session->Destroy();
        mClients.clear();
        mServer->Destroy();
        mServer = nullptr;
    }
}

// A slot is given when the hello is answered, so the order of the hellos,
// not of the connects, decides who sits where; DisconnectClient ends the
// connection in that slot and no other.
TEST_F(EMPSessionTest, SeatsFollowTheHellosOrderAndADisconnectReachesThatSlotsClient)
{
    StartServer();
    // Connects first but stays silent, so the second client takes slot 0 and this one gets slot 1
    // later.
    RecordingOwner& first = Join(nullptr);
    RecordingOwner& second = Join();
    ASSERT_TRUE(Await([&] { return mHost.Has("joined 0"); }));
    SendText(mClients[0].session, "hello");
    ASSERT_TRUE(Await([&] { return mHost.Has("joined 1"); }));
    SendText(mClients[0].session, "from the first");
    SendText(mClients[1].session, "from the second");
    // Two joins and two messages. The messages come over separate connections and may arrive in
    // either order, so they are looked up and not compared in sequence.
    ASSERT_TRUE(Await([&] { return mHost.log.size() == 4; }));
    EXPECT_TRUE(mHost.Has("from 1 from the first"));
    EXPECT_TRUE(mHost.Has("from 0 from the second"));

    mServer->DisconnectClient(0);
    ASSERT_TRUE(Await([&] { return second.Has("lost") && mHost.Has("left 0"); }));
    // Gives a close sent to the wrong client time to show before its absence is checked.
    PumpFor(20, Stepper());
    EXPECT_FALSE(first.Has("lost"));
    EXPECT_TRUE(mClients[0].session->IsConnected());
    EXPECT_EQ(mServer->GetClientCount(), 1);
    SendText(mClients[0].session, "still here");
    ASSERT_TRUE(Await([&] { return mHost.Has("from 1 still here"); }));

    mServer->DisconnectClient(1);
    ASSERT_TRUE(Await([&] { return first.Has("lost") && mHost.Has("left 1"); }));
    EXPECT_EQ(mServer->GetClientCount(), 0);
}

TEST_F(EMPSessionTest, TheSendBudgetFollowsTheAdaptionMethod)
{
    struct Case
    {
        int32_t method;
        std::vector<EMPServer::LinkLoad> links;
        int32_t budget;
    };
    // Method 1 starts at 8000 and subtracts the second number of the links: 8000 - 4000 - 5000 =
    // -1000, so the budget may go negative. Method 0 takes the smallest first number, 3000 of
    // 9000, 3000 and 5000, or 0 without links. Other methods, negative ones included, give a fixed
    // 1000000.
    const std::vector<Case> cases = {
        {1, {}, 8000},
        {1, {{524288, 4000}, {524288, 5000}}, -1000},
        {1, {{524288, 8000}}, 0},
        {0, {}, 0},
        {0, {{9000, 0}, {3000, 77}, {5000, 0}}, 3000},
        {5, {}, 1000000},
        {-1, {{1, 50000}}, 1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EMPServer::ComputeSendBudget(c.method, c.links), c.budget) << c.method;

    // and on live connections
    StartServer();
    // The method is changed while the server runs, and the next call of GetSendBudget follows it.
    mHost.method = 1;
    EXPECT_EQ(mServer->GetSendBudget(), 8000);
    mHost.method = 0;
    EXPECT_EQ(mServer->GetSendBudget(), 0);
    Join();
    ASSERT_TRUE(Await([&] { return mServer->GetClientCount() == 1; }));
    // A single link's bandwidth is also the smallest, so method 0 answers the default of a new
    // connection.
    EXPECT_EQ(mServer->GetSendBudget(), static_cast<int32_t>(kNetDefaultBandwidth));
    mHost.method = 5;
    EXPECT_EQ(mServer->GetSendBudget(), 1000000);
}

TEST_F(EMPSessionTest, DestroyingTheServerReportsEveryClientLeft)
{
    StartServer();
    // the shutdown reports in the order of the accepts: each client is
    // seated before the next connects, so that order is the slots' order
    for (int i = 0; i < 2; ++i)
    {
        Join();
        ASSERT_TRUE(Await([&] { return mHost.Has("joined " + std::to_string(i)); }));
    }
    mServer->Destroy();
    mServer = nullptr;
    // Checked without another update, so the leaves have been reported by the time Destroy
    // returns.
    EXPECT_EQ(mHost.log, (std::vector<std::string>{"joined 0", "joined 1", "left 0", "left 1"}));
    for (auto& client : mClients)
    {
        RecordingOwner& owner = *client.owner;
        // The clients notice the end through their own updates; with mServer null the stepper runs
        // them alone.
        EXPECT_TRUE(Await([&] { return owner.Has("lost"); }));
    }
}

TEST_F(EMPSessionTest, AConnectThatFailsIsReportedAndNothingElse)
{
    // a port nobody listens on: the listener is made and shut at once
    StartServer();
    const uint16_t port = mServer->GetPort();
    mServer->Destroy();
    mServer = nullptr;
    RecordingOwner owner;
    auto* client = new EMPClient("127.0.0.1", port, &owner);
    owner.client = client;
    // This client is not in mClients, so Step would not reach it and it is updated directly.
    EXPECT_TRUE(PumpUntil([&] { return !owner.log.empty(); }, [&] { client->Update(); }));
    // Further updates leave room for a second report or a "lost", neither of which may follow a
    // failed connect.
    PumpFor(10, [&] { client->Update(); });
    EXPECT_EQ(owner.log, std::vector<std::string>{"connected 0 stored"});
    BLString address;
    int32_t remotePort = 0;
    EXPECT_FALSE(client->GetServerAddress(&address, &remotePort));
    // Ended while its owner, a local of this test, still exists.
    client->Destroy();
}

TEST_F(EMPSessionTest, ASessionEndedFromItsOwnCallbackGoesAfterTheTransportsUpdate)
{
    StartServer();
    RecordingOwner& joiner = Join();
    ASSERT_TRUE(Await([&] { return mServer->GetClientCount() == 1; }));

    // the client ends while the first of two streams runs: the second
    // reaches nobody, and the session is gone once its update returned
    for (const char* text : {"one", "two"})
    {
        EMemoryArchive stream;
        stream.WriteText(text);
        mServer->SendToClient(0, &stream);
    }
    bool ended = false;
    // Runs inside the client's Update, so Destroy is called while the transport is still working
    // on this session.
    joiner.onMessage = [&]
    {
        mClients[0].session->Destroy();
        ended = true;
    };
    ASSERT_TRUE(PumpUntil([&] { return ended; }, [&] { mClients[0].session->Update(); }));
    // Nulled before the next Step, since the session must not be used after the Update in which it
    // ended.
    mClients[0].session = nullptr;
    // Neither "server two" nor "lost" appears: after its own Destroy the session reports nothing
    // more.
    EXPECT_EQ(joiner.log, (std::vector<std::string>{"connected 1 stored", "server one"}));
    ASSERT_TRUE(Await([&] { return mHost.Has("left 0"); }));

    // the server ends while a client's stream runs
    Join();
    // The new client takes slot 0 again, although it is the second entry in mClients.
    ASSERT_TRUE(Await([&] { return mServer->GetClientCount() == 1; }));
    SendText(mClients[1].session, "first");
    SendText(mClients[1].session, "second");
    bool serverEnded = false;
    mHost.onMessage = [&]
    {
        mServer->Destroy();
        serverEnded = true;
    };
    ASSERT_TRUE(PumpUntil([&] { return serverEnded; }, [&] { mServer->Update(); }));
    mServer = nullptr;
    // The second message is dropped, but unlike the client the server still reports its player as
    // left.
    EXPECT_EQ(mHost.log,
              (std::vector<std::string>{"joined 0", "left 0", "joined 0", "from 0 first", "left 0"}));
}

} // namespace
