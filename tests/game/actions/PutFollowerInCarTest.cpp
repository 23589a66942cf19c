// Loading followers into a vehicle: the choice of follower, its walk, turn
// and tag, the wait while nobody is near, the follower that becomes
// unsuitable on its way, two followers and one place, and the saved record
// with the follower held by identifier.

#include "PersonActionsFixture.h"
#include "game/actions/EActionPutFollowerInCar.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"

#include <string>
#include <vector>

#include <functional>

namespace
{

// Runs the loading of followers through the officer's own action list, so that waits inserted
// before the action are exercised too. The fixture gives an officer at the origin and a van with
// one place; each test adds followers, starts the action and steps the list. The first update
// picks a follower and sends it walking, and the action then stays in kDoorOpening until that
// follower's queue is empty. Tests stand in for the walk by clearing that queue.
class PutFollowerInCarTest : public PersonActionsTest
{
protected:
    void SetUp() override
    {
        PersonActionsTest::SetUp();
        mOfficer = AddPerson({"PutInCar"});
        Place(*mOfficer, kit::Vector(0.0f, 0.0f, 0.0f));
        mVan = AddVehicle(300, kit::Vector(60.0f, 0.0f, 0.0f), 2, 1);
    }
    // A civilian following the officer at the point.
    boarding::BoardingPerson* Follower(const kit::Vector& at)
    {
        auto* person = AddCivilian(at);
        // The follower refers to the officer by identifier; this is what makes a civilian a
        // candidate.
        person->SetFollowTarget(mOfficer->GetId());
        return person;
    }
    EActionPutFollowerInCar* Start()
    {
        auto* action = mOfficer->PushAction<EActionPutFollowerInCar>(0, static_cast<EGenericObject*>(mVan));
        EXPECT_NE(action, nullptr);
        return action;
    }
    // The follower has walked up: its queue is done.
    static void Arrive(EPerson& person) { person.ClearActions(); }

    // Both are set up anew for each test: the officer with the PutInCar command, the van 60 away.
    boarding::BoardingPerson* mOfficer = nullptr;
    boarding::BoardingVehicle* mVan = nullptr;
};

TEST_F(PutFollowerInCarTest, TheFirstSuitableFollowerWalksUpTurnsAndIsTagged)
{
    // The first three are each near enough, but this one is contaminated and the stranger follows
    // nobody, which leaves one candidate. The last follower fails on distance alone.
    auto* contaminated = Follower(kit::Vector(100.0f, 100.0f, 0.0f));
    contaminated->mContaminated[0] = 1;
    auto* stranger = AddCivilian(kit::Vector(120.0f, 100.0f, 0.0f));
    auto* follower = Follower(kit::Vector(200.0f, 100.0f, 0.0f));
    auto* farAway = Follower(kit::Vector(2000.0f, 0.0f, 0.0f));
    EActionPutFollowerInCar* action = Start();
    // One update does the whole opening step: it picks the follower, ends its following, fills its
    // queue and plays the officer's animation.
    EXPECT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(action->GetState(), EActionPutFollowerInCar::kDoorOpening);
    EXPECT_EQ(action->GetFollowerId(), follower->GetId());
    EXPECT_EQ(follower->GetFollowTarget(), -1);
    const std::vector<std::string> queue = ActionNames(*follower);
    // Only the last two entries are checked, the turn and then the tag, since the walk comes
    // before them.
    ASSERT_GE(queue.size(), 2u);
    EXPECT_EQ(queue[queue.size() - 2], "EActionTurnTo");
    EXPECT_EQ(queue.back(), "EActionTag");
    // The tag is last in the queue, so it is still there for as long as the follower is on its
    // way.
    EXPECT_TRUE(follower->HasTagAction(EActionPutFollowerInCar::kTag));
    EXPECT_EQ(Played(*mOfficer), std::vector<std::string>{"carenter"});
    // the others are left alone
    EXPECT_EQ(contaminated->GetFollowTarget(), mOfficer->GetId());
    EXPECT_EQ(farAway->GetFollowTarget(), mOfficer->GetId());
    EXPECT_FALSE(stranger->HasActions());
    EXPECT_FALSE(contaminated->HasActions());
}

TEST_F(PutFollowerInCarTest, TwoFollowersAndOnePlaceLoadTheFirstAndEnd)
{
    auto* first = Follower(kit::Vector(100.0f, 100.0f, 0.0f));
    auto* second = Follower(kit::Vector(150.0f, 100.0f, 0.0f));
    EActionPutFollowerInCar* action = Start();
    ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    // Either follower may be picked, so the rest of the test works with whichever it was.
    const int32_t chosen = action->GetFollowerId();
    ASSERT_TRUE(chosen == first->GetId() || chosen == second->GetId());
    EPerson* loaded = chosen == first->GetId() ? first : second;
    EPerson* left = loaded == first ? second : first;
    // still walking: the door stays open
    for (int32_t k = 0; k < 6; ++k)
        ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(action->GetState(), EActionPutFollowerInCar::kDoorOpening);
    // An empty queue counts as arrival, which lets the action go on from the open door to loading.
    Arrive(*loaded);
    int32_t result = kActionRunning;
    // The bound of 20 keeps a stuck action from hanging the test; the result check below then
    // fails.
    for (int32_t k = 0; k < 20 && result == kActionRunning; ++k)
        result = mOfficer->GetActionList().Update();
    EXPECT_EQ(result, kActionDone);
    EXPECT_EQ(mVan->mTransportPlaces[0], loaded->GetId());
    EXPECT_TRUE(loaded->IsHidden());
    // With the only place taken, the second follower is not called and goes on following the
    // officer.
    EXPECT_EQ(left->GetFollowTarget(), mOfficer->GetId());
    EXPECT_FALSE(left->IsInVehicle());
    // the full van drives home in the campaign
    EXPECT_TRUE(mVan->HasAction("EActionReturnToBase"));
}

TEST_F(PutFollowerInCarTest, NobodyNearWaitsASecondFirstAndRoomLeftWaitsForTheNext)
{
    // With three places, one loaded follower leaves room, so the action has to search again
    // instead of ending.
    mVan->SetNumTransportPlaces(3, true);
    EActionPutFollowerInCar* action = Start();
    ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    // The wait is put ahead of the action, which remains queued behind it in kCallFollower and
    // searches again afterwards.
    ASSERT_EQ(ActionNames(*mOfficer), (std::vector<std::string>{"EActionWait", "EActionPutFollowerInCar"}));
    EXPECT_EQ(action->GetState(), EActionPutFollowerInCar::kCallFollower);

    // one follower loaded, room left: a wait, then the search again
    mOfficer->GetActionList().RemoveHead();
    auto* follower = Follower(kit::Vector(100.0f, 100.0f, 0.0f));
    ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    Arrive(*follower);
    // Stops as soon as a new wait has taken the head of the list, which happens after the loading.
    for (int32_t k = 0; k < 20 && mOfficer->GetCurrentAction() == action; ++k)
        ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    EXPECT_EQ(mVan->GetNumTransported(), 1);
    EXPECT_EQ(ActionNames(*mOfficer), (std::vector<std::string>{"EActionWait", "EActionPutFollowerInCar"}));
    EXPECT_EQ(action->GetState(), EActionPutFollowerInCar::kCallFollower);
    // The van still has two places free, so it is not sent home.
    EXPECT_FALSE(mVan->HasAction("EActionReturnToBase"));
}

TEST_F(PutFollowerInCarTest, AFollowerThatBecomesUnsuitableIsDroppedAndTheDoorCloses)
{
    struct Case
    {
        const char* name;
        // Applied after the follower has been chosen, so the check during the walk is tested and
        // not the one made when choosing.
        std::function<void(EPerson&)> change;
    };
    const Case cases[] = {
        {"contaminated", [](EPerson& p) { p.mContaminated[2] = 1; }},
        {"no civilian", [](EPerson& p) { p.SetRole(kPersonRoleGangster); }},
        {"leads someone", [](EPerson& p) { p.mLinkedPersonId = 99; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* follower = Follower(kit::Vector(100.0f, 100.0f, 0.0f));
        EActionPutFollowerInCar* action = Start();
        ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
        ASSERT_EQ(action->GetFollowerId(), follower->GetId());
        c.change(*follower);
        // The follower never arrives here; the action has to notice the change while it is still
        // waiting at the door.
        for (int32_t k = 0; k < 4 && action->GetState() == EActionPutFollowerInCar::kDoorOpening; ++k)
            ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
        EXPECT_EQ(action->GetState(), EActionPutFollowerInCar::kCloseDoor);
        // The action holds 0 for no follower, unlike the follow target of a person, where it is
        // -1.
        EXPECT_EQ(action->GetFollowerId(), 0);
        EXPECT_EQ(mVan->GetNumTransported(), 0);
        // Leaves the next case with only its own action and its own follower.
        mOfficer->ClearActions();
        mScene->RemoveActor(follower);
    }
}

TEST_F(PutFollowerInCarTest, TheRecordKeepsTheFollowerByIdentifier)
{
    auto* follower = Follower(kit::Vector(100.0f, 100.0f, 0.0f));
    EActionPutFollowerInCar* action = Start();
    ASSERT_EQ(mOfficer->GetActionList().Update(), kActionRunning);
    const std::string saved = SaveRecordOf(*action);
    auto loaded = Reload<EActionPutFollowerInCar>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetVehicleId(), mVan->GetId());
    EXPECT_EQ(loaded->GetState(), EActionPutFollowerInCar::kDoorOpening);
    EXPECT_EQ(loaded->GetDoorType(), 2);
    EXPECT_EQ(loaded->GetFollowerId(), follower->GetId());
    // Saving the loaded action again must give the same record, which also covers values that have
    // no getter here.
    EXPECT_EQ(SaveRecordOf(*loaded), saved);
    ExpectCutRecordsRefused<EActionPutFollowerInCar>(saved);
    // a follower gone by then is none
    mScene->RemoveActor(follower);
    // The identifier in the record is looked up on loading. When it finds nobody the record is
    // still accepted, with the follower set to none.
    auto orphan = Reload<EActionPutFollowerInCar>(saved);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetFollowerId(), 0);
}

} // namespace
