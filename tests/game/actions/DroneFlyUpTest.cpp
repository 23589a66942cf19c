// The drone take-off: the start and fly animations, the drone out of the
// scene grid at free height while it climbs, the eased climb of the fire
// drone and of the other drones, the stop exactly at the cruising height,
// the end in placement mode 6 taking orders, and the saved record.

#include "../SceneTestFixture.h"
#include "DroneFlightFixture.h"
#include "game/actions/EActionDroneFlyUp.h"
#include "game/actions/EActionPush.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using archivecuts::Cut;
using archivecuts::Readable;
using dronetest::AnimatedVehicle;
using kit::Vector;

class DroneFlyUpTest : public dronetest::DroneFlightTest
{
};

TEST_F(DroneFlyUpTest, TheDroneStartsItsRotorsClimbsEasedAndStopsAtItsCruisingHeight)
{
    struct Case
    {
        int32_t type;
        float climb;
        float minClimb;
        float cruise;
        float start;
    };
    const std::vector<Case> cases = {
        {411, 16.0f, 300.0f, 1000.0f, 0.0f},
        {303, 8.0f, 150.0f, 400.0f, 0.0f},
        // a drone on a roof still stops at its height above the ground
        {303, 8.0f, 150.0f, 400.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " from " + std::to_string(c.start));
        AnimatedVehicle* drone = AddVehicle(c.type, Vector(50, 60, c.start));
        drone->SetCommandable(false, 3);
        drone->finished = false;
        EActionDroneFlyUp* flyUp = drone->PushAction<EActionDroneFlyUp>(4);
        ASSERT_NE(flyUp, nullptr);
        EXPECT_EQ(flyUp->GetTypeId(), 32);
        EXPECT_EQ(flyUp->mLargeDrone, c.type == 411);

        // the rotors start; the drone leaves the grid at free height
        EXPECT_EQ(flyUp->Update(), kActionRunning);
        EXPECT_EQ(flyUp->mState, EActionDroneFlyUp::kStateWaitForStart);
        EXPECT_EQ(drone->GetPlacement(), EGenericObject::kPlacementFree);
        EXPECT_FALSE(drone->mInGrid);
        EXPECT_FLOAT_EQ(flyUp->mStartHeight, c.start);
        ASSERT_EQ(drone->played, std::vector<std::string>{"start"});
        // it waits for the start animation
        EXPECT_EQ(flyUp->Update(), kActionRunning);
        EXPECT_EQ(flyUp->mState, EActionDroneFlyUp::kStateWaitForStart);
        EXPECT_FLOAT_EQ(drone->GetPosition().z, c.start);
        drone->finished = true;
        EXPECT_EQ(flyUp->Update(), kActionRunning);
        EXPECT_EQ(flyUp->mState, EActionDroneFlyUp::kStateClimb);
        EXPECT_EQ(drone->played.back(), "fly");

        std::vector<float> steps;
        float z = drone->GetPosition().z;
        while (flyUp->mState == EActionDroneFlyUp::kStateClimb && steps.size() < 1000)
        {
            ASSERT_EQ(flyUp->Update(), kActionRunning);
            steps.push_back(drone->GetPosition().z - z);
            z = drone->GetPosition().z;
            EXPECT_FLOAT_EQ(drone->GetHeightOffset(), z);
            EXPECT_LE(z, c.cruise);
        }
        ASSERT_EQ(flyUp->mState, EActionDroneFlyUp::kStateDone);
        // the first steps: 5 % of the climb, then growing with the height
        ASSERT_GT(steps.size(), 3u);
        EXPECT_NEAR(steps[0], 0.05f * c.climb, 1e-4f);
        EXPECT_NEAR(steps[1], c.climb * (0.05f + 0.95f * steps[0] / c.minClimb), 1e-4f);
        for (size_t i = 1; i + 1 < steps.size(); ++i)
        {
            EXPECT_GE(steps[i], steps[i - 1]) << i;
            EXPECT_LE(steps[i], c.climb + 1e-4f) << i;
        }
        EXPECT_FLOAT_EQ(steps[steps.size() - 2], c.climb);
        // exactly at the cruising height above the ground (0)
        EXPECT_FLOAT_EQ(drone->GetPosition().z, c.cruise);
        EXPECT_FALSE(drone->GetCommandable());

        EXPECT_EQ(flyUp->Update(), kActionDone);
        EXPECT_EQ(drone->GetPlacement(), EGenericObject::kPlacementCustom);
        EXPECT_TRUE(drone->GetCommandable());
    }
}

TEST_F(DroneFlyUpTest, TheTimeCountsTheFramesFromTheRotorStart)
{
    AnimatedVehicle* drone = AddVehicle(411, Vector(0, 0, 0));
    EActionDroneFlyUp* flyUp = drone->PushAction<EActionDroneFlyUp>(4);
    ASSERT_NE(flyUp, nullptr);
    mGame->GetClock().Tick();
    const float tick = mGame->GetClock().GetTickLength();
    ASSERT_GT(tick, 0.0f);
    flyUp->Update();
    EXPECT_FLOAT_EQ(flyUp->mTime, 0.0f);
    flyUp->Update();
    flyUp->Update();
    EXPECT_FLOAT_EQ(flyUp->mTime, 2.0f * tick);
}

TEST_F(DroneFlyUpTest, OnlyAVehicleWithEquipmentTakesOff)
{
    EPerson* person = AddPerson(Vector(0, 0, 0));
    EXPECT_EQ(person->PushAction<EActionDroneFlyUp>(0), nullptr);
    EXPECT_EQ(person->GetActionList().GetCount(), 0);

    EActionDroneFlyUp direct;
    EXPECT_FALSE(direct.Init(nullptr));
    AnimatedVehicle* drone = AddVehicle(303, Vector(0, 0, 0));
    EXPECT_TRUE(direct.Init(drone));
    EXPECT_FALSE(direct.mLargeDrone);
}

TEST_F(DroneFlyUpTest, TheRecordRoundTripsAndTheDroneKindComesFromTheOwner)
{
    AnimatedVehicle* drone = AddVehicle(411, Vector(0, 0, 0));
    EActionDroneFlyUp* flyUp = drone->PushAction<EActionDroneFlyUp>(4);
    ASSERT_NE(flyUp, nullptr);
    for (int32_t i = 0; i < 6; ++i)
        flyUp->Update();
    flyUp->mTime = 1.25f;
    EMemoryArchive written;
    ASSERT_TRUE(flyUp->SerializeTo(&written));

    EActionDroneFlyUp loaded;
    loaded.mLargeDrone = false;
    ASSERT_TRUE(loaded.SerializeFrom(Readable(written).get()));
    EXPECT_EQ(loaded.GetOwner(), drone);
    EXPECT_EQ(loaded.mState, EActionDroneFlyUp::kStateClimb);
    EXPECT_FLOAT_EQ(loaded.mStartHeight, 0.0f);
    EXPECT_FLOAT_EQ(loaded.mTime, 1.25f);
    EXPECT_TRUE(loaded.mLargeDrone);
    // it climbs on with the fire drone's numbers
    const float z = drone->GetPosition().z;
    loaded.Update();
    EXPECT_NEAR(drone->GetPosition().z - z, 16.0f * (0.05f + 0.95f * z / 300.0f), 1e-4f);

    EActionDroneFlyUp base;
    EMemoryArchive baseOnly;
    ASSERT_TRUE(base.EAction::SerializeTo(&baseOnly));
    for (int32_t bits = static_cast<int32_t>(baseOnly.GetSize());
         bits < static_cast<int32_t>(written.GetSize()); bits += 8)
    {
        EActionDroneFlyUp cut;
        cut.mState = 3;
        cut.mTime = 7.0f;
        EXPECT_FALSE(cut.SerializeFrom(Cut(written, bits).get())) << bits;
        EXPECT_EQ(cut.mState, 3u) << bits;
        EXPECT_FLOAT_EQ(cut.mTime, 7.0f) << bits;
    }
    // a state the action never takes
    flyUp->mState = 4;
    EMemoryArchive bad;
    ASSERT_TRUE(flyUp->SerializeTo(&bad));
    EActionDroneFlyUp refused;
    EXPECT_FALSE(refused.SerializeFrom(Readable(bad).get()));
    EXPECT_EQ(refused.mState, EActionDroneFlyUp::kStateStart);
}

// The shipped sample of the record: an ownerless take-off in its climb,
// written by the program's own writer, compared with its writer and loaded
// back.
class DroneFlyUpSampleTest : public SceneTest
{
};

TEST_F(DroneFlyUpSampleTest, TheSampleRecordMatchesItsWriterAndLoads)
{
    EActionDroneFlyUp flyUp;
    flyUp.mState = EActionDroneFlyUp::kStateClimb;
    flyUp.mStartHeight = 12.5f;
    flyUp.mTime = 3.75f;
    {
        EArchive out;
        ASSERT_TRUE(out.Create(PathOf("flyup.arc"), nullptr, 0, 1));
        ASSERT_TRUE(flyUp.SerializeTo(&out));
    }
    const std::string bytes = vxtest::ReadFileBytes(mDir.Path() / "flyup.arc");
    const std::filesystem::path golden = vxtest::SourceDir() / "tests/data/game/drone_fly_up_action.arc";
    EXPECT_TRUE(vxtest::MatchesCommittedSample(golden, bytes));

    mDir.Write("golden.arc", vxtest::ReadFileBytes(golden));
    EArchive in;
    void* header = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(in.Open(PathOf("golden.arc"), &header, &length, 0, false));
    EActionDroneFlyUp back;
    back.mLargeDrone = true;
    ASSERT_TRUE(back.SerializeFrom(&in));
    EXPECT_EQ(back.GetOwner(), nullptr);
    EXPECT_EQ(back.mState, EActionDroneFlyUp::kStateClimb);
    EXPECT_FLOAT_EQ(back.mStartHeight, 12.5f);
    EXPECT_FLOAT_EQ(back.mTime, 3.75f);
    // without an owner it is no fire drone, and it cannot fly
    EXPECT_FALSE(back.mLargeDrone);
    EXPECT_EQ(back.Update(), kActionFailed);
}

} // namespace
