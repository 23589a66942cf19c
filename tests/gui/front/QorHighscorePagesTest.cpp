// The front end's high-score pages: the freeplay page's table switch and
// its Escape while the parts still slide in, the campaign page's rows with
// efficiency and medal, a mission index of -1, and leaving in the edition
// mode.

#include "CampaignScreensFixture.h"

#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EHighscores.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignHighscore.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorFreeplayHighscore.h"
#include "gui/front/QorSettings.h"
#include "support/NarrowText.h"
#include "ui/UIDualButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// Drives the two high-score pages through their public calls and simulated frames, with the scores
// they show stored in the tables beforehand. A typical test stores entries, opens a page with
// ShowFor or ShowForMission, runs Frames until the slide-in ends, presses a button with Release or
// calls Close, and runs Frames again. Frames matter because a press or Close only marks the page
// as pending, and the switch or departure happens while later frames run. The pages, the menus and
// the edition-mode setting are reached globally and so outlive a single test, which is why set-up
// and tear-down both put the setting back to false and tear-down detaches whatever is still
// attached.
class HighscorePagesTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        vx4200_mode_active.SetBool(false);
    }
    void TearDown() override
    {
        // The casts give the list one pointer type, since the two pages are different classes.
        // Detaching comes before the base tear-down, so no page is still attached when that runs.
        for (CQorSlidingDialog* page : {static_cast<CQorSlidingDialog*>(&GetQorFreeplayHighscore()),
                                        static_cast<CQorSlidingDialog*>(&GetQorCampaignHighscore())})
        {
            if (page->IsAttached())
                page->Detach();
        }
        // The freeplay menu may never have been registered; dynamic_cast turns a null pointer into
        // null, so the check covers that case too.
        if (auto* menu =
                dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
            menu != nullptr && menu->IsAttached())
            menu->Detach();
        vx4200_mode_active.SetBool(false);
        CampaignScreensTest::TearDown();
    }

    // Stores a freeplay table of map 1 for one player.
    static void StoreFreeplay(int32_t subMode, const char16_t* name, int32_t score)
    {
        EHighscores table;
        // The table is loaded first so that Insert works on the stored table of this sub mode and
        // Save writes it back under the same one.
        table.Load(subMode, 1, 1);
        table.Insert(BLWString(name), score, 60);
        table.Save();
    }
    // A missing element counts as not shown, so a true result proves both that it exists and that
    // it is awake.
    static bool Shown(const UIElement* element) { return element != nullptr && !element->IsSleeping(); }
};

TEST_F(HighscorePagesTest, TheChallengePairSwitchesTablesOnlyFromTheEndlessOne)
{
    StoreFreeplay(0, u"Endless", 300);
    StoreFreeplay(1, u"Challenger", 900);
    CQorFreeplayHighscore& page = GetQorFreeplayHighscore();

    // opened on the challenge table: its own pair does nothing
    page.ShowFor(1, 1, 1);
    Frames(page, 1.0f);
    EXPECT_EQ(Narrow(page.GetRowText(0, 1)->GetText()), "Challenger");
    EXPECT_TRUE(page.GetButton(CQorFreeplayHighscore::kShowChallenge, false)->IsDisabled());
    // Neither button of the pair may start a switch here: one is disabled, and releasing the other
    // leaves nothing pending.
    Release(page.GetButton(CQorFreeplayHighscore::kShowChallenge, true));
    EXPECT_FALSE(page.IsPending());
    page.Detach();

    // on the endless table: the panel goes out, is refilled and comes back
    page.ShowFor(1, 1, 0);
    Frames(page, 1.0f);
    EXPECT_EQ(Narrow(page.GetRowText(0, 1)->GetText()), "Endless");
    EXPECT_EQ(Narrow(page.GetRowText(0, 2)->GetText()), "300");
    // Only one entry was stored, so the second row has to sleep.
    EXPECT_FALSE(Shown(page.GetRowText(1, 1)));
    // Taken while the panel is at rest, as the reference for the exact comparison after it has
    // gone out and returned.
    const float home = page.GetRightSlider()->GetOwnState().GetOffsetX();
    Release(page.GetButton(CQorFreeplayHighscore::kShowChallenge, false));
    EXPECT_TRUE(page.IsPending());
    EXPECT_EQ(page.GetMode(), 0) << "the table changes once the panel is out";
    Frames(page, 0.45f);
    EXPECT_EQ(page.GetMode(), 1);
    EXPECT_EQ(Narrow(page.GetRowText(0, 1)->GetText()), "Challenger");
    EXPECT_TRUE(page.GetButton(CQorFreeplayHighscore::kShowChallenge, false)->IsDisabled());
    EXPECT_FALSE(page.GetButton(CQorFreeplayHighscore::kShowEndless, false)->IsDisabled());
    Frames(page, 0.5f);
    EXPECT_EQ(page.GetRightSlider()->GetOwnState().GetOffsetX(), home) << "the panel is back";
    Release(page.GetButton(CQorFreeplayHighscore::kShowChallenge, false));
    EXPECT_FALSE(page.IsPending());
}

TEST_F(HighscorePagesTest, EscapeWaitsForTheSlideInThenReturnsToTheFreeplayMenu)
{
    CQorFreeplayHighscore& page = GetQorFreeplayHighscore();
    page.ShowFor(2, 1, 0);
    Frames(page, 0.02f);
    // Without this the Close below might meet a page already at rest, and the test would prove
    // nothing about the slide-in.
    ASSERT_TRUE(page.IsAnimating());
    page.Close();
    EXPECT_FALSE(page.IsPending()) << "Escape while the decorations slide in";
    Frames(page, 1.0f);
    // The refused Close left nothing pending, so leaving takes a second one once the parts have
    // settled.
    page.Close();
    EXPECT_TRUE(page.IsPending());
    Frames(page, 1.0f);
    EXPECT_FALSE(page.IsAttached());
    auto* menu = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsAttached());
}

TEST_F(HighscorePagesTest, CampaignRowsShowEfficiencyAndMedal)
{
    struct Row
    {
        const char16_t* name;
        int32_t score;
        float efficiency;
        int32_t medal;
        const char* percent;
        const char* medalShown;
    };
    // Scores descend, so a row's index here is also its index on the page. Efficiency is a
    // fraction: 0.875 becomes 87.5 and shows as "87.50%", while 1.2025 becomes 120.25 and shows as
    // "120%".
    const Row rows[] = {{u"Ann", 5000, 0.875f, 1, "87.50%", "gold"},
                        {u"Bob", 4000, 0.93f, 2, "93%", "silver"},
                        {u"Cid", 3000, 1.0f, 3, "100%", "bronze"},
                        {u"Dan", 2000, 1.2025f, 0, "120%", ""}};
    mProgress->SetCurrentMissionIndex(2);
    ECampaignHighscores& table = mProgress->GetMissionHighscores();
    for (const Row& r : rows)
        table.AddEntry(BLWString(r.name), r.score, r.efficiency, r.medal, 5.0f);
    table.Save();
    // With the current mission no longer 2, the page has to find the table from the argument of
    // ShowForMission.
    mProgress->SetCurrentMissionIndex(-1);

    CQorCampaignHighscore& page = GetQorCampaignHighscore();
    page.ShowForMission(2);
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const CQorCampaignHighscore::Row& row = page.GetRow(static_cast<int32_t>(i));
        const std::string medal = rows[i].medalShown;
        EXPECT_EQ(Narrow(row.name->GetText()), Narrow(BLWString(rows[i].name)));
        EXPECT_EQ(Narrow(row.percent->GetText()), rows[i].percent);
        EXPECT_EQ(Shown(row.gold), medal == "gold") << i;
        EXPECT_EQ(Shown(row.silver), medal == "silver") << i;
        EXPECT_EQ(Shown(row.bronze), medal == "bronze") << i;
        // The medal element is shown for every filled row, even Dan's, where gold, silver and
        // bronze all sleep.
        EXPECT_TRUE(Shown(row.medal)) << i;
    }
    EXPECT_EQ(Narrow(page.GetRow(0).score->GetText()), "5.000");
    // Four entries fill rows 0 to 3; the name and medal of the rows after them must sleep.
    for (int32_t i = 4; i < CQorCampaignHighscore::kRows; ++i)
    {
        EXPECT_FALSE(Shown(page.GetRow(i).name)) << i;
        EXPECT_FALSE(Shown(page.GetRow(i).medal)) << i;
    }
}

TEST_F(HighscorePagesTest, PercentagesKeepTwoDecimalsBelowAHundred)
{
    struct Case
    {
        float percent;
        const char* text;
    };
    // These values are already percentages, not fractions. Decimals are cut, not rounded: 99.999
    // gives "99.99%", never "100.00%". Whole values drop their decimals, and above a hundred
    // 120.25 loses its fraction.
    const Case cases[] = {{87.5f, "87.50%"}, {93.0f, "93%"},      {100.0f, "100%"},
                          {120.25f, "120%"}, {99.999f, "99.99%"}, {0.0f, "0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CQorCampaignHighscore::FormatPercent(c.percent).GetText()), c.text)
            << c.percent;
}

TEST_F(HighscorePagesTest, AMissionIndexOfMinusOneLeavesTheLayoutAsLoaded)
{
    CQorCampaignHighscore& page = GetQorCampaignHighscore();
    page.ShowForMission(-1);
    ASSERT_TRUE(page.IsAttached());
    EXPECT_TRUE(page.GetTitle()->GetText().IsEmpty());
    EXPECT_EQ(Narrow(page.GetRow(0).rank->GetText()), "1.");
    // No table is filled in for -1, yet the tenth rank stays visible.
    EXPECT_TRUE(Shown(page.GetRow(9).rank));
}

TEST_F(HighscorePagesTest, InTheEditionModeLeavingOnlyDetaches)
{
    vx4200_mode_active.SetBool(true);
    CQorFreeplayHighscore& freeplay = GetQorFreeplayHighscore();
    freeplay.ShowFor(5, 1, 0);
    Frames(freeplay, 1.0f);
    Release(freeplay.GetButton(CQorFreeplayHighscore::kMainMenu, true));
    Frames(freeplay, 1.0f);
    EXPECT_FALSE(freeplay.IsAttached());
    auto* menu = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
    // A menu that was never made passes as well as one that is merely detached.
    EXPECT_TRUE(menu == nullptr || !menu->IsAttached());

    CQorCampaignHighscore& campaign = GetQorCampaignHighscore();
    campaign.ShowForMission(1);
    Frames(campaign, 1.0f);
    campaign.Close();
    Frames(campaign, 1.0f);
    EXPECT_FALSE(campaign.IsAttached());
    EXPECT_FALSE(GetQorCampaignMenu().IsAttached());

    // outside it the campaign page returns to the campaign menu
    vx4200_mode_active.SetBool(false);
    campaign.ShowForMission(1);
    Frames(campaign, 1.0f);
    // This time the page is left by its back button instead of Close, and the menu must be
    // attached afterwards.
    Release(campaign.GetBackButton(false));
    Frames(campaign, 1.0f);
    EXPECT_FALSE(campaign.IsAttached());
    EXPECT_TRUE(GetQorCampaignMenu().IsAttached());
}

} // namespace
} // namespace guitest

namespace guitest
{
namespace
{

// No frames run after DestroyMainMenu, so both pages must be detached by the time it returns, even
// though they were only just opened.
TEST_F(HighscorePagesTest, TakingTheFrontEndDownDetachesAnOpenPage)
{
    GetQorCampaignHighscore().ShowForMission(1);
    GetQorFreeplayHighscore().ShowFor(1, 1, 0);
    QORInterface::DestroyMainMenu();
    EXPECT_FALSE(GetQorCampaignHighscore().IsAttached());
    EXPECT_FALSE(GetQorFreeplayHighscore().IsAttached());
}

} // namespace
} // namespace guitest
