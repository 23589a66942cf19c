// Running a named command from an action list: an unknown name, the
// position form, the target check and its switch, a target that went away,
// the saved state, and the "SendHome" key through the installed command
// actions.

#include "PersonActionsFixture.h"
#include "game/actions/EActionExecuteCommand.h"
#include "game/controller/CommandActions.h"
#include "game/objects/EObject.h"

#include <optional>
#include <utility>

namespace
{

// Records what it was asked; refuses the targets in mRefused.
class RecordingCommand : public ECommand
{
public:
    // Creating the object is enough to make it findable: the tests just construct it with a name,
    // and the action then reaches it by that name.
    explicit RecordingCommand(const char* name) : ECommand(name) {}
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t parameter) override
    {
        // Recorded before the answer is formed, so a refused check still counts as one call; the
        // case "refused with check" expects one check and no execution.
        mChecked.push_back({unit, target, parameter});
        // No target is accepted without a look at the set, which also keeps a null target from
        // being dereferenced. Refusals go by actor id, not by pointer.
        return target == nullptr || mRefused.count(target->GetId()) == 0;
    }
    void Execute(EGenericObject* unit, EActor* target, int32_t parameter) override
    {
        mExecuted.push_back({unit, target, parameter});
    }
    void ExecuteAtPosition(EGenericObject* unit, float x, float y, float z) override
    {
        mAtPosition.push_back({unit, kit::Vector(x, y, z)});
    }
    // Raw pointers, kept for comparing with the actors of a test. They own nothing, so a test may
    // read through them only while the scene still holds the actor.
    struct Call
    {
        EGenericObject* unit;
        EActor* target;
        int32_t parameter;
    };
    std::vector<Call> mChecked;
    std::vector<Call> mExecuted;
    std::vector<std::pair<EGenericObject*, kit::Vector>> mAtPosition;
    // Filled by the tests with actor ids. An id stays in the set until the command goes, so a
    // later case in the same test needs a fresh target to be accepted.
    std::set<int32_t> mRefused;
};

// Adds one recording command named "Hold" to the person fixture. A test pushes or builds the
// action, updates it, and then reads from the command's lists what reached it.
class ExecuteCommandTest : public PersonActionsTest
{
protected:
    void SetUp() override
    {
        PersonActionsTest::SetUp();
        mCommand = new RecordingCommand("Hold"); // the manager owns it
    }
    void TearDown() override
    {
        // A test may install a local ExecuteCommandActions by address, and that object is gone by
        // the time this runs. Resetting the pointer before the base tears down keeps it from
        // dangling; without an installed object it simply sets null again.
        SetCommandActions(nullptr);
        PersonActionsTest::TearDown();
    }
    // Not owned here. The test framework builds a new fixture for each test, so the lists start
    // empty every time.
    RecordingCommand* mCommand = nullptr;
};

TEST_F(ExecuteCommandTest, AnUnknownCommandFailsWithItsName)
{
    auto* unit = AddPerson();
    auto* target = AddCivilian(kit::Vector(100.0f, 0.0f, 0.0f));
    for (const bool atPosition : {false, true})
    {
        SCOPED_TRACE(atPosition);
        // Both rounds expect the same message. Without forgetting, the text printed in the first
        // round would satisfy the second even if the position form stayed silent.
        mConsole->Forget();
        // The argument types choose the form: a vector gives the position form, while a target
        // with a parameter and a check switch gives the target form.
        EActionExecuteCommand* action =
            atPosition ? unit->PushAction<EActionExecuteCommand>(0, BLString("Vanish"), kit::Vector(1, 2, 3))
                       : unit->PushAction<EActionExecuteCommand>(0, BLString("Vanish"), target, 0, true);
        // The unknown name doesn't hinder the push. It shows only at the update, which looks the
        // command up, fails and leaves the list empty.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(unit->GetActionList().Update(), kActionFailed);
        EXPECT_TRUE(mConsole->Has("?Unknown command 'Vanish'"));
        EXPECT_FALSE(unit->HasActions());
    }
    // "Hold" is registered all the while, so these also show that an unknown name doesn't fall
    // back to some other command.
    EXPECT_TRUE(mCommand->mExecuted.empty());
    EXPECT_TRUE(mCommand->mAtPosition.empty());
}

TEST_F(ExecuteCommandTest, ThePositionFormExecutesThereWithoutACheck)
{
    auto* unit = AddPerson();
    // The command was registered as "Hold" and is asked for as "hold", so this passes only if the
    // lookup ignores case.
    EActionExecuteCommand* action =
        unit->PushAction<EActionExecuteCommand>(0, BLString("hold"), kit::Vector(10.0f, -20.0f, 5.0f));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->IsAtPosition());
    EXPECT_EQ(unit->GetActionList().Update(), kActionDone);
    ASSERT_EQ(mCommand->mAtPosition.size(), 1u);
    EXPECT_EQ(mCommand->mAtPosition[0].first, unit);
    // Exact comparison is fine here: the three numbers are handed through without arithmetic.
    EXPECT_EQ(mCommand->mAtPosition[0].second.x, 10.0f);
    EXPECT_EQ(mCommand->mAtPosition[0].second.y, -20.0f);
    EXPECT_EQ(mCommand->mAtPosition[0].second.z, 5.0f);
    EXPECT_TRUE(mCommand->mChecked.empty());
    EXPECT_TRUE(mCommand->mExecuted.empty());
}

TEST_F(ExecuteCommandTest, TheTargetCheckDecidesUnlessSwitchedOff)
{
    // One row gives the target's standing and the switch, then the expected result with the number
    // of CheckTarget and Execute calls. With the check off no check is made at all, so a refused
    // target is executed on as well.
    struct Case
    {
        const char* name;
        bool refused;
        bool check;
        int32_t result;
        size_t checks;
        size_t executions;
    };
    const Case cases[] = {
        {"accepted with check", false, true, kActionDone, 1, 1},
        {"refused with check", true, true, kActionFailed, 1, 0},
        {"refused, check off", true, false, kActionDone, 0, 1},
        {"accepted, check off", false, false, kActionDone, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The command outlives the single case, so its records are emptied to let the counts below
        // start from zero.
        mCommand->mChecked.clear();
        mCommand->mExecuted.clear();
        auto* unit = AddPerson();
        // A new civilian for every case has an id of its own; the id refused in the second case
        // therefore doesn't spoil the last one, where the target must be accepted.
        auto* target = AddCivilian(kit::Vector(100.0f, 0.0f, 0.0f));
        if (c.refused)
            mCommand->mRefused.insert(target->GetId());
        ASSERT_NE(unit->PushAction<EActionExecuteCommand>(0, BLString("Hold"), target, 7, c.check), nullptr);
        EXPECT_EQ(unit->GetActionList().Update(), c.result);
        // The sizes must be asserted before the loops: over an empty list a loop checks nothing
        // and would pass unnoticed.
        ASSERT_EQ(mCommand->mChecked.size(), c.checks);
        ASSERT_EQ(mCommand->mExecuted.size(), c.executions);
        for (const auto& call : mCommand->mChecked)
            EXPECT_TRUE(call.unit == unit && call.target == target && call.parameter == 7);
        for (const auto& call : mCommand->mExecuted)
            EXPECT_TRUE(call.unit == unit && call.target == target && call.parameter == 7);
    }
}

TEST_F(ExecuteCommandTest, ATargetRemovedMeanwhileIsHandedOverAsNone)
{
    auto* unit = AddPerson();
    auto* target = AddCivilian(kit::Vector(100.0f, 0.0f, 0.0f));
    // The check is switched off so that the outcome depends only on what the action passes to
    // Execute once the target has gone.
    ASSERT_NE(unit->PushAction<EActionExecuteCommand>(0, BLString("Hold"), target, 1, false), nullptr);
    // Removed between push and update. The action was given a live pointer and still hands over
    // null, so it looks its target up when it runs instead of keeping the pointer.
    mScene->RemoveActor(target);
    EXPECT_EQ(unit->GetActionList().Update(), kActionDone);
    ASSERT_EQ(mCommand->mExecuted.size(), 1u);
    EXPECT_EQ(mCommand->mExecuted[0].target, nullptr);
}

TEST_F(ExecuteCommandTest, TheInformationRecordNamesTheTarget)
{
    auto* unit = AddPerson();
    auto* target = AddCivilian(kit::Vector(100.0f, 0.0f, 0.0f));
    // Built on the stack and set up through Init directly, since the record can be read without
    // the action being in a list.
    EActionExecuteCommand onTarget;
    ASSERT_TRUE(onTarget.Init(unit, BLString("Hold"), target, 9, false));
    EActionInfo info;
    onTarget.GetInfo(&info);
    EXPECT_EQ(info.mOwner, unit);
    // Word 0 tells whether the action has a position, word 1 holds the parameter and word 2 the
    // target's id.
    EXPECT_FALSE(info.GetFlag(0));
    EXPECT_EQ(info.GetInt(1), 9);
    EXPECT_EQ(info.GetObjectId(2), target->GetId());
    EActionExecuteCommand atPoint;
    ASSERT_TRUE(atPoint.Init(unit, BLString("Hold"), kit::Vector(1, 2, 3)));
    // The same record is used again; clearing it keeps the first action's target id from standing
    // in for the second's answer.
    info.Clear();
    atPoint.GetInfo(&info);
    EXPECT_TRUE(info.GetFlag(0));
    // The position form has no target, which the record expresses as id -1.
    EXPECT_EQ(info.GetObjectId(2), -1);
}

TEST_F(ExecuteCommandTest, TheSavedStateRoundTripsAndRefusesDamage)
{
    auto* unit = AddPerson();
    auto* target = AddCivilian(kit::Vector(100.0f, 0.0f, 0.0f));
    EActionExecuteCommand onTarget;
    // A negative parameter shows that the sign survives saving, and the switched-off check is
    // carried along as well.
    ASSERT_TRUE(onTarget.Init(unit, BLString("Hold"), target, -3, false));
    EActionExecuteCommand atPoint;
    ASSERT_TRUE(atPoint.Init(unit, BLString("Hold"), kit::Vector(4.0f, 5.0f, 6.0f)));
    for (EActionExecuteCommand* original : {&onTarget, &atPoint})
    {
        const std::string saved = SaveRecordOf(*original);
        auto loaded = Reload<EActionExecuteCommand>(saved);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(std::string(loaded->GetCommandName().GetText()), "Hold");
        EXPECT_EQ(loaded->ChecksTarget(), original->ChecksTarget());
        EXPECT_EQ(loaded->GetParameter(), original->GetParameter());
        EXPECT_EQ(loaded->GetTargetId(), original->GetTargetId());
        EXPECT_EQ(loaded->IsAtPosition(), original->IsAtPosition());
        // Comparing y alone is enough here, as the byte comparison that follows covers the rest of
        // what is written.
        EXPECT_EQ(loaded->GetPosition().y, original->GetPosition().y);
        // Saving the loaded action again must give the same bytes, which also covers saved values
        // that have no getter.
        EXPECT_EQ(SaveRecordOf(*loaded), saved);
        ExpectCutRecordsRefused<EActionExecuteCommand>(saved);
    }
    // the loaded action runs on the target it names
    auto loaded = Reload<EActionExecuteCommand>(SaveRecordOf(onTarget));
    ASSERT_NE(loaded, nullptr);
    // Updated directly, outside any list. Nothing was executed in the loop above, so the single
    // execution counted next belongs to this call.
    EXPECT_EQ(loaded->Update(), kActionDone);
    ASSERT_EQ(mCommand->mExecuted.size(), 1u);
    EXPECT_EQ(mCommand->mExecuted[0].target, target);
}

TEST_F(ExecuteCommandTest, TheSendHomeKeySendsASelectedVehicleHome)
{
    auto* goHome = new RecordingCommand("GoHome");
    ExecuteCommandActions actions;
    // Installed by address while the object lives on this test's stack; TearDown takes the pointer
    // back out.
    SetCommandActions(&actions);
    auto* vehicle = AddVehicle(24);
    vehicle->AssignCommand(BLString("GoHome"), 1);
    auto* busy = AddVehicle(24, kit::Vector(1000.0f, 0.0f, 0.0f));
    busy->AssignCommand(BLString("GoHome"), 1);
    auto* blocker = new EActionExecuteCommand();
    // The blocker is inserted by hand and set up afterwards, which puts it at the head of the list
    // before the key is pressed.
    busy->GetActionList().Insert(0, blocker);
    ASSERT_TRUE(blocker->Init(busy, BLString("Hold"), kit::Vector(0, 0, 0)));
    // This alone sets the busy vehicle apart: both know "GoHome" and both are selected, but only
    // the one with an interruptible or empty head may be sent.
    blocker->SetInterruptible(false);
    mScene->AddToSelection(vehicle, false);
    mScene->AddToSelection(busy, false);

    mGame->OnSendHomeKey(-1.0f);
    ASSERT_EQ(ActionNames(*vehicle), (std::vector<std::string>{"EActionExecuteCommand"}));
    EXPECT_EQ(ActionNames(*busy), (std::vector<std::string>{"EActionExecuteCommand"}));
    // A replaced head would carry the same class name, so the names alone can't tell; the pointer
    // proves that the blocker itself is still there.
    EXPECT_EQ(busy->GetCurrentAction(), blocker);
    auto* sent = dynamic_cast<EActionExecuteCommand*>(vehicle->GetCurrentAction());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(std::string(sent->GetCommandName().GetText()), "GoHome");

    // The key only queues the action. The command is reached at this update, after which the
    // finished action leaves the list.
    EXPECT_EQ(vehicle->GetActionList().Update(), kActionDone);
    ASSERT_EQ(goHome->mExecuted.size(), 1u);
    EXPECT_EQ(goHome->mExecuted[0].unit, vehicle);
    EXPECT_EQ(goHome->mExecuted[0].target, nullptr);
    EXPECT_FALSE(vehicle->HasActions());
}

// Walks one person through the states that decide the answer: no action, an interruptible head, an
// uninterruptible one, the blocked flag, and no unit at all.
TEST_F(ExecuteCommandTest, TheCommandActionsAnswerFreedomFromTheHead)
{
    ExecuteCommandActions actions;
    auto* unit = AddPerson();
    EXPECT_TRUE(actions.IsFreeForOrders(unit));
    auto* head = new EActionExecuteCommand();
    unit->GetActionList().Insert(0, head);
    ASSERT_TRUE(head->Init(unit, BLString("Hold"), kit::Vector(0, 0, 0)));
    // A freshly set-up action is interruptible, so having something to do doesn't by itself make
    // the unit unavailable.
    EXPECT_TRUE(actions.IsFreeForOrders(unit));
    head->SetInterruptible(false);
    EXPECT_FALSE(actions.IsFreeForOrders(unit));
    // The head is made interruptible again first, so that the refusal which follows can come only
    // from the blocked flag.
    head->SetInterruptible(true);
    unit->SetFlags(kObjectFlagBlocked);
    EXPECT_FALSE(actions.IsFreeForOrders(unit));
    EXPECT_FALSE(actions.IsFreeForOrders(nullptr));
}

} // namespace
