/*
 * Gives callers access to an open house through a handle that may stop being valid at any moment.
 * The constructors and SetOpenHouse pass the actor through AsOpenHouse, which yields null for
 * another kind, and the result is kept beside the base class's own object pointer. Calls that
 * touch the house ask IsValid first and then forward to it or read its fields. Positions come back
 * either through a vector, zeroed for an invalid handle, or through separate floats, which are
 * then left as they were.
 */
#include "game/commands/interface/OpenHouseObject.h"

#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"

namespace
{
// Door side positions lie this far in front of or behind the door.
constexpr float kDoorSideDistance = 60.0f;
// Where the jump pad stands, seen from its target point.
const kit::Vector kJumpPadOffset(-200.0f, 200.0f, 0.0f);

// The type is compared before the cast because static_cast checks nothing itself. Null in gives
// null out, so callers can pass a pointer they have not tested.
EOpenHouse* AsOpenHouse(EActor* actor)
{
    if (actor == nullptr || actor->GetType() != kActorOpenHouse)
        return nullptr;
    return static_cast<EOpenHouse*>(actor);
}

// Each target is tested separately, so a caller that wants only the height can pass null for x and
// y.
void WriteOut(const kit::Vector& point, float* x, float* y, float* z)
{
    if (x != nullptr)
        *x = point.x;
    if (y != nullptr)
        *y = point.y;
    if (z != nullptr)
        *z = point.z;
}

// Returns its argument so that a guard can zero the result and leave in one statement.
kit::Vector& Zero(kit::Vector& out)
{
    out = kit::Vector(0.0f, 0.0f, 0.0f);
    return out;
}

// One new handle per occupant identifier, in order.
ObjectList<PersonObject>& FillOccupants(ObjectList<PersonObject>& out, const std::vector<int32_t>& ids)
{
    // The list gets its final length before SetAt fills it; no identifiers give a list of length
    // 0.
    out.Allocate(static_cast<int32_t>(ids.size()));
    EScene* scene = EScene::GetInstance();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // A missing scene is treated like a missing person: the slot still gets a handle, made on
        // null. Index i of the list therefore stays matched to ids[i], and the length equals the
        // occupant count.
        EPerson* person = scene != nullptr ? scene->GetPerson(ids[i]) : nullptr;
        out.SetAt(static_cast<int32_t>(i), new PersonObject(person));
    }
    return out;
}
} // namespace

// The pointer is kept only for an open house: such a handle is valid only
// for one anyway, and reading another kind as an open house is undefined.
OpenHouseObject::OpenHouseObject(EGenericObject* object) : GameObject(object), mOpenHouse(AsOpenHouse(object))
{
}

// IsValid is virtual, so a more derived handle passed in here is judged by its own stricter rule.
// If it fails, the house pointer keeps its null default.
OpenHouseObject::OpenHouseObject(const GameObject& other) : GameObject(other)
{
    if (other.IsValid())
        mOpenHouse = AsOpenHouse(other.GetGenericObject());
}

OpenHouseObject::OpenHouseObject(const ObjectHandle& other) : GameObject(other)
{
    // GameObject's constructor has read the kind only of a live actor
    mOpenHouse = AsOpenHouse(GetGenericObject());
}

// The base part keeps its object, so this cannot turn an empty handle into a valid one. Passing
// null or another kind of actor makes the handle invalid.
void OpenHouseObject::SetOpenHouse(EActor* actor)
{
    mOpenHouse = AsOpenHouse(actor);
}

// The order matters: the base check comes first so that mObject is read only after the base has
// accepted it.
bool OpenHouseObject::IsValid() const
{
    return GameObject::IsValid() && mOpenHouse != nullptr && mObject->GetType() == kActorOpenHouse;
}

// ---- Doors and entrance

int32_t OpenHouseObject::GetEntranceDoorId() const
{
    return IsValid() ? mOpenHouse->GetEntranceDoorId() : 0;
}

bool OpenHouseObject::HasNarrowEntrance() const
{
    return IsValid() && mOpenHouse->HasNarrowEntrance();
}

bool OpenHouseObject::IsEntranceLocked() const
{
    return IsValid() && mOpenHouse->IsEntranceLocked();
}

// False means either that the door is not locked or that the handle is invalid; ask IsValid first
// where the difference matters.
bool OpenHouseObject::IsDoorLocked(int32_t doorId) const
{
    return IsValid() && mOpenHouse->IsDoorLocked(doorId);
}

void OpenHouseObject::OpenDoor(int32_t doorId)
{
    if (IsValid())
        mOpenHouse->OpenDoor(doorId);
}

void OpenHouseObject::CloseDoor(int32_t doorId)
{
    if (IsValid())
        mOpenHouse->CloseDoor(doorId);
}

bool OpenHouseObject::HasDoorPart(int32_t doorId) const
{
    return IsValid() && mOpenHouse->IsDoorModel(doorId);
}

// The answer comes from the prototype's door data, not from the current lock state, so an unlocked
// entrance door still gives true. A house without a prototype and an unknown door id both give
// false.
bool OpenHouseObject::IsDoorLockable(int32_t doorId) const
{
    if (!IsValid())
        return false;
    const EOpenHousePrototype* prototype = mOpenHouse->GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(doorId) : nullptr;
    return door != nullptr && door->mEntrance;
}

// Failure is -1 here but 0 in GetEntranceDoorId, so one test does not fit both results.
int32_t OpenHouseObject::GetDoorIdByKey(int32_t key) const
{
    return IsValid() ? mOpenHouse->GetDoorIdByGroup(key) : -1;
}

kit::Vector& OpenHouseObject::GetDoorSidePosition(kit::Vector& out, int32_t doorId, bool front) const
{
    if (!IsValid())
        return Zero(out);
    // The side is chosen by the sign of the x offset alone: front asks the house for (60, 0, 0)
    // from the door, back for (-60, 0, 0).
    out = mOpenHouse->GetDoorPosition(
        doorId, kit::Vector(front ? kDoorSideDistance : -kDoorSideDistance, 0.0f, 0.0f));
    return out;
}

void OpenHouseObject::GetDoorSidePosition(int32_t doorId, bool front, float* x, float* y, float* z) const
{
    // This return cannot be left to the vector overload: that one answers zeros for an invalid
    // handle, which would then overwrite the caller's values.
    if (!IsValid())
        return;
    kit::Vector point;
    WriteOut(GetDoorSidePosition(point, doorId, front), x, y, z);
}

void OpenHouseObject::GetEntrancePosition(bool front, float* x, float* y, float* z) const
{
    if (IsValid())
        WriteOut(mOpenHouse->GetEntrancePosition(front), x, y, z);
}

kit::Vector& OpenHouseObject::GetEntrancePoint(kit::Vector& out, bool front, float distance) const
{
    if (!IsValid())
        return Zero(out);
    // With a distance, front is ignored and the sign picks the side: 150 gives the offset (150, 0,
    // 0) and -150 the opposite one. The comparison is exact, so even 0.01 takes the door branch,
    // and only 0 falls back to the entrance position.
    if (distance != 0.0f)
        out = mOpenHouse->GetDoorPosition(mOpenHouse->GetEntranceDoorId(), kit::Vector(distance, 0.0f, 0.0f));
    else
        out = mOpenHouse->GetEntrancePosition(front);
    return out;
}

// Reads the stored flag directly, while IsInsideShown asks the house, so the two can differ.
bool OpenHouseObject::IsEntranceOpen() const
{
    return IsValid() && mOpenHouse->mInteriorShown != 0;
}

bool OpenHouseObject::IsInsideShown() const
{
    return IsValid() && mOpenHouse->IsInteriorShown();
}

void OpenHouseObject::SetEntranceClosed(bool closed, bool withDoor, bool closeNow)
{
    // The house counts the other way round: closed false becomes forced true, and closed true
    // becomes forced false.
    if (IsValid())
        mOpenHouse->SetInteriorForced(!closed, withDoor, closeNow);
}

void OpenHouseObject::CloseEntrance()
{
    if (IsValid())
        mOpenHouse->CloseEntrance(true);
}

void OpenHouseObject::UpdateEntrance()
{
    if (IsValid())
        mOpenHouse->UpdateEntrance();
}

// The casts to void only mark the parameters as used. No house is touched, so no validity check is
// needed.
void OpenHouseObject::CallOpenHouseHook(int32_t value)
{
    (void)value;
}

void OpenHouseObject::CallOpenHouseHook2(int32_t a, int32_t b)
{
    (void)a;
    (void)b;
}

// ---- Jump pad

bool OpenHouseObject::HasJumpPadTarget() const
{
    return IsValid() && mOpenHouse->HasJumpPadTarget();
}

// Only the handle is checked here; whether the house has a target at all is answered by
// HasJumpPadTarget.
kit::Vector& OpenHouseObject::GetJumpPadTarget(kit::Vector& out) const
{
    if (!IsValid())
        return Zero(out);
    out = mOpenHouse->GetJumpPadTargetPosition();
    return out;
}

void OpenHouseObject::GetJumpPadTarget(float* x, float* y, float* z) const
{
    if (IsValid())
        WriteOut(mOpenHouse->GetJumpPadTargetPosition(), x, y, z);
}

kit::Vector& OpenHouseObject::GetJumpPadPosition(kit::Vector& out) const
{
    if (!IsValid())
        return Zero(out);
    // The offset is turned first and added to the target afterwards; turning the sum would swing
    // the pad around the world origin. With no rotation and a target at (1000, 1000, 50), the pad
    // stands at (800, 1200, 50).
    const kit::Vector turned = mOpenHouse->GetJumpPadTargetRotation() * kJumpPadOffset;
    const kit::Vector target = mOpenHouse->GetJumpPadTargetPosition();
    out = kit::Vector(target.x + turned.x, target.y + turned.y, target.z + turned.z);
    return out;
}

// ---- Occupants and fire

int32_t OpenHouseObject::GetSquadOccupantCount() const
{
    return IsValid() ? static_cast<int32_t>(mOpenHouse->GetSquadOccupants().size()) : 0;
}

int32_t OpenHouseObject::GetOtherOccupantCount() const
{
    return IsValid() ? static_cast<int32_t>(mOpenHouse->GetOtherOccupants().size()) : 0;
}

ObjectList<PersonObject>& OpenHouseObject::GetSquadOccupants(ObjectList<PersonObject>& out) const
{
    if (!IsValid())
    {
        // Emptied so that a list used before does not keep its earlier people.
        out.Allocate(0);
        return out;
    }
    return FillOccupants(out, mOpenHouse->GetSquadOccupants());
}

ObjectList<PersonObject>& OpenHouseObject::GetOtherOccupants(ObjectList<PersonObject>& out) const
{
    if (!IsValid())
    {
        out.Allocate(0);
        return out;
    }
    return FillOccupants(out, mOpenHouse->GetOtherOccupants());
}

bool OpenHouseObject::GetFlaggedFireObjects(ObjectList<FireObject>& out) const
{
    if (!IsValid())
        return false;
    // Matches are collected first because Allocate needs the final count, and because the caller's
    // list must stay as it was when there are none. Five fire objects with two inside give a list
    // of length 2.
    std::vector<EFireObject*> flagged;
    for (EActor* actor : mOpenHouse->mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->IsInHouse())
            flagged.push_back(fire);
    }
    if (flagged.empty())
        return false;
    out.Allocate(static_cast<int32_t>(flagged.size()));
    for (size_t i = 0; i < flagged.size(); ++i)
        out.SetAt(static_cast<int32_t>(i), new FireObject(flagged[i]));
    return true;
}

// ---- House state

bool OpenHouseObject::HasHouseState() const
{
    // Any value but 0 counts, so a state outside 1 to 3 would give true here and false from the
    // three tests below.
    return IsValid() && mOpenHouse->mJumpPadState != 0;
}

bool OpenHouseObject::IsHouseState1() const
{
    return IsValid() && mOpenHouse->mJumpPadState == 1;
}

bool OpenHouseObject::IsHouseState2() const
{
    return IsValid() && mOpenHouse->mJumpPadState == 2;
}

bool OpenHouseObject::IsHouseState3() const
{
    return IsValid() && mOpenHouse->mJumpPadState == 3;
}

int32_t OpenHouseObject::GetHouseValue() const
{
    return IsValid() ? mOpenHouse->mJumpPadId : 0;
}
