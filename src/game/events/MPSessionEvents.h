#pragma once
// The events that keep a running session in step: the server's tick count,
// the ping round with its answer, the player who holds the turn, and a
// client's end of its network pause. Payloads: MPSyncEvent int32 tick;
// MPPingEvent a time stamp (the GameClock seconds as a double, its two
// 32-bit halves low first) and four uint16 round trips in whole
// milliseconds, players 0 to 3; MPAckPingEvent the time stamp;
// MPSetActivePlayerEvent int32 player; MPNetworkResumedEvent none.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"

#include <cstdint>

class MPSyncEvent : public MPEvent
{
public:
    explicit MPSyncEvent(int32_t tick = 0) : MPEvent(kMPSyncEvent), mTick(tick) {}
    const char* GetName() const override { return "MPSyncEvent"; }
    // Stores the server's tick; a client more than 5 ticks behind it moves
    // up to 5 behind, one ahead keeps its count.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetTick() const { return mTick; }

private:
    int32_t mTick;
};

class MPPingEvent : public MPEvent
{
public:
    MPPingEvent() : MPEvent(kMPPingEvent) {}
    const char* GetName() const override { return "MPPingEvent"; }
    // The send time is now (GameClock), the round trips those that the game
    // controller's four slots hold now, rounded to whole milliseconds and
    // kept within 0 to 65535.
    void Stamp();
    // Stores the four round trips in the slots and answers with the stamp.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    double GetSendTime() const { return mSendTime; }
    uint16_t GetRoundTrip(int32_t player) const { return mRoundTrips[player & 3]; }

private:
    double mSendTime = 0.0;
    uint16_t mRoundTrips[4] = {0, 0, 0, 0};
};

class MPAckPingEvent : public MPClientEvent
{
public:
    explicit MPAckPingEvent(double sendTime = 0.0) : MPClientEvent(kMPAckPingEvent), mSendTime(sendTime) {}
    const char* GetName() const override { return "MPAckPingEvent"; }
    // The sender's ping becomes (now - send time) x 1000 milliseconds.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    double GetSendTime() const { return mSendTime; }

private:
    double mSendTime;
};

class MPSetActivePlayerEvent : public MPEvent
{
public:
    explicit MPSetActivePlayerEvent(int32_t player = -1) : MPEvent(kMPSetActivePlayerEvent), mPlayer(player)
    {
    }
    const char* GetName() const override { return "MPSetActivePlayerEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetPlayer() const { return mPlayer; }

private:
    int32_t mPlayer;
};

class MPNetworkResumedEvent : public MPClientEvent
{
public:
    MPNetworkResumedEvent() : MPClientEvent(kMPNetworkResumedEvent) {}
    const char* GetName() const override { return "MPNetworkResumedEvent"; }
    // The sender's slot is no longer exempt from the time-out.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
};
