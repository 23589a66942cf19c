// The street: widths, sides, type, terrain, the hand-over to the route
// finder, drawing and records.
//
// Map record, raw little-endian values after the actor's record:
//   int32 version (258 written; newer values are read as 258)
//   the centre line's polygon record
//   float32 width per centre point but the last (0 for a missing width)
//   int32 street type                                   from 257
//   terrain name: int32 length, the characters, a NUL   from 258
// Save record, through the archive's typed values: the actor's record, the
// centre line's record, a float width per centre point but the last, int
// street type, the terrain name as a string.
//
// A record that is refused or cut short fails the street, which is then not
// handed to the route finder.

#include "game/map/EStreet.h"

#include "game/map/LaneGeometry.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitRenderer.h"

#include <vector>

using namespace maprecord;

namespace
{

// Turns the linked list into an array so that neighbours can be reached by index. The pointers
// still belong to the line and become stale when its points are replaced.
std::vector<const EPolygonPoint*> PointsOf(const EPolygon& line)
{
    std::vector<const EPolygonPoint*> points;
    for (const EPolygonPoint* point : line.GetPoints())
        points.push_back(point);
    return points;
}

void UpdateInRouter(EStreet* street, bool updateNow)
{
    // Without a route finder the street changes silently.
    if (ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->UpdateStreet(street, updateNow);
}

void DrawLine(const kit::Vector& from, const kit::Vector& to, uint8_t r, uint8_t g, uint8_t b)
{
    // Drawing goes through an optional hook; when it is unset, the call does nothing.
    const auto& draw = GetWorldHooks().drawLine3D;
    if (draw)
        draw(from, to, r, g, b, 255, 1.0f);
}

// Lines between consecutive side points; with boxes every point that has a
// successor gets one.
void DrawSide(const EPolygon& side, bool selected, bool boxes)
{
    const uint8_t r = selected ? 160 : 60;
    const uint8_t g = selected ? 255 : 160;
    const uint8_t b = selected ? 255 : 160;
    // The walk ends at the node without a successor, so four side points give three lines and,
    // with boxes on, three boxes.
    for (const EPolygon::PointNode* node = side.GetPoints().GetHead();
         node != nullptr && node->mNext != nullptr; node = node->mNext)
    {
        const kit::Vector p = node->mItem->GetPosition();
        DrawLine(p, node->mNext->mItem->GetPosition(), r, g, b);
        if (boxes)
        {
            const kit::BoundingBox box(kit::Vector(p.x - 10.0f, p.y - 10.0f, p.z - 10.0f),
                                       kit::Vector(p.x + 10.0f, p.y + 10.0f, p.z + 10.0f));
            kit::GetRenderer().DrawBoundingBox(box, 0xFFFFFFA0u, 2.0f);
        }
    }
}

} // namespace

EStreet::EStreet() : EActor(kActorStreet)
{
    mCentreLine.SetClosed(false);
    // The sides are derived from the centre line and the widths, so their rebuilding must not fill
    // the undo history.
    mSideA.SetRecordUndo(false);
    mSideB.SetRecordUndo(false);
    // Taken after SetClosed, so that setting up the line does not look like an edit to
    // UpdateWidths.
    mLastCentreChange = mCentreLine.GetChangeCounter();
    SetTerrainType(BLString(kDefaultTerrain));
}

EStreet::~EStreet()
{
    mWidths.Clear();
}

void EStreet::SetStreetType(int32_t type)
{
    // An unchanged type returns early and spares the route finder an update.
    if (type == mStreetType)
        return;
    mStreetType = type;
    UpdateInRouter(this, true);
}

void EStreet::SetTerrainType(const BLString& name)
{
    // The name is kept even when it cannot be resolved, so it is still written to records. The
    // type is looked up only here; without a terrain table it is null, which DebugDraw checks for.
    mTerrainName = name;
    const ETerrainTable* table = ETerrainTable::GetInstance();
    mTerrainType = table != nullptr ? table->GetTerrainType(name) : nullptr;
}

// --- widths and sides ---

const float* EStreet::FindWidth(const EPolygonPoint* point) const
{
    // Widths are keyed by point identifier rather than by index, so inserting a point does not
    // shift the others' widths. Null means that no width is stored, which UpdateWidths must be
    // able to tell from a stored 0.
    if (point == nullptr)
        return nullptr;
    const auto* node = mWidths.Find(point->mId);
    return node != nullptr ? &node->mValue : nullptr;
}

float EStreet::GetWidth(const EPolygonPoint* point) const
{
    if (point == nullptr)
        return 0.0f;
    // A width belongs to the stretch from its point to the next, so the last point borrows its
    // predecessor's. With 400 at A and 600 at B in the line A, B, C, asking for C gives 600; a
    // line of a single point gives 0.
    const EPolygon::PointNode* tail = mCentreLine.GetPoints().GetTail();
    if (tail != nullptr && tail->mItem == point)
        point = tail->mPrev != nullptr ? tail->mPrev->mItem : nullptr;
    const float* width = FindWidth(point);
    return width != nullptr ? *width : 0.0f;
}

void EStreet::SetWidth(const EPolygonPoint* point, float width, bool updateNow)
{
    if (point == nullptr)
        return;
    // Replaces or adds the entry. One stored for the last point has no effect on GetWidth until
    // another point follows it.
    if (auto* node = mWidths.Find(point->mId))
        node->mValue = width;
    else
        mWidths.Insert(point->mId, width);
    RebuildSides();
    UpdateInRouter(this, updateNow);
}

// Gives widths to points added since the last call. The change counter makes it cheap to call when
// the line has not been edited.
void EStreet::UpdateWidths()
{
    if (mCentreLine.GetChangeCounter() == mLastCentreChange)
        return;
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    if (points.size() >= 2)
    {
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            if (FindWidth(points[i]) != nullptr)
                continue;
            // Points are filled from front to back and each new width is stored at once, so every
            // point after the first finds one before it. Two new points behind one of 300 both get
            // 300; a new first point takes its successor's width, or the default if that has none.
            const float* before = i > 0 ? FindWidth(points[i - 1]) : nullptr;
            const float* after = FindWidth(points[i + 1]);
            SetWidth(points[i],
                     before != nullptr  ? *before
                     : after != nullptr ? *after
                                        : kDefaultWidth,
                     false);
        }
    }
    // The loop passes false to the route finder, leaving the one immediate update to the end,
    // after the sides are final.
    mLastCentreChange = mCentreLine.GetChangeCounter();
    RebuildSides();
    UpdateInRouter(this, true);
}

// Rebuilds both sides from nothing. With fewer than two centre points there is no direction to
// offset from, so they stay empty.
void EStreet::RebuildSides()
{
    mSideA.Clear();
    mSideB.Clear();
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    const size_t count = points.size();
    if (count < 2)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        lanegeometry::Corner corner;
        corner.c = points[i]->GetPosition();
        corner.hasPrevious = i > 0;
        corner.hasNext = i + 1 < count;
        if (corner.hasPrevious)
            corner.p = points[i - 1]->GetPosition();
        if (corner.hasNext)
            corner.n = points[i + 1]->GetPosition();
        // The stretch arriving at a corner has the previous point's width, the one leaving it the
        // point's own. With A 400, B 600 and C last, B gets 400 in and 600 out, while C gets 600
        // for both because GetWidth falls back to B; A, having no arriving stretch, uses 400
        // twice.
        corner.widthIn = GetWidth(corner.hasPrevious ? points[i - 1] : points[i]);
        corner.widthOut = GetWidth(points[i]);
        kit::Vector clockwise;
        kit::Vector counterClockwise;
        lanegeometry::ComputeCorner(corner, clockwise, counterClockwise);
        mSideB.AddPoint(clockwise, false);
        mSideA.AddPoint(counterClockwise, true);
    }
}

// --- drawing ---

void EStreet::DebugDraw(bool selected)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // A street type without a flag, or a missing route finder, draws the centre line in red.
    // Otherwise it is white when selected, grey on the default terrain and green on others.
    if (finder != nullptr && finder->GetStreetTypeFlag(mStreetType) != 0)
    {
        const bool freelyAccessible =
            mTerrainType != nullptr && mTerrainType->mName.EqualsNoCase(kDefaultTerrain);
        if (selected)
            mCentreLine.SetColor(255, 255, 255, 255);
        else if (freelyAccessible)
            mCentreLine.SetColor(160, 160, 160, 255);
        else
            mCentreLine.SetColor(80, 160, 80, 255);
    }
    else
    {
        mCentreLine.SetColor(selected ? 255 : 160, 0, 0, 255);
    }
    mCentreLine.DebugDraw(selected);
    // Only this side gets boxes at its points, and only while the street is selected.
    if (mSideB.GetPointCount() > 0)
        DrawSide(mSideB, selected, selected);
    DrawSide(mSideA, selected, false);
}

// --- records ---

bool EStreet::WriteMapData(BLFile* file)
{
    if (!EActor::WriteMapData(file))
        return false;
    bool written = WriteInt(file, kStreetRecordVersion);
    written = written && mCentreLine.WriteMapData(file);
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    // No count is written, since the reader derives it from the centre line: four points mean
    // three widths. Writing i + 1 on the left also keeps an empty line from wrapping the unsigned
    // size.
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const float* width = FindWidth(points[i]);
        written = written && WriteFloat(file, width != nullptr ? *width : 0.0f);
    }
    written = written && WriteInt(file, mStreetType);
    written = written && WriteStringToFile(file, mTerrainName);
    return written;
}

bool EStreet::ReadMapData(BLFile* file)
{
    // The base class reads straight into this actor, so its fields are saved here and put back if
    // a later part of the record fails.
    const MapRecordFields before = GetMapRecordFields();
    if (!EActor::ReadMapData(file))
        return false;
    // a damaged record fails the map, the street as it was
    int32_t version = 0;
    EPolygon line;
    std::vector<const EPolygonPoint*> points;
    std::vector<float> widths;
    // Type and terrain start from the present values, which an older record leaves alone: 256
    // carries neither, 257 the type only.
    int32_t type = mStreetType;
    BLString terrain = mTerrainName;
    bool read = ReadInt(file, version) && line.ReadMapData(file);
    if (read)
        points = PointsOf(line);
    // Stops at the first failed read; the width pushed in that last pass is discarded with the
    // rest.
    for (size_t i = 0; read && i + 1 < points.size(); ++i)
    {
        float width = 0.0f;
        read = ReadFloat(file, width);
        widths.push_back(width);
    }
    read = read && (version < kStreetRecordFirstWithType || ReadInt(file, type)) &&
           (version < kStreetRecordFirstWithTerrain || ReadStringFromFile(file, terrain));
    if (!read)
    {
        RestoreMapRecordFields(before);
        return false;
    }

    mCentreLine.CopyFrom(line);
    // The earlier pointers lead into the local line. The widths must be keyed by the identifiers
    // of the street's own points, so the list is taken again after the copy.
    points = PointsOf(mCentreLine);
    for (size_t i = 0; i < widths.size(); ++i)
    {
        // Entries are set directly because SetWidth would rebuild the sides and call the route
        // finder for each point; one rebuild after the loop is enough.
        if (auto* node = mWidths.Find(points[i]->mId))
            node->mValue = widths[i];
        else
            mWidths.Insert(points[i]->mId, widths[i]);
    }
    mStreetType = type;
    SetTerrainType(terrain);
    RebuildSides();
    UpdateInRouter(this, false);
    return true;
}

bool EStreet::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EActor::SerializeTo(archive) || !mCentreLine.SerializeTo(archive))
        return false;
    bool written = true;
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    // The results are gathered without stopping, so later values are still written after a
    // failure, and the street reports it at the end.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        written &= archive->WriteFloat(GetWidth(points[i])) > 0;
    written &= archive->WriteInt(mStreetType) > 0;
    written &= archive->WriteString(mTerrainName) > 0;
    return written;
}

bool EStreet::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EActor::SerializeFrom(archive) || !mCentreLine.SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    const std::vector<const EPolygonPoint*> points = PointsOf(mCentreLine);
    // The test for an empty line is needed because size() - 1 would wrap round to a huge count.
    std::vector<float> widths(points.empty() ? 0 : points.size() - 1, 0.0f);
    for (float& width : widths)
        in.Float(width);
    int32_t type = mStreetType;
    in.Int(type);
    BLString terrain;
    in.Text(terrain);
    // One check covers all the reads above; widths, type and terrain are stored only once it has
    // passed.
    if (!in.Ok())
        return false;

    for (size_t i = 0; i < widths.size(); ++i)
    {
        if (auto* node = mWidths.Find(points[i]->mId))
            node->mValue = widths[i];
        else
            mWidths.Insert(points[i]->mId, widths[i]);
    }
    mStreetType = type;
    SetTerrainType(terrain);
    RebuildSides();
    // a save game's load builds the street networks once, after its actors
    const EScene* scene = EScene::GetInstance();
    // Without a scene this counts as an ordinary load, and the route finder is told to update at
    // once.
    UpdateInRouter(this, scene == nullptr || !scene->IsLoadingSaveGame());
    return true;
}
