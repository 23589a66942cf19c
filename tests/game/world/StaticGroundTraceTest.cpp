// The scene grid's ground heights are traced through the physics world at
// map load, while the squad's vehicles still stand at their home places.
// The trace meets the static scenery only, so a vehicle leaves the ground
// under it at the terrain's while a house raises it to its roof.

#include "../objects/KindTestFixture.h"
#include "game/controller/Game.h"
#include "game/router/ERouteFinder.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/physics/PhysWorld.h"
#include "render/PhysicsManager.h"
#include "render/Terrain.h"

#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

class StaticGroundTraceTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        fs::remove_all(Path("game/data/Prototypes"));
        fs::remove_all(Path("game/data/Models"));
        for (const char* folder : {"prototypes", "models"})
            fs::copy(vxtest::SourceDir() / "data/data" / folder, Path(std::string("game/data/") + folder),
                     fs::copy_options::recursive);
        EPrototypeManager::GetInstance()->ScanPrototypes();
        (void)mHouse.release();
        (void)mBarrel.release();
        mKnown.clear();
        mKnownTypes.clear();
        ERouteFinder::Create();
        ERouteFinder::InstallSceneParts();
    }

    void TearDown() override
    {
        ShutdownPhysics();
        ERouteFinder::RemoveSceneParts();
        Conditions::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        KindTest::TearDown();
    }
};

// Mission 1's sample with the physics up before the load, as the program
// runs it: the squad's three vehicles have their bodies at their home
// places (1300, 1850 and 2400 on y 3450) and the house at (600, 4250).
TEST_F(StaticGroundTraceTest, AtMapLoadTheGroundIsTheTerrainUnderAVehicleAndTheRoofOnAHouse)
{
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    ASSERT_TRUE(InitPhysics());
    const std::string map = "samples/mission01.k7m";
    CopyCommittedSample("maps/" + map, "data/data/maps/" + map);
    ASSERT_TRUE(game->LoadMap(Mod("maps/" + map)));
    const phys::World* world = PhysicsManager::GetInstance()->GetWorld();
    ASSERT_NE(world, nullptr);
    SceneGrid& grid = mScene->GetGrid();

    struct Place
    {
        const char* what;
        float x;
        float y;
        bool scenery;
    };
    const Place places[] = {
        {"the small ambulance's home", 1300.0f, 3450.0f, false},
        {"the fire engine's home", 1850.0f, 3450.0f, false},
        {"the ambulance's home", 2400.0f, 3450.0f, false},
        {"the house", 600.0f, 4250.0f, true},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.what);
        // the first body a line down meets there, and the first static one
        const kit::Vector top(place.x * kBLToPhysics, place.y * kBLToPhysics, 32000.0f * kBLToPhysics);
        const kit::Vector down(0.0f, 0.0f, -1.0f);
        const float length = 64000.0f * kBLToPhysics;
        kit::Vector impact;
        kit::Vector normal;
        float distance = 0.0f;
        ASSERT_TRUE(world->Raycast(top, down, length, impact, normal, distance, phys::RayShapes::kAll));
        const float bodyTop = impact.z * kBLFromPhysics;
        ASSERT_TRUE(world->Raycast(top, down, length, impact, normal, distance, phys::RayShapes::kStatic));
        const float staticTop = impact.z * kBLFromPhysics;
        const bool movingHit =
            world->Raycast(top, down, length, impact, normal, distance, phys::RayShapes::kDynamic);
        // the traced ground: the roof of the house, the terrain under a vehicle
        const float ground = grid.GetGroundHeight(kit::Vector(place.x, place.y, 0.0f));
        if (place.scenery)
        {
            EXPECT_FALSE(movingHit);
            EXPECT_GT(staticTop, 100.0f);
            EXPECT_NEAR(ground, staticTop, 1.0f);
        }
        else
        {
            ASSERT_TRUE(movingHit);
            EXPECT_NEAR(impact.z * kBLFromPhysics, bodyTop, 0.01f);
            EXPECT_GT(bodyTop, staticTop + 50.0f);
            EXPECT_NEAR(ground, staticTop, 1.0f);
            EXPECT_NEAR(ground, 0.0f, 1.0f);
        }
    }
}

} // namespace
