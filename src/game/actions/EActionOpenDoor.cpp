/*
 * Opens one door of an open house in a single update, provided the owner is near enough and the
 * door is not locked. Init stores identifiers, Update turns the house identifier back into an
 * object through the scene, and the save methods carry the same two numbers.
 */
#include "game/actions/EActionOpenDoor.h"

#include "game/objects/EOpenHouse.h"
#include "game/scene/EScene.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

bool EActionOpenDoor::Init(EGenericObject* owner, EGenericObject* house, int32_t doorId)
{
    // The base class is initialised even when the house is then refused, so the owner is set in
    // both cases.
    EAction::Init(owner);
    if (house == nullptr)
        return false;
    mHouse = house->GetId();
    mDoor = doorId;
    return true;
}

int32_t EActionOpenDoor::Update()
{
    const EScene* scene = EScene::GetInstance();
    EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(mHouse) : nullptr;
    // a house that went away (or never was one) leaves nothing to open
    if (house == nullptr || mOwner == nullptr)
        return kActionDone;
    const float distance = mOwner->GetDistanceToPoint(house->GetChildPosition(mDoor));
    // Exactly 100 still opens the door. Distance is tested before the lock, so a locked door that
    // is too far away reports only the distance.
    if (distance > kMaxDistance)
    {
        ConsolePrint("?door is too far away (%.2f)!", static_cast<double>(distance));
        return kActionDone;
    }
    if (house->IsDoorLocked(mDoor))
    {
        ConsolePrint("door is locked!");
        return kActionDone;
    }
    house->OpenDoor(mDoor);
    return kActionDone;
}

void EActionOpenDoor::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mHouse);
    info->SetInt(1, mDoor);
}

bool EActionOpenDoor::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mHouse);
    archive->WriteInt(mDoor);
    return true;
}

bool EActionOpenDoor::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    // Both reads go into locals, so a failed one leaves the stored house and door as they were.
    int32_t house = -1;
    int32_t door = -1;
    in.Int(house);
    in.Int(door);
    if (!in.Ok())
        return false;
    mHouse = house;
    mDoor = door;
    return true;
}
