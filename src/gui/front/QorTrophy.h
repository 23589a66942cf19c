#pragma once
// A modal dialog that shows one award, its text and picture, until its
// close button. Made only by the callers that show an award.

#include "ui/UIModalDialog.h"

struct EAward;
class UIStaticBitmap;
class UIStaticText;

class CQorTrophy : public UIModalDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Awards/trophy.xml";

    const char* GetClassName() const override { return "CQorTrophy"; }
    bool Create() override;
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;

    // Attached at the top level with the award's text and picture.
    void ShowTrophy(const EAward& award);

    UIStaticText* GetAwardText() const { return mTextAward; }
    UIStaticBitmap* GetAwardPicture() const { return mBmpAwardBackground; }
    UIElement* GetCloseButton() const { return mBtnClose; }

private:
    UIStaticText* mTextAward = nullptr;
    UIStaticBitmap* mBmpAwardBackground = nullptr;
    UIElement* mBtnClose = nullptr;
};
