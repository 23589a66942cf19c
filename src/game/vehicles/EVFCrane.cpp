// The recovery crane: its parts from the prototype's children, the joints,
// the pose, the held load, the rope lines, the per-frame calls, the save
// record and the network state. The step operations and queries are in
// EVFCrane_Operations.cpp.

#include "game/vehicles/EVFCrane.h"

#include "audio/AHelper.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/ESceneCamera.h"
#include "game/world/SaveRecordIO.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

namespace
{

constexpr const char* kMotorSample = "mod:Audio/FX/Vehicles/Basket01.wav";
constexpr const char* kDropSample = "mod:Audio/FX/Vehicles/Dropdown01.wav";
constexpr const char* kRopeTechnique = "InitialPass_Diff";
// Position (3 floats) and a 4-byte colour.
constexpr int32_t kRopeVertexBytes = 16;
constexpr int32_t kRopeVertices = 4;
constexpr uint8_t kRopeColour[4] = {10, 10, 10, 255};
// A long load is longer than this, or this much longer than wide.
constexpr float kLongLoad = 300.0f;
constexpr float kLongerBy = 100.0f;

kit::Vector Point(const kit::Vector& v)
{
    // Sums and differences of points need not end with w at 1, so the positions and offsets kept
    // by the crane pass through here.
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

kit::Vector RestOf(const EPrototypeChild& child)
{
    return kit::Vector(child.mPosition.x, child.mPosition.y, child.mPosition.z, 1.0f);
}

// A turn of the rotation's heading alone.
kit::Matrix3 HeadingOnly(const kit::Matrix3& rotation)
{
    return kit::EulerToMatrix(kit::MatrixToEuler(rotation).x, 0.0f, 0.0f);
}

} // namespace

EVFCrane::EVFCrane(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type)
{
    // The ropes are made once, with the crane, and live until Release. Init replaces only the
    // parts.
    MakeRopes();
}

EVFCrane::~EVFCrane()
{
    // a last-sent copy names the live crane's load: that one stays held
    if (mVehicle == nullptr || !mVehicle->IsNetCopy())
        SetLoad(nullptr);
    // After OnDestroyed this finds the sound handle at 0 and the part and rope pointers empty, so
    // releasing twice does no harm.
    EVFCrane::Release();
}

bool EVFCrane::HasAllParts() const
{
    return mArm != nullptr && mArm2 != nullptr && mArm3 != nullptr && mArm4 != nullptr && mBase != nullptr &&
           mHook != nullptr;
}

bool EVFCrane::StopInert()
{
    if (HasAllParts())
        return false;
    // True tells the caller to stop. Clearing mBusy also matters for the sound: UpdateMotorSound
    // keeps the motor running only while that flag is set.
    mBlocked = 1;
    mBusy = 0;
    return true;
}

// ---- Parts from the prototype's children ----

bool EVFCrane::Init()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return false;
    // All joint values at 0 stand for the prototype's own pose. MakeParts then sets the rotations
    // and ResetOffsets the offsets that belong to these zeros, so the three have to be reset
    // together.
    mInstalled = 0;
    mBusy = 0;
    mBlocked = 0;
    mAlignStarted = 0;
    mLoadPhysics = 0;
    mReserved = 0;
    mRope = 0.0f;
    mPitch = 0.0f;
    mExtension = 0.0f;
    mYaw = 0.0f;
    mLoadId = -1;
    mMotorSound = 0;
    mCarryValue = 0.0f;
    mSearchCache = SearchCache();
    // a second Init starts from fresh parts
    ReleaseParts();
    // Parts are stored in their members one by one, so after a failure halfway ReleaseParts finds
    // and deletes those that were already made.
    if (!MakeParts())
    {
        // without every part the crane stays inert
        ReleaseParts();
        return false;
    }
    ResetOffsets();
    return true;
}

bool EVFCrane::MakeParts()
{
    struct Slot
    {
        const char16_t* name;
        EObject** part;
        kit::Vector* rest;
    };
    // Ties each child name to the member for its part and the one for its rest position. The order
    // of the rows does not matter for the offsets, which are worked out after the whole loop.
    const Slot slots[] = {
        {u"arm", &mArm, &mArmRest},    {u"arm2", &mArm2, &mArm2Rest}, {u"arm3", &mArm3, &mArm3Rest},
        {u"arm4", &mArm4, &mArm4Rest}, {u"base", &mBase, &mBaseRest}, {u"hook", &mHook, &mHookRest},
    };
    for (const Slot& slot : slots)
    {
        // the first child of each name stands
        std::list<EObject*> made;
        const EPrototypeChild* child = nullptr;
        EObject* part = equipmentparts::MakeNamedParts(*mVehicle, slot.name, true, made, &child);
        if (part == nullptr || child == nullptr)
            return false;
        *slot.part = part;
        *slot.rest = RestOf(*child);
        const float length = equipmentparts::CollisionExtent(*part).x;
        // The slot has just been filled, so comparing with the members tells which part this is.
        // The base alone is added to mParts here; the other five are held by their members, and
        // ReleaseParts deletes all six.
        if (part == mBase)
        {
            mSlew = child->mRotation;
            mParts.push_back(part);
            continue;
        }
        // the boom and the hook hang outside the scene grid
        part->SetInGrid(false);
        equipmentparts::RemoveFromGrid(*part);
        if (part == mArm)
        {
            // The first arm's rotation becomes the boom joint, as the base's became the slew
            // joint. RotatePitch and RotateYaw later multiply their turns onto these two.
            mBoom = child->mRotation;
            mArmLength = length;
        }
        else if (part == mArm2)
        {
            mArm2Rotation = child->mRotation;
            // The lengths of arms 2 to 4 set how far the telescope may go, see GetMaxExtension.
            mArm2Length = length;
        }
        else if (part == mArm3)
        {
            mArm3Rotation = child->mRotation;
            mArm3Length = length;
        }
        else if (part == mArm4)
        {
            mArm4Rotation = child->mRotation;
            mArm4Length = length;
        }
        else
        {
            mHookRotation = child->mRotation;
            mHookLength = length;
        }
    }
    return true;
}

void EVFCrane::ResetOffsets()
{
    // Arms 2 to 4 are measured from the first arm and the hook from arm 2, and ComputePoseAt adds
    // them up in the same way. With the first arm at x 100 and arm 2 at 160 the offset is 60;
    // extending by 40 makes it 100.
    mArmOffset = Point(mArmRest - mBaseRest);
    mArm2Offset = Point(mArm2Rest - mArmRest);
    mArm3Offset = Point(mArm3Rest - mArmRest);
    mArm4Offset = Point(mArm4Rest - mArmRest);
    mHookOffset = Point(mHookRest - mArm2Rest);
}

void EVFCrane::ReleaseParts()
{
    for (EObject** part : {&mArm, &mArm2, &mArm3, &mArm4, &mBase, &mHook})
    {
        if (*part == nullptr)
            continue;
        // Taken off the list before the deletion, so that mParts does not keep a dead pointer. The
        // member then goes to null, which makes HasAllParts answer false and a repeated call
        // harmless.
        mParts.remove(*part);
        equipmentparts::DeletePart(*part);
        *part = nullptr;
    }
}

// ---- Ropes ----

void EVFCrane::MakeRopes()
{
    kit::VertexLayout layout;
    layout.stride = kRopeVertexBytes;
    layout.positionOffset = 0;
    layout.colorOffset = 12;
    for (size_t k = 0; k < mRopeBuffers.size(); ++k)
    {
        auto mesh = std::make_shared<kit::MeshBuffer>();
        // When the allocation fails both entries of this rope stay null; the methods that show,
        // query or update a rope test for that, and the crane works without it.
        if (!mesh->AllocateVertices(layout, kRopeVertices))
            continue;
        mesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
        // Four vertices of a strip give two triangles, which form the one flat band that is drawn
        // as the rope.
        mesh->SetPrimitiveCount(2);
        mesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique(kRopeTechnique, ""));
        mRopeBuffers[k] = mesh;
        mRopeObjects[k] = kit::MeshBufferObject::Create(mesh);
        // Hidden at first; UpdateRope shows the rope once the hook is lowered.
        SetRopeVisible(static_cast<int32_t>(k), false);
    }
}

void EVFCrane::ReleaseRopes()
{
    for (size_t k = 0; k < mRopeBuffers.size(); ++k)
    {
        if (mRopeObjects[k] != nullptr)
            mRopeObjects[k]->SetVisibleBitmask(0);
        mRopeObjects[k].reset();
        mRopeBuffers[k].reset();
    }
}

void EVFCrane::SetRopeVisible(int32_t index, bool visible)
{
    if (index < 0 || index >= static_cast<int32_t>(mRopeObjects.size()))
        return;
    kit::MeshBufferObject* object = mRopeObjects[static_cast<size_t>(index)].get();
    if (object == nullptr)
        return;
    // All mask bits or none: IsRopeVisible takes any value other than 0 as visible.
    object->SetVisibleBitmask(visible ? 0xFFFFFFFFu : 0u);
    object->SetOrder(kRopeRenderStage, 0);
}

bool EVFCrane::IsRopeVisible(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mRopeObjects.size()))
        return false;
    const kit::MeshBufferObject* object = mRopeObjects[static_cast<size_t>(index)].get();
    return object != nullptr && object->GetVisibleBitmask() != 0;
}

const kit::MeshBuffer* EVFCrane::GetRopeBuffer(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mRopeBuffers.size()))
        return nullptr;
    return mRopeBuffers[static_cast<size_t>(index)].get();
}

void EVFCrane::UpdateRope(int32_t index, const kit::Vector& anchor)
{
    // mRope is 0 with the hook drawn up and negative when it hangs lower, so at 0 there is no rope
    // to draw.
    if (mRope >= 0.0f || mHook == nullptr)
    {
        SetRopeVisible(index, false);
        return;
    }
    kit::MeshBuffer* mesh = const_cast<kit::MeshBuffer*>(GetRopeBuffer(index));
    if (mesh == nullptr)
        return;
    // Both ends share the anchor's x and y, so the rope is vertical; only the lower end's height
    // comes from the hook, which must have been placed before.
    const kit::Vector top(anchor.x, anchor.y, anchor.z + kRopeTop);
    const kit::Vector bottom(anchor.x, anchor.y, mHook->GetPosition().z);
    // Without a scene or camera the origin serves as the eye point, so the band still gets a
    // direction.
    kit::Vector camera(0.0f, 0.0f, 0.0f);
    if (const EScene* scene = EScene::GetInstance(); scene != nullptr && scene->GetCamera() != nullptr)
        camera = scene->GetCamera()->GetPosition();
    uint8_t* out = mesh->LockVertices(0, kRopeVertices);
    if (out == nullptr)
        return;
    const kit::Vector down(0.0f, 0.0f, bottom.z - top.z);
    // Writes one vertex and moves on by 16 bytes, so the order of the calls is the order in the
    // strip: two at the top, then two at the bottom, each time the minus side first. That zigzag
    // makes the two triangles join into one band.
    const auto put = [&out](const kit::Vector& p)
    {
        const float values[3] = {p.x, p.y, p.z};
        std::memcpy(out, values, sizeof(values));
        std::memcpy(out + 12, kRopeColour, sizeof(kRopeColour));
        out += kRopeVertexBytes;
    };
    // The cross product of the view direction and the rope is at right angles to both, so the band
    // turns its broad side to the camera. As this depends on where the camera stands, the vertices
    // are written again on every call.
    const kit::Vector topSide = (top - camera).Cross(down).Normalized();
    put(top - topSide * kRopeHalfWidth);
    put(top + topSide * kRopeHalfWidth);
    const kit::Vector bottomSide = (bottom - camera).Cross(down).Normalized();
    put(bottom - bottomSide * kRopeHalfWidth);
    put(bottom + bottomSide * kRopeHalfWidth);
    mesh->UnlockVertices();
    SetRopeVisible(index, true);
}

// ---- Joints ----

float EVFCrane::GetMaxExtension() const
{
    // No stage slides out by its full length. With arms 2, 3 and 4 each 1000 long the maximum is
    // 700 + 900 + 900 = 2500, the first stage ends at 700 and the second at 1600.
    return 0.7f * mArm2Length + 0.9f * mArm3Length + 0.9f * mArm4Length;
}

float EVFCrane::GetFirstStageLimit() const
{
    return 0.7f * mArm2Length;
}

float EVFCrane::GetSecondStageLimit() const
{
    return GetFirstStageLimit() + 0.9f * mArm3Length;
}

void EVFCrane::Extend(float delta)
{
    // the stage is the one the telescope stands in before the step, and the
    // whole change goes there
    float change = delta;
    // Arm 2 carries the hook and takes the change in every stage; arm 3 joins in the second and
    // arm 4 in the last. With limits of 700 and 1600, a change of 20 at 800 moves arms 2 and 3 by
    // 20 and leaves arm 4 alone.
    if (mExtension < GetSecondStageLimit())
    {
        const bool firstStage = mExtension < GetFirstStageLimit();
        // Drawing in ends at 0: at an extension of 5 a delta of -20 becomes -5, and the offset
        // gets the same clipped value.
        if (mExtension + change < 0.0f)
            change = -mExtension;
        mExtension += change;
        mArm2Offset.x += change;
        if (!firstStage)
            mArm3Offset.x += change;
        return;
    }
    const float maximum = GetMaxExtension();
    // At 2490 of 2500 a change of 20 becomes 10, so extension and offsets stop together.
    if (change > 0.0f && mExtension + change > maximum)
        change = maximum - mExtension;
    mExtension += change;
    mArm2Offset.x += change;
    mArm3Offset.x += change;
    mArm4Offset.x += change;
}

void EVFCrane::RotatePitch(float delta)
{
    float change = delta;
    // mPitch stays between kMinPitch and 0. The boom is turned by the clipped change and not by
    // the delta, so the matrix and the number go on describing the same angle. At -3 a delta of 5
    // becomes 3.
    if (mPitch + change < kMinPitch)
        change = kMinPitch - mPitch;
    if (mPitch + change >= 0.0f)
        change = -mPitch;
    mBoom = mBoom * kit::EulerToMatrix(0.0f, change, 0.0f);
    mPitch += change;
}

void EVFCrane::RotateYaw(float delta)
{
    // The heading has neither limits nor a wrap: two full turns from 0 leave mYaw at 720. Matrix
    // and number have to change together here too.
    mSlew = mSlew * kit::EulerToMatrix(delta, 0.0f, 0.0f);
    mYaw += delta;
}

void EVFCrane::MoveRope(float delta)
{
    mRope = std::clamp(mRope + delta, kMinRope, 0.0f);
}

bool EVFCrane::RetractRopeStep()
{
    // Winds in by at most one step and not past 0. The answer is taken after the step and is true
    // once less than a step remains: with a step of 10, -25 goes to -15 (false) and then to -5
    // (true).
    if (mRope < 0.0f)
        mRope += std::min(-mRope, kRopeStep);
    return std::fabs(mRope) < kRopeStep;
}

// ---- Pose ----

kit::Vector EVFCrane::HookPointOffset(float along) const
{
    // The pitch shifts the point along the boom by mPitch / kHookBackDivisor, and the argument
    // adds a further shift: 0 for the hook itself, the front and back distances for the two ropes.
    kit::Vector offset = mHookOffset;
    offset.x += mPitch / kHookBackDivisor + along;
    return offset;
}

void EVFCrane::ComputePose(EVFCranePose& pose) const
{
    ComputePoseAt(mVehicle->GetPosition(), equipmentparts::PoseRotation(*mVehicle), pose);
}

void EVFCrane::ComputePoseAt(const kit::Vector& position, const kit::Matrix3& rotation,
                             EVFCranePose& pose) const
{
    const kit::Matrix3& v = rotation;
    // The turns follow the joints from the inside out: the boom pitches the offset, the slew turns
    // the result, the vehicle's rotation takes it into the world. In another order the boom would
    // pitch about the wrong axis as soon as the crane is slewed.
    const kit::Vector armLocal = mSlew * (mBoom * mArmOffset) + mBaseRest;
    const kit::Vector armFromVehicle = v * armLocal;
    pose.mArm = Point(armFromVehicle + position);
    pose.mArm2 = Point(v * (mSlew * (mBoom * mArm2Offset)) + armFromVehicle + position);
    pose.mArm3 = Point(v * (mSlew * (mBoom * mArm3Offset)) + armFromVehicle + position);
    pose.mArm4 = Point(v * (mSlew * (mBoom * mArm4Offset)) + armFromVehicle + position);
    kit::Vector hook = v * (mSlew * (mBoom * HookPointOffset(0.0f))) + pose.mArm2;
    // The rope is added to the world's z after all turns, so the hook hangs straight down even
    // from a tilted vehicle. A rope of -50 puts it 50 lower.
    hook.z += mRope;
    pose.mHook = Point(hook);
    pose.mBase = Point(v * mBaseRest + position);

    pose.mBaseRotation = v * mSlew;
    // The joint matrices are products of many small turns and can drift away from unit length, so
    // the columns are normalized. One rotation serves all four arms because they slide along the
    // same line.
    const kit::Matrix3 boom = equipmentparts::NormalizeColumns(v * mSlew * mBoom);
    pose.mArmRotation = boom;
    pose.mArm2Rotation = boom;
    pose.mArm3Rotation = boom;
    pose.mArm4Rotation = boom;
    // the hook hangs upright
    pose.mHookRotation = HeadingOnly(equipmentparts::NormalizeColumns(v * mSlew * mBoom * mHookRotation));
}

kit::Vector EVFCrane::RopeAnchor(const EVFCranePose& pose, const kit::Matrix3& rotation, float along) const
{
    // Starts from arm 2 as the hook does but leaves mRope out, so the anchor stays up at the boom
    // while the hook goes down.
    return Point(pose.mArm2 + rotation * (mSlew * (mBoom * HookPointOffset(along))));
}

void EVFCrane::PlacePartsFrom(const kit::Vector& position, const kit::Matrix3& rotation)
{
    EVFCranePose pose;
    ComputePoseAt(position, rotation, pose);
    mBase->SetTransform(pose.mBase, pose.mBaseRotation);
    mArm->SetTransform(pose.mArm, pose.mArmRotation);
    mArm2->SetTransform(pose.mArm2, pose.mArm2Rotation);
    mArm3->SetTransform(pose.mArm3, pose.mArm3Rotation);
    mArm4->SetTransform(pose.mArm4, pose.mArm4Rotation);
    mHook->SetTransform(pose.mHook, pose.mHookRotation);
    // The ropes come after the hook's SetTransform because UpdateRope reads the hook's height from
    // the placed part.
    UpdateRope(0, RopeAnchor(pose, rotation, kRopeAnchorBack));
    UpdateRope(1, RopeAnchor(pose, rotation, kRopeAnchorFront));
}

void EVFCrane::PlaceParts()
{
    if (mVehicle == nullptr || !HasAllParts())
        return;
    PlacePartsFrom(mVehicle->GetPosition(), equipmentparts::PoseRotation(*mVehicle));
    // Comes last, as the load is hung from the positions that the hook and the base have just been
    // given.
    UpdateLoad();
}

bool EVFCrane::UpdateParts(const kit::Vector&)
{
    if (mVehicle == nullptr || !HasAllParts())
        return true;
    kit::Vector position;
    kit::Matrix3 rotation;
    // The same pose as in PlaceParts, but worked out from the vehicle's entity instead of the
    // object. The load is not moved here.
    equipmentparts::EntityTransform(*mVehicle, position, rotation);
    PlacePartsFrom(position, rotation);
    return true;
}

// ---- Load ----

EGenericObject* EVFCrane::GetLoad() const
{
    const EScene* scene = EScene::GetInstance();
    // The load is held by identifier, so one that has left the scene gives null here, and
    // UpdateLoad then forgets it.
    return scene != nullptr && mLoadId >= 0 ? scene->GetGenericObject(mLoadId) : nullptr;
}

void EVFCrane::SetLoad(EGenericObject* object)
{
    // An old load is set down first, also when a new one follows at once. In a client game the
    // object itself is left untouched and only the identifier is dropped.
    EGenericObject* held = GetLoad();
    if (held != nullptr && !InClientGame())
    {
        const kit::Vector& at = held->GetPosition();
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3D(BLWString(kDropSample), at.x, at.y, at.z, false);
        // the follow step keeps the height offset at the load's z
        const float height = held->GetHeightOffset();
        // Only the free and the physics placement are given back; any other remembered value turns
        // into the free one. The height was read before, while the object still had its placement
        // as a load.
        const int32_t placement = mLoadPlacement == EGenericObject::kPlacementFree ||
                                          mLoadPlacement == EGenericObject::kPlacementPhysics
                                      ? mLoadPlacement
                                      : EGenericObject::kPlacementFree;
        held->SetPlacement(placement);
        held->SetPosition(kit::Vector(at.x, at.y, height));
        if (placement == EGenericObject::kPlacementFree)
            held->SetHeightOffset(height);
        held->SetInGrid(true);
        held->EnablePhysics();
        // Takes back the flag that the pick-up below sets.
        held->ClearFlags(kObjectFlagBlocked);
        mLoadId = -1;
        if (mVehicle != nullptr)
            mVehicle->RemoveContained(held);
    }
    mLoadId = -1;
    if (object == nullptr || mVehicle == nullptr)
        return;

    // Remembered before SetPlacement below overwrites it, so that setting down can give it back.
    mLoadPlacement = object->GetPlacement();
    mLoadPhysics = object->IsPhysicsDriven() ? 1 : 0;
    mLoadId = object->GetId();

    EVFCranePose pose;
    ComputePose(pose);
    const kit::Vector position = object->GetPosition();
    // Taken at the moment of the pick-up and kept along the world's axes: UpdateLoad adds it
    // unturned, so the load keeps its distance from the hook.
    mLoadOffset = Point(position - pose.mHook);
    mAlignStarted = 0;
    mAlignProgress = 0.0f;
    const kit::Vector loadAngles = kit::MatrixToEuler(object->GetRotation());
    const kit::Vector baseAngles = kit::MatrixToEuler(pose.mBaseRotation);
    // The load's angles are stored relative to the base. With level parts, a load at heading 100
    // on a base at 30 is kept as 70; when the base slews to 50 the load stands at 120.
    mLoadRotation = kit::EulerToMatrix(loadAngles.x - baseAngles.x, loadAngles.y - baseAngles.y,
                                       loadAngles.z - baseAngles.z);

    object->SetFlags(kObjectFlagBlocked);
    object->SetPlacement(EGenericObject::kPlacementFree);
    object->SetPosition(position);
    object->SetHeightOffset(position.z);
    object->SetInGrid(true);
    mVehicle->AddContained(object);

    // The same formulas as in UpdateLoad, so the load does not jump at the next update. Hook plus
    // offset gives the position it had before.
    object->SetRotation(equipmentparts::NormalizeColumns(pose.mBaseRotation * mLoadRotation));
    const kit::Vector hanging = Point(pose.mHook + mLoadOffset);
    object->SetPosition(hanging);
    object->SetHeightOffset(hanging.z);
}

void EVFCrane::UpdateLoad()
{
    if (mLoadId < 0)
        return;
    EGenericObject* load = GetLoad();
    // An identifier without an object: SetLoad then finds nothing to set down and merely clears
    // the identifier.
    if (load == nullptr)
    {
        SetLoad(nullptr);
        return;
    }
    if (!HasAllParts())
        return;
    // The choice is made once per load, because SetLoad clears the flag on pick-up. A short load
    // keeps the rotation it was picked up with.
    if (mAlignStarted == 0)
    {
        const kit::Vector extent = equipmentparts::CollisionExtent(*load);
        const float a = extent.x;
        const float b = extent.y;
        // Extents of 400 by 200 count as long, since 400 is over 300 and leads by more than 100.
        // So do 200 by 350, because b alone is over 300. 350 by 280 does not: the lead is 70 and b
        // stays below 300.
        const bool longLoad = ((a > b + kLongerBy || b > a + kLongerBy) && a > kLongLoad) || b > kLongLoad;
        if (longLoad)
        {
            // A load longer along y is turned to the base's own heading, any other long load to 90
            // degrees from it, so both end up lying the same way under the boom.
            mAlignTarget = a < b ? kit::Quaternion()
                                 : kit::Quaternion::FromMatrix(kit::EulerToMatrix(-90.0f, 0.0f, 0.0f));
            mAlignStart = kit::Quaternion::FromMatrix(mLoadRotation);
            mAlignProgress = 1.0f;
        }
        mAlignStarted = 1;
    }
    if (mAlignProgress > 0.0f)
    {
        // Progress counts down from 1, so the blend factor starts at 0 with the rotation of the
        // pick-up; at a progress of 0.75 a quarter of the turn is done.
        mLoadRotation = kit::Quaternion::Slerp(mAlignStart, mAlignTarget, 1.0f - mAlignProgress).ToMatrix();
        mAlignProgress -= kAlignStep;
    }
    // The rotation follows the base and the position follows the hook, so slewing turns the load
    // while pitch and rope only move it.
    load->SetRotation(equipmentparts::NormalizeColumns(mBase->GetRotation() * mLoadRotation));
    const kit::Vector position = Point(mHook->GetPosition() + mLoadOffset);
    load->SetPosition(position);
    load->SetHeightOffset(position.z);
}

// ---- Per frame ----

void EVFCrane::UpdateMotorSound()
{
    const AHelper* audio = AHelper::GetInstance();
    // The handle stays set after a sample has ended or been stopped, so a value other than 0 does
    // not prove that it still plays; the audio helper is asked.
    const bool playing = mMotorSound != 0 && audio != nullptr && audio->IsSampleActive(mMotorSound);
    EGameSound* sound = EGameSound::GetInstance();
    if (mBusy != 0)
    {
        // A running sample is not started twice. While the audio is suspended the start is put
        // off, and a later update tries again as long as the crane is busy.
        if (playing || sound == nullptr || (audio != nullptr && audio->IsSuspended()))
            return;
        const kit::Vector& at = mVehicle->GetPosition();
        mMotorSound = sound->PlaySample3D(BLWString(kMotorSample), at.x, at.y, at.z, true);
        return;
    }
    if (playing && sound != nullptr)
        sound->StopSample(mMotorSound);
}

void EVFCrane::StopMotorSound()
{
    if (mMotorSound == 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(mMotorSound);
    // With the handle at 0 a further call returns early, as happens when the destructor follows
    // OnDestroyed.
    mMotorSound = 0;
}

bool EVFCrane::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    UpdateMotorSound();
    PlaceParts();
    // A loaded crane without actions is only marked as not busy and keeps holding its load where
    // it is; an empty one is stowed.
    if (GetLoad() != nullptr)
    {
        if (!mVehicle->HasActions())
            mBusy = 0;
    }
    else if (!mVehicle->HasActions())
    {
        // an idle crane goes back to rest by itself
        Stow();
    }
    return true;
}

bool EVFCrane::UpdateReplica()
{
    // A replica plays no motor sound and does not stow by itself: its joints come from
    // ReadNetworkState and InterpolateNetworkState.
    if (mVehicle != nullptr && mVehicle->mDestroyed == 0)
        PlaceParts();
    return true;
}

// ---- Destruction ----

void EVFCrane::OnDestroyed()
{
    // The load is let go before the parts are deleted, so that it does not stay blocked and
    // contained in the destroyed vehicle.
    SetLoad(nullptr);
    Release();
    mParts.clear();
}

void EVFCrane::Release()
{
    StopMotorSound();
    ReleaseParts();
    ReleaseRopes();
}

// ---- Save record ----

bool EVFCrane::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The record has neither names nor lengths: SerializeFrom reads in exactly this order, so a
    // value can be added or moved only on both sides at once.
    archive->WriteMatrix3x3(mBoom.m);
    archive->WriteMatrix3x3(mArm2Rotation.m);
    archive->WriteMatrix3x3(mArm3Rotation.m);
    archive->WriteMatrix3x3(mArm4Rotation.m);
    archive->WriteMatrix3x3(mSlew.m);
    archive->WriteFloat(mYaw);
    archive->WriteMatrix3x3(mHookRotation.m);
    archive->WriteFloat(mRope);
    archive->WriteFloat(mPitch);
    archive->WriteFloat(mExtension);
    // Of each offset only x is stored, the one Extend changes. The rest comes from Init, which
    // therefore has to run before the record is read.
    archive->WriteFloat(mArm2Offset.x);
    archive->WriteFloat(mArm3Offset.x);
    archive->WriteFloat(mArm4Offset.x);
    archive->WriteBool(mInstalled != 0);
    archive->WriteInt(mLoadId);
    archive->WriteBool(mReserved != 0);
    archive->WriteBool(mLoadPhysics != 0);
    archive->WriteBool(mBusy != 0);
    archive->WriteInt(mMotorSound);
    archive->WriteInt(mLoadPlacement);
    archive->WriteMatrix3x3(mLoadRotation.m);
    saverecord::WriteVector(archive, mLoadOffset);
    archive->WriteFloat(mCarryValue);
    archive->WriteBool(mBlocked != 0);
    archive->WriteBool(mAlignStarted != 0);
    saverecord::WriteQuaternion(archive, mAlignTarget);
    saverecord::WriteQuaternion(archive, mAlignStart);
    archive->WriteFloat(mAlignProgress);
    return true;
}

bool EVFCrane::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // read whole into a copy of the fields; nothing changes unless every
    // value arrived
    struct Record
    {
        kit::Matrix3 boom, arm2, arm3, arm4, slew, hook, loadRotation;
        float yaw = 0.0f, rope = 0.0f, pitch = 0.0f, extension = 0.0f;
        float arm2x = 0.0f, arm3x = 0.0f, arm4x = 0.0f, carry = 0.0f, progress = 0.0f;
        uint8_t installed = 0, reserved = 0, loadPhysics = 0, busy = 0, blocked = 0, alignStarted = 0;
        int32_t loadId = -1, motorSound = 0, loadPlacement = 0;
        kit::Vector loadOffset;
        kit::Quaternion alignTarget, alignStart;
    } r;
    saverecord::Reader read(archive);
    read.Matrix(r.boom);
    read.Matrix(r.arm2);
    read.Matrix(r.arm3);
    read.Matrix(r.arm4);
    read.Matrix(r.slew);
    read.Float(r.yaw);
    read.Matrix(r.hook);
    read.Float(r.rope);
    read.Float(r.pitch);
    read.Float(r.extension);
    read.Float(r.arm2x);
    read.Float(r.arm3x);
    read.Float(r.arm4x);
    read.Byte(r.installed);
    read.Int(r.loadId);
    read.Byte(r.reserved);
    read.Byte(r.loadPhysics);
    read.Byte(r.busy);
    read.Int(r.motorSound);
    read.Int(r.loadPlacement);
    read.Matrix(r.loadRotation);
    read.Vector(r.loadOffset);
    read.Float(r.carry);
    read.Byte(r.blocked);
    read.Byte(r.alignStarted);
    read.Quaternion(r.alignTarget);
    read.Quaternion(r.alignStart);
    read.Float(r.progress);
    if (!read.Ok())
        return false;

    mBoom = r.boom;
    mArm2Rotation = r.arm2;
    mArm3Rotation = r.arm3;
    mArm4Rotation = r.arm4;
    mSlew = r.slew;
    mYaw = r.yaw;
    mHookRotation = r.hook;
    mRope = r.rope;
    mPitch = r.pitch;
    mExtension = r.extension;
    mArm2Offset.x = r.arm2x;
    mArm3Offset.x = r.arm3x;
    mArm4Offset.x = r.arm4x;
    mInstalled = r.installed;
    // Any negative identifier becomes -1, the one value used for no load.
    mLoadId = r.loadId < 0 ? -1 : r.loadId;
    mReserved = r.reserved;
    mLoadPhysics = r.loadPhysics;
    mBusy = r.busy;
    mMotorSound = r.motorSound;
    mLoadPlacement = r.loadPlacement;
    mLoadRotation = r.loadRotation;
    // Point puts w at 1, whatever the reader left there.
    mLoadOffset = Point(r.loadOffset);
    mCarryValue = r.carry;
    mBlocked = r.blocked;
    mAlignStarted = r.alignStarted;
    mAlignTarget = r.alignTarget;
    mAlignStart = r.alignStart;
    mAlignProgress = r.progress;
    return true;
}

// ---- Network state ----

int32_t EVFCrane::WriteNetworkState(EArchive* stream, int32_t mode)
{
    EVFCrane* sent = vehiclenet::SentEquipment<EVFCrane>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle);
    // the load goes as a plain identifier, in every writing mode; the joints
    // on any difference
    write.Int(mLoadId, sent->mLoadId, 2);
    write.Float(mPitch, sent->mPitch, 0.0f);
    write.Float(mYaw, sent->mYaw, 0.0f);
    write.Float(mExtension, sent->mExtension, 0.0f);
    write.Float(mRope, sent->mRope, 0.0f);
    return write.Result();
}

void EVFCrane::ReadNetworkState(EArchive* stream)
{
    EVFCrane* target = vehiclenet::SentEquipment<EVFCrane>(*this);
    if (target == nullptr || stream == nullptr)
        return;
    vehiclenet::Reader read(stream);
    int32_t loadId = -1;
    if (read.Int(loadId))
    {
        const EScene* scene = EScene::GetInstance();
        // An identifier this scene does not know clears the load just as -1 does.
        SetLoad(loadId >= 0 && scene != nullptr ? scene->GetGenericObject(loadId) : nullptr);
    }
    // each joint snaps to the previous target first
    read.FloatVia(mPitch, target->mPitch, [this](float delta) { RotatePitch(delta); });
    // The change goes through the joint's own method instead of straight into the number, because
    // the method also turns the matrix or moves the offsets. Setting mYaw alone would leave the
    // visible crane behind.
    read.FloatVia(mYaw, target->mYaw, [this](float delta) { RotateYaw(delta); });
    read.FloatVia(mExtension, target->mExtension, [this](float delta) { Extend(delta); });
    read.FloatVia(mRope, target->mRope, [this](float delta) { MoveRope(delta); });
}

void EVFCrane::InterpolateNetworkState()
{
    const EVFCrane* target = vehiclenet::SentEquipment<EVFCrane>(*this);
    if (target == nullptr)
        return;
    // Brings the live joints nearer to the received values, again through the joint methods, so
    // the limits of pitch, telescope and rope hold on this way too.
    vehiclenet::Approach(mPitch, target->mPitch, [this](float delta) { RotatePitch(delta); });
    vehiclenet::Approach(mYaw, target->mYaw, [this](float delta) { RotateYaw(delta); });
    vehiclenet::Approach(mExtension, target->mExtension, [this](float delta) { Extend(delta); });
    vehiclenet::Approach(mRope, target->mRope, [this](float delta) { MoveRope(delta); });
}
