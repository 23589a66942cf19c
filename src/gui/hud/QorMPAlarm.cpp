/*
 * Runs a sliding window with two contents, a player list and a turn countdown, of which one is
 * visible at a time. ShowAlarm and CloseAlarm switch between them and move the window, while the
 * open and close buttons go through SlideIn and SlideOut and record in mOpenedByUser whether the
 * user wants it open. Update then refreshes whichever content is active, but only while the window
 * is open. Both modes share mShownValue with different meanings, so a change to one has to be
 * checked against the other.
 */
#include "gui/hud/QorMPAlarm.h"

#include "game/controller/Game.h"
#include "game/controller/GameNetwork.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/BLConsole.h"
#include "gui/front/QORInterface.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <cmath>

namespace
{

constexpr const char* kLayout = "base:gui/Supervisor/MPAlarm.xml";
// The window sits above the navigator: 188 above its 159.
constexpr float kFromBottom = 347.0f;
constexpr float kOpenFromRight = 257.0f;
constexpr float kClosedFromRight = 23.0f;

CQorMPAlarm* g_alarm = nullptr;

UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

// The supervisor window is open: the alarm then snaps instead of sliding.
bool SupervisorOpen()
{
    // The cast needs the dialog registered under kSupervisor to be a CQorSlidingDialog.
    const UIElement* supervisor = QORInterface::GetIngameDialog(QorIngame::kSupervisor);
    return supervisor != nullptr && QORInterface::IsAttached(supervisor) &&
           static_cast<const CQorSlidingDialog*>(supervisor)->IsOpen();
}

} // namespace

CQorMPAlarm::CQorMPAlarm()
{
    g_alarm = this;
}

CQorMPAlarm::~CQorMPAlarm()
{
    if (g_alarm == this)
        g_alarm = nullptr;
}

CQorMPAlarm* CQorMPAlarm::GetInstance()
{
    return g_alarm;
}

float CQorMPAlarm::TurnTimeLimit()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetParameters().mTimeActivePlayerSwitchMP : kDefaultTurnTime;
}

BLWString CQorMPAlarm::FormatCountdown(int32_t seconds)
{
    // 75 seconds give "01m : 15s".
    return BLWString::Formatted(u"%02dm : %02ds", seconds / 60, seconds % 60);
}

bool CQorMPAlarm::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?MPAlarm.xml failed");
        return false;
    }
    mOpen = Find(this, "btnOpen");
    mClose = Find(this, "btnClose");
    mCountdown = dynamic_cast<UIStaticText*>(Find(this, "textCountdown"));
    mNext = Find(this, "btnNext");
    mListBox = Find(this, "boxMP");
    mAlarmBox = Find(this, "boxMPAlarm");
    for (int32_t i = 0; i < kRows; ++i)
    {
        const BLString id = BLString::Formatted("player%d", i);
        UIBase* row = FindById(id);
        // A missing row stays null, and RefreshList passes over it.
        mRows[static_cast<size_t>(i)] = row != nullptr ? dynamic_cast<UIStaticText*>(row) : nullptr;
    }
    SetVisible(mOpen, true);
    SetVisible(mClose, false);
    mOpenedByUser = false;
    mShownValue = TurnTimeLimit();
    // Set to true first because CloseAlarm returns at once when no alarm is shown. This way it
    // really runs and leaves the list visible and the countdown box hidden.
    mAlarmShown = true;
    CloseAlarm();
    const float w = UIRenderState::kVirtualWidth;
    const float y = UIRenderState::kVirtualHeight - kFromBottom;
    // Only x differs between the two ends, by 234 units: with a virtual width of 1000 the window
    // slides between 743 when open and 977 when closed.
    SetSlide(w - kOpenFromRight, y, w - kClosedFromRight, y, kSlideTime, false);
    return true;
}

void CQorMPAlarm::SlideIn(float delay)
{
    CQorSlidingDialog::SlideIn(delay);
    mShownValue = TurnTimeLimit();
    SetVisible(mClose, true);
    SetVisible(mOpen, false);
}

void CQorMPAlarm::SlideOut()
{
    CQorSlidingDialog::SlideOut();
    SetVisible(mClose, false);
    SetVisible(mOpen, true);
}

void CQorMPAlarm::ShowAlarm()
{
    if (mAlarmShown)
        return;
    mAlarmShown = true;
    mShownValue = TurnTimeLimit();
    // The base method is called and not the override, so the open and close buttons keep the state
    // that belongs to the user's own choice.
    CQorSlidingDialog::SlideIn(0.0f);
    if (SupervisorOpen())
        SnapOpen();
    SetVisible(mAlarmBox, true);
    SetVisible(mListBox, false);
}

void CQorMPAlarm::CloseAlarm()
{
    if (!mAlarmShown)
        return;
    mAlarmShown = false;
    // A window the user opened keeps its place; only its content changes back to the list.
    if (!mOpenedByUser)
    {
        if (SupervisorOpen())
            SnapClosed();
        else
            CQorSlidingDialog::SlideOut();
    }
    SetVisible(mAlarmBox, false);
    SetVisible(mListBox, true);
}

void CQorMPAlarm::Update()
{
    CQorSlidingDialog::Update();
    if (!IsOpen())
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    if (mAlarmShown)
    {
        const int32_t left = static_cast<int32_t>(std::lround(std::max(game->GetTurnTimeLeft(), 0.0f)));
        // The countdown may fall freely but rise by at most one second. From 12 to 11 the text
        // changes; from 3 to 60 it keeps the 3, until ShowAlarm sets mShownValue to the full limit
        // again.
        if (static_cast<float>(left) - mShownValue <= 1.0f)
        {
            mShownValue = static_cast<float>(left);
            if (mCountdown != nullptr)
                mCountdown->SetText(FormatCountdown(left));
        }
        return;
    }
    const float now = GetCoreTime();
    // The list is rebuilt once a second. A clock that reads less than the stored value also
    // triggers it, so a restarted clock, or a turn limit left here by SlideIn, cannot hold the
    // refresh back for long.
    if (now - mShownValue < 1.0f && now >= mShownValue)
        return;
    mShownValue = now;
    RefreshList();
}

void CQorMPAlarm::RefreshList()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
        return;
    size_t row = 0;
    for (int32_t slot = 0; slot < kRows; ++slot)
    {
        const EPlayerInfo* player = game->GetPlayerSlot(slot);
        if (player == nullptr || !player->IsConnected())
            continue;
        // The row advances only for connected players: with slots 0 and 2 connected, rows 0 and 1
        // are filled and 2 and 3 hidden. There are as many slots as rows, so the index stays in
        // range. The red colour goes by slot, not by row.
        UIStaticText* text = mRows[row++];
        if (text == nullptr)
            continue;
        text->SetText(player->GetName());
        text->SetTextColor(slot == game->GetActivePlayerIndex() ? BLColor(1.0f, 0.0f, 0.0f, 1.0f)
                                                                : BLColor(1.0f, 1.0f, 1.0f, 1.0f));
        text->Show();
    }
    for (; row < mRows.size(); ++row)
        SetVisible(mRows[row], false);
}

bool CQorMPAlarm::OnEvent(const UIEvent& event)
{
    UIBase* source = event.GetSource();
    if (event.GetType() == kUIEventRelease && source != nullptr)
    {
        if (source == mClose)
        {
            // SlideOut leaves mAlarmShown alone, so closing the window during an alarm lasts: the
            // next ShowAlarm returns early and does not slide it in again.
            SlideOut();
            mOpenedByUser = false;
            return true;
        }
        if (source == mOpen)
        {
            SlideIn(0.0f);
            mOpenedByUser = true;
            return true;
        }
        if (source == mNext)
        {
            if (QOR::Game* game = QOR::Game::GetInstance())
                QOR::RequestNextActivePlayer(*game);
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}
