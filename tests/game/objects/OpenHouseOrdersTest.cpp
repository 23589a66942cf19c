// A person's movement orders through open houses with real doors: from one
// house into another, within its own house, after a queued enter-house, and
// up to a locked entrance door. The planned legs take the houses' entrance
// points from their doors.

#include "OpenHouseDoorsFixture.h"
#include "game/actions/EActionEnterHouse.h"
#include "game/persons/EPerson.h"

#include <string>
#include <vector>

namespace
{

using Waypoint = EGenericObject::Waypoint;
using openhousetest::DoorSpec;

// Checks which legs PlanRoute lays out for a person, and which actions GoToPosition queues, when
// houses have real entrance doors. Each test places houses with HouseAt and persons with PersonAt,
// takes the expected door points from GetEntrancePosition, and compares the plan through
// ExpectLegs. Mode 4 plans from where the person is now, while mode 0 starts from where the queued
// actions will leave them.
class OpenHouseOrdersTest : public OpenHouseDoorsTest
{
protected:
    void TearDown() override
    {
        // Persons let go of their queued actions and their house before the base TearDown runs,
        // while the pointers in mPersons can still be used.
        for (EPerson* person : mPersons)
        {
            person->GetActionList().Clear();
            person->SetHouse(nullptr);
        }
        mPersons.clear();
        OpenHouseDoorsTest::TearDown();
    }

    // A house whose entrance door stands at (300, 0, z) in its frame.
    EOpenHouse* HouseAt(const kit::Vector& at, int32_t entranceAction = 0, float entranceHeight = 0.0f)
    {
        // Only door 1 is an entrance, so door 2 must never show up in a planned route. With the
        // house at x 3000, door 1 is placed at x 3300.
        return MakeHouse(MakeHousePrototype({{.id = 1,
                                              .actionType = entranceAction,
                                              .entrance = true,
                                              .position = kit::Vector(300, 0, entranceHeight)},
                                             {.id = 2, .position = kit::Vector(-300, 0, 0)}}),
                         at);
    }

    EPerson* PersonAt(const kit::Vector& at, EOpenHouse* house)
    {
        auto* person = new EPerson();
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetPositionXYZ(at.x, at.y, at.z);
        // A null house leaves the person outdoors.
        if (house != nullptr)
            person->SetHouse(house);
        mPersons.push_back(person);
        return person;
    }

    // One expected waypoint. Kind 1 is a walk to a point and has no object; kind 4 leaves the
    // house in object, and kind 3 enters it.
    struct Leg
    {
        int32_t kind;
        kit::Vector point;
        const EActor* object;
    };

    static void ExpectLegs(const std::vector<Waypoint>& got, const std::vector<Leg>& expected)
    {
        // A wrong count stops here, before the loop could index past the end of expected. ASSERT
        // leaves only this helper, so the calling test still runs on.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < got.size(); ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(got[k].mKind, expected[k].kind);
            EXPECT_TRUE(got[k].mPosition.IsNear(expected[k].point, 1e-3f));
            EXPECT_EQ(got[k].mObject, expected[k].object);
        }
    }

    static std::vector<std::string> QueuedClasses(EGenericObject& object)
    {
        std::vector<std::string> classes;
        EActionList& list = object.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            classes.emplace_back(list.GetAt(i)->GetClassName());
        return classes;
    }

    // Borrowed pointers, kept so that TearDown can reach every person made by PersonAt.
    std::vector<EPerson*> mPersons;
};

TEST_F(OpenHouseOrdersTest, FromOneHouseIntoAnotherTakesFiveLegsInOrder)
{
    EOpenHouse* from = HouseAt(kit::Vector(0.0f, 0.0f, 0.0f));
    EOpenHouse* to = HouseAt(kit::Vector(3000.0f, 0.0f, 0.0f));
    EPerson* person = PersonAt(kit::Vector(0.0f, 100.0f, 0.0f), from);
    const kit::Vector goal(3100.0f, 50.0f, 10.0f);
    const kit::Vector inside = from->GetEntrancePosition(false);
    // True asks for the point outside the door, false for the one inside. Both lie 60 from a
    // centre at house x + 340: 340 - 60 = 280 inside the first house, 3340 + 60 = 3400 outside the
    // second.
    const kit::Vector door = to->GetEntrancePosition(true);
    // the entrance points come from the doors: 60 behind and in front
    EXPECT_TRUE(inside.IsNear(kit::Vector(280.0f, 2.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(door.IsNear(kit::Vector(3400.0f, 2.0f, 0.0f), 1e-3f));

    std::vector<Waypoint> legs;
    EXPECT_TRUE(person->PlanRoute(to, goal, 4, &legs));
    ExpectLegs(
        legs,
        {{1, inside, nullptr}, {4, inside, from}, {1, door, nullptr}, {3, door, to}, {1, goal, nullptr}});

    person->GoToPosition(4, to, goal, false);
    // One action per leg, in the order of the plan above.
    EXPECT_EQ(QueuedClasses(*person),
              (std::vector<std::string>{"EActionFindPath", "EActionLeaveHouse", "EActionFindPath",
                                        "EActionEnterHouse", "EActionFindPath"}));
}

TEST_F(OpenHouseOrdersTest, APointInTheOwnHouseIsOneLeg)
{
    EOpenHouse* house = HouseAt(kit::Vector(0.0f, 0.0f, 0.0f));
    EPerson* person = PersonAt(kit::Vector(0.0f, 100.0f, 0.0f), house);
    const kit::Vector goal(-100.0f, -50.0f, 10.0f);
    std::vector<Waypoint> legs;
    EXPECT_TRUE(person->PlanRoute(house, goal, 4, &legs));
    ExpectLegs(legs, {{1, goal, nullptr}});
}

TEST_F(OpenHouseOrdersTest, AQueuedEnterHousePlansFromInsideThatHouse)
{
    EOpenHouse* house = HouseAt(kit::Vector(2000.0f, 0.0f, 0.0f));
    EPerson* person = PersonAt(kit::Vector(0.0f, 0.0f, 0.0f), nullptr);
    auto* enter = new EActionEnterHouse();
    // The person still stands outdoors with no house; only this queued action ties them to one.
    person->GetActionList().Insert(0, enter);
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kObject;
    leg.mObject = house;
    ASSERT_TRUE(enter->InitOrderLeg(person, leg));
    EXPECT_EQ(enter->GetOrderHouseId(), house->GetId());

    const kit::Vector goal(-500.0f, 0.0f, 0.0f);
    const kit::Vector inside = house->GetEntrancePosition(false);
    std::vector<Waypoint> legs;
    // Mode 0 keeps the queue, so the plan begins inside the house and has to leave it first.
    EXPECT_TRUE(person->PlanRoute(nullptr, goal, 0, &legs));
    ExpectLegs(legs, {{1, inside, nullptr}, {4, inside, house}, {1, goal, nullptr}});
    // mode 4 drops the queue: no house to leave
    EXPECT_TRUE(person->PlanRoute(nullptr, goal, 4, &legs));
    // The vector still held three legs, so this also shows that PlanRoute replaces old contents
    // instead of appending.
    ExpectLegs(legs, {{1, goal, nullptr}});
}

TEST_F(OpenHouseOrdersTest, ALockedEntranceEndsTheRouteAtItsDoor)
{
    // Action type 17 is what locks the entrance; HouseAt's default of 0 does not.
    EOpenHouse* locked = HouseAt(kit::Vector(3000.0f, 0.0f, 0.0f), 17);
    ASSERT_TRUE(locked->IsEntranceLocked());
    const kit::Vector goal(3100.0f, 50.0f, 10.0f);
    const kit::Vector door = locked->GetEntrancePosition(true);

    // from outside: up to the door, then the enter leg; not complete
    EPerson* outside = PersonAt(kit::Vector(0.0f, -2000.0f, 0.0f), nullptr);
    std::vector<Waypoint> legs;
    // False does not mean an empty plan: the legs up to the locked door are still filled in.
    EXPECT_FALSE(outside->PlanRoute(locked, goal, 4, &legs));
    ExpectLegs(legs, {{1, door, nullptr}, {3, door, locked}});
    // The output vector is optional, and the result is the same without it.
    EXPECT_FALSE(outside->PlanRoute(locked, goal, 4, nullptr));

    // from another house: out of it first
    EOpenHouse* home = HouseAt(kit::Vector(0.0f, 0.0f, 0.0f));
    EPerson* inside = PersonAt(kit::Vector(0.0f, 100.0f, 0.0f), home);
    const kit::Vector exit = home->GetEntrancePosition(false);
    EXPECT_FALSE(inside->PlanRoute(locked, goal, 4, &legs));
    ExpectLegs(legs, {{1, exit, nullptr}, {4, exit, home}, {1, door, nullptr}, {3, door, locked}});

    // an entrance above the ground cannot be reached at all
    EOpenHouse* high = HouseAt(kit::Vector(-3000.0f, 0.0f, 0.0f), 0, 150.0f);
    EXPECT_FALSE(high->HasGroundEntrance());
    EXPECT_FALSE(outside->PlanRoute(high, kit::Vector(-3100.0f, 0.0f, 10.0f), 4, &legs));
    // Four legs were left from the previous call, so an empty vector proves that a failed plan
    // clears it.
    EXPECT_TRUE(legs.empty());
}

} // namespace
