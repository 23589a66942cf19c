/*
 * Reads and changes a path through a handle that remembers both the base class's actor and the
 * same actor as a path. IsValid joins the two and guards every use of the path pointer. Type,
 * speed and nearest-point questions go straight to the path, while single points are looked up by
 * LanePoint, which walks the travel lane's linked list.
 */
#include "game/commands/interface/PathObject.h"

#include "game/map/EPath.h"
#include "game/world/EActorTypes.h"

namespace
{
EPath* AsPath(EActor* actor)
{
    if (actor == nullptr || actor->GetType() != kActorPath)
        return nullptr;
    return static_cast<EPath*>(actor);
}

kit::Vector& Zero(kit::Vector& out)
{
    out = kit::Vector(0.0f, 0.0f, 0.0f);
    return out;
}

// The index-th point of the travel lane, or null outside the lane (a
// negative index included).
const EPolygonPoint* LanePoint(const EPath& path, int32_t index)
{
    if (index < 0)
        return nullptr;
    const EPolygon::PointNode* node = path.GetLane().GetPoints().GetHead();
    // The list has no direct access, so each call starts again at the head. Reading 100 points one
    // by one takes 0 + 1 + ... + 99 = 4950 steps. An index past the end runs out of nodes and
    // gives null.
    for (int32_t i = 0; node != nullptr && i < index; ++i)
        node = node->mNext;
    return node != nullptr ? node->mItem : nullptr;
}
} // namespace

// The pointer is stored without a type test; IsValid makes that test on each later call.
PathObject::PathObject(EPath* path) : ObjectHandle(path), mPath(path) {}

PathObject::PathObject(const ObjectHandle& other) : ObjectHandle(other)
{
    if (other.IsValid())
        mPath = AsPath(other.GetActorPointer());
}

// The base keeps its own actor, so null or another kind of actor here makes the handle invalid.
void PathObject::SetPathActor(EActor* actor)
{
    mPath = AsPath(actor);
}

bool PathObject::IsValid() const
{
    // The actor is read last, after the base check has accepted it.
    return ObjectHandle::IsValid() && mPath != nullptr && mActor->GetType() == kActorPath;
}

int32_t PathObject::GetPathType() const
{
    return IsValid() ? mPath->GetKind() : 0;
}

void PathObject::SetPathType(int32_t type)
{
    if (IsValid())
        mPath->SetKind(type);
}

float PathObject::GetSpeed() const
{
    return IsValid() ? mPath->mSpeed : 0.0f;
}

bool PathObject::GetDeleteAtEnd() const
{
    return IsValid() ? mPath->mDeleteAtEnd : true;
}

void PathObject::SetDeleteAtEnd(bool value)
{
    if (IsValid())
        mPath->mDeleteAtEnd = value;
}

kit::Vector& PathObject::GetLaneStart(kit::Vector& out) const
{
    if (!IsValid())
        return Zero(out);
    mPath->GetLaneStart(&out);
    return out;
}

float PathObject::GetDistanceToCentreLine(const kit::Vector& point) const
{
    if (!IsValid())
        return 0.0f;
    return mPath->GetDistanceToLane(point, EPath::kLineCentre, nullptr, nullptr);
}

kit::Vector& PathObject::GetNearestPoint(kit::Vector& out, const kit::Vector& point) const
{
    if (!IsValid())
        return Zero(out);
    mPath->GetNearestCentrePoint(&out, point);
    return out;
}

int32_t PathObject::GetNearestPointIndex(const kit::Vector& point) const
{
    return IsValid() ? mPath->GetNearestCentreIndex(point) : -1;
}

int32_t PathObject::GetPointCount() const
{
    return IsValid() ? mPath->GetLane().GetPointCount() : 0;
}

kit::Vector& PathObject::GetPoint(kit::Vector& out, int32_t index) const
{
    // Validity is tested before mPath is dereferenced for LanePoint. A real point at the origin
    // looks like a failure, so compare the index with GetPointCount to tell them apart.
    const EPolygonPoint* point = IsValid() ? LanePoint(*mPath, index) : nullptr;
    if (point == nullptr)
        return Zero(out);
    out = kit::Vector(point->x, point->y, point->z);
    return out;
}

int32_t PathObject::GetPointValue(int32_t index) const
{
    const EPolygonPoint* point = IsValid() ? LanePoint(*mPath, index) : nullptr;
    return point != nullptr ? point->mId : -1;
}
