/*
 * Keeps a trigger's outline and height, derives its bounding box, grid entry and editor mesh from
 * them, and finds the actors whose boxes reach into the volume. RebuildVolume does the deriving;
 * setting the outline alone does not start it. Test narrows the grid's candidates by height and
 * then by outline, and stores identifiers that GetInside turns back into actors. PassesFilter is a
 * separate question for the caller, as Test does not apply the detect flags. Both readers collect
 * the trigger's own values in locals before they touch its members.
 */
#include "game/map/ETrigger.h"

#include "game/map/EditorPrismMesh.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLSystemUtils.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr uint8_t kPrismColour[4] = {0, 255, 128, 64};
const char16_t* const kAreaLightPrototype = u"mod:Prototypes/Objects/Dummy/arealight.k7p";

// Null while there is no scene. RebuildVolume then still computes the box, and Test finds nothing.
SceneGrid* Grid()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? &scene->GetGrid() : nullptr;
}

// The outline's points in counter-clockwise order.
std::vector<kit::Vector> Ring(const EPolygon& outline)
{
    std::vector<kit::Vector> ring;
    for (const EPolygonPoint* point : outline.GetPoints())
        ring.push_back(point->GetPosition());
    // (assigning a vector its own reversed range would read what it
    // overwrites)
    if (!outline.IsCounterClockwise())
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// Whether the segment a-b properly crosses an edge of the outline, the
// closing edge included.
bool CrossesOutline(const std::vector<kit::Vector>& points, const double a[2], const double b[2])
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const kit::Vector& p = points[i];
        // The modulo supplies the closing edge: with four points, the last round pairs point 3
        // with point 0.
        const kit::Vector& q = points[(i + 1) % n];
        const double c[2] = {p.x, p.y};
        const double d[2] = {q.x, q.y};
        double t = 0.0;
        double x = 0.0;
        double y = 0.0;
        if (IntersectSegments2D(a, b, c, d, &t, &x, &y))
            return true;
    }
    return false;
}

} // namespace

ETrigger::ETrigger() : EActor(kActorTrigger)
{
    // Outside the editor mMesh stays null, which is why each use of it is guarded.
    if (IsEditorMode())
        mMesh = std::make_unique<EditorPrismMesh>();
}

ETrigger::~ETrigger() = default;

// Only the points change here. The box, grid entry and mesh keep the old shape until Refresh or
// RebuildVolume runs.
void ETrigger::SetOutline(const EPolygon& outline)
{
    mOutline.CopyFrom(outline);
}

void ETrigger::SetHeight(float height)
{
    mHeight = height;
    Refresh();
}

void ETrigger::Refresh()
{
    if (mMeshVisible && IsEditorMode())
        RebuildVolume();
}

void ETrigger::SetMeshVisible(bool visible)
{
    if (visible == mMeshVisible)
        return;
    mMeshVisible = visible;
    // The flag is already stored at this point, so a later Refresh with enough points shows the
    // mesh. Hiding is never held back by the point count.
    if (visible && mOutline.GetPointCount() < 3)
        return;
    if (mMesh)
        mMesh->Show(visible);
}

void ETrigger::RebuildVolume()
{
    const int32_t n = mOutline.GetPointCount();
    // Too few points for an area: the mesh is hidden, while the box and the grid entry stay as
    // they were.
    if (n < 3)
    {
        if (mMesh && mMesh->IsShown())
            mMesh->Show(false);
        return;
    }
    std::vector<kit::Vector> points;
    for (const EPolygonPoint* point : mOutline.GetPoints())
        points.push_back(point->GetPosition());
    // an outline that cannot be cut whole keeps the triangles cut so far
    std::vector<kit::Vector> triangles;
    TriangulatePolygon(points.data(), n, triangles);
    const std::vector<kit::Vector> ring = Ring(mOutline);
    if (mMesh)
        mMesh->Fill(triangles, ring, mHeight, kPrismColour, false);

    SceneGrid* grid = Grid();
    // The trigger is out of the grid while its box changes and goes back in with the finished one.
    // Keep this order around any change to the box.
    if (grid != nullptr)
        grid->RemoveActor(this, true);
    ResetBoundingBox();
    for (const kit::Vector& point : ring)
    {
        ExtendBoundingBox(point.x, point.y, point.z);
        // Each point counts at its own ground height and again raised by mHeight: a point at z 100
        // with a height of 512 stretches the box from 100 to 612.
        ExtendBoundingBox(point.x, point.y, point.z + mHeight);
    }
    if (grid != nullptr)
        grid->InsertActor(this);
    // Does not look at mMeshVisible. Refresh and ReadMapData check that flag before they call this
    // method.
    if (mMesh)
        mMesh->Show(true);
}

void ETrigger::Test(int32_t typeMask)
{
    // Cleared before the fire mode is checked, so a trigger that has used up its firings reports
    // nobody rather than the previous result.
    mInside.clear();
    if ((mFireMode == kFireOnce && mFireCount > 0) || (mFireMode == kFireLimited && mFireCount >= mFireLimit))
        return;
    SceneGrid* grid = Grid();
    if (grid == nullptr || !grid->CollectActorsNearActor(this, 0.0f, typeMask))
        return;
    const std::vector<EActor*> candidates = grid->GetResults();
    std::vector<kit::Vector> points;
    for (const EPolygonPoint* point : mOutline.GetPoints())
        points.push_back(point->GetPosition());
    for (EActor* candidate : candidates)
    {
        const kit::Vector& lo = candidate->GetBoxMin();
        const kit::Vector& hi = candidate->GetBoxMax();
        // Strict on both sides, so boxes that merely touch do not count. For a trigger from z 100
        // to 612, an actor starting at 612 is out and one starting at 611 is in.
        if (!(GetBoxMax().z > lo.z && hi.z > GetBoxMin().z))
            continue;
        // The corners go round the rectangle, so each one and the next form an edge of the box.
        // Another order would test diagonals.
        const double corners[4][2] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        bool inside = false;
        for (int32_t i = 0; i < 4 && !inside; ++i)
            inside = CrossesOutline(points, corners[i], corners[(i + 1) % 4]);
        // A box lying wholly within the outline crosses none of its edges; its first corner finds
        // it here.
        if (!inside)
            inside = mOutline.IsPointInside(lo.x, lo.y);
        if (inside)
            mInside.push_back(candidate->GetId());
    }
    // Counts tests that found something, not actors: five actors in one test add 1. With a limit
    // of 3 in limited mode, the fourth test after three hits returns at the top.
    if (!mInside.empty())
        ++mFireCount;
}

std::vector<EActor*> ETrigger::GetInside() const
{
    std::vector<EActor*> actors;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return actors;
    // Identifiers whose actor is gone are skipped, so the result can be shorter than mInside.
    for (int32_t id : mInside)
        if (EActor* actor = scene->GetActor(id))
            actors.push_back(actor);
    return actors;
}

bool ETrigger::PassesFilter(const EGenericObject* object) const
{
    if (object == nullptr)
        return false;
    // Applies only when the flags are exactly 8, and compares with the trigger's own name. Flags
    // of 9 go on below: objects only, named like mTargetName.
    if (mDetectFlags == kDetectByName)
        return object->GetName().EqualsNoCase(GetName());
    const int32_t type = object->GetType();
    // Flags of 3 let objects and vehicles through but not persons; flags of 0 let nothing through.
    const bool kindEnabled = (type == kActorObject && (mDetectFlags & kDetectObjects) != 0) ||
                             (type == kActorVehicle && (mDetectFlags & kDetectVehicles) != 0) ||
                             (type == kActorPerson && (mDetectFlags & kDetectPersons) != 0);
    if (!kindEnabled)
        return false;
    return (mDetectFlags & kDetectByName) == 0 || object->GetName().EqualsNoCase(mTargetName);
}

void ETrigger::PlaceAreaLights(const char* name, float spacing)
{
    const int32_t n = mOutline.GetPointCount();
    // The negated comparison also refuses NaN. A spacing of zero or less would keep the inner loop
    // from ever reaching the end of an edge.
    if (n < 2 || !(spacing > 0.0f))
        return;
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (scene == nullptr || prototypes == nullptr)
        return;
    const BLWString lightName(name != nullptr ? name : "");
    for (int32_t i = 0; i < n; ++i)
    {
        const kit::Vector start = mOutline.GetPoint(i)->GetPosition();
        const kit::Vector end = mOutline.GetPoint((i + 1) % n)->GetPosition();
        const kit::Vector edge = end - start;
        const float length = edge.Length();
        // Two equal neighbouring points make an edge without direction; skipping it avoids the
        // division by zero below.
        if (!(length > 0.0f))
            continue;
        const kit::Vector direction = edge * (1.0f / length);
        const kit::Matrix3 rotation = kit::MatrixLookAt(start, end, kit::Vector(0.0f, 0.0f, 1.0f));
        // Starts one spacing in and stops short of the end, so corners get no light. An edge of
        // 1000 with a spacing of 300 gets lights at 300, 600 and 900; an edge of 300 gets none.
        for (float s = spacing; s < length; s += spacing)
        {
            EPrototype* prototype = prototypes->GetPrototype(BLWString(kAreaLightPrototype));
            auto* object =
                EActor::AsGenericObject(prototype != nullptr ? scene->CreateObject(prototype, -1) : nullptr);
            if (object == nullptr)
                continue;
            object->SetName(lightName);
            const kit::Vector at = start + direction * s;
            object->SetPositionXYZ(at.x, at.y, at.z);
            object->SetRotation(rotation);
        }
    }
}

// --- records ---

bool ETrigger::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    // ReadMapData expects exactly this order, with the version ahead of everything that depends on
    // it.
    return EActor::WriteMapData(file) && WriteInt(file, kTriggerMapVersion) && WriteFloat(file, mHeight) &&
           WriteInt(file, mDetectFlags) && WriteWStringToFile(file, mTargetName) &&
           mOutline.WriteMapData(file);
}

bool ETrigger::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    // Taken before the base class reads, because that read replaces the actor fields and a failure
    // further on must put them back.
    const MapRecordFields before = GetMapRecordFields();
    if (!EActor::ReadMapData(file))
        return false;
    int32_t version = 0;
    float height = 0.0f;
    int32_t flags = 0;
    // Starts as the current name, which therefore survives a record too old to hold one. Version
    // 256 has no name, 257 has one in the older form and 258 a wide one.
    BLWString target = mTargetName;
    EPolygon outline;
    // a damaged record fails the map, the trigger as it was
    if (!ReadInt(file, version) || !ReadFloat(file, height) || !ReadInt(file, flags) ||
        (version >= kTriggerMapFirstWithName &&
         !ReadName(file, version >= kTriggerMapFirstWithWideName, target)) ||
        !outline.ReadMapData(file))
    {
        RestoreMapRecordFields(before);
        return false;
    }
    mHeight = height;
    mDetectFlags = flags;
    mTargetName = target;
    mOutline.CopyFrom(outline);
    // A trigger whose mesh is hidden skips the rebuild but is still announced to the editor hook
    // below.
    if (mMeshVisible)
    {
        // in the game the box comes from the actor part
        if (!IsEditorMode())
            return true;
        RebuildVolume();
    }
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    return true;
}

bool ETrigger::SerializeTo(EArchive* archive)
{
    // The base part and the outline come first, and SerializeFrom mirrors the order of all that
    // follows. The inside list is not written; the next Test fills it.
    if (!EActor::SerializeTo(archive) || !mOutline.SerializeTo(archive))
        return false;
    archive->WriteFloat(mHeight);
    archive->WriteInt(mDetectFlags);
    archive->WriteString(mTargetName);
    archive->WriteBool(mEnabled);
    archive->WriteBool(mMeshVisible);
    archive->WriteBool(mFlag3);
    archive->WriteInt(mFireMode);
    archive->WriteInt(mFireLimit);
    archive->WriteInt(mFireCount);
    return true;
}

bool ETrigger::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    EPolygon outline;
    if (!outline.SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    float height = mHeight;
    int32_t flags = mDetectFlags;
    BLWString target;
    bool enabled = mEnabled;
    bool meshVisible = mMeshVisible;
    bool flag3 = mFlag3;
    int32_t mode = mFireMode;
    int32_t limit = mFireLimit;
    int32_t count = mFireCount;
    in.Float(height);
    in.Int(flags);
    in.Text(target);
    in.Bool(enabled);
    in.Bool(meshVisible);
    in.Bool(flag3);
    in.Int(mode);
    in.Int(limit);
    in.Int(count);
    // Up to here only the base class part has been taken over; the trigger's own members change
    // only once every value has arrived.
    if (!in.Ok())
        return false;
    mOutline.CopyFrom(outline);
    mHeight = height;
    mDetectFlags = flags;
    mTargetName = target;
    mEnabled = enabled;
    mFlag3 = flag3;
    mFireMode = mode;
    mFireLimit = limit;
    mFireCount = count;
    // Comes after the outline is copied, because showing depends on its point count. Assigning
    // mMeshVisible directly beforehand would make this call see no change and leave the mesh as it
    // was.
    SetMeshVisible(meshVisible);
    return true;
}
