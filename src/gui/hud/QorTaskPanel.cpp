/*
 * Shows a sliding panel whose title and text follow one current state. ShowState stores the state
 * and an optional time, fills the texts and opens the panel; Update then keeps the task text
 * current and closes the panel when the time is up. The state outlives that closing, until another
 * ShowState or a Reset replaces it. mShownTask remembers the task id last put on the panel, so
 * that the texts are set again just when it changes.
 */
#include "gui/hud/QorTaskPanel.h"

#include "game/freeplay/EFreeplay.h"
#include "render/CoreTime.h"
#include "ui/UIStaticText.h"

namespace
{

CQorTaskPanel* g_taskPanel = nullptr;

constexpr const char16_t* kAllDoneText = u"ID_TASKPANEL_ALLDONE";

float FrameTime()
{
    const ICoreTime* source = GetCoreTimeSource();
    // Without a time source no time passes, so a timed state stays open.
    return source != nullptr ? source->GetFrameDelta() : 0.0f;
}

bool IsKnownState(int32_t state)
{
    return state == CQorTaskPanel::kCurrentTask || state == CQorTaskPanel::kAllDone ||
           state == CQorTaskPanel::kSpecialMessage;
}

// The text id of the campaign quest's first task not done; empty outside
// a campaign mission or when every task is done.
BLWString QuestTaskOfController()
{
    EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay == nullptr || freeplay->GetSubMode() != EFreeplay::kMissions)
        return BLWString();
    // The entries' order decides: with the first finished and the next two open, the second one's
    // text is returned.
    for (const EFreeplay::IncidentEntry& task : freeplay->GetIncidentEntries())
    {
        if (!task.finished)
            return task.mTextId;
    }
    return BLWString();
}

} // namespace

CQorTaskPanel::CQorTaskPanel()
{
    g_taskPanel = this;
}

CQorTaskPanel::~CQorTaskPanel()
{
    if (g_taskPanel == this)
        g_taskPanel = nullptr;
}

CQorTaskPanel* CQorTaskPanel::GetInstance()
{
    return g_taskPanel;
}

const char16_t* CQorTaskPanel::TitleOf(int32_t state)
{
    switch (state)
    {
    case kAllDone:
        return u"ID_TASKPANEL_TITLE_DONE";
    case kSpecialMessage:
        return u"ID_TASKPANEL_TITLE_NOTE";
    default:
        return u"ID_TASKPANEL_TITLE_TASK";
    }
}

bool CQorTaskPanel::Create()
{
    if (!Load(kLayout))
        return false;
    mTitle = dynamic_cast<UIStaticText*>(FindById(BLString("title")));
    mText = dynamic_cast<UIStaticText*>(FindById(BLString("text")));
    mShownTask = BLWString();
    // at the left edge; closed, the whole panel is left of the screen
    SetSlide(0.0f, kTop, -GetWidth(), kTop, kSlideTime, false);
    // Fills the fresh layout from mState, which ShowState may have set before the elements
    // existed.
    RefreshTexts();
    return true;
}

void CQorTaskPanel::Detach()
{
    CQorSlidingDialog::Detach();
    mTitle = nullptr;
    mText = nullptr;
}

void CQorTaskPanel::StartOpening()
{
    // Before the panel is attached the state is merely kept, and nothing opens.
    if (!IsAttached())
        return;
    Show();
    if (!IsOpen())
        SlideIn(0.0f);
}

void CQorTaskPanel::ShowState(int32_t state, float seconds)
{
    // Asking for the state already held does nothing: it neither restarts the time nor reopens a
    // panel whose time ran out. Reset first to show the same state again.
    if (!IsKnownState(state) || state == mState)
        return;
    mState = state;
    // Zero or negative seconds mean no time limit.
    mTimed = seconds > 0.0f;
    mTimeLeft = mTimed ? seconds : 0.0f;
    RefreshTexts();
    StartOpening();
}

void CQorTaskPanel::Reset()
{
    // The state is cleared before RefreshTexts, which then blanks the text and sets the default
    // task title.
    mState = kNoState;
    mTimed = false;
    mTimeLeft = 0.0f;
    mShownTask = BLWString();
    RefreshTexts();
    if (IsAttached())
        SnapClosed();
}

BLWString CQorTaskPanel::CurrentTask() const
{
    // A callback, when set, replaces the campaign lookup.
    return mCurrentTask ? mCurrentTask() : QuestTaskOfController();
}

void CQorTaskPanel::RefreshTexts()
{
    const bool namesTask = mState == kCurrentTask || mState == kSpecialMessage;
    // Stored even when empty, so Update does not refresh on each frame while there is no task.
    mShownTask = namesTask ? CurrentTask() : BLWString();
    if (mTitle != nullptr)
        mTitle->SetTextId(BLWString(TitleOf(mState)));
    if (mText != nullptr)
    {
        if (mState == kAllDone)
            mText->SetTextId(BLWString(kAllDoneText));
        else if (!mShownTask.IsEmpty())
            mText->SetTextId(mShownTask);
        else
            mText->SetText(BLWString());
    }
}

void CQorTaskPanel::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached() || mState == kNoState)
        return;
    // the current task's text follows the quest
    if ((mState == kCurrentTask || mState == kSpecialMessage) && CurrentTask() != mShownTask)
        RefreshTexts();
    if (!mTimed)
        return;
    // With 0.5 seconds and frames of 0.2, the rest goes 0.3, 0.1, -0.1, and the third frame closes
    // the panel.
    mTimeLeft -= FrameTime();
    if (mTimeLeft > 0.0f)
        return;
    // the state's time is over: the panel goes, the state stays
    mTimed = false;
    mTimeLeft = 0.0f;
    // mTimed is already false here, so the following updates do not start the slide again.
    SlideOut();
}
