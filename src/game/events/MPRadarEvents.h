#pragma once
// Radar pings: a player marks a point on the radar map for everybody. A
// client reports its ping to the server, the server shows it and passes it
// on to every client with the player who made it; the player who made it
// ignores it when it comes back.
//
// MPReportRadarPingEvent (92)   client
//   float  world x
//   float  world y
// MPAddRadarPingEvent (93)      server
//   float  world x
//   float  world y
//   int32  player

#include "game/events/MPEvent.h"

#include <cstdint>
#include <functional>

// The radar's marker (the HUD's): it installs this at start-up. Until then
// a ping shows nothing.
struct RadarPingHooks
{
    // The blinking marker at the point, with its sound.
    std::function<void(float x, float y)> addPing;
};

RadarPingHooks& GetRadarPingHooks();

// The radar's ping (player -1: the local player): a client match (game
// types 6 and 11) reports it to the server, a serving machine passes it on
// to the clients with the player; the ping always shows here.
void SendRadarPing(float x, float y, int32_t player);

class MPReportRadarPingEvent : public MPClientEvent
{
public:
    explicit MPReportRadarPingEvent(float x = 0.0f, float y = 0.0f);
    const char* GetName() const override { return "MPReportRadarPingEvent"; }
    // The server pings for the sender.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    float mX = 0.0f;
    float mY = 0.0f;
};

class MPAddRadarPingEvent : public MPEvent
{
public:
    MPAddRadarPingEvent(float x = 0.0f, float y = 0.0f, int32_t player = -1);
    const char* GetName() const override { return "MPAddRadarPingEvent"; }
    // Shown unless the ping is the local player's own.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mPlayer = -1;
};
