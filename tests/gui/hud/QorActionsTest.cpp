// The command bar over a small scene: which commands the selection shares,
// in which order, their button states and looks, the automatic command and
// the button clicks.

#include "gui/hud/QorActions.h"
#include "../GuiTestFixture.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorRadar.h"

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/ControllerHooks.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"
#include "net/NetBitStream.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"

#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

// A command whose checks the test sets.
class TestCommand : public ECommand
{
public:
    TestCommand(const char* name, int32_t group, int32_t priority) : ECommand(name)
    {
        mGroup = group;
        mDefaultPriority = priority;
        const std::string base = std::string("base:/gui/Icons/Commands/btn_action-") + name;
        mIconPaths[kIconDisabled] = BLWString((base + "_disabled.dds").c_str());
        mIconPaths[kIconNormal] = BLWString((base + ".dds").c_str());
        mIconPaths[kIconOver] = BLWString((base + "_over.dds").c_str());
        mIconPaths[kIconDown] = BLWString((base + "_down.dds").c_str());
    }
    // needsTarget: something other than the unit itself
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t) override
    {
        return !needsTarget || (target != nullptr && target != unit);
    }
    bool CheckActor(EGenericObject*) override { return actorOk; }
    bool CheckGroupVisibility(EGenericObject*) override { return visible; }
    bool IsImmediate() const override { return immediate; }
    void Execute(EGenericObject* unit, EActor*, int32_t) override { executed.push_back(unit->GetId()); }
    void SetSelfOnly() { mFlags |= kFlagSelfOnly; }
    void SetGroupDefault() { mGroupDefault = true; }

    bool needsTarget = false;
    bool actorOk = true;
    bool visible = true;
    bool immediate = false;
    std::vector<int32_t> executed;
};

// A dialog that holds the bar's buttons, as the info bar does.
class Host : public CQorSlidingDialog
{
public:
    bool Create() override { return true; }
};

std::string Buttons()
{
    std::string xml =
        "<dialog version='1' id='host'><Box id='boxCommands' x='0' y='0' width='600' height='50'>";
    for (int i = 0; i < 4; ++i)
        xml += "<ToggleButton id='button" + std::to_string(i) + "' x='0' y='0' width='48' height='48'/>";
    xml += "</Box></dialog>";
    return xml;
}

class QorActionsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        EScene::Create();
        ERouteFinder::Create();
        QOR::Game* game = QOR::Game::Create();
        game->SetGameType(0);
        game->SetMission(new EMission());
        ECommandManager::Create();
        mBar = std::make_unique<CQorActions>();
    }
    void TearDown() override
    {
        mBar.reset();
        mHost.reset();
        EScene::Destroy();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        ECommandManager::Destroy();
        mLocal.reset();
        BLFileSystem::Destroy();
        GetCommandBarHooks() = CommandBarHooks();
        GuiTest::TearDown();
    }

    TestCommand* Command(const char* name, int32_t group, int32_t priority = -1)
    {
        return new TestCommand(name, group, priority);
    }
    // A commandable fire engine with the commands (name, enabled) in order.
    EVehicle* Unit(std::initializer_list<std::pair<const char*, int>> commands, bool select = true)
    {
        auto* vehicle = new EVehicle(mPrototype.get());
        vehicle->mCommandable = true;
        for (const auto& [name, enabled] : commands)
            vehicle->AssignCommand(BLString(name), static_cast<uint8_t>(enabled));
        EXPECT_EQ(EScene::GetInstance()->AddActor(vehicle, false), vehicle);
        if (select)
        {
            EXPECT_TRUE(EScene::GetInstance()->AddToSelection(vehicle, false));
        }
        return vehicle;
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const auto& entry : mBar->GetListedCommands())
            names.emplace_back(entry.second->GetName().GetText());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<ECommand*>& commands)
    {
        std::vector<std::string> names;
        for (const ECommand* command : commands)
            names.emplace_back(command->GetName().GetText());
        return names;
    }
    void Build(bool unitsAreTargets = false) { mBar->BuildCommandList(-1.0f, -1.0f, 0.0f, unitsAreTargets); }
    void WithButtons()
    {
        mHost = std::make_unique<Host>();
        ASSERT_TRUE(mHost->LoadFromElement(Parse(Buttons())));
        ASSERT_TRUE(mBar->CreateIn(mHost.get()));
    }
    bool Click(int32_t index) { return mBar->OnEvent(UIKindEvent(kUIEventPress, mBar->GetButton(index))); }

    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<EVehiclePrototype> mPrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("pump"), BLWString("mod:pump.k7p"));
    std::unique_ptr<Host> mHost;
    std::unique_ptr<CQorActions> mBar;
};

TEST_F(QorActionsTest, NoSelectionListsNothingAndDropsTheCurrentCommand)
{
    TestCommand* move = Command("MoveTo", 1, 2);
    Unit({{"MoveTo", 1}}, false);
    mBar->SetCurrentCommand(move);
    Build();
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(mBar->GetListedCount(), 0);
    EXPECT_EQ(mBar->GetCurrentCommand(), nullptr);
}

// A command that only some selected units have enabled is listed only as
// the representative of one of the first unit's groups.
TEST_F(QorActionsTest, ACommandEnabledInOneUnitOnlyIsListedAsItsGroupsRepresentative)
{
    struct Case
    {
        const char* what;
        bool ownGroup;
        std::vector<std::string> listed;
    } cases[] = {
        {"behind another enabled command of its group", false, {"GetChainsaw", "MoveTo"}},
        {"alone in its group", true, {"GetChainsaw", "GetFirehose", "MoveTo"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EScene::GetInstance()->ClearSelection(false);
        ECommandManager::Destroy();
        ECommandManager::Create();
        Command("MoveTo", 1, 2);
        Command("GetChainsaw", 100);
        Command("GetFirehose", c.ownGroup ? 101 : 100);
        Unit({{"MoveTo", 1}, {"GetChainsaw", 1}, {"GetFirehose", 1}});
        Unit({{"MoveTo", 1}, {"GetChainsaw", 1}, {"GetFirehose", 0}});
        mBar = std::make_unique<CQorActions>();
        Build();
        EXPECT_EQ(Listed(), c.listed);
    }
}

// Position 0 counts as unassigned: the first unit's first command is moved
// behind the entries by the representative step.
TEST_F(QorActionsTest, PositionZeroIsReassignedByTheRepresentativeStep)
{
    Command("GetShears", 100);
    Command("LightOn", 101);
    Unit({{"GetShears", 1}, {"LightOn", 1}});
    Build();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"LightOn", "GetShears"}));
}

// Commands that end on one position keep the catalogue's order.
TEST_F(QorActionsTest, SharedPositionsKeepTheCatalogueOrder)
{
    Command("Beta", 100);
    Command("Gamma", 100);
    Command("Alpha", 100);
    // Alpha at 2; Beta at 0, then at the second unit's entry count, 2
    Unit({{"Beta", 1}, {"Gamma", 0}, {"Alpha", 1}});
    Unit({{"Beta", 1}, {"Alpha", 1}});
    Build();
    const CQorActions::CommandList& listed = mBar->GetListedCommands();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.begin()->first, std::next(listed.begin())->first);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha", "Beta"}));
}

// States: usable commands without a target in reach stay normal, commands
// the units cannot use are disabled, automatic ones are hidden; over the bar
// each unit is its own target, so self-acting ones apply too.
TEST_F(QorActionsTest, ButtonStatesFollowTheChecksAndTheCursorOverTheBar)
{
    TestCommand* move = Command("MoveTo", 1, 2);
    move->needsTarget = true;
    TestCommand* light = Command("LightOn", 2);
    light->immediate = true;
    TestCommand* tape = Command("GetBarrierTape", 3);
    tape->actorOk = false;
    TestCommand* sign = Command("Redirect", 4);
    sign->SetSelfOnly();
    sign->needsTarget = true;
    Unit({{"MoveTo", 1}, {"LightOn", 1}, {"GetBarrierTape", 1}, {"Redirect", 1}});
    const struct
    {
        bool overBar;
        std::vector<int32_t> states;
        std::vector<std::string> targets;
    } cases[] = {
        // no cursor point: nothing to aim at
        {false,
         {CQorActions::kStateNormal, CQorActions::kStateDisabled, CQorActions::kStateNormal,
          CQorActions::kStateHidden},
         {}},
        {true,
         {CQorActions::kStateNormal, CQorActions::kStateDisabled, CQorActions::kStateNormal,
          CQorActions::kStateHidden},
         {"Redirect"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.overBar);
        Build(c.overBar);
        ASSERT_EQ(Listed(), (std::vector<std::string>{"LightOn", "GetBarrierTape", "Redirect", "MoveTo"}));
        for (size_t i = 0; i < c.states.size(); ++i)
            EXPECT_EQ(mBar->GetState(static_cast<int32_t>(i)), c.states[i]) << i;
        EXPECT_EQ(Names(mBar->GetTargetCommands()), c.targets);
    }
}

// On equal priorities the command further left wins; an immediate command
// is never chosen however high its priority.
TEST_F(QorActionsTest, TheAutomaticCommandIsTheStrictlyBestTargetableOne)
{
    Command("First", 1, 5);
    Command("Second", 2, 5);
    TestCommand* instant = Command("Instant", 3, 9);
    instant->immediate = true;
    Unit({{"First", 1}, {"Second", 1}, {"Instant", 1}});
    const std::vector<ECommand*>& targets = mBar->BuildCommandList(-1.0f, -1.0f, 1.0f, true);
    ASSERT_EQ(Names(targets), (std::vector<std::string>{"Second", "First"}));
    ASSERT_NE(mBar->GetCurrentCommand(), nullptr);
    EXPECT_STREQ(mBar->GetCurrentCommand()->GetName().GetText(), "Second");
}

TEST_F(QorActionsTest, ButtonsTakeTheLooksOfTheirStateAndLineUpFromTheLeft)
{
    WithButtons();
    Command("GetShears", 100);
    TestCommand* disabled = Command("GetGloves", 101);
    disabled->actorOk = false;
    Command("MoveTo", 1, 2);
    Command("LightOn", 102);
    Unit({{"MoveTo", 1}, {"GetShears", 1}, {"GetGloves", 1}, {"LightOn", 1}});
    Build();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"GetShears", "GetGloves", "LightOn", "MoveTo"}));
    const struct
    {
        int32_t index;
        bool shown;
        bool enabled;
        float x;
    } expected[] = {
        {0, true, true, 10.0f}, {1, true, false, 62.0f}, {2, true, true, 114.0f}, {3, false, false, 0.0f}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.index);
        UIGeneralButton* button = mBar->GetButton(e.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(!button->IsSleeping(), e.shown);
        if (!e.shown)
            continue;
        EXPECT_EQ(button->IsDisabled(), !e.enabled);
        EXPECT_FLOAT_EQ(button->GetOwnState().GetOffsetX(), e.x);
        EXPECT_EQ(std::string(BLString(button->GetTooltip()).GetText()),
                  Listed()[static_cast<size_t>(e.index)]);
    }
}

// Another selection resets the buttons: those the old one showed beyond the
// new list do not stay behind, also when the new unit replaced the old one.
TEST_F(QorActionsTest, ANewSelectionHidesTheButtonsOfTheOldOne)
{
    WithButtons();
    Command("GetShears", 100);
    Command("GetGloves", 101);
    Command("LightOn", 102);
    EVehicle* old = Unit({{"GetShears", 1}, {"GetGloves", 1}, {"LightOn", 1}});
    Build();
    ASSERT_EQ(mBar->GetListedCount(), 3);
    ASSERT_FALSE(mBar->GetButton(2)->IsSleeping());

    EScene::GetInstance()->RemoveFromSelection(old);
    EScene::GetInstance()->RemoveActor(old);
    Unit({{"GetShears", 1}});
    Build();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"GetShears"}));
    EXPECT_FALSE(mBar->GetButton(0)->IsSleeping());
    EXPECT_TRUE(mBar->GetButton(1)->IsSleeping());
    EXPECT_TRUE(mBar->GetButton(2)->IsSleeping());
}

TEST_F(QorActionsTest, ClickingTheCurrentCommandsButtonClearsIt)
{
    WithButtons();
    Command("GetShears", 100);
    EVehicle* unit = Unit({{"GetShears", 1}});
    Build();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"GetShears"}));
    ECommand* shears = mBar->GetListedCommands().begin()->second;
    mBar->SetCurrentCommand(shears);
    ASSERT_TRUE(mBar->GetButton(0)->AsToggleButton()->IsChecked());
    EXPECT_TRUE(Click(0));
    EXPECT_EQ(mBar->GetCurrentCommand(), nullptr);
    EXPECT_FALSE(mBar->GetButton(0)->AsToggleButton()->IsChecked());
    EXPECT_TRUE(static_cast<TestCommand*>(shears)->executed.empty());
    (void)unit;
}

// A command the unit takes at once is issued by its button; one that needs
// a target becomes current so that the next click in the world aims it.
TEST_F(QorActionsTest, AButtonIssuesAtOnceOrArmsItsCommand)
{
    WithButtons();
    TestCommand* sign = Command("GetRedirectSign", 101);
    sign->needsTarget = true;
    TestCommand* light = Command("LightOn", 102);
    light->immediate = true;
    EVehicle* unit = Unit({{"LightOn", 1}, {"GetRedirectSign", 1}});
    Build();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"LightOn", "GetRedirectSign"}));

    EXPECT_TRUE(Click(0));
    EXPECT_EQ(light->executed, (std::vector<int32_t>{unit->GetId()}));
    EXPECT_EQ(mBar->GetCurrentCommand(), nullptr);

    // refused without a target, so it waits for one
    EXPECT_TRUE(Click(1));
    EXPECT_TRUE(sign->executed.empty());
    EXPECT_EQ(mBar->GetCurrentCommand(), sign);
}

// The armed command waits for the click in the world while the cursor
// rests on the HUD; back over the world the bar follows the cursor again.
TEST_F(QorActionsTest, AnArmedCommandOutlastsTheCursorsRestOnTheHud)
{
    WithButtons();
    CQorActions::InstallHooks();
    TestCommand* sign = Command("GetRedirectSign", 101);
    sign->needsTarget = true;
    Unit({{"GetRedirectSign", 1}});
    Build();
    ASSERT_TRUE(Click(0));
    ASSERT_EQ(mBar->GetCurrentCommand(), sign);
    ClickHooks& clicks = GetClickHooks();
    const ClickHooks saved = clicks;
    bool overHud = true;
    clicks.cursorOverHud = [&overHud] { return overHud; };
    const CommandBarHooks& hooks = GetCommandBarHooks();
    EXPECT_TRUE(hooks.offeredCommands(-1.0f, -1.0f).empty());
    EXPECT_EQ(mBar->GetCurrentCommand(), sign);
    EXPECT_TRUE(mBar->GetButton(0)->AsToggleButton()->IsChecked());
    // nothing in the world aims the sign without a target
    overHud = false;
    hooks.offeredCommands(-1.0f, -1.0f);
    EXPECT_EQ(mBar->GetCurrentCommand(), nullptr);
    EXPECT_FALSE(mBar->GetButton(0)->AsToggleButton()->IsChecked());
    clicks = saved;
    CQorActions::RemoveHooks();
}

// While a button is held down the HUD captures the cursor, and with the
// navigator open its update builds the bar at the cursor: a command armed by
// the button's press outlasts that too and waits for the click in the world.
TEST_F(QorActionsTest, AnArmedCommandOutlastsTheHudHoldingThePress)
{
    WithButtons();
    auto* navigator = new CQorNavigator();
    mHost->AddChild(navigator);
    navigator->SnapOpen();
    ASSERT_TRUE(navigator->IsOpen());
    TestCommand* sign = Command("GetRedirectSign", 101);
    sign->needsTarget = true;
    Unit({{"GetRedirectSign", 1}});
    Build();
    ASSERT_TRUE(Click(0));
    ASSERT_EQ(mBar->GetCurrentCommand(), sign);
    CQorRadar::UpdateCapturedCursor();
    EXPECT_EQ(mBar->GetCurrentCommand(), sign);
    EXPECT_TRUE(mBar->GetButton(0)->AsToggleButton()->IsChecked());
    // with nothing armed the update builds the bar as before
    ASSERT_TRUE(Click(0));
    ASSERT_EQ(mBar->GetCurrentCommand(), nullptr);
    mBar->Reset();
    ASSERT_TRUE(Listed().empty());
    CQorRadar::UpdateCapturedCursor();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"GetRedirectSign"}));
}

// The in-game set shows the bar and snaps it closed like its sliding
// neighbours; it has no slide of its own, so it stays shown and lists.
TEST_F(QorActionsTest, TheBarSnappedClosedStaysShownAndLists)
{
    WithButtons();
    Command("LightOn", 102)->immediate = true;
    Unit({{"LightOn", 1}});
    mBar->ShowInstantly();
    mBar->SnapClosed();
    EXPECT_FALSE(mBar->IsSleeping());
    Build();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"LightOn"}));
    EXPECT_TRUE(mBar->HasButton(mBar->GetButton(0)));
    EXPECT_FALSE(mBar->HasButton(mHost.get()));
    if (mBar->IsAttached())
        mBar->Detach();
}

// A person held by its carrier, or marked as carried by another, hands its
// place in the selection and its commands over.
TEST_F(QorActionsTest, ACarriedPersonIsReplacedByItsCarrier)
{
    Command("GetShears", 100);
    EScene* scene = EScene::GetInstance();
    for (const bool byLink : {true, false})
    {
        SCOPED_TRACE(byLink ? "held by its carrier" : "marked as carried");
        scene->ClearSelection(false);
        auto* carrier = new EPerson();
        carrier->mCommandable = true;
        carrier->AssignCommand(BLString("GetShears"), 1);
        // a squad member, commandable, with no commands of its own
        auto* carried = new EPerson();
        carried->mCommandable = true;
        scene->AddActor(carrier, false);
        scene->AddActor(carried, false);
        ASSERT_TRUE(scene->AddToSelection(carried, false));
        if (byLink)
        {
            carried->SetCarrier(carrier, false);
            ASSERT_EQ(carried->GetCarrierId(), carrier->GetId());
        }
        else
        {
            carried->mCarried = 1;
            carried->mCarrierPersonId = carrier->GetId();
            ASSERT_EQ(carried->GetCarrierId(), -1);
        }
        Build();
        ASSERT_EQ(scene->GetSelection().size(), 1u);
        EXPECT_EQ(scene->GetSelection().front(), carrier);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"GetShears"}));
    }
}

// A person's link names the object it is bound to (a ladder's basket, a
// helicopter's rope): that object takes its place in the selection and
// answers for it. A link to itself, to nothing or to an object gone binds to
// nothing; a carrier comes before the link.
TEST_F(QorActionsTest, APersonBoundByItsLinkHandsOverToThatObject)
{
    EScene* scene = EScene::GetInstance();
    enum Link
    {
        kNone,
        kSelf,
        kLadder,
        kGone,
        kInert
    };
    const struct
    {
        const char* what;
        Link link;
        bool carried;
        // what answers: 0 the person, 1 the ladder, 2 the inert object, 3 the carrier
        int32_t answers;
        bool commandable;
    } cases[] = {
        {"no link", kNone, false, 0, true},
        {"linked to itself", kSelf, false, 0, true},
        {"linked to a ladder", kLadder, false, 1, true},
        {"linked to an object gone", kGone, false, 0, true},
        {"linked to an object that takes no orders", kInert, false, 2, false},
        {"carried and linked", kLadder, true, 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        scene->ClearSelection(false);
        auto* person = new EPerson();
        person->mCommandable = true;
        auto* ladder = new EVehicle();
        ladder->mCommandable = true;
        auto* inert = new EVehicle();
        auto* carrier = new EPerson();
        carrier->mCommandable = true;
        auto* gone = new EVehicle();
        for (EGenericObject* object :
             std::initializer_list<EGenericObject*>{person, ladder, inert, carrier, gone})
            ASSERT_EQ(scene->AddActor(object, false), object);
        const int32_t goneId = gone->GetId();
        // the scene deletes it
        scene->RemoveActor(gone);
        const int32_t links[] = {-1, person->GetId(), ladder->GetId(), goneId, inert->GetId()};
        person->mLinkedVehicleId = links[c.link];
        if (c.carried)
        {
            person->mCarried = 1;
            person->mCarrierPersonId = carrier->GetId();
        }
        ASSERT_TRUE(scene->AddToSelection(person, false));
        EGenericObject* resolved = nullptr;
        EXPECT_EQ(CQorActions::ResolveCommandUnit(person, &resolved), c.commandable);
        EGenericObject* const expected[] = {person, ladder, inert, carrier};
        EXPECT_EQ(resolved, expected[c.answers]);
        ASSERT_EQ(scene->GetSelection().size(), 1u);
        EXPECT_EQ(scene->GetSelection().front(), expected[c.answers]);
    }
}

TEST_F(QorActionsTest, TheHooksReachTheBarOfTheMoment)
{
    CQorActions::InstallHooks();
    TestCommand* move = Command("MoveTo", 1, 2);
    move->needsTarget = true;
    Unit({{"MoveTo", 1}});
    const CommandBarHooks& hooks = GetCommandBarHooks();
    hooks.setArmedCommand(move);
    EXPECT_EQ(hooks.armedCommand(), move);
    EXPECT_FALSE(hooks.canIssueToSelection(move, nullptr, 0));
    hooks.setClickedPosition(kit::Vector(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_FLOAT_EQ(hooks.clickedPosition().y, 2.0f);
    kit::Vector pointed;
    ASSERT_TRUE(GetControllerHooks().commandTargetPosition(&pointed));
    EXPECT_FLOAT_EQ(pointed.z, 3.0f);
    mBar.reset();
    EXPECT_FALSE(GetControllerHooks().commandTargetPosition(&pointed));
    EXPECT_EQ(hooks.armedCommand(), nullptr);
    EXPECT_TRUE(hooks.canIssueToSelection(move, nullptr, 0));
    EXPECT_TRUE(hooks.offeredCommands(0.0f, 0.0f).empty());
    CQorActions::RemoveHooks();
}

} // namespace
} // namespace guitest
