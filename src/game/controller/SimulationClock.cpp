/*
 * Advances game time by a fixed step per tick and only measures the wall clock beside it.
 */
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
    // At speed 2 and 20 ticks per second a tick adds 0.05 to game time but 0.025 to play time. The
    // threshold also keeps a zero speed out of the division.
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

void SimulationClock::ResetTickWallTime()
{
    mLastTickWallTime = GetCoreTime();
}

bool SimulationClock::SerializeFrom(EArchive* archive)
{
    // Locals take the values in the order SerializeTo wrote them, so a short read returns before a
    // member changes.
    uint32_t tickCount = 0;
    float gameTime = 0.0f;
    float tickLength = 0.0f;
    float wallDelta = 0.0f;
    // a file answers 4 bytes per value, a memory archive 32 bits; anything
    // less is a record cut short
    if (archive->ReadCount(&tickCount) < 4 || archive->ReadFloat(&gameTime) < 4 ||
        archive->ReadFloat(&tickLength) < 4 || archive->ReadFloat(&wallDelta) < 4)
        return false;
    mTickCount = tickCount;
    mGameTime = gameTime;
    mTickLength = tickLength;
    mLastTickWallDelta = wallDelta;
    // The wall time is not in the record; without this the next tick's delta would include the
    // load.
    mLastTickWallTime = GetCoreTime();
    mPlayTime = mGameTime;
    return true;
}
