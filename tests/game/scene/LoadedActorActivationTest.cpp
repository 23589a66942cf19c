// Activating an actor that a save game brought back: its registration with
// the route finder does not replace the state the save restored.
#include "../router/RouterEnvironmentTestKit.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterEnvironment.h"
#include "game/scene/EScene.h"

#include <gtest/gtest.h>

namespace
{

using namespace envtest;
using LoadedActorActivationTest = EnvironmentTest;

TEST_F(LoadedActorActivationTest, ARouteRegisteredObjectKeepsItsSavedBounds)
{
    // one volume: registering it would set the bounds from the volume
    EObject* object = PlaceBox(Vector(1000, 2000, 0), Vector(20, 40, 60));
    // as loaded: the record says registered, the route finder has not seen it
    ERouteFinder::GetInstance()->RemoveObject(object);
    ASSERT_FALSE(ERouteFinder::GetInstance()->GetEnvironment().IsRegistered(object));
    object->SetRouteRegistered(true);
    const Vector saved(1003.25f, 1999.5f, 31.0f, 1.0f);
    object->SetBounds(saved, 41.5f, 22.75f);

    ASSERT_TRUE(mScene->ActivateLoadedActor(object));
    EXPECT_TRUE(ERouteFinder::GetInstance()->GetEnvironment().IsRegistered(object));
    EXPECT_EQ(object->mBoundCenter.x, saved.x);
    EXPECT_EQ(object->mBoundCenter.y, saved.y);
    EXPECT_EQ(object->mBoundCenter.z, saved.z);
    EXPECT_EQ(object->mBoundRadius, 41.5f);
    EXPECT_EQ(object->mBoundRadius2D, 22.75f);
}

// A carried object was taken out of the route finder when it was lifted;
// brought back by a save it stays out, or its carrier would run into it,
// until it is set down.
TEST_F(LoadedActorActivationTest, ACarriedObjectStaysOutOfTheRouteFinderUntilSetDown)
{
    EObject* carrier = PlaceBox(Vector(1000, 2000, 0), Vector(20, 20, 60));
    EObject* carried = PlaceBox(Vector(1010, 2000, 0), Vector(20, 20, 20));
    EObject* other = PlaceBox(Vector(3000, 2000, 0), Vector(20, 20, 20));
    carried->SetCarrier(carrier, false);
    const ERouterEnvironment& environment = ERouteFinder::GetInstance()->GetEnvironment();
    ASSERT_FALSE(environment.IsRegistered(carried));
    // as loaded: the route finder has seen neither
    ERouteFinder::GetInstance()->RemoveObject(other);
    for (EObject* object : {carried, other})
        object->SetRouteRegistered(true);

    for (EObject* object : {carried, other})
        ASSERT_TRUE(mScene->ActivateLoadedActor(object));
    EXPECT_FALSE(environment.IsRegistered(carried));
    EXPECT_FALSE(carried->IsRouteRegistered());
    EXPECT_TRUE(environment.IsRegistered(other));
    carried->SetCarrier(nullptr, false);
    EXPECT_TRUE(environment.IsRegistered(carried));
}

} // namespace
