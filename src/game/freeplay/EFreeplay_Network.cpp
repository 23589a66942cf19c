// The multiplayer freeplay: a serving host tells its clients of started
// incidents, its money and its music level; a client shows the host's
// incidents and their ends, and draws its own music levels.

#include "audio/EMusicManager.h"
#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionHooks.h"
#include "game/sound/EGameSound.h"

#include <random>

namespace
{

// The music level is drawn from a generator of its own, so that a draw
// never moves the simulation's random sequence; each machine seeds it
// itself, so host and clients hear levels of their own.
std::minstd_rand& MusicRandom()
{
    static std::minstd_rand random(std::random_device{}());
    return random;
}

void PlayLocal(const char16_t* url)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample2DLocal(BLWString(url), false);
}

} // namespace

void EFreeplay::AnnounceToClients(EFreeplayEvent* event, const kit::Vector& position, int32_t objectId)
{
    QOR::Game* game = RunningGame();
    if (event == nullptr || game == nullptr || !game->IsServing())
        return;
    game->QueueEventToClients(
        new MPShowFreeplayEvent(event->GetRunningNumber(), objectId, position, event->GetTextId()));
}

void EFreeplay::ShowRemoteEventStart(int32_t number, int32_t targetId, const kit::Vector& position,
                                     const BLWString& textId)
{
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.addRadarMarker)
        hooks.addRadarMarker(position);
    if (hooks.addIncidentEntry)
        hooks.addIncidentEntry(textId, position, targetId > 0 ? targetId : -1, number);
    ++mTriggeredCount;
}

void EFreeplay::ShowEventFinished(int32_t number, bool solved, int32_t points, const BLWString& textId)
{
    SessionHooks& hud = GetSessionHooks();
    if (hud.finishIncidentEntry)
        hud.finishIncidentEntry(number, solved, points);
    if (!solved)
    {
        PlayLocal(u"mod:Audio/FX/misc/failed.wav");
        return;
    }
    PlayLocal(u"mod:Audio/FX/misc/points.wav");
    for (const auto& event : mEvents)
    {
        if (!(event->GetTextId() == textId))
            continue;
        MissionHooks& mission = GetMissionHooks();
        if (mission.playSupervisorMessage && !event->SupervisorFinish().IsEmpty())
            mission.playSupervisorMessage(event->SupervisorFinish());
        break;
    }
    if (hud.highlightPoints)
        hud.highlightPoints(1, 10.0f);
}

void EFreeplay::ChooseMusicLevel()
{
    std::uniform_int_distribution<int32_t> step(0, 7);
    mMusicLevel = 0.1f * static_cast<float>(step(MusicRandom())) + 0.1f;
    mMusicLevelTime = GetGameTime();
    if (EMusicManager::GetInstance() != nullptr)
        EMusicManager::SetMusicLevel(mMusicLevel);
}

void EFreeplay::PushNetworkState()
{
    QOR::Game* game = RunningGame();
    if (game == nullptr || !game->IsServing())
        return;
    if (!mNetworkStateSent || GetBudget() != mSentBudget)
    {
        mSentBudget = GetBudget();
        game->QueueEventToClients(new MPFreeplayMoneyLeft(mSentBudget));
    }
    if (!mNetworkStateSent || mMusicLevel != mSentMusicLevel)
    {
        mSentMusicLevel = mMusicLevel;
        game->QueueEventToClients(new MPFreeplayMusicLevel(mSentMusicLevel));
    }
    mNetworkStateSent = true;
}
