// The freeplay controller's life: its start on the loaded map, its tick (the
// reduced one on a network client), the end of the game and the loss of a
// challenge.

#include "audio/EMusicManager.h"
#include "game/actions/ActionSettings.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayResultLine.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/freeplay/FreeplayNetHooks.h"
#include "game/missions/MissionHooks.h"
#include "game/scene/EScene.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "render/CoreTime.h"

#include <cmath>
#include <cstdio>

namespace
{

int32_t GameType()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetGameType() : 0;
}

int32_t HourOfDay()
{
    const EScene* scene = EScene::GetInstance();
    // Without a scene it counts as noon, which gives StepClock the slower daytime speed.
    return scene != nullptr ? scene->GetTimeOfDay().hours : 12;
}

// The campaign's mission being played is finished already.
bool IsMissionFinished()
{
    const ECampaignProgress* progress = ECampaignProgress::GetInstance();
    return progress != nullptr && progress->IsQuestComplete(progress->GetNextMissionIndex());
}

} // namespace

// The cheats' console variables; one of them on once marks the game as
// played with cheats for good. "cheat_tolvar" is looked up by its name, as
// nothing in the game defines it.
bool EFreeplay::AnyCheatOn()
{
    for (const ConsoleVar* var : {&cheat_alwaysclassified, &cheat_developerkeys, &cheat_mastermode,
                                  &cheat_endlessmoney, &cheat_sharpshooterphysic})
    {
        if (var->GetBool())
            return true;
    }
    // The variable is looked up anew at each call, and a missing manager or variable counts as
    // off.
    ConfigManager* config = ConfigManager::GetExisting();
    const ConsoleVar* tolvar = config != nullptr ? config->FindVar("cheat_tolvar") : nullptr;
    return tolvar != nullptr && tolvar->GetBool();
}

// the freeplay's start commands come with the controller
[[maybe_unused]] static const bool kConsoleLinked = EFreeplay::AreConsoleCommandsLinked();

float EFreeplay::GetGameTime()
{
    QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetClock().GetGameTime() : 0.0f;
}

BLWString EFreeplay::GetTipsList(int32_t subMode)
{
    switch (subMode)
    {
    case kEndless:
    case kChallenge:
        return BLWString(u"FREEPLAY_TIPS");
    case kMissions:
        return BLWString(u"CAMPAIGN_TIPS");
    case kNetworkEndless:
    case kNetworkChallenge:
        return BLWString(u"MULTIPLAY_TIPS");
    default:
        return BLWString();
    }
}

// Maps 4 and 5 share one theme. Map 1 and any number not listed get "F01".
BLString EFreeplay::GetMusicTheme(const BLWString& mapName)
{
    switch (GetMapNumber(mapName))
    {
    case 2:
        return BLString("F02");
    case 3:
        return BLString("F03");
    case 4:
    case 5:
        return BLString("F04");
    default:
        return BLString("F01");
    }
}

// Host and clients both run this. It loads the parameters, resets the counters and ratings, sets
// up the world on the host only and finally starts the weather and the music. Tick relies on the
// values reset here, above all on the tick count and the first-tick flag.
void EFreeplay::Start()
{
    EMission::Start();
    QOR::Game* game = RunningGame();
    const bool client = InClientGame();

    mParameterLoadCount = 0;
    mRecentEvents.Clear();
    mRecentEvents.SetMaxSize(2);
    CreateEvents();
    StopAmbience();
    // This has to come before the rating limit, the seed and the budget are taken over below, as
    // they are copied from the loaded values.
    LoadParameterFiles(mMapName, game != nullptr ? game->CountPlayers() : 1);
    if (IsMultiplayer())
        DisableMultiplayerSpawnPoints();
    PrepareEvents();

    mUpperRatingLimit = mRating.mUpperLimit;
    mCurrentLevelState = 0.0f;
    mTriggeredCount = 0;
    mAttemptCount = 0;
    mLastStatsTime = GetCoreTime();
    mPoints = 100;
    mPermanentRating = 1.0f;
    mSolvedStreak = 0;
    mBlockedSpawnTimes.clear();
    ClearStatistics();
    // A seed other than 0 gives the same random sequence in each game; 0 takes the seed from the
    // time.
    if (mParameters.mSeed != 0)
        mRandom.Seed(static_cast<uint32_t>(mParameters.mSeed));
    else
        mRandom.SeedFromTime();
    mTickCount = 0;
    SetBudget(mSubMode == kMissions ? mMissionStartBudget : mParameters.mStartBudget);
    mQuakeMap = GetMapNumber(mMapName) == 5;
    mQuakeTimer = 120.0f;
    mQuakeSoundPlayed = false;

    // Observers, traffic triggers and gates are set up by the host alone. A client's tick does not
    // process them.
    if (!client)
    {
        CreateContaminationObservers();
        const EScene* scene = EScene::GetInstance();
        if (scene == nullptr || !scene->IsRestoringActors())
            SetStartTimeOfDay();
        DisableTrafficTriggers();
        CreateTrainObservers();
        BuildGateList();
    }
    SwitchVehicleLightsOn();
    SessionHooks& hooks = GetSessionHooks();
    if (mSubMode >= kEndless && mSubMode <= kNetworkChallenge && hooks.clearObjectives)
        hooks.clearObjectives(GetTipsList(mSubMode));
    if (EWeatherStateMachine* weather = EWeatherStateMachine::GetInstance())
        weather->Start();
    if (hooks.showIncidentList)
        hooks.showIncidentList();
    // Taken once here and kept for MakeResultLine, so the line describes the data the game started
    // with.
    mDataChecksum = ComputeDataChecksum();
    if (EMusicManager* music = EMusicManager::GetInstance())
    {
        music->PauseAll();
        music->PlaySoundtrack(GetMusicTheme(mMapName), 0.0f, false);
    }

    mMusicTime = 0.0f;
    // Tick can only clear this flag, so a cheat that was on during a single tick counts until the
    // next start.
    mNoCheats = true;
    mCampaignFinished = false;
    mLastEventOffset = 0.0f;
    // In a network game of three or more players the level starts at 999 instead of 1; two players
    // still start at 1.
    mConcurrencyLevel = InNetworkGame() && game != nullptr && game->CountPlayers() > 2 ? 999 : 1;
    mFirstTickAfterStart = true;
    // Starting from the current hour keeps a game that begins at 14 from being paid the noon
    // earnings on its first tick.
    mLastHour = HourOfDay();
    // the clients start with the host's values: nothing to send for them
    if (IsMultiplayer())
    {
        mSentBudget = GetBudget();
        mSentMusicLevel = mMusicLevel;
    }
}

// The clock's speed for the hour (twice as fast by night) and, on the first
// tick, the start time of day and the mission's introduction.
void EFreeplay::StepClock()
{
    const int32_t hour = HourOfDay();
    // Night runs from 19 to 5 inclusive. With a speed factor of 1.5 the speed is 72 by night and
    // 36 by day. Adding 0.5 before floor rounds to the nearest whole number.
    const float perHour = hour > 18 || hour < 6 ? 48.0f : 24.0f;
    if (EScene* scene = EScene::GetInstance())
        scene->SetTimeSpeed(static_cast<int32_t>(std::floor(mParameters.mTimeSpeedFactor * perHour + 0.5f)));
    // Both ticks raise the count after this call, so it is 0 at the first tick only. A mission
    // that is already finished gets no introduction, as UpdateQuest closes it in the same tick.
    if (mTickCount == 0)
    {
        SetStartTimeOfDay();
        if (mSubMode == kMissions && !IsMissionFinished() && GetMissionHooks().playSupervisorMessage)
            GetMissionHooks().playSupervisorMessage(mMission.mIntroText);
    }
}

// The host's tick runs in a fixed order: clock, level state and statistics, then events, then the
// checks that judge the result. A client leaves early for ClientTick, after the fire plane's
// countdown, which therefore runs on both sides.
void EFreeplay::Tick()
{
    if (!IsSimulatingGameType(GameType()))
        return;
    const float tick = 1.0f / TicksPerSecond();
    if (!mFirePlaneAvailable)
    {
        mFirePlaneCountdown -= tick;
        if (mFirePlaneCountdown <= 0.0f)
        {
            mFirePlaneAvailable = true;
            PlayHint(BLWString(u"HINT_FIREFIGHTINGPLANE_ON"));
        }
    }
    if (IsClientMatchRunningGameType(GameType()))
    {
        ClientTick();
        return;
    }

    // This must stay ahead of the tick count's increment, or the start time and the introduction
    // would be skipped.
    StepClock();
    if (mFirstTickAfterStart)
    {
        mFirstTickAfterStart = false;
        if (mSubMode == kMissions)
        {
            if (GetMissionHooks().setCountdownText)
                GetMissionHooks().setCountdownText(BLString());
        }
        else
        {
            ShowPoints();
        }
        SetUpBuyMenus();
    }
    ++mTickCount;
    UpdateTimeZone();
    UpdateWeather();
    UpdateLevelState();
    RefreshStatistics();
    FadeMusicLevel();
    if (mSubMode != kMissions)
        PayNoonEarnings();

    // An active training replaces the event scheduling, but only outside network games. While it
    // runs, just its own event and the car accident are checked.
    if (!mTrainingActive || InNetworkGame())
    {
        UpdateEvents();
        ScheduleEvents();
    }
    else
    {
        StartTraining();
        if (mTrainingEvent != nullptr)
            mTrainingEvent->CheckStatus();
        if (mCarAccidentEvent != nullptr)
            mCarAccidentEvent->CheckStatus();
    }
    ProcessMarkers();
    PurgeObservers();
    // The level state was updated earlier in this tick, so a loss is judged on the current value.
    CheckChallengeLost();
    if (AnyCheatOn())
        mNoCheats = false;
    UpdateQuest();
    UpdateGates();
    UpdateFakeQuake();
    CheckTimeAchievements();
    // The state is sent last, so the clients get the values as all the steps of this tick have
    // left them.
    if (InServingGame())
        PushNetworkState();
}

// Leaves out what the host decides: events, level state, markers, quest and loss. Clock, time
// zones, weather, music, earnings and play time run here as on the host.
void EFreeplay::ClientTick()
{
    StepClock();
    if (mFirstTickAfterStart)
    {
        mFirstTickAfterStart = false;
        if (mSubMode != kMissions)
            ShowPoints();
    }
    ++mTickCount;
    UpdateTimeZone();
    // the weather follows the host's changes and blends here too
    UpdateWeather();
    FadeMusicLevel();
    if (mSubMode != kMissions)
        PayNoonEarnings();
    CheckTimeAchievements();
}

void EFreeplay::ShowPoints()
{
    SessionHooks& hooks = GetSessionHooks();
    if (!hooks.setPointsText)
        return;
    // The longest int, "-2147483648", takes 12 characters with its terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", mPoints);
    hooks.setPointsText(BLString(text));
}

void EFreeplay::SetUpBuyMenus()
{
    SessionHooks& hooks = GetSessionHooks();
    if (mSubMode == kMissions)
    {
        if (!hooks.lockBuyMenuUnit)
            return;
        // In the campaign, units tied to an unfinished task of state 1 start locked. In the other
        // modes the stored purchase counts are handed to the menus instead.
        for (const IncidentEntry& task : mIncidentEntries)
            if (task.state == 1 && !task.finished)
                hooks.lockBuyMenuUnit(task.mVehicleId, true);
        return;
    }
    // a unit type that no buy menu lists is skipped
    if (hooks.setBuyMenuPurchaseCount)
        for (const auto& [unit, count] : mUnitPurchases)
            hooks.setBuyMenuPurchaseCount(unit, count);
}

void EFreeplay::PayNoonEarnings()
{
    const int32_t hour = HourOfDay();
    // The step from before 12 to 12 or later pays, so a jump from 10 to 13 still counts, and so
    // does each new day after midnight. A negative last hour means that none is known yet.
    const bool noon = mLastHour >= 0 && mLastHour < 12 && hour >= 12;
    // Stored before the return; otherwise the step would be compared with an outdated hour.
    mLastHour = hour;
    if (!noon)
        return;
    // A payEarnings hook takes over completely: neither the budget nor the popup below is touched.
    if (SessionHooks& session = GetSessionHooks(); session.payEarnings)
    {
        session.payEarnings();
        return;
    }
    // the earnings never lift the budget above the maximum (nor lower it)
    const int64_t raised = static_cast<int64_t>(GetBudget()) + mParameters.mEarnings;
    // The sum has 64 bits so that it cannot overflow. With the defaults, 195000 plus 10000 is cut
    // to 200000. A budget of 250000 is already above the maximum and stays as it is.
    const int64_t capped = raised > mParameters.mMaxBudget ? mParameters.mMaxBudget : raised;
    if (capped > GetBudget())
        SetBudget(static_cast<int32_t>(capped));
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.showEarningsPopup)
        hooks.showEarningsPopup(BLWString(u"ID_FREEPLAY_EARNING"));
}

void EFreeplay::SendMatchFinished(const BLWString& titleId, const BLWString& reasonId)
{
    if (const auto& send = GetFreeplayNetHooks().sendMatchFinished)
        send(mPoints, titleId, reasonId);
}

// The host tells the clients before it pauses its own game. Both a loss and an ordinary end come
// through here and differ only in the dialog they show.
void EFreeplay::EndFreeplay(const BLWString& titleId, const BLWString& reasonId)
{
    QOR::Game* game = RunningGame();
    if (InServingGame())
        SendMatchFinished(titleId, reasonId);
    BLWString title = titleId;
    // A client did not end the match itself, so the title about the user's own ending is replaced
    // by the general one.
    if (InClientGame() && title == BLWString(u"ID_FREEPLAY_FINISHED_BY_USER"))
        title = BLWString(u"ID_FREEPLAY_MISSION_FINISHED");
    if (game != nullptr && !game->IsPaused())
        game->Pause(false, true);
    SetForcedResult(1);
    // Cleared so that CheckChallengeLost does not end the game a second time for the same loss.
    mLosePending = false;
    SessionHooks& hooks = GetSessionHooks();
    // The lost-control reason is tied to the lose dialog: without that hook nothing is shown, and
    // the result window does not step in.
    if (reasonId.EqualsNoCase(u"ID_CHALLENGE_LOST_CONTROL"))
    {
        if (hooks.showLoseDialog)
            hooks.showLoseDialog(title, reasonId);
    }
    else if (hooks.showFreeplayResult)
    {
        hooks.showFreeplayResult(title, reasonId);
    }
}

void EFreeplay::CheckChallengeLost()
{
    if (!IsChallenge())
        return;
    // The delay runs down whether or not the challenge is being lost, so it can be over before the
    // limit is passed.
    if (mLoseDelay > 0.0f)
        mLoseDelay -= 1.0f / TicksPerSecond();
    const BLWString title(u"ID_FREEPLAY_MISSION_FINISHED");
    const BLWString reason(u"ID_CHALLENGE_LOST_CONTROL");
    // With the default limit of 200 and distance of 100, a level above 300 loses while exactly 300
    // does not. The limit is the current one, not the one loaded at the start.
    if (mCurrentLevelState > mUpperRatingLimit + mRating.mChallengeAbortRatingDifference)
    {
        if (k7_fp_debug.GetBool())
            ConsolePrintf("lose freeplay: CurrentLevelState:%f UpperratingLimit:%f ChallengeAbortRating: %f",
                          static_cast<double>(mCurrentLevelState), static_cast<double>(mUpperRatingLimit),
                          static_cast<double>(mRating.mChallengeAbortRatingDifference));
        if (mLoseDelay <= 0.0f)
        {
            // one end per loss: the pending loss is the same one
            EndFreeplay(title, reason);
            return;
        }
        // While the delay still runs, the loss is only noted. It stays noted even if the level
        // drops below the limit again, and the game ends when the delay is over.
        mLosePending = true;
    }
    if (mLosePending && mLoseDelay <= 0.0f)
        EndFreeplay(title, reason);
}
