#pragma once
// Object effect events: the server tells its clients that the particle
// effect of a particle-effect object started, stopped, paused or resumed,
// or that a networked sound now follows an object. A client runs the same
// operation on its copy of the object; an identifier the scene does not
// know changes nothing.
//
// MPStartParticleEffectEvent (34), MPStopParticleEffectEvent (35),
// MPPauseParticleEffectEvent (96), MPResumeParticleEffectEvent (97)
//   int32  object id
//
// MPAttachSoundEvent (82), MPUnattachSoundEvent (83)
//   int32  object id
//   int32  sound handle

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"

#include <cstdint>

class EGenericObject;

// The payload and the look-up that the four particle events share.
class MPObjectParticleEvent : public MPEvent
{
public:
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;
    void Execute() override;

    int32_t mObjectId = -1;

protected:
    MPObjectParticleEvent(int32_t wireId, int32_t objectId) : MPEvent(wireId), mObjectId(objectId) {}
    // The operation on the client's object.
    virtual void Apply(EGenericObject& object) = 0;
};

class MPStartParticleEffectEvent : public MPObjectParticleEvent
{
public:
    explicit MPStartParticleEffectEvent(int32_t objectId = -1)
        : MPObjectParticleEvent(kMPStartParticleEffectEvent, objectId)
    {
    }
    const char* GetName() const override { return "MPStartParticleEffectEvent"; }

protected:
    void Apply(EGenericObject& object) override;
};

class MPStopParticleEffectEvent : public MPObjectParticleEvent
{
public:
    explicit MPStopParticleEffectEvent(int32_t objectId = -1)
        : MPObjectParticleEvent(kMPStopParticleEffectEvent, objectId)
    {
    }
    const char* GetName() const override { return "MPStopParticleEffectEvent"; }

protected:
    void Apply(EGenericObject& object) override;
};

class MPPauseParticleEffectEvent : public MPObjectParticleEvent
{
public:
    explicit MPPauseParticleEffectEvent(int32_t objectId = -1)
        : MPObjectParticleEvent(kMPPauseParticleEffectEvent, objectId)
    {
    }
    const char* GetName() const override { return "MPPauseParticleEffectEvent"; }

protected:
    void Apply(EGenericObject& object) override;
};

class MPResumeParticleEffectEvent : public MPObjectParticleEvent
{
public:
    explicit MPResumeParticleEffectEvent(int32_t objectId = -1)
        : MPObjectParticleEvent(kMPResumeParticleEffectEvent, objectId)
    {
    }
    const char* GetName() const override { return "MPResumeParticleEffectEvent"; }

protected:
    void Apply(EGenericObject& object) override;
};

class MPAttachSoundEvent : public MPEvent
{
public:
    MPAttachSoundEvent(int32_t objectId = -1, int32_t handle = 0)
        : MPEvent(kMPAttachSoundEvent), mObjectId(objectId), mHandle(handle)
    {
    }
    const char* GetName() const override { return "MPAttachSoundEvent"; }
    // EGenericObject::AttachSound on the object the scene knows.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    int32_t mHandle = 0;
};

class MPUnattachSoundEvent : public MPEvent
{
public:
    MPUnattachSoundEvent(int32_t objectId = -1, int32_t handle = 0)
        : MPEvent(kMPUnattachSoundEvent), mObjectId(objectId), mHandle(handle)
    {
    }
    const char* GetName() const override { return "MPUnattachSoundEvent"; }
    // EGenericObject::DetachSound on the object the scene knows, of any
    // kind: a sound attached to a person or a plain object is let go on the
    // clients too.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    int32_t mHandle = 0;
};
