#pragma once
// The small window that shows the game speed: it fades in with the picture
// of the new speed whenever the speed changes. At normal speed the picture
// fades out again by itself after ten seconds; the faster speeds stay until
// the speed changes, and a pause fades the window out. A change while the
// window is visible fades it out first and fades in the new picture on
// reaching the closed state.
//
// Layout "base:gui/GameSpeedWindow/GameSpeedWindow.xml". One instance at a
// time, reached through GetInstance; the game reaches it through the hook
// that InstallHooks sets. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticBitmap;

class CQorGameSpeedWindow : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/GameSpeedWindow/GameSpeedWindow.xml";
    static constexpr float kFadeTime = 0.1f;
    // How long the normal-speed picture stays.
    static constexpr float kNormalSpeedShown = 10.0f;

    CQorGameSpeedWindow();
    ~CQorGameSpeedWindow() override;

    static CQorGameSpeedWindow* GetInstance();

    const char* GetClassName() const override { return "CQorGameSpeedWindow"; }
    bool Create() override;
    void Update() override;
    void SlideIn(float delay) override;
    void SnapClosed() override;

    // The speed setting changed (or the pause state): show the new speed,
    // after fading out when the window is open. The navigator's speed
    // buttons follow in every case.
    void OnSpeedChanged();
    // Shows the picture of the current speed and fades in (fades out when
    // the game is paused).
    void ShowSpeed();

    float GetCountdown() const { return mCountdown; }
    int32_t GetLastShownSpeed() const { return mLastShownSpeed; }
    UIStaticBitmap* GetIcon() const { return mIcon; }

    // GameHooks::refreshGameSpeedWindow reaches the window of the moment.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    UIStaticBitmap* mIcon = nullptr;
    float mCountdown = 0.0f;
    int32_t mLastShownSpeed = -1;
};
