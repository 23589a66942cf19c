/*
 * Tests the game controller's start values, its creation and destruction, its particle listener,
 * the mission start and the saving of its clock. One access struct reads or presets the
 * controller's private fields, so a test can put it in a known state, make a public call and
 * compare what changed. The fixture builds a particle manager and then a controller for its tests,
 * and takes them down in the reverse order. Tests of creation or destruction itself do without the
 * fixture and make these calls in their own bodies. The controller, the managers, the hooks and
 * the console variables are process-wide, so a changed value has to be put back for the next test.
 */
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPControllerEvents.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitShader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace QOR
{

// Reads the controller's private state for the tests.
struct GameTestAccess
{
    static float TickAccumulator(const Game& g) { return g.mTickAccumulator; }
    // Looks a member up by its name, so that one table of names and numbers can check many
    // members. Flags convert to 0 or 1, which lets them share the int32_t column with the
    // counters.
    static int32_t Field(const Game& g, const std::string& name)
    {
        if (name == "mFadeState")
            return g.mFadeState;
        if (name == "mCycleActor")
            return g.mCycleActor;
        if (name == "mCycleIdleId")
            return g.mCycleIdleId;
        if (name == "mHoverId")
            return g.mHoverId;
        if (name == "mActivePlayerIndex")
            return g.mActivePlayerIndex;
        if (name == "mServerTick")
            return g.mServerTick;
        if (name == "mMpGameMode")
            return g.mMpGameMode;
        if (name == "mMaxPlayers")
            return g.mMaxPlayers;
        if (name == "mLocalPlayerIndex")
            return g.mLocalPlayerIndex;
        if (name == "mGameType")
            return g.mGameType;
        if (name == "mTick")
            return g.mTick;
        if (name == "mOrderCount")
            return g.mOrderCount;
        if (name == "mLastMissionResult")
            return g.mLastMissionResult;
        if (name == "mMpFreeplayLevel")
            return g.mMpFreeplayLevel;
        if (name == "mHighlightRefresh")
            return g.mHighlightRefresh;
        if (name == "mFireUpdatePhase")
            return g.mFireUpdatePhase;
        // flags as 0 / 1
        if (name == "mPaused")
            return g.mPaused;
        if (name == "mPauseAllowsCamera")
            return g.mPauseAllowsCamera;
        if (name == "mInputLocked")
            return g.mInputLocked;
        if (name == "mDragActive")
            return g.mDragActive;
        if (name == "mDragAllowed")
            return g.mDragAllowed;
        if (name == "mSinglePlayerRules")
            return g.mSinglePlayerRules;
        if (name == "mIsFreeplay")
            return g.mIsFreeplay;
        if (name == "mRecording")
            return g.mRecording;
        if (name == "mNetworkSuspended")
            return g.mNetworkSuspended;
        if (name == "mSessionEnded")
            return g.mSessionEnded;
        if (name == "mMasterServerJoined")
            return g.mMasterServerJoined;
        if (name == "mRemoteCommandActive")
            return g.mRemoteCommandActive;
        if (name == "mPendingAircraftOrders")
            return g.mPendingAircraftOrders;
        if (name == "mMissionTicksWhilePaused")
            return g.mMissionTicksWhilePaused;
        if (name == "mHighlightIconsOn")
            return g.mHighlightIconsOn;
        if (name == "mHighlightDirty")
            return g.mHighlightDirty;
        // Pointers are reported as present (1) or null (0); the object behind them is not looked
        // at.
        if (name == "mClient")
            return g.mClient != nullptr;
        if (name == "mServer")
            return g.mServer != nullptr;
        if (name == "mAdvertisedInfo")
            return g.mAdvertisedInfo != nullptr;
        if (name == "mGameTimer")
            return g.mGameTimer != nullptr;
        // FAIL() would not compile here, since it returns without a value. ADD_FAILURE records the
        // error and lets the function go on to return a number that no table in this file expects,
        // so a misspelt name fails twice.
        ADD_FAILURE() << "no field " << name;
        return -12345;
    }
    static double MatchStartTime(const Game& g) { return g.mMatchStartTime; }
    static float NetBlend(const Game& g) { return g.mNetBlend; }
    static float AutosaveCountdown(const Game& g) { return g.mAutosaveCountdown; }
    static float AutoplayCountdown(const Game& g) { return g.mAutoplayCountdown; }
    static const BLWString& ServerName(const Game& g) { return g.mServerName; }
    static const BLString& UnitListGroup(const Game& g) { return g.mUnitListGroup; }
    static const kit::Vector& CameraVelocity(const Game& g) { return g.mCameraVelocity; }
    static void SetCameraVelocity(Game& g, float v) { g.mCameraVelocity = kit::Vector{v, v, v, 1.0f}; }
    static const std::shared_ptr<kit::MeshBuffer>& SelectRectMesh(const Game& g) { return g.mSelectRectMesh; }
    static const std::shared_ptr<kit::MeshBufferObject>& SelectRectObject(const Game& g)
    {
        return g.mSelectRectObject;
    }
    // The order is Routefinder, Fire, Objects, Forces, Mission, Lights, and callers index the
    // result by position. A change here must be matched in the test that reads ids[0] to ids[5].
    static std::vector<int32_t> ProfileIds(const Game& g)
    {
        return {g.mProfileRoutefinder, g.mProfileFire,    g.mProfileObjects,
                g.mProfileForces,      g.mProfileMission, g.mProfileLights};
    }
    static void SetPending(Game& g) { g.mPendingAircraftOrders = true; }
    // Both values differ from the state the highlight test expects afterwards (icons off, fade 0),
    // so a reset that misses one of them shows up.
    static void SetHighlight(Game& g)
    {
        g.mHighlightIconsOn = true;
        g.mHighlightFade = 0.7f;
    }
    static float HighlightFade(const Game& g) { return g.mHighlightFade; }
    // Sets values that StartMission has to overwrite. None of them equals its reset value: 17 must
    // become -1, and 4, 3 and 99 must become 0.
    static void SetCounters(Game& g)
    {
        g.mOrderCount = 4;
        g.mFireUpdatePhase = 3;
        g.mCycleActor = 17;
        g.mTick = 99;
    }
};

} // namespace QOR

namespace
{

using QOR::Game;
using QOR::GameTestAccess;

// A mission that writes down the start calls.
class RecordingMission : public EMission
{
public:
    // The log is borrowed, not owned. It lives in the test body, which ends before TearDown, so
    // Start and OnStarted must not be called after the body has returned.
    explicit RecordingMission(std::vector<std::string>* log) : mLog(log) {}
    void Start() override { mLog->push_back("Start"); }
    void OnStarted() override { mLog->push_back("OnStarted"); }

private:
    std::vector<std::string>* mLog;
};

class GameCoreTest : public ::testing::Test
{
protected:
    // The particle manager is created before the controller, because the controller is expected to
    // be its listener as soon as it exists. The two console variables are set first, so creation
    // does not depend on what an earlier test left in them.
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        k7_gamespeed.SetFloat(1.0f);
        k7_difficulty.SetInt(1);
        ParticleManager::Create();
        mGame = Game::Create();
        // A fatal failure here makes the test framework skip the test body, so the bodies can use
        // mGame without a null check. TearDown still runs.
        ASSERT_NE(mGame, nullptr);
    }
    void TearDown() override
    {
        // Destroys whichever controller is current, also one that the test body created in place
        // of the first. It goes before the particle manager because it destroys its own effects
        // there and gives up its place as listener.
        Game::Destroy();
        ParticleManager::Destroy();
        // The hooks hold lambdas that capture locals of the test body by reference. Fresh hooks
        // keep a later test from calling into variables that are gone.
        GetGameHooks() = GameHooks();
        k7_gamespeed.SetFloat(1.0f);
        k7_difficulty.SetInt(1);
    }

    // Being a member, it exists before SetUp runs and is destroyed after TearDown, so it spans the
    // controller's whole life.
    vxtest::ConsoleCapture mConsole;
    // A plain pointer to the process-wide controller. A test that destroys and recreates the
    // controller has to set it again.
    Game* mGame = nullptr;
};

TEST_F(GameCoreTest, ConstructionValues)
{
    struct Row
    {
        const char* field;
        int32_t value;
    };
    const Row rows[] = {
        {"mFadeState", 0},
        {"mCycleActor", -1},
        {"mCycleIdleId", -1},
        {"mHoverId", -1},
        {"mActivePlayerIndex", -1},
        {"mServerTick", -1},
        {"mMpGameMode", 1},
        {"mMaxPlayers", 4},
        {"mLocalPlayerIndex", 0},
        {"mGameType", 0},
        {"mTick", 0},
        {"mOrderCount", 0},
        {"mLastMissionResult", 0},
        {"mMpFreeplayLevel", 0},
        {"mHighlightRefresh", 0},
        {"mFireUpdatePhase", 0},
        {"mPaused", 0},
        {"mPauseAllowsCamera", 0},
        {"mInputLocked", 0},
        {"mDragActive", 0},
        {"mDragAllowed", 1},
        {"mSinglePlayerRules", 1},
        {"mIsFreeplay", 0},
        {"mRecording", 0},
        {"mNetworkSuspended", 0},
        {"mSessionEnded", 0},
        {"mMasterServerJoined", 0},
        {"mRemoteCommandActive", 0},
        {"mPendingAircraftOrders", 0},
        {"mMissionTicksWhilePaused", 0},
        {"mHighlightIconsOn", 0},
        {"mHighlightDirty", 0},
        {"mClient", 0},
        {"mServer", 0},
        {"mAdvertisedInfo", 1},
        {"mGameTimer", 1},
    };
    // The checks are not fatal, so one wrong start value does not hide the others, and the field's
    // name is printed with the failure.
    for (const Row& row : rows)
        EXPECT_EQ(GameTestAccess::Field(*mGame, row.field), row.value) << row.field;

    // one tick of 1 / 20 s, one network blend step of 1 / 3
    EXPECT_FLOAT_EQ(GameTestAccess::TickAccumulator(*mGame), 0.05f);
    EXPECT_FLOAT_EQ(GameTestAccess::NetBlend(*mGame), 1.0f / 3.0f);
    // This is 1e12 rounded to the nearest float: floats lie 65536 apart at that size, and 15258789
    // * 65536 = 999999995904. The comparison is made in double precision, so writing 1e12 here
    // would miss by 4096 and fail.
    EXPECT_DOUBLE_EQ(GameTestAccess::MatchStartTime(*mGame), 999999995904.0);
    EXPECT_FLOAT_EQ(GameTestAccess::AutosaveCountdown(*mGame), 60.0f);
    EXPECT_FLOAT_EQ(GameTestAccess::AutoplayCountdown(*mGame), 120.0f);
    EXPECT_EQ(GameTestAccess::ServerName(*mGame).ToNarrow(), BLString("RYX_server"));
    EXPECT_EQ(GameTestAccess::UnitListGroup(*mGame), BLString("Injured Persons"));
    EXPECT_TRUE(CameraMoveEnabled && CameraZoomEnabled && CameraRotateEnabled && CameraEntryEnabled);
    EXPECT_TRUE(kit::GetShaderLibraryManager().IsLoaded("shaders/vx_game"));
    // the controller listens to the particle manager and has made the
    // shared objects
    EXPECT_EQ(ParticleManager::GetInstance()->GetListener(), mGame);
    ASSERT_NE(EArchiveStringTable::GetInstance(), nullptr);
    ASSERT_NE(EGameSound::GetInstance(), nullptr);
}

TEST_F(GameCoreTest, SelectionFrameAndProfilingElements)
{
    const auto& mesh = GameTestAccess::SelectRectMesh(*mGame);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 10);
    ASSERT_NE(mesh->GetDefaultTechnique(), nullptr);
    EXPECT_EQ(mesh->GetDefaultTechnique()->GetEffectName(), "selectrect");
    ASSERT_NE(GameTestAccess::SelectRectObject(*mGame), nullptr);
    EXPECT_EQ(GameTestAccess::SelectRectObject(*mGame)->GetVisibleBitmask(), 0u);

    // registered in the order Routefinder, Fire, Objects, Lights, Forces,
    // Mission, cursor; the fields hold them in their own order
    const std::vector<int32_t> ids = GameTestAccess::ProfileIds(*mGame);
    const kit::Profiling& profiling = kit::GetProfiling();
    EXPECT_EQ(profiling.GetElementName(ids[0]), "Routefinder update");
    EXPECT_EQ(profiling.GetElementName(ids[1]), "Fire update");
    EXPECT_EQ(profiling.GetElementName(ids[2]), "Objects update");
    EXPECT_EQ(profiling.GetElementName(ids[3]), "Forces update");
    EXPECT_EQ(profiling.GetElementName(ids[4]), "Mission update");
    EXPECT_EQ(profiling.GetElementName(ids[5]), "Lights update");
    // Ids are compared with their neighbours and not with fixed numbers. If Objects had id 12,
    // Lights would have to be 13 and Forces 14; the cursor element likewise follows directly on
    // Mission.
    EXPECT_EQ(ids[5], ids[2] + 1);
    EXPECT_EQ(ids[3], ids[5] + 1);
    EXPECT_EQ(profiling.GetElementName(g_profileUpdateMouseCursor), "UpdateMouseCursor");
    EXPECT_EQ(g_profileUpdateMouseCursor, ids[4] + 1);
}

TEST(GameConstruction, PlayerNameLosesCharacters27And28)
{
    vxtest::ConsoleCapture console;
    // The player name is a console variable and outlives the controller, so the old text is kept
    // and put back at the end.
    const BLWString before = k7_playername.GetWideText();
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, \x1b followed by b would be read as a single longer escape. The codes are 27, 28 and
    // 29, the last one just past the replaced pair. The name must be set before Create, whose
    // effect on it is tested.
    k7_playername.SetWideText(u"a\x1b"
                              u"b\x1c"
                              u"c\x1d");
    Game::Create();
    // Codes 27 and 28 turn into question marks one for one, so the length stays at six characters,
    // and code 29 is left alone.
    EXPECT_EQ(k7_playername.GetWideText(), BLWString(u"a?b?c\x1d"));
    Game::Destroy();
    k7_playername.SetWideText(before);
}

TEST_F(GameCoreTest, ParticleListenerDropsEffectsAndTellsClientsWhenServing)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    struct Row
    {
        int32_t gameType;
        int32_t networkId;
        bool queued;
    };
    // An event is expected for game types 3, 7, 9 and 12 when the network id is positive. Types 0,
    // 1 and 6 queue nothing even with id 7, and type 3 queues nothing for the ids 0 and -2.
    const Row rows[] = {
        {3, 7, true},  {7, 7, true},  {9, 7, true},  {12, 7, true},  {0, 7, false},
        {1, 7, false}, {6, 7, false}, {3, 0, false}, {3, -2, false},
    };
    for (const Row& row : rows)
    {
        // The controller is shared by all rows, so events of the row before would spoil the count.
        mGame->GetEventsToClients().Clear();
        mGame->SetGameType(row.gameType);
        ParticleEffect* kept = particles->CreateEffect("unitmove");
        ParticleEffect* gone = particles->CreateEffect("unitmove_b");
        gone->SetNetworkId(row.networkId);
        mGame->AddParticleEffect(kept);
        mGame->AddParticleEffect(gone);
        // The effect is destroyed through the manager and not through the controller. The
        // controller's list can then only shrink if the manager tells its listener.
        particles->DestroyEffect(gone);
        ASSERT_EQ(mGame->GetParticleEffects().size(), 1u) << row.gameType;
        EXPECT_EQ(mGame->GetParticleEffects()[0], kept);
        // Fatal on a wrong count, because the event at index 0 is fetched next.
        ASSERT_EQ(mGame->GetEventsToClients().GetCount(), row.queued ? 1 : 0)
            << row.gameType << " " << row.networkId;
        if (row.queued)
        {
            // The cast is not checked at run time; the wire id compared below is what shows that
            // the event is of the expected kind.
            auto* event = static_cast<MPRemoveParticleEffectEvent*>(mGame->GetEventsToClients().GetAt(0));
            EXPECT_EQ(event->GetWireId(), 80);
            EXPECT_EQ(event->GetEffectId(), row.networkId);
        }
        // The opposite direction: destroyed through the controller, the effect has to leave both
        // the controller's list and the manager.
        mGame->DestroyParticleEffect(kept);
        EXPECT_TRUE(mGame->GetParticleEffects().empty());
        EXPECT_FALSE(particles->IsLive(kept));
    }
    // leaving a game: the manager destroys everything without telling its
    // listener, so the controller empties its list itself
    mGame->SetGameType(0);
    mGame->AddParticleEffect(particles->CreateEffect("unitmove"));
    // The count is read and not taken as zero, since the last row destroyed an effect after it had
    // cleared the queue.
    const auto heard = mGame->GetEventsToClients().GetCount();
    mGame->LeaveGame(true);
    EXPECT_TRUE(mGame->GetParticleEffects().empty());
    EXPECT_EQ(particles->GetEffectCount(), 0);
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), heard);
}

// Two effects are handed to the controller and a third stays with the manager alone. After the
// controller is gone exactly that third one must be left, so destruction may not simply clear the
// manager.
TEST(GameDestruction, DestroysItsEffectsAndLetsGoOfTheManager)
{
    vxtest::ConsoleCapture console;
    ParticleManager* particles = ParticleManager::Create();
    Game* game = Game::Create();
    game->AddParticleEffect(particles->CreateEffect("unitmove"));
    game->AddParticleEffect(particles->CreateEffect("unitmove"));
    ParticleEffect* other = particles->CreateEffect("fire");
    // queued events die with the controller
    game->QueueEventToClients(new MPChangeSpeedEvent(2.0f));
    game->QueueEventToServer(new MPRemoveParticleEffectEvent(3));
    Game::Destroy();
    EXPECT_EQ(particles->GetListener(), nullptr);
    EXPECT_EQ(particles->GetEffectCount(), 1);
    EXPECT_TRUE(particles->IsLive(other));
    ParticleManager::Destroy();
}

TEST_F(GameCoreTest, StartMissionResetsTheSessionCountersAndStartsTheMission)
{
    std::vector<std::string> log;
    GetGameHooks().refreshInterfaceForMission = [&] { log.push_back("interface"); };
    GetGameHooks().refreshGameSpeedWindow = [&] { log.push_back("speed window"); };
    mGame->SetMission(new RecordingMission(&log));
    GameTestAccess::SetCounters(*mGame);
    // Moves the clock off zero, so that the tick count of 0 checked at the end proves a reset.
    mGame->GetClock().Tick();
    mGame->StartMission();
    // The whole sequence is compared, so the order counts as well: the interface is refreshed
    // before the mission's Start, and the speed window between Start and OnStarted.
    EXPECT_EQ(log, (std::vector<std::string>{"interface", "Start", "speed window", "OnStarted"}));
    EXPECT_EQ(mGame->GetOrderCount(), 0);
    EXPECT_EQ(mGame->GetTick(), 0);
    EXPECT_EQ(mGame->GetCycleActor(), -1);
    EXPECT_EQ(GameTestAccess::Field(*mGame, "mFireUpdatePhase"), 0);
    EXPECT_EQ(mGame->GetClock().GetTickCount(), 0u);
}

// The first call has nothing parked and must not touch the display. The second finds the flag set,
// refreshes the display once and drops the flag.
TEST_F(GameCoreTest, CancelPendingOrdersOnlyWithParkedOrders)
{
    int refreshed = 0;
    GetGameHooks().refreshOrderDisplay = [&] { ++refreshed; };
    mGame->CancelPendingOrders();
    EXPECT_EQ(refreshed, 0);
    GameTestAccess::SetPending(*mGame);
    mGame->CancelPendingOrders();
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(mGame->HasPendingAircraftOrders());
}

TEST_F(GameCoreTest, HighlightDirtySwitchesTheIconsOff)
{
    GameTestAccess::SetHighlight(*mGame);
    mGame->SetHighlightDirty();
    EXPECT_TRUE(mGame->IsHighlightDirty());
    EXPECT_EQ(GameTestAccess::Field(*mGame, "mHighlightIconsOn"), 0);
    EXPECT_FLOAT_EQ(GameTestAccess::HighlightFade(*mGame), 0.0f);
}

TEST_F(GameCoreTest, SetMissionClearsTheLatchedResult)
{
    mGame->SetMission(new EMission());
    EXPECT_EQ(mGame->GetLastMissionResult(), 0);
    EXPECT_NE(mGame->GetMission(), nullptr);
}

TEST_F(GameCoreTest, ClockRecordRoundTripAndOldVersions)
{
    // Seven ticks of 0.05 s give the 0.35 s of game time expected after loading.
    for (int i = 0; i < 7; ++i)
        mGame->GetClock().Tick();
    EMemoryArchive out;
    out.SetVersion(272);
    ASSERT_TRUE(mGame->SerializeClockTo(&out));

    // The old controller is destroyed before loading. A new one starts at tick 0, so the 7 found
    // later can only come from the archive.
    Game::Destroy();
    Game* loaded = Game::Create();
    EMemoryArchive in(*out.GetStream());
    in.SetVersion(272);
    ASSERT_TRUE(loaded->SerializeClockFrom(&in));
    EXPECT_EQ(loaded->GetClock().GetTickCount(), 7u);
    EXPECT_FLOAT_EQ(loaded->GetClock().GetGameTime(), 7 * 0.05f);

    // version 271 and older: the clock is read elsewhere; nothing is taken
    // from the archive
    for (int32_t version : {271, 100})
    {
        // Reading has to begin at position 0, because the check below takes a position that is
        // still 0 as proof that nothing was read.
        out.GetStream()->SeekRead(0);
        EMemoryArchive old(*out.GetStream());
        old.SetVersion(version);
        Game::Destroy();
        Game* fresh = Game::Create();
        ASSERT_TRUE(fresh->SerializeClockFrom(&old)) << version;
        EXPECT_EQ(fresh->GetClock().GetTickCount(), 0u);
        EXPECT_EQ(old.GetStream()->GetReadPosition(), 0u) << version;
    }
    // The controller from SetUp was destroyed above, so the fixture's pointer is moved to the one
    // now alive.
    mGame = Game::GetInstance();
}

TEST_F(GameCoreTest, CutClockRecordIsRefusedAndChangesNothing)
{
    for (int i = 0; i < 3; ++i)
        mGame->GetClock().Tick();
    EMemoryArchive out;
    out.SetVersion(272);
    ASSERT_TRUE(mGame->SerializeClockTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // Tries the record cut after 0, 8, 16 and so on bits, always short of its full length, so
    // every attempt has to be refused.
    for (uint32_t cut = 0; cut < bits; cut += 8)
    {
        EMemoryArchive part;
        // Copying a part moves the read position on, so each cut starts again from the front of
        // the record.
        out.GetStream()->SeekRead(0);
        // A cut of 0 leaves the part empty, which tests loading from an archive with no data at
        // all.
        if (cut > 0)
        {
            ASSERT_TRUE(out.GetStream()->ReadToStream(*part.GetStream(), cut));
        }
        EMemoryArchive in(*part.GetStream());
        in.SetVersion(272);
        SimulationClock& clock = mGame->GetClock();
        // One tick after a reset gives a count of 1, which differs from both the saved 3 and a
        // cleared 0. A refused load that had taken over the value, or had reset the clock, would
        // therefore be noticed.
        clock.Reset();
        clock.Tick();
        EXPECT_FALSE(mGame->SerializeClockFrom(&in)) << cut;
        EXPECT_EQ(clock.GetTickCount(), 1u) << cut;
    }
}

TEST(GameGenderNames, FiveNamesAndNothingElse)
{
    const struct
    {
        int32_t index;
        const char* name;
    } rows[] = {{-1, ""},      {0, "Man"},      {1, "Woman"}, {2, "Kid"},
                {3, "Animal"}, {4, "noGender"}, {5, ""},      {1000, ""}};
    for (const auto& row : rows)
    {
        // Indices outside 0 to 4 must give an empty text and not a null pointer, which this
        // comparison would not accept as equal to an empty string.
        EXPECT_STREQ(GetGenderName(row.index), row.name) << row.index;
        // the person prototype's names are the same texts
        EXPECT_STREQ(GetGenderName(row.index), PersonGenderName(row.index)) << row.index;
    }
}

TEST(GameSharedObjects, CreateClearsTheStringTableAndResetsTheSound)
{
    // Both objects are removed first, so the first call below has to create the table and the
    // second one meets a table that already holds a string.
    EArchiveStringTable::Destroy();
    EGameSound::Destroy();
    CreateArchiveStringTable();
    ASSERT_NE(EArchiveStringTable::GetInstance(), nullptr);
    EArchiveStringTable::GetInstance()->AddString("kept?");
    // A handle is drawn before CreateGameSound runs, and the counter must read 1 all the same
    // afterwards.
    EGameSound::Create()->NextLocalHandle();
    CreateArchiveStringTable();
    CreateGameSound();
    EXPECT_EQ(EArchiveStringTable::GetInstance()->GetCount(), 0);
    EXPECT_EQ(EGameSound::GetInstance()->GetCounter(), 1);
}

} // namespace
