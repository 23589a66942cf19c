// Pause and resume with the game speed, the speed setting's handler and the
// fade.

#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPControllerEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EScene.h"
#include "game/sound/EAmbientSoundManager.h"
#include "platform/system/SysTime.h"

namespace
{

// The speed before the first of a row of pauses.
float g_speedBeforePause = 1.0f;

constexpr float kPausedSpeed = 0.001f;
constexpr uint32_t kFadeHoldMs = 2000;
constexpr uint32_t kFadeRunMs = 2000;

} // namespace

bool OnGameSpeedChanged(ConsoleVar* var, int phase, const BLString& text)
{
    (void)text;
    if (phase != ConsoleVar::kPhaseDone || var == nullptr)
        return true;
    const float speed = var->GetFloat();
    if (GetGameHooks().setAnimationSpeed)
        GetGameHooks().setAnimationSpeed(speed);
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsSimulatingGameType(game->GetGameType()) &&
        IsServingGameType(game->GetGameType()))
        game->QueueEventToClients(new MPChangeSpeedEvent(speed));
    return true;
}

namespace QOR
{

float Game::GetSpeedBeforePause()
{
    return g_speedBeforePause;
}

void Game::Pause(bool allowCamera, bool pauseSounds)
{
    // a second pause keeps the speed from before the first
    if (!mPaused)
        g_speedBeforePause = k7_gamespeed.GetFloat();
    k7_gamespeed.SetFloat(kPausedSpeed);

    GameHooks& hooks = GetGameHooks();
    if (hooks.pauseInterface)
        hooks.pauseInterface();
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->PauseAmbience(true);
    if (pauseSounds)
    {
        if (AHelper* audio = AHelper::GetInstance())
            audio->PauseSounds(true);
        if (EScene* scene = EScene::GetInstance(); scene != nullptr && scene->GetAmbientSounds() != nullptr)
            scene->GetAmbientSounds()->Pause();
    }

    mInputLocked = true;
    mCameraVelocity.x = 0.0f;
    mCameraVelocity.y = 0.0f;
    mCameraVelocity.z = 0.0f;
    mPauseAllowsCamera = allowCamera && k7_difficulty.GetInt() == 0;
    mPaused = true;

    if (hooks.hideListedElements)
        hooks.hideListedElements();
}

void Game::Resume()
{
    if (mPaused)
    {
        if (g_speedBeforePause < 1.0f)
            g_speedBeforePause = 1.0f;
        k7_gamespeed.SetFloat(g_speedBeforePause);
    }

    GameHooks& hooks = GetGameHooks();
    if (hooks.resumeInterface)
        hooks.resumeInterface();
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->PauseAmbience(false);
    // whatever the pause did with the sounds, they go on
    if (AHelper* audio = AHelper::GetInstance())
        audio->PauseSounds(false);
    if (EScene* scene = EScene::GetInstance(); scene != nullptr && scene->GetAmbientSounds() != nullptr)
        scene->GetAmbientSounds()->Resume();

    // a cutscene keeps the input locked; a mission that only keeps its
    // cutscene mode on with no cutscene running (the tutorial, from its start
    // to its end) does not, or the player could never act in it again after
    // a pause
    if (mMission == nullptr || !mMission->IsCutsceneMode() ||
        !mMission->GetCutsceneController().IsCutsceneRunning())
        mInputLocked = false;
    mPauseAllowsCamera = false;
    mPaused = false;

    if (hooks.showListedElements)
        hooks.showListedElements();
}

uint32_t Game::SystemTicks()
{
    return sys::TickCountMs();
}

void Game::SetTickSource(uint32_t (*source)())
{
    mTickSource = source;
}

void Game::SetFadeOverlay(IFadeOverlay* overlay)
{
    mFadeOverlay.reset(overlay);
}

void Game::StartFadeOut()
{
    mFadeStartTicks = (mTickSource != nullptr ? mTickSource : SystemTicks)();
    mFadeState = -2;
    if (mFadeOverlay != nullptr)
        mFadeOverlay->SetVisible(true);
}

void Game::StartFadeIn()
{
    mFadeStartTicks = (mTickSource != nullptr ? mTickSource : SystemTicks)();
    mFadeState = 2;
    if (mFadeOverlay != nullptr)
        mFadeOverlay->SetVisible(true);
}

void Game::UpdateFade()
{
    if (mFadeState == 0)
        return;
    const uint32_t now = (mTickSource != nullptr ? mTickSource : SystemTicks)();
    if (mFadeState == 2 || mFadeState == -2)
    {
        mFadeState /= 2;
        mFadeStartTicks = now;
    }
    // unsigned: the difference survives the tick count's wrap
    uint32_t elapsed = now - mFadeStartTicks;
    if (mFadeState == 1)
    {
        if (elapsed < kFadeHoldMs)
            return;
        elapsed -= kFadeHoldMs;
    }
    if (elapsed >= kFadeRunMs)
    {
        mFadeState = 0;
        if (mFadeOverlay != nullptr)
            mFadeOverlay->SetVisible(false);
        return;
    }
    const uint32_t rising = elapsed * 255u / kFadeRunMs;
    const uint32_t alpha = mFadeState == 1 ? rising : 255u - rising;
    if (mFadeOverlay != nullptr)
        mFadeOverlay->SetColor((alpha << 24) | 0xFFFFFFu);
}

} // namespace QOR
