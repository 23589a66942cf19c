#include "game/controller/SimulationClock.h"

#include "game/controller/Game.h"
#include "render/CoreTime.h"

void SimulationClock::Tick()
{
    ++mTickCount;
    mTickLength = 1.0f / static_cast<float>(k7_tickspersecond.GetInt());
    mGameTime += mTickLength;
    const float now = GetCoreTime();
    mLastTickWallDelta = now - mLastTickWallTime;
    mLastTickWallTime = now;
    // the pause runs at 0.001: play time stands still then
    const float speed = k7_gamespeed.GetFloat();
    if (speed > 0.1f)
        mPlayTime += mTickLength / speed;
}

void SimulationClock::Reset()
{
    *this = SimulationClock();
    mLastTickWallTime = GetCoreTime();
}

bool SimulationClock::SerializeTo(EArchive* archive)
{
    archive->WriteCount(mTickCount);
    archive->WriteFloat(mGameTime);
    archive->WriteFloat(mTickLength);
    archive->WriteFloat(mLastTickWallDelta);
    return true;
}

bool SimulationClock::SerializeFrom(EArchive* archive)
{
    archive->ReadCount(&mTickCount);
    archive->ReadFloat(&mGameTime);
    archive->ReadFloat(&mTickLength);
    archive->ReadFloat(&mLastTickWallDelta);
    mLastTickWallTime = GetCoreTime();
    mPlayTime = mGameTime;
    return true;
}
