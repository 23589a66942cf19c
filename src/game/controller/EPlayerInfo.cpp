/*
 * Keeps one player's session record: connection state, time stamps and the score built up in
 * freeplay. AddScore raises a category counter, then asks the freeplay controller for the points
 * and the next star threshold, and hands a new star to the game for reporting. Disconnecting runs
 * Reset, which goes through ClearScore, so a reused slot starts without old points.
 */
#include "game/controller/EPlayerInfo.h"

#include "game/controller/Game.h"
#include "game/freeplay/EFreeplay.h"
#include "ge_baselib/BLConsole.h"
#include "render/GameClock.h"

namespace
{

// Indexed by category number, in step with mCounters; moving an entry would print another
// category's name beside a count.
constexpr const char* kCategoryNames[EPlayerInfo::kCategoryCount] = {
    "ECS_AGILITY",         "ECS_TREAT",
    "ECS_TRANSPORT_ALIVE", "ECS_TRANSPORT_DEAD",
    "ECS_EXTINGUISH",      "ECS_COOL",
    "ECS_GANGSTER_ALIVE",  "ECS_GANGSTER_DEAD",
    "ECS_REPAIR",          "ECS_TRANSPORT_WRECK",
    "ECS_CHAINSAW",        "ECS_AXE",
    "ECS_SHEARS",          "ECS_FGRR",
    "ECS_DECON",           "ECS_LF",
    "ECS_SQUAD_INJURED",   "ECS_SQUAD_DEAD",
    "ECS_VEHICLE_DEFECT",  "ECS_CIVIL_HURT",
    "ECS_CIVIL_DESTROYED"};

} // namespace

const char* EPlayerInfo::GetCategoryName(int32_t category)
{
    return category >= 0 && category < kCategoryCount ? kCategoryNames[category] : nullptr;
}

void EPlayerInfo::PrintScore() const
{
    ConsolePrint("Player: %S", mName.GetText() != nullptr ? mName.GetText() : u"");
    ConsolePrint("Score: %.f Stars: %d", mScore, mStars);
    for (int32_t i = 0; i < kCategoryCount; ++i)
        ConsolePrint("%s %i", kCategoryNames[i], mCounters[i]);
}

void EPlayerInfo::Reset()
{
    mConnected = false;
    mNetworkPaused = false;
    mName = BLWString();
    mLastHeard = 0.0;
    mCommandPositionTime = 0.0;
    mMapLoaded = false;
    mPing = 0.0f;
    ClearScore();
}

void EPlayerInfo::SetConnected(bool connected)
{
    mConnected = connected;
    if (!connected)
        Reset();
}

void EPlayerInfo::ClearScore()
{
    mScore = 0.0;
    mStars = 0;
    for (int32_t& counter : mCounters)
        counter = 0;
}

int32_t EPlayerInfo::GetCounter(int32_t category) const
{
    return category >= 0 && category < kCategoryCount ? mCounters[category] : 0;
}

void EPlayerInfo::SetCommandPosition(const kit::Vector& position)
{
    mCommandPosition = position;
    mCommandPositionTime = GameClock::Instance()->GetTime();
}

bool EPlayerInfo::HasRecentCommandPosition() const
{
    return GameClock::Instance()->GetTime() - mCommandPositionTime < 1.0;
}

void EPlayerInfo::AddScore(int32_t category)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !game->IsFreeplay() || category < 0 || category >= kCategoryCount)
        return;
    // Counted before the controller is looked up, so the counter rises even when no points can be
    // given.
    ++mCounters[category];
    // the points and stars follow the freeplay controller's rules
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay == nullptr)
        return;
    mScore += freeplay->GetScorePoints(category);
    // one star per call at most, however many thresholds the score passed
    if (mStars >= kMaxStars)
        return;
    // mStars indexes the next threshold, at most 20 after the check above. With thresholds 100 and
    // 200, a jump from 50 to 250 gives one star now; the next call that leaves the score above 200
    // gives the second.
    if (mScore > freeplay->GetStarThreshold(mStars))
    {
        ++mStars;
        QOR::Game::GetInstance()->ReportAwards(this);
    }
}
