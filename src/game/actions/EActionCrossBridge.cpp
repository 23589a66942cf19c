// The cross-bridge action: planning the crossing from the nearer end, the
// straight kinematic walk or drive with the test box ahead, the pause while
// something blocks the far end, the release to physics and the saved record.

#include "game/actions/EActionCrossBridge.h"

#include "game/actions/ActionSettings.h"
#include "game/actions/EActionList.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/world/EActorTypes.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/SaveRecordIO.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr const char* kReturnToBase = "EActionReturnToBase";
// The unit must stand this close to its end's approach spot: the larger of
// this many 2-D radii and the minimum.
constexpr float kReachRadii = 1.2f;
constexpr float kMinReach = 50.0f;
// A unit already this close to the far end has nothing to cross.
constexpr float kArrived = 3.0f;
// The test box ahead: its centre this far (radii plus units) back from the
// end point, its half length along the crossing, its half width as a share
// of the unit model's depth.
constexpr float kBoxBackRadii = 0.25f;
constexpr float kBoxBack = 5.0f;
constexpr float kBoxLengthRadii = 1.25f;
constexpr float kBoxLength = 35.0f;
constexpr float kBoxWidthShare = 0.6f;
// The free spot a released unit is moved to when it collides.
constexpr float kFreeSpotRadius = 100.0f;
constexpr float kFreeSpotMargin = 0.5f;

ERouteFinder* Router()
{
    return ERouteFinder::GetInstance();
}

float Distance2D(const kit::Vector& a, const kit::Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float Distance3D(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Dot2D(const kit::Vector& a, const kit::Vector& b)
{
    return a.x * b.x + a.y * b.y;
}

// The horizontal unit vector from a to b; zero when they meet.
kit::Vector HorizontalDirection(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f)
        return kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    return kit::Vector(dx / length, dy / length, 0.0f, 0.0f);
}

bool CarriesAnother(const EGenericObject& unit)
{
    return unit.mCarriedPersonId != -1;
}

} // namespace

// ---- Set-up ----

bool EActionCrossBridge::Init(EGenericObject* owner, EBridgeInstallPoint* bridge)
{
    if (!EAction::Init(owner) || owner == nullptr || bridge == nullptr)
        return false;
    mBridgeId = bridge->GetId();
    if (owner->GetType() == kActorVehicle)
    {
        mSpeed = kVehicleSpeed;
    }
    else if (const EPerson* person = EActor::AsPerson(owner))
    {
        mSpeed = person->CanRun() ? kRunSpeed : kWalkSpeed;
        if (CarriesAnother(*person))
            mSpeed *= 0.5f;
    }
    else
    {
        mSpeed = kOtherSpeed;
    }
    mPlanPending = true;
    return true;
}

bool EActionCrossBridge::InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg)
{
    if (leg.mForm != EOrderLeg::kObject)
        return false;
    return Init(owner, EActor::AsBridgeInstallPoint(leg.mObject));
}

EBridgeInstallPoint* EActionCrossBridge::GetBridge() const
{
    if (mBridgeId == -1)
        return nullptr;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? EActor::AsBridgeInstallPoint(scene->GetActor(mBridgeId)) : nullptr;
}

float EActionCrossBridge::GetCrossingSpeed() const
{
    if (mOwner == nullptr)
        return mSpeed;
    if (mOwner->mCurrentPath != nullptr)
        return mOwner->mPathSpeed;
    if (const EVehicle* vehicle = EActor::AsVehicle(mOwner))
        return vehicle->GetMaxSpeed();
    if (mOwner->GetType() == kActorPerson)
        return mOwner->GetMoveSpeed();
    return mSpeed;
}

// ---- Planning ----

bool EActionCrossBridge::Plan(EBridgeInstallPoint& bridge)
{
    if (!bridge.IsInstalled() || bridge.IsInUse())
        return false;
    const kit::Vector position = mOwner->GetPosition();
    kit::Vector axis;
    const kit::Vector endA =
        bridge.GetCommandTargetPosition(mOwner, EBridgeInstallPoint::kPurposeApproachA, &axis);
    const kit::Vector endB =
        bridge.GetCommandTargetPosition(mOwner, EBridgeInstallPoint::kPurposeApproachB, nullptr);
    axis.w = 0.0f;

    const float radius = mOwner->GetRadius2D();
    const float reach = std::max(kReachRadii * radius, kMinReach);
    const float toA = Distance2D(endA, position);
    const float toB = Distance2D(endB, position);
    // end B also on equal distances
    const bool fromA = toA < toB;
    if ((fromA ? toA : toB) > reach)
        return false;

    const kit::Vector offset = axis * (0.5f * radius);
    kit::Vector target = fromA ? endB - offset : endA + offset;
    target.w = 1.0f;
    mBridgeRotation = fromA ? kit::MatrixLookAt(endA, endB) : kit::MatrixLookAt(endB, endA);
    if (Distance3D(position, target) < kArrived)
        return false;
    mTarget = target;

    if (EPerson* person = EActor::AsPerson(mOwner))
    {
        // a carrier walks backwards, facing what it carries along
        mUnitRotation = CarriesAnother(*person) ? kit::MatrixLookAt(target, position)
                                                : kit::MatrixLookAt(position, target);
        person->UpdateMoveAnimation(false, false);
    }
    else
    {
        mUnitRotation = kit::MatrixLookAt(position, target);
        if (EVehicle* vehicle = EActor::AsVehicle(mOwner))
            vehicle->PlaySiren(0.0f);
    }
    Hold();
    mDirection = HorizontalDirection(position, target);
    mEndOffset = Dot2D(mDirection, target);
    mOwner->mSteerAngle = 0.0f;
    mPlanPending = false;
    return true;
}

void EActionCrossBridge::Hold()
{
    mOwner->SetKinematic(true);
    mOwner->SetPathLock();
    mOwner->SetRotation(mUnitRotation);
}

// ---- The crossing ----

int32_t EActionCrossBridge::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    if (!mPlanPending)
        return Cross();

    EBridgeInstallPoint* bridge = GetBridge();
    if (bridge != nullptr && Plan(*bridge))
    {
        mInterruptible = false;
        bridge->SetInUse(true);
        return kActionRunning;
    }
    if (bridge != nullptr && bridge->IsInUse())
    {
        // another unit crosses: wait for it
        mInterruptible = true;
        return kActionRunning;
    }
    if (mOwner->HasAction(kReturnToBase))
    {
        // the way home takes over
        EActionList& list = mOwner->GetActionList();
        while (list.GetSecond() != nullptr && !list.GetSecond()->IsClass(kReturnToBase))
            list.RemoveSecond();
        return kActionDone;
    }
    return kActionFailed;
}

int32_t EActionCrossBridge::Cross()
{
    ERouteFinder* router = Router();
    const float radius = mOwner->GetRadius2D();
    bool blocked = false;
    if (router != nullptr)
    {
        // the unit itself does not count while the way ahead is tested
        router->RemoveObject(mOwner);
        const kit::Vector model = equipmentparts::CollisionExtent(*mOwner);
        const kit::Vector halfExtents(kBoxLengthRadii * radius + kBoxLength, kBoxWidthShare * model.y,
                                      model.z);
        kit::Vector centre =
            mTarget - mBridgeRotation * kit::Vector(kBoxBackRadii * radius + kBoxBack, 0.0f, 0.0f);
        centre.w = 1.0f;
        blocked = router->TestBox(halfExtents, centre, mBridgeRotation, mOwner->GetTerrainClass(), 0);
    }

    if (blocked)
    {
        if (!mPaused)
            Release();
        router->AddObject(mOwner);
        // it may be given other orders where it can drive
        if (router->GetSpeedFactorFor(mOwner, mOwner->GetPosition()) > 0.0f)
            mInterruptible = true;
        mPaused = true;
        return kActionRunning;
    }

    if (mPaused)
    {
        Hold();
        if (EPerson* person = EActor::AsPerson(mOwner))
            person->UpdateMoveAnimation(true, false);
        mPaused = false;
    }
    if (router != nullptr)
        router->AddObject(mOwner);

    const float speed = GetCrossingSpeed();
    const float step = 1000.0f / TicksPerSecond() * speed * TickSeconds();
    const kit::Vector position = mOwner->GetPosition();
    const kit::Vector towards = HorizontalDirection(position, mTarget);
    kit::Vector next(position.x + towards.x * step, position.y + towards.y * step, position.z, 1.0f);
    mOwner->MoveTo(next, mUnitRotation, true);
    mOwner->mReplicatedSpeed = speed;

    if (Dot2D(mDirection, mOwner->GetPosition()) >= mEndOffset)
    {
        // the unit stays where it is drawn
        kit::Vector drawn = mOwner->GetPosition();
        kit::Matrix3 drawnRotation = mOwner->GetRotation();
        if (const kit::Entity* entity = mOwner->GetEntity())
        {
            drawn = entity->GetPosition();
            drawnRotation = entity->GetRotationMatrix();
        }
        mOwner->SetTransform(drawn, drawnRotation);
        return kActionDone;
    }
    return kActionRunning;
}

void EActionCrossBridge::Release()
{
    mOwner->SetKinematic(false);
    mOwner->mReversing = false;
    mOwner->ClearPathLock();
    mOwner->mReplicatedSpeed = 0.0f;
    if (k7_smoothmovement.GetBool())
    {
        kit::Vector position = mOwner->GetPosition();
        kit::Matrix3 rotation = mOwner->GetRotation();
        if (const kit::Entity* entity = mOwner->GetEntity())
        {
            position = entity->GetPosition();
            rotation = entity->GetRotationMatrix();
        }
        mOwner->ComputePlacementAt(position, rotation);
        const ERouteFinder* router = Router();
        if (router != nullptr &&
            router->HasCollision(mOwner, position, rotation, 0, static_cast<int32_t>(k7_rf_msd.GetFloat())))
        {
            router->FindFreePosition(mOwner, position, kFreeSpotRadius, kFreeSpotMargin, 0, nullptr);
            rotation = mOwner->GetRotation();
        }
        mOwner->SetTransform(position, rotation);
    }
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

void EActionCrossBridge::Stop(bool aborted)
{
    (void)aborted;
    if (mOwner == nullptr)
        return;
    Release();
    // only a crossing that started holds the use mark; a unit that waited
    // for the bridge, or never started, leaves another unit's mark alone
    if (!mPlanPending)
    {
        if (EBridgeInstallPoint* bridge = GetBridge())
            bridge->SetInUse(false);
    }
}

void EActionCrossBridge::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetFloat(0, mTarget.x);
    info->SetFloat(1, mTarget.y);
    info->SetFloat(2, mOwner != nullptr ? mOwner->mReplicatedSpeed : 0.0f);
}

// ---- Saved record ----

bool EActionCrossBridge::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    saverecord::WriteVector(archive, mTarget);
    archive->WriteInt(GetBridge() != nullptr ? mBridgeId : -1);
    saverecord::WriteVector(archive, mDirection);
    archive->WriteFloat(mEndOffset);
    archive->WriteMatrix3x3(mUnitRotation.m);
    archive->WriteFloat(mSpeed);
    archive->WriteBool(mPlanPending);
    archive->WriteBool(mPaused);
    return archive->WriteMatrix3x3(mBridgeRotation.m) > 0;
}

bool EActionCrossBridge::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    kit::Vector target;
    int32_t bridgeId = -1;
    kit::Vector direction;
    float endOffset = 0.0f;
    kit::Matrix3 unitRotation;
    float speed = 0.0f;
    bool planPending = true;
    bool paused = false;
    kit::Matrix3 bridgeRotation;
    in.Vector(target);
    in.Int(bridgeId);
    in.Vector(direction);
    in.Float(endOffset);
    in.Matrix(unitRotation);
    in.Float(speed);
    in.Bool(planPending);
    in.Bool(paused);
    in.Matrix(bridgeRotation);
    if (!in.Ok())
        return false;
    // a damaged number would send the unit nowhere for ever
    bool finite = std::isfinite(endOffset) && std::isfinite(speed);
    for (const kit::Vector& v : {target, direction})
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    for (int32_t i = 0; i < 9; ++i)
        finite = finite && std::isfinite(unitRotation.m[i]) && std::isfinite(bridgeRotation.m[i]);
    if (!finite)
        return false;
    mTarget = target;
    mDirection = direction;
    mDirection.w = 0.0f;
    mEndOffset = endOffset;
    mUnitRotation = unitRotation;
    mSpeed = speed;
    mPlanPending = planPending;
    mPaused = paused;
    mBridgeRotation = bridgeRotation;
    // a bridge the scene no longer holds counts as none
    mBridgeId = bridgeId;
    if (GetBridge() == nullptr)
        mBridgeId = -1;
    return true;
}
