/*
 * Fills, places and closes a message dialog and turns its buttons into an answer. Create looks the
 * elements up by id; ShowNotice and ShowQuestion open the dialog, choose one of two boxes, centre
 * it with Place and end in Finish, which clears the previous answer. A button release goes through
 * OnEvent to Answer, which stores the result and calls Close. Close drops the element pointers, so
 * the code that uses them copes with null, while the answer flags stay readable until the next
 * Finish.
 */
#include "gui/hud/QorIngameNotice.h"

#include "game/controller/Game.h"
#include "ui/UIBox.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIManager.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

namespace
{

CQorIngameNotice* g_notice = nullptr;

void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

// The element of that id inside the box.
template <typename T>
T* Inside(UIElement* box, const char* id)
{
    // Both boxes hold an element called "textMessage", so the search has to start at the box and
    // not at the dialog. A missing box, a missing id and an element of another type all give null.
    UIContainer* container = box != nullptr ? box->AsContainer() : nullptr;
    return container != nullptr ? dynamic_cast<T*>(container->FindById(BLString(id))) : nullptr;
}

void ApplyFont(UIStaticText* text, const BLWString& font, float scale)
{
    if (text == nullptr)
        return;
    text->SetFont(font);
    text->SetTextHeight(scale);
}

} // namespace

CQorIngameNotice::CQorIngameNotice()
    : mBigFont(BLWString(kBigFont)), mCentre{UIRenderState::kVirtualWidth * 0.5f,
                                             UIRenderState::kVirtualHeight * 0.5f}
{
    g_notice = this;
}

CQorIngameNotice::~CQorIngameNotice()
{
    // If a newer notice has registered itself since, its pointer stays.
    if (g_notice == this)
        g_notice = nullptr;
}

CQorIngameNotice* CQorIngameNotice::GetInstance()
{
    return g_notice;
}

bool CQorIngameNotice::Create()
{
    if (!Load(kLayout))
        return false;
    mOverall = dynamic_cast<UIGeneralButton*>(FindById(BLString("btnOverall")));
    mBoxButtons = dynamic_cast<UIElement*>(FindById(BLString("boxButtons")));
    mBoxNoButtons = dynamic_cast<UIElement*>(FindById(BLString("boxNoButtons")));
    mModalBackground = dynamic_cast<UIElement*>(FindById(BLString("bmpModalDialogBG")));
    mTextButtons = Inside<UIStaticText>(mBoxButtons, "textMessage");
    mOk = Inside<UIGeneralButton>(mBoxButtons, "btnOk");
    mCancel = Inside<UIGeneralButton>(mBoxButtons, "btnCancel");
    mTextNoButtons = Inside<UIStaticText>(mBoxNoButtons, "textMessage");
    // Kept so that ShowNotice can return to the layout's own font after a notice in the big one.
    if (mTextButtons != nullptr)
        mLayoutFont = mTextButtons->GetFont();
    return true;
}

void CQorIngameNotice::Open()
{
    if (!IsAttached())
        ShowInstantly();
    else
        Show();
    SnapOpen();
}

// SetPos takes the top left corner, so half the box size is subtracted: with the centre at x 400,
// a box 200 wide goes to 300. A sleeping box is skipped, which is why callers choose the visible
// box before they call this.
void CQorIngameNotice::Place()
{
    if (mBoxButtons != nullptr && !mBoxButtons->IsSleeping())
        mBoxButtons->SetPos(mCentre[0] - mBoxButtons->GetWidth() * 0.5f,
                            mCentre[1] - mBoxButtons->GetHeight() * 0.5f);
    if (mBoxNoButtons != nullptr && !mBoxNoButtons->IsSleeping())
        mBoxNoButtons->SetPos(mCentre[0] - mBoxNoButtons->GetWidth() * 0.5f,
                              mCentre[1] - kRaise - mBoxNoButtons->GetHeight() * 0.5f);
}

// Last step of both show methods. mTwoButtons must be set before the call, because the Cancel
// button's visibility is decided here: ShowNotice shows it with its box, and this hides it again.
void CQorIngameNotice::Finish(bool modal)
{
    mModal = modal;
    mAnswered = false;
    mAnsweredOk = false;
    ShowIf(mCancel, mTwoButtons);
    ShowIf(mModalBackground, modal);
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->FlushPendingOrders(false);
}

void CQorIngameNotice::ShowNotice(const BLWString& text, bool modal, bool withoutButtons, bool big,
                                  bool fullScreenButton)
{
    // A notice that is already up is not opened again; only its text, font and boxes change.
    if (!IsAttached() || IsSleeping())
        Open();
    const BLWString& font = big ? mBigFont : mLayoutFont;
    const float scale = big ? kBigScale : 1.0f;
    ApplyFont(mTextButtons, font, scale);
    ApplyFont(mTextNoButtons, font, scale);
    ShowIf(mOverall, fullScreenButton);
    if (withoutButtons)
    {
        if (mTextNoButtons != nullptr)
            mTextNoButtons->SetTextId(text);
        ShowIf(mBoxButtons, false);
        ShowIf(mOk, false);
        ShowIf(mCancel, false);
        ShowIf(mTextButtons, false);
        ShowIf(mBoxNoButtons, true);
        ShowIf(mTextNoButtons, true);
    }
    else
    {
        if (mTextButtons != nullptr)
            mTextButtons->SetTextId(text);
        ShowIf(mBoxButtons, true);
        ShowIf(mOk, true);
        ShowIf(mCancel, true);
        ShowIf(mTextButtons, true);
        ShowIf(mBoxNoButtons, false);
        ShowIf(mTextNoButtons, false);
    }
    Place();
    mTwoButtons = false;
    Finish(modal);
}

void CQorIngameNotice::ShowQuestion(const BLWString& text, bool modal)
{
    Open();
    if (mTextButtons != nullptr)
        mTextButtons->SetTextId(text);
    ShowIf(mBoxButtons, true);
    ShowIf(mOk, true);
    ShowIf(mTextButtons, true);
    ShowIf(mBoxNoButtons, false);
    mTwoButtons = true;
    // The full-screen button gets the exemption too, although a question hides it just below.
    for (UIGeneralButton* button : {mOverall, mOk, mCancel})
    {
        if (button != nullptr)
            button->SetLockExempt(true);
    }
    ShowIf(mOverall, false);
    Place();
    Finish(modal);
}

void CQorIngameNotice::SetCentre(float x, float y)
{
    mCentre[0] = x;
    mCentre[1] = y;
    Place();
}

bool CQorIngameNotice::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    // The base class runs first so that a hit on a child keeps that child in out; the dialog
    // itself is reported only when nothing was hit.
    const bool hit = CQorSlidingDialog::HitTest(x, y, parentState, out);
    if (!mModal || !IsAttached() || IsSleeping())
        return hit;
    // nothing behind a modal notice takes the click
    if (!hit && out != nullptr)
        *out = this;
    return true;
}

void CQorIngameNotice::Close()
{
    mBigFont = BLWString(kBigFont);
    mModal = false;
    if (IsAttached())
        CQorSlidingDialog::Close();
    // the children went with the layout
    mOverall = nullptr;
    mBoxButtons = nullptr;
    mTextButtons = nullptr;
    mOk = nullptr;
    mCancel = nullptr;
    mBoxNoButtons = nullptr;
    mTextNoButtons = nullptr;
    mModalBackground = nullptr;
}

void CQorIngameNotice::Answer(bool ok)
{
    // The flags are set before Close, which leaves them alone, so WasAnswered and WasAnsweredOk
    // still tell the result after the dialog has gone. Cancel ends here without resuming the game.
    mAnswered = true;
    mAnsweredOk = ok;
    Close();
    if (!ok)
        return;
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Resume();
}

bool CQorIngameNotice::OnEvent(const UIEvent& event)
{
    const int32_t kind = event.GetType();
    const UIBase* source = event.GetSource();
    // The null test matters: after Close the button pointers are null, and an event without a
    // source would compare equal to them.
    if ((kind == kUIEventPress || kind == kUIEventRelease) && source != nullptr)
    {
        if (source == mOverall || source == mOk)
        {
            // The press is consumed as well but does nothing; the answer waits for the release.
            if (kind == kUIEventRelease)
                Answer(true);
            return true;
        }
        if (source == mCancel)
        {
            if (kind == kUIEventRelease)
                Answer(false);
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
