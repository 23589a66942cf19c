/*
 * Opens the failure dialog in two stages and acts on its two buttons. RequestShow only sets a flag
 * and moves the base window; Update waits until that window has stopped sliding, then Open pauses
 * the game and shows the dialog. Show fills in the reason and the clip from the current mission.
 * Both buttons hide the dialog and resume the game before they load the mission again or go to the
 * main menu.
 */
#include "gui/front/QorMissionFailed.h"

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/hud/QorBaseWindow.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticText.h"
#include "ui/UIStaticVideo.h"

CQorMissionFailed& GetQorMissionFailed()
{
    static CQorMissionFailed dialog;
    return dialog;
}

bool CQorMissionFailed::Create()
{
    if (!Load(kLayout))
        return false;
    mTextReason = dynamic_cast<UIStaticText*>(FindById(BLString("textReason")));
    mBtnRepeat = dynamic_cast<UIElement*>(FindById(BLString("btnRepeat")));
    mBtnMainMenu = dynamic_cast<UIElement*>(FindById(BLString("btnMainMenu")));
    mVideo = dynamic_cast<UIStaticVideo*>(FindById(BLString("video")));
    if (mVideo != nullptr)
        mVideo->Hide();
    // A request made before the layout was loaded is dropped.
    mPending = false;
    if (auto* inner = dynamic_cast<UIElement*>(FindById(BLString("MissionFailed"))))
        inner->CenterOnScreen();
    return true;
}

void CQorMissionFailed::Clear()
{
    mTextReason = nullptr;
    mBtnRepeat = nullptr;
    mBtnMainMenu = nullptr;
    mVideo = nullptr;
    mPending = false;
    CQorSlidingDialog::Clear();
}

void CQorMissionFailed::RequestShow()
{
    mPending = true;
    if (CQorBaseWindow* base = CQorBaseWindow::GetInstance())
        base->UpdateOpenState(true);
}

void CQorMissionFailed::Update()
{
    CQorSlidingDialog::Update();
    if (!mPending || qorresult::IsBaseWindowSliding())
        return;
    Open();
}

void CQorMissionFailed::Open()
{
    // Cleared first, so one request opens the dialog once and not again at the next frame.
    mPending = false;
    // SnapClosed runs Hide, which returns the ticker, so the ticker may be taken only after it.
    SnapClosed();
    qorresult::TakeTicker(this);
    if (CQorBaseWindow* base = CQorBaseWindow::GetInstance())
        base->Hide();
    GetQorMissionSucceeded().PauseForResult();
    Show();
    SlideIn(0.0f);
    BringToFront();
}

void CQorMissionFailed::Show()
{
    CQorSlidingDialog::Show();
    QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // Without a mission there is no reason or clip to show; the dialog itself is already visible
    // by then.
    if (mission == nullptr)
        return;
    qorresult::TakeTicker(this);
    qorresult::ClearScreenForResult();
    if (mTextReason != nullptr)
        mTextReason->SetTextId(BLWString(mission->GetFailReasonText().GetText()));
    qorresult::PlaySupervisorClip(mVideo, mission->GetFailVideo(), true, true);
    game->FlushPendingOrders(true);
}

void CQorMissionFailed::Hide()
{
    CQorSlidingDialog::Hide();
    qorresult::StopVideo(mVideo);
    qorresult::ReturnTicker();
}

void CQorMissionFailed::SnapClosed()
{
    CQorSlidingDialog::SnapClosed();
    Hide();
}

bool CQorMissionFailed::OnEvent(const UIEvent& event)
{
    // A null source would match a button the layout lacks, since that member is null too.
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr)
    {
        const UIBase* source = event.GetSource();
        if (source == mBtnRepeat)
        {
            Hide();
            // Undoes the pause made in Open; each way out of the dialog by a button needs it.
            GetQorMissionSucceeded().ResumeAfterResult();
            QOR::Game* game = QOR::Game::GetInstance();
            const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
            // Only queues the load of the same mission number; nothing is loaded within this
            // event.
            if (game != nullptr && mission != nullptr)
                game->SetPendingLoad(static_cast<uint32_t>(mission->GetMissionNumber()), false);
            return true;
        }
        if (source == mBtnMainMenu)
        {
            Hide();
            GetQorMissionSucceeded().ResumeAfterResult();
            if (EMusicManager* music = EMusicManager::GetInstance())
                music->StopAll();
            if (QORInterface* gui = QORInterface::GetInstance())
                gui->ShowMainMenu();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
