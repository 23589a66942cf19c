#pragma once
// A client's player makes one of its persons leave the vehicle it sits in,
// optionally waiting afterwards (the info bar's two leave buttons).
//
// MPLeaveCarEvent (91)   client
//   int32  person id
//   float  wait seconds (-1: no wait)

#include "game/events/MPEvent.h"

#include <cstdint>

class EPerson;

class MPLeaveCarEvent : public MPClientEvent
{
public:
    explicit MPLeaveCarEvent(int32_t personId = -1, float waitSeconds = -1.0f);
    const char* GetName() const override { return "MPLeaveCarEvent"; }
    // The server: a person of the sender's that sits in a vehicle leaves it
    // when it is free to act and its action list is empty or its head can
    // be interrupted; a wait above 0 follows. Another player's person, or
    // one in no vehicle, does nothing.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mPersonId = -1;
    float mWaitSeconds = -1.0f;
};

// The leave button of a client match (game types 6 and 11) asks the server
// and answers true; elsewhere it answers false and the caller acts itself.
bool RequestLeaveCar(const EPerson* person, float waitSeconds);
// The leave step itself, for a player (the host's own button runs it too).
bool LeaveCarForPlayer(EPerson* person, float waitSeconds, int32_t player);
