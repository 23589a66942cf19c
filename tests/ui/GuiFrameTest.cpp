// The frame's GUI step, the GUI shutdown, "hud_visible" and the control
// navigation actions, on the GUI framework's single objects.

#include "UITestFixture.h"

#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCursor.h"
#include "ui/ActionDispatcher.h"
#include "ui/GuiFrame.h"
#include "ui/UIHudRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace uitest
{
namespace
{

using Log = std::vector<std::string>;

// A view that writes what it is told into a shared log.
class LoggedView : public UIHudItem
{
public:
    LoggedView(std::string name, Log& log) : mName(std::move(name)), mLog(log) {}
    void Show() override { mLog.push_back(mName + " show"); }
    void Hide() override { mLog.push_back(mName + " hide"); }
    void Update() override
    {
        mLog.push_back(mName + " update");
        drawOrder = UIHudRegistry::GetInstance()->NextDrawOrder();
    }
    int32_t drawOrder = 0;

private:
    std::string mName;
    Log& mLog;
};

// A context that records the actions it receives.
class RecordingContext : public ActionContext
{
public:
    RecordingContext() : ActionContext(BLString("Recording"), BLString("rec")) {}
    void Execute(int32_t id, float value) override { received.emplace_back(id, value); }
    std::vector<std::pair<int32_t, float>> received;
};

class GuiFrameTest : public UITest
{
protected:
    void TearDown() override
    {
        ShutdownGui();
        hud_visible.SetInt(0);
        ui_hardwarecursor.SetInt(1);
        kit::GetSystemCursor().Reset();
        UITest::TearDown();
    }
    // The framework's objects as its start-up makes them.
    static void MakeGui()
    {
        ActionDispatcher::Create();
        UIContext::Create();
        UIManager::Create();
        UIHudRegistry::Create();
    }
    Log mLog;
};

TEST_F(GuiFrameTest, UpdateGuiRunsTheManagerThenTheViewsWhileTheManagerExists)
{
    // nothing exists yet
    EXPECT_TRUE(UpdateGui());

    UIHudRegistry::Create();
    LoggedView first("first", mLog);
    LoggedView second("second", mLog);
    LoggedView off("off", mLog);
    off.SetEnabled(false);
    UIHudRegistry::GetInstance()->Add(&first);
    UIHudRegistry::GetInstance()->Add(&off);
    UIHudRegistry::GetInstance()->AddFront(&second);
    UIHudRegistry::GetInstance()->ShowAll();
    mLog.clear();
    // without the manager the views are not updated either
    EXPECT_TRUE(UpdateGui());
    EXPECT_TRUE(mLog.empty());

    UIManager::Create();
    auto* element = new TestBitmap();
    element->onUpdate = [this](TestBitmap&) { mLog.push_back("manager"); };
    UIManager::GetInstance()->AttachToRoot(element);
    UIManager::GetInstance()->Start();
    EXPECT_TRUE(UpdateGui());
    EXPECT_EQ(mLog, (Log{"manager", "second update", "first update"}));
    EXPECT_EQ(second.drawOrder, -20000);
    EXPECT_EQ(first.drawOrder, -20001);
    // the draw orders start again each frame
    EXPECT_TRUE(UpdateGui());
    EXPECT_EQ(second.drawOrder, -20000);

    // hidden views are not updated
    UIHudRegistry::GetInstance()->HideAll();
    mLog.clear();
    EXPECT_TRUE(UpdateGui());
    EXPECT_EQ(mLog, (Log{"manager"}));
}

TEST_F(GuiFrameTest, HudVisibleTellsTheViewsTheCurrentValueBeforeAndAfter)
{
    UIHudRegistry::Create();
    LoggedView view("view", mLog);
    UIHudRegistry::GetInstance()->Add(&view);
    EXPECT_EQ(mLog, (Log{"view hide"}));
    mLog.clear();

    struct Step
    {
        int32_t value;
        Log told;
    };
    const Step steps[] = {
        // the same value: told twice, nothing else changes
        {0, {"view hide", "view hide"}},
        // a change: the old state again, then the new one
        {1, {"view hide", "view show"}},
        {1, {"view show", "view show"}},
        {0, {"view show", "view hide"}},
    };
    for (const Step& step : steps)
    {
        mLog.clear();
        hud_visible.SetInt(step.value);
        EXPECT_EQ(mLog, step.told) << step.value;
        EXPECT_EQ(UIHudRegistry::GetInstance()->IsVisible(), step.value != 0);
    }
    // without the registry nothing happens and nothing is refused
    UIHudRegistry::Destroy();
    EXPECT_TRUE(hud_visible.SetInt(1));
    EXPECT_TRUE(hud_visible.GetBool());
}

TEST_F(GuiFrameTest, ShutdownGuiDestroysEachObjectOnceInOrder)
{
    // before anything exists it only marks them gone
    ShutdownGui();
    EXPECT_TRUE(UIManager::IsDestroyed());

    MakeGui();
    EXPECT_FALSE(UIManager::IsDestroyed());
    LoggedView view("view", mLog);
    UIHudRegistry::GetInstance()->Add(&view);
    ActionDispatcher::GetInstance()->SetActiveContext(UIContext::GetInstance());
    UIManager::GetInstance()->Start();
    mConsole.Forget();

    ShutdownGui();
    EXPECT_EQ(UIManager::GetInstance(), nullptr);
    EXPECT_EQ(UIHudRegistry::GetInstance(), nullptr);
    EXPECT_EQ(UIContext::GetInstance(), nullptr);
    EXPECT_EQ(ActionDispatcher::GetInstance(), nullptr);
    EXPECT_TRUE(UIManager::IsDestroyed());
    EXPECT_TRUE(UIHudRegistry::IsDestroyed());
    EXPECT_TRUE(ActionDispatcher::IsDestroyed());
    // the context left the dispatcher before the dispatcher went: no
    // complaint about an unknown context
    EXPECT_TRUE(mConsole.Lines().empty());
    // the registry was emptied, not told to hide its views
    EXPECT_EQ(mLog, (Log{"view hide"}));

    // again, and the exit: nothing left to destroy
    ShutdownGui();
    UIManager::DestroyAtExit();
    UIHudRegistry::DestroyAtExit();
    ActionDispatcher::DestroyAtExit();
    EXPECT_TRUE(UpdateGui());
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(GuiFrameTest, ControlNavigationActionsReachTheActiveContext)
{
    MakeGui();
    ActionDispatcher& dispatcher = *ActionDispatcher::GetInstance();
    RecordingContext context;
    dispatcher.SetActiveContext(&context);
    // not registered by the start-up
    dispatcher.Execute(kActionNextControl, 1.0f);
    EXPECT_TRUE(mConsole.Has("?ActionDispatcher::Execute(): unknown action 4000"));
    EXPECT_TRUE(context.received.empty());

    RegisterControlNavigation();
    const std::pair<int32_t, const char*> names[] = {
        {4000, "next_control"}, {4001, "click_control"}, {4002, "prev_control"}};
    for (const auto& [id, name] : names)
    {
        ASSERT_NE(dispatcher.GetActionName(id), nullptr) << id;
        EXPECT_STREQ(dispatcher.GetActionName(id)->GetText(), name);
        dispatcher.GetActionHandler(id)(0.5f * static_cast<float>(id - 3999));
    }
    const std::vector<std::pair<int32_t, float>> expected = {{4000, 0.5f}, {4001, 1.0f}, {4002, 1.5f}};
    EXPECT_EQ(context.received, expected);

    // a second registration keeps the first names
    mConsole.Forget();
    RegisterControlNavigation();
    EXPECT_TRUE(mConsole.Has(
        "!ActionDispatcher::Add(): Action ID 4002(\"prev_control\") already registered as \"prev_control\""));
    EXPECT_EQ(dispatcher.GetActionCount(), 3);

    // without an active context an action is dropped silently
    dispatcher.UnregisterContext(&context);
    mConsole.Forget();
    dispatcher.Execute(kActionClickControl, 1.0f);
    EXPECT_TRUE(mConsole.Lines().empty());
    EXPECT_EQ(context.received.size(), 3u);
    dispatcher.RegisterContext(&context);
}

TEST_F(GuiFrameTest, TheManagerMakesTheCursorOfTheSettingAndUpdatesIt)
{
    MakeGui();
    UIManager& gui = *UIManager::GetInstance();
    EXPECT_EQ(gui.GetCursor(), nullptr);
    gui.Start();
    ASSERT_NE(gui.GetCursor(), nullptr);
    EXPECT_FALSE(gui.GetCursor()->IsSoftware());
    // an empty root hides it
    EXPECT_FALSE(gui.GetCursor()->IsVisible());
    // the frame's update reaches the cursor: the hardware kind looks for
    // its default cursor file at once
    const int32_t loads = kit::GetSystemCursor().GetLoadCount();
    EXPECT_TRUE(UpdateGui());
    EXPECT_EQ(kit::GetSystemCursor().GetLoadCount(), loads + 1);

    ui_hardwarecursor.SetInt(0);
    gui.AttachToRoot(new TestBitmap());
    gui.Start();
    ASSERT_NE(gui.GetCursor(), nullptr);
    EXPECT_TRUE(gui.GetCursor()->IsSoftware());
}

TEST_F(GuiFrameTest, TheFrameworksSettingsHaveTheirDefaultsAndFlags)
{
    struct Case
    {
        ConsoleVar* var;
        const char* name;
        float value;
        bool persistent;
    };
    const Case cases[] = {
        {&ui_hardwarecursor, "ui_hardwarecursor", 1.0f, false},
        {&ui_novideostream, "ui_novideostream", 0.0f, true},
        {&ui_tooltips, "ui_tooltips", 1.0f, true},
        {&ui_tooltipfadetime, "ui_tooltipfadetime", 0.8f, false},
        {&hud_visible, "hud_visible", 0.0f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.var->GetName(), c.name);
        EXPECT_FLOAT_EQ(c.var->GetFloat(), c.value) << c.name;
        EXPECT_EQ(c.var->HasFlags(ConsoleVar::kFlagPersistent), c.persistent) << c.name;
    }
}

} // namespace
} // namespace uitest
