/*
 * Grants one campaign award in a modal dialog and sends the player on from there. ShowAward
 * attaches the dialog if it has no parent, records the medal, fills in text and picture and picks
 * the buttons by whether a mission is left. OnEvent hides the dialog and runs the pressed button's
 * action, with GoOn deciding how the next mission starts. The child pointers are set in Create and
 * dropped in Clear, while progress, game and interface are fetched at each use and may be absent.
 */
#include "gui/front/QorAwardGranting.h"

#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/freeplay/EAwards.h"
#include "game/freeplay/ECampaignProgress.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/hud/QorBaseWindow.h"
#include "ui/UIEvents.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

namespace
{

void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

// The index is cast to unsigned, so a -1 for "no mission" has to be caught before the call, as
// GoOn does with GetMissionAfterCurrent.
void StartPending(int32_t index)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetPendingLoad(static_cast<uint32_t>(index), false);
}

} // namespace

bool CQorAwardGranting::Create()
{
    if (!Load(kLayout))
        return false;
    mTextAward = dynamic_cast<UIStaticText*>(FindById(BLString("textAward")));
    mBmpAwardBackground = dynamic_cast<UIStaticBitmap*>(FindById(BLString("bmpAwardBackground")));
    mBtnMainMenu = dynamic_cast<UIElement*>(FindById(BLString("btnMainMenu")));
    mBtnNextMission = dynamic_cast<UIElement*>(FindById(BLString("btnNextMission")));
    mBtnContinue = dynamic_cast<UIElement*>(FindById(BLString("btnContinue")));
    return true;
}

void CQorAwardGranting::Clear()
{
    mTextAward = nullptr;
    mBmpAwardBackground = nullptr;
    mBtnMainMenu = nullptr;
    mBtnNextMission = nullptr;
    mBtnContinue = nullptr;
    UIModalDialog::Clear();
}

void CQorAwardGranting::ShowAward(const EAward& award, int32_t index)
{
    // attaching loads the layout: the texts and buttons are set after it
    if (GetParent() == nullptr)
        Attach(nullptr);
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress != nullptr)
    {
        // The medal is recorded and saved as the award appears, so the button pressed later has no
        // bearing on it.
        progress->SetMedalFlag(index);
        progress->SaveProgress();
    }
    if (mTextAward != nullptr)
        mTextAward->SetTextId(award.mText);
    if (mBmpAwardBackground != nullptr)
        mBmpAwardBackground->SetBitmap(award.mModel, false);
    // Missing progress is treated like -1, no mission left: Continue is then the only one of the
    // three buttons shown.
    const bool last = progress == nullptr || progress->GetMissionAfterCurrent() == -1;
    SetVisible(mBtnNextMission, !last);
    SetVisible(mBtnMainMenu, !last);
    SetVisible(mBtnContinue, last);
    Show();
}

// An entry with mHasCampaign goes through StartFreeplay. Otherwise the next index is compared with
// the final mission: if that is 20, a next of 20 is loaded directly, while 21 is replaced by
// GetMissionAfterCurrent, which opens the transport menu when its entry has mTransEvac and is
// loaded directly when not.
void CQorAwardGranting::GoOn()
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return;
    const int32_t next = progress->GetNextMissionIndex();
    const ECampaignMissionEntry* entry = progress->FindMission(next);
    if (entry != nullptr && entry->mHasCampaign)
    {
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->StartFreeplay(2, BLWString());
        return;
    }
    if (progress->GetFinalMission() < next)
    {
        const int32_t playable = progress->GetMissionAfterCurrent();
        if (playable == -1)
            return;
        const ECampaignMissionEntry* after = progress->FindMission(playable);
        if (after != nullptr && after->mTransEvac)
        {
            qorresult::OpenTransportMenu(playable);
            if (CQorBaseWindow* base = CQorBaseWindow::GetInstance())
                base->UpdateOpenState(true);
            return;
        }
        StartPending(playable);
        return;
    }
    StartPending(next);
}

bool CQorAwardGranting::OnEvent(const UIEvent& event)
{
    // The source is tested for null first, because a button missing from the layout is null too
    // and would match an event without a source.
    if (event.GetType() == kUIEventPress && event.GetSource() != nullptr)
    {
        const UIBase* source = event.GetSource();
        if (source == mBtnMainMenu)
        {
            Hide();
            if (EMusicManager* music = EMusicManager::GetInstance())
                music->StopAll();
            if (QORInterface* gui = QORInterface::GetInstance())
                gui->ShowMainMenu();
            return true;
        }
        if (source == mBtnNextMission)
        {
            Hide();
            GoOn();
            return true;
        }
        if (source == mBtnContinue)
        {
            Hide();
            if (ECampaignProgress* progress = ECampaignProgress::GetInstance())
                progress->PlayOutro();
            return true;
        }
    }
    return UIModalDialog::OnEvent(event);
}
