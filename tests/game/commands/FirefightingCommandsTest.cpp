// The firefighting and water commands issued through the game controller on
// small scenes: who may put out or cool what, the water source a hose
// carrier runs from, the strengths of the queued actions, coupling a hose,
// and the water thrower; last the whole of a hose run.

#include "MovementCommandsFixture.h"

#include "game/actions/EActionCannonExtinguish.h"
#include "game/actions/EActionCool.h"
#include "game/actions/EActionExtinguish.h"
#include "game/actions/EActionUseEquipment.h"
#include "game/commands/EquipmentFetchCommands.h"
#include "game/commands/FirefightingCommands.h"
#include "game/commands/MovementCommands.h"
#include "game/scene/EPersonPrototype.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVFWaterThrower.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using fieldcommandtest::FieldCommandTest;
using Names = std::vector<std::string>;

// The helpers read a unit's action list straight after an order. The tests of this class run no
// frames themselves, so they judge what an order queues and not how the actions play out.
class FirefightingCommandsTest : public FieldCommandTest
{
protected:
    // A burning crate with one burning fire object.
    EObject* AddBurning(const kit::Vector& at)
    {
        // The crate and its fire object share one position, so a distance measured to either comes
        // out the same.
        EObject* crate = AddObject(at, true);
        AddFire(crate, at, true);
        return crate;
    }
    // The targets of the use-equipment actions on the unit's list, in order.
    static std::vector<int32_t> Couplings(EGenericObject& unit)
    {
        // Taking a hose off a source and putting it on one are both use-equipment actions. A unit
        // that changes hydrants therefore yields two ids here, the old source first and then the
        // new one.
        std::vector<int32_t> ids;
        EActionList& list = unit.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (const auto* use = dynamic_cast<const EActionUseEquipment*>(list.GetAt(i)))
                ids.push_back(use->GetTargetId());
        return ids;
    }
    static int32_t Count(EGenericObject& unit, const char* className)
    {
        // Names are compared whole, so counting "EActionExtinguish" does not also count
        // "EActionCannonExtinguish".
        const Names names = Actions(unit);
        return static_cast<int32_t>(std::count(names.begin(), names.end(), className));
    }
};

// Each row builds its own fire and unit, orders the attack and reads the strength from the queued
// action. A person is told apart by his equipment, a vehicle by its function type.
TEST_F(FirefightingCommandsTest, EveryExtinguisherFightsWithItsOwnStrength)
{
    auto* extinguish = new ECommandExtinguish();
    struct Case
    {
        const char* unit;
        int32_t functionType; // -1: a person
        int32_t equipment;
        float strength;
    };
    const Case cases[] = {
        {"extinguisher", -1, 1, 12.5f}, {"hose", -1, 256, 20.0f},    {"cannon 8", 8, 0, 25.0f},
        {"cannon 11", 11, 0, 25.0f},    {"cannon 10", 10, 0, 30.0f}, {"fire engine", 5, 0, 70.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unit);
        EObject* fire = AddBurning(kit::Vector(0.0f, 1500.0f, 0.0f));
        EGenericObject* unit = nullptr;
        if (c.functionType < 0)
        {
            squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), c.equipment);
            // The hose carrier starts out coupled to a hydrant 700 from the fire (1500 - 800).
            // That is inside the hose's reach, so the order has no reason to couple anything, and
            // the empty list of couplings below proves it.
            if (c.equipment == 256)
                GiveHose(person, AddHydrant(kit::Vector(0.0f, 800.0f, 0.0f)));
            unit = person;
        }
        else
        {
            unit = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), c.functionType);
        }
        ASSERT_TRUE(Order(extinguish, unit, fire));
        const auto* action = Find<EActionExtinguish>(*unit, "EActionExtinguish");
        ASSERT_NE(action, nullptr);
        EXPECT_FLOAT_EQ(action->GetStrength(), c.strength);
        EXPECT_EQ(action->GetTargetId(), fire->GetId());
        // the coupled hose within reach of the fire stays where it is
        EXPECT_TRUE(Couplings(*unit).empty());
        // The next row puts its unit and fire at these same points, so the scene has to be empty
        // again.
        mScene->Clear();
    }
}

// The ladder truck queues a cannon action in place of the plain extinguish action. Both rows
// differ only in whether the ladder is already set up: if it is not, one install action comes
// before the turn of the base.
TEST_F(FirefightingCommandsTest, TheLadderFightsWithItsCannonAndPlacesItselfByTheMissionsRule)
{
    auto* extinguish = new ECommandExtinguish();
    struct Case
    {
        bool rule;
        bool installed;
        Names first;
    };
    const Case cases[] = {
        // within reach (1250 from the base): installed turns, else sets up
        {true, true, {"EActionTurnBase", "EActionCannonExtinguish"}},
        {true, false, {"EActionInstall", "EActionTurnBase", "EActionCannonExtinguish"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rule << c.installed);
        mCommandMission->specialMode = c.rule;
        EObject* fire = AddBurning(kit::Vector(0.0f, 600.0f, 0.0f));
        EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 6);
        // The static cast relies on function type 6 giving the vehicle a turntable ladder as its
        // equipment; another type number here would make the cast invalid.
        static_cast<EVFTurntableLadder*>(truck->GetEquipment())->mInstalled = c.installed ? 1 : 0;
        ASSERT_TRUE(Order(extinguish, truck, fire));
        EXPECT_EQ(Actions(*truck), c.first);
        const auto* cannon = Find<EActionCannonExtinguish>(*truck, "EActionCannonExtinguish");
        ASSERT_NE(cannon, nullptr);
        EXPECT_FLOAT_EQ(cannon->GetStrength(), 25.0f);
        mScene->Clear();
    }
    // beyond the reach the truck first drives to the ladder point
    mCommandMission->specialMode = true;
    // The fire stands 600 away as in the rows above, but a negative reach puts it out of range, so
    // the position alone no longer satisfies the mission's rule.
    mCommandMission->reach = -100.0f;
    EObject* fire = AddBurning(kit::Vector(0.0f, 600.0f, 0.0f));
    EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 6);
    ASSERT_TRUE(Order(extinguish, truck, fire));
    const Names actions = Actions(*truck);
    // The size is asserted first because stepping back three from the end of a shorter list would
    // be undefined. Whatever the drive queues in front stays open; only the closing three actions
    // are fixed.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_EQ(Names(actions.end() - 3, actions.end()),
              (Names{"EActionInstall", "EActionTurnBase", "EActionCannonExtinguish"}));
}

// The cost of a source is the walk to it plus twice its distance from the fire. Ties go to the
// hydrant added first, and a source whose marker is set is passed over.
TEST_F(FirefightingCommandsTest, TheHoseCarrierTakesTheCheapestFreeSourceFirstMetOnTies)
{
    auto* extinguish = new ECommandExtinguish();
    // both hydrants cost 2 x 1414 + 1000
    EObject* fire = AddBurning(kit::Vector(0.0f, 1000.0f, 0.0f));
    // If it were free this hydrant would win easily: 900 to walk plus 2 x 100 to the fire makes
    // 1100, against about 3828 for the others. Its marker is what rules it out.
    EObject* taken = AddHydrant(kit::Vector(0.0f, 900.0f, 0.0f));
    taken->mHoseMarker = 1;
    // Both free hydrants mirror each other about the line from the person to the fire, so their
    // costs are equal and the order of adding them decides.
    EObject* first = AddHydrant(kit::Vector(1000.0f, 0.0f, 0.0f));
    EObject* second = AddHydrant(kit::Vector(-1000.0f, 0.0f, 0.0f));
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    ASSERT_TRUE(Order(extinguish, person, fire));
    // A single entry means one coupling and no uncoupling, since the carrier starts with a hose
    // that is not attached to anything.
    EXPECT_EQ(Couplings(*person), std::vector<int32_t>{first->GetId()});
    // after the coupling the hose is dragged to the fire
    EXPECT_EQ(Count(*person, "EActionMoveWithHose"), 1);
    EXPECT_EQ(Find<EActionExtinguish>(*person, "EActionExtinguish")->GetStrength(), 20.0f);
    (void)second;

    // a strictly cheaper one replaces the first met
    mScene->Clear();
    // Clearing emptied the scene, so fire, hydrants and person are all added anew before the
    // second round.
    fire = AddBurning(kit::Vector(0.0f, 1000.0f, 0.0f));
    AddHydrant(kit::Vector(1000.0f, 0.0f, 0.0f));
    // One unit closer is enough: 999 + 2 x 1413.5 is about 3826 against 3828.4. It is added
    // second, so it wins by cost and not by order.
    EObject* nearer = AddHydrant(kit::Vector(-999.0f, 0.0f, 0.0f));
    person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    ASSERT_TRUE(Order(extinguish, person, fire));
    EXPECT_EQ(Couplings(*person), std::vector<int32_t>{nearer->GetId()});
}

// Two conditions must both hold before a coupled hose is moved: the present source is out of reach
// of the fire, and a free one lies nearer to it.
TEST_F(FirefightingCommandsTest, ACoupledHoseIsMovedOnlyToASourceNearerTheFire)
{
    auto* extinguish = new ECommandExtinguish();
    struct Case
    {
        const char* name;
        float coupledAt; // the coupled hydrant's distance from the fire
        float freeAt;    // the free hydrant's distance from the fire
        bool recouples;
    };
    // The first two rows pin the limit: 1599 still counts as within reach, 1600 does not. In the
    // third the coupled source is too far as well, but the free one at 2500 is worse than 2000, so
    // the hose stays.
    const Case cases[] = {
        {"coupled within reach", 1599.0f, 100.0f, false},
        {"coupled beyond reach, nearer source", 1600.0f, 100.0f, true},
        {"coupled beyond reach, farther source", 2000.0f, 2500.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EObject* fire = AddBurning(kit::Vector(0.0f, 0.0f, 0.0f));
        // The two hydrants lie on opposite sides of the fire at the origin, so each distance in
        // the table is simply an x coordinate.
        EObject* coupled = AddHydrant(kit::Vector(c.coupledAt, 0.0f, 0.0f));
        EObject* free = AddHydrant(kit::Vector(-c.freeAt, 0.0f, 0.0f));
        squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 300.0f, 0.0f), 256);
        GiveHose(person, coupled);
        ASSERT_TRUE(Order(extinguish, person, fire));
        // Moving the hose shows as a use of the old hydrant followed by one of the new; keeping it
        // shows as no use at all.
        const std::vector<int32_t> expected =
            c.recouples ? std::vector<int32_t>{coupled->GetId(), free->GetId()} : std::vector<int32_t>{};
        EXPECT_EQ(Couplings(*person), expected);
        // The attack is queued in all three rows, even where the coupled source is out of reach
        // and no better one exists.
        EXPECT_NE(Find<EActionExtinguish>(*person, "EActionExtinguish"), nullptr);
        mScene->Clear();
    }
}

// The command object remembers from its latest target check whether a hose is used, so the order
// of the checks matters to what WithHose returns.
TEST_F(FirefightingCommandsTest, AHoseDoesNotReachIntoAnOpenHouseButAnExtinguisherDoes)
{
    auto* extinguish = new ECommandExtinguish();
    EOpenHouse* house = AddHouse(kit::Vector(0.0f, 2000.0f, 0.0f));
    EObject* inside = AddBurning(kit::Vector(0.0f, 2000.0f, 0.0f));
    inside->mHouseId = house->GetId();
    squadtest::SquadPerson* hose = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    squadtest::SquadPerson* extinguisher = AddFirefighter(kit::Vector(100.0f, 0.0f, 0.0f), 1);
    EXPECT_FALSE(extinguish->CheckTarget(hose, inside, 0));
    EXPECT_TRUE(extinguish->CheckTarget(extinguisher, inside, 0));
    // The extinguisher carrier was checked last, so the answer is about him and not about the
    // refused hose carrier before him.
    EXPECT_FALSE(extinguish->WithHose());
    // outside the house the hose is fine
    inside->mHouseId = -1;
    EXPECT_TRUE(extinguish->CheckTarget(hose, inside, 0));
    EXPECT_TRUE(extinguish->WithHose());
    // empty hands put nothing out
    squadtest::SquadPerson* empty = AddFirefighter(kit::Vector(200.0f, 0.0f, 0.0f), 0);
    EXPECT_FALSE(extinguish->CheckTarget(empty, inside, 0));
}

// Each target is given the coolable flag, so a refusal comes from its type, its height or its name
// and not from a missing flag.
TEST_F(FirefightingCommandsTest, CoolingNeedsACivilTargetThatIsNotAHomeBaseAndNoFlyingHelicopter)
{
    auto* cool = new ECommandCool();
    EVehicle* engine = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 5);
    struct Case
    {
        const char* name;
        int32_t type;
        bool landed;
        bool valid;
    };
    const Case cases[] = {
        {"civil car", 25, true, true},
        {"fire engine", 5, true, false},
        // the landed test does not know the television helicopter
        {"television helicopter flying", 29, false, false},
        {"television helicopter landed", 29, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The height is what makes the helicopter fly: it stands at 0 when landed and at 500
        // otherwise.
        EVehicle* target = AddEquippedVehicle(kit::Vector(0.0f, 1000.0f, c.landed ? 0.0f : 500.0f), c.type);
        target->mFlags |= 0x80; // coolable
        EXPECT_EQ(cool->CheckTarget(engine, target, 0), c.valid);
        // Only the target is removed, because clearing the whole scene would take away the engine
        // that the following rows and the crate check still use.
        mScene->RemoveActor(target);
    }
    EObject* crate = AddObject(kit::Vector(0.0f, 500.0f, 0.0f), false);
    AddFire(crate, kit::Vector(0.0f, 500.0f, 0.0f), false);
    crate->mFlags |= 0x80; // coolable
    EXPECT_TRUE(cool->CheckTarget(engine, crate, 0));
    // The name alone turns the answer round: the same crate was accepted one check earlier.
    crate->SetName(BLWString(u"home_base"));
    EXPECT_FALSE(cool->CheckTarget(engine, crate, 0));
}

// The rows vary the distance from 100 to 3000, so some units may need to move first. Whatever
// comes before it, the cooling is queued once and stands last.
TEST_F(FirefightingCommandsTest, EveryUnitGetsExactlyOneCoolingAction)
{
    auto* cool = new ECommandCool();
    struct Case
    {
        const char* name;
        int32_t functionType; // -1: a person
        int32_t equipment;
        float distance;
    };
    const Case cases[] = {
        {"extinguisher", -1, 1, 1500.0f},
        {"fire engine far", 5, 0, 3000.0f},
        {"cannon near", 8, 0, 100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EObject* crate = AddObject(kit::Vector(0.0f, c.distance, 0.0f), false);
        AddFire(crate, kit::Vector(0.0f, c.distance, 0.0f), false);
        crate->mFlags |= 0x80;
        // The cast gives both branches one type; pointers to a person and to a vehicle have no
        // common type that the conditional could find by itself.
        EGenericObject* unit =
            c.functionType < 0
                ? static_cast<EGenericObject*>(AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), c.equipment))
                : AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), c.functionType);
        ASSERT_TRUE(Order(cool, unit, crate));
        EXPECT_EQ(Count(*unit, "EActionCool"), 1);
        EXPECT_EQ(Actions(*unit).back(), "EActionCool");
        mScene->Clear();
    }
}

// Being a valid target and being marked as one are separate questions. The crate passes the target
// check from the start, while the marker also needs either the mission's permission or cutscene
// mode.
TEST_F(FirefightingCommandsTest, ColdTargetsAreMarkedForCoolingOnlyWhenTheMissionAllowsIt)
{
    auto* cool = new ECommandCool();
    EVehicle* engine = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 5);
    EObject* crate = AddObject(kit::Vector(0.0f, 500.0f, 0.0f), false);
    AddFire(crate, kit::Vector(0.0f, 500.0f, 0.0f), false);
    crate->mFlags |= 0x80;
    ASSERT_TRUE(cool->CheckTarget(engine, crate, 0));
    EXPECT_FALSE(cool->CheckTargetForMarker(engine, crate, 0));
    mCommandMission->allowCooling = true;
    EXPECT_TRUE(cool->CheckTargetForMarker(engine, crate, 0));
    // The permission is withdrawn again so that cutscene mode has to bring about the last result
    // alone.
    mCommandMission->allowCooling = false;
    mCommandMission->SetCutsceneMode(true);
    EXPECT_TRUE(cool->CheckTargetForMarker(engine, crate, 0));
}

TEST_F(FirefightingCommandsTest, AHoseIsCoupledToAFreeHydrantOrAConnectorVehicleWithEnergy)
{
    auto* attach = new ECommandAttachFireHose();
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    EObject* hydrant = AddHydrant(kit::Vector(500.0f, 0.0f, 0.0f));
    EObject* crate = AddObject(kit::Vector(-500.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(attach->CheckGroupVisibility(person));
    EXPECT_TRUE(attach->CheckTarget(person, hydrant, 0));
    EXPECT_FALSE(attach->CheckTarget(person, crate, 0));
    // A marker other than zero means that a hose already occupies the hydrant.
    hydrant->mHoseMarker = 1;
    EXPECT_FALSE(attach->CheckTarget(person, hydrant, 0));
    // The hydrant is freed again before the next check, so that the wrong equipment is the sole
    // cause of that refusal.
    hydrant->mHoseMarker = 0;
    // without a hose in hand nothing is coupled
    person->mEquipment = 1;
    EXPECT_FALSE(attach->CheckTarget(person, hydrant, 0));
    person->mEquipment = 256;

    ASSERT_TRUE(Order(attach, person, hydrant, 3));
    const auto* use = Find<EActionUseEquipment>(*person, "EActionUseEquipment");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->GetTargetId(), hydrant->GetId());
    // The coupling closes the list, so any walk to the hydrant comes before it.
    EXPECT_EQ(Actions(*person).back(), "EActionUseEquipment");

    // a coupled hose: the command is gone from the bar
    GiveHose(person, hydrant);
    // The person still holds the hose; being coupled is what hides the command, which was visible
    // for him at the start of the test.
    EXPECT_FALSE(attach->CheckGroupVisibility(person));
}

// The person in the basket works with the ladder's cannon and not with his hose, so the strength
// is the cannon's 25 and not the 20 of a hose on the ground.
TEST_F(FirefightingCommandsTest, TheBasketCannonFightsOnlyWhatTheBasketIsDockedAt)
{
    auto* extinguish = new ECommandExtinguish();
    auto* cool = new ECommandCool();
    EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 6);
    auto* ladder = static_cast<EVFTurntableLadder*>(truck->GetEquipment());
    ladder->mInstalled = 1;
    ladder->mBasketUp = 1;
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    // The link is set on both sides: the person knows his vehicle and the ladder knows who stands
    // in its basket.
    person->mVehicleId = truck->GetId();
    ladder->SetBasketPerson(person);
    // the basket is docked at a crate that burns inside
    EObject* docked = AddObject(kit::Vector(0.0f, 600.0f, 0.0f), true);
    AddFire(docked, kit::Vector(0.0f, 600.0f, 0.0f), true, true);
    EObject* other = AddBurning(kit::Vector(600.0f, 0.0f, 0.0f));
    ladder->SetTarget(docked);

    // The other crate burns too, so it is refused for not being the one the basket is docked at.
    EXPECT_FALSE(extinguish->CheckTarget(person, other, 0));
    ASSERT_TRUE(Order(extinguish, person, docked));
    EXPECT_TRUE(extinguish->UsesBasket());
    // docked: no turn of the base first
    EXPECT_EQ(Actions(*person), Names{"EActionCannonExtinguish"});
    EXPECT_FLOAT_EQ(Find<EActionCannonExtinguish>(*person, "EActionCannonExtinguish")->GetStrength(), 25.0f);
    // cooling from the basket needs a basket that is not docked
    docked->mFlags |= 0x80;
    // The crate stops burning and carries the coolable flag, yet the ladder's target is unchanged,
    // so the basket is still docked when cooling is checked.
    docked->SetBurning(false);
    EXPECT_FALSE(cool->CheckTarget(person, docked, 0));
}

// One command object serves both units. What it noted about the basket for the first must be
// replaced when the second is checked, or the man on the ground would be given a cannon action.
TEST_F(FirefightingCommandsTest, TheBasketOfOneUnitDoesNotCarryOverToTheNext)
{
    auto* extinguish = new ECommandExtinguish();
    EVehicle* truck = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 6);
    auto* ladder = static_cast<EVFTurntableLadder*>(truck->GetEquipment());
    ladder->mBasketUp = 1;
    squadtest::SquadPerson* inBasket = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    inBasket->mVehicleId = truck->GetId();
    ladder->SetBasketPerson(inBasket);
    EObject* docked = AddObject(kit::Vector(0.0f, 600.0f, 0.0f), true);
    AddFire(docked, kit::Vector(0.0f, 600.0f, 0.0f), true, true);
    ladder->SetTarget(docked);
    ASSERT_TRUE(Order(extinguish, inBasket, docked));
    // This makes sure that the basket state really was set; without it the later check for false
    // would prove nothing.
    ASSERT_TRUE(extinguish->UsesBasket());

    // a burning wreck is taken at once, by a firefighter on the ground
    EVehicle* wreck = AddVehicle(kit::Vector(1500.0f, 0.0f, 0.0f));
    wreck->mDestroyed = 1;
    wreck->SetBurning(true);
    squadtest::SquadPerson* onFoot = AddFirefighter(kit::Vector(1000.0f, 0.0f, 0.0f), 1);
    ASSERT_TRUE(Order(extinguish, onFoot, wreck));
    EXPECT_FALSE(extinguish->UsesBasket());
    EXPECT_EQ(Count(*onFoot, "EActionCannonExtinguish"), 0);
    EXPECT_EQ(Count(*onFoot, "EActionExtinguish"), 1);
}

// Each switch is offered only in the opposite state, and a thrower takes only itself as target.
// The state is the function's active field, which the test changes by hand.
TEST_F(FirefightingCommandsTest, TheWaterThrowerSwitchesOnlyToTheOtherState)
{
    auto* on = new ECommandWaterOn();
    auto* off = new ECommandWaterOff();
    EVehicle* thrower = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 18);
    auto* function = dynamic_cast<EVFWaterThrower*>(thrower->GetEquipment());
    ASSERT_NE(function, nullptr);
    EVehicle* car = AddVehicle(kit::Vector(1000.0f, 0.0f, 0.0f));
    // a vehicle without the function counts as off
    EXPECT_TRUE(on->CheckGroupVisibility(car));
    EXPECT_FALSE(off->CheckGroupVisibility(car));

    EXPECT_TRUE(on->CheckTarget(thrower, thrower, 0));
    EXPECT_FALSE(off->CheckTarget(thrower, thrower, 0));
    EXPECT_FALSE(on->CheckTarget(thrower, car, 0));
    function->mActive = 1;
    EXPECT_FALSE(on->CheckTarget(thrower, thrower, 0));
    EXPECT_FALSE(on->CheckGroupVisibility(thrower));
    ASSERT_TRUE(Order(off, thrower, thrower));
    // The single action shows that switching needs no movement beforehand.
    EXPECT_EQ(Actions(*thrower), Names{"EActionWaterOff"});
}

// The whole of a firefighter's hose work played headless: every order goes
// through the game controller as a click issues it and only the
// controller's frames run the actions. He fetches a hose from a fire
// engine, couples it at a hydrant and puts out a burning crate; ordered
// away, he walks back along his hose and takes it off the hydrant first.
class HoseRunTest : public FieldCommandTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; then the clock is replaced, so that time moves only
        // when a test advances it.
        FieldCommandTest::SetUp();
        SetCoreTimeSource(&mTime);
        mGetHose = new ECommandGetFirehose();
        mAttach = new ECommandAttachFireHose();
        mExtinguish = new ECommandExtinguish();
        mMoveTo = new ECommandMoveTo();
    }
    void TearDown() override
    {
        // The installed clock is a member of this fixture, so it must be withdrawn before the
        // fixture is destroyed, or the global source would point at a dead object.
        SetCoreTimeSource(nullptr);
        FieldCommandTest::TearDown();
    }

    // A firefighter the route finder plans for: his prototype gives him
    // the person's collision box.
    EPerson* AddWalker(const kit::Vector& at)
    {
        // The collision setting goes into the prototype before the person is built from it.
        mWalker.mCollision = true;
        auto* person = new EPerson(&mWalker);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        person->SetRole(kPersonRoleSquad);
        person->SetBehaviour(1);
        // He is assigned the four commands that the run orders, by name.
        for (const char* name : {"Extinguish", "GetFirehose", "AttachFireHose", "MoveTo"})
            person->AssignCommand(BLString(name), 1);
        Place(*person, at, 10.0f, 180.0f);
        return person;
    }

    void Frame()
    {
        // The clock moves before the update, so the actions in a frame already see the new time.
        // Twenty frames make one second.
        mTime.mMs += 50;
        mGame->UpdateFrame(1);
    }
    // Frames until the test holds; false when it did not within the count.
    template <typename Test>
    bool RunUntil(Test test, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            // The test runs before each frame, so a condition that already holds costs no frame. A
            // test that also records measurements sees the starting state and then the state after
            // each frame.
            if (test())
                return true;
            Frame();
        }
        // One last look, so that what the final frame brought about still counts.
        return test();
    }
    // An empty action list is how the run recognises that an order has been carried out.
    static bool Idle(EGenericObject& unit) { return unit.GetActionList().GetCount() == 0; }

    // the frames' clock: 50 ms a frame
    class FrameTime : public ICoreTime
    {
    public:
        // Whole milliseconds are counted and converted to seconds on reading, so many frames add
        // up without rounding drift: 3 frames are 150 ms, or 0.15.
        double GetCoreTime() const override { return static_cast<double>(mMs) / 1000.0; }
        float GetFrameDelta() const override { return 0.0f; }
        int64_t mMs = 0;
    };
    static float Distance2D(const kit::Vector& a, const kit::Vector& b)
    {
        // Height is left out, so the limits in the run apply to the ground plane.
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    static float DistanceToSegment(const kit::Vector& p, const kit::Vector& a, const kit::Vector& b)
    {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // This is the squared length, which is what the projection below divides by; no root is
        // needed.
        const float length = dx * dx + dy * dy;
        // The position along the segment is held between 0 and 1, so points past an end are
        // measured to that end. From (0,0) to (10,0), the point (13,4) gives 1.3, held at 1, and a
        // distance of 5. A segment without length gives 0 and avoids a division by zero.
        const float t =
            length > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }

    FrameTime mTime;
    // Persons are built with the address of this prototype, so it is kept in the fixture and not
    // in the helper that adds them.
    EPersonPrototype mWalker{BLWString(u""), BLWString(u"Firefighter"),
                             BLWString(u"mod:Prototypes/Persons/Test/firefighter.k7p")};
    ECommand* mGetHose = nullptr;
    ECommand* mAttach = nullptr;
    ECommand* mExtinguish = nullptr;
    ECommand* mMoveTo = nullptr;
};

TEST_F(HoseRunTest, AFirefighterFetchesAHoseCouplesItPutsOutAFireAndWalksBackAlongIt)
{
    // the engine carries hoses; the hydrant stands between it and the fire
    EVehicle* engine = AddEquippedVehicle(kit::Vector(-600.0f, 0.0f, 0.0f), 5);
    engine->mFlags |= 0x80000;
    EObject* hydrant = AddHydrant(kit::Vector(0.0f, 400.0f, 0.0f));
    EObject* crate = AddObject(kit::Vector(900.0f, 400.0f, 0.0f), true);
    EFireObject* fire = AddFire(crate, crate->GetPosition(), true);
    EPerson* man = AddWalker(kit::Vector(-400.0f, -300.0f, 0.0f));
    // Without this counter the fetch command refuses the actor, and the first order would fail.
    mMission->SetCounter("nb Objects with hose", 1);
    Frame();

    // 1. the hose from the engine
    ASSERT_TRUE(Order(mGetHose, man, engine));
    // The limit is 1200 frames, a minute on the run's clock; the wait ends earlier once his list
    // is empty.
    ASSERT_TRUE(RunUntil([&] { return Idle(*man); }, 20 * 60));
    EXPECT_EQ(man->mEquipment, 256);
    EXPECT_LT(Distance2D(man->GetPosition(), engine->GetPosition()), 300.0f);
    // He holds the hose as equipment, but none is laid yet: an id of zero or less stands for no
    // laid hose.
    EXPECT_LE(man->GetFirehoseId(), 0);

    // 2. coupled at the hydrant
    ASSERT_TRUE(Order(mAttach, man, hydrant));
    ASSERT_TRUE(RunUntil([&] { return Idle(*man); }, 20 * 60));
    ASSERT_GT(man->GetFirehoseId(), 0);
    EFirehose* hose = mScene->GetFirehose(man->GetFirehoseId());
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->GetSourceId(), hydrant->GetId());
    // The id is kept because the man loses his own once the hose is off, and the end of the run
    // still has to look this hose up.
    const int32_t hoseId = man->GetFirehoseId();

    // 3. the fire goes out
    ASSERT_TRUE(Order(mExtinguish, man, crate));
    // This waits for the crate and not for the man, whose action may still be finishing when the
    // flames are gone. The hydrant is 900 from the crate, so the coupled hose reaches.
    ASSERT_TRUE(RunUntil([&] { return !crate->IsBurning(); }, 20 * 120));
    EXPECT_FALSE(fire->IsFireBurning());
    EXPECT_LT(Distance2D(man->GetPosition(), crate->GetPosition()), 1000.0f);
    // He must be idle before the next order, so that his position is settled and the walk back
    // starts from an empty list.
    ASSERT_TRUE(RunUntil([&] { return Idle(*man); }, 20 * 30));

    // 4. ordered away beyond the coupling's reach: back along the hose, the
    // hose off the hydrant, then to the point
    const kit::Vector away(-1500.0f, 1200.0f, 0.0f);
    // The order names no target object, so the destination comes from the clicked point. It lies
    // 1700 from the hydrant (1500 across, 800 up).
    mClicked = away;
    ASSERT_TRUE(Order(mMoveTo, man, nullptr));
    // until the hose is off he keeps to the line from where he fought the
    // fire back to the hydrant
    const kit::Vector from = man->GetPosition();
    const kit::Vector to = hydrant->GetPosition();
    float widest = 0.0f;
    // A negative value means that the hose is still on; a real distance cannot be below zero.
    float offAt = -1.0f;
    const bool arrived = RunUntil(
        [&]
        {
            // The removal is recorded once and before the width is measured. From that frame on he
            // may leave the line freely, as the second condition no longer holds.
            if (offAt < 0.0f && man->GetFirehoseId() <= 0)
                offAt = Distance2D(man->GetPosition(), to);
            if (offAt < 0.0f)
                widest = std::max(widest, DistanceToSegment(man->GetPosition(), from, to));
            return Idle(*man);
        },
        20 * 120);
    ASSERT_TRUE(arrived);
    // This proves that the hose came off at all; the starting value of -1 would pass the upper
    // limit below.
    EXPECT_GE(offAt, 0.0f);
    EXPECT_LT(offAt, 150.0f);
    EXPECT_LT(widest, 100.0f);
    EXPECT_LE(man->GetFirehoseId(), 0);
    // Taking the hose off also removes it from the scene and clears the hydrant's marker, so the
    // hydrant can be used again.
    EXPECT_EQ(mScene->GetFirehose(hoseId), nullptr);
    EXPECT_EQ(hydrant->mHoseMarker, 0);
    EXPECT_LT(Distance2D(man->GetPosition(), away), 100.0f);
}

} // namespace
