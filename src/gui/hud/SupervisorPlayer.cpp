#include "gui/hud/SupervisorPlayer.h"

#include "audio/AHelper.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionHooks.h"
#include "game/sound/EGameSound.h"

namespace
{

bool SamplePlays(int32_t handle)
{
    const AHelper* audio = AHelper::GetInstance();
    return handle > 0 && audio != nullptr && audio->IsSampleActive(handle);
}

int32_t PlayVoice(const BLWString& file)
{
    EGameSound* sound = EGameSound::GetInstance();
    return sound != nullptr && !file.IsEmpty() ? sound->PlaySample2D(file, false) : 0;
}

} // namespace

void SupervisorPlayer::InstallMissionHooks()
{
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
            player->mResumeDelay = delay;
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
                player->ShowHint(textId, voiceFile);
        });
}

void SupervisorPlayer::RemoveMissionHooks()
{
    GetMissionHooks() = MissionHooks();
    EMission::SetHintDisplay(nullptr);
}

bool SupervisorPlayer::MissionHooksInstalled()
{
    const MissionHooks& hooks = GetMissionHooks();
    return hooks.playSupervisorMessage && hooks.suppressSupervisor && hooks.isSupervisorPlaying &&
           hooks.refreshMoney && hooks.setCountdownText && hooks.setCountdownColor && hooks.resetHudDialog &&
           hooks.closeAchievementWindow && hooks.setHudCutscene && hooks.resumeSupervisor &&
           hooks.showAchievement && hooks.isAchievementShowing;
}

void SupervisorPlayer::Update()
{
    if (SamplePlays(mHintHandle) || mHints.empty())
        return;
    auto [textId, voice] = std::move(mHints.front());
    mHints.pop_front();
    mCurrentHint = textId;
    mHintHandle = PlayVoice(voice);
}

void SupervisorPlayer::ShowHint(const BLWString& textId, const BLWString& voiceFile)
{
    mHints.emplace_back(textId, voiceFile);
}

void SupervisorPlayer::Play(const BLWString& key)
{
    mLastMessage = key;
    BLWString voice(u"lang:Audio/FX/voices/Supervisor/");
    voice += key;
    voice += BLWString(u".wav");
    const int32_t handle = PlayVoice(voice);
    mSoundHandle = handle > 0 ? handle : -1;
}

void SupervisorPlayer::Suppress()
{
    if (mSoundHandle > 0)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSample(mSoundHandle);
    }
    mSoundHandle = -1;
}

bool SupervisorPlayer::IsPlaying() const
{
    return mSoundHandle >= 0 && SamplePlays(mSoundHandle);
}
