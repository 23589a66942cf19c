// The bridge-laying truck's equipment: the boat and supports made from the
// prototype, the rope and winch, what the install action calls, the save
// record and the network state. The boat's and the pontoon's motion in
// each state is in EVFBoat_Motion.cpp.

#include "game/vehicles/EVFBoat.h"

#include "audio/AHelper.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EquipmentParts.h"
#include "game/vehicles/VehicleNetState.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/ESceneCamera.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitSkeleton.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <cstring>
#include <list>
#include <vector>

namespace
{

// Init looks this prototype up once. Init reports failure without it, and CreatePontoon then makes
// no segment.
constexpr const char16_t* kPontoonPrototype = u"mod:Prototypes/Vehicles/TEC/fgrb_ponton_super.k7p";
constexpr const char* kRopeTechnique = "InitialPass_Diff";
constexpr const char* kRopeTexture = "mod:/Textures/helirope.dds";
constexpr const char* kSplashEffect = "watersplash02";
constexpr const char* kTipBone = "bone05";
// Position (3 floats), texture coordinate (2 floats), a 4-byte colour.
constexpr int32_t kRopeVertexBytes = 24;
// One quad drawn as a strip: two vertices at the crane tip, two at the hook end.
constexpr int32_t kRopeVertices = 4;
constexpr uint8_t kRopeColour[4] = {255, 255, 255, 255};
// The save record's boat field.
constexpr int32_t kNoBoat = -1;
// Both markers are negative because identifiers count as valid from 0 upwards, so no launched boat
// can be mistaken for either of them.
constexpr int32_t kBoatCarried = -2;

// Sets the fourth component to 1, the value the point fields start with, whatever w the vector
// arithmetic or an archive left in v.
kit::Vector Point(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

EScene* Scene()
{
    return EScene::GetInstance();
}

// Yields -1 for no actor, which the getters below read as none because they look up only
// identifiers of 0 or more.
int32_t IdOf(const EActor* actor)
{
    return actor != nullptr ? actor->GetId() : -1;
}

bool BuildingNetworkCopy()
{
    const EScene* scene = Scene();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

} // namespace

EVFBoat::EVFBoat(EVehicle* vehicle, int32_t type) : EVehicleFunction(vehicle, type) {}

// Release leaves a carried boat alone, so the destructor deletes it here. A launched boat belongs
// to the scene and stays. After OnDestroyed this runs Release a second time, which works because
// the pointers and handles it frees are reset.
EVFBoat::~EVFBoat()
{
    EVFBoat::Release();
    DiscardCarriedBoat();
    ReleaseRope();
}

// ---- Boat and supports from the prototype ----

bool EVFBoat::Init()
{
    if (mVehicle == nullptr)
        return false;
    MakeRope();
    // The new mesh has no vertex data yet, so the rope stays hidden until UpdateRope has filled
    // it.
    SetRopeVisible(false);
    MakeParts();
    if (EPrototypeManager* manager = EPrototypeManager::GetInstance())
        mPontoonPrototype = manager->GetPrototype(BLWString(kPontoonPrototype));
    PublishState();
    return mBoat != nullptr && mPontoonPrototype != nullptr;
}

void EVFBoat::MakeParts()
{
    // a second Init starts from fresh parts
    DiscardCarriedBoat();
    for (EObject** part : {&mSupport1, &mSupport2})
    {
        // The part leaves the list before it is deleted, so that mParts never holds a dangling
        // pointer. The other places that delete a part keep the same order.
        mParts.remove(*part);
        equipmentparts::DeletePart(*part);
        *part = nullptr;
    }
    const EPrototype* prototype = mVehicle->GetPrototype();
    if (prototype == nullptr)
        return;
    // Each recognised child name selects three members at once: the part pointer, its offset and
    // its rotation on the truck. They are written through these pointers only after the part has
    // been made, so a failed part leaves its slot null and a later child of the same name may
    // still fill it.
    for (const auto& child : prototype->GetChildren())
    {
        // the first matching name decides
        EObject** slot = nullptr;
        kit::Vector* offset = nullptr;
        kit::Matrix3* rotation = nullptr;
        if (child->mName.EqualsNoCase(u"boat"))
        {
            slot = &mBoat;
            offset = &mBoatOffset;
            rotation = &mBoatOffsetRotation;
        }
        else if (child->mName.EqualsNoCase(u"support1"))
        {
            slot = &mSupport1;
            offset = &mSupport1Offset;
            rotation = &mSupport1Rotation;
        }
        else if (child->mName.EqualsNoCase(u"support2"))
        {
            slot = &mSupport2;
            offset = &mSupport2Offset;
            rotation = &mSupport2Rotation;
        }
        else
            continue;
        // a later child of a name already made replaces nothing
        if (*slot != nullptr)
            continue;
        EObject* part = equipmentparts::MakePart(*mVehicle, *child);
        if (part == nullptr)
            continue;
        equipmentparts::PointEntityAtVehicle(*part, *mVehicle);
        if (slot == &mBoat)
            part->SetPlacement(EGenericObject::kPlacementFree);
        *slot = part;
        *offset = Point(child->mPosition);
        *rotation = child->mRotation;
        mParts.push_back(part);
    }
}

void EVFBoat::DiscardCarriedBoat()
{
    if (mBoat == nullptr)
        return;
    mParts.remove(mBoat);
    equipmentparts::DeletePart(mBoat);
    mBoat = nullptr;
}

// mBoat is set only until the launch, and from then on the scene is asked by identifier on every
// call. Callers must expect null and should not keep the pointer across frames, since the scene
// may delete the actor.
EGenericObject* EVFBoat::GetBoat() const
{
    if (mBoat != nullptr)
        return mBoat;
    const EScene* scene = Scene();
    return scene != nullptr && mBoatId >= 0 ? scene->GetGenericObject(mBoatId) : nullptr;
}

EGenericObject* EVFBoat::GetPontoon() const
{
    const EScene* scene = Scene();
    return scene != nullptr && mPontoonId >= 0 ? scene->GetGenericObject(mPontoonId) : nullptr;
}

EBridgeInstallPoint* EVFBoat::GetInstallPoint() const
{
    const EScene* scene = Scene();
    return scene != nullptr && mInstallPointId >= 0 ? scene->GetBridgeInstall(mInstallPointId) : nullptr;
}

void EVFBoat::SetInstallPoint(EBridgeInstallPoint* point)
{
    mInstallPointId = IdOf(point);
    PublishState();
}

void EVFBoat::SetInstalled(bool installed)
{
    mInstalled = installed;
    PublishState();
}

// Writes two flags into the truck: [0] for laid, [1] for an install point that the scene still
// knows. A network copy is skipped, so its flags are left as they are. Update calls this every
// frame, so [1] also drops to 0 when the point disappears without SetInstallPoint being called.
void EVFBoat::PublishState()
{
    if (mVehicle == nullptr || mVehicle->IsNetCopy())
        return;
    mVehicle->mPontoonState[0] = mInstalled ? 1 : 0;
    mVehicle->mPontoonState[1] = GetInstallPoint() != nullptr ? 1 : 0;
}

// ---- Rope ----

void EVFBoat::MakeRope()
{
    // A mesh that exists already is kept, so a repeated Init does not build a second rope.
    if (mRopeMesh != nullptr)
        return;
    // These offsets must agree with the writer in UpdateRope: three floats fill bytes 0 to 11, two
    // floats 12 to 19 and the colour 20 to 23, which makes the stride of 24.
    kit::VertexLayout layout;
    layout.stride = kRopeVertexBytes;
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    auto mesh = std::make_shared<kit::MeshBuffer>();
    // On failure both rope members stay null. The other rope methods test for that, so the
    // equipment works on without a visible rope.
    if (!mesh->AllocateVertices(layout, kRopeVertices))
        return;
    mesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    mesh->SetPrimitiveCount(2);
    mesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique(kRopeTechnique, ""));
    // a missing texture leaves the rope untextured
    (void)mesh->SetBaseTexture(kRopeTexture);
    mRopeMesh = mesh;
    mRopeObject = kit::MeshBufferObject::Create(mesh);
}

void EVFBoat::ReleaseRope()
{
    if (mRopeObject != nullptr)
        mRopeObject->SetVisibleBitmask(0);
    mRopeObject.reset();
    mRopeMesh.reset();
}

void EVFBoat::SetRopeVisible(bool visible)
{
    if (mRopeObject == nullptr)
        return;
    // This sets only the visibility at this moment. UpdateRope shows the rope again at its end, so
    // hiding lasts only while nothing calls UpdateRope; that is why SetRopeTarget also clears
    // mWinchMoving.
    mRopeObject->SetVisibleBitmask(visible ? 1u : 0u);
    mRopeObject->SetOrder(kRopeRenderStage, 0);
}

bool EVFBoat::IsRopeVisible() const
{
    return mRopeObject != nullptr && mRopeObject->GetVisibleBitmask() != 0;
}

// Takes the tip bone from the current animation pose, goes kTipReach along the bone's x axis and
// then applies the truck's rotation and position. With an unrotated truck at (1000, 500, 0) and an
// unrotated bone at (0, 0, 200), the local point is (110, 0, 200) and the result (1110, 500, 200).
kit::Vector EVFBoat::GetCraneTip() const
{
    const kit::Vector& position = mVehicle->GetPosition();
    const kit::Entity* entity = mVehicle->GetEntity();
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    const kit::Skeleton* skeleton = model != nullptr ? model->GetSkeleton().get() : nullptr;
    const int32_t index = skeleton != nullptr ? skeleton->GetBoneIndexByName(kTipBone) : -1;
    const kit::AnimConfig* config = entity != nullptr ? entity->GetAnimConfig() : nullptr;
    std::vector<kit::BonePose> bones;
    // The index comes from the skeleton and the pose from the animation, so it is checked against
    // the pose's own size before use. Any missing link in the chain ends in the truck's position.
    if (index < 0 || config == nullptr || !config->GetCurrentObjectSpaceResult(bones) ||
        index >= static_cast<int32_t>(bones.size()))
        return Point(position);
    const kit::BonePose& bone = bones[static_cast<size_t>(index)];
    const kit::Vector axis = bone.rotation.ToMatrix().Column(0).Normalized();
    const kit::Vector local = bone.translation + axis * kTipReach;
    return Point(mVehicle->GetRotation() * local + position);
}

void EVFBoat::UpdateRope()
{
    // The end points are set before the mesh is looked at, because the winch, the hanging pontoon
    // and the save record use them even when no ribbon can be drawn.
    mRopeTop = GetCraneTip();
    mRopeBottom = mRopeTop;
    mRopeBottom.z -= mRopeLength;
    if (mRopeMesh == nullptr)
        return;
    kit::Vector camera(0.0f, 0.0f, 0.0f);
    if (const EScene* scene = Scene(); scene != nullptr && scene->GetCamera() != nullptr)
        camera = scene->GetCamera()->GetPosition();
    uint8_t* out = mRopeMesh->LockVertices(0, kRopeVertices);
    if (out == nullptr)
        return;
    const kit::Vector down = mRopeBottom - mRopeTop;
    // The texture is anchored at the hook end, where v is 0, and v grows towards the tip. A rope
    // 125 units long gets 125 / 50 = 2.5 repeats, and rope paid out appears to come from the crane
    // instead of stretching the picture.
    const float topV = mRopeLength / kRopeTextureLength;
    const auto put = [&out](const kit::Vector& p, float u, float v)
    {
        const float values[5] = {p.x, p.y, p.z, u, v};
        std::memcpy(out, values, sizeof(values));
        std::memcpy(out + 20, kRopeColour, sizeof(kRopeColour));
        out += kRopeVertexBytes;
    };
    // The cross product of the view direction and the rope direction points sideways as seen from
    // the camera, so the flat ribbon turns its broad side to the viewer. It is worked out
    // separately at each end because the view direction differs there.
    const kit::Vector topSide = (mRopeTop - camera).Cross(down).Normalized();
    put(mRopeTop + topSide * kRopeHalfWidth, 0.0f, topV);
    put(mRopeTop - topSide * kRopeHalfWidth, 1.0f, topV);
    const kit::Vector bottomSide = (mRopeBottom - camera).Cross(down).Normalized();
    put(mRopeBottom + bottomSide * kRopeHalfWidth, 0.0f, 0.0f);
    put(mRopeBottom - bottomSide * kRopeHalfWidth, 1.0f, 0.0f);
    mRopeMesh->UnlockVertices();
    SetRopeVisible(true);
}

// ---- What the install action calls ----

void EVFBoat::SetSupportsOut(bool out)
{
    const BLString name(out ? "out" : "in");
    for (EObject* support : {mSupport1, mSupport2})
    {
        if (support != nullptr)
            support->PlayAnimation(name, 1, 0, 0);
    }
}

void EVFBoat::SetRopeTarget(float length)
{
    // The state change is only a flag: Update moves the rope while it is set. mRopeLength is not
    // reset on stopping, so a later positive target continues from the length last reached.
    if (length > 0.0f)
        mWinchMoving = true;
    else
    {
        SetRopeVisible(false);
        mWinchMoving = false;
    }
    mRopeTarget = length;
}

void EVFBoat::SetCommandsEnabled(bool on)
{
    const uint8_t enabled = on ? 1 : 0;
    mVehicle->SetCommandEnabled(BLString("GoHome"), enabled);
    if (mVehicle->HasCommand(BLString("GoHomeButton")))
        mVehicle->SetCommandEnabled(BLString("GoHomeButton"), enabled);
    mVehicle->SetCommandEnabled(BLString("MoveTo"), enabled);
    mVehicle->SetCommandEnabled(BLString("Install"), enabled);
}

void EVFBoat::CreatePontoon()
{
    EScene* scene = Scene();
    if (GetInstallPoint() == nullptr || scene == nullptr || mPontoonPrototype == nullptr)
        return;
    EGenericObject* pontoon = EActor::AsGenericObject(scene->CreateObject(mPontoonPrototype, -1));
    if (pontoon == nullptr)
        return;
    // The identifier is replaced only on success. An earlier pontoon stays in the scene and is
    // merely no longer tracked here, which is how one segment after another is laid.
    mPontoonId = pontoon->GetId();
    pontoon->SetPlacement(EGenericObject::kPlacementFree);
    pontoon->SetRotation(mVehicle->GetRotation());
}

void EVFBoat::DropPontoon()
{
    EGenericObject* pontoon = GetPontoon();
    if (GetInstallPoint() == nullptr || pontoon == nullptr)
        return;
    // The fall is computed from its starting height and the time since release, so both are set
    // together with the state. From a height of 325, one second later gives 325 - 245.25 = 79.75.
    mFallStartHeight = pontoon->GetHeightOffset();
    mFallTime = 0.0f;
    mState = kPontoonFalling;
}

void EVFBoat::LaunchBoat()
{
    EBridgeInstallPoint* point = GetInstallPoint();
    EScene* scene = Scene();
    if (point == nullptr || scene == nullptr || mBoat == nullptr)
        return;
    EObject* boat = mBoat;
    // the scene owns it from now on
    mParts.remove(boat);
    // Ownership passes here, before AddActor. From now on GetBoat finds the boat only through
    // mBoatId, and Release or the destructor no longer touches it.
    mBoat = nullptr;
    if (scene->AddActor(boat, false) != boat)
    {
        // an identifier taken already: the boat cannot stand in the scene
        equipmentparts::DeletePart(boat);
        // The boat is gone at this point: mBoat is null, and neither the fall values nor the
        // manoeuvre's points have been changed.
        return;
    }
    mBoatId = boat->GetId();
    boat->SetPlacement(EGenericObject::kPlacementFree);
    mFallTime = 0.0f;
    mFallStartHeight = boat->GetHeightOffset();
    boat->Show();

    OrientedBox area = point->GetArea();
    area.ComputeBounds();
    const kit::Vector& p = area.GetCenter();
    const kit::Matrix3& r = area.GetRotation();
    // The point lies 157 units back along the install box's own x axis: a box centred at x = 1000
    // and not rotated gives x = 843. The height is then replaced, not offset from the centre; a
    // deck height of 40 and a box 100 high give z = 20 + 100 = 120.
    mWaterPoint = Point(p - r * kit::Vector(kWaterPointBack, 0.0f, 0.0f));
    mWaterPoint.z =
        EBridgeInstallPoint::GetDeckHeight() * 0.5f + (area.GetBoundsMax().z - area.GetBoundsMin().z);
    mFinalRotation = kit::EulerToMatrix(-90.0f, 0.0f, 0.0f) * r;

    if (kit::Entity* entity = boat->GetEntity())
    {
        entity->SetUserData(static_cast<EGenericObject*>(boat));
        if (BaseGameEntity* game = AsGameEntity(entity))
            game->SetOwnerType(mVehicle->GetType());
    }

    // The remaining points scale with the boat's collision extent along x. For an extent of 200,
    // the approach point lies 140 and the align point 240 from the water point along the install
    // box's y axis, and the place point 200 on the opposite side. The pickup point is measured
    // from where the boat is now, here 150 away, so it must be taken before the boat moves.
    const float lb = equipmentparts::CollisionExtent(*boat).x;
    const kit::Vector y = r * kit::Vector(0.0f, 1.0f, 0.0f);
    mApproachPoint = Point(mWaterPoint + y * (0.7f * lb));
    mAlignPoint = Point(mWaterPoint + y * (1.2f * lb));
    mPickupPoint = Point(boat->GetPosition() + y * (lb * 0.5f + 50.0f));
    mPlacePoint = Point(mWaterPoint - y * 200.0f);
    boat->mPlacementDirty = true;
    boat->UpdatePlacement();
}

// ---- Sounds and effects ----

void EVFBoat::StopMotor()
{
    // Only a handle above 0 stands for a running motor. It is cleared even without a sound system,
    // so a stale handle is not stopped or moved later.
    if (mMotorSound > 0)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSample(mMotorSound);
    }
    mMotorSound = 0;
}

void EVFBoat::StartMotor()
{
    // The old loop is stopped first, because its handle is about to be overwritten and could not
    // be stopped afterwards.
    StopMotor();
    if (EGameSound* sound = EGameSound::GetInstance())
        mMotorSound = sound->PlaySample3DAndReplace(BLWString(kMotorStartSample), BLWString(kMotorLoopSample),
                                                    mWaterPoint.x, mWaterPoint.y, mWaterPoint.z);
}

void EVFBoat::DestroySplash()
{
    if (mSplashEffect == nullptr)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(mSplashEffect);
    mSplashEffect = nullptr;
}

void EVFBoat::Splash(const kit::Vector& at)
{
    DestroySplash();
    ParticleManager* particles = ParticleManager::GetInstance();
    mSplashEffect = particles != nullptr ? particles->CreateEffect(kSplashEffect) : nullptr;
    if (mSplashEffect != nullptr)
        mSplashEffect->SetPosition(at);
}

// ---- Per frame ----

void EVFBoat::PlaceCarriedParts(const kit::Vector& position, const kit::Matrix3& boatRotation,
                                const kit::Matrix3& supportRotation)
{
    // A hanging boat is still held in mBoat but no longer rests on the truck, hence the extra test
    // of the state. Each part's offset is turned with the truck before it is added, so the part
    // keeps its place on the vehicle at any heading.
    if (mBoat != nullptr && mState == kCarried)
        mBoat->SetTransform(Point(position + boatRotation * mBoatOffset), boatRotation * mBoatOffsetRotation);
    if (mSupport1 != nullptr)
        mSupport1->SetTransform(Point(position + supportRotation * mSupport1Offset),
                                supportRotation * mSupport1Rotation);
    if (mSupport2 != nullptr)
        mSupport2->SetTransform(Point(position + supportRotation * mSupport2Offset),
                                supportRotation * mSupport2Rotation);
}

// The order within a frame matters. The winch first moves the rope's end, the pontoon on the hook
// is then placed from that new end, and after that the state step and the wobble act on boat and
// pontoon. A destroyed truck skips all of it.
bool EVFBoat::Update()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    const float dt = TickSeconds();
    if (mWinchMoving)
    {
        // the length reached last frame
        const float reached = GetCurrentRopeLength();
        // The rope holds still within 2 units of its target. With a target of 300 and 100 reached,
        // a frame of 0.05 seconds adds 200 * 0.05 = 10; between 298 and 302 nothing changes.
        // mWinchMoving stays set even then, so UpdateRope keeps the rope on the moving crane tip.
        if (mRopeTarget - kWinchBand > reached)
            mRopeLength += kWinchSpeed * dt;
        else if (mRopeTarget + kWinchBand < reached)
            mRopeLength -= kWinchSpeed * dt;
        UpdateRope();
    }

    const kit::Vector& position = mVehicle->GetPosition();
    const kit::Matrix3& rotation = mVehicle->GetRotation();
    // the supports follow the truck every frame, whatever the state
    if (mSupport1 != nullptr)
        mSupport1->SetTransform(Point(position + rotation * mSupport1Offset), rotation * mSupport1Rotation);
    if (mSupport2 != nullptr)
        mSupport2->SetTransform(Point(position + rotation * mSupport2Offset), rotation * mSupport2Rotation);

    if (mPontoonOnRope)
    {
        if (EGenericObject* pontoon = GetPontoon())
        {
            // A rope end at z = 400 puts the pontoon at 325. The height offset is set to the same
            // value because DropPontoon takes the start of the fall from it.
            kit::Vector at = mRopeBottom;
            at.z -= kPontoonBelowHook;
            pontoon->SetPosition(Point(at));
            pontoon->SetHeightOffset(at.z);
            pontoon->UpdatePlacement();
        }
    }

    StepState(dt);
    Wobble(dt);

    if (mMotorSound > 0)
    {
        const EGenericObject* boat = GetBoat();
        AHelper* audio = AHelper::GetInstance();
        if (boat != nullptr && audio != nullptr)
            audio->SetSamplePosition(mMotorSound, boat->GetPosition());
    }
    PublishState();
    return true;
}

bool EVFBoat::UpdateReplica()
{
    if (mVehicle == nullptr || mVehicle->mDestroyed != 0)
        return true;
    // A replica does not run the winch or the boat states. It draws the rope at the length last
    // received and keeps the carried parts on the truck.
    if (mWinchMoving)
        UpdateRope();
    PlaceCarriedParts(mVehicle->GetPosition(), mVehicle->GetRotation(), mVehicle->GetRotation());
    return true;
}

bool EVFBoat::UpdateParts(const kit::Vector&)
{
    if (mVehicle == nullptr)
        return true;
    kit::Vector position;
    kit::Matrix3 rotation;
    // Position and boat rotation come from the truck's entity here, while the supports take the
    // rotation of the vehicle object itself.
    equipmentparts::EntityTransform(*mVehicle, position, rotation);
    PlaceCarriedParts(position, rotation, mVehicle->GetRotation());
    return true;
}

// ---- Destruction ----

void EVFBoat::OnDestroyed()
{
    // The boat is only hidden. One still carried remains in mBoat after the part list is cleared,
    // and the destructor deletes it.
    if (EGenericObject* boat = GetBoat())
        boat->Hide();
    Release();
    mParts.clear();
}

void EVFBoat::Release()
{
    DestroySplash();
    for (EObject** support : {&mSupport1, &mSupport2})
    {
        mParts.remove(*support);
        equipmentparts::DeletePart(*support);
        *support = nullptr;
    }
    StopMotor();
    mWinchMoving = false;
    ReleaseRope();
}

// ---- Save record ----

bool EVFBoat::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // The fields have no tags, so their order and types must match SerializeFrom exactly; a change
    // here needs the same change there. Going through GetBoat means that a launched boat the scene
    // has since deleted is saved as -1, not as a dead identifier.
    const EGenericObject* boat = GetBoat();
    archive->WriteInt(mBoat != nullptr ? kBoatCarried : (boat != nullptr ? boat->GetId() : kNoBoat));
    archive->WriteInt(IdOf(GetPontoon()));
    saverecord::WriteVector(archive, mWaterPoint);
    archive->WriteMatrix3x3(mFinalRotation.m);
    archive->WriteString(mPontoonPrototype != nullptr ? mPontoonPrototype->GetFileName() : BLWString(u""));
    archive->WriteFloat(mWobbleRoll);
    archive->WriteFloat(mWobblePitch);
    archive->WriteFloat(mWobbleRollTarget);
    archive->WriteFloat(mWobblePitchTarget);
    archive->WriteBool(mInstalled);
    // The flag tells the reader whether effect data follows.
    archive->WriteBool(mSplashEffect != nullptr);
    if (mSplashEffect != nullptr)
        archive->WriteParticleEffect(mSplashEffect);
    archive->WriteInt(IdOf(GetInstallPoint()));
    for (const kit::Vector* v :
         {&mApproachPoint, &mAlignPoint, &mPickupPoint, &mPontoonOffset, &mPlacePoint, &mSteerTarget})
        saverecord::WriteVector(archive, *v);
    archive->WriteInt(mState);
    archive->WriteInt(mMotorSound);
    archive->WriteBool(mWinchMoving);
    archive->WriteFloat(mRopeLength);
    saverecord::WriteVector(archive, mRopeTop);
    saverecord::WriteVector(archive, mRopeBottom);
    archive->WriteFloat(mRopeTarget);
    archive->WriteBool(mPontoonOnRope);
    // Without a vehicle a 0 is written all the same, so that the record keeps its layout.
    archive->WriteFloat(mVehicle != nullptr ? mVehicle->mAnimationPlayer.GetTime() : 0.0f);
    archive->WriteFloat(mFallTime);
    archive->WriteFloat(mFallStartHeight);
    return true;
}

bool EVFBoat::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Everything is read into this local record first. A truncated or faulty archive then returns
    // false with the equipment still as it was, instead of half loaded.
    struct Record
    {
        int32_t boat = 0, pontoon = -1, installPoint = -1, state = 0, motor = 0;
        kit::Vector water, approach, align, pickup, pontoonOffset, place, steer, ropeTop, ropeBottom;
        kit::Matrix3 finalRotation;
        BLWString pontoonPrototype;
        float roll = 0.0f, pitch = 0.0f, rollTarget = 0.0f, pitchTarget = 0.0f;
        float ropeLength = 0.0f, ropeTarget = 0.0f, animationTime = 0.0f, fallTime = 0.0f, fallStart = 0.0f;
        bool installed = false, splash = false, winch = false, pontoonOnRope = false;
    } r;
    ParticleEffect* splash = nullptr;
    ParticleManager* particles = ParticleManager::GetInstance();
    // Until the record is accepted, the new effect belongs to this function alone and has to be
    // destroyed on failure.
    const auto dropSplash = [&splash, particles]
    {
        if (splash != nullptr && particles != nullptr)
            particles->DestroyEffect(splash);
        splash = nullptr;
    };

    saverecord::Reader read(archive);
    read.Int(r.boat);
    read.Int(r.pontoon);
    read.Vector(r.water);
    read.Matrix(r.finalRotation);
    read.Text(r.pontoonPrototype);
    read.Float(r.roll);
    read.Float(r.pitch);
    read.Float(r.rollTarget);
    read.Float(r.pitchTarget);
    read.Bool(r.installed);
    read.Bool(r.splash);
    if (read.Ok() && r.splash)
    {
        splash = particles != nullptr ? particles->CreateEffect(kSplashEffect) : nullptr;
        // When no effect could be created, its data is read into this throwaway one, so that the
        // archive still stands at the next field.
        ParticleEffect scratch(kSplashEffect);
        const int32_t got = archive->ReadParticleEffect(splash != nullptr ? splash : &scratch);
        // a memory archive carries no effect state; a file holds it whole
        if (got <= 0 && dynamic_cast<EMemoryArchive*>(archive) == nullptr)
            read.Fail();
    }
    read.Int(r.installPoint);
    for (kit::Vector* v : {&r.approach, &r.align, &r.pickup, &r.pontoonOffset, &r.place, &r.steer})
        read.Vector(*v);
    read.Int(r.state);
    read.Int(r.motor);
    read.Bool(r.winch);
    read.Float(r.ropeLength);
    read.Vector(r.ropeTop);
    read.Vector(r.ropeBottom);
    read.Float(r.ropeTarget);
    read.Bool(r.pontoonOnRope);
    read.Float(r.animationTime);
    read.Float(r.fallTime);
    read.Float(r.fallStart);
    if (!read.Ok())
    {
        dropSplash();
        return false;
    }

    // the carried boat that Init made stays only while the record says it
    // is still carried; any other boat field leaves no second boat behind
    if (r.boat == kNoBoat || r.boat >= 0)
    {
        DiscardCarriedBoat();
        mBoatId = r.boat >= 0 ? r.boat : -1;
    }
    mPontoonId = r.pontoon >= 0 ? r.pontoon : -1;
    mWaterPoint = Point(r.water);
    mFinalRotation = r.finalRotation;
    // only a device path of the game's data names the prototype
    mPontoonPrototype =
        r.pontoonPrototype.IsEmpty() ? nullptr : protolookup::FindAcceptedPrototype(r.pontoonPrototype);
    mWobbleRoll = r.roll;
    mWobblePitch = r.pitch;
    mWobbleRollTarget = r.rollTarget;
    mWobblePitchTarget = r.pitchTarget;
    mInstalled = r.installed;
    // The old effect must go before its pointer is overwritten, or nothing could destroy it any
    // more.
    DestroySplash();
    mSplashEffect = splash;
    mInstallPointId = r.installPoint >= 0 ? r.installPoint : -1;
    mApproachPoint = Point(r.approach);
    mAlignPoint = Point(r.align);
    mPickupPoint = Point(r.pickup);
    mPontoonOffset = Point(r.pontoonOffset);
    mPlacePoint = Point(r.place);
    mSteerTarget = Point(r.steer);
    mState = r.state;
    mWinchMoving = r.winch;
    mRopeLength = r.ropeLength;
    mRopeTop = Point(r.ropeTop);
    mRopeBottom = Point(r.ropeBottom);
    mRopeTarget = r.ropeTarget;
    mPontoonOnRope = r.pontoonOnRope;
    mFallTime = r.fallTime;
    mFallStartHeight = r.fallStart;

    // a last-sent copy takes neither sound nor animation time
    const bool copy = BuildingNetworkCopy();
    // The saved handle means nothing in this session; only its being above 0 counts, and a new
    // loop is started for it. StartMotor plays at mWaterPoint, so this has to come after the
    // points are restored.
    StopMotor();
    if (r.motor > 0 && !copy)
        StartMotor();
    if (!copy && mVehicle != nullptr)
        mVehicle->mAnimationPlayer.SetTime(r.animationTime, false);
    PublishState();
    return true;
}

// ---- Network state ----

int32_t EVFBoat::WriteNetworkState(EArchive* stream, int32_t mode)
{
    // Compares the present values with the equipment of the copy last sent. With 100 sent, a rope
    // of 130 differs by 30 and gets priority 1, while one of 160 differs by 60 and gets priority
    // 2. ReadNetworkState must take the fields in this same order.
    EVFBoat* sent = vehiclenet::SentEquipment<EVFBoat>(*this);
    if (sent == nullptr || stream == nullptr)
        return 0;
    vehiclenet::Writer write(stream, mode, mVehicle, vehiclenet::Mark::Bool);
    write.Bool(mWinchMoving, sent->mWinchMoving, 2);
    write.Float(mRopeLength, sent->mRopeLength, 1.0f, 50.0f);
    return write.Result();
}

void EVFBoat::ReadNetworkState(EArchive* stream)
{
    if (stream == nullptr)
        return;
    vehiclenet::Reader read(stream, vehiclenet::Mark::Bool);
    read.Bool(mWinchMoving);
    // stored as it comes: the replica update rebuilds the rope from it
    read.Float(mRopeLength, mRopeLength);
}

// Nothing is smoothed between network updates; the rope length is used as received.
void EVFBoat::InterpolateNetworkState() {}
