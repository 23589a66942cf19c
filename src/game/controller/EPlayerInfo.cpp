#include "game/controller/EPlayerInfo.h"

#include "render/GameClock.h"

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
