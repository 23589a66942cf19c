/*
 * Moves an ambient polygon through save-game archives and map files, with the actor's base record
 * first, then the outline, then the sound name. Writers and readers must keep that order in step.
 * Both readers load the outline into a local polygon and copy it over once its read has succeeded.
 */
#include "game/world/EAmbientPolygon.h"

#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/EArchive.h"

bool EAmbientPolygon::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive))
        return false;
    if (!mPolygon.SerializeTo(archive))
        return false;
    archive->WriteString(mSoundName);
    return true;
}

bool EAmbientPolygon::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    // read aside first: a record cut short keeps the points
    EPolygon read;
    if (!read.SerializeFrom(archive))
        return false;
    mPolygon.CopyFrom(read);
    mPolygon.SetClosed(read.IsClosed());
    archive->ReadString(&mSoundName);
    return true;
}

bool EAmbientPolygon::WriteMapData(BLFile* file)
{
    if (!EActor::WriteMapData(file))
        return false;
    if (!maprecord::WriteInt(file, kAmbientPolygonMapVersion))
        return false;
    if (!mPolygon.WriteMapData(file))
        return false;
    return WriteWStringToFile(file, mSoundName);
}

bool EAmbientPolygon::ReadMapData(BLFile* file)
{
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!maprecord::ReadInt(file, version))
        return false;
    // every version is taken: the fields below are the same in all of them
    EPolygon read;
    if (!read.ReadMapData(file))
        return false;
    BLWString name;
    // The version decides the text width: 257 reads a wide name, 256 a narrow one.
    if (!maprecord::ReadName(file, version >= kAmbientPolygonFirstWithWideName, name))
        return false;
    // Assigned after the last read that can fail, so a broken name keeps the old outline too. The
    // base actor's record has been read by then.
    mPolygon.CopyFrom(read);
    mSoundName = name;
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    return true;
}
