// The action dispatcher's contexts: registration by name, activation and
// its notifications, and the lines it writes.

#include "UITestFixture.h"

#include "ge_baselib/BLBaseSettings.h"
#include "input/InputManager.h"
#include "ui/ActionDispatcher.h"
#include "ui/GuiFrame.h"

namespace uitest
{
namespace
{

using Log = std::vector<std::string>;

// Logs the calls the dispatcher makes on it. The log is held by reference and must outlive the
// context; the fixture's log does, as contexts are locals of the test body.
class LoggingContext : public ActionContext
{
public:
    LoggingContext(const char* name, Log& log) : ActionContext(BLString(name), BLString("ctx")), mLog(log) {}
    void Execute(int32_t id, float) override
    {
        mLog.push_back(std::string(GetName().GetText()) + " execute " + std::to_string(id));
    }
    void Activate() override
    {
        mLog.push_back(std::string(GetName().GetText()) + " activate");
        // The base class still has to run, as the test reads IsActive afterwards.
        ActionContext::Activate();
    }
    void Deactivate() override { mLog.push_back(std::string(GetName().GetText()) + " deactivate"); }

private:
    Log& mLog;
};

class ActionDispatcherTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        ActionDispatcher::Create();
    }
    void TearDown() override
    {
        // The setting is global, so it is cleared here lest it make later tests write registration
        // lines.
        s_debug.SetInt(0);
        ShutdownGui();
        UITest::TearDown();
    }
    ActionDispatcher& Dispatcher() { return *ActionDispatcher::GetInstance(); }
    Log mLog;
};

TEST_F(ActionDispatcherTest, ContextsRegisterByNameAndActivateAgain)
{
    s_debug.SetInt(1);
    // The constructor registers the context by itself, so the dispatcher must exist by now, which
    // SetUp sees to.
    LoggingContext first("UIContext", mLog);
    EXPECT_EQ(mConsole.Lines(), (Log{"ActionDispatcher: context \"UIContext\" registered"}));
    mConsole.Forget();
    {
        // a second context of the name is refused; the first stays
        LoggingContext second("uicontext", mLog);
        // The names differ only in case, and still count as the same.
        EXPECT_EQ(mConsole.Lines(),
                  (Log{"!ActionDispatcher::RegisterContext(): context \"uicontext\" already registered"}));
        mConsole.Forget();
    }
    // the refused one's leaving leaves the registered one in place
    EXPECT_EQ(mConsole.Lines(),
              (Log{"?ActionDispatcher::UnregisterContext(): unknown context \"uicontext\""}));
    mConsole.Forget();
    // Even the registered object itself is refused a second time.
    Dispatcher().RegisterContext(&first);
    EXPECT_TRUE(mConsole.Has("already registered"));

    // The handler can be empty: Execute goes to the active context, as the log below shows.
    Dispatcher().Add(4001, BLString("click_control"), [](float) {});
    Dispatcher().SetActiveContext(&first);
    // Setting the context that is already active is not skipped: it is deactivated and activated
    // again, hence three entries.
    Dispatcher().SetActiveContext(&first);
    EXPECT_EQ(mLog, (Log{"UIContext activate", "UIContext deactivate", "UIContext activate"}));
    EXPECT_TRUE(first.IsActive());

    mLog.clear();
    Dispatcher().Execute(4001, 1.0f);
    EXPECT_EQ(mLog, (Log{"UIContext execute 4001"}));
    // an unknown action
    mConsole.Forget();
    // An id that was not added is reported although a context is active.
    Dispatcher().Execute(4005, 1.0f);
    EXPECT_EQ(mConsole.Lines(), (Log{"?ActionDispatcher::Execute(): unknown action 4005"}));

    // unregistering the active context leaves none: actions are dropped
    mLog.clear();
    mConsole.Forget();
    Dispatcher().UnregisterContext(&first);
    EXPECT_EQ(mLog, (Log{"UIContext deactivate"}));
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(Dispatcher().GetActiveContext(), nullptr);
    EXPECT_EQ(mConsole.Lines(), (Log{"ActionDispatcher: context \"UIContext\" unregistered"}));
    mConsole.Forget();
    Dispatcher().Execute(4001, 1.0f);
    // The one entry is still the deactivation from above; the dropped action added none.
    EXPECT_EQ(mLog.size(), 1u);
    EXPECT_TRUE(mConsole.Lines().empty());
    Dispatcher().UnregisterContext(&first);
    EXPECT_EQ(mConsole.Lines(),
              (Log{"?ActionDispatcher::UnregisterContext(): unknown context \"UIContext\""}));
    // Registered again so that the destructor finds its context known when the test ends; the
    // refused context above showed that leaving unregisters by name.
    Dispatcher().RegisterContext(&first);

    // without "s_debug" the registration lines are quiet
    s_debug.SetInt(0);
    mConsole.Forget();
    LoggingContext quiet("Quiet", mLog);
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(ActionDispatcherTest, PublishedActionsCanBeBoundByName)
{
    ASSERT_TRUE(InitInput());
    RegisterControlNavigation();
    // Publishing comes after the registration, since it is the actions the dispatcher holds by
    // then that the input manager learns.
    EXPECT_TRUE(Dispatcher().PublishActions());
    InputManager& input = *InputManager::GetInstance();
    for (const char* name : {"next_control", "click_control", "prev_control"})
        EXPECT_TRUE(input.IsActionRegistered(BLString(name))) << name;
    // The binding names the action with the prefix "ui.", while the check above uses the bare
    // name.
    EXPECT_TRUE(input.Bind(BLString("Keyboard0.Tab"), BLString("ui.next_control")));
    // Pairs with InitInput, and runs while the dispatcher still exists, as ShutdownGui comes only
    // in TearDown.
    DestroyInput();
}

} // namespace
} // namespace uitest
