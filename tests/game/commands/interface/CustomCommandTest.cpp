// Custom commands, the command name list and running a command by name on
// a unit.

#include "HandleTestFixture.h"

#include "game/commands/interface/CustomCommand.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"

#include <string>
#include <vector>

namespace
{

using handletest::HandleTest;

// Records what its execution received.
class RecordingCommand : public ECommand
{
public:
    // The execute switch goes on in the constructor, so the tests can run the command by name
    // without further set-up.
    explicit RecordingCommand(const char* name) : ECommand(name) { SetSwitch(kSwitchExecute, true); }
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override
    {
        // Calls are appended in order, so an index in calls is the turn of the execution that made
        // it: calls[0] comes from the first successful ExecuteCommand since the vector was last
        // cleared.
        calls.push_back({unit, target, childId});
    }
    struct Call
    {
        EGenericObject* unit;
        EActor* target;
        int32_t childId;
    };
    std::vector<Call> calls;
};

using CustomCommandTest = HandleTest;

// The inner braces bound the life of the custom command. The lookup by name inside them must give
// its command, and the same lookup after them must give null, so the checks after the brace have
// to stay outside the block.
TEST_F(CustomCommandTest, CustomCommandRegistersWhileItLivesAndStoresFieldsAsGiven)
{
    {
        CustomCommand custom(0, "ScriptedWave");
        ASSERT_NE(custom.GetCommand(), nullptr);
        EXPECT_EQ(ECommandManager::GetInstance()->Find(BLString("ScriptedWave")), custom.GetCommand());

        // 0x5 with 0x80000000 added gives 0x80000005, and taking the high bit out again leaves
        // 0x5. The top bit shows that the word is kept unsigned and whole.
        custom.SetTargetFlags(0x5);
        custom.AddTargetFlags(0x80000000u);
        EXPECT_EQ(custom.GetTargetFlags(), 0x80000005u);
        custom.RemoveTargetFlags(0x80000000u);
        EXPECT_EQ(custom.GetTargetFlags(), 0x5u);

        // 0x10 with 0x3 added is 0x13; removing 0x1 leaves 0x12. The other added bit, 0x2, has to
        // survive the removal.
        custom.SetFlags2(0x10);
        custom.AddFlags2(0x3);
        custom.RemoveFlags2(0x1);
        EXPECT_EQ(custom.GetFlags2(), 0x12u);

        // The values go in through the wrapper and are read back from the command itself. The kind
        // comes out as the group, and the display name as the generic name, while GetName keeps
        // the name given at construction.
        custom.SetTargetKinds(0x18);
        custom.SetCommandKind(100);
        custom.SetAvailability(0x4);
        custom.SetDisplayName("Wave");
        const ECommand& command = *custom.GetCommand();
        EXPECT_EQ(command.GetTargetKinds(), 0x18u);
        EXPECT_EQ(command.GetGroup(), 100);
        EXPECT_EQ(command.GetAvailability(), 0x4);
        EXPECT_EQ(command.GetGenericName(), "Wave");
        EXPECT_EQ(command.GetName(), "ScriptedWave");
    }
    // gone with its owner
    EXPECT_EQ(ECommandManager::GetInstance()->Find(BLString("ScriptedWave")), nullptr);
}

TEST_F(CustomCommandTest, NameListKeepsCopiesOfTheNamesInNameOrder)
{
    // A new manager starts without commands, so the counts below cover just the two commands this
    // test makes.
    ECommandManager::Destroy();
    ECommandManager::Create();
    {
        const CommandNameList empty;
        EXPECT_EQ(empty.GetCount(), 0);
        EXPECT_EQ(empty.GetName(0), nullptr);
    }
    // Zulu is made first, so the expected order cannot come from the order of creation. It also
    // shows that case is ignored: by byte value 'Z' (0x5A) would sort before 'a' (0x61).
    auto* zulu = new ECommand("Zulu");
    auto* alpha = new ECommand("alpha");
    // The list has to be built after both commands exist and before they are deleted, as it copies
    // the names present at this moment.
    const CommandNameList names;
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_STREQ(names.GetName(0), "alpha");
    EXPECT_STREQ(names.GetName(1), "Zulu");
    EXPECT_EQ(names.GetName(2), nullptr);
    EXPECT_EQ(names.GetName(-1), nullptr);
    // the names outlive their commands
    delete zulu;
    delete alpha;
    EXPECT_STREQ(names.GetName(1), "Zulu");
}

TEST_F(CustomCommandTest, ExecuteCommandPassesAValidTargetOrNull)
{
    auto* command = new RecordingCommand("ScriptedPoke");
    StartGame(0);
    EPerson* unitPerson = AddPerson(kPersonRoleSquad);
    EObject* box = AddObject();
    EObject* gone = AddObject();
    const GameObject unit(unitPerson);
    const ObjectHandle target(box);
    const ObjectHandle staleTarget(gone);
    const ObjectHandle emptyTarget;
    // The handle was made while the object still existed, so staleTarget is a handle that has lost
    // its object, unlike emptyTarget, which never had one.
    mScene->DeleteActor(gone);

    EXPECT_TRUE(script::ExecuteCommand("ScriptedPoke", &unit, &target));
    // The lower-case spelling must reach the same command; its call is recorded as calls[1].
    EXPECT_TRUE(script::ExecuteCommand("scriptedpoke", &unit, &staleTarget));
    EXPECT_TRUE(script::ExecuteCommand("ScriptedPoke", &unit, &emptyTarget));
    EXPECT_TRUE(script::ExecuteCommand("ScriptedPoke", &unit));
    ASSERT_EQ(command->calls.size(), 4u);
    EXPECT_EQ(command->calls[0].unit, unitPerson);
    EXPECT_EQ(command->calls[0].target, box);
    // Calls 1 to 3 had a stale target, an empty target and no target. The command runs in all
    // three cases and receives null.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(command->calls[i].target, nullptr) << i;
    EXPECT_EQ(command->calls[0].childId, 0);
}

TEST_F(CustomCommandTest, ExecuteCommandRefusesUnknownNamesInvalidUnitsAndNetworkGames)
{
    auto* command = new RecordingCommand("ScriptedPoke");
    QOR::Game* game = StartGame(0);
    const GameObject unit(AddPerson(kPersonRoleSquad));
    const GameObject empty;

    // Lines from the set-up are dropped first, so the message found below comes from the refused
    // call.
    mConsole->Forget();
    EXPECT_FALSE(script::ExecuteCommand("NoSuchThing", &unit));
    EXPECT_TRUE(mConsole->Has("?Unknown GameObject command 'NoSuchThing'"));
    EXPECT_FALSE(script::ExecuteCommand("ScriptedPoke", &empty));
    EXPECT_FALSE(script::ExecuteCommand("ScriptedPoke", nullptr));

    struct Case
    {
        int32_t gameType;
        bool allowed;
    };
    // Types 0, 1 and 3 let the command run; 6, 8 and 4 refuse it with the multiplayer line. The
    // list is not a plain range: 3 is allowed and 4 is not.
    const Case cases[] = {{0, true}, {1, true}, {3, true}, {6, false}, {8, false}, {4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gameType);
        game->SetGameType(c.gameType);
        mConsole->Forget();
        // One command object serves all rows, so its calls are emptied each time; otherwise the
        // counts of the allowed rows would add up.
        command->calls.clear();
        EXPECT_EQ(script::ExecuteCommand("ScriptedPoke", &unit), c.allowed);
        EXPECT_EQ(command->calls.size(), c.allowed ? 1u : 0u);
        EXPECT_EQ(mConsole->Has("Game::ExecuteCommand() not allowed in multiplayer mode"), !c.allowed);
        if (!c.allowed)
        {
            EXPECT_EQ(mConsole->Lines().back(), "Game::ExecuteCommand() not allowed in multiplayer mode");
        }
    }
    // The last row leaves type 4 set, so the game is put back to type 0 before the fixture tears
    // it down.
    game->SetGameType(0);
}

} // namespace
