// The house: its map record and the water cannon's aim point.

#include "game/objects/EHouse.h"

#include "game/objects/KindRecordTail.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLConsole.h"

#include <cmath>

// Stores a house as the plain object's map record followed by a tail, and picks the point for a
// water cannon from the building's fire objects. Writing and reading both take the base class
// first and the tail second, and the two sides must keep the same order. Archives and network
// deltas add nothing to what the base class handles.
bool EHouse::WriteMapData(BLFile* file)
{
    return EGenericObject::WriteMapData(file) && kindrecord::WriteTail(file);
}

bool EHouse::ReadMapData(BLFile* file)
{
    if (!EGenericObject::ReadMapData(file))
        return false;
    if (!kindrecord::ReadTail(file))
    {
        ConsolePrintf("?House record ends early or holds a bad legacy text");
        return false;
    }
    // The model and the registration wait until the whole record has been read, so a bad tail
    // never gets this far. The cast picks the overload that takes text.
    LoadModel(static_cast<const char*>(nullptr));
    return RegisterSelf();
}

bool EHouse::FindCannonAimPoint(const EGenericObject& building, const EActor* unit, kit::Vector& point)
{
    const int32_t unitType = unit != nullptr ? unit->GetType() : 0;
    const bool acting = unitType == kActorObject || unitType == kActorVehicle || unitType == kActorPerson;
    if (!acting || building.mFireObjects.empty())
        return false;

    // The cast relies on the type test above, which lets only objects, vehicles and persons
    // through.
    const kit::Vector from = static_cast<const EGenericObject*>(unit)->GetPosition();
    float nearestBurning = 1e30f;
    float nearestCold = 1e30f;
    const EFireObject* burning = nullptr;
    const EFireObject* cold = nullptr;
    for (EActor* actor : building.mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr || fire->IsInHouse())
            continue;
        const kit::Vector d = fire->GetPosition() - from;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // a later fire object wins only when strictly nearer
        if (fire->IsFireBurning())
        {
            if (distance < nearestBurning)
            {
                nearestBurning = distance;
                burning = fire;
            }
        }
        else if (distance < nearestCold)
        {
            nearestCold = distance;
            cold = fire;
        }
    }
    // A burning fire object in range wins over a nearer cold one: with burning at 300, cold at 100
    // and both in range, the burning one is taken. If the nearest burning one is too far away, the
    // cold one gets its chance.
    if (burning != nullptr && nearestBurning < kCannonAimRange)
    {
        point = burning->GetPosition();
        return true;
    }
    if (cold != nullptr && nearestCold < kCannonAimRange)
    {
        point = cold->GetPosition();
        return true;
    }
    return false;
}

kit::Vector EHouse::GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                             kit::Vector* directionOut) const
{
    kit::Vector point;
    // Another kind of command, or no fire object in range, falls back to the base class's target.
    if (kind == kCannonAimKind && FindCannonAimPoint(*this, unit, point))
        return point;
    return EGenericObject::GetCommandTargetPosition(unit, kind, directionOut);
}

bool EHouse::SerializeTo(EArchive* archive)
{
    return EGenericObject::SerializeTo(archive);
}

bool EHouse::SerializeFrom(EArchive* archive)
{
    return EGenericObject::SerializeFrom(archive);
}

int32_t EHouse::NetWriteDelta(EArchive* stream, int32_t mode)
{
    return EGenericObject::NetWriteDelta(stream, mode);
}

void EHouse::NetReadDelta(EArchive* stream)
{
    EGenericObject::NetReadDelta(stream);
}
