/*
 * Shows the result list of the current campaign mission and turns its buttons into the next step
 * of the campaign. Create caches the layout's children, ShowList sets the title, buttons and rows
 * from ECampaignProgress, and OnEvent waits for a button's release. Each button resumes the game
 * and hides the dialog before it asks the game or the campaign to move on. The progress and game
 * objects are fetched anew at each use and may be null.
 */
#include "gui/front/QorShowLocalCampaignHighscore.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QorShowLocalHighscoreExits.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

namespace
{

// Takes null, so that callers need not check child pointers, which are null until Create has found
// them.
void SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

// The running mission's campaign entry; null for a mission outside the
// campaign.
const ECampaignMissionEntry* CurrentEntry()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    return progress != nullptr ? progress->GetCurrentMission() : nullptr;
}

// The mission goes into the controller's start request, which its next
// frame hands to the campaign.
void RequestStart(int32_t index)
{
    // The sign is checked before the cast, because -1 would become mission 4294967295. A negative
    // index therefore requests nothing.
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && index >= 0)
        game->SetPendingLoad(static_cast<uint32_t>(index), false);
}

} // namespace

CQorShowLocalCampaignHighscore& GetQorShowLocalCampaignHighscore()
{
    static CQorShowLocalCampaignHighscore dialog;
    return dialog;
}

bool CQorShowLocalCampaignHighscore::Create()
{
    // When the layout does not load, no child is looked up and the pointers keep their old values.
    if (!Load(kLayout))
        return false;
    mTextTitle = FindChildAs<UIStaticText>(*this, "textTitle");
    mBtnMainMenu = FindChildAs<UIGeneralButton>(*this, "btnMainMenu");
    mBtnRerun = FindChildAs<UIGeneralButton>(*this, "btnRerun");
    mBtnContinue = FindChildAs<UIGeneralButton>(*this, "btnContinue");
    mBtnNextMission = FindChildAs<UIGeneralButton>(*this, "btnNextMission");
    mRows.Find(*this);
    mBox = FindChildAs<UIElement>(*this, "box");
    if (auto* frame = FindChildAs<UIElement>(*this, "ShowLocalHighscore"))
        frame->CenterOnScreen();
    return true;
}

void CQorShowLocalCampaignHighscore::ForgetChildren()
{
    mTextTitle = nullptr;
    mBtnMainMenu = nullptr;
    mBtnRerun = nullptr;
    mBtnContinue = nullptr;
    mBtnNextMission = nullptr;
    mRows.Forget();
    mBox = nullptr;
}

void CQorShowLocalCampaignHighscore::Clear()
{
    // The pointers go before the base class clears the dialog, so that none is left to an element
    // that no longer exists.
    ForgetChildren();
    UIModalDialog::Clear();
}

void CQorShowLocalCampaignHighscore::ShowList(int32_t highlightRank, bool online)
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    const ECampaignMissionEntry* entry = CurrentEntry();
    if (mTextTitle != nullptr)
    {
        StringsMetaList* strings = StringsMetaList::GetInstance();
        BLWString title = strings->Lookup(BLWString(u"ID_STATIC_HIGHSCORE"));
        title += u": ";
        if (entry != nullptr)
            title += strings->Lookup(entry->mName);
        mTextTitle->SetText(title);
    }
    // A missing entry counts as not final. Of the next-mission and continue buttons, exactly one
    // is thus shown: continue after the final mission, next mission otherwise.
    const bool final = entry != nullptr && entry->mFinal;
    SetVisible(mBtnMainMenu, true);
    SetVisible(mBtnNextMission, !final);
    SetVisible(mBtnRerun, false);
    SetVisible(mBtnContinue, final);

    const ECampaignHighscores* table = nullptr;
    if (progress != nullptr)
    {
        // The ranking table is only a preference: when it is null, the mission's local list is
        // used. Without a progress object the table stays null and Fill receives null.
        table = online ? progress->GetRankingTable() : nullptr;
        if (table == nullptr)
            table = &progress->GetMissionHighscores();
    }
    mRows.Fill(table, highlightRank);

    Show();
    BringToFront();
}

bool CQorShowLocalCampaignHighscore::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    // A null source must be ruled out before the comparisons below, since it would equal any
    // button pointer that is null.
    if (source == nullptr || event.GetType() != kUIEventRelease)
        return UIModalDialog::OnEvent(event);
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (source == mBtnMainMenu)
    {
        highscoreexits::ResumeAfterResult();
        Hide();
        if (QOR::Game* game = QOR::Game::GetInstance())
            game->LeaveGame(false);
        return true;
    }
    if (source == mBtnNextMission)
    {
        highscoreexits::ResumeAfterResult();
        Hide();
        // Without a progress object the index is -1, which RequestStart ignores; the dialog still
        // closes.
        RequestStart(progress != nullptr ? progress->GetMissionAfterCurrent() : -1);
        return true;
    }
    if (source == mBtnRerun)
    {
        highscoreexits::ResumeAfterResult();
        Hide();
        RequestStart(progress != nullptr ? progress->GetCurrentMissionIndex() : -1);
        return true;
    }
    if (source == mBtnContinue)
    {
        highscoreexits::ResumeAfterResult();
        Hide();
        EndCampaign();
        return true;
    }
    return UIModalDialog::OnEvent(event);
}

void CQorShowLocalCampaignHighscore::EndCampaign()
{
    // Fetches the entry again instead of relying on the button's visibility; nothing happens
    // unless the current mission is final.
    const ECampaignMissionEntry* entry = CurrentEntry();
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (entry == nullptr || !entry->mFinal || progress == nullptr)
        return;
    // The order of the tests matters: an entry with both special flags set takes StopForMenu. Only
    // one with neither plays the outro.
    if (entry->mSpecialMission4200)
        progress->StopForMenu();
    else if (entry->mSpecialMission)
        progress->ReturnToMenu();
    else
        progress->PlayOutro();
}
