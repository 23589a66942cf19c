// The install action of the bridge-laying truck: the pontoon bridge. The
// action only orchestrates; the boat function (EVFBoat) runs the winch
// towards the rope length set here, moves its boat through its own states
// and lays the pontoons. The action waits for the rope length to pass
// thresholds, for the boat state, for the truck's animations and for fixed
// times:
//   0  take the point: turn onto it, arm out, "out", commands off
//   1  1.8 s                       2  "out" ends: rope 200
//   3  rope >= 195: rope 30, the boat hangs from the hook
//   4  rope <= 35: "put"           5  "put" ends: rope 100
//   6  rope >= 95: rope 10, the boat is launched and falls
//   7  boat floats, rope <= 15: "reset"   8  "reset" ends: rope 200
//   9  rope >= 195: rope 10, a new pontoon on the hook, boat approaches
//   10 rope <= 15: "put"           11 "put" ends: rope 100
//   12 the boat has aligned        13 rope >= 95: the pontoon drops, "reset"
//   16 boat floats: to the pontoon 17 it got there
//   18 push                        19 the pontoon is placed
//   20 the next segment (back to 9) or 21
//   21 the boat returns, rope 0, "in"   22 the boat is back
//   23 arm in                      24 1.6 s: built, the point is free again

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionInstall.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EVirtualObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EBridgeInstallPoint.h"

#include <cmath>

namespace
{

// The rope lengths the winch runs to and the thresholds the action waits
// for.
constexpr float kRopeHigh = 200.0f;
constexpr float kRopeHighReached = 195.0f;
constexpr float kRopeHook = 30.0f;
constexpr float kRopeHookReached = 35.0f;
constexpr float kRopeMiddle = 100.0f;
constexpr float kRopeMiddleReached = 95.0f;
constexpr float kRopeShort = 10.0f;
constexpr float kRopeShortReached = 15.0f;

EBridgeInstallPoint* FindPoint(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? EActor::AsBridgeInstallPoint(scene->GetActor(id)) : nullptr;
}

// Where the truck works at the point: the staging end it is sent to.
const kit::Vector& StandPoint(const EBridgeInstallPoint& point)
{
    return point.GetEndA();
}

void PlayTruckAnimation(EVehicle& vehicle, const char* name)
{
    vehicle.PlayAnimation(BLString(name), 1, 0, 0);
}

} // namespace

int32_t EActionInstall::SegmentsFor(float length)
{
    return static_cast<int32_t>(std::floor(2.0f * length / kSegmentLength));
}

void EActionInstall::PlayCraneSound(const EVehicle& vehicle) const
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3DAt(BLWString(kCraneSound), vehicle.GetPosition());
}

int32_t EActionInstall::UpdateBridge(EVehicle& vehicle)
{
    EBridgeInstallPoint* point = FindPoint(mTarget);
    if (point == nullptr)
        return kActionFailed;
    const kit::Vector offset = vehicle.GetPosition() - StandPoint(*point);
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    if (distance > kBridgeReach * vehicle.GetRadius())
        return kActionFailed;
    mTimer += TickSeconds();
    auto& boat = static_cast<EVFBoat&>(*vehicle.GetEquipment());
    if (mState == 0)
        return StartBridge(vehicle, boat, *point);
    return StepBridge(vehicle, boat, *point);
}

int32_t EActionInstall::StartBridge(EVehicle& vehicle, EVFBoat& boat, EBridgeInstallPoint& point)
{
    const bool free = point.IsAreaFree();
    if (point.IsInstalled() || point.IsInUse() || point.AreBarricadesActive() || !free)
    {
        if (!free && QOR::Game::GetInstance() != nullptr)
            AddTickerMessageForPlayer(BLWString(kBlockedMessage), vehicle.GetOwner(), 1.0f, 1.0f, 1.0f);
        return kActionFailed;
    }
    const kit::Matrix3& rotation = point.GetArea().GetRotation();
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr || !router->HasCollision(&vehicle, vehicle.GetPosition(), rotation, 0, 0))
        vehicle.SetRotation(rotation);
    boat.SetSupportsOut(true);
    PlayTruckAnimation(vehicle, "out");
    mState = 1;
    mTimer = 0.0f;
    PlayCraneSound(vehicle);
    boat.SetCommandsEnabled(false);
    boat.SetInstallPoint(&point);
    point.SetInUse(true);
    point.SetBarricades(true);
    mGivenBack = false;
    return kActionRunning;
}

int32_t EActionInstall::StepBridge(EVehicle& vehicle, EVFBoat& boat, EBridgeInstallPoint& point)
{
    const float rope = boat.GetCurrentRopeLength();
    const int32_t phase = boat.mState;
    switch (mState)
    {
    case 1:
        if (mTimer >= kArmOutTime)
            mState = 2;
        break;
    case 2:
        if (vehicle.IsAnimationFinished())
        {
            boat.SetRopeTarget(kRopeHigh);
            PlayCraneSound(vehicle);
            mState = 3;
        }
        break;
    case 3:
        if (rope >= kRopeHighReached)
        {
            boat.SetRopeTarget(kRopeHook);
            boat.mState = EVFBoat::kHanging;
            mState = 4;
        }
        break;
    case 4:
        if (rope <= kRopeHookReached)
        {
            PlayTruckAnimation(vehicle, "put");
            mState = 5;
        }
        break;
    case 5:
        if (vehicle.IsAnimationFinished())
        {
            boat.SetRopeTarget(kRopeMiddle);
            PlayCraneSound(vehicle);
            mState = 6;
        }
        break;
    case 6:
        if (rope >= kRopeMiddleReached)
        {
            boat.SetRopeTarget(kRopeShort);
            boat.LaunchBoat();
            boat.mState = EVFBoat::kFalling;
            mState = 7;
        }
        break;
    case 7:
        if (phase == EVFBoat::kFloating && rope <= kRopeShortReached)
        {
            PlayTruckAnimation(vehicle, "reset");
            mState = 8;
        }
        break;
    case 8:
        if (vehicle.IsAnimationFinished())
        {
            boat.SetRopeTarget(kRopeHigh);
            PlayCraneSound(vehicle);
            mState = 9;
        }
        break;
    case 9:
        if (rope >= kRopeHighReached)
        {
            boat.SetRopeTarget(kRopeShort);
            boat.CreatePontoon();
            boat.mPontoonOnRope = true;
            boat.mState = EVFBoat::kApproach;
            mState = 10;
        }
        break;
    case 10:
        if (rope <= kRopeShortReached)
        {
            PlayTruckAnimation(vehicle, "put");
            mState = 11;
        }
        break;
    case 11:
        if (vehicle.IsAnimationFinished())
        {
            boat.SetRopeTarget(kRopeMiddle);
            PlayCraneSound(vehicle);
            mState = 12;
        }
        break;
    case 12:
        if (phase != EVFBoat::kApproach && phase != EVFBoat::kAlign)
            mState = 13;
        break;
    case 13:
        if (rope >= kRopeMiddleReached)
        {
            boat.mPontoonOnRope = false;
            boat.DropPontoon();
            boat.SetRopeTarget(kRopeShort);
            PlayTruckAnimation(vehicle, "reset");
            mState = 16;
        }
        break;
    case 16:
        if (phase == EVFBoat::kFloating)
        {
            boat.mState = EVFBoat::kToPontoon;
            mState = 17;
        }
        break;
    case 17:
        if (phase != EVFBoat::kToPontoon)
            mState = 18;
        break;
    case 18:
        boat.mState = EVFBoat::kPush;
        mState = 19;
        break;
    case 19:
        if (phase != EVFBoat::kPush && phase != EVFBoat::kPushAhead && phase != EVFBoat::kPlace)
            mState = 20;
        break;
    case 20:
        ++mSegments;
        if (mSegments < SegmentsFor(point.GetArea().GetExtents().x))
        {
            boat.SetRopeTarget(kRopeHigh);
            PlayCraneSound(vehicle);
            mState = 9;
        }
        else
            mState = 21;
        break;
    case 21:
        boat.mState = EVFBoat::kReturn;
        boat.SetRopeTarget(0.0f);
        PlayCraneSound(vehicle);
        PlayTruckAnimation(vehicle, "in");
        mState = 22;
        break;
    case 22:
        if (phase != EVFBoat::kReturn)
            mState = 23;
        break;
    case 23:
        boat.SetSupportsOut(false);
        mState = kLastBridgeState;
        mTimer = 0.0f;
        break;
    case kLastBridgeState:
        if (mTimer >= kArmInTime)
        {
            GiveBackBridge(vehicle, &boat, &point, true);
            return kActionDone;
        }
        break;
    default:
        // 14, 15 and anything beyond the table are never entered; they
        // keep the action running
        break;
    }
    return kActionRunning;
}

void EActionInstall::GiveBackBridge(EVehicle& vehicle, EVFBoat* boat, EBridgeInstallPoint* point, bool built)
{
    (void)vehicle;
    mGivenBack = true;
    if (boat != nullptr)
    {
        if (built)
            boat->SetInstalled(true);
        boat->SetCommandsEnabled(true);
        if (point == nullptr || boat->GetInstallPoint() == point)
            boat->SetInstallPoint(nullptr);
    }
    if (point == nullptr)
        return;
    point->SetInUse(false);
    if (built)
    {
        point->SetBarricades(false);
        point->MarkInstalled();
        return;
    }
    // no bridge: neither barricade stays, so that the point can be worked
    // again from the start
    EVirtualObject* gap = point->GetGapBarricade();
    point->SetBarricades(false);
    if (gap != nullptr)
    {
        if (EScene* scene = EScene::GetInstance())
            scene->RemoveActor(gap);
        point->ForgetGapBarricade();
    }
}

void EActionInstall::Stop(bool aborted)
{
    (void)aborted;
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    if (mGivenBack || vehicle == nullptr || vehicle->GetFunctionType() != kBridgeType || mState < 1 ||
        mState > kLastBridgeState)
        return;
    GiveBackBridge(*vehicle, static_cast<EVFBoat*>(vehicle->GetEquipment()), FindPoint(mTarget), false);
}
