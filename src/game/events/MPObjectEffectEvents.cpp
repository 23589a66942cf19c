/*
 * Repeats particle and sound operations on the receiver's own copy of an object, found by its id
 * in the scene. The four particle events share one payload and one Execute, which leaves the
 * single differing call to Apply; the two sound events add a handle and do their own look-up.
 */
#include "game/events/MPObjectEffectEvents.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

// Null covers both a missing scene and an unknown id, so callers need one check.
EGenericObject* FindObject(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(id) : nullptr;
}

} // namespace

bool MPObjectParticleEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mObjectId) > 0;
}

bool MPObjectParticleEvent::Read(EMemoryArchive* archive)
{
    // Read into a local first, so a failed read leaves the id as it was.
    int32_t id = -1;
    if (archive->ReadInt(&id) <= 0)
        return false;
    mObjectId = id;
    return true;
}

void MPObjectParticleEvent::Execute()
{
    // Apply takes a reference and so runs only once an object was found; a further particle event
    // needs just its wire id, name and Apply.
    if (EGenericObject* object = FindObject(mObjectId))
        Apply(*object);
}

void MPStartParticleEffectEvent::Apply(EGenericObject& object)
{
    object.StartParticleEffect();
}

void MPStopParticleEffectEvent::Apply(EGenericObject& object)
{
    object.StopParticleEffect();
}

void MPPauseParticleEffectEvent::Apply(EGenericObject& object)
{
    object.PauseParticleEffect();
}

void MPResumeParticleEffectEvent::Apply(EGenericObject& object)
{
    object.ResumeParticleEffect();
}

void MPAttachSoundEvent::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
        object->AttachSound(mHandle);
}

bool MPAttachSoundEvent::Write(EMemoryArchive* archive)
{
    // The handle is written only after the id went through.
    return archive->WriteInt(mObjectId) > 0 && archive->WriteInt(mHandle) > 0;
}

bool MPAttachSoundEvent::Read(EMemoryArchive* archive)
{
    // a damaged event leaves the fields as they were
    int32_t id = -1;
    int32_t handle = 0;
    if (archive->ReadInt(&id) <= 0 || archive->ReadInt(&handle) <= 0)
        return false;
    mObjectId = id;
    mHandle = handle;
    return true;
}

void MPUnattachSoundEvent::Execute()
{
    if (EGenericObject* object = FindObject(mObjectId))
        object->DetachSound(mHandle);
}

bool MPUnattachSoundEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mObjectId) > 0 && archive->WriteInt(mHandle) > 0;
}

bool MPUnattachSoundEvent::Read(EMemoryArchive* archive)
{
    // a damaged event leaves the fields as they were
    int32_t id = -1;
    int32_t handle = 0;
    if (archive->ReadInt(&id) <= 0 || archive->ReadInt(&handle) <= 0)
        return false;
    mObjectId = id;
    mHandle = handle;
    return true;
}
