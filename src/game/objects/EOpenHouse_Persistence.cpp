// The open house's map record, save state and network delta.

#include "game/objects/EOpenHouse.h"

bool EOpenHouse::WriteMapData(BLFile* file)
{
    return EGenericObject::WriteMapData(file);
}

bool EOpenHouse::ReadMapData(BLFile* file)
{
    return EGenericObject::ReadMapData(file);
}

bool EOpenHouse::SerializeTo(EArchive* archive)
{
    return EGenericObject::SerializeTo(archive);
}

bool EOpenHouse::SerializeFrom(EArchive* archive)
{
    return EGenericObject::SerializeFrom(archive);
}

int32_t EOpenHouse::NetWriteDelta(EArchive* stream, int32_t mode)
{
    return EGenericObject::NetWriteDelta(stream, mode);
}

void EOpenHouse::NetReadDelta(EArchive* stream)
{
    EGenericObject::NetReadDelta(stream);
}
