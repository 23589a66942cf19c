// The route finder as the face of its collision environment: objects the
// scene adds are registered there, the queries answer from it unless a test
// function is installed, and the scene's removal unregisters.

#include "game/router/ERouteFinder.h"

#include "RouterEnvironmentTestKit.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouterEnvironment.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace envtest;

class RouteFinderForwardingTest : public EnvironmentTest
{
};

TEST_F(RouteFinderForwardingTest, TheScenesObjectsAreAskedInTheEnvironmentUnlessATestAnswers)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    EObject* stone = PlaceBox(Vector(0, 0, 0), Vector(100, 100, 100), "Grass");
    // the volumes follow the object once it is updated
    router->UpdateObject(stone);
    ASSERT_TRUE(router->GetEnvironment().IsRegistered(stone));
    ASSERT_NE(router->GetCollisionObject(stone), nullptr);
    std::vector<ECollisionObject*> volumes;
    router->GetCollisionVolumes(stone, volumes);
    EXPECT_EQ(volumes.size(), 1u);

    const Vector half(10, 10, 10);
    EXPECT_TRUE(router->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainAnything, 0));
    EXPECT_FALSE(router->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainCar, 0));
    EXPECT_FALSE(router->TestBox(half, Vector(65, 0, 0), Matrix3(), kTerrainAnything, 0));
    std::set<ECollisionObject*> found;
    router->QueryBox(Vector(-10, -10, -10), Vector(10, 10, 10), found, 0);
    EXPECT_EQ(found.size(), 1u);
    kit::Vector offset;
    float distance = -1.0f;
    ASSERT_TRUE(router->GetNearestVolumeDistance(stone, Vector(150, 0, 0), offset, &distance));
    EXPECT_NEAR(distance, 100.0f, 1e-3f);

    // an installed test answers in the environment's place
    router->SetBoxTest([](const Vector&, const Vector&, const Matrix3&, int32_t, int32_t) { return false; });
    EXPECT_FALSE(router->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainAnything, 0));
    router->SetBoxTest(nullptr);
    EXPECT_TRUE(router->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainAnything, 0));

    // the scene's removal unregisters
    mScene->RemoveActor(stone);
    EXPECT_FALSE(router->TestBox(half, Vector(55, 0, 0), Matrix3(), kTerrainAnything, 0));
    EXPECT_EQ(router->GetEnvironment().GetRegisteredObjects().size(), 0u);
}

TEST_F(RouteFinderForwardingTest, TheStreetStateComesFromTheNetworkUnlessSet)
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    EXPECT_EQ(router->GetStreetNetworkState(0), 0);
    EXPECT_EQ(router->GetStreetTypeFlag(0), router->GetStreetNetworkState(0));
    EXPECT_EQ(router->GetStreetNetworkState(2), 0);
    router->SetStreetTypeFlag(0, 1);
    EXPECT_EQ(router->GetStreetTypeFlag(0), 1);
    EXPECT_EQ(router->GetStreetTypeFlag(1), router->GetStreetNetworkState(1));
}

} // namespace
