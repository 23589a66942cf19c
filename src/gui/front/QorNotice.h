#pragma once
// The game's one message box: a localised message with a single OK button,
// an OK / Cancel question, or no button at all (a wait notice that its
// caller closes by detaching and hiding it). A new request replaces the one
// shown, owner included.
//
// When the notice closes on a button, every listener receives the
// dialog-closed event with the notice as its source; the dialog that asked
// recognises its own question by GetOwner and reads IsAnsweredOk. The
// answer stands until the notice opens again: "btnOk" and "btnOkSingle" set
// it, "btnCancel" and every opening clear it. While
// blocking, the notice takes every click on the screen, so nothing behind it
// reacts. Main thread only.

#include "gui/front/QorSlidingDialog.h"

class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;

class CQorNotice : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/MainMenu/Notice.xml";
    static constexpr const char* kQuestionPicture = "base:gui/MainMenu/sm_textwindow.dds";
    static constexpr const char* kMessagePicture = "base:gui/MainMenu/sm_textwindow_01.dds";

    CQorNotice() = default;
    ~CQorNotice() override;

    // UIBase
    void Clear() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "CQorNotice"; }
    // UIElement
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;
    // UIDialog
    bool Create() override;

    // A message with its OK button, or none with `noButtons`.
    void ShowMessage(const BLWString& textId, bool blocking, bool noButtons, UIElement* owner);
    // OK and Cancel; the header's text is set but the header stays hidden.
    // The two buttons react while the GUI is locked to blinking buttons.
    void ShowQuestion(const BLWString& textId, bool blocking, UIElement* owner, const BLWString& headerId);

    bool IsAnsweredOk() const { return mAnsweredOk; }
    UIElement* GetOwner() const { return mOwner; }
    bool IsBlocking() const { return mBlocking; }
    bool IsQuestion() const { return mIsQuestion; }

    UIStaticText* GetMessageText() const { return mMessage; }
    UIStaticText* GetHeaderText() const { return mHeader; }
    UIGeneralButton* GetOkButton() const { return mOk; }
    UIGeneralButton* GetCancelButton() const { return mCancel; }
    UIGeneralButton* GetOkSingleButton() const { return mOkSingle; }
    UIStaticBitmap* GetBackground() const { return mBackground; }

private:
    // Attached when needed, then shown.
    void Open();
    // The buttons and the window picture for a question or a message.
    void ApplyLayout();
    void ForgetChildren();

    UIStaticText* mMessage = nullptr;
    UIStaticText* mHeader = nullptr;
    UIGeneralButton* mOk = nullptr;
    UIGeneralButton* mCancel = nullptr;
    UIGeneralButton* mOkSingle = nullptr;
    UIStaticBitmap* mBackground = nullptr;
    bool mBlocking = false;
    bool mIsQuestion = false;
    bool mAnsweredOk = false;
    UIElement* mOwner = nullptr;
};
