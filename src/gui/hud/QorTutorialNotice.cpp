/*
 * Asks the player a yes or no question and keeps the answer for others to poll. ShowNotice clears
 * the old answer and puts the text up; OnEvent records OK or Cancel in mAnswered and mResult and
 * then detaches, and both flags stay readable afterwards. While mBlocking is set, HitTest claims
 * the points that the notice's own elements do not take. The hooks look up the current instance
 * through g_notice at each call, so they can be set before a notice exists and stay set after it
 * is destroyed.
 */
#include "gui/hud/QorTutorialNotice.h"

#include "audio/EMusicManager.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "game/missions/TutorialHooks.h"
#include "ge_baselib/BLConsole.h"
#include "gui/front/QORInterface.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

namespace
{

// The notice constructed last; a plain pointer that owns nothing.
CQorTutorialNotice* g_notice = nullptr;

template <typename T>
T* FindIn(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

void LockExempt(UIElement* element)
{
    if (UIGeneralButton* button = element != nullptr ? element->AsGeneralButton() : nullptr)
        button->SetLockExempt(true);
}

} // namespace

CQorTutorialNotice::CQorTutorialNotice()
{
    g_notice = this;
}

CQorTutorialNotice::~CQorTutorialNotice()
{
    // When a newer notice has already registered itself, the older one's end must not unregister
    // it.
    if (g_notice == this)
        g_notice = nullptr;
}

CQorTutorialNotice* CQorTutorialNotice::GetInstance()
{
    return g_notice;
}

bool CQorTutorialNotice::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?TutorialNotice.xml failed");
        return false;
    }
    mText = FindIn<UIStaticText>(this, "textMessage");
    mOk = FindIn<UIElement>(this, "btnOk");
    mCancel = FindIn<UIElement>(this, "btnCancel");
    mBackground = FindIn<UIElement>(this, "bmpBackground");
    if (UIElement* notice = FindIn<UIElement>(this, "TutorialNotice"))
    {
        float x = 0.0f;
        float y = 0.0f;
        GetCenteredPosition(notice->GetWidth(), notice->GetHeight(), x, y);
        notice->SetPosX(x, false, true);
        notice->SetPosY(y, false, true);
    }
    Show();
    return true;
}

// Each showing starts as a new question: a yes left from the last one would be read as the answer
// to this text.
void CQorTutorialNotice::ShowNotice(const BLWString& textId, bool blocking)
{
    // at once; made only when it is not on the screen already
    if (!IsAttached())
        ShowInstantly();
    else
        Show();
    mBlocking = blocking ? 1 : 0;
    if (mText != nullptr)
        mText->SetTextId(textId);
    mAnswered = 0;
    mResult = 0;
    LockExempt(mOk);
    LockExempt(mCancel);
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->CancelPendingOrders();
}

void CQorTutorialNotice::Reset()
{
    mBlocking = 0;
    mAnswered = 0;
    mResult = 0;
}

bool CQorTutorialNotice::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    // The base goes first so that OK and Cancel can still be hit; claiming the screen before that
    // would make a blocking notice impossible to answer.
    if (CQorSlidingDialog::HitTest(x, y, parentState, out))
        return true;
    // A notice that is detached or asleep claims nothing, even with mBlocking still set, so a
    // closed one does not swallow clicks.
    if (mBlocking == 0 || !IsAttached() || IsSleeping())
        return false;
    // the whole screen is the notice's: the click goes nowhere else
    if (out != nullptr)
        *out = this;
    return true;
}

void CQorTutorialNotice::Cancel()
{
    // Answered with result 0 is a real no, which differs from no answer yet, where mAnswered is 0
    // too.
    mAnswered = 1;
    mResult = 0;
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->StopAll();
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->HideHud(true);
    // The notice detaches here and gets no frame of its own after this, so
    // the campaign's mission is left to the controller: its next frame
    // starts the pending load.
    if (QOR::Game* game = QOR::Game::GetInstance())
    {
        game->EndSession();
        game->SetPendingLoad(kFollowingMission, false);
    }
    Detach();
}

bool CQorTutorialNotice::OnEvent(const UIEvent& event)
{
    // The buttons act on release, not on press. The test for a source keeps an event without one
    // from matching a button the layout lacks.
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr)
    {
        if (event.GetSource() == mOk && mOk != nullptr)
        {
            // The answer is stored before the notice goes, so whoever sees it detached can already
            // read the result.
            mAnswered = 1;
            mResult = 1;
            Detach();
            return true;
        }
        if (event.GetSource() == mCancel && mCancel != nullptr)
        {
            Cancel();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

void CQorTutorialNotice::InstallHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.openNotice = [](const char* textId, int32_t value)
    {
        if (CQorTutorialNotice* notice = GetInstance())
            notice->ShowNotice(BLWString(textId != nullptr ? textId : ""), value != 0);
    };
    // Closing this way records no answer, so noticeAnswer stays false for an open question.
    hooks.closeNotice = []
    {
        if (CQorTutorialNotice* notice = GetInstance(); notice != nullptr && notice->IsAttached())
            notice->Detach();
    };
    hooks.isNoticeAttached = []
    {
        const CQorTutorialNotice* notice = GetInstance();
        return notice != nullptr && notice->IsAttached();
    };
    // True only after OK. Cancel, an open question and no notice at all give false, so a caller
    // that must tell them apart needs more than this row.
    hooks.noticeAnswer = []
    {
        const CQorTutorialNotice* notice = GetInstance();
        return notice != nullptr && notice->IsAnswered() && notice->GetResult();
    };
    TutorialHooks& tutorial = GetTutorialHooks();
    tutorial.resetTutorialNotice = []
    {
        // Only mAnswered is cleared. After OK the flags are 1 and 1 and noticeAnswer is true;
        // after this they are 0 and 1, and it is false although mResult still holds the yes.
        if (CQorTutorialNotice* notice = GetInstance())
            notice->ResetAnswer();
    };
    tutorial.showTutorialNotice = []
    {
        // Shows the notice with the text, blocking and answer it already has; ShowNotice is the
        // way to set them anew.
        if (CQorTutorialNotice* notice = GetInstance(); notice != nullptr && !notice->IsAttached())
            notice->ShowInstantly();
    };
}

// Clears the rows and nothing else: a notice on the screen stays there with its answer.
void CQorTutorialNotice::RemoveHooks()
{
    InterfaceHooks& hooks = GetInterfaceHooks();
    hooks.openNotice = nullptr;
    hooks.closeNotice = nullptr;
    hooks.isNoticeAttached = nullptr;
    hooks.noticeAnswer = nullptr;
    GetTutorialHooks().resetTutorialNotice = nullptr;
    GetTutorialHooks().showTutorialNotice = nullptr;
}

bool CQorTutorialNotice::HooksInstalled()
{
    const InterfaceHooks& hooks = GetInterfaceHooks();
    return hooks.openNotice && hooks.closeNotice && hooks.isNoticeAttached && hooks.noticeAnswer &&
           GetTutorialHooks().resetTutorialNotice && GetTutorialHooks().showTutorialNotice;
}
