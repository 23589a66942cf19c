/*
 * Steers a helicopter after a leader by switching between planned routes and direct station
 * keeping. Update checks the leader, then runs the current state; state 0 calls Plan, which
 * chooses a route search, the direct follow or the end of the flight. The search, climb and
 * landing states and the flight along the route are left to the inherited fly-to code, and when
 * one of them finishes the state returns to 0, so the next frame plans again from the leader's new
 * position. DirectFollow in turn calls Plan when it falls too far behind or its way is blocked.
 * The leader is held by identifier and looked up every frame.
 */
#include "game/actions/EActionHeliFollow.h"

#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kTwoPi = 2.0f * kit::kPi;
// The yaw caps of the step (R1), of the turn value (R2) and of the
// look-ahead (R3), radians per frame.
constexpr float kStepYawCap = 0.15707964f;
// 18 degrees, twice the step cap of 9; the steering angle in DirectFollow is derived from the
// difference between the two.
constexpr float kTurnYawCap = 0.31415927f;
constexpr float kLookYawCap = 0.5f * kit::kPi;
constexpr float kFullTilt = 15.0f;

float HorizontalDistance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Brings a heading in radians to the range from 0 to two pi. fmod keeps the sign, hence the
// correction: -0.5 becomes about 5.78, and 7 becomes about 0.72.
float Wrap(float heading)
{
    heading = std::fmod(heading, kTwoPi);
    return heading < 0.0f ? heading + kTwoPi : heading;
}

// Degrees folded into [-180, 180].
float FoldDegrees(float degrees)
{
    // For example 270 becomes -90 and -190 becomes 170; 180 itself stays.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

// From h0 towards hw by at most the cap, whichever way ends nearer.
float CappedYaw(float h0, float hw, float cap)
{
    // The difference gives the size of the turn but not its side, so both sides are tried. From 0
    // towards 6.0 with the cap 0.157 the candidates are 0.157 and 6.126, and the second is nearer.
    const float turn = std::min(AngleDifference(h0, hw), cap);
    const float left = Wrap(h0 + turn);
    const float right = Wrap(h0 - turn);
    return AngleDifference(right, hw) < AngleDifference(left, hw) ? right : left;
}

float SurfaceHeight(const kit::Vector& at)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetGrid().GetSurfaceHeight(at) : 0.0f;
}

} // namespace

bool EActionHeliFollow::Init(EGenericObject* owner, EGenericObject* leader)
{
    if (!EAction::Init(owner) || leader == nullptr || EActor::AsVehicle(owner) == nullptr)
        return false;
    mLeaderId = leader->GetId();
    mState = kStateStart;
    // Both speeds start at the vehicle's maximum: mSpeedLimit bounds the direct follow, while
    // mMaxSpeed scales its acceleration and tilt.
    mMaxSpeed = mSpeedLimit = EActor::AsVehicle(owner)->GetMaxSpeed();
    mTravelled = 0.0f;
    mWaiting = false;
    return true;
}

int32_t EActionHeliFollow::Update()
{
    const EScene* scene = EScene::GetInstance();
    // Looked up anew each frame, so a leader that has left the scene ends the action as failed
    // instead of leaving a stale pointer.
    EGenericObject* leader = scene != nullptr ? scene->GetGenericObject(mLeaderId) : nullptr;
    if (leader == nullptr || mOwner == nullptr)
        return kActionFailed;
    // Tested before the hidden and off-map checks, so a leader that is both destroyed and hidden
    // ends the action as done, not as failed.
    if (const EVehicle* vehicle = EActor::AsVehicle(leader); vehicle != nullptr && vehicle->mDestroyed != 0)
        return kActionDone;
    if (const EPerson* person = EActor::AsPerson(leader);
        person != nullptr && person->mLifeState >= kPersonInjured)
        return kActionDone;
    const EPolygon& boundary = scene->GetMapBoundary();
    const kit::Vector& at = leader->GetPosition();
    // A boundary without points switches the off-map test off.
    if ((boundary.GetPointCount() > 0 && !boundary.IsPointInside(at.x, at.y)) || leader->IsHidden() ||
        (leader->GetFlags() & kObjectFlagInvisible) != 0)
        return kActionFailed;

    switch (mState)
    {
    case kStateStart:
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
        Plan(leader);
        return kActionRunning;
    case kStateFlying:
    {
        if (k7_rf_debug.GetInt() != 0)
            mPath.DebugDraw(255, 0, 255, false, false, false, false, false);
        const int32_t result = FlightStep();
        // The end of a route is not the end of the action: state 0 decides next frame between a
        // new route and the direct follow.
        if (result == kActionDone || mTravelled >= mPath.GetLength())
            mState = kStateStart;
        return kActionRunning;
    }
    case kStateDirect:
        DirectFollow(leader);
        return kActionRunning;
    case kStateEnd:
        EndFlight(true, true);
        return kActionDone;
    default:
        // Any result other than running, a failure included, leads back to planning.
        if (RunState() != kActionRunning)
            mState = kStateStart;
        return kActionRunning;
    }
}

void EActionHeliFollow::Plan(EGenericObject* leader)
{
    const float distance = HorizontalDistance(mOwner->GetPosition(), leader->GetPosition());
    const EVehicle* vehicle = GetVehicle();
    EVehicleFunction* equipment = vehicle != nullptr ? vehicle->GetEquipment() : nullptr;
    // Without its equipment the vehicle cannot be flown on; state 14 ends the flight in the next
    // frame.
    if (equipment == nullptr)
    {
        mState = kStateEnd;
        return;
    }
    // A landed helicopter takes the route even when it is near, because the direct follow keeps
    // its height and could not lift it off.
    if (distance > kStation || equipment->IsLanded())
    {
        mRouteTarget =
            std::make_unique<EObjectTarget>(leader, kTargetRadius - leader->GetRadius2D(), kTargetApproach);
        RequestHeliSearch(0);
        mTravelled = 0.0f;
        mFlightHeight = mOwner->GetHeightOffset() - SurfaceHeight(mOwner->GetPosition());
        mState = kStateSearching;
        mIgnoreObstacles = false;
        return;
    }
    // DirectFollow may come back here while already in this state, after a blocked frame within
    // 1000, so the mission can be told more than once per follow.
    mState = kStateDirect;
    Resume();
    const QOR::Game* game = QOR::Game::GetInstance();
    if (EMission* mission = game != nullptr ? game->GetMission() : nullptr)
        mission->OnBlastForce(mOwner, leader);
}

void EActionHeliFollow::DirectFollow(EGenericObject* leader)
{
    const kit::Vector position = mOwner->GetPosition();
    const kit::Vector& leaderAt = leader->GetPosition();
    kit::Vector toLeader = leaderAt - position;
    const float length = toLeader.Length();
    if (length > 0.0f)
        toLeader = toLeader / length;
    // The unit vector includes the height difference, so the horizontal station distance shrinks
    // with height. With the leader 600 away and 800 below, the length is 1000 and the station lies
    // 600 from the leader, exactly where the helicopter is.
    const kit::Vector station(leaderAt.x - kStation * toLeader.x, leaderAt.y - kStation * toLeader.y,
                              position.z, 1.0f);
    const float off = HorizontalDistance(position, station);
    // Measured from the station, not from the leader: at equal height the direct follow goes on
    // until the leader is more than 2000 away. A helicopter nearer than its station gets a point
    // behind it and backs off.
    if (off > kStation)
    {
        Plan(leader);
        return;
    }
    const float towardsLeader =
        HeadingFromVector(kit::Vector(leaderAt.x - position.x, leaderAt.y - position.y, 0.0f));
    if (off < 1.0f)
    {
        // at the station: turn towards the leader only
        const float wanted = FoldDegrees(towardsLeader * kit::kRadToDeg);
        const float current = kit::MatrixToEuler(mOwner->GetRotation()).x;
        // The difference is folded before the clamp, so the turn takes the short way: wanted 170
        // and current -170 give 340, folded to -20, clamped to -6.
        const float turn = std::clamp(FoldDegrees(wanted - current), -kTurnPerFrame, kTurnPerFrame);
        kit::Matrix3 about;
        MakeRotationZDegrees(turn, about);
        kit::Matrix3 rotation = mOwner->GetRotation() * about;
        // Scales each column back to length 1, since rounding errors would otherwise build up over
        // many frames of multiplying.
        for (int c = 0; c < 3; ++c)
        {
            const kit::Vector column = rotation.Column(c);
            const float size = column.Length();
            if (size > 0.0f)
                rotation.SetColumn(c, column / size);
        }
        mOwner->SetRotation(rotation);
        return;
    }

    float speed = mSpeedLimit;
    // In a network game the speed is the plain limit, without the ramp or the gradual
    // acceleration.
    if (!InNetworkGame())
    {
        float reach = mSpeedLimit;
        // At 150 from the station the factor is 0.2 + 0.8 x 0.5 = 0.6; it stays above 0.2, so the
        // last stretch does not stall.
        if (off < kSlowDownReach)
            reach *= 0.2f + 0.8f * off / kSlowDownReach;
        // Speed rises by at most 5 percent of the maximum per frame, but may drop at once.
        speed = std::min(reach, CurrentSpeed() + 0.05f * mMaxSpeed);
    }
    // Capped by the remaining distance so that the step cannot overshoot the station.
    const float step = std::min(FrameTime() * speed * 50.0f, off);
    // The early return above leaves off at 1 or more, so the division is never by zero.
    const kit::Vector direction((station.x - position.x) / off, (station.y - position.y) / off, 0.0f, 1.0f);
    const kit::Vector next(position.x + direction.x * step, position.y + direction.y * step, position.z,
                           1.0f);
    // Looks ten steps ahead, but not beyond the station.
    const kit::Vector look(position.x + direction.x * std::min(10.0f * step, off),
                           position.y + direction.y * std::min(10.0f * step, off), position.z, 1.0f);

    const float heading = HeadingFromMatrix(mOwner->GetRotation());
    const float pitch = mMaxSpeed > 0.0f ? speed / mMaxSpeed * kFullTilt : 0.0f;
    // All three yaws aim at the leader, not along the movement, so the helicopter faces him even
    // while backing off.
    const float yaw1 = CappedYaw(heading, towardsLeader, kStepYawCap);
    const float yaw2 = CappedYaw(heading, towardsLeader, kTurnYawCap);
    const float yaw3 = CappedYaw(heading, towardsLeader, kLookYawCap);
    const kit::Matrix3 stepRotation = kit::EulerToMatrix(yaw1 * kit::kRadToDeg, pitch, 0.0f);
    const kit::Matrix3 lookRotation = kit::EulerToMatrix(yaw3 * kit::kRadToDeg, pitch, 0.0f);

    // Both the look-ahead and the next step must be clear; either one blocks the move.
    int32_t flags = TrafficCheck(look, lookRotation, true);
    flags |= TrafficCheck(next, stepRotation, false);
    if (flags == 0)
    {
        if (mWaiting)
        {
            mWaiting = false;
            Resume();
        }
        Pose(next, stepRotation);
        mOwner->mReplicatedSpeed = speed;
        // Folding is needed because one yaw may have wrapped past 0: 359 and 8 degrees give 2 x
        // -351 = -702, folded to 18. Within 9 degrees of the leader both yaws agree and the angle
        // is 0.
        mOwner->mSteerAngle = FoldDegrees(2.0f * (yaw2 - yaw1) * kit::kRadToDeg);
        return;
    }
    mWaiting = true;
    // Nothing has been moved in a blocked frame. Closer to the leader than twice its own ground
    // radius the helicopter ends the flight; otherwise it plans again.
    if (HorizontalDistance(leaderAt, position) < 2.0f * mOwner->GetRadius2D())
        EndFlight(true, true);
    else
        Plan(leader);
}

void EActionHeliFollow::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mLeaderId);
}

bool EActionHeliFollow::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive) || !WriteFlyTo(archive))
        return false;
    // The identifier must follow the fly-to part, as SerializeFrom reads them in that order.
    archive->WriteInt(mLeaderId);
    return true;
}

bool EActionHeliFollow::SerializeFrom(EArchive* archive)
{
    // the fly-to part is read into a copy, so that a record cut short in
    // the leader's identifier changes nothing either
    EActionHeliFollow loaded;
    if (EAction::SerializeFrom(archive) && loaded.ReadFlyTo(archive))
    {
        saverecord::Reader in(archive);
        int32_t leaderId = -1;
        in.Int(leaderId);
        if (in.Ok())
        {
            AdoptFlyTo(loaded);
            mLeaderId = leaderId;
            return true;
        }
    }
    ConsolePrintf("?EActionHeliFollow::SerializeFrom failed");
    return false;
}
