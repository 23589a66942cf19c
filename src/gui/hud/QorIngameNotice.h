#pragma once
// The in-game notice: a short message in the middle of the screen while a
// game runs, in a box with OK and Cancel or in a plain box without
// buttons, optionally in the big font and optionally modal (a dimming
// background, and every click is its). OK, or the full-screen button,
// closes it and resumes the game. The main menu has a notice of its own
// (CQorNotice).
//
// One instance for the whole run, handed to the GUI root as a global
// dialog. Main thread only.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

class UIGeneralButton;
class UIStaticText;

class CQorIngameNotice : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/Notice/Notice.xml";
    static constexpr const char* kBigFont = "base:Fonts/arial_12_bold";
    static constexpr float kBigScale = 1.5f;
    // The box without buttons sits this much higher.
    static constexpr float kRaise = 30.0f;

    CQorIngameNotice();
    ~CQorIngameNotice() override;

    static CQorIngameNotice* GetInstance();

    // UIBase
    const char* GetClassName() const override { return "CQorIngameNotice"; }
    bool OnEvent(const UIEvent& event) override;
    // UIElement
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;
    // UIDialog
    bool Create() override;
    // CQorSlidingDialog
    void Close() override;

    void ShowNotice(const BLWString& text, bool modal, bool withoutButtons, bool big, bool fullScreenButton);
    void ShowQuestion(const BLWString& text, bool modal);
    void SetCentre(float x, float y);
    bool WasAnsweredOk() const { return mAnsweredOk; }
    bool WasAnswered() const { return mAnswered; }
    bool IsModal() const { return mModal; }

    UIElement* GetBoxButtons() const { return mBoxButtons; }
    UIElement* GetBoxNoButtons() const { return mBoxNoButtons; }
    UIStaticText* GetButtonsText() const { return mTextButtons; }
    UIStaticText* GetNoButtonsText() const { return mTextNoButtons; }
    UIGeneralButton* GetOk() const { return mOk; }
    UIGeneralButton* GetCancel() const { return mCancel; }
    UIGeneralButton* GetOverall() const { return mOverall; }
    UIElement* GetModalBackground() const { return mModalBackground; }

private:
    void Open();
    void Place();
    void Finish(bool modal);
    void Answer(bool ok);

    UIGeneralButton* mOverall = nullptr;
    UIElement* mBoxButtons = nullptr;
    UIStaticText* mTextButtons = nullptr;
    UIGeneralButton* mOk = nullptr;
    UIGeneralButton* mCancel = nullptr;
    UIElement* mBoxNoButtons = nullptr;
    UIStaticText* mTextNoButtons = nullptr;
    UIElement* mModalBackground = nullptr;
    BLWString mLayoutFont;
    BLWString mBigFont;
    bool mModal = false;
    bool mTwoButtons = false;
    bool mAnswered = false;
    bool mAnsweredOk = false;
    float mCentre[2];
};
