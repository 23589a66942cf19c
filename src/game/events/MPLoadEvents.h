#pragma once
// The event of a map's load in a session: a client reports that it has
// loaded the map. Payload: none.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"

class MPMapLoadedEvent : public MPClientEvent
{
public:
    MPMapLoadedEvent() : MPClientEvent(kMPMapLoadedEvent) {}
    const char* GetName() const override { return "MPMapLoadedEvent"; }
    // The sender's slot has loaded the map.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
};
