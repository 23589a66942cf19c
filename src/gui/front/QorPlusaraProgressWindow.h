#pragma once
// The Plusara campaign's progress: an overview map that alternates every
// 0.75 seconds of the controller's frame time with the current stage's
// map, four text lines and a continue button. A running mission is paused
// while it is open; the continue button closes it, resumes the mission and
// tells the mission.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>

class UIStaticText;

class CQorPlusaraProgressWindow : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/PlusaraProgressWindow/plusaraProgressWindow.xml";
    static constexpr float kBlinkSeconds = 0.75f;

    // UIBase
    void Update() override;
    bool OnEvent(const UIEvent& event) override;
    void Clear() override;
    const char* GetClassName() const override { return "CQorPlusaraProgressWindow"; }
    // UIElement
    void Detach() override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog: shown, and a running mission paused.
    void ShowInstantly() override;

    // Opens the window on the stage (0 to 2) with its texts.
    void ShowProgress(int32_t stage);

    int32_t GetStage() const { return mStage; }
    float GetBlinkTime() const { return mBlinkTime; }
    UIElement* GetMap(int32_t i) const { return i >= 0 && i < 4 ? mMaps[i] : nullptr; }
    UIStaticText* GetText(int32_t i) const { return i >= 0 && i < 4 ? mTexts[i] : nullptr; }
    UIElement* GetContinueButton() const { return mBtnContinue; }

private:
    void CenterPanel();

    UIElement* mPanel = nullptr;
    UIElement* mBtnContinue = nullptr;
    UIElement* mMaps[4] = {};
    UIStaticText* mTexts[4] = {};
    int32_t mStage = 0;
    float mBlinkTime = 0.0f;
};
