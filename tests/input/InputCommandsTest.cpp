// The listings and the "bind" and "unbind" commands, byte for byte.

#include "input/InputCommands.h"
#include "InputTestFixture.h"
#include "ge_baselib/BLBaseSettings.h"

namespace inputtest
{
namespace
{

using Lines = std::vector<std::string>;

// Setup, listing and comparison repeat three times here; each comparison covers the whole capture,
// so one extra or reordered line fails it.
TEST_F(InputTest, TheBindingListingShowsBoundThenUnboundActions)
{
    mInput->RegisterAction(BLString("Beta"), RecordB);
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.Space"), BLString("ui.ZoomIn")));
    // Space can hold both bindings because they are in different contexts. The empty context sorts
    // before "ui", which puts "ZoomIn" ahead of "ui.ZoomIn" for this control.
    ASSERT_TRUE(mInput->Bind(BLString("Keyboard0.Space"), BLString("ZoomIn")));
    ASSERT_TRUE(mInput->Bind(BLString("Mouse0.Button0"), BLString("ui.ZoomIn")));
    mConsole.Forget();
    mInput->ListBindings();
    // controls in creation order (the mouse first), contexts by name;
    // unbound actions by name
    EXPECT_EQ(mConsole.Lines(), (Lines{"!Actions bound:\n", "ui.ZoomIn: Mouse0.Button0",
                                       "ZoomIn: Keyboard0.Space", "ui.ZoomIn: Keyboard0.Space", "--------",
                                       "!Actions unbound:\n", "Beta", "Other", "--------"}));

    // cleared: every registered action is unbound
    mInput->ClearBindings();
    mConsole.Forget();
    // ZoomIn had three bindings in two contexts but is listed once here, by its bare name.
    mInput->ListBindings();
    EXPECT_EQ(mConsole.Lines(), (Lines{"!Actions bound:\n", "--------", "!Actions unbound:\n", "Beta",
                                       "Other", "ZoomIn", "--------"}));

    mConsole.Forget();
    mInput->GetDevice(0)->ListControls();
    // One line per mouse control with no header or closing line, hence 9. The assertion stops the
    // test before the indexed reads below.
    ASSERT_EQ(mConsole.Lines().size(), 9u);
    EXPECT_EQ(mConsole.Lines()[0], ":\t\"Mouse0.X0-\"\n");
    EXPECT_EQ(mConsole.Lines()[8], ":\t\"Mouse0.Button2\"\n");
}

TEST_F(InputTest, TheBindCommand)
{
    // One command line and the console output it must give. The rows share one manager, so
    // bindings made by an earlier row are still there in the later ones.
    struct Case
    {
        const char* args;
        Lines lines;
    };
    // In the third row the unknown control costs two lines, but the command goes on to the next
    // word and binds keyboard0.x. In the last row the manager names the bare action, while the
    // command repeats it with its context.
    const Case cases[] = {
        {"ZoomIn", {"Usage: bind <action> <control> [more controls]\n"}},
        {"ui.ZoomIn Mouse0.Button0 Keyboard0.Space", {}},
        {"ui.ZoomIn Keyboard0.Nope keyboard0.x",
         {"?InputManager::Bind(): unknown control \"Keyboard0.Nope\"",
          "?Could not bind action ui.ZoomIn to Keyboard0.Nope"}},
        {"game.Missing Keyboard0.Y",
         {"?InputManager::Bind(): unknown action \"Missing\"",
          "?Could not bind action game.Missing to Keyboard0.Y"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        // The result is true even for usage errors and failed bindings, so a failure shows up in
        // the console lines alone.
        EXPECT_TRUE(InputBindCommand(BLString(c.args))) << c.args;
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.args;
    }
    EXPECT_EQ(mInput->GetControlForAction(BLString("ui.ZoomIn")) != nullptr, true);
    std::map<BLString, std::vector<BLString>, InputNameLess> bound;
    mInput->CollectBindings(BLString("ui"), bound);
    ASSERT_EQ(bound.size(), 1u);
    const std::vector<BLString>& controls = bound.begin()->second;
    // Two controls from the second row plus Keyboard0.X from the third, listed under the controls'
    // own spelling rather than the typed one.
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_STREQ(controls[0].GetText(), "Mouse0.Button0");
    EXPECT_STREQ(controls[1].GetText(), "Keyboard0.Space");
    EXPECT_STREQ(controls[2].GetText(), "Keyboard0.X");

    // with s_debug on, the success line goes to the log only
    s_debug.SetBool(true);
    mConsole.Forget();
    EXPECT_TRUE(InputBindCommand(BLString("Other Keyboard0.O")));
    // The fixture does not restore s_debug, so it is switched back here before other tests run.
    s_debug.SetBool(false);
    EXPECT_TRUE(mConsole.Lines().empty());

    // without arguments: the listing
    mConsole.Forget();
    EXPECT_TRUE(InputBindCommand(BLString("")));
    ASSERT_FALSE(mConsole.Lines().empty());
    EXPECT_EQ(mConsole.Lines().front(), "!Actions bound:\n");
    // One heading, four bindings (ui.ZoomIn on three controls, Other on O), then separator, second
    // heading and separator. Both registered actions are bound, so no unbound names appear.
    EXPECT_EQ(mConsole.Lines().size(), 1u + 4u + 3u);
}

TEST_F(InputTest, TheUnbindCommand)
{
    ASSERT_TRUE(InputBindCommand(BLString("ui.ZoomIn Keyboard0.PgUp Keyboard0.NP+")));
    mConsole.Forget();
    // Each word is handled by itself, and the success line echoes the typed spelling "UI.ZoomIn".
    EXPECT_TRUE(InputUnbindCommand(BLString("UI.ZoomIn Other Missing")));
    // Other is registered but bound nowhere: unbound all the same
    EXPECT_EQ(mConsole.Lines(), (Lines{"UI.ZoomIn unbound\n", "Other unbound\n",
                                       "?InputManager::UnBind(): unknown action \"Missing\""}));
    // A single unbind removed the action from both PgUp and NP+.
    EXPECT_EQ(mInput->GetControlForAction(BLString("ui.ZoomIn")), nullptr);

    mConsole.Forget();
    EXPECT_TRUE(InputUnbindCommand(BLString("")));
    EXPECT_EQ(mConsole.Lines(),
              (Lines{"!Actions bound:\n", "--------", "!Actions unbound:\n", "Other", "ZoomIn", "--------"}));
}

} // namespace
} // namespace inputtest
