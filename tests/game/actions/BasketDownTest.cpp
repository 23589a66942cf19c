// The basket-down action of the turntable ladder: a raised basket coming
// down with its person and the person it leads, the turn back to exactly 0,
// no free place beside the truck, a person riding down on its own order, an
// owner without a ladder, the looping sound and the saved record; and the
// release of a led person.

#include "BasketFixture.h"

#include "game/actions/EActionBasketDown.h"
#include "game/actions/EActionBasketUp.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionUnlinkPerson.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"

#include <memory>
#include <string>

using baskettest::BasketTest;
using baskettest::WindowHouse;

namespace
{

class BasketDownTest : public BasketTest
{
protected:
    // A truck at the origin whose basket went up to a house window, with a
    // person in the basket inside the house who leads another.
    void RaiseToHouse()
    {
        mTruck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(mTruck, nullptr);
        EVFTurntableLadder& ladder = Ladder(mTruck);
        // The house is placed relative to the ladder's base, so the angles to it do not depend on
        // where the base sits on the truck.
        const kit::Vector base = ladder.GetBase()->GetPosition();
        // 45 degrees to the right, 44.5 up
        mHouse = AddHouse(kit::Vector(base.x + 353.0f, base.y - 353.0f, base.z + 490.0f - 25.0f));
        // The target and the basket person have to be in place before the basket-up action runs.
        ladder.SetTarget(mHouse);
        mPerson = AddPerson();
        mPerson->SetPosition(kit::Vector(300.0f, -300.0f, 700.0f));
        mPerson->SetVehicle(mTruck);
        mPerson->SetHouse(mHouse);
        ladder.SetBasketPerson(mPerson);
        mLed = AddPerson();
        mLed->SetPosition(kit::Vector(310.0f, -300.0f, 700.0f));
        // The link has two sides: the leader keeps the id of the led person, and the led person is
        // marked as carried by the leader. Both are set here, and a release has to undo both.
        mPerson->SetLinkedPerson(mLed->GetId());
        mLed->SetCarried(true, mPerson);
        auto* up = mTruck->PushAction<EActionBasketUp>(0);
        ASSERT_NE(up, nullptr);
        ASSERT_EQ(Run(*up), kActionDone);
        // Run() leaves the finished order in the list, so it is cleared to let the basket-down
        // order start at the head.
        mTruck->GetActionList().Clear();
        ASSERT_EQ(mHouse->mBasketAtHouse, 1);
        // The turn back starts from this yaw, so a basket-down test that begins here has a real
        // turn to make.
        ASSERT_FLOAT_EQ(ladder.mYaw, -46.0f);
        // Forgets the messages of the way up, so that a later search of the console finds only
        // those of the way down.
        mConsole->Forget();
    }

    // The goal of the last movement leg queued on the object; false when
    // none is queued.
    static bool LastWalkGoal(EGenericObject& object, kit::Vector& goal)
    {
        // Goes through the whole list without stopping early, so a later target replaces an
        // earlier one. The local target keeps the caller's goal untouched when no action has one.
        bool found = false;
        for (int32_t k = 0; k < object.GetActionList().GetCount(); ++k)
        {
            kit::Vector target;
            if (object.GetActionList().GetAt(k)->GetOrderTarget(target))
            {
                goal = target;
                found = true;
            }
        }
        return found;
    }

    // Leaves z out, so only the place on the ground plan is compared, to within 0.01 on each axis.
    static void ExpectNear2D(const kit::Vector& actual, const kit::Vector& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    }

    // Filled in by RaiseToHouse() only; tests that build their own truck leave these four null and
    // use local pointers.
    EVehicle* mTruck = nullptr;
    WindowHouse* mHouse = nullptr;
    EPerson* mPerson = nullptr;
    EPerson* mLed = nullptr;
};

TEST_F(BasketDownTest, ARaisedBasketComesDownAndItsPeopleStepOutBesideTheTruck)
{
    RaiseToHouse();
    // Makes the search for a free place succeed. It has to be set before the action reaches the
    // step where people leave the basket.
    AnswerFreePositions(true);
    EVFTurntableLadder& ladder = Ladder(mTruck);
    // Set by hand so that the check for 0 after the first update shows a real change.
    ladder.mUsingCannon = 1;
    auto* down = mTruck->PushAction<EActionBasketDown>(0, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(down->IsInterruptible());
    EXPECT_EQ(down->GetTypeId(), 6);

    // the first update: the house loses the basket, the ladder moves
    EXPECT_EQ(down->Update(), kActionRunning);
    EXPECT_EQ(mHouse->mBasketAtHouse, 0);
    EXPECT_EQ(ladder.mBasketMoving, 1);
    EXPECT_EQ(ladder.mBasketUp, 0);
    EXPECT_EQ(ladder.mUsingCannon, 0);
    EXPECT_EQ(mPerson->GetHouse(), nullptr);
    EXPECT_NE(down->GetSound(), 0);

    // retract to 30, then the turn, the lowering and the full retraction,
    // each only once the one before has ended
    int32_t updates = 1;
    // The state is read before each update, so the checks can tell which leg was running from
    // which one has just been reached. The cap of 3000 keeps a stuck ladder from hanging the test.
    while (down->GetState() < 3 && updates++ < 3000)
    {
        const int32_t state = down->GetState();
        down->Update();
        // State 1 is the turn, and it may run only once the ladder is in to 30 or less.
        if (state == 1)
        {
            EXPECT_LE(ladder.mExtension, 30.0f);
        }
        // Reaching state 2 means that the turn is over, and the yaw is compared exactly, without a
        // tolerance.
        if (down->GetState() == 2)
        {
            EXPECT_EQ(ladder.mYaw, 0.0f);
        }
        // A raised ladder has a negative pitch, so lowering counts up towards 0, and state 3 may
        // begin only when 0 is reached.
        if (down->GetState() == 3)
        {
            EXPECT_GE(ladder.mPitch, 0.0f);
        }
    }
    EXPECT_EQ(ladder.mYaw, 0.0f);
    EXPECT_FLOAT_EQ(ladder.mPitch, 0.0f);
    // the person is still up there until the ladder is in
    EXPECT_EQ(ladder.GetBasketPerson(), mPerson);
    // Runs the last leg, the full retraction, after which the people are put on the ground.
    EXPECT_EQ(Run(*down), kActionDone);
    EXPECT_LE(ladder.mExtension, 0.0f);
    EXPECT_EQ(ladder.mBasketMoving, 0);

    // the basket person was fitted in beside the truck
    ASSERT_EQ(mSearches.size(), 1u);
    // A single search with a radius of 100 is enough when a place is found at once.
    EXPECT_FLOAT_EQ(mSearches[0].radius, 100.0f);
    EXPECT_FLOAT_EQ(mSearches[0].margin, 0.5f);
    ExpectNear2D(mPerson->GetPosition(), mSearches[0].position, "basket person");
    EXPECT_EQ(mPerson->GetPlacement(), EGenericObject::kPlacementCustom);
    EXPECT_EQ(mPerson->GetVehicle(), nullptr);
    EXPECT_EQ(ladder.GetBasketPerson(), nullptr);

    // the led person stands at its anchor beside it, turned the same way
    kit::Vector anchor;
    // The anchor is an offset in the leader's own frame, so it has to be turned by the leader's
    // rotation before it is added to the leader's position.
    mLed->GetAnchorOffset(anchor);
    ExpectNear2D(mLed->GetPosition(), mPerson->GetPosition() + mPerson->GetRotation() * anchor, "led person");
    EXPECT_TRUE(mLed->GetRotation().IsNear(mPerson->GetRotation(), 0.001f));
    EXPECT_EQ(mLed->GetPlacement(), EGenericObject::kPlacementCustom);
    // and is let go by the basket person
    EXPECT_TRUE(mPerson->HasAction("EActionUnlinkPerson"));

    // both walk on, away from the house: 6 % and 10 % of their distance
    const kit::Vector house = mHouse->GetPosition();
    kit::Vector goal;
    ASSERT_TRUE(LastWalkGoal(*mPerson, goal));
    // The walk continues the line from the house through the person. Someone 200 away from the
    // house would walk 12 further at 6 %, and the led person at the same distance 20 at 10 %.
    ExpectNear2D(goal, mPerson->GetPosition() + (mPerson->GetPosition() - house) * 0.06f,
                 "basket person walk");
    ASSERT_TRUE(LastWalkGoal(*mLed, goal));
    ExpectNear2D(goal, mLed->GetPosition() + (mLed->GetPosition() - house) * 0.10f, "led person walk");
}

TEST_F(BasketDownTest, WithoutAFreePlaceThePersonStaysInTheBasketAndTheActionFails)
{
    RaiseToHouse();
    AnswerFreePositions(false);
    EVFTurntableLadder& ladder = Ladder(mTruck);
    // Taken before the order, so the comparison at the end shows that the failed exit did not move
    // the person in x or y.
    const kit::Vector before = mPerson->GetPosition();
    auto* down = mTruck->PushAction<EActionBasketDown>(0, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(down, nullptr);
    // The ladder still comes in, but the action ends as failed and nothing about the person is
    // undone: it keeps its basket place, its vehicle and its link.
    EXPECT_EQ(Run(*down), kActionFailed);
    EXPECT_TRUE(mConsole->Has("?no position found to remove person from DLK"));
    EXPECT_EQ(ladder.GetBasketPerson(), mPerson);
    EXPECT_EQ(mPerson->GetVehicle(), mTruck);
    ExpectNear2D(mPerson->GetPosition(), before, "basket person");
    EXPECT_FALSE(mPerson->HasAction("EActionUnlinkPerson"));
}

TEST_F(BasketDownTest, ThePersonInTheBasketRidesDownOnItsOwnOrderAndWalksToTheExit)
{
    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    EPerson* person = AddPerson();
    person->SetVehicle(truck);
    ladder.SetBasketPerson(person);
    // The raised state is set by hand instead of by a basket-up action, so there is no house that
    // the walk could be measured from.
    ladder.mBasketUp = 1;
    ladder.RotatePitch(-20.0f);
    ladder.RotateYaw(12.0f);
    ladder.Extend(40.0f);
    AnswerFreePositions(true);

    const kit::Vector exit(900.0f, 100.0f, 0.0f);
    // The order is given to the person and not to the truck, and the person is tied to the ladder
    // by its vehicle and its place in the basket.
    auto* down = person->PushAction<EActionBasketDown>(0, exit.x, exit.y, exit.z);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(Run(*down), kActionDone);
    EXPECT_EQ(ladder.mYaw, 0.0f);
    EXPECT_EQ(ladder.mBasketUp, 0);
    EXPECT_EQ(person->GetVehicle(), nullptr);
    // without a served object it only walks to the exit point, behind this
    // action
    ASSERT_EQ(person->GetActionList().GetHead(), down);
    kit::Vector goal;
    ASSERT_TRUE(LastWalkGoal(*person, goal));
    ExpectNear2D(goal, exit, "exit");
    // Nobody is led here, so there is no link to release.
    EXPECT_FALSE(person->HasAction("EActionUnlinkPerson"));
}

TEST_F(BasketDownTest, OnTheTrucksOwnOrderThePersonInTheBasketDropsItsOrders)
{
    struct Case
    {
        const char* what;
        bool interruptibleHead;
        bool replaced;
    };
    for (const Case& c : {Case{"an interruptible head", true, true}, Case{"a fixed head", false, false}})
    {
        SCOPED_TRACE(c.what);
        EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFTurntableLadder& ladder = Ladder(truck);
        EPerson* person = AddPerson();
        person->SetVehicle(truck);
        ladder.SetBasketPerson(person);
        // Stands for whatever the person was doing when the truck got its order.
        auto* busy = person->PushAction<EActionNOP>(0);
        ASSERT_NE(busy, nullptr);
        busy->SetInterruptible(c.interruptibleHead);
        ladder.Extend(40.0f);

        auto* down = truck->PushAction<EActionBasketDown>(0, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(down, nullptr);
        // One update is enough, because the person's orders are dealt with at the start and not
        // when the basket is down.
        EXPECT_EQ(down->Update(), kActionRunning);
        const EAction* head = person->GetActionList().GetHead();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->IsClass("EActionWait"), c.replaced);
        EXPECT_EQ(head == busy, !c.replaced);
        // The count is 1 in both cases: the wait takes the place of the old order, and with a
        // fixed head nothing is queued behind it.
        EXPECT_EQ(person->GetActionList().GetCount(), 1);
        person->GetActionList().Clear();
        truck->GetActionList().Clear();
    }
}

TEST_F(BasketDownTest, TheTurnBackEndsAtExactlyZero)
{
    // Covers both directions, large turns, and small fractions that a fixed step would carry past
    // 0.
    for (float turned : {-46.0f, 24.0f, 3.5f, -0.75f})
    {
        SCOPED_TRACE(turned);
        EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EVFTurntableLadder& ladder = Ladder(truck);
        ladder.RotateYaw(turned);
        ladder.RotatePitch(-10.0f);
        auto* down = truck->PushAction<EActionBasketDown>(0, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(down, nullptr);
        int32_t updates = 0;
        while (down->GetState() < 2 && updates++ < 500)
            down->Update();
        // An exact comparison on purpose: a small remainder left by the steps would fail here,
        // though EXPECT_FLOAT_EQ might let it through.
        EXPECT_EQ(ladder.mYaw, 0.0f);
        EXPECT_EQ(Run(*down), kActionDone);
        truck->GetActionList().Clear();
    }
}

TEST_F(BasketDownTest, AnOwnerWithoutALadderIsDoneAtOnce)
{
    EPerson* walker = AddPerson();
    auto* down = walker->PushAction<EActionBasketDown>(0, 1.0f, 2.0f, 3.0f);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->GetExitPoint().x, 1.0f);
    EXPECT_EQ(down->GetExitPoint().w, 1.0f);
    // Having no ladder counts as done and not as failed, and no sound is started. The exit point
    // is stored all the same.
    EXPECT_EQ(down->Update(), kActionDone);
    EXPECT_EQ(down->GetSound(), 0);
}

TEST_F(BasketDownTest, ALoadedActionGoesOnAndRestartsItsSound)
{
    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);
    ladder.RotatePitch(-30.0f);
    ladder.RotateYaw(20.0f);
    ladder.Extend(60.0f);

    // Set up through Init() instead of being pushed, so the test owns the action and can decide
    // when it is destroyed.
    auto running = std::make_unique<EActionBasketDown>();
    ASSERT_TRUE(running->Init(truck, 5.0f, 6.0f, 7.0f));
    // Stops in the middle of the turn: the yaw began at 20 and is now 10 or less, while the state
    // is still 1. The saved record therefore describes a leg that is half done.
    while (running->GetState() < 1 || ladder.mYaw > 10.0f)
        ASSERT_EQ(running->Update(), kActionRunning);
    // Saved before Stop(), so the record holds the running action.
    const std::string bytes = SaveRecordOf(*running);
    const int32_t oldSound = running->GetSound();
    ASSERT_NE(oldSound, 0);
    AHelper::GetInstance()->StartSample(oldSound, truck->GetPosition());
    // Stop() leaves the sample playing, and it is the destruction of the action that ends it.
    running->Stop(true);
    EXPECT_TRUE(AHelper::GetInstance()->IsSampleActive(oldSound));
    running.reset();
    EXPECT_FALSE(AHelper::GetInstance()->IsSampleActive(oldSound));

    EActionBasketDown loaded;
    ASSERT_TRUE(ReadSaveRecord(loaded, bytes));
    EXPECT_EQ(loaded.GetOwner(), truck);
    EXPECT_EQ(loaded.GetState(), 1);
    // Reading the record has already started a new sample, with a handle of its own, so nothing is
    // left for a later update to start.
    EXPECT_FALSE(loaded.IsSoundPending());
    EXPECT_NE(loaded.GetSound(), 0);
    EXPECT_NE(loaded.GetSound(), oldSound);
    EXPECT_FLOAT_EQ(loaded.GetExitPoint().x, 5.0f);
    EXPECT_FLOAT_EQ(loaded.GetExitPoint().z, 7.0f);
    EXPECT_FLOAT_EQ(loaded.GetExitPoint().w, 1.0f);
    // The angles belong to the ladder and not to the action, so the loaded action picks up the
    // rest of the turn where the first one left it.
    EXPECT_EQ(Run(loaded), kActionDone);
    EXPECT_EQ(ladder.mYaw, 0.0f);
    EXPECT_FLOAT_EQ(ladder.mPitch, 0.0f);

    // Tries each shorter length, from an empty record to one byte short. All of them have to be
    // refused, with the action left in state 0 and without a sound.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        EActionBasketDown cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, length))) << length;
        EXPECT_EQ(cut.GetState(), 0) << length;
        EXPECT_EQ(cut.GetSound(), 0) << length;
    }
}

// ---- Letting go of a led person

TEST_F(BasketDownTest, UnlinkingLetsTheLedPersonGoTwentyAwayFromItsLeader)
{
    EPerson* leader = AddPerson();
    leader->SetPosition(kit::Vector(100.0f, 100.0f, 0.0f));
    EPerson* led = AddPerson();
    // The same pair is used twice. The release clears both sides of the link, so each round links
    // them again and puts the led person back in its place.
    for (bool found : {true, false})
    {
        SCOPED_TRACE(found ? "a free place" : "no free place");
        mConsole->Forget();
        AnswerFreePositions(found);
        // The led person stands 30 from its leader along y. The release moves it 20 further on the
        // same line, from 130 to 150, while x stays at 100.
        led->SetPosition(kit::Vector(100.0f, 130.0f, 0.0f));
        leader->SetLinkedPerson(led->GetId());
        led->SetCarried(true, leader);
        // linking looks for a place for the leader; only the release counts
        mSearches.clear();
        auto* unlink = leader->PushAction<EActionUnlinkPerson>(0);
        ASSERT_NE(unlink, nullptr);
        // Done in both rounds: a failed search does not stop the release, and the led person still
        // ends up at 150.
        EXPECT_EQ(unlink->Update(), kActionDone);
        EXPECT_EQ(unlink->GetLedPersonId(), led->GetId());
        EXPECT_EQ(leader->mLinkedPersonId, -1);
        EXPECT_EQ(led->mCarried, 0);
        EXPECT_NEAR(led->GetPosition().x, 100.0f, 0.01f);
        EXPECT_NEAR(led->GetPosition().y, 150.0f, 0.01f);
        // With a place found, the first search at 100 settles it. Without one there are three
        // searches, the last with a radius of 300, and only then is the message written.
        ASSERT_EQ(mSearches.size(), found ? 1u : 3u);
        EXPECT_FLOAT_EQ(mSearches.back().radius, found ? 100.0f : 300.0f);
        EXPECT_EQ(mConsole->Has("EActionUnlinkPerson::Update - FindFreePosition failed 3"), !found);
        leader->GetActionList().Clear();
    }
    // with nobody led it only ends
    auto* unlink = leader->PushAction<EActionUnlinkPerson>(0);
    ASSERT_NE(unlink, nullptr);
    EXPECT_EQ(unlink->Update(), kActionDone);
    // The last round left the leader's link at -1, so no led person is recorded and the action has
    // nobody to move.
    EXPECT_EQ(unlink->GetLedPersonId(), -1);
}

} // namespace
