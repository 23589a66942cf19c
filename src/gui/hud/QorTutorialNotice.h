#pragma once
// The tutorial's notice with OK and Cancel. While blocking it claims every
// point of the screen, so no click reaches the HUD or the world until it is
// answered. OK answers yes and goes; Cancel leaves the tutorial: the music
// stops, the HUD hides, the game ends and campaign mission 1 starts at the
// controller's next frame.
//
// Layout "base:gui/Tutorial/TutorialNotice.xml". One instance at a time,
// made with the HUD, reached through GetInstance. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticText;

class CQorTutorialNotice : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Tutorial/TutorialNotice.xml";
    // The campaign mission that follows a cancelled tutorial.
    static constexpr int32_t kFollowingMission = 1;

    CQorTutorialNotice();
    ~CQorTutorialNotice() override;

    static CQorTutorialNotice* GetInstance();

    const char* GetClassName() const override { return "CQorTutorialNotice"; }
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;

    void ShowNotice(const BLWString& textId, bool blocking);
    bool GetResult() const { return mResult != 0; }
    bool IsAnswered() const { return mAnswered != 0; }
    bool IsBlocking() const { return mBlocking != 0; }
    void ResetAnswer() { mAnswered = 0; }
    // Blocking, answer and result all cleared.
    void Reset();

    UIElement* GetOkButton() const { return mOk; }
    UIElement* GetCancelButton() const { return mCancel; }

    // InterfaceHooks' notice rows and TutorialHooks' notice reset and
    // show-at-once, reaching the notice of the moment.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

private:
    void Cancel();

    UIStaticText* mText = nullptr;
    UIElement* mOk = nullptr;
    UIElement* mCancel = nullptr;
    UIElement* mBackground = nullptr;
    uint8_t mBlocking = 0;
    uint8_t mAnswered = 0;
    uint8_t mResult = 0;
};
