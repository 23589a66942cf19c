#pragma once
// A modal dialog that grants one campaign award: its text and picture, the
// award marked in the campaign progress, and the way on (the next mission
// and the main menu, or the campaign's closing sequence after the last
// mission). Made only by the callers that grant an award.

#include "ui/UIModalDialog.h"

#include <cstdint>

struct EAward;
class UIStaticBitmap;
class UIStaticText;

class CQorAwardGranting : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Awards/granting.xml";

    const char* GetClassName() const override { return "CQorAwardGranting"; }
    bool Create() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;

    // The award at its index in the award catalogue.
    void ShowAward(const EAward& award, int32_t index);

    UIStaticText* GetAwardText() const { return mTextAward; }
    UIStaticBitmap* GetAwardPicture() const { return mBmpAwardBackground; }
    UIElement* GetMainMenuButton() const { return mBtnMainMenu; }
    UIElement* GetNextMissionButton() const { return mBtnNextMission; }
    UIElement* GetContinueButton() const { return mBtnContinue; }

private:
    void GoOn();

    UIStaticText* mTextAward = nullptr;
    UIStaticBitmap* mBmpAwardBackground = nullptr;
    UIElement* mBtnMainMenu = nullptr;
    UIElement* mBtnNextMission = nullptr;
    UIElement* mBtnContinue = nullptr;
};
