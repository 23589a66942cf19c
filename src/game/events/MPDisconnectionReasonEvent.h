#pragma once
// The server tells a client why it is refused or dropped, just before the
// connection closes. Payload: the reason's text id as a narrow string.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLString.h"

class MPDisconnectionReasonEvent : public MPEvent
{
public:
    explicit MPDisconnectionReasonEvent(const BLString& reason = BLString())
        : MPEvent(kMPDisconnectionReasonEvent), mReason(reason)
    {
    }
    const char* GetName() const override { return "MPDisconnectionReasonEvent"; }
    // The client logs the reason, leaves the game and shows the reason's
    // notice unless one shows already.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    const BLString& GetReason() const { return mReason; }

private:
    BLString mReason;
};
