// The TCP transport between its own servers and clients: the life cycle,
// the order of callbacks, the connection limit and the refusals.

#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace nettest;

namespace
{

// Holds one server and its clients with a log for each. The client at index i writes to
// clientLogs[i], because AddClient adds to both lists together.
struct Peers
{
    explicit Peers(bool probe = false, int maxConnections = 0)
    {
        server = CreateTcpServer();
        // The server starts on port 0, so the port the clients need has to be read back from it
        // afterwards.
        started = server->Start(0, &serverLog, probe, maxConnections);
        port = ListenPort(*server);
    }
    ~Peers()
    {
        // Each client loses its listener before its release, so tearing down adds nothing to its
        // log. The logs are members and outlive this body, so the server can still report to its
        // own while it is released.
        for (NetTcpClient* client : clients)
        {
            client->DetachListener();
            ReleaseTcpClient(client);
        }
        ReleaseTcpServer(server);
    }

    // A client that has connected (the server may not have accepted it).
    NetTcpClient* AddClient(bool probe = false)
    {
        // The client keeps a plain pointer to its log. Holding the log through a unique_ptr keeps
        // that address valid when the vector grows.
        clientLogs.push_back(std::make_unique<ClientLog>());
        NetTcpClient* client = CreateTcpClient();
        // Stored before Connect, so the destructor also releases a client whose connect fails.
        clients.push_back(client);
        ClientLog* log = clientLogs.back().get();
        // True means the attempt has begun. The outcome arrives later in the log, which is why the
        // wait below is needed.
        if (!client->Connect("127.0.0.1", port, log, probe, 0))
            return nullptr;
        if (!PumpUntil([log] { return log->Has("connected 1"); }, Stepper()))
            return nullptr;
        return client;
    }

    void Step()
    {
        server->Update(0.0f);
        for (NetTcpClient* client : clients)
            client->Update(0.0f);
    }
    std::function<void()> Stepper()
    {
        // The function captures this object by pointer and must not be used after it is gone.
        return [this] { Step(); };
    }

    ServerLog serverLog;
    NetTcpServer* server = nullptr;
    bool started = false;
    uint16_t port = 0;
    // Plain pointers owned here and released in the destructor; a test must not release them
    // itself.
    std::vector<NetTcpClient*> clients;
    std::vector<std::unique_ptr<ClientLog>> clientLogs;
};

} // namespace

TEST(NetTcpTransport, HostAndClientExchangeFramedMessagesInOrder)
{
    Peers p;
    ASSERT_TRUE(p.started);
    ASSERT_NE(p.port, 0);
    NetTcpClient* client = p.AddClient();
    ASSERT_NE(client, nullptr);
    // AddClient vouches only for the client's side, so the accept has to be awaited before open[0]
    // is used.
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 1; }, p.Stepper()));

    for (const char* text : {"one", "two", "three"})
        ASSERT_TRUE(client->Send(MakeMessage(text).get()));
    // Four lines: one accept and three messages. A message line gives the connection, the sequence
    // number and the bytes in hex, so "one" becomes "msg 0 0 6f6e65".
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.log.size() == 4; }, p.Stepper()));
    EXPECT_EQ(p.serverLog.log, (std::vector<std::string>{"accept 0", "msg 0 0 6f6e65", "msg 0 1 74776f",
                                                         "msg 0 2 7468726565"}));

    NetConnection* connection = p.serverLog.open[0];
    ASSERT_TRUE(connection->Send(MakeMessage("back").get()));
    ASSERT_TRUE(connection->Send(MakeMessage("again").get()));
    ClientLog& log = *p.clientLogs[0];
    // The client's lines name no connection. Sequence numbers count from 0 in each direction
    // separately, so "back" is 0 although the server has already received three messages.
    ASSERT_TRUE(PumpUntil([&] { return log.log.size() == 3; }, p.Stepper()));
    EXPECT_EQ(log.log, (std::vector<std::string>{"connected 1", "msg 0 6261636b", "msg 1 616761696e"}));

    // the two ends name each other
    NetAddressInfo fromClient;
    NetAddressInfo fromServer;
    ASSERT_TRUE(client->GetAddresses(&fromClient));
    ASSERT_TRUE(connection->GetAddresses(&fromServer));
    EXPECT_STREQ(fromClient.mRemoteAddress.GetText(), "127.0.0.1");
    EXPECT_EQ(fromClient.mRemotePort, p.port);
    EXPECT_EQ(fromServer.mLocalPort, p.port);
    // The client's local port is chosen by the system, so it can be checked only against what the
    // other end sees.
    EXPECT_EQ(fromServer.mRemotePort, fromClient.mLocalPort);
    EXPECT_STREQ(fromServer.mRemoteAddress.GetText(), "127.0.0.1");

    // A bandwidth of 0 was asked for, which stands for 524288, and without probing no measurement
    // changes it.
    EXPECT_EQ(client->GetBandwidth(), 524288u);
    EXPECT_EQ(connection->GetBandwidth(), 524288u);
    // Sending does not wait for the write, so the count may take a few steps to fall to 0.
    EXPECT_TRUE(PumpUntil(
        [&] { return connection->GetBytesInFlight() == 0 && client->GetBytesInFlight() == 0; }, p.Stepper()));
}

TEST(NetTcpTransport, ClientDisconnectDeliversMessagesThenReportsTheEnd)
{
    Peers p;
    NetTcpClient* client = p.AddClient();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 1; }, p.Stepper()));
    ASSERT_TRUE(client->Send(MakeMessage("last").get()));
    // the server sends to the client; the client disconnects and still gets
    // what arrived before its close
    ASSERT_TRUE(p.serverLog.open[0]->Send(MakeMessage("bye").get()));
    ClientLog& log = *p.clientLogs[0];
    // Only the server is updated here. The client gets no Update after "bye" is sent, so
    // Disconnect itself has to deliver it.
    PumpUntil([&] { return p.serverLog.log.size() == 2; }, [&] { p.server->Update(0.0f); });
    client->Disconnect();
    // The waiting message comes before "disconnected", and both are in the log by the time
    // Disconnect returns.
    EXPECT_EQ(log.log, (std::vector<std::string>{"connected 1", "msg 0 627965", "disconnected"}));
    EXPECT_EQ(client->GetState(), NetTcpClient::kIdle);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Disconnected() == 1; }, p.Stepper()));
    EXPECT_EQ(p.serverLog.log, (std::vector<std::string>{"accept 0", "msg 0 0 6c617374", "disconnect 0"}));
    // a second Disconnect, after the end, does nothing more
    client->Disconnect();
    EXPECT_EQ(std::count(log.log.begin(), log.log.end(), "disconnected"), 1);
}

TEST(NetTcpTransport, StopReportsEveryConnectionBeforeItReturns)
{
    // The server probes, but only the second client does, so Stop is tried on both kinds of
    // connection.
    Peers p(true);
    ASSERT_NE(p.AddClient(), nullptr);
    ASSERT_NE(p.AddClient(true), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 2; }, p.Stepper()));
    ASSERT_TRUE(p.clients[0]->Send(MakeMessage("m").get()));
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Has("msg 0 0 6d"); }, p.Stepper()));

    p.server->Stop();
    // No Update runs between Stop and this check, so both reports must come from within Stop.
    EXPECT_EQ(p.serverLog.Disconnected(), 2);
    // Only the 11 characters of "disconnect " are compared: which of the two connections ends last
    // is left open.
    EXPECT_EQ(p.serverLog.log.back().substr(0, 11), "disconnect ");
    // both clients learn of it
    ASSERT_TRUE(PumpUntil(
        [&] { return p.clientLogs[0]->Has("disconnected") && p.clientLogs[1]->Has("disconnected"); },
        [&]
        {
            // The server is stopped, so just the clients are updated; they have to notice the
            // close by themselves.
            for (NetTcpClient* client : p.clients)
                client->Update(0.0f);
        }));
    // a stopped server starts again
    ASSERT_TRUE(p.server->Start(0, &p.serverLog, false, 0));
    EXPECT_NE(ListenPort(*p.server), 0);
}

TEST(NetTcpTransport, ConnectionsBeyondTheMaximumWaitInTheBacklog)
{
    // At most three connections are allowed and four clients connect. All four see "connected 1",
    // because the system completes the handshake before the server accepts.
    Peers p(false, 3);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(p.AddClient(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 3; }, p.Stepper()));
    // Goes on stepping after the third accept, to give a wrong fourth one time to show.
    PumpFor(30, p.Stepper());
    EXPECT_EQ(p.serverLog.Accepted(), 3);

    // the first closes: the fourth is taken
    p.clients[0]->Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 4; }, p.Stepper()));
    // Connection numbers in the log are not reused: the fourth client becomes 3 although 0 has
    // ended.
    EXPECT_EQ(p.serverLog.log,
              (std::vector<std::string>{"accept 0", "accept 1", "accept 2", "disconnect 0", "accept 3"}));
    ASSERT_TRUE(p.clients[3]->Send(MakeMessage("4").get()));
    // A message sent on the late connection starts at sequence 0 like on the others.
    EXPECT_TRUE(PumpUntil([&] { return p.serverLog.Has("msg 3 0 34"); }, p.Stepper()));
}

TEST(NetTcpTransport, RefusalIsSentBeforeTheClose)
{
    Peers p;
    // Set before the client is added, because AddClient already steps the server and the accept
    // may happen there.
    p.serverLog.mode = ServerLog::AcceptMode::kRefuseWithMessage;
    ASSERT_NE(p.AddClient(), nullptr);
    ClientLog& log = *p.clientLogs[0];
    ASSERT_TRUE(
        PumpUntil([&] { return log.Has("disconnected") && p.serverLog.Disconnected() == 1; }, p.Stepper()));
    // 66756c6c is "full": the refusal text reaches the client ahead of the close. The client
    // counts as connected first, and the server logs both an accept and a disconnect for it.
    EXPECT_EQ(log.log, (std::vector<std::string>{"connected 1", "msg 0 66756c6c", "disconnected"}));
    EXPECT_EQ(p.serverLog.log, (std::vector<std::string>{"accept 0", "disconnect 0"}));
}

TEST(NetTcpTransport, CallsThatCannotWorkAreRefused)
{
    // Built by hand instead of with Peers, because the first calls need a server that has not
    // started and a client that has not connected.
    ServerLog serverLog;
    ClientLog clientLog;
    NetTcpServer* server = CreateTcpServer();
    NetTcpClient* client = CreateTcpClient();

    // A listener is required: a null one makes both Start and Connect fail.
    EXPECT_FALSE(server->Start(0, nullptr, false, 0));
    EXPECT_FALSE(server->Update(0.0f));
    EXPECT_FALSE(client->Connect("127.0.0.1", 1, nullptr, false, 0));
    // not a dotted address and no name to look up
    EXPECT_FALSE(client->Connect("", 1, &clientLog, false, 0));
    // A failed Connect leaves the client idle, and the same client connects successfully further
    // down.
    EXPECT_EQ(client->GetState(), NetTcpClient::kIdle);
    NetAddressInfo info;
    EXPECT_FALSE(client->GetAddresses(&info));
    EXPECT_FALSE(client->Send(MakeMessage("x").get()));
    EXPECT_FALSE(client->Update(0.0f));

    ASSERT_TRUE(server->Start(0, &serverLog, false, 0));
    // Starting a running server again answers true. The port is read after both calls, so it is
    // the one in use.
    EXPECT_TRUE(server->Start(0, &serverLog, false, 0));
    const uint16_t port = ListenPort(*server);
    ASSERT_TRUE(client->Connect("127.0.0.1", port, &clientLog, false, 0));
    // not idle any more
    EXPECT_FALSE(client->Connect("127.0.0.1", port, &clientLog, false, 0));
    // Both ends must be ready before the sends below, so that these are refused for their content
    // and not for a missing connection.
    ASSERT_TRUE(PumpUntil([&] { return clientLog.Has("connected 1") && serverLog.Accepted() == 1; },
                          [&]
                          {
                              server->Update(0.0f);
                              client->Update(0.0f);
                          }));

    // empty and null messages
    EXPECT_FALSE(client->Send(MakeMessage("").get()));
    EXPECT_FALSE(client->Send(nullptr));
    // On the wire a frame of zero bits is a probe and is never delivered, so an empty message
    // could not arrive as data. Both ends refuse it when sending.
    EXPECT_FALSE(serverLog.open[0]->Send(MakeMessage("").get()));
    EXPECT_EQ(serverLog.open[0]->GetServer(), server);

    client->DetachListener();
    ReleaseTcpClient(client);
    ReleaseTcpServer(server);
}

TEST(NetTcpTransport, DetachedClientDisconnectsSilently)
{
    Peers p;
    NetTcpClient* client = p.AddClient();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 1; }, p.Stepper()));
    ASSERT_TRUE(p.serverLog.open[0]->Send(MakeMessage("unheard").get()));
    // The client is not updated, so "unheard" is still undelivered when its listener is detached.
    PumpFor(5, [&] { p.server->Update(0.0f); });
    client->DetachListener();
    client->Disconnect();
    // Without a listener neither the waiting message nor the end is reported, in contrast to the
    // ordinary Disconnect, which delivers both.
    EXPECT_EQ(p.clientLogs[0]->log, (std::vector<std::string>{"connected 1"}));
    // Silence concerns the client's listener alone; the server still learns that the connection
    // ended.
    EXPECT_TRUE(PumpUntil([&] { return p.serverLog.Disconnected() == 1; }, p.Stepper()));
}

TEST(NetTcpTransport, RefusedConnectIsReportedAsFailure)
{
    // a port held by a socket that does not listen: nobody else can take it
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the structure leaves the port at 0, so bind picks a free one.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // Overwrites the structure with the bound address. The port in it is in network byte order,
    // hence the ntohs below.
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&at), &length), 0);
    const uint16_t port = ntohs(at.sin_port);
    ClientLog log;
    NetTcpClient* client = CreateTcpClient();
    // Even here Connect answers true: the refusal comes later, as "connected 0" from an Update.
    ASSERT_TRUE(client->Connect("127.0.0.1", port, &log, false, 0));
    ASSERT_TRUE(PumpUntil([&] { return !log.log.empty(); }, [&] { client->Update(0.0f); }));
    EXPECT_EQ(log.log, (std::vector<std::string>{"connected 0"}));
    EXPECT_EQ(client->GetState(), NetTcpClient::kIdle);
    // the client can try again
    ServerLog serverLog;
    NetTcpServer* server = CreateTcpServer();
    ASSERT_TRUE(server->Start(0, &serverLog, false, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", ListenPort(*server), &log, false, 0));
    // The log already holds "connected 0" from the first attempt, so the new line is searched for
    // instead of comparing the whole log.
    EXPECT_TRUE(PumpUntil([&] { return log.Has("connected 1"); },
                          [&]
                          {
                              server->Update(0.0f);
                              client->Update(0.0f);
                          }));
    // The log is a local of this test, so the client is detached from it before being released.
    client->DetachListener();
    ReleaseTcpClient(client);
    ReleaseTcpServer(server);
    ::close(holder);
}

TEST(NetTcpTransport, ConnectsByHostName)
{
    Peers p;
    ClientLog log;
    NetTcpClient* client = CreateTcpClient();
    // "localhost" is no dotted address, so the name has to be looked up first.
    ASSERT_TRUE(client->Connect("localhost", p.port, &log, false, 0));
    // This client is not in p.clients and the Peers stepper would not update it, so the step
    // updates both ends by hand.
    EXPECT_TRUE(PumpUntil([&] { return log.Has("connected 1") && p.serverLog.Accepted() == 1; },
                          [&]
                          {
                              p.server->Update(0.0f);
                              client->Update(0.0f);
                          }));
    client->DetachListener();
    ReleaseTcpClient(client);
}

TEST(NetTcpTransport, AcceptsWithinOneClockTickKeepDistinctGrowingIds)
{
    // The clock stands still, so all three accepts see the same time and ids taken from the time
    // alone would be equal. It is declared before Peers and so outlives the server.
    FakeClock frozen(1000);
    Peers p;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(p.AddClient(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 3; }, p.Stepper()));
    ASSERT_EQ(p.serverLog.ids.size(), 3u);
    // The comparison is strict, so equal ids fail as well as falling ones.
    EXPECT_LT(p.serverLog.ids[0], p.serverLog.ids[1]);
    EXPECT_LT(p.serverLog.ids[1], p.serverLog.ids[2]);
    // every connection is kept and served
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(p.clients[i]->Send(MakeMessage("c").get()));
    // The order between messages of different connections is not fixed, so each line is looked for
    // by itself.
    EXPECT_TRUE(PumpUntil(
        [&] {
            return p.serverLog.Has("msg 0 0 63") && p.serverLog.Has("msg 1 0 63") &&
                   p.serverLog.Has("msg 2 0 63");
        },
        p.Stepper()));
}

TEST(NetTcpTransport, LargeMessagesTravelWholeWhileProbesFly)
{
    // Both ends probe, so probe frames can travel on the same connection as the large message.
    Peers p(true);
    NetTcpClient* client = p.AddClient(true);
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 1; }, p.Stepper()));
    std::string big(200000, '\0');
    // The pattern starts 5, 18, 31 and repeats only every 256 bytes, so lost or swapped pieces
    // change the content, where equal bytes would hide them.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 13 + 5);
    ASSERT_TRUE(client->Send(MakeMessage(big).get()));
    ASSERT_TRUE(client->Send(MakeMessage("after").get()));
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.log.size() == 3; }, p.Stepper()));
    ASSERT_NE(p.serverLog.lastMessage[0], nullptr);
    // "after" has sequence 1, directly after the large message: probes use up no message numbers
    // and leave no line in the log.
    EXPECT_EQ(p.serverLog.log[2], "msg 0 1 6166746572");
    // Compared inside EXPECT_TRUE so that a failure does not print the 400000 hex digits.
    EXPECT_TRUE(p.serverLog.log[1] == "msg 0 0 " + Hex(big));
}

TEST(NetTcpTransport, StoppedServerListensOnItsPortAgainButNeverTwice)
{
    Peers p;
    ASSERT_NE(p.AddClient(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return p.serverLog.Accepted() == 1; }, p.Stepper()));
    // Kept so that the restart can ask for this very port instead of 0.
    const uint16_t port = p.port;

    // a second listener on a port in use fails, and undoes itself
    ServerLog otherLog;
    NetTcpServer* other = CreateTcpServer();
    EXPECT_FALSE(other->Start(port, &otherLog, false, 0));
    // A failed Start leaves no open socket behind.
    EXPECT_EQ(other->GetSocket(), sock::kInvalid);

    // the server closes first, so its side of the connection lingers
    p.server->Stop();
    // With TCP a lingering side can keep a port from being bound again for a while. Start has to
    // succeed in spite of that, yet still fail while another listener is active, as above.
    ASSERT_TRUE(p.server->Start(port, &p.serverLog, false, 0));
    EXPECT_EQ(ListenPort(*p.server), port);
    ReleaseTcpServer(other);
}
