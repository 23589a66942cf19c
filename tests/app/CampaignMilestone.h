#pragma once
// The steps of the campaign milestone: the real program, in a child of the
// app test program (ScriptedChildTest of ChildProgram.h), played from its main menu through
// a campaign mission to its result and high-score screens and out again,
// acting only through the kit's input devices. Every key, click and typed
// name goes into the backend's input script when its step comes; targets
// are found from the element tree's rectangles; the program's state is read
// only to know when a step has had its effect. Each screen the run passes
// is shot and measured where the element tree puts its parts.
//
// The steps are members of the child's fixture, so a run can put further
// stretches between them (the tutorial before the mission).

#include "BmpPicture.h"
#include "ChildProgram.h"
#include "ScreenRect.h"
#include "app/GameApp.h"
#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/missions/ECutsceneController.h"
#include "game/missions/EMission.h"
#include "gui/front/QORInterface.h"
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
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace apptest::milestone
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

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

class CampaignMilestoneChild : public ScriptedChildTest
{
protected:
    void OnWaiting() override { Trace("waiting"); }

    // The screenshot of the last shown frame; nothing (and true) without
    // pictures.
    bool TakeShot(const std::string& name, Shot& shot)
    {
        if (!mPictures)
            return true;
        if (!TakeScreenShot("milestone-" + name, shot, kWidth, kHeight))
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
            if (Shown(dialog) && Area(ScreenRect(dialog)) > 0)
                shown.emplace_back(id, ScreenRect(dialog));
        }
        return shown;
    }
    static bool AnyHudShown() { return !ShownHud().empty(); }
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
};

} // namespace apptest::milestone
