/*
 * Runs the end of a won campaign mission, from a pending flag to the button that leads on. Update
 * polls the flag set by RequestShow and calls Open, which closes leftovers, pauses the game, rates
 * the mission into mResult and fills the bars and texts from it. mResult stays after that, so the
 * Continue path can pass the same figures to the medal reward or the high scores. The free
 * functions in qorresult do the work that needs no dialog state: formatting, clip playback, ticker
 * handover and progress storage. Create has to find the layout's elements first; one that is
 * missing stays null and is skipped.
 */
#include "gui/front/QorMissionSucceeded.h"

#include "audio/AHelper.h"
#include "audio/EMusicManager.h"
#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLRandom.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMedalReward.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorGameSpeedWindow.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorPausePage.h"
#include "gui/hud/QorSupervisor.h"
#include "gui/hud/SupervisorPlayer.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"
#include "ui/UIStaticVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace qorresult
{

// The limits belong to the upper icon: 0.30 is bad, 0.31 and 0.70 are medium, and 0.71 is good.
const char* RatingIcon(float rating)
{
    const float x = std::clamp(rating, 0.0f, 1.0f);
    if (x < 0.31f)
        return kIconBad;
    if (x < 0.71f)
        return kIconMedium;
    return kIconGood;
}

// Hours are not wrapped, while minutes and seconds are taken modulo 60. For example 73250 ticks
// make 3662.5 seconds: 1 hour, 61 % 60 = 1 minute and 3662 % 60 = 2 seconds, so "01:01:02". Part
// seconds are dropped.
BLWString FormatTime(int32_t ticks)
{
    const float seconds = static_cast<float>(ticks) / static_cast<float>(kTicksPerSecond);
    const int32_t hours = static_cast<int32_t>(std::floor(seconds / 3600.0f));
    const int32_t minutes = static_cast<int32_t>(std::floor(seconds / 60.0f)) % 60;
    const int32_t secs = static_cast<int32_t>(std::floor(seconds)) % 60;
    char text[64];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", hours, minutes, secs);
    return BLWString(text);
}

// Prints six decimals and then cuts the text, so the two decimals kept are truncated, not rounded.
// 0.875 prints as "87.500000", is cut to "87.50" and becomes "87.50%"; 1.25 loses everything from
// the point on and becomes "125%"; 0.99999 shows as "99.99%", not as 100.
BLWString FormatEfficiency(float efficiency)
{
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(efficiency * 100.0f));
    std::string text(buffer);
    const size_t point = text.find('.');
    if (point != std::string::npos)
    {
        if (efficiency >= 1.0f)
            text.resize(point);
        else if (point + 3 < text.size())
            text.resize(point + 3);
    }
    text += '%';
    return BLWString(text.c_str());
}

// Tries the clip first and falls back to the voice sample only when the video element is not
// playing afterwards. The ticker message is added before the null check, so it appears even in a
// dialog without a video element.
void PlaySupervisorClip(UIStaticVideo* video, const BLWString& name, bool checkUnknown, bool announce)
{
    if (checkUnknown && name.EqualsNoCase(u"UNKNOWN"))
        return;
    if (announce)
    {
        if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
            ticker->AddMessage(name, 1.0f, 1.0f, 1.0f);
    }
    if (video == nullptr)
        return;
    // Copied into a std::string within this one statement, because the text belongs to a temporary
    // that is gone at its end. A null text becomes an empty name.
    const std::string narrow = name.ToNarrow().GetText() != nullptr ? name.ToNarrow().GetText() : "";
    // Only a hidden element gets a new source. One that is already visible and playing keeps its
    // clip, so a caller that wants a new clip hides the element first, as StopVideo does.
    if (video->IsSleeping())
    {
        video->Show();
        const std::string source = "lang:Supervisor/" + narrow + ".ogv";
        video->SetSource(BLWString(source.c_str()));
        video->StartVideo(0.0f, -1);
    }
    if (video->IsPlaying())
        return;
    // no clip in the player's language: the voice over a generic clip
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return;
    const std::string sample = "lang:Audio/FX/voices/Supervisor/" + narrow + ".wav";
    const int32_t handle = sound->PlaySample2DLocal(BLWString(sample.c_str()), false);
    // Without a valid sample handle there is no voice to accompany, so the generic clip is not
    // started either.
    if (handle <= 0)
        return;
    // Stays 0 when there is no AHelper to ask for the sample's duration.
    float length = 0.0f;
    if (AHelper* helper = AHelper::GetInstance())
    {
        helper->SetSampleCategory(handle, 4);
        helper->UpdateSampleVolume(handle);
        length = helper->GetSampleDuration(handle);
    }
    char generic[96];
    // The remainder plus 1 picks the file: a remainder of 1, for instance, gives
    // international_02.ogv.
    std::snprintf(generic, sizeof(generic), "base:../media/video/international_0%d.ogv", BLRand() % 3 + 1);
    video->SetSource(BLWString(generic));
    video->StartVideo(length, handle);
}

// Call this before PlaySupervisorClip with announce set: the Clear in here would wipe a message
// added earlier.
void TakeTicker(UIContainer* dialog)
{
    CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    if (ticker != nullptr)
        ticker->BindToDialog(dialog);
    if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
        player->Clear();
    if (ticker != nullptr)
    {
        ticker->Clear();
        ticker->ResetPosition();
    }
}

void ReturnTicker()
{
    CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    if (ticker != nullptr)
        ticker->BindToObjectives();
    if (SupervisorPlayer* player = SupervisorPlayer::GetInstance())
        player->Clear();
    if (ticker != nullptr)
        ticker->Clear();
}

// Playing and visible are tested apart, since a clip that has ended by itself still leaves its
// element on screen. Hiding it also lets the next PlaySupervisorClip set a new source.
void StopVideo(UIStaticVideo* video)
{
    if (video == nullptr)
        return;
    if (video->IsPlaying())
        video->StopVideo();
    if (!video->IsSleeping())
        video->Hide();
}

void ClearScreenForResult()
{
    if (CQorBaseWindow* base = CQorBaseWindow::GetInstance())
        base->Hide();
    UIManager* manager = UIManager::GetInstance();
    if (MouseCursor* cursor = manager != nullptr ? manager->GetCursor() : nullptr)
    {
        cursor->Unlock();
        cursor->SetImage(BLWString(kDefaultCursor), 0, 0);
    }
}

// A missing base window counts as not sliding, so it cannot hold a pending result back.
bool IsBaseWindowSliding()
{
    const CQorBaseWindow* base = CQorBaseWindow::GetInstance();
    return base != nullptr && base->IsSlidingNow();
}

// The score alone decides whether anything is stored; an equal score stores nothing, even with a
// higher efficiency.
bool StoreBetterResult(const MissionRating& result)
{
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return false;
    const int32_t index = progress->GetCurrentMissionIndex();
    if (progress->GetScore(index) >= result.mScore)
        return false;
    const int32_t stored = progress->GetMedal(index);
    progress->RecordScore(result.mScore);
    // mTotal is a fraction and the progress keeps a percentage: 0.85 is recorded as 85.
    progress->RecordEfficiency(result.mTotal * 100.0f);
    // medals count 1 gold to 3 bronze: a worse medal never replaces one
    if (stored == 0 || stored >= result.mMedal)
        progress->SetMedal(result.mMedal);
    progress->SaveProgress();
    return true;
}

void OpenCampaignHighscores(int32_t score)
{
    // The campaign high-score dialogs are made elsewhere: this is the one
    // place that hands the result on to them.
    const ResultHooks& hooks = GetResultHooks();
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    // A qualifying score still falls through to the plain list when the hook for the new high
    // score is empty.
    const bool qualifies = progress != nullptr && progress->GetMissionHighscores().Qualifies(score);
    if (qualifies && hooks.showNewCampaignHighscore)
        hooks.showNewCampaignHighscore();
    else if (hooks.showLocalCampaignHighscore)
        hooks.showLocalCampaignHighscore(-1);
}

void OpenTransportMenu(int32_t missionIndex)
{
    const ResultHooks& hooks = GetResultHooks();
    // The hook takes precedence; the mission is queued for loading directly only while the hook is
    // empty.
    if (hooks.openTransportMenu)
    {
        hooks.openTransportMenu(missionIndex);
        return;
    }
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetPendingLoad(static_cast<uint32_t>(missionIndex), false);
}

ResultHooks& GetResultHooks()
{
    // Built at the first call, so an owner can fill in its hook at any point of the start-up. The
    // reference is to the one shared object.
    static ResultHooks hooks;
    return hooks;
}

} // namespace qorresult

namespace
{

// Null both when the id is not in the layout and when the element has another type, which is why
// the members are tested before use.
template <typename T>
T* Child(UIContainer& dialog, const char* id)
{
    return dynamic_cast<T*>(dialog.FindById(BLString(id)));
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

void CenterChild(UIContainer& dialog, const char* id)
{
    if (UIElement* inner = Child<UIElement>(dialog, id))
        inner->CenterOnScreen();
}

} // namespace

CQorMissionSucceeded& GetQorMissionSucceeded()
{
    static CQorMissionSucceeded dialog;
    return dialog;
}

bool CQorMissionSucceeded::Create()
{
    if (!Load(kLayout))
        return false;
    mBtnMainMenu = Child<UIElement>(*this, "btnMainMenu");
    mBtnNextMission = Child<UIElement>(*this, "btnNextMission");
    mBtnContinue = Child<UIElement>(*this, "btnContinue");
    mBtnRepeat = Child<UIElement>(*this, "btnRepeat");
    mBtnBack = Child<UIElement>(*this, "btnBack");
    mBmpBackground = Child<UIStaticBitmap>(*this, "bmpBackground");
    mTextTitle = Child<UIStaticText>(*this, "textTitle");
    mTextMedal = Child<UIStaticText>(*this, "textMedal");
    mTextTime = Child<UIStaticText>(*this, "textTime");
    mTextTimeTitle = Child<UIStaticText>(*this, "textTimeTitle");
    mBmpTimeScale = Child<UIStaticBitmap>(*this, "bmpTimeScale");
    mBmpTimeEval = Child<UIStaticBitmap>(*this, "bmpTimeEval");
    mTextPersonDmgTitle = Child<UIStaticText>(*this, "textPersonDmgTitle");
    mBmpPersonDmgScale = Child<UIStaticBitmap>(*this, "bmpPersonDmgScale");
    mBmpPersonDmgEval = Child<UIStaticBitmap>(*this, "bmpPersonDmgEval");
    mTextPropertyDmgTitle = Child<UIStaticText>(*this, "textPropertyDmgTitle");
    mBmpPropertyDmgScale = Child<UIStaticBitmap>(*this, "bmpPropertyDmgScale");
    mBmpPropertyDmgEval = Child<UIStaticBitmap>(*this, "bmpPropertyDmgEval");
    mTextEfficiency = Child<UIStaticText>(*this, "textEfficiency");
    mTextEfficiencyTitle = Child<UIStaticText>(*this, "textEfficiencyTitle");
    mVideo = Child<UIStaticVideo>(*this, "video");
    if (mVideo != nullptr)
        mVideo->Hide();
    // Continue is left out because Open shows it. The back button is hidden here and not shown
    // again by this class.
    for (UIElement* button : {mBtnMainMenu, mBtnNextMission, mBtnBack, mBtnRepeat})
        SetVisible(button, false);
    // Measured here because SetRatingBar later changes the width of this very element. The value
    // serves all three bars; without this element it stays 0.
    if (mBmpPropertyDmgScale != nullptr)
    {
        // the full bar: the picture's width, else the element's
        const float image = mBmpPropertyDmgScale->GetImageWidth();
        mBarWidth = image > 0.0f ? image : mBmpPropertyDmgScale->GetWidth();
    }
    CenterChild(*this, "MissionSucceeded");
    return true;
}

// Drops the element pointers and the pending request before the base class clears, so no later
// Update opens the dialog on elements that are gone. The bar width and the last result are kept.
void CQorMissionSucceeded::Clear()
{
    mBtnMainMenu = mBtnNextMission = mBtnContinue = mBtnRepeat = mBtnBack = nullptr;
    mBmpBackground = nullptr;
    mTextTitle = mTextMedal = mTextTime = mTextTimeTitle = nullptr;
    mBmpTimeScale = mBmpTimeEval = nullptr;
    mTextPersonDmgTitle = mTextPropertyDmgTitle = nullptr;
    mBmpPersonDmgScale = mBmpPersonDmgEval = mBmpPropertyDmgScale = mBmpPropertyDmgEval = nullptr;
    mTextEfficiency = mTextEfficiencyTitle = nullptr;
    mVideo = nullptr;
    mHasMedal = false;
    mPending = false;
    CQorSlidingDialog::Clear();
}

// Also gives the ticker back and empties it, so whatever takes the ticker over next has to do so
// after this call.
void CQorMissionSucceeded::Hide()
{
    CQorSlidingDialog::Hide();
    qorresult::StopVideo(mVideo);
    qorresult::ReturnTicker();
}

void CQorMissionSucceeded::SnapClosed()
{
    CQorSlidingDialog::SnapClosed();
    Hide();
}

void CQorMissionSucceeded::Update()
{
    CQorSlidingDialog::Update();
    // The request stays pending while the base window slides and is tested again at the next
    // Update.
    if (!mPending || qorresult::IsBaseWindowSliding())
        return;
    Open();
}

// The order matters. SnapClosed ends in Hide, which returns the ticker and hides the video, so it
// has to come before TakeTicker and the clip. The texts and bars are filled before Show, so no old
// figures appear.
void CQorMissionSucceeded::Open()
{
    // Cleared first, so one request opens the dialog once.
    mPending = false;
    mHasMedal = false;
    SnapClosed();
    PauseForResult();
    qorresult::TakeTicker(this);
    qorresult::ClearScreenForResult();

    QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // Starts from a fresh rating, so the figures of an earlier mission do not remain when there is
    // no mission to rate.
    mResult = MissionRating();
    if (mission != nullptr)
    {
        // The rating has to be filled in first, since the choice of the clip takes it as input.
        mission->RateMission(mResult);
        qorresult::PlaySupervisorClip(mVideo, mission->GetResultVideo(mResult), true, true);
    }
    qorresult::StoreBetterResult(mResult);
    mHasMedal = mResult.mMedal != 0;

    // The cast gives all entries one type, which a braced list in a range-for needs; the next loop
    // names the list type instead.
    for (UIElement* hidden : {mBtnNextMission, mBtnMainMenu, mBtnRepeat, static_cast<UIElement*>(mTextMedal)})
        SetVisible(hidden, false);
    for (UIElement* shown : std::initializer_list<UIElement*>{
             mBtnContinue, mTextTitle, mTextTime, mTextTimeTitle, mBmpTimeScale, mBmpTimeEval,
             mTextPersonDmgTitle, mBmpPersonDmgScale, mBmpPersonDmgEval, mTextPropertyDmgTitle,
             mBmpPropertyDmgScale, mBmpPropertyDmgEval, mTextEfficiencyTitle, mTextEfficiency})
        SetVisible(shown, true);

    SetRatingBar(mResult.mTime, mBmpTimeEval, mBmpTimeScale);
    if (mTextTime != nullptr)
        mTextTime->SetText(qorresult::FormatTime(game != nullptr ? game->GetTick() : 0));
    SetRatingBar(mResult.mPersons, mBmpPersonDmgEval, mBmpPersonDmgScale);
    SetRatingBar(mResult.mDamage, mBmpPropertyDmgEval, mBmpPropertyDmgScale);
    if (mTextEfficiency != nullptr)
        mTextEfficiency->SetText(qorresult::FormatEfficiency(mResult.mTotal));

    Show();
    SlideIn(0.0f);
}

// The value is clamped first, so 1.3 shows a full bar. With a full bar of 200 pixels, 0.5 gives an
// element and an image part of 100 each, while 0 gives a width of 0 but an image part of 1.
void CQorMissionSucceeded::SetRatingBar(float value, UIStaticBitmap* eval, UIStaticBitmap* scale) const
{
    const float x = std::clamp(value, 0.0f, 1.0f);
    if (scale != nullptr)
    {
        scale->SetWidth(x * mBarWidth);
        scale->SetImageWidth(std::max(x * mBarWidth, 1.0f));
    }
    if (eval != nullptr)
        eval->SetBitmap(BLWString(qorresult::RatingIcon(x)), false);
}

void CQorMissionSucceeded::PauseForResult()
{
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->PauseAll();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Pause(true, true);
    if (CQorPausePage* page = CQorPausePage::GetInstance())
    {
        page->Show();
        page->SetMenuMode();
    }
    CQorSupervisor* supervisor = CQorSupervisor::GetInstance();
    // Only an attached and visible supervisor is touched; ResumeAfterResult makes the same test.
    if (supervisor != nullptr && supervisor->IsAttached() && !supervisor->IsSleeping())
        supervisor->PauseVideo();
    // Told after the game has been paused, so it is notified with the new state already in place.
    if (CQorGameSpeedWindow* speed = CQorGameSpeedWindow::GetInstance())
        speed->OnSpeedChanged();
    BringToFront();
}

void CQorMissionSucceeded::ResumeAfterResult()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->Resume();
    if (CQorPausePage* page = CQorPausePage::GetInstance())
        page->Hide();
    CQorSupervisor* supervisor = CQorSupervisor::GetInstance();
    if (supervisor != nullptr && supervisor->IsAttached() && !supervisor->IsSleeping())
        supervisor->ResumeVideo();
    if (CQorGameSpeedWindow* speed = CQorGameSpeedWindow::GetInstance())
        speed->OnSpeedChanged();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->ResumeAll();
}

// Hides first because Hide rebinds and clears the ticker, which would undo a takeover by the
// reward dialog.
void CQorMissionSucceeded::OpenMedalReward()
{
    Hide();
    if (CQorMedalReward* reward = CQorMedalReward::GetInstance())
        reward->ShowMedal(mResult.mPersons, mResult.mDamage, mResult.mTime, mResult.mTotal, mResult.mMinutes,
                          mResult.mScore, mResult.mMedal);
}

bool CQorMissionSucceeded::OnEvent(const UIEvent& event)
{
    // The null test on the source is needed: a button missing from the layout is a null pointer
    // too, and a null source would compare equal to it.
    if (event.GetType() == kUIEventRelease && event.GetSource() != nullptr)
    {
        const UIBase* source = event.GetSource();
        if (source == mBtnContinue)
        {
            OnContinue();
            return true;
        }
        if (source == mBtnMainMenu)
        {
            OnMainMenu();
            return true;
        }
        if (source == mBtnNextMission)
        {
            OnNextMission();
            return true;
        }
        if (source == mBtnRepeat)
        {
            OnRepeat();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// Neither branch calls ResumeAfterResult, so the pause made by Open stays in force behind the
// dialog that follows.
void CQorMissionSucceeded::OnContinue()
{
    if (mHasMedal)
    {
        OpenMedalReward();
        return;
    }
    qorresult::OpenCampaignHighscores(mResult.mScore);
    Hide();
}

void CQorMissionSucceeded::OnMainMenu()
{
    ResumeAfterResult();
    Hide();
    if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
        ticker->BindToObjectives();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LeaveGame(false);
}

// Starts no mission itself: it ends the session and brings up the main menu with the campaign
// menu, where the player chooses. ResumeAfterResult has to come first, because it resumes the
// music and the supervisor's video that the next steps stop; run later, it would undo those stops.
void CQorMissionSucceeded::OnNextMission()
{
    ResumeAfterResult();
    if (CQorSupervisor* supervisor = CQorSupervisor::GetInstance())
        supervisor->StopVideo();
    if (QORInterface* gui = QORInterface::GetInstance())
    {
        gui->RestoreHud(false, false);
        gui->HideHud(false);
    }
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->StopAll();
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
        scene->StopAllSounds();
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->EndSession();
    if (scene != nullptr)
        scene->Reset();
    Hide();
    if (CQorMessageTicker* ticker = CQorMessageTicker::GetInstance())
        ticker->BindToObjectives();
    if (auto* menu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu)))
    {
        menu->ShowInstantly();
        menu->SlideButtonsIn(true);
    }
    // The cast is unchecked, so the dialog registered under kCampaignMenu has to derive from
    // CQorSlidingDialog.
    if (UIElement* campaign = QORInterface::GetGlobalDialog(QorGlobal::kCampaignMenu))
        static_cast<CQorSlidingDialog*>(campaign)->ShowInstantly();
}

void CQorMissionSucceeded::OnRepeat()
{
    Hide();
    ECampaignProgress* progress = ECampaignProgress::GetInstance();
    if (progress == nullptr)
        return;
    const int32_t index = progress->GetCurrentMissionIndex();
    const ECampaignMissionEntry* entry = progress->FindMission(index);
    // Only a mission with mTransEvac set that is not special goes through the transport menu. All
    // others, including an index without an entry, are queued for loading directly.
    if (entry != nullptr && entry->mTransEvac && !entry->mSpecialMission)
    {
        qorresult::OpenTransportMenu(index);
        return;
    }
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetPendingLoad(static_cast<uint32_t>(index), false);
}
