// An officer negotiating: with a person from up to 100 ("talkto", hands
// free, 3 s), with an open house from up to 225 (the megaphone,
// "talkmegaphone", 5 s); too far, a vanished target or an owner that is no
// person fails; Stop idles; the saved state.

#include "StreetActionsFixture.h"
#include "game/actions/EActionNegotiate.h"
#include "game/actions/EActionPush.h"

namespace
{

using TalkNames = std::vector<std::string>;

// The tests put one officer at the origin and vary what he talks to. They drive the action by
// calling its update directly, then judge it by the result, the ticks used, the animations
// recorded on the officer and the equipment left in his hands. That record and the equipment
// outlive an action, so a test resets them wherever an earlier step could show through.
class NegotiateTest : public StreetActionsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the officer is added to the scene it prepares.
        StreetActionsTest::SetUp();
        mOfficer = AddOfficer(kit::Vector(0.0f, 0.0f, 0.0f));
        // the gap is measured between the boxes
        SetBox(*mOfficer, mOfficer->GetPosition(), 0.1f);
    }
    boarding::BoardingPerson* mOfficer = nullptr;
};

TEST_F(NegotiateTest, TheReachDependsOnTheTarget)
{
    struct Case
    {
        const char* what;
        float x;
        bool house;
        int32_t result;
        int32_t ticks;
        const char* animation;
        int32_t equipment;
    };
    // 3 s at a quarter second a tick: 12 ticks; 5 s: 20
    for (const Case c : {Case{"person at 90", 90.0f, false, kActionDone, 12, "talkto", 0},
                         Case{"person at 120", 120.0f, false, kActionFailed, 1, nullptr, 0x100},
                         Case{"house at 220", 220.0f, true, kActionDone, 20, "talkmegaphone", 0x4000},
                         Case{"house at 240", 240.0f, true, kActionFailed, 1, nullptr, 0x100}})
    {
        SCOPED_TRACE(c.what);
        EGenericObject* target = nullptr;
        if (c.house)
        {
            EOpenHouse* house = AddHouse(kit::Vector(c.x, 0.0f, 0.0f));
            SetBox(*house, house->GetPosition(), 0.1f);
            target = house;
        }
        else
        {
            target = AddCivilian(kit::Vector(c.x, 0.0f, 0.0f));
            SetBox(*target, target->GetPosition(), 0.1f);
        }
        // A known item in hand makes the change visible: a talk ends with 0 or 0x4000, while a
        // refused one must leave 0x100 alone.
        mOfficer->SetEquipment(0x100);
        mOfficer->played.clear();
        auto* talk = mOfficer->PushAction<EActionNegotiate>(0, target);
        ASSERT_NE(talk, nullptr);
        int32_t ticks = 0;
        EXPECT_EQ(RunToEnd(*talk, &ticks), c.result);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(mOfficer->GetEquipment(), c.equipment);
        // A finished talk plays its animation once and then idles; a failed one must not have
        // started any.
        if (c.animation != nullptr)
            EXPECT_EQ(Played(*mOfficer), (TalkNames{c.animation, "<idle>"}));
        else
            EXPECT_TRUE(Played(*mOfficer).empty());
        // The queue is emptied before the target leaves the scene, so the next case finds the
        // officer without an old action.
        mOfficer->ClearActions();
        mScene->RemoveActor(target);
    }
}

TEST_F(NegotiateTest, AVanishedTargetOrAnOwnerThatIsNoPersonFails)
{
    EXPECT_EQ(mOfficer->PushAction<EActionNegotiate>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    auto* talk = mOfficer->PushAction<EActionNegotiate>(0, person);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->Update(), kActionRunning);
    mScene->RemoveActor(person);
    // The target must be checked on every update, not just at the start, for the talk was already
    // running here.
    EXPECT_EQ(talk->Update(), kActionFailed) << "also after the first tick";

    auto* car = AddVehicle(0, kit::Vector(0.0f, 60.0f, 0.0f));
    auto* witness = AddCivilian(kit::Vector(0.0f, 100.0f, 0.0f));
    // The push succeeds, so the owner's type is judged by the update. The witness is only 40 from
    // the car, which rules out distance as the cause.
    auto* byCar = car->PushAction<EActionNegotiate>(0, witness);
    ASSERT_NE(byCar, nullptr);
    EXPECT_EQ(byCar->Update(), kActionFailed);
}

TEST_F(NegotiateTest, StopIdlesAndTheStateRoundTrips)
{
    auto* person = AddCivilian(kit::Vector(50.0f, 0.0f, 0.0f));
    auto* talk = mOfficer->PushAction<EActionNegotiate>(0, person);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->Update(), kActionRunning);
    EActionInfo info;
    talk->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), person->GetId());
    const auto copy = RoundTrip<EActionNegotiate>(*talk);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTargetId(), person->GetId());
    EXPECT_FALSE(copy->IsFirstTick());
    // One quarter-second tick has been taken off the 3 s before saving, leaving 2.75; a copy that
    // restarted the talk would show 3.
    EXPECT_FLOAT_EQ(copy->GetTimeLeft(), 2.75f);
    EXPECT_FALSE(ReadsCutShortRecord<EActionNegotiate>(*talk));
    // Drops the talking animation of the first tick, so that what remains comes from Stop alone.
    mOfficer->played.clear();
    talk->Stop(true);
    EXPECT_EQ(Played(*mOfficer), (TalkNames{"<idle>"}));
}

} // namespace
