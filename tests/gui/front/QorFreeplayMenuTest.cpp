// The freeplay menu and the content choice on the shipped layouts, driven by
// the GUI manager's events: the way in from the main menu, OK and high
// scores waiting for a map, the selected map's look, a map started by a
// double click or by OK with the mode's sub-mode, the toggles kept in the
// settings across a reopening and a restart, the training in a network
// game, Escape during the slides; the content choice kept between
// openings.

#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "ge_baselib/ConfigManager.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorFreeplayPlusaraMenu.h"
#include "gui/front/QorFreeplayResult.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorSettings.h"
#include "support/NarrowText.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

#include <string>
#include <utility>
#include <vector>

namespace guitest
{
namespace
{

using vxtest::Narrow;

class FreeplayMenuTest : public CampaignScreensTest
{
protected:
    void SetUp() override
    {
        CampaignScreensTest::SetUp();
        // the GUI root's instance holds the main menu's page state
        QORInterface::Create();
        v4100_freeplay_endless.SetBool(true);
        v4100_freeplay_training.SetBool(false);
        // the freeplay start's loading screen tells the map and sub-mode
        SessionHooks& session = GetSessionHooks();
        mOldLoading = session.openLoadingScreen;
        session.openLoadingScreen = [this](int32_t map, int32_t subMode)
        { mStarts.emplace_back(map, subMode); };
        GetFreeplayHighscoreStep().showFreeplayHighscores = [this](int32_t map, int32_t players, int32_t mode)
        {
            mHighscorePages.push_back({map, players, mode});
        };
    }
    void TearDown() override
    {
        GetSessionHooks().openLoadingScreen = mOldLoading;
        GetFreeplayHighscoreStep() = FreeplayHighscoreStep();
        for (UIElement* menu :
             {static_cast<UIElement*>(&Menu()), static_cast<UIElement*>(&GetQorFreeplayPlusaraMenu())})
            if (QORInterface::IsAttached(menu))
                menu->Detach();
        QORInterface::SetGlobalDialog(QorGlobal::kFreeplayMenu, nullptr);
        QORInterface::SetGlobalDialog(QorGlobal::kFreeplayPlusaraMenu, nullptr);
        v4100_freeplay_endless.SetBool(true);
        v4100_freeplay_training.SetBool(false);
        QORInterface::Destroy();
        CampaignScreensTest::TearDown();
    }

    CQorFreeplayMenu& Menu() { return GetQorFreeplayMenu(); }
    UIDualButton* Map(int32_t index, bool thumbnail = false) { return Menu().GetMapButton(index, thumbnail); }
    UIDualButton* Pair(CQorFreeplayMenu::PairIndex pair, bool label = false)
    {
        return Menu().GetButton(pair, label);
    }
    // The main menu settled, its freeplay pair clicked, the freeplay menu's
    // slide-in over.
    void OpenFromMainMenu()
    {
        mMainMenu->ShowInstantly();
        Frames(*mMainMenu, 0.8f);
        Release(mMainMenu->GetButton("freeplay2"));
        Frames(*mMainMenu, 0.6f);
        ASSERT_TRUE(QORInterface::IsAttached(&Menu())) << ConsoleText();
        Frames(Menu(), 0.6f);
    }
    void Reopen()
    {
        Menu().Detach();
        Menu().ShowInstantly();
        Frames(Menu(), 0.6f);
    }
    static void DoubleClick(UIBase* source)
    {
        UIManager::GetInstance()->SendEvent(UIKindEvent(kUIEventDoubleClick, source));
    }
    static ManagedBitmap* LookImage(UIDualButton* button, int32_t state)
    {
        return button->GetLook(state).mImage;
    }

    struct Page
    {
        int32_t map;
        int32_t players;
        int32_t mode;
    };
    std::function<void(int32_t, int32_t)> mOldLoading;
    std::vector<std::pair<int32_t, int32_t>> mStarts;
    std::vector<Page> mHighscorePages;
};

TEST_F(FreeplayMenuTest, OkAndHighScoresWaitForAMapAndThePlusaraMapStaysHidden)
{
    OpenFromMainMenu();
    for (CQorFreeplayMenu::PairIndex pair : {CQorFreeplayMenu::kOk, CQorFreeplayMenu::kHighscore})
    {
        EXPECT_TRUE(Pair(pair)->IsDisabled());
        EXPECT_TRUE(Pair(pair, true)->IsDisabled());
        EXPECT_EQ(Pair(pair)->GetPartner(), Pair(pair, true));
    }
    EXPECT_EQ(Map(0)->GetPartner(), Map(0, true));
    EXPECT_TRUE(Map(CQorFreeplayMenu::kPlusaraMap)->IsSleeping());
    EXPECT_TRUE(Map(CQorFreeplayMenu::kPlusaraMap, true)->IsSleeping());
    EXPECT_FALSE(Map(2)->IsSleeping());

    // OK without a map is refused by the disabled button; a click on the
    // thumbnail chooses the map and the next update enables both pairs
    Release(Map(1, true));
    EXPECT_EQ(Menu().GetSelectedMap(), Map(1));
    Menu().Update();
    EXPECT_FALSE(Pair(CQorFreeplayMenu::kOk)->IsDisabled());
    EXPECT_FALSE(Pair(CQorFreeplayMenu::kHighscore, true)->IsDisabled());
    // the chosen map is kept highlighted
    Frames(Menu(), 0.1f);
    EXPECT_EQ(Map(1)->GetState(), kUIStateHighlighted);
    EXPECT_TRUE(mStarts.empty());
}

TEST_F(FreeplayMenuTest, ChoosingAnotherMapSwapsTheLooksOfBothButtonsTheSameMapNothing)
{
    OpenFromMainMenu();
    ManagedBitmap* over1 = LookImage(Map(0), kUIStateHighlighted);
    ManagedBitmap* selected1 = LookImage(Map(0), kUIStateDisabled);
    ManagedBitmap* over2 = LookImage(Map(1), kUIStateHighlighted);
    ManagedBitmap* selected2 = LookImage(Map(1), kUIStateDisabled);
    ASSERT_NE(over1, selected1);

    Release(Map(0));
    EXPECT_EQ(LookImage(Map(0), kUIStateHighlighted), selected1);
    EXPECT_EQ(LookImage(Map(0), kUIStateDisabled), over1);
    EXPECT_TRUE(Menu().IsMapShownSelected(0));

    // the same map again: nothing changes
    Release(Map(0, true));
    EXPECT_EQ(LookImage(Map(0), kUIStateHighlighted), selected1);

    // another map: both buttons trade their looks back and forth
    Release(Map(1));
    EXPECT_EQ(LookImage(Map(0), kUIStateHighlighted), over1);
    EXPECT_EQ(LookImage(Map(0), kUIStateDisabled), selected1);
    EXPECT_EQ(LookImage(Map(1), kUIStateHighlighted), selected2);
    EXPECT_EQ(LookImage(Map(1), kUIStateDisabled), over2);
    EXPECT_FALSE(Menu().IsMapShownSelected(0));
    EXPECT_TRUE(Menu().IsMapShownSelected(1));
}

// A map started by a double click or by OK, in either mode.
TEST_F(FreeplayMenuTest, AMapStartsWithItsFileAndTheModesSubMode)
{
    struct Case
    {
        int32_t map;
        bool challenge;
        bool byOk;
        const char* file;
        int32_t subMode;
    };
    const Case cases[] = {
        {0, false, false, "4100_fp1.k7m", 0},
        {1, true, false, "4100_fp2.k7m", 1},
        {2, false, true, "4100_fp3.k7m", 0},
        {0, true, true, "4100_fp1.k7m", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        mStarts.clear();
        v4100_freeplay_endless.SetBool(!c.challenge);
        OpenFromMainMenu();
        EXPECT_EQ(Menu().IsChallenge(), c.challenge);
        if (c.byOk)
        {
            Release(Map(c.map));
            Menu().Update();
            Release(Pair(CQorFreeplayMenu::kOk, true));
        }
        else
            DoubleClick(Map(c.map, true));
        EXPECT_TRUE(Menu().IsSlideOutRunning());
        Frames(Menu(), 0.8f);
        // the menus are gone and the controller took the map
        EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
        EXPECT_FALSE(QORInterface::IsAttached(mMainMenu));
        ASSERT_EQ(mStarts.size(), 1u) << ConsoleText();
        EXPECT_EQ(mStarts[0].first, c.map + 1);
        EXPECT_EQ(mStarts[0].second, c.subMode);
        EXPECT_EQ(Narrow(QOR::Game::GetInstance()->GetMapFileName()), c.file);
    }
}

TEST_F(FreeplayMenuTest, TheTogglesShowTheirTextsAndSurviveReopeningAndARestart)
{
    OpenFromMainMenu();
    EXPECT_EQ(Narrow(Menu().GetModeText()->GetTextId()), "ID_GAMEMODE_FREEPLAY");
    EXPECT_EQ(Narrow(Menu().GetTrainingText()->GetTextId()), "ID_TRAINING_OFF");
    Release(Menu().GetModeRight());
    Release(Menu().GetTrainingLeft());
    EXPECT_EQ(Narrow(Menu().GetModeText()->GetTextId()), "ID_GAMEMODE_CHALLENGE");
    EXPECT_EQ(Narrow(Menu().GetTrainingText()->GetTextId()), "ID_TRAINING_ON");
    EXPECT_FALSE(v4100_freeplay_endless.GetBool());
    EXPECT_TRUE(v4100_freeplay_training.GetBool());
    EXPECT_TRUE(Menu().IsTrainingOn());

    Reopen();
    EXPECT_TRUE(Menu().IsChallenge());
    EXPECT_EQ(Narrow(Menu().GetTrainingText()->GetTextId()), "ID_TRAINING_ON");

    // a restart: the settings file keeps both, a later change is undone by
    // reading it again
    ASSERT_NE(v4100_freeplay_endless.GetFlags() & ConsoleVar::kFlagPersistent, 0u);
    ASSERT_TRUE(ConfigManager::GetInstance()->SaveConfig()) << ConsoleText();
    Release(Menu().GetModeLeft());
    Release(Menu().GetTrainingRight());
    EXPECT_TRUE(v4100_freeplay_endless.GetBool());
    ConfigManager::GetInstance()->LoadConfig();
    Reopen();
    EXPECT_TRUE(Menu().IsChallenge());
    EXPECT_FALSE(Menu().IsTrainingOff());
    EXPECT_EQ(Narrow(Menu().GetModeText()->GetTextId()), "ID_GAMEMODE_CHALLENGE");
}

TEST_F(FreeplayMenuTest, TrainingIsNeverOnInANetworkGame)
{
    OpenFromMainMenu();
    Release(Menu().GetTrainingRight());
    ASSERT_TRUE(Menu().IsTrainingOn());
    const auto& option = GetSessionHooks().freeplayObjectivesOption;
    ASSERT_TRUE(option);
    EXPECT_TRUE(option());
    for (int32_t type : {3, 6})
    {
        QOR::Game::GetInstance()->SetGameType(type);
        EXPECT_FALSE(Menu().IsTrainingOn()) << type;
        EXPECT_FALSE(option()) << type;
    }
    QOR::Game::GetInstance()->SetGameType(0);
}

TEST_F(FreeplayMenuTest, EscapeDuringTheSlideIsIgnoredThenCancelGoesBackToTheMainMenu)
{
    OpenFromMainMenu();
    Menu().Detach();
    Menu().ShowInstantly();
    // both left decorations still move in
    Frames(Menu(), 0.02f);
    ASSERT_TRUE(Menu().GetTopLeft()->IsMoving() || Menu().GetTopLeft()->IsFading());
    Menu().Close();
    EXPECT_FALSE(Menu().IsSlideOutRunning());
    Frames(Menu(), 0.6f);
    // Escape: the front end's back reaches the open freeplay menu
    ASSERT_TRUE(GetInputHooks().frontEndBack);
    EXPECT_TRUE(GetInputHooks().frontEndBack());
    EXPECT_TRUE(Menu().IsSlideOutRunning());
    EXPECT_EQ(Menu().GetPendingButton(), Pair(CQorFreeplayMenu::kCancel));
    Frames(Menu(), 0.8f);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    EXPECT_TRUE(QORInterface::IsAttached(mMainMenu));
    EXPECT_TRUE(mStarts.empty());
}

TEST_F(FreeplayMenuTest, HighScoresOpenTheMapsPageWithTheMode)
{
    v4100_freeplay_endless.SetBool(false);
    OpenFromMainMenu();
    Release(Map(2));
    Menu().Update();
    Release(Pair(CQorFreeplayMenu::kHighscore));
    Frames(Menu(), 0.8f);
    EXPECT_FALSE(QORInterface::IsAttached(&Menu()));
    ASSERT_EQ(mHighscorePages.size(), 1u);
    EXPECT_EQ(mHighscorePages[0].map, 3);
    EXPECT_EQ(mHighscorePages[0].players, 1);
    EXPECT_EQ(mHighscorePages[0].mode, 1);
    EXPECT_TRUE(mStarts.empty());
}

TEST_F(FreeplayMenuTest, TheContentChoiceStartsWithPlusaraAndKeepsTheLastChoice)
{
    CQorFreeplayPlusaraMenu& choice = GetQorFreeplayPlusaraMenu();
    ASSERT_EQ(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayPlusaraMenu), &choice);
    choice.ShowInstantly();
    ASSERT_TRUE(QORInterface::IsAttached(&choice)) << ConsoleText();
    EXPECT_FALSE(choice.IsOriginalChosen());
    EXPECT_TRUE(choice.GetPlusaraToggle()->IsChecked());
    EXPECT_FALSE(choice.GetOriginalToggle()->IsChecked());
    EXPECT_FALSE(choice.GetPlusaraBox()->IsSleeping());
    EXPECT_TRUE(choice.GetOriginalBox()->IsSleeping());

    // twice the original: the same state; Cancel back to the main menu
    Release(choice.GetOriginalToggle());
    Release(choice.GetOriginalToggle());
    EXPECT_TRUE(choice.IsOriginalChosen());
    EXPECT_TRUE(choice.GetOriginalToggle()->IsChecked());
    EXPECT_FALSE(choice.GetPlusaraToggle()->IsChecked());
    Release(choice.GetCancelButton());
    EXPECT_FALSE(QORInterface::IsAttached(&choice));
    EXPECT_TRUE(QORInterface::IsAttached(mMainMenu));

    // reopened: the original content; OK goes on to the freeplay menu
    choice.ShowInstantly();
    EXPECT_TRUE(choice.GetOriginalToggle()->IsChecked());
    EXPECT_FALSE(choice.GetOriginalBox()->IsSleeping());
    EXPECT_TRUE(choice.GetPlusaraBox()->IsSleeping());
    Release(choice.GetOkButton());
    EXPECT_FALSE(QORInterface::IsAttached(&choice));
    EXPECT_TRUE(QORInterface::IsAttached(&Menu()));
    choice.ChoosePlusara();
}

} // namespace
} // namespace guitest
