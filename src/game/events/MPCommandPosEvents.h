#pragma once
// A client's report of where its aiming unit points: the HUD command bar's
// target position, which the server stores in the sender's player slot.
// Payload: a vector (x, y, z; w stays as it was).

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
