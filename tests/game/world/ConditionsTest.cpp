/*
 * Checks how conditions on mission counters and trigger flags are evaluated, kept in an all-of and
 * an any-of list, and stored in map chunks and save records. Evaluate answers whether a comparison
 * holds and leaves the opposite in mNotMet, apart from the cases where it clears the flag or does
 * not touch it. It works on the running game, so a test starts the game and mission before it sets
 * counters or adds triggers. The chunk tests assemble bytes by hand and send them through a file,
 * which pins the layout itself and not just the agreement of reader and writer.
 */
#include "game/world/Conditions.h"

#include "WorldRecordHelpers.h"
#include "game/map/ETrigger.h"
#include "game/missions/EMission.h"

#include <vector>

namespace
{

// No game runs until a test calls StartMission or StartGame, and the case without a controller
// depends on that.
class ConditionsTest : public SceneTest
{
protected:
    // The mission is handed to the game; the returned pointer serves the caller for setting
    // counters.
    EMission* StartMission()
    {
        QOR::Game* game = StartGame(0);
        auto* mission = new EMission();
        game->SetMission(mission);
        return mission;
    }

    // The third flag is what a trigger condition compares with its value: set counts as 1.
    ETrigger* AddTrigger(const char16_t* name, bool flag3)
    {
        auto* trigger = static_cast<ETrigger*>(mScene->CreateTrigger());
        trigger->SetName(BLWString(name));
        trigger->SetFlag3(flag3);
        return trigger;
    }

    // Adds a condition on the one counter these tests vary. The list owns it, so the pointer is
    // good only while the condition stays in the list.
    static Condition* Counter(Conditions& conditions, bool allOf, int32_t compare, int32_t value)
    {
        Condition* c = allOf ? conditions.AddAllOf() : conditions.AddAnyOf();
        c->mSubject = BLWString(u"Civil deaths");
        c->mCompare = compare;
        c->mValue = value;
        return c;
    }

    // Passes the bytes through a real file, as ReadMapChunk takes an open one. The file is closed
    // whether or not the read succeeded.
    bool ReadChunk(Conditions& conditions, const std::string& bytes)
    {
        BLFile* file = OpenRead("conditions.bin", bytes);
        if (file == nullptr)
            return false;
        const bool read = conditions.ReadMapChunk(file);
        Close(file);
        return read;
    }

    static std::vector<std::string> Names(const Conditions::List& list)
    {
        std::vector<std::string> names;
        // GetText may give null for a name, and a std::string must not be built from null, so such
        // a name is listed as empty.
        for (const auto& c : list)
            names.emplace_back(c->mName.GetText() != nullptr ? c->mName.GetText() : "");
        return names;
    }
};

TEST_F(ConditionsTest, CounterComparisons)
{
    EMission* mission = StartMission();
    mission->SetCounter("Civil deaths", 3);
    struct Case
    {
        int32_t compare;
        int32_t value;
        bool met;
    };
    // The counter stands at 3. Compare 1 is equal, 2 less, 3 not equal and 4 greater, each with a
    // value that holds and one that just fails. So 2 with value 4 asks whether 3 < 4, and 2 with
    // value 3 fails at the boundary. 5 is no comparison and is never met, whatever the value.
    const Case cases[] = {
        {1, 3, true},  {1, 4, false}, {2, 4, true},  {2, 3, false}, {3, 4, true},
        {3, 3, false}, {4, 2, true},  {4, 3, false}, {5, 3, false}, {5, -100, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "compare " << c.compare << " value " << c.value);
        Condition condition;
        condition.mSubject = BLWString(u"Civil deaths");
        condition.mCompare = c.compare;
        condition.mValue = c.value;
        // Starts as the opposite of what Evaluate must leave, so a call that did not write the
        // flag would fail the check below.
        condition.mNotMet = c.met;
        EXPECT_EQ(condition.Evaluate(), c.met);
        EXPECT_EQ(condition.mNotMet, !c.met);
    }

    // a counter the mission does not keep reads 0
    Condition unknown;
    unknown.mSubject = BLWString(u"Nothing counted");
    unknown.mCompare = Condition::kCompareEqual;
    // The value was left alone and the counter reads 0, so the comparison is 0 == 0.
    EXPECT_TRUE(unknown.Evaluate());
}

TEST_F(ConditionsTest, WhatEvaluatesWithoutComparing)
{
    // compare 0, no controller and an empty subject clear mNotMet; a
    // missing mission and an unknown source leave it
    Condition none;
    none.mSubject = BLWString(u"x");
    none.mCompare = Condition::kCompareNone;
    none.mNotMet = true;
    Condition noGame;
    noGame.mSubject = BLWString(u"x");
    noGame.mNotMet = true;
    // Has to run before StartGame, since this case is about there being no game at all.
    EXPECT_FALSE(noGame.Evaluate());
    EXPECT_FALSE(noGame.mNotMet);

    // From here a game exists, so the false from the next condition is due to its compare 0 and
    // not to a missing game.
    QOR::Game* game = StartGame(0);
    EXPECT_FALSE(none.Evaluate());
    EXPECT_FALSE(none.mNotMet);
    Condition empty;
    empty.mNotMet = true;
    EXPECT_FALSE(empty.Evaluate());
    EXPECT_FALSE(empty.mNotMet);

    // The game runs but has no mission until SetMission below, so this case must stay between the
    // two calls.
    Condition noMission;
    noMission.mSubject = BLWString(u"x");
    noMission.mCompare = Condition::kCompareNotEqual;
    noMission.mNotMet = true;
    EXPECT_FALSE(noMission.Evaluate());
    EXPECT_TRUE(noMission.mNotMet);

    game->SetMission(new EMission());
    Condition otherSource;
    otherSource.mSubject = BLWString(u"x");
    // Neither the counter source nor the trigger source, so there is nothing to compare and
    // mNotMet keeps its value.
    otherSource.mSource = 2;
    otherSource.mCompare = Condition::kCompareNotEqual;
    otherSource.mNotMet = true;
    EXPECT_FALSE(otherSource.Evaluate());
    EXPECT_TRUE(otherSource.mNotMet);
}

TEST_F(ConditionsTest, TriggerSourceTakesTheLastTriggerOfTheName)
{
    StartMission();
    Condition condition;
    condition.mSource = Condition::kSourceTrigger;
    condition.mSubject = BLWString(u"GATE");
    condition.mCompare = Condition::kCompareEqual;
    condition.mValue = 1;
    condition.mNotMet = true;

    // no trigger of that name: false, mNotMet unchanged
    AddTrigger(u"Other", true);
    EXPECT_FALSE(condition.Evaluate());
    EXPECT_TRUE(condition.mNotMet);

    // The condition asks for "GATE" and this trigger is called "gate": the lookup ignores case.
    ETrigger* first = AddTrigger(u"gate", true);
    EXPECT_TRUE(condition.Evaluate());
    EXPECT_FALSE(condition.mNotMet);
    // a later trigger of the same name decides
    ETrigger* second = AddTrigger(u"Gate", false);
    EXPECT_FALSE(condition.Evaluate());
    EXPECT_TRUE(condition.mNotMet);
    // Both flags are swapped, so taking the first trigger instead of the last would now give
    // false.
    second->SetFlag3(true);
    first->SetFlag3(false);
    EXPECT_TRUE(condition.Evaluate());
    EXPECT_FALSE(condition.mNotMet);
}

TEST_F(ConditionsTest, ListsEvaluateAllOfAndAnyOf)
{
    Conditions conditions;
    // empty: all-of met, any-of not
    EXPECT_TRUE(conditions.EvaluateAllOf());
    EXPECT_TRUE(conditions.IsAllOfMet());
    EXPECT_FALSE(conditions.EvaluateAnyOf());
    EXPECT_FALSE(conditions.IsAnyOfMet());

    EMission* mission = StartMission();
    // With 2 both all-of conditions hold, 2 > 1 and 2 < 3, while the any-of condition fails
    // because 2 is not 9.
    mission->SetCounter("Civil deaths", 2);
    Counter(conditions, true, Condition::kCompareGreater, 1);
    Counter(conditions, true, Condition::kCompareLess, 3);
    Counter(conditions, false, Condition::kCompareEqual, 9);
    EXPECT_TRUE(conditions.EvaluateAllOf());
    EXPECT_FALSE(conditions.EvaluateAnyOf());
    // With 9 one all-of condition still holds, 9 > 1, but 9 < 3 does not, and one failure is
    // enough. The any-of list is now met by 9 == 9.
    mission->SetCounter("Civil deaths", 9);
    EXPECT_FALSE(conditions.EvaluateAllOf());
    EXPECT_FALSE(conditions.IsAllOfMet());
    EXPECT_TRUE(conditions.EvaluateAnyOf());
    EXPECT_TRUE(conditions.IsAnyOfMet());
}

// Remove picks the list by the condition's own mAllOf, 1 for all-of and 0 for any-of, and then
// looks for the pointer there. Changing the selector after adding therefore makes a condition
// impossible to find.
TEST_F(ConditionsTest, RemoveLooksInTheListTheConditionNames)
{
    Conditions conditions;
    Condition* all = conditions.AddAllOf();
    Condition* any = conditions.AddAnyOf();
    Condition* stray = conditions.AddAllOf();
    // 2 names neither list, so the removal below does nothing and both all-of conditions stay.
    stray->mAllOf = 2;
    conditions.Remove(stray);
    EXPECT_EQ(conditions.GetAllOf().size(), 2u);
    // a condition whose selector names the other list is not found there
    any->mAllOf = 1;
    conditions.Remove(any);
    EXPECT_EQ(conditions.GetAnyOf().size(), 1u);
    // This selector still matches its list, so the condition is removed and the pointer must not
    // be used afterwards. The stray one remains.
    conditions.Remove(all);
    EXPECT_EQ(conditions.GetAllOf().size(), 1u);
    EXPECT_EQ(conditions.GetAllOf()[0].get(), stray);
}

TEST_F(ConditionsTest, ChunkRoundTripKeepsEachConditionInItsList)
{
    Conditions conditions;
    Condition* a = conditions.AddAllOf();
    a->mName = "all";
    a->mSubject = BLWString(u"Burning Houses");
    a->mCompare = Condition::kCompareLess;
    a->mValue = 4;
    a->mText = "note";
    a->mFlag = true;
    Condition* b = conditions.AddAnyOf();
    b->mName = "any";
    b->mSource = Condition::kSourceTrigger;
    b->mSubject = BLWString(u"Gate \u00e4");

    BLFile* out = OpenWrite("chunk.bin");
    ASSERT_TRUE(conditions.WriteMapChunk(out));
    Close(out);
    // The first 19 bytes are compared exactly: 4 each for the chunk version, the count, the
    // condition's version and the length of its name, then the 3 letters of "any". The all-of
    // condition was added first but is written last.
    const std::string bytes = mDir.Read("chunk.bin");
    // version, count, then the any-of condition first
    EXPECT_EQ(bytes.substr(0, 19), RecordBytes().Int(256).Int(2).Int(260).Str() +
                                       std::string("\x03\0\0\0", 4) + std::string("any", 3));

    Conditions back;
    // An entry from before the read, to show that a successful read replaces the lists and does
    // not append to them.
    back.AddAnyOf()->mName = "stale";
    ASSERT_TRUE(ReadChunk(back, bytes));
    EXPECT_EQ(Names(back.GetAllOf()), std::vector<std::string>{"all"});
    EXPECT_EQ(Names(back.GetAnyOf()), std::vector<std::string>{"any"});
    const Condition& all = *back.GetAllOf()[0];
    EXPECT_EQ(all.mCompare, Condition::kCompareLess);
    EXPECT_EQ(all.mValue, 4);
    EXPECT_EQ(all.mSubject.ToNarrow(), "Burning Houses");
    EXPECT_EQ(all.mText, "note");
    EXPECT_TRUE(all.mFlag);
    // Compared as wide text, because the last letter lies outside ASCII and has to survive the
    // round trip too.
    EXPECT_TRUE(back.GetAnyOf()[0]->mSubject == BLWString(u"Gate \u00e4"));
    EXPECT_EQ(back.GetAnyOf()[0]->mSource, Condition::kSourceTrigger);

    // count 0 empties both lists
    ASSERT_TRUE(ReadChunk(back, RecordBytes().Int(256).Int(0).Str()));
    EXPECT_TRUE(back.GetAllOf().empty());
    EXPECT_TRUE(back.GetAnyOf().empty());
}

TEST_F(ConditionsTest, OlderConditionVersionsReadWithTheirDefaults)
{
    struct Case
    {
        int32_t version;
        RecordBytes body;
        const char* name;
        bool allOf;
        const char* text;
        bool flag;
    };
    // The fields come in the order name, compare, subject, source, value, selector, text, flag,
    // and each version adds to the one before. 257 brings the selector, 258 the name, 259 the text
    // and the flag, and 260 stores the subject as wide text. Selector 1 means all-of and 0 any-of;
    // 256 has none and falls back to all-of.
    const Case cases[] = {
        // no name, no selector (all-of), narrow subject, no text, no flag
        {256, RecordBytes().Int(3).Narrow("Squad deaths").Int(0).Int(1), "", true, "", false},
        {257, RecordBytes().Int(3).Narrow("Squad deaths").Int(0).Int(1).Int(0), "", false, "", false},
        {258, RecordBytes().Narrow("n").Int(3).Narrow("Squad deaths").Int(0).Int(1).Int(0), "n", false, "",
         false},
        {259,
         RecordBytes().Narrow("n").Int(3).Narrow("Squad deaths").Int(0).Int(1).Int(1).Narrow("t").Byte(1),
         "n", true, "t", true},
        {260, RecordBytes().Narrow("n").Int(3).Wide("Squad deaths").Int(0).Int(1).Int(0).Narrow("t").Byte(0),
         "n", false, "t", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        Conditions conditions;
        // In front of the body stand the chunk's version 256, a count of 1 and the condition's own
        // version. The two version numbers are independent: the chunk stays at 256 while the
        // condition's changes.
        ASSERT_TRUE(ReadChunk(conditions, RecordBytes().Int(256).Int(1).Int(c.version).Str() + c.body.Str()));
        const Conditions::List& list = c.allOf ? conditions.GetAllOf() : conditions.GetAnyOf();
        ASSERT_EQ(list.size(), 1u);
        const Condition& read = *list[0];
        EXPECT_EQ(read.mName, c.name);
        EXPECT_EQ(read.mCompare, 3);
        EXPECT_EQ(read.mSubject.ToNarrow(), "Squad deaths");
        EXPECT_EQ(read.mValue, 1);
        EXPECT_EQ(read.mText, c.text);
        EXPECT_EQ(read.mFlag, c.flag);
    }
}

TEST_F(ConditionsTest, RefusedOrDamagedChunksLeaveTheListsAlone)
{
    // A complete current record, used to put something readable ahead of the damage or behind a
    // wrong count.
    const std::string good =
        RecordBytes().Int(260).Narrow("ok").Int(1).Wide("x").Int(0).Int(5).Int(1).Narrow("").Byte(0).Str();
    // In the second case one condition has been read in full before version 261 is refused, so
    // nothing may enter the lists until the whole chunk has been read. The count of 1000000 is
    // followed by a single record and must fail as well.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"newer chunk", RecordBytes().Int(257).Int(0).Str()},
        {"newer condition after a good one",
         RecordBytes().Int(256).Int(2).Str() + good + RecordBytes().Int(261).Str()},
        {"condition cut short", RecordBytes().Int(256).Int(1).Int(260).Narrow("ok").Int(1).Str()},
        {"count beyond the file", RecordBytes().Int(256).Int(1000000).Str() + good},
        {"negative count", RecordBytes().Int(256).Int(-1).Str()},
        {"no count", RecordBytes().Int(256).Str()},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        Conditions conditions;
        // This entry must outlive each failed read, and no condition from the chunk may appear
        // beside it.
        conditions.AddAllOf()->mName = "kept";
        EXPECT_FALSE(ReadChunk(conditions, bytes));
        EXPECT_EQ(Names(conditions.GetAllOf()), std::vector<std::string>{"kept"});
        EXPECT_TRUE(conditions.GetAnyOf().empty());
    }
    Conditions conditions;
    EXPECT_FALSE(conditions.ReadMapChunk(nullptr));
    EXPECT_FALSE(conditions.WriteMapChunk(nullptr));
}

TEST_F(ConditionsTest, SaveRecordFillsTheListsByPosition)
{
    Conditions conditions;
    Condition* any = conditions.AddAnyOf();
    any->mName = "any";
    // a selector that disagrees with the list: the save keeps the list
    any->mAllOf = 1;
    any->mNotMet = true;
    any->mText = "t";
    Condition* all = conditions.AddAllOf();
    all->mName = "all";
    all->mSubject = BLWString(u"s");
    all->mValue = -3;
    // No game is running, so the one all-of condition evaluates to false, and that is the list
    // result the save has to carry over.
    conditions.EvaluateAllOf();

    Conditions back;
    back.AddAllOf()->mName = "stale";
    ASSERT_TRUE(SaveRoundTrip(conditions, back));
    EXPECT_EQ(Names(back.GetAnyOf()), std::vector<std::string>{"any"});
    EXPECT_EQ(Names(back.GetAllOf()), std::vector<std::string>{"all"});
    // mNotMet is part of the save record, whereas the map chunk's fields do not include it.
    EXPECT_TRUE(back.GetAnyOf()[0]->mNotMet);
    EXPECT_EQ(back.GetAnyOf()[0]->mText, "t");
    EXPECT_EQ(back.GetAllOf()[0]->mValue, -3);
    EXPECT_EQ(back.GetAllOf()[0]->mSubject.ToNarrow(), "s");
    EXPECT_EQ(back.IsAllOfMet(), conditions.IsAllOfMet());

    // a record cut short changes nothing
    EMemoryArchive out;
    // A lone integer is far less than a record, so the read must fail and leave the lists from the
    // round trip above in place.
    out.WriteInt(1);
    EMemoryArchive in(*out.GetStream());
    EXPECT_FALSE(back.SerializeFrom(&in));
    EXPECT_EQ(Names(back.GetAllOf()), std::vector<std::string>{"all"});
}

} // namespace
