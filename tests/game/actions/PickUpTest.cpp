// Picking up: who may start, a person taking back a roadblock or a tape,
// carrying an object or taking a person away, packing up a jump pad (and
// an abort giving it back), the wheel loader's scoop, vehicles taking
// persons and flotsam with the fire boat's dummy passenger, and the record.

#include "CarryingFixture.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPickUp.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/ECommand.h"
#include "game/persons/PersonRole.h"

#include <string>
#include <vector>

namespace
{

using kit::Vector;

// The flotsam test registers or forgets the dummy's prototype under this path. It then looks the
// created passenger up under the name "fmb_dummy", so path and name must stay in step.
constexpr const char* kDummyPath = "mod:Prototypes/Persons/Civil/fmb_dummy.k7p";

// The tests call Update by hand and read GetStep between the calls. The "finished" flag of a
// recording person or thing holds a step open: while it is false the action waits for the
// animation, and once it is true the next Update moves on. For a person the steps are 0 out of
// reach, 1 bending, 2 rising. A jump pad puts its folding in front, so bending is 2 and rising 3.
class PickUpTest : public CarryingTest
{
protected:
    // A vehicle of the function with a box of the half width.
    boarding::BoardingVehicle* Vehicle(int32_t function, const Vector& at, float half = 50.0f)
    {
        boarding::BoardingVehicle* vehicle = AddVehicle(function, at, 2, 2);
        // The half width sets the 2-D radius that the gaps in these tests count with: half 50
        // gives 50 * 1.414 = 70.7. Changing the default shifts the vehicle distance cases below.
        Box(*vehicle, at, half, 150.0f);
        return vehicle;
    }
    // Updates while running, up to the limit; the result.
    static int32_t Run(EAction& action, int32_t limit = 20)
    {
        // The limit turns an action that never ends into a failed expectation instead of a hanging
        // test: after 20 updates the result is still kActionRunning. No ticks run in here, so it
        // does not suit a step that waits for game time, such as the wheel loader's.
        for (int32_t n = 0; n < limit; ++n)
        {
            const int32_t result = action.Update();
            if (result != kActionRunning)
                return result;
        }
        return kActionRunning;
    }
};

// ---- Who may pick up

TEST_F(PickUpTest, OnlyAFreePersonOrAVehicleStartsAndOnlyOnAFreeTarget)
{
    techwork::WorkPerson* free = Worker(Vector(0.0f, 0.0f, 0.0f));
    techwork::WorkPerson* loaded = Worker(Vector(0.0f, 100.0f, 0.0f));
    techwork::WorkPerson* carrying = Worker(Vector(0.0f, 200.0f, 0.0f));
    carrying::Thing* box = AddThing(Vector(50.0f, 0.0f, 0.0f));
    carrying::Thing* held = AddThing(Vector(50.0f, 100.0f, 0.0f));
    // This thing plays two parts: its presence in the load makes "loaded" unable to start, and it
    // is the target in the row where a mere object is the owner.
    loaded->AddContained(held);
    techwork::WorkPerson* victim = Worker(Vector(50.0f, 200.0f, 0.0f));
    // The victim lies in another person's load, yet the row with the car expects Init to accept
    // it. Being contained does not refuse a target at this point.
    carrying->AddContained(victim);
    techwork::WorkPerson* fixed = Worker(Vector(300.0f, 0.0f, 0.0f));
    fixed->mFixed = 1;
    carrying::Thing* busyPad = AddThing(Vector(300.0f, 100.0f, 0.0f));
    busyPad->mIsJumpPad = true;
    // Any pending action on the pad blocks the start. The second pad differs from this one just by
    // its empty action list, so the two rows isolate that condition.
    busyPad->PushAction<EActionNOP>(0);
    carrying::Thing* pad = AddThing(Vector(300.0f, 200.0f, 0.0f));
    pad->mIsJumpPad = true;
    boarding::BoardingVehicle* car = Vehicle(0, Vector(600.0f, 0.0f, 0.0f));
    // The loader stands 850 from the box it is to take and is still accepted, as is the free
    // person some 360 from the idle pad. Init does not look at distance; reach is a matter for
    // Update.
    boarding::BoardingVehicle* loader = Vehicle(EActionPickUp::kWheelLoader, Vector(900.0f, 0.0f, 0.0f));
    const struct
    {
        const char* what;
        EGenericObject* owner;
        EGenericObject* target;
        bool accepted;
        // Read for accepted rows alone, so its value in the refused rows has no effect. The wheel
        // loader is the one owner here whose pick-up can't be interrupted.
        bool interruptible;
    } cases[] = {
        {"a free person", free, box, true, true},
        {"a person with a load", loaded, box, false, true},
        {"a person carrying a person", carrying, box, false, true},
        {"an object", box, held, false, true},
        {"no target", free, nullptr, false, true},
        {"a fixed person", car, fixed, false, true},
        {"a jump pad with actions", free, busyPad, false, true},
        {"an idle jump pad", free, pad, true, true},
        {"a vehicle", car, victim, true, true},
        {"the wheel loader", loader, box, true, false},
    };
    for (const auto& c : cases)
    {
        // A new action for each row, while the persons and things are shared. That works because
        // Init leaves the owner unloaded: "free" is accepted in the first row and again with the
        // idle pad.
        EActionPickUp action;
        EXPECT_EQ(action.Init(c.owner, c.target), c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_EQ(action.GetTargetId(), c.target->GetId()) << c.what;
            EXPECT_EQ(action.IsInterruptible(), c.interruptible) << c.what;
        }
    }
}

// ---- A person takes things up

TEST_F(PickUpTest, APersonTakesBackARoadblockOrTapeAndCarriesOtherObjects)
{
    // The last row is the counter-case: without a mark the target is not turned into equipment but
    // stays in the scene and goes into the person's load.
    const struct
    {
        const char* what;
        bool roadblock;
        bool tape;
        int32_t equipment;
        bool removed;
    } cases[] = {
        {"roadblock", true, false, EActionPickUp::kRoadblockEquipment, true},
        {"barrier tape", false, true, EActionPickUp::kBarrierTapeEquipment, true},
        // the roadblock mark wins over the tape's
        {"both marks", true, true, EActionPickUp::kRoadblockEquipment, true},
        {"a box", false, false, 0, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
        carrying::Thing* target = AddThing(Vector(100.0f, 0.0f, 0.0f));
        target->mIsRoadBlock = c.roadblock;
        target->mIsBarrierTape = c.tape;
        // Kept as a number because a roadblock or tape leaves the scene during the third Update.
        // From then on the target pointer may be used in the box row alone.
        const int32_t targetId = target->GetId();
        EActionPickUp action;
        ASSERT_TRUE(action.Init(person, target));
        // Holds the bending open. The first Update starts "putobj03" and enters step 1, and the
        // second one must stay there, which shows that the effect waits for the end of the
        // animation.
        person->finished = false;
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(person->played, (std::vector<std::string>{"putobj03"})) << c.what;
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(action.GetStep(), 1);
        const int32_t voices = VoiceCount();
        person->finished = true;
        // One Update does everything at the lowest point: equipment or load, removal of the
        // target, the "push" voice and the start of "putobj03_b".
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(action.GetStep(), 2) << c.what;
        EXPECT_EQ(person->played.back(), "putobj03_b");
        EXPECT_EQ(VoiceCount(), voices + 1);
        EXPECT_EQ(LastVoice().mGroup, BLString("push"));
        EXPECT_EQ(person->GetEquipment(), c.equipment) << c.what;
        EXPECT_EQ(mScene->GetGenericObject(targetId) == nullptr, c.removed) << c.what;
        if (!c.removed)
        {
            EXPECT_EQ(person->GetContainedIds(), (std::vector<int32_t>{targetId}));
            // Both directions of the link are checked, since the load list of the person and the
            // carrier id of the thing have to agree.
            EXPECT_EQ(target->GetCarrierId(), person->GetId());
        }
        EXPECT_EQ(action.Update(), kActionDone) << c.what;
    }
}

TEST_F(PickUpTest, APersonTakenUpIsHiddenAndGoneAfterFiveSeconds)
{
    // The "finished" flag is left as the fixture sets it, so no step is held open: the second
    // Update already reaches step 2.
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    techwork::WorkPerson* victim = Worker(Vector(80.0f, 0.0f, 0.0f));
    EActionPickUp action;
    ASSERT_TRUE(action.Init(person, victim));
    EXPECT_EQ(action.Update(), kActionRunning);
    const int32_t voices = VoiceCount();
    EXPECT_EQ(action.Update(), kActionRunning);
    EXPECT_EQ(action.GetStep(), 2);
    EXPECT_TRUE(victim->IsHidden());
    EXPECT_EQ(VoiceCount(), voices);
    EXPECT_EQ(person->played.back(), "putobj03_b");
    // Unlike a thing, a person taken up does not enter the load. The victim is hidden at once and
    // its own queued actions take it out of the scene later. There is no "push" voice either.
    EXPECT_TRUE(person->GetContainedIds().empty());
    // The order matters: with the delete in front of the wait the victim would go at once. This
    // has to be an ASSERT, because the cast in the next check relies on the current action being
    // the EActionWait.
    ASSERT_EQ(ActionNames(*victim), (std::vector<std::string>{"EActionWait", "EActionDeleteOwner"}));
    EXPECT_FLOAT_EQ(static_cast<EActionWait*>(victim->GetCurrentAction())->GetDuration(), 5.0f);
    EXPECT_EQ(action.Update(), kActionDone);
}

TEST_F(PickUpTest, ThePersonWaitsUntilTheTargetIsNearAndOnItsLevel)
{
    // Worked gaps: at 150 it is 150 - 14.1 - 28.3 = 107.6, in reach. At 242.5 it is 242.5 - 42.4 =
    // 200.1, just too far. For height, 279 above the person still counts as the same level and 300
    // does not. The two free rows set position and offset against each other: z 500 with offset 10
    // reaches, z 0 with offset 400 does not.
    const struct
    {
        const char* what;
        Vector at;
        int32_t placement;
        float heightOffset;
        bool reaches;
    } cases[] = {
        // the gap is the distance less both 2-D radii (14.1 and 28.3)
        {"near", Vector(150.0f, 0.0f, 0.0f), 2, 0.0f, true},
        {"gap of 200", Vector(242.5f, 0.0f, 0.0f), 2, 0.0f, false},
        {"too high", Vector(100.0f, 0.0f, 300.0f), 2, 0.0f, false},
        {"just below both heights", Vector(100.0f, 0.0f, 279.0f), 2, 0.0f, true},
        // placed freely: the height offset counts, not the position
        {"free, low offset", Vector(100.0f, 0.0f, 500.0f), 0, 10.0f, true},
        {"free, high offset", Vector(100.0f, 0.0f, 0.0f), 0, 400.0f, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
        carrying::Thing* box = AddThing(c.at);
        box->SetPlacement(c.placement);
        box->SetHeightOffset(c.heightOffset);
        // Guards the free rows: if setting the placement or the offset moved the thing, its z
        // would no longer contradict the offset and the rows would prove nothing.
        ASSERT_FLOAT_EQ(box->GetPosition().z, c.at.z) << c.what;
        EActionPickUp action;
        ASSERT_TRUE(action.Init(person, box));
        // Out of reach is not a failure. The action keeps running at step 0 without an animation,
        // in contrast to a vehicle, which ends at once when it is too far away.
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(action.GetStep(), c.reaches ? 1 : 0) << c.what;
        EXPECT_EQ(person->played.empty(), !c.reaches) << c.what;
    }
}

TEST_F(PickUpTest, TheTargetGoneFailsThePickUp)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* box = AddThing(Vector(100.0f, 0.0f, 0.0f));
    {
        EActionPickUp action;
        ASSERT_TRUE(action.Init(person, box));
        // Two actions share the person here. The late one loses its target before its first Update
        // and must fail without starting anything, so that the other can still begin its bending
        // afterwards.
        carrying::Thing* gone = AddThing(Vector(100.0f, 50.0f, 0.0f));
        EActionPickUp late;
        ASSERT_TRUE(late.Init(person, gone));
        mScene->RemoveActor(gone);
        EXPECT_EQ(late.Update(), kActionFailed);
        // between the steps too
        EXPECT_EQ(action.Update(), kActionRunning);
        // Here the loss comes at step 1, after the bending has begun. The target has to be looked
        // up again on each Update, since a pointer kept from the first one would be stale now.
        mScene->RemoveActor(box);
        EXPECT_EQ(action.Update(), kActionFailed);
    }
}

TEST_F(PickUpTest, TheLastStepGivesBackTheCommandsOfARoadblockOrder)
{
    for (const char* name : {"PickUseRoadblockPosition", "PickUp", "MoveTo"})
        new ECommand(name); // the manager owns it
    // The target is a roadblock in both rows, so what decides is whether the person owns the
    // command "PickUseRoadblockPosition", not what is being picked up.
    const struct
    {
        const char* what;
        bool hasPick;
        bool moveEnabledAfter;
    } cases[] = {
        {"a roadblock order", true, true},
        {"another person", false, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
        if (c.hasPick)
            person->AssignCommand(BLString("PickUseRoadblockPosition"), 1);
        person->AssignCommand(BLString("PickUp"), 1);
        person->AssignCommand(BLString("MoveTo"), 1);
        // Puts the person into the state that a running order leaves: "MoveTo" is assigned but
        // disabled. The check after it makes sure of this, otherwise an enabled "MoveTo" at the
        // end would say nothing.
        person->DisableCommandsExcept(BLString("PickUp"));
        ASSERT_EQ(person->IsCommandEnabled(BLString("MoveTo")), 0);
        carrying::Thing* block = AddThing(Vector(100.0f, 0.0f, 0.0f));
        block->mIsRoadBlock = true;
        EActionPickUp action;
        ASSERT_TRUE(action.Init(person, block));
        // Run has to reach kActionDone, because the commands come back in the last step. The
        // person's animations are not held open, so the default limit is ample.
        EXPECT_EQ(Run(action), kActionDone);
        EXPECT_EQ(person->IsCommandEnabled(BLString("MoveTo")) != 0, c.moveEnabledAfter) << c.what;
    }
}

// ---- Jump pads

class PickUpJumpPadTest : public PickUpTest
{
protected:
    void SetUp() override
    {
        // The base set-up creates the scene and must come first, as Make adds actors to it.
        PickUpTest::SetUp();
        Make();
    }
    // The person beside the pad, one house whose pad it is and one with
    // another.
    void Make()
    {
        // Kept apart from SetUp so that a test can clear the scene and build the group again for
        // each row. After a Clear the five members are out of date until this has run.
        mPerson = Worker(Vector(0.0f, 0.0f, 0.0f));
        // The gap to the person is 80 - 14.1 - 28.3 = 37.6, inside the 70 that a jump pad demands.
        mPad = AddThing(Vector(80.0f, 0.0f, 0.0f));
        mPad->mIsJumpPad = true;
        mPadId = mPad->GetId();
        mHouse = AddHouse(Vector(1000.0f, 0.0f, 0.0f));
        mHouse->mJumpPadState = 2;
        mHouse->mJumpPadId = mPadId;
        mOther = AddHouse(Vector(3000.0f, 0.0f, 0.0f));
        mOther->mJumpPadState = 2;
        // An id that differs from the pad's, with the same state 2 as the first house. If the
        // action changed houses by state and not by pad id, this one would change as well.
        mOther->mJumpPadId = mPadId + 1000;
    }
    techwork::WorkPerson* mPerson = nullptr;
    carrying::Thing* mPad = nullptr;
    int32_t mPadId = -1;
    EOpenHouse* mHouse = nullptr;
    EOpenHouse* mOther = nullptr;
};

TEST_F(PickUpJumpPadTest, ThePadFoldsAndReturnsIntoTheHands)
{
    auto* action = mPerson->PushAction<EActionPickUp>(0, static_cast<EGenericObject*>(mPad));
    ASSERT_NE(action, nullptr);
    // Holds the folding open. The pad's animation and the person's are held separately, because
    // the person may bend only after the pad has folded.
    mPad->finished = false;
    const int32_t sounds = SoundCount();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_TRUE(action->IsJumpPad());
    EXPECT_EQ(mPad->played, (std::vector<std::string>{"packup"}));
    EXPECT_EQ(SoundCount(), sounds + 1);
    // The house is marked on the first Update, when the folding starts, and not when the pad is in
    // the person's hands.
    EXPECT_EQ(mHouse->mJumpPadState, EActionPickUp::kHousePadPacking);
    EXPECT_EQ(mOther->mJumpPadState, 2);
    // the person waits for the pad
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_TRUE(mPerson->played.empty());
    mPad->finished = true;
    // Set before the Update that starts the bending, so that the step after it can be seen to
    // wait.
    mPerson->finished = false;
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(mPerson->played, (std::vector<std::string>{"putobj03"}));
    EXPECT_EQ(action->Update(), kActionRunning);
    mPerson->finished = true;
    const int32_t voices = VoiceCount();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(mPerson->GetEquipment(), EActionPickUp::kJumpPadEquipment);
    // Looked up by the saved id, because mPad no longer points to a live object from here on.
    EXPECT_EQ(mScene->GetGenericObject(mPadId), nullptr);
    // The house is released completely: the state goes from packing to 0 and the id is cleared, so
    // nothing refers to the removed pad.
    EXPECT_EQ(mHouse->mJumpPadState, 0);
    EXPECT_EQ(mHouse->mJumpPadId, 0);
    EXPECT_EQ(mOther->mJumpPadState, 2);
    EXPECT_EQ(VoiceCount(), voices + 1);
    EXPECT_EQ(mPerson->played.back(), "putobj03_b");
    EXPECT_EQ(action->GetStep(), 3);
    EXPECT_EQ(action->Update(), kActionDone);
}

TEST_F(PickUpJumpPadTest, ThePadMustBeWithinSeventy)
{
    // The transform and the box have to move together, since the gap is counted from both. It is
    // now 130 - 14.1 - 28.3 = 87.6: too far for a pad, though a box at 107.6 is in reach in the
    // test of the distances.
    mPad->SetTransformRaw(Vector(130.0f, 0.0f, 0.0f), kit::Matrix3());
    Box(*mPad, Vector(130.0f, 0.0f, 0.0f), 20.0f, 100.0f);
    EActionPickUp action;
    ASSERT_TRUE(action.Init(mPerson, mPad));
    // Waiting has no limit of its own within these updates: the step stays 0 and the pad does not
    // start to fold.
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(action.Update(), kActionRunning);
    EXPECT_EQ(action.GetStep(), 0);
    EXPECT_TRUE(mPad->played.empty());
    // The wait still notices that the pad has gone, and ends as a failure.
    mScene->RemoveActor(mPad);
    EXPECT_EQ(action.Update(), kActionFailed);
}

TEST_F(PickUpJumpPadTest, AnAbortBeforeTheBendingGivesThePadBack)
{
    // The pad goes into the hands only when the action is aborted while the pad folds. Before the
    // first Update nothing has begun, from the bending on the abort gives nothing back, and a stop
    // that is no abort leaves the pad where it is.
    const struct
    {
        const char* what;
        int32_t updates;
        bool aborted;
        bool givenBack;
    } cases[] = {
        {"folding", 1, true, true},
        {"bending", 2, true, false},
        {"before the first update", 0, true, false},
        {"stopped without abort", 1, false, false},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        Make();
        mPad->finished = false;
        mPerson->finished = false;
        EActionPickUp action;
        ASSERT_TRUE(action.Init(mPerson, mPad));
        for (int32_t n = 0; n < c.updates; ++n)
            action.Update();
        // The two updates of the "bending" row do not leave step 1, because the pad is not
        // finished. Ending the fold takes one more Update, and the person's own unfinished
        // animation then keeps the action at step 2.
        if (c.updates == 2)
        {
            mPad->finished = true;
            action.Update();
            ASSERT_EQ(action.GetStep(), 2);
        }
        // Stop is called directly on an action that is in no list, so the effects checked below
        // come from Stop alone.
        action.Stop(c.aborted);
        EXPECT_EQ(mScene->GetGenericObject(mPadId) == nullptr, c.givenBack) << c.what;
        EXPECT_EQ(mPerson->GetEquipment(), c.givenBack ? EActionPickUp::kJumpPadEquipment : 0) << c.what;
        if (c.givenBack)
        {
            EXPECT_EQ(mHouse->mJumpPadState, 0);
            EXPECT_EQ(mHouse->mJumpPadId, 0);
        }
    }
}

// ---- Vehicles

TEST_F(PickUpTest, TheWheelLoaderScoopsAfterEightTenthsOfASecond)
{
    boarding::BoardingVehicle* loader = Vehicle(EActionPickUp::kWheelLoader, Vector(0.0f, 0.0f, 0.0f));
    // The gap is 200 - 70.7 - 28.3 = 101, within the 150 that vehicles need.
    carrying::Thing* debris = AddThing(Vector(200.0f, 0.0f, 0.0f));
    debris->SetFlags(EActionPickUp::kRecoverableFlag);
    // The car is 2000 away and tied to the debris by name alone, so the release at the end has to
    // find it through mLinkName and not by searching nearby.
    carrying::Thing* car = AddThing(Vector(2000.0f, 0.0f, 0.0f));
    car->SetName(BLWString(u"linkedcar"));
    car->SetFlags(EActionPickUp::kHeldFlag);
    debris->mLinkName = BLWString(u"linkedcar");
    debris->mHasLink = true;
    auto* action = loader->PushAction<EActionPickUp>(0, static_cast<EGenericObject*>(debris));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->IsInterruptible());
    const int32_t sounds = SoundCount();
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(SoundCount(), sounds + 1);
    EXPECT_EQ(action->GetStep(), 1);
    // A tick is a quarter second, so 0.8 lies between the third tick (0.75) and the fourth (1.0).
    // After two and three ticks the scoop must be empty, after four the step moves on.
    Ticks(2);
    EXPECT_EQ(action->Update(), kActionRunning);
    // 0.75 seconds of game time are not enough
    Ticks(1);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->GetStep(), 1);
    EXPECT_TRUE(loader->GetContainedIds().empty());
    Ticks(1);
    EXPECT_EQ(action->Update(), kActionRunning);
    EXPECT_EQ(action->GetStep(), 2);
    EXPECT_EQ(action->Update(), kActionDone);
    // Taking the debris settles the link too: the debris loses its flag and its link, and the car
    // loses the flag that held it.
    EXPECT_EQ(loader->GetContainedIds(), (std::vector<int32_t>{debris->GetId()}));
    EXPECT_EQ(debris->GetFlags() & EActionPickUp::kRecoverableFlag, 0u);
    EXPECT_TRUE(debris->IsHidden());
    EXPECT_FALSE(debris->mHasLink);
    EXPECT_EQ(car->GetFlags() & EActionPickUp::kHeldFlag, 0u);
    // The mission is told of the linked car, not of the debris that was scooped.
    EXPECT_EQ(mCarryMission->pickedUp, (std::vector<int32_t>{car->GetId()}));
}

TEST_F(PickUpTest, AVehicleFartherThan150EndsWithoutEffect)
{
    // The three functions cover the scoop, an ordinary vehicle and the fire boat, since each takes
    // its target in a different way but shares the reach.
    for (int32_t function : {EActionPickUp::kWheelLoader, 0, EActionPickUp::kFireBoat})
    {
        mScene->Clear();
        boarding::BoardingVehicle* vehicle = Vehicle(function, Vector(0.0f, 0.0f, 0.0f));
        // gap: 300 less 70.7 and 28.3
        carrying::Thing* box = AddThing(Vector(300.0f, 0.0f, 0.0f));
        EActionPickUp action;
        ASSERT_TRUE(action.Init(vehicle, box));
        // The gap of 201 is beyond 150. The result is kActionDone and not a failure, so the
        // untouched box and the empty load are what tell this from a success.
        EXPECT_EQ(action.Update(), kActionDone) << function;
        EXPECT_TRUE(vehicle->GetContainedIds().empty());
        EXPECT_FALSE(box->IsHidden());
    }
}

TEST_F(PickUpTest, AVehicleTakesAPersonIntoATransportPlace)
{
    // "No free place" and "carried by someone" both leave the person alone, but the first ends as
    // done and the second as failed. A drowning person becomes a civilian on being taken aboard.
    const struct
    {
        const char* what;
        int32_t places;
        bool carried;
        int32_t role;
        int32_t result;
        bool transported;
        int32_t roleAfter;
    } cases[] = {
        {"a civilian", 2, false, kPersonRoleCivilian, kActionDone, true, kPersonRoleCivilian},
        {"a drowning person", 2, false, kPersonRoleDrowning, kActionDone, true, kPersonRoleCivilian},
        {"no free place", 0, false, kPersonRoleCivilian, kActionDone, false, kPersonRoleCivilian},
        {"carried by someone", 2, true, kPersonRoleCivilian, kActionFailed, false, kPersonRoleCivilian},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        boarding::BoardingVehicle* car = Vehicle(0, Vector(0.0f, 0.0f, 0.0f));
        car->SetNumTransportPlaces(c.places, true);
        techwork::WorkPerson* person = Worker(Vector(100.0f, 0.0f, 0.0f));
        person->SetRole(c.role);
        // The action and the path name below are markers: boarding must clear both, while a person
        // who is not taken has to keep them.
        person->PushAction<EActionNOP>(0);
        person->mPathName = BLWString(u"walk");
        if (c.carried)
            person->mCarried = 1;
        EActionPickUp action;
        ASSERT_TRUE(action.Init(car, person));
        EXPECT_EQ(action.Update(), c.result) << c.what;
        // The list of places is tested for emptiness first, because with no places there is no
        // element 0 to read.
        const bool inside = !car->mTransportPlaces.empty() && car->mTransportPlaces[0] == person->GetId();
        EXPECT_EQ(inside, c.transported) << c.what;
        EXPECT_EQ(person->GetRoleType(), c.roleAfter) << c.what;
        EXPECT_EQ(person->HasActions(), !c.transported) << c.what;
        EXPECT_EQ(person->mPathName.IsEmpty(), c.transported) << c.what;
    }
}

TEST_F(PickUpTest, AFireBoatLoadingFlotsamGetsADummyPassenger)
{
    // Each later row takes away one condition of the first: the free place, the fire boat, the
    // known prototype. The flotsam is loaded in all four, so the dummy is an extra and its absence
    // does not spoil the pick-up.
    const struct
    {
        const char* what;
        int32_t function;
        bool knowDummy;
        int32_t places;
        size_t dummies;
    } cases[] = {
        {"fire boat", EActionPickUp::kFireBoat, true, 2, 1},
        {"fire boat without a free place", EActionPickUp::kFireBoat, true, 0, 0},
        {"another vehicle", 0, true, 2, 0},
        {"fire boat without the dummy's prototype", EActionPickUp::kFireBoat, false, 2, 0},
    };
    for (const auto& c : cases)
    {
        mScene->Clear();
        // The registration outlives the row, so it is made only if the path is not known yet. The
        // row that forgets the prototype comes last.
        if (c.knowDummy && mKnown.count(kDummyPath) == 0)
            KnowPersonPrototype(kDummyPath);
        if (!c.knowDummy)
            Forget(kDummyPath);
        boarding::BoardingVehicle* boat = Vehicle(c.function, Vector(0.0f, 0.0f, 0.0f));
        boat->SetNumTransportPlaces(c.places, true);
        carrying::Thing* flotsam = AddThing(Vector(100.0f, 0.0f, 0.0f));
        // Gives the flotsam something to lose: loading must empty its action list, as checked
        // below.
        flotsam->PushAction<EActionNOP>(0);
        EActionPickUp action;
        ASSERT_TRUE(action.Init(boat, flotsam));
        EXPECT_EQ(action.Update(), kActionDone) << c.what;
        EXPECT_EQ(boat->GetContainedIds(), (std::vector<int32_t>{flotsam->GetId()})) << c.what;
        EXPECT_TRUE(flotsam->IsHidden());
        EXPECT_EQ(flotsam->played, (std::vector<std::string>{"none"}));
        EXPECT_FALSE(flotsam->HasActions());
        const std::vector<EGenericObject*> dummies = ObjectsNamed(u"fmb_dummy");
        // a dummy that finds no place is not left in the scene
        ASSERT_EQ(dummies.size(), c.dummies) << c.what;
        if (c.dummies == 1)
        {
            auto* dummy = EActor::AsPerson(dummies[0]);
            ASSERT_NE(dummy, nullptr);
            EXPECT_TRUE(dummy->IsDummy());
            ASSERT_FALSE(boat->mTransportPlaces.empty());
            // The dummy sits in a transport place while the flotsam lies in the load. The two
            // lists are separate, which is why the load above holds the flotsam alone.
            EXPECT_EQ(boat->mTransportPlaces[0], dummy->GetId());
        }
    }
}

// ---- The record

TEST_F(PickUpTest, TheRecordCarriesTheAnimationTimeFrom278WhetherOrNotTheTargetExists)
{
    techwork::WorkPerson* person = Worker(Vector(0.0f, 0.0f, 0.0f));
    carrying::Thing* block = AddThing(Vector(100.0f, 0.0f, 0.0f));
    block->mIsRoadBlock = true;
    EActionPickUp action;
    ASSERT_TRUE(action.Init(person, block));
    // Stops the action in the middle of the bending, so that the record has a step of 1 and a
    // started action to carry and not just the values of a new one.
    person->finished = false;
    action.Update();
    action.Update();
    const struct
    {
        const char* what;
        int32_t version;
        bool targetGone;
    } cases[] = {
        {"current", 291, false},
        {"278", 278, false},
        {"277", 277, false},
        {"target gone at save time", 291, true},
    };
    for (const auto& c : cases)
    {
        EMemoryArchive record;
        record.SetVersion(c.version);
        int32_t savedId = action.GetTargetId();
        if (c.targetGone)
        {
            // a pick-up whose target the scene no longer holds
            EActionPickUp orphan;
            carrying::Thing* gone = AddThing(Vector(120.0f, 0.0f, 0.0f));
            // This action is never updated, so its record must come back with IsFirst still true.
            // The target is removed between Init and saving, which means that the writing can't
            // depend on finding it.
            ASSERT_TRUE(orphan.Init(person, gone));
            savedId = gone->GetId();
            mScene->RemoveActor(gone);
            ASSERT_TRUE(orphan.SerializeTo(&record));
        }
        else
        {
            ASSERT_TRUE(action.SerializeTo(&record));
        }
        EActionPickUp read;
        auto in = archivecuts::Readable(record, c.version);
        ASSERT_TRUE(read.SerializeFrom(in.get())) << c.what;
        // The id survives even if its object is gone; whether the target exists is not a condition
        // for reading.
        EXPECT_EQ(read.GetTargetId(), savedId);
        if (!c.targetGone)
        {
            EXPECT_EQ(read.GetStep(), 1) << c.what;
            EXPECT_TRUE(read.IsRoadblock());
            EXPECT_FALSE(read.IsFirst());
            // Records from 278 on hold the animation time. One written as 277 lacks the field, and
            // the reader then has to leave the mark -1 instead of taking other data for it.
            EXPECT_FLOAT_EQ(read.GetRestoreAnimationTime(),
                            c.version >= 278 ? block->GetAnimationTime() : -1.0f)
                << c.what;
        }
        else
        {
            EXPECT_TRUE(read.IsFirst());
            EXPECT_FLOAT_EQ(read.GetRestoreAnimationTime(), -1.0f);
        }
        // every cut of the fields is refused
        for (int32_t bits = 0; bits < static_cast<int32_t>(record.GetSize()); bits += 8)
        {
            EActionPickUp cut;
            auto part = archivecuts::Cut(record, bits, c.version);
            EXPECT_FALSE(cut.SerializeFrom(part.get())) << c.what << " " << bits;
        }
    }
    EActionInfo info;
    action.GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetObjectId(0), block->GetId());
    EXPECT_EQ(info.GetInt(1), 1);
}

} // namespace
