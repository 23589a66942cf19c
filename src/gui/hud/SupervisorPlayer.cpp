/*
 * Plays spoken supervisor messages and hints one after another from a queue. Mission code reaches
 * the player through installed hooks, which queue messages, pause and resume playback or note
 * values for the display. Update must run regularly: it starts the next message once no pause,
 * delay, speech or busy supervisor window holds it back. Supervisor messages run as a video in the
 * window, hints as a voice sample, and both put their text in the ticker and the objectives. A
 * hint that arrives during a cutscene bypasses the queue.
 */
#include "gui/hud/SupervisorPlayer.h"

#include "audio/AHelper.h"
#include "game/commands/interface/InterfaceHooks.h"
#include "game/controller/Game.h"
#include "game/events/MPSoundEvents.h"
#include "game/missions/ECutsceneController.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLRandom.h"
#include "gui/hud/QorMessageTicker.h"
#include "gui/hud/QorObjectives.h"
#include "gui/hud/QorSupervisor.h"
#include "render/CoreTime.h"
#include "ui/UIRenderState.h"

namespace
{

bool SamplePlays(int32_t handle)
{
    const AHelper* audio = AHelper::GetInstance();
    return handle > 0 && audio != nullptr && audio->IsSampleActive(handle);
}

// A voice as a 2-D sample: its handle, or -1 when it does not play.
int32_t PlayVoice(const BLWString& file, bool local, int32_t category)
{
    // Without a sound object or a file name the result is the same -1 as for a failed start, so
    // callers need a single test. A handle of 0 counts as a failure too.
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr || file.IsEmpty())
        return -1;
    const int32_t handle = local ? sound->PlaySample2DLocal(file, false) : sound->PlaySample2D(file, false);
    if (handle <= 0)
        return -1;
    if (AHelper* audio = AHelper::GetInstance())
        audio->SetSampleCategory(handle, category);
    return handle;
}

void StopVoice(int32_t handle)
{
    if (handle <= 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(handle);
}

const EMission* RunningMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

bool CutsceneRunning()
{
    const EMission* mission = RunningMission();
    return mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning();
}

BLWString Path(const char16_t* format, const BLWString& name)
{
    return BLWString::Formatted(format, name.GetText() != nullptr ? name.GetText() : u"");
}

} // namespace

void SupervisorPlayer::InstallMissionHooks()
{
    // Each hook looks the player up when it is called and captures no pointer, so the hooks may
    // outlive the player and do nothing while none exists.
    MissionHooks& hooks = GetMissionHooks();
    hooks.playSupervisorMessage = [](const BLWString& key)
    {
        if (SupervisorPlayer* player = GetInstance())
            player->Play(key);
    };
    hooks.suppressSupervisor = []
    {
        if (SupervisorPlayer* player = GetInstance())
            player->Suppress();
    };
    hooks.isSupervisorPlaying = []
    {
        const SupervisorPlayer* player = GetInstance();
        return player != nullptr && player->IsPlaying();
    };
    hooks.refreshMoney = [](int32_t budget)
    {
        if (SupervisorPlayer* player = GetInstance())
            player->mShownBudget = budget;
    };
    hooks.setCountdownText = [](const BLString& text)
    {
        if (SupervisorPlayer* player = GetInstance())
            player->mCountdownText = text;
    };
    hooks.setCountdownColor = [](float red, float green, float blue, float alpha)
    {
        if (SupervisorPlayer* player = GetInstance())
        {
            player->mCountdownColor[0] = red;
            player->mCountdownColor[1] = green;
            player->mCountdownColor[2] = blue;
            player->mCountdownColor[3] = alpha;
        }
    };
    hooks.resetHudDialog = []
    {
        if (SupervisorPlayer* player = GetInstance())
            player->mCountdownText = BLString();
    };
    hooks.closeAchievementWindow = []
    {
        if (SupervisorPlayer* player = GetInstance())
            ++player->mAchievementCloses;
    };
    hooks.setHudCutscene = [](bool on)
    {
        if (SupervisorPlayer* player = GetInstance())
            player->mHudCutscene = on;
    };
    hooks.resumeSupervisor = [](float delay)
    {
        if (SupervisorPlayer* player = GetInstance())
            player->Resume(delay);
    };
    hooks.showAchievement = [](int32_t number)
    {
        if (SupervisorPlayer* player = GetInstance())
            player->mShownAchievements.push_back(number);
    };
    // the stand-in keeps no window on the screen, so nothing waits for it
    hooks.isAchievementShowing = [] { return false; };
    EMission::SetHintDisplay(
        [](const BLWString& textId, const BLWString& voiceFile)
        {
            if (SupervisorPlayer* player = GetInstance())
                player->PlayHint(textId, voiceFile);
        });
}

void SupervisorPlayer::RemoveMissionHooks()
{
    // Replaces the whole table, so hooks that other code has put there go as well. The hint
    // display is kept apart in EMission and needs its own reset.
    GetMissionHooks() = MissionHooks();
    EMission::SetHintDisplay(nullptr);
}

bool SupervisorPlayer::MissionHooksInstalled()
{
    const MissionHooks& hooks = GetMissionHooks();
    // One empty hook is enough for false. The hint display is not part of the answer.
    return hooks.playSupervisorMessage && hooks.suppressSupervisor && hooks.isSupervisorPlaying &&
           hooks.refreshMoney && hooks.setCountdownText && hooks.setCountdownColor && hooks.resetHudDialog &&
           hooks.closeAchievementWindow && hooks.setHudCutscene && hooks.resumeSupervisor &&
           hooks.showAchievement && hooks.isAchievementShowing;
}

// ---------------------------------------------------------------- queueing

void SupervisorPlayer::Queue(const BLWString& name, const BLWString& textId)
{
    // An empty name would give paths without a file name, so it is dropped before mLastMessage
    // changes.
    if (name.IsEmpty())
        return;
    mLastMessage = name;
    Message message;
    message.kind = kSupervisor;
    message.textId = textId;
    // Both files derive from the one name: "m1" gives "lang:Supervisor/m1.ogv" and, for the
    // fallback voice, "lang:Audio/FX/voices/Supervisor/m1.wav".
    message.video = Path(u"lang:Supervisor/%s.ogv", name);
    message.speech = Path(u"lang:Audio/FX/voices/Supervisor/%s.wav", name);
    mQueue.push_back(std::move(message));
}

void SupervisorPlayer::Play(const BLWString& name)
{
    Queue(name, name);
}

void SupervisorPlayer::PlayWithoutText(const BLWString& name)
{
    Queue(name, BLWString());
}

size_t SupervisorPlayer::GetQueuedHints() const
{
    size_t hints = 0;
    for (const Message& message : mQueue)
        hints += message.kind == kHint ? 1 : 0;
    return hints;
}

void SupervisorPlayer::PlayHint(const BLWString& textId, const BLWString& speech)
{
    // During a cutscene the hint does not wait its turn but replaces the current speech at once.
    if (CutsceneRunning())
    {
        ShowHintNow(textId, speech);
        return;
    }
    Message message;
    message.kind = kHint;
    message.textId = textId;
    message.speech = speech;
    // A hint goes before the first waiting supervisor message but behind earlier hints: H1, S1, S2
    // with a new H2 becomes H1, H2, S1, S2.
    auto at = mQueue.begin();
    while (at != mQueue.end() && at->kind != kSupervisor)
        ++at;
    mQueue.insert(at, std::move(message));
}

void SupervisorPlayer::ShowHintNow(const BLWString& textId, const BLWString& speech)
{
    StopVoice(mCurrentSpeech);
    mCurrentSpeech = -1;
    // Without a text only the given speech file plays, and neither the instruction text nor
    // mCurrentHint changes.
    if (textId.IsEmpty())
    {
        mCurrentSpeech = PlayVoice(speech, false, AHelper::kCategoryVoice);
        return;
    }
    const InterfaceHooks& hooks = GetInterfaceHooks();
    if (hooks.showInstructionText)
    {
        // The narrow copy of the id lives until the end of this statement, so its text pointer
        // must not be kept beyond the call.
        hooks.showInstructionText(textId.ToNarrow().GetText());
        if (hooks.setInstructionX)
            hooks.setInstructionX(UIRenderState::kVirtualWidth * 0.5f - 310.0f);
    }
    mCurrentHint = textId;
    mCurrentSpeech =
        PlayVoice(Path(u"lang:Audio/FX/voices/hints/%s.wav", textId), false, AHelper::kCategoryVoice);
    // The voice is looked for by text id in the hints folder first; only if that does not start is
    // the tutorial folder tried.
    if (mCurrentSpeech < 0)
        mCurrentSpeech = PlayVoice(Path(u"lang:tutorial/%s.wav", textId), false, AHelper::kCategoryVoice);
}

// ---------------------------------------------------------------- playing

void SupervisorPlayer::ShowVideo(const BLWString& video, const BLWString& speech)
{
    CQorSupervisor* window = CQorSupervisor::GetInstance();
    if (window == nullptr)
        return;
    window->PlayVideo(video, -1);
    // Whether the video started is read from the window's state, which also decides below if
    // anything is sent.
    if (!window->IsVideoPlaying())
    {
        // no localised video: the voice over an international clip
        const int32_t voice = PlayVoice(speech, true, AHelper::kCategoryVideo);
        if (voice < 0)
            return;
        // The remainder of 0 to 2 plus one selects international_01 to international_03. The voice
        // starts first because the clip is given its handle, and without a voice no clip is shown.
        const int32_t clip = BLRand() % 3 + 1;
        window->PlayVideo(BLWString::Formatted(u"base:../media/video/international_0%d.ogv", clip), voice);
    }
    if (window->IsVideoPlaying())
        SendSupervisorVideo(video, speech);
}

void SupervisorPlayer::Clear()
{
    mQueue.clear();
    if (SamplePlays(mCurrentSpeech))
        StopVoice(mCurrentSpeech);
    if (CQorSupervisor* window = CQorSupervisor::GetInstance())
    {
        window->StopVideo();
        if (window->IsAttached())
            window->SnapClosed();
    }
    mCurrentSpeech = -1;
    // Lifts an earlier Suppress, which would otherwise hold back messages queued after the clear.
    mPaused = false;
}

void SupervisorPlayer::Suppress()
{
    // Stops Update from starting messages and pauses the video. The queue stays, and a speech
    // sample that is already running is not stopped here.
    mPaused = true;
    if (CQorSupervisor* window = CQorSupervisor::GetInstance())
        window->PauseVideo();
}

void SupervisorPlayer::Resume(float delay)
{
    mResumeDelay = delay;
    mPaused = false;
    // A negative delay counts as none. The delay holds back only the next queued message; the
    // video resumes at once.
    mDelay = delay > 0.0f ? delay : 0.0f;
    if (CQorSupervisor* window = CQorSupervisor::GetInstance())
        window->ResumeVideo();
}

bool SupervisorPlayer::IsPlaying() const
{
    const CQorSupervisor* window = CQorSupervisor::GetInstance();
    return SamplePlays(mCurrentSpeech) || (window != nullptr && window->IsVideoPlaying());
}

void SupervisorPlayer::Update()
{
    if (mPaused)
        return;
    if (mDelay > 0.0f)
    {
        const ICoreTime* time = GetCoreTimeSource();
        mDelay -= time != nullptr ? time->GetFrameDelta() : 0.0f;
        // The call that uses up the delay starts nothing yet: 0.05 s with frames of 0.04 s leaves
        // 0.01, then -0.03, and the third call goes on.
        return;
    }
    mDelay = 0.0f;
    if (mCurrentSpeech >= 0)
    {
        const QOR::Game* game = QOR::Game::GetInstance();
        const bool gamePaused = game != nullptr && game->IsPaused();
        // While the game is paused, a sample that reports as inactive keeps its handle, so the
        // pause is not taken for the end of the speech and the next message waits.
        if (!SamplePlays(mCurrentSpeech) && !gamePaused)
            mCurrentSpeech = -1;
        if (mCurrentSpeech >= 0)
            return;
    }
    if (const CQorSupervisor* window = CQorSupervisor::GetInstance(); window != nullptr && window->IsBusy())
        return;
    if (mQueue.empty())
        return;
    // Taken off the queue before it is played, so each call starts at most one message, and one
    // whose voice or video fails is not tried again.
    Message message = std::move(mQueue.front());
    mQueue.pop_front();
    CQorMessageTicker* ticker = CQorMessageTicker::GetInstance();
    CQorObjectives* objectives = CQorObjectives::GetInstance();
    if (message.kind == kHint)
    {
        mCurrentHint = message.textId;
        // If the voice does not start, this is -1 and the next message may follow on the next
        // call; the text still appears.
        mCurrentSpeech = PlayVoice(message.speech, false, AHelper::kCategoryVoice);
        if (message.textId.IsEmpty())
            return;
        if (ticker != nullptr)
            ticker->AddMessage(message.textId, 1.0f, 1.0f, 1.0f);
        if (objectives != nullptr)
            objectives->SetLastHint(message.textId, false);
    }
    else if (message.kind == kSupervisor)
    {
        // Leaves mCurrentSpeech alone, so the wait for the end of this message rests on the
        // window's IsBusy. Without a window the text below is still shown, in yellow where hints
        // are white.
        ShowVideo(message.video, message.speech);
        if (message.textId.IsEmpty())
            return;
        if (ticker != nullptr)
            ticker->AddMessage(message.textId, 1.0f, 1.0f, 0.0f);
        if (objectives != nullptr)
            objectives->SetLastHint(message.textId, true);
    }
}
