// The open house's parts (ceiling, walls, doors), its doors with their
// states and swings, and its entrance.

#include "game/objects/EOpenHouse.h"

#include "game/scene/EOpenHousePrototype.h"
#include "ge_baselib/BLConsole.h"

void EOpenHouse::Hide()
{
    EGenericObject::Hide();
}

void EOpenHouse::Show()
{
    EGenericObject::Show();
}

void EOpenHouse::HideKeepPosition()
{
    EGenericObject::HideKeepPosition();
}

void EOpenHouse::MakeInvisible()
{
    EGenericObject::MakeInvisible();
}

void EOpenHouse::SetBurning(bool burning)
{
    EGenericObject::SetBurning(burning);
}

void EOpenHouse::UpdateAttachments()
{
    EGenericObject::UpdateAttachments();
}

void EOpenHouse::UpdateChildModels()
{
    EGenericObject::UpdateChildModels();
}

void EOpenHouse::DestroyEntity(uint8_t keepIcon)
{
    EGenericObject::DestroyEntity(keepIcon);
}

kit::Vector EOpenHouse::GetChildPosition(int32_t id) const
{
    return EGenericObject::GetChildPosition(id);
}

int32_t EOpenHouse::GetPartIdByEntity(const kit::Entity* entity) const
{
    return GetChildIdByEntity(entity);
}

int32_t EOpenHouse::GetEntranceDoorId() const
{
    return 0;
}

bool EOpenHouse::IsEntranceDoor(int32_t) const
{
    return false;
}

bool EOpenHouse::HasGroundEntrance() const
{
    return true;
}

bool EOpenHouse::IsEntranceLocked() const
{
    return false;
}

bool EOpenHouse::HasEntranceModel() const
{
    return false;
}

bool EOpenHouse::IsDoorModel(int32_t id) const
{
    return mDoorModels.count(id) != 0;
}

bool EOpenHouse::IsWallModel(int32_t id) const
{
    return mWallModels.count(id) != 0;
}

bool EOpenHouse::IsDoorLocked(int32_t) const
{
    return false;
}

bool EOpenHouse::IsDoorPassable(int32_t) const
{
    return false;
}

bool EOpenHouse::IsDoorAlwaysOpen(int32_t) const
{
    return false;
}

bool EOpenHouse::IsDoorIdle(int32_t) const
{
    return true;
}

int32_t EOpenHouse::GetDoorIdByGroup(int32_t) const
{
    return -1;
}

void EOpenHouse::PlayDoorAnim(int32_t, bool, float) {}

void EOpenHouse::OpenDoor(int32_t) {}

void EOpenHouse::CloseDoor(int32_t) {}

void EOpenHouse::RemoveDoor(int32_t) {}

void EOpenHouse::RefreshDoors() {}

kit::Vector EOpenHouse::GetDoorPosition(int32_t, const kit::Vector&) const
{
    return kit::Vector{0.0f, 0.0f, 0.0f, 1.0f};
}

kit::Vector EOpenHouse::GetDoorApproachPoint(int32_t doorId, bool inFront) const
{
    return GetDoorPosition(doorId, kit::Vector{inFront ? 60.0f : -60.0f, 0.0f, 0.0f, 1.0f});
}

kit::Vector EOpenHouse::GetEntrancePosition(bool inFront) const
{
    (void)inFront;
    ConsolePrintf("?open house has NO entrance door! (%.0f / %.0f)", static_cast<double>(mPosition.x),
                  static_cast<double>(mPosition.y));
    return mPosition;
}

void EOpenHouse::UpdateDoorSwings() {}

void EOpenHouse::DestroyPartEntities() {}

void EOpenHouse::DebugDraw() {}
