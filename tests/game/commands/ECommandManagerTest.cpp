/*
 * Tests how the command manager registers commands, replaces one by another of the same name, and
 * deletes them, and then checks the full command set against a table of expected settings.
 * Constructing a command registers it, so the tests create commands with a bare new and leave
 * their deletion to the manager. A later command of the same name pushes the earlier one onto a
 * replaced list, and deleting the later one brings the earlier back. The references to the
 * movement commands follow a rule of their own: they stay with the first command of each name
 * until it is deleted.
 */
#include "CommandTestSupport.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/ECommandSet.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using commandtest::IconDevice;

// Builds a fresh file system, icon device and manager for each test and takes them down in the
// opposite order, so no command or name survives into the next test.
class CommandManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mConsole.emplace();
        BLFileSystem::Create();
        mDevice = std::make_unique<IconDevice>();
        ECommandManager::Create();
        mManager = ECommandManager::GetInstance();
    }
    void TearDown() override
    {
        // The manager goes first because this deletes the remaining commands, while the device and
        // the file system they were created with are still there.
        ECommandManager::Destroy();
        mDevice.reset();
        BLFileSystem::Destroy();
        mConsole.reset();
    }

    // An optional lets the capture begin as the first step of SetUp and end as the last step of
    // TearDown, around everything the other members do.
    std::optional<vxtest::ConsoleCapture> mConsole;
    std::unique_ptr<IconDevice> mDevice;
    ECommandManager* mManager = nullptr;
};

// Notes, when it goes, what the manager's containers held.
struct DestructionNote
{
    int32_t mDestroyed = 0;
    std::vector<int32_t> mMapCounts;
    std::vector<size_t> mReplacedCounts;
    std::vector<bool> mFlagged;
};

class NotingCommand : public ECommand
{
public:
    NotingCommand(const char* name, const ECommandManager* manager, DestructionNote* note)
        : ECommand(name), mManager(manager), mNote(note)
    {
    }
    // A derived destructor runs before that of ECommand, so the counts are taken before the base
    // class has had its turn. If earlier deletions had taken their entries out, later ones would
    // report smaller numbers.
    ~NotingCommand() override
    {
        ++mNote->mDestroyed;
        mNote->mMapCounts.push_back(mManager->GetCommands().GetCount());
        mNote->mReplacedCounts.push_back(mManager->GetReplaced().size());
        mNote->mFlagged.push_back(ECommandManager::IsBeingDestroyed());
    }

private:
    // Neither pointer is owned. Both the manager and the note must still be valid when the command
    // is destroyed, because the destructor uses them.
    const ECommandManager* mManager;
    DestructionNote* mNote;
};

TEST_F(CommandManagerTest, FindComparesNamesWithoutRegardToCase)
{
    // No Register call is needed, as the constructor enters the command itself. The manager then
    // owns it, so the test does not delete it.
    ECommand* move = new ECommand("MoveTo");
    EXPECT_EQ(mManager->Find(BLString("moveto")), move);
    EXPECT_EQ(mManager->Find(BLString("MOVETO")), move);
    // The whole name has to match: a registered name that is merely the beginning of the one asked
    // for is not found, and neither is anything for an empty name.
    EXPECT_EQ(mManager->Find(BLString("MoveTo2")), nullptr);
    EXPECT_EQ(mManager->Find(BLString("")), nullptr);
}

TEST_F(CommandManagerTest, RegisteringTheSameCommandTwiceKeepsOneEntryAndReplacesNothing)
{
    ECommand* command = new ECommand("Heal");
    // The constructor has already registered the command, so these are the second and third times.
    // The manager must see that it is the same object, or it would put the command on the replaced
    // list behind itself.
    mManager->Register(command);
    mManager->Register(command);
    EXPECT_EQ(mManager->GetCommands().GetCount(), 1);
    EXPECT_TRUE(mManager->GetReplaced().empty());
    EXPECT_EQ(mManager->Find(BLString("heal")), command);
    EXPECT_TRUE(command->IsRegistered());
}

TEST_F(CommandManagerTest, ASecondMoveToTakesTheNameButTheReferenceKeepsTheFirstUntilItIsRestored)
{
    ECommand* first = new ECommand("MoveTo");
    EXPECT_EQ(mManager->GetMoveTo(), first);
    // The name differs in case only, so it counts as the same name. It takes over the lookup,
    // while GetMoveTo stays with the first command.
    ECommand* second = new ECommand("MOVETO");
    EXPECT_EQ(mManager->Find(BLString("MoveTo")), second);
    EXPECT_EQ(mManager->GetMoveTo(), first);
    ASSERT_EQ(mManager->GetReplaced().size(), 1u);
    EXPECT_EQ(mManager->GetReplaced().front(), first);

    // Deleting the current holder of the name moves the first command from the replaced list back
    // into the map, so the count is still one and the name is not lost.
    delete second;
    EXPECT_EQ(mManager->Find(BLString("MoveTo")), first);
    EXPECT_TRUE(mManager->GetReplaced().empty());
    EXPECT_EQ(mManager->GetMoveTo(), first);
    EXPECT_EQ(mManager->GetCommands().GetCount(), 1);
}

// The replaced list works like a stack for each name. After a, b and c the list holds a and b;
// deleting c brings back b, the latest, and leaves a waiting.
TEST_F(CommandManagerTest, UnregisteringRestoresTheMostRecentlyReplacedCommandOfTheName)
{
    ECommand* a = new ECommand("Use");
    ECommand* b = new ECommand("use");
    ECommand* c = new ECommand("USE");
    ECommand* other = new ECommand("Repair");
    ASSERT_EQ(mManager->GetReplaced().size(), 2u);

    delete c;
    EXPECT_EQ(mManager->Find(BLString("Use")), b);
    ASSERT_EQ(mManager->GetReplaced().size(), 1u);
    EXPECT_EQ(mManager->GetReplaced().front(), a);
    // Restoring one name must not disturb another, so "Repair" still finds its command.
    EXPECT_EQ(mManager->Find(BLString("Repair")), other);

    // a replaced command only leaves the list
    delete a;
    EXPECT_TRUE(mManager->GetReplaced().empty());
    // With a gone from the middle of the history, b keeps the name, since it was the current
    // holder and nothing had to be restored.
    EXPECT_EQ(mManager->Find(BLString("Use")), b);
}

TEST_F(CommandManagerTest, MovementReferencesTakeTheFirstOfEachNameAndClearWhenItGoes)
{
    struct Case
    {
        const char* name;
        // A pointer to the getter lets one loop check all four references. The call needs the form
        // (mManager->*c.get)(), as ->* binds less tightly than the call brackets.
        ECommand* (ECommandManager::*get)() const;
    };
    const Case cases[] = {{"MoveTo", &ECommandManager::GetMoveTo},
                          {"FlyTo", &ECommandManager::GetFlyTo},
                          {"flytolanding", &ECommandManager::GetFlyToLanding},
                          {"DroneFlyTo", &ECommandManager::GetDroneFlyTo}};
    for (const Case& c : cases)
    {
        EXPECT_EQ((mManager->*c.get)(), nullptr) << c.name;
        ECommand* command = new ECommand(c.name);
        EXPECT_EQ((mManager->*c.get)(), command) << c.name;
        delete command;
        EXPECT_EQ((mManager->*c.get)(), nullptr) << c.name;
    }
    // a replaced first command takes its reference along
    ECommand* first = new ECommand("FlyTo");
    // Not kept in a variable, because the manager owns it. It takes the name "FlyTo" while the
    // reference stays with the first command.
    new ECommand("FlyTo");
    delete first;
    // The reference becomes null and is not handed on to the second command, although that one
    // still holds the name. A null reference therefore does not prove that no such command is
    // registered.
    EXPECT_EQ(mManager->GetFlyTo(), nullptr);
    EXPECT_NE(mManager->Find(BLString("FlyTo")), nullptr);
}

// Two names are in the map and one replaced command is in the list, which makes three objects to
// delete. Each must be deleted exactly once, wherever it is kept.
TEST_F(CommandManagerTest, DestructionDeletesEveryCommandOnceAndLeavesTheContainersAloneMeanwhile)
{
    DestructionNote note;
    new NotingCommand("Stop", mManager, &note);
    new NotingCommand("Stop", mManager, &note); // the first goes to the replaced list
    new NotingCommand("Halt", mManager, &note);
    ASSERT_EQ(mManager->GetCommands().GetCount(), 2);
    ASSERT_EQ(mManager->GetReplaced().size(), 1u);

    // After this call mManager points to a deleted object, so the checks below use the note and
    // static calls alone.
    ECommandManager::Destroy();
    EXPECT_EQ(note.mDestroyed, 3);
    // All three destructors see two map entries and one replaced command, so nothing is taken out
    // while the deletion is running. Unregistering in the usual way would change the containers
    // during the walk and could bring a replaced command back.
    EXPECT_EQ(note.mMapCounts, (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(note.mReplacedCounts, (std::vector<size_t>{1, 1, 1}));
    // The flag is up during every deletion and down again afterwards, which lets code that runs in
    // a destructor tell the shutdown from the deletion of a single command.
    EXPECT_EQ(note.mFlagged, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(ECommandManager::IsBeingDestroyed());
    // TearDown destroys a manager in any case, so a new one is created for it to find.
    ECommandManager::Create();
}

TEST_F(CommandManagerTest, CreateAllFindsEveryNameWithIdsInTableOrder)
{
    mManager->CreateAll();
    EXPECT_TRUE(mManager->HasCommands());
    EXPECT_EQ(mManager->GetCommands().GetCount(), kCommandSetSize);
    EXPECT_TRUE(mManager->GetReplaced().empty());
    // Ids are compared with that of the first command and not with fixed numbers, so the test does
    // not depend on where the numbering starts. The row with index 5 must have firstId + 5.
    int32_t firstId = 0;
    for (int32_t i = 0; i < kCommandSetSize; ++i)
    {
        const ECommandSettings* row = GetCommandSettings(i);
        // Ends the test at a missing row, since the next line would read through a null pointer.
        ASSERT_NE(row, nullptr);
        const ECommand* command = mManager->Find(BLString(row->mName));
        ASSERT_NE(command, nullptr) << row->mName;
        EXPECT_STREQ(command->GetName().GetText(), row->mName);
        EXPECT_FALSE(command->IsGeneric()) << row->mName;
        if (i == 0)
            firstId = command->GetId();
        EXPECT_EQ(command->GetId(), firstId + i) << row->mName;
    }
    // The valid indices run from 0 to kCommandSetSize - 1. One step outside at either end gives
    // null and not a neighbouring row.
    EXPECT_EQ(GetCommandSettings(kCommandSetSize), nullptr);
    EXPECT_EQ(GetCommandSettings(-1), nullptr);
    // Pins the border between the two batches: "WaterOn" is the last row of the first and "Save"
    // opens the second. Inserting a row without adjusting the batch size shows up here.
    EXPECT_STREQ(GetCommandSettings(kCommandSetFirstBatch - 1)->mName, "WaterOn");
    EXPECT_STREQ(GetCommandSettings(kCommandSetFirstBatch)->mName, "Save");

    EXPECT_EQ(mManager->GetMoveTo(), mManager->Find(BLString("MoveTo")));
    EXPECT_EQ(mManager->GetFlyTo(), mManager->Find(BLString("FlyTo")));
    EXPECT_EQ(mManager->GetFlyToLanding(), mManager->Find(BLString("FlyToLanding")));
    EXPECT_EQ(mManager->GetDroneFlyTo(), mManager->Find(BLString("DroneFlyTo")));
    // The comparisons above would also hold if both sides were null, so this makes sure that there
    // is a real command behind them.
    EXPECT_NE(mManager->GetMoveTo(), nullptr);
}

// The command set as the table gives it; option letters: I immediate, Q
// quick issue, L alternative, D group default, N no marking, S stays armed,
// R reserved 2 off, P needs picked target. Icons and cursor give the base
// names the command loads its files under.
struct ExpectedRow
{
    const char* name;
    // A bit mask, compared with GetTargetKinds. For example 0xa is 8 and 2 together, and
    // 0xFFFFFFFF has every bit set.
    uint32_t kinds;
    int32_t group;
    uint32_t flags;
    int32_t flags2;
    // Compared with GetTargetMarker. The default of the settings is -1, and 0 is a real value,
    // used by "EmptyCar", so the two must not be mixed up.
    int32_t marker;
    // The priority before any target check. A command may change it during a check, as EnterCar
    // does when it goes from 200 to 2000 with a key held.
    int32_t click;
    // Compared with GetDefaultPriority, whose default is 2. Some rows lower it to -1, and
    // "DriveAwayPerson" has the highest value with 4.
    int32_t autoPriority;
    // One letter for each setting that differs from the usual case, in any order. An empty string
    // means that none of them applies.
    const char* options;
    // This and the next four fields are compared, in order, with GetAvailability,
    // GetRequiredEquipment, GetActorKinds, GetHoseRequirement and GetEquipmentSource.
    int32_t availability;
    int32_t equipment;
    int32_t actors;
    int32_t hose;
    uint32_t source;
    // Just the middle of the path. The test adds the folder and prefix in front and ".dds" behind,
    // and the spelling must match exactly, including upper and lower case.
    const char* icons;
    const char* cursor;
};

// The order counts, because the test demands rising ids from row to row. As an example, "Aim" has
// target kinds 0x10, group 0, marker 51, click priority 600 and default priority 2; its letters
// "QR" mean that it is issued quickly and has the second reserved flag off.
const ExpectedRow kExpected[] = {
    {"Aim", 0x10, 0, 0x80000000u, 0, 51, 600, 2, "QR", -1, -1, 16, 0, 0, "Aim", "Aim"},
    {"AimedShot", 0x10, 0, 0x8000040, 0, 48, 0, 2, "SR", -1, -1, 16, 0, 0, "shoot", "shoot"},
    {"AimEnd", 0x10, 0, 0x80000000u, 0, 52, 600, 2, "", -1, -1, 16, 0, 0, "AimEnd", "aimed"},
    {"Arrest", 0x10, 1, 0x2a000000, 0, 41, 0, 2, "D", 0x40, -1, 16, 0, 0, "Arrest", "Arrest"},
    {"AskPerson", 0x10, 0, 0x28000000, 0, 37, 600, 2, "R", 0x2000, -1, 16, 0, 0, "AskPerson", "askperson"},
    {"AttachFireHose", 0xa, 2, 0, 1, -1, 220, 2, "D", 0x10, 0x100, 16, 2, 0, "AttachFireHose",
     "AttachFireHose"},
    {"BasketDown", 9, 5, 0, 0, -1, 80, 2, "QN", -1, -1, -1, 0, 0, "BasketDown", "basketdown"},
    {"BasketUp", 8, 5, 0, 0, -1, 0, 2, "Q", -1, -1, -1, 0, 0, "BasketUp", "basketup"},
    {"CallDog", 0x10, 14, 0xa8000000u, 0, 29, 0, 2, "LR", -1, -1, -1, 0, 0, "CallDog", "calldog"},
    {"CheckVictim", 0x10, 0, 0, 0, -1, 1000, 2, "", 0x4000, 0, -1, 0, 0, "CheckVictim", "CheckVictim"},
    {"Cool", 0x200e, 0, 0x800020, 0, 3, 0, 2, "S", 0x20, 0x101, 24, 1, 0, "Cool", "Cool"},
    {"Deinstall", 8, 9, 0x80000000u, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "Deinstall", "Deinstall"},
    {"Dive", 0xFFFFFFFFu, 0, 0, 0, -1, 500, 2, "N", -1, -1, -1, 0, 0, "Dive", "Dive"},
    {"DrawWeapon", 0x10, 8, 0x80000000u, 0, 47, 700, 2, "LDR", -1, 0, -1, 0, 0, "DrawWeapon", "DrawWeapon"},
    {"DriveAwayPerson", 0x10, 1, 0x2a000000, 0, 55, 0, 4, "D", 0x40, 0, 16, 0, 0, "DriveAwayPerson",
     "leadaway"},
    {"DroneFlyTo", 0xFFFFFFFFu, 0, 0, 0, -1, 0, 1, "NR", -1, -1, -1, 0, 0, "moveto", "moveto"},
    {"Drop", 0x1a, 15, 0x80000000u, 0, 20, 0, 2, "QR", -1, -1, -1, 0, 0, "Drop", "Drop"},
    {"DropWithCrane", 0xFFFFFFFFu, 16, 0, 0, -1, 0, 2, "N", -1, -1, -1, 0, 0, "drop", "drop"},
    {"EmptyCar", 8, 0, 0x80000000u, 0, 0, 100, 2, "", -1, -1, -1, 0, 0, "EmptyCar", "EmptyCar"},
    {"EnterBasket", 0x2018, 5, 0x40000800, 0, 34, 250, 2, "D", 0x80, -1, 16, 0, 0, "EnterBasket",
     "enterbasket"},
    {"EnterCar", 8, 0, 0x800, 0, 22, 200, 1, "", -1, -1, -1, 2, 0, "EnterCar", "EnterCar"},
    {"EnterHouse", 0x2000, 0, 0, 0, 23, 110, 3, "R", 0x100, -1, 16, 2, 0, "EnterHouse", "EnterHouse"},
    {"Evacuate", 0x2004, 0, 0, 0, 30, 0, 2, "", -1, -1, -1, 0, 0, "evacuatebuilding", "phc_evacuate"},
    {"EvacuatePerson", 0x10, 0, 0x8000000, 0, 12, 0, 2, "", -1, -1, -1, 0, 0, "evacuate", "evacuate"},
    {"Extinguish", 0x200e, 0, 0x400000, 0, 4, 50, 2, "S", 0x400, 0x101, 24, 1, 0, "Extinguish", "Extinguish"},
    {"FlyTo", 0xFFFFFFFFu, 0, 0, 0, -1, 0, 1, "NR", -1, -1, -1, 0, 0, "moveto", "moveto"},
    {"FlyToLanding", 0x43, 0, 0, 0, -1, 0, 2, "N", -1, -1, -1, 0, 0, "FlyToLanding", "FlyToLanding"},
    {"Follow", 0x18, 0, 0x8000800, 0, 9, 0, 2, "", -1, -1, -1, 0, 0, "Follow", "Follow"},
    {"GetChainsaw", 0xa, 100, 0x808800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0x40000, "chainsaw", "GetChainsaw"},
    {"GetExtinguisher", 0xa, 100, 0x802800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0x10000, "extinguisher",
     "GetExtinguisher"},
    {"GetFirehose", 0xa, 100, 0x900800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0x80000, "firehose", "GetFirehose"},
    {"GetFlashgrenade", 0xFFFFFFFFu, 100, 0, 0, -1, 0, -1, "", -1, -1, 16, 0, 0, "grenade",
     "GetFlashgrenade"},
    {"GetJumppad", 0xa, 100, 0x810800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0x100000, "jumppad", "GetJumppad"},
    {"GetRoadBlock", 0xa, 100, 0x820800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0x200000, "roadblock",
     "GetRoadBlock"},
    {"GetShears", 0xa, 100, 0x804800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0x20000, "cutter", "GetShears"},
    {"GoHome", 4, 0, 0, 0, 1, 0, 2, "", -1, -1, -1, 0, 0, "GoHome", "GoHome"},
    {"GoHomeButton", 8, 0, 0, 0, -1, 0, -1, "N", -1, -1, -1, 0, 0, "HQ", "GoHomeButton"},
    {"Halt", 0x10, 0, 0x80000000u, 0, 43, 0, 2, "", -1, -1, -1, 0, 0, "Halt", "Halt"},
    {"HaltVehicle", 0x10, 0, 0x80000000u, 0, 38, 0, 2, "L", -1, -1, -1, 0, 0, "HaltVehicle", "HaltVehicle"},
    {"Heal", 0x10, 0, 0x20000000, 0, 24, 300, 2, "", -1, -1, 16, 0, 0, "Heal", "Heal"},
    {"HolsterWeapon", 0x10, 8, 0x80000000u, 0, 49, 700, 2, "LR", -1, 0x40, -1, 0, 0, "HolsterWeapon",
     "HolsterWeapon"},
    {"Install", 0x2009, 9, 0, 0, 2, 50, 2, "D", -1, -1, -1, 0, 0, "Install", "Install"},
    {"LeadAway", 0x10, 1, 0x2a000000, 0, 55, 0, 2, "D", 0x40, -1, 16, 0, 0, "arrest", "leadaway"},
    {"LetDownEngineer", 0x43, 0, 0, 0, -1, -100, 2, "N", -1, -1, -1, 0, 0, "LetDownEngineer",
     "LetDownEngineer"},
    {"Lift", 0x10, 3, 0, 0, 27, 400, 2, "D", 0x24000, -1, -1, 0, 0, "liftperson", "liftperson"},
    {"LiftWithCrane", 0xa, 16, 0x200, 0, 16, 0, 2, "D", -1, -1, -1, 0, 0, "LiftWithCrane", "LiftWithCrane"},
    {"LiftWithRope", 0x10, 0, 0, 0, 21, 0, 2, "", -1, -1, -1, 0, 0, "liftpersonrope", "liftpersonrope"},
    {"LightOff", 8, 6, 0x80000000u, 0, 11, 50, -1, "IQR", -1, -1, -1, 0, 0, "LightOff", "lightoff"},
    {"LightOn", 8, 6, 0x80000000u, 0, 10, 50, -1, "IQDR", -1, -1, -1, 0, 0, "LightOn", "lighton"},
    {"LoadUp", 0xa, 0, 8, 0, 16, 0, 2, "", -1, -1, -1, 0, 0, "liftwithcrane", "liftwithcrane"},
    {"MoveTo", 0x2047, 0, 0, 0, -1, 0, 1, "NR", -1, -1, -1, 0, 0, "MoveTo", "MoveTo"},
    {"Negotiate", 0x2010, 0, 0, 0, -1, 700, 2, "P", 0x10040, -1, 16, 0, 0, "Negotiate", "Negotiate"},
    {"PickUp", 0x1a, 0, 0, 4, 16, 0, 2, "D", -1, 0, -1, 0, 0, "liftwithcrane", "liftwithcrane"},
    {"Planate", 0x1a, 0, 4, 0, 19, 0, 2, "", -1, -1, -1, 0, 0, "Planate", "planate"},
    {"Pull", 0x12, 4, 0x200000, 0, 16, 0, 2, "D", 0x800, -1, 16, 0, 0, "liftwithcrane", "liftwithcrane"},
    {"PutInCar", 8, 0, 0x800, 0, 42, 0, 2, "", -1, -1, -1, 0, 0, "putintocar", "entercar"},
    {"Redirect", 0xFFFFFFFFu, 17, 0x80000000u, 0, -1, 0, -1, "I", -1, -1, -1, 0, 0, "redirect", "Redirect"},
    {"ReleaseArrested", 0x10, 1, 0, 0, 46, 600, 2, "QR", -1, -1, -1, 0, 0, "ReleaseArrested",
     "ReleaseArrested"},
    {"RemoveEquipment", 0x10, 0, 0x80000000u, 0, -1, 600, 2, "QR", -1, -1, -1, 2, 0, "drop", "drop"},
    {"Repair", 8, 0, 0, 0, 54, 600, 2, "", 0x1000, -1, 16, 0, 0, "Repair", "Repair"},
    {"SearchLightOff", 8, 10, 0x80000000u, 0, 11, 200, 2, "QR", -1, -1, -1, 0, 0, "lightoff", "lightoff"},
    {"SearchLightOn", 8, 10, 0x80000000u, 0, 10, 200, 2, "QDR", -1, -1, -1, 0, 0, "lighton", "lighton"},
    {"SendDog", 0x10, 14, 0x80000000u, 0, 28, 0, 2, "LDR", -1, -1, -1, 0, 0, "SendDog", "senddog"},
    {"SendPeople", 3, 0, 0, 0, -1, 0, 2, "N", -1, -1, -1, 0, 0, "SendPeople", "SendPeople"},
    {"ShipAnchor", 0xFFFFFFFFu, 0, 0, 0, 7, 0, 2, "N", -1, -1, -1, 0, 0, "ShipAnchor", "shipancor"},
    {"ShipDropWater", 9, 11, 0, 0, 5, 0, 2, "D", -1, -1, -1, 0, 0, "ShipDropWater", "ShipDropWater"},
    {"ShipUpWater", 8, 11, 0, 0, 6, 0, 2, "", -1, -1, -1, 0, 0, "ShipUpWater", "ShipUpWater"},
    {"Shoot", 0x10, 0, 0x8000840, 0, 48, 700, 2, "", -1, -1, -1, 0, 0, "Shoot", "shoot"},
    {"Stop", 0xFFFFFFFFu, 0, 0x80000000u, 0, -1, 0, 2, "NR", -1, -1, -1, 0, 0, "Stop", "Stop"},
    {"StopPull", 0x10, 4, 0x80000000u, 0, -1, 600, 2, "QNR", -1, -1, 16, 0, 0, "drop", "drop"},
    {"StopUseCannon", 0x10, 0, 0x80000000u, 0, -1, 0, 2, "QNR", -1, -1, 16, 0, 0, "StopUseCannon",
     "StopUseCannon"},
    {"Throw", 0x10, 0, 0, 0, 50, 600, 2, "RP", -1, -1, -1, 0, 0, "Throw", "grenade"},
    {"MoveToFieldFire", 0xFFFFFFFFu, 0, 0, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "moveto", "moveto"},
    {"MoveToFieldSmoke", 0xFFFFFFFFu, 0, 0, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "moveto", "moveto"},
    {"MoveToFieldDummy", 0xFFFFFFFFu, 0, 0, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "moveto", "moveto"},
    {"MoveToFieldHouse", 0xFFFFFFFFu, 0, 0, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "moveto", "moveto"},
    {"TutThrow", 2, 0, 0x400, 0, -1, 0, 2, "NR", -1, -1, -1, 0, 0, "throw", "throw"},
    {"UnfastenPerson", 8, 0, 0x80000000u, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "UnfastenPerson",
     "UnfastenPerson"},
    {"Unload", 8, 0, 0x80000000u, 0, -1, -10, 2, "Q", -1, -1, -1, 0, 0, "drop", "drop"},
    {"UnloadPerson", 0x10, 0, 0x80000000u, 0, -1, 500, 2, "N", -1, -1, -1, 0, 0, "UnloadPerson",
     "UnloadPerson"},
    {"UnloadVehicle", 8, 12, 0x80000000u, 0, 17, 200, 2, "D", -1, -1, -1, 0, 0, "UnloadVehicle",
     "UnloadVehicle"},
    {"UploadVehicle", 8, 12, 0, 0, 18, 0, 2, "", -1, -1, -1, 0, 0, "UploadVehicle", "UploadVehicle"},
    {"Use", 0x200e, 0, 2, 0, 53, 700, 2, "P", -1, -1, -1, 0, 0, "Use", "Use"},
    {"UseChainSaw", 2, 0, 0x800080, 0, 36, 0, 2, "", 1, 4, 16, 0, 0, "UseChainSaw", "chainsaw"},
    {"UseJumppad", 0x2000, 0, 0, 0, 32, 0, 2, "", 4, 8, 16, 0, 0, "UseJumppad", "jumppad"},
    {"UseRoadBlock", 0x10, 0, 0x80000000u, 0, 39, 700, 2, "", -1, 0x10, 16, 0, 0, "UseRoadBlock",
     "placeroadblock"},
    {"UseShears", 8, 0, 0x800, 0, 33, 0, 2, "", 8, 2, 16, 0, 0, "UseShears", "cutter"},
    {"WaterOff", 8, 7, 0x80000000u, 0, 15, 200, 2, "QR", -1, -1, -1, 0, 0, "WaterOff", "WaterOff"},
    {"WaterOn", 8, 7, 0x80000000u, 0, 14, 200, 2, "QDR", -1, -1, -1, 0, 0, "WaterOn", "WaterOn"},
    {"Save", 0x2009, 9, 0, 0, 56, 350, 2, "", -1, -1, -1, 0, 0, "Save", "use_basket"},
    {"GetGloves", 0xFFFFFFFFu, 100, 0x800800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0, "gloves", "GetGloves"},
    {"PickSendDogPosition", 1, 0, 0, 0, -1, 0, 2, "R", -1, -1, -1, 0, 0, "PickSendDogPosition", "aim"},
    {"LetDownOnRope", 0xFFFFFFFFu, 0, 0x80000000u, 0, 13, 0, 2, "", -1, -1, -1, 0, 0, "LetDownOnRope",
     "letdown"},
    {"PickLetDownOnRopePosition", 3, 0, 0, 0, -1, 0, 2, "R", -1, -1, -1, 0, 0, "PickLetDownOnRopePosition",
     "aim"},
    {"LetDownPolice", 8, 0, 0x80000000u, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "LetDownPolice", "letdown"},
    {"PickLetDownPolicePosition", 1, 0, 0, 0, -1, 0, 2, "R", -1, -1, -1, 0, 0, "PickLetDownPolicePosition",
     "aim"},
    {"GetHandcuffs", 0xa, 100, 0x800800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0, "Handcuffs", "GetHandcuffs"},
    {"GetBarrierTape", 0xFFFFFFFFu, 100, 0x800800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0, "barrier",
     "GetBarrierTape"},
    {"GetMegaphone", 0xFFFFFFFFu, 100, 0x800800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0, "megaphone",
     "GetMegaphone"},
    {"SendFirePlane", 8, 0, 0x80000000u, 0, 14, 0, 2, "", -1, -1, -1, 0, 0, "SendFirePlane", "wateron"},
    {"PickSendFirePlanePosition", 1, 0, 0, 0, -1, 0, 2, "R", -1, -1, -1, 0, 0, "PickSendFirePlanePosition",
     "aim"},
    {"GetRedirectSign", 0xFFFFFFFFu, 100, 0x800800, 0, -1, 0, -1, "", -1, -1, 16, 0, 0, "handheldsignal",
     "GetRedirectSign"},
    {"PickUseRoadblockPosition", 1, 0, 0, 0, -1, 0, 2, "R", -1, -1, -1, 0, 0, "PickUseRoadblockPosition",
     "aim"},
    {"PickHaltPosition", 1, 0, 0, 0, -1, 0, 2, "R", -1, -1, -1, 0, 0, "PickHaltPosition", "aim"},
    {"CatchPerson", 0x10, 0, 0x80000000u, 0, 45, 700, 1, "", -1, 0x4000, 16, 0, 0, "CatchPerson",
     "sendpeople"},
    {"UncatchPerson", 0x10, 0, 0x80000000u, 0, -1, 700, 3, "", -1, 0x4000, 16, 0, 0, "UncatchPerson",
     "releasearrested"},
    {"SendDrone", 8, 0, 0x80000000u, 0, -1, 700, 2, "", -1, -1, 8, 0, 0, "SendDrone", "senddrone"},
    {"SendDroneFW", 8, 0, 0x80000000u, 0, -1, 700, 2, "", -1, -1, 8, 0, 0, "SendDroneFW", "senddronefw"},
    {"CallDrone", 8, 0, 0x80000000u, 0, -1, 700, 2, "", -1, -1, 8, 0, 0, "CallDrone", "calldrone"},
    {"CallDroneFW", 8, 0, 0x80000000u, 0, -1, 700, 2, "", -1, -1, 8, 0, 0, "CallDroneFW", "calldronefw"},
    {"M12EnterRoom", 2, 0, 0, 0, -1, 0, 2, "", -1, -1, -1, 0, 0, "M12EnterRoom", "EnterHouse"},
};

// Case matters, and an empty string contains no letter. A misspelt letter in a row is not reported
// as such; it shows up as a setting that does not match.
bool Has(const char* options, char letter)
{
    return std::string(options).find(letter) != std::string::npos;
}

TEST_F(CommandManagerTest, EveryCommandOfBothBatchesCarriesItsSettings)
{
    // every file exists, so the paths show the base names
    mDevice->mAll = true;
    mManager->CreateAll();
    // The loop below walks the expected rows alone, so a command added to the set without a row
    // here would go unnoticed if the sizes were not compared.
    ASSERT_EQ(std::size(kExpected), static_cast<size_t>(kCommandSetSize));
    int32_t previousId = 0;
    for (const ExpectedRow& row : kExpected)
    {
        SCOPED_TRACE(row.name);
        const ECommand* c = mManager->Find(BLString(row.name));
        ASSERT_NE(c, nullptr);
        // Strictly rising ids tie the order of this table to the order of creation. As the
        // comparison starts from 0, the first id must be positive.
        EXPECT_GT(c->GetId(), previousId);
        previousId = c->GetId();
        EXPECT_EQ(c->GetTargetKinds(), row.kinds);
        EXPECT_EQ(c->GetGroup(), row.group);
        EXPECT_EQ(c->GetFlags(), row.flags);
        EXPECT_EQ(c->GetFlags2(), row.flags2);
        EXPECT_EQ(c->GetTargetMarker(), row.marker);
        EXPECT_EQ(c->GetClickPriority(), row.click);
        EXPECT_EQ(c->GetDefaultPriority(), row.autoPriority);
        EXPECT_EQ(c->IsImmediate(), Has(row.options, 'I'));
        EXPECT_EQ(c->IsQuickIssue(), Has(row.options, 'Q'));
        EXPECT_EQ(c->IsAlternative(), Has(row.options, 'L'));
        EXPECT_EQ(c->IsGroupDefault(), Has(row.options, 'D'));
        // This setting and the second reserved flag are on by default, so their letters N and R
        // work the other way round: the letter being present means false.
        EXPECT_EQ(c->MarksTargets(), !Has(row.options, 'N'));
        EXPECT_EQ(c->StaysArmed(), Has(row.options, 'S'));
        EXPECT_EQ(c->GetReservedFlag2(), !Has(row.options, 'R'));
        EXPECT_EQ(c->NeedsPickedTarget(), Has(row.options, 'P'));
        // No letter stands for this flag, because it is set for every command in the table.
        EXPECT_TRUE(c->GetReservedFlag());
        EXPECT_EQ(c->GetAvailability(), row.availability);
        EXPECT_EQ(c->GetRequiredEquipment(), row.equipment);
        EXPECT_EQ(c->GetActorKinds(), row.actors);
        EXPECT_EQ(c->GetHoseRequirement(), row.hose);
        EXPECT_EQ(c->GetEquipmentSource(), row.source);
        // For "GoHomeButton" the base name is "HQ", which gives
        // base:/gui/Icons/Commands/btn_action-HQ.dds. The icon name can differ from the command
        // name, so it cannot be derived from it.
        const std::string icon = std::string("base:/gui/Icons/Commands/btn_action-") + row.icons + ".dds";
        EXPECT_EQ(BLString(c->GetIconPath(ECommand::kIconNormal).GetText()).GetText(), icon);
        const std::string cursor = std::string("base:/gui/Icons/Cursor/cur_") + row.cursor + ".dds";
        EXPECT_EQ(BLString(c->GetCursorPath().GetText()).GetText(), cursor);
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_TRUE(c->IsSwitchOn(s));
        // The switches are numbered 0 to 3 and all start on. An index beyond them answers false
        // instead of reading past the end.
        EXPECT_FALSE(c->IsSwitchOn(4));
    }
}

// Looking up by name returns a reference, so there is no null to signal an unknown command. The
// caller gets a row with the name that was asked for and default settings, unlike
// GetCommandSettings, which returns null for a bad index.
TEST_F(CommandManagerTest, ARowOutsideTheSetKeepsTheDefaults)
{
    const ECommandSettings& row = FindCommandSettings("NoSuchCommand");
    EXPECT_STREQ(row.mName, "NoSuchCommand");
    EXPECT_EQ(row.mTargetKinds, ECommand::kAllTargetKinds);
    EXPECT_EQ(row.mDefaultPriority, 2);
    EXPECT_EQ(row.mTargetMarker, -1);
    // An unknown command has no icon base name, so whoever reads mIcons has to allow for null.
    EXPECT_EQ(row.mIcons, nullptr);
    EXPECT_STREQ(FindCommandSettings("MoveTo").mName, "MoveTo");
    // A known name gives its own row and not the defaults: 0x2047 is 0x2000, 0x40, 4, 2 and 1
    // together, where the unknown name got all kinds.
    EXPECT_EQ(FindCommandSettings("MoveTo").mTargetKinds, 0x2047u);
}

} // namespace
