// The achievements page (the unlocked pictures, their tooltips, scrolling
// by pages, the edition's page, back) and the popup that announces
// achievements one after the other while the game waits.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/freeplay/EAchievements.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorAchievements.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorSettings.h"
#include "render/BitmapManager.h"
#include "support/NarrowText.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <memory>
#include <string>

namespace guitest
{
namespace
{

using vxtest::Narrow;

// A mission that counts the popup's closing notices.
class CountingMission : public EMission
{
public:
    void OnAchievementWindowClosed() override { ++closes; }
    int32_t closes = 0;
};

// Each test gets its own achievements store and starts on the standard edition. mPopup stays null
// until a test builds one, so the tests of the page run without it.
class AchievementsTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        // The flag is not a member and outlives a test. It is cleared here before any page can
        // read it, and again in TearDown because one test turns it on.
        vx4200_mode_active.SetBool(false);
        mAchievements = EAchievements::Create();
        ASSERT_TRUE(mAchievements->Load(BLWString(u"save:achievements.xml")));
    }
    void TearDown() override
    {
        // The page is global, so a test that does not close it leaves it attached. It is detached
        // first, then the popup goes, and only after both are the store and the base fixture taken
        // down.
        if (GetQorAchievements().IsAttached())
            GetQorAchievements().Detach();
        mPopup.reset();
        EAchievements::Destroy();
        vx4200_mode_active.SetBool(false);
        CampaignScreensTest::TearDown();
    }

    // Sends the press through the manager, so the screen receives it as an event. A null source
    // ends just this helper, because a fatal gtest assertion returns from the function it stands
    // in; the calling test is marked failed but runs on.
    static void Press(UIBase* source)
    {
        ASSERT_NE(source, nullptr);
        UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventPress, source));
    }
    // A null element counts as not shown, so EXPECT_FALSE(Shown(x)) holds both for a sleeping
    // element and for one the layout does not have.
    static bool Shown(const UIElement* element) { return element != nullptr && !element->IsSleeping(); }
    // Requires mPopup to be set. An empty string stands for no picture or no bitmap, so a picture
    // that failed to load shows up as a plain mismatch of names.
    std::string Picture() const
    {
        const UIStaticBitmap* picture = mPopup->GetPicture();
        return picture != nullptr && picture->GetBitmap() != nullptr ? Narrow(picture->GetBitmap()->GetName())
                                                                     : "";
    }
    float InsideY() const { return GetQorAchievements().GetInside()->GetOwnState().GetOffsetY(); }

    EAchievements* mAchievements = nullptr;
    std::unique_ptr<CQorAchievementWindow> mPopup;
};

TEST_F(AchievementsTest, OnlyUnlockedAchievementsShowEachWithItsTooltip)
{
    for (uint32_t unlocked : {0u, 9u, 37u})
        mAchievements->Unlock(unlocked);
    CQorAchievements& page = GetQorAchievements();
    page.ShowInstantly();
    ASSERT_TRUE(page.IsAttached());
    for (int32_t i = 0; i < CQorAchievements::kCount; ++i)
    {
        UIElement* element = page.GetAchievement(i);
        ASSERT_NE(element, nullptr) << i;
        // A locked achievement is still present in the page and merely sleeps, which is why the
        // null check above covers locked ones too.
        EXPECT_EQ(Shown(element), i == 0 || i == 9 || i == 37) << i;
        const UISelectable* selectable = element->AsSelectable();
        ASSERT_NE(selectable, nullptr);
        EXPECT_EQ(Narrow(selectable->GetTooltip()), std::string(CQorAchievements::TooltipId(i).GetText()));
    }
    struct Case
    {
        int32_t index;
        const char* id;
    };
    // The zero is put before the number up to index 9, not up to number 9: index 8 gives 09, index
    // 9 gives 010 and index 10 gives 11. The picture files differ here, with index 9 using
    // achievement_10.
    const Case cases[] = {{0, "tooltip_achievement_01"},
                          {8, "tooltip_achievement_09"},
                          {9, "tooltip_achievement_010"},
                          {10, "tooltip_achievement_11"},
                          {37, "tooltip_achievement_38"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CQorAchievements::TooltipId(c.index).GetText()), c.id);
    EXPECT_FALSE(Shown(FindChildAs<UIElement>(page, "vx4200Achievments")));
    EXPECT_TRUE(Shown(page.GetScrollDown()));
}

TEST_F(AchievementsTest, ScrollingMovesByPagesWithinTheContent)
{
    CQorAchievements& page = GetQorAchievements();
    page.ShowInstantly();
    ASSERT_NE(page.GetInside(), nullptr);
    // Offsets are compared with the one the layout starts at, so the test does not depend on that
    // being 0. Scrolling down makes the offset smaller.
    const float top = InsideY();
    Press(page.GetScrollUp());
    EXPECT_EQ(InsideY(), top) << "never above the first page";
    Press(page.GetScrollDown());
    EXPECT_EQ(InsideY(), top - CQorAchievements::kScrollPage);
    // the content (972 units) ends within the next page: no further
    Press(page.GetScrollDown());
    // A step past the end is dropped whole, not shortened to fit. That is why a single press up
    // afterwards lands exactly on top again.
    EXPECT_EQ(InsideY(), top - CQorAchievements::kScrollPage);
    Press(page.GetScrollUp());
    EXPECT_EQ(InsideY(), top);
}

TEST_F(AchievementsTest, TheEditionPageShowsItsOwnEightWithoutScrolling)
{
    vx4200_mode_active.SetBool(true);
    // One unlocked index from each side of the split at 30: index 30 must show, while 5 must stay
    // absent here even though it is unlocked.
    mAchievements->Unlock(30);
    mAchievements->Unlock(5);
    CQorAchievements& page = GetQorAchievements();
    page.ShowInstantly();
    EXPECT_FALSE(Shown(FindChildAs<UIElement>(page, "vx4100Achievments")));
    EXPECT_FALSE(Shown(page.GetScrollDown()));
    EXPECT_FALSE(Shown(page.GetScrollUp()));
    for (int32_t i = 0; i < CQorAchievements::kCount; ++i)
    {
        // On this page the lower indices have no element at all, so GetAchievement returns null
        // for them instead of a sleeping element.
        if (i < 30)
        {
            EXPECT_EQ(page.GetAchievement(i), nullptr) << i;
            continue;
        }
        ASSERT_NE(page.GetAchievement(i), nullptr) << i;
        EXPECT_EQ(Shown(page.GetAchievement(i)), i == 30) << i;
        EXPECT_EQ(Narrow(page.GetAchievement(i)->AsSelectable()->GetTooltip()),
                  "tooltip_achievement_" + std::to_string(i + 1));
    }
    const float top = InsideY();
    // The button is asleep, but the event is sent to it directly, so this checks that the page
    // itself refuses to scroll and does not rely on the button being hidden.
    Press(page.GetScrollDown());
    EXPECT_EQ(InsideY(), top) << "the edition page does not scroll";
}

TEST_F(AchievementsTest, BackSlidesOutThenTheMainMenuButtonsComeBack)
{
    CQorAchievements& page = GetQorAchievements();
    page.ShowInstantly();
    // A fiftieth of a second starts the slide without finishing it, which is the state in which
    // Close must be ignored.
    Frames(page, 0.02f);
    page.Close();
    EXPECT_FALSE(page.IsPending()) << "Escape while the left decoration slides in";
    Frames(page, 1.0f);
    // a click alone does nothing: the press leaves
    Release(page.GetBackButton(false));
    EXPECT_FALSE(page.IsPending());
    Press(page.GetBackButton(true));
    EXPECT_TRUE(page.IsPending());
    Frames(page, 1.0f);
    EXPECT_FALSE(page.IsAttached());
}

TEST_F(AchievementsTest, AnnouncementsOfOneFrameFollowEachOtherWhileTheGameWaits)
{
    QOR::Game* game = QOR::Game::GetInstance();
    auto* mission = new CountingMission();
    game->SetMission(mission);
    mPopup = std::make_unique<CQorAchievementWindow>();
    // Nothing passes the popup to the hooks, yet these calls reach it, so it has to be built
    // first. Index 3 goes on screen at once and 4 and 5 wait, hence a queue length of 2: the shown
    // one is not counted.
    for (int32_t index : {3, 4, 5})
        GetMissionHooks().showAchievement(index);
    EXPECT_TRUE(mPopup->IsShowing());
    EXPECT_TRUE(GetMissionHooks().isAchievementShowing());
    EXPECT_EQ(Picture(), "base:gui/MainMenu/Achievements/achievement_04.dds");
    EXPECT_EQ(mPopup->GetQueueLength(), 2u);
    EXPECT_TRUE(game->IsPaused());

    // 9.9 seconds stay just under the display time, and the next 0.2 bring the total to 10.1, just
    // over it.
    Frames(*mPopup, 9.9f);
    EXPECT_EQ(Picture(), "base:gui/MainMenu/Achievements/achievement_04.dds");
    Frames(*mPopup, 0.2f);
    EXPECT_EQ(Picture(), "base:gui/MainMenu/Achievements/achievement_05.dds") << "after ten seconds";
    Press(mPopup->GetCancelButton());
    EXPECT_EQ(Picture(), "base:gui/MainMenu/Achievements/achievement_06.dds") << "Cancel goes on";
    EXPECT_EQ(mPopup->GetQueueLength(), 0u);
    // An empty queue does not end the pause; the game waits until the last picture has gone as
    // well.
    EXPECT_TRUE(game->IsPaused());
    Frames(*mPopup, 10.1f);
    EXPECT_FALSE(mPopup->IsShowing());
    EXPECT_FALSE(game->IsPaused());
    // Three pictures were shown but the mission is told once, when the popup closes, not at each
    // change of picture.
    EXPECT_EQ(mission->closes, 1);
}

TEST_F(AchievementsTest, ThePictureIsTheOneOfIndexPlusOne)
{
    struct Case
    {
        int32_t index;
        const char* picture;
    };
    const Case cases[] = {{0, "base:gui/MainMenu/Achievements/achievement_01.dds"},
                          {9, "base:gui/MainMenu/Achievements/achievement_10.dds"},
                          {37, "base:gui/MainMenu/Achievements/achievement_38.dds"}};
    mPopup = std::make_unique<CQorAchievementWindow>();
    for (const Case& c : cases)
    {
        EXPECT_EQ(Narrow(CQorAchievementWindow::PictureFor(c.index)), c.picture);
        mPopup->ShowAchievement(c.index);
        EXPECT_EQ(Picture(), c.picture) << "the picture file loads";
        // With nothing queued, Next closes the popup, so each case starts from a closed one and
        // its picture appears at once.
        mPopup->Next();
        EXPECT_FALSE(mPopup->IsShowing());
    }
}

TEST_F(AchievementsTest, AGamePausedBeforeThePopupRunsAgainWhenItCloses)
{
    QOR::Game* game = QOR::Game::GetInstance();
    game->SetMission(new EMission());
    // The pause is already there when the popup opens. Closing the popup does not restore that
    // state: it resumes the game whoever paused it.
    game->Pause(false, false);
    mPopup = std::make_unique<CQorAchievementWindow>();
    mPopup->ShowAchievement(1);
    EXPECT_TRUE(game->IsPaused());
    Press(mPopup->GetCancelButton());
    EXPECT_FALSE(mPopup->IsShowing());
    EXPECT_FALSE(game->IsPaused());

    // a popup that is not on screen leaves a pause alone
    game->Pause(false, false);
    GetMissionHooks().closeAchievementWindow();
    mPopup->Detach();
    EXPECT_TRUE(game->IsPaused());
    game->Resume();
}

} // namespace
} // namespace guitest
