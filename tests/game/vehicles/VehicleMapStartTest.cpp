// The sample map under data/ with a police squad car at a start entry point
// and a civil car on its standard path along a road. The generator below
// writes it with the program's own writers; the test loads the committed map
// in a game and checks where both vehicles stand and what they do.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='VehicleMapStart*'

#include "../actions/OrderLegTestActions.h"
#include "../objects/KindTestFixture.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/map/EStartEntryPoint.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/Conditions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using kit::Vector;

constexpr const char* kMapFile = "Maps/Samples/vehicles.k7m";
constexpr const char* kRepoFile = "data/data/maps/samples/vehicles.k7m";
constexpr const char* kSquadFile = "Prototypes/Vehicles/Police/stw.k7p";
constexpr const char* kCivilFile = "Prototypes/Vehicles/Civil/civilcar.k7p";

constexpr int32_t kSquadId = 4100;
constexpr int32_t kCivilId = 4101;

const SampleFile kPrototypes[] = {
    {kSquadFile, "data/data/prototypes/vehicles/police/stw.k7p"},
    {"Models/Vehicles/Police/stw.model", "data/data/models/vehicles/police/stw.model"},
    {kCivilFile, "data/data/prototypes/vehicles/civil/civilcar.k7p"},
    {"Models/Vehicles/Civil/car.model", "data/data/models/vehicles/civil/car.model"},
};

class VehicleMapStartTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps/Samples"));
        ScanCommittedSamples(kPrototypes);
        ERouteFinder::Create();
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());
    }

    void TearDown() override
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetMission(nullptr);
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    EVehicle* PlaceVehicle(const char* file, int32_t id, const Vector& at)
    {
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(Mod(file));
        EXPECT_NE(prototype, nullptr);
        EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, id));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr)
            vehicle->SetTransformRaw(at, kit::Matrix3());
        return vehicle;
    }

    // A road with a lane each way, a gate at the west edge, the squad car
    // at its base and a civil car that drives the road.
    void MakeMap()
    {
        auto* road = static_cast<EPath*>(mScene->CreatePath());
        ASSERT_NE(road, nullptr);
        road->SetName(BLWString(u"Main road"));
        for (const float x : {0.0f, 2000.0f, 4000.0f})
            road->GetCentreLine().AddPoint(Vector(x, 1000.0f, 0.0f), false);
        road->SetWidth(road->GetCentreLine().GetPoint(1), 200.0f);
        road->mSpeed = 8.0f;
        // traffic stops behind whatever stands on the road
        road->mCollisionMode = 1;

        auto* gate = static_cast<EStartEntryPoint*>(mScene->CreateStartEntryPoint());
        ASSERT_NE(gate, nullptr);
        gate->SetName(BLWString(u"West gate"));
        gate->SetDirection(Vector(1.0f, 0.0f, 0.0f));
        gate->Move(-200.0f, 500.0f, 0.0f);

        EVehicle* squad = PlaceVehicle(kSquadFile, kSquadId, Vector(3000.0f, 2500.0f, 0.0f));
        ASSERT_NE(squad, nullptr);
        squad->mStartObjectId = gate->GetId();
        squad->mStartDelay = 2.0f;
        squad->mReturnDelay = 1.0f;

        EVehicle* civil = PlaceVehicle(kCivilFile, kCivilId, Vector(100.0f, 1000.0f, 0.0f));
        ASSERT_NE(civil, nullptr);
        civil->mStandardPath = BLWString(u"Main road");

        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }

    static std::vector<std::string> Queue(EGenericObject& object)
    {
        std::vector<std::string> names;
        for (int32_t k = 0; k < object.GetActionCount(); ++k)
            names.emplace_back(object.GetActionList().GetAt(k)->GetClassName());
        return names;
    }
};

TEST_F(VehicleMapStartTest, TheGeneratorWritesTheSampleWhenAsked)
{
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeMap();
    CommitSample(kMapFile, kRepoFile);
}

TEST_F(VehicleMapStartTest, TheSquadCarWaitsHiddenAtItsGateAndTheCivilCarDrivesItsRoad)
{
    CopyCommittedSample(kMapFile, kRepoFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u) << ::testing::PrintToString(mConsole->Lines());

    EStartEntryPoint* gate = mScene->FindStartEntryPointByName("West gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_FLOAT_EQ(gate->mRadius, 100.0f);

    EVehicle* squad = mScene->GetVehicle(kSquadId);
    ASSERT_NE(squad, nullptr);
    EXPECT_EQ(squad->mStartObjectId, gate->GetId());
    // at home it will stand where the map put it
    EXPECT_FLOAT_EQ(squad->mHomePosition.x, 3000.0f);
    EXPECT_FLOAT_EQ(squad->mHomePosition.y, 2500.0f);
    // for now it waits hidden at the gate, facing the gate's way
    EXPECT_TRUE(squad->IsHidden());
    EXPECT_FLOAT_EQ(squad->mPlacedPosition.x, gate->mPosition.x);
    EXPECT_FLOAT_EQ(squad->mPlacedPosition.y, gate->mPosition.y);
    EXPECT_NEAR(squad->GetRotation().Column(0).x, 1.0f, 1e-4f);
    ASSERT_EQ(Queue(*squad), (std::vector<std::string>{"EActionWait", "EActionShowIfNotColliding",
                                                       "EActionFindPath", "EActionUnitArrived"}));
    EXPECT_FLOAT_EQ(static_cast<EActionWait*>(squad->GetActionList().GetAt(0))->GetDuration(), 2.0f);

    EVehicle* civil = mScene->GetVehicle(kCivilId);
    ASSERT_NE(civil, nullptr);
    EXPECT_FALSE(civil->IsHidden());
    ASSERT_NE(civil->mCurrentPath, nullptr);
    EXPECT_EQ(civil->mCurrentPath->GetName(), BLWString(u"Main road"));
    EXPECT_EQ(civil->GetTerrainClass(), 15);
    EXPECT_EQ(civil->mLightsOff, 0);
    // along the road at the road's own speed
    EXPECT_TRUE(civil->mPathForward);
    EXPECT_FLOAT_EQ(civil->mPathSpeed, 8.0f);
}

} // namespace
