// The polygon's map record and save record.
//
// Map record, raw little-endian values, no tag:
//   int32 version (258 written; a reader refuses above 258, unsigned)
//   int32 point count n
//   n x (float x, float y, float z)
//   uint8 closed                          from version 258
//   3 x uint8 colour R, G, B              (A is not stored)
//   6 x float box min x, y, z, max x, y, z from version 257
// Save record, through the archive's typed values: int count, per point
// three floats, bool closed, three bytes R, G, B, vector box min, vector box
// max.
//
// A negative point count reads no points. Every count is checked against the
// bytes that remain before anything is allocated, and a record that is
// damaged or cut short, or holds a point outside the world's reach
// (WorldBounds.h), leaves the polygon exactly as it was.

#include "game/map/EPolygon.h"

#include "game/world/MapRecordIO.h"
#include "game/world/WorldBounds.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

using namespace maprecord;

namespace
{

// Bytes of one point in the map record.
constexpr int64_t kMapPointBytes = 12;

// A point outside the world's reach is damage: said, and the record refused.
bool PointInReach(const char* reader, int32_t index, int32_t count, float x, float y, float z)
{
    if (worldbounds::IsRecordPosition(x, y, z))
        return true;
    ConsolePrintf("?%s: point %d of %d lies outside the map (%g, %g, %g)", reader, index, count,
                  static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
    return false;
}

} // namespace

bool EPolygon::WriteMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    RecalcBounds();
    bool written = WriteInt(file, kPolygonRecordVersion);
    written &= WriteInt(file, mPoints.GetCount());
    for (const EPolygonPoint* point : mPoints)
    {
        uint8_t bytes[kMapPointBytes];
        PutFloat(bytes, point->x);
        PutFloat(bytes + 4, point->y);
        PutFloat(bytes + 8, point->z);
        written &= file->Write(bytes, kMapPointBytes) == kMapPointBytes;
    }
    uint8_t tail[4 + 24];
    tail[0] = mClosed ? 1 : 0;
    tail[1] = mColor[0];
    tail[2] = mColor[1];
    tail[3] = mColor[2];
    const float box[6] = {mBoundsMin.x, mBoundsMin.y, mBoundsMin.z, mBoundsMax.x, mBoundsMax.y, mBoundsMax.z};
    for (int32_t i = 0; i < 6; ++i)
        PutFloat(tail + 4 + 4 * i, box[i]);
    written &= file->Write(tail, sizeof tail) == static_cast<int32_t>(sizeof tail);
    return written;
}

bool EPolygon::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
        return false;
    if (static_cast<uint32_t>(version) > static_cast<uint32_t>(kPolygonRecordVersion))
    {
        ConsolePrintf("Invalid polygon version");
        return false;
    }
    int32_t count = 0;
    if (!ReadInt(file, count))
        return false;
    if (count < 0)
        count = 0;
    if (count * kMapPointBytes > BytesLeft(file))
        return false;

    // A compressed map's size is only its header's claim: the list grows
    // with the points that really arrive.
    std::vector<kit::Vector> points;
    points.reserve(static_cast<size_t>(std::min<int64_t>(count, BLFile::kReadStep / kMapPointBytes)));
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t bytes[kMapPointBytes];
        if (file->Read(bytes, kMapPointBytes) != kMapPointBytes)
            return false;
        const float x = GetFloat(bytes);
        const float y = GetFloat(bytes + 4);
        const float z = GetFloat(bytes + 8);
        if (!PointInReach("EPolygon::ReadMapData", i, count, x, y, z))
            return false;
        points.emplace_back(x, y, z);
    }

    bool closed = mClosed;
    if (version >= kPolygonRecordFirstWithClosed)
    {
        uint8_t flag = 0;
        if (file->Read(&flag, 1) != 1)
            return false;
        closed = flag != 0;
    }
    uint8_t colour[3];
    if (file->Read(colour, 3) != 3)
        return false;
    float box[6] = {};
    const bool hasBox = version >= kPolygonRecordFirstWithBox;
    if (hasBox)
    {
        uint8_t bytes[24];
        if (file->Read(bytes, 24) != 24)
            return false;
        for (int32_t i = 0; i < 6; ++i)
            box[i] = GetFloat(bytes + 4 * i);
    }

    // the whole record is there: only now does the polygon change
    AppendReadPoints(points);
    mClosed = closed;
    mColor[0] = colour[0];
    mColor[1] = colour[1];
    mColor[2] = colour[2];
    if (hasBox)
    {
        mBoundsMin = kit::Vector(box[0], box[1], box[2], 1.0f);
        mBoundsMax = kit::Vector(box[3], box[4], box[5], 1.0f);
    }
    else
    {
        RecalcBounds();
    }
    return true;
}

bool EPolygon::SerializeTo(EArchive* archive) const
{
    if (archive == nullptr)
        return false;
    bool written = archive->WriteInt(mPoints.GetCount()) > 0;
    for (const EPolygonPoint* point : mPoints)
    {
        written &= archive->WriteFloat(point->x) > 0;
        written &= archive->WriteFloat(point->y) > 0;
        written &= archive->WriteFloat(point->z) > 0;
    }
    written &= archive->WriteBool(mClosed) > 0;
    written &= archive->WriteUChar(mColor[0]) > 0;
    written &= archive->WriteUChar(mColor[1]) > 0;
    written &= archive->WriteUChar(mColor[2]) > 0;
    const float boundsMin[3] = {mBoundsMin.x, mBoundsMin.y, mBoundsMin.z};
    const float boundsMax[3] = {mBoundsMax.x, mBoundsMax.y, mBoundsMax.z};
    written &= archive->WriteVector(boundsMin) > 0;
    written &= archive->WriteVector(boundsMax) > 0;
    return written;
}

bool EPolygon::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    int32_t count = 0;
    if (!ArchiveComplete(archive->ReadInt(&count), 4))
        return false;
    // Points are gathered one by one as they are read, never reserved from
    // the count, so a damaged count allocates no more than the archive holds.
    std::vector<kit::Vector> points;
    for (int32_t i = 0; i < count; ++i)
    {
        float xyz[3];
        if (!ArchiveComplete(archive->ReadFloat(&xyz[0]), 4) ||
            !ArchiveComplete(archive->ReadFloat(&xyz[1]), 4) ||
            !ArchiveComplete(archive->ReadFloat(&xyz[2]), 4))
            return false;
        if (!PointInReach("EPolygon::SerializeFrom", i, count, xyz[0], xyz[1], xyz[2]))
            return false;
        points.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    bool closed = false;
    uint8_t colour[3] = {};
    float boundsMin[3] = {};
    float boundsMax[3] = {};
    // a bool is one byte in a file, one bit in a memory archive
    if (archive->ReadBool(&closed) <= 0 || !ArchiveComplete(archive->ReadUChar(&colour[0]), 1) ||
        !ArchiveComplete(archive->ReadUChar(&colour[1]), 1) ||
        !ArchiveComplete(archive->ReadUChar(&colour[2]), 1) ||
        !ArchiveComplete(archive->ReadVector(boundsMin), 12) ||
        !ArchiveComplete(archive->ReadVector(boundsMax), 12))
        return false;

    AppendReadPoints(points);
    mClosed = closed;
    mColor[0] = colour[0];
    mColor[1] = colour[1];
    mColor[2] = colour[2];
    mBoundsMin = kit::Vector(boundsMin[0], boundsMin[1], boundsMin[2], 1.0f);
    mBoundsMax = kit::Vector(boundsMax[0], boundsMax[1], boundsMax[2], 1.0f);
    return true;
}

void EPolygon::AppendReadPoints(const std::vector<kit::Vector>& points)
{
    int32_t id = 0;
    for (const kit::Vector& position : points)
    {
        EPolygonPoint* point = new EPolygonPoint;
        point->x = position.x;
        point->y = position.y;
        point->z = position.z;
        point->mId = id++;
        mPoints.PushBack(point);
    }
    ++mChangeCounter;
    mNextPointId = id;
}
