// The controller's game information, its answers to discovery requests, the
// evaluation of answers into server-list rows with their pings, the padded
// queries, the master-server client over a loopback TCP server (advertised
// changes, reconnects, one error box) and the keep-alive. Times come from a
// stepped core clock; addresses outside loopback only ever reach the
// sockets' recording mode.

#include "game/controller/EGameServerQuery.h"
#include "game/controller/EMasterServerClient.h"
#include "game/controller/Game.h"
#include "game/controller/QueryHooks.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/ConsoleCapture.h"
#include "net/EMPServer.h"
#include "net/NetBitStream.h"
#include "net/NetConnection.h"
#include "net/NetTcpServer.h"
#include "net/NetUdpSocket.h"
#include "platform/sockets/SockDatagram.h"
#include "platform/sockets/SockSocket.h"
#include "render/CoreTime.h"
#include "support/HeldPort.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace QOR
{

// Gives the tests direct access to fields of Game, so a state can be set up without running the
// code that normally leads to it. A server stored this way is still the fixture's to destroy.
struct GameQueryTestAccess
{
    static void SetServer(Game& g, EMPServer* server) { g.mServer = server; }
    static void SetMapFileName(Game& g, const BLWString& name) { g.mMapFileName = name; }
    // Sets only the flag and makes no master-server client, which is the state the keep-alive test
    // needs.
    static void SetJoined(Game& g, bool joined) { g.mMasterServerJoined = joined; }
    static double LastKeepAlive(const Game& g) { return g.mLastKeepAliveTime; }
};

} // namespace QOR

namespace
{

using Access = QOR::GameQueryTestAccess;

// Time stands still until a test assigns mNow, so a deadline can be tested just before it and
// exactly on it, however long the real sockets take.
class QueryClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return mNow; }
    float GetFrameDelta() const override { return 0.0f; }
    double mNow = 1000.0;
};

// Runs step until done holds, at most 5000 times with a sleep of 1 ms, so a failing wait ends
// after some seconds. A condition that already holds runs no step. done is asked once more at the
// end, so it must have no side effects.
bool PumpQueries(const std::function<bool()>& done, const std::function<void()>& step)
{
    for (int i = 0; i < 5000 && !done(); ++i)
    {
        step();
        // The sleep gives the loopback sockets real time to deliver; the stepped clock does not
        // move here.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Property lists are given back through ReleasePropertyList, not delete. As a unique_ptr deleter
// it also runs when an ASSERT leaves a test early, and it is not called for a null list.
struct Releaser
{
    void operator()(NetPropertyList* list) const { ReleasePropertyList(list); }
};
using List = std::unique_ptr<NetPropertyList, Releaser>;

// A text that does not parse is recorded as a failure, but the list is returned all the same and
// the test goes on.
List Parsed(const std::string& text)
{
    List list(CreatePropertyList());
    EXPECT_TRUE(list->Parse(text)) << text;
    return list;
}

// A searcher's socket: records the replies it gets.
class Searcher : public NetUdpListener
{
public:
    void OnReply(const std::string& /*sender*/, NetPropertyList* list, float /*seconds*/) override
    {
        // Kept as text, so the record does not depend on how long the list lives after the
        // callback.
        replies.push_back(list->ToText());
    }
    // Adds no replies, so the searcher itself never answers a discovery request.
    void OnRequest(const std::string&, NetPropertyList*, std::vector<NetPropertyList*>&) override {}
    std::vector<std::string> replies;
};

// A master server on 127.0.0.1: every message it gets as text.
class MasterServer : public NetServerListener, public NetConnectionListener
{
public:
    // Start is given port 0; the port actually bound is read back from the socket through Port().
    MasterServer() { started = server.Start(0, this, false, 0); }
    // Stopped in the destructor's body, while the vectors still exist. server is the first member
    // and so the last destroyed; a disconnect reported that late would reach an open list that is
    // already gone.
    ~MasterServer() override { server.Stop(); }
    uint16_t Port() const
    {
        sock::Address at;
        return sock::GetLocalAddress(server.GetSocket(), &at) ? at.mPort : 0;
    }
    // Init makes this object the connection's listener, which brings its messages and its
    // disconnect here. accepted only grows while open shrinks again, so a reconnect shows as
    // accepted == 2.
    void OnAccept(NetConnection* connection) override
    {
        connection->Init(this, 0);
        open.push_back(connection);
        ++accepted;
    }
    void OnDisconnect(NetConnection* connection) override { std::erase(open, connection); }
    void OnMessage(NetBitStream* message, uint32_t /*sequence*/) override
    {
        // The length is in bits and is rounded up to whole bytes: 17 bits give (17 + 7) / 8 = 3
        // bytes.
        std::string text((message->GetBitLength() + 7) / 8, '\0');
        // Reading starts at the first bit, wherever the read position stood when the message
        // arrived.
        message->SeekRead(0);
        message->ReadBytes(text.data(), static_cast<int>(text.size()));
        messages.push_back(text);
    }
    void CloseAll()
    {
        // Walks over a copy, because a Close that reports its disconnect erases the connection
        // from open and would invalidate the loop's iterators.
        for (NetConnection* connection : std::vector<NetConnection*>(open))
            connection->Close();
    }

    NetTcpServer server;
    bool started = false;
    int accepted = 0;
    std::vector<NetConnection*> open;
    std::vector<std::string> messages;
};

// Gives each test a new Game on the stepped clock with hooks that record into the fixture, and
// puts the console variables back afterwards. Sockets listen on the loopback address only.
class GameMasterServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        // Set before the game is created, so core time read by the game is the test's from the
        // start.
        SetCoreTimeSource(&mClock);
        sock::SetListenAddress(sock::kLoopback);
        // TearDown restores these by index, so both lists must keep the same order.
        mSaved = {match_making_port.GetText(), master_server_port.GetText(), master_server_addr.GetText(),
                  k7_mod.GetText(), s_language.GetText()};
        // held while the test runs: the game's socket, bound to the
        // loopback address, gets what is sent there before the hold
        match_making_port.SetInt(mQueryPort.Port());
        master_server_addr.SetText("127.0.0.1");
        k7_mod.SetWideText(u"");
        mGame = QOR::Game::Create();
        ASSERT_NE(mGame, nullptr);
        QueryHooks& hooks = GetQueryHooks();
        // The hooks read the fixture's members at each call, so a test can open the lobby or raise
        // a message box by changing a bool halfway through.
        hooks.isLobbyOpen = [this] { return mLobbyOpen; };
        hooks.isMessageBoxShowing = [this] { return mBoxShowing; };
        hooks.showMessageBox = [this](const char* id) { mBoxes.push_back(id); };
        hooks.addServer = [this](const FoundServer& s) { mFound.push_back(s); };
    }
    void TearDown() override
    {
        if (mServer != nullptr)
        {
            // The game lets go of the server before it is destroyed; otherwise Game::Destroy would
            // run with a dangling pointer.
            Access::SetServer(*mGame, nullptr);
            mServer->Destroy();
        }
        QOR::Game::Destroy();
        // The hooks capture this fixture, so they are emptied before it goes, but only after the
        // game that calls them is destroyed.
        GetQueryHooks() = QueryHooks();
        sock::StopRecording();
        // mClock is a member of the fixture and dies with it, so it must not stay installed as the
        // time source.
        SetCoreTimeSource(nullptr);
        match_making_port.SetText(mSaved[0]);
        master_server_port.SetText(mSaved[1]);
        master_server_addr.SetText(mSaved[2]);
        k7_mod.SetText(mSaved[3]);
        s_language.SetText(mSaved[4]);
    }

    // A host in its lobby: slot 0 "Host", a server listening on loopback.
    void StartHost()
    {
        // The fixture keeps the server in mServer from the first moment, so TearDown destroys it
        // even when the assertion below fails. A failed ASSERT leaves only this helper, not the
        // test that called it.
        mServer = new EMPServer(0, mGame);
        ASSERT_TRUE(mServer->IsListening());
        Access::SetServer(*mGame, mServer);
        mGame->GetPlayerSlot(0)->SetConnected(true);
        mGame->GetPlayerSlot(0)->SetName(BLWString(u"Host"));
        // Type 7 is the lobby host; the discovery test shows that types 0, 1 and 3 do not answer.
        mGame->SetGameType(7);
    }
    void JoinClient(int32_t slot, const char16_t* name)
    {
        // No connection is made. The slot alone is enough to be counted in numpl and named in
        // players.
        mGame->GetPlayerSlot(slot)->SetConnected(true);
        mGame->GetPlayerSlot(slot)->SetName(BLWString(name));
    }
    std::string Info()
    {
        // Without a server BuildGameInfo returns null, which becomes the text "(none)".
        List info(mGame->BuildGameInfo());
        return info != nullptr ? info->ToText() : "(none)";
    }
    std::string Value(const std::string& key)
    {
        // Built anew for each call, so a value always reflects the settings of that moment.
        // "(absent)" survives when the key is missing, which tells a missing key from an empty
        // value.
        List info(mGame->BuildGameInfo());
        std::string value = "(absent)";
        if (info != nullptr)
            info->Get(key, value);
        return value;
    }

    QueryClock mClock;
    vxtest::HeldPort mQueryPort{true};
    vxtest::ConsoleCapture mConsole;
    QOR::Game* mGame = nullptr;
    EMPServer* mServer = nullptr;
    bool mLobbyOpen = true;
    bool mBoxShowing = false;
    std::vector<std::string> mBoxes;
    std::vector<FoundServer> mFound;
    // The console variables' texts from before the test, in the order SetUp lists them.
    std::vector<BLString> mSaved;
};

TEST_F(GameMasterServerTest, GameInformationOfTheRunningServer)
{
    EXPECT_EQ(Info(), "(none)") << "no server runs";
    StartHost();
    JoinClient(1, u"Bob");
    mGame->SetServerName(BLWString(u"My Server"));
    mGame->SetServerPassword(BLWString(u"secret"));
    mGame->SetMaxPlayers(3);
    Access::SetMapFileName(*mGame, BLWString(u"maps/mp_city.k7m"));
    k7_mod.SetWideText(u"MyMod");
    s_language.SetText("de");

    // The port is whatever the server got when it was opened on 0, so the expected text is taken
    // from the server itself.
    const std::string port = std::to_string(mServer->GetPort());
    EXPECT_EQ(Value("game_mode"), "1");
    EXPECT_EQ(Value("map"), "maps/mp_city.k7m");
    EXPECT_EQ(Value("maxpl"), "3");
    EXPECT_EQ(Value("mod"), "MyMod");
    EXPECT_EQ(Value("nation"), "de");
    EXPECT_EQ(Value("numpl"), "2");
    EXPECT_EQ(Value("password"), "1");
    // Slot 0's name stands between two marker sequences, while the client's name follows bare
    // after a comma and a space.
    EXPECT_EQ(Value("players"), "\xA7(10)\x1BHost\x1C\xA7(-1)\x1B, Bob");
    EXPECT_EQ(Value("server_name"), "My Server");
    EXPECT_EQ(Value("server_port"), port);
    // Without this hook the mode was 1; once it is installed its result is used instead.
    GetQueryHooks().lobbyGameMode = [] { return 4; };
    EXPECT_EQ(Value("game_mode"), "4") << "the lobby's choice";

    // empty values are left out; a name that would add keys of its own too;
    // wide characters are narrowed
    mGame->SetServerPassword(BLWString(u""));
    k7_mod.SetWideText(u"");
    // In list text ';' separates pairs and '=' ends a key, so this name would read back as a
    // server_name plus a forged server_addr. Both keys must be absent below.
    mGame->SetServerName(BLWString(u"x;server_addr=6.6.6.6"));
    // U+00EB fits in one byte and stays as \xEB; U+4E2D does not and becomes '?'.
    JoinClient(2, u"Zo\u00eb \u4e2d");
    const std::string info = Info();
    EXPECT_EQ(Value("password"), "0");
    EXPECT_EQ(Value("mod"), "(absent)");
    EXPECT_EQ(Value("server_name"), "(absent)");
    EXPECT_EQ(Value("server_addr"), "(absent)");
    EXPECT_EQ(Value("players"), "\xA7(10)\x1BHost\x1C\xA7(-1)\x1B, Bob, Zo\xEB ?");
    // Parsing the text and writing it again must give the same text, which shows that no value
    // changed the set of keys.
    List again(CreatePropertyList());
    ASSERT_TRUE(again->Parse(info));
    EXPECT_EQ(again->ToText(), info);
}

TEST_F(GameMasterServerTest, WhoAnswersDiscoveryRequests)
{
    StartHost();
    mGame->OpenGameServerQuery();
    EGameServerQuery* query = mGame->GetGameServerQuery();
    ASSERT_NE(query, nullptr);
    struct Case
    {
        int32_t gameType;
        bool lobbyOpen;
        bool hookInstalled;
        const char* request;
        bool answered;
    };
    // The first row is the plain success and the second shows that extra keys do no harm. The
    // others each break one condition: lobby closed, no hook installed, another game type, or a
    // request whose key or value is not exactly game=VX4100, down to letter case and a trailing
    // space.
    const Case cases[] = {
        {7, true, true, "game=VX4100", true},   {7, true, true, "game=VX4100;pad=xxxx", true},
        {7, false, true, "game=VX4100", false}, {7, true, false, "game=VX4100", false},
        {3, true, true, "game=VX4100", false},  {1, true, true, "game=VX4100", false},
        {0, true, true, "game=VX4100", false},  {7, true, true, "game=vx4100", false},
        {7, true, true, "game=VX4100 ", false}, {7, true, true, "mod=VX4100", false},
    };
    for (const Case& c : cases)
    {
        mGame->SetGameType(c.gameType);
        mLobbyOpen = c.lobbyOpen;
        // Set again in each round, because a row without a hook leaves an empty function behind.
        // An empty function must count as a closed lobby.
        GetQueryHooks().isLobbyOpen =
            c.hookInstalled ? std::function<bool()>([this] { return mLobbyOpen; }) : std::function<bool()>();
        List request = Parsed(c.request);
        std::vector<NetPropertyList*> replies;
        query->OnRequest("10.0.0.2", request.get(), replies);
        EXPECT_EQ(replies.size(), c.answered ? 1u : 0u) << c.gameType << " " << c.request;
        // The replies belong to the caller of OnRequest, so each one is released here after the
        // comparison.
        for (NetPropertyList* reply : replies)
        {
            EXPECT_EQ(reply->ToText(), Info());
            ReleasePropertyList(reply);
        }
    }
}

// Over loopback: our padded request gets the game information back with its
// id; a request smaller than the answer gets nothing.
TEST_F(GameMasterServerTest, AHostAnswersOnlyRequestsAsLargeAsItsAnswer)
{
    StartHost();
    mGame->OpenGameServerQuery();
    const uint16_t hostPort = static_cast<uint16_t>(match_making_port.GetInt());
    Searcher log;
    NetUdpSocket* searcher = CreateUdpSocket();
    // The searcher gets a port of its own, apart from the one the game's query socket uses; the
    // hold is given up only once the socket is open on it.
    vxtest::HeldPort searcherPort(true);
    ASSERT_TRUE(searcher->Open(searcherPort.Port(), &log, false));
    searcherPort.Release();

    List padded = Parsed(QOR::Game::kDiscoveryRequest);
    // 16 characters are already used: 11 for game=VX4100, one for the separator, three for the key
    // and one for '='. With 1008 times 'x' the text is exactly 1024 long, as asserted next.
    padded->Set(QOR::Game::kQueryPadKey, std::string(1024 - 16, 'x'));
    ASSERT_EQ(padded->ToText().size(), 1024u);
    ASSERT_TRUE(searcher->SendQuery(hostPort, padded.get(), "127.0.0.1", false));
    EXPECT_TRUE(PumpQueries([&] { return !log.replies.empty(); },
                            [&]
                            {
                                // The game is not joined to a master server, so this call sends no
                                // keep-alive; it serves here to let the game's query socket
                                // receive and answer.
                                mGame->MasterServerKeepAlive();
                                searcher->Update();
                            }));
    ASSERT_EQ(log.replies.size(), 1u);
    EXPECT_EQ(log.replies[0], Info());

    List bare = Parsed(QOR::Game::kDiscoveryRequest);
    ASSERT_TRUE(searcher->SendQuery(hostPort, bare.get(), "127.0.0.1", false));
    // That no answer comes can only be shown by giving it time: 50 rounds with both ends running,
    // after which the count must still be 1.
    for (int i = 0; i < 50; ++i)
    {
        mGame->MasterServerKeepAlive();
        searcher->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(log.replies.size(), 1u);
    // Released while log, the socket's listener, is still in scope.
    ReleaseUdpSocket(searcher);
}

TEST_F(GameMasterServerTest, QueriesArePaddedAndGoWhereTheyShould)
{
    // From here on datagrams are recorded instead of sent, so addresses beyond loopback can be
    // used.
    sock::StartRecording();
    const uint16_t port = static_cast<uint16_t>(match_making_port.GetInt());
    // Opens the query socket by itself; no OpenGameServerQuery came before.
    mGame->BroadcastGameServerQuery(BLString(QOR::Game::kDiscoveryRequest));
    ASSERT_NE(mGame->GetGameServerQuery(), nullptr);
    const uint16_t id = mGame->GetGameServerQuery()->GetSocket()->GetQueryId();
    mGame->SendGameServerQuery(BLString(QOR::Game::kDiscoveryRequest), BLString("10.0.0.7"));
    master_server_addr.SetText("10.9.9.9");
    master_server_port.SetInt(54322);
    mGame->SendToMasterServer(BLString("game=VX4100;list=1"));
    // This text does not parse as a property list and sends nothing, which is why four calls leave
    // three datagrams.
    mGame->BroadcastGameServerQuery(BLString("not a list"));

    const std::vector<sock::RecordedDatagram> sent = sock::TakeRecordedDatagrams();
    ASSERT_EQ(sent.size(), 3u);
    struct Expect
    {
        uint32_t ip;
        uint16_t port;
        size_t textLength;
    };
    const Expect expected[] = {
        {0xFFFFFFFFu, port, 1024}, {0x0A000007u, port, 1024}, {0x0A090909u, 54322, 18}};
    for (size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_EQ(sent[i].mTo.mIp, expected[i].ip) << i;
        EXPECT_EQ(sent[i].mTo.mPort, expected[i].port) << i;
        // Four bytes of header come before the text, so a padded query takes 1028 bytes and the
        // master-server query 22.
        ASSERT_EQ(sent[i].mBytes.size(), expected[i].textLength + 4) << i;
        List text = Parsed(sent[i].mBytes.substr(4));
        std::string game;
        EXPECT_TRUE(text->Get("game", game));
        EXPECT_EQ(game, "VX4100");
    }
    // the direct query keeps the broadcast's id
    EXPECT_EQ(sent[0].mBytes.substr(0, 2), sent[1].mBytes.substr(0, 2));
    // The header's first two bytes hold the query id, high byte first: 0x12 and 0x34 are 0x1234.
    // The casts keep a byte of 0x80 or more from being sign-extended.
    EXPECT_EQ(static_cast<uint8_t>(sent[0].mBytes[0]) << 8 | static_cast<uint8_t>(sent[0].mBytes[1]), id);

    // an empty master-server address is no broadcast: refused with one line
    mConsole.Forget();
    // The console was emptied just before, so the one line starting with '?' that is counted below
    // can only come from this refusal.
    master_server_addr.SetText("");
    mGame->SendToMasterServer(BLString("game=VX4100;list=1"));
    EXPECT_TRUE(sock::TakeRecordedDatagrams().empty());
    EXPECT_EQ(mConsole.CountStartingWith('?'), 1u);
}

TEST_F(GameMasterServerTest, AnswersBecomeServerListRowsWithTheirPings)
{
    sock::StartRecording();
    k7_mod.SetWideText(u"MyMod");
    mGame->OpenGameServerQuery();
    EGameServerQuery* query = mGame->GetGameServerQuery();
    // Calls OnReply directly, so sender and round-trip seconds are the test's choice and no socket
    // takes part.
    const auto reply = [&](const std::string& sender, const std::string& text, float seconds)
    {
        List list = Parsed(text);
        query->OnReply(sender, list.get(), seconds);
    };

    // the master server lists an Internet game: it is queried directly and
    // the first query time kept
    mClock.mNow = 2000.0;
    reply("10.9.9.9", "inet=1;run=0;server_addr=10.0.0.7", 0.5f);
    mClock.mNow = 2000.01;
    // The second listing 10 ms later sends another direct query, hence two datagrams, but the
    // stored time stays 2000.0. Pings are thus measured from the first query.
    reply("10.9.9.9", "inet=1;server_addr=10.0.0.7", 0.5f);
    const std::vector<sock::RecordedDatagram> direct = sock::TakeRecordedDatagrams();
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0].mTo.mIp, 0x0A000007u);
    double stored = 0.0;
    ASSERT_TRUE(query->GetQueryTime("10.0.0.7", stored));
    EXPECT_EQ(stored, 2000.0);
    EXPECT_TRUE(mFound.empty());

    struct Case
    {
        double at;        // clock time of the answer
        std::string text; // from 10.0.0.7
        float seconds;
        int32_t ping; // -2: not listed
    };
    // The ping is the clock minus the stored 2000.0, rounded to whole milliseconds: 42.1 gives 42
    // and 42.6 gives 43, while the 9 seconds passed along are ignored. The modification is
    // compared without regard to case, and a missing one does not match MyMod. A running Internet
    // game is listed with ping -1.
    const Case cases[] = {
        {2000.0421, "mod=MyMod;server_name=A", 9.0f, 42},
        {2000.0426, "mod=mymod;server_name=A", 9.0f, 43},
        {2000.0426, "mod=Other;server_name=A", 9.0f, -2},
        {2000.0426, "server_name=A", 9.0f, -2},
        {2000.0426, "inet=1;run=1;mod=MyMod;server_name=A", 9.0f, -1},
    };
    for (const Case& c : cases)
    {
        mFound.clear();
        mClock.mNow = c.at;
        reply("10.0.0.7", c.text, c.seconds);
        ASSERT_EQ(mFound.size(), c.ping == -2 ? 0u : 1u) << c.text;
        if (c.ping != -2)
        {
            EXPECT_EQ(mFound[0].mPing, c.ping) << c.text;
            EXPECT_EQ(mFound[0].mAddress, "10.0.0.7");
            EXPECT_EQ(mFound[0].mRunning, c.ping == -1);
        }
    }
    EXPECT_TRUE(sock::TakeRecordedDatagrams().empty()) << "a running game is not queried";

    // an answer without a stored query time takes the reply's seconds; the
    // fields are read with atoi
    mFound.clear();
    reply("10.0.0.8",
          "game_mode=3;map=m.k7m;maxpl=4x;mod=MYMOD;nation=en;numpl=abc;password=1;players=P;server_name=B",
          0.0995f);
    ASSERT_EQ(mFound.size(), 1u);
    const FoundServer& row = mFound[0];
    EXPECT_EQ(row.mPing, 100);
    EXPECT_EQ(row.mAddress, "10.0.0.8");
    EXPECT_EQ(row.mServerName, "B");
    EXPECT_EQ(row.mGameMode, 3);
    // "4x" is read up to the first character that is no digit, giving 4; "abc" gives 0 in the next
    // line.
    EXPECT_EQ(row.mMaxPlayers, 4);
    EXPECT_EQ(row.mPlayerCount, 0);
    EXPECT_TRUE(row.mPassword);
    EXPECT_EQ(row.mMap, "m.k7m");
    EXPECT_EQ(row.mNation, "en");
    EXPECT_EQ(row.mPlayers, "P");

    // a new request empties the query times; a direct one keeps them
    mGame->SendGameServerQuery(BLString(QOR::Game::kDiscoveryRequest), BLString("10.0.0.9"));
    EXPECT_EQ(query->GetQueryTimeCount(), 1u);
    mGame->BroadcastGameServerQuery(BLString(QOR::Game::kDiscoveryRequest));
    EXPECT_EQ(query->GetQueryTimeCount(), 0u);
}

TEST_F(GameMasterServerTest, AGameWithoutModificationsMatchesASearcherWithout)
{
    mGame->OpenGameServerQuery();
    // SetUp left k7_mod empty, so here an answer without a mod key is a match, unlike in the test
    // above, where the searcher runs MyMod.
    List list = Parsed("server_name=Plain");
    mGame->GetGameServerQuery()->OnReply("10.0.0.3", list.get(), 0.01f);
    ASSERT_EQ(mFound.size(), 1u);
    EXPECT_EQ(mFound[0].mPing, 10);
}

TEST_F(GameMasterServerTest, AdvertisingSendsOnlyWhatChanged)
{
    MasterServer master;
    ASSERT_TRUE(master.started);
    master_server_port.SetInt(master.Port());
    mGame->JoinMasterServer();
    EXPECT_EQ(mGame->GetMasterServerClient(), nullptr) << "only with a running server";

    StartHost();
    mGame->SetServerName(BLWString(u"S"));
    mGame->JoinMasterServer();
    ASSERT_NE(mGame->GetMasterServerClient(), nullptr);
    EXPECT_TRUE(mGame->IsMasterServerJoined());
    // One thread drives both ends: the game sends in its tick, and the master server accepts and
    // reads only in its own Update.
    const auto tick = [&]
    {
        mGame->NetworkTick();
        master.server.Update(0.0f);
    };
    ASSERT_TRUE(PumpQueries([&] { return master.messages.size() == 1; }, tick));
    List first = Parsed(master.messages[0]);
    List info(mGame->BuildGameInfo());
    // Compared as lists: the first message must carry the complete game information.
    EXPECT_TRUE(first->Equals(*info)) << master.messages[0];
    EXPECT_TRUE(mConsole.Has("connected to master server"));
    EXPECT_TRUE(mConsole.Has("advertising game info: " + master.messages[0]));

    // nothing changed: nothing sent; a player joins: two keys
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(master.messages.size(), 1u);
    JoinClient(1, u"Bob");
    ASSERT_TRUE(PumpQueries([&] { return master.messages.size() == 2; }, tick));
    // Bob changes the player count and the player list; the other keys were sent before and stay
    // out of the message.
    EXPECT_EQ(master.messages[1], "numpl=2;players=\xA7(10)\x1BHost\x1C\xA7(-1)\x1B, Bob");

    // joining again starts over with every key
    mGame->JoinMasterServer();
    // The information itself has not changed since the last message, so a third one shows that the
    // record of what was sent was emptied.
    ASSERT_TRUE(PumpQueries([&] { return master.messages.size() == 3; }, tick));
    List third = Parsed(master.messages[2]);
    EXPECT_EQ(third->Count(), Parsed(Info())->Count());

    // leaving keeps the joined flag; the list starts empty again
    mGame->ResetMasterServer();
    EXPECT_EQ(mGame->GetMasterServerClient(), nullptr);
    // An empty record makes the next join advertise every key again.
    EXPECT_EQ(mGame->GetAdvertisedInfo()->Count(), 0u);
    EXPECT_TRUE(mGame->IsMasterServerJoined());
    EXPECT_TRUE(mBoxes.empty());
}

TEST_F(GameMasterServerTest, AClosedConnectionIsMadeAgainAfter15Seconds)
{
    MasterServer master;
    ASSERT_TRUE(master.started);
    master_server_port.SetInt(master.Port());
    StartHost();
    mGame->JoinMasterServer();
    const auto tick = [&]
    {
        mGame->NetworkTick();
        master.server.Update(0.0f);
    };
    // Also waits for a connection in open, as CloseAll would otherwise have nothing to close.
    ASSERT_TRUE(PumpQueries([&] { return master.messages.size() == 1 && !master.open.empty(); }, tick));
    // Reconnecting goes on within the same client object, so this pointer is used through the
    // whole test.
    EMasterServerClient* client = mGame->GetMasterServerClient();

    // Set before the close, so the reconnect time can be checked exactly: 5000 + 15 = 5015.
    mClock.mNow = 5000.0;
    master.CloseAll();
    ASSERT_TRUE(PumpQueries([&] { return client->IsReconnectPending(); }, tick));
    EXPECT_TRUE(mConsole.Has("connection to master server closed"));
    EXPECT_EQ(client->GetReconnectTime(), 5015.0);
    mClock.mNow = 5014.9;
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(master.accepted, 1);
    // The attempt comes at exactly 5015.0, after 5014.9 brought none, so the deadline itself
    // already counts as reached.
    mClock.mNow = 5015.0;
    ASSERT_TRUE(PumpQueries([&] { return master.accepted == 2 && client->IsConnected(); }, tick));
    // what was advertised is kept: nothing new to send
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(master.messages.size(), 1u);
    EXPECT_TRUE(mBoxes.empty()) << "a lost connection shows no box";
}

TEST_F(GameMasterServerTest, AnUnreachableMasterServerShowsOneErrorBox)
{
    // a port nobody listens on
    uint16_t closedPort = 0;
    {
        // Binds a port, notes its number and closes it at the end of the block, which leaves a
        // port that refuses connections.
        MasterServer gone;
        closedPort = gone.Port();
    }
    master_server_port.SetInt(closedPort);
    StartHost();
    mClock.mNow = 100.0;
    mGame->JoinMasterServer();
    EMasterServerClient* client = mGame->GetMasterServerClient();
    const auto tick = [&] { mGame->NetworkTick(); };
    ASSERT_TRUE(PumpQueries([&] { return client->IsReconnectPending(); }, tick));
    EXPECT_EQ(mBoxes, std::vector<std::string>{"ID_MULTIPLAYER_CANTCONNECT"});
    EXPECT_TRUE(mConsole.Has("failed connecting to master server"));

    // 15 seconds after the failure at 100, the next attempt is due.
    mClock.mNow = 115.0;
    tick();
    EXPECT_FALSE(client->IsReconnectPending()) << "connecting again";
    ASSERT_TRUE(PumpQueries([&] { return client->IsReconnectPending(); }, tick));
    EXPECT_EQ(mBoxes.size(), 1u) << "only the first failure shows the box";

    // a box already showing keeps the first failure of a new client quiet
    mBoxes.clear();
    mBoxShowing = true;
    // Joining replaces the client, so the pointer is fetched again. The new client has not failed
    // yet and would show its box if none were up.
    mGame->JoinMasterServer();
    client = mGame->GetMasterServerClient();
    ASSERT_TRUE(PumpQueries([&] { return client->IsReconnectPending(); }, tick));
    EXPECT_TRUE(mBoxes.empty());

    // a host text that cannot even start a connect counts as a failure
    mBoxShowing = false;
    master_server_addr.SetText("");
    // The failure is there as soon as the call returns, so no pumping is needed. It is again the
    // first failure of a new client and shows a box.
    mGame->JoinMasterServer();
    EXPECT_TRUE(mGame->GetMasterServerClient()->IsReconnectPending());
    EXPECT_EQ(mBoxes.size(), 1u);
}

TEST_F(GameMasterServerTest, KeepAliveEvery120SecondsWhileJoinedWithoutClient)
{
    sock::StartRecording();
    master_server_addr.SetText("10.9.9.9");
    master_server_port.SetInt(54322);
    mClock.mNow = 500.0;
    mGame->OpenGameServerQuery();
    EXPECT_EQ(Access::LastKeepAlive(*mGame), 0.0);
    mGame->MasterServerKeepAlive();
    EXPECT_TRUE(sock::TakeRecordedDatagrams().empty()) << "not joined";

    // The last keep-alive time is still 0.0, so at 500 far more than 120 seconds have passed and
    // the first call sends at once.
    Access::SetJoined(*mGame, true);
    mGame->MasterServerKeepAlive();
    std::vector<sock::RecordedDatagram> sent = sock::TakeRecordedDatagrams();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mTo.mIp, 0x0A090909u);
    EXPECT_EQ(sent[0].mTo.mPort, 54322);
    EXPECT_EQ(sent[0].mBytes.substr(4), "alive=1;game=VX4100");
    EXPECT_EQ(Access::LastKeepAlive(*mGame), 500.0);

    // Exactly 120 seconds after 500 nothing goes out; at 620.5 it does, so the comparison is
    // strictly greater.
    mClock.mNow = 620.0;
    mGame->MasterServerKeepAlive();
    EXPECT_TRUE(sock::TakeRecordedDatagrams().empty()) << "120 seconds are not more than 120";
    mClock.mNow = 620.5;
    mGame->MasterServerKeepAlive();
    EXPECT_EQ(sock::TakeRecordedDatagrams().size(), 1u);

    // with a master-server client the connection says it all
    StartHost();
    mGame->JoinMasterServer();
    // 379.5 seconds after the last keep-alive one would be due, so it is the client and not the
    // interval that holds it back.
    mClock.mNow = 1000.0;
    mGame->MasterServerKeepAlive();
    EXPECT_TRUE(sock::TakeRecordedDatagrams().empty());
}

} // namespace
