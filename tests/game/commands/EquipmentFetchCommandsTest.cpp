// The equipment fetch commands issued through the game controller on small
// scenes: taking equipment from a source object or vehicle, the way back
// along a coupled hose, the mission counters, and the small items taken
// where the unit stands.

#include "MovementCommandsFixture.h"

#include "game/actions/EActionGetEquipment.h"
#include "game/commands/EquipmentFetchCommands.h"

#include <string>
#include <vector>

namespace
{

using fieldcommandtest::FieldCommandTest;
using Names = std::vector<std::string>;

class EquipmentFetchCommandsTest : public FieldCommandTest
{
protected:
    // A fire engine whose object flags mark it as a source of the flag's
    // equipment.
    EVehicle* AddSource(const kit::Vector& at, uint32_t sourceFlag)
    {
        EVehicle* engine = AddEquippedVehicle(at, 5);
        engine->mFlags |= sourceFlag;
        return engine;
    }
    // The equipment the get-equipment actions take, in order, with their
    // sources (-1 none).
    static std::vector<std::pair<int32_t, int32_t>> Takes(EGenericObject& unit)
    {
        std::vector<std::pair<int32_t, int32_t>> takes;
        EActionList& list = unit.GetActionList();
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (const auto* get = dynamic_cast<const EActionGetEquipment*>(list.GetAt(i)))
                takes.emplace_back(get->GetEquipment(), get->GetSourceId());
        return takes;
    }
};

TEST_F(EquipmentFetchCommandsTest, AFirefighterWithACoupledHoseReturnsItBeforeFetchingTheChainsaw)
{
    mMission->SetCounter("nb Objects with chainsaw", 1);
    auto* chainsaw = new ECommandGetChainsaw();
    EVehicle* engine = AddSource(kit::Vector(2000.0f, 0.0f, 0.0f), 0x40000);
    EObject* hydrant = AddHydrant(kit::Vector(-500.0f, 0.0f, 0.0f));
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    GiveHose(person, hydrant);
    ASSERT_TRUE(chainsaw->CheckActor(person));
    ASSERT_TRUE(Order(chainsaw, person, engine, 2));

    const Names actions = Actions(*person);
    ASSERT_GE(actions.size(), 6u);
    // back along the hose, take it off, gloves on ...
    EXPECT_EQ(Names(actions.begin(), actions.begin() + 3),
              (Names{"EActionMoveWithHose", "EActionUseEquipment", "EActionGetEquipment"}));
    // ... walk to the engine, turn, take the chainsaw
    EXPECT_EQ(Names(actions.end() - 2, actions.end()), (Names{"EActionTurnTo", "EActionGetEquipment"}));
    const auto takes = Takes(*person);
    ASSERT_EQ(takes.size(), 2u);
    EXPECT_EQ(takes[0], std::make_pair(0x200000, -1));
    EXPECT_EQ(takes[1], std::make_pair(4, engine->GetId()));

    // without a hose: straight there
    squadtest::SquadPerson* other = AddFirefighter(kit::Vector(0.0f, 500.0f, 0.0f), 0);
    ASSERT_TRUE(Order(chainsaw, other, engine));
    EXPECT_EQ(Takes(*other), (std::vector<std::pair<int32_t, int32_t>>{{4, engine->GetId()}}));
    EXPECT_EQ(Actions(*other).front() == "EActionMoveWithHose", false);
}

TEST_F(EquipmentFetchCommandsTest, TheSourceCommandsNeedTheirMissionCounterAndFreeHands)
{
    struct Case
    {
        ECommand* command;
        const char* counter;
        int32_t equipment;
    };
    const Case cases[] = {
        {new ECommandGetChainsaw(), "nb Objects with chainsaw", 4},
        {new ECommandGetExtinguisher(), "nb Objects with fireextinguisher", 1},
        {new ECommandGetShears(), "nb Objects with shears", 2},
        {new ECommandGetJumppad(), "nb Objects with jumppad", 8},
        {new ECommandGetFirehose(), "nb Objects with hose", 256},
        {new ECommandGetRoadBlock(), "nb Objects with roadblock", 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counter);
        squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 0);
        mMission->SetCounter(c.counter, 0);
        EXPECT_FALSE(c.command->CheckActor(person));
        // the other group of counters does not count
        mMission->SetCounter(c.counter + 3, 5);
        EXPECT_FALSE(c.command->CheckActor(person));
        mMission->SetCounter(c.counter, 1);
        EXPECT_TRUE(c.command->CheckActor(person));
        // already holding it, or carrying somebody
        person->mEquipment = c.equipment;
        EXPECT_FALSE(c.command->CheckActor(person));
        person->mEquipment = 0;
        person->mCarriedPersonId = AddCivilian(kit::Vector(0.0f, 0.0f, 0.0f))->GetId();
        EXPECT_FALSE(c.command->CheckActor(person));
        mScene->Clear();
    }
}

TEST_F(EquipmentFetchCommandsTest, ADestroyedVehicleIsNoSourceOfHosesOrRoadBlocks)
{
    auto* roadBlock = new ECommandGetRoadBlock();
    auto* hose = new ECommandGetFirehose();
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 0);
    EVehicle* engine = AddSource(kit::Vector(1000.0f, 0.0f, 0.0f), 0x200000 | 0x80000);
    EXPECT_TRUE(roadBlock->CheckTarget(person, engine, 0));
    EXPECT_TRUE(hose->CheckTarget(person, engine, 0));
    engine->mDestroyed = 1;
    EXPECT_FALSE(roadBlock->CheckTarget(person, engine, 0));
    EXPECT_FALSE(hose->CheckTarget(person, engine, 0));

    // a source without the flag is none
    EVehicle* plain = AddSource(kit::Vector(2000.0f, 0.0f, 0.0f), 0);
    EXPECT_FALSE(roadBlock->CheckTarget(person, plain, 0));
}

// The object under the cursor keeps a fetch from the source only when the
// player points at something else: aiming at the source picks the source,
// and a button giving the order over the command box picks a selected unit.
TEST_F(EquipmentFetchCommandsTest, AnotherPickedObjectStopsTheSourceCommandsButTheRoadBlock)
{
    auto* roadBlock = new ECommandGetRoadBlock();
    auto* hose = new ECommandGetFirehose();
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 0);
    squadtest::SquadPerson* mate = AddFirefighter(kit::Vector(0.0f, 300.0f, 0.0f), 0);
    squadtest::SquadPerson* stranger = AddCivilian(kit::Vector(300.0f, 0.0f, 0.0f));
    EVehicle* engine = AddSource(kit::Vector(1000.0f, 0.0f, 0.0f), 0x200000 | 0x80000);
    Select(person);
    mate->mCommandable = true;
    ASSERT_TRUE(mScene->AddToSelection(mate, false));
    struct Case
    {
        const char* what;
        EGenericObject* picked;
        bool hoseAccepted;
    };
    const Case cases[] = {
        {"nothing picked", nullptr, true},
        {"the source aimed at", engine, true},
        {"the unit itself over the command box", person, true},
        {"another selected unit over the command box", mate, true},
        {"a stranger under the cursor", stranger, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mPicked = c.picked;
        EXPECT_TRUE(roadBlock->CheckTarget(person, engine, 0));
        EXPECT_EQ(hose->CheckTarget(person, engine, 0), c.hoseAccepted);
    }
    mPicked = nullptr;
    // a laid hose keeps both away
    GiveHose(person, AddHydrant(kit::Vector(-500.0f, 0.0f, 0.0f)));
    person->mEquipment = 0;
    EXPECT_FALSE(roadBlock->CheckTarget(person, engine, 0));
    EXPECT_FALSE(hose->CheckTarget(person, engine, 0));
}

TEST_F(EquipmentFetchCommandsTest, TheSmallItemsAreTakenWhereTheUnitStandsWhateverTheTarget)
{
    auto* tape = new ECommandGetBarrierTape();
    auto* grenade = new ECommandGetFlashgrenade();
    squadtest::SquadPerson* person = AddSquad(kit::Vector(0.0f, 0.0f, 0.0f));
    squadtest::SquadPerson* stranger = AddCivilian(kit::Vector(300.0f, 0.0f, 0.0f));

    // the tape does not look at the target, not even at another person
    ASSERT_TRUE(Order(tape, person, stranger));
    EXPECT_EQ(Takes(*person), (std::vector<std::pair<int32_t, int32_t>>{{0x1000000, -1}}));
    // the grenade needs the unit itself, or no target at all
    EXPECT_FALSE(grenade->CheckTarget(person, stranger, 0));
    GameObject(person).ClearActions();
    ASSERT_TRUE(Order(grenade, person, nullptr));
    EXPECT_EQ(Takes(*person), (std::vector<std::pair<int32_t, int32_t>>{{32, -1}}));

    // in a vehicle nothing is taken
    EVehicle* car = AddVehicle(kit::Vector(0.0f, 1000.0f, 0.0f));
    person->mVehicleId = car->GetId();
    EXPECT_FALSE(tape->CheckTarget(person, stranger, 0));
    EXPECT_FALSE(grenade->CheckTarget(person, nullptr, 0));
}

TEST_F(EquipmentFetchCommandsTest, TheSmallItemsRefuseALaidHoseButThePaddleDoesNot)
{
    struct Case
    {
        ECommand* command;
        bool withHose;
    };
    const Case cases[] = {
        {new ECommandGetBarrierTape(), false},
        {new ECommandGetHandcuffs(), false},
        {new ECommandGetMegaphone(), false},
        {new ECommandGetRedirectSign(), true},
    };
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    GiveHose(person, AddHydrant(kit::Vector(-500.0f, 0.0f, 0.0f)));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command->GetName().GetText());
        EXPECT_EQ(c.command->CheckActor(person), c.withHose);
    }
}

TEST_F(EquipmentFetchCommandsTest, GlovesAreTakenOnlyForTheUnitItselfAndAfterTheHoseComesOff)
{
    auto* gloves = new ECommandGetGloves();
    squadtest::SquadPerson* person = AddFirefighter(kit::Vector(0.0f, 0.0f, 0.0f), 256);
    squadtest::SquadPerson* other = AddFirefighter(kit::Vector(300.0f, 0.0f, 0.0f), 0);
    EObject* hydrant = AddHydrant(kit::Vector(-500.0f, 0.0f, 0.0f));
    GiveHose(person, hydrant);
    EXPECT_FALSE(gloves->CheckTarget(person, other, 0));
    mPicked = other;
    EXPECT_FALSE(gloves->CheckTarget(person, person, 0));
    mPicked = nullptr;
    ASSERT_TRUE(Order(gloves, person, person));
    EXPECT_EQ(Actions(*person), (Names{"EActionMoveWithHose", "EActionUseEquipment", "EActionGetEquipment"}));
    EXPECT_EQ(Takes(*person), (std::vector<std::pair<int32_t, int32_t>>{{0x200000, -1}}));
}

} // namespace
