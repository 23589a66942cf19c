/*
 * Walks a shown percentage towards a target in timed steps of one, and slides the window in and
 * out with a pair of buttons of which one is offered at a time. SetTarget only stores the goal;
 * Update does the walking through SetPercent, which also serves to show a value at once. The save
 * and mission hooks look the window up when they are called, so they also work while there is
 * none.
 */
#include "gui/hud/QorDerrickWindow.h"

#include "game/controller/Game.h"
#include "game/controller/SaveGameHooks.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"

#include <algorithm>

namespace
{

CQorDerrickWindow* g_derrick = nullptr;

UIElement* Find(UIElement& root, const char* id)
{
    UIBase* found = root.FindById(BLString(id));
    return found != nullptr ? found->AsElement() : nullptr;
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

bool CutsceneRunning()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // No game or no mission counts as no cut-scene, so the display then walks on.
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr && mission->IsCutsceneMode();
}

} // namespace

CQorDerrickWindow::CQorDerrickWindow()
{
    g_derrick = this;
}

CQorDerrickWindow::~CQorDerrickWindow()
{
    if (g_derrick == this)
        g_derrick = nullptr;
}

CQorDerrickWindow* CQorDerrickWindow::GetInstance()
{
    return g_derrick;
}

bool CQorDerrickWindow::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?derrick.xml failed");
        return false;
    }
    mBox = Find(*this, "radarbox");
    mOpen = Find(*this, "btnOpen");
    mClose = Find(*this, "btnClose");
    SetVisible(mClose, false);
    mPercentText = dynamic_cast<UIStaticText*>(Find(*this, "percent_text"));
    mBar = Find(*this, "progressBg");
    // The full width has to be read before SetPercent(0) below shrinks the bar to 1, since later
    // widths are fractions of it.
    mFullWidth = mBar != nullptr ? mBar->GetWidth() : 0.0f;
    mTargetPercent = 0;
    mStepTimer = kStepTime;
    SetSlide(kOpenX, 0.0f, 0.0f, 0.0f, kSlideTime, false);
    SetPercent(0);
    return true;
}

void CQorDerrickWindow::SetTarget(int32_t percent)
{
    mTargetPercent = percent;
    mStepTimer = kStepTime;
}

void CQorDerrickWindow::SetPercent(int32_t percent)
{
    mShownPercent = std::clamp(percent, 0, 100);
    if (mPercentText != nullptr)
        mPercentText->SetText(BLWString::Formatted(u"%d %%", mShownPercent));
    // With a full width of 180, 42 percent gives 75.6; 0 percent gives the minimum of 1.
    if (mBar != nullptr)
        mBar->SetWidth(std::max(1.0f, mFullWidth * static_cast<float>(mShownPercent) / 100.0f));
}

void CQorDerrickWindow::Update()
{
    // The base update comes before the early return, so the window still slides during a
    // cut-scene.
    CQorSlidingDialog::Update();
    if (CutsceneRunning() || mShownPercent == mTargetPercent)
        return;
    const ICoreTime* time = GetCoreTimeSource();
    mStepTimer -= time != nullptr ? time->GetFrameDelta() : 0.0f;
    if (mStepTimer >= 0.0f)
        return;
    // Adding the step time keeps the overshoot: 0.05 s left and a frame of 0.1 s give -0.05, and
    // the next step is due in 0.25 s. One call moves one percent at most; after a long frame the
    // timer stays negative and the following frames catch up.
    mStepTimer += kStepTime;
    SetPercent(mShownPercent < mTargetPercent ? mShownPercent + 1 : mShownPercent - 1);
}

void CQorDerrickWindow::ToggleOpen()
{
    if (IsOpen())
    {
        SlideOut();
        SetVisible(mOpen, true);
        SetVisible(mClose, false);
    }
    else
    {
        SlideIn(0.0f);
        SetVisible(mOpen, false);
        SetVisible(mClose, true);
    }
}

bool CQorDerrickWindow::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    // The null check matters: a button missing from the layout is null too and would match an
    // event without a source.
    if (event.GetType() == kUIEventRelease && source != nullptr && (source == mOpen || source == mClose))
    {
        ToggleOpen();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorDerrickWindow::InstallHooks()
{
    SceneArchivePart& part = GetSaveGameHooks().derrickProgress;
    part.write = [](EArchive* archive)
    {
        if (CQorDerrickWindow* window = GetInstance())
            return window->SaveOpenState(archive);
        // The flag is written even without a window, because the reader below consumes one in
        // either case and the rest of the record has to stay aligned.
        return archive != nullptr && archive->WriteBool(false) > 0;
    };
    GetMissionHooks().detachDerrickWindow = []
    {
        CQorDerrickWindow* window = GetInstance();
        if (window != nullptr && window->IsAttached())
            window->Detach();
    };
    part.read = [](EArchive* archive)
    {
        if (CQorDerrickWindow* window = GetInstance())
            return window->LoadOpenState(archive);
        bool open = false;
        return archive != nullptr && archive->ReadBool(&open) > 0;
    };
}

void CQorDerrickWindow::RemoveHooks()
{
    GetSaveGameHooks().derrickProgress = SceneArchivePart();
    GetMissionHooks().detachDerrickWindow = nullptr;
}

bool CQorDerrickWindow::HooksInstalled()
{
    return GetSaveGameHooks().derrickProgress.IsInstalled() && GetMissionHooks().detachDerrickWindow;
}
