// The path's map record and save record.
//
// Map record, raw little-endian values after the actor's record:
//   int32 version (263 written; newer values are read as 263)
//   the centre line's polygon record
//   int32 kind                                          from 257
//   float32 width per centre point but the last         from 258
//   float32 speed                                       from 259
//   float32 loop width (kind 2 with a point only)       from 260
//   uint8 delete at end                                 from 261
//   float32 Bezier offset                               from 262
//   int32 collision mode                                from 263, else -1
// A missing width is written as 0.
// Save record, through the archive's typed values: the actor's record, the
// centre line's record, int kind, a float width per centre point but the
// last, float speed, for a loop with a point the last point's float width,
// bool delete at end, int collision mode, float Bezier offset, bool
// preferred.
//
// A centre line whose own record is refused fails the path: what follows
// it could only be read misaligned.

#include "game/map/EPath.h"

#include "game/controller/Game.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <vector>

using namespace maprecord;

namespace
{

std::vector<const EPolygonPoint*> CentrePoints(const EPolygon& line)
{
    std::vector<const EPolygonPoint*> points;
    for (const EPolygonPoint* point : line.GetPoints())
        points.push_back(point);
    return points;
}

} // namespace

bool EPath::WriteMapData(BLFile* file)
{
    if (!EActor::WriteMapData(file))
        return false;
    bool written = WriteInt(file, kPathRecordVersion);
    written = written && mCentreLine.WriteMapData(file);
    written = written && WriteInt(file, mKind);
    const std::vector<const EPolygonPoint*> points = CentrePoints(mCentreLine);
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const float* width = FindWidth(points[i]);
        written = written && WriteFloat(file, width != nullptr ? *width : 0.0f);
    }
    written = written && WriteFloat(file, mSpeed);
    if (IsLoop() && !points.empty())
    {
        const float* width = FindWidth(points.back());
        written = written && WriteFloat(file, width != nullptr ? *width : 0.0f);
    }
    written = written && WriteByte(file, mDeleteAtEnd ? 1 : 0);
    written = written && WriteFloat(file, mBezierOffset);
    written = written && WriteInt(file, mCollisionMode);
    return written;
}

bool EPath::ReadMapData(BLFile* file)
{
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
        return false;
    if (!mCentreLine.ReadMapData(file))
        return false;

    int32_t kind = mKind;
    float speed = mSpeed;
    uint8_t deleteAtEnd = mDeleteAtEnd ? 1 : 0;
    float bezierOffset = mBezierOffset;
    int32_t collisionMode = -1;
    const std::vector<const EPolygonPoint*> points = CentrePoints(mCentreLine);
    std::vector<float> widths;
    if (version >= kPathRecordFirstWithKind && !ReadInt(file, kind))
        return false;
    if (version >= kPathRecordFirstWithWidths)
    {
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            float width = 0.0f;
            if (!ReadFloat(file, width))
                return false;
            widths.push_back(width);
        }
    }
    if (version >= kPathRecordFirstWithSpeed && !ReadFloat(file, speed))
        return false;
    if (version >= kPathRecordFirstWithLoopWidth && kind == kPathLoop && !points.empty())
    {
        float width = 0.0f;
        if (!ReadFloat(file, width))
            return false;
        widths.resize(points.size() - 1, 0.0f);
        widths.push_back(width);
    }
    if (version >= kPathRecordFirstWithDeleteAtEnd && !ReadByte(file, deleteAtEnd))
        return false;
    if (version >= kPathRecordFirstWithBezierOffset && !ReadFloat(file, bezierOffset))
        return false;
    if (version >= kPathRecordFirstWithCollisionMode && !ReadInt(file, collisionMode))
        return false;

    // the whole record is there
    mKind = kind;
    mSpeed = speed;
    mDeleteAtEnd = deleteAtEnd != 0;
    mBezierOffset = bezierOffset;
    mCollisionMode = collisionMode;
    for (size_t i = 0; i < widths.size(); ++i)
        mWidths.Insert(points[i]->mId, widths[i]);

    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    RebuildLanes();
    if (QOR::Game::GetInstance() != nullptr && SplitLongSegments())
        UpdateWidths(true);
    return true;
}

bool EPath::SplitLongSegments()
{
    bool inserted = false;
    const EPolygon::PointNode* node = mCentreLine.GetPoints().GetHead();
    while (node != nullptr && node->mNext != nullptr)
    {
        const kit::Vector a = node->mItem->GetPosition();
        const kit::Vector b = node->mNext->mItem->GetPosition();
        // a damaged record must not split without end: an endless segment
        // stays, and the line grows to a bounded number of points
        const float length = (b - a).Length();
        if (std::isfinite(length) && length > kSplitLength && mCentreLine.GetPointCount() < kMaxSplitPoints)
        {
            // the same segment is looked at again, now half as long
            if (mCentreLine.InsertPointAfter(node->mItem, (a + b) * 0.5f) == nullptr)
                break;
            inserted = true;
            continue;
        }
        node = node->mNext;
    }
    return inserted;
}

bool EPath::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EActor::SerializeTo(archive) || !mCentreLine.SerializeTo(archive))
        return false;
    bool written = archive->WriteInt(mKind) > 0;
    const std::vector<const EPolygonPoint*> points = CentrePoints(mCentreLine);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        written &= archive->WriteFloat(GetWidth(points[i])) > 0;
    written &= archive->WriteFloat(mSpeed) > 0;
    if (IsLoop() && !points.empty())
        written &= archive->WriteFloat(GetWidth(points.back())) > 0;
    written &= archive->WriteBool(mDeleteAtEnd) > 0;
    written &= archive->WriteInt(mCollisionMode) > 0;
    written &= archive->WriteFloat(mBezierOffset) > 0;
    written &= archive->WriteBool(mPreferred) > 0;
    return written;
}

bool EPath::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EActor::SerializeFrom(archive) || !mCentreLine.SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t kind = mKind;
    in.Int(kind);
    const std::vector<const EPolygonPoint*> points = CentrePoints(mCentreLine);
    std::vector<float> widths(points.empty() ? 0 : points.size() - 1, 0.0f);
    for (float& width : widths)
        in.Float(width);
    float speed = mSpeed;
    in.Float(speed);
    if (kind == kPathLoop && !points.empty())
    {
        float width = 0.0f;
        in.Float(width);
        widths.push_back(width);
    }
    bool deleteAtEnd = mDeleteAtEnd;
    int32_t collisionMode = mCollisionMode;
    float bezierOffset = mBezierOffset;
    bool preferred = mPreferred;
    in.Bool(deleteAtEnd);
    in.Int(collisionMode);
    in.Float(bezierOffset);
    in.Bool(preferred);
    if (!in.Ok())
        return false;

    mKind = kind;
    mSpeed = speed;
    mDeleteAtEnd = deleteAtEnd;
    mCollisionMode = collisionMode;
    mBezierOffset = bezierOffset;
    mPreferred = preferred;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        if (auto* node = mWidths.Find(points[i]->mId))
            node->mValue = widths[i];
        else
            mWidths.Insert(points[i]->mId, widths[i]);
    }
    RebuildLanes();
    return true;
}
