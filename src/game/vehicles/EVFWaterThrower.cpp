// The police water thrower: the turret from the prototype, the target
// search, the turning, the spray with its hits and sample, the save record
// and the network state.

#include "game/vehicles/EVFWaterThrower.h"

#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr const char16_t* kTurretChildName = u"cannon";
// The elevation steps of the jet; the angle only picks the step, so the
// rough pi of the formula stays.
constexpr float kRoughPi = 3.141f;

// Without a scene this answers false. SerializeTo and SerializeFrom both ask it about the turret's
// rotation, so the two have to keep the same condition or the reader falls out of step with the
// record.
bool BuildingNetworkCopy()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

void WriteVector3(EArchive* archive, const kit::Vector& v)
{
    const float values[3] = {v.x, v.y, v.z};
    archive->WriteVector(values);
}

// 25, 50 or 75 degrees for the nozzle-to-target vector.
float ElevationStep(const kit::Vector& d)
{
    const float length = d.Length();
    // A target 300 ahead and 200 above gives 200 / 360.6, about 29 degrees, and so the 50 step. A
    // target level with the nozzle or below it gives 0 or less and gets 25, as does a vector of
    // length zero, which is kept out of the division.
    const float angle = length > 0.0f ? std::atan(d.z / length) * 180.0f / kRoughPi : 0.0f;
    if (angle < 25.0f)
        return 25.0f;
    if (angle < 50.0f)
        return 50.0f;
    return 75.0f;
}

} // namespace

// The jet exists from here on, while the turret waits for Init. Release destroys the jet and Init
// does not make another, so a released thrower can no longer spray.
EVFWaterThrower::EVFWaterThrower(EVehicle* vehicle, int32_t type)
    : EVehicleFunction(vehicle, type), mJet(std::make_unique<EWaterJet>(vehicle))
{
}

EVFWaterThrower::~EVFWaterThrower()
{
    // The qualified call runs this class's own Release without virtual dispatch. Running it after
    // an earlier Release does no harm: by then the part list is empty, the jet is null and the
    // sound handle has been dealt with.
    EVFWaterThrower::Release();
}

bool EVFWaterThrower::Init()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // the first child of the name is the turret
    const EPrototypeChild* child = nullptr;
    mTurret = equipmentparts::MakeNamedParts(*mVehicle, kTurretChildName, true, mParts, &child);
    if (mTurret == nullptr)
        return false;
    // The rest position is in the vehicle's frame; PlaceTurret turns it by the vehicle's rotation
    // before adding the vehicle's position.
    mRestPosition = kit::Vector(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
    mRestRotation = child->mRotation;
    return true;
}

bool EVFWaterThrower::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // This switches the thrower off for good: once the defect is repaired or the carrier left, it
    // stays idle until SetActive is called again. Running actions, tested below, only suspend it,
    // because they leave mActive alone.
    if (mVehicle->IsDefect() || mVehicle->GetCarrierId() >= 0)
        mActive = 0;
    // The turret has to be moved first, since both the search and the turning measure from its
    // position.
    PlaceTurret();
    if (mActive == 0 || mVehicle->HasActions())
    {
        // The value is -1 and not 0 so that PlaceTurret leaves the rotation alone; Spray(nullptr)
        // then swings the turret back to the front step by step instead of in one jump.
        mTargetRef = -1;
        mTargetId = -1;
        Spray(nullptr);
    }
    else
    {
        // The search starts afresh on each update, so a person who comes nearer than the present
        // target takes its place at once.
        FindTarget();
        Spray(GetTarget());
    }
    return true;
}

bool EVFWaterThrower::UpdateReplica()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // A replica neither searches nor tests for defects: its target and mActive come from
    // ReadNetworkState, and only the placing, turning and jet are worked out here.
    PlaceTurret();
    Spray(GetTarget());
    return true;
}

void EVFWaterThrower::OnDestroyed()
{
    Release();
    mParts.clear();
}

void EVFWaterThrower::Release()
{
    mJet.reset();
    mTargetRef = -1;
    mTargetId = 0;
    // The turret is deleted through this list, so the list and mTurret must be cleared together
    // with it; otherwise a second Release would delete the same parts again.
    for (EObject* part : mParts)
        equipmentparts::DeletePart(part);
    mParts.clear();
    mTurret = nullptr;
    StopSound();
}

void EVFWaterThrower::StopSound()
{
    if (mSoundHandle <= 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(mSoundHandle);
    // The handle is reset even when there is no sound system, because Spray starts a new sample
    // only while it is 0.
    mSoundHandle = 0;
}

EGenericObject* EVFWaterThrower::GetTarget() const
{
    return EActor::AsGenericObject(vehiclenet::LookUpActor(mTargetRef));
}

// ---- Turret, search and spray ----

void EVFWaterThrower::PlaceTurret()
{
    if (mTurret == nullptr || mVehicle == nullptr)
        return;
    const kit::Matrix3 vehicleRotation = equipmentparts::PoseRotation(*mVehicle);
    mTurret->SetPosition(mVehicle->GetPosition() + vehicleRotation * mRestPosition);
    // 0 only after construction and Release; a search that found nothing
    // leaves -1, and the turret then keeps turning on its own
    if (mTargetId == 0)
        mTurret->SetRotation(vehicleRotation);
    const kit::Vector extent = equipmentparts::CollisionExtent(*mTurret);
    // Column 0 is the turret's forward axis, so this is the front end of the model. It stands
    // while the thrower is idle; Spray replaces it with the shortened and raised point when the
    // jet runs.
    mNozzlePosition = mTurret->GetPosition() + mTurret->GetRotation().Column(0) * extent.x;
    mNozzlePosition.w = 1.0f;
}

bool EVFWaterThrower::IsTargetable(const EGenericObject& object)
{
    const EPerson* person = EActor::AsPerson(const_cast<EGenericObject*>(&object));
    if (person == nullptr)
        return false;
    const int32_t role = person->GetRoleType();
    return role != kPersonRoleSquad && role != kPersonRoleAnimal && person->mLifeState <= 0 &&
           person->mCarried == 0 && person->GetCarrierId() == -1;
}

void EVFWaterThrower::FindTarget()
{
    // Cleared before the early return, so a missing turret or scene also leaves no target behind.
    mTargetRef = -1;
    mTargetId = -1;
    EScene* scene = EScene::GetInstance();
    if (mTurret == nullptr || scene == nullptr)
        return;
    const kit::Vector& from = mTurret->GetPosition();
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearPoint(from.x, from.y, from.z, mReach, kActorPerson);
    // Starting at the reach with a strict comparison leaves out a person exactly at the limit, and
    // of two equally near persons the first found is kept. With persons at 600, 400 and 400, the
    // second is chosen.
    float nearest = mReach;
    for (EActor* actor : grid.GetResults())
    {
        const EGenericObject* object = EActor::AsGenericObject(actor);
        if (object == nullptr || !IsTargetable(*object))
            continue;
        const float distance = (object->GetPosition() - from).Length();
        if (distance < nearest)
        {
            nearest = distance;
            // Both fields get the same identifier but serve different ends: mTargetRef is what
            // GetTarget looks up, while mTargetId goes over the network and tells PlaceTurret
            // whether to reset the rotation.
            mTargetRef = object->GetId();
            mTargetId = object->GetId();
        }
    }
}

bool EVFWaterThrower::TurnTowards(const kit::Vector& point)
{
    if (mTurret == nullptr)
        return true;
    const float heading = equipmentparts::HeadingDegrees(point - mTurret->GetPosition());
    const float yaw = kit::MatrixToEuler(mTurret->GetRotation()).x;
    // The difference is signed, so the clamp limits turning either way. A target 12 degrees off
    // takes steps of 5, 5 and 2, and the third answers true. One 3 degrees off is reached in a
    // single step, yet that step answers false and only the next update counts as aimed.
    const float step = std::clamp(AngleDifferenceDegrees(yaw, heading), -kTurnStep, kTurnStep);
    // about the turret's own vertical axis
    mTurret->SetRotation(
        equipmentparts::NormalizeColumns(mTurret->GetRotation() * kit::EulerToMatrix(step, 0.0f, 0.0f)));
    return std::fabs(step) < kAimedAngle;
}

void EVFWaterThrower::Spray(EGenericObject* target)
{
    if (mVehicle == nullptr)
        return;
    kit::Vector aim;
    if (target != nullptr)
        aim = target->GetCenter();
    else
        aim = mVehicle->GetPosition() +
              equipmentparts::PoseRotation(*mVehicle) * kit::Vector(kRestAimDistance, 0.0f, 0.0f);
    // Turning happens even while the thrower is off or has no target, which is what brings the
    // turret back to the front.
    const bool aimed = TurnTowards(aim);

    if (mJet != nullptr && mTurret != nullptr && mActive != 0 && target != nullptr && aimed)
    {
        const kit::Vector extent = equipmentparts::CollisionExtent(*mTurret);
        // Worked out again because the turn above has changed the forward axis. With an extent of
        // 100 the jet starts 73 along that axis and 13 higher, the lift being along the world's
        // vertical and not the turret's.
        mNozzlePosition = mTurret->GetPosition() +
                          mTurret->GetRotation().Column(0) * (extent.x - kNozzleShortening) +
                          kit::Vector(0.0f, 0.0f, kNozzleLift);
        mNozzlePosition.w = 1.0f;
        mJet->SetStart(mNozzlePosition);
        mJet->SetRotation(kit::MatrixLookAt(mNozzlePosition, aim));
        mJet->SetTarget(aim);
        mJet->SetElevation(ElevationStep(aim - mNozzlePosition));
        mJet->SetActive(true);
        mJet->Update();
        // A network client shows the jet but neither plays the sample nor deals the hit.
        if (!InClientGame())
        {
            // The sample loops, so it is started once and its handle kept; without this test each
            // update would start another.
            if (mSoundHandle == 0)
            {
                if (EGameSound* sound = EGameSound::GetInstance())
                {
                    const kit::Vector& at = mVehicle->GetPosition();
                    mSoundHandle = sound->PlaySample3D(BLWString(kSprayLoop), at.x, at.y, at.z, true);
                }
            }
            target->AddHeat(kHitKind, mHitStrength, mVehicle);
        }
        return;
    }
    // Reached when any condition above fails, so jet and sample also stop while the turret is
    // still swinging towards a new target.
    if (mJet != nullptr && mJet->IsActive())
        mJet->SetActive(false);
    StopSound();
}

// ---- Save record ----
//
// mActive (byte), mTargetId (int32), mReach, mHitStrength (floats), the
// rest position (3 floats), the rest rotation (3 x 3), the nozzle position
// (3 floats), the target's identifier (int32, -1 none), mSoundHandle
// (int32); then, unless a last-sent copy is being built, the turret's
// rotation (3 x 3) when the turret exists. Archives before version 278 do
// not hold the rotation.

bool EVFWaterThrower::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteBool(mActive != 0);
    archive->WriteInt(mTargetId);
    archive->WriteFloat(mReach);
    archive->WriteFloat(mHitStrength);
    WriteVector3(archive, mRestPosition);
    archive->WriteMatrix3x3(mRestRotation.m);
    WriteVector3(archive, mNozzlePosition);
    // A target that can no longer be looked up is saved as -1, so no stale identifier enters the
    // record.
    archive->WriteInt(GetTarget() != nullptr ? mTargetRef : -1);
    archive->WriteInt(mSoundHandle);
    if (!BuildingNetworkCopy() && mTurret != nullptr)
        archive->WriteMatrix3x3(mTurret->GetRotation().m);
    return true;
}

bool EVFWaterThrower::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader read(archive);
    // Everything is read into locals first, and the fields change only after the check of the
    // reader below, which keeps a failed read from leaving a half-loaded thrower.
    uint8_t active = 0;
    int32_t targetId = 0;
    float reach = 0.0f;
    float hitStrength = 0.0f;
    kit::Vector restPosition;
    kit::Matrix3 restRotation;
    kit::Vector nozzle;
    int32_t targetRef = -1;
    int32_t soundHandle = 0;
    read.Byte(active);
    read.Int(targetId);
    read.Float(reach);
    read.Float(hitStrength);
    read.Vector(restPosition);
    read.Matrix(restRotation);
    read.Vector(nozzle);
    read.Int(targetRef);
    read.Int(soundHandle);
    const bool copy = BuildingNetworkCopy();
    kit::Matrix3 turretRotation;
    // The turret must already exist when a record holding its rotation is loaded, so Init has to
    // come before this.
    const bool withRotation =
        archive->GetVersion() >= kFirstVersionWithTurretRotation && !copy && mTurret != nullptr;
    if (withRotation)
        read.Matrix(turretRotation);
    if (!read.Ok())
        return false;

    mActive = active;
    mTargetId = targetId;
    mReach = reach;
    mHitStrength = hitStrength;
    mRestPosition = restPosition;
    mRestRotation = restRotation;
    mNozzlePosition = nozzle;
    mTargetRef = targetRef >= 0 ? targetRef : -1;
    // the sample of the saved game is gone: a new one loops in its place
    StopSound();
    // The old handle had to be stopped before being overwritten, or its sample could not be
    // reached any more. The saved number now only tells whether a sample was playing; a last-sent
    // copy keeps it and plays nothing.
    mSoundHandle = soundHandle;
    if (withRotation)
        mTurret->SetRotation(turretRotation);
    if (mSoundHandle > 0 && !copy)
    {
        EGameSound* sound = EGameSound::GetInstance();
        const kit::Vector at = mVehicle != nullptr ? mVehicle->GetPosition() : kit::Vector();
        mSoundHandle =
            sound != nullptr ? sound->PlaySample3D(BLWString(kSprayLoop), at.x, at.y, at.z, true) : 0;
    }
    return true;
}

// ---- Network state ----

int32_t EVFWaterThrower::WriteNetworkState(EArchive* stream, int32_t mode)
{
    EVFWaterThrower* sent = vehiclenet::SentEquipment<EVFWaterThrower>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    // ReadNetworkState reads these values in the same order, so a change here needs the same
    // change there.
    write.Int(mTargetId, sent->mTargetId);
    write.Byte(mActive, sent->mActive);
    return write.Result();
}

void EVFWaterThrower::ReadNetworkState(EArchive* stream)
{
    if (stream == nullptr || vehiclenet::SentEquipment<EVFWaterThrower>(*this) == nullptr)
        return;
    vehiclenet::Reader read(stream);
    if (read.Int(mTargetId))
    {
        const EGenericObject* target = EActor::AsGenericObject(vehiclenet::LookUpActor(mTargetId));
        // mTargetRef is not sent but derived from the received identifier. If no such object is
        // found here, it becomes -1 and Spray runs without a target, while mTargetId keeps the
        // received value.
        mTargetRef = target != nullptr ? mTargetId : -1;
    }
    read.Byte(mActive);
    if (!read.Ok())
        stream->MarkReadFailed();
}
