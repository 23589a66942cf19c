/*
 * Tells which plain objects are rooms of this mission's building and where a unit goes in.
 * GetRoomEntryPoint uses IsRoom as its gate, swaps the room for one of its entry objects through
 * the scene, and grounds the position it ends up with. Both methods compare object ids with the
 * room records one after another, so no pointer to a room is kept.
 */
#include "game/missions/EMission12.h"

#include "game/objects/EGenericObject.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"

EMission12::EMission12()
{
    SetMissionNumber(kMissionNumber);
}

bool EMission12::IsRoom(const EGenericObject* object) const
{
    if (object == nullptr || object->GetType() != kActorObject)
        return false;
    for (const Room& room : mRooms)
        if (room.mRoom == object->GetId())
            return true;
    return false;
}

kit::Vector EMission12::GetRoomEntryPoint(const EGenericObject* object) const
{
    if (object == nullptr)
        return kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    const EGenericObject* entry = object;
    const EScene* scene = EScene::GetInstance();
    if (IsRoom(object) && scene != nullptr)
    {
        for (const Room& room : mRooms)
        {
            if (room.mRoom != object->GetId())
                continue;
            const EGenericObject* second =
                room.mSecondEntry != 0 ? scene->GetGenericObject(room.mSecondEntry) : nullptr;
            const EGenericObject* first = scene->GetGenericObject(room.mFirstEntry);
            // an entry object the scene lost leaves the room's own centre
            if (second != nullptr)
                entry = second;
            else if (first != nullptr)
                entry = first;
            // The first record that names this room decides; a second record for the same room
            // object is not read.
            break;
        }
    }
    kit::Vector point = entry->GetPosition();
    point.w = 1.0f;
    SnapToGround(point, kEntryLift);
    return point;
}
