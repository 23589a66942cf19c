/*
 * Replays door animations on a client's copy of a vehicle, with the door given either by type
 * number or by name. Each of the two kinds has a base class that does the work and an opening and
 * a closing class that differ only in wire id and direction. The direction is not part of the
 * payload; the class built for the wire id supplies it. Vehicle and person travel as ids and are
 * looked up when the event executes.
 */
#include "game/events/MPVehicleDoorEvents.h"

#include "game/events/MPEventIds.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

namespace
{

// Null when there is no scene or the scene knows no such vehicle; both Execute methods then stop.
EVehicle* FindVehicle(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetVehicle(id) : nullptr;
}

// A negative identifier names no person.
EGenericObject* FindPerson(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && id >= 0 ? scene->GetGenericObject(id) : nullptr;
}

} // namespace

// ---- by door type ----

MPPlayAnimDoorEvent::MPPlayAnimDoorEvent(int32_t id, bool open) : MPEvent(id), mOpen(open) {}

// The sending side's constructor: one flag sets both the wire id and the direction, so the two
// cannot disagree.
MPPlayAnimDoorEvent::MPPlayAnimDoorEvent(bool open, int32_t vehicleId, int32_t doorType, float speed,
                                         int32_t personId)
    : MPEvent(open ? kMPPlayAnimOpenDoorEvent : kMPPlayAnimCloseDoorEvent), mOpen(open),
      mVehicleId(vehicleId), mDoorType(doorType), mSpeed(speed), mPersonId(personId)
{
}

void MPPlayAnimDoorEvent::Execute()
{
    EVehicle* vehicle = FindVehicle(mVehicleId);
    if (vehicle == nullptr)
        return;
    // The person is optional, the vehicle is not: with a person id of -1 the door still moves and
    // the vehicle receives a null person.
    EGenericObject* person = FindPerson(mPersonId);
    if (mOpen)
        vehicle->PlayAnimOpenDoor(mDoorType, mSpeed, person);
    else
        vehicle->PlayAnimCloseDoor(mDoorType, mSpeed, person);
}

bool MPPlayAnimDoorEvent::Write(EMemoryArchive* archive)
{
    // Vehicle, door, speed, person: Read takes the fields in this order. Door and person are both
    // int32, so exchanging them on one side would go unnoticed.
    archive->WriteInt(mVehicleId);
    archive->WriteInt(mDoorType);
    archive->WriteFloat(mSpeed);
    archive->WriteInt(mPersonId);
    return true;
}

bool MPPlayAnimDoorEvent::Read(EMemoryArchive* archive)
{
    // Stops at the first field that fails, which can leave the event partly filled; only a true
    // result means that all four fields arrived.
    return archive->ReadInt(&mVehicleId) > 0 && archive->ReadInt(&mDoorType) > 0 &&
           archive->ReadFloat(&mSpeed) > 0 && archive->ReadInt(&mPersonId) > 0;
}

// The receiving side's constructor: the ids and the speed keep their defaults until Read fills
// them.
MPPlayAnimOpenDoorEvent::MPPlayAnimOpenDoorEvent() : MPPlayAnimDoorEvent(kMPPlayAnimOpenDoorEvent, true) {}

MPPlayAnimOpenDoorEvent::MPPlayAnimOpenDoorEvent(int32_t vehicleId, int32_t doorType, float speed,
                                                 int32_t personId)
    : MPPlayAnimDoorEvent(true, vehicleId, doorType, speed, personId)
{
}

MPPlayAnimCloseDoorEvent::MPPlayAnimCloseDoorEvent() : MPPlayAnimDoorEvent(kMPPlayAnimCloseDoorEvent, false)
{
}

MPPlayAnimCloseDoorEvent::MPPlayAnimCloseDoorEvent(int32_t vehicleId, int32_t doorType, float speed,
                                                   int32_t personId)
    : MPPlayAnimDoorEvent(false, vehicleId, doorType, speed, personId)
{
}

// ---- by door name ----

MPPlayAnimDoorByNameEvent::MPPlayAnimDoorByNameEvent(int32_t id, bool open) : MPEvent(id), mOpen(open) {}

// As with door types, the flag decides wire id and direction together.
MPPlayAnimDoorByNameEvent::MPPlayAnimDoorByNameEvent(bool open, int32_t vehicleId, const BLWString& name,
                                                     float speed, int32_t personId)
    : MPEvent(open ? kMPPlayAnimOpenDoorByNameEvent : kMPPlayAnimCloseDoorByNameEvent), mOpen(open),
      mVehicleId(vehicleId), mDoorName(name), mSpeed(speed), mPersonId(personId)
{
}

void MPPlayAnimDoorByNameEvent::Execute()
{
    EVehicle* vehicle = FindVehicle(mVehicleId);
    if (vehicle == nullptr)
        return;
    // Looked up only once the vehicle is known. A person that is not found does not stop the
    // animation.
    EGenericObject* person = FindPerson(mPersonId);
    if (mOpen)
        vehicle->PlayAnimOpenDoorByName(mDoorName, mSpeed, person);
    else
        vehicle->PlayAnimCloseDoorByName(mDoorName, mSpeed, person);
}

bool MPPlayAnimDoorByNameEvent::Write(EMemoryArchive* archive)
{
    archive->WriteInt(mVehicleId);
    // The name goes into the archive itself, not through the string table that the sound events
    // use.
    archive->WriteString(mDoorName);
    archive->WriteFloat(mSpeed);
    archive->WriteInt(mPersonId);
    return true;
}

bool MPPlayAnimDoorByNameEvent::Read(EMemoryArchive* archive)
{
    if (archive->ReadInt(&mVehicleId) <= 0)
        return false;
    // an empty name is a whole text too
    char16_t* text = nullptr;
    // Zero counts as success here, while the number fields need a result above zero. The null test
    // catches a read that delivered no buffer.
    if (archive->ReadWideText(&text) < 0 || text == nullptr)
        return false;
    // The name has to be taken before the buffer is released on the next line; releasing it is
    // this method's duty.
    mDoorName = BLWString(text);
    kit::HeapFree(text);
    // Speed and person follow the text, so they can be read only after the whole name has been
    // consumed.
    return archive->ReadFloat(&mSpeed) > 0 && archive->ReadInt(&mPersonId) > 0;
}

MPPlayAnimOpenDoorByNameEvent::MPPlayAnimOpenDoorByNameEvent()
    : MPPlayAnimDoorByNameEvent(kMPPlayAnimOpenDoorByNameEvent, true)
{
}

MPPlayAnimOpenDoorByNameEvent::MPPlayAnimOpenDoorByNameEvent(int32_t vehicleId, const BLWString& name,
                                                             float speed, int32_t personId)
    : MPPlayAnimDoorByNameEvent(true, vehicleId, name, speed, personId)
{
}

// Built empty for Read; false marks the closing direction, which the payload does not carry.
MPPlayAnimCloseDoorByNameEvent::MPPlayAnimCloseDoorByNameEvent()
    : MPPlayAnimDoorByNameEvent(kMPPlayAnimCloseDoorByNameEvent, false)
{
}

// Passes false for closing, from which the base also picks the closing wire id.
MPPlayAnimCloseDoorByNameEvent::MPPlayAnimCloseDoorByNameEvent(int32_t vehicleId, const BLWString& name,
                                                               float speed, int32_t personId)
    : MPPlayAnimDoorByNameEvent(false, vehicleId, name, speed, personId)
{
}
