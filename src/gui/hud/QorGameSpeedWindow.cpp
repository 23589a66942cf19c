/*
 * Shows the current game speed as a picture that fades in on a change, and runs the countdown that
 * takes the normal-speed picture away again. The refresh hook calls OnSpeedChanged, which shows
 * the new speed at once or, with the window open, starts a fade-out first. SnapClosed ends that
 * fade: it compares the last shown speed with the current one and calls ShowSpeed if they differ.
 * mLastShownSpeed links these steps and is written by ShowSpeed alone once the constructor has set
 * it.
 */
#include "gui/hud/QorGameSpeedWindow.h"

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "ge_baselib/BLConsole.h"
#include "gui/hud/QorNavigator.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "ui/UIStaticBitmap.h"

namespace
{

CQorGameSpeedWindow* g_speedWindow = nullptr;

// The speed's whole part: a paused game runs at a tiny speed, which is 0.
int32_t CurrentSpeed()
{
    return static_cast<int32_t>(k7_gamespeed.GetFloat());
}

} // namespace

// Starting from the current speed keeps the SnapClosed call in Create from opening the window
// before anything has changed.
CQorGameSpeedWindow::CQorGameSpeedWindow() : mLastShownSpeed(CurrentSpeed())
{
    g_speedWindow = this;
}

CQorGameSpeedWindow::~CQorGameSpeedWindow()
{
    if (g_speedWindow == this)
        g_speedWindow = nullptr;
}

CQorGameSpeedWindow* CQorGameSpeedWindow::GetInstance()
{
    return g_speedWindow;
}

bool CQorGameSpeedWindow::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?GameSpeedWindow.xml failed");
        return false;
    }
    UIBase* icon = FindById(BLString("speedicon"));
    mIcon = icon != nullptr ? dynamic_cast<UIStaticBitmap*>(icon) : nullptr;
    SetFade(kFadeTime);
    SnapClosed();
    return true;
}

void CQorGameSpeedWindow::Update()
{
    CQorSlidingDialog::Update();
    if (mCountdown == 0.0f)
        return;
    const ICoreTime* time = GetCoreTimeSource();
    mCountdown -= time != nullptr ? time->GetMeanFrameDelta() : 0.0f;
    if (mCountdown <= 0.0f)
    {
        SlideOut();
        mCountdown = 0.0f;
    }
}

void CQorGameSpeedWindow::SlideIn(float delay)
{
    CQorSlidingDialog::SlideIn(delay);
    Show();
}

void CQorGameSpeedWindow::SnapClosed()
{
    CQorSlidingDialog::SnapClosed();
    Hide();
    // Going from 1 to 3 with the window open leaves mLastShownSpeed at 1 during the fade-out; here
    // 1 differs from 3, so the picture for 3 fades in.
    if (mLastShownSpeed != -1 && mLastShownSpeed != CurrentSpeed())
        ShowSpeed();
}

void CQorGameSpeedWindow::OnSpeedChanged()
{
    if (CurrentSpeed() != mLastShownSpeed)
    {
        if (IsOpen())
            SlideOut();
        else
            ShowSpeed();
    }
    if (CQorNavigator* navigator = CQorNavigator::GetInstance())
        navigator->UpdateSpeedButtons();
}

void CQorGameSpeedWindow::ShowSpeed()
{
    // Cleared first, so that a countdown left over from speed 1 cannot fade out the picture of a
    // faster speed.
    mCountdown = 0.0f;
    const int32_t speed = CurrentSpeed();
    // Stored before the pause branch; otherwise SnapClosed would find the same difference again
    // after the fade-out.
    mLastShownSpeed = speed;
    if (speed <= 0)
    {
        SlideOut();
        return;
    }
    const char16_t* picture = nullptr;
    if (speed == 1)
    {
        picture = u"base:gui/GameSpeedWindow/speed0.dds";
        mCountdown = kNormalSpeedShown;
    }
    else if (speed == 2)
        picture = u"base:gui/GameSpeedWindow/speed1.dds";
    else if (speed == 3)
        picture = u"base:gui/GameSpeedWindow/speed2.dds";
    if (mIcon != nullptr)
    {
        if (picture != nullptr)
            mIcon->SetBitmap(BLWString(picture), false);
        if (ManagedBitmap* bitmap = mIcon->GetBitmap(); bitmap != nullptr && bitmap->GetTexture())
        {
            float width = 0.0f;
            float height = 0.0f;
            bitmap->GetTextureSize(width, height);
            mIcon->SetSize(width, height);
        }
    }
    SlideIn(0.0f);
}

void CQorGameSpeedWindow::InstallHooks()
{
    GetGameHooks().refreshGameSpeedWindow = []
    {
        if (CQorGameSpeedWindow* window = GetInstance())
            window->OnSpeedChanged();
        else if (CQorNavigator* navigator = CQorNavigator::GetInstance())
            navigator->UpdateSpeedButtons();
    };
}

void CQorGameSpeedWindow::RemoveHooks()
{
    GetGameHooks().refreshGameSpeedWindow = nullptr;
}

bool CQorGameSpeedWindow::HooksInstalled()
{
    return static_cast<bool>(GetGameHooks().refreshGameSpeedWindow);
}
