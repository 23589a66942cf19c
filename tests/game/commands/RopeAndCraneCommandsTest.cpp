// The lift, rope and let-down commands issued through the game controller:
// whom a paramedic, a diver or a firefighter may lift and the walk his
// order takes, the helicopter's winch, the engineer's let-down, and the two
// two-click let-downs with their command lock.

#include "game/commands/RopeAndCraneCommands.h"
#include "RopeAndCraneCommandsFixture.h"
#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLetDownOnRope.h"
#include "game/commands/PullingAndDivingCommands.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVFTwinRopeHelicopter.h"

#include <functional>
#include <vector>

namespace
{

using groupcommandtest::GroupCommandTest;

// Issues each lift, winch and let-down command for one selected unit and compares the verdict, the
// queued action classes and, for flights, the target point. Victims, houses and vehicles are
// brought into the wanted state by writing fields, since queued actions are not advanced. The
// two-click let-downs share state between commands: the first, given on the helicopter, locks its
// other commands, and the matching pick command needs that lock and releases it. Helpers are
// public because the case tables change victims through a reference to the test.
class RopeCommandsTest : public GroupCommandTest
{
public:
    void SetUp() override
    {
        // The base creates the command manager, which has to be there before any command is
        // constructed.
        GroupCommandTest::SetUp();
        // No test issues this command, so no pointer is kept; it is the one the diver carries by
        // the name "Dive".
        new ECommandDive();
        mLift = new ECommandLift();
        mRope = new ECommandLiftWithRope();
        mEngineer = new ECommandLetDownEngineer();
        mOnRope = new ECommandLetDownOnRope();
        mPickRope = new ECommandPickLetDownOnRopePosition();
        mPolice = new ECommandLetDownPolice();
        mPickPolice = new ECommandPickLetDownPolicePosition();
    }

    EPerson* Paramedic()
    {
        EPerson* medic = AddPerson(kPersonRoleSquad, {});
        // The role exists once AddPerson has set it, so the paramedic mark can be written only
        // afterwards.
        medic->GetRole()->mIsParamedic = 1;
        return medic;
    }
    // An injured person a paramedic has examined, with the share of his
    // maximum health.
    EPerson* Examined(float share)
    {
        EPerson* victim = AddVictim(kPersonInjured);
        // examined, his doctor still at him
        victim->mTreated = 1;
        // This is the field the lift depends on: clearing it refuses the paramedic, while clearing
        // mTreated does not.
        victim->mTreated2 = 1;
        victim->mMaxLife = 1000.0f;
        // A share of 0.75 gives 750 of 1000.
        victim->mLife = share * 1000.0f;
        return victim;
    }
    EVFHelicopter* Helicopter(EVehicle* vehicle)
    {
        // The cast yields null for a vehicle with other equipment, and the failed expectation does
        // not stop the caller.
        auto* helicopter = dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment());
        EXPECT_NE(helicopter, nullptr);
        return helicopter;
    }

    ECommandLift* mLift = nullptr;
    ECommandLiftWithRope* mRope = nullptr;
    ECommandLetDownEngineer* mEngineer = nullptr;
    ECommandLetDownOnRope* mOnRope = nullptr;
    ECommandPickLetDownOnRopePosition* mPickRope = nullptr;
    ECommandLetDownPolice* mPolice = nullptr;
    ECommandPickLetDownPolicePosition* mPickPolice = nullptr;
};

TEST_F(RopeCommandsTest, AParamedicLiftsOnlyExaminedCleanPersonsInFairHealthOrDead)
{
    struct Case
    {
        const char* name;
        std::function<void(EPerson&)> victim;
        bool accepted;
    };
    // For the living the limit lies at 0.75 inclusive: 750 passes and 740 fails. The dead are
    // exempt from it, as 100 passes, but not from the contamination rule, which holds for either
    // slot of mContaminated.
    const std::vector<Case> cases = {
        {"0.75 of the maximum", [](EPerson&) {}, true},
        {"0.74 of the maximum", [](EPerson& v) { v.mLife = 740.0f; }, false},
        {"dead at low health",
         [](EPerson& v)
         {
             v.mLife = 100.0f;
             v.mLifeState = kPersonDead;
         },
         true},
        {"dead and contaminated",
         [](EPerson& v)
         {
             v.mLifeState = kPersonDead;
             v.mContaminated[1] = 1;
         },
         false},
        {"contaminated", [](EPerson& v) { v.mContaminated[0] = 1; }, false},
        {"not examined", [](EPerson& v) { v.mTreated2 = 0; }, false},
        {"examined, the doctor gone on", [](EPerson& v) { v.mTreated = 0; }, true},
        {"held", [](EPerson& v) { v.SetFlags(0x80000000u); }, false},
        {"reserved for helicopters", [](EPerson& v) { v.SetFlags(0x40000000u); }, false},
    };
    for (const Case& c : cases)
    {
        // Each row gets its own medic and victim, so no change or queued order carries over.
        EPerson* medic = Paramedic();
        EPerson* victim = Examined(0.75f);
        c.victim(*victim);
        EXPECT_EQ(Issue(mLift, medic, victim), c.accepted) << c.name;
        // a firefighter ignores the paramedic's rules, not the held bits
        EPerson* firefighter = AddPerson(kPersonRoleSquad, {"Extinguish"});
        // The mask joins 0x80000000 and 0x40000000, the bits of the last two rows. The firefighter
        // is therefore refused in those two and accepted in the other seven, contaminated and
        // unexamined victims included.
        const bool held = (victim->GetFlags() & 0xC0000000u) != 0;
        EXPECT_EQ(Issue(mLift, firefighter, victim), !held) << c.name;
    }
}

TEST_F(RopeCommandsTest, DiversLiftOnlyDrowningPersonsAndOthersNever)
{
    EPerson* diver = AddPerson(kPersonRoleSquad, {"Dive"});
    EPerson* firefighter = AddPerson(kPersonRoleSquad, {"Extinguish"});
    EPerson* drowning = AddVictim(kPersonInjured);
    drowning->SetRole(kPersonRoleDrowning);
    EPerson* injured = AddVictim(kPersonInjured, kit::Vector(-300.0f, 0.0f, 0.0f));
    // The four orders cross two rescuers with two victims: the diver gets the drowning one and not
    // the injured one, the firefighter the reverse.
    EXPECT_TRUE(Issue(mLift, diver, drowning));
    EXPECT_FALSE(Issue(mLift, diver, injured));
    EXPECT_FALSE(Issue(mLift, firefighter, drowning));
    EXPECT_TRUE(Issue(mLift, firefighter, injured));
    // nobody lifts the healthy, animals or a person already carried
    EPerson* healthy = AddVictim(kPersonHealthy);
    EXPECT_FALSE(Issue(mLift, firefighter, healthy));
    EPerson* animal = AddVictim(kPersonInjured);
    animal->SetRole(kPersonRoleAnimal);
    EXPECT_FALSE(Issue(mLift, firefighter, animal));
    // The firefighter was allowed this same victim above, so the carrier is what refuses him now.
    injured->SetCarrier(diver, 0);
    EXPECT_FALSE(Issue(mLift, firefighter, injured));
}

TEST_F(RopeCommandsTest, TheBasketLiftsInItsDockedHouseOnlyAndOnFootNoWideHouseButOnesOwn)
{
    EOpenHouse* wide = AddHouse(true);
    EOpenHouse* narrow = AddHouse(false, kit::Vector(-1000.0f, 0.0f, 0.0f));
    // The height of 400 matches the window entrance of the wide house's prototype.
    EPerson* inWide = AddVictim(kPersonInjured, kit::Vector(1000.0f, 0.0f, 400.0f));
    inWide->SetHouse(wide);
    EPerson* inNarrow = AddVictim(kPersonInjured, kit::Vector(-1000.0f, 0.0f, 0.0f));
    inNarrow->SetHouse(narrow);
    EPerson* outside = AddVictim(kPersonInjured);

    // on foot
    EPerson* walker = AddPerson(kPersonRoleSquad, {"Extinguish"});
    // On foot, a victim behind a window entrance is out of reach, while one in the narrow house or
    // outside is not.
    EXPECT_FALSE(Issue(mLift, walker, inWide));
    EXPECT_TRUE(Issue(mLift, walker, inNarrow));
    EXPECT_TRUE(Issue(mLift, walker, outside));
    walker->SetHouse(wide);
    EXPECT_TRUE(Issue(mLift, walker, inWide)) << "his own house";
    // Taken out again, so the walker does not remain in the wide house.
    walker->SetHouse(nullptr);

    // in the basket of a ladder docked at the wide house
    EVehicle* truck = AddVehicle(6, {}, kit::Vector(600.0f, 0.0f, 0.0f));
    auto* ladder = dynamic_cast<EVFTurntableLadder*>(truck->GetEquipment());
    ASSERT_NE(ladder, nullptr);
    // Docking is made by naming the house as the ladder's target; no ladder movement is run.
    ladder->mTargetId = wide->GetId();
    EPerson* inBasket = AddPerson(kPersonRoleSquad, {"Extinguish"});
    inBasket->SetVehicle(truck);
    // Sitting in the truck and standing in the basket are separate facts, so both the vehicle and
    // this id are set.
    ladder->mBasketPersonId = inBasket->GetId();
    // The basket turns the walker's results round: the victim in the wide house is now accepted,
    // and the one outside, whom the walker could lift, is refused.
    EXPECT_TRUE(Issue(mLift, inBasket, inWide));
    EXPECT_FALSE(Issue(mLift, inBasket, outside));
    EXPECT_FALSE(Issue(mLift, inBasket, inNarrow));
    // The two refused orders leave the accepted one's steps in the list, so the way into the house
    // can still be read here.
    const std::string classes = Classes(*inBasket);
    EXPECT_NE(classes.find("EActionEnterHouse"), std::string::npos) << classes;
}

TEST_F(RopeCommandsTest, TheLiftFetchesGlovesWalksTurnsAndLifts)
{
    EPerson* firefighter = AddPerson(kPersonRoleSquad, {"Extinguish", "GetGloves"});
    EPerson* victim = AddVictim(kPersonInjured);
    ASSERT_TRUE(Issue(mLift, firefighter, victim));
    const std::string classes = Classes(*firefighter);
    // The gloves have to come before the walk, so the name must stand at the very start.
    EXPECT_EQ(classes.find("EActionGetEquipment"), 0u) << classes;
    const std::string tail = "EActionTurnTo EActionLiftPerson";
    // Without this check a shorter list would make the unsigned subtraction wrap round and substr
    // throw.
    ASSERT_GE(classes.size(), tail.size());
    EXPECT_EQ(classes.substr(classes.size() - tail.size()), tail) << classes;

    // gloves on: none fetched
    firefighter->GetActionList().Clear();
    firefighter->mEquipment = 0x200000;
    ASSERT_TRUE(Issue(mLift, firefighter, victim));
    EXPECT_EQ(Classes(*firefighter).find("EActionGetEquipment"), std::string::npos);
}

TEST_F(RopeCommandsTest, LiftWithRopeWinchesOnlyAnInjuredPersonInTheOpen)
{
    EVehicle* helicopter = AddVehicle(102, {}, kit::Vector(0.0f, 0.0f, 800.0f));
    // Called for its check alone: the vehicle must carry helicopter equipment before the cases
    // mean anything.
    Helicopter(helicopter);
    struct Case
    {
        const char* name;
        std::function<void(RopeCommandsTest&, EPerson&)> change;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"injured in the open", [](RopeCommandsTest&, EPerson&) {}, true},
        {"inside a house",
         [](RopeCommandsTest& t, EPerson& v)
         { v.SetHouse(t.AddHouse(false, kit::Vector(300.0f, 0.0f, 0.0f))); },
         false},
        {"healthy", [](RopeCommandsTest&, EPerson& v) { v.mLifeState = kPersonHealthy; }, false},
        {"drowning", [](RopeCommandsTest&, EPerson& v) { v.SetRole(kPersonRoleDrowning); }, false},
        {"an animal", [](RopeCommandsTest&, EPerson& v) { v.SetRole(kPersonRoleAnimal); }, false},
        {"carried",
         [](RopeCommandsTest& t, EPerson& v) { v.SetCarrier(t.AddPerson(kPersonRoleSquad, {}), 0); }, false},
    };
    for (const Case& c : cases)
    {
        // A new victim per row keeps a house, role or carrier from an earlier row out of the
        // verdict.
        EPerson* victim = AddVictim(kPersonInjured);
        c.change(*this, *victim);
        EXPECT_EQ(Issue(mRope, helicopter, victim), c.accepted) << c.name;
    }
    // a person already on the stretcher: no second one
    EPerson* fastened = AddVictim(kPersonInjured, kit::Vector(-500.0f, 0.0f, 0.0f));
    // The stretcher is filled by writing the id, without flying a winch order first.
    Helicopter(helicopter)->mRopePersonId = fastened->GetId();
    EXPECT_FALSE(Issue(mRope, helicopter, AddVictim(kPersonInjured)));
    // The helicopter already fails the check on the actor, whoever the target would be.
    EXPECT_FALSE(mRope->CheckActor(helicopter));
}

TEST_F(RopeCommandsTest, TheWinchHangsOverThePersonAndTheHelicopterTurnsToHisFacing)
{
    EVehicle* helicopter = AddVehicle(102, {}, kit::Vector(0.0f, 0.0f, 800.0f));
    auto* rope = dynamic_cast<EVFTwinRopeHelicopter*>(helicopter->GetEquipment());
    ASSERT_NE(rope, nullptr);
    EPerson* victim = AddVictim(kPersonInjured, kit::Vector(300.0f, 200.0f, 0.0f));
    // facing +y
    victim->SetTransformRaw(victim->GetPosition(),
                            kit::MatrixLookAt(kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(Issue(mRope, helicopter, victim));
    // The turn comes after the flight and before the winch, because the rope point hangs beside
    // the centre and is over the person only at the right facing.
    EXPECT_EQ(Classes(*helicopter), "EActionFlyTo EActionTurnTo EActionLiftWithRope");
    auto* fly = ActionAt<EActionFlyTo>(*helicopter, 0);
    ASSERT_NE(fly, nullptr);
    // the rope point (33, -55) turned to face +y is (55, 33)
    const kit::Vector& offset = rope->mRope1Offset;
    // With the offset (33, -55) the helicopter must fly to (245, 167): 300 - 55 and 200 - 33.
    // Adding the turned offset (55, 33) gives the person's place, (300, 200).
    EXPECT_NEAR(fly->mTarget.x, 300.0f + offset.y, 0.01f);
    EXPECT_NEAR(fly->mTarget.y, 200.0f - offset.x, 0.01f);

    // another helicopter type hovers right over him
    EVehicle* rescue = AddVehicle(22, {}, kit::Vector(0.0f, 0.0f, 800.0f));
    ASSERT_TRUE(Issue(mRope, rescue, victim));
    fly = ActionAt<EActionFlyTo>(*rescue, 0);
    ASSERT_NE(fly, nullptr);
    // No offset is applied for this type, so the flight ends at the person's own x and y.
    EXPECT_NEAR(fly->mTarget.x, 300.0f, 0.01f);
    EXPECT_NEAR(fly->mTarget.y, 200.0f, 0.01f);
}

TEST_F(RopeCommandsTest, LetDownEngineerNeedsAnAirborneHelicopterWithARepairer)
{
    EVehicle* helicopter = AddVehicle(102, {}, kit::Vector(0.0f, 0.0f, 800.0f));
    helicopter->SetNumSeats(2, true);
    // The click is set before the first order, so the missing repairer is what refuses it.
    mClick = kit::Vector(400.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(Issue(mEngineer, helicopter, nullptr)) << "nobody aboard";
    EPerson* engineer = AddPerson(kPersonRoleSquad, {"Repair"});
    ASSERT_TRUE(helicopter->AddPassenger(engineer));
    ASSERT_TRUE(Issue(mEngineer, helicopter, nullptr));
    EXPECT_EQ(Classes(*helicopter), "EActionFlyTo EActionLetDownEngineer");
    auto* fly = ActionAt<EActionFlyTo>(*helicopter, 0);
    ASSERT_NE(fly, nullptr);
    EXPECT_FLOAT_EQ(fly->mTarget.x, 400.0f);

    // landed: refused
    helicopter->GetActionList().Clear();
    // The engineer is still aboard and the click unchanged; only the height differs from the
    // accepted order.
    Place(helicopter, kit::Vector(0.0f, 0.0f, 0.0f), 50.0f, 100.0f);
    EXPECT_FALSE(mEngineer->CheckActor(helicopter));
    EXPECT_FALSE(Issue(mEngineer, helicopter, nullptr));
    EXPECT_EQ(helicopter->GetActionList().GetCount(), 0);
}

TEST_F(RopeCommandsTest, LetDownOnRopeLocksTheHelicopterUntilThePointIsPicked)
{
    EVehicle* helicopter =
        AddVehicle(102, {"MoveTo", "PickLetDownOnRopePosition"}, kit::Vector(0.0f, 0.0f, 800.0f));
    helicopter->SetNumTransportPlaces(2, true);
    EPerson* first = AddVictim(kPersonInjured);
    EPerson* second = AddVictim(kPersonInjured, kit::Vector(-300.0f, 0.0f, 0.0f));
    ASSERT_TRUE(helicopter->AddTransported(first));
    ASSERT_TRUE(helicopter->AddTransported(second));
    // With two transported and the stretcher empty the order is refused; with one left it is
    // possible.
    EXPECT_FALSE(mOnRope->CheckActor(helicopter)) << "two transported and nobody on the stretcher";
    ASSERT_TRUE(helicopter->RemoveTransported(second));
    EXPECT_TRUE(mOnRope->CheckActor(helicopter));
    EXPECT_FALSE(mOnRope->CheckGroupVisibility(helicopter));
    // The first step is given on the helicopter itself, so a ground click does not start it.
    EXPECT_FALSE(Issue(mOnRope, helicopter, nullptr));

    // the first click: every other command is locked
    ASSERT_TRUE(Issue(mOnRope, helicopter, helicopter));
    EXPECT_EQ(helicopter->IsCommandEnabled(BLString("MoveTo")), 0);
    EXPECT_NE(helicopter->IsCommandEnabled(BLString("PickLetDownOnRopePosition")), 0);
    EXPECT_TRUE(mPickRope->CheckActor(helicopter));

    // the second: the lock goes, the helicopter flies there at its height
    mClick = kit::Vector(500.0f, 100.0f, 20.0f, 1.0f);
    // The helicopter is still selected alone, so Issue leaves the selection as it is. Selecting it
    // anew would give the commands back and the pick would be refused.
    ASSERT_TRUE(Issue(mPickRope, helicopter, nullptr));
    EXPECT_NE(helicopter->IsCommandEnabled(BLString("MoveTo")), 0);
    EXPECT_EQ(Classes(*helicopter), "EActionFlyTo EActionLetDownOnRope");
    auto* fly = ActionAt<EActionFlyTo>(*helicopter, 0);
    ASSERT_NE(fly, nullptr);
    EXPECT_FLOAT_EQ(fly->mTarget.x, 500.0f);
    // The flight keeps the helicopter's 800 and does not take the 20 of the click.
    EXPECT_FLOAT_EQ(fly->mTarget.z, 800.0f);
    auto* letDown = ActionAt<EActionLetDownOnRope>(*helicopter, 1);
    ASSERT_NE(letDown, nullptr);
    EXPECT_FLOAT_EQ(letDown->mPoint.y, 100.0f);

    // without the lock the pick is refused
    EXPECT_FALSE(mPickRope->CheckActor(helicopter));
    // The accepted pick has released the lock, so a second one needs a new first click.
    EXPECT_FALSE(Issue(mPickRope, helicopter, nullptr));
}

TEST_F(RopeCommandsTest, ThePoliceLetDownTakesOnlyAGroundClickAndTheHelicopterCancels)
{
    EVehicle* helicopter =
        AddVehicle(301, {"MoveTo", "PickLetDownPolicePosition"}, kit::Vector(0.0f, 0.0f, 800.0f));
    helicopter->SetNumSeats(4, true);
    EXPECT_FALSE(Issue(mPolice, helicopter, helicopter)) << "nobody aboard";
    EPerson* officer = AddPerson(kPersonRoleSquad, {});
    ASSERT_TRUE(helicopter->AddPassenger(officer));
    ASSERT_TRUE(Issue(mPolice, helicopter, helicopter));
    // The lock proves that the first step ran; it has to outlast the refused clicks below.
    EXPECT_EQ(helicopter->IsCommandEnabled(BLString("MoveTo")), 0);

    // a click on an object is refused; the lock stays
    mClick = kit::Vector(500.0f, 100.0f, 0.0f, 1.0f);
    EXPECT_FALSE(Issue(mPickPolice, helicopter, AddObject()));
    EXPECT_FALSE(Issue(mPickPolice, helicopter, helicopter));
    EXPECT_EQ(helicopter->IsCommandEnabled(BLString("MoveTo")), 0);

    // the ground: flown to the very point
    ASSERT_TRUE(Issue(mPickPolice, helicopter, nullptr));
    EXPECT_NE(helicopter->IsCommandEnabled(BLString("MoveTo")), 0);
    EXPECT_EQ(Classes(*helicopter), "EActionFlyTo EActionLetDownPolice");
    auto* fly = ActionAt<EActionFlyTo>(*helicopter, 0);
    ASSERT_NE(fly, nullptr);
    // The target takes the click's own height of 0, where the let-down on the rope kept the flying
    // height.
    EXPECT_FLOAT_EQ(fly->mTarget.z, 0.0f);

    // the helicopter itself given to the second step only gives the
    // commands back
    helicopter->GetActionList().Clear();
    ASSERT_TRUE(Issue(mPolice, helicopter, helicopter));
    // Execute is called directly because Issue refuses the helicopter as a target, as checked
    // above, and would never reach this step.
    mPickPolice->Execute(helicopter, helicopter, 0);
    EXPECT_NE(helicopter->IsCommandEnabled(BLString("MoveTo")), 0);
    // The list was cleared before the first step, so zero shows that cancelling queues neither a
    // flight nor a let-down.
    EXPECT_EQ(helicopter->GetActionList().GetCount(), 0);
}

} // namespace
