// The object's part of the developer recording: the action-recording switch
// and the per-tick record.

#include "game/objects/EGenericObject.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

void EGenericObject::SetActionRecording(bool on, EArchive* archive)
{
    mRecordActions = on;
    mRecordValue = 0;
    mRecordStream = archive;
}

void EGenericObject::WriteTransformRecord(EArchive* archive) const
{
    if (archive == nullptr)
        return;
    const float position[3] = {mPosition.x, mPosition.y, mPosition.z};
    archive->WriteVector(position);
    archive->WriteMatrix3x3(mRotation.m);
    archive->WriteString(BLString("---"));
}
