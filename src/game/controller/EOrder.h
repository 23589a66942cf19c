#pragma once
// One ordered vehicle with its crew, on its way to the map. The vehicle
// dialog fills it, the order stack charges and queues it, and a network
// peer sends it to the server in the same form as the save game keeps it:
//   int mSeats, int mTransportPlaces, float mTimeLeft, float mSpeed,
//   int mCost, wide string mPrototype, count of crew names, each name as a
//   wide string, bool mHasTarget, vector mTarget (x, y, z; w stays 1),
//   int mPlayer, bool "has a waiting vehicle", then that vehicle's own
//   record when set.
// Main thread only.

#include "ge_baselib/BLString.h"

#include <cstdint>
#include <vector>

class EArchive;
class EVehicle;

class EOrder
{
public:
    // Writes the record; false when the archive refuses a value.
    bool SerializeTo(EArchive* archive) const;
    // Reads a record. False when the archive runs short or a name is empty;
    // the order is then unchanged. allowWaitingVehicle false refuses a record
    // that says it carries a vehicle (a client never has one), without
    // reading further. A carried vehicle is read into a scratch vehicle that
    // is never registered; the order takes the scene's vehicle of that
    // identifier through the order stack's world, or none (logged).
    bool SerializeFrom(EArchive* archive, bool allowWaitingVehicle = true);

    int32_t mSeats = 0;
    int32_t mTransportPlaces = 0;
    // game seconds until arrival
    float mTimeLeft = 0.0f;
    float mSpeed = 0.0f;
    int32_t mCost = 0;
    BLWString mPrototype;
    // the vehicle already made for this order, waiting for a free entry
    // point; it lives in the scene
    EVehicle* mWaitingVehicle = nullptr;
    // crew prototype names in seat order
    std::vector<BLWString> mCrew;
    bool mHasTarget = false;
    float mTarget[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // the vehicle unit's id; in memory only
    BLWString mUnitId;
    int32_t mPlayer = 0;
};
