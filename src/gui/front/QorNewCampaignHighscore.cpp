/*
 * Takes the player's name for a new campaign highscore, then stores the result locally and, if
 * asked, sends it off. ShowNewCampaignHighscore collects the table and the mission's rating,
 * Update keeps the buttons in step with the typed name, and OnEvent leads to Next or Publish. Both
 * store the same record, open the local highscore list and hide the dialog. The rating is taken
 * once when the dialog is shown, so what is stored is the score that was on display.
 */
#include "gui/front/QorNewCampaignHighscore.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignHighscores.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplayResultLine.h"
#include "gui/front/QorMultiplayerParts.h"
#include "gui/front/QorNewHighscore.h"
#include "gui/front/QorNewHighscoreRequest.h"
#include "gui/front/QorShowLocalCampaignHighscore.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

namespace
{

const char16_t kDoubleQuote[] = u"\"";

// Update calls this each time, so a button that is already enabled is left alone.
void Enable(UIGeneralButton* button, bool on)
{
    if (button == nullptr)
        return;
    if (!on)
        button->Disable();
    else if (button->IsDisabled())
        button->Enable();
}

} // namespace

CQorNewCampaignHighscore& GetQorNewCampaignHighscore()
{
    static CQorNewCampaignHighscore dialog;
    return dialog;
}

bool CQorNewCampaignHighscore::Create()
{
    if (!Load(kLayout))
        return false;
    mTextMessage = FindChildAs<UIStaticText>(*this, "textMessage");
    mTextEnterName = FindChildAs<UIStaticText>(*this, "textEnterName");
    mTextScore = FindChildAs<UIStaticText>(*this, "textScore");
    mEditName = FindChildAs<UITextEdit>(*this, "editName");
    mBtnNext = FindChildAs<UIGeneralButton>(*this, "btnNext");
    mBtnPublish = FindChildAs<UIGeneralButton>(*this, "btnPublishHighscore");
    mBox = FindChildAs<UIElement>(*this, "box");
    if (auto* frame = FindChildAs<UIElement>(*this, "NewHighscore"))
        frame->CenterOnScreen();
    // The double quote is kept out of names while typing.
    if (mEditName != nullptr)
        mEditName->SetInvalidChars(BLWString(kDoubleQuote));
    return true;
}

void CQorNewCampaignHighscore::ForgetChildren()
{
    mTextMessage = nullptr;
    mTextEnterName = nullptr;
    mTextScore = nullptr;
    mEditName = nullptr;
    mBtnNext = nullptr;
    mBtnPublish = nullptr;
    mBox = nullptr;
}

void CQorNewCampaignHighscore::Clear()
{
    // The child pointers are dropped before the base class clears the dialog, so none of them can
    // outlast its element.
    ForgetChildren();
    UIModalDialog::Clear();
}

void CQorNewCampaignHighscore::ShowNewCampaignHighscore()
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // The table lives inside the campaign progress object and is only borrowed, so that object has
    // to outlast the dialog's use of it. Without one mTable is null and StoreResult stores
    // nothing.
    mTable = progress != nullptr ? &progress->GetMissionHighscores() : nullptr;
    // The record is reset first, so a missing game or mission leaves a default rating and not the
    // previous mission's values.
    mRecord = MissionRating();
    const QOR::Game* game = QOR::Game::GetInstance();
    if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
        mission->RateMission(mRecord);
    mPublishing = false;

    if (mTextScore != nullptr)
        mTextScore->SetText(HighscorePointsText(mRecord.mScore));
    if (mTextMessage != nullptr)
    {
        mTextMessage->Show();
        mTextMessage->SetTextId(BLWString(u"ID_CHALLENGE_NEWHIGHSCORE_MESSAGE"));
    }
    if (mTextEnterName != nullptr)
        mTextEnterName->SetTextId(BLWString(u"ID_CHALLENGE_NEWHIGHSCORE_ENTERNAME"));

    Show();
    if (mEditName != nullptr)
    {
        mEditName->SetInvalidChars(BLWString(kDoubleQuote));
        // The field is prefilled with the name last used, so a returning player can confirm at
        // once.
        mEditName->SetText(qormp::RememberedPlayerName());
        mEditName->SetMaxTextLength(kNameLength);
        mEditName->StartEditing();
        mEditName->SetCursor(10000);
    }
    // The button may have been put to sleep since the last showing, so it is brought back here.
    if (mBtnPublish != nullptr && mBtnPublish->IsSleeping())
        mBtnPublish->Show();
    BringToFront();
}

void CQorNewCampaignHighscore::Update()
{
    UIModalDialog::Update();
    // A missing name field counts as blank, which keeps both buttons disabled.
    const bool blank = mEditName == nullptr || IsBlankHighscoreName(mEditName->GetText());
    Enable(mBtnNext, !blank);
    // Publishing needs a cheat-free game as well as a name, while Next needs only the name: a
    // result made with cheats can still be stored locally.
    Enable(mBtnPublish, !blank && !highscorerequest::AnyCheatOn());
}

bool CQorNewCampaignHighscore::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (source != nullptr && kind == kUIEventRelease && source == mBtnNext)
    {
        Next();
        return true;
    }
    // The name field's own event leads to the same place as the publish button. The source is
    // compared as well, so that event from another field goes to the base class.
    if (source != nullptr && ((kind == kUIEventRelease && source == mBtnPublish) ||
                              (kind == kUIEventTextEdit11 && source == mEditName)))
    {
        Publish();
        return true;
    }
    return UIModalDialog::OnEvent(event);
}

// Returns the rank the table gave the entry, or 0 when there is no table.
int32_t CQorNewCampaignHighscore::StoreResult(const BLWString& name)
{
    if (mTable == nullptr)
        return 0;
    const int32_t rank =
        mTable->AddEntry(name, mRecord.mScore, mRecord.mTotal, mRecord.mMedal, mRecord.mMinutes);
    // The table is written out only if the result earned a place; otherwise there is nothing new
    // to save.
    if (rank > 0)
        mTable->Save();
    return rank;
}

void CQorNewCampaignHighscore::Next()
{
    const BLWString name = mEditName != nullptr ? mEditName->GetText() : BLWString();
    const int32_t rank = StoreResult(name);
    // An empty name does not replace the remembered one, which is offered the next time the dialog
    // opens.
    if (!name.IsEmpty())
        k7_playername.SetWideText(name);
    // The result is stored before the list opens, so the list can already contain it; the rank
    // tells it which entry is new.
    GetQorShowLocalCampaignHighscore().ShowList(rank, false);
    Hide();
}

void CQorNewCampaignHighscore::Publish()
{
    // Enter reaches here without the button: a cheat still sends nothing
    // (the request refuses) but the result is stored as the button would
    mPublishing = true;
    const BLWString name = mEditName != nullptr ? mEditName->GetText() : BLWString();
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // Without campaign progress the mission number is -1.
    const int32_t mission = progress != nullptr ? progress->GetCurrentMissionIndex() : -1;
    // The line carries the name in the service's form, while the local table keeps it as typed.
    // Minutes become whole seconds with the fraction cut off: 2.26 minutes are 135.6 seconds and
    // go out as 135.
    const BLString payload =
        resultline::BuildResultLine(mission, 1, HighscoreNameForService(name), mRecord.mScore,
                                    static_cast<int32_t>(mRecord.mMinutes * 60.0f), ComputeDataChecksum());
    SendCampaignHighscoreRequest(payload);
    // Storing does not depend on the request's outcome, so the local entry is made even if nothing
    // was sent.
    StoreResult(name);
    GetQorShowLocalCampaignHighscore().ShowList(0, true);
    Hide();
}
