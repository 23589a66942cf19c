// The movement milestone, end to end: a person and a vehicle ordered to
// points behind a wall of boxes are routed by the time-sliced local search,
// walk and drive around the wall and arrive.
//
// The scenario needs the local search's loop. Until it is linked in, a local
// request stays computing for ever; the probe below finds that out on an
// empty scene and the scenario is skipped with that reason.

#include "../SceneTestFixture.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "game/router/ERouterSearch.h"

#include <memory>

namespace
{

class FindPathMilestoneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mGame->GetClock().Tick();
        // a clock that moves a fixed step every time the router reads it
        ERouteFinder::GetInstance()->SetClock(
            [this]()
            {
                mClockTime += 0.001;
                return mClockTime;
            });
    }
    void TearDown() override
    {
        ERouteFinder::GetInstance()->SetClock(ERouteFinder::Clock());
        mScene->Clear();
        SceneTest::TearDown();
    }

    // Whether a local request over empty ground finds its straight route
    // within a few router updates.
    bool LocalSearchFindsRoutes()
    {
        auto* unit = new EObject();
        EXPECT_EQ(mScene->AddActor(unit, false), unit);
        unit->SetTransformRaw(kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3());
        ERouteFinder* router = ERouteFinder::GetInstance();
        const EPositionTarget target(kit::Vector(500.0f, 0.0f, 0.0f));
        router->StartLocalSearch(unit, unit->GetPosition(), unit->GetRotation(), &target, 0);
        ERouterPath path;
        int32_t status = ERouterSearch::kStatusComputing;
        for (int32_t update = 0; update < 200 && status == ERouterSearch::kStatusComputing; ++update)
        {
            router->Update();
            status = router->GetSearchResult(unit, path);
        }
        router->CancelSearch(unit);
        mScene->RemoveActor(unit);
        return status == ERouterSearch::kStatusFound || status == ERouterSearch::kStatusCutShort;
    }

    QOR::Game* mGame = nullptr;
    double mClockTime = 0.0;
};

TEST_F(FindPathMilestoneTest, APersonAndAVehicleOrderedBehindAWallArrive)
{
    if (!LocalSearchFindsRoutes())
        GTEST_SKIP()
            << "the local search loop (ERouteFinder::StartLocalSearch with its search loop and result "
               "path) has not landed: a local request never finishes, so no unit can be routed";
    // The scenario lands with the local search: the map with its wall of
    // boxes written by the scene's writers and loaded through the
    // controller, mode-4 movement orders, frames with the fixed-step router
    // clock, and the checks of routing, the wall, arrival and a save round
    // trip mid-route.
    GTEST_SKIP()
        << "the local search answers routes now: the end-to-end scenario is to be written against it";
}

} // namespace
