/*
 * Turns a ground outline plus a height into a volume that the scene grid and the route finder can
 * query. Changes funnel into RebuildVolume, which compares the outline's change counter with
 * mLastOutlineChange and, when they differ, redoes the triangles, the editor mesh, the bounding
 * box and the grid entry. UpdateRouter adds the route finder step after that, so the order is
 * outline or height first, rebuild second, router last. CollectInside and GetInside answer which
 * actors stand in the volume. The map, archive and network methods load into the same fields and
 * then go through the same rebuild or through SetActive.
 */
#include "game/map/EVirtualObject.h"

#include "game/controller/Game.h"
#include "game/map/EditorPrismMesh.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/EArchiveStringTable.h"

#include <cmath>

namespace
{

constexpr uint8_t kPrismColour[4] = {0, 128, 255, 64};
// Bounds the search for a random point, so a thin outline that fills little of its box cannot keep
// the loop going.
constexpr int32_t kRandomTries = 11;
// The parameters of a touching end point may miss [0, 1] by rounding.
constexpr double kParameterSlack = 1e-9;
const char* const kDefaultTerrain = "Freely accessible";

// Null while there is no scene, so callers test the result before they touch the grid.
SceneGrid* Grid()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? &scene->GetGrid() : nullptr;
}

void UpdateRouterVolume(EVirtualObject* area)
{
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateVirtualObject(area);
}

// The fraction along p-q of a point on the line through them.
double ParameterOf(const double p[2], const double q[2], double x, double y)
{
    const double dx = q[0] - p[0];
    const double dy = q[1] - p[1];
    const double length2 = dx * dx + dy * dy;
    // Both ends coincide and the division below would be by zero. The -1 lies outside the range
    // WithinEdge accepts, so such an edge never counts as met.
    if (length2 <= 0.0)
        return -1.0;
    // Projects the point onto p-q. With p (0, 0), q (10, 0) and the point (5, 0) this is 50 / 100
    // = 0.5, the middle of the edge.
    return ((x - p[0]) * dx + (y - p[1]) * dy) / length2;
}

// Accepts a parameter such as -5e-10, which is a touching end point after rounding, and rejects
// -0.001.
bool WithinEdge(double t)
{
    return t >= -kParameterSlack && t <= 1.0 + kParameterSlack;
}

// Whether the segments a-b and c-d meet within both, ends included;
// parallel segments never do.
bool SegmentsMeet(const double a[2], const double b[2], const double c[2], const double d[2])
{
    double x = 0.0;
    double y = 0.0;
    // The lines are cut as if they had no ends, so a hit alone proves nothing: the point must also
    // lie within both segments.
    if (!IntersectLines2D(a, b, c, d, &x, &y))
        return false;
    return WithinEdge(ParameterOf(a, b, x, y)) && WithinEdge(ParameterOf(c, d, x, y));
}

} // namespace

BLString EVirtualObject::DriveThroughEffectOf(EActor* actor)
{
    const EVirtualObject* area = EActor::AsVirtualObject(actor);
    // The file name may stay set while the effects are off, so the flag has to be tested as well.
    return area != nullptr && area->mDustEffects ? area->mDustEffectFile : BLString();
}

EVirtualObject::EVirtualObject() : EActor(kActorVirtualObject)
{
    // Starts level with the counter, so a rebuild does nothing until the outline changes or a
    // rebuild is forced.
    mLastOutlineChange = mOutline.GetChangeCounter();
    // no type until the table knows the name
    mTerrain.mName = BLString();
    // SetTerrainType ignores a name it cannot find, so without a matching table entry the object
    // stays nameless and GetTerrainType answers null.
    SetTerrainType(BLString(kDefaultTerrain));
}

EVirtualObject::~EVirtualObject()
{
    // leaving the grid does not wait for the editor's selection
    if (SceneGrid* grid = Grid())
        grid->RemoveActor(this, true);
    ReleaseMesh();
}

// Only the points change here. The box, the mesh and the route finder keep the old shape until a
// rebuild runs.
void EVirtualObject::SetOutline(const EPolygon& outline)
{
    mOutline.CopyFrom(outline);
}

void EVirtualObject::SetTerrainType(const BLString& name)
{
    if (name.IsEmpty())
        return;
    const ETerrainTable* table = ETerrainTable::GetInstance();
    const ETerrainType* type = table != nullptr ? table->GetTerrainType(name) : nullptr;
    if (type == nullptr)
        return;
    // Name and class values are copied together, so the object holds its own record and the two
    // always belong to the same table entry.
    mTerrain.mName = type->mName;
    for (int32_t i = 0; i < kTerrainClassCount; ++i)
        mTerrain.mValues[i] = type->mValues[i];
}

bool EVirtualObject::IsWater() const
{
    const ETerrainType* type = GetTerrainType();
    return type != nullptr && type->IsWater();
}

void EVirtualObject::SetHeight(float height)
{
    mHeight = height;
    // The outline's counter does not cover the height. Overwriting the stored value gets
    // RebuildVolume past its equality test, which would otherwise keep the old box.
    mLastOutlineChange = -1;
    UpdateRouter();
}

void EVirtualObject::UpdateRouter()
{
    // Comes first so that the route finder is handed the volume with its new box. The router is
    // told even when the rebuild had nothing to do.
    RebuildVolume();
    UpdateRouterVolume(this);
}

void EVirtualObject::Refresh()
{
    if (mOutline.GetChangeCounter() != mLastOutlineChange)
        UpdateRouter();
}

void EVirtualObject::ReleaseMesh()
{
    mMesh.reset();
}

// Gives each outline point a bottom and a top corner: a point at z 10 with height 512 stretches
// the box from 10 to 522. The actor leaves the grid before its box changes and enters again once
// the box is complete.
void EVirtualObject::RebuildBox()
{
    SceneGrid* grid = Grid();
    if (grid != nullptr)
        grid->RemoveActor(this, true);
    ResetBoundingBox();
    for (const EPolygonPoint* point : mOutline.GetPoints())
    {
        ExtendBoundingBox(point->x, point->y, point->z);
        ExtendBoundingBox(point->x, point->y, point->z + mHeight);
    }
    if (grid != nullptr)
        grid->InsertActor(this);
}

void EVirtualObject::RebuildVolume()
{
    if (mOutline.GetChangeCounter() == mLastOutlineChange)
        return;
    // Stored before the work starts, so an outline with too few points is not tried again until it
    // changes.
    mLastOutlineChange = mOutline.GetChangeCounter();
    const int32_t n = mOutline.GetPointCount();
    // Fewer than three points enclose no area. SetActive may refuse this for the object selected
    // in the editor, which then stays active.
    if (n < 3)
    {
        SetActive(false);
        return;
    }
    // Set directly, because SetActive(true) on an object without a mesh would start another
    // rebuild from inside this one.
    mActive = true;
    std::vector<kit::Vector> points;
    for (const EPolygonPoint* point : mOutline.GetPoints())
        points.push_back(point->GetPosition());
    // an outline that cannot be cut whole keeps the triangles cut so far
    std::vector<kit::Vector> triangles;
    TriangulatePolygon(points.data(), n, triangles);
    // A mesh is created only while no game exists; in the game the volume consists of its box and
    // grid entry.
    const bool inGame = QOR::Game::GetInstance() != nullptr;
    if (!mMesh && !inGame)
        mMesh = std::make_unique<EditorPrismMesh>();
    // Fill gets the ring counter-clockwise whichever way the outline was drawn: a clockwise A, B,
    // C is passed as C, B, A.
    std::vector<kit::Vector> ring = points;
    if (!mOutline.IsCounterClockwise())
        ring.assign(points.rbegin(), points.rend());
    if (mMesh)
        mMesh->Fill(triangles, ring, mHeight, kPrismColour, true);
    RebuildBox();
    if (mMesh)
        mMesh->Show(!inGame);
}

// Switches the volume on or off together with its mesh and, in the game, its grid entry.
// Activating can still end inactive: with two outline points the rebuild below calls this method
// again with false.
void EVirtualObject::SetActive(bool active)
{
    if (active == mActive)
        return;
    const bool editor = IsEditorMode();
    if (!active && editor)
    {
        // The hook may be unset, in which case nothing counts as selected and the object can be
        // hidden.
        const EditorHooks& hooks = GetEditorHooks();
        if (hooks.selectedVirtualObject && hooks.selectedVirtualObject() == this)
            return;
    }
    // Must be set before the rebuild below, since a nested SetActive(false) would otherwise see no
    // change and return at once.
    mActive = active;
    if (!active)
    {
        ReleaseMesh();
        // an inactive object occupies no cells in the game
        if (!editor)
            if (SceneGrid* grid = Grid())
                grid->RemoveActor(this, true);
        return;
    }
    if (!mMesh)
    {
        // The outline itself has not changed, so the stored counter is moved off the current one
        // to force the rebuild. That rebuild brings back the mesh and puts the object into the
        // grid again.
        --mLastOutlineChange;
        RebuildVolume();
        UpdateRouterVolume(this);
    }
}

// Takes candidates from the grid by box, then narrows them by height range and by the real
// outline. A candidate counts as inside when its footprint crosses an outline edge or its first
// corner lies in the outline.
void EVirtualObject::CollectInside(int32_t typeMask)
{
    // Emptied before any early return, so a failed collection leaves no results from the previous
    // one.
    mInside.clear();
    // The grid query and the height test use the bounding box, which must match the current
    // outline first.
    if (mOutline.GetChangeCounter() != mLastOutlineChange)
        UpdateRouter();
    const int32_t n = mOutline.GetPointCount();
    SceneGrid* grid = Grid();
    if (n < 3 || grid == nullptr || !grid->CollectActorsNearActor(this, 0.0f, typeMask))
        return;
    const std::vector<EActor*> candidates = grid->GetResults();
    std::vector<kit::Vector> points;
    for (const EPolygonPoint* point : mOutline.GetPoints())
        points.push_back(point->GetPosition());
    for (EActor* candidate : candidates)
    {
        if (candidate->IsHidden())
            continue;
        const kit::Vector& lo = candidate->GetBoxMin();
        const kit::Vector& hi = candidate->GetBoxMax();
        // The height ranges must truly overlap. For a volume from 0 to 512, an actor whose box
        // starts at exactly 512 is left out.
        if (!(lo.z < GetBoxMax().z && GetBoxMin().z < hi.z))
            continue;
        // Listed in order around the footprint, so each corner and the next one form an edge; the
        // modulo below closes the last edge back to the first.
        const double corners[4][2] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        bool inside = false;
        for (int32_t i = 0; i < 4 && !inside; ++i)
            for (int32_t e = 0; e < n && !inside; ++e)
            {
                const kit::Vector& p = points[static_cast<size_t>(e)];
                const kit::Vector& q = points[static_cast<size_t>((e + 1) % n)];
                const double c[2] = {p.x, p.y};
                const double d[2] = {q.x, q.y};
                inside = SegmentsMeet(corners[i], corners[(i + 1) % 4], c, d);
            }
        // With no edge crossing, the four corners share one side of the outline, so testing one of
        // them is enough.
        if (!inside)
            inside = mOutline.IsPointInside(lo.x, lo.y);
        if (inside)
            mInside.push_back(candidate->GetId());
    }
}

std::vector<EActor*> EVirtualObject::GetInside() const
{
    std::vector<EActor*> actors;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return actors;
    // Identifiers whose actor is gone are skipped but stay in the list until the next
    // CollectInside.
    for (int32_t id : mInside)
        if (EActor* actor = scene->GetActor(id))
            actors.push_back(actor);
    return actors;
}

kit::Vector EVirtualObject::GetCommandTargetPosition(const EActor* other, int32_t mode,
                                                     const kit::Vector& hint) const
{
    if (mode != kTargetRandomInside)
        return EActor::GetCommandTargetPosition(other, mode, hint);
    const kit::Vector& lo = GetBoxMin();
    const kit::Vector& hi = GetBoxMax();
    // Draws points in the box until one falls in the outline. A right triangle fills half its box,
    // so a draw succeeds about every second time and all 11 miss about once in 2048 calls.
    for (int32_t i = 0; i < kRandomTries; ++i)
    {
        // Scales the random number to the box: with lo.x 100, hi.x 300 and a fraction of 0.25, x
        // becomes 150.
        const float x =
            lo.x + (static_cast<float>(BLRand()) / static_cast<float>(kBLRandMax)) * (hi.x - lo.x);
        const float y =
            lo.y + (static_cast<float>(BLRand()) / static_cast<float>(kBLRandMax)) * (hi.y - lo.y);
        if (mOutline.IsPointInside(x, y))
            return kit::Vector(x, y, lo.z, 1.0f);
    }
    // After the last miss the first outline point serves as the target, or the box corner when the
    // outline has no points.
    const EPolygonPoint* first = mOutline.GetPoint(0);
    if (first == nullptr)
        return kit::Vector(lo.x, lo.y, lo.z, 1.0f);
    return kit::Vector(first->x, first->y, lo.z, 1.0f);
}

// --- records ---

bool EVirtualObject::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // The chain stops at the first failed write. ReadMapData expects this exact order, and a new
    // field needs a new version there.
    return EActor::WriteMapData(file) && WriteInt(file, kVirtualObjectMapVersion) &&
           WriteFloat(file, mHeight) && WriteStringToFile(file, mTerrain.mName) &&
           mOutline.WriteMapData(file) && WriteByte(file, mFootprints ? 1 : 0) &&
           WriteByte(file, mSnowEffects ? 1 : 0) && WriteByte(file, mDustEffects ? 1 : 0) &&
           WriteStringToFile(file, mDustEffectFile);
}

bool EVirtualObject::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    // The base class overwrites its own fields while reading, so they are kept here to be put back
    // if the rest of the record fails.
    const MapRecordFields before = GetMapRecordFields();
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    float height = 0.0f;
    BLString terrain;
    EPolygon outline;
    // These start from the current settings, which therefore survive a record too old to carry
    // them. A version 258 record, for example, brings terrain and footprints but no snow or dust.
    uint8_t footprints = mFootprints ? 1 : 0;
    uint8_t snow = mSnowEffects ? 1 : 0;
    uint8_t dust = mDustEffects ? 1 : 0;
    BLString dustFile = mDustEffectFile;
    // a damaged record fails the map, the object as it was
    if (!ReadInt(file, version) || !ReadFloat(file, height) ||
        (version >= kVirtualObjectMapFirstWithTerrain && !ReadStringFromFile(file, terrain)) ||
        !outline.ReadMapData(file) ||
        (version >= kVirtualObjectMapFirstWithFootprints && !ReadByte(file, footprints)) ||
        (version >= kVirtualObjectMapFirstWithSnow && !ReadByte(file, snow)) ||
        (version >= kVirtualObjectMapFirstWithDust &&
         (!ReadByte(file, dust) || !ReadStringFromFile(file, dustFile))))
    {
        RestoreMapRecordFields(before);
        return false;
    }
    mHeight = height;
    // The name is empty for a record older than the terrain field, and the object then keeps the
    // terrain it has.
    SetTerrainType(terrain);
    mOutline.CopyFrom(outline);
    mFootprints = footprints != 0;
    mSnowEffects = snow != 0;
    mDustEffects = dust != 0;
    mDustEffectFile = dustFile;
    RebuildVolume();
    UpdateRouterVolume(this);
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    return true;
}

bool EVirtualObject::SerializeTo(EArchive* archive)
{
    // SerializeFrom reads in this same order: base, outline, then the plain fields.
    if (!EActor::SerializeTo(archive) || !mOutline.SerializeTo(archive))
        return false;
    archive->WriteFloat(mHeight);
    archive->WriteString(mTerrain.mName);
    archive->WriteBool(mFootprints);
    archive->WriteBool(mActive);
    archive->WriteBool(mSnowEffects);
    archive->WriteBool(mDustEffects);
    archive->WriteString(mDustEffectFile);
    return true;
}

bool EVirtualObject::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    // The outline and the fields go into locals first, so a short archive leaves this class's own
    // members untouched.
    EPolygon outline;
    if (!outline.SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    float height = mHeight;
    BLString terrain;
    bool footprints = mFootprints;
    bool active = mActive;
    bool snow = mSnowEffects;
    bool dust = mDustEffects;
    BLString dustFile;
    in.Float(height);
    in.Text(terrain);
    in.Bool(footprints);
    in.Bool(active);
    in.Bool(snow);
    in.Bool(dust);
    in.Text(dustFile);
    // One check after the reads covers them all; nothing read above is used before it.
    if (!in.Ok())
        return false;
    mOutline.CopyFrom(outline);
    mHeight = height;
    SetTerrainType(terrain);
    mFootprints = footprints;
    mActive = active;
    mSnowEffects = snow;
    mDustEffects = dust;
    mDustEffectFile = dustFile;
    // A net copy only holds values to compare against, so it gets no volume of its own in the grid
    // or the route finder.
    if (!IsNetCopy())
    {
        RebuildVolume();
        UpdateRouterVolume(this);
    }
    return true;
}

// Compares the terrain name and the active state with the net copy and writes what differs. Mode 0
// only asks: it writes neither field and answers 2 if one of them changed, otherwise the base
// class's result.
int32_t EVirtualObject::NetWriteDelta(EArchive* stream, int32_t mode)
{
    const int32_t own = EActor::NetWriteDelta(stream, mode);
    auto* copy = static_cast<EVirtualObject*>(GetNetCopy());
    // Both flags are false without a net copy, which is why the branches below can use the copy
    // without testing it.
    const bool terrainChanged = copy != nullptr && !(mTerrain.mName == copy->mTerrain.mName);
    const bool activeChanged = copy != nullptr && mActive != copy->mActive;
    if (mode == 0)
        return terrainChanged || activeChanged ? 2 : own;

    int32_t result = own;
    // The flag is written even when nothing changed, because NetReadDelta reads it every time.
    stream->WriteBool(terrainChanged);
    if (terrainChanged)
    {
        result = 1;
        mNetRoundsWaited = 0;
        if (mode == 1)
        {
            EArchiveStringTable::Create()->WriteString(stream, mTerrain.mName);
            // Bringing the copy up to date keeps the next round from sending the same terrain
            // again.
            copy->mTerrain.mName = mTerrain.mName;
            for (int32_t i = 0; i < kTerrainClassCount; ++i)
                copy->mTerrain.mValues[i] = mTerrain.mValues[i];
        }
    }
    stream->WriteBool(activeChanged);
    if (activeChanged)
    {
        result = 1;
        mNetRoundsWaited = 0;
        stream->WriteBool(mActive);
        copy->mActive = mActive;
    }
    return result;
}

void EVirtualObject::NetReadDelta(EArchive* stream)
{
    EActor::NetReadDelta(stream);
    // After a failed base read the stream position means nothing, so none of the fields below may
    // be taken from it.
    if (stream->HasReadFailed())
        return;
    const auto fail = [stream]() { stream->MarkReadFailed(); };
    bool changed = false;
    if (stream->ReadBool(&changed) <= 0)
        return fail();
    if (changed)
    {
        BLString name;
        if (!EArchiveStringTable::Create()->ReadString(stream, &name))
            return fail();
        SetTerrainType(name);
        // Only the terrain changed and the shape did not, so the route finder needs no new volume.
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->UpdateObjectTerrain(this);
    }
    changed = false;
    if (stream->ReadBool(&changed) <= 0)
        return fail();
    if (changed)
    {
        bool active = false;
        if (stream->ReadBool(&active) <= 0)
            return fail();
        if (auto* copy = static_cast<EVirtualObject*>(GetNetCopy()))
            copy->mActive = active;
        // Goes through SetActive rather than the field, so that the mesh and the grid entry follow
        // the received state.
        SetActive(active);
    }
}
