/*
 * Sends whole command lines to the shared CommandManager and checks three effects: the return
 * value, the handler calls and the printed lines. The handlers write their argument text to
 * g_calls and mConsole captures the output; Run() empties both before it executes, so a check sees
 * what happened since the last Run(). The manager outlives the fixture, so commands are registered
 * by members that go away with each test, and TearDown() removes the aliases.
 */
#include "ge_baselib/CommandManager.h"

#include "ConsoleCapture.h"
#include "ge_baselib/ConsoleVar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Holds one "name(args)" entry per handler call, in call order, so comparing lists checks the
// sequence and the exact argument text together.
std::vector<std::string> g_calls;

bool Record(const char* name, const BLString& args)
{
    g_calls.push_back(std::string(name) + "(" + (args.GetText() ? args.GetText() : "") + ")");
    return true;
}

bool HandleT1(const BLString& args)
{
    return Record("t1", args);
}
bool HandleT2(const BLString& args)
{
    return Record("t2", args);
}
// The false result makes Execute() drop the rest of the line: in "stop two $ t2 three" the t2
// handler is not called.
bool HandleStop(const BLString& args)
{
    Record("stop", args);
    return false;
}

ConsoleVar cmd_word("cmd_word", "hello");

using List = std::vector<std::string>;

class CommandManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_calls.clear(); }
    void TearDown() override
    {
        // This list has to name each alias the tests define. One left behind would also turn up in
        // the exact listing that the alias test expects.
        for (const char* alias : {"a1", "a2", "loop", "ping", "pong", "withargs", "multi"})
            mManager.RemoveAlias(BLString(alias));
    }

    // Messages from direct calls such as DefineAlias() are added to those of the last line run,
    // unless the test calls Forget() in between.
    bool Run(const char* line)
    {
        g_calls.clear();
        mConsole.Forget();
        return mManager.Execute(line);
    }

    CommandManager& mManager = *CommandManager::GetInstance();
    vxtest::ConsoleCapture mConsole;
    ConsoleCommand mT1{"t1", HandleT1};
    ConsoleCommand mT2{"t2", HandleT2};
    ConsoleCommand mStop{"stop", HandleStop};
};

} // namespace

TEST_F(CommandManagerTest, CommandLinesRunTheirStatementsInOrder)
{
    struct Case
    {
        const char* line;
        bool result;
        List calls;
        List printed;
    };
    // A $ followed by a space ends a statement, and the space before it stays in the arguments,
    // hence "t1(a )". $name$ inserts a variable, $$ gives one plain $, and a name without its
    // closing $ leaves nothing. Inside quotes none of this applies. A failing or unknown command
    // ends the line, but what ran before it stands.
    const Case cases[] = {
        {"t1", true, {"t1()"}, {}},
        {"t1 a b,  c", true, {"t1(a b,  c)"}, {}},
        {"T1 x", true, {"t1(x)"}, {}},
        {"t1 a $ t2 b", true, {"t1(a )", "t2(b)"}, {}},
        {"t1 $cmd_word$!", true, {"t1(hello!)"}, {}},
        {"t1 $cmd_word!", true, {"t1()"}, {}},
        {"t1 5$$", true, {"t1(5$)"}, {}},
        {"t1 \"$cmd_word $ t2\"", true, {"t1(\"$cmd_word $ t2\")"}, {}},
        {"t1 one $ stop two $ t2 three", false, {"t1(one )", "stop(two )"}, {}},
        {"t1 one $ nosuch x $ t2", false, {"t1(one )"}, {"?unknown command 'nosuch'"}},
        {"echo a $ echo b", true, {}, {"a ", "b"}},
        {"", true, {}, {}},
        {"$ $ ", true, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.result);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(mConsole.Lines(), c.printed);
        // Checked for the failing lines too: leaving a line early must still bring the depth back
        // to 0.
        EXPECT_EQ(CommandManager::GetNestingDepth(), 0);
    }
}

TEST_F(CommandManagerTest, AliasesExpandWithTheirArguments)
{
    // The caller's arguments are appended to the alias text after a space: "t1 pre," and "post"
    // run as "t1 pre, post".
    ASSERT_TRUE(Run("alias withargs t1 pre,"));
    EXPECT_TRUE(Run("withargs post"));
    EXPECT_EQ(g_calls, List{"t1(pre, post)"});

    // The alias text is the raw rest of the line: quotes, commas and
    // statement separators stay in it and work when it runs.
    ASSERT_TRUE(Run("alias multi \"t1 a $ t2 b\""));
    ASSERT_NE(mManager.FindAlias(BLString("MULTI")), nullptr);
    EXPECT_STREQ(mManager.FindAlias(BLString("multi"))->GetText(), "\"t1 a $ t2 b\"");
    mManager.DefineAlias(BLString("multi"), BLString("t1 a $ t2 b"));
    // The console was last cleared by the Run() that first defined multi, so this single line also
    // shows that a first definition prints nothing.
    EXPECT_EQ(mConsole.Lines(), List{"Note: alias 'multi' has been redefined"});
    EXPECT_TRUE(Run("Multi"));
    EXPECT_EQ(g_calls, (List{"t1(a )", "t2(b)"}));

    // A command name wins over an alias and cannot be taken by one.
    EXPECT_TRUE(Run("alias t1 t2"));
    // The alias command reports success even though it refused the name; the printed line and the
    // failed lookup are the signs of it.
    EXPECT_EQ(mConsole.Lines(), List{"?Invalid alias identifier 't1'"});
    EXPECT_EQ(mManager.FindAlias(BLString("t1")), nullptr);

    // One word removes; a second removal fails and ends the line.
    EXPECT_TRUE(Run("alias withargs"));
    EXPECT_FALSE(Run("alias withargs $ t1"));
    EXPECT_EQ(mConsole.Lines(), List{"?alias: unknown alias 'withargs'"});
    EXPECT_TRUE(g_calls.empty());

    // Defined in reverse so that the listing below proves sorting by name. multi is still there
    // from above, while withargs was removed.
    mManager.DefineAlias(BLString("a2"), BLString("t2"));
    mManager.DefineAlias(BLString("a1"), BLString("t1"));
    EXPECT_TRUE(Run("alias"));
    EXPECT_EQ(mConsole.Lines(), (List{"a1: t1", "a2: t2", "multi: t1 a $ t2 b"}));
}

TEST_F(CommandManagerTest, RecursiveAliasStopsAtTheLimitAndTheNextLineStartsAtZero)
{
    // Each expansion logs one t1 before it enters the next, so the size of g_calls measures the
    // depth reached. The typed line itself logs nothing, which accounts for the - 1 in the
    // expected count.
    mManager.DefineAlias(BLString("loop"), BLString("t1 $ loop"));
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_FALSE(Run("loop"));
        EXPECT_EQ(mConsole.Lines(), List{"?Recursive command sequence"});
        // The outermost line and 127 nested expansions ran: every round
        // reaches the same depth, so the counter came back to 0.
        EXPECT_EQ(g_calls.size(), static_cast<size_t>(CommandManager::kMaxNesting - 1));
        EXPECT_EQ(CommandManager::GetNestingDepth(), 0);
    }

    // Mutual recursion is caught the same way.
    mManager.DefineAlias(BLString("ping"), BLString("pong"));
    mManager.DefineAlias(BLString("pong"), BLString("ping"));
    EXPECT_FALSE(Run("ping"));
    EXPECT_EQ(CommandManager::GetNestingDepth(), 0);
    EXPECT_TRUE(Run("t1"));
}

TEST_F(CommandManagerTest, DisabledAndReplacedCommands)
{
    mManager.Enable(BLString("T2"), 0);
    EXPECT_EQ(mManager.FindCommand(BLString("t2")), nullptr);
    EXPECT_FALSE(Run("t2"));
    EXPECT_EQ(mConsole.Lines(), List{"?unknown command 't2'"});
    // DefineAlias() is called directly here, so the "unknown command" line has to be cleared by
    // hand.
    mConsole.Forget();
    // A disabled command is hidden from FindCommand() but still reserves its name against new
    // aliases.
    mManager.DefineAlias(BLString("t2"), BLString("t1 via alias"));
    EXPECT_EQ(mConsole.Lines(), List{"?Invalid alias identifier 't2'"});
    mManager.Enable(BLString("t2"), 1);

    // A disabled command falls through to an alias of its name (one defined
    // before the command came).
    mManager.DefineAlias(BLString("a1"), BLString("t1 via alias"));
    {
        // The order matters: an alias cannot take a command's name, but a command can be
        // registered over an existing alias and hides it while enabled.
        ConsoleCommand late("a1", HandleT2);
        EXPECT_TRUE(Run("a1 x"));
        EXPECT_EQ(g_calls, List{"t2(x)"});
        mManager.Enable(BLString("a1"), 0);
        EXPECT_TRUE(Run("a1 x"));
        EXPECT_EQ(g_calls, List{"t1(via alias x)"});
    }
    EXPECT_TRUE(Run("t2 back"));
    EXPECT_EQ(g_calls, List{"t2(back)"});

    mManager.Enable(BLString("nothere"), 1);
    mManager.Unregister(BLString("nothere"));
    EXPECT_EQ(mConsole.Lines(), (List{"?Cannot activate unknown command nothere",
                                      "?Cannot unregister unknown command nothere"}));

    {
        // The later registration of a name wins; when it goes, the name is
        // free again rather than pointing at a dead command.
        ConsoleCommand replacement("T1", HandleT2);
        EXPECT_TRUE(Run("t1 new"));
        EXPECT_EQ(g_calls, List{"t2(new)"});
    }
    // mT1 still exists here, but it lost the name to the replacement and does not get it back.
    EXPECT_FALSE(Run("t1"));

    // A command without a handler is found, so the line fails without an "unknown command"
    // message.
    ConsoleCommand noHandler("nohandler", nullptr);
    EXPECT_FALSE(Run("nohandler x"));
    EXPECT_TRUE(mConsole.Lines().empty());
}

TEST_F(CommandManagerTest, HandlersGetTextNotFormats)
{
    // Percent signs must pass through unchanged, both into a handler and through echo to the
    // console.
    EXPECT_TRUE(Run("t1 100%s %n %d"));
    EXPECT_EQ(g_calls, List{"t1(100%s %n %d)"});
    EXPECT_TRUE(Run("echo 50%s done"));
    EXPECT_EQ(mConsole.Lines(), List{"50%s done"});
    // Long arguments are cut at 8192 characters.
    const std::string longArg(9000, 'a');
    EXPECT_TRUE(Run(("t1 " + longArg).c_str()));
    ASSERT_EQ(g_calls.size(), 1u);
    // Four characters for "t1()" plus the 8192 that are kept, so 8196 of the 9004 that uncut text
    // would give.
    EXPECT_EQ(g_calls[0].size(), std::string("t1()").size() + 8192);
}

TEST_F(CommandManagerTest, BaseCommandsAreRegistered)
{
    for (const char* name : {"set", "cmdlist", "clear", "echo", "alias", "reloadstrings"})
        EXPECT_NE(mManager.FindCommand(BLString(name)), nullptr) << name;
    EXPECT_TRUE(Run("cmdlist"));
    const List& lines = mConsole.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "echo\n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "t1\n"), lines.end());
    // The order ignores case, so a plain string comparison would be the wrong test here.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                               [](const std::string& a, const std::string& b)
                               { return BLString::CompareNoCase(a.c_str(), b.c_str()) < 0; }));
}
