/*
 * Puts a vehicle back on a lane of its path by testing and rerouting until the test passes. An
 * update has IsOnLane measure the vehicle against the lane picked by the owner's mPathForward;
 * that call leaves the nearest segment in mSegment, which Reroute then uses as its starting point.
 * Being on the lane ends the action with a move along the path, while being off it pushes a path
 * search and keeps the action running, so a later update tests again. The lane and path are looked
 * up afresh through the owner rather than stored, so a changed path flag takes effect at once.
 */
#include "game/actions/EActionRedirectCar.h"

#include "game/actions/EActionFindPath.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EPath.h"
#include "game/map/EPolygon.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265358979323846f;
// Waypoints: at most three, those after the first within this distance.
constexpr int32_t kMaxWaypoints = 3;
constexpr float kWaypointReach = 5000.0f;
constexpr int32_t kWaypointCollisionFlags = 2;
constexpr int32_t kWaypointCollisionMargin = 50;
// The ground is looked up this far above a waypoint.
constexpr float kGroundProbe = 100.0f;
// The pause before each later try: 1.5 plus up to 1.5 seconds.
constexpr float kPauseBase = 1.5f;
constexpr float kPauseSpread = 1.5f;

// The heading difference folded into 0..pi.
float HeadingDifference(float a, float b)
{
    // Both headings are expected within one turn of each other. For 355 and 5 degrees the raw
    // difference is 350, which is over 180, so the result is 360 - 350 = 10 and the two count as
    // nearly parallel.
    float difference = std::fabs(a - b);
    if (difference > kPi)
        difference = 2.0f * kPi - difference;
    return difference;
}

// The heading of a horizontal direction in 0..2 pi.
float HeadingOf(const kit::Vector& direction)
{
    // atan2 yields -pi..pi, so negative results are lifted by a full turn: a direction of (0, -1)
    // gives -pi/2 and comes out as 3/2 pi. The z part is ignored.
    float heading = std::atan2(direction.y, direction.x);
    if (heading < 0.0f)
        heading += 2.0f * kPi;
    return heading;
}

kit::Matrix3 HeadingRotation(float heading)
{
    return kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), heading);
}

} // namespace

// Resets the run state before the checks, so a reused action starts with mFirst set and no segment
// even when this returns false. The point counts are tested on both lanes because clearing the
// path flag in Update may select either one.
bool EActionRedirectCar::Init(EGenericObject* owner, bool keepLane, bool forceReroute)
{
    EAction::Init(owner);
    mKeepLane = keepLane;
    mForceReroute = forceReroute;
    mFirst = true;
    mSegment = -1;
    if (EActor::AsVehicle(owner) == nullptr)
        return false;
    const EPath* path = OwnerPath();
    return path != nullptr && path->GetLane().GetPointCount() > 0 &&
           path->GetOppositeLane().GetPointCount() > 0;
}

// Any nonzero value counts as true: (0, 1) allows the change of lane and forces the first reroute.
bool EActionRedirectCar::InitRedirectCar(EGenericObject* owner, int32_t value1, int32_t value2)
{
    return Init(owner, value1 != 0, value2 != 0);
}

EPath* EActionRedirectCar::OwnerPath() const
{
    return mOwner != nullptr ? EActor::AsPath(mOwner->mCurrentPath) : nullptr;
}

const EPolygon* EActionRedirectCar::CurrentLane() const
{
    const EPath* path = OwnerPath();
    if (path == nullptr || (path->mKind != kPathForward && path->mKind != kPathBackward))
        return nullptr;
    // OwnerPath gives a path only when there is an owner, so mOwner needs no check of its own
    // here.
    return path->GetLaneForDirection(mOwner->mPathForward);
}

int32_t EActionRedirectCar::Update()
{
    if (mOwner == nullptr)
        return kActionDone;
    if (mFirst)
    {
        // This has to come before CurrentLane is asked below, because the flag decides which lane
        // that returns.
        if (!mKeepLane)
            mOwner->mPathForward = false;
        const EPath* path = OwnerPath();
        if (path == nullptr)
            return kActionDone;
        // Loop and ping-pong paths pass this test although they have no lane; IsOnLane then
        // reports true with mSegment at -1 and the action ends without a move. With a forced
        // reroute that end comes one update later, as Reroute returns at once without a lane.
        if ((path->mKind == kPathForward || path->mKind == kPathBackward) && CurrentLane() == nullptr)
            return kActionDone;
    }
    mSegment = -1;
    // IsOnLane must stay the left operand: it fills mSegment, and with the force test first a
    // forced reroute would skip it and leave Reroute with -1 and nothing to do.
    if (IsOnLane() && !(mFirst && mForceReroute))
    {
        if (mSegment >= 0)
            mOwner->PushMoveAlongPath(2, OwnerPath(), mOwner->mPathForward);
        return kActionDone;
    }
    Reroute();
    // The wait is pushed after the route but runs before it. A random draw of 0 gives 1.5 seconds
    // and one of 32767 gives 3. It is also pushed when Reroute found no free point, which spaces
    // out the repeated tests.
    if (!mFirst)
        mOwner->PushAction<EActionWait>(1,
                                        static_cast<float>(BLRand()) / 32767.0f * kPauseSpread + kPauseBase);
    mFirst = false;
    return kActionRunning;
}

// Measures the distance to the lane first and the heading second. True also stands for "nothing to
// measure": without a lane or a nearest point mSegment keeps the -1 set by Update, which tells
// Update to end without pushing a move.
bool EActionRedirectCar::IsOnLane()
{
    const EPolygon* lane = CurrentLane();
    if (lane == nullptr)
        return true;
    float distance = 0.0f;
    kit::Vector nearest;
    int32_t segment = -1;
    if (!lane->GetNearestPointOnLine(mOwner->GetPosition(), &distance, &nearest, &segment))
        return true;
    // Stored before the distance test, since Reroute needs the segment precisely when this method
    // returns false.
    mSegment = segment;
    if (distance > kLaneDistance)
        return false;
    // The lane's direction is taken from the nearest point to the end of its segment. When no such
    // point follows, the distance alone decides.
    const EPolygonPoint* following = lane->GetPoint(segment + 1);
    if (following != nullptr &&
        HeadingDifference(HeadingOf(following->GetPosition() - nearest),
                          HeadingFromMatrix(mOwner->GetRotation())) > kLaneHeadingTolerance)
        return false;
    return true;
}

// Pushes one path search towards the lane, or nothing when no usable point is found; the action
// keeps running in both cases and Update tries again.
void EActionRedirectCar::Reroute()
{
    const EPolygon* lane = CurrentLane();
    if (lane == nullptr || mSegment < 0)
        return;
    const EPolygon::PointNode* node = lane->GetPoints().GetHead();
    for (int32_t i = 0; node != nullptr && i < mSegment; ++i)
        node = node->mNext;
    if (node == nullptr)
        return;
    // The nearest segment starts at the last lane point, so there is no following point to take a
    // heading from. The vehicle is sent to that point without a heading or collision test.
    if (node->mNext == nullptr)
    {
        const EPolygonPoint* last = node->mItem;
        mOwner->PushAction<EActionFindPath>(1, last->x, last->y, last->z);
        return;
    }

    const kit::Vector position = mOwner->GetPosition();
    const float radius = mOwner->GetRadius2D();
    ERouteFinder* finder = ERouteFinder::GetInstance();
    std::vector<kit::Vector> points;
    std::vector<float> headings;
    // Starts at the first point of the nearest segment and stops before the last lane point,
    // because a waypoint takes its heading from its successor. Rejected points don't count towards
    // the limit of three.
    for (; node != nullptr && node->mNext != nullptr && static_cast<int32_t>(points.size()) < kMaxWaypoints;
         node = node->mNext)
    {
        const kit::Vector point = node->mItem->GetPosition();
        const kit::Vector offset = point - position;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        // A point within the vehicle's own radius is as good as reached and would give a route
        // that leads nowhere.
        if (distance <= radius)
            continue;
        // The first accepted point may be at any distance, so a vehicle far from its lane still
        // gets a target. The scan goes on after a rejection because a bending lane can come back
        // into reach.
        if (!points.empty() && distance > kWaypointReach)
            continue;
        const float heading = HeadingOf(node->mNext->mItem->GetPosition() - point);
        if (finder != nullptr && finder->HasCollision(mOwner, point, HeadingRotation(heading),
                                                      kWaypointCollisionFlags, kWaypointCollisionMargin))
            continue;
        // The two lists are filled together, so an index names the same waypoint in both when the
        // target is built.
        points.push_back(point);
        headings.push_back(heading);
    }
    if (points.empty())
        return;
    EScene* scene = EScene::GetInstance();
    // Heights are corrected after the selection, so the distance and collision tests above used
    // the lane's own z.
    for (kit::Vector& point : points)
    {
        if (scene != nullptr)
            point.z = scene->GetGrid().GetGroundHeight(kit::Vector(point.x, point.y, point.z + kGroundProbe));
    }
    const EMultiPositionTarget target(points, headings, std::vector<bool>(points.size(), true));
    mOwner->PushAction<EActionFindPath>(1, static_cast<const ERouteTarget*>(&target));
}

bool EActionRedirectCar::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads these fields in the same order; a new one has to go at the end behind a
    // version test, as the force flag does.
    archive->WriteBool(mKeepLane);
    archive->WriteBool(mFirst);
    archive->WriteInt(mSegment);
    archive->WriteBool(mForceReroute);
    return true;
}

bool EActionRedirectCar::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Values are read into locals and copied over once the whole record proved readable, so a
    // short one leaves this class's fields as they were. For an older save the force flag stays
    // false.
    saverecord::Reader read(archive);
    bool keepLane = false;
    bool first = true;
    int32_t segment = -1;
    bool forceReroute = false;
    read.Bool(keepLane);
    read.Bool(first);
    read.Int(segment);
    if (archive->GetVersion() >= kFirstVersionWithForceReroute)
        read.Bool(forceReroute);
    if (!read.Ok())
        return false;
    mKeepLane = keepLane;
    mFirst = first;
    mSegment = segment;
    mForceReroute = forceReroute;
    return true;
}
