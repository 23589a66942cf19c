// Raising objects out of the ground: the steps by tick time and speed up to
// the ground, the speed value, the placement at the end by kind, and what
// the mission is shown.

#include "StagingFixture.h"
#include "game/actions/EActionAppear.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"

#include <vector>

namespace
{

using kit::Vector;
using staging::StagingTest;

class AppearTest : public StagingTest
{
};

TEST_F(AppearTest, TheOwnerRisesByTickTimesSpeedAndStopsAtTheGround)
{
    struct Case
    {
        const char* what;
        float start;
        float speed;
        // the heights after each step; the last one is the ground
        std::vector<float> heights;
    };
    const Case cases[] = {
        {"from below", -12.0f, 100.0f, {-7.0f, -2.0f, 0.0f}},
        {"slowly", -1.0f, 10.0f, {-0.5f, 0.0f}},
        {"already at the ground", 0.0f, 100.0f, {0.0f}},
        // the ground height caps the rise: an owner above it comes down
        {"above the ground", 30.0f, 100.0f, {0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EObject* crate = Add(new EObject(), Vector(40.0f, -60.0f, c.start));
        crate->mPlacement = EGenericObject::kPlacementFree;
        crate->mHeightOffset = c.start;
        ASSERT_NE(crate->PushAction<EActionAppear>(0, c.speed), nullptr);
        for (size_t i = 0; i < c.heights.size(); ++i)
        {
            const bool last = i + 1 == c.heights.size();
            EXPECT_EQ(Step(*crate), last ? kActionDone : kActionRunning) << i;
            EXPECT_FLOAT_EQ(crate->GetHeightOffset(), c.heights[i]) << i;
            EXPECT_FLOAT_EQ(crate->GetPosition().z, c.heights[i]) << i;
            EXPECT_FLOAT_EQ(crate->GetPosition().x, 40.0f);
            EXPECT_FLOAT_EQ(crate->GetPosition().y, -60.0f);
            // the speed value while rising: the step / (tick time x 50)
            EXPECT_FLOAT_EQ(crate->mReplicatedSpeed, last ? 0.0f : c.speed * staging::kStep / 2.5f) << i;
        }
        EXPECT_TRUE(crate->GetActionList().IsEmpty());
        // an object keeps its free height
        EXPECT_EQ(crate->GetPlacement(), EGenericObject::kPlacementFree);
    }
}

TEST_F(AppearTest, PersonsAndVehiclesTakeTheirOwnPlacementAtTheGround)
{
    EPerson* person = Add(new EPerson(), Vector(0, 0, -20));
    EVehicle* vehicle = Add(new EVehicle(), Vector(500, 0, -20));
    for (EGenericObject* object : std::vector<EGenericObject*>{person, vehicle})
    {
        object->mPlacement = EGenericObject::kPlacementFree;
        object->mHeightOffset = -20.0f;
        auto* appear = object->PushAction<EActionAppear>(0, 200.0f);
        ASSERT_NE(appear, nullptr);
        EActionInfo info;
        appear->GetInfo(&info);
        EXPECT_EQ(info.mOwner, object);
        EXPECT_EQ(info.GetKind(0), EActionInfoKind::kFloat);
        EXPECT_FLOAT_EQ(info.GetFloat(0), 200.0f);
        EXPECT_EQ(info.GetKind(1), EActionInfoKind::kNone);

        EXPECT_EQ(Step(*object), kActionRunning);
        EXPECT_EQ(object->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_EQ(Step(*object), kActionDone);
        EXPECT_EQ(object->GetPlacement(), EGenericObject::kPlacementCustom);
        EXPECT_FLOAT_EQ(object->mReplicatedSpeed, 0.0f);
    }
}

} // namespace
