// The save records of the collision volumes. A record is read whole before
// the volume takes it: a damaged one leaves the volume as it was and names
// the step that failed on the console.

#include "game/router/ECollisionObject.h"

#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

#include <array>

namespace
{

// A volume without an owner is saved as -1, the value ResolveOwner turns back into null.
int32_t OwnerId(const EActor* owner)
{
    return owner != nullptr ? owner->GetId() : -1;
}

// The identifier is looked up while the record is read, so the owner has to be in the scene by
// then. Without a scene the volume comes back without an owner.
EActor* ResolveOwner(int32_t id)
{
    if (id == -1)
        return nullptr;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetActor(id) : nullptr;
}

} // namespace

// The order of the writes is the record's format, and ReadBaseValues reads in the same order, so
// both must change together. A false return can leave part of the record already in the archive.
bool ECollisionObject::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->PutInt(mId);
    archive->PutInt(mKind);
    archive->PutInt(OwnerId(mOwner));
    if (!mFootprint.SerializeTo(archive))
        return false;
    for (float value : mSpeedValues)
        archive->PutFloat(value);
    archive->PutBool(mIgnoreOwner);
    // The stamp goes out as a signed value and is cast back on reading: 4294967295 is written as
    // -1 and comes back as 4294967295.
    archive->WriteLong(static_cast<int32_t>(mStamp));
    return true;
}

bool ECollisionObject::ReadBaseRecord(EArchive* archive)
{
    if (!ReadBaseValues(archive))
    {
        ConsolePrintf("?ECollisionObject::SerializeFrom failed");
        return false;
    }
    return true;
}

// Everything is read into locals, and the members are assigned only after the last read has
// succeeded.
bool ECollisionObject::ReadBaseValues(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader in(archive);
    int32_t id = 0;
    int32_t kind = 0;
    int32_t ownerId = -1;
    in.Int(id);
    in.Int(kind);
    in.Int(ownerId);
    ERouterPolygon outline;
    // The outline reads from the archive directly, not through the Reader, so its result needs a
    // check of its own.
    if (!in.Ok() || !outline.SerializeFrom(archive))
        return false;
    std::array<float, kMovementClasses> values{};
    for (float& value : values)
        in.Float(value);
    bool ignoreOwner = false;
    in.Bool(ignoreOwner);
    int32_t stamp = 0;
    if (!in.Ok() || !maprecord::ArchiveComplete(archive->ReadLong(&stamp), 4))
        return false;
    mId = id;
    mKind = kind;
    mOwner = ResolveOwner(ownerId);
    mFootprint = outline;
    mSpeedValues = values;
    mIgnoreOwner = ignoreOwner;
    mStamp = static_cast<uint32_t>(stamp);
    return true;
}

bool ECollisionObject::SerializeFrom(EArchive* archive)
{
    if (!ReadBaseRecord(archive))
        return false;
    // Reached only with a complete record, so a damaged one does not touch the counter.
    RaiseIdCounter(mId);
    return true;
}

bool ECollisionVObject::SerializeTo(EArchive* archive)
{
    if (!ECollisionObject::SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mMin);
    saverecord::WriteVector(archive, mMax);
    archive->PutBool(mConcave);
    return true;
}

bool ECollisionVObject::SerializeFrom(EArchive* archive)
{
    // ReadBaseRecord changes its object as soon as the base part is good. Reading into a copy
    // keeps this volume whole when one of the later fields fails.
    ECollisionVObject read(*this);
    if (!read.ReadBaseRecord(archive))
    {
        ConsolePrintf("?ECollisionVObject::SerializeFrom failed");
        return false;
    }
    saverecord::Reader in(archive);
    in.Vector(read.mMin);
    in.Vector(read.mMax);
    in.Bool(read.mConcave);
    if (!in.Ok())
    {
        ConsolePrintf("?ECollisionVObject::SerializeFrom failed");
        return false;
    }
    *this = read;
    RaiseIdCounter(mId);
    return true;
}

bool ECollisionBox::SerializeTo(EArchive* archive)
{
    if (!ECollisionObject::SerializeTo(archive) || !mBox.SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mLocalOffset);
    archive->PutMatrix3x3(mLocalRotation.m);
    archive->PutBool(mFootprintDirty);
    archive->PutBool(mFixedRotation);
    archive->PutInt(mVirtualTestMode);
    return true;
}

bool ECollisionBox::SerializeFrom(EArchive* archive)
{
    // A copy again, since the box or the fields behind it can still fail after the base part was
    // taken.
    ECollisionBox read(*this);
    if (!read.ReadBaseRecord(archive))
    {
        ConsolePrintf("?ECollisionBox::SerializeFrom failed 1");
        return false;
    }
    if (!read.mBox.SerializeFrom(archive))
    {
        ConsolePrintf("?ECollisionBox::SerializeFrom failed 2");
        return false;
    }
    saverecord::Reader in(archive);
    in.Vector(read.mLocalOffset);
    in.Matrix(read.mLocalRotation);
    in.Bool(read.mFootprintDirty);
    in.Bool(read.mFixedRotation);
    in.Int(read.mVirtualTestMode);
    if (!in.Ok())
    {
        ConsolePrintf("?ECollisionBox::SerializeFrom failed 2");
        return false;
    }
    *this = read;
    RaiseIdCounter(mId);
    // A volume saved with its footprint marked dirty gets it rebuilt at load, after the
    // assignment, so that the box just read is in place.
    if (mFootprintDirty)
        RebuildFootprint();
    return true;
}
