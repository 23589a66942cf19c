#pragma once
// The game clock: counts the simulation in fixed ticks. The game controller
// embeds it, advances it once per simulation tick and resets it when a
// mission or freeplay starts. Game time is what durations in the game are
// measured in; play time is game time divided by the game speed, the time
// as the player experienced it. Main thread only.

#include "ge_baselib/EArchive.h"

#include <cstdint>

class SimulationClock : public ISerializable
{
public:
    SimulationClock() = default;
    ~SimulationClock() override = default;

    // One simulation tick.
    void Tick();
    // Everything 0; the wall time of the last tick is now.
    void Reset();
    // The wall time of the last tick is now (after a load).
    void ResetTickWallTime();

    // Saved: tick count, game time, tick length and the last wall delta.
    bool SerializeTo(EArchive* archive) override;
    // Reads the saved form; play time restarts at the saved game time. A
    // record cut short reads as false and leaves the clock as it was.
    bool SerializeFrom(EArchive* archive) override;

    uint32_t GetTickCount() const { return mTickCount; }
    float GetGameTime() const { return mGameTime; }
    float GetTickLength() const { return mTickLength; }
    float GetLastTickWallTime() const { return mLastTickWallTime; }
    float GetLastTickWallDelta() const { return mLastTickWallDelta; }
    float GetPlayTime() const { return mPlayTime; }

private:
    uint32_t mTickCount = 0;
    float mGameTime = 0.0f;
    float mTickLength = 0.0f;
    float mLastTickWallTime = 0.0f;
    float mLastTickWallDelta = 0.0f;
    float mPlayTime = 0.0f;
};
