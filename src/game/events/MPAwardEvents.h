#pragma once
// The award events toward the clients: a player of the session received an
// award. Payload: one int32, the player's slot.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"

#include <cstdint>

class MPReportAwardReceptionEvent : public MPEvent
{
public:
    explicit MPReportAwardReceptionEvent(int32_t slot = -1)
        : MPEvent(kMPReportAwardReceptionEvent), mSlot(slot)
    {
    }
    const char* GetName() const override { return "MPReportAwardReceptionEvent"; }
    // The award is reported on this machine (a slot outside 0 to 3:
    // nothing).
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    int32_t GetSlot() const { return mSlot; }

private:
    int32_t mSlot;
};
