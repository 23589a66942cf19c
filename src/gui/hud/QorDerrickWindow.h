#pragma once
// The derrick's progress window: a small sliding window at the screen's
// edge with a percentage as a number and as a bar. The shown value walks
// towards its target one percent every 0.3 s of frame time; it stands
// still while a cut-scene runs. Only the open state goes into save games
// (from version 289 on, after the radar's).
//
// Layout "base:gui/derrick/derrick.xml": "radarbox", "btnOpen",
// "btnClose", "percent_text" and "progressBg" (its width at load is the
// bar's width at 100 %). One instance at a time, reached through
// GetInstance; the save body reaches it through the hook that InstallHooks
// sets. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticText;

class CQorDerrickWindow : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/derrick/derrick.xml";
    static constexpr float kStepTime = 0.3f;
    static constexpr float kOpenX = -91.0f;
    static constexpr float kSlideTime = 0.15f;

    CQorDerrickWindow();
    ~CQorDerrickWindow() override;
    CQorDerrickWindow(const CQorDerrickWindow&) = delete;
    CQorDerrickWindow& operator=(const CQorDerrickWindow&) = delete;

    static CQorDerrickWindow* GetInstance();

    const char* GetClassName() const override { return "CQorDerrickWindow"; }
    bool Create() override;
    void Update() override;
    bool OnEvent(const UIEvent& event) override;

    // The value the display walks to; the step timer starts again.
    void SetTarget(int32_t percent);
    // Shows the value at once, clamped to 0..100: the text "42 %" and the
    // bar's width (at least 1).
    void SetPercent(int32_t percent);
    // Open: slides out and offers "btnOpen"; closed: slides in and offers
    // "btnClose".
    void ToggleOpen();

    int32_t GetShownPercent() const { return mShownPercent; }
    int32_t GetTargetPercent() const { return mTargetPercent; }
    float GetFullWidth() const { return mFullWidth; }
    UIStaticText* GetPercentText() const { return mPercentText; }
    UIElement* GetBar() const { return mBar; }

    // SaveGameHooks::derrickProgress: the window's open flag (closed when
    // there is no window; a flag read without a window is dropped);
    // MissionHooks::detachDerrickWindow: a new mission detaches the window.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    UIElement* mBox = nullptr;
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    UIStaticText* mPercentText = nullptr;
    UIElement* mBar = nullptr;
    float mFullWidth = 0.0f;
    float mStepTimer = kStepTime;
    int32_t mShownPercent = 0;
    int32_t mTargetPercent = 0;
};
