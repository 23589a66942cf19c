/*
 * Runs the campaign screen from loading its layout to handing over the chosen mission. A choice
 * that leaves the screen is not carried out at once: OnEvent and Close name a button pair for
 * BeginSlideOut, Update waits for the slide to end, and ActOnPendingButton then opens the next
 * screen, starts a mission or slides the buttons back in. Attach fills the mission list, whose
 * selection decides which mission or high-score table is meant. Detaching clears the list and the
 * child pointers, so anything needed afterwards has to be read beforehand.
 */
#include "gui/front/QorCampaignMenu.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignHighscore.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorMissionList.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSlideSteps.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"

namespace
{

// Reads as no progress when the progress object does not exist, so Continue stays disabled and a
// new campaign starts without asking.
bool CampaignHasProgress()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    return progress != nullptr && progress->HasProgress();
}

// A missing config manager or an unregistered variable counts as disabled, which sends
// StartNewCampaign straight to the next mission.
bool TutorialEnabled()
{
    ConfigManager* config = ConfigManager::GetInstance();
    const ConsoleVar* var = config != nullptr ? config->FindVar("k7_tutorialenabled") : nullptr;
    return var != nullptr && var->GetBool();
}

void DetachIfAttached(UIElement* element)
{
    if (element != nullptr && QORInterface::IsAttached(element))
        element->Detach();
}

// Null when the main menu is not there or is of another type; dynamic_cast passes a null pointer
// through, so callers need one test only.
CQorMainMenu* MainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

// Opens a front-end screen that exists; false when it is not there.
bool OpenScreen(UIElement* screen)
{
    // The cast comes first because ShowInstantly is called on the sliding dialog; another kind of
    // element is refused. A dialog already attached is left as it is and still counts as opened.
    auto* dialog = dynamic_cast<CQorSlidingDialog*>(screen);
    if (dialog == nullptr)
        return false;
    if (!QORInterface::IsAttached(dialog))
        dialog->ShowInstantly();
    return true;
}

// Delays in milliseconds of the pairs' wipes.
struct Wipe
{
    CQorCampaignMenu::PairIndex pair;
    float delay;
};

// The delays rise by 40 ms per row so that the pairs follow one another: the first waits 140, the
// seventh 140 + 6 * 40 = 380. The back pair is not listed because the slide methods wipe it with
// values of their own.
constexpr Wipe kWipesIn[] = {
    {CQorCampaignMenu::kContinue, 140.0f},       {CQorCampaignMenu::kNewCampaign, 180.0f},
    {CQorCampaignMenu::kStartMission, 220.0f},   {CQorCampaignMenu::kPlusaraMissions, 260.0f},
    {CQorCampaignMenu::kNormalMissions, 300.0f}, {CQorCampaignMenu::kLoadSave, 340.0f},
    {CQorCampaignMenu::kHighscores, 380.0f},
};

// the normal-missions pair keeps its width
constexpr Wipe kWipesOut[] = {
    {CQorCampaignMenu::kContinue, 40.0f},      {CQorCampaignMenu::kNewCampaign, 80.0f},
    {CQorCampaignMenu::kStartMission, 120.0f}, {CQorCampaignMenu::kPlusaraMissions, 160.0f},
    {CQorCampaignMenu::kLoadSave, 200.0f},     {CQorCampaignMenu::kHighscores, 240.0f},
};

} // namespace

// Built on the first call and kept until the program ends, so its members outlive each opening;
// Attach and ForgetChildren reset what must not carry over.
CQorCampaignMenu& GetQorCampaignMenu()
{
    static CQorCampaignMenu menu;
    return menu;
}

// Looked up again on each use instead of being stored, so no pointer to the shared notice can go
// stale here. Callers must expect null.
CQorNotice* CQorCampaignMenu::Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

// ---------------------------------------------------------------- opening

bool CQorCampaignMenu::Create()
{
    if (!Load(kLayout))
        return false;
    for (Pair& pair : mPairs)
        pair.Bind(*this);
    // The continue button's width serves as the full width for the wipes of all pairs. It is
    // measured here, before the first wipe below changes any width.
    if (mPairs[kContinue].barButton != nullptr)
        mButtonWidth = mPairs[kContinue].barButton->GetWidth();
    // the mission set cannot be switched: both switches stay out of sight
    if (mPairs[kPlusaraMissions].barButton != nullptr)
    {
        for (UIDualButton* button :
             {mPairs[kPlusaraMissions].barButton, mPairs[kPlusaraMissions].labelButton})
        {
            if (button != nullptr)
            {
                button->Disable();
                button->Hide();
            }
        }
    }
    for (UIDualButton* button : {mPairs[kNormalMissions].barButton, mPairs[kNormalMissions].labelButton})
    {
        if (button != nullptr)
            button->Hide();
    }

    mList = FindChildAs<UIQorMissionList>(*this, "listMissions");
    mBackgroundHold.Take();

    mSliderTopLeft = FindChildAs<UIElement>(*this, "CampaignSliderTopLeft");
    // The home offsets must be read while the elements still stand where the layout put them. Read
    // after SlideButtonsIn, they would record a position in mid-slide and each later slide would
    // end there.
    mTopLeftHomeX = qorslide::OffsetX(mSliderTopLeft);
    mSliderDownLeft = FindChildAs<UIElement>(*this, "CampaignSliderDownLeft");
    mMissionSelect = FindChildAs<UIElement>(*this, "CampaignMissionselect");
    mMissionSelectHomeX = qorslide::OffsetX(mMissionSelect);
    if (auto* menu = FindChildAs<UIElement>(*this, "campaignmenu"))
    {
        menu->CenterOnScreen();
        mMenuWidth = menu->GetWidth();
    }
    // Forced, because the decoration still stands at the home offset just read and an unforced
    // call would take the buttons for already in.
    SlideButtonsIn(true);
    return true;
}

void CQorCampaignMenu::Attach(UIContainer* container)
{
    CQorSlidingDialog::Attach(container);
    if (!IsAttached())
        return;
    // Each opening starts on the normal set, so StartNewCampaign resets that one. The result of -1
    // stands for a menu without a list.
    mPlusaraSet = false;
    mFillResult = mList != nullptr ? mList->Fill(false, false) : -1;
    // Both conditions are needed: with progress but a fill result of 1, Continue stays disabled,
    // as it does with a result of 5 and no progress.
    const bool canContinue = mFillResult > 1 && CampaignHasProgress();
    for (UIDualButton* button : {mPairs[kContinue].barButton, mPairs[kContinue].labelButton})
    {
        if (button == nullptr)
            continue;
        if (canContinue)
            button->Enable();
        else
            button->Disable();
    }
}

// ---------------------------------------------------------------- closing

void CQorCampaignMenu::ForgetChildren()
{
    for (Pair& pair : mPairs)
        pair.Forget();
    mList = nullptr;
    mSliderTopLeft = nullptr;
    mSliderDownLeft = nullptr;
    mMissionSelect = nullptr;
    mPendingButton = nullptr;
    mFillResult = -1;
    mSlideOutRunning = false;
    mQuestionPending = false;
}

void CQorCampaignMenu::Clear()
{
    // The pointers are dropped before the base class clears the dialog, so none of them is left
    // pointing at a child that has gone. This also cancels a pending button and a pending
    // question.
    ForgetChildren();
    CQorSlidingDialog::Clear();
}

void CQorCampaignMenu::Close()
{
    if (DecorationsAnimating())
        return;
    BeginSlideOut(kBack);
}

// ---------------------------------------------------------------- slides

void CQorCampaignMenu::SlideButtonsIn(bool force)
{
    if (mSliderTopLeft == nullptr)
        return;
    // The top-left decoration stands for the whole set: at its home offset the buttons count as
    // in, and an unforced call must not restart the wipes.
    if (!force && qorslide::OffsetX(mSliderTopLeft) == mTopLeftHomeX)
        return;
    qorslide::Slide(mSliderTopLeft, 0.0f, 1.0f, 0.0f, mTopLeftHomeX, 0.0f);
    for (const Wipe& wipe : kWipesIn)
        CQorMainMenu::WipeInPair(mPairs[wipe.pair].barButton, mPairs[wipe.pair].labelButton, mButtonWidth,
                                 100.0f, wipe.delay);
    // The lower-left decoration shares the top-left one's home offset; no separate one is kept. A
    // layout that gives the two different offsets would need a second field.
    qorslide::Slide(mSliderDownLeft, 0.0f, 1.0f, 0.0f, mTopLeftHomeX, 50.0f);
    CQorMainMenu::WipeInPair(mPairs[kBack].barButton, mPairs[kBack].labelButton, mButtonWidth, 15.0f, 160.0f);
    qorslide::Slide(mMissionSelect, 0.0f, 1.0f, mMenuWidth, mMissionSelectHomeX, 100.0f);
}

void CQorCampaignMenu::SlideButtonsOut()
{
    if (mSliderTopLeft == nullptr)
        return;
    const float topWidth = mSliderTopLeft->GetWidth();
    // The slide out ends at minus the decoration's own width, so that offset marks the buttons as
    // already out. With a width of 300 the slide runs to -300, and a second call finds -300 and
    // returns.
    if (qorslide::OffsetX(mSliderTopLeft) == -topWidth)
        return;
    qorslide::Slide(mSliderTopLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 250.0f);
    for (const Wipe& wipe : kWipesOut)
        CQorMainMenu::WipeOutPair(mPairs[wipe.pair].barButton, mPairs[wipe.pair].labelButton, mButtonWidth,
                                  50.0f, wipe.delay);
    if (mSliderDownLeft != nullptr)
        qorslide::Slide(mSliderDownLeft, 1.0f, 0.0f, mTopLeftHomeX, -mSliderDownLeft->GetWidth(), 150.0f);
    CQorMainMenu::WipeOutPair(mPairs[kBack].barButton, mPairs[kBack].labelButton, mButtonWidth, 50.0f, 40.0f);
    qorslide::Slide(mMissionSelect, 1.0f, 0.0f, mMissionSelectHomeX, mMenuWidth, 50.0f);
}

void CQorCampaignMenu::BeginSlideOut(PairIndex pair)
{
    // The bar button is passed on even when the label was clicked, so ActOnPendingButton has one
    // pointer per pair to compare.
    StartSlideOut(mPairs[pair].barButton);
}

// ---------------------------------------------------------------- events

int32_t CQorCampaignMenu::PairOf(const UIBase* element) const
{
    return PairHolding(mPairs, element);
}

bool CQorCampaignMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (kind == kUIEventRelease)
    {
        switch (PairOf(source))
        {
        case kBack:
            BeginSlideOut(kBack);
            return true;
        case kNewCampaign:
            // With progress to lose, nothing slides yet: the buttons stay in place while the
            // question is open, and the slide starts from the notice's closing event. If there is
            // no notice, the click is consumed without effect.
            if (CampaignHasProgress())
            {
                if (CQorNotice* notice = Notice())
                {
                    mQuestionPending = true;
                    notice->ShowQuestion(BLWString(u"ID_STATIC_REALLY_START_NEW_CAMPAIGN"), true, this,
                                         BLWString(u"ID_NEWCAMPAIGN_HEADER"));
                }
            }
            else
                BeginSlideOut(kNewCampaign);
            return true;
        case kContinue:
            BeginSlideOut(kContinue);
            return true;
        case kStartMission:
            BeginSlideOut(kStartMission);
            return true;
        case kHighscores:
            BeginSlideOut(kHighscores);
            return true;
        case kLoadSave:
            if (!DecorationsAnimating())
                BeginSlideOut(kLoadSave);
            return true;
        default:
            break;
        }
    }
    if (kind == kUIEventDoubleClick && source != nullptr)
    {
        const UIElement* element = source->AsElement();
        const UIContainer* parent = element != nullptr ? element->GetParent() : nullptr;
        // The click lands on an element inside a list row, so the row is recognised by the
        // parent's type. Double-clicks elsewhere go on to the base class. On a row the event is
        // consumed even without a selection.
        if (dynamic_cast<const UIQorMissionListElement*>(parent) != nullptr)
        {
            if (mList != nullptr && mList->GetSelection() >= 0)
                BeginSlideOut(kStartMission);
            return true;
        }
    }
    if (kind == kUIEventDialogClosed && source != nullptr && source == Notice())
    {
        // only our own question: the notice serves every screen
        CQorNotice* notice = Notice();
        if (notice->GetOwner() != this || !mQuestionPending)
            return CQorSlidingDialog::OnEvent(event);
        // Cleared before the answer is read, so one question can start at most one new campaign,
        // whether it was confirmed or declined.
        mQuestionPending = false;
        if (notice->IsAnsweredOk())
            BeginSlideOut(kNewCampaign);
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---------------------------------------------------------------- update

void CQorCampaignMenu::Update()
{
    CQorSlidingDialog::Update();
    if (!IsAttached())
        return;

    UIDualButton* start = mPairs[kStartMission].barButton;
    const bool selected = mList != nullptr && mList->GetSelection() >= 0;
    // The selection is polled on each update, so both pairs follow the list without an event from
    // it.
    for (PairIndex pair : {kStartMission, kHighscores})
    {
        for (UIDualButton* button : {mPairs[pair].barButton, mPairs[pair].labelButton})
        {
            if (button == nullptr)
                continue;
            if (!selected && start != nullptr)
                button->Disable();
            else
                button->Enable();
        }
    }

    if (mSlideOutRunning && !qorslide::MovingOrGrowing(mSliderDownLeft))
    {
        // Reset before acting, because acting may detach the menu or slide the buttons in again;
        // left set, it would run the action again on a later update.
        mSlideOutRunning = false;
        ActOnPendingButton();
    }
}

void CQorCampaignMenu::ActOnPendingButton()
{
    // Taken into a local and cleared first, since Detach resets the member. The list entry is
    // looked up early for the same reason: after a detach the list is gone.
    UIElement* pending = mPendingButton;
    mPendingButton = nullptr;
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    const int32_t selection = mList != nullptr ? mList->GetSelection() : -1;
    const QorMissionListEntry* entry = mList != nullptr ? mList->EntryAt(selection) : nullptr;

    // The null tests matter: a bar button missing from the layout is null too, and without them a
    // null pending button would match such a pair. Where a branch lacks what it needs, the buttons
    // slide back in so that the menu stays usable.
    if (pending != nullptr && pending == mPairs[kBack].barButton)
    {
        if (CQorMainMenu* menu = MainMenu())
            menu->SlideButtonsIn(true);
        Detach();
    }
    else if (pending != nullptr && pending == mPairs[kStartMission].barButton)
    {
        if (entry != nullptr)
            StartCampaignMission(entry->mission, false);
        else
            SlideButtonsIn(true);
    }
    else if (pending != nullptr && pending == mPairs[kContinue].barButton)
    {
        // Continue ignores the list selection and takes the mission the progress names as next.
        const ECampaignMissionEntry* next =
            progress != nullptr ? progress->FindMission(progress->GetNextMissionIndex()) : nullptr;
        if (next != nullptr)
            StartCampaignMission(next, false);
        else
            SlideButtonsIn(true);
    }
    else if (pending != nullptr && pending == mPairs[kNewCampaign].barButton)
        StartNewCampaign();
    else if (pending != nullptr && pending == mPairs[kHighscores].barButton)
    {
        // the campaign high-score page on the selected mission's table,
        // where it is made
        auto* page = dynamic_cast<CQorCampaignHighscore*>(
            QORInterface::GetGlobalDialog(QorGlobal::kCampaignHighscore));
        if (page != nullptr && entry != nullptr)
        {
            // detaching clears the list and its entries
            const int32_t mission = entry->mission->mIndex;
            Detach();
            if (!QORInterface::IsAttached(page))
                page->ShowForMission(mission);
        }
        else
            SlideButtonsIn(true);
    }
    else if (pending != nullptr && pending == mPairs[kLoadSave].barButton)
    {
        UIElement* menu = QORInterface::GetGlobalDialog(QorGlobal::kLoadSaveMenu);
        // Checked before Detach, so a missing load and save menu leaves this one on screen instead
        // of an empty front end.
        if (menu != nullptr)
        {
            Detach();
            OpenScreen(menu);
        }
        else
            SlideButtonsIn(true);
    }
    else
        SlideButtonsIn(true);
}

// ---------------------------------------------------------------- starts

void CQorCampaignMenu::StartCampaignMission(const ECampaignMissionEntry* mission, bool flag)
{
    if (mission == nullptr)
        return;
    // the index is read before the menus go: the entry belongs to the
    // campaign progress, not to the list
    const int32_t index = mission->mIndex;
    const bool plusara = mission->mSpecialMission;
    Detach();
    DetachIfAttached(MainMenu());
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // Written only on the first start of such a mission; later starts find the mark set and skip
    // the save.
    if (plusara && progress != nullptr && !progress->IsPlusaraStarted())
    {
        progress->SetPlusaraStarted(true);
        progress->SaveProgress();
    }
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetPendingLoad(static_cast<uint32_t>(index), flag);
}

void CQorCampaignMenu::StartNewCampaign()
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return;
    // Exactly one of the last two arguments is true. With mPlusaraSet false, as Attach leaves it,
    // the call is ResetProgress(false, false, true).
    progress->ResetProgress(false, mPlusaraSet, !mPlusaraSet);
    const int32_t tutorial = progress->GetTutorialMissionIndex();
    // An index of -1 means there is no tutorial mission. It has to be excluded before the cast
    // below, which would turn it into 4294967295.
    if (!progress->IsTutorialDone() && TutorialEnabled() && tutorial != -1)
    {
        DetachIfAttached(MainMenu());
        Detach();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->SetPendingLoad(static_cast<uint32_t>(tutorial), false);
        // Marked done when it is requested, not when it is finished, so a tutorial broken off is
        // not offered again on the strength of this mark.
        progress->SetTutorialDone(true);
        progress->SaveProgress();
        return;
    }
    // Saved after the start request is made, so the reset progress is stored even when no next
    // mission is found.
    StartCampaignMission(progress->FindMission(progress->GetNextMissionIndex()), false);
    progress->SaveProgress();
}
