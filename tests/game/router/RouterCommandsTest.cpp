// The router's console commands: the timing commands with and without the
// test vehicle (the ambulance sample the program ships, made by the writer
// below), the load-time passes on demand, the street networks' rebuild and
// connectivity lines, and the open houses' entrances.
//
// To regenerate the sample after an intended change of the format:
//   VX_SOURCE_DIR=$PWD VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='RouterCommands*'

#include "../objects/OpenHouseInteriorFixture.h"
#include "RouterEnvironmentTestKit.h"
#include "game/map/EStreet.h"
#include "game/map/EVirtualObject.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/ERouterSearch.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EVehiclePrototype.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"
#include "support/VxTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

// These tests run the router's console commands through the command manager and check the printed
// lines together with the state of the scene, the street networks and the registered objects. Both
// fixtures point the commands at an environment of their own through SetRouterCommandEnvironment;
// passing null sends them back to the route finder's own. Commands that drive a vehicle need the
// ambulance prototype, which WriteTestVehicle generates and UseCommittedTestVehicle copies in from
// the repository. Console lines pile up, so a test calls Forget before a command whose exact
// output it compares.
const SampleFile kTestVehicle[] = {
    {"Prototypes/Vehicles/Ambulance/rtw.k7p", "data/data/prototypes/vehicles/ambulance/rtw.k7p"},
};

// The fixture owns the environment and lends it to the commands as a raw pointer. Streets laid and
// vehicles made here live in the scene, while the environment knows only what a test registers or
// what update_streets takes in.
class RouterCommandsTest : public OpenHouseInteriorTest
{
protected:
    void SetUp() override
    {
        OpenHouseInteriorTest::SetUp();
        mEnv = std::make_unique<ERouterEnvironment>();
        // The callback asks mEnv each time a command needs the environment instead of holding a
        // pointer from now, so it follows the member through its life.
        SetRouterCommandEnvironment([this] { return mEnv.get(); });
        WriteData("Models/Vehicles/van.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/van.model"));
        // This is the model that the ambulance prototype names, so it has to be in place before a
        // test creates the vehicle.
        WriteData(
            "Models/Vehicles/Ambulance/rtw.model",
            vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/ambulance/rtw.model"));
    }
    // The order matters. The callback goes first, so no command can reach an environment that is
    // about to vanish. The scene is then cleared while the environment its actors were registered
    // in still exists, and only after that is the environment deleted and the base fixture taken
    // down.
    void TearDown() override
    {
        SetRouterCommandEnvironment(nullptr);
        mScene->Clear();
        mEnv.reset();
        OpenHouseInteriorTest::TearDown();
    }

    // A street of the scene through the points.
    void Lay(const std::vector<Vector>& points, int32_t type = EStreet::kCarStreet)
    {
        // Laying a street does not bring it into a street network by itself; tests run
        // update_streets afterwards for that.
        auto* street = static_cast<EStreet*>(mScene->CreateStreet());
        street->SetStreetType(type);
        street->SetTerrainType(BLString(EStreet::kDefaultTerrain));
        for (const Vector& p : points)
            street->GetCentreLine().AddPoint(p, false);
    }

    // The result is the command's own verdict, and commands differ in it: without the test vehicle
    // the timing commands give false, while rss prints its complaint and still gives true.
    static bool Run(const char* line) { return CommandManager::GetInstance()->Execute(BLString(line)); }

    // The ambulance the timing commands drive: an "Ambulance RTW" with one
    // box body of the van's size.
    void WriteTestVehicle()
    {
        // The directory has to exist before Save writes the prototype into it at the end.
        std::filesystem::create_directories(Path("game/data/Prototypes/Vehicles/Ambulance"));
        EVehiclePrototype rtw(BLWString(u""), BLWString(u"RTW"), Mod(kTestVehicle[0].mod));
        rtw.mModelName = BLWString(u"mod:Models/Vehicles/Ambulance/rtw.model");
        rtw.mMaterial = BLString("Metal");
        // "Ambulance RTW"
        rtw.mTaskType = 24;
        rtw.mPassengerCount = 2;
        rtw.mTransportCount = 1;
        // The body must be added first, because the box is pushed into mBodies[0] below.
        rtw.mPhysics.AddRigidBody();
        PhysicsGeom body;
        body.mClass = 1;
        body.mSize[0] = 250.0f;
        body.mSize[1] = 100.0f;
        body.mSize[2] = 120.0f;
        // 60 is half the height of 120, so a box centred there reaches from 0 to 120 and stands on
        // the ground instead of sinking into it.
        body.mPosition[2] = 60.0f;
        rtw.mPhysics.mBodies[0].mGeoms.push_back(body);
        ASSERT_TRUE(rtw.Save());
    }
    void UseCommittedTestVehicle()
    {
        // The file has to be there before the scan, or the prototype manager would not find it.
        // The console is emptied last, so lines printed by the scan do not count in tests that
        // expect exactly one line.
        CopyCommittedSamples(kTestVehicle);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        mConsole->Forget();
    }

    // The number of generic objects in the scene.
    int32_t ObjectCount() const { return static_cast<int32_t>(mScene->GetGenericObjects().GetCount()); }

    std::unique_ptr<ERouterEnvironment> mEnv;
};

TEST_F(RouterCommandsTest, SettingsAreRegisteredByNameWithTheirTypesAndDefaults)
{
    struct Case
    {
        const char* name;
        char type;
        // One float field serves all three types: switches are written as 0 or 1, and whole
        // numbers such as 3500 are exact in a float, so plain equality works for them too.
        float value;
    };
    const Case cases[] = {
        {"k7_rf_debug", ConsoleVar::kTypeBool, 0.0f},
        {"k7_rf_personusecurve", ConsoleVar::kTypeBool, 1.0f},
        {"k7_rf_bop", ConsoleVar::kTypeFloat, 80.0f},
        {"k7_rf_bov", ConsoleVar::kTypeFloat, 250.0f},
        {"k7_rf_bos", ConsoleVar::kTypeFloat, 1000.0f},
        {"k7_rf_mad", ConsoleVar::kTypeFloat, 0.05235988f},
        {"k7_rf_adf", ConsoleVar::kTypeFloat, 1.01f},
        {"k7_rf_htp", ConsoleVar::kTypeFloat, 200.0f},
        {"k7_rf_tef", ConsoleVar::kTypeFloat, 1.5f},
        {"k7_rf_tdtf", ConsoleVar::kTypeFloat, 0.6f},
        {"k7_rf_backfactor", ConsoleVar::kTypeFloat, 2.0f},
        {"k7_rf_changepenalty", ConsoleVar::kTypeFloat, 1000.0f},
        {"k7_rf_mscl", ConsoleVar::kTypeInt, 3500.0f},
        {"k7_rf_mqsl", ConsoleVar::kTypeInt, 5000.0f},
        {"k7_rf_mtsl", ConsoleVar::kTypeInt, 5000.0f},
        {"k7_rf_showstreetpos", ConsoleVar::kTypeBool, 0.0f},
        {"k7_rf_streetmode", ConsoleVar::kTypeInt, 0.0f},
    };
    for (const Case& c : cases)
    {
        const ConsoleVar* var = ConfigManager::GetInstance()->FindVar(c.name);
        ASSERT_NE(var, nullptr) << c.name;
        EXPECT_EQ(var->GetType(), c.type) << c.name;
        EXPECT_EQ(var->GetFloat(), c.value) << c.name;
        // Every setting is expected to be registered without any flags.
        EXPECT_EQ(var->GetFlags(), 0u) << c.name;
    }
    // the street mode is the one the street search reads
    EXPECT_EQ(ConfigManager::GetInstance()->FindVar("k7_rf_streetmode"), &k7_rf_streetmode);
}

TEST_F(RouterCommandsTest, TheWriterMakesTheCommittedTestVehicle)
{
    WriteTestVehicle();
    // The freshly written prototype is held against the committed one, so a change in the writer
    // or in the format shows up here until the sample is regenerated.
    CheckCommittedSamples(kTestVehicle);
}

TEST_F(RouterCommandsTest, TimingCommandsWithoutTheTestVehicleSayOneThing)
{
    for (const char* command :
         {"test_getspeed", "test_hascollision", "test_findcollisions", "test_intersects"})
    {
        mConsole->Forget();
        EXPECT_FALSE(Run(command)) << command;
        // after the prototype manager's own line
        ASSERT_FALSE(mConsole->Lines().empty()) << command;
        // All four commands are expected to give the same line, with the name test_getspeed in it
        // whichever of them was run.
        EXPECT_EQ(mConsole->Lines().back(), "?test_getspeed: no prototype found") << command;
        EXPECT_EQ(ObjectCount(), 0) << command;
    }
}

TEST_F(RouterCommandsTest, TimingCommandsPrintTheirFormatsAndDeleteTheVehicle)
{
    UseCommittedTestVehicle();
    struct Case
    {
        const char* command;
        const char* start;
    };
    // The measured times differ from run to run, so each case names only the fixed text at the
    // start of its line. Both collision commands state 100000 calls.
    for (const Case& c : {Case{"test_getspeed", "test_getspeed: "},
                          Case{"test_hascollision", "test_hascollision: num: 100000    total: "},
                          Case{"test_findcollisions", "test_findcollisions: num: 100000    total: "}})
    {
        mConsole->Forget();
        EXPECT_TRUE(Run(c.command)) << c.command;
        const std::vector<std::string> lines = mConsole->Lines();
        ASSERT_EQ(lines.size(), 1u) << c.command << ": " << lines.front();
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means "starts with" and anything else gives npos.
        EXPECT_EQ(lines[0].rfind(c.start, 0), 0u) << lines[0];
        // The speed command has a line of its own format, without the total and per-call times.
        if (std::string(c.command) != "test_getspeed")
        {
            EXPECT_NE(lines[0].find(" s    per call: "), std::string::npos) << lines[0];
        }
        // The commands create a vehicle for the measurement, and it must be gone again when they
        // return.
        EXPECT_EQ(ObjectCount(), 0) << c.command;
    }
}

TEST_F(RouterCommandsTest, IntersectsNeedsTwoVolumesAndTimesAMillionTests)
{
    UseCommittedTestVehicle();
    // an empty map: at most the test vehicle's own volume
    EXPECT_TRUE(Run("test_intersects"));
    // Too few volumes is a reported condition and not a failed command: the line is printed, yet
    // the run above returned true.
    EXPECT_TRUE(mConsole->Has("?not enough boxes"));
    EXPECT_EQ(ObjectCount(), 0);

    // two parked ambulances in the world
    EPrototype* crate = EPrototypeManager::GetInstance()->GetPrototype(Mod(kTestVehicle[0].mod));
    ASSERT_NE(crate, nullptr);
    // The centres are 500 apart and the body is 250 at its longest, so the two boxes stand clear
    // of each other.
    for (const float x : {100.0f, 600.0f})
    {
        EActor* parked = mScene->CreateObject(crate, -1);
        ASSERT_NE(parked, nullptr);
        static_cast<EGenericObject*>(parked)->SetPosition(Vector(x, 0, 0));
        // The vehicle is registered after it has been placed, so the environment takes it in at
        // its final position. Creating it in the scene does not register it with this environment.
        mEnv->AddObject(parked);
    }
    ASSERT_EQ(ObjectCount(), 2);
    mConsole->Forget();
    EXPECT_TRUE(Run("test_intersects"));
    const std::vector<std::string> lines = mConsole->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("test_intersects: num: 1000000    total: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" s    per call:    "), std::string::npos) << lines[0];
    // The two parked vehicles are still there and nothing has been added: the command removes its
    // own vehicle and leaves the others alone.
    EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(RouterCommandsTest, StreetChecksPrintOneLinePerNetwork)
{
    // both networks empty: connected
    EXPECT_TRUE(Run("rfCheckStreets"));
    EXPECT_EQ(mConsole->Lines(), (std::vector<std::string>{"StreetCheck ST_CARSTREET succeded",
                                                           "StreetCheck ST_WATERSTREET succeded"}));

    // two car streets far apart; one water street: update_streets takes
    // them into the networks
    auto lay = [&](const std::vector<Vector>& points, int32_t type) { Lay(points, type); };
    // The two car streets run parallel, 5000 apart, and share no point, so their nodes fall into
    // two separate groups. The single water street is connected in itself, which lets one network
    // fail while the other passes.
    lay({{0, 0, 0}, {1000, 0, 0}}, EStreet::kCarStreet);
    lay({{0, 5000, 0}, {1000, 5000, 0}}, EStreet::kCarStreet);
    lay({{0, -5000, 0}, {1000, -5000, 0}}, EStreet::kWaterStreet);
    EXPECT_TRUE(Run("update_streets"));
    // The counts are checked before the connectivity, so that a "failed" line cannot be put down
    // to streets that went missing or landed in the wrong network.
    EXPECT_EQ(mEnv->GetStreetNetwork(ERouterEnvironment::kCarStreets).GetStreetCount(), 2);
    EXPECT_EQ(mEnv->GetStreetNetwork(ERouterEnvironment::kWaterStreets).GetStreetCount(), 1);
    mConsole->Forget();
    EXPECT_TRUE(Run("rfCheckStreets"));
    EXPECT_EQ(mConsole->Lines(),
              (std::vector<std::string>{"StreetCheck ST_CARSTREET failed: nodes not connected",
                                        "StreetCheck ST_WATERSTREET succeded"}));
}

TEST_F(RouterCommandsTest, LoadTimePassesRunOnDemand)
{
    UseCommittedTestVehicle();
    EPrototype* rtw = EPrototypeManager::GetInstance()->GetPrototype(Mod(kTestVehicle[0].mod));
    ASSERT_NE(rtw, nullptr);
    EActor* parked = mScene->CreateObject(rtw, -1);
    ASSERT_NE(parked, nullptr);
    mEnv->AddObject(parked);
    // Without this check the later ones would say nothing, as a vehicle that was never registered
    // could not be removed by a pass either.
    ASSERT_TRUE(mEnv->IsRegistered(parked));
    // a vehicle is no plain scenery: nothing is removed or merged, twice
    for (const char* command : {"k7_rf_rabso", "k7_rf_rabso", "rfOptBox", "rfOptAvoid"})
    {
        EXPECT_TRUE(Run(command)) << command;
        EXPECT_TRUE(mEnv->IsRegistered(parked)) << command;
    }
    // on the route finder's own environment (empty) as well
    SetRouterCommandEnvironment(nullptr);
    // update_streets and rfCheckStreets are included here, so commands that rebuild or walk the
    // networks must also cope with having no streets at all.
    for (const char* command : {"k7_rf_rabso", "rfOptBox", "rfOptAvoid", "update_streets", "rfCheckStreets"})
        EXPECT_TRUE(Run(command)) << command;
    // The router's complaints start with a question mark, so this asks that none of the commands
    // run above printed one.
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u);
}

TEST_F(RouterCommandsTest, OpenAndCloseEveryOpenHouse)
{
    std::vector<EOpenHouse*> houses;
    for (const float x : {0.0f, 1000.0f})
        houses.push_back(AddHouse(MakeHousePrototype(0.0f), Vector(x, 0, 0)));
    // The index operator creates the entrance's door state if the house has none yet. The commands
    // then have a door to switch, and the at() calls below find an entry instead of throwing.
    for (EOpenHouse* house : houses)
        house->GetDoorStates()[kEntranceId].mId = kEntranceId;

    EXPECT_TRUE(Run("oh"));
    for (EOpenHouse* house : houses)
    {
        // Opening a house has two effects that must go together: the interior is shown and the
        // entrance door is open. The close command has to undo both.
        EXPECT_TRUE(house->IsInteriorShown());
        EXPECT_EQ(house->GetDoorStates().at(kEntranceId).mState, EOpenHouse::kDoorOpen);
    }
    EXPECT_TRUE(Run("ch"));
    for (EOpenHouse* house : houses)
    {
        EXPECT_FALSE(house->IsInteriorShown());
        EXPECT_EQ(house->GetDoorStates().at(kEntranceId).mState, EOpenHouse::kDoorClosed);
    }
}

} // namespace

TEST_F(RouterCommandsTest, StreetSearchCommandLeavesItsVehicleSearching)
{
    // without the test vehicle
    EXPECT_TRUE(Run("rss 1 2 3 4"));
    ASSERT_FALSE(mConsole->Lines().empty());
    EXPECT_EQ(mConsole->Lines().back(), "?no prototype found");
    // The command gives up before it has put anything into the scene.
    EXPECT_EQ(ObjectCount(), 0);

    UseCommittedTestVehicle();
    // the route finder's own streets: along y = 0 at the test height
    SetRouterCommandEnvironment(nullptr);
    // The street's height of -780 is the height at which the command places its start and target,
    // as the expected positions below show. The four points, 1000 apart, give the search several
    // nodes to run along.
    Lay({{0, 0, -780}, {1000, 0, -780}, {2000, 0, -780}, {3000, 0, -780}});
    ASSERT_TRUE(Run("update_streets"));
    ERouteFinder* finder = ERouteFinder::GetInstance();
    // An empty network would also yield "no path", so the first two cases would pass for the wrong
    // reason without this check.
    ASSERT_GT(finder->GetEnvironment().GetStreetNetwork(0).GetNodeCount(), 0);

    struct Case
    {
        const char* line;
        Vector from;
        Vector to;
        int32_t status;
    };
    // The four numbers are the start's x and y, then the target's x and y. With none or only three
    // of them the command falls back to 0, 0 for both ends, so "rss 1 2 3" does not use the
    // numbers it was given. In the last case the ends lie 300 outside the street, which runs from
    // 0 to 3000, and a path is still found.
    const Case cases[] = {
        // start and target at the same node
        {"rss", Vector(0, 0, -780), Vector(0, 0, -780), ERouterSearch::kStatusNoPath},
        {"rss 1 2 3", Vector(0, 0, -780), Vector(0, 0, -780), ERouterSearch::kStatusNoPath},
        {"rss -300 0 3300 0", Vector(-300, 0, -780), Vector(3300, 0, -780), ERouterSearch::kStatusFound},
    };
    // The count grows by one with each case, because no vehicle is removed between them.
    int32_t vehicles = ObjectCount();
    for (const Case& c : cases)
    {
        mConsole->Forget();
        EXPECT_TRUE(Run(c.line)) << c.line;
        // the vehicle stays in the scene
        ASSERT_EQ(ObjectCount(), ++vehicles) << c.line;
        EGenericObject* vehicle = nullptr;
        // The loop runs to the end and keeps the last object in the list, which is taken to be the
        // vehicle this case has just added. Stopping at the first would pick up an earlier case's
        // vehicle.
        for (auto* node = mScene->GetGenericObjects().First(); node != nullptr;
             node = mScene->GetGenericObjects().Next(node))
            vehicle = static_cast<EGenericObject*>(node->mValue);
        ASSERT_NE(vehicle, nullptr);
        const ERouterSearch* search = finder->GetSearch(vehicle);
        ASSERT_NE(search, nullptr) << c.line;
        EXPECT_EQ(search->GetKind(), ERouterSearch::kKindStreet) << c.line;
        EXPECT_NEAR(search->GetStartPosition().x, c.from.x, 1e-3f) << c.line;
        EXPECT_NEAR(search->GetStartPosition().y, c.from.y, 1e-3f) << c.line;
        ASSERT_NE(search->GetTarget(), nullptr);
        EXPECT_TRUE(search->GetTarget()->GetPosition(0)->IsNear(c.to, 1e-3f)) << c.line;
        // one update has run: the street search is done in it
        EXPECT_EQ(search->GetStatus(), c.status) << c.line;
        ERouterPath path;
        EXPECT_EQ(finder->GetSearchResult(vehicle, path), c.status) << c.line;
        // Both sides are truth values, so this checks two directions at once: a found path has
        // nodes, and a search without a path leaves the passed one empty.
        EXPECT_EQ(path.GetNodeCount() > 0, c.status == ERouterSearch::kStatusFound) << c.line;
    }
}

namespace
{

// The load-time passes on an environment of the test's own with boxes and
// areas.
class RouterCommandPassesTest : public envtest::EnvironmentTest
{
protected:
    void SetUp() override
    {
        // The base fixture provides mEnv, so it is set up before the commands are pointed at it.
        envtest::EnvironmentTest::SetUp();
        SetRouterCommandEnvironment([this] { return mEnv.get(); });
    }
    void TearDown() override
    {
        // The callback is withdrawn while mEnv is still there, the reverse of the order in SetUp.
        SetRouterCommandEnvironment(nullptr);
        envtest::EnvironmentTest::TearDown();
    }
};

TEST_F(RouterCommandPassesTest, RemovingEnclosedObjectsTwiceFindsNothingTheSecondTime)
{
    mEnv->AddVirtualObject(MakeArea(0, 0, 100, "Wall"));
    // The two boxes differ only in x: 50 lies within the wall area, while 500 is well clear of it.
    EObject* inside = PlaceBox(Vector(50, 50, 10), Vector(10, 10, 10));
    EObject* outside = PlaceBox(Vector(500, 50, 10), Vector(10, 10, 10));
    mEnv->AddObject(inside);
    mEnv->AddObject(outside);
    const size_t before = mEnv->GetRegisteredObjects().size();

    EXPECT_TRUE(CommandManager::GetInstance()->Execute("k7_rf_rabso"));
    EXPECT_FALSE(mEnv->IsRegistered(inside));
    EXPECT_TRUE(mEnv->IsRegistered(outside));
    // This is a copy of the list, so it keeps the state after the first run for comparison with
    // the second.
    const std::vector<EActor*> left = mEnv->GetRegisteredObjects();
    // Exactly one entry has gone, so the pass took the enclosed box and nothing else, the wall
    // area included.
    EXPECT_EQ(left.size(), before - 1);

    EXPECT_TRUE(CommandManager::GetInstance()->Execute("k7_rf_rabso"));
    // The comparison covers the same pointers in the same order, so the second run may neither
    // remove nor reorder anything.
    EXPECT_EQ(mEnv->GetRegisteredObjects(), left);
}

} // namespace
