// Walking out of an open house: the set-up, the walk through the door to a
// free place in front of it, the wide entrance that is left at once (and
// closed behind the last one out), the distance check, the free places on
// arrival with their fallbacks, and the saved state with its damaged forms.

#include "HouseActionsFixture.h"
#include "game/actions/EActionLeaveHouse.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUpdateEnteredHouse.h"

#include <string>
#include <vector>

namespace
{

// Only x and y are compared, within 0.001 per axis, so small float errors from summed walk steps
// pass. A difference in z goes unnoticed.
bool SameXY(const kit::Vector& a, const kit::Vector& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

class LeaveHouseTest : public HouseActionsTest
{
protected:
    // The cast to the generic object type sends the house through the same call form as the null
    // and vehicle arguments in the set-up test. The result is null when the set-up is refused, so
    // callers assert on it before use.
    EActionLeaveHouse* Leave(EPerson& person, EOpenHouse& house, int32_t mode = 0)
    {
        return person.PushAction<EActionLeaveHouse>(mode, static_cast<EGenericObject*>(&house));
    }
    // A walker inside the house.
    boarding::BoardingPerson* Inhabitant(EOpenHouse& house, const kit::Vector& at = Inside())
    {
        // The house is set directly on the person, without an entering action, so the action list
        // is still empty and no door has been touched when the test begins.
        auto* person = Walker(at);
        person->SetHouse(&house);
        return person;
    }
};

TEST_F(LeaveHouseTest, TheSetUpNeedsAPersonAndAnOpenHouse)
{
    EOpenHouse* house = AddHouse();
    auto* person = Inhabitant(*house);
    auto* vehicle = AddVehicle(24, kit::Vector(500.0f, 0.0f, 0.0f));
    // Three refusals follow: no target, a target that is no house, and an owner that is no person.
    // Since the argument is a generic object pointer, wrong targets compile and have to be turned
    // down at run time.
    EXPECT_EQ(person->PushAction<EActionLeaveHouse>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_EQ(person->PushAction<EActionLeaveHouse>(0, static_cast<EGenericObject*>(vehicle)), nullptr);
    EXPECT_EQ(vehicle->PushAction<EActionLeaveHouse>(0, static_cast<EGenericObject*>(house)), nullptr);
    EActionLeaveHouse* leave = Leave(*person, *house);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->GetTypeId(), 66);
    EXPECT_FALSE(leave->IsInterruptible());
    EXPECT_FALSE(leave->IsDoorOnly());
    // A fresh action still owes the distance check. The load test below relies on the opposite: an
    // action saved in mid-walk comes back with the check no longer due.
    EXPECT_TRUE(leave->IsDistanceCheckDue());
    EActionInfo info;
    leave->GetInfo(&info);
    EXPECT_EQ(info.GetObjectId(0), house->GetId());
    // The second way in: the action is created by its type name and set up through the generic
    // object call, which must accept the same person and house.
    EAction* byObject = ActionPush::PushByName(*person, 0, "EActionLeaveHouse",
                                               [house](EAction& action, EGenericObject* owner)
                                               { return action.InitWithObject(owner, house, 0, 0); });
    ASSERT_NE(byObject, nullptr);
    person->GetActionList().Clear();
}

TEST_F(LeaveHouseTest, APersonWalksThroughTheDoorToAFreePlaceOutsideAndLeavesTheHouse)
{
    EOpenHouse* house = AddHouse();
    auto* person = Inhabitant(*house);
    EActionLeaveHouse* leave = Leave(*person, *house);
    ASSERT_NE(leave, nullptr);

    // One tick covers the door, the search for a place outside and the first walk step, which is
    // why the person is already one kStep beyond the inside point below.
    Tick(*house, *person);
    EXPECT_TRUE(person->mKinematic);
    ASSERT_FALSE(person->played.empty());
    EXPECT_EQ(person->played[0], "opendoor");
    EXPECT_TRUE(house->IsDoorOpen(kEntranceId));
    ASSERT_TRUE(leave->IsWalkStarted());
    const std::vector<boarding::FreeSearch> outside = SearchesWith(housewalk::kOutsideFlags);
    // While the outside place is free, a single search is enough. The wider tries appear only when
    // it fails.
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_TRUE(SameXY(outside[0].position, Outside()));
    EXPECT_FLOAT_EQ(outside[0].radius, 70.0f);
    EXPECT_FLOAT_EQ(outside[0].margin, 10.0f);
    ASSERT_EQ(person->GetActionCount(), 2);
    // Index 0 is the walk itself, so the record waits behind it. House id 0 in the record is what
    // takes the person out of the house, and only once the walk has ended.
    auto* update = dynamic_cast<EActionUpdateEnteredHouse*>(person->GetActionList().GetAt(1));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetHouseId(), 0) << "out of every house";
    EXPECT_TRUE(SameXY(update->GetPosition(), Outside()));
    EXPECT_NEAR(person->GetPosition().x, Inside().x + kStep, 1e-3f);

    // The walk ends on the fifth tick after the first step. The record is then at the head but has
    // not run, so the person stands outside while still belonging to the house for one more tick.
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 5);
    EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
    EXPECT_EQ(person->GetHouse(), house) << "until the record runs";
    Tick(*house, *person);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(person->GetHouse(), nullptr);
    EXPECT_FALSE(house->HasSquadOccupants());
}

TEST_F(LeaveHouseTest, AWideEntranceIsLeftAtOnceAndClosedBehindTheLastOneOut)
{
    struct Case
    {
        const char* what;
        bool othersInside;
    };
    const Case cases[] = {{"the last one out", false}, {"another one stays", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // the entrance a floor up: the ladder's window
        EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 150.0f);
        // Guards the premise: with a narrow entrance the person would walk, and the checks below
        // would test the wrong branch.
        ASSERT_FALSE(house->HasNarrowEntrance());
        // Set by hand, so that the 0 expected for the last one out must come from the leaving, and
        // the 1 expected with another person inside shows that it was left alone.
        house->mInteriorShown = 1;
        auto* person = Inhabitant(*house);
        boarding::BoardingPerson* other = c.othersInside ? Inhabitant(*house, kit::Vector()) : nullptr;
        ASSERT_NE(Leave(*person, *house), nullptr);
        EXPECT_EQ(TickUntilHeadChanges(*house, *person), 1);
        EXPECT_EQ(person->GetActionCount(), 0) << "no walk, no record";
        // Leaving through a wide entrance changes only the membership: the person keeps the inside
        // position and no free place is searched for.
        EXPECT_TRUE(SameXY(person->GetPosition(), Inside()));
        EXPECT_EQ(person->GetHouse(), nullptr);
        EXPECT_TRUE(mSearches.empty());
        EXPECT_EQ(house->mInteriorShown, c.othersInside ? 1 : 0);
        if (other != nullptr)
            mScene->RemoveActor(other);
        // Both passes build their house at the same spot, so the actors are removed before the
        // next one starts.
        mScene->RemoveActor(person);
        mScene->RemoveActor(house);
    }
}

TEST_F(LeaveHouseTest, TheEntranceMustBeWithin100)
{
    EOpenHouse* house = AddHouse();
    // the distance counts from the person's position, its radius not taken
    // off
    for (const float beyond : {99.0f, 101.0f})
    {
        SCOPED_TRACE(beyond);
        // Without this, a message from earlier in the test could satisfy or spoil the check below.
        mConsole->Forget();
        auto* person = Inhabitant(*house, kit::Vector(Inside().x - beyond, 0.0f, 0.0f));
        // The action is driven by hand instead of through the action list, so that the result of a
        // single Update can be compared directly.
        EActionLeaveHouse action;
        ASSERT_TRUE(action.Init(person, house));
        const bool far = beyond > 100.0f;
        EXPECT_EQ(action.Update(), far ? kActionFailed : kActionRunning);
        EXPECT_EQ(mConsole->Has("?ActionLeaveHouse: Entrance door is too far away to leave house"), far);
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
    }
}

TEST_F(LeaveHouseTest, OnArrivalWithoutAFreePlaceOutsideThePersonGoesBackInOrTriesAgain)
{
    struct Case
    {
        const char* what;
        bool insideFree;
    };
    const Case cases[] = {{"the inside is free", true}, {"nothing is free", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConsole->Forget();
        // The door starts open, so the walk can begin in the first tick.
        EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
        auto* person = Inhabitant(*house);
        bool outsideFree = true;
        // Places with x above 100 count as outside, all others as inside. The outside answer is
        // captured by reference, so the test can change it while the walk is under way.
        mFreePlace = [&outsideFree, &c](EActor*, kit::Vector& position)
        { return position.x > 100.0f ? outsideFree : c.insideFree; };
        EActionLeaveHouse* leave = Leave(*person, *house);
        ASSERT_NE(leave, nullptr);
        Tick(*house, *person);
        ASSERT_TRUE(leave->IsWalkStarted());
        // The place was free when the walk began and is taken before the person arrives. Were it
        // taken from the start, the first tick would not find the place to walk to.
        outsideFree = false;
        // Drops the search made at the start of the walk, so that index 0 below is the first try
        // on arrival.
        mSearches.clear();
        for (int32_t n = 0; n < 5; ++n)
            Tick(*house, *person);
        EXPECT_TRUE(mConsole->Has("?ActionLeaveHouse: No free position found in front of entrance door."));
        // the three tries in front, farther out each time
        const std::vector<boarding::FreeSearch> outside = SearchesWith(housewalk::kOutsideFlags);
        // At least three, since an action that stays on the list may search again. The radius
        // grows to 140 and then 200, the margin to 15 and then 20.
        ASSERT_GE(outside.size(), 3u);
        EXPECT_FLOAT_EQ(outside[1].radius, 140.0f);
        EXPECT_FLOAT_EQ(outside[1].margin, 15.0f);
        EXPECT_FLOAT_EQ(outside[2].radius, 200.0f);
        EXPECT_FLOAT_EQ(outside[2].margin, 20.0f);
        if (c.insideFree)
        {
            // With the inside free, the person is put back at the inside point and the list is
            // empty, so the waiting record is gone as well.
            EXPECT_EQ(person->GetActionCount(), 0);
            EXPECT_TRUE(SameXY(person->GetPosition(), Inside()));
        }
        else
        {
            EXPECT_TRUE(mConsole->Has("?ActionLeaveHouse: No free position found inside house."));
            // With nothing free, the action stays at the head and the person stays at the outside
            // point, ready for another try.
            EXPECT_EQ(person->GetCurrentAction(), leave);
            EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
        }
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
        mScene->RemoveActor(house);
    }
}

TEST_F(LeaveHouseTest, ALoadedActionWalksOnAndCutRecordsAreRefused)
{
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
    auto* person = Inhabitant(*house);
    EActionLeaveHouse* leave = Leave(*person, *house);
    ASSERT_NE(leave, nullptr);
    Tick(*house, *person);
    ASSERT_TRUE(leave->IsWalkStarted());

    const std::string bytes = SaveRecordOf(*leave);
    // Only the end of the record is spelled out: the house id, three bytes of which the last is
    // set for the started walk, the target position, one more byte and a string. What precedes it
    // is reused unchanged for the door-only record below.
    const std::string tail = RecordBytes()
                                 .Int(house->GetId())
                                 .Byte(0)
                                 .Byte(0)
                                 .Byte(1)
                                 .Float(Outside().x)
                                 .Float(Outside().y)
                                 .Float(Outside().z)
                                 .Byte(0)
                                 .Str();
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    EAction* created = EActionTypeRegistry::GetInstance()->CreateByName("EActionLeaveHouse");
    ASSERT_NE(created, nullptr);
    auto* loaded = static_cast<EActionLeaveHouse*>(created);
    ASSERT_TRUE(ReadSaveRecord(*loaded, bytes));
    EXPECT_EQ(loaded->GetHouseId(), house->GetId());
    EXPECT_TRUE(loaded->IsWalkStarted());
    EXPECT_FALSE(loaded->IsDistanceCheckDue());
    // Saving the loaded action again must give the same bytes, which catches a field that is read
    // but not restored.
    EXPECT_EQ(SaveRecordOf(*loaded), bytes);
    // Clearing removes the original action and its waiting record, so the loaded action walks
    // alone. The person's position is not reset, hence the same five ticks as for an unsaved walk.
    person->GetActionList().Clear();
    person->GetActionList().Insert(0, loaded);
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 5);
    EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));

    // a record with the door-only flag ends once the door it opened is open
    // (the record's owner is the same person, back inside)
    house->GetDoorStates()[kEntranceId].mState = EOpenHouse::kDoorClosed;
    EPerson* doorman = person;
    doorman->SetPosition(Inside());
    doorman->SetHouse(house);
    // Compared with the walking record, the second byte is set, the started walk is cleared, the
    // position is zero and the byte before the string is set.
    const std::string doorOnly = RecordBytes()
                                     .Int(house->GetId())
                                     .Byte(0)
                                     .Byte(1)
                                     .Byte(0)
                                     .Float(0.0f)
                                     .Float(0.0f)
                                     .Float(0.0f)
                                     .Byte(1)
                                     .Str();
    auto* opener = static_cast<EActionLeaveHouse*>(
        EActionTypeRegistry::GetInstance()->CreateByName("EActionLeaveHouse"));
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(ReadSaveRecord(*opener, bytes.substr(0, bytes.size() - tail.size()) + doorOnly));
    EXPECT_TRUE(opener->IsDoorOnly());
    doorman->GetActionList().Insert(0, opener);
    // One tick opens the closed door and ends the action. The person neither moves nor leaves the
    // house.
    EXPECT_EQ(TickUntilHeadChanges(*house, *doorman), 1);
    EXPECT_TRUE(house->IsDoorOpen(kEntranceId));
    EXPECT_TRUE(SameXY(doorman->GetPosition(), Inside())) << "no walk";
    EXPECT_EQ(doorman->GetHouse(), house);

    // Cuts the record at each length from no tail at all to one byte short. Even when the house id
    // was complete and only the last byte is missing, the load must fail and leave the action as
    // new: id 0, no walk, check due.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        EActionLeaveHouse cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, size))) << size;
        EXPECT_EQ(cut.GetHouseId(), 0);
        EXPECT_FALSE(cut.IsWalkStarted());
        EXPECT_TRUE(cut.IsDistanceCheckDue());
    }
}

} // namespace
