/*
 * Writes a hit record to an archive and reads it back in the same field order, so the two methods
 * must change together.
 */
#include "game/persons/PersonHitRecord.h"

bool PersonHitRecord::SerializeTo(EArchive* archive)
{
    const float xyz[3] = {direction.x, direction.y, direction.z};
    archive->WriteFloat(amount);
    archive->WriteVector(xyz);
    archive->WriteInt(kind);
    archive->WriteInt(sourceId);
    return true;
}

bool PersonHitRecord::SerializeFrom(EArchive* archive)
{
    float readAmount = 0.0f;
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    int32_t readKind = 0;
    int32_t readSource = -1;
    // Each read must return its full byte count, 12 for the three floats; the first short one ends
    // the chain.
    if (archive->ReadFloat(&readAmount) != 4 || archive->ReadVector(xyz) != 12 ||
        archive->ReadInt(&readKind) != 4 || archive->ReadInt(&readSource) != 4)
        return false;
    amount = readAmount;
    direction = kit::Vector(xyz[0], xyz[1], xyz[2], 1.0f);
    kind = readKind;
    sourceId = readSource;
    return true;
}
