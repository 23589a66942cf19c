#pragma once
// Vehicle door events: the server tells its clients that a vehicle opens or
// closes doors, chosen by door type or by name, for a person or none; a
// client runs the same door operation on its vehicle.
//
// MPPlayAnimOpenDoorEvent (47), MPPlayAnimCloseDoorEvent (48)
//   int32  vehicle id
//   int32  door type
//   float  speed
//   int32  person id (negative: none)
// MPPlayAnimOpenDoorByNameEvent (98), MPPlayAnimCloseDoorByNameEvent (99)
//   int32  vehicle id
//   wide string door name
//   float  speed
//   int32  person id (negative: none)

#include "game/events/MPEvent.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

// Both door-type events; the id says which way the doors move.
class MPPlayAnimDoorEvent : public MPEvent
{
public:
    MPPlayAnimDoorEvent(int32_t id, bool open);
    MPPlayAnimDoorEvent(bool open, int32_t vehicleId, int32_t doorType, float speed, int32_t personId);
    const char* GetName() const override
    {
        return mOpen ? "MPPlayAnimOpenDoorEvent" : "MPPlayAnimCloseDoorEvent";
    }
    // The vehicle's open or close by type; nothing when the vehicle is gone.
    // A person that is gone leaves the choice to the first door.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    bool mOpen = true;
    int32_t mVehicleId = -1;
    int32_t mDoorType = 0;
    float mSpeed = 1.0f;
    int32_t mPersonId = -1;
};

class MPPlayAnimOpenDoorEvent : public MPPlayAnimDoorEvent
{
public:
    MPPlayAnimOpenDoorEvent();
    MPPlayAnimOpenDoorEvent(int32_t vehicleId, int32_t doorType, float speed, int32_t personId);
};

class MPPlayAnimCloseDoorEvent : public MPPlayAnimDoorEvent
{
public:
    MPPlayAnimCloseDoorEvent();
    MPPlayAnimCloseDoorEvent(int32_t vehicleId, int32_t doorType, float speed, int32_t personId);
};

// Both by-name events.
class MPPlayAnimDoorByNameEvent : public MPEvent
{
public:
    MPPlayAnimDoorByNameEvent(int32_t id, bool open);
    MPPlayAnimDoorByNameEvent(bool open, int32_t vehicleId, const BLWString& name, float speed,
                              int32_t personId);
    const char* GetName() const override
    {
        return mOpen ? "MPPlayAnimOpenDoorByNameEvent" : "MPPlayAnimCloseDoorByNameEvent";
    }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    bool mOpen = true;
    int32_t mVehicleId = -1;
    BLWString mDoorName;
    float mSpeed = 1.0f;
    int32_t mPersonId = -1;
};

class MPPlayAnimOpenDoorByNameEvent : public MPPlayAnimDoorByNameEvent
{
public:
    MPPlayAnimOpenDoorByNameEvent();
    MPPlayAnimOpenDoorByNameEvent(int32_t vehicleId, const BLWString& name, float speed, int32_t personId);
};

class MPPlayAnimCloseDoorByNameEvent : public MPPlayAnimDoorByNameEvent
{
public:
    MPPlayAnimCloseDoorByNameEvent();
    MPPlayAnimCloseDoorByNameEvent(int32_t vehicleId, const BLWString& name, float speed, int32_t personId);
};
