// The object kinds of route targets: another game object, and another game
// object that must also be in free line of sight. The object is held by its
// identifier and looked up in the scene at each use, so that a target never
// reaches an object that was removed after it was made.

#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

#include <cmath>

namespace
{

// The volume kind of virtual objects' prisms: they do not stand for the
// object's body.
constexpr int32_t kAreaVolumeKind = 3;
// Fewer bytes than any collision box record takes, so that a box count is
// checked against the archive before the boxes are read.
constexpr int64_t kBoxRecordMinBytes = 200;

float GroundLength(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The offset of the mover's box centre from its position; zero without a
// mover.
kit::Vector CentreOffsetOf(const EGenericObject* object)
{
    if (object == nullptr)
        return kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    return object->GetCenter() - object->GetPosition();
}

// The distance from the mover's own volumes, placed at the transform, to
// the point. The volumes move rigidly with the mover, so the distance is the
// one from its volumes where they stand now to the point carried from the
// transform into the mover's present frame.
bool PlacedVolumeDistance(const EGenericObject* object, const kit::Vector& position,
                          const kit::Matrix3& rotation, const kit::Vector& point, float& distance)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr || object == nullptr)
        return false;
    const kit::Vector local = rotation.TransformInverse(point - position);
    kit::Vector carried = object->GetPosition() + object->GetRotation() * local;
    carried.w = 1.0f;
    kit::Vector offset;
    return finder->GetNearestVolumeDistance(object, carried, offset, &distance);
}

// A box copy written without its owner: the owner of a target's box copy
// may have left the scene, and its pointer must not be followed then.
class DetachedBox : public ECollisionBox
{
public:
    explicit DetachedBox(const ECollisionBox& box) : ECollisionBox(box) { mOwner = nullptr; }
};

} // namespace

// ---- Another game object ----

EObjectTarget::EObjectTarget(EGenericObject* object, float radius, float approachFactor)
    : EObjectTarget(kTypeObject, object, radius, kHeadingNone, approachFactor)
{
}

EObjectTarget::EObjectTarget(EGenericObject* object, float radius, int32_t headingMode)
    : EObjectTarget(kTypeObject, object, radius, headingMode, kDefaultApproachFactor)
{
}

EObjectTarget::EObjectTarget(int32_t type, EGenericObject* object, float radius, int32_t headingMode,
                             float approachFactor)
    : ERouteTarget(type), mRadius(radius), mHeadingMode(headingMode), mApproachFactor(approachFactor)
{
    // without an object the target has nothing to copy: no identifier, no
    // boxes
    if (object == nullptr)
        return;
    mObjectId = object->GetId();
    mPosition = object->GetPosition();
    mPosition.w = 1.0f;
    std::vector<ECollisionObject*> volumes;
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->GetCollisionVolumes(object, volumes);
    for (ECollisionObject* volume : volumes)
    {
        if (volume == nullptr || volume->GetKind() == kAreaVolumeKind)
            continue;
        if (const auto* box = ToCollisionBox(volume))
            mBoxes.push_back(*box);
    }
    if (mBoxes.empty())
    {
        const kit::Vector half(kDefaultBoxHalfExtent, kDefaultBoxHalfExtent, kDefaultBoxHalfExtent);
        mBoxes.emplace_back(half, mPosition, kit::Matrix3::Identity(), kit::Vector(0.0f, 0.0f, 0.0f, 1.0f),
                            kit::Matrix3::Identity(), object, false);
    }
}

EGenericObject* EObjectTarget::GetObject() const
{
    if (mObjectId == -1)
        return nullptr;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGenericObject(mObjectId) : nullptr;
}

bool EObjectTarget::WriteObjectFields(EArchive* archive)
{
    archive->WriteInt(mObjectId);
    archive->WriteInt(static_cast<int32_t>(mBoxes.size()));
    // the copies name the target object as their owner; once it is gone
    // they are written as boxes without owner, as a load would find them
    const EGenericObject* object = GetObject();
    for (ECollisionBox& box : mBoxes)
    {
        const bool written = box.GetOwner() == nullptr || box.GetOwner() == object
                                 ? box.SerializeTo(archive)
                                 : DetachedBox(box).SerializeTo(archive);
        if (!written)
            return false;
    }
    saverecord::WriteVector(archive, mPosition);
    archive->WriteFloat(mRadius);
    archive->WriteInt(mHeadingMode);
    archive->WriteFloat(mApproachFactor);
    return true;
}

bool EObjectTarget::ReadObjectFields(EArchive* archive)
{
    saverecord::Reader in(archive);
    int32_t objectId = -1;
    int32_t count = 0;
    in.Int(objectId);
    in.IntCountOf(count, kBoxRecordMinBytes);
    if (!in.Ok())
        return false;
    mObjectId = objectId;
    mBoxes.clear();
    for (int32_t i = 0; i < count; ++i)
    {
        ECollisionBox box;
        if (!box.SerializeFrom(archive))
        {
            ConsolePrintf("?EObjectTarget::SerializeFrom failed (2)");
            return false;
        }
        mBoxes.push_back(box);
    }
    kit::Vector position = mPosition;
    float radius = 0.0f;
    int32_t headingMode = kHeadingNone;
    float approachFactor = 0.0f;
    in.Vector(position);
    in.Float(radius);
    in.Int(headingMode);
    in.Float(approachFactor);
    if (!in.Ok())
        return false;
    mPosition = position;
    mRadius = radius;
    mHeadingMode = headingMode;
    mApproachFactor = approachFactor;
    return true;
}

bool EObjectTarget::SerializeTo(EArchive* archive)
{
    return ERouteTarget::SerializeTo(archive) && WriteObjectFields(archive);
}

bool EObjectTarget::SerializeFrom(EArchive* archive)
{
    return ERouteTarget::SerializeFrom(archive) && ReadObjectFields(archive);
}

std::unique_ptr<ERouteTarget> EObjectTarget::Clone() const
{
    // a clone takes boxes and position afresh from the object; once the
    // object is gone it keeps what this target copied
    EGenericObject* object = GetObject();
    if (object == nullptr)
        return std::unique_ptr<ERouteTarget>(new EObjectTarget(*this));
    if (mHeadingMode != kHeadingNone)
        return std::make_unique<EObjectTarget>(object, mRadius, mHeadingMode);
    return std::make_unique<EObjectTarget>(object, mRadius, mApproachFactor);
}

bool EObjectTarget::IsNearBoxes(const EGenericObject* object, const kit::Vector& position,
                                const kit::Matrix3& rotation) const
{
    const float radius = object != nullptr ? object->GetRadius() : 0.0f;
    const float radius2D = object != nullptr ? object->GetRadius2D() : 0.0f;
    for (const ECollisionBox& volume : mBoxes)
    {
        const OrientedBox& box = volume.GetBox();
        const float d3 = (box.GetCenter() - position).Length();
        if (d3 >= radius + mRadius + box.GetRadius())
            continue;
        const kit::Vector v = box.GetOffsetFromBox(position);
        if (radius2D + mRadius > GroundLength(v))
            return true;
        // the mover's own volumes may reach further than its ground circle
        float distance = 0.0f;
        if (PlacedVolumeDistance(object, position, rotation, position - v, distance) && mRadius > distance)
            return true;
    }
    return false;
}

bool EObjectTarget::IsReached(const EGenericObject* object, const kit::Vector& position,
                              const kit::Matrix3& rotation) const
{
    return IsNearBoxes(object, position, rotation);
}

float EObjectTarget::GetHeuristic(const kit::Vector& point) const
{
    return RoundGoalEstimate(mPosition, mRadius, point);
}

kit::Vector EObjectTarget::GetApproachPoint(const kit::Vector& from, float objectRadius) const
{
    if (mRadius == 0.0f || mBoxes.empty())
        return mPosition;
    kit::Vector nearest = mBoxes.front().GetBox().GetOffsetFromBox(from);
    float nearestLength = nearest.Length();
    for (size_t i = 1; i < mBoxes.size(); ++i)
    {
        const kit::Vector v = mBoxes[i].GetBox().GetOffsetFromBox(from);
        const float length = v.Length();
        if (length < nearestLength)
        {
            nearest = v;
            nearestLength = length;
        }
    }
    const float g = GroundLength(nearest);
    const float h = g - mApproachFactor * mRadius - objectRadius;
    if (h <= 0.0f || g <= 0.0f)
        return mPosition;
    kit::Vector point = from - nearest * (h / g);
    point.w = 1.0f;
    return point;
}

kit::Vector EObjectTarget::GetSightEnd() const
{
    kit::Vector end = mPosition;
    if (const EGenericObject* object = GetObject())
        end = mPosition + CentreOffsetOf(object);
    end.w = 1.0f;
    return end;
}

// ---- Another game object in sight ----

ESightObjectTarget::ESightObjectTarget(EGenericObject* object, uint8_t sightClass, float radius)
    : EObjectTarget(kTypeSightObject, object, radius, kHeadingNone, kSightApproachFactor),
      mSightClass(sightClass)
{
}

ESightObjectTarget::ESightObjectTarget(EGenericObject* object, uint8_t sightClass, float radius,
                                       int32_t headingMode)
    : EObjectTarget(kTypeSightObject, object, radius, headingMode, kDefaultApproachFactor),
      mSightClass(sightClass)
{
}

bool ESightObjectTarget::SerializeTo(EArchive* archive)
{
    if (!EObjectTarget::SerializeTo(archive))
        return false;
    archive->WriteUChar(mSightClass);
    return true;
}

bool ESightObjectTarget::SerializeFrom(EArchive* archive)
{
    if (!EObjectTarget::SerializeFrom(archive))
        return false;
    uint8_t sightClass = 0;
    if (!maprecord::ArchiveComplete(archive->ReadUChar(&sightClass), 1))
        return false;
    mSightClass = sightClass;
    return true;
}

std::unique_ptr<ERouteTarget> ESightObjectTarget::Clone() const
{
    EGenericObject* object = GetObject();
    if (object == nullptr)
    {
        std::unique_ptr<ESightObjectTarget> copy(new ESightObjectTarget(*this));
        if (copy->mHeadingMode == kHeadingNone)
            copy->mApproachFactor = kSightApproachFactor;
        return copy;
    }
    if (mHeadingMode != kHeadingNone)
        return std::make_unique<ESightObjectTarget>(object, mSightClass, mRadius, mHeadingMode);
    return std::make_unique<ESightObjectTarget>(object, mSightClass, mRadius);
}

bool ESightObjectTarget::HasLineOfSight(const EGenericObject* object, const kit::Vector& position) const
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return true;
    kit::Vector start = position + CentreOffsetOf(object);
    start.w = 1.0f;
    const kit::Vector end = GetSightEnd();
    EActor* hit = nullptr;
    kit::Vector hitPoint;
    return !finder->TraceLine(start, end, mSightClass, kSightTypeMask, hit, hitPoint, object, GetObject());
}

bool ESightObjectTarget::IsReached(const EGenericObject* object, const kit::Vector& position,
                                   const kit::Matrix3& rotation) const
{
    return IsNearBoxes(object, position, rotation) && HasLineOfSight(object, position);
}

kit::Vector ESightObjectTarget::GetApproachPoint(const EGenericObject* object, const kit::Vector& from,
                                                 float objectRadius) const
{
    const kit::Vector approach = EObjectTarget::GetApproachPoint(from, objectRadius);
    return HasLineOfSight(object, approach) ? approach : mPosition;
}
