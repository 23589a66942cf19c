/*
 * Shows an award notice that closes by its OK button or by itself after kShowTime. ShowNotice
 * attaches it and resets mShownTime, which Update then raises by the frame time until the limit is
 * passed.
 */
#include "gui/front/QorNoticeAwardMP.h"

#include "game/controller/Game.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"

CQorNoticeAwardMP& GetQorNoticeAwardMP()
{
    static CQorNoticeAwardMP dialog;
    return dialog;
}

bool CQorNoticeAwardMP::Create()
{
    if (!Load(kLayout))
        return false;
    mNotice = dynamic_cast<UIElement*>(FindById(BLString("Dialog_Notice_AwardMP")));
    if (mNotice != nullptr)
        mNotice->CenterOnScreen();
    mBtnOk = dynamic_cast<UIElement*>(FindById(BLString("btnOk")));
    return true;
}

void CQorNoticeAwardMP::Clear()
{
    mBtnOk = nullptr;
    mNotice = nullptr;
    CQorSlidingDialog::Clear();
}

void CQorNoticeAwardMP::Update()
{
    CQorSlidingDialog::Update();
    // real time: a paused or slowed game does not hold the notice
    const ICoreTime* time = GetCoreTimeSource();
    // Without a time source nothing is added, so the notice then stays until its button is
    // pressed.
    mShownTime += time != nullptr ? time->GetFrameDelta() : 0.0f;
    if (mShownTime > kShowTime && IsAttached())
        Detach();
}

// A call while the notice is attached does nothing: the running time is not restarted and no
// orders are flushed.
void CQorNoticeAwardMP::ShowNotice()
{
    if (IsAttached())
        return;
    ShowInstantly();
    mShownTime = 0.0f;
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->FlushPendingOrders(true);
}

bool CQorNoticeAwardMP::OnEvent(const UIEvent& event)
{
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr && event.GetSource() == mBtnOk)
    {
        Detach();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
