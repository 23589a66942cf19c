// The campaign milestone in the real program off-screen at 1024 x 768, in
// user folders of its own on the sample data, acting only through the
// kit's pointer, buttons, keys and typed letters: over a campaign in which
// mission 1 has been played, the main menu's campaign pair opens the
// campaign menu, mission 1 is chosen in its list and started; its loading
// page's Start starts it; after its opening cut-scene the master keys'
// instant win ends it; the succeeded dialog's Continue leads to the medal
// reward when a medal was earned, then to the new high-score entry, where
// a typed name and Next bring the mission's high-score list with the new
// row highlighted; its main-menu button goes back to the main menu, whose
// Quit asks and OK ends the program by itself.
//
// Each screen is shot and measured where the element tree puts its parts.
// Without a usable EGL driver the child skips.

#include "CampaignMilestone.h"

#include "game/freeplay/ECampaignHighscores.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

TEST(CampaignMilestoneEndToEnd, FromTheMainMenuThroughMissionOneToItsHighScoresAndOut)
{
    apptest::ChildProgram child;
    std::map<std::string, std::string> extra = {{"VX_KIT_BACKEND", "offscreen"}};
    // the child's trace of its waits on its standard error, and a folder
    // for copies of its screenshots
    for (const char* name : {"VX_MILESTONE_TRACE", "VX_MILESTONE_SHOTS"})
    {
        if (const char* value = std::getenv(name))
            extra[name] = value;
    }
    ASSERT_TRUE(child.Start("CampaignMilestoneChild.PlaysMissionOneToItsHighScores", "",
                            std::to_string(apptest::milestone::kWidth) + "x" +
                                std::to_string(apptest::milestone::kHeight),
                            extra));
    EXPECT_EQ(child.Finish(), 0);
}

// ---- The child's half.

namespace apptest::milestone
{

TEST_F(CampaignMilestoneChild, PlaysMissionOneToItsHighScores)
{
    // mission 1 played with a low score and no medal; the master keys on
    ASSERT_TRUE(WriteProgress(1, 100, 10.0f, 0));
    cheat_mastermode.SetBool(true);

    // ---- The main menu: its bars in their red, their labels' text
    ASSERT_TRUE(FramesUntil(MainMenuReady));
    Shot menuShot;
    ASSERT_TRUE(ShotAfterFrames("mainmenu", menuShot));
    const auto expectMainMenu = [&](const Shot& shot, const char* when)
    {
        if (!mPictures)
            return;
        for (const char* id : {"campaign", "quit"})
        {
            // the bar's red shows at its left end, beside its label
            const Rect bar = ScreenRect(MainMenu()->GetButton(id));
            EXPECT_GT(Share(shot, Rect{bar.x + 1, bar.y + 4, 7, bar.height - 8}, ButtonRed), 0.8)
                << when << ": the bar " << id;
            EXPECT_GT(Count(shot, Inset(bar, 4), Ink), 20) << when << ": the label of " << id;
        }
    };
    expectMainMenu(menuShot, "at the start");

    // ---- The campaign pair opens the campaign menu: its mission panel,
    // the played mission's row with its name
    CQorCampaignMenu& campaign = GetQorCampaignMenu();
    ASSERT_TRUE(Click(MainMenu()->GetButton("campaign"),
                      [&] { return Settled(&campaign) && campaign.GetList() != nullptr; }));
    UIElement* panel = Child(&campaign, "CampaignMissionselect");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !panel->IsMoving() && !panel->IsFading(); }, kStepLimit));
    UIQorMissionList* list = campaign.GetList();
    ASSERT_GE(list->GetItemCount(), 2) << "mission 1 and the next one";
    UIQorMissionListElement* row = nullptr;
    for (int32_t i = 0; i < list->GetDisplayCount() && row == nullptr; ++i)
    {
        auto* element = dynamic_cast<UIQorMissionListElement*>(list->GetRow(i));
        if (element != nullptr && element->GetIndex() == 0)
            row = element;
    }
    ASSERT_NE(row, nullptr);
    Shot campaignShot;
    ASSERT_TRUE(ShotAfterFrames("campaignmenu", campaignShot));
    if (mPictures)
    {
        const Rect panelRect = ScreenRect(panel);
        // the rows cover its upper part: its lower half shows the panel
        const Rect lower{panelRect.x + 4, panelRect.y + panelRect.height * 0.6f, panelRect.width - 8,
                         panelRect.height * 0.35f};
        EXPECT_GT(Share(campaignShot, lower, MissionPanel), 0.9);
        EXPECT_GT(Count(campaignShot, ScreenRect(Child(row, "textNameNormal")), Ink), 20);
    }

    // ---- Mission 1 chosen in the list and started
    ASSERT_TRUE(Click(row->GetSelectButton(), [&] { return list->GetSelection() == 0; }));
    ASSERT_TRUE(Click(
        Child(&campaign, "startmission"), [] { return CQorLoadingPage::IsShown(); }, kLongLimit));

    // (the tutorial's stretch goes here: the new campaign, the notice's OK,
    // the tutorial's loading page and the tutorial played to its win, which
    // brings mission 1's loading page)

    // ---- Mission 1's loading page, its bar full, its briefing, Start
    CQorLoadingPage* page = CQorLoadingPage::Get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Usable(page->GetStartButton(false)); }));
    EXPECT_EQ(ECampaignProgress::GetInstance()->GetCurrentMissionIndex(), 1);
    Shot loading;
    ASSERT_TRUE(ShotAfterFrames("loading", loading));
    if (mPictures)
    {
        const Rect bar = ScreenRect(page->GetProgressBar());
        const Rect middle{bar.x, bar.y + bar.height * 0.5f, bar.width, 1.0f};
        EXPECT_GT(Share(loading, middle, Orange), 0.95) << "the bar";
        EXPECT_GT(Count(loading, ScreenRect(page->GetBriefing()), Light), 50) << "the briefing";
        const Rect box = ScreenRect(Child(page, "CampaignMissionselect"));
        EXPECT_GT(Share(loading, Rect{box.x + 4, box.y + 4, box.width - 8, box.height * 0.3f}, MissionPanel),
                  0.9);
    }
    ASSERT_TRUE(Click(page->GetStartButton(false), [] { return !CQorLoadingPage::IsShown(); }));

    // ---- The opening cut-scene plays (no HUD); then the game takes
    // orders with its HUD shown
    ASSERT_TRUE(FramesUntil(InCutscene));
    Shot cutscene;
    ASSERT_TRUE(ShotAfterFrames("cutscene", cutscene));
    ASSERT_TRUE(FramesUntil(Playing));
    // (its windows at rest, none still sliding in)
    ASSERT_TRUE(FramesUntil(
        []
        {
            const auto shown = ShownHud();
            return shown.size() >= 2 &&
                   std::all_of(shown.begin(), shown.end(),
                               [](const auto& window)
                               { return Settled(QORInterface::GetIngameDialog(window.first)); });
        },
        kStepLimit));
    Shot play;
    ASSERT_TRUE(ShotAfterFrames("play", play));
    // the HUD's windows that show a colour of their own (a dark one is not
    // told from the dark screen behind a result)
    std::vector<std::pair<QorIngame, Rect>> hud;
    std::vector<Dominant> hudColours;
    for (const auto& [id, rect] : ShownHud())
    {
        const Dominant colour = DominantColour(play, rect);
        if (colour.share > 0.25 && std::max({colour.rgb[0], colour.rgb[1], colour.rgb[2]}) > 60)
        {
            hud.emplace_back(id, rect);
            hudColours.push_back(colour);
        }
    }
    if (mPictures)
    {
        EXPECT_GE(hud.size(), 2u) << "HUD windows in play";
    }
    // A result screen shows no HUD: where its windows stood in play their
    // colours are gone (but where the result's own panel lies over them).
    const auto expectNoHud = [&](const Shot& shot, const UIElement* dialogPanel, const char* when)
    {
        if (!mPictures)
            return;
        const Rect over = ScreenRect(dialogPanel);
        for (size_t i = 0; i < hud.size(); ++i)
        {
            const Dominant& colour = hudColours[i];
            const auto near = [&](const uint8_t* p)
            { return Near(p, colour.rgb[0], colour.rgb[1], colour.rgb[2], 12); };
            const int left = Count(shot, hud[i].second, near);
            const int underPanel = Count(shot, over, near);
            EXPECT_LT(left - std::min(left, underPanel), Area(hud[i].second) / 20)
                << when << ": HUD window " << static_cast<int>(hud[i].first);
        }
    };

    // ---- Ctrl+Shift+F7 wins it: the succeeded dialog over its panel, the
    // title and the efficiency in amber, the rating bars, no HUD
    CQorMissionSucceeded& succeeded = GetQorMissionSucceeded();
    ASSERT_TRUE(Chord({"LCtrl", "LShift"}, "F7", [&] { return Settled(&succeeded); }));
    Shot result;
    ASSERT_TRUE(ShotAfterFrames("succeeded", result));
    UIElement* resultPanel = Child(&succeeded, "bmpBackground");
    ASSERT_NE(resultPanel, nullptr);
    expectNoHud(result, resultPanel, "the succeeded dialog");
    if (mPictures)
    {
        // the panel shows where none of its parts lie: its lower left
        const Rect panelRect = ScreenRect(resultPanel);
        EXPECT_GT(
            Share(result, Rect{panelRect.x + 4, panelRect.y + panelRect.height - 60, 200, 50}, ResultPanel),
            0.95);
        EXPECT_GT(Count(result, ScreenRect(Child(&succeeded, "textTitle")), Amber), 30) << "the title";
        EXPECT_GT(Count(result, ScreenRect(Child(&succeeded, "textEfficiency")), Amber), 10)
            << "the efficiency";
        EXPECT_GT(Count(result, ScreenRect(Child(&succeeded, "textTime")), Light), 10) << "the time";
        // each bar as wide as its rating
        const MissionRating& rating = succeeded.GetResult();
        const std::pair<const char*, float> bars[] = {{"bmpTimeScale", rating.mTime},
                                                      {"bmpPersonDmgScale", rating.mPersons},
                                                      {"bmpPropertyDmgScale", rating.mDamage}};
        for (const auto& [id, value] : bars)
        {
            Rect bar = ScreenRect(Child(&succeeded, id));
            bar.width = succeeded.GetBarWidth();
            const Rect middle{bar.x, bar.y + bar.height * 0.5f, bar.width, 1.0f};
            EXPECT_NEAR(Share(result, middle, Orange), std::clamp(value, 0.0f, 1.0f), 0.05) << id;
        }
        EXPECT_GT(Share(result, Inset(ScreenRect(Child(&succeeded, "btnContinue")), 3), ButtonRed), 0.5);
    }

    // ---- Continue: the medal reward when one was earned, its score and
    // medal name over its panel
    CQorMedalReward* medal = CQorMedalReward::GetInstance();
    CQorNewCampaignHighscore& entry = GetQorNewCampaignHighscore();
    ASSERT_NE(medal, nullptr);
    const bool earned = succeeded.HasMedal();
    ASSERT_TRUE(
        Click(Child(&succeeded, "btnContinue"), [&] { return earned ? Settled(medal) : Settled(&entry); }));
    if (earned)
    {
        Shot medalShot;
        ASSERT_TRUE(ShotAfterFrames("medal", medalShot));
        UIElement* medalPanel = Child(medal, "bmpBackground");
        ASSERT_NE(medalPanel, nullptr);
        expectNoHud(medalShot, medalPanel, "the medal reward");
        if (mPictures)
        {
            const Rect panelRect = ScreenRect(medalPanel);
            EXPECT_GT(Share(medalShot, Rect{panelRect.x + 4, panelRect.y + panelRect.height - 60, 200, 50},
                            ResultPanel),
                      0.95);
            EXPECT_GT(Count(medalShot, ScreenRect(Child(medal, "textScore")), Amber), 20) << "the score";
            EXPECT_GT(Count(medalShot, ScreenRect(Child(medal, "textRewardDesc")), Light), 10) << "the medal";
        }
        ASSERT_TRUE(Click(Child(medal, "btnContinue"), [&] { return Settled(&entry); }));
    }

    // ---- The new high score: a name typed into its field, Next
    UITextEdit* name = entry.GetNameEdit();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(Click(name, [&] { return name->IsEditing(); }));
    if (!name->GetText().IsEmpty())
    {
        // a name from before is cleared first
        const int32_t length = name->GetText().Length();
        for (int32_t i = 0; i < length; ++i)
            ASSERT_TRUE(
                Key("Backspace", [&, left = length - i - 1] { return name->GetText().Length() == left; }));
    }
    const auto typed = [&] { return std::string(name->GetText().ToNarrow().GetText()); };
    ASSERT_TRUE(Type("Milestone", [&] { return typed() == "Milestone"; })) << typed();
    Shot entryShot;
    ASSERT_TRUE(ShotAfterFrames("entry", entryShot));
    if (mPictures)
    {
        EXPECT_GT(Count(entryShot, ScreenRect(name), Ink), 30) << "the typed name";
        EXPECT_GT(Share(entryShot, Inset(ScreenRect(entry.GetNextButton()), 3), ButtonRed), 0.5);
    }

    // ---- The mission's list: the new row highlighted, the others empty
    CQorShowLocalCampaignHighscore& scores = GetQorShowLocalCampaignHighscore();
    ASSERT_TRUE(Click(entry.GetNextButton(), [&] { return Settled(&scores); }));
    Shot listShot;
    ASSERT_TRUE(ShotAfterFrames("highscores", listShot));
    ASSERT_GE(ECampaignProgress::GetInstance()->GetMissionHighscores().GetCount(), 1);
    if (mPictures)
    {
        UIElement* first = Child(&scores, "player0");
        UIElement* second = Child(&scores, "player1");
        ASSERT_TRUE(first != nullptr && second != nullptr);
        const Rect firstName = ScreenRect(Child(first, "textName"));
        EXPECT_GT(Count(listShot, firstName, Amber), 40) << "the new row's name in the highlight colour";
        EXPECT_LT(Count(listShot, firstName, Light), Count(listShot, firstName, Amber) / 5);
        EXPECT_GT(Count(listShot, ScreenRect(scores.GetTitle()), Light), 30) << "the title";
        EXPECT_EQ(Count(listShot, ScreenRect(scores.GetTitle()), Amber), 0) << "the title";
        EXPECT_EQ(Count(listShot, ScreenRect(second), [](const uint8_t* p) { return Light(p) || Amber(p); }),
                  0);
    }

    // ---- Back to the main menu; Quit asks, OK ends the program
    ASSERT_TRUE(Click(scores.GetMainMenuButton(), MainMenuReady, kLongLimit));
    Shot menuAgain;
    ASSERT_TRUE(ShotAfterFrames("mainmenu-again", menuAgain));
    expectMainMenu(menuAgain, "after the mission");
    CQorNotice* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(Click(MainMenu()->GetButton("quit"), [&] { return Settled(notice); }));
    Shot question;
    ASSERT_TRUE(ShotAfterFrames("quit", question));
    if (mPictures)
    {
        const Rect window = ScreenRect(notice->GetBackground());
        EXPECT_GT(Share(question, Rect{window.x + 4, window.y + 4, 60, 20}, NoticePanel), 0.9)
            << "the notice";
        EXPECT_GT(Count(question, ScreenRect(notice->GetMessageText()), Light), 30) << "the question";
    }
    ASSERT_FALSE(Click(
        notice->GetOkButton(), [] { return false; }, kLongLimit));
    EXPECT_TRUE(mEnded) << "the program did not end";
}

} // namespace apptest::milestone
