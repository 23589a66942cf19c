// The water cannons: the part from the prototype, the pose and spray of
// every update, the turning steps, the automatic search, the save record
// and the network state.

#include "game/vehicles/EVFCannon.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitEntity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr const char16_t* kCannonChildName = u"cannon";
constexpr const char* kExtinguishAction = "EActionExtinguish";
constexpr const char* kExtinguishCommand = "Extinguish";
// The kinds automatic aiming looks at: objects, houses, vehicles and open
// houses.
constexpr int32_t kAimTypeMask = kActorObject | kActorHouse | kActorVehicle | kActorOpenHouse;
// An actor the object flags take out of automatic aiming.
constexpr uint32_t kNotAimedFlags = kObjectFlagExcluded | kObjectFlagBlocked;
// Push mode 4: abort and clear the queue, then append.
constexpr int32_t kPushAbortAndAppend = 4;

// Answers no when there is no scene. SerializeTo and SerializeFrom both ask this, because the
// cannon part's rotation is left out of the record on both sides while such a copy is built.
bool BuildingNetworkCopy()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

void WriteVector3(EArchive* archive, const kit::Vector& v)
{
    // Only x, y and z go out, so a position takes three floats in the record and w is dropped.
    const float values[3] = {v.x, v.y, v.z};
    archive->WriteVector(values);
}

} // namespace

// The jet is made here and not in Init, so a type class can already set the jet's widths before it
// calls EVFCannon::Init. The cannon part stays null until Init has made it.
EVFCannon::EVFCannon(EVehicle* vehicle, int32_t type, float barrelHeightFactor, float barrelShortening)
    : EVehicleFunction(vehicle, type), mJet(std::make_unique<EWaterJet>(vehicle)),
      mBarrelHeightFactor(barrelHeightFactor), mBarrelShortening(barrelShortening)
{
}

EVFCannon::~EVFCannon()
{
    // The class name makes it plain that this class's own Release runs; a derived part is already
    // gone at this point. After OnDestroyed it finds an empty list and no jet, and has nothing
    // left to do.
    EVFCannon::Release();
}

bool EVFCannonType8::Init()
{
    // Every Init writes both constants anew, so a save record has to be read after it:
    // SerializeFrom then replaces them with the stored values.
    mReach = kReach;
    mCoolingPower = kCooling;
    return EVFCannon::Init();
}

bool EVFCannonType10::Init()
{
    mReach = kReach;
    mCoolingPower = kCooling;
    return EVFCannon::Init();
}

// The two numbers place the nozzle in PlaceAndSpray. For a part whose collision extent is 200
// along x and 100 along z, the nozzle lies 200 - 62 = 138 along the barrel and 100 * 0.37 = 37
// above the part's position.
EVFCannonType11::EVFCannonType11(EVehicle* vehicle, int32_t type) : EVFCannon(vehicle, type, 0.37f, 62.0f)
{
    mReach = kReach;
    mCoolingPower = kCooling;
}

bool EVFCannonType11::Init()
{
    if (EWaterJet* jet = GetWaterJet())
        jet->SetWidths(kJetStartWidth, kJetWidthGrowth);
    return EVFCannon::Init();
}

bool EVFCannon::Init()
{
    // A destroyed vehicle is not a failure, but no part is made for it. The later steps test for a
    // null cannon themselves.
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // the last child of the name is the cannon
    const EPrototypeChild* child = nullptr;
    // mParts takes what was made for the name and is the list Release deletes from; mCannon merely
    // points at the one that is aimed. The child is read only after a part came back.
    mCannon = equipmentparts::MakeNamedParts(*mVehicle, kCannonChildName, false, mParts, &child);
    if (mCannon == nullptr)
        return false;
    mRestPosition = kit::Vector(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
    mRestRotation = child->mRotation;
    return true;
}

bool EVFCannon::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // The pose comes first because AutoAim measures its distances from the position the part has
    // just been given.
    PlaceAndSpray();
    if (mAutoCannon != 0)
        AutoAim();
    return true;
}

bool EVFCannon::UpdateReplica()
{
    if (mVehicle != nullptr && mVehicle->mDestroyed == 0)
        PlaceAndSpray();
    return true;
}

bool EVFCannon::UpdateParts(const kit::Vector&)
{
    // Works on the entities alone: the rest position is turned by the vehicle entity's rotation
    // and added to its position. The object's own position and the nozzle are left to
    // PlaceAndSpray. A missing entity is no failure.
    const kit::Entity* vehicleEntity = mVehicle != nullptr ? mVehicle->GetEntity() : nullptr;
    kit::Entity* entity = mCannon != nullptr ? mCannon->GetEntity() : nullptr;
    if (vehicleEntity == nullptr || entity == nullptr)
        return true;
    const kit::Matrix3& rotation = vehicleEntity->GetRotationMatrix();
    entity->SetPosition(vehicleEntity->GetPosition() + rotation * mRestPosition);
    entity->SetRotationMatrix(rotation);
    return true;
}

void EVFCannon::OnDestroyed()
{
    Release();
    mParts.clear();
}

void EVFCannon::Release()
{
    // every part the class made goes (a prototype names one cannon, but
    // would another be there it must not stay behind)
    for (EObject* part : mParts)
        equipmentparts::DeletePart(part);
    // The pointers are dead after the deletion, so the list and mCannon are emptied at once. A
    // second Release, as from the destructor after OnDestroyed, then deletes nothing twice.
    mParts.clear();
    mCannon = nullptr;
    mJet.reset();
}

void EVFCannon::SetCannonTarget(EActor* target, int32_t targetObjectId)
{
    // Only identifiers are kept, so a target that leaves the scene becomes null at the next
    // look-up and not a stale pointer. The elevation restarts so that each new fire gets its own
    // search for a free path.
    mCannonTargetId = target != nullptr ? target->GetId() : -1;
    mTargetObjectId = target != nullptr ? targetObjectId : -1;
    mJetElevation = kStartElevation;
    mOnTarget = 0;
}

EActor* EVFCannon::GetCannonTarget() const
{
    return vehiclenet::LookUpActor(mCannonTargetId);
}

void EVFCannon::SetJetTrace(bool on)
{
    // PlaceAndSpray calls this again and again with the same value; the test keeps the jet from
    // being marked for recomputing when nothing changed.
    if (mJet != nullptr && mJet->IsTraceEnabled() != on)
        mJet->SetTraceEnabled(on);
}

// ---- Pose, turning and spray ----

kit::Vector EVFCannon::GetTargetPoint(EActor* target) const
{
    // A burning object or fire names its own extinguishing position. Once it no longer burns, the
    // code falls through to the centre, so the aim point may shift when the fire goes out.
    if (target == nullptr)
        return kit::Vector(0.0f, 0.0f, 0.0f);
    if (EGenericObject* object = EActor::AsGenericObject(target))
    {
        if (object->IsBurning())
            return object->GetCommandTargetPosition(mVehicle, kExtinguishCommandKind, nullptr);
    }
    else if (const EFireObject* fire = EActor::AsFireObject(target))
    {
        if (fire->IsFireBurning())
            return fire->GetTargetPosition(mVehicle, kExtinguishCommandKind, nullptr);
    }
    return target->GetCenter();
}

void EVFCannon::PlaceAndSpray()
{
    // without a cannon part the equipment stays idle
    if (mCannon == nullptr || mVehicle == nullptr)
        return;
    // Looked up afresh on each pass. A target that has left the scene gives null here and ends in
    // the last branch, which shuts the jet.
    EActor* target = GetCannonTarget();

    const kit::Matrix3 vehicleRotation = equipmentparts::PoseRotation(*mVehicle);
    const kit::Vector& vehiclePosition = mVehicle->GetPosition();
    const kit::Vector base = vehiclePosition + vehicleRotation * mRestPosition;
    mCannon->SetPosition(base);

    const kit::Vector extent = equipmentparts::CollisionExtent(*mCannon);
    // The lift is turned with the vehicle, while the barrel length below runs along the cannon's
    // own x axis, so the nozzle swings round the raised point as the cannon turns.
    const kit::Vector lift = vehicleRotation * kit::Vector(0.0f, 0.0f, extent.z * mBarrelHeightFactor);

    kit::Matrix3 cannonRotation = mCannon->GetRotation();
    const bool tilted = mVehicle->mRocking != 0 || mVehicle->mHopping != 0;
    // Without a target the part otherwise keeps the rotation it last had. While the vehicle is
    // kinematic, unsettled, rocking or hopping, it takes the vehicle's rotation so that it moves
    // with the body. With a target, TurnTowards does the turning.
    if (target == nullptr && (mVehicle->mKinematic || !mVehicle->mPhysicsSettled || tilted))
    {
        cannonRotation = vehicleRotation;
        mCannon->SetRotation(vehicleRotation);
    }
    // This uses the rotation from before the turning step below, so the nozzle follows a turning
    // barrel one update later.
    mNozzlePosition = base + lift + cannonRotation.Column(0) * (extent.x - mBarrelShortening);
    mNozzlePosition.w = 1.0f;

    if (target != nullptr && mJet != nullptr)
    {
        const kit::Vector point = GetTargetPoint(target);
        mJet->SetRotation(kit::MatrixLookAt(mNozzlePosition, point));
        mJet->SetStart(mNozzlePosition);
        // The turning result decides whether the jet sprays: it is shut while the barrel still
        // swings and opens in the update where both steps stay below their limits.
        mOnTarget = TurnTowards(point) ? 1 : 0;
        mJet->SetTarget(point);
        mJet->SetElevation(mJetElevation);
        mJet->SetActive(mOnTarget != 0);
        mJet->Update();

        // the jet falls short or hits something else: aim higher, up to
        // 60 degrees, and then let it pass through
        const EGenericObject* hit = mJet->GetHitObject();
        if (mJet->IsOutOfReach() || (hit != nullptr && hit->GetId() != mTargetObjectId))
        {
            // The search climbs one degree per update: from 25 it takes 35 raises to reach 60, and
            // the next failing update switches the trace off. One degree is below the pitch step
            // of 2, so a barrel that is on target goes on spraying while it climbs.
            if (mJetElevation < kMaxElevation)
            {
                mJetElevation += 1.0f;
                SetJetTrace(true);
            }
            else
                SetJetTrace(false);
        }
        else if (mJetElevation < kMaxElevation)
            SetJetTrace(true);
    }
    else if (target == nullptr && mJet != nullptr && mJet->IsActive())
    {
        // Done once, as the jet is inactive afterwards. The trace goes back on so that the next
        // target starts with it, even after a search that ended at 60 degrees.
        mJet->SetActive(false);
        SetJetTrace(true);
    }
}

bool EVFCannon::TurnTowards(const kit::Vector& point)
{
    if (mCannon == nullptr)
        return true;
    // A barrel 12 degrees off turns by 5, 5 and 2: the first two calls answer false, the third
    // true for the heading. The comparison at the end is strict, so a step of exactly 5, or of 2
    // in pitch, still counts as turning.
    const float heading = equipmentparts::HeadingDegrees(point - mCannon->GetPosition());
    const kit::Vector angles = kit::MatrixToEuler(mCannon->GetRotation());
    const float yawStep = std::clamp(AngleDifferenceDegrees(angles.x, heading), -kYawStep, kYawStep);
    // A raised barrel has a negative pitch here, hence the minus: an elevation of 25 aims for a
    // pitch of -25.
    const float pitchStep =
        std::clamp(AngleDifferenceDegrees(angles.y, -mJetElevation), -kPitchStep, kPitchStep);
    // The roll is copied from the vehicle, so the cannon leans with it instead of staying level.
    const float roll = kit::MatrixToEuler(mVehicle->GetRotation()).z;
    mCannon->SetRotation(kit::EulerToMatrix(angles.x + yawStep, angles.y + pitchStep, roll));
    return std::fabs(yawStep) < kYawStep && std::fabs(pitchStep) < kPitchStep;
}

// ---- Automatic aiming ----

void EVFCannon::AutoAim()
{
    if (mCannon == nullptr || mVehicle == nullptr)
        return;
    // Any action of the vehicle keeps the search out, so a given order is not thrown away by the
    // abort-and-append push below. With a maximum energy of 200 the search rests at 20 and less.
    if (mVehicle->HasActions() || mVehicle->mDestroyed != 0 || mVehicle->IsDefect() ||
        mVehicle->mEnergy <= kMinEnergyShare * mVehicle->mMaxEnergy)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;

    const kit::Vector& from = mCannon->GetPosition();
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearPoint(from.x, from.y, from.z, mReach, kAimTypeMask);
    // the mission's answers may ask the grid again: walk a copy (in the
    // kept room, taken out while it is walked)
    std::vector<EActor*> candidates = std::move(mAimCandidates);
    const std::vector<EActor*>& results = grid.GetResults();
    candidates.assign(results.begin(), results.end());

    EMission* mission = RunningMission();
    static const BLString command(kExtinguishCommand);
    EGenericObject* winner = nullptr;
    // Starting at the reach and comparing strictly means that an object exactly at mReach is not
    // taken, and that of two equally near ones the first in the grid's answer stays. With a reach
    // of 1250, fires at 900 and 600 leave the one at 600.
    float nearest = mReach;
    for (EActor* actor : candidates)
    {
        EGenericObject* object = EActor::AsGenericObject(actor);
        // Passed over are things that do not burn, the vehicle itself and whatever carries a house
        // identifier.
        if (object == nullptr || object == mVehicle || !object->IsBurning() || object->mHouseId != -1)
            continue;
        if (mExcludedMark > 0 && object->GetExtra() == mExcludedMark)
            continue;
        if ((object->GetFlags() & kNotAimedFlags) != 0)
            continue;
        // The mission can veto a target; without a running mission this test lets everything
        // through.
        if (mission != nullptr && !mission->CanIssueCommand(command, mVehicle, object))
            continue;
        // The distance goes to the command position, not to the centre, and is asked with kind 0
        // instead of the extinguishing kind that GetTargetPoint uses.
        const kit::Vector position = object->GetCommandTargetPosition(mVehicle, 0, nullptr);
        const float distance = (position - from).Length();
        if (distance < nearest)
        {
            nearest = distance;
            winner = object;
        }
    }
    // clear keeps the allocated room and the move hands it back to the member. This has to stand
    // before the returns below, or the next search would allocate again.
    candidates.clear();
    mAimCandidates = std::move(candidates);
    if (winner == nullptr || InReplicaGame())
        return;
    const EAction* head = mVehicle->GetCurrentAction();
    if (head != nullptr && !head->IsInterruptible())
        return;
    // A local copy lets the lambda capture plain values instead of this cannon.
    const float cooling = mCoolingPower;
    ActionPush::PushByName(*mVehicle, kPushAbortAndAppend, kExtinguishAction,
                           [winner, cooling](EAction& action, EGenericObject* owner)
                           { return action.InitExtinguish(owner, winner, cooling); });
}

// ---- Save record ----
//
// mReach, mCoolingPower (floats), the rest position (3 floats), the rest
// rotation (3 x 3), the nozzle position (3 floats), the target's identifier
// (-1 none), mAutoCannon, mOnTarget (bytes), mExcludedMark (int32),
// mJetElevation (float), mTargetObjectId (int32); then, unless a last-sent
// copy is being built, the cannon part's rotation (3 x 3) when the part
// exists. Archives before version 278 do not hold the rotation.

bool EVFCannon::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteFloat(mReach);
    archive->WriteFloat(mCoolingPower);
    WriteVector3(archive, mRestPosition);
    archive->WriteMatrix3x3(mRestRotation.m);
    WriteVector3(archive, mNozzlePosition);
    // A target the scene no longer holds is stored as -1, so that loading does not take up an
    // outdated identifier.
    archive->WriteInt(GetCannonTarget() != nullptr ? mCannonTargetId : -1);
    archive->WriteBool(mAutoCannon != 0);
    archive->WriteBool(mOnTarget != 0);
    archive->WriteInt(mExcludedMark);
    archive->WriteFloat(mJetElevation);
    archive->WriteInt(mTargetObjectId);
    // Nothing in the record tells whether the rotation follows. The reader decides by the same
    // conditions plus the version, so both sides must change together, and the part must exist at
    // loading just as it did at saving.
    if (!BuildingNetworkCopy() && mCannon != nullptr)
        archive->WriteMatrix3x3(mCannon->GetRotation().m);
    return true;
}

bool EVFCannon::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    saverecord::Reader read(archive);
    float reach = 0.0f;
    float cooling = 0.0f;
    kit::Vector restPosition;
    kit::Matrix3 restRotation;
    kit::Vector nozzle;
    int32_t targetId = -1;
    uint8_t autoCannon = 0;
    uint8_t onTarget = 0;
    int32_t excludedMark = -1;
    float elevation = 0.0f;
    int32_t targetObjectId = -1;
    read.Float(reach);
    read.Float(cooling);
    read.Vector(restPosition);
    read.Matrix(restRotation);
    read.Vector(nozzle);
    read.Int(targetId);
    read.Byte(autoCannon);
    read.Byte(onTarget);
    read.Int(excludedMark);
    read.Float(elevation);
    read.Int(targetObjectId);
    kit::Matrix3 partRotation;
    const bool withRotation = archive->GetVersion() >= kFirstVersionWithPartRotation &&
                              !BuildingNetworkCopy() && mCannon != nullptr;
    if (withRotation)
        read.Matrix(partRotation);
    // One check covers all the reads above; the fields are assigned only below it.
    if (!read.Ok())
        return false;

    mReach = reach;
    mCoolingPower = cooling;
    mRestPosition = restPosition;
    mRestRotation = restRotation;
    mNozzlePosition = nozzle;
    mCannonTargetId = targetId >= 0 ? targetId : -1;
    mAutoCannon = autoCannon;
    mOnTarget = onTarget;
    mExcludedMark = excludedMark;
    mJetElevation = elevation;
    mTargetObjectId = targetObjectId;
    if (withRotation)
        mCannon->SetRotation(partRotation);
    return true;
}

// ---- Network state ----
//
// The target: a change mark; in mode 1 with a change the target's
// identifier followed by mTargetObjectId, or -1 alone for no target. The
// elevation: a change mark and the float when it moved by more than 1.

int32_t EVFCannon::WriteNetworkState(EArchive* stream, int32_t mode)
{
    EVFCannon* sent = vehiclenet::SentEquipment<EVFCannon>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    const int32_t targetId = GetCannonTarget() != nullptr ? mCannonTargetId : -1;
    // For a new target 7 with burning object 12 the stream holds the mark, 7 and 12. A cleared
    // target gives the mark and -1, and the reader then expects no second identifier.
    if (write.Reference(targetId, sent->mCannonTargetId) && targetId >= 0)
    {
        stream->WriteInt(mTargetObjectId);
        sent->mTargetObjectId = mTargetObjectId;
    }
    // A single raise of one degree is not sent by itself; a move from 25 to 27 is.
    write.Float(mJetElevation, sent->mJetElevation, 1.0f);
    return write.Result();
}

void EVFCannon::ReadNetworkState(EArchive* stream)
{
    EVFCannon* received = vehiclenet::SentEquipment<EVFCannon>(*this);
    if (received == nullptr || stream == nullptr)
        return;
    vehiclenet::Reader read(stream);
    int32_t targetId = -1;
    if (read.Reference(targetId))
    {
        if (targetId >= 0)
        {
            // Read before the target is looked up, so the stream stays in step even when this
            // scene does not know the target.
            int32_t objectId = -1;
            const int32_t got = stream->ReadInt(&objectId);
            if (got != 4 && got != 32)
            {
                stream->MarkReadFailed();
                return;
            }
            EActor* target = vehiclenet::LookUpActor(targetId);
            // SetCannonTarget puts the elevation back to 25, so it is called only when the target
            // differs, and the elevation is read after it.
            if (target != GetCannonTarget())
                SetCannonTarget(target, objectId);
        }
        else if (GetCannonTarget() != nullptr)
            SetCannonTarget(nullptr, -1);
    }
    if (!read.Ok())
    {
        stream->MarkReadFailed();
        return;
    }
    read.Float(mJetElevation, received->mJetElevation);
    if (!read.Ok())
        stream->MarkReadFailed();
}

void EVFCannon::InterpolateNetworkState()
{
    // The received elevation waits in the vehicle's copy; the live value is stepped towards it
    // here.
    if (const EVFCannon* received = vehiclenet::SentEquipment<EVFCannon>(*this))
        mJetElevation = vehiclenet::InterpolateStep(mJetElevation, received->mJetElevation);
}
