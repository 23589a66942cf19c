// The movement commands issued through the game controller on small scenes:
// moving with and without a coupled hose, packing up before a drive,
// stopping a traffic post, following, returning to the base and the
// tutorial moves.

#include "MovementCommandsFixture.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionRedirect.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/MovementCommands.h"
#include "game/objects/EHouse.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFSpotLight.h"
#include "game/vehicles/EVFTurntableLadder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using fieldcommandtest::FieldCommandTest;
using Names = std::vector<std::string>;

// Each test builds a small scene, creates the command under test with new and either asks
// CheckActor and CheckTarget directly or sends it through Order, then compares the class names in
// the unit's action list. The clicked position and hovered object are read through hooks when a
// command runs, so a test sets them before it issues. One command object usually serves a whole
// table of cases, so whatever it remembers from one case is still there when the next begins.
class MovementCommandsTest : public FieldCommandTest
{
protected:
    // The first n action names (all when fewer).
    static Names Head(EGenericObject& object, size_t n)
    {
        Names names = Actions(object);
        // Only ever shortens: resize on a shorter list would pad it with empty names, and a failed
        // comparison would show blanks instead of the missing actions.
        if (names.size() > n)
            names.resize(n);
        return names;
    }
    EHouse* AddNamedHouse(const char16_t* name, const kit::Vector& at)
    {
        auto* house = new EHouse();
        EXPECT_EQ(mScene->AddActor(house, false), house);
        Place(*house, at, 100.0f, 300.0f);
        house->SetName(BLWString(name));
        return house;
    }
    // Builds a ladder truck in a given state by writing the flags straight into its equipment. No
    // set-up action runs, so the action list later shows what the command added. Equipment type 6
    // has to yield an EVFTurntableLadder, which the cast checks; EXPECT is used because ASSERT
    // cannot return from a function with a result.
    EVehicle* AddLadder(const kit::Vector& at, bool installed, bool basketUp)
    {
        EVehicle* truck = AddEquippedVehicle(at, 6);
        auto* ladder = dynamic_cast<EVFTurntableLadder*>(truck->GetEquipment());
        EXPECT_NE(ladder, nullptr);
        ladder->mInstalled = installed ? 1 : 0;
        ladder->mBasketUp = basketUp ? 1 : 0;
        return truck;
    }
};

TEST_F(MovementCommandsTest, ACoupledHoseIsDraggedAlongOnlyBelowItsReach)
{
    struct Case
    {
        float distance;
        Names expected;
    };
    // The limit itself already counts as too far. With the hydrant at 0 and the person at 300, a
    // click at 1199 is 1199 from the hydrant and 899 from the person; one unit further, the hose
    // is given up.
    const Case cases[] = {
        {1199.0f, {"EActionMoveWithHose"}},
        // too far: back to the hydrant, uncouple, then a plain move
        {1200.0f, {"EActionMoveWithHose", "EActionUseEquipment", "EActionMove"}},
    };
    auto* move = new ECommandMoveTo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EObject* hydrant = AddHydrant(kit::Vector(0.0f, 0.0f, 0.0f));
        squadtest::SquadPerson* person = AddFirefighter(kit::Vector(300.0f, 0.0f, 0.0f), 256);
        GiveHose(person, hydrant);
        // Has to be set before Order, because the command takes its destination from the
        // clicked-position hook; the target passed is null.
        mClicked = kit::Vector(c.distance, 0.0f, 0.0f);
        ASSERT_TRUE(Order(move, person, nullptr));
        EXPECT_EQ(Actions(*person), c.expected);
        // The plan stays readable in the command after the order. Both cases expect the straight
        // mode, so uncoupling the hose does not change it.
        EXPECT_EQ(move->GetPlan().mMode, MovePlan::kStraight);
        mScene->Clear();
    }
}

TEST_F(MovementCommandsTest, ALadderPacksUpBeforeItDrives)
{
    struct Case
    {
        bool installed;
        bool basketUp;
        bool missionLowersBasket;
        Names first;
    };
    const Case cases[] = {
        // pushed before the head: the basket comes down first, then the
        // ladder packs up, then the drive
        {true, true, false, {"EActionBasketDown", "EActionDeinstall"}},
        {true, false, false, {"EActionDeinstall"}},
        {true, false, true, {"EActionBasketDown", "EActionDeinstall"}},
        // a ladder that is not set up just drives
        {false, true, true, {}},
    };
    auto* move = new ECommandMoveTo();
    mClicked = kit::Vector(3000.0f, 0.0f, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.installed << c.basketUp << c.missionLowersBasket);
        // IsSpecialMode returns this flag. In the third case it alone accounts for
        // EActionBasketDown, since basketUp is false there; in the fourth it changes nothing
        // because the ladder is not installed. It is written on every pass so that one case's
        // value does not reach the next.
        mCommandMission->specialMode = c.missionLowersBasket;
        EVehicle* truck = AddLadder(kit::Vector(0.0f, 0.0f, 0.0f), c.installed, c.basketUp);
        ASSERT_TRUE(Order(move, truck, nullptr));
        const Names actions = Actions(*truck);
        // Strictly more actions than the pack-up ones, so at least one action must follow them.
        // For the last case, with an empty list of first actions, this only says that the truck
        // got some order.
        ASSERT_GT(actions.size(), c.first.size());
        EXPECT_EQ(Head(*truck, c.first.size()), c.first);
        // the drive follows, with no pack-up behind it
        EXPECT_EQ(std::count(actions.begin(), actions.end(), "EActionDeinstall"), c.installed ? 1 : 0);
        mScene->Clear();
    }
}

TEST_F(MovementCommandsTest, AMovingBasketRefusesTheMove)
{
    auto* move = new ECommandMoveTo();
    mClicked = kit::Vector(3000.0f, 0.0f, 0.0f);
    EVehicle* truck = AddLadder(kit::Vector(0.0f, 0.0f, 0.0f), true, true);
    // Installed with the basket up is the state that packs up and drives in the first case of the
    // test before; only this flag differs, so the refusal comes from it.
    static_cast<EVFTurntableLadder*>(truck->GetEquipment())->mBasketMoving = 1;
    EXPECT_FALSE(Order(move, truck, nullptr));
    // A refusal must leave nothing behind, not even a basket or pack-up action queued before the
    // move was turned down.
    EXPECT_TRUE(Actions(*truck).empty());
}

TEST_F(MovementCommandsTest, APersonMovesOnlyWhileItsOwnMoveIsEnabled)
{
    auto* move = new ECommandMoveTo();
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 0);
    // The 0 gives the person the command switched off, unlike the 1 used elsewhere. Having the
    // command is therefore not enough for CheckActor, which accepts him once SetCommandEnabled
    // turns it on.
    person->AssignCommand(BLString("MoveTo"), 0);
    EXPECT_FALSE(move->CheckActor(person));
    GameObject(person).SetCommandEnabled("MoveTo", true);
    EXPECT_TRUE(move->CheckActor(person));
    // vehicles are not asked
    EVehicle* vehicle = AddVehicle(kit::Vector(500.0f, 0.0f, 0.0f));
    // This vehicle was never given MoveTo by the test and still passes, so the enabled check
    // applies to persons only.
    EXPECT_TRUE(move->CheckActor(vehicle));
}

TEST_F(MovementCommandsTest, AFirefighterCarryingAnInjuredPersonSetsHimDownAfterArriving)
{
    auto* move = new ECommandMoveTo();
    mClicked = kit::Vector(2000.0f, 0.0f, 0.0f);
    squadtest::SquadPerson* carrier = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 0);
    squadtest::SquadPerson* victim = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f), kPersonInjured);
    // Carrying is recorded as the victim's id. Setting it directly skips the pick-up, so the move
    // is the only source of actions here.
    carrier->mCarriedPersonId = victim->GetId();
    ASSERT_TRUE(Order(move, carrier, nullptr));
    const Names actions = Actions(*carrier);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back(), "EActionUnloadPerson");
    // a healthy one stays carried
    victim->mLifeState = kPersonHealthy;
    // Issue is enough here, as the carrier is still selected and has the command from Order. A
    // count of 0 afterwards also means that the unload queued by the first order is gone.
    ASSERT_TRUE(Issue(move, nullptr));
    const Names again = Actions(*carrier);
    EXPECT_EQ(std::count(again.begin(), again.end(), "EActionUnloadPerson"), 0);
}

TEST_F(MovementCommandsTest, StopTagsAPaddleHolderThatRedirectsTraffic)
{
    auto* stop = new ECommandStop();
    struct Case
    {
        int32_t equipment;
        bool redirecting;
        bool acts;
    };
    // Both conditions are needed: equipment 4096 without a redirect action is refused, and so is a
    // redirect action without that equipment.
    const Case cases[] = {{4096, true, true}, {4096, false, false}, {0, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.equipment << c.redirecting);
        squadtest::SquadPerson* person = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f), {"Stop"});
        person->mEquipment = c.equipment;
        if (c.redirecting)
        {
            ASSERT_NE(person->PushAction<EActionRedirect>(0), nullptr);
        }
        EXPECT_EQ(stop->CheckActor(person), c.acts);
        if (c.acts)
        {
            ASSERT_TRUE(Order(stop, person, person));
            // The whole list is compared, so EActionTag must stand alone and the redirect pushed
            // above may no longer be listed.
            ASSERT_EQ(Actions(*person), Names{"EActionTag"});
        }
        mScene->Clear();
    }
    // an idle unit is not busy: nothing to stop
    squadtest::SquadPerson* idle = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f), {"Stop"});
    idle->mEquipment = 4096;
    EXPECT_FALSE(Order(stop, idle, idle));
}

TEST_F(MovementCommandsTest, FollowTakesPersonsAndDrivableVehiclesAndMarksOnlyFugitives)
{
    auto* follow = new ECommandFollow();
    EVehicle* unit = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    EVehicle* car = AddVehicle(kit::Vector(1000.0f, 0.0f, 0.0f));
    EVehicle* getaway = AddEquippedVehicle(kit::Vector(1500.0f, 0.0f, 0.0f), 28);
    EVehicle* wreck = AddVehicle(kit::Vector(2000.0f, 0.0f, 0.0f));
    wreck->mDestroyed = 1;
    EVehicle* helicopter = AddEquippedVehicle(kit::Vector(3000.0f, 0.0f, 0.0f), 16);
    squadtest::SquadPerson* civilian = AddCivilian(kit::Vector(500.0f, 500.0f, 0.0f));
    squadtest::SquadPerson* gangster = AddPerson(kit::Vector(600.0f, 500.0f, 0.0f), kPersonRoleGangster);
    EObject* crate = AddObject(kit::Vector(700.0f, 0.0f, 0.0f), false);
    struct Case
    {
        EGenericObject* target;
        bool valid;
        bool marked;
    };
    // The marker check is narrower than the target check: the plain car and the civilian can be
    // followed but get no marker, while the type 28 vehicle and the gangster get both. No target
    // is marked that could not be followed.
    const Case cases[] = {
        {car, true, false},      {getaway, true, true},  {wreck, false, false}, {helicopter, false, false},
        {civilian, true, false}, {gangster, true, true}, {crate, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target->GetId());
        EXPECT_EQ(follow->CheckTarget(unit, c.target, 0), c.valid);
        EXPECT_EQ(follow->CheckTargetForMarker(unit, c.target, 0), c.marked);
    }
    // only vehicles follow
    EXPECT_FALSE(follow->CheckActor(civilian));
    EXPECT_FALSE(follow->CheckTarget(civilian, car, 0));
    ASSERT_TRUE(Order(follow, unit, gangster));
    // EActionHeliFollow is the expected class although the follower is a plain vehicle from
    // AddVehicle.
    EXPECT_EQ(Actions(*unit), Names{"EActionHeliFollow"});
}

TEST_F(MovementCommandsTest, GoHomeTakesOnlyTheHouseNamedExactlyHomeBase)
{
    mGame->SetFreeplay(true);
    auto* goHome = new ECommandGoHome();
    EVehicle* vehicle = AddVehicle(kit::Vector(0.0f, 0.0f, 0.0f));
    struct Case
    {
        const char16_t* name;
        bool valid;
    };
    // The comparison respects case and covers the whole name; home_base2 would slip through if
    // only the beginning were compared.
    const Case cases[] = {
        {u"home_base", true}, {u"Home_Base", false}, {u"HOME_BASE", false}, {u"home_base2", false}};
    float x = 1000.0f;
    for (const Case& c : cases)
    {
        // x grows inside the call, so the houses stand at 2000, 3000, 4000 and 5000 and do not
        // overlap.
        EHouse* house = AddNamedHouse(c.name, kit::Vector(x += 1000.0f, 0.0f, 0.0f));
        EXPECT_EQ(goHome->CheckTarget(vehicle, house, 0), c.valid) << BLString(BLWString(c.name)).GetText();
    }
    // freeplay only
    EXPECT_TRUE(goHome->CheckActor(vehicle));
    mGame->SetFreeplay(false);
    EXPECT_FALSE(goHome->CheckActor(vehicle));
}

TEST_F(MovementCommandsTest, AnAmbulanceBringingSomebodyHomeWinsTheClick)
{
    mGame->SetFreeplay(true);
    auto* goHome = new ECommandGoHome();
    EHouse* base = AddNamedHouse(u"home_base", kit::Vector(5000.0f, 0.0f, 0.0f));
    struct Case
    {
        int32_t type;
        bool transporting;
        int32_t priority;
    };
    const Case cases[] = {{20, true, 105}, {20, false, 0}, {24, true, 105}, {22, true, 105}, {8, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << c.transporting);
        EVehicle* vehicle = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), c.type);
        vehicle->SetNumTransportPlaces(2, true);
        if (c.transporting)
        {
            ASSERT_TRUE(vehicle->AddTransported(AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f), kPersonInjured)));
        }
        // Must run before GetClickPriority, which takes no arguments and reports on the last
        // check. The second case follows a 105 with the same command and expects 0, so each check
        // has to set the priority anew. Type 8 stays at 0 even while transporting.
        EXPECT_TRUE(goHome->CheckTarget(vehicle, base, 0));
        EXPECT_EQ(goHome->GetClickPriority(), c.priority);
        // Removes just the vehicle; clearing the scene would take away the base that the next
        // cases target.
        mScene->RemoveActor(vehicle);
    }
}

TEST_F(MovementCommandsTest, GoingHomePacksUpTheLadderFirst)
{
    mGame->SetFreeplay(true);
    auto* goHome = new ECommandGoHome();
    EHouse* base = AddNamedHouse(u"home_base", kit::Vector(5000.0f, 0.0f, 0.0f));
    struct Case
    {
        bool installed;
        bool basketUp;
        Names expected;
    };
    const Case cases[] = {
        {true, true, {"EActionBasketDown", "EActionDeinstall", "EActionReturnToBase"}},
        {true, false, {"EActionDeinstall", "EActionReturnToBase"}},
        {false, false, {"EActionReturnToBase"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.installed << c.basketUp);
        EVehicle* truck = AddLadder(kit::Vector(0.0f, 0.0f, 0.0f), c.installed, c.basketUp);
        ASSERT_TRUE(Order(goHome, truck, base));
        EXPECT_EQ(goHome->GetPackUpFirst(), c.installed);
        EXPECT_EQ(Actions(*truck), c.expected);
        mScene->Clear();
        // Clear emptied the scene of the house as well, so the next case and the check after the
        // loop need a new one.
        base = AddNamedHouse(u"home_base", kit::Vector(5000.0f, 0.0f, 0.0f));
    }
    // a basket on its way is not packed up
    EVehicle* moving = AddLadder(kit::Vector(0.0f, 0.0f, 0.0f), true, true);
    static_cast<EVFTurntableLadder*>(moving->GetEquipment())->mBasketMoving = 1;
    EXPECT_FALSE(Order(goHome, moving, base));
    EXPECT_FALSE(goHome->CheckActor(moving));
}

TEST_F(MovementCommandsTest, TheButtonSwitchesTheSpotlightOffAndHoldsTheStretcherHelicopterBack)
{
    mGame->SetFreeplay(true);
    std::vector<std::pair<std::string, int32_t>> ticker;
    // The recorder refers to the local ticker, so it is valid only while this test runs; the last
    // line of the test puts the default hooks back.
    GetActionHudHooks().addMessageForPlayer =
        [&ticker](const BLWString& id, int32_t player, float, float, float)
    { ticker.emplace_back(BLString(id).GetText(), player); };
    auto* button = new ECommandGoHomeButton();

    EVehicle* spotlight = AddEquippedVehicle(kit::Vector(0.0f, 0.0f, 0.0f), 7);
    static_cast<EVFSpotLight*>(spotlight->GetEquipment())->mLightOn = 1;
    ASSERT_TRUE(button->CheckActor(spotlight));
    ASSERT_TRUE(Order(button, spotlight, spotlight));
    // The lit spotlight gets EActionLightOn ahead of the return, so the same action class that
    // names switching on also serves for switching off.
    EXPECT_EQ(Actions(*spotlight), (Names{"EActionLightOn", "EActionReturnToBase"}));

    EVehicle* helicopter = AddEquippedVehicle(kit::Vector(1000.0f, 0.0f, 0.0f), 102);
    squadtest::SquadPerson* patient = AddCivilian(kit::Vector(1000.0f, 0.0f, 0.0f), kPersonInjured);
    static_cast<EVFHelicopter*>(helicopter->GetEquipment())->AttachRopePerson(patient);
    // the bar does not offer it, and a click still gives no order
    EXPECT_FALSE(button->CheckActor(helicopter));
    Order(button, helicopter, helicopter);
    EXPECT_TRUE(Actions(*helicopter).empty());
    // Exactly one message, although CheckActor and Order have both run: asking whether the button
    // applies must not add a second one.
    ASSERT_EQ(ticker.size(), 1u);
    EXPECT_EQ(ticker[0].first, "HINT_FGRT_NOBACKTOBASE");
    EXPECT_EQ(ticker[0].second, helicopter->GetOwner());

    // with a target under the cursor the order is not the button's
    EVehicle* plain = AddVehicle(kit::Vector(2000.0f, 0.0f, 0.0f));
    mHovered = plain;
    // Even the ordered vehicle itself under the cursor is enough to refuse. With mHovered back to
    // null the same call succeeds.
    EXPECT_FALSE(Order(button, plain, plain));
    mHovered = nullptr;
    ASSERT_TRUE(Order(button, plain, plain));
    EXPECT_EQ(Actions(*plain), Names{"EActionReturnToBase"});
    GetActionHudHooks() = ActionHudHooks();
}

TEST_F(MovementCommandsTest, TheButtonUsesThePackUpFlagOfTheUnitItOrders)
{
    mGame->SetFreeplay(true);
    auto* button = new ECommandGoHomeButton();
    EVehicle* packed = AddLadder(kit::Vector(0.0f, 0.0f, 0.0f), false, false);
    EVehicle* setUp = AddLadder(kit::Vector(1000.0f, 0.0f, 0.0f), true, false);
    // the bar asked about the ladder that is set up last
    ASSERT_TRUE(button->CheckActor(packed));
    ASSERT_TRUE(button->CheckActor(setUp));
    // CheckActor on setUp has just left the pack-up answer for a ladder that needs it. The order
    // must work it out again for packed, or EActionDeinstall would appear ahead of the return.
    ASSERT_TRUE(Order(button, packed, packed));
    EXPECT_EQ(Actions(*packed), Names{"EActionReturnToBase"});
}

TEST_F(MovementCommandsTest, TheTutorialMovesFindTheirFieldWithoutRegardToCase)
{
    auto* house = new ECommandMoveToFieldHouse();
    auto* smoke = new ECommandMoveToFieldSmoke();
    EObject* field = AddObject(kit::Vector(100.0f, 500.0f, 0.0f), false);
    field->SetName(BLWString(u"FIELD_House"));
    EObject* other = AddObject(kit::Vector(900.0f, 500.0f, 0.0f), false);
    other->SetName(BLWString(u"field_smoke"));
    squadtest::SquadPerson* person = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    // FIELD_House is accepted although its case is mixed, unlike the home base name, which must
    // match exactly. Each command still refuses the other's field.
    EXPECT_TRUE(house->CheckTarget(person, field, 0));
    EXPECT_FALSE(house->CheckTarget(person, other, 0));
    EXPECT_FALSE(smoke->CheckTarget(person, field, 0));

    ASSERT_TRUE(Order(smoke, person, other));
    EXPECT_EQ(Printed("!fieldsmoke"), 1);
    EXPECT_FALSE(Actions(*person).empty());
}

TEST_F(MovementCommandsTest, AUnitThatAimsAimsLowerAtTheFieldHouse)
{
    auto* house = new ECommandMoveToFieldHouse();
    EObject* field = AddObject(kit::Vector(100.0f, 500.0f, 0.0f), false);
    field->SetName(BLWString(u"field_house"));
    struct Case
    {
        bool aims;
        const char* line;
    };
    // Aiming lowers y by 120, from 500 to 380, and leaves x and z alone. Having the command aimend
    // is what makes a unit count as one that aims.
    const Case cases[] = {{false, "TargetPos: 100 500 0"}, {true, "TargetPos: 100 380 0"}};
    for (const Case& c : cases)
    {
        squadtest::SquadPerson* person = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
        if (c.aims)
        {
            Known("aimend");
            person->AssignCommand(BLString("aimend"), 1);
        }
        ASSERT_TRUE(Order(house, person, field));
        // Printed counts over all console output so far. The two cases expect different lines, so
        // each is still found exactly once although the console is not emptied between them.
        EXPECT_EQ(Printed(c.line), 1) << c.line;
        EXPECT_FLOAT_EQ(house->GetFieldPosition().y, c.aims ? 380.0f : 500.0f);
        EXPECT_FALSE(Actions(*person).empty());
    }
}

} // namespace
