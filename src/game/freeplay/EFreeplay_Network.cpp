// The multiplayer freeplay: a serving host tells its clients of started
// incidents, its money and its music level; a client shows the host's
// incidents and their ends and counts the solved ones for its achievements.

#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPFreeplayEvents.h"
#include "game/freeplay/EFreeplay.h"
#include "game/sound/EGameSound.h"

namespace
{

// Carries incident news from host to client and shows it there. AnnounceToClients and
// PushNetworkState send only while the game is serving, whereas the two Show methods work through
// the session hooks, each tested before use because it may be unset. The running number given at
// the start is the one that later closes the incident's entry.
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
    // A target id of 0 or below is passed on as -1.
    if (hooks.addIncidentEntry)
        hooks.addIncidentEntry(textId, position, targetId > 0 ? targetId : -1, number);
    ++mTriggeredCount;
}

void EFreeplay::ShowEventFinished(int32_t number, bool solved, int32_t points, const BLWString& className)
{
    SessionHooks& hud = GetSessionHooks();
    if (hud.finishIncidentEntry)
        hud.finishIncidentEntry(number, solved, points);
    // A failed incident ends here, with its entry closed but nothing counted for achievements and
    // no highlight.
    if (!solved)
    {
        PlayLocal(u"mod:Audio/FX/misc/failed.wav");
        return;
    }
    PlayLocal(u"mod:Audio/FX/misc/points.wav");
    CountSolvedForAchievements(className);
    // as on the host
    if (hud.highlightCountdown)
        hud.highlightCountdown(1, 10.0f);
    if (mSubMode == kMissions && hud.highlightBudget)
        hud.highlightBudget(1, 10.0f);
}

void EFreeplay::PushNetworkState()
{
    QOR::Game* game = RunningGame();
    if (game == nullptr || !game->IsServing())
        return;
    // Compares with the last value sent, so an unchanged budget costs no message. While the game
    // is not serving, the sent values stay untouched, and a difference goes out once it serves.
    if (GetBudget() != mSentBudget)
    {
        mSentBudget = GetBudget();
        game->QueueEventToClients(new MPFreeplayMoneyLeft(mSentBudget));
    }
    if (mMusicLevel != mSentMusicLevel)
    {
        mSentMusicLevel = mMusicLevel;
        game->QueueEventToClients(new MPFreeplayMusicLevel(mSentMusicLevel));
    }
}
