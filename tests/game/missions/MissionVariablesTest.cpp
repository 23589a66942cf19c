/*
 * Checks the list of mission objectives: how their texts are filled with counters, how ids are
 * matched, and what a save keeps. An objective is created under an id, its text is formatted from
 * that id's text with a count and a target, and later changes to either number format it again.
 * The last test sends a list through a memory archive and then feeds the reader damaged and empty
 * input.
 */
#include "game/missions/MissionVariables.h"
#include "game/missions/MissionHooks.h"
#include "ge_baselib/EMemoryArchive.h"

#include "net/NetBitStream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Without a string table entry an id's text is the id itself, so the ids
// below are their own texts.

TEST(MissionVariablesTest, CountedTextsFillAtMostTwoNumbersAndKeepOtherSequences)
{
    struct Case
    {
        const char16_t* text;
        int32_t count;
        int32_t target;
        const char16_t* expected;
    };
    // The first %d takes the count and the second the target; a third stays as it is, and so do
    // %s, %x and even %%, which is not reduced to a single sign. With -2 and 7, "%d/%d/%d" becomes
    // "-2/7/%d".
    const Case cases[] = {
        {u"%d persons rescued", 3, 5, u"3 persons rescued"},
        {u"%d of %d persons rescued", 3, 5, u"3 of 5 persons rescued"},
        {u"%s and %n stay, %x too", 3, 5, u"%s and %n stay, %x too"},
        {u"%d/%d/%d 100%% %", -2, 7, u"-2/7/%d 100%% %"},
        {u"no numbers", 1, 2, u"no numbers"},
    };
    for (const Case& c : cases)
    {
        const BLWString text = FormatObjectiveText(BLWString(c.text), c.count, c.target);
        EXPECT_EQ(std::u16string(text.GetText()), std::u16string(c.expected));
    }

    MissionVariables objectives;
    MissionObjective* made = objectives.CreateWithCounts("Rescue %d of %d %s", 2, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(BLString(made->GetText().GetText()), BLString("Rescue 2 of 4 %s"));
    // The id is found in another case, yet the text keeps the spelling it was created with.
    // Setting the count leaves the target at 4, and setting the target below leaves the count at
    // 3.
    objectives.SetCount("RESCUE %D OF %D %S", 3);
    EXPECT_EQ(BLString(made->GetText().GetText()), BLString("Rescue 3 of 4 %s"));
    objectives.SetTarget("rescue %d of %d %s", 6);
    EXPECT_EQ(BLString(made->GetText().GetText()), BLString("Rescue 3 of 6 %s"));
}

TEST(MissionVariablesTest, IdsIgnoreCaseAndAListedIdIsNotMadeTwice)
{
    MissionVariables objectives;
    // An empty list counts as all set, and an id that is not listed counts as set too; creating
    // the objective is what makes both false.
    EXPECT_TRUE(objectives.AreAllSet());
    EXPECT_TRUE(objectives.IsSet("M01_OBJECTIVE_01"));
    MissionObjective* first = objectives.Create("M01_OBJECTIVE_01");
    EXPECT_FALSE(objectives.IsSet("m01_objective_01"));
    EXPECT_FALSE(objectives.AreAllSet());
    EXPECT_EQ(objectives.Create("m01_OBJECTIVE_01"), first);
    // the listed objective takes the counters
    EXPECT_EQ(objectives.CreateWithCounts("M01_objective_01", 4, 9), first);
    EXPECT_EQ(first->GetCount(), 4);
    EXPECT_EQ(first->GetTarget(), 9);
    EXPECT_EQ(objectives.GetObjectives().GetCount(), 1);
    objectives.Set("m01_objective_01", true);
    EXPECT_TRUE(objectives.AreAllSet());
    objectives.Create("M01_OBJECTIVE_02");
    objectives.Remove("m01_objective_02");
    objectives.Remove("never");
    // The open second objective is gone and the first is done, so nothing open is left; removing
    // an unknown id changed nothing.
    EXPECT_TRUE(objectives.AreAllSet());
    objectives.Clear();
    EXPECT_EQ(objectives.GetObjectives().GetCount(), 0);
}

TEST(MissionVariablesTest, LoadKeepsTheSavedTextAndDamagedInputFails)
{
    std::vector<std::string> played;
    // The hook refers to this test's local list, so the hooks are reset at the end, before the
    // list goes out of scope.
    GetMissionHooks().playSupervisorMessage = [&](const BLWString& name)
    { played.push_back(BLString(name.GetText()).GetText()); };

    MissionVariables objectives;
    objectives.CreateWithCounts("Found %d of %d", 1, 3);
    objectives.Create("Second");
    objectives.Set("second", true);
    objectives.Set("second", true); // no change, nothing played
    EXPECT_TRUE(played.empty());
    NetInstallBitStreamFactory();
    EMemoryArchive archive;
    ASSERT_TRUE(objectives.SerializeTo(&archive));

    MissionVariables loaded;
    EMemoryArchive read(*archive.GetStream());
    ASSERT_TRUE(loaded.SerializeFrom(&read));
    MissionObjective* found = loaded.Find("found %d of %d");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(BLString(found->GetText().GetText()), BLString("Found 1 of 3"));
    // The save carries the finished text but not the counters: the text still says 1 of 3 while
    // the count is back at 0.
    EXPECT_EQ(found->GetCount(), 0);
    EXPECT_FALSE(found->IsDone());
    EXPECT_TRUE(loaded.IsSet("SECOND"));
    // the next count re-formats from the table with the other counter at 0
    loaded.SetCount("Found %d of %d", 2);
    EXPECT_EQ(BLString(found->GetText().GetText()), BLString("Found 2 of 0"));

    // damaged: a count larger than what follows
    EMemoryArchive forged;
    // The archive promises a million objectives and holds a single string, so reading has to stop
    // with a failure, leaving the list empty.
    forged.WriteCount(1000000);
    forged.WriteString(BLString("X"));
    EMemoryArchive forgedRead(*forged.GetStream());
    MissionVariables into;
    EXPECT_FALSE(into.SerializeFrom(&forgedRead));
    EXPECT_EQ(into.GetObjectives().GetCount(), 0);
    // Nothing was written here, so even the leading count is absent.
    EMemoryArchive empty;
    EXPECT_FALSE(into.SerializeFrom(&empty));
    GetMissionHooks() = MissionHooks();
}

} // namespace
