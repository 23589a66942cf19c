// The helicopters with a second rope: Init with the lift arm and the strap,
// the per-frame calls, the rope lengths, the rope geometry both classes
// share, destruction, the save record and the network state.

#include "game/vehicles/EVFTwinRopeHelicopter.h"

#include "audio/AHelper.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

// Rebuilds the vector with w set to 1, dropping whatever w the vector arithmetic or the caller
// left in it.
kit::Vector Point(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

// A value of a delta must arrive whole: a file archive answers bytes, a
// memory archive bits.
bool Whole(int32_t result, int32_t bytes)
{
    // For the 12 bytes of a vector both 12 and 96 pass; for the 36 bytes of a matrix, 36 and 288.
    // Anything else counts as a cut-off read.
    return result == bytes || result == bytes * 8;
}

} // namespace

// The stretcher's rope hangs at an offset fixed by constants, while the second rope's offset is
// handed in by whoever constructs the helicopter.
EVFTwinRopeHelicopter::EVFTwinRopeHelicopter(EVehicle* vehicle, int32_t type, const kit::Vector& rope2Offset)
    : EVFHelicopter(vehicle, type), mRope1Offset(kRope1OffsetX, kRope1OffsetY, kRopeOffsetZ, 1.0f),
      mRope2Offset(Point(rope2Offset))
{
}

// Frees what this class added before the base class is destroyed, since the parts must still be
// taken out of the shared mParts list.
EVFTwinRopeHelicopter::~EVFTwinRopeHelicopter()
{
    ReleaseSecondRope();
}

// ---- Persons on the second rope ----

int32_t EVFTwinRopeHelicopter::LivePersonId(int32_t id)
{
    // Turns an identifier whose person no longer exists into -1, so saves and network messages do
    // not carry dead references.
    const EScene* scene = EScene::GetInstance();
    return id >= 0 && scene != nullptr && scene->GetPerson(id) != nullptr ? id : -1;
}

// The person is looked up afresh on each call, so callers must expect null once the person is
// gone, even while the identifier is still set.
EPerson* EVFTwinRopeHelicopter::GetRope2PersonA() const
{
    const EScene* scene = EScene::GetInstance();
    return mRope2PersonAId >= 0 && scene != nullptr ? scene->GetPerson(mRope2PersonAId) : nullptr;
}

EPerson* EVFTwinRopeHelicopter::GetRope2PersonB() const
{
    const EScene* scene = EScene::GetInstance();
    return mRope2PersonBId >= 0 && scene != nullptr ? scene->GetPerson(mRope2PersonBId) : nullptr;
}

// Changes the height alone and keeps x, y and the rotation; a null person is ignored.
void EVFTwinRopeHelicopter::SetPersonHeight(EPerson* person, float height)
{
    if (person == nullptr)
        return;
    kit::Vector at = person->GetPosition();
    at.z = height;
    person->SetTransformRaw(at, person->GetRotation());
}

// ---- Init and parts ----

EObject* EVFTwinRopeHelicopter::MakePartObject(EPrototype* prototype)
{
    // Returns null for a missing prototype or a failed allocation, and callers must check for it.
    // The object is held by plain pointer: the caller stores it in a member and in mParts, and
    // ReleaseSecondRope deletes it.
    if (prototype == nullptr)
        return nullptr;
    auto* part = new (std::nothrow) EObject(prototype, mVehicle->GetCreationFlag());
    if (part == nullptr)
        return nullptr;
    part->InitInstance();
    // picking the part picks the vehicle
    equipmentparts::PointEntityAtVehicle(*part, *mVehicle);
    if (kit::Entity* entity = part->GetEntity())
        entity->SetTraceAccuracy(kit::kTraceCustomBox);
    part->SetRotation(mVehicle->GetRotation());
    return part;
}

// Both parts are optional: a vehicle without the child or the prototype leaves the pointer null,
// and the users of the parts check for that. The lift arm comes from a child of the vehicle's
// prototype, the strap from a prototype looked up by name.
void EVFTwinRopeHelicopter::MakeParts()
{
    // the last "liftarm" child wins
    if (EPrototypeChild* child = equipmentparts::FindLastChild(*mVehicle, kLiftArmChild))
    {
        mLiftArm = MakePartObject(equipmentparts::ChildPrototype(*child));
        if (mLiftArm != nullptr)
        {
            // While a copy is being built, the arm's stored position and rotation are left as they
            // are instead of being overwritten with the prototype's values.
            if (!BuildingCopy())
            {
                mLiftArmPosition = Point(child->mPosition);
                mLiftArmRotation = child->mRotation;
            }
            mParts.push_back(mLiftArm);
        }
    }
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    mStrap = MakePartObject(manager != nullptr ? manager->GetPrototype(BLWString(kStrapPrototype)) : nullptr);
    if (mStrap != nullptr)
    {
        // it hangs freely at the rope's end and shows only with that rope
        mStrap->SetPlacement(EGenericObject::kPlacementFree);
        mStrap->SetFlags(kObjectFlagInvisible);
        mParts.push_back(mStrap);
    }
}

// Fails only without a vehicle; missing parts do not make it fail. Old parts go first, because
// MakeParts overwrites the pointers and adds to mParts again. Ropes and stretcher are created
// hidden with zero lengths, and later calls show them when they are in use.
bool EVFTwinRopeHelicopter::Init()
{
    if (mVehicle == nullptr)
        return false;
    // a second Init starts afresh
    ReleaseSecondRope();
    // The effect manager may have ended the effect already, so the stored pointer is checked with
    // IsLive before it is destroyed.
    if (ParticleManager* particles = ParticleManager::GetInstance();
        particles != nullptr && mDustEffect != nullptr && particles->IsLive(mDustEffect))
        particles->DestroyEffect(mDustEffect);
    mDustEffect = nullptr;
    mRotorSound = 0;
    mRopePersonId = -1;
    mRopeActive = false;
    MakeRopeMesh(mRopeMesh, mRopeMeshObject);
    MakeRopeMesh(mRope2Mesh, mRope2MeshObject);
    SetRopeVisible(false);
    ShowRope2(false);
    MakeStretcher(kInitialStretcher);
    ShowStretcher(false);
    mRopeLength = 0.0f;
    mRope2Length = 0.0f;
    MakeParts();
    return true;
}

// ---- Per frame ----

void EVFTwinRopeHelicopter::UpdateRotorSoundPosition()
{
    // The loop is updated first, so the position goes to the sample that is current after that. A
    // handle of 0 or less means there is no sample to move.
    UpdateRotorSound();
    AHelper* audio = AHelper::GetInstance();
    if (audio != nullptr && mRotorSound > 0 && audio->IsSampleActive(mRotorSound))
        audio->SetSamplePosition(mRotorSound, mVehicle->GetPosition());
}

// The arm is rigidly fixed to the vehicle: its stored offset is turned by the vehicle's rotation
// and added to the position, and its own rotation is applied before the vehicle's.
void EVFTwinRopeHelicopter::UpdateLiftArm()
{
    if (mLiftArm == nullptr)
        return;
    const kit::Matrix3& rotation = mVehicle->GetRotation();
    mLiftArm->SetTransform(Point(mVehicle->GetPosition() + rotation * mLiftArmPosition),
                           rotation * mLiftArmRotation);
}

// The rope only changes length while one of the two rope actions runs. The bottom compared here is
// the one laid by the previous UpdateRopes, and the new length shows when the ropes are laid later
// in the same frame.
void EVFTwinRopeHelicopter::UpdateStretcherRopeLength()
{
    if (!mRopeActive)
        return;
    if (!mVehicle->IsCurrentAction("EActionLiftWithRope") &&
        !mVehicle->IsCurrentAction("EActionLetDownOnRope"))
        return;
    // Within the dead zone the length is left alone, so the rope does not jitter around its target
    // height.
    if (std::fabs(mRopeBottom.z - mRopeTarget.z) > kRopeDeadZone)
        mRopeLength += RopeStep(mRopeBottom, mRopeTarget, kRopeSpeed);
}

void EVFTwinRopeHelicopter::UpdateRope2Length()
{
    if (!mRope2Active || !IsRope2Action())
        return;
    const float left = std::fabs(mRope2Bottom.z - mRope2Target.z);
    if (left <= kRopeDeadZone)
        return;
    // A bottom above the target needs more rope, one below it needs less. The distance left is
    // unsigned, so this flag alone supplies the direction.
    const bool lengthen = mRope2Bottom.z > mRope2Target.z;
    // never past the target height, however long the frame
    const float step = std::min(Rope2Speed(lengthen) * TickSeconds(), left);
    mRope2Length += lengthen ? step : -step;
}

// The order matters: the lengths are stepped before UpdateRopes lays the ropes, so what is drawn
// matches this frame's lengths. A destroyed vehicle does nothing but still answers true.
bool EVFTwinRopeHelicopter::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // no searchlight on these two
    if (!IsLanded())
        UpdateHoverSway();
    UpdateRotorSoundPosition();
    ReleaseFinishedDust();
    UpdateLiftArm();
    UpdateStretcherRopeLength();
    UpdateRope2Length();
    UpdateStretcherRotation();
    if (mRopeActive || mRope2Active)
        UpdateRopes();
    UpdateOverheadIcon();
    return true;
}

// Same sequence as Update without the two length steps; InterpolateNetworkState moves the second
// rope's length instead.
bool EVFTwinRopeHelicopter::UpdateReplica()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    if (!IsLanded())
        UpdateHoverSway();
    // unlike the other helicopters, these two run their rotor loop on the
    // replica too
    UpdateRotorSoundPosition();
    ReleaseFinishedDust();
    UpdateLiftArm();
    // the lengths come from the network state here
    UpdateStretcherRotation();
    if (mRopeActive || mRope2Active)
        UpdateRopes();
    UpdateOverheadIcon();
    return true;
}

// ---- Rope geometry ----

kit::Vector EVFTwinRopeHelicopter::RopeTop(const kit::Vector& offset) const
{
    // The offset turns with the vehicle, but the rise is added afterwards in world space, so it
    // points straight up even when the helicopter is tilted.
    kit::Vector top = Point(mVehicle->GetPosition() + mVehicle->GetRotation() * offset);
    top.z += kRopeTopRise;
    return top;
}

// The rope hangs straight down from its top: a top at height 500 and a length of 120 put the
// bottom at 380. An inactive rope returns early and keeps its old end points.
void EVFTwinRopeHelicopter::LayStretcherRope(float halfWidth)
{
    if (!mRopeActive)
        return;
    mRopeTop = RopeTop(mRope1Offset);
    mRopeBottom = mRopeTop;
    mRopeBottom.z -= mRopeLength;
    if (mRopeMesh != nullptr)
        FillRopeBand(*mRopeMesh, mRopeTop, mRopeBottom, halfWidth, mRopeSide, mRopeView);
    SetRopeVisible(true);
}

// Sets only the two end points. It has to run before DrawRope2, which fills the mesh from them.
void EVFTwinRopeHelicopter::LayRope2()
{
    mRope2Top = RopeTop(mRope2Offset);
    mRope2Bottom = mRope2Top;
    mRope2Bottom.z -= mRope2Length;
}

void EVFTwinRopeHelicopter::DrawRope2()
{
    if (mRope2Mesh != nullptr)
        FillRopeBand(*mRope2Mesh, mRope2Top, mRope2Bottom, kRopeHalfWidth, mRope2Side, mRope2View);
    ShowRope2(true);
}

void EVFTwinRopeHelicopter::HangStretcher()
{
    // here the stretcher hangs at the rope's end itself
    if (mRopeActive && mStretcher != nullptr && kit::GetGame().IsLive(mStretcher))
        mStretcher->SetPosition(mRopeBottom);
}

void EVFTwinRopeHelicopter::ShowRope2(bool visible)
{
    ShowMeshObject(mRope2MeshObject.get(), visible);
}

bool EVFTwinRopeHelicopter::IsRope2Visible() const
{
    return mRope2MeshObject != nullptr && mRope2MeshObject->GetVisibleBitmask() != 0;
}

// The strap stays in existence when hidden; only its invisible flag changes.
void EVFTwinRopeHelicopter::ShowStrap(bool visible)
{
    if (mStrap == nullptr)
        return;
    if (visible)
        mStrap->ClearFlags(kObjectFlagInvisible);
    else
        mStrap->SetFlags(kObjectFlagInvisible);
}

// Clearing the active flag also stops UpdateRope2Length. The length itself is kept, so whoever
// starts the rope again finds the old value.
void EVFTwinRopeHelicopter::HideRope2()
{
    ShowRope2(false);
    ShowStrap(false);
    mRope2Active = false;
}

// ---- Destruction ----

void EVFTwinRopeHelicopter::ReleaseSecondRope()
{
    // Can be called repeatedly, as Init, Release and the destructor do: pointers are reset after
    // each release. The mesh object goes before the mesh it was made with.
    ShowRope2(false);
    mRope2MeshObject.reset();
    mRope2Mesh.reset();
    for (EObject** part : {&mLiftArm, &mStrap})
    {
        if (*part == nullptr)
            continue;
        // The part leaves the shared list before it is deleted; otherwise mParts would hold a
        // pointer to a dead object.
        mParts.remove(*part);
        equipmentparts::DeletePart(*part);
        *part = nullptr;
    }
}

void EVFTwinRopeHelicopter::Release()
{
    ReleaseSecondRope();
    // the helicopter's part goes too, as on the other helicopters
    ReleaseHelicopter();
}

// The person on the rope is set down first, while the rope and parts still exist. After the
// release the list is emptied and both persons of the second rope are forgotten, so later lookups
// give null.
void EVFTwinRopeHelicopter::OnDestroyed()
{
    SetDownRopePersonOnWreck();
    Release();
    mParts.clear();
    mRope2PersonAId = -1;
    mRope2PersonBId = -1;
}

// ---- Save record ----

bool EVFTwinRopeHelicopter::SerializeTo(EArchive* archive)
{
    // The base class writes its part first and this class appends its own. ReadRecordTail reads
    // the same fields in the same order, so a field added here must be added there at the same
    // place.
    if (!EVFHelicopter::SerializeTo(archive))
        return false;
    archive->WriteBool(mRope2Active);
    archive->WriteFloat(mRope2Length);
    saverecord::WriteVector(archive, mRope2Top);
    saverecord::WriteVector(archive, mRope2Bottom);
    saverecord::WriteVector(archive, mRope2Target);
    archive->WriteInt(LivePersonId(mRope2PersonAId));
    archive->WriteInt(LivePersonId(mRope2PersonBId));
    saverecord::WriteVector(archive, mLiftArmPosition);
    archive->WriteMatrix3x3(mLiftArmRotation.m);
    return true;
}

// Fills only the buffer mRead, reset to defaults beforehand. The helicopter's own fields change
// later, in ApplyRecordTail.
void EVFTwinRopeHelicopter::ReadRecordTail(saverecord::Reader& read)
{
    mRead = Rope2Record();
    read.Bool(mRead.active);
    read.Float(mRead.length);
    read.Vector(mRead.top);
    read.Vector(mRead.bottom);
    read.Vector(mRead.target);
    read.Int(mRead.personA);
    read.Int(mRead.personB);
    read.Vector(mRead.liftArmPosition);
    read.Matrix(mRead.liftArmRotation);
}

void EVFTwinRopeHelicopter::ApplyRecordTail()
{
    mRope2Active = mRead.active;
    mRope2Length = mRead.length;
    mRope2Top = mRead.top;
    mRope2Bottom = mRead.bottom;
    mRope2Target = mRead.target;
    // taken as read: the persons may come later in the save; one that never
    // comes counts as none
    mRope2PersonAId = mRead.personA >= 0 ? mRead.personA : -1;
    mRope2PersonBId = mRead.personB >= 0 ? mRead.personB : -1;
    // The saved pose of the arm replaces the one taken from the prototype.
    mLiftArmPosition = mRead.liftArmPosition;
    mLiftArmRotation = mRead.liftArmRotation;
}

// ---- Network state ----

int32_t EVFTwinRopeHelicopter::WriteNetworkState(EArchive* stream, int32_t mode)
{
    // The base class's fields come first in the stream, as ReadNetworkState expects. The final
    // answer is the higher of both results, so an urgent field in either part makes the whole
    // state urgent.
    const int32_t helicopter = EVFHelicopter::WriteNetworkState(stream, mode);
    // the probe stops at the first urgent field
    if (mode == 0 && helicopter >= 2)
        return helicopter;
    EVFTwinRopeHelicopter* sent = vehiclenet::SentEquipment<EVFTwinRopeHelicopter>(*this);
    if (sent == nullptr || stream == nullptr)
        return helicopter;
    vehiclenet::Writer write(stream, mode, mVehicle);
    write.Bool(mRope2Active, sent->mRope2Active);
    write.Float(mRope2Length, sent->mRope2Length, 1.0f, 50.0f);
    // person B, then person A: in mode 1 with where each one is
    for (const auto& [id, sentId] :
         {std::pair<int32_t, int32_t*>{LivePersonId(mRope2PersonBId), &sent->mRope2PersonBId},
          std::pair<int32_t, int32_t*>{LivePersonId(mRope2PersonAId), &sent->mRope2PersonAId}})
    {
        // Nothing follows a reference that was not written, and an identifier of -1 goes out
        // without position and rotation. ReadRope2Person relies on this and reads no transform for
        // a negative identifier.
        if (!write.Reference(id, *sentId, 2) || id < 0)
            continue;
        // No null checks are needed: a non-negative result of LivePersonId means that the scene
        // and the person both exist.
        const EPerson* person = EScene::GetInstance()->GetPerson(id);
        saverecord::WriteVector(stream, person->GetPosition());
        stream->WriteMatrix3x3(person->GetRotation().m);
    }
    return std::max(helicopter, write.Result());
}

// Returns false only when the transform arrives incomplete, and then the field keeps its old
// value. A person unknown here is no failure: the field becomes -1.
bool EVFTwinRopeHelicopter::ReadRope2Person(EArchive* stream, int32_t id, int32_t& field)
{
    if (id < 0)
    {
        field = -1;
        return true;
    }
    float at[3] = {0.0f, 0.0f, 0.0f};
    kit::Matrix3 rotation;
    // The transform is read before the person is looked up, so its bytes are consumed even for an
    // unknown person and the next field starts at the right place.
    if (!Whole(stream->ReadVector(at), 12) || !Whole(stream->ReadMatrix3x3(rotation.m), 36))
        return false;
    const EScene* scene = EScene::GetInstance();
    EPerson* person = scene != nullptr ? scene->GetPerson(id) : nullptr;
    field = person != nullptr ? id : -1;
    if (person != nullptr)
        person->SetTransformRaw(kit::Vector(at[0], at[1], at[2], 1.0f), rotation);
    return true;
}

void EVFTwinRopeHelicopter::ReadNetworkState(EArchive* stream)
{
    EVFHelicopter::ReadNetworkState(stream);
    EVFTwinRopeHelicopter* target = vehiclenet::SentEquipment<EVFTwinRopeHelicopter>(*this);
    if (target == nullptr || stream == nullptr || stream->HasReadFailed())
        return;
    vehiclenet::Reader read(stream);
    // Acts only on an actual change. Switching off hides the rope and strap at once, because
    // UpdateRopes may not run any more; switching on just sets the flag and leaves the drawing to
    // the frame update.
    if (read.Bool(target->mRope2Active) && mRope2Active != target->mRope2Active)
    {
        if (!target->mRope2Active)
        {
            ShowRope2(false);
            ShowStrap(false);
        }
        mRope2Active = target->mRope2Active;
    }
    read.Float(mRope2Length, target->mRope2Length);
    // Person B before person A, the order in which WriteNetworkState sends them; swapping them on
    // one side would exchange the two persons.
    for (int32_t* field : {&mRope2PersonBId, &mRope2PersonAId})
    {
        int32_t id = -1;
        if (read.Reference(id) && !ReadRope2Person(stream, id, *field))
        {
            // After a cut-off transform the position in the stream is no longer known, so reading
            // stops here and the failure is passed on through the stream.
            stream->MarkReadFailed();
            return;
        }
    }
    if (!read.Ok())
        stream->MarkReadFailed();
}

void EVFTwinRopeHelicopter::InterpolateNetworkState()
{
    EVFHelicopter::InterpolateNetworkState();
    const EVFTwinRopeHelicopter* target = vehiclenet::SentEquipment<EVFTwinRopeHelicopter>(*this);
    if (target == nullptr)
        return;
    // Moves the shown length step by step towards the received one, and does nothing once they are
    // equal.
    if (mRope2Length != target->mRope2Length)
        mRope2Length = vehiclenet::InterpolateStep(mRope2Length, target->mRope2Length);
}
