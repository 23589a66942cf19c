// Walking into an open house: the set-up, the door that is opened and
// waited for, the walk and its overshooting last step, the distance check,
// the refusals at locked and burning houses with their shared hints, the
// free places at the start and on arrival with their fallbacks, the basket
// entry, Stop before a movement, and the saved state with its damaged forms.

#include "HouseActionsFixture.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/objects/EObject.h"
#include "game/vehicles/EVFTurntableLadder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Shortens the state that the two tables below use most; the open and locked states keep their
// full names.
constexpr int32_t kDoorClosed = EOpenHouse::kDoorClosed;

// Height is left out, so a place that differs from the expected one in z alone still counts as the
// same. Each axis is compared by itself with a tolerance of a thousandth, enough for rounding
// after several added steps.
bool SameXY(const kit::Vector& a, const kit::Vector& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

class EnterHouseTest : public HouseActionsTest
{
protected:
    // Goes through the person's action list, as in play, so a refused set-up comes back as nullptr
    // and callers check for that first. The tests read through the returned pointer only while the
    // action is still in the list.
    EActionEnterHouse* Enter(EPerson& person, EOpenHouse& house, int32_t mode = 0)
    {
        // The cast gives the template the base pointer type; the set-up itself then has to find
        // out whether the object is an open house.
        return person.PushAction<EActionEnterHouse>(mode, static_cast<EGenericObject*>(&house));
    }
    // Marks the person as a firefighter of full fire resistance.
    static void MakeFirefighter(EPerson& person)
    {
        // These two commands and the resistance together are what separates the admitted squad
        // person from the refused one at the burning house in the table of refusals.
        person.AssignCommand(BLString("Extinguish"), 1);
        person.AssignCommand(BLString("GetShears"), 1);
        person.mResistance[kDamageFire] = 5000.0f;
    }
};

// ---- Set-up

TEST_F(EnterHouseTest, TheSetUpNeedsAPersonAndAnOpenHouse)
{
    // Three wrong pairs come first: a person without an object, a person with an object that is no
    // house, and a vehicle with a real house. Each push must return nullptr and leave nothing in
    // the owner's list.
    EOpenHouse* house = AddHouse();
    auto* person = Walker(Outside());
    auto* vehicle = AddVehicle(24, kit::Vector(500.0f, 0.0f, 0.0f));
    auto* object = Add(new EObject(), kit::Vector(800.0f, 0.0f, 0.0f));

    EXPECT_EQ(person->PushAction<EActionEnterHouse>(0, static_cast<EGenericObject*>(nullptr)), nullptr);
    EXPECT_EQ(person->PushAction<EActionEnterHouse>(0, static_cast<EGenericObject*>(object)), nullptr);
    EXPECT_EQ(vehicle->PushAction<EActionEnterHouse>(0, static_cast<EGenericObject*>(house)), nullptr);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(vehicle->GetActionCount(), 0);

    EActionEnterHouse* enter = Enter(*person, *house);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->GetTypeId(), 40);
    EXPECT_FALSE(enter->IsInterruptible());
    EXPECT_EQ(enter->GetHouseId(), house->GetId());
    // A fresh action still owes the distance check. The flag is cleared by an update that passes
    // the check, not by the set-up.
    EXPECT_TRUE(enter->IsDistanceCheckDue());
    EXPECT_FALSE(enter->IsWalkStarted());
    EActionInfo info;
    enter->GetInfo(&info);
    EXPECT_EQ(info.mOwner, person);
    EXPECT_EQ(info.GetObjectId(0), house->GetId());

    // pushed by name: by the find-path at a narrow entrance and by a
    // movement order's leg, with the same house
    person->GetActionList().Clear();
    // The callback picks the set-up function, and its result decides whether the new action stays
    // in the list. InitWithObject is handed the owner and the house as plain objects, so the type
    // check has to happen inside the action.
    EAction* byObject = ActionPush::PushByName(*person, 0, "EActionEnterHouse",
                                               [house](EAction& action, EGenericObject* owner)
                                               { return action.InitWithObject(owner, house, 0, 0); });
    ASSERT_NE(byObject, nullptr);
    EXPECT_EQ(byObject->GetOrderHouseId(), house->GetId());
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kObject;
    leg.mObject = house;
    EAction* byLeg = ActionPush::PushByName(*person, 0, "EActionEnterHouse",
                                            [&leg](EAction& action, EGenericObject* owner)
                                            { return action.InitOrderLeg(owner, leg); });
    ASSERT_NE(byLeg, nullptr);
    EXPECT_EQ(byLeg->GetOrderHouseId(), house->GetId());
    leg.mObject = object;
    // A leg that points to an object other than a house is refused like the direct push above. The
    // two earlier pushes stay, which is why the count is 2 and not 3.
    EXPECT_EQ(ActionPush::PushByName(*person, 0, "EActionEnterHouse",
                                     [&leg](EAction& action, EGenericObject* owner)
                                     { return action.InitOrderLeg(owner, leg); }),
              nullptr);
    EXPECT_EQ(person->GetActionCount(), 2);
    person->GetActionList().Clear();
}

// ---- The way in

TEST_F(EnterHouseTest, APersonOpensTheDoorWaitsForItAndWalksToAFreePlaceInside)
{
    EOpenHouse* house = AddHouse();
    // With an entity the door takes time to swing. Houses without one, as in several tests below,
    // let the person start walking in the same update that opens the door.
    GiveDoorEntity(*house);
    auto* person = Walker(Outside());
    EActionEnterHouse* enter = Enter(*person, *house);
    ASSERT_NE(enter, nullptr);

    Tick(*house, *person);
    EXPECT_TRUE(person->mKinematic) << "kinematic from the first update";
    EXPECT_EQ(person->played, std::vector<std::string>{"opendoor"});
    EXPECT_TRUE(house->IsDoorOpen(kEntranceId));
    // Set while the person waits for a door this action opened itself, and cleared again when the
    // walk starts.
    EXPECT_TRUE(enter->IsDoorOpenedHere());
    EXPECT_FALSE(enter->IsWalkStarted());

    // the person waits while the door swings (one second)
    int32_t waited = 1;
    // The count starts at 1 for the tick already made above, and the limit of 20 ends the loop if
    // the walk never starts. The position is compared before each tick, since the tick that starts
    // the walk also makes the first step.
    while (!enter->IsWalkStarted() && waited < 20)
    {
        EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
        Tick(*house, *person);
        ++waited;
    }
    EXPECT_GE(waited, 4);
    EXPECT_FALSE(enter->IsDoorOpenedHere());
    // the walk target: a free place at the inside point, the first pair
    std::vector<boarding::FreeSearch> inside = SearchesWith(housewalk::kInsideFlags);
    // One search means that the first pair of radius and margin found a place. A second, wider
    // search follows only when the first fails, as the test without free places shows.
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(SameXY(inside[0].position, Inside()));
    EXPECT_FLOAT_EQ(inside[0].radius, 30.0f);
    EXPECT_FLOAT_EQ(inside[0].margin, 0.5f);
    // the house record follows the walk
    ASSERT_EQ(person->GetActionCount(), 2);
    // The record sits at index 1, behind the action that is still walking. It is queued when the
    // walk starts and gets its turn once the walk has ended.
    auto* update = dynamic_cast<EActionUpdateEnteredHouse*>(person->GetActionList().GetAt(1));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->GetHouseId(), house->GetId());
    EXPECT_TRUE(SameXY(update->GetPosition(), Inside()));
    // the first step of 20 towards the target, facing it
    EXPECT_NEAR(person->GetPosition().x, Outside().x - kStep, 1e-3f);
    EXPECT_NEAR(person->mMoveStepLength, kStep, 1e-3f);
    EXPECT_NEAR(person->mMoveDirection.x, -1.0f, 1e-5f);
    // Facing along negative x is a half turn, which may come out as 180 or as -180 degrees, so the
    // sign is dropped.
    EXPECT_NEAR(std::fabs(kit::MatrixToEuler(person->GetRotation()).x), 180.0f, 1e-2f);

    // 120 to walk: five more steps, and the arrival takes a free place
    mSearches.clear();
    const int32_t ticks = TickUntilHeadChanges(*house, *person);
    // Of the 120 units the starting tick covered 20. The remaining 100 take 100 / 20 = 5 ticks,
    // and the fifth both reaches the target and changes the head of the list.
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(SameXY(person->GetPosition(), Inside()));
    inside = SearchesWith(housewalk::kInsideFlags);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_FLOAT_EQ(inside[0].radius, 30.0f);
    // The arrival searches again, because the place may have been taken during the walk. It uses
    // the same radius as the start but a margin of 2 instead of 0.5.
    EXPECT_FLOAT_EQ(inside[0].margin, 2.0f);
    // the record is next: the walk ends, the person stands
    EXPECT_FALSE(person->mKinematic);
    EXPECT_EQ(person->played.back(), "<idle>");
    EXPECT_EQ(person->mReplicatedSpeed, 0.0f);

    // Standing inside does not yet make the person an occupant. The record's own tick enters it
    // into the house, so the house is checked after this tick and not before.
    Tick(*house, *person);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(person->GetHouse(), house);
    EXPECT_TRUE(house->HasSquadOccupants());
}

// A walker whose "opendoor" runs until the test ends it.
class AnimatedWalker : public boarding::BoardingPerson
{
public:
    using BoardingPerson::BoardingPerson;
    bool IsAnimationFinished() const override { return !animating; }
    bool animating = false;
};

// The rule behind the table: the walk waits while the door swings, and also while the person's
// animation runs if this action opened the door. In the second row the animation alone holds it
// back; in the last row the same animation does not, because the door was open already.
TEST_F(EnterHouseTest, TheWalkWaitsForThePersonsAnimationAndForTheDoorsSwing)
{
    struct Case
    {
        const char* what;
        bool swinging;
        bool animating;
        int32_t startDoor;
        bool waits;
    };
    const Case cases[] = {
        {"both done", false, false, kDoorClosed, false},
        {"the person still opens it", false, true, kDoorClosed, true},
        {"the door still swings", true, false, kDoorClosed, true},
        // a door that opened without this action: only its swing counts
        {"someone else's door still swings", true, true, EOpenHouse::kDoorOpen, true},
        {"someone else's door stands open", false, true, EOpenHouse::kDoorOpen, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, c.startDoor);
        if (c.swinging)
        {
            GiveDoorEntity(*house);
            // Starts the swing by hand before the first update. For a door that is already open
            // this is the one way to get a swing, since the action does not open such a door.
            house->GetDoorStates()[kEntranceId].mSwing.Open(1.0f);
        }
        auto* person = Add(new AnimatedWalker(), Outside());
        person->SetRole(kPersonRoleSquad);
        person->animating = c.animating;
        person->mMoveSpeed = 0.01f;
        // The action stands on the stack outside the person's list, so exactly one update runs and
        // its flags can still be read afterwards, whether the walk started or not.
        EActionEnterHouse action;
        ASSERT_TRUE(action.Init(person, house));
        EXPECT_EQ(action.Update(), kActionRunning);
        EXPECT_EQ(action.IsWalkStarted(), !c.waits);
        // Waiting alone does not set the flag. In the fourth row the person waits for a swing it
        // did not cause, so the flag stays off.
        EXPECT_EQ(action.IsDoorOpenedHere(), c.waits && c.startDoor == kDoorClosed);
        EXPECT_EQ(std::count(person->played.begin(), person->played.end(), "opendoor"),
                  c.startDoor == kDoorClosed ? 1 : 0);
        // Where the walk started, the house record is waiting in the person's list. It is dropped
        // before the person and the house leave the scene.
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
        house->GetDoorStates()[kEntranceId].mSwing.SetEntity(nullptr);
        mScene->RemoveActor(house);
    }
}

TEST_F(EnterHouseTest, AnOvershootingStepLandsOnTheTargetAndArrivesInTheSameTick)
{
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
    auto* person = Walker(Outside());
    // A step grows from 20 to 1000 units while the target is 120 away, so without a limit the
    // person would end far behind the house.
    person->mMoveSpeed *= 50.0f;
    ASSERT_NE(Enter(*person, *house), nullptr);
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 1);
    // Compared exactly, without SameXY: the last step has to put the person on the target itself
    // and not on a sum of direction and length that is merely close to it.
    EXPECT_EQ(person->GetPosition().x, Inside().x);
    EXPECT_EQ(person->GetPosition().y, Inside().y);
    // The reported step is the distance really covered, 120, and not the 1000 that the speed would
    // allow.
    EXPECT_NEAR(person->mMoveStepLength, 120.0f, 1e-3f);
    EXPECT_TRUE(person->played.empty() || person->played[0] != "opendoor") << "an open door is not opened";
    ASSERT_NE(person->GetCurrentAction(), nullptr);
    EXPECT_TRUE(person->GetCurrentAction()->IsClass("EActionUpdateEnteredHouse"));
}

// Both rows share one house. The near person goes first and opens its door, so the far one is
// refused for the distance although the door is no longer closed.
TEST_F(EnterHouseTest, TheEntranceMustBeWithin50LessThePersonsRadius)
{
    struct Case
    {
        float beyond;
        int32_t result;
    };
    // the radius is 10: 59 away is 49, 61 away is 51
    const Case cases[] = {{59.0f, kActionRunning}, {61.0f, kActionFailed}};
    EOpenHouse* house = AddHouse();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.beyond);
        // Removes messages left over from the row before, so that the search further down sees
        // this row's update alone.
        mConsole->Forget();
        const kit::Vector at(Outside().x + c.beyond, 0.0f, 0.0f, 1.0f);
        auto* person = Walker(at);
        // (switching to kinematic commits the transform, which would take
        // the test's box away)
        person->SetKinematic(true);
        SetBox(*person, at, 10.0f);
        EActionEnterHouse action;
        ASSERT_TRUE(action.Init(person, house));
        EXPECT_EQ(action.Update(), c.result);
        // The person was made kinematic by hand above, so this shows that the update keeps it that
        // way, even when it fails.
        EXPECT_TRUE(person->mKinematic);
        EXPECT_EQ(mConsole->Has("?ActionEnterHouse: Entrance door is too far away to enter house at 160/0"),
                  c.result == kActionFailed);
        // A passed check clears the flag, so the distance is judged at the beginning and not again
        // on the way. A failed one leaves it set.
        EXPECT_EQ(action.IsDistanceCheckDue(), c.result == kActionFailed);
        mScene->RemoveActor(person);
    }
}

// ---- Refusals and hints

TEST_F(EnterHouseTest, TwoUnitsAtALockedHouseWithinTenSecondsGetOneHint)
{
    // The hint's clock belongs to neither unit: the first refusal shows the hint, and the second,
    // a little over 4 seconds later, stays silent although another person caused it.
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorLocked);
    const int32_t sounds = SoundCount();
    auto* first = Walker(Outside());
    auto* second = Walker(kit::Vector(160.0f, 20.0f, 0.0f));
    first->SetOwner(1);
    ASSERT_NE(Enter(*first, *house), nullptr);
    ASSERT_NE(Enter(*second, *house), nullptr);
    EXPECT_EQ(TickUntilHeadChanges(*house, *first), 1);
    mClock.now += 4.0;
    EXPECT_EQ(TickUntilHeadChanges(*house, *second), 1);
    EXPECT_EQ(first->GetActionCount(), 0) << "refused";
    EXPECT_EQ(second->GetActionCount(), 0) << "refused";
    ASSERT_EQ(mTicker.size(), 1u);
    EXPECT_EQ(mTicker[0].textId, BLWString(u"ALLM_DOOR_CLOSED"));
    EXPECT_EQ(mTicker[0].player, 1);
    EXPECT_EQ(mTicker[0].factors[0], 1.0f);
    EXPECT_EQ(mTicker[0].factors[2], 1.0f);
    // The sound follows the same rule as the ticker line, one for both refusals.
    EXPECT_EQ(SoundCount(), sounds + 1);
    // Refused attempts leave the door as it was, neither opened nor unlocked.
    EXPECT_EQ(house->GetDoorStates().at(kEntranceId).mState, EOpenHouse::kDoorLocked);

    // more than ten seconds later the hint comes again
    mClock.now += 10.0;
    // At least 14 seconds have passed since the hint was shown, so this refusal of the second unit
    // adds another ticker entry.
    ASSERT_NE(Enter(*second, *house), nullptr);
    Tick(*house, *second);
    EXPECT_EQ(mTicker.size(), 2u);
}

// A refusal and its hint are separate decisions. All three refused rows fail the same way, but the
// axe carrier and the unit that cannot be commanded get no hint. At a burning house a squad person
// without the firefighter's marks is refused, while a civilian walks in without them.
TEST_F(EnterHouseTest, RefusalsAndHintsByWhoEntersWhichHouse)
{
    struct Case
    {
        const char* who;
        bool locked;
        bool burning;
        int32_t role;
        bool axe;
        bool firefighter;
        bool commandable;
        bool refused;
        const char16_t* hint;
    };
    const Case cases[] = {
        {"the axe carrier at a locked door", true, false, kPersonRoleSquad, true, false, true, true, nullptr},
        {"a unit of another player at a locked door", true, false, kPersonRoleSquad, false, false, false,
         true, nullptr},
        {"a paramedic at a burning house", false, true, kPersonRoleSquad, false, false, true, true,
         u"HINT_OPENHOUSE_NOGO"},
        {"a firefighter at a burning house", false, true, kPersonRoleSquad, false, true, true, false,
         nullptr},
        {"a civilian at a burning house", false, true, kPersonRoleCivilian, false, false, true, false,
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.who);
        // The hint clocks outlive a single action. Without the reset, a hint shown shortly before
        // could silence the one expected here, or make a row without a hint pass for the wrong
        // reason.
        housewalk::ResetHintClocks();
        mTicker.clear();
        EOpenHouse* house =
            AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, c.locked ? EOpenHouse::kDoorLocked : kDoorClosed);
        house->SetBurning(c.burning);
        auto* person = Walker(Outside());
        person->SetRole(c.role);
        if (c.axe)
            person->mEquipment = 512;
        if (c.firefighter)
            MakeFirefighter(*person);
        person->SetCommandable(c.commandable, 0);
        EActionEnterHouse action;
        ASSERT_TRUE(action.Init(person, house));
        EXPECT_EQ(action.Update(), c.refused ? kActionFailed : kActionRunning);
        if (c.hint == nullptr)
        {
            EXPECT_TRUE(mTicker.empty());
        }
        else
        {
            ASSERT_EQ(mTicker.size(), 1u);
            EXPECT_EQ(mTicker[0].textId, BLWString(c.hint));
        }
        // The door tells the two outcomes apart as well: an admitted person opens it in the first
        // update, a refused one leaves it shut.
        EXPECT_EQ(house->IsDoorOpen(kEntranceId), !c.refused);
        person->mEquipment = 0;
        house->SetBurning(false);
        mScene->RemoveActor(person);
        mScene->RemoveActor(house);
    }
}

// ---- Free places

TEST_F(EnterHouseTest, NoFreePlaceInsideAtTheStartFailsAndLeavesThePersonWhereItStood)
{
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
    auto* person = Walker(Outside());
    // Replaces the scene's search with one that always fails, which makes the action go through
    // its whole list of attempts.
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    ASSERT_NE(Enter(*person, *house), nullptr);
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 1);
    // An empty list also shows that no house record was queued; it would otherwise run for a
    // person who never went in.
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
    const std::vector<boarding::FreeSearch> tries = SearchesWith(housewalk::kInsideFlags);
    // The first attempt is narrow, radius 30 with margin 0.5, and the fallback wide, radius 100
    // with margin 2. Only after both have failed does the start give up.
    ASSERT_EQ(tries.size(), 2u);
    EXPECT_FLOAT_EQ(tries[0].radius, 30.0f);
    EXPECT_FLOAT_EQ(tries[0].margin, 0.5f);
    EXPECT_FLOAT_EQ(tries[1].radius, 100.0f);
    EXPECT_FLOAT_EQ(tries[1].margin, 2.0f);
    EXPECT_FALSE(person->mKinematic) << "Stop ends the walk";
}

TEST_F(EnterHouseTest, OnArrivalWithoutAFreePlaceInsideThePersonGoesBackOutOrTriesAgain)
{
    struct Case
    {
        const char* what;
        bool outsideFree;
    };
    const Case cases[] = {{"the outside is free", true}, {"nothing is free", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConsole->Forget();
        EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
        auto* person = Walker(Outside());
        bool insideFree = true;
        // The line at x = 100 lies between the inside and the outside point, so each side can be
        // blocked by itself. The flag is captured by reference, so changing it later affects
        // searches made during the walk.
        mFreePlace = [&insideFree, &c](EActor*, kit::Vector& position)
        { return position.x < 100.0f ? insideFree : c.outsideFree; };
        EActionEnterHouse* enter = Enter(*person, *house);
        ASSERT_NE(enter, nullptr);
        // The door stands open, so this one tick finds the inside place, starts the walk and makes
        // the first of six steps.
        Tick(*house, *person);
        ASSERT_TRUE(enter->IsWalkStarted());
        // The place is taken only after the walk has begun. Taken earlier, the start would already
        // fail, as in the test above.
        insideFree = false;
        // Five ticks cover the remaining 100 units, so the fifth is the arrival that finds no
        // place.
        for (int32_t n = 0; n < 5; ++n)
            Tick(*house, *person);
        EXPECT_TRUE(mConsole->Has("?ActionEnterHouse: No free position found behind entrance door."));
        if (c.outsideFree)
        {
            // put outside and failed: the house record goes with it
            EXPECT_EQ(person->GetActionCount(), 0);
            EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
            EXPECT_EQ(person->GetHouse(), nullptr);
        }
        else
        {
            EXPECT_TRUE(mConsole->Has("?ActionEnterHouse: No free position found before house."));
            // With nothing free on either side the action neither fails nor ends. It stays at the
            // head with the person on the target and searches again at each tick.
            EXPECT_EQ(person->GetCurrentAction(), enter);
            EXPECT_TRUE(SameXY(person->GetPosition(), Inside()));
            // freed: the next tick arrives
            insideFree = true;
            Tick(*house, *person);
            ASSERT_NE(person->GetCurrentAction(), nullptr);
            EXPECT_TRUE(person->GetCurrentAction()->IsClass("EActionUpdateEnteredHouse"));
        }
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
        mScene->RemoveActor(house);
    }
}

// The record of entering has to run between the two walks, because the person must belong to the
// house before the way out begins. It is therefore put directly behind the entering action and not
// at the end of the list.
TEST_F(EnterHouseTest, AMovementOrderIntoTheHouseAndOutAgainWalksThroughTheDoorBothWays)
{
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
    auto* person = Walker(Outside());
    std::vector<EGenericObject::Waypoint> legs(2);
    legs[0].mKind = 3;
    legs[0].mObject = house;
    legs[1].mKind = 4;
    legs[1].mObject = house;
    // The two waypoint kinds decide which action is made: 3 gives the entering and 4 the leaving
    // one, as the names checked next show.
    person->QueueWaypoints(legs, 0, false, Outside(), 0.0f, false);
    ASSERT_EQ(ActionNames(*person), (std::vector<std::string>{"EActionEnterHouse", "EActionLeaveHouse"}));

    // in: the record goes between the two walks
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 6);
    EXPECT_EQ(ActionNames(*person),
              (std::vector<std::string>{"EActionUpdateEnteredHouse", "EActionLeaveHouse"}));
    Tick(*house, *person);
    EXPECT_EQ(person->GetHouse(), house);
    // out again
    ASSERT_NE(person->GetCurrentAction(), nullptr);
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 6);
    Tick(*house, *person);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
    EXPECT_EQ(person->GetHouse(), nullptr);
    EXPECT_FALSE(person->mKinematic);
}

// ---- Through the basket

TEST_F(EnterHouseTest, APersonInTheLadderBasketStepsInOnceTheBasketStandsStill)
{
    EOpenHouse* house = AddHouse();
    auto* ladderVehicle = AddVehicle(EVFTurntableLadder::kFunctionType, kit::Vector(400.0f, 0.0f, 0.0f));
    auto* ladder = static_cast<EVFTurntableLadder*>(ladderVehicle->GetEquipment());
    ASSERT_NE(ladder, nullptr);
    auto* person = Walker(Outside());
    auto* led = AddPerson({}, nullptr, kit::Vector(170.0f, 30.0f, 0.0f));
    led->SetRole(kPersonRoleCivilian);
    // The link is what makes the second person come along: it gets no action of its own, yet is
    // moved into the house with the first.
    person->mLinkedPersonId = led->GetId();
    person->SetVehicle(ladderVehicle);
    // The basket is recorded on both sides, in the person's vehicle and in the ladder's basket
    // person. Both must be undone when the person steps out, which is checked below.
    ladder->SetBasketPerson(person);
    ladder->mBasketMoving = 1;

    EActionEnterHouse* enter = Enter(*person, *house);
    ASSERT_NE(enter, nullptr);
    Tick(*house, *person);
    EXPECT_EQ(person->GetCurrentAction(), enter) << "the basket still moves";
    EXPECT_EQ(person->GetVehicle(), ladderVehicle);

    ladder->mBasketMoving = 0;
    Tick(*house, *person);
    // There is no walk from the basket. The person is set down at the inside point in a single
    // tick, over the 120 units that take six ticks on foot.
    EXPECT_TRUE(SameXY(person->GetPosition(), Inside()));
    EXPECT_EQ(person->GetVehicle(), nullptr);
    EXPECT_EQ(person->GetPlacement(), EGenericObject::kPlacementCustom);
    // Unlike on foot, the house is already set before the record has run. The record then finds
    // the same house and changes nothing.
    EXPECT_EQ(person->GetHouse(), house);
    EXPECT_EQ(ladder->GetBasketPersonId(), -1);
    EXPECT_EQ(std::count(person->played.begin(), person->played.end(), "opendoor"), 0) << "no door is opened";
    const std::vector<boarding::FreeSearch> tries = SearchesWith(housewalk::kInsideFlags);
    // One search with the arrival's margin of 2: as there is no walk, the search with margin 0.5
    // at its start is left out.
    ASSERT_EQ(tries.size(), 1u);
    EXPECT_FLOAT_EQ(tries[0].margin, 2.0f);
    // the led person stands at its anchor beside the person, facing its way
    kit::Vector anchor;
    led->GetAnchorOffset(anchor);
    // The anchor is an offset in the person's own frame, so it is turned by the person's rotation
    // before it is added to the position.
    const kit::Vector expected = person->GetPosition() + person->GetRotation() * anchor;
    EXPECT_TRUE(SameXY(led->GetPosition(), expected));
    EXPECT_EQ(led->GetHouse(), house);
    // the house record is queued behind and agrees
    ASSERT_NE(person->GetCurrentAction(), nullptr);
    EXPECT_TRUE(person->GetCurrentAction()->IsClass("EActionUpdateEnteredHouse"));
    Tick(*house, *person);
    EXPECT_EQ(person->GetActionCount(), 0);
    EXPECT_EQ(person->GetHouse(), house);
}

TEST_F(EnterHouseTest, WithoutAFreePlaceInsideTheBasketPersonStaysInTheBasket)
{
    EOpenHouse* house = AddHouse();
    auto* ladderVehicle = AddVehicle(EVFTurntableLadder::kFunctionType, kit::Vector(400.0f, 0.0f, 0.0f));
    auto* ladder = static_cast<EVFTurntableLadder*>(ladderVehicle->GetEquipment());
    ASSERT_NE(ladder, nullptr);
    auto* person = Walker(Outside());
    person->SetVehicle(ladderVehicle);
    ladder->SetBasketPerson(person);
    // Blocks the outside too, but the person needs no place there: it keeps its old position in
    // the basket.
    mFreePlace = [](EActor*, kit::Vector&) { return false; };
    ASSERT_NE(Enter(*person, *house), nullptr);
    Tick(*house, *person);
    // done, but put back where it stood: still in the basket
    EXPECT_TRUE(SameXY(person->GetPosition(), Outside()));
    EXPECT_EQ(person->GetVehicle(), ladderVehicle);
    // Vehicle and basket must still agree after the failed attempt. If one were cleared alone, the
    // person would be half out of the basket.
    EXPECT_EQ(ladder->GetBasketPersonId(), person->GetId());
    EXPECT_EQ(person->GetHouse(), nullptr);
    EXPECT_EQ(SearchesWith(housewalk::kInsideFlags).size(), 2u);
    // the house record went behind the action and finds the person away
    // from the window
    ASSERT_NE(person->GetCurrentAction(), nullptr);
    // Here the action ends although nobody went in, so the record still gets its turn. The person
    // is 120 units from the position it was given, and the record's own distance check keeps the
    // house from being set.
    EXPECT_TRUE(person->GetCurrentAction()->IsClass("EActionUpdateEnteredHouse"));
    Tick(*house, *person);
    EXPECT_TRUE(mConsole->Has("?ActionUpdateEnteredHouse: Owner is to far away from desired position."));
    EXPECT_EQ(person->GetHouse(), nullptr);
}

// ---- Stop

TEST_F(EnterHouseTest, StopKeepsThePersonWalkingOnlyBeforeAFindPathOrAMove)
{
    // The person stays kinematic only if the stop is no abort and the next action is a find-path
    // or a move. Such an action goes on walking, so ending the walk would put a standing pose
    // between the two. The last row shows that an abort overrides the next action.
    struct Case
    {
        const char* next;
        bool aborted;
        bool staysKinematic;
    };
    const Case cases[] = {
        {"EActionFindPath", false, true}, {"EActionMove", false, true},     {"EActionWait", false, false},
        {nullptr, false, false},          {"EActionFindPath", true, false},
    };
    // the door swings: the walk has not started and nothing is queued
    // behind the action but what the test puts there
    EOpenHouse* house = AddHouse();
    GiveDoorEntity(*house);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.next != nullptr ? c.next : "nothing") << " aborted " << c.aborted);
        // The rows share one house, and the row before left its door open or swinging. Without a
        // closed door and a fresh swing the walk would start at once and queue the house record
        // behind the action, where the next action is looked for.
        house->GetDoorStates()[kEntranceId].mState = kDoorClosed;
        house->GetDoorStates()[kEntranceId].mSwing = EDoorAnimator();
        GiveDoorEntity(*house);
        auto* person = Walker(Outside());
        EActionEnterHouse* enter = Enter(*person, *house);
        ASSERT_NE(enter, nullptr);
        if (c.next != nullptr)
        {
            // Made by name without a set-up, since only its class matters here; it is cleared from
            // the list before it could run.
            EAction* next = EActionTypeRegistry::GetInstance()->CreateByName(c.next);
            ASSERT_NE(next, nullptr);
            person->GetActionList().Insert(0, next);
        }
        Tick(*house, *person);
        ASSERT_TRUE(person->mKinematic);
        // Forgets the "opendoor" of the tick above, so that anything found afterwards was played
        // by Stop itself.
        person->played.clear();
        enter->Stop(c.aborted);
        EXPECT_EQ(person->mKinematic, c.staysKinematic);
        // Ending the walk plays an animation, while keeping the person kinematic plays none, so
        // the two results always go together.
        EXPECT_EQ(person->played.empty(), c.staysKinematic);
        person->GetActionList().Clear();
        mScene->RemoveActor(person);
    }
}

// ---- Saved state

TEST_F(EnterHouseTest, ALoadedActionWalksOnAndCutRecordsAreRefused)
{
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f, EOpenHouse::kDoorOpen);
    auto* person = Walker(Outside());
    EActionEnterHouse* enter = Enter(*person, *house);
    ASSERT_NE(enter, nullptr);
    Tick(*house, *person);
    ASSERT_TRUE(enter->IsWalkStarted());

    const std::string bytes = SaveRecordOf(*enter);
    // The action's own part of the record: the house, three flags, the target and a string. The
    // one flag that is set matches the started walk; the distance check is done and no opened door
    // is being waited for. The order is fixed, because reading depends on it.
    const std::string tail = RecordBytes()
                                 .Int(house->GetId())
                                 .Byte(0)
                                 .Byte(0)
                                 .Byte(1)
                                 .Float(Inside().x)
                                 .Float(Inside().y)
                                 .Float(Inside().z)
                                 .Str();
    // Keeps the subtraction in the next line from wrapping around when the record is shorter than
    // expected.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    EAction* created = EActionTypeRegistry::GetInstance()->CreateByName("EActionEnterHouse");
    ASSERT_NE(created, nullptr);
    auto* loaded = static_cast<EActionEnterHouse*>(created);
    ASSERT_TRUE(ReadSaveRecord(*loaded, bytes));
    EXPECT_EQ(loaded->GetOwner(), person);
    EXPECT_EQ(loaded->GetHouseId(), house->GetId());
    EXPECT_TRUE(loaded->IsWalkStarted());
    EXPECT_FALSE(loaded->IsDistanceCheckDue());
    EXPECT_TRUE(SameXY(loaded->GetTarget(), Inside()));
    // Saving the loaded action again must give the same bytes, which also covers fields that have
    // no getter checked here.
    EXPECT_EQ(SaveRecordOf(*loaded), bytes);

    // the loaded action walks on to the target
    person->GetActionList().Clear();
    // The loaded action takes the place of the saved one. One step was made before saving, so five
    // remain, and it must neither wait for the door nor search for a new target.
    person->GetActionList().Insert(0, loaded);
    EXPECT_EQ(TickUntilHeadChanges(*house, *person), 5);
    EXPECT_TRUE(SameXY(person->GetPosition(), Inside()));

    // Cuts the record at every length from the start of the action's own part up to one byte short
    // of the end.
    for (size_t size = bytes.size() - tail.size(); size < bytes.size(); ++size)
    {
        EActionEnterHouse cut;
        EXPECT_FALSE(ReadSaveRecord(cut, bytes.substr(0, size))) << size;
        // A refused record leaves the values of a new action, even when the cut falls behind the
        // house or the flags. A half-read action must not look as if its walk had started.
        EXPECT_EQ(cut.GetHouseId(), 0);
        EXPECT_FALSE(cut.IsWalkStarted());
        EXPECT_TRUE(cut.IsDistanceCheckDue());
    }
}

} // namespace
