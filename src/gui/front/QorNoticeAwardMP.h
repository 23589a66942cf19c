#pragma once
// The notice that tells the local player of a multiplayer match that an
// award was reported for them. It shows at once and closes by itself after
// four seconds of real frame time, or at its OK button; a second report
// while it shows does not restart the four seconds. One object for the
// whole run.

#include "gui/front/QorSlidingDialog.h"

class CQorNoticeAwardMP : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Notice/NoticeAwardMP.xml";
    static constexpr float kShowTime = 4.0f;

    const char* GetClassName() const override { return "CQorNoticeAwardMP"; }
    void Update() override;
    void Clear() override;
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;

    void ShowNotice();
    float GetShownTime() const { return mShownTime; }
    UIElement* GetOkButton() const { return mBtnOk; }

private:
    UIElement* mBtnOk = nullptr;
    UIElement* mNotice = nullptr;
    float mShownTime = 0.0f;
};

// The one award notice of the run.
CQorNoticeAwardMP& GetQorNoticeAwardMP();
