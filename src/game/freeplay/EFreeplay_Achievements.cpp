// The freeplay's achievements: an hour of play in a sub-mode, ten incidents
// solved in a row, a hundred solved incidents alone and in network games, and
// every kind of the big network incidents solved.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/MissionHooks.h"

#include <iterator>

namespace
{

// In seconds, as mPlayTime sums the tick lengths.
constexpr float kHourOfPlay = 3600.0f;
constexpr int32_t kStreak = 10;
constexpr int32_t kSolvedCap = 100;

// The network incident classes whose bits make achievement 36, bit 0 first.
constexpr const char16_t* kNetworkClasses[] = {
    u"EFPBombExplosion",
    u"EFPRiotMob",
    u"EFPArsonist",
    u"EFPEarthquake",
    u"EFPGasExplosion",
    u"EFPRunningAmok",
    u"EFPEventMassCarambolage",
    u"EFPPunchFest",
    u"EFPHydrophobia",
    u"EFPBlackout",
    u"EFPTerroristAttack",
    u"EFPTerrorists",
    u"EFPForestFireMP",
    u"EFPSwineFlu",
    u"EFPSmog",
    u"EFPJailbreak",
    u"EFPChopperCrash",
    u"EFPChristmastreeBurn",
};
// Eighteen names give 262143, the lowest eighteen bits set. The table can grow to 30 names before
// this int expression overflows. Reordering the names would change the meaning of bits that
// mClassMask already holds.
constexpr int32_t kAllClasses = (1 << std::size(kNetworkClasses)) - 1;

// These numbers go unchanged to the achievement store and to the display hook, so both have to
// know an achievement by the same number.
enum Achievement : uint32_t
{
    kStreakEndless = 18,
    kHourEndless = 20,
    kStreakChallenge = 21,
    kHourChallenge = 23,
    kStreakNetworkEndless = 24,
    kHourNetworkEndless = 26,
    kStreakNetworkChallenge = 27,
    kHourNetworkChallenge = 29,
    kHundredAlone = 35,
    kEveryNetworkClass = 36,
    kHundredNetwork = 37,
};

} // namespace

// An achievement already unlocked returns before the hook, so the callers can repeat their call on
// every tick without showing it again. Without the store nothing is unlocked or shown.
void EFreeplay::UnlockAchievement(uint32_t number)
{
    EAchievements* achievements = EAchievements::GetInstance();
    if (achievements == nullptr || achievements->IsUnlocked(number))
        return;
    achievements->Unlock(number);
    const MissionHooks& hooks = GetMissionHooks();
    if (hooks.showAchievement)
        hooks.showAchievement(static_cast<int32_t>(number));
}

// Tick and ClientTick both call this once per tick, so host and clients each add up their own play
// time. Once the hour is reached the test stays true, and the repeated calls rely on
// UnlockAchievement to ignore what is already unlocked.
void EFreeplay::CheckTimeAchievements()
{
    mPlayTime += TickSeconds();
    if (mPlayTime >= kHourOfPlay)
    {
        if (InNetworkGame())
        {
            const QOR::Game* game = RunningGame();
            // Exactly four players must be present at the moment of the check. If the fourth joins
            // after the hour is full, the achievement comes at the next tick.
            if (game != nullptr && game->CountPlayers() == 4)
            {
                if (mSubMode == kNetworkEndless)
                    UnlockAchievement(kHourNetworkEndless);
                else if (mSubMode == kNetworkChallenge)
                    UnlockAchievement(kHourNetworkChallenge);
            }
        }
        else if (mSubMode == kEndless)
        {
            UnlockAchievement(kHourEndless);
        }
        else if (mSubMode == kChallenge)
        {
            UnlockAchievement(kHourChallenge);
        }
    }
    // The streak is compared for equality: it is tried on each tick while it stands at ten, but no
    // longer at eleven. The network streaks ask for no player count, unlike the hour above.
    if (mSolvedStreak != kStreak)
        return;
    switch (mSubMode)
    {
    case kEndless:
        UnlockAchievement(kStreakEndless);
        break;
    case kChallenge:
        UnlockAchievement(kStreakChallenge);
        break;
    case kNetworkEndless:
        UnlockAchievement(kStreakNetworkEndless);
        break;
    case kNetworkChallenge:
        UnlockAchievement(kStreakNetworkChallenge);
        break;
    default:
        break;
    }
}

// An incident counts either for the solo total or for the network total, never for both. In a
// network game it may also set a bit for its class.
void EFreeplay::CountSolvedForAchievements(const BLWString& className)
{
    EAchievements* achievements = EAchievements::GetInstance();
    if (achievements == nullptr)
        return;
    if (!IsMultiplayer())
    {
        if (++achievements->mSinglePlayerSolved >= kSolvedCap)
        {
            // The counter is held at the cap, so it goes from 99 to 100 and stays there. Later
            // incidents reach the unlock again, which then does nothing.
            achievements->mSinglePlayerSolved = kSolvedCap;
            UnlockAchievement(kHundredAlone);
        }
    }
    else
    {
        if (++achievements->mMultiplayerSolved >= kSolvedCap)
        {
            achievements->mMultiplayerSolved = kSolvedCap;
            UnlockAchievement(kHundredNetwork);
        }
        if (!achievements->IsUnlocked(kEveryNetworkClass))
        {
            // The position in the table is the bit: "EFPArsonist" at index 2 sets 4. Solving a
            // class again changes nothing, and a class that is not listed counts for the hundred
            // only.
            for (size_t bit = 0; bit < std::size(kNetworkClasses); ++bit)
                if (className.EqualsNoCase(kNetworkClasses[bit]))
                    achievements->mClassMask |= 1 << bit;
            if ((achievements->mClassMask & kAllClasses) == kAllClasses)
                UnlockAchievement(kEveryNetworkClass);
        }
    }
    // Saving comes last so that it follows the changes to the counters, the mask and the unlocks
    // of this incident.
    achievements->Save();
}
