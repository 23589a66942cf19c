/*
 * Shows a popup with an achievement's picture and title over the game, one achievement at a time.
 * Requests arrive through the mission hooks: the first one attaches the dialog and pauses a
 * running mission, and those that come while it is up wait in a queue. Update's timer or the
 * cancel button moves on to the next in line. When none is left, the dialog detaches, the game
 * resumes and the mission is told.
 */
#include "gui/front/QorAchievementWindow.h"

#include "game/controller/Game.h"
#include "game/freeplay/EAchievements.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <cstdio>

namespace
{

// The hook lambdas capture nothing and find the popup through this pointer on each call, so none
// of them holds a window that is gone.
CQorAchievementWindow* g_window = nullptr;

// What the mission hooks' three entries held before the popup took them
// (the HUD's stand-in); given back when the popup goes.
struct SavedEntries
{
    std::function<void()> close;
    std::function<void(int32_t)> show;
    // Kept only to be given back; while the popup holds the hooks, its own state alone answers.
    std::function<bool()> showing;
};
SavedEntries g_saved;

// The mission of a running game, or null.
EMission* RunningMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

} // namespace

CQorAchievementWindow::CQorAchievementWindow()
{
    g_window = this;
    InstallMissionHooks();
}

CQorAchievementWindow::~CQorAchievementWindow()
{
    if (g_window == this)
    {
        RemoveMissionHooks();
        g_window = nullptr;
    }
}

CQorAchievementWindow* CQorAchievementWindow::GetInstance()
{
    return g_window;
}

// Each install needs a RemoveMissionHooks before the next one: a second in a row would save the
// popup's own lambdas, which would then call themselves without end.
void CQorAchievementWindow::InstallMissionHooks()
{
    MissionHooks& hooks = GetMissionHooks();
    g_saved = {hooks.closeAchievementWindow, hooks.showAchievement, hooks.isAchievementShowing};
    // the entries there before (the HUD stand-in's record) are told as well
    hooks.closeAchievementWindow = []
    {
        if (CQorAchievementWindow* window = GetInstance(); window != nullptr && window->IsAttached())
            window->Detach();
        // Calling an empty std::function throws, hence the test.
        if (g_saved.close)
            g_saved.close();
    };
    hooks.showAchievement = [](int32_t index)
    {
        if (CQorAchievementWindow* window = GetInstance())
            window->ShowAchievement(index);
        if (g_saved.show)
            g_saved.show(index);
    };
    hooks.isAchievementShowing = []
    {
        const CQorAchievementWindow* window = GetInstance();
        return window != nullptr && window->IsShowing();
    };
}

void CQorAchievementWindow::RemoveMissionHooks()
{
    MissionHooks& hooks = GetMissionHooks();
    hooks.closeAchievementWindow = std::move(g_saved.close);
    hooks.showAchievement = std::move(g_saved.show);
    hooks.isAchievementShowing = std::move(g_saved.showing);
    // A moved-from std::function has an unspecified value, so the entries are emptied explicitly.
    g_saved = SavedEntries();
}

bool CQorAchievementWindow::MissionHooksInstalled()
{
    const MissionHooks& hooks = GetMissionHooks();
    return g_window != nullptr && hooks.closeAchievementWindow && hooks.showAchievement &&
           hooks.isAchievementShowing;
}

// Indices count from 0 and the picture files from 1: index 4 gives achievement_05.dds, index 99
// gives achievement_100.dds.
BLWString CQorAchievementWindow::PictureFor(int32_t index)
{
    char name[96];
    std::snprintf(name, sizeof(name), "base:gui/MainMenu/Achievements/achievement_%02d.dds", index + 1);
    return BLWString(name);
}

// Only a layout that fails to load makes this false. A child that is not found stays null, and the
// code that uses it tests for that.
bool CQorAchievementWindow::Create()
{
    if (!Load(kLayout))
        return false;
    mFrame = FindChildAs<UIElement>(*this, "achievementwindow");
    if (mFrame != nullptr)
        mFrame->CenterOnScreen();
    mCancel = FindChildAs<UIGeneralButton>(*this, "btnCancel");
    mText = FindChildAs<UIStaticText>(*this, "text");
    if (mText != nullptr)
        mText->SetText(BLWString());
    mPicture = FindChildAs<UIStaticBitmap>(*this, "bmpAchievement");
    mShownTime = 0.0f;
    return true;
}

void CQorAchievementWindow::ForgetChildren()
{
    mFrame = nullptr;
    mCancel = nullptr;
    mText = nullptr;
    mPicture = nullptr;
}

void CQorAchievementWindow::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
}

void CQorAchievementWindow::ShowAchievement(int32_t index)
{
    if (IsAttached())
    {
        mQueue.push_back(index);
        return;
    }
    ShowInstantly();
    SetAchievement(index);
}

void CQorAchievementWindow::ShowInstantly()
{
    CQorSlidingDialog::ShowInstantly();
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->GetMission() != nullptr && !game->IsPaused())
        game->Pause(false, false);
    mShownTime = 0.0f;
    BringToFront();
}

void CQorAchievementWindow::SetAchievement(int32_t index)
{
    if (mPicture != nullptr)
        mPicture->SetBitmap(PictureFor(index), false);
    if (mText != nullptr)
    {
        const EAchievements* achievements = EAchievements::GetInstance();
        // The title takes a negative index as entry 0; cast directly, -1 would become 4294967295.
        const char* id =
            achievements != nullptr
                ? achievements->GetEntry(static_cast<uint32_t>(index < 0 ? 0 : index)).mTitleId.GetText()
                : nullptr;
        mText->SetTextId(BLWString(id != nullptr ? id : ""));
    }
    mShownTime = 0.0f;
}

void CQorAchievementWindow::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;
    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source the timer stands still, and only the cancel button moves on.
    mShownTime += time != nullptr ? time->GetFrameDelta() : 0.0f;
    if (mShownTime > kShowSeconds)
    {
        mShownTime = 0.0f;
        Next();
    }
}

void CQorAchievementWindow::Next()
{
    if (!mQueue.empty())
    {
        const int32_t index = mQueue.front();
        mQueue.pop_front();
        SetAchievement(index);
        return;
    }
    // Detaching comes first, so the game's pause has ended before the mission hears of the close.
    // The close hook detaches without telling the mission.
    Detach();
    if (EMission* mission = RunningMission())
        mission->OnAchievementWindowClosed();
}

void CQorAchievementWindow::Detach()
{
    // a popup that is not on screen paused nothing: the GUI root's teardown
    // must not end a pause the pause menu made
    const bool wasShowing = IsAttached();
    CQorSlidingDialog::Detach();
    QOR::Game* game = QOR::Game::GetInstance();
    if (wasShowing && game != nullptr && game->GetMission() != nullptr && game->IsPaused())
        game->Resume();
}

bool CQorAchievementWindow::OnEvent(const UIEvent& event)
{
    // mCancel is null until Create finds the button, so without the null test a press that has no
    // source would match it.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr && event.GetSource() == mCancel)
    {
        Next();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
