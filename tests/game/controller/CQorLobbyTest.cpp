// The lobby's state: filling it as host or joiner, its rows, the start
// button's rule, the chat lines, the kick, and giving up on a server that
// never answers.

#include "game/controller/CQorLobby.h"
#include "../SceneTestFixture.h"
#include "game/controller/GameNetwork.h"
#include "game/controller/QueryHooks.h"
#include "game/events/MPLobbyEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "ge_baselib/ConfigManager.h"
#include "net/EMPServer.h"
#include "net/EVersionCheck.h"
#include "net/NetJoinPassword.h"
#include "render/GameClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Each UTF-16 unit is simply cast to a char, so the result is faithful for ASCII only: U+0141
// would come out as A. The texts compared here are ASCII after the lobby has cut them.
std::string LobbyText(const BLWString& text)
{
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out.push_back(static_cast<char>(text.GetAt(i)));
    return out;
}

// Message boxes and the closing of the lobby are redirected into mNotices and mClosed, so the
// tests can see which notice was shown and where the lobby sent the player, in order.
class CQorLobbyTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // With the string table empty a label comes out as its id, which the expected texts rely
        // on.
        EArchiveStringTable::Create()->Clear();
        mGame = StartGame(0);
        // Port 0 lets the system choose a free port, so hosting in a test does not depend on a
        // fixed port being unused.
        game_server_port.SetInt(0);
        match_making_port.SetInt(0);
        mLobby = CQorLobby::Create();
        GetQueryHooks().showMessageBox = [this](const char* id) { mNotices.push_back(id); };
        GetLobbyViewHooks().closeLobby = [this](bool toCreateServer)
        { mClosed.push_back(toCreateServer ? "create server" : "matchmaking"); };
    }
    void TearDown() override
    {
        // The hooks capture the fixture, so they stay in place while the lobby and the game shut
        // down and are replaced before the fixture goes. The clock step and the ports are shared
        // settings that would otherwise carry over into later tests.
        CQorLobby::Destroy();
        mGame->LeaveGame(true);
        GameClock::Instance()->SetFixedStep(0.0);
        GetQueryHooks() = QueryHooks();
        GetLobbyViewHooks() = LobbyViewHooks();
        game_server_port.SetInt(58282);
        match_making_port.SetInt(12345);
        SceneTest::TearDown();
    }

    // LAN only is the default because an internet host first waits for a version check. The three
    // content values differ, and the map decides which of them a client must match.
    static LobbyHostSettings Settings(const char16_t* player, const char16_t* server)
    {
        LobbyHostSettings settings;
        settings.mPlayerName = BLWString(player);
        settings.mServerName = BLWString(server);
        settings.mLanOnly = true;
        settings.mMapName = BLWString(u"city.k7m");
        settings.mContent = {10, 20, 30};
        return settings;
    }

    // Opening as host only leaves the start pending; the server appears during later updates. The
    // limit of five keeps a failed start from looping forever. A failing ASSERT here ends only
    // this helper, not the test that called it.
    void RunUntilServer()
    {
        for (int i = 0; i < 5 && !mGame->HasServer(); ++i)
            mLobby->Update();
        ASSERT_TRUE(mGame->HasServer());
    }

    // The rows the queue to the clients holds, in order.
    std::vector<std::string> QueuedRows() const
    {
        // Reading does not take events out of the queue, so tests clear it before the step they
        // want to observe. Other event types are skipped. A row reads "2 Anna", "2 Anna ready", or
        // "2 -" once it is free.
        std::vector<std::string> rows;
        const MPEventQueue& queue = mGame->GetEventsToClients();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            if (const auto* a = dynamic_cast<const MPLobbyAnnouncementEvent*>(queue.GetAt(i)))
                rows.push_back(std::to_string(a->GetRow()) + " " +
                               (a->GetRecord().mInUse ? LobbyText(a->GetRecord().mName) : std::string("-")) +
                               (a->GetRecord().mReady ? " ready" : ""));
        return rows;
    }

    QOR::Game* mGame = nullptr;
    CQorLobby* mLobby = nullptr;
    std::vector<std::string> mNotices;
    std::vector<std::string> mClosed;
};

TEST_F(CQorLobbyTest, TheHostsLobbyCutsNamesAndFallsBackToThePlayersName)
{
    struct Case
    {
        const char16_t* player;
        const char16_t* server;
        std::string playerName;
        std::string serverName;
    };
    const std::u16string forty(40, u'x');
    // the cut would leave the first half of a pair alone: it goes too
    const std::u16string pairAtCut = std::u16string(31, u'x') + u"\U0001F692yy";
    // The limit is 32 UTF-16 units. In the first row the pair occupies units 32 and 33, so a plain
    // cut would keep half of it; 31 characters remain instead. A server name that is empty or only
    // blanks is replaced by the player's name.
    const Case cases[] = {
        {pairAtCut.c_str(), u"S", std::string(31, 'x'), "S"},
        {u"Host", u"Station 7", "Host", "Station 7"},
        {u"Host", u"", "Host", "Host"},
        {u"Host", u"    ", "Host", "Host"},
        {forty.c_str(), forty.c_str(), std::string(32, 'x'), std::string(32, 'x')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.serverName);
        ASSERT_TRUE(mLobby->OpenAsHost(Settings(c.player, c.server)));
        // The game type shows the session: 7 after opening as host, 8 after joining, and 0 when
        // there is none.
        EXPECT_EQ(mGame->GetGameType(), 7);
        EXPECT_EQ(LobbyText(mGame->GetLocalPlayerName()), c.playerName);
        EXPECT_EQ(LobbyText(mGame->GetServerName()), c.serverName);
        EXPECT_EQ(LobbyText(mLobby->GetRow(0).mName), c.playerName);
        EXPECT_TRUE(mLobby->GetRow(0).mReady);
        EXPECT_EQ(mLobby->GetOwnRow(), 0);
        EXPECT_TRUE(mLobby->IsHostPending());
        // no string table here: the label is its id
        EXPECT_EQ(LobbyText(mLobby->GetServerNameLine()), "ID_MP_SERVERNAME  " + c.serverName);
        EXPECT_EQ(LobbyText(mLobby->GetPlayerCountLine()), "ID_MP_PLAYERCOUNT   4");
    }
}

TEST_F(CQorLobbyTest, NamesThatCouldFakeSystemLinesAreRefusedWhereTheyAreSet)
{
    // The list covers the equals sign, the semicolon, control characters including tab and delete,
    // the right-to-left override and a lone low surrogate. Hosting and joining must both refuse
    // each name, which gives two notices per round and leaves no session behind.
    for (const char16_t* name :
         {u"a=b", u"x;y", u"\u001c", u"tab\there", u"\u202Egnp.exe", u"del\u007F", u"half\xDE00pair"})
    {
        mNotices.clear();
        EXPECT_FALSE(mLobby->OpenAsHost(Settings(name, u"")));
        LobbyJoinEntry entry;
        entry.mPlayerName = BLWString(name);
        entry.mAddress = BLString("127.0.0.1");
        EXPECT_FALSE(mLobby->JoinServer(entry));
        EXPECT_EQ(mGame->GetGameType(), 0);
        EXPECT_EQ(mNotices,
                  (std::vector<std::string>{"ID_MULTIPLAYER_INVALIDNAME", "ID_MULTIPLAYER_INVALIDNAME"}));
    }
}

TEST_F(CQorLobbyTest, TheMapChoosesWhichContentValueAJoiningClientMustShare)
{
    struct Case
    {
        const char16_t* map;
        int32_t compared;
    };
    // The second number is the index of the content value that counts for the map. The last row
    // repeats a name in capitals, so the map name is matched without regard to case.
    const Case cases[] = {{u"city.k7m", 0}, {u"4100_fpd.k7m", 1}, {u"4200_fp.k7m", 2}, {u"4200_FP.K7M", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(LobbyText(BLWString(c.map)));
        for (int32_t differing = 0; differing < 3; ++differing)
        {
            LobbyHostSettings settings = Settings(u"Host", u"");
            settings.mMapName = BLWString(c.map);
            ASSERT_TRUE(mLobby->OpenAsHost(settings));
            // No update has run, so there is no server; the slots are filled by hand as if two
            // players had connected.
            mGame->GetPlayerSlot(0)->SetConnected(true);
            mGame->GetPlayerSlot(0)->SetName(BLWString(u"Host"));
            mGame->GetPlayerSlot(1)->SetConnected(true);
            MPHelloEvent hello;
            // The hello starts out matching the host's own game, so the single value raised below
            // is the only difference. For city.k7m a change at index 0 keeps Anna out, while
            // changes at 1 or 2 do not matter.
            QOR::FillHello(*mGame, &hello);
            hello.mPlayerName = BLWString(u"Anna");
            hello.mContent[static_cast<size_t>(differing)] += 1;
            QOR::AdmitPlayer(*mGame, 1, hello);
            EXPECT_EQ(mGame->GetPlayerSlot(1)->HasName(), differing != c.compared) << differing;
            // Without the reset, the name admitted in one round would still be in slot 1 and hide
            // a refusal in the next.
            mGame->ResetPlayers();
        }
    }
}

TEST_F(CQorLobbyTest, RowsFollowThePlayersAndOnlyChangedRowsAreAnnounced)
{
    ASSERT_TRUE(mLobby->OpenAsHost(Settings(u"Host", u"")));
    RunUntilServer();
    // This drops what opening the lobby has queued. The update that follows finds no change and
    // must announce nothing.
    mGame->GetEventsToClients().Clear();
    mLobby->Update();
    EXPECT_TRUE(QueuedRows().empty());

    // a connection without a name is no row yet
    mGame->GetPlayerSlot(2)->SetConnected(true);
    mLobby->Update();
    EXPECT_TRUE(QueuedRows().empty());
    // A connected player without a name has no row, but already blocks the start.
    EXPECT_FALSE(mLobby->CanStart());
    mGame->GetPlayerSlot(2)->SetName(BLWString(u"Anna"));
    mLobby->Update();
    EXPECT_EQ(QueuedRows(), std::vector<std::string>{"2 Anna"});
    // Anna is not ready: no start
    EXPECT_FALSE(mLobby->CanStart());
    // The event is executed directly, without a network, and its sender picks the row. The flag
    // counts for CanStart at once, while the announcement waits for the next update.
    MPLobbyReadyStateEvent ready(true);
    ready.SetSender(2);
    ready.Execute();
    EXPECT_TRUE(mLobby->CanStart());
    mGame->GetEventsToClients().Clear();
    mLobby->Update();
    EXPECT_EQ(QueuedRows(), std::vector<std::string>{"2 Anna ready"});
    // a ready flag for a row not in use changes nothing
    ready.SetSender(3);
    ready.Execute();
    EXPECT_FALSE(mLobby->GetRow(3).mInUse);

    // Anna leaves
    mGame->GetPlayerSlot(2)->SetConnected(false);
    mGame->GetEventsToClients().Clear();
    mLobby->Update();
    // Only the connection was dropped and the name was not cleared, so the row follows the
    // connection. The host is then alone and cannot start, though his own row is ready.
    EXPECT_EQ(QueuedRows(), std::vector<std::string>{"2 -"});
    EXPECT_FALSE(mLobby->CanStart());
}

TEST_F(CQorLobbyTest, KickNeedsASelectedClientRow)
{
    ASSERT_TRUE(mLobby->OpenAsHost(Settings(u"Host", u"")));
    RunUntilServer();
    // Kicking with nothing selected must do nothing. The host's own row 0 and the unused row 2
    // cannot be selected either, so the selection stays at -1.
    mLobby->KickSelected();
    mLobby->SelectRow(0);
    mLobby->SelectRow(2);
    EXPECT_EQ(mLobby->GetSelectedRow(), -1);
    mGame->GetPlayerSlot(2)->SetConnected(true);
    mGame->GetPlayerSlot(2)->SetName(BLWString(u"Anna"));
    // The update turns the named connection into a row; before it, row 2 could not be selected.
    mLobby->Update();
    mLobby->SelectRow(2);
    EXPECT_EQ(mLobby->GetSelectedRow(), 2);
    mLobby->KickSelected();
    EXPECT_EQ(mLobby->GetSelectedRow(), -1);
}

TEST_F(CQorLobbyTest, TheChatKeepsTheLastElevenLines)
{
    for (int32_t i = 1; i <= 13; ++i)
        mLobby->AddChatLine(BLWString(u"p"), BLWString(std::to_string(i).c_str()));
    EXPECT_EQ(LobbyText(mLobby->GetChatLine(0)), "p: 3");
    EXPECT_EQ(LobbyText(mLobby->GetChatLine(10)), "p: 13");
    EXPECT_TRUE(mLobby->GetChatLine(11).IsEmpty());
    std::vector<std::string> sent;
    GetLobbyViewHooks().sendChat = [&](const BLWString& sender, const BLWString& text)
    { sent.push_back(LobbyText(sender) + ": " + LobbyText(text)); };
    ASSERT_TRUE(mLobby->OpenAsHost(Settings(u"Host", u"")));
    // An empty text is not sent. The other goes out under the player name given when the lobby was
    // opened.
    mLobby->SendChat(BLWString());
    mLobby->SendChat(BLWString(u"hello"));
    EXPECT_EQ(sent, std::vector<std::string>{"Host: hello"});
}

TEST_F(CQorLobbyTest, AJoinerWhomNoServerAnswersGivesUpAfterFiveSeconds)
{
    // A short-lived server finds a port that was free a moment ago. Once it is destroyed nothing
    // answers there, which the joiner needs.
    auto* probe = new EMPServer(0, mGame);
    const uint16_t port = probe->GetPort();
    probe->Destroy();
    game_server_port.SetInt(port);
    GameClock* clock = GameClock::Instance();
    // The argument is a rate in steps per second, so 1000 makes each step one millisecond.
    clock->SetFixedStep(1000.0);
    LobbyJoinEntry entry;
    entry.mPlayerName = BLWString(u"Anna");
    entry.mAddress = BLString("127.0.0.1");
    ASSERT_TRUE(mLobby->JoinServer(entry));
    EXPECT_EQ(mGame->GetGameType(), 8);
    for (int i = 0; i < 5 && mLobby->IsJoinPending(); ++i)
        mLobby->Update();
    EXPECT_FALSE(mLobby->IsJoinPending());
    // One step of 4.9 seconds stays below the limit and must bring no notice. The next adds 0.2
    // seconds, 5.1 in all, and the joiner gives up.
    clock->SetFixedStep(1.0 / 4.9);
    clock->Advance();
    mLobby->Update();
    EXPECT_TRUE(mNotices.empty());
    clock->SetFixedStep(1.0 / 0.2);
    clock->Advance();
    mLobby->Update();
    EXPECT_EQ(mNotices, std::vector<std::string>{"ID_MULTIPLAYER_SERVERNOTFOUND"});
    EXPECT_EQ(mClosed, std::vector<std::string>{"matchmaking"});
    EXPECT_EQ(mGame->GetGameType(), 0);
}

// On the front end the game's frame waits, and the dialog that started a
// version check may be gone (the matchmaking list closes on Enter): the
// lobby, whose session start waits for the check, must step it itself.
TEST_F(CQorLobbyTest, TheSessionStartsOnceTheVersionCheckThatHoldsItHasRun)
{
    struct Case
    {
        const char* what;
        bool host;
        bool checkLeftRunning;
        bool entryAsksForCheck;
    };
    // Each row brings about a running check in a different way: by hosting on the internet, by the
    // entry asking for it, or by one started beforehand that the entry does not ask for. The lobby
    // has to wait in all three.
    const Case cases[] = {
        {"a host seen on the internet", true, false, false},
        {"a joiner from the internet list", false, false, true},
        {"a joiner whose list left a check running", false, true, false},
    };
    auto* probe = new EMPServer(0, mGame);
    const uint16_t closedPort = probe->GetPort();
    probe->Destroy();
    // The check is a single shared instance that the cases destroy and create anew, so its earlier
    // presence is noted here and restored at the end.
    const bool hadCheck = EVersionCheck::GetInstance() != nullptr;
    // the internet host's advertisement goes nowhere
    const int32_t masterPort = master_server_port.GetInt();
    master_server_port.SetInt(closedPort);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EVersionCheck::Destroy();
        EVersionCheck* check = EVersionCheck::Create();
        ASSERT_NE(check, nullptr);
        if (c.checkLeftRunning)
            check->Start();
        if (c.host)
        {
            game_server_port.SetInt(0);
            LobbyHostSettings settings = Settings(u"Host", u"");
            settings.mLanOnly = false;
            ASSERT_TRUE(mLobby->OpenAsHost(settings));
        }
        else
        {
            game_server_port.SetInt(closedPort);
            LobbyJoinEntry entry;
            entry.mPlayerName = BLWString(u"Anna");
            entry.mAddress = BLString("127.0.0.1");
            entry.mVersionCheck = c.entryAsksForCheck;
            ASSERT_TRUE(mLobby->JoinServer(entry));
        }
        ASSERT_TRUE(check->IsRunning());
        // Nothing but the lobby is updated in this loop, so a check that finishes has been stepped
        // by the lobby.
        for (int i = 0; i < 10 && (mLobby->IsHostPending() || mLobby->IsJoinPending()); ++i)
            mLobby->Update();
        EXPECT_FALSE(check->IsRunning());
        EXPECT_FALSE(mLobby->IsHostPending());
        EXPECT_FALSE(mLobby->IsJoinPending());
        EXPECT_EQ(mGame->HasServer(), c.host);
        // A joiner already has type 8 although nothing answers on the closed port, because the
        // wait for the server has only begun.
        EXPECT_EQ(mGame->GetGameType(), c.host ? 7 : 8);
        EXPECT_TRUE(mClosed.empty());
        mLobby->Leave();
        // Cleared after Leave, so that a closing recorded by it does not count against the next
        // case.
        mClosed.clear();
    }
    // The fixture's TearDown does not cover this port, so it is put back here.
    master_server_port.SetInt(masterPort);
    EVersionCheck::Destroy();
    if (hadCheck)
        EVersionCheck::Create();
}

TEST_F(CQorLobbyTest, AHostWhosePortIsTakenLeavesTheLobby)
{
    auto* other = new EMPServer(0, mGame);
    game_server_port.SetInt(other->GetPort());
    // Opening still succeeds. The taken port is noticed only when an update tries to start the
    // server, and the lobby then closes towards the create-server page.
    ASSERT_TRUE(mLobby->OpenAsHost(Settings(u"Host", u"")));
    for (int i = 0; i < 5; ++i)
        mLobby->Update();
    EXPECT_FALSE(mGame->HasServer());
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_EQ(mClosed, std::vector<std::string>{"create server"});
    // The other server is kept until the end so that the port stays taken through all the updates.
    other->Destroy();
}

} // namespace
