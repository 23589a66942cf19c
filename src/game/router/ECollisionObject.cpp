// Collision volumes: identifiers, terrain and kind, the prism of a virtual
// object, the box with its placement, the tests, the merging of two boxes
// and the debug drawing. The records are in ECollisionObject_Records.cpp.

#include "game/router/ECollisionObject.h"

#include "game/controller/GameQueries.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterDebugDraw.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Builds the volumes that routing tests against: a base that takes speeds, terrain name and kind
// from its owner, a prism fixed at construction, and a box that is moved with its owner. The box
// is kept twice, as a world placement and as an offset and rotation relative to the owner. Most
// placement changes stamp the object and can mark the ground outline stale; GetFootprint then
// rebuilds it on the next request, so distance queries go through that method. Merging wraps two
// boxes in one larger oriented box. All objects draw their identifiers from the one counter below.
int32_t gIdCounter = 0;

// The drones keep their boxes upright and take the terrain type that keeps
// helicopters from landing on them.
bool IsDroneFunctionType(int32_t type)
{
    return type == 303 || type == 411;
}

// An actor that is not a vehicle gives a null cast and counts as no drone, so the box constructor
// can ask this of an owner of any type.
bool IsDroneVehicle(EActor* actor)
{
    const EVehicle* vehicle = EActor::AsVehicle(actor);
    return vehicle != nullptr && IsDroneFunctionType(vehicle->GetFunctionType());
}

// The prototype's terrain index of a burn stage: 1 the first, 2 the second,
// any other stage the third.
int32_t TerrainIndexOfBurnStage(int32_t stage)
{
    if (stage == 1)
        return 0;
    if (stage == 2)
        return 1;
    return 2;
}

// The eight corners of the oriented box into out[0..7].
void BoxCorners(const OrientedBox& box, kit::Vector* out)
{
    const kit::Vector& e = box.GetExtents();
    const kit::Matrix3& r = box.GetRotation();
    // The z sign changes fastest and the x sign slowest, so k = 5 (binary 101) is the corner +x,
    // -y, +z. The box's debug drawing finds its edges from this order.
    int32_t k = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                out[k++] = box.GetCenter() + r * kit::Vector(sx * e.x, sy * e.y, sz * e.z);
}

// The owner's placement; the origin and no turn for an owner that is not a
// generic object (or none).
void OwnerPlacement(const EActor* owner, kit::Vector& position, kit::Matrix3& rotation)
{
    position = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    rotation = kit::Matrix3::Identity();
    if (owner == nullptr || !IsGenericActorType(owner->GetType()))
        return;
    const auto* object = static_cast<const EGenericObject*>(owner);
    position = object->GetPosition();
    rotation = object->GetRotation();
}

// A box's main axis in world space at its full length: the local axis with
// the largest half extent (x before y before z on a tie).
kit::Vector MainAxis(const OrientedBox& box)
{
    const kit::Vector& e = box.GetExtents();
    // Starts from z and lets x or y replace it. Half extents (2, 5, 1) choose y, and the returned
    // vector is 10 long, because extents are measured from the centre.
    int32_t axis = 2;
    float half = e.z;
    if (e.x >= e.y && e.x >= e.z)
    {
        axis = 0;
        half = e.x;
    }
    else if (e.y >= e.z)
    {
        axis = 1;
        half = e.y;
    }
    return box.GetRotation().Column(axis) * (2.0f * half);
}

// The columns of the rotation are the box's world axes and the extents are half lengths. The
// rotation has no initial value here; MergeBounds sets it in both of its branches.
struct MergedBox
{
    kit::Matrix3 rotation;
    kit::Vector halfExtents{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector centre{0.0f, 0.0f, 0.0f, 1.0f};
};

// The bounding oriented box of two boxes, on axes from their main axes.
MergedBox MergeBounds(const OrientedBox& a, const OrientedBox& b)
{
    const kit::Vector la = MainAxis(a);
    const kit::Vector lb = MainAxis(b);
    const float lengthA = la.Length();
    const float lengthB = lb.Length();
    MergedBox merged;
    // The absolute value lets opposite directions count as parallel. The limit is an angle of
    // about a quarter of a degree; below it the cross product is too short to give a reliable
    // second axis, so the rotation of the box with the longer main axis is taken whole.
    if (std::fabs(la.Normalized().Dot(lb.Normalized())) > 0.99999f)
    {
        merged.rotation = lengthA > lengthB ? a.GetRotation() : b.GetRotation();
    }
    else
    {
        // The longer main axis leads, the second axis is perpendicular to both main axes, and the
        // third completes a right-handed orthonormal set.
        const kit::Vector u1 = (lengthA >= lengthB ? la : lb).Normalized();
        const kit::Vector u2 = la.Cross(lb).Normalized();
        const kit::Vector u3 = u1.Cross(u2);
        merged.rotation = kit::Matrix3::FromColumns(u1, u2, u3);
    }

    kit::Vector corners[16];
    BoxCorners(a, corners);
    BoxCorners(b, corners + 8);
    float half[3] = {};
    kit::Vector centre(0.0f, 0.0f, 0.0f, 1.0f);
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        // Projects all sixteen corners onto the axis. Projections from -1 to 5 give a half extent
        // of 3 and a midpoint of 2; the three midpoints along their axes add up to the world
        // centre. The centre must come from these ranges, as the mean of the two old centres need
        // not lie in the middle.
        const kit::Vector u = merged.rotation.Column(axis);
        float low = corners[0].Dot(u);
        float high = low;
        for (const kit::Vector& corner : corners)
        {
            const float d = corner.Dot(u);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        half[axis] = (high - low) * 0.5f;
        centre += u * ((low + high) * 0.5f);
    }
    merged.halfExtents = kit::Vector(half[0], half[1], half[2], 1.0f);
    merged.centre = centre;
    return merged;
}

} // namespace

// ---- Identifiers ----

int32_t ECollisionObject::NextId()
{
    // Counts up before returning, so the first identifier after a start at 0 is 1.
    gIdCounter += 1;
    return gIdCounter;
}

int32_t ECollisionObject::GetIdCounter()
{
    return gIdCounter;
}

// Only ever raises the counter, so identifiers up to the given one are not handed out again. With
// the counter at 7, raising to 12 makes the next identifier 13, while raising to 5 changes
// nothing.
void ECollisionObject::RaiseIdCounter(int32_t id)
{
    if (gIdCounter < id)
        gIdCounter = id;
}

// Unlike RaiseIdCounter this can also lower the counter, after which NextId repeats numbers that
// living objects may still hold.
void ECollisionObject::ResetIdCounter(int32_t value)
{
    gIdCounter = value;
}

// ---- The base: terrain, kind, stamp and outline distances ----

ECollisionObject::ECollisionObject(EActor* owner, bool ignoreOwner)
    : mId(NextId()), mIgnoreOwner(ignoreOwner), mOwner(owner)
{
    // A null terrain asks for the lookup through the owner. That lookup and UpdateKind read the
    // ignore flag, and UpdateKind reads mOwner, so both run in the body, after the initialisers.
    SetTerrainType(owner, nullptr);
    UpdateKind();
    Touch();
}

void ECollisionObject::OnLoaded()
{
    UpdateKind();
}

// Answers true when there is nothing to ask: no owner, an owner that is not a generic object, or
// one without a prototype. Only a prototype that switches collision off gives false.
bool OwnerHasCollisionFlag(const EActor* owner)
{
    const EGenericObject* object = EActor::AsGenericObject(const_cast<EActor*>(owner));
    if (object == nullptr)
        return true;
    const EPrototype* prototype = object->GetPrototype();
    return prototype == nullptr || prototype->mCollision;
}

// The kind depends on the owner, not on the shape. 0 stands for no owner, an ignored owner or any
// other actor type; 1 for a vehicle or person; 2 for one that is kinematic or has collision
// switched off; 3 for a virtual object. Intersects chooses its test by kind 3.
void ECollisionObject::UpdateKind()
{
    mKind = 0;
    if (mOwner == nullptr || mIgnoreOwner)
        return;
    const int32_t type = mOwner->GetType();
    if (type == kActorVehicle || type == kActorPerson)
    {
        const auto* object = static_cast<const EGenericObject*>(mOwner);
        mKind = object->mKinematic || !OwnerHasCollisionFlag(mOwner) ? 2 : 1;
    }
    else if (type == kActorVirtualObject)
    {
        mKind = 3;
    }
}

const ERouterPolygon& ECollisionObject::GetFootprint()
{
    return mFootprint;
}

// The base has no volume, so it reports no hit and leaves the hit point untouched; the prism and
// the box supply real tests.
bool ECollisionObject::IntersectsSegment(const kit::Vector& start, const kit::Vector& end,
                                         kit::Vector* hit) const
{
    (void)start;
    (void)end;
    (void)hit;
    return false;
}

bool ECollisionObject::ContainsPoint(const kit::Vector& point) const
{
    (void)point;
    return false;
}

// Records the game tick of the last change, or 0 while no game is running.
void ECollisionObject::Touch()
{
    const QOR::Game* game = RunningGame();
    mStamp = game != nullptr ? static_cast<uint32_t>(game->GetTick()) : 0u;
}

// A terrain passed in wins over the owner's. Without one, the owner supplies it unless it is
// ignored, and the drone test comes first, so a drone does not get its prototype's terrain. If no
// source is found, all speeds stay 0 and the name is empty, since old values are cleared before
// the lookup.
void ECollisionObject::SetTerrainType(EActor* owner, const ETerrainType* terrain)
{
    Touch();
    mSpeedValues.fill(0.0f);
    const ETerrainType* source = terrain;
    if (source == nullptr && owner != nullptr && !mIgnoreOwner)
    {
        const int32_t type = owner->GetType();
        if (type == kActorVehicle && IsDroneVehicle(owner))
        {
            const ETerrainTable* table = ETerrainTable::GetInstance();
            source = table != nullptr ? table->GetTerrainType("No helicopter landing") : nullptr;
        }
        else if (IsGenericActorType(type))
        {
            const auto* object = static_cast<const EGenericObject*>(owner);
            const EPrototype* prototype = object->GetPrototype();
            if (prototype != nullptr)
                source = prototype->GetTerrainType(TerrainIndexOfBurnStage(object->GetBurnStage()));
        }
        else if (type == kActorVirtualObject)
        {
            source = static_cast<const EVirtualObject*>(owner)->GetTerrainType();
        }
    }
    if (source == nullptr)
    {
        mTerrainName = BLString();
        return;
    }
    for (int32_t i = 0; i < kMovementClasses; ++i)
        mSpeedValues[static_cast<size_t>(i)] = source->mValues[i];
    mTerrainName = source->mName;
}

// Picks the speed by the terrain class of the moving actor, not of this object's owner. Null and
// actor types outside the four listed give 0, which also keeps the cast below valid.
float ECollisionObject::GetSpeedValue(EActor* actor) const
{
    if (actor == nullptr)
        return 0.0f;
    const int32_t type = actor->GetType();
    if (type != kActorObject && type != kActorHouse && type != kActorVehicle && type != kActorPerson)
        return 0.0f;
    return GetSpeedValueAt(static_cast<const EGenericObject*>(actor)->GetTerrainClass());
}

float ECollisionObject::GetSpeedValueAt(int32_t movementClass) const
{
    // Valid classes run from 0 to kMovementClasses - 1; anything else gives 0 instead of reading
    // past the array.
    if (movementClass < 0 || movementClass >= kMovementClasses)
        return 0.0f;
    return mSpeedValues[static_cast<size_t>(movementClass)];
}

// Works in the ground plane and gives 0 as soon as either end lies in the outline. Otherwise the
// smallest distance to an outline edge counts, and an empty outline gives kNoDistance. It asks
// GetFootprint rather than the member, so that a box with a stale outline rebuilds it first.
float ECollisionObject::GetSegmentDistance(const kit::Vector& start, const kit::Vector& end)
{
    const ERouterPolygon& outline = GetFootprint();
    if (outline.Contains(start) || outline.Contains(end))
        return 0.0f;
    const int32_t count = outline.GetVertexCount();
    if (count == 0)
        return ERouterPolygon::kNoDistance;
    float best = ERouterPolygon::kNoDistance;
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector& a = outline.GetVertex(i);
        // The last vertex joins back to the first: with four vertices, edge 3 runs from vertex 3
        // to vertex 0.
        const kit::Vector& b = outline.GetVertex(i + 1 < count ? i + 1 : 0);
        best = std::min(best, SegmentDistance2D(start, end, a, b));
    }
    return best;
}

float ECollisionObject::GetFootprintDistance(const kit::Vector& point, kit::Vector* nearest)
{
    return GetFootprint().GetDistance(point, nearest);
}

// ---- The prism ----

ECollisionVObject::ECollisionVObject(EVirtualObject* object) : ECollisionObject(object, false)
{
    // The base constructor has already read terrain and kind from the object. With a null object
    // the outline stays empty.
    mShape = Shape::kPrism;
    if (object == nullptr)
        return;
    const EPolygon& polygon = object->GetOutline();
    const float height = object->GetHeight();
    bool first = true;
    std::vector<kit::Vector> points;
    for (const EPolygonPoint* point : polygon.GetPoints())
    {
        const kit::Vector p = point->GetPosition();
        if (first)
        {
            mMin = p;
            mMax = p;
            first = false;
        }
        mMin = kit::Vector(std::min(mMin.x, p.x), std::min(mMin.y, p.y), std::min(mMin.z, p.z), 1.0f);
        mMax = kit::Vector(std::max(mMax.x, p.x), std::max(mMax.y, p.y), std::max(mMax.z, p.z), 1.0f);
        // Outline vertices sit at half the prism's height above their points, while the bounds
        // take the raw points. For points with z from 2 to 3 and a height of 10, the vertices lie
        // at 7 to 8 and the prism reaches from 2 to 13.
        points.emplace_back(p.x, p.y, p.z + height * 0.5f, 1.0f);
    }
    mFootprint.SetVertices(points);
    // The area is signed, and a negative one means the points run the other way round. Reversing
    // them gives prism outlines one winding, and this is done before the concavity check.
    if (mFootprint.GetArea() < 0.0f)
    {
        std::reverse(points.begin(), points.end());
        mFootprint.SetVertices(points);
    }
    mConcave = mFootprint.IsConcave();
    // Added only after the loop, because the loop needs the plain maximum of the points; the top
    // is therefore the highest point plus the height.
    mMax.z += height;
}

bool ECollisionVObject::ContainsPoint(const kit::Vector& point) const
{
    return mFootprint.Contains(point) && mMin.z <= point.z && point.z <= mMax.z;
}

// Finds where the segment crosses the outline in the ground plane, then interpolates the height
// there. From (0, 0, 0) to (10, 0, 20) with a crossing at x = 4, the share is 0.4 and the height
// 8. A vertical segment has no ground length and uses its start height. The hit point is written
// before the height test, so it means something only when the result is true.
bool ECollisionVObject::IntersectsSegment(const kit::Vector& start, const kit::Vector& end,
                                          kit::Vector* hit) const
{
    float cx = 0.0f;
    float cy = 0.0f;
    if (!mFootprint.CrossesSegment(start.x, start.y, end.x, end.y, &cx, &cy))
        return false;
    const float whole = std::hypot(end.x - start.x, end.y - start.y);
    const float share = whole > 0.0f ? std::hypot(cx - start.x, cy - start.y) / whole : 0.0f;
    const float height = start.z + (end.z - start.z) * share;
    if (hit != nullptr)
        *hit = kit::Vector(cx, cy, height, 1.0f);
    return mMin.z <= height && height <= mMax.z;
}

bool ECollisionVObject::ContainsBox(const OrientedBox& box) const
{
    kit::Vector corners[8];
    BoxCorners(box, corners);
    for (const kit::Vector& corner : corners)
    {
        if (!ContainsPoint(corner))
            return false;
    }
    return true;
}

// ---- The box ----

ECollisionBox::ECollisionBox(const kit::Vector& halfExtents, const kit::Vector& centre,
                             const kit::Matrix3& rotation, const kit::Vector& localOffset,
                             const kit::Matrix3& localRotation, EActor* owner, bool ignoreOwner)
    : ECollisionObject(owner, ignoreOwner), mBox(halfExtents, centre, rotation), mLocalOffset(localOffset),
      mLocalRotation(localRotation), mVirtualTestMode(0),
      mFixedRotation(owner != nullptr && (owner->GetType() == kActorPerson || IsDroneVehicle(owner)))
{
    // The world placement and the owner-relative placement are both taken as given, so the caller
    // must pass a matching pair. Persons and drones get mFixedRotation, which makes SetTransform
    // and PlaceFast move the box without turning it.
    mShape = Shape::kBox;
    RebuildFootprint();
}

// Rebuilds only when a change marked the outline stale, so several moves in a row cost one
// rebuild.
const ERouterPolygon& ECollisionBox::GetFootprint()
{
    if (mFootprintDirty)
        RebuildFootprint();
    return mFootprint;
}

bool ECollisionBox::IntersectsSegment(const kit::Vector& start, const kit::Vector& end,
                                      kit::Vector* hit) const
{
    return mBox.IntersectSegment(start, end, hit);
}

bool ECollisionBox::ContainsPoint(const kit::Vector& point) const
{
    return mBox.ContainsPoint(point);
}

// Uses the bounds cached in the box while they are valid, and otherwise works them out from the
// corners without storing them, as the method is const.
kit::Vector ECollisionBox::GetBoundsMin() const
{
    if (mBox.AreBoundsValid())
        return mBox.GetBoundsMin();
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    kit::Vector low = corners[0];
    for (const kit::Vector& c : corners)
        low = kit::Vector(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
    return low;
}

kit::Vector ECollisionBox::GetBoundsMax() const
{
    if (mBox.AreBoundsValid())
        return mBox.GetBoundsMax();
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    kit::Vector high = corners[0];
    for (const kit::Vector& c : corners)
        high = kit::Vector(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
    return high;
}

// Two boxes are compared as volumes. Against a prism, points are sampled: the eight corners and
// the centre of this box, and in mode 1 first the prism's outline vertices against this box. Any
// other mode than 0 or 1 never meets a prism.
bool ECollisionBox::Intersects(const ECollisionObject& other) const
{
    if (other.GetKind() != 3)
    {
        const ECollisionBox* box = other.AsBox();
        return box != nullptr && mBox.Overlaps(box->mBox);
    }
    // Kind 3 comes from the owner and does not prove the shape, so the cast is checked.
    const ECollisionVObject* prism = other.AsPrism();
    if (prism == nullptr)
        return false;
    if (mVirtualTestMode != 0 && mVirtualTestMode != 1)
        return false;
    if (mVirtualTestMode == 1)
    {
        const ERouterPolygon& outline = prism->GetOutline();
        for (int32_t i = 0; i < outline.GetVertexCount(); ++i)
        {
            if (mBox.ContainsPoint(outline.GetVertex(i)))
                return true;
        }
    }
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    for (const kit::Vector& corner : corners)
    {
        if (prism->ContainsPoint(corner))
            return true;
    }
    return prism->ContainsPoint(mBox.GetCenter());
}

// Takes over the other box's identifier and stamp as well, so the two then share one identifier.
// The outline is left out and marked stale; the next GetFootprint computes it from the copied box.
void ECollisionBox::AssignWithoutOutline(const ECollisionBox& other)
{
    if (this == &other)
        return;
    mQueryMark = other.mQueryMark;
    mCellMinX = other.mCellMinX;
    mCellMinY = other.mCellMinY;
    mCellMaxX = other.mCellMaxX;
    mCellMaxY = other.mCellMaxY;
    mStamp = other.mStamp;
    mId = other.mId;
    mKind = other.mKind;
    mShape = other.mShape;
    mIgnoreOwner = other.mIgnoreOwner;
    mOwner = other.mOwner;
    mSpeedValues = other.mSpeedValues;
    mTerrainName = other.mTerrainName;
    mBox = other.mBox;
    mLocalOffset = other.mLocalOffset;
    mLocalRotation = other.mLocalRotation;
    mFootprintDirty = true;
    mVirtualTestMode = other.mVirtualTestMode;
    mFixedRotation = other.mFixedRotation;
}

// The outline is the convex hull of the corners seen from above. A hull has no more points than
// its input, so eight places are enough. An upright box falls on four ground points, a tilted one
// can show six.
void ECollisionBox::RebuildFootprint()
{
    mFootprintDirty = false;
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    kit::Vector hull[8];
    const int32_t count = ConvexHull2D(corners, 8, hull);
    mFootprint.SetVertices(hull, count);
}

// The position is the owner's, not the box centre. With an offset of (2, 0, 0), an owner at (10,
// 5, 0) turned 90 degrees about z puts the centre at (10, 7, 0). With markDirty false the outline
// flag is left alone, so GetFootprint can go on returning the old outline.
void ECollisionBox::SetTransform(const kit::Vector& position, const kit::Matrix3& rotation, bool markDirty)
{
    Touch();
    if (mFixedRotation)
        mBox.SetCenter(position + mBox.GetRotation() * mLocalOffset);
    else
        mBox.SetCenterAndRotation(position + rotation * mLocalOffset, rotation * mLocalRotation);
    if (markDirty)
        mFootprintDirty = true;
}

// Places the box by the same rule as SetTransform, but leaves the stamp and the outline flag alone
// too. Use SetTransform where other code must notice the move.
void ECollisionBox::PlaceFast(const kit::Vector& position, const kit::Matrix3& rotation)
{
    // straight into the box: the cached corners, bounds and outline keep
    // their old values; the overlap test reads centre, rotation and extents
    if (mFixedRotation)
        mBox.SetCenterAndRotation(position + mBox.GetRotation() * mLocalOffset, mBox.GetRotation());
    else
        mBox.SetCenterAndRotation(position + rotation * mLocalOffset, rotation * mLocalRotation);
}

void ECollisionBox::SetPosition(const kit::Vector& position, bool markDirty)
{
    Touch();
    mBox.SetCenter(position + mBox.GetRotation() * mLocalOffset);
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetLocalOffset(const kit::Vector& offset, bool markDirty)
{
    Touch();
    // The move is the difference between the new and the old offset, so the member may be
    // overwritten only afterwards. Going from (1, 0, 0) to (3, 0, 0) shifts an unturned box by 2
    // along x.
    mBox.SetCenter(mBox.GetCenter() + mBox.GetRotation() * (offset - mLocalOffset));
    mLocalOffset = offset;
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetLocalRotation(const kit::Matrix3& rotation, bool markDirty)
{
    Touch();
    // Works the owner's placement back out of the box; the transpose undoes a pure rotation. This
    // needs the old local rotation, so the new one is stored after it. The centre comes out where
    // it was, and the box turns in place.
    const kit::Matrix3 ownerRotation = mBox.GetRotation() * mLocalRotation.Transposed();
    const kit::Vector ownerPosition = mBox.GetCenter() - ownerRotation * mLocalOffset;
    mLocalRotation = rotation;
    mBox.SetCenterAndRotation(ownerPosition + ownerRotation * mLocalOffset, ownerRotation * mLocalRotation);
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetExtents(const kit::Vector& halfExtents, bool markDirty)
{
    Touch();
    mBox.SetExtents(halfExtents);
    if (markDirty)
        mFootprintDirty = true;
}

// Sets the world centre directly and keeps the local offset, so the next SetTransform or
// SetPosition places the box from its owner again.
void ECollisionBox::SetCenter(const kit::Vector& centre)
{
    Touch();
    mBox.SetCenter(centre);
    mFootprintDirty = true;
}

// The local rotation is not updated: a later SetTransform replaces this rotation, except on a box
// with a fixed rotation, which keeps it.
void ECollisionBox::SetRotation(const kit::Matrix3& rotation)
{
    Touch();
    mBox.SetRotation(rotation);
    mFootprintDirty = true;
}

// ---- Merging ----

ECollisionBox* ECollisionBox::MergeBoxes(const ECollisionBox& a, const ECollisionBox& b)
{
    // The second box contributes only its geometry; owner, speeds and terrain name come from the
    // first. The result is a new object with its own identifier, and the caller owns it.
    const MergedBox merged = MergeBounds(a.mBox, b.mBox);
    kit::Vector ownerPosition;
    kit::Matrix3 ownerRotation;
    OwnerPlacement(a.mOwner, ownerPosition, ownerRotation);
    // The transpose turns world directions into the owner's frame, which gives the offset and
    // rotation that let the merged box follow its owner. Without a generic owner the frame is the
    // world itself.
    const kit::Matrix3 toOwner = ownerRotation.Transposed();
    auto* box = new ECollisionBox(merged.halfExtents, merged.centre, merged.rotation,
                                  toOwner * (merged.centre - ownerPosition), toOwner * merged.rotation,
                                  a.mOwner, false);
    // Replaces what the constructor looked up from the owner, since the first box may carry a
    // terrain that was set explicitly.
    box->mSpeedValues = a.mSpeedValues;
    box->mTerrainName = a.mTerrainName;
    box->mFootprintDirty = true;
    box->RebuildFootprint();
    box->UpdateKind();
    box->Touch();
    return box;
}

// Measures the box that MergeBoxes would create without allocating one. Both output pointers may
// be null.
float ECollisionBox::MergedBoxVolume(const ECollisionBox& a, const ECollisionBox& b, kit::Vector* halfExtents,
                                     float* footprintArea)
{
    const MergedBox merged = MergeBounds(a.mBox, b.mBox);
    const kit::Vector& e = merged.halfExtents;
    if (halfExtents != nullptr)
        *halfExtents = kit::Vector(e.x, e.y, e.z, 1.0f);
    if (footprintArea != nullptr)
    {
        // the most vertical merged axis stands; the area lies across it
        int32_t up = 0;
        // Row 2 of the rotation holds each axis's z component, so the largest absolute value marks
        // the most upright axis; on a tie the lower index stays. Half extents (3, 2, 1) with the
        // third axis upright give an area of 4 * 3 * 2 = 24 and a volume of 48.
        for (int32_t axis = 1; axis < 3; ++axis)
        {
            if (std::fabs(merged.rotation(2, axis)) > std::fabs(merged.rotation(2, up)))
                up = axis;
        }
        const float across = up == 2 ? e.x * e.y : (up == 1 ? e.x * e.z : e.y * e.z);
        *footprintArea = std::fabs(4.0f * across);
    }
    return 8.0f * e.x * e.y * e.z;
}

// ---- Debug drawing ----

void ECollisionObject::DebugDraw(bool highlighted, IRouterDebugDraw* draw)
{
    (void)highlighted;
    (void)draw;
}

void ECollisionBox::DebugDraw(bool highlighted, IRouterDebugDraw* draw)
{
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw& out = draw != nullptr ? *draw : kitDraw;

    uint32_t color = RouterDebugColor(255, 0, 0, 255);
    float width = 5.0f;
    if (!highlighted)
    {
        width = 1.0f;
        // The colour depends on whether the route finder has a containment at the box centre.
        // Boxes owned by virtual objects are left out of that check, and a missing route finder
        // counts as not contained.
        const bool contained = (mOwner == nullptr || mOwner->GetType() != kActorVirtualObject) &&
                               ERouteFinder::GetInstance() != nullptr &&
                               ERouteFinder::GetInstance()->FindContainmentAt(mBox.GetCenter()) != nullptr;
        const uint8_t level = mKind == 0 ? 255 : 128;
        color = contained ? RouterDebugColor(0, 0, level, 255) : RouterDebugColor(level, level, level, 255);
    }
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    // corner k has the signs (x, y, z) of bits 4, 2, 1: the edges join
    // corners that differ in one bit
    for (int32_t k = 0; k < 8; ++k)
    {
        for (int32_t bit : {4, 2, 1})
        {
            // Drawing only from the corner with the clear bit to the one with the set bit gives
            // each of the twelve edges once.
            if ((k & bit) == 0)
                out.DrawLine(corners[k], corners[k | bit], color, width);
        }
    }

    // The stored outline is drawn without a rebuild, and its colour tells whether it is stale, so
    // drawing does not change the box's state.
    const uint32_t outlineColor =
        mFootprintDirty ? RouterDebugColor(0, 0, 255, 255) : RouterDebugColor(0, 255, 255, 255);
    const int32_t count = mFootprint.GetVertexCount();
    for (int32_t i = 0; i < count; ++i)
        out.DrawLine(mFootprint.GetVertex(i), mFootprint.GetVertex(i + 1 < count ? i + 1 : 0), outlineColor,
                     1.0f);
    out.DrawText3D(mBox.GetCenter(), mTerrainName.GetText(), RouterDebugColor(255, 255, 255, 255));
}

void ECollisionVObject::DebugDraw(bool highlighted, IRouterDebugDraw* draw)
{
    KitRouterDebugDraw kitDraw;
    IRouterDebugDraw& out = draw != nullptr ? *draw : kitDraw;
    const int32_t count = mFootprint.GetVertexCount();
    // Fewer than three vertices enclose nothing. Leaving here also keeps the division by count
    // below away from zero.
    if (count <= 2)
        return;
    const uint32_t color =
        highlighted ? RouterDebugColor(128, 128, 255, 255) : RouterDebugColor(200, 230, 255, 255);
    const float width = highlighted ? 5.0f : 1.0f;
    auto at = [](const kit::Vector& p, float z) { return kit::Vector(p.x, p.y, z, 1.0f); };
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector& p = mFootprint.GetVertex(i);
        const kit::Vector& q = mFootprint.GetVertex(i + 1 < count ? i + 1 : 0);
        // Each vertex adds three lines: its bottom edge, its top edge and the upright at the
        // vertex itself. The upright at the next vertex comes with the next turn of the loop.
        const kit::Vector edges[3][2] = {
            {at(p, mMin.z), at(q, mMin.z)}, {at(p, mMax.z), at(q, mMax.z)}, {at(p, mMin.z), at(p, mMax.z)}};
        for (const auto& edge : edges)
        {
            if (IsSegmentVisible(edge[0], edge[1], &out))
                out.DrawLine(edge[0], edge[1], color, width);
        }
    }
    const uint32_t outlineColor = RouterDebugColor(0, 255, 255, 255);
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const kit::Vector& p = mFootprint.GetVertex(i);
        const kit::Vector& q = mFootprint.GetVertex(i + 1 < count ? i + 1 : 0);
        if (IsSegmentVisible(p, q, &out))
            out.DrawLine(p, q, outlineColor, 1.0f);
        sumX += p.x;
        sumY += p.y;
    }
    // The label stands at the mean of the vertices, halfway up the prism.
    const kit::Vector centroid(sumX / static_cast<float>(count), sumY / static_cast<float>(count),
                               (mMin.z + mMax.z) * 0.5f, 1.0f);
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    out.GetScreenSize(screenWidth, screenHeight);
    float sx = 0.0f;
    float sy = 0.0f;
    // Project2D must succeed before its coordinates are read; the name is drawn only if the point
    // falls on the screen.
    if (out.Project2D(centroid, sx, sy) && sx >= 0.0f && sx < static_cast<float>(screenWidth) && sy >= 0.0f &&
        sy < static_cast<float>(screenHeight))
        out.DrawText3D(centroid, mTerrainName.GetText(), RouterDebugColor(255, 255, 255, 255));
}

// A coarse test that drops lines which cannot show. If only one end projects, that end must be on
// the screen.
bool IsSegmentVisible(const kit::Vector& a, const kit::Vector& b, const IRouterDebugDraw* draw)
{
    KitRouterDebugDraw kitDraw;
    const IRouterDebugDraw& view = draw != nullptr ? *draw : kitDraw;
    int32_t width = 0;
    int32_t height = 0;
    view.GetScreenSize(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    const bool aOn = view.Project2D(a, ax, ay);
    const bool bOn = view.Project2D(b, bx, by);
    if (!aOn && !bOn)
        return false;
    if (aOn != bOn)
    {
        const float x = aOn ? ax : bx;
        const float y = aOn ? ay : by;
        return x >= 0.0f && x < w && y >= 0.0f && y < h;
    }
    // Drops the segment only when both ends lie beyond the same screen edge. On a width of 800,
    // ends at x = -10 and x = 900 are kept, as the line may cross the view, while -10 and -5 are
    // dropped. A line passing just outside a corner can still be kept.
    if ((ax < 0.0f && bx < 0.0f) || (ax >= w && bx >= w) || (ay < 0.0f && by < 0.0f) || (ay >= h && by >= h))
        return false;
    return true;
}
