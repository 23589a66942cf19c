// Collision volumes: identifiers, shapes, placement and tests. Least forms
// of the terrain, record and debug-draw steps keep the volume usable until
// they are filled in.

#include "game/router/ECollisionObject.h"

#include "game/router/RouterGeometry.h"

#include <algorithm>

namespace
{

int32_t gIdCounter = 0;

// The eight corners of the oriented box.
void BoxCorners(const OrientedBox& box, kit::Vector (&out)[8])
{
    const kit::Vector& e = box.GetExtents();
    const kit::Matrix3& r = box.GetRotation();
    int32_t k = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                out[k++] = box.GetCenter() + r * kit::Vector(sx * e.x, sy * e.y, sz * e.z);
}

} // namespace

int32_t ECollisionObject::NextId()
{
    gIdCounter += 1;
    return gIdCounter;
}

int32_t ECollisionObject::GetIdCounter()
{
    return gIdCounter;
}

void ECollisionObject::RaiseIdCounter(int32_t id)
{
    if (gIdCounter < id)
        gIdCounter = id;
}

void ECollisionObject::ResetIdCounter(int32_t value)
{
    gIdCounter = value;
}

ECollisionObject::ECollisionObject(EActor* owner, bool ignoreOwner)
    : mId(NextId()), mIgnoreOwner(ignoreOwner), mOwner(owner)
{
    SetTerrainType(owner, nullptr);
    UpdateKind();
    Touch();
}

bool ECollisionObject::SerializeTo(EArchive* archive)
{
    (void)archive;
    return false;
}

bool ECollisionObject::SerializeFrom(EArchive* archive)
{
    (void)archive;
    return false;
}

void ECollisionObject::OnLoaded()
{
    UpdateKind();
}

void ECollisionObject::UpdateKind() {}

const ERouterPolygon& ECollisionObject::GetFootprint()
{
    return mFootprint;
}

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

void ECollisionObject::Touch() {}

void ECollisionObject::DebugDraw(bool highlighted)
{
    (void)highlighted;
}

void ECollisionObject::SetTerrainType(EActor* owner, const ETerrainType* terrain)
{
    (void)owner;
    (void)terrain;
    mSpeedValues.fill(0.0f);
    mTerrainName = BLString();
}

float ECollisionObject::GetSpeedValue(EActor* actor) const
{
    (void)actor;
    return 0.0f;
}

float ECollisionObject::GetSpeedValueAt(int32_t movementClass) const
{
    if (movementClass < 0 || movementClass >= kMovementClasses)
        return 0.0f;
    return mSpeedValues[static_cast<size_t>(movementClass)];
}

float ECollisionObject::GetSegmentDistance(const kit::Vector& start, const kit::Vector& end)
{
    (void)start;
    (void)end;
    return ERouterPolygon::kNoDistance;
}

float ECollisionObject::GetFootprintDistance(const kit::Vector& point, kit::Vector* nearest)
{
    (void)point;
    (void)nearest;
    return ERouterPolygon::kNoDistance;
}

ECollisionVObject::ECollisionVObject(EVirtualObject* object) : ECollisionObject(nullptr, false)
{
    (void)object;
}

bool ECollisionVObject::SerializeTo(EArchive* archive)
{
    return ECollisionObject::SerializeTo(archive);
}

bool ECollisionVObject::SerializeFrom(EArchive* archive)
{
    return ECollisionObject::SerializeFrom(archive);
}

bool ECollisionVObject::IntersectsSegment(const kit::Vector& start, const kit::Vector& end,
                                          kit::Vector* hit) const
{
    (void)start;
    (void)end;
    (void)hit;
    return false;
}

bool ECollisionVObject::ContainsPoint(const kit::Vector& point) const
{
    (void)point;
    return false;
}

void ECollisionVObject::DebugDraw(bool highlighted)
{
    (void)highlighted;
}

bool ECollisionVObject::ContainsBox(const OrientedBox& box) const
{
    (void)box;
    return false;
}

ECollisionBox::ECollisionBox(const kit::Vector& halfExtents, const kit::Vector& centre,
                             const kit::Matrix3& rotation, const kit::Vector& localOffset,
                             const kit::Matrix3& localRotation, EActor* owner, bool ignoreOwner)
    : ECollisionObject(owner, ignoreOwner), mBox(halfExtents, centre, rotation), mLocalOffset(localOffset),
      mLocalRotation(localRotation)
{
    RebuildFootprint();
}

bool ECollisionBox::SerializeTo(EArchive* archive)
{
    return ECollisionObject::SerializeTo(archive);
}

bool ECollisionBox::SerializeFrom(EArchive* archive)
{
    return ECollisionObject::SerializeFrom(archive);
}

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

kit::Vector ECollisionBox::GetBoundsMin() const
{
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    kit::Vector low = corners[0];
    for (const kit::Vector& c : corners)
        low = kit::Vector(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
    return low;
}

kit::Vector ECollisionBox::GetBoundsMax() const
{
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    kit::Vector high = corners[0];
    for (const kit::Vector& c : corners)
        high = kit::Vector(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
    return high;
}

void ECollisionBox::DebugDraw(bool highlighted)
{
    (void)highlighted;
}

bool ECollisionBox::Intersects(ECollisionObject& other)
{
    if (auto* box = dynamic_cast<ECollisionBox*>(&other))
        return mBox.Overlaps(box->mBox);
    return false;
}

void ECollisionBox::RebuildFootprint()
{
    mFootprintDirty = false;
    kit::Vector corners[8];
    BoxCorners(mBox, corners);
    kit::Vector hull[8];
    const int32_t count = ConvexHull2D(corners, 8, hull);
    mFootprint.SetVertices(hull, count);
}

void ECollisionBox::SetTransform(const kit::Vector& position, const kit::Matrix3& rotation, bool markDirty)
{
    mBox.SetCenterAndRotation(position + rotation * mLocalOffset, rotation * mLocalRotation);
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::PlaceFast(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mBox.SetCenterAndRotation(position + rotation * mLocalOffset, rotation * mLocalRotation);
}

void ECollisionBox::SetPosition(const kit::Vector& position, bool markDirty)
{
    mBox.SetCenter(position + mBox.GetRotation() * mLocalOffset);
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetLocalOffset(const kit::Vector& offset, bool markDirty)
{
    mLocalOffset = offset;
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetLocalRotation(const kit::Matrix3& rotation, bool markDirty)
{
    mLocalRotation = rotation;
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetExtents(const kit::Vector& halfExtents, bool markDirty)
{
    mBox.SetExtents(halfExtents);
    if (markDirty)
        mFootprintDirty = true;
}

void ECollisionBox::SetCenter(const kit::Vector& centre)
{
    mBox.SetCenter(centre);
    mFootprintDirty = true;
}

void ECollisionBox::SetRotation(const kit::Matrix3& rotation)
{
    mBox.SetRotation(rotation);
    mFootprintDirty = true;
}

ECollisionBox* ECollisionBox::MergeBoxes(const ECollisionBox& a, const ECollisionBox& b)
{
    (void)b;
    return new ECollisionBox(a);
}

float ECollisionBox::MergedBoxVolume(const ECollisionBox& a, const ECollisionBox& b, kit::Vector* halfExtents,
                                     float* footprintArea)
{
    (void)a;
    (void)b;
    (void)halfExtents;
    (void)footprintArea;
    return 0.0f;
}

bool IsSegmentVisible(const kit::Vector& a, const kit::Vector& b)
{
    (void)a;
    (void)b;
    return false;
}
