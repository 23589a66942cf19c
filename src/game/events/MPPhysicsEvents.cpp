/*
 * Replays physics changes on the scene object with the sent id: a transform with physics switched
 * on or off, or a force on all of its bodies or on one. Read takes the values in the order in
 * which Write put them, and Execute then looks the object up and applies them. The switch events
 * share one payload through their base class and differ in event id and in what Execute does. An
 * id that finds no object makes Execute do nothing.
 */
#include "game/events/MPPhysicsEvents.h"

#include "game/events/MPEventIds.h"
#include "game/events/MPEventValues.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

// Folds a missing scene into the null result, so that callers need a single check.
EGenericObject* FindObject(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

} // namespace

// The rotation matrix becomes a quaternion, so four floats travel instead of nine. The w of the
// position is set to 1, whatever the caller's vector held.
MPPhysicsSwitchEvent::MPPhysicsSwitchEvent(int32_t id, int32_t objectId, const kit::Vector& position,
                                           const kit::Matrix3& rotation)
    : MPEvent(id), mObjectId(objectId), mPosition(position.x, position.y, position.z, 1.0f),
      mOrientation(kit::Quaternion::FromMatrix(rotation))
{
}

bool MPPhysicsSwitchEvent::Write(EMemoryArchive* archive)
{
    // Read rebuilds the quaternion from the same x, y, z, w order; change both together.
    const float orientation[4] = {mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w};
    return archive->WriteInt(mObjectId) > 0 && WriteEventVector(archive, mPosition) &&
           archive->WriteFloat4(orientation) > 0;
}

bool MPPhysicsSwitchEvent::Read(EMemoryArchive* archive)
{
    // The values go into locals and reach the fields only after the last read has succeeded. An
    // event cut after the id, for example, keeps its old id as well as its old transform.
    int32_t id = -1;
    // Seeded from the field, so a component that ReadEventVector leaves alone keeps its value.
    kit::Vector position = mPosition;
    float orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (archive->ReadInt(&id) <= 0 || !ReadEventVector(archive, position) ||
        archive->ReadFloat4(orientation) <= 0)
        return false;
    mObjectId = id;
    mPosition = position;
    mOrientation = kit::Quaternion{orientation[0], orientation[1], orientation[2], orientation[3]};
    return true;
}

// The default event names object -1 with a zero position until Read fills it in.
MPEnablePhysicsEvent::MPEnablePhysicsEvent()
    : MPPhysicsSwitchEvent(kMPEnablePhysicsEvent, -1, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3())
{
}

MPEnablePhysicsEvent::MPEnablePhysicsEvent(int32_t objectId, const kit::Vector& position,
                                           const kit::Matrix3& rotation)
    : MPPhysicsSwitchEvent(kMPEnablePhysicsEvent, objectId, position, rotation)
{
}

void MPEnablePhysicsEvent::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
    {
        // The transform comes first, so that physics starts from the sent place and not from where
        // this copy happened to be.
        object->SetTransformRaw(mPosition, mOrientation.ToMatrix());
        object->EnablePhysics();
    }
}

MPDisablePhysicsEvent::MPDisablePhysicsEvent()
    : MPPhysicsSwitchEvent(kMPDisablePhysicsEvent, -1, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3())
{
}

MPDisablePhysicsEvent::MPDisablePhysicsEvent(int32_t objectId, const kit::Vector& position,
                                             const kit::Matrix3& rotation)
    : MPPhysicsSwitchEvent(kMPDisablePhysicsEvent, objectId, position, rotation)
{
}

void MPDisablePhysicsEvent::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
    {
        // The reverse of the enable event: physics stops first, and the sent transform is the last
        // thing applied.
        object->DisablePhysics();
        object->SetTransformRaw(mPosition, mOrientation.ToMatrix());
    }
}

MPApplyForceEvent::MPApplyForceEvent() : MPEvent(kMPApplyForceEvent) {}

MPApplyForceEvent::MPApplyForceEvent(int32_t objectId, const kit::Vector& force)
    : MPEvent(kMPApplyForceEvent), mObjectId(objectId), mForce(force.x, force.y, force.z, 1.0f)
{
}

void MPApplyForceEvent::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
        object->ApplyForceToAllBodies(mForce);
}

bool MPApplyForceEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mObjectId) > 0 && WriteEventVector(archive, mForce);
}

bool MPApplyForceEvent::Read(EMemoryArchive* archive)
{
    // Locals again, so that an id is never stored without the force that belongs to it.
    int32_t id = -1;
    kit::Vector force = mForce;
    if (archive->ReadInt(&id) <= 0 || !ReadEventVector(archive, force))
        return false;
    mObjectId = id;
    mForce = force;
    return true;
}

MPApplyBodyForceEvent::MPApplyBodyForceEvent() : MPEvent(kMPApplyBodyForceEvent) {}

// The parameters take the position before the force, while the payload carries the force first.
MPApplyBodyForceEvent::MPApplyBodyForceEvent(int32_t objectId, uint32_t body, const kit::Vector& position,
                                             const kit::Vector& force)
    : MPEvent(kMPApplyBodyForceEvent), mObjectId(objectId), mBody(body),
      mForce(force.x, force.y, force.z, 1.0f), mPosition(position.x, position.y, position.z, 1.0f)
{
}

void MPApplyBodyForceEvent::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
        object->ApplyForce(mBody, mPosition, mForce);
}

bool MPApplyBodyForceEvent::Write(EMemoryArchive* archive)
{
    // The body index travels as a signed int and Read casts it back, so an index of 0xFFFFFFFF
    // goes out as -1 and returns unchanged.
    return archive->WriteInt(mObjectId) > 0 && archive->WriteInt(static_cast<int32_t>(mBody)) > 0 &&
           WriteEventVector(archive, mForce) && WriteEventVector(archive, mPosition);
}

bool MPApplyBodyForceEvent::Read(EMemoryArchive* archive)
{
    int32_t id = -1;
    int32_t body = 0;
    kit::Vector force = mForce;
    kit::Vector position = mPosition;
    // The short-circuit stops at the first failed read; the order must match Write value for
    // value, since nothing in the payload marks which vector is which.
    if (archive->ReadInt(&id) <= 0 || archive->ReadInt(&body) <= 0 || !ReadEventVector(archive, force) ||
        !ReadEventVector(archive, position))
        return false;
    mObjectId = id;
    mBody = static_cast<uint32_t>(body);
    mForce = force;
    mPosition = position;
    return true;
}

// Keeps the shared payload, so that Read consumes the same values as for the enable event.
MPFreezePhysicsEvent::MPFreezePhysicsEvent()
    : MPPhysicsSwitchEvent(kMPFreezePhysicsEvent, -1, kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3())
{
}

MPUnfreezePhysicsEvent::MPUnfreezePhysicsEvent() : MPEvent(kMPUnfreezePhysicsEvent) {}

MPUnfreezePhysicsEvent::MPUnfreezePhysicsEvent(int32_t objectId)
    : MPEvent(kMPUnfreezePhysicsEvent), mObjectId(objectId)
{
}

bool MPUnfreezePhysicsEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mObjectId) > 0;
}

bool MPUnfreezePhysicsEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mObjectId) > 0;
}
