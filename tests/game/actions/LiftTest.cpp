// The lift platform and the seat check: the lift's steps by tick time and
// speed with its exact stop, the riders inside its box carried by the same
// change (and those outside it left), riders that query the grid while they
// are placed, and the seat check's gap of 50.

#include "StagingFixture.h"
#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionLiftDown.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/world/SceneGrid.h"

#include <vector>

namespace
{

using kit::Vector;
using staging::StagingTest;

// An object whose own placement asks the scene grid about somewhere else
// (as placing on objects does) and leaves the position as it is.
class QueryingRider : public EObject
{
public:
    void PlaceCustom(Vector& position, kit::Matrix3& rotation) override
    {
        (void)position;
        (void)rotation;
        EScene::GetInstance()->GetGrid().CollectActorsNearPoint(5000.0f, 5000.0f, 0.0f, 10.0f, 18);
        ++placed;
    }
    int32_t placed = 0;
};

class LiftTest : public StagingTest
{
protected:
    // The platform: a box of 200 x 200 x 20 at free height.
    EObject* AddLift(float height)
    {
        EObject* lift =
            WithBox(Add(new EObject()), Vector(-100, -100, 0), Vector(100, 100, 20), Vector(0, 0, height));
        lift->mPlacement = EGenericObject::kPlacementFree;
        lift->mHeightOffset = height;
        return lift;
    }
    // A rider at the point, in the grid; at free height when asked.
    template <typename T>
    T* AddRider(T* rider, const Vector& at, bool free)
    {
        Add(rider, at);
        rider->mPlacement = free ? EGenericObject::kPlacementFree : EGenericObject::kPlacementTerrain;
        rider->mHeightOffset = free ? at.z : 0.0f;
        mScene->GetGrid().InsertActor(rider);
        return rider;
    }
    // Runs the lift to its end; the heights after each step.
    static std::vector<float> Run(EObject& lift, std::vector<int32_t>* results = nullptr)
    {
        std::vector<float> heights;
        for (int i = 0; i < 100; ++i)
        {
            const int32_t result = Step(lift);
            heights.push_back(lift.GetPosition().z);
            if (results != nullptr)
                results->push_back(result);
            if (result != kActionRunning)
                break;
        }
        return heights;
    }
};

TEST_F(LiftTest, ALiftOfSpeedHundredRisesFivePerTickStopsExactlyAndCarriesItsRiders)
{
    EObject* lift = AddLift(0.0f);
    // on top of the platform: a person at free height and a crate on the
    // terrain placement, both carried together
    EPerson* person = AddRider(new EPerson(), Vector(0, 0, 20), true);
    EObject* crate = AddRider(new EObject(), Vector(50, -80, 20), false);
    auto* lifting = lift->PushAction<EActionLiftDown>(0, 97.0f, 100.0f, 0);
    ASSERT_NE(lifting, nullptr);
    EActionInfo info;
    lifting->GetInfo(&info);
    EXPECT_EQ(info.GetKind(0), EActionInfoKind::kFloat);
    EXPECT_FLOAT_EQ(info.GetFloat(0), 100.0f);

    EXPECT_EQ(Step(*lift), kActionRunning);
    EXPECT_FLOAT_EQ(lift->GetPosition().z, 5.0f);
    EXPECT_FLOAT_EQ(lift->GetHeightOffset(), 5.0f);
    // the speed value: 5 / (0.05 x 50)
    EXPECT_FLOAT_EQ(lift->mReplicatedSpeed, 2.0f);
    EXPECT_FLOAT_EQ(person->GetPosition().z, 25.0f);
    EXPECT_FLOAT_EQ(person->GetHeightOffset(), 25.0f);
    EXPECT_FLOAT_EQ(crate->GetPosition().z, 25.0f);

    std::vector<int32_t> results;
    const std::vector<float> heights = Run(*lift, &results);
    ASSERT_EQ(heights.size(), 19u);
    for (size_t i = 0; i + 1 < heights.size(); ++i)
    {
        EXPECT_FLOAT_EQ(heights[i], 10.0f + 5.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(results[i], kActionRunning);
    }
    // the last step only goes the 2 left
    EXPECT_EQ(heights.back(), 97.0f);
    EXPECT_EQ(results.back(), kActionDone);
    EXPECT_FLOAT_EQ(lift->mReplicatedSpeed, 0.0f);
    EXPECT_FLOAT_EQ(person->GetPosition().z, 117.0f);
    EXPECT_FLOAT_EQ(crate->GetPosition().z, 117.0f);
    // x and y stay
    EXPECT_TRUE(crate->GetPosition().IsNear(Vector(50, -80, 117), 1e-4f));
}

TEST_F(LiftTest, RidersOutsideTheBoxStayBehindEvenByALittle)
{
    EObject* lift = AddLift(100.0f);
    struct Case
    {
        const char* what;
        Vector at;
        bool carried;
    };
    const Case cases[] = {
        {"on the platform", Vector(0, 0, 120), true},    {"on its corner", Vector(100, -100, 120), true},
        {"just above it", Vector(0, 0, 120.5f), false},  {"just beside it", Vector(100.5f, 0, 110), false},
        {"well beside it", Vector(-107, 0, 110), false},
    };
    std::vector<EPerson*> riders;
    for (const Case& c : cases)
        riders.push_back(AddRider(new EPerson(), c.at, true));
    ASSERT_NE(lift->PushAction<EActionLiftDown>(0, 3.0f, 100.0f, 1), nullptr);
    const std::vector<float> heights = Run(*lift);
    ASSERT_EQ(heights.size(), 20u);
    EXPECT_FLOAT_EQ(heights[0], 95.0f);
    EXPECT_EQ(heights.back(), 3.0f);
    for (size_t i = 0; i < riders.size(); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        const float want = cases[i].carried ? cases[i].at.z - 97.0f : cases[i].at.z;
        EXPECT_FLOAT_EQ(riders[i]->GetPosition().z, want);
        EXPECT_FLOAT_EQ(riders[i]->GetHeightOffset(), want);
    }
}

TEST_F(LiftTest, RidersThatAskTheGridWhileTheyArePlacedAreAllCarried)
{
    EObject* lift = AddLift(0.0f);
    // what the riders' queries find: more than the first query's list holds
    for (int i = 0; i < 64; ++i)
        AddRider(new EObject(), Vector(5000, 5000, 0), false);
    std::vector<QueryingRider*> riders;
    for (float x : {-50.0f, 0.0f, 50.0f})
    {
        auto* rider = new QueryingRider();
        WithBox(rider, Vector(-5, -5, 0), Vector(5, 5, 10), Vector(x, 0, 20));
        riders.push_back(AddRider(rider, Vector(x, 0, 20), false));
        rider->mPlacement = EGenericObject::kPlacementCustom;
    }
    ASSERT_NE(lift->PushAction<EActionLiftDown>(0, 10.0f, 100.0f, 0), nullptr);
    EXPECT_EQ(Step(*lift), kActionRunning);
    EXPECT_EQ(Step(*lift), kActionDone);
    for (QueryingRider* rider : riders)
    {
        EXPECT_GE(rider->placed, 2);
        EXPECT_FLOAT_EQ(rider->GetPosition().z, 30.0f);
    }
}

TEST_F(LiftTest, AMoveDownToAHeightAboveTheLiftEndsAtOnceAtThatHeight)
{
    // "down" towards a target above: the larger of the two is the target
    EObject* lift = AddLift(10.0f);
    ASSERT_NE(lift->PushAction<EActionLiftDown>(0, 50.0f, 100.0f, 1), nullptr);
    EXPECT_EQ(Step(*lift), kActionDone);
    EXPECT_FLOAT_EQ(lift->GetPosition().z, 50.0f);
}

// ---- Seat check ----

class SeatCheckTest : public StagingTest
{
protected:
    EWaitingPoint* AddPoint(const Vector& at)
    {
        auto* point = new EWaitingPoint();
        EXPECT_EQ(mScene->AddActor(point, false), point);
        point->SetPosition(at);
        return point;
    }
    // A person whose 2-D radius is 5, centred over its position.
    EPerson* AddPerson(const Vector& at)
    {
        return WithBox(Add(new EPerson()), Vector(-3, -4, 0), Vector(3, 4, 10), at);
    }
};

TEST_F(SeatCheckTest, AGapOfAtMostFiftySucceedsAndAWiderOneAbortsTheSitting)
{
    struct Case
    {
        float x;
        int32_t result;
    };
    // the gap is the distance less the person's radius of 5
    for (const Case& c : {Case{20.0f, kActionDone}, Case{55.0f, kActionDone}, Case{55.5f, kActionFailed}})
    {
        SCOPED_TRACE(c.x);
        EWaitingPoint* seat = AddPoint(Vector(100, 100, 0));
        EPerson* person = AddPerson(Vector(100 + c.x, 100, 0));
        ASSERT_NEAR(person->GetRadius2D(), 5.0f, 1e-5f);
        auto* check = person->PushAction<EActionCheckSeat>(0, seat);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->GetWaitingPointId(), seat->GetId());
        EActionInfo info;
        check->GetInfo(&info);
        EXPECT_EQ(info.GetInt(0), seat->GetId());
        person->PushAction<EActionWait>(0, 3.0f);
        EXPECT_EQ(Step(*person), c.result);
        // a failed check takes the rest of the sequence with it
        EXPECT_EQ(person->GetActionList().GetCount(), c.result == kActionDone ? 1 : 0);
        mScene->Clear();
    }
}

TEST_F(SeatCheckTest, AMissingPointRefusesTheSetUpAndAGoneOneFails)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EXPECT_EQ(person->PushAction<EActionCheckSeat>(0, nullptr), nullptr);
    EXPECT_TRUE(person->GetActionList().IsEmpty());

    EWaitingPoint* seat = AddPoint(Vector(0, 0, 0));
    ASSERT_NE(person->PushAction<EActionCheckSeat>(0, seat), nullptr);
    mScene->RemoveActor(seat);
    EXPECT_EQ(Step(*person), kActionFailed);
    EXPECT_EQ(EActionCheckSeat().GetWaitingPointId(), -1);
}

} // namespace
