/*
 * Runs a sliding video window that shares its place with the alarm window in network games.
 * PlayVideo opens the window if needed and starts the video; Update watches for its end and then
 * closes the window through SlideOut. Opening hides an open alarm and SnapClosed shows it again,
 * so the closing paths have to reach SnapClosed for the alarm to return. The two buttons are
 * swapped by whoever opens or closes the window, not by Open or SlideOut themselves.
 */
#include "gui/hud/QorSupervisor.h"

#include "game/controller/Game.h"
#include "gui/front/QORInterface.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UISelectable.h"
#include "ui/UIStaticText.h"
#include "ui/UIStaticVideo.h"

namespace
{

CQorSupervisor* g_supervisor = nullptr;

bool NetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

void ShowIf(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

} // namespace

CQorSupervisor::CQorSupervisor()
{
    g_supervisor = this;
}

CQorSupervisor::~CQorSupervisor()
{
    // Clears the pointer just when it is still this object, so destroying an older instance does
    // not unregister a newer one.
    if (g_supervisor == this)
        g_supervisor = nullptr;
}

CQorSupervisor* CQorSupervisor::GetInstance()
{
    return g_supervisor;
}

// A query set through SetAlarmQuery replaces the lookup entirely, even when it returns null.
CQorSlidingDialog* CQorSupervisor::Alarm() const
{
    if (mAlarmQuery)
        return mAlarmQuery();
    return dynamic_cast<CQorSlidingDialog*>(QORInterface::GetIngameDialog(QorIngame::kMPAlarm));
}

// Null outside a network game, and also when the alarm exists but is detached or closed; callers
// take null as leave to slide normally.
CQorSlidingDialog* CQorSupervisor::OpenAlarm() const
{
    if (!NetworkGame())
        return nullptr;
    CQorSlidingDialog* alarm = Alarm();
    return alarm != nullptr && alarm->IsAttached() && alarm->IsOpen() ? alarm : nullptr;
}

bool CQorSupervisor::Create()
{
    if (!Load(kLayout))
        return false;
    mBtnOpen = dynamic_cast<UISelectable*>(FindById(BLString("btnOpen")));
    mBtnClose = dynamic_cast<UISelectable*>(FindById(BLString("btnClose")));
    mVideo = dynamic_cast<UIStaticVideo*>(FindById(BLString("video")));
    mText = dynamic_cast<UIStaticText*>(FindById(BLString("text")));
    if (mText != nullptr)
        mText->SetTextId(BLWString(u"ID_HEADLINE_SUPERVISOR"));
    const float w = UIRenderState::kVirtualWidth;
    const float h = UIRenderState::kVirtualHeight;
    SetSlide(w - kOpenFromRight, h - kFromBottom, w - kClosedFromRight, h - kFromBottom, kSlideTime, false);
    return true;
}

void CQorSupervisor::Detach()
{
    // The child pointers are dropped because the layout's elements go with the window; the video
    // methods then do nothing instead of using dead objects.
    CQorSlidingDialog::Detach();
    mBtnOpen = nullptr;
    mBtnClose = nullptr;
    mVideo = nullptr;
    mText = nullptr;
}

void CQorSupervisor::Open()
{
    Show();
    if (CQorSlidingDialog* alarm = OpenAlarm())
    {
        SnapOpen();
        alarm->Hide();
        return;
    }
    SlideIn(0.0f);
}

void CQorSupervisor::PlayVideo(const BLWString& video, int32_t sound)
{
    // Read before Open, which may change it, so that WasOpen tells the state before this video.
    mWasOpen = IsOpen();
    if (!mWasOpen)
        Open();
    if (mVideo != nullptr)
    {
        mVideo->SetSource(video);
        mVideo->SetPreDecodeTime(kReadAhead);
        // Any handle below 1 is passed on as -1, so 0 and -5 act alike.
        mVideo->StartVideo(0.0f, sound >= 1 ? sound : -1);
    }
    ShowIf(mBtnOpen, false);
    ShowIf(mBtnClose, true);
}

void CQorSupervisor::StopVideo()
{
    if (mVideo != nullptr)
        mVideo->StopVideo();
}

void CQorSupervisor::PauseVideo()
{
    if (mVideo != nullptr)
        mVideo->Pause();
}

void CQorSupervisor::ResumeVideo()
{
    if (mVideo != nullptr)
        mVideo->Resume();
}

bool CQorSupervisor::IsVideoPlaying() const
{
    return mVideo != nullptr && mVideo->IsPlaying();
}

void CQorSupervisor::SlideOut()
{
    // The video stops first, because SnapClosed keeps the window shown while one is still playing.
    StopVideo();
    if (OpenAlarm() != nullptr)
    {
        SnapClosed();
        return;
    }
    CQorSlidingDialog::SlideOut();
}

void CQorSupervisor::SnapClosed()
{
    CQorSlidingDialog::SnapClosed();
    // a closed window shows only while its video still plays
    if (IsSleeping() && IsVideoPlaying())
        Show();
    else if (!IsSleeping())
        Hide();
    // Gives the place back in every network game, whether or not Open had hidden the alarm.
    if (NetworkGame())
    {
        if (CQorSlidingDialog* alarm = Alarm())
            alarm->Show();
    }
}

void CQorSupervisor::Update()
{
    // The base update comes before the early return, so a slide keeps moving while the video
    // plays.
    CQorSlidingDialog::Update();
    if (IsVideoPlaying())
        return;
    if (!IsSleeping() && IsOpen())
    {
        SlideOut();
        ShowIf(mBtnOpen, true);
        ShowIf(mBtnClose, false);
    }
}

bool CQorSupervisor::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    // Buttons act on release. Events without a source leave here, so a null source cannot equal a
    // button missing from the layout.
    if (event.GetType() != kUIEventRelease || source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mBtnClose)
    {
        StopVideo();
        SlideOut();
        ShowIf(mBtnOpen, true);
        ShowIf(mBtnClose, false);
        return true;
    }
    if (source == mBtnOpen)
    {
        Open();
        ShowIf(mBtnOpen, false);
        ShowIf(mBtnClose, true);
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
