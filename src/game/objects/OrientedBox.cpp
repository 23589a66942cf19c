#include "game/objects/OrientedBox.h"

#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <cstring>

using maprecord::ArchiveComplete;

namespace
{

void PutFloats(uint8_t*& p, const float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        maprecord::PutFloat(p, values[i]);
        p += 4;
    }
}

void GetFloats(const uint8_t*& p, float* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        values[i] = maprecord::GetFloat(p);
        p += 4;
    }
}

} // namespace

OrientedBox::OrientedBox(const kit::Vector& halfExtents, const kit::Vector& centre,
                         const kit::Matrix3& rotation)
{
    Init(halfExtents, centre, rotation);
}

void OrientedBox::Init(const kit::Vector& halfExtents, const kit::Vector& centre,
                       const kit::Matrix3& rotation)
{
    mHalfExtents = kit::Vector(halfExtents.x, halfExtents.y, halfExtents.z, 1.0f);
    mCentre = kit::Vector(centre.x, centre.y, centre.z, 1.0f);
    mRotation = rotation;
    UpdateRadii();
    ComputeBounds();
}

void OrientedBox::SetCenter(const kit::Vector& centre)
{
    mCentre = kit::Vector(centre.x, centre.y, centre.z, 1.0f);
    mBoundsValid = false;
}

void OrientedBox::SetRotation(const kit::Matrix3& rotation)
{
    mRotation = rotation;
    mBoundsValid = false;
}

void OrientedBox::SetExtents(const kit::Vector& halfExtents)
{
    mHalfExtents = kit::Vector(halfExtents.x, halfExtents.y, halfExtents.z, 1.0f);
    UpdateRadii();
    mBoundsValid = false;
}

void OrientedBox::UpdateRadii()
{
    const kit::Vector& e = mHalfExtents;
    mRadius = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    mGroundRadius = std::sqrt(e.x * e.x + e.y * e.y);
}

void OrientedBox::ComputeBounds()
{
    const float x = mHalfExtents.x;
    const float y = mHalfExtents.y;
    const float z = mHalfExtents.z;
    const kit::Vector corners[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                                    {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    for (int32_t i = 0; i < 8; ++i)
    {
        const kit::Vector p = mRotation * corners[i] + mCentre;
        if (i == 0)
        {
            mBoundsMin = p;
            mBoundsMax = p;
            continue;
        }
        mBoundsMin = kit::Vector(std::fmin(mBoundsMin.x, p.x), std::fmin(mBoundsMin.y, p.y),
                                 std::fmin(mBoundsMin.z, p.z));
        mBoundsMax = kit::Vector(std::fmax(mBoundsMax.x, p.x), std::fmax(mBoundsMax.y, p.y),
                                 std::fmax(mBoundsMax.z, p.z));
    }
    mBoundsMin.w = 1.0f;
    mBoundsMax.w = 1.0f;
    mBoundsValid = true;
}

bool OrientedBox::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    const float extents[3] = {mHalfExtents.x, mHalfExtents.y, mHalfExtents.z};
    const float centre[3] = {mCentre.x, mCentre.y, mCentre.z};
    const float boundsMin[3] = {mBoundsMin.x, mBoundsMin.y, mBoundsMin.z};
    const float boundsMax[3] = {mBoundsMax.x, mBoundsMax.y, mBoundsMax.z};
    archive->WriteVector(extents);
    archive->WriteVector(centre);
    archive->WriteMatrix3x3(mRotation.m);
    archive->WriteVector(boundsMin);
    archive->WriteVector(boundsMax);
    archive->WriteFloat(mRadius);
    return true;
}

bool OrientedBox::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    float extents[3];
    float centre[3];
    float rotation[9];
    float boundsMin[3];
    float boundsMax[3];
    float radius = 0.0f;
    if (!ArchiveComplete(archive->ReadVector(extents), 12) ||
        !ArchiveComplete(archive->ReadVector(centre), 12) ||
        !ArchiveComplete(archive->ReadMatrix3x3(rotation), 36) ||
        !ArchiveComplete(archive->ReadVector(boundsMin), 12) ||
        !ArchiveComplete(archive->ReadVector(boundsMax), 12) ||
        !ArchiveComplete(archive->ReadFloat(&radius), 4))
        return false;
    mHalfExtents = kit::Vector(extents[0], extents[1], extents[2], 1.0f);
    mCentre = kit::Vector(centre[0], centre[1], centre[2], 1.0f);
    std::memcpy(mRotation.m, rotation, sizeof rotation);
    mBoundsMin = kit::Vector(boundsMin[0], boundsMin[1], boundsMin[2], 1.0f);
    mBoundsMax = kit::Vector(boundsMax[0], boundsMax[1], boundsMax[2], 1.0f);
    mRadius = radius;
    mGroundRadius = std::sqrt(extents[0] * extents[0] + extents[1] * extents[1]);
    mBoundsValid = false;
    return true;
}

bool OrientedBox::WriteMapData(BLFile* file) const
{
    if (file == nullptr)
        return false;
    uint8_t bytes[kMapRecordBytes];
    uint8_t* p = bytes;
    const float extents[3] = {mHalfExtents.x, mHalfExtents.y, mHalfExtents.z};
    const float centre[3] = {mCentre.x, mCentre.y, mCentre.z};
    const float boundsMin[3] = {mBoundsMin.x, mBoundsMin.y, mBoundsMin.z};
    const float boundsMax[3] = {mBoundsMax.x, mBoundsMax.y, mBoundsMax.z};
    PutFloats(p, extents, 3);
    PutFloats(p, centre, 3);
    PutFloats(p, mRotation.m, 9);
    PutFloats(p, boundsMin, 3);
    PutFloats(p, boundsMax, 3);
    PutFloats(p, &mRadius, 1);
    return file->Write(bytes, kMapRecordBytes) == kMapRecordBytes;
}

bool OrientedBox::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    uint8_t bytes[kMapRecordBytes];
    if (file->Read(bytes, kMapRecordBytes) != kMapRecordBytes)
        return false;
    const uint8_t* p = bytes;
    float extents[3];
    float centre[3];
    float boundsMin[3];
    float boundsMax[3];
    GetFloats(p, extents, 3);
    GetFloats(p, centre, 3);
    GetFloats(p, mRotation.m, 9);
    GetFloats(p, boundsMin, 3);
    GetFloats(p, boundsMax, 3);
    GetFloats(p, &mRadius, 1);
    mHalfExtents = kit::Vector(extents[0], extents[1], extents[2], 1.0f);
    mCentre = kit::Vector(centre[0], centre[1], centre[2], 1.0f);
    mBoundsMin = kit::Vector(boundsMin[0], boundsMin[1], boundsMin[2], 1.0f);
    mBoundsMax = kit::Vector(boundsMax[0], boundsMax[1], boundsMax[2], 1.0f);
    mGroundRadius = std::sqrt(extents[0] * extents[0] + extents[1] * extents[1]);
    mBoundsValid = false;
    return true;
}
