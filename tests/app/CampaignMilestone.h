#pragma once
// The steps of the campaign milestone: the real program, in a child of the
// app test program (SteppedChildTest of ChildProgram.h), played from its
// main menu through a campaign to mission 1's result and high-score screens
// and out again, acting only through the kit's input devices. Every key,
// click and typed name goes into the backend's input script when its step
// comes, or from the tutorial's start on straight into the devices within
// the frames (the tutorial's play, TutorialByInput.h, gives its events so
// too); targets are found from the element
// tree's rectangles; the program's state is read only to know when a step
// has had its effect. Each screen the run passes is shot and measured where
// the element tree puts its parts.
//
// The steps are members of the child's fixture, so a run can put further
// stretches between them (the tutorial's before mission 1).

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
#include "app/GameApp.h"
#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/ECutsceneController.h"
#include "game/missions/EMission.h"
#include "game/missions/EMission01.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAchievementWindow.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorLoadingPage.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMedalReward.h"
#include "gui/front/QorMissionList.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorNewCampaignHighscore.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorShowLocalCampaignHighscore.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorTutorialNotice.h"
#include "platform/kit/KitRenderer.h"
#include "platform/system/SysFolders.h"
#include "ui/UIContainer.h"
#include "ui/UIDualButton.h"
#include "ui/UIGeneralButton.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace apptest::milestone
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A parent's run of one child test, off-screen at the milestone's size; the
// child's trace of its waits goes to its standard error, and a folder for
// copies of its screenshots is passed on.
inline void RunChild(const char* test)
{
    ChildProgram child;
    std::map<std::string, std::string> extra =
        EnvironmentPassedOn({"VX_MILESTONE_TRACE", "VX_MILESTONE_SHOTS", "VX_TUTORIAL_INPUT_TRACE"});
    extra["VX_KIT_BACKEND"] = "offscreen";
    ASSERT_TRUE(child.Start(test, "", std::to_string(kWidth) + "x" + std::to_string(kHeight), extra));
    EXPECT_EQ(child.Finish(), 0);
}

using Shot = Picture;

inline bool Near(const uint8_t* p, int r, int g, int b, int tolerance)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

// The pixels of the rectangle (clipped to the shot) for which the test
// holds.
template <typename Test>
int Count(const Shot& shot, const Rect& rect, Test test)
{
    int count = 0;
    const int left = std::max(0, static_cast<int>(rect.x));
    const int top = std::max(0, static_cast<int>(rect.y));
    const int right = std::min(shot.width, static_cast<int>(rect.x + rect.width));
    const int bottom = std::min(shot.height, static_cast<int>(rect.y + rect.height));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

inline int Area(const Rect& rect)
{
    return static_cast<int>(rect.width) * static_cast<int>(rect.height);
}

// The rectangle shrunk by a margin on every side.
inline Rect Inset(Rect rect, float margin)
{
    rect.x += margin;
    rect.y += margin;
    rect.width -= 2.0f * margin;
    rect.height -= 2.0f * margin;
    return rect;
}

// Text drawn smoothed: its thinnest strokes are a light grey.
inline bool Light(const uint8_t* p)
{
    return p[0] > 150 && p[1] > 150 && p[2] > 150;
}

// Small text on a dark row or panel: its letters, drawn smoothed, are
// bright at their cores whatever their colour.
inline bool Ink(const uint8_t* p)
{
    return std::min({p[0], p[1], p[2]}) > 100 || (p[0] > 180 && p[1] > 140);
}

// The highlight colour of a high-score row (ffc000), and the normal white,
// each as smoothed letters show them.
inline bool Amber(const uint8_t* p)
{
    return p[0] > 120 && p[0] > p[2] + 70 && p[1] > p[2] + 30;
}

// The panel colours of the sample pictures: the campaign menu's and the
// loading page's mission panel, the result panel, the notice's window and
// the buttons' red.
inline bool MissionPanel(const uint8_t* p)
{
    return Near(p, 16, 24, 32, 14);
}
inline bool ResultPanel(const uint8_t* p)
{
    return Near(p, 24, 40, 74, 14);
}
inline bool NoticePanel(const uint8_t* p)
{
    return Near(p, 41, 40, 32, 14);
}
inline bool ButtonRed(const uint8_t* p)
{
    return p[0] > 140 && p[1] < 80 && p[2] < 80;
}
// The rating bars' and the loading bar's orange.
inline bool Orange(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 80;
}

// The share (0 to 1) of the rectangle's pixels for which the test holds.
template <typename Test>
double Share(const Shot& shot, const Rect& rect, Test test)
{
    const int area = Area(rect);
    return area > 0 ? static_cast<double>(Count(shot, rect, test)) / area : 0.0;
}

// The colour most of the rectangle's pixels have (in steps of 16 a
// channel), and the share of the pixels near it.
struct Dominant
{
    uint8_t rgb[3] = {0, 0, 0};
    double share = 0.0;
};
inline Dominant DominantColour(const Shot& shot, const Rect& rect)
{
    std::vector<int> bins(16 * 16 * 16, 0);
    Count(shot, rect,
          [&](const uint8_t* p)
          {
              ++bins[static_cast<size_t>((p[0] >> 4) * 256 + (p[1] >> 4) * 16 + (p[2] >> 4))];
              return true;
          });
    const size_t best = static_cast<size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
    Dominant dominant;
    dominant.rgb[0] = static_cast<uint8_t>((best / 256) * 16 + 8);
    dominant.rgb[1] = static_cast<uint8_t>((best / 16 % 16) * 16 + 8);
    dominant.rgb[2] = static_cast<uint8_t>((best % 16) * 16 + 8);
    dominant.share = Share(shot, rect,
                           [&](const uint8_t* p)
                           { return Near(p, dominant.rgb[0], dominant.rgb[1], dominant.rgb[2], 12); });
    return dominant;
}

// The child of a dialog by its id; null when there is none.
inline UIElement* Child(UIElement* dialog, const char* id)
{
    auto* container = dynamic_cast<UIContainer*>(dialog);
    return container != nullptr ? dynamic_cast<UIElement*>(container->FindById(BLString(id))) : nullptr;
}

inline bool Shown(const UIElement* element)
{
    return element != nullptr && QORInterface::IsAttached(element) && !element->IsSleeping();
}

inline bool Usable(const UIElement* element)
{
    if (!Shown(element))
        return false;
    const UISelectable* selectable = element->AsSelectable();
    return selectable == nullptr || !selectable->IsDisabled();
}

// A sliding dialog shown and at rest.
inline bool Settled(const UIElement* element)
{
    const auto* sliding = dynamic_cast<const CQorSlidingDialog*>(element);
    return Shown(element) && (sliding == nullptr || !sliding->IsSliding());
}

class CampaignMilestoneChild : public SteppedChildTest
{
protected:
    void OnWaiting() override { Trace("waiting"); }

    // The screenshot of the last shown frame; nothing (and true) without
    // pictures.
    bool TakeShot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        if (!TakeScreenShot("milestone-" + name, shot, mWidth, mHeight))
            return false;
        // with VX_MILESTONE_SHOTS naming a folder, a copy there to look at
        if (const char* keep = std::getenv("VX_MILESTONE_SHOTS"))
        {
            const std::filesystem::path file =
                std::filesystem::path(sys::ProgramFile()).parent_path() / ("milestone-" + name + ".bmp");
            std::error_code error;
            std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
        return true;
    }
    // A few frames for a dialog just settled to be drawn, then its shot.
    bool ShotAfterFrames(const std::string& name, Shot& shot) { return Frames(2) && TakeShot(name, shot); }

    // With VX_MILESTONE_TRACE set: the frame and the game's state on the
    // standard error.
    static void Trace(const char* what)
    {
        if (std::getenv("VX_MILESTONE_TRACE") == nullptr)
            return;
        QOR::Game* game = QOR::Game::GetInstance();
        EMission* mission = Mission();
        CQorMainMenu* menu = MainMenu();
        std::fprintf(stderr,
                     "%s at frame %lld: loading %d, mission %d, cutscene %d, locked %d, paused %d; main menu "
                     "shown %d, slide %d, buttons locked %d, campaign usable %d\n",
                     what, static_cast<long long>(Frame()), CQorLoadingPage::IsShown() ? 1 : 0,
                     mission != nullptr ? mission->GetMissionNumber() : -1,
                     mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning() ? 1 : 0,
                     game != nullptr && game->IsInputLocked() ? 1 : 0,
                     game != nullptr && game->IsPaused() ? 1 : 0, Shown(menu) ? 1 : 0,
                     menu != nullptr ? menu->GetSlideState() : -1,
                     menu != nullptr && menu->AreButtonsLocked() ? 1 : 0,
                     menu != nullptr && Usable(menu->GetButton("campaign")) ? 1 : 0);
    }

    // ---- The program's parts the steps look at

    static CQorMainMenu* MainMenu()
    {
        return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
    }
    static CQorNotice* Notice()
    {
        return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
    }
    static EMission* Mission()
    {
        QOR::Game* game = QOR::Game::GetInstance();
        return game != nullptr ? game->GetMission() : nullptr;
    }
    // The main menu open with its buttons in: not locked, the campaign and
    // quit bars usable at their full width.
    static bool MainMenuReady()
    {
        CQorMainMenu* menu = MainMenu();
        if (menu == nullptr || !Settled(menu) || menu->AreButtonsLocked())
            return false;
        for (const char* id : {"campaign", "quit"})
        {
            const UIElement* bar = menu->GetButton(id);
            const UIElement* label = menu->GetButton((std::string(id) + "2").c_str());
            if (!Usable(bar) || bar->IsMoving() || ScreenRect(bar).width < menu->GetButtonWidth() - 0.5f ||
                label == nullptr || label->IsFading())
                return false;
        }
        return true;
    }

    // The HUD's windows shown in play, each with its rectangle.
    static std::vector<std::pair<QorIngame, Rect>> ShownHud()
    {
        std::vector<std::pair<QorIngame, Rect>> shown;
        for (QorIngame id : {QorIngame::kRadar, QorIngame::kNavigator, QorIngame::kInfos, QorIngame::kActions,
                             QorIngame::kObjectives, QorIngame::kBaseWindow, QorIngame::kVehicleInfo})
        {
            const UIElement* dialog = QORInterface::GetIngameDialog(id);
            if (Shown(dialog) && Area(PixelRect(dialog)) > 0)
                shown.emplace_back(id, PixelRect(dialog));
        }
        return shown;
    }
    static bool AnyHudShown() { return !ShownHud().empty(); }
    // A HUD window in a shot: where it lies and the colour most of it
    // shows.
    struct HudWindow
    {
        QorIngame id;
        Rect rect;
        Dominant colour;
    };
    // The HUD's windows shown that show a colour of their own in the shot
    // (a dark one is not told from the dark screen behind a result).
    static std::vector<HudWindow> HudInColour(const Shot& shot)
    {
        std::vector<HudWindow> windows;
        for (const auto& [id, rect] : ShownHud())
        {
            const Dominant colour = DominantColour(shot, rect);
            if (colour.share > 0.25 && std::max({colour.rgb[0], colour.rgb[1], colour.rgb[2]}) > 60)
                windows.push_back(HudWindow{id, rect, colour});
        }
        return windows;
    }
    // At least two of the HUD's windows shown, none still sliding.
    static bool HudAtRest()
    {
        const auto shown = ShownHud();
        return shown.size() >= 2 &&
               std::all_of(shown.begin(), shown.end(),
                           [](const auto& window)
                           { return Settled(QORInterface::GetIngameDialog(window.first)); });
    }
    static bool InCutscene()
    {
        EMission* mission = Mission();
        return mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning();
    }
    // The mission runs and takes the player's orders: no cut-scene, no
    // lock, no pause.
    static bool Playing()
    {
        QOR::Game* game = QOR::Game::GetInstance();
        return game != nullptr && !CQorLoadingPage::IsShown() && game->IsPlaying() && !game->IsPaused() &&
               !InCutscene();
    }

    // ---- The campaign progress

    // The progress the run starts from, written by the program's own
    // writer and read back: the mission played with that score, efficiency
    // (a percentage) and medal, the tutorial flag clear.
    static bool WriteProgress(int32_t mission, int32_t score, float efficiency, int32_t medal)
    {
        ECampaignProgress* progress = ECampaignProgress::GetInstance();
        if (progress == nullptr)
            return false;
        progress->ResetProgress(true, true, true);
        progress->SetTutorialDone(false);
        progress->SetCurrentMissionIndex(mission);
        progress->RecordScore(score);
        progress->RecordEfficiency(efficiency);
        progress->SetMedal(medal);
        progress->SetCurrentMissionIndex(-1);
        if (!progress->SaveProgress())
            return false;
        progress->ResetProgress(true, true, true);
        progress->LoadProgress();
        return progress->GetScore(mission) == score && !progress->IsTutorialDone();
    }

    // ---- The screens' measurements

    // The main menu's bars in their red at their left ends, beside their
    // labels' text.
    void ExpectMainMenu(const Shot& shot, const char* when)
    {
        if (!mPictures)
            return;
        for (const char* id : {"campaign", "quit"})
        {
            const Rect bar = PixelRect(MainMenu()->GetButton(id));
            EXPECT_GT(Share(shot, Rect{bar.x + 1, bar.y + 4, 7, bar.height - 8}, ButtonRed), 0.8)
                << when << ": the bar " << id;
            EXPECT_GT(Count(shot, Inset(bar, 4), Ink), 20) << when << ": the label of " << id;
        }
    }
    // A question of the notice: its window's colour, its text.
    void ExpectQuestion(const Shot& shot, CQorNotice* notice, const char* what)
    {
        if (!mPictures)
            return;
        const Rect window = PixelRect(notice->GetBackground());
        EXPECT_GT(Share(shot, Rect{window.x + 4, window.y + 4, 60, 20}, NoticePanel), 0.9)
            << what << ": the notice";
        EXPECT_GT(Count(shot, PixelRect(notice->GetMessageText()), Light), 30) << what << ": the question";
    }
    // A mission's loading page once loaded: its bar full, its briefing's
    // text, its mission panel.
    void ExpectLoadingPage(const Shot& shot, CQorLoadingPage* page, const char* what)
    {
        if (!mPictures)
            return;
        const Rect bar = PixelRect(page->GetProgressBar());
        const Rect middle{bar.x, bar.y + bar.height * 0.5f, bar.width, 1.0f};
        EXPECT_GT(Share(shot, middle, Orange), 0.95) << what << ": the bar";
        EXPECT_GT(Count(shot, PixelRect(page->GetBriefing()), Light), 50) << what << ": the briefing";
        const Rect box = PixelRect(Child(page, "CampaignMissionselect"));
        EXPECT_GT(Share(shot, Rect{box.x + 4, box.y + 4, box.width - 8, box.height * 0.3f}, MissionPanel),
                  0.9)
            << what << ": the panel";
    }

    // ---- The stretches of the run

    // From the main menu through its campaign pair into the campaign menu,
    // whose list shows the played mission 1 (its row is kept).
    void EnterCampaignMenu()
    {
        ASSERT_TRUE(FramesUntil(MainMenuReady));
        Shot menuShot;
        ASSERT_TRUE(ShotAfterFrames("mainmenu", menuShot));
        ExpectMainMenu(menuShot, "at the start");

        // the campaign pair opens the campaign menu: its mission panel, the
        // played mission's row with its name
        CQorCampaignMenu& campaign = GetQorCampaignMenu();
        ASSERT_TRUE(Click(MainMenu()->GetButton("campaign"),
                          [&] { return Settled(&campaign) && campaign.GetList() != nullptr; }));
        UIElement* panel = Child(&campaign, "CampaignMissionselect");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return !panel->IsMoving() && !panel->IsFading(); }, kStepLimit));
        UIQorMissionList* list = campaign.GetList();
        ASSERT_GE(list->GetItemCount(), 2) << "mission 1 and the next one";
        mPlayedRow = nullptr;
        for (int32_t i = 0; i < list->GetDisplayCount() && mPlayedRow == nullptr; ++i)
        {
            auto* element = dynamic_cast<UIQorMissionListElement*>(list->GetRow(i));
            if (element != nullptr && element->GetIndex() == 0)
                mPlayedRow = element;
        }
        ASSERT_NE(mPlayedRow, nullptr);
        Shot campaignShot;
        ASSERT_TRUE(ShotAfterFrames("campaignmenu", campaignShot));
        if (mPictures)
        {
            const Rect panelRect = PixelRect(panel);
            // the rows cover its upper part: its lower half shows the panel
            const Rect lower{panelRect.x + 4, panelRect.y + panelRect.height * 0.6f, panelRect.width - 8,
                             panelRect.height * 0.35f};
            EXPECT_GT(Share(campaignShot, lower, MissionPanel), 0.9);
            EXPECT_GT(Count(campaignShot, PixelRect(Child(mPlayedRow, "textNameNormal")), Ink), 20);
        }
    }

    // The played mission 1 chosen in the campaign menu's list and started,
    // up to its loading page; from its start on the clocks go in steps.
    void StartThePlayedMissionOne()
    {
        CQorCampaignMenu& campaign = GetQorCampaignMenu();
        UIQorMissionList* list = campaign.GetList();
        ASSERT_TRUE(Click(mPlayedRow->GetSelectButton(), [&] { return list->GetSelection() == 0; }));
        BeginSteps();
        ASSERT_TRUE(Click(
            Child(&campaign, "startmission"), [] { return CQorLoadingPage::IsShown(); }, kLongLimit));
    }

    // From mission 1's loading page, loading or loaded, to the end of the
    // program: Start, the opening cut-scene, the crews' work by input, the
    // instant win, the succeeded dialog, the medal reward when earned, the
    // new high score with a typed name, the mission's high-score list, the
    // main menu and its quit question, whose OK ends the program.
    void PlayMissionOneFromItsLoadingPage()
    {
        // ---- The loading page, its bar full, its briefing, Start
        CQorLoadingPage* page = CQorLoadingPage::Get();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return Usable(page->GetStartButton(false)); }));
        EXPECT_EQ(ECampaignProgress::GetInstance()->GetCurrentMissionIndex(), 1);
        EXPECT_EQ(std::string(page->GetBriefing()->GetTextId().ToNarrow().GetText()), "ID_01");
        Shot loading;
        ASSERT_TRUE(ShotAfterFrames("loading", loading));
        ExpectLoadingPage(loading, page, "mission 1");
        ASSERT_TRUE(Click(page->GetStartButton(false), [] { return !CQorLoadingPage::IsShown(); }));

        // ---- The opening cut-scene plays (no HUD); then the game takes
        // orders with its HUD shown
        ASSERT_TRUE(FramesUntil(InCutscene));
        Shot cutscene;
        ASSERT_TRUE(ShotAfterFrames("cutscene", cutscene));
        ASSERT_TRUE(FramesUntil(Playing));
        // (its windows at rest, none still sliding in)
        ASSERT_TRUE(FramesUntil(HudAtRest, kStepLimit));
        Shot play;
        ASSERT_TRUE(ShotAfterFrames("play", play));
        const std::vector<HudWindow> hud = HudInColour(play);
        if (mPictures)
        {
            EXPECT_GE(hud.size(), 2u) << "HUD windows in play";
        }
        // A result screen stands over the paused game, which the pause page
        // dims, and hides the HUD's base window: where the HUD's windows
        // stood in play no text shows at its brightness any more (but where
        // the result's own panel lies over them).
        int hudTextInPlay = 0;
        for (const HudWindow& window : hud)
            hudTextInPlay += Count(play, window.rect, Light);
        if (mPictures)
        {
            EXPECT_GT(hudTextInPlay, 50) << "the HUD's texts in play";
        }
        const auto expectNoHud = [&](const Shot& shot, const UIElement* dialogPanel, const char* when)
        {
            EXPECT_FALSE(Shown(QORInterface::GetIngameDialog(QorIngame::kBaseWindow))) << when;
            EXPECT_TRUE(Shown(QORInterface::GetIngameDialog(QorIngame::kPausePage))) << when;
            if (!mPictures)
                return;
            const Rect over = PixelRect(dialogPanel);
            for (const HudWindow& window : hud)
            {
                const Rect& r = window.rect;
                const float left = std::max(r.x, over.x);
                const float top = std::max(r.y, over.y);
                const Rect both{left, top,
                                std::max(0.0f, std::min(r.x + r.width, over.x + over.width) - left),
                                std::max(0.0f, std::min(r.y + r.height, over.y + over.height) - top)};
                const int text = Count(shot, r, Light) - Count(shot, both, Light);
                EXPECT_LE(text, Area(r) / 500) << when << ": HUD window " << static_cast<int>(window.id);
            }
        };

        // ---- The mission played by input to its win: the succeeded
        // dialog over its panel, the title and the efficiency in amber, the
        // rating bars, no HUD
        ASSERT_NO_FATAL_FAILURE(PlayMissionOneByInput());
        CQorMissionSucceeded& succeeded = GetQorMissionSucceeded();
        ASSERT_TRUE(Settled(&succeeded));
        Shot result;
        ASSERT_TRUE(ShotAfterFrames("succeeded", result));
        UIElement* resultPanel = Child(&succeeded, "bmpBackground");
        ASSERT_NE(resultPanel, nullptr);
        expectNoHud(result, resultPanel, "the succeeded dialog");
        if (mPictures)
        {
            // the panel shows where none of its parts lie: its lower left
            const Rect panelRect = PixelRect(resultPanel);
            EXPECT_GT(Share(result, Rect{panelRect.x + 4, panelRect.y + panelRect.height - 60, 200, 50},
                            ResultPanel),
                      0.95);
            EXPECT_GT(Count(result, PixelRect(Child(&succeeded, "textTitle")), Amber), 30) << "the title";
            EXPECT_GT(Count(result, PixelRect(Child(&succeeded, "textEfficiency")), Amber), 10)
                << "the efficiency";
            EXPECT_GT(Count(result, PixelRect(Child(&succeeded, "textTime")), Light), 10) << "the time";
            // each bar as wide as its rating
            const MissionRating& rating = succeeded.GetResult();
            const std::pair<const char*, float> bars[] = {{"bmpTimeScale", rating.mTime},
                                                          {"bmpPersonDmgScale", rating.mPersons},
                                                          {"bmpPropertyDmgScale", rating.mDamage}};
            for (const auto& [id, value] : bars)
            {
                Rect bar = PixelRect(Child(&succeeded, id));
                bar.width = succeeded.GetBarWidth();
                const Rect middle{bar.x, bar.y + bar.height * 0.5f, bar.width, 1.0f};
                EXPECT_NEAR(Share(result, middle, Orange), std::clamp(value, 0.0f, 1.0f), 0.05) << id;
            }
            EXPECT_GT(Share(result, Inset(PixelRect(Child(&succeeded, "btnContinue")), 3), ButtonRed), 0.5);
        }

        // ---- Continue: the medal reward when one was earned, its score
        // and medal name over its panel
        CQorMedalReward* medal = CQorMedalReward::GetInstance();
        CQorNewCampaignHighscore& entry = GetQorNewCampaignHighscore();
        ASSERT_NE(medal, nullptr);
        const bool earned = succeeded.HasMedal();
        ASSERT_TRUE(Click(Child(&succeeded, "btnContinue"),
                          [&] { return earned ? Settled(medal) : Settled(&entry); }));
        if (earned)
        {
            Shot medalShot;
            ASSERT_TRUE(ShotAfterFrames("medal", medalShot));
            UIElement* medalPanel = Child(medal, "bmpBackground");
            ASSERT_NE(medalPanel, nullptr);
            expectNoHud(medalShot, medalPanel, "the medal reward");
            if (mPictures)
            {
                const Rect panelRect = PixelRect(medalPanel);
                EXPECT_GT(Share(medalShot,
                                Rect{panelRect.x + 4, panelRect.y + panelRect.height - 60, 200, 50},
                                ResultPanel),
                          0.95);
                EXPECT_GT(Count(medalShot, PixelRect(Child(medal, "textScore")), Amber), 20) << "the score";
                EXPECT_GT(Count(medalShot, PixelRect(Child(medal, "textRewardDesc")), Light), 10)
                    << "the medal";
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
                ASSERT_TRUE(Key("Backspace",
                                [&, left = length - i - 1] { return name->GetText().Length() == left; }));
        }
        const auto typed = [&] { return std::string(name->GetText().ToNarrow().GetText()); };
        ASSERT_TRUE(Type("Milestone", [&] { return typed() == "Milestone"; })) << typed();
        Shot entryShot;
        ASSERT_TRUE(ShotAfterFrames("entry", entryShot));
        if (mPictures)
        {
            EXPECT_GT(Count(entryShot, PixelRect(name), Ink), 30) << "the typed name";
            EXPECT_GT(Share(entryShot, Inset(PixelRect(entry.GetNextButton()), 3), ButtonRed), 0.5);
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
            const Rect firstName = PixelRect(Child(first, "textName"));
            EXPECT_GT(Count(listShot, firstName, Amber), 40) << "the new row's name in the highlight colour";
            EXPECT_LT(Count(listShot, firstName, Light), Count(listShot, firstName, Amber) / 5);
            EXPECT_GT(Count(listShot, PixelRect(scores.GetTitle()), Light), 30) << "the title";
            EXPECT_EQ(Count(listShot, PixelRect(scores.GetTitle()), Amber), 0) << "the title";
            EXPECT_EQ(
                Count(listShot, PixelRect(second), [](const uint8_t* p) { return Light(p) || Amber(p); }), 0);
        }

        // ---- Back to the main menu; Quit asks, OK ends the program
        ASSERT_TRUE(Click(scores.GetMainMenuButton(), MainMenuReady, kLongLimit));
        Shot menuAgain;
        ASSERT_TRUE(ShotAfterFrames("mainmenu-again", menuAgain));
        ExpectMainMenu(menuAgain, "after the mission");
        CQorNotice* notice = Notice();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(Click(MainMenu()->GetButton("quit"), [&] { return Settled(notice); }));
        Shot question;
        ASSERT_TRUE(ShotAfterFrames("quit", question));
        ExpectQuestion(question, notice, "the quit question");
        ASSERT_FALSE(Click(
            notice->GetOkButton(), [] { return false; }, kLongLimit));
        EXPECT_TRUE(mEnded) << "the program did not end";
    }

    // Mission 1 played by input from its takeover, the crews doing the
    // work: every vehicle emptied by a click on it; the firefighter's
    // extinguisher fetched from the engine by its button and a click on the
    // engine, the fire put out by a click on the burning car; the doctor
    // sent to the victim by a click on him and treating him until he counts
    // as cared for; the ambulance's paramedics lifting him and carrying him
    // into it, which, full, drives him off; the crossing's cut-scene; the
    // shears fetched and the wreck cut open; the ambulance back, emptied,
    // and the next injured treated, lifted and carried in; its drive home
    // wins the mission.
    void PlayMissionOneByInput()
    {
        auto* m = static_cast<EMission01*>(Mission());
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->GetMissionNumber(), 1);
        EScene& scene = *EScene::GetInstance();
        TutorialByInput play(TutorialPlayer{[this](const std::function<void()>& feed)
                                            { return PlayFrame(feed); },
                                            mWidth, mHeight, kFramesPerSecond});
        const int32_t second = kFramesPerSecond;
        EVehicle* car = scene.GetVehicle(m->mBurningCarId);
        EVehicle* engine = scene.GetVehicle(m->mFireEngineId);
        EVehicle* small = scene.GetVehicle(m->mAmbulanceSmallId);
        EVehicle* ambulance = scene.GetVehicle(m->mAmbulanceId);
        EVehicle* wreck = scene.GetVehicle(m->mTvCarSliceId);
        EPerson* victim = scene.GetPerson(m->mVictimId);
        ASSERT_TRUE(car != nullptr && engine != nullptr && small != nullptr && ambulance != nullptr &&
                    wreck != nullptr && victim != nullptr);

        // ---- The squad at its places; each vehicle emptied by the order
        // click on itself
        ASSERT_TRUE(play.PlayUntil([&] { return m->mArrivalHintsDone; }, 60 * second));
        // the crews by the vehicle they came in
        std::vector<std::pair<EPerson*, EVehicle*>> crew;
        if (const EScene::ActorMap* persons = scene.GetMapOfKind(kActorPerson))
        {
            for (const auto* node = persons->First(); node != nullptr; node = persons->Next(node))
            {
                EPerson* person = EActor::AsPerson(node->mValue);
                if (person != nullptr && person->IsInVehicle() &&
                    (person->GetVehicle() == small || person->GetVehicle() == engine ||
                     person->GetVehicle() == ambulance))
                    crew.emplace_back(person, person->GetVehicle());
            }
        }
        for (EVehicle* vehicle : {small, engine, ambulance})
        {
            ASSERT_TRUE(play.Select(vehicle)) << vehicle->GetName().ToNarrow().GetText();
            ASSERT_TRUE(play.OrderAt(
                vehicle, [&] { return vehicle->GetNumPassengers() == 0; }, 30 * second))
                << vehicle->GetName().ToNarrow().GetText() << " still holds " << vehicle->GetNumPassengers()
                << " of the " << crew.size() << " in the squad's vehicles"
                << (vehicle->HasCommand(BLString("EmptyCar")) ? "" : "; it has no \"EmptyCar\"");
        }
        ASSERT_TRUE(play.PlayUntil([&] { return m->mObjective01Done; }, 30 * second));
        EPerson* firefighter = nullptr;
        EPerson* doctor = nullptr;
        EPerson* paramedic = nullptr;
        for (const auto& [person, vehicle] : crew)
        {
            if (person->IsFireFighter() && firefighter == nullptr)
                firefighter = person;
            else if (person->CanHeal() && doctor == nullptr)
                doctor = person;
            // the pair of the ambulance that drives the casualties home
            else if (person->IsParamedic() && vehicle == ambulance && paramedic == nullptr)
                paramedic = person;
        }
        ASSERT_TRUE(firefighter != nullptr && doctor != nullptr && paramedic != nullptr) << crew.size();

        // ---- The extinguisher from the engine, armed by its button and
        // aimed at the engine; the fire put out
        ASSERT_TRUE(play.Select(firefighter));
        const bool autoFetch = k7_autogetequipment.GetBool();
        k7_autogetequipment.SetBool(false);
        const bool fetched = play.ArmAndOrderAt(
            "GetExtinguisher", engine, [&] { return m->mExtinguisherTaken; }, 60 * second);
        k7_autogetequipment.SetBool(autoFetch);
        ASSERT_TRUE(fetched);
        ASSERT_TRUE(play.OrderAt(
            car, [&] { return m->mFireOut; }, 90 * second));

        // ---- The fire out in time shows its achievement over the middle of
        // the view; the player waits for it to go
        const auto achievementShown = []
        {
            const CQorAchievementWindow* window = CQorAchievementWindow::GetInstance();
            return window != nullptr && window->IsShowing();
        };
        ASSERT_TRUE(play.PlayUntil([&] { return !achievementShown(); }, 20 * second));
        Shot fireOut;
        ASSERT_TRUE(TakeShot("fire-out", fireOut));

        // ---- The victim treated by the doctor until he counts as cared for
        ASSERT_TRUE(play.Select(doctor));
        ASSERT_TRUE(play.OrderAt(
            victim, [&] { return doctor->HasAction("EActionTreatPerson"); }, 60 * second))
            << TutorialByInput::Doing(doctor);
        ASSERT_TRUE(play.PlayUntil([&] { return m->mTut06Done; }, 180 * second))
            << TutorialByInput::Doing(doctor) << "; the victim's life " << victim->mLife;

        // An order on the target by the command's button where the bar shows
        // one, else by the order click that gives it (the unit's default
        // order there)
        const auto order =
            [&](const char* command, EGenericObject* target, const std::function<bool()>& done, int32_t limit)
        {
            play.Frames(2);
            if (TutorialByInput::CommandButton(command) != nullptr)
                return play.ArmAndOrderAt(command, target, done, limit);
            return play.OrderAt(target, done, limit);
        };

        // Lifted by the ambulance's paramedics and carried into the
        // ambulance, which, full, sets off home with him
        const auto liftAndCarry = [&](EPerson* casualty, const std::string& shots)
        {
            ASSERT_TRUE(play.Select(paramedic));
            ASSERT_TRUE(order(
                "Lift", casualty, [&] { return paramedic->mCarriedPersonId == casualty->GetId(); },
                90 * second))
                << TutorialByInput::Doing(paramedic);
            ASSERT_TRUE(
                play.PlayUntil([&] { return paramedic->GetActionList().GetCount() == 0; }, 20 * second))
                << TutorialByInput::Doing(paramedic);
            Shot lifted;
            ASSERT_TRUE(TakeShot("lifted" + shots, lifted));
            ASSERT_TRUE(play.Select(paramedic));
            ASSERT_TRUE(order(
                "EnterCar", ambulance, [&] { return casualty->IsInVehicle(); }, 90 * second))
                << TutorialByInput::Doing(paramedic);
            EXPECT_EQ(casualty->GetVehicle(), ambulance);
            ASSERT_TRUE(
                play.PlayUntil([&] { return ambulance->HasAction("EActionReturnToBase"); }, 10 * second))
                << TutorialByInput::Doing(ambulance);
            Shot boarded;
            ASSERT_TRUE(TakeShot("boarded" + shots, boarded));
        };

        // ---- The victim lifted and carried in; the ambulance drives him
        // off
        ASSERT_NO_FATAL_FAILURE(liftAndCarry(victim, ""));
        ASSERT_TRUE(play.PlayUntil([&] { return m->mVictimCarriedOff; }, 120 * second))
            << TutorialByInput::Doing(ambulance);

        // ---- The crossing's cut-scene plays by itself; then the shears
        // from the engine by their button, and the wreck cut open
        ASSERT_TRUE(
            play.PlayUntil([&] { return m->mCrossStarted && m->mShearsStage && Playing(); }, 240 * second));
        Shot crossed;
        ASSERT_TRUE(TakeShot("crossed", crossed));
        // the engine may lie off the view after the cut-scene: its radar
        // mark brings it in
        ASSERT_TRUE(play.Select(firefighter));
        play.Frames(10);
        float engineX = 0.0f, engineY = 0.0f;
        if (!play.PixelOf(engine, engineX, engineY))
            ASSERT_TRUE(play.CentreByRadar(engine));
        ASSERT_TRUE(play.PixelOf(engine, engineX, engineY))
            << "the view looks at " << TutorialByInput::LookAt().x << ", " << TutorialByInput::LookAt().y;
        // the button arms the fetch and the click on the engine gives it
        k7_autogetequipment.SetBool(false);
        const bool shearsTaken = order(
            "GetShears", engine, [&] { return m->mShearsTaken; }, 90 * second);
        k7_autogetequipment.SetBool(autoFetch);
        ASSERT_TRUE(shearsTaken) << TutorialByInput::Doing(firefighter);
        // the wreck lies off the view: its radar mark brings it in
        float x = 0.0f, y = 0.0f;
        if (!play.PixelOf(wreck, x, y))
            ASSERT_TRUE(play.CentreByRadar(wreck));
        ASSERT_TRUE(order(
            "UseShears", wreck, [&] { return m->mCarCutOpen; }, 60 * second))
            << TutorialByInput::Doing(firefighter);

        // ---- The ambulance back at its place, emptied by a click on it;
        // another injured treated, lifted and carried in; its drive home
        // wins
        ASSERT_TRUE(play.PlayUntil(
            [&] { return !ambulance->IsHidden() && ambulance->GetActionList().GetCount() == 0; },
            180 * second))
            << TutorialByInput::Doing(ambulance);
        ASSERT_TRUE(play.Select(ambulance));
        ASSERT_TRUE(play.OrderAt(
            ambulance, [&] { return !paramedic->IsInVehicle(); }, 30 * second))
            << TutorialByInput::Doing(ambulance);
        EPerson* injured = scene.FindPersonByName("injured_1");
        ASSERT_NE(injured, nullptr);
        ASSERT_TRUE(play.Select(doctor));
        ASSERT_TRUE(play.OrderAt(
            injured, [&] { return injured->mClassified != 0 && injured->mLife >= 0.75f * injured->mMaxLife; },
            120 * second))
            << TutorialByInput::Doing(doctor);
        ASSERT_NO_FATAL_FAILURE(liftAndCarry(injured, "-injured"));
        CQorMissionSucceeded& succeeded = GetQorMissionSucceeded();
        ASSERT_TRUE(play.PlayUntil([&] { return Settled(&succeeded); }, 240 * second))
            << TutorialByInput::Doing(ambulance) << "; " << m->GetFailReasonText().GetText();
    }

    // The played mission's row of the campaign menu's list.
    UIQorMissionListElement* mPlayedRow = nullptr;
    // the screen in pixels (the screenshots' size; the shots are measured
    // where the element tree's GUI units stretch to)
    int mWidth = kWidth;
    int mHeight = kHeight;
};

} // namespace apptest::milestone
