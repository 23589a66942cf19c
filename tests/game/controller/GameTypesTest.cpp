/*
 * Checks the network side of the game controller against a clock that the test moves by hand. A
 * table fixes which game types answer to which predicate; the remaining tests run on a controller
 * that the fixture creates anew and destroys again. Outgoing messages are observed in the
 * controller's two event queues, one to the clients and one to the server, so the pacing tests
 * compare queue counts before and after a time step. The payload tests turn events into bytes and
 * back without a connection, and received events are simulated by setting a sender and calling
 * Execute directly.
 */
#include "game/controller/ControllerHooks.h"
#include "game/controller/Game.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/events/MPObjectEvents.h"
#include "game/events/MPSessionEvents.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "render/CoreTime.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A clock that stands still until a test writes mNow. This lets a test land exactly on a time
// limit, for example 6.0 after a ping at 5.0, without waiting and without rounding.
class SteppedCoreTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return mNow; }
    float GetFrameDelta() const override { return 0.0f; }
    double mNow = 0.0;
};

// Each predicate is asked for 15 values and its answers are joined into one string, so a failure
// shows the whole row at once. The client row "0 0000111010110 0" reads: no for -1, yes for 4, 5,
// 6, 8, 10 and 11, no for 13.
TEST(GameTypes, PredicatesByType)
{
    // one character per type -1, 0 to 12, then 13
    struct Row
    {
        const char* name;
        bool (*predicate)(int32_t);
        std::string expected;
    };
    // The outer characters fix the answer for values outside the table. Only the client replica
    // row has 1 there: it says yes to an unknown type, while the other predicates say no.
    const Row rows[] = {
        {"network", IsNetworkGameType, "0 0111111111111 0"},
        {"host", IsHostGameType, "0 0111000101001 0"},
        {"serving", IsServingGameType, "0 0001000101001 0"},
        {"client", IsClientGameType, "0 0000111010110 0"},
        {"client replica", IsClientReplicaGameType, "1 0000111010100 1"},
        {"match running", IsMatchRunningGameType, "0 0001001001111 0"},
        {"client match running", IsClientMatchRunningGameType, "0 0000001000110 0"},
        {"simulating", IsSimulatingGameType, "0 1001001001111 0"},
        {"command authority", IsCommandAuthorityGameType, "0 1101000001011 0"},
        {"lobby or loading", IsLobbyOrLoadingGameType, "0 0100100000000 0"},
        {"session idle", IsSessionIdleGameType, "0 0000000110000 0"},
        {"client connected", IsClientConnectedGameType, "0 0000001010110 0"},
        {"client order request", IsClientOrderRequestGameType, "0 0000001000010 0"},
    };
    for (const Row& row : rows)
    {
        std::string got = row.predicate(-1) ? "1 " : "0 ";
        for (int32_t type = 0; type <= 12; ++type)
            got += row.predicate(type) ? '1' : '0';
        got += row.predicate(13) ? " 1" : " 0";
        EXPECT_EQ(got, row.expected) << row.name;
    }
    // far outside the table
    EXPECT_TRUE(IsClientReplicaGameType(1000));
    EXPECT_FALSE(IsNetworkGameType(1000));
}

// Gives each test its own controller, clock and console capture. The hooks, the time source and
// the game speed are global, so whatever a test changes there has to be undone in TearDown.
class GamePlayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bit stream factory and the clock are installed before the controller is created, so
        // whatever Create reads from the clock is the test's 0.0.
        NetInstallBitStreamFactory();
        SetCoreTimeSource(&mTime);
        mGame = QOR::Game::Create();
        ASSERT_NE(mGame, nullptr);
    }
    void TearDown() override
    {
        // The controller goes first, while its hooks and clock still exist. The hooks hold lambdas
        // with references to a test's local variables, and the time source points at a member of
        // this fixture; both would dangle in the next test if they stayed installed.
        QOR::Game::Destroy();
        GetControllerHooks() = ControllerHooks();
        SetCoreTimeSource(nullptr);
        k7_gamespeed.SetFloat(1.0f);
    }
    void Connect(std::initializer_list<int32_t> slots)
    {
        // The slot pointer is used unchecked, so only 0 to 3 may be passed.
        for (int32_t slot : slots)
            mGame->GetPlayerSlot(slot)->SetConnected(true);
    }
    // Lists the ids in queue order, so that a comparison covers the order and the number of events
    // as well as their kind.
    std::vector<int32_t> WireIds(MPEventQueue& queue) const
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            ids.push_back(queue.GetAt(i)->GetWireId());
        return ids;
    }
    // Looks at the newest event only. The wire id is compared before the static_cast, because the
    // cast itself checks nothing; with any other id the result is null and the calling test stops
    // at its ASSERT_NE.
    template <typename T>
    T* Last(MPEventQueue& queue, int32_t id) const
    {
        MPEvent* event = queue.GetAt(queue.GetCount() - 1);
        if (event == nullptr || event->GetWireId() != id)
            return nullptr;
        return static_cast<T*>(event);
    }

    vxtest::ConsoleCapture mConsole;
    SteppedCoreTime mTime;
    QOR::Game* mGame = nullptr;
};

// The single-player rules are a one-way state. They hold at the start and survive setting type 0
// again, but the first network type ends them for good.
TEST_F(GamePlayersTest, SettingGameTypes)
{
    EXPECT_EQ(mGame->GetGameType(), 0);
    EXPECT_TRUE(mGame->HasSinglePlayerRules());
    mGame->SetGameType(0);
    EXPECT_TRUE(mGame->HasSinglePlayerRules());
    mGame->SetGameType(7);
    EXPECT_TRUE(mGame->IsServing());
    EXPECT_TRUE(mGame->IsHost());
    EXPECT_FALSE(mGame->IsClient());
    EXPECT_FALSE(mGame->HasSinglePlayerRules());
    // leaving the session does not bring the single-player rules back
    mGame->SetGameType(0);
    EXPECT_FALSE(mGame->HasSinglePlayerRules());
    // the passing types end where they were asked to, with no scene too
    mGame->SetGameType(9);
    EXPECT_EQ(mGame->GetGameType(), 9);
    mGame->SetGameType(10);
    EXPECT_EQ(mGame->GetGameType(), 10);
    EXPECT_TRUE(mGame->IsClient());
}

TEST_F(GamePlayersTest, SlotNumbersOutsideTheFourAreRefused)
{
    // Slots 0 and 1 get known values, and slot 1 becomes the local player instead of the default
    // 0, so that a refused call which wrote anywhere after all would show up in the checks below.
    Connect({0, 1});
    mGame->SetPlayerName(1, u"Kim");
    mGame->SetPlayerPing(40.0f, 1);
    mGame->SetLocalPlayerIndex(1);
    // Setting the local player index writes a console line. It is dropped here so that the empty
    // console at the end speaks for the refused calls alone.
    mConsole.Forget();
    for (int32_t slot : {-1, 4, 1000})
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(mGame->GetPlayerSlot(slot), nullptr);
        mGame->SetPlayerReady(slot);
        mGame->SetPlayerPing(99.0f, slot);
        mGame->SetPlayerName(slot, u"Intruder");
        mGame->SetPlayerCamera(slot, kit::Vector(1, 2, 3));
        mGame->SetPlayerView(kit::Vector(1, 2, 3), slot);
        mGame->SetLocalPlayerIndex(slot);
        // A refused remote command must not become active either, or the acting player would be
        // the bad slot instead of the local player 1.
        mGame->BeginRemoteCommand(kit::Vector(5, 5, 5), slot);
        EXPECT_FLOAT_EQ(mGame->GetPlayerPing(slot), 0.0f);
        // A bad slot reads as the origin. The tolerance is 0, and w is compared separately to make
        // sure that it is 1.
        EXPECT_TRUE(mGame->GetPlayerCamera(slot).IsNear(kit::Vector(0, 0, 0, 1), 0.0f));
        EXPECT_FLOAT_EQ(mGame->GetPlayerCamera(slot).w, 1.0f);
        EXPECT_FALSE(mGame->IsPlayerCameraRecent(slot));
        EXPECT_FALSE(mGame->IsRemoteCommandActive());
        EXPECT_EQ(mGame->GetLocalPlayerIndex(), 1);
        EXPECT_EQ(mGame->GetActingPlayerIndex(), 1);
    }
    // -1 is no active player; 4 and 1000 are no player at all
    mGame->SetGameType(3);
    mGame->SetActivePlayer(2);
    // Type 3 is a serving type, so the valid change to player 2 has queued an event. The queue is
    // emptied to let the count of 0 below prove that 4 and 1000 sent nothing.
    mGame->GetEventsToClients().Clear();
    mGame->SetActivePlayer(4);
    mGame->SetActivePlayer(1000);
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 2);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);
    mGame->SetActivePlayer(-1);
    EXPECT_EQ(mGame->GetActivePlayerIndex(), -1);

    // nothing reached the slots
    EXPECT_EQ(mGame->CountPlayers(), 2);
    EXPECT_FALSE(mGame->IsPlayerNameTaken(u"Intruder"));
    EXPECT_FLOAT_EQ(mGame->GetPlayerPing(1), 40.0f);
    EXPECT_FALSE(mGame->GetPlayerSlot(0)->IsMapLoaded());
    EXPECT_TRUE(mConsole.Lines().empty());
}

// The search starts behind the given slot and wraps around: with 0 and 2 in use, 2 leads past the
// free 3 to 0. A lone player is its own successor. With no slot in use the argument comes back
// unchanged, even 9, while a number beyond the slots still finds a player if there is one.
TEST_F(GamePlayersTest, NextPlayer)
{
    struct Case
    {
        std::vector<int32_t> inUse;
        int32_t from;
        int32_t next;
    };
    const Case cases[] = {
        {{}, -1, -1},   {{}, 2, 2},     {{}, 9, 9},      {{2}, -1, 2},      {{2}, 2, 2},
        {{2}, 0, 2},    {{2}, 3, 2},    {{2}, 1000, 2},  {{0, 2}, 2, 0},    {{0, 2}, 0, 2},
        {{0, 2}, 1, 2}, {{0, 2}, 3, 0}, {{0, 2}, -1, 0}, {{1, 2, 3}, 3, 1}, {{0, 1, 2, 3}, 3, 0},
    };
    for (const Case& c : cases)
    {
        // The cases share one controller, so the slots of the previous case have to be released
        // first.
        mGame->ResetPlayers();
        for (int32_t slot : c.inUse)
            mGame->GetPlayerSlot(slot)->SetConnected(true);
        EXPECT_EQ(mGame->NextPlayer(c.from), c.next) << "from " << c.from << " with " << c.inUse.size();
    }
}

TEST_F(GamePlayersTest, NamesReadinessAndReset)
{
    // Slot 2 is left out on purpose: it gets a name below without being in use.
    Connect({0, 1, 3});
    mGame->SetPlayerName(0, u"Host");
    mGame->SetPlayerName(1, u"Kim");
    // a named slot not in use is left out of the list and of the name check
    mGame->SetPlayerName(2, u"Gone");
    EXPECT_EQ(mGame->CountPlayers(), 3);
    EXPECT_TRUE(mGame->IsPlayerNameTaken(u"Kim"));
    EXPECT_FALSE(mGame->IsPlayerNameTaken(u"kim"));
    EXPECT_FALSE(mGame->IsPlayerNameTaken(u"Gone"));
    // slot 3 is in use without a name: the empty name is never taken
    EXPECT_FALSE(mGame->IsPlayerNameTaken(u""));
    // Slot 3 is in use but nameless. It adds neither an entry nor a comma to the list, with either
    // value of the argument.
    EXPECT_EQ(mGame->GetPlayerNames(false).ToNarrow(), BLString("Host, Kim"));
    EXPECT_EQ(mGame->GetPlayerNames(true).ToNarrow(), BLString("Host, Kim"));

    for (int32_t slot : {0, 1, 3})
        mGame->SetPlayerReady(slot);
    EXPECT_FALSE(mGame->AllPlayersReady()); // slot 3 has no name
    mGame->SetPlayerName(3, u"Lee");
    // The name was the last thing slot 3 needed. Slot 2 was never reported ready and does not hold
    // the others up, since it is not in use.
    EXPECT_TRUE(mGame->AllPlayersReady());
    EXPECT_EQ(mGame->GetPlayerNames(false).ToNarrow(), BLString("Host, Kim, Lee"));

    mGame->SetPlayerCamera(1, kit::Vector(7, 8, 9));
    // Moves the local index away from 0, so that the 0 after the reset is a real change.
    mGame->SetLocalPlayerIndex(2);
    mGame->ResetPlayers();
    EXPECT_EQ(mGame->CountPlayers(), 0);
    EXPECT_EQ(mGame->GetLocalPlayerIndex(), 0);
    EXPECT_FALSE(mGame->IsPlayerNameTaken(u"Kim"));
    EXPECT_TRUE(mGame->GetPlayerNames(false).IsEmpty());
    EXPECT_FALSE(mGame->GetPlayerSlot(1)->IsMapLoaded());
    // a reset keeps the last reported position
    EXPECT_FLOAT_EQ(mGame->GetPlayerCamera(1).y, 8.0f);
}

TEST_F(GamePlayersTest, ReportedPositionsAndViews)
{
    // The times used here are exact in binary. A report counts as recent after 0.75 seconds and no
    // longer after a full second.
    mTime.mNow = 50.0;
    Connect({0, 2});
    mGame->SetPlayerCamera(2, kit::Vector(100, 200, 300));
    EXPECT_TRUE(mGame->IsPlayerCameraRecent(2));
    mTime.mNow = 50.75;
    EXPECT_TRUE(mGame->IsPlayerCameraRecent(2));
    mTime.mNow = 51.0;
    EXPECT_FALSE(mGame->IsPlayerCameraRecent(2));

    // the views decide, not the reported positions; slot 0 views from the
    // origin
    mGame->SetPlayerView(kit::Vector(10000, 10000, 0), 2);
    EXPECT_FALSE(mGame->IsNearAnyPlayerCamera(kit::Vector(100, 200, 300) + kit::Vector(6000, 0, 0)));
    // The distance is taken per axis and ignores the height. Seen from (10000, 10000) this point
    // is 4000 away in x and in y, about 5657 in a straight line, and still counts as near; 4001 in
    // x alone does not. The limit itself is included.
    EXPECT_TRUE(mGame->IsNearAnyPlayerCamera(kit::Vector(14000, 6000, -99999)));
    EXPECT_FALSE(mGame->IsNearAnyPlayerCamera(kit::Vector(14001, 10000, 0)));
    // Here the view of slot 0 at the origin decides, with the same limit: 4000 in y is near,
    // 4000.5 is not.
    EXPECT_TRUE(mGame->IsNearAnyPlayerCamera(kit::Vector(-4000, 4000, 0)));
    EXPECT_FALSE(mGame->IsNearAnyPlayerCamera(kit::Vector(-4000, 4000.5f, 0)));
    // a view of a slot not in use does not count
    mGame->SetPlayerView(kit::Vector(-50000, 0, 0), 3);
    EXPECT_FALSE(mGame->IsNearAnyPlayerCamera(kit::Vector(-50000, 0, 0)));
    // Once slot 0 is released its view at the origin no longer counts, and the view of slot 2 is
    // 10000 away on both axes.
    mGame->GetPlayerSlot(0)->SetConnected(false);
    EXPECT_FALSE(mGame->IsNearAnyPlayerCamera(kit::Vector(0, 0, 0)));
}

// Two notions are kept apart. The acting player is the sender of a remote command while one is
// being carried out, and otherwise the local player. The active player is the one whose turn it
// is.
TEST_F(GamePlayersTest, ActingAndActivePlayers)
{
    mGame->SetLocalPlayerIndex(0);
    EXPECT_TRUE(mConsole.Has("Local player index is now set to 0"));
    mGame->BeginRemoteCommand(kit::Vector(1, 2, 3), 2);
    EXPECT_TRUE(mGame->IsRemoteCommandActive());
    EXPECT_EQ(mGame->GetActingPlayerIndex(), 2);
    EXPECT_FLOAT_EQ(mGame->GetRemoteCommandCamera().z, 3.0f);
    mGame->EndRemoteCommand();
    EXPECT_EQ(mGame->GetActingPlayerIndex(), 0);

    int32_t refreshes = 0;
    GetControllerHooks().refreshTurnDisplay = [&refreshes] { ++refreshes; };
    // outside a network game the local player is always the one to act
    EXPECT_EQ(mGame->GetActivePlayerIndex(), -1);
    EXPECT_TRUE(mGame->IsLocalPlayerActive());
    // The turn display is refreshed on a change even outside a network game, but an event for the
    // clients needs a serving type.
    mGame->SetActivePlayer(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0); // not serving

    mGame->SetGameType(3);
    EXPECT_FALSE(mGame->IsLocalPlayerActive());
    // ordering is free until the first order of the network game
    EXPECT_TRUE(mGame->MayLocalPlayerOrder());
    // The first counted order ends the free phase. From then on the local player 0 may order only
    // while being the active player, and that is still player 1.
    mGame->CountOrder();
    EXPECT_FALSE(mGame->MayLocalPlayerOrder());

    mGame->SetActivePlayer(0);
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(mGame->MayLocalPlayerOrder());
    auto* event = Last<MPSetActivePlayerEvent>(mGame->GetEventsToClients(), kMPSetActivePlayerEvent);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetPlayer(), 0);
    // the same player again: no refresh, no event; without a freeplay
    // controller the turn has no time
    mGame->SetActivePlayer(0);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    EXPECT_EQ(mGame->GetTurnSecondsLeft(), 0);
}

// A sync needs a tick above 0 and a game speed of at least 0.1; the limit itself passes. It
// carries the tick of the moment and goes to the clients only.
TEST_F(GamePlayersTest, SyncNeedsATickAndSpeed)
{
    MPEventQueue& queue = mGame->GetEventsToClients();
    mGame->SendSync();
    EXPECT_EQ(queue.GetCount(), 0); // tick 0
    mGame->SetTick(1);
    k7_gamespeed.SetFloat(0.09f);
    mGame->SendSync();
    EXPECT_EQ(queue.GetCount(), 0); // too slow: paused
    k7_gamespeed.SetFloat(0.1f);
    mGame->SendSync();
    auto* sync = Last<MPSyncEvent>(queue, kMPSyncEvent);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->GetTick(), 1);
    EXPECT_TRUE(mGame->GetEventsToServer().GetCount() == 0);
}

TEST_F(GamePlayersTest, PingOncePerSecond)
{
    MPEventQueue& queue = mGame->GetEventsToClients();
    mGame->SetPlayerPing(12.5f, 0);
    mGame->SetPlayerPing(12.49f, 1);
    mGame->SetPlayerPing(70000.0f, 2);
    mGame->SetPlayerPing(-3.0f, 3);
    mTime.mNow = 0.5;
    mGame->SendPing();
    EXPECT_EQ(queue.GetCount(), 0); // less than 1 s after the start
    // Five seconds have passed, yet only one ping is queued; intervals that went by are not made
    // up for.
    mTime.mNow = 5.0;
    mGame->SendPing();
    auto* ping = Last<MPPingEvent>(queue, kMPPingEvent);
    ASSERT_NE(ping, nullptr);
    EXPECT_DOUBLE_EQ(ping->GetSendTime(), 5.0);
    EXPECT_EQ(ping->GetRoundTrip(0), 13);
    EXPECT_EQ(ping->GetRoundTrip(1), 12);
    EXPECT_EQ(ping->GetRoundTrip(2), 65535);
    EXPECT_EQ(ping->GetRoundTrip(3), 0);
    // 0.9375 seconds after the last ping is too early, and exactly one second is enough. Both
    // times are exact in binary, so the comparison does not hang on rounding.
    mTime.mNow = 5.9375;
    mGame->SendPing();
    EXPECT_EQ(queue.GetCount(), 1);
    mTime.mNow = 6.0;
    mGame->SendPing();
    EXPECT_EQ(queue.GetCount(), 2);
}

// A report needs an aiming unit, a hook that supplies the position and a client type with a
// running match. The conditions are met one after another at the same time 10.0, and the report
// then goes out at 10.0 too: the refused attempts have not started the waiting interval.
TEST_F(GamePlayersTest, CommandPositionWhileAiming)
{
    MPEventQueue& queue = mGame->GetEventsToServer();
    bool aiming = false;
    kit::Vector target(300, 400, 50);
    // The lambdas capture the local variables by reference, so the test switches the answers later
    // just by assigning to them.
    GetControllerHooks().actingUnitPreparesAim = [&aiming] { return aiming; };
    mTime.mNow = 10.0;
    mGame->SetGameType(6);
    mGame->SendCommandPos();
    EXPECT_EQ(queue.GetCount(), 0); // not aiming
    aiming = true;
    mGame->SendCommandPos();
    EXPECT_EQ(queue.GetCount(), 0); // no command bar to ask
    GetControllerHooks().commandTargetPosition = [&target](kit::Vector* position)
    {
        *position = target;
        return true;
    };
    // Type 8 is a client type without a running match, whereas in type 6 the match runs.
    mGame->SetGameType(8);
    mGame->SendCommandPos();
    EXPECT_EQ(queue.GetCount(), 0); // no match runs
    mGame->SetGameType(6);
    mGame->SendCommandPos();
    auto* report = Last<MPReportCommandPosEvent>(queue, kMPReportCommandPosEvent);
    ASSERT_NE(report, nullptr);
    EXPECT_FLOAT_EQ(report->GetPosition().y, 400.0f);
    // 0.0625 seconds after the last report is too soon, 0.125 is enough. The new target shows that
    // the position is asked for again with each report.
    mTime.mNow = 10.0625;
    mGame->SendCommandPos();
    EXPECT_EQ(queue.GetCount(), 1);
    mTime.mNow = 10.125;
    target = kit::Vector(1, 2, 3);
    mGame->SendCommandPos();
    ASSERT_EQ(queue.GetCount(), 2);
    EXPECT_FLOAT_EQ(Last<MPReportCommandPosEvent>(queue, kMPReportCommandPosEvent)->GetPosition().x, 1.0f);
}

TEST_F(GamePlayersTest, SuspendSendsThePauseAtOnceAndStopsTheTick)
{
    mGame->SetGameType(6);
    // An ordinary event goes in first, to show that the suspension sends what was already waiting
    // along with the pause.
    mGame->QueueEventToServer(new MPNextActivePlayerEvent());
    mGame->SuspendNetwork();
    EXPECT_TRUE(mGame->IsNetworkSuspended());
    // the queue went out with the pause in it; nothing waits for the tick
    EXPECT_TRUE(WireIds(mGame->GetEventsToServer()).empty());
    mGame->QueueEventToServer(new MPNextActivePlayerEvent());
    // While suspended, a network tick sends nothing, so the event queued after the pause is still
    // there.
    mGame->NetworkTick();
    EXPECT_EQ(WireIds(mGame->GetEventsToServer()), std::vector<int32_t>{kMPNextActivePlayerEvent});
    mGame->SendNetworkResumed();
    EXPECT_FALSE(mGame->IsNetworkSuspended());
}

// Null events are dropped without leaving an entry, as the two lists of exactly one id show. The
// resume message is queued even though nothing was suspended, and unlike the pause it waits in the
// queue.
TEST_F(GamePlayersTest, QueuesAndResume)
{
    mGame->QueueEventToClients(nullptr);
    mGame->QueueEventToServer(nullptr);
    mGame->QueueEventToClients(new MPRemoveObjectEvent(4));
    mGame->SendNetworkResumed();
    EXPECT_FALSE(mGame->IsNetworkSuspended());
    EXPECT_EQ(WireIds(mGame->GetEventsToClients()), std::vector<int32_t>{kMPRemoveObjectEvent});
    EXPECT_EQ(WireIds(mGame->GetEventsToServer()), std::vector<int32_t>{kMPNetworkResumedEvent});
    // whatever is still queued dies with the controller (the sanitizer
    // build would report a leak)
}

TEST_F(GamePlayersTest, LobbyValues)
{
    EXPECT_EQ(mGame->GetServerName().ToNarrow(), BLString("RYX_server"));
    EXPECT_EQ(mGame->GetMaxPlayers(), 4);
    EXPECT_FALSE(mGame->HasServer());
    struct Case
    {
        const char16_t* typed;
        const char* stored;
    };
    // Only spaces are trimmed, and only at the ends. A tab counts as a character: "\tKim " loses
    // its space but keeps the tab, which is why HasNonBlank also accepts a lone tab.
    const Case names[] = {
        {u"  Kim Lee  ", "Kim Lee"}, {u"Kim", "Kim"}, {u"   ", ""}, {u"", ""}, {u"\tKim ", "\tKim"},
    };
    for (const Case& c : names)
    {
        mGame->SetLocalPlayerName(c.typed);
        EXPECT_EQ(std::string(mGame->GetLocalPlayerName().ToNarrow().GetText()), c.stored);
    }
    EXPECT_FALSE(HasNonBlank(u""));
    EXPECT_FALSE(HasNonBlank(BLWString()));
    EXPECT_FALSE(HasNonBlank(u"    "));
    EXPECT_TRUE(HasNonBlank(u"  x "));
    EXPECT_TRUE(HasNonBlank(u"\t"));

    mGame->SetMapVersions(3, 5, 7);
    EXPECT_EQ(mGame->GetMapVersion(0), 3);
    EXPECT_EQ(mGame->GetMapVersion(2), 7);
    // There are three versions, at index 0 to 2; an index on either side of them reads as 0.
    EXPECT_EQ(mGame->GetMapVersion(3), 0);
    EXPECT_EQ(mGame->GetMapVersion(-1), 0);
    mGame->SetServerPassword(u"secret");
    EXPECT_EQ(mGame->GetServerPassword().ToNarrow(), BLString("secret"));
}

// ---------------------------------------------------------------- events

template <typename T>
std::vector<uint8_t> Bytes(T& event)
{
    // The archive counts in bits. The size is rounded up to whole bytes, so 96 bits give 12 bytes,
    // and an event without a payload gives an empty vector.
    EMemoryArchive archive;
    EXPECT_TRUE(event.Write(&archive));
    std::vector<uint8_t> bytes((static_cast<size_t>(archive.GetSize()) + 7) / 8);
    archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A stream of the first bits of the bytes.
std::unique_ptr<EMemoryArchive> Stream(const std::vector<uint8_t>& bytes, int32_t bits)
{
    // The length is given in bits so that a payload can be cut one bit short of a field's end.
    auto archive = std::make_unique<EMemoryArchive>();
    archive->AppendBits(bytes.data(), bits);
    return archive;
}

// Each payload is written, compared in size or content, and read back. A read that runs out of
// bits has to return false and leave the event as it was.
TEST_F(GamePlayersTest, EventPayloadsRoundTripAndRefuseCutInput)
{
    mTime.mNow = 1234.5;
    Connect({0, 1});
    mGame->SetPlayerPing(33.0f, 1);
    MPPingEvent ping;
    // Stamp takes the clock and the round trips of the slots, so both are set before it.
    ping.Stamp();
    std::vector<uint8_t> bytes = Bytes(ping);
    ASSERT_EQ(bytes.size(), 16u); // 64-bit stamp and four 16-bit round trips
    // the stamp's low half comes first, its bytes low first
    double stamp = 1234.5;
    uint64_t bits = 0;
    std::memcpy(&bits, &stamp, sizeof bits);
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(bits));
    EXPECT_EQ(bytes[7], static_cast<uint8_t>(bits >> 56));
    // The stamp fills bytes 0 to 7 and each round trip takes two, so player 1 starts at byte 10.
    // The value 33 fits into the low byte.
    EXPECT_EQ(bytes[10], 33); // player 1's round trip
    MPPingEvent back;
    ASSERT_TRUE(back.Read(Stream(bytes, 128).get()));
    EXPECT_DOUBLE_EQ(back.GetSendTime(), 1234.5);
    EXPECT_EQ(back.GetRoundTrip(1), 33);
    MPPingEvent cut;
    EXPECT_FALSE(cut.Read(Stream(bytes, 63).get()));
    EXPECT_DOUBLE_EQ(cut.GetSendTime(), 0.0);

    MPSyncEvent sync(77);
    MPSyncEvent syncBack;
    ASSERT_TRUE(syncBack.Read(Stream(Bytes(sync), 32).get()));
    EXPECT_EQ(syncBack.GetTick(), 77);
    // Starts with a tick of 5 instead of 0, so a failed read that still touched the field would be
    // noticed.
    MPSyncEvent syncCut(5);
    EXPECT_FALSE(syncCut.Read(Stream(Bytes(sync), 31).get()));
    EXPECT_EQ(syncCut.GetTick(), 5);

    MPSetActivePlayerEvent active(3);
    MPSetActivePlayerEvent activeBack;
    ASSERT_TRUE(activeBack.Read(Stream(Bytes(active), 32).get()));
    EXPECT_EQ(activeBack.GetPlayer(), 3);

    // The fourth component is 7 here but does not travel; the reader ends up with 1.
    MPReportCommandPosEvent report(kit::Vector(1.5f, -2.0f, 9.0f, 7.0f));
    std::vector<uint8_t> reportBytes = Bytes(report);
    ASSERT_EQ(reportBytes.size(), 12u); // three floats, no fourth
    MPReportCommandPosEvent reportBack;
    ASSERT_TRUE(reportBack.Read(Stream(reportBytes, 96).get()));
    EXPECT_FLOAT_EQ(reportBack.GetPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(reportBack.GetPosition().w, 1.0f);
    MPReportCommandPosEvent reportCut;
    EXPECT_FALSE(reportCut.Read(Stream(reportBytes, 95).get()));
    EXPECT_FLOAT_EQ(reportCut.GetPosition().x, 0.0f);

    MPAckPingEvent ack(99.25);
    MPAckPingEvent ackBack;
    ASSERT_TRUE(ackBack.Read(Stream(Bytes(ack), 64).get()));
    EXPECT_DOUBLE_EQ(ackBack.GetSendTime(), 99.25);

    MPNetworkResumedEvent resumed;
    EXPECT_TRUE(Bytes(resumed).empty());
}

TEST_F(GamePlayersTest, ReceivedEventsApplyToTheSlots)
{
    Connect({0, 1, 2});
    // a client 20 ticks behind moves up to 5 behind; one ahead keeps its
    // count
    MPSyncEvent(20).Execute();
    EXPECT_EQ(mGame->GetServerTick(), 20);
    EXPECT_EQ(mGame->GetTick(), 15);
    mGame->SetTick(30);
    MPSyncEvent(22).Execute();
    EXPECT_EQ(mGame->GetTick(), 30);
    EXPECT_EQ(mGame->GetServerTick(), 22);

    // the client takes over all four round trips and answers with the stamp
    MPPingEvent ping;
    mTime.mNow = 8.0;
    mGame->SetPlayerPing(120.0f, 3);
    ping.Stamp();
    // The slot is cleared after the stamp, so the 120 found later can only have come from the
    // event.
    mGame->SetPlayerPing(0.0f, 3);
    ping.Execute();
    EXPECT_FLOAT_EQ(mGame->GetPlayerPing(3), 120.0f);
    auto* ack = Last<MPAckPingEvent>(mGame->GetEventsToServer(), kMPAckPingEvent);
    ASSERT_NE(ack, nullptr);
    EXPECT_DOUBLE_EQ(ack->GetSendTime(), 8.0);

    // on the server the round trip of the sender
    MPAckPingEvent answer(8.0);
    answer.SetSender(2);
    // 8.25 - 8.0 is a quarter of a second, stored as 250 milliseconds. Sender 7 has no slot, so
    // its answer changes nothing.
    mTime.mNow = 8.25;
    answer.Execute();
    EXPECT_FLOAT_EQ(mGame->GetPlayerPing(2), 250.0f);
    MPAckPingEvent stray(8.0);
    stray.SetSender(7);
    stray.Execute();
    EXPECT_FLOAT_EQ(mGame->GetPlayerPing(2), 250.0f);

    mGame->GetPlayerSlot(1)->SetNetworkPaused();
    MPNetworkResumedEvent resumed;
    resumed.SetSender(1);
    resumed.Execute();
    EXPECT_FALSE(mGame->GetPlayerSlot(1)->IsNetworkPaused());

    MPReportCommandPosEvent report(kit::Vector(4, 5, 6));
    // The payload holds only a position; the sender set on the event decides which slot receives
    // it.
    report.SetSender(2);
    report.Execute();
    EXPECT_FLOAT_EQ(mGame->GetPlayerCamera(2).z, 6.0f);
    EXPECT_TRUE(mGame->IsPlayerCameraRecent(2));

    MPSetActivePlayerEvent(2).Execute();
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 2);
    MPSetActivePlayerEvent(5).Execute();
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 2);
}

} // namespace
