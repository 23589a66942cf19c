// The turntable ladder: its parts from the prototype's children, the joints,
// the per-frame calls, destruction, the save record and the network state.
// The pose, aiming and the automatic search are in
// EVFTurntableLadder_Pose.cpp.

#include "game/vehicles/EVFTurntableLadder.h"

#include "game/actions/EAction.h"
#include "game/map/EWaterJet.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/SaveRecordIO.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "render/GameEntities.h"

#include <cmath>

namespace
{

// The extension's stage limits are this share of the summed lengths.
constexpr float kStageShare = 0.8f;

// Without a scene the answer is false, so Init and the save record then take the ordinary path.
bool BuildingNetworkCopy()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

} // namespace

// The length is the extent of the collision box along x in the model's own frame, for example 9
// for a box from x -1 to 8. A part without entity, model or valid box counts as 0, and Extend then
// passes over the stage that this length would have opened.
float EVFTurntableLadder::PartLength(const EObject* part)
{
    const kit::Entity* entity = part != nullptr ? part->GetEntity() : nullptr;
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model == nullptr || !model->GetCollisionBoundingBox().IsValid())
        return 0.0f;
    const kit::BoundingBox& box = model->GetCollisionBoundingBox();
    return box.max.x - box.min.x;
}

namespace
{

// The vehicle's current action is one of the supports' actions.
bool MovingSupports(const EVehicle& vehicle)
{
    // SerializeTo and SerializeFrom both ask this to decide whether animation times belong to the
    // record, so a change here changes the record's layout.
    return vehicle.IsCurrentAction("EActionInstall") || vehicle.IsCurrentAction("EActionDeinstall");
}

// Only x, y and z go into the record; the fourth component is left out.
void WriteVector3(EArchive* archive, const kit::Vector& v)
{
    const float values[3] = {v.x, v.y, v.z};
    archive->WriteVector(values);
}

} // namespace

// The water jet is made here and not in Init, so building the parts anew leaves it alone. Once
// Release has run there is none, which is why SetTarget tests for it.
EVFTurntableLadder::EVFTurntableLadder(EVehicle* vehicle, int32_t type)
    : EVehicleFunction(vehicle, type), mWaterJet(std::make_unique<EWaterJet>(vehicle))
{
}

EVFTurntableLadder::~EVFTurntableLadder()
{
    Release();
}

// ---- Joints ----

void EVFTurntableLadder::RotatePitch(float delta)
{
    // The matrix and the angle describe the same joint and must change together. The pose needs
    // the matrix, while the network sends only the angle, so writing mPitch directly would leave
    // the ladder standing at its old elevation.
    mElevation = mElevation * kit::EulerToMatrix(0.0f, delta, 0.0f);
    mPitch += delta;
}

void EVFTurntableLadder::RotateYaw(float delta)
{
    // The angle comes in degrees. For delta 90 the cosine is 0 and the sine 1, so the first row
    // becomes (0, -1, 0) and the second (1, 0, 0): a quarter turn about z.
    const float radians = delta * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    kit::Matrix3 turn;
    turn(0, 0) = c;
    turn(0, 1) = -s;
    turn(0, 2) = 0.0f;
    turn(1, 0) = s;
    turn(1, 1) = c;
    turn(1, 2) = 0.0f;
    turn(2, 0) = 0.0f;
    turn(2, 1) = 0.0f;
    turn(2, 2) = 1.0f;
    // Multiplying from the right applies the turn in the turntable's own frame, on top of the
    // rotation taken from the prototype. The angle is only summed and never wrapped, so 350 plus
    // 20 gives 370.
    mTurntable = mTurntable * turn;
    mYaw += delta;
}

// The segments slide out one after another: l2 up to the first limit, then l3, then l4. A step
// moves exactly one segment, by the whole delta, so the sum of the three shifts stays equal to
// mExtension.
void EVFTurntableLadder::Extend(float delta)
{
    const float extension = mExtension;
    // With lengths 10, 9 and 8 the limits are 8, 15.2 and 21.6. At extension 7.9 a step of 0.5
    // goes wholly to l2 and ends at 8.4; the next step outwards then moves l3.
    const float l1 = mLengths[0];
    const float l2 = mLengths[1];
    const float l3 = mLengths[2];
    // the stage is the one the ladder stands in before the step, so a step
    // may carry its segment a little past the stage's limit
    if (extension < kStageShare * l1)
        mSegmentOffsets[1].x += delta;
    else if (extension < kStageShare * (l1 + l2))
        mSegmentOffsets[2].x += delta;
    else if (extension < kStageShare * (l1 + l2 + l3))
        mSegmentOffsets[3].x += delta;
    else if (delta > 0.0f)
        return;
    else
        // a retracting step from the top moves the last segment back with
        // the extension, as the stages below do
        mSegmentOffsets[3].x += delta;
    // Reached only when a segment has moved. An extending step at the top returns earlier, so the
    // extension does not grow without a segment to show for it.
    mExtension += delta;
}

float EVFTurntableLadder::GetMaxExtension() const
{
    // This must stay the same sum as the last limit in Extend. The length of l4 does not count,
    // since only three segments slide: lengths 10, 9, 8 and 7 give 21.6.
    return kStageShare * (mLengths[0] + mLengths[1] + mLengths[2]);
}

// Null clears the target. Any object can be the ladder's target, but the vehicle's own field takes
// the identifier only of an open house and gets -1 for everything else.
void EVFTurntableLadder::SetTarget(EGenericObject* target)
{
    mTargetId = target != nullptr ? target->GetId() : -1;
    if (mVehicle != nullptr)
        mVehicle->mLadderTargetId = EActor::AsOpenHouse(target) != nullptr ? mTargetId : -1;
    if (mWaterJet == nullptr)
        return;
    // switching the trace marks the path for recomputing
    mWaterJet->SetTraceEnabled(target == nullptr);
}

EGenericObject* EVFTurntableLadder::GetTarget() const
{
    const EScene* scene = EScene::GetInstance();
    // The object is looked up anew on each call and no pointer is kept, so callers must expect
    // null. A negative identifier means no target and is not passed to the scene.
    return scene != nullptr && mTargetId >= 0 ? scene->GetGenericObject(mTargetId) : nullptr;
}

void EVFTurntableLadder::SetCannonTarget(EActor* target)
{
    mCannonTargetId = target != nullptr ? target->GetId() : -1;
}

EActor* EVFTurntableLadder::GetCannonTarget() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mCannonTargetId >= 0 ? scene->GetActor(mCannonTargetId) : nullptr;
}

void EVFTurntableLadder::SetBasketPerson(EPerson* person)
{
    mBasketPersonId = person != nullptr ? person->GetId() : -1;
}

EPerson* EVFTurntableLadder::GetBasketPerson() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mBasketPersonId >= 0 ? scene->GetPerson(mBasketPersonId) : nullptr;
}

// Covers the seven parts made from the prototype's children; the water jet is not one of them.
// Init measures its offsets only when this holds.
bool EVFTurntableLadder::HasAllParts() const
{
    if (mBasket == nullptr || mBase == nullptr || mCannon == nullptr)
        return false;
    for (const std::unique_ptr<EObject>& segment : mSegments)
    {
        if (segment == nullptr)
            return false;
    }
    return true;
}

// ---- Parts from the prototype's children ----

std::unique_ptr<EObject>* EVFTurntableLadder::PartSlot(const BLWString& name)
{
    // Names match without regard to case. The result is the address of the member itself, which
    // lets Init both fill the slot and tell by comparing addresses which part it has in hand.
    if (name.EqualsNoCase(u"basket"))
        return &mBasket;
    if (name.EqualsNoCase(u"base"))
        return &mBase;
    if (name.EqualsNoCase(u"cannon"))
        return &mCannon;
    static const char16_t* const kSegmentNames[4] = {u"l1", u"l2", u"l3", u"l4"};
    for (size_t k = 0; k < mSegments.size(); ++k)
    {
        if (name.EqualsNoCase(kSegmentNames[k]))
            return &mSegments[k];
    }
    return nullptr;
}

// Always true, even when parts are missing or the vehicle is destroyed; whoever needs a complete
// ladder has to ask HasAllParts.
bool EVFTurntableLadder::Init()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // For a network copy only the part objects are built. The joints, rest poses, lengths and
    // offsets keep the values they hold, so each assignment to them below is guarded by this flag.
    const bool copy = BuildingNetworkCopy();
    if (!copy)
    {
        mInstalled = 0;
        mBasketUp = 0;
        mBasketMoving = 0;
        mUsingCannon = 0;
        // Zero angles stand for the prototype's rest pose. The matching matrices are not reset
        // here but taken from the children "base" and "l1" further down.
        mPitch = 0.0f;
        mYaw = 0.0f;
        mExtension = 0.0f;
    }

    // a second Init starts from fresh parts
    ReleaseParts();

    // Rest positions are collected first and subtracted only after the loop, because the children
    // may come in any order.
    std::array<kit::Vector, 4> segmentRest{};
    kit::Vector cannonRest(0.0f, 0.0f, 0.0f, 1.0f);
    const EPrototype* prototype = mVehicle->GetPrototype();
    if (prototype != nullptr)
    {
        for (const std::unique_ptr<EPrototypeChild>& child : prototype->GetChildren())
        {
            if (child == nullptr)
                continue;
            std::unique_ptr<EObject>* slot = PartSlot(child->mName);
            // A child with another name, or one whose prototype cannot be resolved, is skipped.
            // Its slot then stays empty and no offsets are measured.
            if (slot == nullptr || !child->ResolvePrototype())
                continue;
            auto part = std::make_unique<EObject>(child->GetPrototype());
            part->InitInstance();
            if (kit::Entity* entity = part->GetEntity())
            {
                // picking the part picks the vehicle
                entity->SetUserData(mVehicle);
                if (BaseGameEntity* game = AsGameEntity(entity))
                    game->SetOwnerType(mVehicle->GetType());
            }
            // a child named twice: the later one stands
            if (*slot != nullptr)
            {
                // The part list and the grid hold plain pointers, so the earlier part has to leave
                // both before the assignment below deletes it.
                mParts.remove(slot->get());
                if (EScene* scene = EScene::GetInstance())
                    scene->GetGrid().RemoveActor(slot->get(), true);
            }
            *slot = std::move(part);
            EObject* made = slot->get();
            // The slot owns the part; the list only refers to it. Whatever empties a slot must
            // take the pointer out of the list first.
            mParts.push_back(made);

            const kit::Vector rest(child->mPosition.x, child->mPosition.y, child->mPosition.z, 1.0f);
            if (slot == &mBasket)
            {
                if (kit::Entity* entity = made->GetEntity())
                {
                    // The basket is picked by a box of its own, which starts as the model's
                    // collision box. RestoreAnimations later lowers this same box.
                    entity->SetTraceAccuracy(kit::kTraceCustomBox);
                    if (const kit::Model* model = entity->GetModel())
                        entity->SetCustomTraceBBox(model->GetCollisionBoundingBox());
                }
                if (!copy)
                {
                    mBasketRestPosition = rest;
                    mBasketRestRotation = child->mRotation;
                }
            }
            else if (slot == &mBase)
            {
                if (!copy)
                {
                    mBaseRestPosition = rest;
                    // The child's rotation is the start value of the yaw matrix, so yaw 0 means
                    // the prototype's direction and not necessarily an unrotated turntable.
                    mTurntable = child->mRotation;
                }
            }
            else if (slot == &mCannon)
            {
                cannonRest = rest;
                if (!copy)
                    mCannonRotation = child->mRotation;
            }
            else
            {
                // Basket, base and cannon are handled above, so the slot can only point into the
                // segment array and the difference is its index: the address of the third segment
                // gives 2, which is l3.
                const size_t index = static_cast<size_t>(slot - &mSegments[0]);
                segmentRest[index] = rest;
                if (!copy)
                {
                    mLengths[index] = PartLength(made);
                    // The rotation of l1 alone sets the elevation; the rotations of l2 to l4 are
                    // not used.
                    if (index == 0)
                        mElevation = child->mRotation;
                }
            }
        }
    }

    // offsets only from a complete ladder: nothing is measured from a part
    // that is missing
    if (copy || !HasAllParts())
        return true;
    // The offsets form a chain: l1 is measured from the base and every further segment from the
    // one before it. With the base at x 2, l1 at 3 and l2 at 5, the x offsets are 1 and 2. Extend
    // later adds to the x of the last three.
    mSegmentOffsets[0] = segmentRest[0] - mBaseRestPosition;
    for (size_t k = 1; k < mSegmentOffsets.size(); ++k)
        mSegmentOffsets[k] = segmentRest[k] - segmentRest[k - 1];
    // measured from the tip as if l4 were as long as l1: the pose adds L4
    mBasketOffset = mBasketRestPosition - (segmentRest[3] + kit::Vector(mLengths[0], 0.0f, 0.0f));
    // Measured from the basket and not from the vehicle, so this offset holds wherever the basket
    // stands.
    mCannonOffset = cannonRest - mBasketRestPosition;
    return true;
}

// ---- Per frame ----

bool EVFTurntableLadder::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    PlaceParts();
    // The automatic search runs only while it is switched on, the ladder is not installed, the
    // basket is not up and no ladder target is set. It follows PlaceParts, so it starts from this
    // frame's pose.
    if (mAutoCannon != 0 && mInstalled == 0 && mBasketUp == 0 && mTargetId < 0)
        AutoAim();
    return true;
}

// Places the parts but never searches for a target; on a replica the cannon's target arrives
// through ReadNetworkState.
bool EVFTurntableLadder::UpdateReplica()
{
    if (mVehicle != nullptr && mVehicle->mDestroyed == 0)
        PlaceParts();
    return true;
}

// ---- Destruction ----

void EVFTurntableLadder::OnDestroyed()
{
    // The person leaves the basket before Release deletes the parts.
    if (GetBasketPerson() != nullptr)
        DropBasketPerson();
    // Only an open house keeps a record of the ladder. It is cleared here so that the house no
    // longer names this vehicle; other targets need nothing.
    if (EOpenHouse* house = EActor::AsOpenHouse(GetTarget()))
    {
        house->mLadderInstalled = 0;
        house->mBasketAtHouse = 0;
        house->mLadderVehicleId = -1;
    }
    Release();
    mParts.clear();
}

void EVFTurntableLadder::Release()
{
    // Kept apart from the water jet because Init calls ReleaseParts alone to rebuild the parts,
    // and nothing in Init would make a new jet.
    ReleaseParts();
    mWaterJet.reset();
}

void EVFTurntableLadder::ReleaseParts()
{
    EScene* scene = EScene::GetInstance();
    // The order matters: list and grid refer to the part by plain pointer, so it is deleted last.
    // An empty slot is passed over, which makes a repeated release harmless, and without a scene
    // there is no grid to leave.
    const auto drop = [this, scene](std::unique_ptr<EObject>& part)
    {
        if (part == nullptr)
            return;
        mParts.remove(part.get());
        if (scene != nullptr)
            scene->GetGrid().RemoveActor(part.get(), true);
        part.reset();
    };
    drop(mBasket);
    for (std::unique_ptr<EObject>& segment : mSegments)
        drop(segment);
    drop(mBase);
    drop(mCannon);
}

// ---- Save record ----

bool EVFTurntableLadder::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The order of the values is the format, and SerializeFrom must read exactly the same one.
    // Note that l2, l3 and l4 come early while l1 follows the cannon's offset.
    WriteVector3(archive, mBasketOffset);
    WriteVector3(archive, mBasketRestPosition);
    WriteVector3(archive, mSegmentOffsets[1]);
    WriteVector3(archive, mSegmentOffsets[2]);
    WriteVector3(archive, mSegmentOffsets[3]);
    WriteVector3(archive, mBaseRestPosition);
    WriteVector3(archive, mCannonOffset);
    WriteVector3(archive, mSegmentOffsets[0]);
    archive->WriteMatrix3x3(mBasketRestRotation.m);
    archive->WriteMatrix3x3(mElevation.m);
    archive->WriteMatrix3x3(mTurntable.m);
    archive->WriteMatrix3x3(mCannonRotation.m);
    for (float length : mLengths)
        archive->WriteFloat(length);
    archive->WriteFloat(mPitch);
    archive->WriteFloat(mYaw);
    archive->WriteFloat(mExtension);
    archive->WriteBool(mInstalled != 0);
    archive->WriteBool(mBasketUp != 0);
    archive->WriteBool(mBasketMoving != 0);
    archive->WriteBool(mUsingCannon != 0);
    WriteVector3(archive, mNozzle);
    archive->WriteBool(mAutoCannon != 0);
    archive->WriteInt(mTargetId);
    archive->WriteInt(mCannonTargetId);
    archive->WriteInt(mBasketPersonId);
    // The times are written only under this condition, and no mark in the record tells whether
    // they follow. The reader works it out from the installed flag it has read and the vehicle's
    // current action, so that action must be the same then as it was here.
    if (!BuildingNetworkCopy() && mVehicle != nullptr && mVehicle->mDestroyed == 0 &&
        (mInstalled != 0 || MovingSupports(*mVehicle)))
    {
        // A missing part still writes a 0, so the record always has three times at this place.
        archive->WriteFloat(mBasket != nullptr ? mBasket->GetAnimationTime() : 0.0f);
        archive->WriteFloat(mCannon != nullptr ? mCannon->GetAnimationTime() : 0.0f);
        archive->WriteFloat(mVehicle->GetAnimationTime());
    }
    return true;
}

bool EVFTurntableLadder::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // read whole into a copy of the fields; nothing changes unless every
    // value arrived
    struct Record
    {
        kit::Vector basketOffset, basketRest, l2, l3, l4, baseRest, cannonOffset, l1, nozzle;
        kit::Matrix3 basketRotation, elevation, turntable, cannon;
        float lengths[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float pitch = 0.0f, yaw = 0.0f, extension = 0.0f;
        uint8_t installed = 0, basketUp = 0, basketMoving = 0, usingCannon = 0, autoCannon = 0;
        int32_t target = -1, cannonTarget = -1, basketPerson = -1;
    } r;
    // Failures are gathered in the reader and asked for once at the end, so the single reads need
    // no checks of their own.
    saverecord::Reader read(archive);
    for (kit::Vector* v :
         {&r.basketOffset, &r.basketRest, &r.l2, &r.l3, &r.l4, &r.baseRest, &r.cannonOffset, &r.l1})
        read.Vector(*v);
    for (kit::Matrix3* m : {&r.basketRotation, &r.elevation, &r.turntable, &r.cannon})
        read.Matrix(*m);
    for (float& length : r.lengths)
        read.Float(length);
    read.Float(r.pitch);
    read.Float(r.yaw);
    read.Float(r.extension);
    read.Byte(r.installed);
    read.Byte(r.basketUp);
    read.Byte(r.basketMoving);
    read.Byte(r.usingCannon);
    read.Vector(r.nozzle);
    read.Byte(r.autoCannon);
    read.Int(r.target);
    read.Int(r.cannonTarget);
    read.Int(r.basketPerson);

    // Values that an older archive does not hold stay 0.
    float times[3] = {0.0f, 0.0f, 0.0f};
    const bool timed = !BuildingNetworkCopy() && mVehicle != nullptr && mVehicle->mDestroyed == 0 &&
                       (r.installed != 0 || MovingSupports(*mVehicle));
    if (timed && read.Ok())
    {
        // Older archives hold no vehicle time: they have the two times of basket and cannon when
        // the ladder was installed, and none when the supports were only moving. Reading more
        // would take values that belong to the next record.
        if (archive->GetVersion() >= kFirstArchiveWithVehicleTime)
        {
            for (float& time : times)
                read.Float(time);
        }
        else if (r.installed != 0)
        {
            read.Float(times[0]);
            read.Float(times[1]);
        }
    }
    if (!read.Ok())
        return false;

    mBasketOffset = r.basketOffset;
    mBasketRestPosition = r.basketRest;
    // Back into the order of the segments; the record has l1 last.
    mSegmentOffsets = {r.l1, r.l2, r.l3, r.l4};
    mBaseRestPosition = r.baseRest;
    mCannonOffset = r.cannonOffset;
    mBasketRestRotation = r.basketRotation;
    mElevation = r.elevation;
    mTurntable = r.turntable;
    mCannonRotation = r.cannon;
    for (size_t k = 0; k < mLengths.size(); ++k)
        mLengths[k] = r.lengths[k];
    mPitch = r.pitch;
    mYaw = r.yaw;
    mExtension = r.extension;
    mInstalled = r.installed;
    mBasketUp = r.basketUp;
    mBasketMoving = r.basketMoving;
    mUsingCannon = r.usingCannon;
    mNozzle = r.nozzle;
    mAutoCannon = r.autoCannon;
    // Any negative identifier becomes -1, the one value that SetTarget and its siblings use for
    // none.
    mTargetId = r.target < 0 ? -1 : r.target;
    mCannonTargetId = r.cannonTarget < 0 ? -1 : r.cannonTarget;
    mBasketPersonId = r.basketPerson < 0 ? -1 : r.basketPerson;
    // Comes after the fields are set and uses the parts as they are now; a missing basket or
    // cannon is passed over.
    if (timed)
        RestoreAnimations(times);
    return true;
}

// Needs a vehicle, which the caller has already checked through its timed condition.
void EVFTurntableLadder::RestoreAnimations(const float times[3])
{
    // Only a running deinstall plays the upward animation. An installed ladder and one being
    // installed both take the downward one.
    const BLString animation(mVehicle->IsCurrentAction("EActionDeinstall") ? "dlk_basket_up"
                                                                           : "dlk_basket_down");
    if (mBasket != nullptr)
    {
        mBasket->PlayAnimation(animation, 0, 1, 0);
        // The time is set after the animation was started, slightly before the saved moment: a
        // saved 1.50 continues from 1.49.
        mBasket->SetAnimationTime(times[0] - 0.01f, false);
        // the basket picks a little lower while the ladder works
        if (kit::Entity* entity = mBasket->GetEntity())
        {
            kit::BoundingBox box;
            if (entity->GetCustomTraceBBox(box))
            {
                // Both ends move by the same amount, so the box sinks without changing its height.
                box.min.z -= kPersonDrop;
                box.max.z -= kPersonDrop;
                entity->SetCustomTraceBBox(box);
            }
        }
    }
    if (mCannon != nullptr)
    {
        mCannon->PlayAnimation(animation, 0, 1, 0);
        mCannon->SetAnimationTime(times[1] - 0.01f, false);
    }
    // The vehicle gets only its time here; its animation is not started by this method.
    mVehicle->SetAnimationTime(times[2] - 0.01f, false);
}

// ---- Network state ----

int32_t EVFTurntableLadder::WriteNetworkState(EArchive* stream, int32_t mode)
{
    // The counterpart ladder holds the values to compare with when writing, and the values to move
    // towards when reading. Without it nothing is written and the answer is 0.
    EVFTurntableLadder* sent = vehiclenet::SentEquipment<EVFTurntableLadder>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    // ReadNetworkState takes the values in this same order: three flags, three joints, two
    // references. Whatever is added must be added to both.
    write.Byte(mInstalled, sent->mInstalled, 2);
    write.Byte(mBasketUp, sent->mBasketUp, 2);
    write.Byte(mBasketMoving, sent->mBasketMoving, 2);
    write.Float(mPitch, sent->mPitch, 1.0f);
    write.Float(mYaw, sent->mYaw, 1.0f);
    write.Float(mExtension, sent->mExtension, 0.1f);
    write.Reference(mBasketPersonId, sent->mBasketPersonId, 1);
    write.Reference(mCannonTargetId, sent->mCannonTargetId, 1);
    return write.Result();
}

void EVFTurntableLadder::ReadNetworkState(EArchive* stream)
{
    EVFTurntableLadder* target = vehiclenet::SentEquipment<EVFTurntableLadder>(*this);
    if (target == nullptr || stream == nullptr)
        return;
    vehiclenet::Reader read(stream);
    read.Byte(mInstalled);
    read.Byte(mBasketUp);
    read.Byte(mBasketMoving);
    // a joint still on its way snaps to the previous target first
    read.FloatVia(mPitch, target->mPitch, [this](float delta) { RotatePitch(delta); });
    // The callback gets a difference and not a new angle, so matrix and angle change together. The
    // same goes for the extension, where Extend also has to shift a segment.
    read.FloatVia(mYaw, target->mYaw, [this](float delta) { RotateYaw(delta); });
    read.FloatVia(mExtension, target->mExtension, [this](float delta) { Extend(delta); });
    int32_t id = -1;
    // The identifier changes only when the stream brought one; otherwise the present one stays. A
    // received negative value clears it.
    if (read.Reference(id))
        mBasketPersonId = id < 0 ? -1 : id;
    id = -1;
    if (read.Reference(id))
        mCannonTargetId = id < 0 ? -1 : id;
}

// Only the three joints move gradually, each through its own joint method so that the pose
// follows. Flags and identifiers already took effect when they were read.
void EVFTurntableLadder::InterpolateNetworkState()
{
    const EVFTurntableLadder* target = vehiclenet::SentEquipment<EVFTurntableLadder>(*this);
    if (target == nullptr)
        return;
    vehiclenet::Approach(mPitch, target->mPitch, [this](float delta) { RotatePitch(delta); });
    vehiclenet::Approach(mYaw, target->mYaw, [this](float delta) { RotateYaw(delta); });
    vehiclenet::Approach(mExtension, target->mExtension, [this](float delta) { Extend(delta); });
}
