/*
 * Checks where console text ends up: in the scroll-back, in the view's redraws, in the log file,
 * or in several of these. Printf reaches all three, Print leaves out the log, and Log writes
 * nothing else; the debug variants do the same while s_debug is on. The free functions format
 * their text and hand it to the current console. The fixture swaps in its own console and log file
 * for each test, and the last tests cover handing the contents from one console to another.
 */
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLLog.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A console with a view that only counts its redraws: it keeps its
// scroll-back like every console with a view, and leaves the other view hooks
// to the default console's no-ops.
class RecordingConsole : public BLDefaultConsole
{
public:
    // Goes past BLDefaultConsole, whose AddLine keeps nothing, to the base version that stores the
    // line.
    void AddLine(const char* text) override { BLConsole::AddLine(text); }
    void Refresh() override { ++refreshes; }

    std::string Line(int32_t index) { return GetLines()[index]->GetText(); }
    // Lines run from the oldest at index 0 to the newest at the last index, and the array is
    // full-sized from the start, so the newest line is found without a count.
    std::string Newest() { return Line(kLineCount - 1); }
    std::vector<std::string> History()
    {
        std::vector<std::string> entries;
        // The history array has kHistorySize slots from the start; only the first
        // GetHistoryCount() of them hold entries.
        for (int32_t i = 0; i < GetHistoryCount(); ++i)
            entries.push_back(GetHistory()[i]->GetText());
        return entries;
    }

    int refreshes = 0;
};

// Sends the log into a temporary folder, makes the test's console current
// and puts everything back afterwards.
class BLConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPreviousLog = fs_logfile.GetWideText();
        mPreviousDebug = s_debug.GetBool();
        // The log is closed before its path changes, so that the next write opens the file in the
        // temporary folder. Until something is logged that file does not exist, which the tests
        // use to prove that nothing was written.
        BLLog::Destroy();
        fs_logfile.SetText((mDir.Path() / "console.log").string().c_str());
        s_debug.SetBool(false);
        mPreviousConsole = BLConsole::GetCurrent();
        BLConsole::SetCurrent(&mConsole);
    }
    void TearDown() override
    {
        // The fixture's console dies with the fixture, so it must stop being the current one
        // first. The log is closed before the old path returns and before the temporary folder
        // goes.
        BLConsole::SetCurrent(mPreviousConsole);
        BLLog::Destroy();
        fs_logfile.SetWideText(mPreviousLog);
        s_debug.SetBool(mPreviousDebug);
    }

    std::string LogText() const { return vxtest::ReadFileBytes(mDir.Path() / "console.log"); }

    vxtest::TempDir mDir;
    RecordingConsole mConsole;

private:
    BLWString mPreviousLog;
    bool mPreviousDebug = false;
    BLConsole* mPreviousConsole = nullptr;
};

} // namespace

TEST_F(BLConsoleTest, StartsWithFiveHundredEmptyLinesAndNoHistory)
{
    ASSERT_EQ(mConsole.GetLines().GetSize(), BLConsole::kLineCount);
    ASSERT_EQ(mConsole.GetHistory().GetSize(), BLConsole::kHistorySize);
    EXPECT_EQ(mConsole.Line(0), "");
    EXPECT_EQ(mConsole.Newest(), "");
    EXPECT_EQ(mConsole.GetHistoryCount(), 0);
    EXPECT_EQ(mConsole.GetHistoryCursor(), -1);
    EXPECT_EQ(mConsole.GetScrollPosition(), 0);
    EXPECT_TRUE(mConsole.GetFlag());
    EXPECT_FALSE(mConsole.IsRefreshSuppressed());
}

TEST_F(BLConsoleTest, PrintfDropsOneTrailingLineFeedAndLogsTheLineUnchanged)
{
    // The result counts the text without the dropped line feed: 16 characters up to the name, 10
    // for the name and 4 for " (3)" make 30.
    EXPECT_EQ(mConsole.Printf("?Could not open %s (%d)\n", "base:x.xml", 3), 30);
    EXPECT_EQ(mConsole.Newest(), "?Could not open base:x.xml (3)");
    // Only one of the two line feeds is dropped. The log then adds its own, so "!two" is followed
    // by two in the file, and the empty line below adds a third.
    mConsole.Printf("!two\n\n");
    EXPECT_EQ(mConsole.Newest(), "!two\n");
    mConsole.Printf("%s", "");
    EXPECT_EQ(mConsole.Newest(), "");
    EXPECT_EQ(mConsole.refreshes, 3);
    // severity character first, nothing added, one line feed per line
    EXPECT_EQ(LogText(), "?Could not open base:x.xml (3)\n!two\n\n\n");
}

TEST_F(BLConsoleTest, PrintKeepsTheLineFeedAndWritesNothingToTheLog)
{
    mConsole.Print("&plain %S\n", u"wide");
    EXPECT_EQ(mConsole.Newest(), "&plain wide\n");
    EXPECT_EQ(mConsole.refreshes, 1);
    EXPECT_FALSE(mDir.Exists("console.log"));
}

TEST_F(BLConsoleTest, LogWritesOnlyTheLogAndKeepsTheLineFeed)
{
    mConsole.Print("shown");
    // Unlike Printf, Log does not drop the trailing line feed, so the file gets that one and the
    // log's own.
    mConsole.Log(">logged %d\n", 1);
    EXPECT_EQ(mConsole.Newest(), "shown");
    EXPECT_EQ(mConsole.refreshes, 1);
    EXPECT_EQ(LogText(), ">logged 1\n\n");
}

TEST_F(BLConsoleTest, DebugVariantsActOnlyWhileSDebugIsOn)
{
    EXPECT_EQ(mConsole.DebugPrint("a"), 0);
    EXPECT_EQ(mConsole.DebugPrintf("b"), 0);
    EXPECT_EQ(mConsole.DebugLog("c"), 0);
    EXPECT_EQ(ConsoleDebugPrint("d"), 0);
    EXPECT_EQ(ConsoleDebugPrintf("e"), 0);
    EXPECT_EQ(ConsoleDebugLog("f"), 0);
    EXPECT_EQ(mConsole.Newest(), "");
    EXPECT_EQ(mConsole.refreshes, 0);
    EXPECT_FALSE(mDir.Exists("console.log"));

    s_debug.SetText("on");
    mConsole.DebugPrint("1");
    EXPECT_EQ(mConsole.Newest(), "1");
    mConsole.DebugPrintf("2\n");
    EXPECT_EQ(mConsole.Newest(), "2");
    mConsole.DebugLog("3");
    ConsoleDebugPrint("4");
    EXPECT_EQ(mConsole.Newest(), "4");
    ConsoleDebugPrintf("5");
    EXPECT_EQ(mConsole.Newest(), "5");
    ConsoleDebugLog("6");
    EXPECT_EQ(mConsole.Newest(), "5");
    // "1" and "4" are absent because the Print variants skip the log, even with debugging on.
    EXPECT_EQ(LogText(), "2\n3\n5\n6\n");
}

TEST_F(BLConsoleTest, FreeFunctionsReachTheCurrentConsole)
{
    EXPECT_EQ(ConsolePrintf("?%s failed", "Load"), 12);
    EXPECT_EQ(mConsole.Newest(), "?Load failed");
    ConsolePrint("!shown only");
    EXPECT_EQ(mConsole.Newest(), "!shown only");
    ConsoleLog("|logged only");
    EXPECT_EQ(mConsole.Newest(), "!shown only");
    EXPECT_EQ(LogText(), "?Load failed\n|logged only\n");
}

TEST_F(BLConsoleTest, FreeFunctionsDoNotExpandPercentSignsOfArguments)
{
    // The text is formatted once by the free function and must reach the console as plain data.
    // Used again as a format, its "%s" and "%d" would read arguments that were never passed.
    ConsolePrintf("%s", "100%s sure %d");
    EXPECT_EQ(mConsole.Newest(), "100%s sure %d");
    EXPECT_EQ(LogText(), "100%s sure %d\n");
}

TEST_F(BLConsoleTest, FreeFunctionsCutMessagesTo1023Characters)
{
    const std::string text(3000, 'm');
    // The cut happens in the free function, before the console sees the text, and the result
    // counts what was kept.
    EXPECT_EQ(ConsolePrintf("%s", text.c_str()), 1023);
    EXPECT_EQ(mConsole.Newest(), std::string(1023, 'm'));
    ConsolePrint("%s", text.c_str());
    EXPECT_EQ(mConsole.Newest(), std::string(1023, 'm'));
}

TEST_F(BLConsoleTest, ConsoleKeepsLongLinesThatTheLogCuts)
{
    const std::string text(1500, 'l');
    mConsole.Printf("%s", text.c_str());
    EXPECT_EQ(mConsole.Newest(), text);
    // The line feed is added after the cut, so the line takes 1024 bytes in the file.
    EXPECT_EQ(LogText(), std::string(1023, 'l') + "\n");

    const std::string huge(3000, 'h');
    // The console has a limit of its own, kLineLength, which also caps the result.
    EXPECT_EQ(mConsole.Print("%s", huge.c_str()), BLConsole::kLineLength);
    EXPECT_EQ(mConsole.Newest(), std::string(BLConsole::kLineLength, 'h'));
}

TEST_F(BLConsoleTest, WithoutACurrentConsoleTheFreeFunctionsDoNothing)
{
    BLConsole::SetCurrent(nullptr);
    EXPECT_EQ(ConsolePrintf("x"), 0);
    EXPECT_EQ(ConsolePrint("x"), 0);
    EXPECT_EQ(ConsoleLog("x"), 0);
    EXPECT_FALSE(mDir.Exists("console.log"));
}

TEST_F(BLConsoleTest, AddingLinesScrollsTheOldestOutAndKeepsTheScrollPosition)
{
    mConsole.SetScrollPosition(7);
    for (int i = 1; i <= 501; ++i)
        mConsole.AddLine(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(mConsole.Line(0), "line 2");
    EXPECT_EQ(mConsole.Line(250), "line 252");
    EXPECT_EQ(mConsole.Newest(), "line 501");
    EXPECT_EQ(mConsole.GetScrollPosition(), 7);
    EXPECT_EQ(mConsole.refreshes, 0);
}

TEST_F(BLConsoleTest, RepeatedHistoryEntryMovesToTheEndAndKeepsItsFirstSpelling)
{
    mConsole.AddHistory("Go");
    mConsole.AddHistory("Stop");
    // The match ignores case, and the stored entry is moved rather than replaced, so "Go" keeps
    // its capital.
    mConsole.AddHistory("go");
    EXPECT_EQ(mConsole.History(), (std::vector<std::string>{"Stop", "Go"}));
    mConsole.AddHistory("GO");
    EXPECT_EQ(mConsole.History(), (std::vector<std::string>{"Stop", "Go"}));
}

TEST_F(BLConsoleTest, FullHistoryDropsTheOldestEntry)
{
    for (int i = 1; i <= 51; ++i)
        mConsole.AddHistory(("cmd " + std::to_string(i)).c_str());
    const std::vector<std::string> history = mConsole.History();
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(history.front(), "cmd 2");
    EXPECT_EQ(history.back(), "cmd 51");

    // a full history still moves a repeated entry instead of growing
    mConsole.AddHistory("CMD 2");
    EXPECT_EQ(mConsole.History().front(), "cmd 3");
    EXPECT_EQ(mConsole.History().back(), "cmd 2");
    EXPECT_EQ(mConsole.GetHistoryCount(), 50);
}

TEST_F(BLConsoleTest, SuppressedRefreshWaitsUntilTheSuppressionIsLifted)
{
    mConsole.SetRefreshSuppressed(true);
    mConsole.Printf("a");
    mConsole.Print("b");
    EXPECT_EQ(mConsole.refreshes, 0);
    EXPECT_EQ(mConsole.Newest(), "b");
    // Lifting the suppression redraws by itself, once for both lines.
    mConsole.SetRefreshSuppressed(false);
    EXPECT_EQ(mConsole.refreshes, 1);
}

TEST_F(BLConsoleTest, ClearEmptiesEveryLineWithoutARefresh)
{
    mConsole.AddLine("x");
    mConsole.AddHistory("kept");
    mConsole.Clear();
    EXPECT_EQ(mConsole.Newest(), "");
    EXPECT_EQ(mConsole.GetHistoryCount(), 1);
    EXPECT_EQ(mConsole.refreshes, 0);
}

TEST_F(BLConsoleTest, SwapToAndFromADefaultConsoleKeepsLinesAndHistory)
{
    for (int i = 0; i < 600; ++i)
    {
        // appended, not "l" + text: GCC 12 warns wrongly (-Wrestrict) about
        // the inlined insert
        std::string line(1, 'l');
        line += std::to_string(i);
        mConsole.AddLine(line.c_str());
    }
    mConsole.AddHistory("first");
    mConsole.AddHistory("second");
    // Cursor and scroll position are set to values a new console does not have, so the checks
    // below can tell what was copied from what was not.
    mConsole.SetHistoryCursor(1);
    mConsole.SetScrollPosition(42);

    // the window closes: a default console takes over
    auto* fallback = new BLDefaultConsole();
    fallback->CopyFrom(mConsole);
    BLConsole::SetCurrent(fallback);
    // The fallback stores no line, but Printf still writes to the log, so messages sent between
    // two windows survive there.
    ConsolePrintf("while no window");
    EXPECT_EQ(fallback->GetLines()[BLConsole::kLineCount - 1]->GetText(), std::string("l599"))
        << "a default console keeps no new lines";

    // a new window takes over again
    RecordingConsole window;
    window.CopyFrom(*fallback);
    BLConsole::SetCurrent(&window);
    // SetCurrent does not take ownership. The fallback is deleted only after the window has
    // replaced it, so the current console never points to a deleted one.
    delete fallback;
    EXPECT_EQ(window.refreshes, 1);
    // Compared with the first console, not the fallback, which shows that the lines came through
    // both copies intact.
    for (int32_t i = 0; i < BLConsole::kLineCount; ++i)
        ASSERT_EQ(window.Line(i), mConsole.Line(i)) << i;
    EXPECT_EQ(window.History(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(window.GetHistoryCursor(), 1);
    EXPECT_EQ(window.GetScrollPosition(), 0) << "the scroll position is the view's own";
    EXPECT_EQ(LogText(), "while no window\n");
}

TEST(BLDefaultConsole, HasNoViewAndAnEmptyInput)
{
    BLDefaultConsole console;
    console.AddLine("ignored");
    console.SetInputText("typed");
    console.ScrollUp(3);
    console.Activate();
    EXPECT_STREQ(console.GetLines()[BLConsole::kLineCount - 1]->GetText(), "");
    EXPECT_TRUE(console.GetInputText().IsEmpty());
    // History does not depend on a view, so it is kept even here, where lines and input text are
    // dropped.
    console.AddHistory("still kept");
    EXPECT_EQ(console.GetHistoryCount(), 1);
}
