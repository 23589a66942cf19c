#pragma once
// Physics events: the server switches an object's physics on or off and
// pushes its bodies; a client does the same to its copy of the object.
//
// MPEnablePhysicsEvent (28), MPDisablePhysicsEvent (29)
//   int32       object id
//   vector      position (x, y, z)
//   quaternion  orientation (x, y, z, w)
// MPFreezePhysicsEvent (30): as 28; MPUnfreezePhysicsEvent (31)
//   int32       object id
// MPApplyForceEvent (32)
//   int32       object id
//   vector      force
// MPApplyBodyForceEvent (33)
//   int32       object id
//   uint32      body index
//   vector      force
//   vector      position

#include "game/events/MPEvent.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class MPPhysicsSwitchEvent : public MPEvent
{
public:
    MPPhysicsSwitchEvent(int32_t id, int32_t objectId, const kit::Vector& position,
                         const kit::Matrix3& rotation);
    bool Write(EMemoryArchive* archive) override;
    // A damaged event leaves the fields as they were.
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion mOrientation;
};

class MPEnablePhysicsEvent : public MPPhysicsSwitchEvent
{
public:
    MPEnablePhysicsEvent();
    MPEnablePhysicsEvent(int32_t objectId, const kit::Vector& position, const kit::Matrix3& rotation);
    const char* GetName() const override { return "MPEnablePhysicsEvent"; }
    // The object takes the transform, then enables its physics.
    void Execute() override;
};

class MPDisablePhysicsEvent : public MPPhysicsSwitchEvent
{
public:
    MPDisablePhysicsEvent();
    MPDisablePhysicsEvent(int32_t objectId, const kit::Vector& position, const kit::Matrix3& rotation);
    const char* GetName() const override { return "MPDisablePhysicsEvent"; }
    // The object disables its physics, then takes the transform.
    void Execute() override;
};

// Nobody sends the freeze pair; a received one is read and does nothing,
// so that a stream carrying it stays in step.
class MPFreezePhysicsEvent : public MPPhysicsSwitchEvent
{
public:
    MPFreezePhysicsEvent();
    const char* GetName() const override { return "MPFreezePhysicsEvent"; }
};

class MPUnfreezePhysicsEvent : public MPEvent
{
public:
    MPUnfreezePhysicsEvent();
    explicit MPUnfreezePhysicsEvent(int32_t objectId);
    const char* GetName() const override { return "MPUnfreezePhysicsEvent"; }
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
};

class MPApplyForceEvent : public MPEvent
{
public:
    MPApplyForceEvent();
    MPApplyForceEvent(int32_t objectId, const kit::Vector& force);
    const char* GetName() const override { return "MPApplyForceEvent"; }
    // EGenericObject::ApplyForceToAllBodies, which enables physics first on
    // a client.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    kit::Vector mForce{0.0f, 0.0f, 0.0f, 1.0f};
};

class MPApplyBodyForceEvent : public MPEvent
{
public:
    MPApplyBodyForceEvent();
    MPApplyBodyForceEvent(int32_t objectId, uint32_t body, const kit::Vector& position,
                          const kit::Vector& force);
    const char* GetName() const override { return "MPApplyBodyForceEvent"; }
    // EGenericObject::ApplyForce.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    uint32_t mBody = 0;
    kit::Vector mForce{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
};
