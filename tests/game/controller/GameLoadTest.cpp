// Loading maps, missions and freeplay, and ending a game: map containers
// written with the scene's and the conditions' own chunk writers, missions
// made through the factory, and the interface reached through recording
// hooks.

#include "game/controller/Game.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionFactory.h"
#include "game/objects/EHouse.h"
#include "game/objects/OrientedBox.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/ScenePartHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"
#include "game/world/MapRecordIO.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/FileSystemTestTree.h"
#include "net/NetBitStream.h"
#include "render/CoreTime.h"

#include <string>
#include <vector>

namespace
{

// A mission made by the factory: its number, a result to report and a
// count of its ticks.
class FakeMission : public EMission
{
public:
    // The number is set once here, so a test can tell from GetMissionNumber which registration or
    // test made the object.
    explicit FakeMission(int32_t number) { SetMissionNumber(number); }
    void Tick() override { ++mTicks; }
    int32_t GetResult() override { return mResult; }

    int32_t mTicks = 0;
    int32_t mResult = 0;
};

// Gives the four bytes of a 32-bit word, lowest first: 259 is 0x103 and becomes 03 01 00 00. The
// value is shifted as unsigned, so a negative number is cut into its plain two's complement bytes.
std::string Int(int32_t v)
{
    std::string out;
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * k)));
    return out;
}

// Brings up the scene, route finder, conditions and game for each test and takes them down again.
// Interface calls end up as strings in mCalls, and console lines are read through mConsole, so a
// test that looks for either empties it first when an earlier step could have left the same text.
class GameLoadTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        MakeDevices(true);
        NetInstallBitStreamFactory();
        mScene = EScene::Create();
        ASSERT_NE(mScene, nullptr);
        ERouteFinder::Create();
        Conditions::Create();
        mGame = QOR::Game::Create();
        // Number 13 is left out on purpose, as MissionsAreMadeByNumber expects no mission for it.
        // The number is captured by value because the factory runs the lambda long after this loop
        // variable is gone.
        for (int32_t number : {0, 7, 20})
            MissionFactory::Register(number, [number] { return new FakeMission(number); });
        InstallHooks();
        // the route finder's part of the chunk: one word
        ScenePartHooks& parts = GetScenePartHooks();
        // The reader accepts only the word the writer put there. A scene chunk read from a wrong
        // offset would therefore fail the load instead of passing unnoticed.
        parts.writeRouterMapChunk = [](BLFile* file) { return maprecord::WriteInt(file, 77); };
        parts.readRouterMapChunk = [](BLFile* file)
        {
            int32_t value = 0;
            return maprecord::ReadInt(file, value) && value == 77;
        };
        // Loading a container of version 259 overwrites both console variables, so their texts are
        // kept here and put back in TearDown for the tests that follow.
        mShadowObject = k7_shadow_object.GetText();
        mShadowTerrain = k7_shadow_terrain.GetText();
        // Drops whatever the set-up printed, so a test's first look at the console sees its own
        // lines.
        mConsole->Forget();
    }

    void TearDown() override
    {
        // The installed lambdas hold this fixture's address. Replacing them first means nothing
        // destroyed below can call back into the recording hooks.
        GetSessionHooks() = SessionHooks();
        GetScenePartHooks() = ScenePartHooks();
        MissionFactory::Clear();
        k7_shadow_object.SetText(mShadowObject);
        k7_shadow_terrain.SetText(mShadowTerrain);
        // The singletons go in the reverse order of their creation: the game first, the scene
        // last. A test may already have destroyed the game, so this call can be the second one.
        QOR::Game::Destroy();
        Conditions::Destroy();
        ERouteFinder::Destroy();
        EScene::Destroy();
        EArchiveStringTable::Destroy();
        FileSystemTest::TearDown();
    }

    void InstallHooks()
    {
        SessionHooks& h = GetSessionHooks();
        // Each hook below stores its own copy of this lambda. An entry is the hook's word followed
        // by its arguments with single spaces between them, for example "openLoadingScreen 2 0"
        // for map 2 and sub mode 0, and tests must spell it exactly so.
        auto note = [this](const std::string& what) { mCalls.push_back(what); };
        // The menu is modelled as a real state: the open and close hooks change the flag that this
        // one reports, so the game sees the effect of its own calls.
        h.isMainMenuOpen = [this] { return mMainMenuOpen; };
        h.openMainMenu = [this, note]
        {
            mMainMenuOpen = true;
            note("openMainMenu");
        };
        h.closeMainMenu = [this, note]
        {
            mMainMenuOpen = false;
            note("closeMainMenu");
        };
        // Reports an open loading screen at all times, whatever was opened or closed before, so no
        // test has to open one before it can expect closeLoadingScreen.
        h.isLoadingScreenOpen = [] { return true; };
        h.closeLoadingScreen = [note] { note("closeLoadingScreen"); };
        h.closeLobbyDialogs = [note] { note("closeLobbyDialogs"); };
        h.openLoadingScreen = [note](int32_t map, int32_t subMode)
        { note("openLoadingScreen " + std::to_string(map) + " " + std::to_string(subMode)); };
        h.setLoadingText = [note](const char* id) { note(std::string("text ") + id); };
        h.setRadarPicture = [note](const BLWString& path) { note("picture " + U(path)); };
        h.addRadarArea = [note](const OrientedBox&) { note("radar area"); };
        h.missionResultDue = [note](int32_t result) { note("result " + std::to_string(result)); };
        h.setCursorPicture = [note](const char* picture) { note(std::string("cursor ") + picture); };
        h.startCampaignMission = [note](int32_t n) { note("campaign " + std::to_string(n)); };
        // Just one number at a time counts as a campaign entry, the one in mCampaignEntry.
        h.hasCampaignEntry = [this](int32_t n) { return n == mCampaignEntry; };
    }

    // Compares whole entries, so "result 1" is not found in "result 10". Text that is only the
    // start of an entry needs its own loop, as in the radar test.
    bool Called(const std::string& what) const
    {
        for (const std::string& call : mCalls)
        {
            if (call == what)
                return true;
        }
        return false;
    }

    // The scene chunk of the scene as it is now, then the scene emptied.
    std::string SceneChunk()
    {
        const std::string path = (mRoot / "chunk.bin").string();
        BLFile* out = FS().Open(W(path), BLFM_WRITE, false, 0);
        EXPECT_NE(out, nullptr);
        EXPECT_TRUE(mScene->SaveMap(out));
        // The file has to be closed before it is read back, so that all written bytes have reached
        // it.
        FS().Close(out);
        // Emptying the scene after saving makes sure that an actor found after a later load came
        // from the map and not from building it.
        mScene->Clear();
        return vxtest::ReadFileBytes(path);
    }
    // A conditions chunk holding one all-of condition.
    std::string ConditionsChunk()
    {
        // A separate object and not the singleton, so building a chunk leaves ConditionCount
        // unchanged.
        Conditions source;
        source.AddAllOf()->mName = BLString("c1");
        const std::string path = (mRoot / "conditions.bin").string();
        BLFile* out = FS().Open(W(path), BLFM_WRITE, false, 0);
        EXPECT_NE(out, nullptr);
        EXPECT_TRUE(source.WriteMapChunk(out));
        FS().Close(out);
        return vxtest::ReadFileBytes(path);
    }
    // The container of that version around a map holding one bridge
    // install point.
    std::string Container(int32_t version, const std::string& tag = "QORM")
    {
        // Starts from an empty scene so that the chunk holds exactly one actor. This also discards
        // anything a test had put in the scene, so Populate has to come after Container.
        mScene->Clear();
        mScene->CreateBridgeInstallPoint();
        // The order is tag, version, scene chunk, then the parts later versions added. A 257
        // container ends after the scene, 258 adds the conditions, and 259 adds two words more.
        std::string bytes = tag + Int(version) + SceneChunk();
        if (version >= 258)
            bytes += ConditionsChunk();
        // The first word is the object shadow value and the second the terrain one. They differ
        // from each other so that a swapped read shows.
        if (version >= 259)
            bytes += Int(7) + Int(9);
        return bytes;
    }
    void WriteMap(const std::string& name, const std::string& bytes)
    {
        // Tests ask for the same file as mod:Maps/ followed by the name.
        WriteFile("game/data/maps/" + name, bytes);
    }
    int32_t ActorCount() const { return mScene->GetActors().GetCount(); }
    // Adds the all-of and any-of lists of the singleton, so a condition left over in either one is
    // noticed.
    static size_t ConditionCount()
    {
        return Conditions::GetInstance()->GetAllOf().size() + Conditions::GetInstance()->GetAnyOf().size();
    }
    // A scene that is not empty: one bridge install point.
    void Populate() { mScene->CreateBridgeInstallPoint(); }

    EScene* mScene = nullptr;
    // Not owned by the fixture's pointer: the game is released through QOR::Game::Destroy, and a
    // test that does this early sets the pointer to null.
    QOR::Game* mGame = nullptr;
    std::vector<std::string> mCalls;
    bool mMainMenuOpen = true;
    // Matches none of the mission numbers the tests use, so missions count as having no campaign
    // entry until a test changes it.
    int32_t mCampaignEntry = -100;
    BLString mShadowObject;
    BLString mShadowTerrain;
};

TEST_F(GameLoadTest, ContainerVersionsGateConditionsAndShadowValues)
{
    struct Case
    {
        int32_t version;
        size_t conditions;
        const char* shadowObject;
    } cases[] = {{257, 0, "64"}, {258, 1, "64"}, {259, 1, "7"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // Without this, the condition loaded in an earlier round could be mistaken for one from
        // this container.
        Conditions::GetInstance()->Clear();
        // The start values 64 and 128 are unlike the 7 and 9 in the file. For 257 and 258 they
        // must survive the load, and for 259 they must be replaced.
        k7_shadow_object.SetText("64");
        k7_shadow_terrain.SetText("128");
        WriteMap("v.k7m", Container(c.version));
        ASSERT_TRUE(mGame->LoadMap(W("mod:Maps/v.k7m")));
        EXPECT_EQ(ActorCount(), 1);
        EXPECT_EQ(ConditionCount(), c.conditions);
        EXPECT_STREQ(k7_shadow_object.GetText().GetText(), c.shadowObject);
        EXPECT_STREQ(k7_shadow_terrain.GetText().GetText(), c.version >= 259 ? "9" : "128");
    }
}

TEST_F(GameLoadTest, TheTagIsNotCompared)
{
    // The version and all that follows are valid, so the tag is the only thing that could make
    // this load fail.
    WriteMap("tag.k7m", Container(259, "ABCD"));
    EXPECT_TRUE(mGame->LoadMap(W("mod:Maps/tag.k7m")));
    EXPECT_EQ(ActorCount(), 1);
}

TEST_F(GameLoadTest, ANewerContainerIsRefusedBeforeTheSceneChanges)
{
    WriteMap("new.k7m", Container(260));
    // Two points are placed after the container was built, while the map holds one. A count of 2
    // afterwards means the old scene was kept; 1 would mean the map was read, and 0 that the scene
    // was cleared.
    Populate();
    Populate();
    Conditions::GetInstance()->AddAnyOf();
    mConsole->Forget();
    EXPECT_FALSE(mGame->LoadMap(W("mod:Maps/new.k7m")));
    EXPECT_TRUE(mConsole->Has("?Invalid map version"));
    EXPECT_EQ(ActorCount(), 2);
    EXPECT_EQ(ConditionCount(), 1u);
}

TEST_F(GameLoadTest, ARefusedTerrainLeavesTheSceneAsItWas)
{
    // a scene chunk of a newer version is refused by the scene's own checks
    WriteMap("scene.k7m", "QORM" + Int(259) + Int(EScene::kMapChunkVersion + 1));
    Populate();
    EXPECT_FALSE(mGame->LoadMap(W("mod:Maps/scene.k7m")));
    EXPECT_TRUE(mConsole->Has("?Load scene failed"));
    EXPECT_EQ(ActorCount(), 1);
}

TEST_F(GameLoadTest, AFailureAfterTheSceneWasReadLeavesItEmpty)
{
    struct Case
    {
        const char* name;
        // The bytes that follow a valid scene chunk. In both cases the scene has been read by the
        // time the loader meets the fault.
        std::string tail;
        const char* line;
    } cases[] = {
        // a conditions chunk of a newer version
        {"cond.k7m", Int(999) + Int(0), "?Load conditions failed"},
        // the shadow values cut short
        {"short.k7m", ConditionsChunk() + Int(7), "?Map file cut short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Populate();
        // SceneChunk saves the point placed just above and then empties the scene, which is why
        // Populate is called again below. The load thus starts with an old actor and reads a new
        // one, and the expected count of 0 shows that neither stays.
        WriteMap(c.name, "QORM" + Int(259) + SceneChunk() + c.tail);
        Populate();
        mConsole->Forget();
        EXPECT_FALSE(mGame->LoadMap(W(std::string("mod:Maps/") + c.name)));
        EXPECT_TRUE(mConsole->Has(c.line));
        EXPECT_EQ(ActorCount(), 0);
    }
}

TEST_F(GameLoadTest, TheRadarTakesThePictureBesideTheMap)
{
    WriteMap("pic.k7m", Container(259));
    WriteMap("nopic.k7m", Container(259));
    // Only pic gets a picture file. The hook records a path and decodes nothing, so four bytes are
    // enough.
    WriteFile("game/data/maps/pic.dds", "DDS ");
    ASSERT_TRUE(mGame->LoadMap(W("mod:Maps/pic.k7m")));
    EXPECT_TRUE(Called("picture mod:Maps/pic.dds"));
    // the map's bridge install point is an area on the radar
    EXPECT_TRUE(Called("radar area"));
    EXPECT_EQ(U(mGame->GetMinimapPath()), "mod:Maps/pic.dds");
    mCalls.clear();
    ASSERT_TRUE(mGame->LoadMap(W("mod:Maps/nopic.k7m")));
    // The path is derived from the map's name even when there is no such file; the loop below
    // checks that the radar was not given it.
    EXPECT_EQ(U(mGame->GetMinimapPath()), "mod:Maps/nopic.dds");
    // rfind with position 0 only tests the start of the entry, so npos means the entry does not
    // begin with "picture".
    for (const std::string& call : mCalls)
        EXPECT_EQ(call.rfind("picture", 0), std::string::npos) << call;
}

TEST_F(GameLoadTest, MissionsAreMadeByNumber)
{
    struct Case
    {
        int32_t number;
        bool made;
    } cases[] = {{0, true}, {7, true}, {20, true}, {13, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        mGame->LoadMission(c.number);
        // The unknown number comes last, after mission 20 was loaded, so this also shows that a
        // failed LoadMission does not leave the previous mission in place.
        ASSERT_EQ(mGame->GetMission() != nullptr, c.made);
        if (c.made)
        {
            EXPECT_EQ(mGame->GetMission()->GetMissionNumber(), c.number);
        }
    }
    // a number outside the table cannot be registered either
    EXPECT_FALSE(MissionFactory::Register(13, [] { return new FakeMission(13); }));
}

// The core timer of the end-to-end run, moved by hand.
class HandTime : public ICoreTime
{
public:
    // The tests count in whole milliseconds and the interface wants seconds: 50 becomes 0.05.
    // Keeping an integer avoids rounding that would add up over the steps.
    double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
    float GetFrameDelta() const override { return 0.0f; }
    int64_t mMs = 0;
};

TEST_F(GameLoadTest, AStartedMissionRunsFramesTicksAndCountsItsWorld)
{
    WriteMap("run.k7m", Container(259));
    HandTime time;
    SetCoreTimeSource(&time);
    mGame->LoadMission(0);
    ASSERT_TRUE(mGame->LoadMap(W("mod:Maps/run.k7m")));
    // The cast holds because the factory's entry for number 0 makes a FakeMission.
    auto* mission = static_cast<FakeMission*>(mGame->GetMission());
    ASSERT_NE(mission, nullptr);
    auto* vehicle = new EVehicle();
    vehicle->SetFunctionType(5);
    ASSERT_EQ(mScene->AddActor(vehicle, false), vehicle);
    auto* house = new EHouse();
    house->SetName(W("house"));
    ASSERT_EQ(mScene->AddActor(house, false), house);

    // the start counts the world once
    mGame->StartMission();
    // The single vehicle is expected in both the general and the squad counter, so the counters
    // overlap and do not add up to a number of actors.
    EXPECT_EQ(mission->GetCounter("Vehicles"), 1);
    EXPECT_EQ(mission->GetCounter("Squad Vehicles"), 1);
    EXPECT_EQ(mission->GetCounter("Houses"), 1);
    EXPECT_EQ(mission->GetCounter("Burning Houses"), 0);

    mGame->UpdateFrame(1); // takes the timer's start
    // Differences are compared below and not totals, because starting the mission and the first
    // frame may already have ticked.
    const int32_t ticksBefore = mGame->GetTick();
    const int32_t missionTicksBefore = mission->mTicks;
    for (int k = 0; k < 10; ++k)
    {
        // Ten steps of 50 ms make 500 ms and must give ten ticks, one for each step, in the game
        // and in the mission alike.
        time.mMs += 50;
        mGame->UpdateFrame(1);
    }
    EXPECT_EQ(mGame->GetTick() - ticksBefore, 10);
    EXPECT_EQ(mission->mTicks - missionTicksBefore, 10);
    EXPECT_EQ(mGame->GetClock().GetTickCount(), static_cast<uint32_t>(mGame->GetTick()));

    // the next tick's counters follow the world
    house->SetBurning(true);
    // Setting the house on fire does not by itself promise a new count; time has to pass for one
    // more tick before the counter is read.
    time.mMs += 50;
    mGame->UpdateFrame(1);
    EXPECT_EQ(mission->GetCounter("Burning Houses"), 1);
    SetCoreTimeSource(nullptr);
}

TEST_F(GameLoadTest, FreeplayLoadsTheSubModesDefaultMap)
{
    for (const char* name : {"freeplay.k7m", "campaign.k7m", "multiplayer.k7m"})
        WriteMap(name, Container(259));
    // Six sub modes share three maps: 0, 1 and 7 use freeplay, 2 uses campaign, and 3 and 4 use
    // multiplayer. Sub mode 7 shows the fallback, and its null text means that the loading text is
    // not checked.
    struct Case
    {
        int32_t subMode;
        const char* map;
        const char* text;
    } cases[] = {{0, "freeplay", "ID_LOADING_FREEPLAY_NEVERENDING"},
                 {1, "freeplay", "ID_LOADING_FREEPLAY_CHALLENGE"},
                 {2, "campaign", "ID_LOADING_CAMPAIGN"},
                 {3, "multiplayer", "ID_LOADING_FREEPLAY_NEVERENDING_MP"},
                 {4, "multiplayer", "ID_LOADING_FREEPLAY_CHALLENGE_MP"},
                 {7, "freeplay", nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMode);
        mConsole->Forget();
        mCalls.clear();
        // An empty map name is what asks for the sub mode's default map.
        ASSERT_TRUE(mGame->StartFreeplay(c.subMode, BLWString()));
        EXPECT_TRUE(mConsole->Has(std::string("Loading Map 'mod:Maps/") + c.map + ".k7m'"));
        if (c.text != nullptr)
        {
            EXPECT_TRUE(Called(std::string("text ") + c.text));
        }
        ASSERT_NE(EFreeplay::GetController(), nullptr);
        // The freeplay controller is itself the game's mission, one object reached in two ways.
        EXPECT_EQ(mGame->GetMission(), EFreeplay::GetController());
        EXPECT_EQ(EFreeplay::GetController()->GetSubMode(), c.subMode);
        EXPECT_TRUE(mGame->IsFreeplay());
    }
}

TEST_F(GameLoadTest, FreeplayMapNamesAndExtensions)
{
    WriteMap("4100_fp2.k7m", Container(259));
    WriteMap("plain.k7m", Container(259));
    WriteMap("other.map", Container(259));
    // The request is in upper case while the file is in lower case, so both the index and the file
    // lookup must ignore case. The 2 in the name becomes the map index and is passed on to the
    // loading screen.
    ASSERT_TRUE(mGame->StartFreeplay(0, W("4100_FP2.K7M")));
    EXPECT_EQ(mGame->GetFreeplayMap(), 2);
    EXPECT_TRUE(Called("openLoadingScreen 2 0"));
    // another name keeps the index
    mConsole->Forget();
    // A name without an extension gets .k7m added, while other.map below keeps its own.
    ASSERT_TRUE(mGame->StartFreeplay(0, W("plain")));
    EXPECT_TRUE(mConsole->Has("Loading Map 'mod:Maps/plain.k7m'"));
    EXPECT_EQ(mGame->GetFreeplayMap(), 2);
    mConsole->Forget();
    ASSERT_TRUE(mGame->StartFreeplay(0, W("other.map")));
    EXPECT_TRUE(mConsole->Has("Loading Map 'mod:Maps/other.map'"));
}

TEST_F(GameLoadTest, AMapThatDoesNotLoadEndsTheFreeplaySession)
{
    WriteMap("broken.k7m", Container(260));
    // This file exists so that "../x" and "..x" are refused for their form and not because no map
    // could be found.
    WriteMap("x.k7m", Container(259));
    mMainMenuOpen = false;
    // The first name has no file, and the second has a container version that is too new. The
    // other four are refused by the name alone.
    for (const char* name : {"missing", "broken", "../x", "a\\b", "mod:x", "..x"})
    {
        SCOPED_TRACE(name);
        mCalls.clear();
        mConsole->Forget();
        // Opening the menu in the round before set the flag to true, so it is closed again for
        // each name.
        mMainMenuOpen = false;
        EXPECT_FALSE(mGame->StartFreeplay(0, W(name)));
        EXPECT_TRUE(Called("closeLoadingScreen"));
        EXPECT_TRUE(Called("openMainMenu"));
        EXPECT_EQ(mGame->GetMission(), nullptr);
        EXPECT_EQ(EFreeplay::GetController(), nullptr);
        EXPECT_FALSE(mGame->IsFreeplay());
    }
    // the refused names never reach the loader
    mConsole->Forget();
    EXPECT_FALSE(mGame->StartFreeplay(0, W("../x")));
    EXPECT_FALSE(mConsole->Has("Loading Map"));
}

TEST_F(GameLoadTest, AClientReportsTheLoadedMapAndWaitsForTheMatch)
{
    WriteMap("mp.k7m", Container(259));
    // The type has to be set before the start, because it decides whether the loaded map is
    // reported to the server.
    mGame->SetGameType(6);
    ASSERT_TRUE(mGame->StartFreeplay(3, W("mp")));
    ASSERT_EQ(mGame->GetEventsToServer().GetCount(), 1);
    EXPECT_TRUE(Called("text ID_MULTIPLAYER_WAITINGFORPLAYERS"));
    // the match has not begun
    EXPECT_EQ(mGame->GetMatchStartTime(), 999999995904.0);
}

TEST_F(GameLoadTest, TheMissionCommand)
{
    WriteMap("7.k7m", Container(259));
    WriteMap("x.k7m", Container(259));
    CommandManager* commands = CommandManager::GetInstance();
    ASSERT_NE(commands, nullptr);

    // a number without a campaign entry: that mission on the map of that name
    ASSERT_TRUE(commands->Execute("mission 7"));
    ASSERT_NE(mGame->GetMission(), nullptr);
    EXPECT_EQ(mGame->GetMission()->GetMissionNumber(), 7);
    EXPECT_TRUE(mConsole->Has("Loading Map 'mod:/Maps/7.k7m'"));

    // a path: the sandbox on the base name's map
    mConsole->Forget();
    // StartFreeplay refuses this same name, whereas the command strips the folders and goes on
    // with x.
    ASSERT_TRUE(commands->Execute("mission ../x"));
    ASSERT_NE(mGame->GetMission(), nullptr);
    EXPECT_EQ(mGame->GetMission()->GetMissionNumber(), 0);
    EXPECT_TRUE(mConsole->Has("Loading Map 'mod:/Maps/x.k7m'"));

    // a campaign entry is the campaign's to start
    mCampaignEntry = 7;
    mCalls.clear();
    EXPECT_TRUE(commands->Execute("mission 7"));
    EXPECT_TRUE(Called("campaign 7"));

    // a missing map ends the session that began
    mCalls.clear();
    // The text is neither a number nor the name of a map, so the load fails and the mission that
    // was already set is removed again.
    EXPECT_FALSE(commands->Execute("mission nowhere"));
    EXPECT_TRUE(Called("openMainMenu"));
    EXPECT_EQ(mGame->GetMission(), nullptr);

    mConsole->Forget();
    EXPECT_FALSE(commands->Execute("mission"));
    EXPECT_TRUE(mConsole->Has("?Usage: mission <scriptname | mission index>"));
}

TEST_F(GameLoadTest, TheCampaignCommandStartsTheCampaignMap)
{
    WriteMap("campaign.k7m", Container(259));
    ASSERT_TRUE(CommandManager::GetInstance()->Execute("campaign"));
    ASSERT_NE(EFreeplay::GetController(), nullptr);
    EXPECT_EQ(EFreeplay::GetController()->GetSubMode(), EFreeplay::kMissions);
    // Destroying the game has to take the freeplay controller with it, and the commands stay
    // registered afterwards: campaign then fails with a message.
    QOR::Game::Destroy();
    mGame = nullptr;
    EXPECT_EQ(EFreeplay::GetController(), nullptr);
    mConsole->Forget();
    EXPECT_FALSE(CommandManager::GetInstance()->Execute("campaign"));
    EXPECT_TRUE(mConsole->Has("?Game is not running, use startgame"));
}

TEST_F(GameLoadTest, EndSessionFromHostAndClientTypes)
{
    for (int32_t type : {3, 6})
    {
        SCOPED_TRACE(type);
        mGame->SetGameType(type);
        mGame->SetFreeplay(true);
        // The pointer is not kept, since EndSession is expected to remove the controller.
        new EFreeplay();
        // Pausing first makes the check below meaningful, as the game would otherwise never have
        // been paused.
        mGame->Pause(false, false);
        mCalls.clear();
        mGame->EndSession();
        EXPECT_EQ(mGame->GetMission(), nullptr);
        EXPECT_EQ(EFreeplay::GetController(), nullptr);
        EXPECT_FALSE(mGame->IsFreeplay());
        EXPECT_FALSE(mGame->IsPaused());
        EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
        EXPECT_EQ(mGame->GetActivePlayerIndex(), -1);
        EXPECT_EQ(mGame->GetMatchStartTime(), 999999995904.0);
        EXPECT_STREQ(mGame->GetUnitListGroup().GetText(), "Injured Persons");
        EXPECT_TRUE(Called("cursor base:gui/icons/cursor/default.dds"));
        // a second end finds nothing to delete
        mGame->EndSession();
    }
}

TEST_F(GameLoadTest, LeaveGameWithAndWithoutTheMenus)
{
    // The mission and the actors go in both rounds. The flag decides only the interface calls:
    // with true none of the three is made, with false all of them are.
    for (bool keepMenus : {true, false})
    {
        SCOPED_TRACE(keepMenus);
        Populate();
        mGame->SetMission(new FakeMission(3));
        mMainMenuOpen = false;
        mCalls.clear();
        mGame->LeaveGame(keepMenus);
        EXPECT_TRUE(mGame->IsSessionEnded());
        EXPECT_EQ(mGame->GetMission(), nullptr);
        EXPECT_EQ(ActorCount(), 0);
        EXPECT_EQ(Called("closeLobbyDialogs"), !keepMenus);
        EXPECT_EQ(Called("openMainMenu"), !keepMenus);
        EXPECT_EQ(Called("closeLoadingScreen"), !keepMenus);
    }
}

TEST_F(GameLoadTest, AModificationSwitchLoadsTheDefaultMapAgain)
{
    WriteMap("default/default.k7m", Container(259));
    // Leaves an old mission for the reset to remove. The mission must be gone afterwards, while
    // the one actor comes from the default map.
    mGame->SetMission(new FakeMission(4));
    mConsole->Forget();
    mGame->ResetToDefaultMap();
    EXPECT_EQ(mGame->GetMission(), nullptr);
    EXPECT_TRUE(mConsole->Has("Loading Map 'mod:Maps/default/default.k7m'"));
    EXPECT_EQ(ActorCount(), 1);
}

TEST_F(GameLoadTest, UpdateMissionLatchesTheResult)
{
    // a mission: a won result is latched with its dialog and a pause
    auto* mission = new FakeMission(3);
    mGame->SetMission(mission);
    // A result of 0 means still undecided, so this update latches nothing and the mission goes on.
    mGame->UpdateMission();
    EXPECT_EQ(mGame->GetLastMissionResult(), 0);
    mission->mResult = 1;
    mGame->UpdateMission();
    EXPECT_EQ(mGame->GetLastMissionResult(), 1);
    EXPECT_TRUE(Called("result 1"));
    EXPECT_TRUE(mGame->IsPaused());
    // latched: the tick stands still
    const int32_t ticks = mission->mTicks;
    mGame->UpdateMission();
    EXPECT_EQ(mission->mTicks, ticks);
    mGame->Resume();

    // freeplay: latched without a dialog or a pause
    mCalls.clear();
    mission = new FakeMission(3);
    // A new mission clears the latch: the 1 from the mission before would otherwise block the 2
    // expected below.
    mGame->SetMission(mission);
    mGame->SetFreeplay(true);
    mission->mResult = 2;
    mGame->UpdateMission();
    EXPECT_EQ(mGame->GetLastMissionResult(), 2);
    EXPECT_FALSE(Called("result 2"));
    EXPECT_FALSE(mGame->IsPaused());
    // a forced result wins
    mission = new FakeMission(3);
    // The freeplay flag is still set from above, so the forced result is also checked without a
    // dialog.
    mGame->SetMission(mission);
    mission->mResult = 2;
    mission->SetForcedResult(1);
    mGame->UpdateMission();
    EXPECT_EQ(mGame->GetLastMissionResult(), 1);
}

TEST_F(GameLoadTest, AWonCutsceneRequestsTheFirstMissionUnlatched)
{
    auto* mission = new FakeMission(0);
    mGame->SetMission(mission);
    mission->SetCutsceneMode(true);
    mission->mResult = 1;
    // Winning a cutscene asks for load index 1 instead of recording the result, so the last result
    // stays 0 and the game is not paused.
    mGame->UpdateMission();
    EXPECT_EQ(mGame->GetLastMissionResult(), 0);
    EXPECT_EQ(mGame->GetPendingLoadIndex(), 1u);
    EXPECT_TRUE(mGame->IsPendingLoad());
    EXPECT_FALSE(mGame->IsPaused());
    // looked at again the next frame
    mGame->UpdateMission();
    // One tick for each of the two updates. A latched result would have stopped the count at 1.
    EXPECT_EQ(mission->mTicks, 2);

    // lost in a cutscene: latched without a dialog
    mission->mResult = 2;
    // A loss takes the ordinary latch even in cutscene mode, although the win before it did not;
    // just the dialog is left out.
    mGame->UpdateMission();
    EXPECT_EQ(mGame->GetLastMissionResult(), 2);
    EXPECT_FALSE(Called("result 2"));
}

} // namespace
