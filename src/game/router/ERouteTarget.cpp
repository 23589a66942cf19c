// The route target base, the factory by kind and the three point kinds:
// a point, a sphere and a list of points. The object kinds are in
// ERouteTarget_Objects.cpp.

#include "game/router/ERouteTarget.h"

#include "game/objects/EGenericObject.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLSmallBlockAllocator.h"

#include <algorithm>
#include <cmath>

namespace
{

// Above this height difference the estimates grow by ten times it.
constexpr float kPenaltyHeight = 100.0f;
// Applies to the whole height difference, not just the part above the threshold, so the penalty
// jumps instead of growing from 0: a difference of 100 costs nothing, one of 101 costs 1010.
constexpr float kPenaltyFactor = 10.0f;
// The estimate of a list without points.
constexpr float kNoEstimate = 1e30f;

// The moving object's box height; 0 without an object.
float HeightOf(const EGenericObject* object)
{
    // With 0 as the result, the point tests that use this as their height limit accept only a
    // placement at exactly the goal's z.
    return object != nullptr ? object->GetBoxMax().z - object->GetBoxMin().z : 0.0f;
}

// Left squared so that it compares directly with the stored squared radii. Height is ignored here,
// so callers have to test z themselves.
float GroundDistanceSq(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool HeadingMatches(const kit::Matrix3& rotation, float heading)
{
    return AngleDifference(HeadingFromMatrix(rotation), heading) < ERouteTarget::kHeadingTolerance;
}

} // namespace

// ---- The base and the factory ----

bool ERouteTarget::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The derived kinds call this before writing their own fields, which puts the kind where
    // SerializeFrom looks for it.
    archive->WriteInt(mType);
    return true;
}

bool ERouteTarget::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The derived kinds open their own reader on the same archive after this call, so exactly the
    // kind may be consumed here and nothing behind it.
    saverecord::Reader in(archive);
    int32_t type = 0;
    in.Int(type);
    // the owner made this target from the kind it wrote in front of the
    // record: a record of another kind would be misread from here on
    return in.Ok() && type == mType;
}

void ERouteTarget::SetPosition(int32_t index, const kit::Vector& position)
{
    (void)index;
    (void)position;
}

// The sphere and object kinds keep this empty version: setting a squared reach on them changes
// nothing, and their own radius stays as it was.
void ERouteTarget::SetRadiusSq(int32_t index, float radiusSq)
{
    (void)index;
    (void)radiusSq;
}

void ERouteTarget::SetRadiusSqAll(float radiusSq)
{
    (void)radiusSq;
}

float ERouteTarget::HeightPenalty(float dz)
{
    // Dropping the sign lets callers subtract either way round: -150 and 150 both cost 1500.
    const float height = std::fabs(dz);
    return height > kPenaltyHeight ? kPenaltyFactor * height : 0.0f;
}

float ERouteTarget::RoundGoalEstimate(const kit::Vector& centre, float radius, const kit::Vector& point)
{
    // Measured to the goal's surface, so it is negative for a point inside the goal until the last
    // line raises it to 0.
    float estimate = (centre - point).Length() - radius;
    // a goal that reaches far up or down only pays for heights beyond its
    // own reach
    const float height = std::fabs(centre.z - point.z);
    // With a height difference of 150, a radius of 80 adds nothing because 150 is not above 160,
    // while a radius of 50 adds 1500.
    if (height > kPenaltyHeight && height > 2.0f * radius)
        estimate += kPenaltyFactor * height;
    return estimate < 0.0f ? 0.0f : estimate;
}

// Loading takes two steps: the kind in front of the record picks the empty target here, then its
// SerializeFrom reads the record and compares the kind again. A new kind needs a case here or its
// saved targets cannot be loaded.
std::unique_ptr<ERouteTarget> CreateRouteTarget(int32_t kind)
{
    switch (kind)
    {
    case ERouteTarget::kTypePosition:
        return std::make_unique<EPositionTarget>();
    case ERouteTarget::kTypeSphere:
        return std::make_unique<ESphereTarget>();
    case ERouteTarget::kTypeMultiPosition:
        return std::make_unique<EMultiPositionTarget>();
    case ERouteTarget::kTypeObject:
        return std::make_unique<EObjectTarget>();
    case ERouteTarget::kTypeSightObject:
        return std::make_unique<ESightObjectTarget>();
    default:
        return nullptr;
    }
}

// ---- A point ----

EPositionTarget::EPositionTarget(const kit::Vector& position)
    : ERouteTarget(kTypePosition), mPosition(position)
{
}

// The heading is stored as given, without wrapping it into range. The squared radius stays at its
// default of 25, a reach of 5.
EPositionTarget::EPositionTarget(const kit::Vector& position, float heading)
    : ERouteTarget(kTypePosition), mPosition(position), mHasHeading(true), mHeading(heading)
{
}

bool EPositionTarget::SerializeTo(EArchive* archive)
{
    if (!ERouteTarget::SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mPosition);
    archive->WriteBool(mHasHeading);
    // Written even when the flag is false, so the record has a fixed layout and the reader needs
    // no branch.
    archive->WriteFloat(mHeading);
    archive->WriteFloat(mRadiusSq);
    return true;
}

bool EPositionTarget::SerializeFrom(EArchive* archive)
{
    if (!ERouteTarget::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    // The fields are read into locals and stored only after the check that covers all four reads,
    // so a record that breaks off leaves this target's fields as they were.
    kit::Vector position = mPosition;
    bool hasHeading = false;
    float heading = 0.0f;
    float radiusSq = 0.0f;
    in.Vector(position);
    in.Bool(hasHeading);
    in.Float(heading);
    in.Float(radiusSq);
    if (!in.Ok())
        return false;
    mPosition = position;
    mHasHeading = hasHeading;
    mHeading = heading;
    mRadiusSq = radiusSq;
    return true;
}

// The derived kinds inherit this operator, and std::make_unique uses the class's own new, so the
// factory and the Clone methods allocate through it too.
void* ERouteTarget::operator new(size_t size)
{
    return BLSmallBlockAllocator::AllocateObject(size);
}

void ERouteTarget::operator delete(void* block, size_t size)
{
    BLSmallBlockAllocator::ReleaseObject(block, size);
}

std::unique_ptr<ERouteTarget> EPositionTarget::Clone() const
{
    return std::make_unique<EPositionTarget>(*this);
}

bool EPositionTarget::IsReached(const EGenericObject* object, const kit::Vector& position,
                                const kit::Matrix3& rotation) const
{
    // The mover's own box height is the tolerance, up and down: a mover 180 high still passes with
    // its position 180 above or below the goal.
    if (std::fabs(mPosition.z - position.z) > HeightOf(object))
        return false;
    // Equality passes: with the default 25, a placement 3 and 4 off on the ground gives 9 + 16 =
    // 25 and counts as reached.
    if (mRadiusSq < GroundDistanceSq(mPosition, position))
        return false;
    return !mHasHeading || HeadingMatches(rotation, mHeading);
}

float EPositionTarget::GetHeuristic(const kit::Vector& point) const
{
    // The reach radius is not subtracted, unlike for round goals, so a placement that already
    // counts as reached can still have an estimate above 0, such as 5 at the edge of the default
    // reach.
    return (mPosition - point).Length() + HeightPenalty(mPosition.z - point.z);
}

// ---- A sphere ----

ESphereTarget::ESphereTarget(const kit::Vector& centre, float radius)
    : ERouteTarget(kTypeSphere), mCenter(centre), mRadius(radius)
{
}

bool ESphereTarget::SerializeTo(EArchive* archive)
{
    if (!ERouteTarget::SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mCenter);
    // A plain radius, not a squared one as in the point kinds.
    archive->WriteFloat(mRadius);
    return true;
}

bool ESphereTarget::SerializeFrom(EArchive* archive)
{
    if (!ERouteTarget::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    kit::Vector centre = mCenter;
    float radius = 0.0f;
    in.Vector(centre);
    in.Float(radius);
    if (!in.Ok())
        return false;
    mCenter = centre;
    mRadius = radius;
    return true;
}

std::unique_ptr<ERouteTarget> ESphereTarget::Clone() const
{
    return std::make_unique<ESphereTarget>(*this);
}

bool ESphereTarget::IsReached(const EGenericObject* object, const kit::Vector& position,
                              const kit::Matrix3& rotation) const
{
    (void)rotation;
    // The comparison below is strict, so a sphere of radius 0 tested without an object is not
    // reached even at its centre.
    const float reach = (object != nullptr ? object->GetRadius2D() : 0.0f) + mRadius;
    return (mCenter - position).Length() < reach;
}

float ESphereTarget::GetHeuristic(const kit::Vector& point) const
{
    return RoundGoalEstimate(mCenter, mRadius, point);
}

kit::Vector ESphereTarget::GetApproachPoint(const kit::Vector& from, float objectRadius) const
{
    if (mRadius == 0.0f)
        return mCenter;
    const kit::Vector toStart = from - mCenter;
    const float e = toStart.Length();
    // The length to travel from the start. With a radius of 10, a mover's radius of 2 and a start
    // 30 away, it is 30 - 8 - 2 = 20, which leaves the point 10 from the centre, inside the reach
    // of 12 that IsReached allows a mover of that ground radius.
    const float h = e - 0.8f * mRadius - objectRadius;
    // With radii that are not negative, this also catches a start at the centre, where e is 0 and
    // the division below would fail.
    if (h <= 0.0f)
        return mCenter;
    kit::Vector point = from - toStart * (h / e);
    point.w = 1.0f;
    return point;
}

// ---- A list of points ----

EMultiPositionTarget::EMultiPositionTarget(const std::vector<kit::Vector>& positions)
    : ERouteTarget(kTypeMultiPosition), mPositions(positions), mRadiiSq(positions.size(), kDefaultRadiusSq)
{
}

EMultiPositionTarget::EMultiPositionTarget(const std::vector<kit::Vector>& positions,
                                           const std::vector<float>& headings,
                                           const std::vector<bool>& hasHeadings)
    : ERouteTarget(kTypeMultiPosition), mPositions(positions), mRadiiSq(positions.size(), kDefaultRadiusSq)
{
    // headings count only as one per position: lists of other lengths are
    // dropped, so that every list target reads back what it writes
    if (headings.size() == positions.size() && hasHeadings.size() == positions.size())
    {
        mHeadings = headings;
        // Kept as bytes because SerializeFrom fills each flag through a uint8_t reference, which a
        // std::vector<bool> cannot give.
        mHasHeadings.assign(hasHeadings.begin(), hasHeadings.end());
    }
}

bool EMultiPositionTarget::SerializeTo(EArchive* archive)
{
    if (!ERouteTarget::SerializeTo(archive))
        return false;
    // Four arrays follow, each behind its own count, and SerializeFrom depends on this order. Two
    // positions without headings write the counts 2, 0, 0 and 2.
    archive->WriteInt(static_cast<int32_t>(mPositions.size()));
    for (const kit::Vector& position : mPositions)
        saverecord::WriteVector(archive, position);
    archive->WriteInt(static_cast<int32_t>(mHeadings.size()));
    for (float heading : mHeadings)
        archive->WriteFloat(heading);
    archive->WriteInt(static_cast<int32_t>(mHasHeadings.size()));
    for (uint8_t flag : mHasHeadings)
        archive->WriteBool(flag != 0);
    archive->WriteInt(static_cast<int32_t>(mRadiiSq.size()));
    for (float radiusSq : mRadiiSq)
        archive->WriteFloat(radiusSq);
    return true;
}

bool EMultiPositionTarget::SerializeFrom(EArchive* archive)
{
    if (!ERouteTarget::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    // every count is checked against what the archive still holds before
    // its array is sized
    int32_t count = 0;
    // The second argument is the size of one element in the archive: 12 bytes for a position, 4
    // for a float, 1 for a flag.
    in.IntCountOf(count, 12);
    // After a failed read the count is not used at all; a negative one cast to size_t would ask
    // for an enormous array.
    std::vector<kit::Vector> positions(in.Ok() ? static_cast<size_t>(count) : 0);
    for (kit::Vector& position : positions)
        in.Vector(position);
    in.IntCountOf(count, 4);
    std::vector<float> headings(in.Ok() ? static_cast<size_t>(count) : 0);
    for (float& heading : headings)
        in.Float(heading);
    // The flags are written as bools and read back as bytes, which relies on a bool taking one
    // byte in the archive.
    in.IntCountOf(count, 1);
    std::vector<uint8_t> hasHeadings(in.Ok() ? static_cast<size_t>(count) : 0);
    for (uint8_t& flag : hasHeadings)
        in.Byte(flag);
    in.IntCountOf(count, 4);
    std::vector<float> radiiSq(in.Ok() ? static_cast<size_t>(count) : 0);
    for (float& radiusSq : radiiSq)
        in.Float(radiusSq);
    if (!in.Ok())
        return false;
    // the reach tests index every array by position: arrays of other
    // lengths would be read past their ends
    const size_t n = positions.size();
    // For three positions there must be three radii, and the headings and flags must number 0 and
    // 0 or 3 and 3; 2 and 2 is refused as well as 3 and 2.
    if (radiiSq.size() != n || headings.size() != hasHeadings.size() ||
        (!headings.empty() && headings.size() != n))
        return false;
    // The members change only from here on, so a refused record leaves the old list intact.
    mPositions = std::move(positions);
    mHeadings = std::move(headings);
    mHasHeadings = std::move(hasHeadings);
    mRadiiSq = std::move(radiiSq);
    return true;
}

std::unique_ptr<ERouteTarget> EMultiPositionTarget::Clone() const
{
    auto clone = std::make_unique<EMultiPositionTarget>(mPositions);
    clone->mHeadings = mHeadings;
    clone->mHasHeadings = mHasHeadings;
    // The constructor gave each position the default radius; without this loop the clone would
    // lose the radii set by callers.
    for (int32_t i = 0; i < static_cast<int32_t>(mRadiiSq.size()); ++i)
        clone->SetRadiusSq(i, mRadiiSq[static_cast<size_t>(i)]);
    return clone;
}

bool EMultiPositionTarget::AcceptsHeading(int32_t index, const kit::Matrix3& rotation) const
{
    const auto i = static_cast<size_t>(index);
    // A position without a heading accepts every rotation. A negative index becomes a huge size_t,
    // fails the bounds tests and is accepted in the same way.
    if (mHeadings.empty() || i >= mHasHeadings.size() || i >= mHeadings.size() || mHasHeadings[i] == 0)
        return true;
    return HeadingMatches(rotation, mHeadings[i]);
}

bool EMultiPositionTarget::IsReached(const EGenericObject* object, const kit::Vector& position,
                                     const kit::Matrix3& rotation) const
{
    const float height = HeightOf(object);
    for (int32_t index = 0; index < GetPositionCount(); ++index)
    {
        const auto i = static_cast<size_t>(index);
        const kit::Vector& goal = mPositions[i];
        if (std::fabs(goal.z - position.z) > height)
            continue;
        if (i >= mRadiiSq.size() || mRadiiSq[i] < GroundDistanceSq(goal, position))
            continue;
        // A wrong heading only rules out this entry, so the same point can be listed twice with
        // different headings and either one will do.
        if (AcceptsHeading(index, rotation))
            return true;
    }
    return false;
}

float EMultiPositionTarget::GetHeuristic(const kit::Vector& point) const
{
    // The cheapest goal counts, penalty included: a level goal 300 away beats one 120 straight
    // above, which costs 120 + 1200 = 1320.
    float best = kNoEstimate;
    for (const kit::Vector& goal : mPositions)
        best = std::min(best, (goal - point).Length() + HeightPenalty(goal.z - point.z));
    return best;
}

const kit::Vector* EMultiPositionTarget::GetPosition(int32_t index) const
{
    // The pointer leads into the list itself, so it must not be kept across a SerializeFrom, which
    // replaces the array.
    return IsValidIndex(index) ? &mPositions[static_cast<size_t>(index)] : nullptr;
}

void EMultiPositionTarget::SetPosition(int32_t index, const kit::Vector& position)
{
    // The heading and the radius at this index stay with the entry when its position moves.
    if (IsValidIndex(index))
        mPositions[static_cast<size_t>(index)] = position;
}

bool EMultiPositionTarget::HasHeading(int32_t index) const
{
    const auto i = static_cast<size_t>(index);
    return IsValidIndex(index) && mHeadings.size() == mPositions.size() && i < mHasHeadings.size() &&
           mHasHeadings[i] != 0;
}

float EMultiPositionTarget::GetHeading(int32_t index) const
{
    const auto i = static_cast<size_t>(index);
    // 0 is also a real heading, so ask HasHeading first to tell it from a missing one.
    return index >= 0 && i < mHeadings.size() ? mHeadings[i] : 0.0f;
}

void EMultiPositionTarget::SetRadiusSq(int32_t index, float radiusSq)
{
    const auto i = static_cast<size_t>(index);
    if (index >= 0 && i < mRadiiSq.size())
        mRadiiSq[i] = radiusSq;
}

void EMultiPositionTarget::SetRadiusSqAll(float radiusSq)
{
    // Changes only the entries that exist; an empty list does not remember the value for positions
    // loaded later.
    std::fill(mRadiiSq.begin(), mRadiiSq.end(), radiusSq);
}

float EMultiPositionTarget::GetRadiusSq(int32_t index) const
{
    const auto i = static_cast<size_t>(index);
    return index >= 0 && i < mRadiiSq.size() ? mRadiiSq[i] : 0.0f;
}
