// The sample map under data/ on which the running program orders units: a
// road entry point for every squad vehicle at the west side, a police
// officer and a squad car standing in the open. The generator below writes
// it with the program's own writers; the test loads the committed map in a
// game. The program's end-to-end test (tests/app/WiringEndToEndTest.cpp)
// plays on it.
//
// To regenerate it after an intended change of a format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='OrderSampleMap*'

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EntryExitPoint.h"

#include <filesystem>
#include <string>

namespace
{

using kit::Vector;

constexpr const char* kMapFile = "Maps/ordersample.k7m";
constexpr const char* kRepoFile = "data/data/maps/ordersample.k7m";
constexpr const char* kSquadFile = "Prototypes/Vehicles/Police/stw.k7p";
constexpr const char* kOfficerFile = "Prototypes/Persons/Police/officer.k7p";

constexpr int32_t kOfficerId = 4200;
constexpr int32_t kSquadId = 4201;

const SampleFile kPrototypes[] = {
    {kSquadFile, "data/data/prototypes/vehicles/police/stw.k7p"},
    {kOfficerFile, "data/data/prototypes/persons/police/officer.k7p"},
};

class OrderSampleMapTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps"));
        ScanCommittedSamples(kPrototypes);
        ERouteFinder::Create();
    }

    void TearDown() override
    {
        mScene->Clear();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }

    EGenericObject* Place(const char* file, int32_t id, const Vector& at)
    {
        EPrototype* prototype = EPrototypeManager::GetInstance()->GetPrototype(Mod(file));
        EXPECT_NE(prototype, nullptr) << file;
        EGenericObject* object = EActor::AsGenericObject(mScene->CreateObject(prototype, id));
        EXPECT_NE(object, nullptr) << file;
        if (object != nullptr)
            object->SetTransformRaw(at, kit::Matrix3());
        return object;
    }

    void MakeMap()
    {
        // the road in from the west edge: vehicles appear at x 1000 and drive
        // 800 units east
        auto* entry = new EntryExitPoint();
        entry->mKind = EntryExitPoint::kEntry;
        entry->mMode = EntryExitPoint::kLand;
        entry->mVehicleType = 500;
        entry->mPosition = Vector(1000.0f, 4000.0f, 0.0f);
        entry->mDirection = Vector(1.0f, 0.0f, 0.0f);
        entry->mLength = 800.0f;
        mScene->AddEntryExitPoint(entry);

        ASSERT_NE(Place(kOfficerFile, kOfficerId, Vector(3000.0f, 3000.0f, 0.0f)), nullptr);
        ASSERT_NE(Place(kSquadFile, kSquadId, Vector(3600.0f, 2600.0f, 0.0f)), nullptr);
        ASSERT_TRUE(WriteSceneAsMap(kMapFile));
    }
};

TEST_F(OrderSampleMapTest, TheGeneratorWritesTheSampleWhenAsked)
{
    if (!vxtest::RegeneratingSamples())
        GTEST_SKIP() << "regenerate with VX_WRITE_SAMPLES=1";
    MakeMap();
    CommitSample(kMapFile, kRepoFile);
}

TEST_F(OrderSampleMapTest, TheMapHoldsTheEntryPointTheOfficerAndTheSquadCar)
{
    CopyCommittedSample(kMapFile, kRepoFile);
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    mConsole->Forget();
    ASSERT_TRUE(game->LoadMap(Mod(kMapFile)));
    EXPECT_EQ(mConsole->CountStartingWith('?'), 0u) << ::testing::PrintToString(mConsole->Lines());

    ASSERT_EQ(mScene->GetEntryExitPoints().GetCount(), 1);
    const EntryExitPoint* entry = *mScene->GetEntryExitPoints().begin();
    EXPECT_EQ(entry->mKind, EntryExitPoint::kEntry);
    EXPECT_EQ(entry->mVehicleType, 500);
    EXPECT_FLOAT_EQ(entry->mPosition.x, 1000.0f);
    EXPECT_FLOAT_EQ(entry->mLength, 800.0f);

    EPerson* officer = EActor::AsPerson(mScene->GetGenericObject(kOfficerId));
    ASSERT_NE(officer, nullptr);
    EXPECT_FLOAT_EQ(officer->GetPosition().x, 3000.0f);
    EVehicle* squad = mScene->GetVehicle(kSquadId);
    ASSERT_NE(squad, nullptr);
    EXPECT_FLOAT_EQ(squad->GetPosition().y, 2600.0f);
}

} // namespace
