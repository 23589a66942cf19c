#pragma once
// What the flight tests share: the helicopter fixture (a game on flat
// ground at 0), route searches whose results the test scripts and that
// reach the flight through the route finder, a record of the searches the
// flight asked for, and straight routes at a height above the ground.

#include "../vehicles/ArchiveCuts.h"
#include "../vehicles/HelicopterTestFixture.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionPush.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterPath.h"
#include "game/router/ERouterSearch.h"
#include "ge_baselib/BLMath.h"

#include <deque>
#include <memory>
#include <vector>

namespace flytest
{

// A search that has its result from the start.
class ScriptedSearch final : public ERouterSearch
{
public:
    ScriptedSearch(EGenericObject* object, const ERouteTarget* target, int32_t flags, int32_t status,
                   const ERouterPath& path)
        : ERouterSearch(kKindHelicopter, object, object->GetPosition(), object->GetRotation(), target, flags)
    {
        mStatus = status;
        mPath = path;
    }
    void Compute(double) override {}
    int32_t GetResult(ERouterPath& path) override { return ReportResult(path); }
};

// A volume of another owner, made or touched at the tick.
class TrafficVolume final : public ECollisionBox
{
public:
    TrafficVolume(EActor* owner, uint32_t stamp)
    {
        mOwner = owner;
        mStamp = stamp;
    }
};

struct SearchRequest
{
    bool ground = false;
    int32_t flags = 0;
    int32_t targetType = 0;
    kit::Vector target;
    kit::Vector from;
};

// The action's saved state as a memory archive holds it.
inline std::unique_ptr<EMemoryArchive> Saved(EAction& action)
{
    auto archive = std::make_unique<EMemoryArchive>();
    EXPECT_TRUE(action.SerializeTo(archive.get()));
    return archive;
}

// What an archive holds, bit for bit.
inline std::vector<uint8_t> BytesOf(EMemoryArchive& archive)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(archive.GetSize() + 7) / 8 + 1);
    archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A straight route through the points (heights above the ground).
inline ERouterPath Route(const std::vector<kit::Vector>& points)
{
    ERouterPath path;
    path.SetType(ERouterPath::kTypePolyline);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const kit::Vector& to = i + 1 < points.size() ? points[i + 1] : points[i];
        const kit::Vector& from = i + 1 < points.size() ? points[i] : points[i > 0 ? i - 1 : 0];
        path.AppendPoint(points[i], HeadingFromVector(to - from), i == 0 ? 0 : 1);
    }
    return path;
}

class FlightTest : public helitest::HelicopterTest
{
protected:
    void SetUp() override
    {
        HelicopterTest::SetUp();
        // one tick gives the clock its tick length (1 / 20 s)
        mGame->GetClock().Tick();
        ASSERT_GT(mGame->GetClock().GetTickLength(), 0.0f);
        FlyToSearchHooks& hooks = GetFlyToSearchHooks();
        hooks.startHeliSearch = [this](EGenericObject* object, const kit::Vector& from, const kit::Matrix3&,
                                       const ERouteTarget* target, int32_t flags, float)
        { Requested(object, from, target, flags, false); };
        hooks.startLocalSearch = [this](EGenericObject* object, const kit::Vector& from, const kit::Matrix3&,
                                        const ERouteTarget* target, int32_t flags)
        { Requested(object, from, target, flags, true); };
    }
    void TearDown() override
    {
        GetFlyToSearchHooks() = FlyToSearchHooks();
        mFinder->SetCollisionTest(nullptr);
        mFinder->SetCollisionCollector(nullptr);
        mFinder->SetContainmentLookup(nullptr);
        HelicopterTest::TearDown();
    }

    // The next search answers with the status and the path.
    void Answer(int32_t status, const ERouterPath& path = ERouterPath())
    {
        mAnswers.push_back({status, path});
    }

    // A fly-to pushed onto the vehicle as the player's order does.
    EActionFlyTo* FlyTo(EVehicle* vehicle, const kit::Vector& to, bool land = false, float heading = -1.0f)
    {
        return vehicle->PushAction<EActionFlyTo>(0, to.x, to.y, to.z, land, heading);
    }

    static void Run(EAction* action, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            action->Update();
    }

    std::vector<SearchRequest> mRequests;

private:
    struct Scripted
    {
        int32_t status;
        ERouterPath path;
    };
    void Requested(EGenericObject* object, const kit::Vector& from, const ERouteTarget* target, int32_t flags,
                   bool ground)
    {
        SearchRequest request;
        request.ground = ground;
        request.flags = flags;
        request.from = from;
        request.targetType = target != nullptr ? target->GetType() : 0;
        if (target != nullptr && target->GetPosition(0) != nullptr)
            request.target = *target->GetPosition(0);
        mRequests.push_back(request);
        if (mAnswers.empty())
            return;
        const Scripted answer = mAnswers.front();
        mAnswers.pop_front();
        mFinder->StartSearch(
            object, std::make_unique<ScriptedSearch>(object, target, flags, answer.status, answer.path));
    }

    std::deque<Scripted> mAnswers;
};

} // namespace flytest
