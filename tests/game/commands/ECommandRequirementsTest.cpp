/*
 * Exercises the predicates by which a command accepts or refuses a target, an actor or a whole
 * mission. The fixture builds a fresh ProbeCommand for each test on top of HandleTest; the tests
 * write its fields directly and then ask one predicate, so whatever was written stays in force
 * until it is overwritten. Target rules live in two flag words, which Passes sets together before
 * calling CheckRequirements. Availability and equipment sources read named counters of the current
 * mission, so the tests that raise them call StartMission first.
 */
#include "CommandTestSupport.h"

#include "game/actions/EScriptActions.h"
#include "game/commands/interface/HandleTestFixture.h"
#include "game/missions/EMission.h"
#include "game/objects/EHouse.h"
#include "game/vehicles/EVFTurntableLadder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using commandtest::ProbeCommand;

// A vehicle whose burning query says no whatever its burning byte says.
class ColdVehicle : public EVehicle
{
public:
    bool IsBurning() const override { return false; }
};

class CommandRequirementsTest : public handletest::HandleTest
{
protected:
    void SetUp() override
    {
        HandleTest::SetUp();
        mCommand = new ProbeCommand("Probe");
    }

    // Each kind of generic target once.
    std::vector<EGenericObject*> Targets()
    {
        // Every call creates four new actors, so a test can change their fields freely without
        // touching the set of an earlier call.
        return {AddObject(), Add(new EHouse()), AddVehicle(), AddPerson(kPersonRoleCivilian)};
    }
    // Overwrites both flag words, so no bit carries over from an earlier call; leaving out flags2
    // switches the second word off. It asks CheckRequirements alone, without the generic rules
    // that CheckTarget adds.
    bool Passes(uint32_t flags, EActor* target, int32_t flags2 = 0)
    {
        mCommand->mFlags = flags;
        mCommand->mFlags2 = flags2;
        return mCommand->CheckRequirements(target);
    }
    // The mission is handed to the game before any counter is set. Tests keep the returned pointer
    // to change counters later, and the command sees each change at its next query.
    EMission* StartMission()
    {
        QOR::Game* game = StartGame(0);
        auto* mission = new EMission();
        game->SetMission(mission);
        return mission;
    }

    ProbeCommand* mCommand = nullptr;
};

TEST_F(CommandRequirementsTest, ObjectFlagBitsDemandTheirObjectFlagOnEveryKindOfTarget)
{
    struct Rule
    {
        uint32_t command;
        uint32_t object;
    };
    // Pairs of command bit and the object flag it demands. No single shift turns one into the
    // other: 0x8 goes to 0x10 (one place), 0x10 to 0x40 (two), 0x1000 to 0x8000 (three), 0x10000
    // to 0x100000 (four), and 0x200000 runs backwards to 0x20. That is why each pair is spelled
    // out, and why a new flag needs its own row.
    const Rule rules[] = {
        {0x1, 0x2},          {0x2, 0x4},          {0x4, 0x8},          {0x8, 0x10},         {0x10, 0x40},
        {0x20, 0x80},        {0x40, 0x100},       {0x80, 0x200},       {0x100, 0x400},      {0x200, 0x800},
        {0x400, 0x1000},     {0x1000, 0x8000},    {0x2000, 0x10000},   {0x4000, 0x20000},   {0x8000, 0x40000},
        {0x10000, 0x100000}, {0x20000, 0x200000}, {0x40000, 0x400000}, {0x80000, 0x800000}, {0x200000, 0x20},
    };
    for (EGenericObject* target : Targets())
    {
        for (const Rule& rule : rules)
        {
            // Three states pin down the pair: no flags at all is refused, all the others without
            // the right one is refused, and the right one alone is enough.
            target->mFlags = 0;
            EXPECT_FALSE(Passes(rule.command, target))
                << target->GetType() << " " << std::hex << rule.command;
            // every other bit does not stand in for it
            target->mFlags = ~rule.object & 0x3FFFFFFFu;
            // For the demanded flag 0x20 the target now holds 0x3FFFFFDF. The mask also keeps the
            // two top bits, 0x40000000 and 0x80000000, clear.
            EXPECT_FALSE(Passes(rule.command, target))
                << target->GetType() << " " << std::hex << rule.command;
            target->mFlags = rule.object;
            EXPECT_TRUE(Passes(rule.command, target)) << target->GetType() << " " << std::hex << rule.command;
        }
        // bit 0x100000 is left to the commands that set it
        target->mFlags = 0;
        EXPECT_TRUE(Passes(0x100000, target));
    }
}

TEST_F(CommandRequirementsTest, NullAndNonGenericTargetsPassEveryWord)
{
    // An area is an actor but not a generic object, so it has none of the state these bits ask
    // about.
    EVirtualObject* area = AddArea();
    // One bit from each family of tests: an object flag, burning, idle, hurt person and intact
    // vehicle. The second word 5 is 1 | 4, the water source and pick-up tests together. All of
    // them are skipped rather than failed.
    for (uint32_t flags : {0x20u, 0x400000u, 0x40000000u, 0x4000000u, 0x800u})
    {
        EXPECT_TRUE(Passes(flags, nullptr, 5));
        EXPECT_TRUE(Passes(flags, area, 5));
    }
}

TEST_F(CommandRequirementsTest, CoolableRefusesATargetWithoutTheFlagWhenAllElsePasses)
{
    EPerson* unit = AddPerson(kPersonRoleSquad);
    EObject* target = AddObject();
    // Works out to 0x3FFFFF7F. Held and helicopter-only have to stay clear because CheckTarget
    // refuses such objects by itself, which would hide whether the missing 0x80 was the cause.
    target->mFlags = 0x7FFFFF7Fu & ~0x40000000u; // everything but Coolable, held and helicopter-only
    mCommand->mFlags = 0x20;
    EXPECT_FALSE(mCommand->CheckRequirements(target));
    EXPECT_FALSE(mCommand->CheckTarget(unit, target, 0));
    // Adding the one missing flag turns the refusal into a pass, which proves that no other rule
    // was responsible for it.
    target->mFlags |= 0x80;
    EXPECT_TRUE(mCommand->CheckTarget(unit, target, 0));
}

TEST_F(CommandRequirementsTest, BurningTestsReadTheVehiclesQueryAndOtherTargetsByte)
{
    EObject* object = AddObject();
    auto* house = Add(new EHouse());
    // Here the stored byte and the query can disagree, which is the only way to see which of the
    // two the command reads.
    auto* cold = Add(new ColdVehicle());
    EVehicle* defect = AddVehicle();
    // A defect makes the vehicle's query answer yes although its byte is clear, the opposite
    // mismatch to the cold vehicle.
    defect->mDefect = 1;
    EPerson* person = AddPerson(kPersonRoleCivilian);
    struct Case
    {
        const char* what;
        EActor* target;
        bool byte;
        bool burns;
    };
    const Case cases[] = {
        {"object, byte set", object, true, true},
        {"object, byte clear", object, false, false},
        {"house, byte set", house, true, true},
        // the byte alone does not make a vehicle burn
        {"vehicle, byte set, query false", cold, true, false},
        {"defect vehicle, byte clear", defect, false, true},
        {"person, byte set", person, true, true},
    };
    for (const Case& c : cases)
    {
        // The qualified name calls the base version directly, past any override, so that just the
        // byte changes.
        c.target->EActor::SetBurning(c.byte);
        // The two bits are exact opposites: 0x400000 wants a burning target and 0x800000 one that
        // is not, so one of them must pass and the other fail in each row.
        EXPECT_EQ(Passes(0x400000, c.target), c.burns) << c.what;
        EXPECT_EQ(Passes(0x800000, c.target), !c.burns) << c.what;
    }
}

TEST_F(CommandRequirementsTest, LinkTestsReadTheThirdLinkIdentifier)
{
    for (EGenericObject* target : Targets())
    {
        // Both -1 and 0 count as unlinked, so a check against -1 alone would wrongly take 0 for a
        // link. Bit 0x1000000 demands a link, 0x2000000 demands that there is none.
        for (const auto& [id, linked] : {std::pair{-1, false}, {0, false}, {5, true}})
        {
            target->mLinkedPersonId = id;
            EXPECT_EQ(Passes(0x1000000, target), linked) << id;
            EXPECT_EQ(Passes(0x2000000, target), !linked) << id;
        }
    }
}

TEST_F(CommandRequirementsTest, IdleMeansAnEmptyActionListOrOnAClientTheReplicatedAnswer)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    EXPECT_TRUE(Passes(0x40000000, person));
    // A single waiting action is enough to make the person busy, even though it does nothing
    // visible.
    person->GetActionList().Insert(0, new EActionWait());
    EXPECT_FALSE(Passes(0x40000000, person));

    // a client runs no action lists
    QOR::Game* game = StartGame(4);
    // The rest is meaningful only on a client; elsewhere the action list would answer instead of
    // the replicated value.
    ASSERT_TRUE(game->IsClient());
    // The test never empties the action list, so a pass here shows that a client goes by
    // mCanTakeOrders and not by the list.
    person->mCanTakeOrders = true;
    EXPECT_TRUE(Passes(0x40000000, person));
    person->mCanTakeOrders = false;
    EXPECT_FALSE(Passes(0x40000000, person));
}

TEST_F(CommandRequirementsTest, WaterSourceAndPickUpWords)
{
    EObject* plain = AddObject();
    EObject* hydrant = AddObject();
    hydrant->mIsHydrant = true;
    EVehicle* distributor = AddVehicle();
    distributor->SetFunctionType(200);
    EVehicle* car = AddVehicle();
    // Bit 1 of the second word accepts a hydrant or a vehicle of function type 200; an ordinary
    // object or vehicle is refused.
    EXPECT_FALSE(Passes(0, plain, 1));
    EXPECT_TRUE(Passes(0, hydrant, 1));
    EXPECT_TRUE(Passes(0, distributor, 1));
    EXPECT_FALSE(Passes(0, car, 1));

    EObject* jumppad = AddObject();
    jumppad->mIsJumpPad = true;
    EObject* roadblock = AddObject();
    roadblock->mIsRoadBlock = true;
    EObject* tape = AddObject();
    tape->mIsBarrierTape = true;
    EObject* flotsam = AddObject();
    flotsam->mFlags = 0x1000;
    EObject* carryable = AddObject();
    carryable->mFlags = 0x8000;
    // An animal must be both dead and flagged 0x20 to be picked up. The next two animals each lack
    // one of these conditions, so that neither alone can pass unnoticed.
    EPerson* deadPullableAnimal = AddPerson(kPersonRoleAnimal);
    deadPullableAnimal->mLifeState = kPersonDead;
    deadPullableAnimal->mFlags = 0x20;
    EPerson* deadAnimal = AddPerson(kPersonRoleAnimal);
    deadAnimal->mLifeState = kPersonDead;
    EPerson* liveAnimal = AddPerson(kPersonRoleAnimal);
    liveAnimal->mFlags = 0x20;
    EPerson* drowning = AddPerson(kPersonRoleDrowning);
    EPerson* civilian = AddPerson(kPersonRoleCivilian);
    auto* house = Add(new EHouse());
    struct Case
    {
        const char* what;
        EActor* target;
        bool expected;
    };
    const Case cases[] = {
        {"plain object", plain, false},
        {"jump pad", jumppad, true},
        {"road block", roadblock, true},
        {"barrier tape", tape, true},
        {"flotsam", flotsam, true},
        {"carryable by bulldozer", carryable, true},
        {"dead pullable animal", deadPullableAnimal, true},
        {"dead animal, not pullable", deadAnimal, false},
        {"live pullable animal", liveAnimal, false},
        {"drowning person", drowning, true},
        {"civilian", civilian, false},
        {"vehicle", car, true},
        {"house", house, true},
    };
    // Bit 4 of the second word is the pick-up test. Objects and persons must qualify by a
    // property, while vehicles and houses pass as they are.
    for (const Case& c : cases)
        EXPECT_EQ(Passes(0, c.target, 4), c.expected) << c.what;
}

TEST_F(CommandRequirementsTest, PersonTestsByLifeStateAndCarrier)
{
    EPerson* person = AddPerson(kPersonRoleCivilian);
    struct Case
    {
        int32_t lifeState;
        bool hurtPasses;
    };
    // Only a healthy person counts as unhurt; dying and dead fall on the same side as injured. Bit
    // 0x8000000 is the exact reverse of 0x4000000.
    for (const Case& c : {Case{kPersonHealthy, false}, Case{kPersonInjured, true}, Case{kPersonDying, true},
                          Case{kPersonDead, true}})
    {
        person->mLifeState = c.lifeState;
        EXPECT_EQ(Passes(0x4000000, person), c.hurtPasses) << c.lifeState;
        EXPECT_EQ(Passes(0x8000000, person), !c.hurtPasses) << c.lifeState;
    }
    // A carrier id of -1 means nobody carries the person. Bit 0x10000000 demands a carrier,
    // 0x20000000 demands none.
    person->mCarrierId = -1;
    EXPECT_FALSE(Passes(0x10000000, person));
    EXPECT_TRUE(Passes(0x20000000, person));
    person->mCarrierId = AddPerson(kPersonRoleSquad)->GetId();
    EXPECT_TRUE(Passes(0x10000000, person));
    EXPECT_FALSE(Passes(0x20000000, person));

    // person bits say nothing about other kinds
    EObject* object = AddObject();
    // These four bits hold two contradictory pairs that no person could satisfy at once, so a pass
    // proves they are not evaluated for an object.
    EXPECT_TRUE(Passes(0x4000000 | 0x8000000 | 0x10000000 | 0x20000000, object));
}

TEST_F(CommandRequirementsTest, VehicleMustBeNeitherDestroyedNorDefect)
{
    EVehicle* intact = AddVehicle();
    EVehicle* wreck = AddVehicle();
    // Destroyed and defect are set on separate vehicles, so each is shown to be enough for a
    // refusal.
    wreck->mDestroyed = 1;
    EVehicle* broken = AddVehicle();
    broken->mDefect = 1;
    EXPECT_TRUE(Passes(0x800, intact));
    EXPECT_FALSE(Passes(0x800, wreck));
    EXPECT_FALSE(Passes(0x800, broken));
    // only for vehicles
    EXPECT_TRUE(Passes(0x800, AddPerson(kPersonRoleCivilian)));
}

TEST_F(CommandRequirementsTest, AvailabilityReadsTheCountersOfTheMask)
{
    // Read as a mask, -1 would have every bit set and still find no counter above 0 here. It
    // passes because it is a special value for no restriction, tested ahead of the counters.
    mCommand->mAvailability = -1;
    EXPECT_TRUE(mCommand->IsAvailableInMission());
    // without a mission every counter reads 0
    mCommand->mAvailability = 0x1;
    EXPECT_FALSE(mCommand->IsAvailableInMission());

    EMission* mission = StartMission();
    mission->SetCounter("Cutable_Objects", 1);
    EXPECT_TRUE(mCommand->IsAvailableInMission());
    // With several bits set, one non-zero counter is enough: raising Drowning alone makes this
    // mask pass.
    mCommand->mAvailability = 0x2 | 0x20000;
    EXPECT_FALSE(mCommand->IsAvailableInMission());
    mission->SetCounter("Drowning", 2);
    EXPECT_TRUE(mCommand->IsAvailableInMission());
    // The counters raised so far do not serve this bit, so they must not leak into its answer.
    mCommand->mAvailability = 0x200;
    EXPECT_FALSE(mCommand->IsAvailableInMission());

    // persons that are not injured
    mCommand->mAvailability = 0x40;
    mission->SetCounter("Persons", 3);
    mission->SetCounter("Injured Persons", 3);
    EXPECT_FALSE(mCommand->IsAvailableInMission());
    mission->SetCounter("Injured Persons", 2);
    EXPECT_TRUE(mCommand->IsAvailableInMission());
    mCommand->mAvailability = 0x4000;
    EXPECT_TRUE(mCommand->IsAvailableInMission());
}

TEST_F(CommandRequirementsTest, RequiredEquipmentAndTheHoseRules)
{
    EVehicle* vehicle = AddVehicle();
    EPerson* person = AddPerson(kPersonRoleSquad);
    // not a person
    mCommand->mRequiredEquipment = 0x4;
    // The equipment rule binds persons only; any other actor, or none, is let through whatever is
    // required.
    EXPECT_TRUE(mCommand->ActorHasRequiredEquipment(vehicle));
    EXPECT_TRUE(mCommand->ActorHasRequiredEquipment(nullptr));

    struct Case
    {
        const char* what;
        int32_t equipment;
        bool holdsLine;
        int32_t required;
        int32_t hose;
        bool expected;
    };
    // A required value of 0 means empty hands and -1 means anything; otherwise one shared bit is
    // enough. With 0x101, equipment 1 shares bit 1 and passes, while 2 & 0x101 is 0 and fails.
    // Equipment 256 is the hose: rule 1 then wants a line in hand, rule 2 wants none, and this is
    // settled before the -1 shortcut.
    const Case cases[] = {
        {"any", 4, false, -1, 0, true},
        {"empty hands, empty", 0, false, 0, 0, true},
        {"empty hands, holding", 4, false, 0, 0, false},
        {"common bit", 1, false, 0x101, 0, true},
        {"no common bit", 2, false, 0x101, 0, false},
        {"hose must be connected, is", 256, true, 0x101, 1, true},
        {"hose must be connected, is not", 256, false, 0x101, 1, false},
        {"hose must not be connected, is", 256, true, 0x100, 2, false},
        {"hose must not be connected, is not", 256, false, 0x100, 2, true},
        {"hose rule before any", 256, false, -1, 1, false},
        {"hose rule only for a hose", 1, false, 0x101, 1, true},
    };
    for (const Case& c : cases)
    {
        person->mEquipment = c.equipment;
        // An id of -1 means no line is held; 77 merely stands for some line.
        person->SetFirehoseId(c.holdsLine ? 77 : -1);
        mCommand->mRequiredEquipment = c.required;
        mCommand->mHoseRequirement = c.hose;
        EXPECT_EQ(mCommand->ActorHasRequiredEquipment(person), c.expected) << c.what;
    }
}

TEST_F(CommandRequirementsTest, InTheLadderBasketTheServedObjectDecides)
{
    EVehicle* ladderVehicle = AddVehicle();
    ladderVehicle->SetFunctionType(6);
    // Function type 6 is what gives the vehicle its turntable ladder. The cast is asserted because
    // the test goes on to use the pointer.
    auto* ladder = dynamic_cast<EVFTurntableLadder*>(ladderVehicle->GetEquipment());
    ASSERT_NE(ladder, nullptr);
    EPerson* person = AddPerson(kPersonRoleSquad);
    person->SetVehicle(ladderVehicle);
    // 4 & 0x101 is 0, so the person's own equipment can never satisfy the command and each pass
    // below must come from the ladder.
    person->mEquipment = 4; // not even a hose
    mCommand->mRequiredEquipment = 0x101;
    mCommand->mHoseRequirement = 1;

    // A ladder with no target yet passes. Once it serves an object, that object has to be burning.
    EXPECT_TRUE(mCommand->ActorHasRequiredEquipment(person));
    EObject* served = AddObject();
    ladder->SetTarget(served);
    EXPECT_FALSE(mCommand->ActorHasRequiredEquipment(person));
    served->EActor::SetBurning(true);
    EXPECT_TRUE(mCommand->ActorHasRequiredEquipment(person));

    // without the hose rule the person's own equipment counts
    mCommand->mHoseRequirement = 0;
    EXPECT_FALSE(mCommand->ActorHasRequiredEquipment(person));
    // in another vehicle too
    mCommand->mHoseRequirement = 1;
    // The hose rule is back on, but this vehicle was not given the ladder's function type, so the
    // exemption ends and equipment 4 is refused again.
    person->SetVehicle(AddVehicle());
    EXPECT_FALSE(mCommand->ActorHasRequiredEquipment(person));
}

TEST_F(CommandRequirementsTest, EquipmentSourceNeedsFreeHandsAndAnObjectLeft)
{
    EMission* mission = StartMission();
    EPerson* person = AddPerson(kPersonRoleSquad);
    EVehicle* vehicle = AddVehicle();
    mCommand->mEquipmentSource = 0;
    EXPECT_TRUE(mCommand->EquipmentSourceAvailable(person));
    mCommand->mEquipmentSource = 0x40000; // chainsaw
    // Only persons are checked, so a vehicle passes although the chainsaw counter is still 0.
    EXPECT_TRUE(mCommand->EquipmentSourceAvailable(vehicle));

    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
    mission->SetCounter("Objects with chainsaw", 2);
    EXPECT_TRUE(mCommand->EquipmentSourceAvailable(person));
    // the same equipment in hand, whatever the counter says
    person->mEquipment = 4;
    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
    person->mEquipment = 2;
    EXPECT_TRUE(mCommand->EquipmentSourceAvailable(person));

    // busy hands
    person->mCarriedPersonId = 9;
    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
    person->mCarriedPersonId = -1;
    person->SetFirehoseId(3);
    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
    person->SetFirehoseId(-1);
    person->mPulledObjectId = 9;
    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
    person->mPulledObjectId = -1;
    person->mLinkedPersonId = 9;
    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
    person->mLinkedPersonId = -1;
    EXPECT_TRUE(mCommand->EquipmentSourceAvailable(person));

    // each source reads its own counter
    person->mEquipment = 0;
    struct Source
    {
        uint32_t bit;
        const char* counter;
    };
    for (const Source& s :
         {Source{0x10000, "Objects with fireextinguisher"}, Source{0x20000, "Objects with shears"},
          Source{0x80000, "Objects with hose"}, Source{0x100000, "Objects with jumppad"},
          Source{0x200000, "Objects with roadblock"}, Source{0x400000, "Objects with flashgrenade"},
          Source{0x800000, "Objects with fireaxe"}})
    {
        mCommand->mEquipmentSource = s.bit;
        // Counters set in earlier rounds are still above 0, so a refusal here shows that this
        // source does not read any of them.
        EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person)) << s.counter;
        mission->SetCounter(s.counter, 1);
        EXPECT_TRUE(mCommand->EquipmentSourceAvailable(person)) << s.counter;
    }
    // a source that is none of the eight
    mCommand->mEquipmentSource = 0x1;
    EXPECT_FALSE(mCommand->EquipmentSourceAvailable(person));
}

} // namespace
