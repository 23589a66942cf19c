#pragma once
// A client's report of where its aiming unit points: the HUD command bar's
// target position, which the server stores in the sender's player slot.
// Payload: a vector (x, y, z; w stays as it was).
//
// MPCameraMovedEvent (12), client: where the player's camera stands, which
// gives the player's view square to the replication. Payload: a vector.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "platform/kit/KitMath.h"

class MPReportCommandPosEvent : public MPClientEvent
{
public:
    explicit MPReportCommandPosEvent(const kit::Vector& position = kit::Vector())
        : MPClientEvent(kMPReportCommandPosEvent), mPosition(position)
    {
    }
    const char* GetName() const override { return "MPReportCommandPosEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const kit::Vector& GetPosition() const { return mPosition; }

private:
    kit::Vector mPosition;
};

class MPCameraMovedEvent : public MPClientEvent
{
public:
    explicit MPCameraMovedEvent(const kit::Vector& position = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f))
        : MPClientEvent(kMPCameraMovedEvent), mPosition(position)
    {
    }
    const char* GetName() const override { return "MPCameraMovedEvent"; }
    // The server: Game::SetPlayerView for the sender.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    const kit::Vector& GetPosition() const { return mPosition; }

private:
    kit::Vector mPosition;
};
