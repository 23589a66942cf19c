/*
 * Shows the message box and records which button closed it. ShowMessage and ShowQuestion both call
 * Open first, then fill in text, owner and kind, and let ApplyLayout choose buttons and picture
 * from mIsQuestion. OnEvent turns a button release into the answer and closes the notice, while
 * HitTest keeps clicks from what lies behind when mBlocking is set. The owner is a plain pointer
 * that the notice neither deletes nor uses itself.
 */
#include "gui/front/QorNotice.h"

#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

namespace
{

// Null when the id is not found or the element has another type; the callers check for it.
template <typename T>
T* NoticeChild(UIContainer& dialog, const char* id)
{
    UIBase* found = dialog.FindById(BLString(id));
    return dynamic_cast<T*>(found);
}

void SetNoticeShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

} // namespace

// A notice destroyed while open is detached first, so it does not end its life still attached.
CQorNotice::~CQorNotice()
{
    if (IsAttached())
        Detach();
}

bool CQorNotice::Create()
{
    if (!Load(kLayout))
        return false;
    mMessage = NoticeChild<UIStaticText>(*this, "textMessage");
    mHeader = NoticeChild<UIStaticText>(*this, "textHeader");
    if (mHeader != nullptr)
        mHeader->Hide();
    mOk = NoticeChild<UIGeneralButton>(*this, "btnOk");
    mCancel = NoticeChild<UIGeneralButton>(*this, "btnCancel");
    mOkSingle = NoticeChild<UIGeneralButton>(*this, "btnOkSingle");
    if (mOkSingle != nullptr)
        mOkSingle->Hide();
    mBackground = NoticeChild<UIStaticBitmap>(*this, "bmpBackground");
    if (auto* window = NoticeChild<UIElement>(*this, "Dialog_Notice"))
        window->CenterOnScreen();
    mOwner = nullptr;
    return true;
}

void CQorNotice::ForgetChildren()
{
    mMessage = nullptr;
    mHeader = nullptr;
    mOk = nullptr;
    mCancel = nullptr;
    mOkSingle = nullptr;
    mBackground = nullptr;
}

void CQorNotice::Clear()
{
    ForgetChildren();
    CQorSlidingDialog::Clear();
}

// Comes before the content is set, because Create looks up the child pointers and clears mOwner;
// an owner stored earlier would be lost if opening loads the layout.
void CQorNotice::Open()
{
    // a request while open keeps the loaded notice and replaces its content
    if (IsAttached())
        Show();
    else
        ShowInstantly();
    // every opening waits for a new answer: an OK given to an earlier
    // notice does not answer this one
    mAnsweredOk = false;
}

void CQorNotice::ShowMessage(const BLWString& textId, bool blocking, bool noButtons, UIElement* owner)
{
    Open();
    if (mMessage != nullptr)
        mMessage->SetTextId(textId);
    mBlocking = blocking;
    mOwner = owner;
    mIsQuestion = false;
    ApplyLayout();
    // Must follow ApplyLayout, which shows the single OK button for a message and would undo the
    // hiding.
    if (noButtons)
    {
        SetNoticeShown(mCancel, false);
        SetNoticeShown(mOk, false);
        SetNoticeShown(mOkSingle, false);
    }
}

void CQorNotice::ShowQuestion(const BLWString& textId, bool blocking, UIElement* owner,
                              const BLWString& headerId)
{
    Open();
    if (mMessage != nullptr)
        mMessage->SetTextId(textId);
    if (mHeader != nullptr)
    {
        mHeader->SetTextId(headerId);
        mHeader->Hide();
    }
    mBlocking = blocking;
    mOwner = owner;
    mIsQuestion = true;
    if (mOk != nullptr)
        mOk->SetLockExempt(true);
    if (mCancel != nullptr)
        mCancel->SetLockExempt(true);
    ApplyLayout();
}

// A question shows OK and Cancel, a message only the single OK. Both sets are switched on each
// call, since the same notice may have shown the other kind before.
void CQorNotice::ApplyLayout()
{
    SetNoticeShown(mOk, true);
    SetNoticeShown(mOk, mIsQuestion);
    SetNoticeShown(mCancel, mIsQuestion);
    SetNoticeShown(mOkSingle, !mIsQuestion);
    if (mBackground != nullptr)
        mBackground->SetBitmap(BLWString(mIsQuestion ? kQuestionPicture : kMessagePicture), false);
}

bool CQorNotice::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    // The base test runs even while blocking, so that the notice's own buttons are still found. On
    // a miss the result is true with a null element: the click is used up but reaches nobody.
    const bool hit = CQorSlidingDialog::HitTest(x, y, parentState, out);
    if (!mBlocking)
        return hit;
    // nothing behind a blocking notice may take the click
    if (!hit && out != nullptr)
        *out = nullptr;
    return true;
}

bool CQorNotice::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr)
    {
        const UIBase* source = event.GetSource();
        // Either OK button gives true and Cancel gives false. Releases from other sources go to
        // the base class and leave the answer alone.
        const bool ok = source == mOk || source == mOkSingle;
        if (ok || source == mCancel)
        {
            // Must be set before Detach, since listeners read the answer during the closed event.
            mAnsweredOk = ok;
            // the closed event goes out while the answer stands
            Detach();
            Hide();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
