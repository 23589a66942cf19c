/*
 * Flies a vehicle down to a point in fixed steps. SetUp fixes the target, the speed and the
 * descent ratio; each Update derives travel, drop, spin and tilt from them and sets the vehicle's
 * transform directly. The position is read back from the vehicle at every step, while the height
 * runs through its height offset, so Update has to write that offset again after moving.
 */
#include "game/actions/EActionChopperCrash.h"

#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>

namespace
{

float HorizontalLength(const kit::Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

bool EActionChopperCrash::SetUp(EGenericObject* owner, const kit::Vector& crashPoint, float speed)
{
    EAction::Init(owner);
    // An owner that is not a vehicle is still accepted here; the first Update then fails.
    mVehicle = EActor::AsVehicle(owner);
    mSpeed = speed;
    mCrashPoint = kit::Vector(crashPoint.x, crashPoint.y, crashPoint.z, 1.0f);
    mDescentRatio = -1.0f;
    if (owner != nullptr)
    {
        // a point straight below keeps the ratio -1: the height over a zero
        // distance has no value
        const float distance = HorizontalLength(owner->GetPosition() - mCrashPoint);
        if (distance > 0.0f)
            mDescentRatio = -std::fabs(owner->GetPosition().z / distance);
        mRotation = owner->GetRotation();
    }
    mTilt = 0.0f;
    mAcceleration = kStartAcceleration;
    return true;
}

int32_t EActionChopperCrash::Update()
{
    if (mVehicle == nullptr)
        return kActionFailed;
    const kit::Vector position = mVehicle->GetPosition();
    mTilt += kTiltStep;

    // the step's travel towards the point, horizontally
    kit::Vector travel(position.x - mCrashPoint.x, position.y - mCrashPoint.y, 0.0f, 0.0f);
    const float distance = HorizontalLength(travel);
    // The travel vector points from the crash point to the vehicle and is subtracted below. With
    // speed 5 the step is 20, so an offset of (30, 40), 50 long, becomes (12, 16).
    const float stepLength = mSpeed * kTravelFactor;
    if (distance > 0.0f)
        travel = kit::Vector(travel.x / distance * stepLength, travel.y / distance * stepLength, 0.0f, 0.0f);
    // the drop follows the travel the speed gives, also straight above the
    // point, where the travel itself is zero
    const float travelLength = std::fabs(stepLength);

    // Growth is added before use, so the first step after set-up or loading falls with 0.15, not
    // 0.1.
    if (mAcceleration < kAccelerationKnee)
        mAcceleration += kSlowGrowth;
    else if (mAcceleration > kAccelerationKnee)
        mAcceleration += kFastGrowth;
    // With a step of 20, ratio -0.5 and acceleration 0.15 the drop is 20 * 4 * -0.5 * 0.15 = -6.
    // The upper limit of 0 rules out a climb.
    const float drop = std::min(travelLength * kDropFactor * mDescentRatio * mAcceleration, 0.0f);

    // Wraps in whole degrees: 348 + 12 gives 0. The cast drops any fraction.
    mSpin = static_cast<float>(static_cast<int32_t>(mSpin + kSpinStep) % 360);
    mRotation = kit::EulerToMatrix(mSpin, mTilt, 0.0f);

    // The drop is added to the height offset, not to position.z, and the result is held at the
    // point's height or above.
    const float height = std::max(mVehicle->GetHeightOffset() + drop, mCrashPoint.z);
    const kit::Vector moved(position.x - travel.x, position.y - travel.y, height, 1.0f);
    mVehicle->SetTransformRaw(moved, mRotation);
    // The next step's drop starts from this value; without it the fall would not add up.
    mVehicle->SetHeightOffset(height);

    // Only height decides: for a point at z 10 the vehicle explodes below 35, whatever its
    // horizontal distance.
    if (mVehicle->GetPosition().z - mCrashPoint.z < kExplodeHeight)
    {
        mVehicle->Explode();
        return kActionDone;
    }
    return kActionRunning;
}

bool EActionChopperCrash::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mCrashPoint);
    archive->WriteMatrix3x3(mRotation.m);
    archive->WriteFloat(mDescentRatio);
    archive->WriteFloat(mSpeed);
    archive->WriteFloat(mSpin);
    archive->WriteFloat(mTilt);
    // -1 stands for no vehicle; SerializeFrom turns it back into a null pointer.
    archive->WriteInt(mVehicle != nullptr ? mVehicle->GetId() : -1);
    return true;
}

bool EActionChopperCrash::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    kit::Vector crashPoint(0.0f, 0.0f, 0.0f, 1.0f);
    kit::Matrix3 rotation;
    float descentRatio = 0.0f;
    float speed = 0.0f;
    float spin = 0.0f;
    float tilt = 0.0f;
    int32_t vehicleId = -1;
    in.Vector(crashPoint);
    in.Matrix(rotation);
    in.Float(descentRatio);
    in.Float(speed);
    in.Float(spin);
    in.Float(tilt);
    in.Int(vehicleId);
    // One check covers all seven reads, and it comes before the first member is assigned.
    if (!in.Ok())
        return false;
    const EScene* scene = EScene::GetInstance();
    mCrashPoint = crashPoint;
    mRotation = rotation;
    mDescentRatio = descentRatio;
    mSpeed = speed;
    mSpin = spin;
    mTilt = tilt;
    // The lookup can come back empty, in which case loading still succeeds and the next Update
    // fails.
    mVehicle = scene != nullptr && vehicleId != -1 ? scene->GetVehicle(vehicleId) : nullptr;
    mAcceleration = kStartAcceleration;
    return true;
}
