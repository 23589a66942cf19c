// The bridge-laying truck's boat and pontoon in each boat state: hanging,
// falling into the water, the manoeuvre before a pontoon arrives, pushing
// the pontoon into line and laying it, the return to the waiting place, and
// the floating wobble.

#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFBoat.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/world/EBridgeInstallPoint.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char16_t* kSplashSound = u"mod:Audio/FX/Misc/splashponton.wav";
constexpr const char16_t* kBridgeSound = u"mod:/Audio/FX/vehicles/Thwbridge01.wav";

// Turn steps and the differences beyond which they apply, by state.
constexpr float kApproachTurn = 0.4f;
// In each pair the turn step is smaller than the difference that triggers it, so a turn cannot
// carry the boat past its target heading and make it swing to and fro. A difference of 0.6 becomes
// 0.2 after one step of 0.4 and is then left alone. Keep that order when tuning.
constexpr float kApproachBeyond = 0.5f;
constexpr float kAlignTurn = 2.3f;
constexpr float kAlignBeyond = 2.4f;
constexpr float kPushTurn = 0.6f;
constexpr float kPushBeyond = 1.1f;
constexpr float kPlaceTurn = 0.4f;
constexpr float kPlaceBeyond = 0.5f;
// How far past the place point the push steers, and how far the pushed
// pontoon reaches ahead of the boat.
constexpr float kSteerBeyond = 200.0f;
constexpr float kPushAheadShare = 0.4f;
// Where the boat waits beside the finished bridge, in the frame of its
// final rotation.
const kit::Vector kWaitingPlace(-250.0f, 100.0f, 0.0f);

// Sets the fourth component to 1, so a position built by vector arithmetic does not depend on what
// the operators left there.
kit::Vector Point(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

// Drops the height, so arrival tests and steering work in the water plane alone.
kit::Vector Flat(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, 0.0f, 1.0f);
}

float FlatLength(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A vector without horizontal length comes back as zero instead of being divided by zero. The
// result has no height part, which is why Move leaves the boat's height unchanged.
kit::Vector Normalised(const kit::Vector& v)
{
    const float length = FlatLength(v);
    return length > 0.0f ? kit::Vector(v.x / length, v.y / length, 0.0f, 1.0f) : Flat(v);
}

kit::Matrix3 RotZ(float degrees)
{
    return kit::EulerToMatrix(degrees, 0.0f, 0.0f);
}

void PlayOnce(const char16_t* sample, const kit::Vector& at)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(sample), at.x, at.y, at.z, false);
}

// Moves the current angle towards the target by up to step, not past it.
float Towards(float current, float target, float step)
{
    // Clamping to the target stops the angle from overshooting: from 1.0 towards 1.2 with a step
    // of 0.5 gives 1.2, not 1.5.
    if (target > current)
        return std::min(current + step, target);
    return std::max(current - step, target);
}

} // namespace

float EVFBoat::HeadingOf(const kit::Vector& direction)
{
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    VectorToAngles(direction, heading, pitch, roll);
    return heading;
}

// Gives the shorter way round, in degrees. From 350 to 10 the plain difference is -340, which
// becomes 20. One correction is enough as long as both headings come from the same full turn.
float EVFBoat::HeadingDifference(float target, float current)
{
    float difference = target - current;
    if (difference > 180.0f)
        difference -= 360.0f;
    else if (difference < -180.0f)
        difference += 360.0f;
    return difference;
}

// The local axis names the side of the boat that should point along the direction: approaching and
// aligning pass -x, pushing and placing pass +x.
float EVFBoat::SteeringDifference(const EGenericObject& boat, const kit::Vector& direction,
                                  const kit::Vector& localAxis)
{
    const kit::Vector axis = boat.GetRotation() * localAxis;
    return HeadingDifference(HeadingOf(direction), HeadingOf(axis));
}

// Turns by a fixed step per call about the world's vertical axis, using just the sign of the
// difference. Callers check their threshold first, since a difference of zero would still turn the
// boat by -step.
void EVFBoat::Turn(EGenericObject& boat, float difference, float step)
{
    boat.SetRotation(RotZ(difference > 0.0f ? step : -step) * boat.GetRotation());
}

// Expects a unit direction. The step is not shortened near the target, so the states test for
// arrival within kArrived and not for an exact match.
void EVFBoat::Move(EGenericObject& boat, const kit::Vector& direction, float dt)
{
    boat.SetPosition(Point(boat.GetPosition() + direction * (kBoatSpeed * dt)));
}

// Relies on mPontoonOffset, which StepToPontoon measures in the boat's frame. Without turn the
// pontoon follows in position but keeps its own rotation; with turn it is set a quarter turn from
// the boat's heading.
void EVFBoat::CarryPontoon(const EGenericObject& boat, EGenericObject& pontoon, bool turn) const
{
    const kit::Vector at = Point(boat.GetPosition() + boat.GetRotation() * mPontoonOffset);
    if (turn)
        pontoon.SetTransform(at, boat.GetRotation() * RotZ(-90.0f));
    else
        pontoon.SetPosition(at);
}

// Runs one step of the current state. kFloating has no case in either switch, so it is the resting
// state: finished manoeuvres end there and the boat stays put until mState is set again.
void EVFBoat::StepState(float dt)
{
    EGenericObject* boat = GetBoat();
    EGenericObject* pontoon = GetPontoon();
    switch (mState)
    {
    case kCarried:
        if (mBoat != nullptr)
        {
            const kit::Matrix3& rotation = mVehicle->GetRotation();
            // The stored offsets are in the truck's frame, so they are rotated with the truck
            // before its position is added.
            mBoat->SetTransform(Point(mVehicle->GetPosition() + rotation * mBoatOffset),
                                rotation * mBoatOffsetRotation);
        }
        return;
    case kPontoonFalling:
        // the pontoon falls whether or not a boat waits
        if (pontoon != nullptr)
            StepPontoonFalling(*pontoon, dt);
        return;
    default:
        break;
    }
    // without a boat the other states leave everything where it is
    if (boat == nullptr)
        return;
    switch (mState)
    {
    case kHanging:
        StepHanging(*boat);
        break;
    case kFalling:
        StepBoatFalling(*boat, dt);
        break;
    case kApproach:
        StepApproach(*boat, dt);
        break;
    case kAlign:
        StepAlign(*boat, dt);
        break;
    case kToPontoon:
        if (pontoon != nullptr)
            StepToPontoon(*boat, *pontoon, dt);
        break;
    case kPush:
        if (pontoon != nullptr)
            StepPush(*boat, *pontoon, dt);
        break;
    case kPushAhead:
        if (pontoon != nullptr)
            StepPushAhead(*boat, *pontoon, dt);
        break;
    case kPlace:
        if (pontoon != nullptr)
            StepPlace(*boat, *pontoon, dt);
        break;
    case kReturn:
        StepReturn(*boat, dt);
        break;
    default:
        break;
    }
}

void EVFBoat::StepHanging(EGenericObject& boat)
{
    kit::Vector at = mRopeBottom;
    // The hook position is copied first, because mRopeBottom itself must not sink by
    // kBoatBelowHook on each call.
    at.z -= kBoatBelowHook;
    boat.SetPosition(Point(at));
    boat.SetHeightOffset(at.z);
    boat.UpdatePlacement();
}

// Height follows from the total fall time, not from the last height, so mFallStartHeight must be
// set and mFallTime be zero when a fall begins. With a start of 100 and a factor of 5, one second
// gives 95 and two give 80. Returns true on the step that reaches the landing height.
bool EVFBoat::StepFall(EGenericObject& object, float landing, float dt)
{
    mFallTime += dt;
    const float h = mFallStartHeight - kFallFactor * mFallTime * mFallTime;
    if (h > landing)
    {
        object.SetHeightOffset(h);
        object.UpdatePlacement();
        return false;
    }
    // Reset here so that the next fall, of boat or pontoon, starts from zero; the height is set to
    // the exact landing value because h may already lie below it.
    mFallTime = 0.0f;
    object.SetHeightOffset(landing);
    object.UpdatePlacement();
    return true;
}

void EVFBoat::StepBoatFalling(EGenericObject& boat, float dt)
{
    // Everything after this runs once per fall, since the state leaves kFalling at the end.
    if (!StepFall(boat, mWaterPoint.z, dt))
        return;
    Splash(boat.GetPosition());
    PlayOnce(kSplashSound, mWaterPoint);
    StartMotor();
    if (const EPrototype* prototype = boat.GetPrototype())
    {
        for (const auto& child : prototype->GetChildren())
        {
            // The wave is a child of the prototype and is switched on for this boat alone; a
            // prototype without one is simply left as it is.
            if (child->mName.EqualsNoCase(u"wave"))
            {
                boat.SetChildEnabled(child.get(), true);
                break;
            }
        }
    }
    mState = kFloating;
}

void EVFBoat::StepPontoonFalling(EGenericObject& pontoon, float dt)
{
    if (!StepFall(pontoon, mWaterPoint.z + kPontoonLandingLift, dt))
        return;
    // a bridge element of the install point: the byte saved beside it
    pontoon.mSavedByteB = 1;
    pontoon.mBridgeInstallPoint = GetInstallPoint();
    Splash(pontoon.GetPosition());
    PlayOnce(kSplashSound, mWaterPoint);
    mState = kFloating;
}

void EVFBoat::StepApproach(EGenericObject& boat, float dt)
{
    const kit::Vector direction = Flat(mApproachPoint - boat.GetPosition());
    // Reaching the point is enough here; the heading is not checked, as StepAlign corrects it
    // next.
    if (FlatLength(direction) <= kArrived)
    {
        mState = kAlign;
        return;
    }
    const kit::Vector unit = Normalised(direction);
    const float difference = SteeringDifference(boat, unit, kit::Vector(-1.0f, 0.0f, 0.0f));
    if (std::fabs(difference) > kApproachBeyond)
        Turn(boat, difference, kApproachTurn);
    Move(boat, unit, dt);
}

void EVFBoat::StepAlign(EGenericObject& boat, float dt)
{
    const kit::Vector direction = Flat(mAlignPoint - boat.GetPosition());
    const float distance = FlatLength(direction);
    const kit::Vector unit = Normalised(direction);
    const float difference = SteeringDifference(boat, unit, kit::Vector(-1.0f, 0.0f, 0.0f));
    // Both position and heading must fit before the boat snaps to mFinalRotation. If just one
    // fits, the code below goes on correcting the other, so the boat can turn on the spot or move
    // straight ahead.
    if (distance <= kArrived && std::fabs(difference) <= kAlignBeyond)
    {
        boat.SetRotation(mFinalRotation);
        mState = kFloating;
        return;
    }
    if (std::fabs(difference) > kAlignBeyond)
        Turn(boat, difference, kAlignTurn);
    if (distance > kArrived)
        Move(boat, unit, dt);
}

void EVFBoat::StepToPontoon(EGenericObject& boat, EGenericObject& pontoon, float dt)
{
    const kit::Vector direction = Flat(mPickupPoint - boat.GetPosition());
    if (FlatLength(direction) > kArrived)
    {
        Move(boat, Normalised(direction), dt);
        return;
    }
    PlayOnce(kBridgeSound, mPickupPoint);
    // Stores the gap in the boat's frame so that CarryPontoon can rebuild it at any heading. If
    // the boat's x axis points along world y and the pontoon lies 100 away on world y, the offset
    // is (100, 0, 0).
    mPontoonOffset = Point(boat.GetRotation().TransformInverse(pontoon.GetPosition() - boat.GetPosition()));
    mState = kFloating;
}

void EVFBoat::StepPush(EGenericObject& boat, EGenericObject& pontoon, float dt)
{
    const EBridgeInstallPoint* point = GetInstallPoint();
    if (point == nullptr)
        return;
    // Distance is measured from the pontoon, not from the boat, because it is the pontoon that has
    // to reach the place point.
    const kit::Vector direction = Flat(mPlacePoint - pontoon.GetPosition());
    if (FlatLength(direction) > kArrived)
    {
        const kit::Vector unit = Normalised(direction);
        const float difference = SteeringDifference(boat, unit, kit::Vector(1.0f, 0.0f, 0.0f));
        const bool turn = std::fabs(difference) > kPushBeyond;
        if (turn)
            Turn(boat, difference, kPushTurn);
        Move(boat, unit, dt);
        // Must follow Turn and Move, so that the pontoon is placed from the boat's new pose and
        // does not lag a step behind.
        CarryPontoon(boat, pontoon, turn);
        return;
    }
    const kit::Vector y = point->GetArea().GetRotation() * kit::Vector(0.0f, 1.0f, 0.0f);
    mSteerTarget = Point(mPlacePoint - y * kSteerBeyond);
    mState = kPushAhead;
}

void EVFBoat::StepPushAhead(EGenericObject& boat, EGenericObject& pontoon, float dt)
{
    const EBridgeInstallPoint* point = GetInstallPoint();
    if (point == nullptr)
        return;
    const kit::Vector y = point->GetArea().GetRotation() * kit::Vector(0.0f, 1.0f, 0.0f);
    // The boat aims for a point on the +y side of the place point. With an offset length of 500
    // that is 200 away from it.
    const kit::Vector aim = mPlacePoint + y * (kPushAheadShare * mPontoonOffset.Length());
    const kit::Vector direction = Flat(aim - boat.GetPosition());
    if (FlatLength(direction) > kArrived)
    {
        const kit::Matrix3 look =
            kit::MatrixLookAt(boat.GetPosition(), mPlacePoint, kit::Vector(0.0f, 0.0f, 1.0f));
        // The rotation is replaced outright instead of being stepped, so the boat faces the place
        // point at once and the pontoon is turned along with it every time.
        boat.SetTransform(Point(boat.GetPosition() + Normalised(direction) * (kBoatSpeed * dt)), look);
        CarryPontoon(boat, pontoon, true);
        return;
    }
    // The last leg runs towards -y of the install area, 200 past the place point; StepPlace lays
    // the pontoon there.
    mSteerTarget = Point(mPlacePoint - y * kSteerBeyond);
    mState = kPlace;
}

void EVFBoat::StepPlace(EGenericObject& boat, EGenericObject& pontoon, float dt)
{
    const EBridgeInstallPoint* point = GetInstallPoint();
    if (point == nullptr)
        return;
    const kit::Vector direction = Flat(mSteerTarget - pontoon.GetPosition());
    if (FlatLength(direction) > kArrived)
    {
        const kit::Vector unit = Normalised(direction);
        // Heading is judged against the fixed line from place point to steer target, not against
        // the remaining way, so it does not swing as the pontoon closes in.
        const kit::Vector reference = Normalised(Flat(mSteerTarget - mPlacePoint));
        const float difference = SteeringDifference(boat, reference, kit::Vector(1.0f, 0.0f, 0.0f));
        const bool turn = std::fabs(difference) > kPlaceBeyond;
        if (turn)
            Turn(boat, difference, kPlaceTurn);
        Move(boat, unit, dt);
        CarryPontoon(boat, pontoon, turn);
        return;
    }
    // the pontoon is laid
    PlayOnce(kBridgeSound, mSteerTarget);
    const float length = equipmentparts::CollisionExtent(pontoon).x;
    const kit::Matrix3& rotation = point->GetArea().GetRotation();
    // Taken out of the grid before the transform changes. The pontoon then snaps to the exact
    // target and the install area's rotation, removing what the kArrived tolerance left over.
    equipmentparts::RemoveFromGrid(pontoon);
    pontoon.SetTransform(mSteerTarget, rotation);
    // the next segment overlaps this one
    mPlacePoint = Point(mPlacePoint - rotation * kit::Vector(length - kPontoonOverlap, 0.0f, 0.0f));
    mPontoonId = -1;
    mState = kFloating;
}

void EVFBoat::StepReturn(EGenericObject& boat, float dt)
{
    // With an unrotated mFinalRotation and a steer target of (1000, 500), the boat heads for (750,
    // 600).
    const kit::Vector target = mSteerTarget + mFinalRotation * kWaitingPlace;
    const kit::Vector direction = Flat(target - boat.GetPosition());
    // it backs away from the last segment, facing it
    boat.SetRotation(kit::MatrixLookAt(boat.GetPosition(), mSteerTarget, kit::Vector(0.0f, 0.0f, 1.0f)));
    if (FlatLength(direction) > kArrived)
    {
        Move(boat, Normalised(direction), dt);
        return;
    }
    if (mMotorSound >= 1)
        StopMotor();
    mState = kFloating;
}

// Skips a carried or hidden boat, so it rocks neither on the truck nor out of sight.
void EVFBoat::Wobble(float dt)
{
    EGenericObject* boat = GetBoat();
    if (boat == nullptr || boat->IsHidden() || mState == kCarried)
        return;
    // The pairs hold pointers, so the loop writes straight into the members; roll and pitch drift
    // independently.
    for (auto [angle, target] :
         {std::pair{&mWobbleRoll, &mWobbleRollTarget}, std::pair{&mWobblePitch, &mWobblePitchTarget}})
    {
        if (std::fabs(*target - *angle) < kWobbleReached)
            *target = (static_cast<float>(BLRand()) * (1.0f / 32767.0f) - 0.5f) * kWobbleRange;
        else
            *angle = Towards(*angle, *target, kWobbleSpeed * dt);
    }
    const kit::Matrix3 wobble = kit::EulerToMatrix(0.0f, mWobbleRoll, mWobblePitch);
    // only the drawn boat rocks; the object's own rotation steers
    boat->mPlacementDirty = true;
    boat->UpdatePlacement();
    if (kit::Entity* entity = boat->GetEntity())
    {
        // Set after UpdatePlacement, and built from the object's unrocked rotation each time, so
        // the wobble never adds up.
        entity->SetRotationMatrix(wobble * boat->GetRotation());
        entity->UpdateEntityChangedStatus();
    }
    if (EGenericObject* pontoon = GetPontoon())
    {
        if (kit::Entity* entity = pontoon->GetEntity())
        {
            // The same matrix is used for the pontoon, so both rock in step.
            entity->SetRotationMatrix(wobble * pontoon->GetRotation());
            entity->UpdateEntityChangedStatus();
        }
    }
}
