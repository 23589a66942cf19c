#pragma once
// What the find-path tests share: a running game, units in the scene, and a
// route finder whose pending searches the test answers itself (a search
// that reports a chosen status and route).

#include "../SceneTestFixture.h"
#include "game/actions/ActionSettings.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "game/router/ERouterSearch.h"
#include "game/vehicles/EVehicle.h"

#include <memory>
#include <vector>

namespace findpathtest
{

// A pending search that answers the status and route it was given.
class AnsweringSearch final : public ERouterSearch
{
public:
    AnsweringSearch(int32_t kind, EGenericObject* object, int32_t status, const ERouterPath& path)
        : ERouterSearch(kind, object, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3(), nullptr, 0)
    {
        mStatus = status;
        mPath = path;
    }
    void Compute(double budget) override { (void)budget; }
    int32_t GetResult(ERouterPath& path) override { return ReportResult(path); }
};

// A person that counts its idle animations.
class CountingPerson : public EPerson
{
public:
    void PlayIdleAnimation() override { ++mIdles; }
    int mIdles = 0;
};

// A straight route along x from..to in steps of the given length.
inline ERouterPath StraightRoute(const kit::Vector& from, const kit::Vector& to, int32_t nodes)
{
    ERouterPath path(ERouterPath::kTypePolyline);
    for (int32_t i = 0; i < nodes; ++i)
    {
        const float t = nodes > 1 ? static_cast<float>(i) / static_cast<float>(nodes - 1) : 0.0f;
        path.AppendPoint(kit::Vector(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                     from.z + (to.z - from.z) * t, 1.0f),
                         0.0f, i == 0 ? 0 : 1);
    }
    return path;
}

class FindPathTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mGame = StartGame(0);
        mGame->GetClock().Tick();
        mRouter = ERouteFinder::GetInstance();
    }
    void TearDown() override
    {
        mScene->Clear();
        SceneTest::TearDown();
    }

    template <typename T>
    T* Add(T* actor, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f), float radius = 20.0f)
    {
        EXPECT_EQ(mScene->AddActor(actor, false), actor);
        actor->SetTransformRaw(at, kit::Matrix3());
        actor->ResetBoundingBox();
        actor->ExtendBoundingBox(kit::Vector(at.x - radius, at.y - radius, at.z));
        actor->ExtendBoundingBox(kit::Vector(at.x + radius, at.y + radius, at.z + 2.0f * radius));
        return actor;
    }
    CountingPerson* AddPerson(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        return Add(new CountingPerson(), at, 10.0f);
    }
    EVehicle* AddVehicle(int32_t functionType, const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* vehicle = Add(new EVehicle(), at, 100.0f);
        if (functionType != 0)
            vehicle->SetFunctionType(functionType);
        return vehicle;
    }
    // Replaces the object's pending search by one that answers the status
    // and route.
    void Answer(EGenericObject* object, int32_t status, const ERouterPath& path = ERouterPath())
    {
        const ERouterSearch* pending = mRouter->GetSearch(object);
        const int32_t kind = pending != nullptr ? pending->GetKind() : 1;
        mRouter->StartSearch(object, std::make_unique<AnsweringSearch>(kind, object, status, path));
    }
    // The kind of the object's pending search; 0 without one.
    int32_t PendingKind(const EGenericObject* object) const
    {
        const ERouterSearch* search = mRouter->GetSearch(object);
        return search != nullptr ? search->GetKind() : 0;
    }
    int32_t PendingFlags(const EGenericObject* object) const
    {
        const ERouterSearch* search = mRouter->GetSearch(object);
        return search != nullptr ? search->GetFlags() : -1;
    }

    QOR::Game* mGame = nullptr;
    ERouteFinder* mRouter = nullptr;
};

} // namespace findpathtest
