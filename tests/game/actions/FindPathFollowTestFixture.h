#pragma once
// A find-path action that already holds its route, for the following and
// obstacle tests: a scene, a game ticking at 20 per second, and a route
// finder whose collision query answers the volumes the test sets (and counts
// the placements it was asked about).

#include "../SceneTestFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionFindPath.h"
#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLMath.h"

#include <cmath>
#include <memory>
#include <vector>

namespace findpathfollowtest
{

// A collision volume of an owner, with the stamp the test gives it.
class TestVolume : public ECollisionObject
{
public:
    TestVolume(EActor* owner, uint32_t stamp) : ECollisionObject(owner, false) { mStamp = stamp; }
    bool IsConcave() const override { return false; }
    kit::Vector GetBoundsMin() const override { return kit::Vector(0.0f, 0.0f, 0.0f); }
    kit::Vector GetBoundsMax() const override { return kit::Vector(0.0f, 0.0f, 0.0f); }
};

// A person that records what it is asked to do.
class RecordingPerson : public EPerson
{
public:
    void OnDanger(int32_t type, float amount, EActor* source) override
    {
        ++reactions;
        lastReaction = type;
        lastStrength = amount;
        lastCause = source;
    }
    void PlayIdleAnimation() override { ++idles; }
    // the maximum speed the find-path reads
    float GetMoveSpeed() const override { return speed; }
    float speed = 4.0f;
    int reactions = 0;
    int32_t lastReaction = 0;
    float lastStrength = 0.0f;
    EActor* lastCause = nullptr;
    int idles = 0;
};

// A straight polyline route along x from the start, all forward unless the
// flags say otherwise.
inline ERouterPath StraightRoute(const kit::Vector& start, float length, int32_t flags = 1)
{
    ERouterPath path(ERouterPath::kTypePolyline);
    path.AppendPoint(start, 0.0f, 0);
    path.AppendPoint(start + kit::Vector(length, 0.0f, 0.0f), 0.0f, flags);
    return path;
}

class FollowingTest : public SceneTest
{
protected:
    // 20 ticks per second: a speed of 4 moves 10 a tick.
    static constexpr float kTick = 0.05f;

    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        k7_tickspersecond.SetInt(20);
        mGame->GetClock().Tick();
        ERouteFinder::GetInstance()->SetCollisionCollector(
            [this](EActor*, const kit::Vector& position, const kit::Matrix3&, int32_t, float,
                   std::vector<ECollisionObject*>& hits)
            {
                mQueried.push_back(position);
                for (auto& volume : mVolumes)
                    hits.push_back(volume.get());
                return !hits.empty();
            });
    }
    void TearDown() override
    {
        mVolumes.clear();
        mScene->Clear();
        EActionFindPath::GetFollowHooks() = EActionFindPath::FollowHooks();
        EActionFindPath::SetLastHintTime(0.0f);
        k7_rf_stepsinadvance.SetInt(5);
        SceneTest::TearDown();
    }

    template <typename T>
    T* Add(T* actor, const kit::Vector& at, float radius = 0.0f, float heading = 0.0f)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        kit::Matrix3 rotation;
        MakeRotationZ(heading, rotation);
        actor->SetTransformRaw(at, rotation);
        SetBox(actor, at, radius);
        return actor;
    }
    // A square box of that 2-D radius around the point.
    static void SetBox(EActor* actor, const kit::Vector& at, float radius)
    {
        const float half = radius / std::sqrt(2.0f);
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(at.x - half, at.y - half, at.z);
        actor->ExtendBoundingBox(at.x + half, at.y + half, at.z + 100.0f);
    }
    RecordingPerson* AddPerson(const kit::Vector& at, float speed, float radius = 0.0f)
    {
        auto* person = Add(new RecordingPerson(), at, radius);
        person->speed = speed;
        return person;
    }

    // A find-path action on the owner, following the route towards the
    // goal; its speed cap is the owner's maximum speed.
    std::unique_ptr<EActionFindPath> Following(EGenericObject* owner, const ERouterPath& route,
                                               const kit::Vector& goal)
    {
        auto action = std::make_unique<EActionFindPath>();
        EXPECT_TRUE(action->Init(owner));
        action->mTarget = std::make_unique<EPositionTarget>(goal);
        action->mMainPath = route;
        action->mState = EActionFindPath::kStateFollow;
        action->mSpeedLimit = action->GetMaxSpeed();
        action->mSpeed = action->mSpeedLimit;
        return action;
    }
    // The owner as if it had driven the first part of the route.
    static void Travelled(EActionFindPath& action, float distance)
    {
        action.mTravelled = distance;
        action.mLastMoveFlags = static_cast<uint8_t>(action.mMainPath.GetMoveFlagsAtDistance(distance));
        kit::Vector at;
        float heading = 0.0f;
        action.mMainPath.GetPlacementAtDistance(distance, at, heading);
        action.GetOwner()->SetTransformRaw(at, action.GetOwner()->GetRotation());
    }
    // A standing (physics-held) or moving object.
    static void SetStanding(EGenericObject* object, bool standing)
    {
        object->mKinematic = !standing;
        object->mPhysicsDriven = standing;
    }
    void AddVolume(EActor* owner, uint32_t stamp = 0)
    {
        mVolumes.push_back(std::make_unique<TestVolume>(owner, stamp));
    }

    QOR::Game* mGame = nullptr;
    std::vector<std::unique_ptr<ECollisionObject>> mVolumes;
    std::vector<kit::Vector> mQueried;
};

} // namespace findpathfollowtest
