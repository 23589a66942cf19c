/*
 * Checks how a typed line shows, sets or searches console variables through
 * ConfigManager::ConsoleSet, directly and by way of the "set" command. The fixture's variables
 * enter the process-wide registry as they are built, and a capturing console collects what is
 * printed. A test feeds in a line, then compares the output and the values left behind.
 */
#include "ge_baselib/ConfigManager.h"

#include "ConsoleCapture.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleVar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using List = std::vector<std::string>;

class ConsoleSetTest : public ::testing::Test
{
protected:
    List Set(const char* line)
    {
        mConsole.Forget();
        ConfigManager::GetInstance()->ConsoleSet(line);
        return mConsole.Lines();
    }

    vxtest::ConsoleCapture mConsole;
    ConsoleVar mText{"setq_text", "old"};
    ConsoleVar mLocked{"setq_locked", 5, ConsoleVar::kFlagReadOnly | ConsoleVar::kFlagPersistent};
    ConsoleVar mSwitch{"setq_switch", true};
    ConsoleVar mFloat{"SetQ_Float", 1.5f};
};

} // namespace

TEST_F(ConsoleSetTest, ValueIsTheRawRestAfterTheFirstBlank)
{
    struct Case
    {
        const char* line;
        const char* stored;
    };
    // The name ends at a blank or a comma, but the value starts after the first blank. So
    // "setq_text,value" still finds the variable and stores an empty text.
    const Case cases[] = {
        {"setq_text two words", "two words"},
        {"SETQ_TEXT \"quoted, kept\"  ", "\"quoted, kept\"  "},
        {"setq_text, value", "value"},
        // no blank at all: the value is empty
        {"setq_text,value", ""},
        {"setq_text 100%s", "100%s"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Starting from "old" keeps a line that stores nothing from passing on an earlier case's
        // text.
        mText.SetText("old");
        EXPECT_TRUE(Set(c.line).empty());
        EXPECT_STREQ(mText.GetText().GetText(), c.stored);
    }
}

TEST_F(ConsoleSetTest, ShowsRefusesAndSearches)
{
    EXPECT_EQ(Set("setq_locked"), List{"[i][rp-] setq_locked = \"5\""});
    EXPECT_EQ(Set("setq_locked 7"), List{"?setq_locked is read only."});
    EXPECT_EQ(mLocked.GetInt(), 5);
    EXPECT_EQ(Set("setq_switch"), List{"[b][---] setq_switch = on"});
    mSwitch.SetBool(false);
    EXPECT_EQ(Set("setq_switch"), List{"[b][---] setq_switch = off"});

    // Part of a name, in any case: every variable that holds it, in name
    // order, listed under its registered spelling.
    EXPECT_EQ(Set("SETQ_"), (List{"[f][---] SetQ_Float = \"1.5\"", "[i][rp-] setq_locked = \"5\"",
                                  "[b][---] setq_switch = off", "[s][---] setq_text = \"old\""}));
    EXPECT_EQ(Set("setq_nothing"), List{"!no matches found"});
    // A value given with a partial name is not stored, even for a single match: the miss is
    // reported and the candidates are listed.
    EXPECT_EQ(Set("q_tex 9"), (List{"?variable q_tex not found", "[s][---] setq_text = \"old\""}));
    EXPECT_EQ(mText.GetText(), "old");
}

TEST_F(ConsoleSetTest, RunsAsTheSetCommand)
{
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("set setq_text from the console"));
    EXPECT_STREQ(mText.GetText().GetText(), "from the console");
    // "set" alone lists every variable.
    mConsole.Forget();
    EXPECT_TRUE(CommandManager::GetInstance()->Execute("set"));
    // Other variables may live in the same process, so the expected number comes from the
    // registry, not from the fixture's four.
    EXPECT_EQ(static_cast<int32_t>(mConsole.Lines().size()), ConfigManager::GetInstance()->GetCount());
}
