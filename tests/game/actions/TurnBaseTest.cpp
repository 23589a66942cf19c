// Turning the turntable ladder to a target: the ladder vehicle, the first
// update's movement test (near-aligned or out of reach: done at once, no
// sound), the aim (command kinds, a point far below, rotation folding and
// the turn kept within 180 of the ladder's), the steps per update, the
// reach left below 0, the push by class name as the ladder's search makes
// it, and the saved record with the winch restarted locally.

#include "BasketFixture.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnBase.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFTurntableLadder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using baskettest::BasketTest;

namespace
{

constexpr float kRadiansPerDegree = 0.017453292f;

// One command position asked: the kind and whether a requester came.
struct Asked
{
    int32_t kind;
    bool withRequester;
    // Equality lets the tests compare whole lists of queries at once, so a query too many, too few
    // or in another order fails as well as a wrong kind.
    bool operator==(const Asked&) const = default;
};

// A target whose command position is the test's for every kind; it records
// what was asked.
template <typename Base>
class AimTarget : public Base
{
public:
    // The kind has no effect on the answer, so the aimed point stays the same and the choice of
    // kind shows only in the record. The using line below brings back the overloads of the base
    // that this override would otherwise hide.
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override
    {
        (void)directionOut;
        asked.push_back({kind, unit != nullptr});
        return point;
    }
    using Base::GetCommandTargetPosition;
    kit::Vector point{0.0f, 0.0f, 0.0f, 1.0f};
    // Mutable because the position query is const, and recording must still be possible from
    // inside it.
    mutable std::vector<Asked> asked;
};
using ObjectTarget = AimTarget<EObject>;
using HouseTarget = AimTarget<EOpenHouse>;

class TurnBaseTest : public BasketTest
{
protected:
    void SetUp() override
    {
        BasketTest::SetUp();
        mTruck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        // A fatal check, so that a truck that could not be placed ends the set-up before its
        // ladder is looked up.
        ASSERT_NE(mTruck, nullptr);
        mLadder = &Ladder(mTruck);
    }

    template <typename T = ObjectTarget>
    T* AddTarget(const kit::Vector& point)
    {
        auto* target = static_cast<T*>(mScene->AddActor(new T(), false));
        target->point = point;
        // The object itself stands on the ground below the point. An aim taken from the object's
        // own position instead of its command position would come out at another height.
        target->SetPosition(kit::Vector(point.x, point.y, 0.0f));
        return target;
    }

    // The point seen from the ladder's base at the heading (degrees, world)
    // and the distance, at the height over the base, less the aim's raise of
    // 90 so that the aim point lies there.
    kit::Vector FromBase(float heading, float distance, float height) const
    {
        // For heading 90, distance 1500 and height 600 the cosine is about 0 and the sine 1, so
        // the point is the base moved by 1500 in y and 510 in z. The aim adds 90 and so looks at
        // 600 above the base.
        const kit::Vector base = mLadder->GetBase()->GetPosition();
        return kit::Vector(base.x + distance * std::cos(heading * kRadiansPerDegree),
                           base.y + distance * std::sin(heading * kRadiansPerDegree), base.z + height - 90.0f,
                           1.0f);
    }
    float BasketLength() const
    {
        // Taken from the positions at the time of the call, so call it after placing the ladder,
        // not before.
        return (mLadder->GetBasket()->GetPosition() - mLadder->GetBase()->GetPosition()).Length();
    }

    EVehicle* mTruck = nullptr;
    EVFTurntableLadder* mLadder = nullptr;
};

TEST_F(TurnBaseTest, TheTargetIsRequiredAndTheLadderIsTheOwnersOrItsVehicles)
{
    // The cast gives the null pointer a type that matches the push with an object. The refusal
    // comes from the push itself, which returns null.
    EXPECT_EQ(mTruck->PushAction<EActionTurnBase>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    ObjectTarget* target = AddTarget(FromBase(90.0f, 1500.0f, 600.0f));

    // a person owner turns the ladder of the vehicle it sits in
    EPerson* crew = AddPerson();
    EActionTurnBase byCrew;
    // Init accepts a person who sits nowhere. The ladder is looked for at the update, so its
    // absence shows as a failed update and not as a refused Init.
    ASSERT_TRUE(byCrew.Init(crew, target));
    EXPECT_EQ(byCrew.Update(), kActionFailed);
    crew->SetVehicle(mTruck);
    EActionTurnBase seated;
    ASSERT_TRUE(seated.Init(crew, target));
    EXPECT_EQ(seated.Update(), kActionRunning);
    // A nonzero handle means that the winch sound was started together with the movement.
    EXPECT_NE(seated.GetSound(), 0);

    // a vehicle without a ladder, and a target gone
    EObject* other = static_cast<EObject*>(mScene->AddActor(new EObject(), false));
    EActionTurnBase noLadder;
    // As with the person on foot, an owner without a ladder passes Init and fails at the first
    // update.
    ASSERT_TRUE(noLadder.Init(other, target));
    EXPECT_EQ(noLadder.Update(), kActionFailed);
    EActionTurnBase gone;
    ASSERT_TRUE(gone.Init(mTruck, target));
    // The target goes between Init and the first update. The action therefore has to look it up
    // again at the update and may not rely on what Init was given.
    mScene->RemoveActor(target);
    EXPECT_EQ(gone.Update(), kActionFailed);
}

TEST_F(TurnBaseTest, ALadderAlreadyPointedOrOutOfReachEndsAtOnceWithoutSound)
{
    EGameSound* sound = EGameSound::GetInstance();
    struct Case
    {
        const char* name;
        float pitchOff;
        float yawOff;
        float reachLeft;
        bool extended;
        bool moves;
    };
    // Any one deviation is enough to start the turn. The rows enclose the limits: 4 degrees of
    // elevation pass and 6 do not, 9 degrees of rotation pass and 11 do not, a reach of 20 passes
    // and 60 does not. In the last row everything is far off, but a fully extended ladder cannot
    // come closer, so nothing is started.
    const Case cases[] = {
        {"within 4 and 9, reach 20", 4.0f, 9.0f, 20.0f, false, false},
        {"within 4 and 9, reach -40", -4.0f, -9.0f, -40.0f, false, false},
        {"elevation 6 off", 6.0f, 0.0f, 20.0f, false, true},
        {"rotation 11 off", 0.0f, 11.0f, 20.0f, false, true},
        {"reach 60 left", 0.0f, 0.0f, 60.0f, false, true},
        {"fully extended, out of reach", 30.0f, 40.0f, 3000.0f, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // a point 45 degrees up to the left at the distance that leaves the
        // reach
        const float distance = BasketLength() + 230.0f + c.reachLeft;
        ObjectTarget* target =
            AddTarget(FromBase(90.0f, distance * std::cos(0.7854f), distance * std::sin(0.7854f)));
        // A separate action works out the aim, so that the action under test still meets its first
        // update. The flag true asks for the aim of the movement test, false for that of the turn
        // itself.
        EActionTurnBase probe;
        ASSERT_TRUE(probe.Init(mTruck, target));
        const EActionTurnBase::Aim aim = probe.ComputeAim(*mTruck, *mLadder, *target, true);
        EXPECT_NEAR(aim.reach, c.reachLeft, 0.5f);
        EXPECT_NEAR(aim.rotation, 90.0f, 1.0f);
        // The ladder is set relative to the computed aim, so the offsets of the row are exactly
        // the errors that the first update finds, whatever the aim's own rounding was.
        mLadder->mPitch = aim.elevation + c.pitchOff;
        mLadder->mYaw = aim.rotation + c.yawOff;
        mLadder->mExtension = c.extended ? mLadder->GetMaxExtension() : 0.0f;

        // The counter is compared as well as the handle, so a sound that was played but whose
        // handle was not kept would also be noticed.
        const int32_t played = sound->GetCounter();
        EActionTurnBase action;
        ASSERT_TRUE(action.Init(mTruck, target));
        EXPECT_EQ(action.Update(), c.moves ? kActionRunning : kActionDone);
        // Started is set even when the first update ends the action, so it tells that the movement
        // test was made and not that the ladder moved.
        EXPECT_TRUE(action.IsStarted());
        EXPECT_EQ(action.GetSound() != 0, c.moves);
        EXPECT_EQ(sound->GetCounter() != played, c.moves);
        mScene->RemoveActor(target);
    }
}

TEST_F(TurnBaseTest, TheCommandKindFollowsTheTargetAndTheMission)
{
    // The list test holds what the movement test asks for and aim what the turn asks for. Each has
    // one entry, so a second query in the same call would fail the comparison.
    struct Case
    {
        const char* name;
        bool house;
        bool burning;
        bool placesLadder;
        std::vector<Asked> test;
        std::vector<Asked> aim;
    };
    // A house is tested with kind 26 whether it burns or not, but aimed at with 26 only when it
    // burns and otherwise with 8. Burning changes nothing for a plain object. A placed ladder
    // makes the aim 29 for both targets, while the movement test takes 29 only for the object and
    // stays at 26 for the house.
    const Case cases[] = {
        {"plain object", false, false, false, {{8, false}}, {{8, false}}},
        {"burning object", false, true, false, {{8, false}}, {{8, false}}},
        {"house not burning", true, false, false, {{26, true}}, {{8, false}}},
        {"burning house", true, true, false, {{26, true}}, {{26, true}}},
        {"object, ladder placed", false, false, true, {{29, false}}, {{29, true}}},
        {"house, ladder placed", true, false, true, {{26, true}}, {{29, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This mission flag alone makes the difference between the rows with and without a placed
        // ladder.
        mMission->mCannonRule = c.placesLadder;
        EGenericObject* target = nullptr;
        // The two target classes share no base that has the record, so a pointer to it is kept
        // beside the target. It is valid only until the target is removed.
        std::vector<Asked>* asked = nullptr;
        if (c.house)
        {
            auto* house = AddTarget<HouseTarget>(FromBase(90.0f, 1500.0f, 600.0f));
            asked = &house->asked;
            target = house;
        }
        else
        {
            auto* object = AddTarget(FromBase(90.0f, 1500.0f, 600.0f));
            asked = &object->asked;
            target = object;
        }
        target->SetBurning(c.burning);
        EActionTurnBase action;
        ASSERT_TRUE(action.Init(mTruck, target));
        action.ComputeAim(*mTruck, *mLadder, *target, true);
        EXPECT_EQ(*asked, c.test);
        // Emptied between the calls so that the second comparison sees only the queries of the
        // turn's own aim.
        asked->clear();
        action.ComputeAim(*mTruck, *mLadder, *target, false);
        EXPECT_EQ(*asked, c.aim);
        mScene->RemoveActor(target);
    }
    // The last rows leave the flag set on the mission, so it is put back by hand.
    mMission->mCannonRule = false;
}

TEST_F(TurnBaseTest, APointFarBelowTheBasketKeepsTheLadderLowAndShort)
{
    // FromBase takes heights over the base, so the base's height is subtracted from the world
    // height wanted. The target's point ends up 240 below the basket, and the aim's raise of 90
    // brings it to 150 below.
    const float basketZ = mLadder->GetBasket()->GetPosition().z;
    const kit::Vector base = mLadder->GetBase()->GetPosition();
    // the aim point 150 below the basket, far out to the left
    ObjectTarget* target = AddTarget(FromBase(90.0f, 2000.0f, basketZ - 150.0f - base.z));
    mLadder->mExtension = 100.0f;
    EActionTurnBase* action = mTruck->PushAction<EActionTurnBase>(0, static_cast<EGenericObject*>(target));
    ASSERT_NE(action, nullptr);
    const EActionTurnBase::Aim aim = action->ComputeAim(*mTruck, *mLadder, *target, false);
    // For such a point the elevation and the extension are fixed values, -30 and 30, and do not
    // follow from the point's position. Only the rotation still does.
    EXPECT_TRUE(aim.below);
    EXPECT_EQ(aim.elevation, -30.0f);
    EXPECT_EQ(aim.extension, 30.0f);
    // a point 99 below is aimed at
    target->point.z += 51.0f;
    EXPECT_FALSE(action->ComputeAim(*mTruck, *mLadder, *target, false).below);
    // The point goes back to 150 below before the run, because the running action asks the target
    // for its position again.
    target->point.z -= 51.0f;

    int32_t updates = 0;
    EXPECT_EQ(Run(*action, &updates), kActionDone);
    EXPECT_EQ(action->GetWantedElevation(), -30.0f);
    EXPECT_EQ(action->GetWantedExtension(), 30.0f);
    // The wanted values are exact, but the ladder moves in steps and may stop up to one step
    // beside them, hence the tolerance of 2.
    EXPECT_NEAR(mLadder->mExtension, 30.0f, 2.0f);
    EXPECT_NEAR(mLadder->mPitch, -30.0f, 2.0f);
    EXPECT_NEAR(mLadder->mYaw, 90.0f, 2.0f);
}

TEST_F(TurnBaseTest, TheRotationIsFoldedAndKeptWithin180OfTheLadders)
{
    struct Case
    {
        float heading;
        float ladderYaw;
        float wanted;
    };
    // heading 190 is -170; from 170 the turntable goes on to 190
    const Case cases[] = {{190.0f, 0.0f, -170.0f},
                          {190.0f, 170.0f, 190.0f},
                          {-150.0f, -100.0f, -150.0f},
                          {150.0f, -100.0f, -210.0f},
                          {30.0f, 0.0f, 30.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.heading);
        SCOPED_TRACE(c.ladderYaw);
        ObjectTarget* target = AddTarget(FromBase(c.heading, 1500.0f, 600.0f));
        mLadder->mYaw = c.ladderYaw;
        EActionTurnBase action;
        ASSERT_TRUE(action.Init(mTruck, target));
        // The comparison is exact although the point was built with float sine and cosine, so the
        // aim has to come out in whole degrees.
        EXPECT_EQ(action.ComputeAim(*mTruck, *mLadder, *target, false).rotation, c.wanted);
        mScene->RemoveActor(target);
    }
}

TEST_F(TurnBaseTest, FromRotation170TheTurntableTurns20DegreesInStepsOfPlus2)
{
    ObjectTarget* target = AddTarget(FromBase(190.0f, 1500.0f, 600.0f));
    mLadder->RotateYaw(170.0f);
    mLadder->mExtension = 40.0f;
    EActionTurnBase* action = mTruck->PushAction<EActionTurnBase>(0, static_cast<EGenericObject*>(target));
    ASSERT_NE(action, nullptr);
    std::vector<float> pitchSteps;
    std::vector<float> yawSteps;
    std::vector<float> extensionSteps;
    std::vector<int32_t> states;
    int32_t result = kActionRunning;
    // The limit only keeps a turn that does not end from hanging the test. The result is checked
    // after the loop.
    for (int32_t k = 0; k < 3000 && result == kActionRunning; ++k)
    {
        const float pitch = mLadder->mPitch;
        const float yaw = mLadder->mYaw;
        const float extension = mLadder->mExtension;
        result = action->Update();
        // Only updates that change a value add a step. Updates in which a part rests leave no
        // zeros in the lists, so the lists can be compared with the pure step sizes.
        if (mLadder->mPitch != pitch)
            pitchSteps.push_back(mLadder->mPitch - pitch);
        if (mLadder->mYaw != yaw)
            yawSteps.push_back(mLadder->mYaw - yaw);
        if (mLadder->mExtension != extension)
            extensionSteps.push_back(mLadder->mExtension - extension);
        // A state is noted when it differs from the last one noted, so the list is the sequence of
        // phases. A phase that was skipped or entered twice would show.
        if (states.empty() || states.back() != action->GetState())
            states.push_back(action->GetState());
    }
    ASSERT_EQ(result, kActionDone);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(action->GetWantedRotation(), 190.0f);
    // 170 to 190 is 20 degrees, which takes ten steps of 2. Going to -170 instead would need 170
    // steps the other way.
    EXPECT_EQ(yawSteps, std::vector<float>(10, 2.0f));
    EXPECT_NEAR(mLadder->mYaw, 190.0f, 2.0f);
    // retracting 40 to 30 by 2, then extending by 2
    ASSERT_GE(extensionSteps.size(), 6u);
    EXPECT_EQ(std::vector<float>(extensionSteps.begin(), extensionSteps.begin() + 5),
              std::vector<float>(5, -2.0f));
    for (size_t k = 5; k < extensionSteps.size(); ++k)
        EXPECT_EQ(extensionSteps[k], 2.0f);
    ASSERT_FALSE(pitchSteps.empty());
    // A negative pitch is a raised ladder, so raising it shows as steps of -1.
    for (float step : pitchSteps)
        EXPECT_EQ(step, -1.0f);
    EXPECT_NEAR(mLadder->mPitch, action->GetWantedElevation(), 2.0f);
    EXPECT_NEAR(mLadder->mExtension, action->GetWantedExtension(), 2.0f);
}

TEST_F(TurnBaseTest, AReachBelowZeroEndsFailedOnlyWhenTheBasketServesABuilding)
{
    for (const bool served : {false, true})
    {
        SCOPED_TRACE(served);
        // the aim point closer than the basket: reach below 0
        ObjectTarget* target = AddTarget(FromBase(90.0f, BasketLength(), 300.0f));
        // An extension of 30 is as far as the ladder is drawn in before it turns. Nothing is left
        // to retract, and the first update goes straight on to state 1.
        mLadder->mExtension = 30.0f;
        mLadder->mPitch = 0.0f;
        // The target lies at heading 90, so a rotation of 0 is far enough off for the movement
        // test to start the turn. Without it the action would end in its first update.
        mLadder->mYaw = 0.0f;
        // The house is in the scene in both passes, so the ladder's target is the only difference
        // between them.
        auto* house = static_cast<EOpenHouse*>(mScene->AddActor(new EOpenHouse(), false));
        mLadder->SetTarget(served ? house : nullptr);
        EActionTurnBase action;
        ASSERT_TRUE(action.Init(mTruck, target));
        ASSERT_EQ(action.Update(), kActionRunning); // retracted already: state 1, aim due
        EXPECT_TRUE(action.IsRecomputeDue());
        // The second update works out the aim. With a basket length of 500, say, the point is
        // about 583 away and the reach is 583 - 500 - 230 = -147. That ends the turn, as failed if
        // the ladder has a house as its target and as done if not.
        EXPECT_EQ(action.Update(), served ? kActionFailed : kActionDone);
        // Cleared before the house is removed, so that the ladder does not keep a target that has
        // gone.
        mLadder->SetTarget(nullptr);
        mScene->RemoveActor(target);
        mScene->RemoveActor(house);
    }
}

TEST_F(TurnBaseTest, TheLaddersSearchPushesTheRealTurnByName)
{
    ObjectTarget* target = AddTarget(FromBase(60.0f, 1500.0f, 600.0f));
    EAction* pushed = ActionPush::PushByName(*mTruck, 0, "EActionTurnBase",
                                             [target](EAction& action, EGenericObject* owner)
                                             { return action.InitWithObject(owner, target, 0, 0); });
    // The push returns the base class. The cast proves that the name is registered for the real
    // turn and not for some other action.
    auto* turn = dynamic_cast<EActionTurnBase*>(pushed);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetTargetId(), target->GetId());
    // Driven through the truck's action list, as in play, until the list is empty. The pushed
    // action is not used after this, since the list has dropped it by then.
    for (int32_t k = 0; k < 3000 && mTruck->HasActions(); ++k)
        mTruck->GetActionList().Update();
    EXPECT_FALSE(mTruck->HasActions());
    EXPECT_NEAR(mLadder->mYaw, 60.0f, 2.0f);
    EXPECT_LT(mLadder->mPitch, -10.0f);
}

TEST_F(TurnBaseTest, TheRecordRoundTripsAndARunningWinchRestartsLocally)
{
    ObjectTarget* target = AddTarget(FromBase(120.0f, 1500.0f, 600.0f));
    EActionTurnBase action;
    ASSERT_TRUE(action.Init(mTruck, target));
    // Three updates leave the turn under way with the winch running, which is the state the record
    // has to carry.
    for (int32_t k = 0; k < 3; ++k)
        ASSERT_EQ(action.Update(), kActionRunning);
    ASSERT_NE(action.GetSound(), 0);
    EXPECT_TRUE(EGameSound::IsNetworkHandle(action.GetSound()));
    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), target->GetId());
    EXPECT_EQ(info.GetInt(1), action.GetState());

    const std::string saved = SaveRecordOf(action);
    EActionTurnBase loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, saved));
    EXPECT_EQ(loaded.GetTargetId(), target->GetId());
    EXPECT_EQ(loaded.GetState(), action.GetState());
    EXPECT_EQ(loaded.IsRecomputeDue(), action.IsRecomputeDue());
    EXPECT_EQ(loaded.IsStarted(), action.IsStarted());
    EXPECT_EQ(loaded.GetWantedElevation(), action.GetWantedElevation());
    EXPECT_EQ(loaded.GetWantedRotation(), action.GetWantedRotation());
    EXPECT_EQ(loaded.GetWantedExtension(), action.GetWantedExtension());
    EXPECT_EQ(loaded.GetMinExtension(), action.GetMinExtension());
    ASSERT_NE(loaded.GetSound(), 0);
    // A loaded turn gets a sound of its own. Keeping the saved handle would tie two actions to one
    // sound.
    EXPECT_NE(loaded.GetSound(), action.GetSound());
    EXPECT_FALSE(EGameSound::IsNetworkHandle(loaded.GetSound()));

    // a record without a running winch starts none
    EActionTurnBase quiet;
    // Init without an update leaves the winch silent, so there is no sound for the record to
    // restart.
    ASSERT_TRUE(quiet.Init(mTruck, target));
    EActionTurnBase quietLoaded;
    ASSERT_TRUE(ReadSaveRecord(quietLoaded, SaveRecordOf(quiet)));
    EXPECT_EQ(quietLoaded.GetSound(), 0);

    // Each shorter length is tried, from an empty record to one that lacks only its last byte. The
    // sound is checked too, because a read that fails late must not leave a winch running.
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        EActionTurnBase damaged;
        EXPECT_FALSE(ReadSaveRecord(damaged, saved.substr(0, cut))) << cut;
        EXPECT_EQ(damaged.GetSound(), 0) << cut;
    }
}

} // namespace
