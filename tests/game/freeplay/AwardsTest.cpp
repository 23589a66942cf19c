// The award catalogue: award elements read with their log lines, the
// special award held apart, the look-ups (the mission result's award in its
// two passes and the scene's fallback, by medal kind, by name), the two
// consistency checks and emptying.

#include "game/controller/SessionHooks.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{

// Feeds award elements written as XML text to an award catalogue and compares look-ups, checks and
// log lines with expected values. Read wraps the elements in a root, parses them and hands each
// child to the fixture's own catalogue; NameFor then turns the mission look-up's pointer into a
// name. The console capture is shared state: the tests that compare whole lists depend on the
// order in which elements were read. Teardown destroys the scene because the look-up finds it
// without being passed one. The reload test works on the EAwards singleton, which the session hook
// empties.
class AwardsTest : public ::testing::Test
{
protected:
    void TearDown() override { EScene::Destroy(); }

    // Reads every child element of the list as an award element.
    void Read(const std::string& elements)
    {
        const std::string xml = "<awards>" + elements + "</awards>";
        BLXmlDocument document;
        // A failed ASSERT here leaves only this helper, not the calling test, which goes on with
        // whatever the catalogue already held.
        ASSERT_NE(document.Parse(BLWString(xml.c_str()).GetText()), nullptr);
        // The tag is not looked at, and nothing is cleared first: a second Read adds to the awards
        // of the one before. Tests that need a new list call Clear.
        for (const BLXmlElement* element = document.RootElement()->FirstChildElement(); element != nullptr;
             element = element->NextSiblingElement())
            mAwards.ReadAwardElement(element);
    }
    std::string NameFor(int32_t mission, float efficiency) const
    {
        // A null result has to be caught before mName is read. It is reported as "none", so no
        // award in these tests may carry that id when NameFor is used.
        const EAward* award = mAwards.FindAwardFor(mission, efficiency);
        return award != nullptr ? award->mName.GetText() : "none";
    }

    // Declared ahead of the catalogue, so it is built first and destroyed last, and the
    // catalogue's whole life falls within the capture.
    vxtest::ConsoleCapture mConsole;
    EAwards mAwards;
};

TEST(AwardNames, MedalKindsComeFromTheNameInAnyCase)
{
    // The whole name has to match: "golden" begins with a medal's name and still gives 0, the same
    // as an empty name.
    const std::vector<std::pair<const char*, int32_t>> cases = {{"Gold", 1}, {"SILVER", 2}, {"bronze", 3},
                                                                {"none", 0}, {"golden", 0}, {"", 0}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(MedalKindFromName(BLString(name)), kind) << name;
}

TEST_F(AwardsTest, ElementsAreReadWithTheirConditionsAndEveryMissingPartLogged)
{
    // Two of Gold's four conditions lack an attribute and are dropped one by one without costing
    // the award its place. The next three awards each lack a different required part.
    Read(R"(<award id="Gold" text="Gold medal" model="gold.dds">
                <condition missionindex="3" minefficiency="75"/>
                <condition missionindex="4"/>
                <condition minefficiency="50"/>
                <condition missionindex="x" minefficiency="12.5"/>
            </award>
            <award text="t" model="m"/>
            <award id="NoText" model="m"/>
            <award id="NoModel" text="t"/>
            <award id="Empty" text="t" model="m"><condition missionindex="1"/></award>)");

    // Five elements go in and two come out, Gold and Empty. An element without an id, a text or a
    // model never reaches the list.
    ASSERT_EQ(mAwards.GetAwardCount(), 2u);
    const EAward* gold = mAwards.GetAward(0);
    EXPECT_EQ(std::string(gold->mName.GetText()), "Gold");
    EXPECT_EQ(gold->mText, BLWString(u"Gold medal"));
    EXPECT_EQ(gold->mModel, BLWString(u"gold.dds"));
    EXPECT_EQ(gold->mMedalKind, 1);
    ASSERT_EQ(gold->mConditions.size(), 2u);
    EXPECT_EQ(gold->mConditions[0].mMissionIndex, 3);
    // The file gives percent and the catalogue keeps a fraction: 75 becomes 0.75. The efficiencies
    // passed to the look-up are on the same scale.
    EXPECT_FLOAT_EQ(gold->mConditions[0].mMinEfficiency, 0.75f);
    // a mission index without a leading number counts as 0
    EXPECT_EQ(gold->mConditions[1].mMissionIndex, 0);
    EXPECT_FLOAT_EQ(gold->mConditions[1].mMinEfficiency, 0.125f);

    // an award whose conditions all failed stays in the list
    const EAward* empty = mAwards.GetAward(1);
    EXPECT_EQ(std::string(empty->mName.GetText()), "Empty");
    EXPECT_TRUE(empty->mConditions.empty());

    // Lines come in reading order, and a dropped condition is logged before the verdict on its
    // award, which is why Empty has two lines. The whole list is compared, so one extra line fails
    // the test too.
    const std::vector<std::string> expected = {
        "?Condition without minefficiency in award 'Gold'",
        "?Condition without missionindex in award 'Gold'",
        "?Award without id",
        "?Award 'NoText' without text",
        "?Award 'NoModel' without image",
        "?Condition without minefficiency in award 'Empty'",
        "?Award 'Empty' without conditions",
    };
    EXPECT_EQ(mConsole.Lines(), expected);
}

TEST_F(AwardsTest, TheSpecialAwardIsHeldApartAndAFailedSecondReadDropsIt)
{
    EXPECT_EQ(mAwards.GetSpecialAward(), nullptr);
    Read(
        R"(<award id="SPECIAL" text="first" model="a.dds"><condition missionindex="1" minefficiency="1"/></award>)");
    // The upper-case id is recognised as well, and the award goes into its own slot, so the list's
    // count stays at 0.
    EXPECT_EQ(mAwards.GetAwardCount(), 0u);
    ASSERT_NE(mAwards.GetSpecialAward(), nullptr);
    EXPECT_EQ(mAwards.GetSpecialAward()->mText, BLWString(u"first"));
    // its conditions are not read
    EXPECT_TRUE(mAwards.GetSpecialAward()->mConditions.empty());
    // The look-up by name covers the special slot as well as the list. Comparing pointers shows
    // that it returns the held object itself.
    EXPECT_EQ(mAwards.FindByName(BLString("Special")), mAwards.GetSpecialAward());

    // A complete second element replaces the first one; text and model are both checked so that a
    // mixture of the two would show.
    Read(R"(<award id="special" text="second" model="b.dds"/>)");
    ASSERT_NE(mAwards.GetSpecialAward(), nullptr);
    EXPECT_EQ(mAwards.GetSpecialAward()->mText, BLWString(u"second"));
    EXPECT_EQ(mAwards.GetSpecialAward()->mModel, BLWString(u"b.dds"));

    // This element has no model and is refused, but the award held before it is gone by then. The
    // slot ends up empty and does not fall back to "second".
    Read(R"(<award id="special" text="third"/>)");
    EXPECT_EQ(mAwards.GetSpecialAward(), nullptr);
    EXPECT_EQ(mAwards.FindByName(BLString("special")), nullptr);
    EXPECT_TRUE(mConsole.Has("?Award 'special' without image"));
}

TEST_F(AwardsTest, AMissionResultFindsTheFirstAwardWhoseMinimumItReaches)
{
    Read(R"(<award id="gold" text="g" model="g"><condition missionindex="2" minefficiency="90"/>
                                               <condition missionindex="5" minefficiency="80"/></award>
            <award id="silver" text="s" model="s"><condition missionindex="2" minefficiency="70"/>
                                                  <condition missionindex="5" minefficiency="60"/></award>)");
    // 0.9 for mission 2 and 0.8 for mission 5 lie exactly on gold's minimums, so reaching a
    // minimum is enough. 0.69 falls just short of silver's 0.7 and gives nothing.
    const std::vector<std::tuple<int32_t, float, std::string>> cases = {
        {2, 0.95f, "gold"}, {2, 0.9f, "gold"},    {2, 0.75f, "silver"}, {2, 0.69f, "none"},
        {5, 0.8f, "gold"},  {5, 0.79f, "silver"}, {5, 0.5f, "none"},
    };
    for (const auto& [mission, efficiency, name] : cases)
        EXPECT_EQ(NameFor(mission, efficiency), name) << mission << " at " << efficiency;

    // listed the other way round, the lower minimum comes first
    mAwards.Clear();
    // List order decides, not the highest minimum: 0.95 would also satisfy gold's 0.9, but
    // silver's 0.7 is met first.
    Read(R"(<award id="silver" text="s" model="s"><condition missionindex="2" minefficiency="70"/></award>
            <award id="gold" text="g" model="g"><condition missionindex="2" minefficiency="90"/></award>)");
    EXPECT_EQ(NameFor(2, 0.95f), "silver");
}

TEST_F(AwardsTest, TheSecondPassRunsOnlyWhenTheLastAwardEndsOnAnotherMission)
{
    // the last award's last condition names mission 4: a mission no award
    // names gets the first award whose first minimum is reached, passing
    // over the award without conditions
    Read(R"(<award id="bare" text="b" model="b"/>
            <award id="high" text="h" model="h"><condition missionindex="3" minefficiency="90"/></award>
            <award id="low" text="l" model="l"><condition missionindex="3" minefficiency="40"/>
                                               <condition missionindex="4" minefficiency="95"/></award>)");
    EXPECT_EQ(NameFor(9, 0.95f), "high");
    // 0.5 misses high's 0.9 and reaches low's first minimum of 0.4. Low's second minimum, 0.95,
    // plays no part in this pass.
    EXPECT_EQ(NameFor(9, 0.5f), "low");
    EXPECT_EQ(NameFor(9, 0.3f), "none");
    // a condition of the mission above the efficiency clears the flag
    EXPECT_EQ(NameFor(4, 0.3f), "none");

    // ending on a condition of the mission asked for: no second pass
    mAwards.Clear();
    Read(R"(<award id="high" text="h" model="h"><condition missionindex="3" minefficiency="10"/></award>)");
    // The only condition names mission 3, so for mission 9 the second pass does run, and 0.95
    // reaches its minimum of 0.1.
    EXPECT_EQ(NameFor(9, 0.95f), "high");
    EXPECT_EQ(NameFor(3, 0.05f), "none");
}

TEST_F(AwardsTest, TheScenesOwnAwardIsTheLastResort)
{
    // both passes find nothing below 0.95
    Read(R"(<award id="a" text="a" model="a"><condition missionindex="1" minefficiency="95"/></award>
            <award id="b" text="b" model="b"><condition missionindex="1" minefficiency="96"/></award>)");
    // No scene exists yet, so the look-up has to manage without one. Once a scene is created, it
    // still contributes nothing until SetAward is called.
    EXPECT_EQ(NameFor(7, 0.9f), "none");
    EScene* scene = EScene::Create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(NameFor(7, 0.9f), "none");
    // The position counts from 0, so 1 means "b", and the minimum is in percent: 0.8 reaches it
    // and 0.79 does not. The scene's award applies whichever mission is asked for.
    scene->SetAward(1, 80);
    EXPECT_EQ(NameFor(7, 0.8f), "b");
    EXPECT_EQ(NameFor(1, 0.8f), "b");
    EXPECT_EQ(NameFor(7, 0.79f), "none");
    // the passes come first
    EXPECT_EQ(NameFor(7, 0.95f), "a");
    // a position past the list gives none
    scene->SetAward(2, 0);
    // The minimum of 0 is reached by 0.9, so only the position, one past the two awards, can be
    // what gives none.
    EXPECT_EQ(NameFor(7, 0.9f), "none");
}

TEST_F(AwardsTest, LookUpsByKindAndNameCountsChecksAndClear)
{
    EXPECT_TRUE(mAwards.Clear());
    EXPECT_EQ(mAwards.GetAwardCount(), 0u);
    EXPECT_EQ(mAwards.FindByMedalKind(0), nullptr);

    Read(R"(<award id="Honour" text="h" model="h"><condition missionindex="1" minefficiency="10"/>
                                                 <condition missionindex="1" minefficiency="20"/>
                                                 <condition missionindex="2" minefficiency="20"/></award>
            <award id="Silver" text="s" model="s"><condition missionindex="2" minefficiency="30"/></award>
            <award id="silver" text="second" model="s"/>)");
    // Drops whatever the reading logged, because the comparisons below expect nothing but the
    // lines of the two checks.
    mConsole.Forget();
    // Awards 1 and 2 are both silver and the first in the list is returned. Kind 0 can be searched
    // for too and finds Honour, whose name is no medal's.
    EXPECT_EQ(mAwards.FindByMedalKind(2), mAwards.GetAward(1));
    EXPECT_EQ(mAwards.FindByMedalKind(0), mAwards.GetAward(0));
    EXPECT_EQ(mAwards.FindByMedalKind(1), nullptr);
    EXPECT_EQ(mAwards.FindByName(BLString("SILVER")), mAwards.GetAward(1));
    EXPECT_EQ(mAwards.FindByName(BLString("bronze")), nullptr);
    EXPECT_EQ(mAwards.GetAward(0)->CountConditionsForMission(1), 2);
    EXPECT_EQ(mAwards.CountAwardsForMission(2), 2);
    EXPECT_EQ(mAwards.CountAwardsForMission(9), 0);

    mAwards.CheckDuplicateMissions();
    // One line is logged for each condition whose mission occurs more than once in the award, so
    // the pair for mission 1 gives two equal lines. Mission 2 occurs once in Honour and gives
    // none.
    const std::vector<std::string> duplicates = {"?Mission #1 duplicate in award 'Honour'",
                                                 "?Mission #1 duplicate in award 'Honour'"};
    EXPECT_EQ(mConsole.Lines(), duplicates);
    mConsole.Forget();
    mAwards.CheckMissionAwardCounts();
    // The number is a count of conditions over the whole list: mission 1 is named by Honour alone,
    // twice, and is reported with 2. Again each condition concerned gives its own line.
    const std::vector<std::string> counts = {"?Mission #1 has 2 awards", "?Mission #1 has 2 awards",
                                             "?Mission #2 has 2 awards", "?Mission #2 has 2 awards"};
    EXPECT_EQ(mConsole.Lines(), counts);

    EXPECT_TRUE(mAwards.Clear());
    EXPECT_EQ(mAwards.GetAwardCount(), 0u);
    EXPECT_EQ(mAwards.FindByName(BLString("Honour")), nullptr);
    EXPECT_TRUE(mAwards.Load());
}

TEST(AwardsReload, AModificationsTablesReloadEmptiesTheCatalogue)
{
    vxtest::ConsoleCapture console;
    EAwards* awards = EAwards::Create();
    ASSERT_NE(awards, nullptr);
    BLXmlDocument document;
    ASSERT_NE(document.Parse(u"<award id=\"gold\" text=\"g\" model=\"g\"/>"), nullptr);
    // The award element is the document's root here, so it is passed directly, without the wrapper
    // that Read adds.
    awards->ReadAwardElement(document.RootElement());
    ASSERT_EQ(awards->GetAwardCount(), 1u);
    // Creating the campaign record puts a reloadModTables hook in place, so this has to happen
    // before the hook is tested and called.
    ECampaignProgress::Create();
    ASSERT_TRUE(GetSessionHooks().reloadModTables);
    GetSessionHooks().reloadModTables();
    EXPECT_EQ(awards->GetAwardCount(), 0u);
    ECampaignProgress::Destroy();
    EAwards::Destroy();
    // The hook table is global. Resetting it keeps functions set up for the destroyed singletons
    // from reaching later tests.
    GetSessionHooks() = SessionHooks();
}

} // namespace
