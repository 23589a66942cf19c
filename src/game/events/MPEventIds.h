#pragma once
// The wire ids of the multiplayer events, one line per event class. An id is
// the first value of every event in the stream; the receive loop makes the
// class from it.

#include <cstdint>

enum MPEventId : int32_t
{
    kMPCreateObjectEvent = 2, // server: an object made from a prototype
    kMPCreateActorEvent = 3,  // server: an actor made by type
    kMPRemoveObjectEvent = 4, // server: an actor left the scene
    kMPOrderEvent = 10,       // client: a vehicle order
    kMPAckOrderEvent = 11,    // server: an order was executed (vehicle type)
    // server: a blood spot was laid
    kMPAddBloodspotEvent = 81,
};
