// Issuing player commands: the game types that send, run or do neither, the
// self-target rules and the automatic equipment, voices and move markers,
// the click that chooses the command, radar clicks and parked orders, the
// "SendHome" key, and the command events between client and server.

#include "../SceneTestFixture.h"
#include "game/actions/EAction.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/CommandActions.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPCommandEvents.h"
#include "game/objects/CommandBarHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"
#include "render/ParticleManager.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// A head action that may not be interrupted: its owner takes no orders.
class BusyAction : public EAction
{
public:
    BusyAction() { SetInterruptible(false); }
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionBusyForIssueTest"; }
    int32_t Update() override { return kActionRunning; }
};

// Records every execution as (unit id, target id); refuses the targets of
// the units in mRefused.
class RecordingCommand : public ECommand
{
public:
    explicit RecordingCommand(const char* name) : ECommand(name) {}
    // Writes two fields inherited from ECommand, so a test can turn the recorder into an equipment
    // fetcher. The mask arrives signed and is cast because the field holds flag bits.
    void SetKind(int32_t kind, int32_t mask)
    {
        mGroup = kind;
        mEquipmentSource = static_cast<uint32_t>(mask);
    }
    // Overwrites all three flags together, so a later call must repeat the ones it wants to keep:
    // SetFlags(false, true, false) also clears an earlier armOnSelf. The parameters name what the
    // tests see: armOnSelf sets mNeedsPickedTarget and leftClick sets mQuickIssue.
    void SetFlags(bool armOnSelf, bool staysArmed, bool leftClick)
    {
        mNeedsPickedTarget = armOnSelf;
        mStaysArmed = staysArmed;
        mQuickIssue = leftClick;
    }
    // The answer depends on the unit that would carry out the order, not on the target it is
    // offered. This lets one unit of a selection refuse while its neighbour accepts the same
    // target.
    bool CheckTarget(EGenericObject* unit, EActor*, int32_t) override
    {
        return mRefused.count(unit->GetId()) == 0;
    }
    bool CheckActor(EGenericObject* unit) override { return mUnable.count(unit->GetId()) == 0; }
    // The record is complete before the callback runs. The order matters, because a callback may
    // remove the target or other units from the scene, and the ids must be read while the objects
    // still exist. A missing target is recorded as -1.
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override
    {
        mExecuted.emplace_back(unit->GetId(), target != nullptr ? target->GetId() : -1);
        mLastChild = childId;
        if (mOnExecute)
            mOnExecute(unit);
    }
    // Counted apart from Execute because the two can differ: a game of type 6 only sends the
    // order, so mIssued becomes 1 while mExecuted stays empty.
    void OnIssued(EGenericObject*, EActor*, int32_t) override { ++mIssued; }

    // Holds ids rather than pointers, so an entry stays harmless after its unit has left the
    // scene. It is read by CheckTarget, while mUnable is read by CheckActor, which lets a test
    // tell the two refusals apart.
    std::set<int32_t> mRefused;
    // units that cannot carry the command out at all
    std::set<int32_t> mUnable;
    std::vector<std::pair<int32_t, int32_t>> mExecuted;
    int32_t mIssued = 0;
    int32_t mLastChild = 0;
    std::function<void(EGenericObject*)> mOnExecute;
};

// A mission that writes its command hooks into one shared list, so a single comparison proves both
// how often they were called and in what order.
class HookMission : public EMission
{
public:
    // The call is logged before the veto is decided, so a vetoed unit still leaves a "can:" entry.
    // With mRefused left null, no real unit is refused.
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject*) override
    {
        mCalls.push_back(std::string("can:") + command.GetText());
        return unit != mRefused;
    }
    void OnCommandBefore(const BLString&, EGenericObject*, EGenericObject*) override
    {
        mCalls.push_back("before");
    }
    void OnCommandAfter(const BLString&, EGenericObject*, EGenericObject*) override
    {
        mCalls.push_back("after");
    }
    bool CanSendToPosition(const kit::Vector&) override { return mPlaceOrders; }
    EGenericObject* mRefused = nullptr;
    bool mPlaceOrders = true;
    std::vector<std::string> mCalls;
};

// The command bar as the game sees it.
struct FakeCommandBar
{
    // The defaults describe a bar that agrees to everything, with nothing armed and nothing under
    // the cursor; a test changes just the fields it is about. Several expected numbers come from
    // the clicked point (100, 200, 10), such as a marker height of 15, so changing it breaks those
    // checks.
    ECommand* armed = nullptr;
    kit::Vector clicked{100.0f, 200.0f, 10.0f};
    EGenericObject* underCursor = nullptr;
    int32_t childId = 0;
    bool validTarget = true;
    bool groupCheck = true;
    bool severalSelected = false;
    std::vector<CommandBarHooks::Offer> offers;
};

// Stands in for the action that runs a named command.
class CommandAction : public EAction
{
public:
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionCommandForTest"; }
    int32_t Update() override { return kActionRunning; }
};

// Replaces the game's own source of command actions. Units count as free unless their id is in
// mBusy, and inserts are logged with the unit id, command name and mode.
class FakeActions : public ICommandActions
{
public:
    bool IsFreeForOrders(EGenericObject* unit) override { return mBusy.count(unit->GetId()) == 0; }
    // Puts a real action into the unit's list instead of just logging the request, because the
    // SendHome test also checks what the list writes to a recording stream. The mode is passed on
    // unchanged, so the recorded mode can be compared with the requested one.
    EAction* InsertExecuteCommand(EGenericObject* unit, const char* command, int32_t mode) override
    {
        mInserted.push_back({unit->GetId(), command, mode});
        auto* action = new CommandAction();
        unit->GetActionList().Insert(mode, action);
        action->Init(unit);
        return action;
    }
    struct Insert
    {
        int32_t id;
        std::string command;
        int32_t mode;
    };
    std::set<int32_t> mBusy;
    std::vector<Insert> mInserted;
};

class IssueCommandTest : public SceneTest
{
protected:
    // Replaces the game's global hooks with lambdas that read mBar when they are called. A test
    // can therefore change mBar between two orders and the next order sees the new state.
    void SetUp() override
    {
        SceneTest::SetUp();
        // the tests start with the three switches off, whatever ran before
        mSwitchesBefore = {k7_autogetequipment.GetBool(), k7_voiceenabled.GetBool(),
                           k7_leftclicksystem.GetBool()};
        k7_autogetequipment.SetBool(false);
        k7_voiceenabled.SetBool(false);
        k7_leftclicksystem.SetBool(false);
        // These managers must exist before the commands below are built. The tests never register
        // a command by hand, yet a received MPCommandEvent finds "Extinguish" by its name, so
        // construction is what makes a command known.
        EVoiceTable::Create();
        ParticleManager::Create();
        ECommandManager::Create();
        mMove = new RecordingCommand("MoveTo");
        mExtinguish = new RecordingCommand("Extinguish");
        CommandBarHooks& hooks = GetCommandBarHooks();
        hooks.armedCommand = [this] { return mBar.armed; };
        hooks.setArmedCommand = [this](ECommand* command) { mBar.armed = command; };
        hooks.clickedPosition = [this] { return mBar.clicked; };
        hooks.setClickedPosition = [this](const kit::Vector& position) { mBar.clicked = position; };
        // The screen coordinates are ignored and the pick comes from mBar. The numbers that tests
        // pass to IssueCommandAtCursor therefore have no influence on what is hit.
        hooks.objectUnderCursor = [this](float, float, EGenericObject** object, int32_t* childId)
        {
            *object = mBar.underCursor;
            *childId = mBar.childId;
            return mBar.validTarget;
        };
        hooks.cursorOnSeveralSelectedUnits = [this] { return mBar.severalSelected; };
        hooks.canIssueToSelection = [this](ECommand*, EGenericObject*, int32_t) { return mBar.groupCheck; };
        hooks.offeredCommands = [this](float, float) { return mBar.offers; };
        GameHooks& game = GetGameHooks();
        game.pingRadar = [this](const kit::Vector& position) { mPings.push_back(position); };
        game.closeInfoBar = [this] { ++mInfoBarClosed; };
    }

    // Undoes SetUp from the outside in. The scene is torn down while the command, particle and
    // voice managers still exist, and these then go in the reverse order of their creation.
    void TearDown() override
    {
        // The hooks hold lambdas that capture this fixture, and some tests add lambdas that
        // capture their own local variables. They are global, so left in place they would refer to
        // dead objects in the next test.
        GetCommandBarHooks() = CommandBarHooks();
        GetGameHooks() = GameHooks();
        // The SendHome test installs a FakeActions from its own stack, which is already gone here.
        // The pointer is dropped before the scene is torn down, so nothing can call through it.
        SetCommandActions(nullptr);
        k7_autogetequipment.SetBool(mSwitchesBefore[0]);
        k7_voiceenabled.SetBool(mSwitchesBefore[1]);
        k7_leftclicksystem.SetBool(mSwitchesBefore[2]);
        SceneTest::TearDown();
        ECommandManager::Destroy();
        ParticleManager::Destroy();
        EVoiceTable::Destroy();
    }

    // Gives the object a box of 2 by 2 by 2 around (x, y), standing on height 0, and puts it into
    // the scene. Its centre is therefore (x, y, 1), and that height of 1 shows up in the positions
    // relative to a target: a click at height 10 becomes 9.
    template <typename T>
    T* Add(T* object, float x = 0.0f, float y = 0.0f)
    {
        object->ExtendBoundingBox(kit::Vector(x - 1.0f, y - 1.0f, 0.0f));
        object->ExtendBoundingBox(kit::Vector(x + 1.0f, y + 1.0f, 2.0f));
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    // A commandable squad person with the commands, selected.
    EPerson* SelectedPerson(std::initializer_list<const char*> commands, float x = 0.0f)
    {
        // Placed at y = 0, and at x = 0 unless told otherwise, so several persons may share one
        // spot. Calls add to the selection and do not replace it; a test that wants a single
        // speaker has to clear the selection first.
        EPerson* person = Add(new EPerson(mPersonPrototype.get()), x);
        person->SetRole(kPersonRoleSquad);
        person->mCommandable = true;
        for (const char* name : commands)
            person->AssignCommand(BLString(name), 1);
        EXPECT_TRUE(mScene->AddToSelection(person, false));
        return person;
    }
    // The vehicle joins the scene but is neither selected nor given a command, so it can serve as
    // a plain target. Tests that want it to act add both themselves.
    EVehicle* Vehicle(int32_t functionType, float x, float y = 0.0f)
    {
        auto* vehicle = new EVehicle(mVehiclePrototype.get());
        // the scene files service vehicles by their function when they join
        vehicle->SetFunctionType(functionType);
        vehicle->mCommandable = true;
        return Add(vehicle, x, y);
    }
    static int32_t VoiceRequests() { return EVoiceTable::GetInstance()->GetRequestCount(); }
    static const EVoiceTable::Request& LastVoice() { return EVoiceTable::GetInstance()->GetLastRequest(); }
    // Lists the names of the effects present now, in list order, with new ones at the end. Markers
    // of earlier orders stay in the list, so a test that issues several moves has to expect the
    // old names too.
    std::vector<std::string> Markers() const
    {
        std::vector<std::string> names;
        for (const ParticleEffect* effect : QOR::Game::GetInstance()->GetParticleEffects())
            names.push_back(effect->GetName());
        return names;
    }
    static std::vector<std::string> QueuedToServer()
    {
        std::vector<std::string> names;
        MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToServer();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            names.push_back(queue.GetAt(i)->GetName());
        return names;
    }

    // Units are built on a raw pointer to their prototype. As fixture members the prototypes
    // outlive the scene that TearDown dismantles. They are shared by the units of a test, so
    // changing a voice set here also changes units that already exist.
    std::unique_ptr<EPersonPrototype> mPersonPrototype = std::make_unique<EPersonPrototype>(
        BLWString("persons"), BLWString("medic"), BLWString("mod:medic.k7p"));
    std::unique_ptr<EVehiclePrototype> mVehiclePrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("pump"), BLWString("mod:pump.k7p"));
    RecordingCommand* mMove = nullptr;
    RecordingCommand* mExtinguish = nullptr;
    FakeCommandBar mBar;
    std::vector<kit::Vector> mPings;
    // The settings as they were before the test, in the order equipment, voice, left click.
    // TearDown restores them by index, so both places must keep the same order.
    std::array<bool, 3> mSwitchesBefore{};
    int32_t mInfoBarClosed = 0;
};

TEST_F(IssueCommandTest, GameTypesSendRunOrNeither)
{
    // Type 6 sends without running, 11 does both, and 0, 1, 3, 9 and 12 run without sending. The
    // other types do neither, yet IssueCommand still reports success for them.
    const struct
    {
        int32_t type;
        bool sends;
        bool runs;
    } cases[] = {
        {0, false, true},   {1, false, true}, {2, false, false}, {3, false, true},  {4, false, false},
        {5, false, false},  {6, true, false}, {7, false, false}, {8, false, false}, {9, false, true},
        {10, false, false}, {11, true, true}, {12, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        QOR::Game* game = StartGame(c.type);
        auto* mission = new HookMission();
        game->SetMission(mission);
        EPerson* unit = SelectedPerson({"Extinguish"});
        EVehicle* target = Vehicle(3, 50.0f);
        // The recorder lives in the fixture and survives the change of game, so what the previous
        // round left behind has to be cleared or the counts of 1 would fail.
        mExtinguish->mExecuted.clear();
        mExtinguish->mIssued = 0;

        EXPECT_TRUE(game->IssueCommand(mExtinguish, target, 7, false, false));
        // Holds for all thirteen types: the command is told that it was issued even where it is
        // neither sent nor run.
        EXPECT_EQ(mExtinguish->mIssued, 1);
        EXPECT_EQ(mExtinguish->mExecuted.size(), c.runs ? 1u : 0u);
        if (c.runs)
        {
            EXPECT_EQ(mExtinguish->mExecuted.front(), std::make_pair(unit->GetId(), target->GetId()));
            // The mission is asked for permission in every type, but the before and after hooks
            // surround the execution and so appear just where the command runs.
            EXPECT_EQ(mission->mCalls, (std::vector<std::string>{"can:Extinguish", "before", "after"}));
        }
        else
        {
            EXPECT_EQ(mission->mCalls, std::vector<std::string>{"can:Extinguish"});
        }
        if (c.sends)
        {
            // the pending selection goes first; the position is relative to
            // the target's centre
            ASSERT_EQ(QueuedToServer(),
                      (std::vector<std::string>{"MPSelectionChangedEvent", "MPCommandEvent"}));
            const auto* event = static_cast<MPCommandEvent*>(game->GetEventsToServer().GetAt(1));
            EXPECT_STREQ(event->GetCommand().GetText(), "Extinguish");
            EXPECT_EQ(event->GetTargetId(), target->GetId());
            // The click at (100, 200, 10) minus the target's centre at (50, 0, 1) gives (50, 200,
            // 9). The receiver adds its own target position back, so the point follows the target
            // if it stands elsewhere on the other machine.
            EXPECT_FLOAT_EQ(event->GetPosition().x, 50.0f);
            EXPECT_FLOAT_EQ(event->GetPosition().y, 200.0f);
            EXPECT_FLOAT_EQ(event->GetPosition().z, 9.0f);
            EXPECT_EQ(event->GetChildId(), 7);
        }
        else
        {
            EXPECT_TRUE(QueuedToServer().empty());
        }
        // The next round needs an empty scene and no running game; a unit left over would still be
        // selected and would take the next order as well.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(IssueCommandTest, ClientSendsOneCommandPerAcceptedUnitAfterItsSelection)
{
    QOR::Game* game = StartGame(6);
    SelectedPerson({"MoveTo"});
    SelectedPerson({"MoveTo"});
    EPerson* refused = SelectedPerson({"MoveTo"});
    mMove->mRefused.insert(refused->GetId());
    // Marks the selection as not yet sent. The event for it has to enter the queue before the
    // commands, because the server applies a command to the selection it holds for that client.
    mScene->SetSelectionChanged(true);

    // Three units are selected and one refuses the target, which leaves two command events. The
    // last argument skips the group check, so the refusal is found unit by unit.
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, true));
    EXPECT_EQ(QueuedToServer(),
              (std::vector<std::string>{"MPSelectionChangedEvent", "MPCommandEvent", "MPCommandEvent"}));
    const auto* selection = static_cast<MPSelectionChangedEvent*>(game->GetEventsToServer().GetAt(0));
    // The selection event names all three, including the unit that refuses: refusing concerns this
    // one command and not the selection.
    EXPECT_EQ(selection->GetObjects().size(), 3u);
    // without a target the clicked position travels as it is
    const auto* command = static_cast<MPCommandEvent*>(game->GetEventsToServer().GetAt(1));
    EXPECT_EQ(command->GetTargetId(), -1);
    EXPECT_FLOAT_EQ(command->GetPosition().x, 100.0f);
    EXPECT_TRUE(mMove->mExecuted.empty());
}

TEST_F(IssueCommandTest, GroupCheckStopsTheWholeCommandAndSkippingItRunsTheRest)
{
    QOR::Game* game = StartGame(0);
    EPerson* first = SelectedPerson({"Extinguish"});
    EPerson* second = SelectedPerson({"Extinguish"});
    mExtinguish->mRefused.insert(first->GetId());

    // A failed group check ends the order before any unit is tried, although the second person
    // could have carried it out.
    mBar.groupCheck = false;
    EXPECT_FALSE(game->IssueCommand(mExtinguish, nullptr, 0, true, false));
    EXPECT_TRUE(mExtinguish->mExecuted.empty());

    // The group check would still fail, but the last argument skips it. The first person is then
    // dropped by its own target check and the second one executes.
    EXPECT_TRUE(game->IssueCommand(mExtinguish, nullptr, 0, true, true));
    ASSERT_EQ(mExtinguish->mExecuted.size(), 1u);
    EXPECT_EQ(mExtinguish->mExecuted.front().first, second->GetId());

    // nobody takes it: false
    mExtinguish->mRefused.insert(second->GetId());
    EXPECT_FALSE(game->IssueCommand(mExtinguish, nullptr, 0, true, true));
    // A missing command is answered with false and must not be dereferenced.
    EXPECT_FALSE(game->IssueCommand(nullptr, nullptr, 0, true, true));
}

TEST_F(IssueCommandTest, WithoutACommandBarTheActorCheckIsMadeUnitByUnit)
{
    QOR::Game* game = StartGame(0);
    EPerson* unable = SelectedPerson({"Extinguish"});
    EPerson* able = SelectedPerson({"Extinguish"});
    mExtinguish->mUnable.insert(unable->GetId());

    // an order that asks for the group check with no command bar to ask
    // it (a headless host, a script): the actor test is made unit by unit
    GetCommandBarHooks().canIssueToSelection = nullptr;
    EXPECT_TRUE(game->IssueCommand(mExtinguish, nullptr, 0, true, false));
    ASSERT_EQ(mExtinguish->mExecuted.size(), 1u);
    EXPECT_EQ(mExtinguish->mExecuted.front().first, able->GetId());
    EXPECT_EQ(mExtinguish->mIssued, 1);
    // nobody able: nothing issued
    mExtinguish->mUnable.insert(able->GetId());
    EXPECT_FALSE(game->IssueCommand(mExtinguish, nullptr, 0, true, false));

    // a skipped group check (a button's own press) leaves the refusal to
    // the command, which may answer it itself
    mExtinguish->mExecuted.clear();
    EXPECT_TRUE(game->IssueCommand(mExtinguish, nullptr, 0, true, true));
    // Both persons are marked as unable, yet both execute. With the group check skipped, the actor
    // test is left out too, and not merely moved to the single units.
    EXPECT_EQ(mExtinguish->mExecuted.size(), 2u);
}

TEST_F(IssueCommandTest, UnitsWithoutTheCommandOrOrdersAreSkipped)
{
    // Puts four kinds of unsuitable units into one selection: one lacks the command, one has a
    // head action that may not be interrupted, one is not commandable and one is vetoed by the
    // mission. If a single rule failed, the order would return true.
    QOR::Game* game = StartGame(0);
    SelectedPerson({"MoveTo"});
    EPerson* refusing = SelectedPerson({"Extinguish"});
    refusing->GetActionList().Insert(0, new BusyAction());
    EPerson* notCommandable = SelectedPerson({"Extinguish"});
    // Has to be changed after the helper, which sets the flag to true and needs the person to be
    // selectable.
    notCommandable->mCommandable = false;
    auto* mission = new HookMission();
    EPerson* vetoed = SelectedPerson({"Extinguish"});
    mission->mRefused = vetoed;
    game->SetMission(mission);

    EXPECT_FALSE(game->IssueCommand(mExtinguish, nullptr, 0, true, true));
    EXPECT_EQ(mExtinguish->mIssued, 0);
}

TEST_F(IssueCommandTest, ArmOnSelfCommandAimedAtASelectedUnitIsArmed)
{
    QOR::Game* game = StartGame(0);
    auto* checkVictim = new RecordingCommand("CheckVictim");
    checkVictim->SetFlags(true, false, true);
    EPerson* unit = SelectedPerson({"CheckVictim"});

    // The unit is both selected and the target, so the order puts the command on the cursor and
    // waits for a second click to name the real target. That counts as success, although nothing
    // has been executed.
    EXPECT_TRUE(game->IssueCommand(checkVictim, unit, 0, true, false));
    EXPECT_EQ(mBar.armed, checkVictim);
    EXPECT_TRUE(checkVictim->mExecuted.empty());

    // a carried person counts as the unit itself
    mBar.armed = nullptr;
    EPerson* carried = Add(new EPerson(mPersonPrototype.get()), 30.0f);
    // The carried person is not selected itself; the link to its carrier is what makes the order
    // count as aimed at a selected unit.
    carried->mCarrierId = unit->GetId();
    EXPECT_TRUE(game->IssueCommand(checkVictim, carried, 0, true, false));
    EXPECT_EQ(mBar.armed, checkVictim);
    EXPECT_TRUE(checkVictim->mExecuted.empty());
}

TEST_F(IssueCommandTest, AClientsArmOnSelfCommandLeavesTheHostsCursorAlone)
{
    QOR::Game* game = StartGame(3);
    auto* checkVictim = new RecordingCommand("CheckVictim");
    checkVictim->SetFlags(true, false, true);
    EPerson* unit = Add(new EPerson(mPersonPrototype.get()));
    unit->mCommandable = true;
    unit->mOwner = 2;
    unit->AssignCommand(BLString("CheckVictim"), 1);
    // The unit belongs to player 2 and is in that player's selection, not in the host's own. The
    // sender set on the event below is what leads Execute to this selection.
    ASSERT_TRUE(mScene->AddToSelectionOf(2, unit, false));

    MPCommandEvent received(BLString("CheckVictim"), unit, kit::Vector(), 0);
    received.SetSender(2);
    received.Execute();
    // The same order given locally would arm the command, as the test above shows. Here it comes
    // from another machine, so the host's command bar must stay empty and nothing runs.
    EXPECT_EQ(mBar.armed, nullptr);
    EXPECT_TRUE(checkVictim->mExecuted.empty());
    // The remote state has to end with the event. If it stayed on, the host's own next orders
    // would lose their voices and markers.
    EXPECT_FALSE(game->IsRemoteCommandActive());
}

TEST_F(IssueCommandTest, EquipmentComesFromTheNearestServiceVehicleCarryingIt)
{
    QOR::Game* game = StartGame(0);
    auto* fetch = new RecordingCommand("GetExtinguisher");
    // the extinguisher: its source flag
    constexpr uint32_t kExtinguisher = 0x10000;
    constexpr uint32_t kShears = 0x20000;
    fetch->SetKind(ECommand::kKindFetchEquipment, static_cast<int32_t>(kExtinguisher));
    EPerson* unit = SelectedPerson({"GetExtinguisher"});
    EVehicle* far = Vehicle(3, 500.0f);
    far->SetFlags(kExtinguisher | kShears);
    EVehicle* near = Vehicle(3, 0.0f, 100.0f);
    near->SetFlags(kExtinguisher);
    // Civil is 10 away and otherKit 20, both closer than near at 100. Civil carries the
    // extinguisher but has function type 0, and otherKit is a service vehicle with the wrong
    // equipment, so neither may win on distance alone.
    EVehicle* civil = Vehicle(0, 10.0f);
    civil->SetFlags(kExtinguisher);
    EVehicle* otherKit = Vehicle(3, 20.0f);
    otherKit->SetFlags(kShears);

    // off: tested against the unit itself
    EXPECT_TRUE(game->IssueCommand(fetch, unit, 0, true, false));
    EXPECT_EQ(fetch->mExecuted.back(), std::make_pair(unit->GetId(), unit->GetId()));
    EXPECT_TRUE(mPings.empty());

    k7_autogetequipment.SetBool(true);
    EXPECT_TRUE(game->IssueCommand(fetch, unit, 0, true, false));
    EXPECT_EQ(fetch->mExecuted.back(), std::make_pair(unit->GetId(), near->GetId()));
    // The radar shows where the unit is being sent, which is the vehicle chosen for it and not the
    // unit that was clicked. The y of 100 identifies near.
    ASSERT_EQ(mPings.size(), 1u);
    EXPECT_FLOAT_EQ(mPings.front().y, 100.0f);

    // equally near: the first in list order
    EVehicle* twin = Vehicle(3, 100.0f, 0.0f);
    twin->SetFlags(kExtinguisher);
    EVehicle* twinLater = Vehicle(3, -100.0f, 0.0f);
    twinLater->SetFlags(kExtinguisher);
    // a defect takes the near one's equipment away
    near->SetDefect(true);
    ASSERT_EQ(near->GetCarriedEquipment(), 0);
    // Guards the assumption behind the tie: the twin added first must also have the lower id,
    // otherwise the next check would prove nothing about list order.
    ASSERT_LT(twin->GetId(), twinLater->GetId());
    EXPECT_TRUE(game->IssueCommand(fetch, unit, 0, true, false));
    EXPECT_EQ(fetch->mExecuted.back().second, twin->GetId());

    // a remote command pings nothing
    game->BeginRemoteCommand(kit::Vector(), 0);
    EXPECT_TRUE(game->IssueCommand(fetch, unit, 0, true, false));
    game->EndRemoteCommand();
    // Three orders were redirected to a vehicle, but just the two local ones pinged.
    EXPECT_EQ(mPings.size(), 2u);
}

TEST_F(IssueCommandTest, UnitsTargetThemselvesWhenTheCursorIsOnOneOfSeveral)
{
    QOR::Game* game = StartGame(0);
    EPerson* first = SelectedPerson({"Extinguish"});
    EPerson* second = SelectedPerson({"Extinguish"});
    mBar.severalSelected = true;
    // The cursor is on the first person, yet the second does not receive the first as its target.
    // With several units selected, an order aimed at one of them turns into an order of each unit
    // on itself.
    EXPECT_TRUE(game->IssueCommand(mExtinguish, first, 0, true, false));
    EXPECT_EQ(mExtinguish->mExecuted,
              (std::vector<std::pair<int32_t, int32_t>>{{first->GetId(), first->GetId()},
                                                        {second->GetId(), second->GetId()}}));
}

TEST_F(IssueCommandTest, VoiceOfPersonsAndVehicles)
{
    QOR::Game* game = StartGame(0);
    mVehiclePrototype->mSound = 6;
    mVehiclePrototype->mGender = 1;
    EVehicle* vehicle = Vehicle(3, 0.0f);
    vehicle->AssignCommand(BLString("MoveTo"), 1);
    ASSERT_TRUE(mScene->AddToSelection(vehicle, false));

    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    // A voice is requested although the voice switch is off. The switch decides which variant is
    // used, not whether the unit answers.
    ASSERT_EQ(VoiceRequests(), 1);
    EXPECT_STREQ(LastVoice().mGroup.GetText(), "MoveTo");
    EXPECT_EQ(LastVoice().mSpeaker, BLString("Woman")); // the crew's category
    EXPECT_EQ(LastVoice().mVariant, 6);                 // the crew's voice set

    k7_voiceenabled.SetBool(true);
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    // The radio variant is the crew's voice set plus 10, so set 6 becomes 16.
    EXPECT_EQ(LastVoice().mVariant, 16);
    // only the ground moves take the radio voice
    vehicle->AssignCommand(BLString("Extinguish"), 1);
    EXPECT_TRUE(game->IssueCommand(mExtinguish, nullptr, 0, true, false));
    EXPECT_EQ(LastVoice().mVariant, 6);

    // no feedback asked, or a remote command: silent
    const int32_t before = VoiceRequests();
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, false, false));
    game->BeginRemoteCommand(kit::Vector(), 0);
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    game->EndRemoteCommand();
    EXPECT_EQ(VoiceRequests(), before);

    // a person of voice set -1 says nothing; of set 3 speaks its own
    mScene->ClearSelection(false);
    SelectedPerson({"MoveTo"});
    mPersonPrototype->mVoice = -1;
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    EXPECT_EQ(VoiceRequests(), before);
    mPersonPrototype->mVoice = 3;
    mPersonPrototype->mGender = 2;
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    // The voice switch is still on, but a person keeps its own set of 3 and does not move to 13;
    // the shift by 10 applies to the vehicle's crew.
    EXPECT_EQ(LastVoice().mVariant, 3);
    EXPECT_EQ(LastVoice().mSpeaker, BLString("Kid"));
}

TEST_F(IssueCommandTest, MoveMarkerByWhatTheSelectionHolds)
{
    QOR::Game* game = StartGame(0);
    SelectedPerson({"MoveTo"});
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    EXPECT_EQ(Markers(), std::vector<std::string>{"unitmove"});
    // The marker floats 5 above the clicked point: 10 + 5 = 15.
    EXPECT_FLOAT_EQ(game->GetParticleEffects().back()->GetPosition().z, 15.0f);

    EVehicle* vehicle = Vehicle(3, 0.0f);
    vehicle->AssignCommand(BLString("MoveTo"), 1);
    // The person stays selected, so this is a mixed selection, and the vehicle in it is enough to
    // change the marker to the second kind.
    ASSERT_TRUE(mScene->AddToSelection(vehicle, false));
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    EXPECT_EQ(Markers(), (std::vector<std::string>{"unitmove", "unitmove_b"}));

    // other commands and remote commands show none
    vehicle->AssignCommand(BLString("Extinguish"), 1);
    EXPECT_TRUE(game->IssueCommand(mExtinguish, nullptr, 0, true, true));
    // A remote command brings its own position, which hides the clicked one until
    // EndRemoteCommand. That is why y reads 2 inside the pair and 200 again after it.
    game->BeginRemoteCommand(kit::Vector(1, 2, 3), 0);
    EXPECT_TRUE(game->IssueCommand(mMove, nullptr, 0, true, false));
    EXPECT_FLOAT_EQ(game->GetCommandPosition().y, 2.0f);
    game->EndRemoteCommand();
    EXPECT_EQ(Markers().size(), 2u);
    EXPECT_FLOAT_EQ(game->GetCommandPosition().y, 200.0f);
}

TEST_F(IssueCommandTest, CommandsThatChangeTheSelectionOrRemoveUnits)
{
    QOR::Game* game = StartGame(0);
    EPerson* first = SelectedPerson({"Extinguish"});
    EPerson* second = SelectedPerson({"Extinguish"});
    EPerson* third = SelectedPerson({"Extinguish"});
    // Read in advance, because the person is removed while the order runs and can no longer be
    // asked for its id afterwards.
    const int32_t thirdId = third->GetId();

    // the first deselects the second and removes the third
    mExtinguish->mOnExecute = [&](EGenericObject* unit)
    {
        if (unit != first)
            return;
        mScene->RemoveFromSelection(second);
        mScene->RemoveActor(third);
    };
    EXPECT_TRUE(game->IssueCommand(mExtinguish, nullptr, 0, true, true));
    // Three units were selected at the start. The walk must notice that the second has been
    // deselected and the third no longer exists; following a list made at the beginning would
    // touch a removed unit.
    EXPECT_EQ(mExtinguish->mExecuted.size(), 1u);
    EXPECT_EQ(mScene->GetGenericObject(thirdId), nullptr);

    // a command that removes its target stops the walk
    SelectedPerson({"Extinguish"});
    // Two persons are now selected, the first one from above and the new one, so a count of 1
    // shows that the walk ended when the target vanished.
    EVehicle* target = Vehicle(3, 40.0f);
    mExtinguish->mExecuted.clear();
    mExtinguish->mOnExecute = [&](EGenericObject*)
    {
        if (target != nullptr)
            mScene->RemoveActor(target);
        target = nullptr;
    };
    EXPECT_TRUE(game->IssueCommand(mExtinguish, target, 0, true, true));
    EXPECT_EQ(mExtinguish->mExecuted.size(), 1u);
}

TEST_F(IssueCommandTest, ClickWithAnArmedCommand)
{
    QOR::Game* game = StartGame(0);
    EPerson* unit = SelectedPerson({"Extinguish"});
    EVehicle* target = Vehicle(3, 30.0f);
    mBar.underCursor = target;
    mBar.childId = 5;

    mBar.armed = mExtinguish;
    EXPECT_TRUE(game->IssueCommandAtCursor(1, 2, false));
    // The part of the object that was hit travels with the click: the 5 set on the bar reaches
    // Execute unchanged. The command is then taken off the cursor, as it was not marked to stay
    // armed.
    EXPECT_EQ(mExtinguish->mLastChild, 5);
    EXPECT_EQ(mBar.armed, nullptr);

    mExtinguish->SetFlags(false, true, false);
    mBar.armed = mExtinguish;
    EXPECT_TRUE(game->IssueCommandAtCursor(1, 2, false));
    EXPECT_EQ(mBar.armed, mExtinguish);

    // refused: false, or under the left-click system a deselecting click
    mBar.groupCheck = false;
    EXPECT_FALSE(game->IssueCommandAtCursor(1, 2, false));
    // The command is still flagged to stay armed, but a refusal clears it all the same.
    EXPECT_EQ(mBar.armed, nullptr);
    k7_leftclicksystem.SetBool(true);
    mBar.armed = mExtinguish;
    // With the strict argument, the refused click changes nothing beyond the cursor: the unit
    // stays selected and the info bar open. Without it, the click below counts as handled, returns
    // true and empties the selection.
    EXPECT_FALSE(game->IssueCommandAtCursor(1, 2, true));
    EXPECT_TRUE(mScene->GetSelection().size() == 1u && mInfoBarClosed == 0);
    mBar.armed = mExtinguish;
    EXPECT_TRUE(game->IssueCommandAtCursor(1, 2, false));
    EXPECT_TRUE(mScene->GetSelection().empty());
    EXPECT_EQ(mInfoBarClosed, 1);

    // an armed command other than a ground move with no valid target
    mScene->AddToSelection(unit, false);
    // Allows the group check again, so that the missing valid target is the sole reason for the
    // refusal that follows.
    mBar.groupCheck = true;
    mBar.validTarget = false;
    mBar.armed = mExtinguish;
    // The command is also on offer, which proves that a failed armed command does not fall through
    // to the choice among offered ones within the same click.
    mBar.offers = {{mExtinguish, 1}};
    EXPECT_FALSE(game->IssueCommandAtCursor(1, 2, false));
    EXPECT_EQ(mBar.armed, nullptr);
}

TEST_F(IssueCommandTest, ClickChoosesAnOfferedCommand)
{
    auto* a = new RecordingCommand("CmdA");
    auto* b = new RecordingCommand("CmdB");
    auto* c = new RecordingCommand("CmdC");
    c->SetFlags(false, false, true);
    // Without the left-click system the highest number wins and the earlier entry breaks a tie, so
    // b beats c at 3. With it, a plain click takes the first entry. A strict click takes a sole
    // offer, or among several the one flagged for quick issue, which is c; without such a flag
    // nothing is issued.
    const struct
    {
        bool leftClickSystem;
        bool strict;
        std::vector<CommandBarHooks::Offer> offers;
        ECommand* expected;
    } cases[] = {
        {false, false, {{a, 1}, {b, 3}, {c, 3}}, b},
        {false, true, {{a, 1}, {b, 3}, {c, 3}}, b},
        {false, false, {}, nullptr},
        {true, false, {{a, 1}, {b, 3}, {c, 3}}, a},
        {true, true, {{a, 1}, {b, 3}, {c, 3}}, c},
        {true, true, {{a, 1}, {b, 3}}, nullptr},
        {true, true, {{a, 1}}, a},
        {true, false, {}, nullptr},
    };
    QOR::Game* game = StartGame(0);
    SelectedPerson({"CmdA", "CmdB", "CmdC"});
    // Nothing is armed and there is no valid target under the cursor. The offered commands are
    // still used, because that requirement belongs to armed commands.
    mBar.validTarget = false;
    int32_t i = 0;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(i++);
        k7_leftclicksystem.SetBool(test.leftClickSystem);
        mBar.offers = test.offers;
        for (RecordingCommand* command : {a, b, c})
            command->mIssued = 0;
        EXPECT_EQ(game->IssueCommandAtCursor(0, 0, test.strict), test.expected != nullptr);
        for (RecordingCommand* command : {a, b, c})
            EXPECT_EQ(command->mIssued, command == test.expected ? 1 : 0) << command->GetName().GetText();
    }
}

TEST_F(IssueCommandTest, RadarClickSendsTheArmedMoveToAFreeSpot)
{
    QOR::Game* game = StartGame(0);
    EPerson* unit = SelectedPerson({"MoveTo"});
    std::vector<float> radii;
    // Larger than any radius that is tried, so the search fails until a test lowers it.
    float foundAt = 99999.0f;
    ERouteFinder::GetInstance()->SetFreeSpotSearch(
        [&](EActor* object, kit::Vector& position, float radius, int32_t flags)
        {
            EXPECT_EQ(object, unit);
            EXPECT_EQ(flags, 8192);
            radii.push_back(radius);
            // Moves the point on failed attempts too. With success at the second radius, a search
            // that kept the changed point would end at x = 302; the expected 301 proves that each
            // attempt starts from the clicked spot again.
            position.x += 1.0f;
            return radius >= foundAt;
        });

    // nothing armed, or no free spot within 5000: nothing happens
    game->OnRadarClick(kit::Vector(300, 400, 0));
    EXPECT_TRUE(radii.empty());
    mBar.armed = mMove;
    game->OnRadarClick(kit::Vector(300, 400, 0));
    // The search widens in three steps and then gives up. The order is not executed and the
    // clicked position keeps its old value, so a failed radar click leaves no trace there.
    EXPECT_EQ(radii, (std::vector<float>{200.0f, 1000.0f, 5000.0f}));
    EXPECT_TRUE(mMove->mExecuted.empty());
    EXPECT_FLOAT_EQ(mBar.clicked.x, 100.0f);

    radii.clear();
    foundAt = 1000.0f;
    // The move is not armed again here, so this click also relies on the failed one having left it
    // on the cursor.
    game->OnRadarClick(kit::Vector(300, 400, 0));
    EXPECT_EQ(radii, (std::vector<float>{200.0f, 1000.0f}));
    EXPECT_EQ(mMove->mExecuted.size(), 1u);
    EXPECT_FLOAT_EQ(mBar.clicked.x, 301.0f);
    EXPECT_FLOAT_EQ(mBar.clicked.y, 400.0f);
}

TEST_F(IssueCommandTest, ParkedOrdersTakeTheDestination)
{
    QOR::Game* game = StartGame(0);
    auto* mission = new HookMission();
    game->SetMission(mission);
    int32_t placementsEnded = 0;
    GetGameHooks().endOrderPlacement = [&] { ++placementsEnded; };
    EOrder order;
    order.mPrototype = BLWString("mod:plane.k7p");
    game->GetOrderStack().PushPending(order);
    // Parking takes two steps, the entry on the order stack and the flag on the game. The checks
    // below look at both, since one without the other would lose the order or wait for a click
    // that has nothing to place.
    game->SetPendingAircraftOrders(true);

    mission->mPlaceOrders = false;
    // The mission rejects the place, and the order stays parked with its flag, so the player can
    // try another spot.
    EXPECT_FALSE(game->PlaceOrdersAt(kit::Vector(10, 20, 30)));
    EXPECT_TRUE(game->HasPendingAircraftOrders());
    EXPECT_EQ(game->GetOrderStack().GetPendingAircraft().size(), 1u);

    mission->mPlaceOrders = true;
    EXPECT_TRUE(game->PlaceOrdersAt(kit::Vector(10, 20, 30)));
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(game->GetOrderStack().GetPendingAircraft().empty());
    EXPECT_EQ(Markers(), std::vector<std::string>{"unitmove_b"});
    // The marker stands 5 above the chosen point, as for a move: 30 + 5 = 35.
    EXPECT_FLOAT_EQ(game->GetParticleEffects().front()->GetPosition().z, 35.0f);
    EXPECT_EQ(placementsEnded, 1);

    // on the radar: no marker and no mission check
    game->GetOrderStack().PushPending(order);
    game->SetPendingAircraftOrders(true);
    // The mission would refuse now, but the radar click does not ask it and the order leaves the
    // stack anyway.
    mission->mPlaceOrders = false;
    game->OnRadarClick(kit::Vector(1, 2, 3));
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(game->GetOrderStack().GetPendingAircraft().empty());
    EXPECT_EQ(Markers().size(), 1u);
}

// The voice control's two ends of a parked order: a spoken target, and the
// release when the sentence ends without one.
TEST_F(IssueCommandTest, ParkedOrdersTakeASpokenTargetOrGoOnWithout)
{
    QOR::Game* game = StartGame(0);
    auto* mission = new HookMission();
    game->SetMission(mission);
    int32_t placementsEnded = 0;
    GetGameHooks().endOrderPlacement = [&] { ++placementsEnded; };
    EOrder order;
    order.mPrototype = BLWString("mod:plane.k7p");
    // Sets both halves of a parked order, the stack entry and the flag, because the test needs the
    // same start twice.
    auto park = [&]
    {
        game->GetOrderStack().PushPending(order);
        game->SetPendingAircraftOrders(true);
    };

    park();
    mission->mPlaceOrders = false;
    EXPECT_FALSE(game->SetPendingOrderTarget(kit::Vector(10, 20, 30)));
    EXPECT_TRUE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(Markers().empty());

    mission->mPlaceOrders = true;
    EXPECT_TRUE(game->SetPendingOrderTarget(kit::Vector(10, 20, 30)));
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(game->GetOrderStack().GetPendingAircraft().empty());
    EXPECT_EQ(Markers(), std::vector<std::string>{"unitmove_b"});
    EXPECT_FLOAT_EQ(game->GetParticleEffects().front()->GetPosition().z, 35.0f);
    // a spoken target leaves the navigator to the sentence's end
    EXPECT_EQ(placementsEnded, 0);

    // the release: the orders go on without a target, once
    park();
    game->FlushPendingOrders(true);
    EXPECT_FALSE(game->HasPendingAircraftOrders());
    EXPECT_TRUE(game->GetOrderStack().GetPendingAircraft().empty());
    EXPECT_EQ(placementsEnded, 1);
    // Nothing is parked any more, so this call has to do nothing. Ending the placement a second
    // time would raise the count to 2.
    game->FlushPendingOrders(true);
    EXPECT_EQ(placementsEnded, 1);
}

TEST_F(IssueCommandTest, SendHomeSendsOwnFreeVehiclesOnRelease)
{
    QOR::Game* game = StartGame(3);
    FakeActions actions;
    SetCommandActions(&actions);
    // Adds a selected service vehicle that knows the command. The result of the selection is not
    // checked here; the count after the setup guards against a selection too small for the test to
    // mean anything.
    auto addVehicle = [&](int32_t owner)
    {
        EVehicle* vehicle = Vehicle(3, 0.0f);
        vehicle->mOwner = owner;
        vehicle->AssignCommand(BLString("GoHome"), 1);
        mScene->AddToSelection(vehicle, false);
        return vehicle;
    };
    // The pointer is not needed, because the units refer to the command by its name.
    new RecordingCommand("GoHome");
    // Of the five selected candidates just this one qualifies. The others fail for one reason
    // each: busy according to FakeActions, owned by player 1, blocked by an uninterruptible
    // action, or a person and not a vehicle.
    EVehicle* own = addVehicle(0);
    EVehicle* busy = addVehicle(0);
    actions.mBusy.insert(busy->GetId());
    addVehicle(1);
    EVehicle* refusing = addVehicle(0);
    refusing->GetActionList().Insert(0, new BusyAction());
    SelectedPerson({"GoHome"});
    ASSERT_GE(mScene->GetSelection().size(), 3u);

    // A positive value is the press and -1 the release. Acting on the press as well would send the
    // vehicle home twice per keystroke.
    game->OnSendHomeKey(1.0f);
    EXPECT_TRUE(actions.mInserted.empty());
    game->SetInputLocked(true);
    // A release during locked input is dropped and not kept for later: after unlocking, a new
    // release is needed to send the vehicle.
    game->OnSendHomeKey(-1.0f);
    EXPECT_TRUE(actions.mInserted.empty());
    game->SetInputLocked(false);

    // the vehicle's actions are recorded: the insert is written as an action
    // record
    EMemoryArchive record;
    own->mRecordActions = true;
    own->mRecordStream = &record;
    game->OnSendHomeKey(-1.0f);
    ASSERT_EQ(actions.mInserted.size(), 1u);
    EXPECT_EQ(actions.mInserted.front().id, own->GetId());
    EXPECT_EQ(actions.mInserted.front().command, "GoHome");
    EXPECT_EQ(actions.mInserted.front().mode, 4);
    own->mRecordActions = false;
    // The stream is a local of this test and dies before TearDown dismantles the scene, so the
    // vehicle must not keep a pointer to it.
    own->mRecordStream = nullptr;

    EMemoryArchive reader(*record.GetStream());
    BLString tag;
    BLString className;
    int32_t mode = -1;
    int32_t id = -1;
    // The record has no field names, so the reads must follow the written order exactly: tag,
    // class name, mode, id.
    reader.ReadString(&tag);
    reader.ReadString(&className);
    reader.ReadInt(&mode);
    reader.ReadInt(&id);
    EXPECT_STREQ(tag.GetText(), "action");
    EXPECT_STREQ(className.GetText(), "EActionCommandForTest");
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(id, own->GetId());
}

TEST_F(IssueCommandTest, ServerRunsAClientCommandAtThePositionRelativeToItsTarget)
{
    QOR::Game* game = StartGame(3);
    EPerson* unit = Add(new EPerson(mPersonPrototype.get()));
    unit->mCommandable = true;
    unit->mOwner = 2;
    unit->AssignCommand(BLString("Extinguish"), 1);
    ASSERT_TRUE(mScene->AddToSelectionOf(2, unit, false));
    EVehicle* target = Vehicle(3, 40.0f);
    kit::Vector seen;
    // The position is copied while the command runs, because the remote position is valid just for
    // that time and has been dropped again when Execute returns.
    mExtinguish->mOnExecute = [&](EGenericObject*) { seen = game->GetCommandPosition(); };

    // The event turns the point (45, 3, 1) into an offset from the target's centre (40, 0, 1),
    // which is (5, 3, 0). On the receiving side the centre is added back, so the command sees x =
    // 45 and y = 3.
    MPCommandEvent sent(BLString("Extinguish"), target, kit::Vector(45, 3, 1), 2);
    EMemoryArchive out;
    ASSERT_TRUE(sent.Write(&out));
    MPCommandEvent received;
    EMemoryArchive in(*out.GetStream());
    ASSERT_TRUE(received.Read(&in));
    // The sender is set by the receiving side after reading. It decides whose selection the
    // command is applied to, here that of player 2.
    received.SetSender(2);
    received.Execute();
    ASSERT_EQ(mExtinguish->mExecuted.size(), 1u);
    EXPECT_EQ(mExtinguish->mExecuted.front(), std::make_pair(unit->GetId(), target->GetId()));
    EXPECT_FLOAT_EQ(seen.x, 45.0f);
    EXPECT_FLOAT_EQ(seen.y, 3.0f);
    EXPECT_FALSE(game->IsRemoteCommandActive());
    // the server itself plays nothing and marks nothing
    EXPECT_EQ(VoiceRequests(), 0);
    EXPECT_TRUE(Markers().empty());

    // a target that is gone drops it, as does an unknown command
    mScene->RemoveActor(target);
    // The event still carries the id of the removed target. It must not be run as an order without
    // a target, which would send the units to a point computed from nothing.
    received.Execute();
    MPCommandEvent unknown(BLString("NoSuchCommand"), nullptr, kit::Vector(), 0);
    unknown.SetSender(2);
    unknown.Execute();
    EXPECT_EQ(mExtinguish->mExecuted.size(), 1u);
}

TEST_F(IssueCommandTest, SelectionEventRoundTripAndDamagedCount)
{
    StartGame(3);
    EPerson* a = Add(new EPerson(mPersonPrototype.get()));
    EPerson* b = Add(new EPerson(mPersonPrototype.get()));
    // The id 9999 belongs to no object. It is skipped on execution without losing its neighbours,
    // and the remaining units keep the order in which they were sent, b before a.
    MPSelectionChangedEvent sent({b->GetId(), 9999, a->GetId()});
    EMemoryArchive out;
    ASSERT_TRUE(sent.Write(&out));
    MPSelectionChangedEvent received;
    EMemoryArchive in(*out.GetStream());
    ASSERT_TRUE(received.Read(&in));
    received.SetSender(1);
    received.Execute();
    const EScene::Selection& selection = mScene->GetSelectionOf(1);
    EXPECT_EQ(selection, (EScene::Selection{b, a}));

    EMemoryArchive damaged;
    // Announces 268435456 ids but supplies one. Read has to reject the count before reserving
    // memory or reading for it.
    damaged.WriteInt(1 << 28);
    damaged.WriteInt(a->GetId());
    MPSelectionChangedEvent refused({7});
    EMemoryArchive damagedIn(*damaged.GetStream());
    EXPECT_FALSE(refused.Read(&damagedIn));
    // A failed read leaves the event as it was, with its old list of one id and no partly filled
    // one.
    EXPECT_EQ(refused.GetObjects(), std::vector<int32_t>{7});
}

} // namespace
