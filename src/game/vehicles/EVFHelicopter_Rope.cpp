// The helicopter's stretcher rope: the operations the rope actions call, the
// length that follows the target while a rope action is current, the
// camera-facing band and the stretcher model at its end.

#include "game/vehicles/EVFHelicopter.h"

#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/GameEntities.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr int32_t kRopeVertices = 4;
// The 24 bytes of a vertex are filled without gaps: three position floats at 0 to 11, two texture
// floats at 12 to 19 and four colour bytes at 20 to 23. A change here must keep the stride and
// both offsets in step with the writes in FillRopeBand.
constexpr int32_t kTexCoordOffset = 12;
constexpr int32_t kColourOffset = 20;
constexpr uint8_t kWhite[4] = {255, 255, 255, 255};

kit::Vector Point(const kit::Vector& v)
{
    return kit::Vector(v.x, v.y, v.z, 1.0f);
}

// The unit side vector of the band at a point; zero where the rope has no
// length or runs straight at the camera.
kit::Vector SideVector(const kit::Vector& fromCamera, const kit::Vector& along)
{
    // The cross product is at right angles to both the line of sight and the rope, so widening the
    // band along it turns its flat side to the camera.
    kit::Vector side = fromCamera.Cross(along);
    // Normalizing a near-zero vector would divide by almost nothing. The zero vector instead lets
    // both edges of the band meet in one point at that end.
    if (side.Length() < 1e-6f)
        return kit::Vector(0.0f, 0.0f, 0.0f);
    return side.Normalized();
}

} // namespace

// ---- The rope band ----

void EVFHelicopter::MakeRopeMesh(std::shared_ptr<kit::MeshBuffer>& mesh,
                                 std::shared_ptr<kit::MeshBufferObject>& object)
{
    // Both results are cleared first, so a failed allocation leaves both null. For the
    // helicopter's own rope, HasRope then answers false and the rope operations do nothing.
    object.reset();
    mesh.reset();
    kit::VertexLayout layout;
    layout.stride = kRopeVertexBytes;
    layout.positionOffset = 0;
    layout.texCoordOffset = kTexCoordOffset;
    layout.colorOffset = kColourOffset;
    auto buffer = std::make_shared<kit::MeshBuffer>();
    if (!buffer->AllocateVertices(layout, kRopeVertices))
        return;
    buffer->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    buffer->SetPrimitiveCount(2);
    // a missing texture leaves the band untextured, nothing more
    buffer->SetBaseTexture(kRopeTexture);
    buffer->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique(kRopeTechnique, ""));
    mesh = buffer;
    object = kit::MeshBufferObject::Create(buffer);
}

void EVFHelicopter::FillRopeBand(kit::MeshBuffer& mesh, const kit::Vector& top, const kit::Vector& bottom,
                                 float halfWidth, kit::Vector& side, kit::Vector& view)
{
    kit::Vector camera(0.0f, 0.0f, 0.0f);
    if (const EScene* scene = EScene::GetInstance(); scene != nullptr && scene->GetCamera() != nullptr)
        camera = scene->GetCamera()->GetPosition();
    // A failed lock leaves the vertices, side and view as they were.
    uint8_t* out = mesh.LockVertices(0, kRopeVertices);
    if (out == nullptr)
        return;
    const float length = (top - bottom).Length();
    const kit::Vector along = bottom - top;
    const auto put = [&out](const kit::Vector& p, float u, float v)
    {
        const float position[3] = {p.x, p.y, p.z};
        const float uv[2] = {u, v};
        std::memcpy(out, position, sizeof(position));
        std::memcpy(out + kTexCoordOffset, uv, sizeof(uv));
        std::memcpy(out + kColourOffset, kWhite, sizeof(kWhite));
        out += kRopeVertexBytes;
    };
    // the texture repeats every 50 units of rope
    const float repeat = length / kRopeTextureLength;
    // The line of sight differs between the two ends of a long rope, so each end gets its own side
    // vector. The strip needs the order top pair, then bottom pair, with the same edge first in
    // both.
    view = Point(top - camera);
    side = Point(SideVector(view, along));
    put(top - side * halfWidth, 0.0f, repeat);
    put(top + side * halfWidth, 1.0f, repeat);
    view = Point(bottom - camera);
    side = Point(SideVector(view, along));
    put(bottom - side * halfWidth, 0.0f, 0.0f);
    put(bottom + side * halfWidth, 1.0f, 0.0f);
    mesh.UnlockVertices();
}

void EVFHelicopter::ShowMeshObject(kit::MeshBufferObject* object, bool visible)
{
    if (object == nullptr)
        return;
    // IsRopeVisible reads this mask back, so the mask itself is the record of whether the band is
    // shown.
    object->SetVisibleBitmask(visible ? 0xFFFFFFFFu : 0u);
    object->SetOrder(kRopeRenderStage, kRopeSortKey);
}

void EVFHelicopter::SetRopeVisible(bool visible)
{
    ShowMeshObject(mRopeMeshObject.get(), visible);
}

bool EVFHelicopter::IsRopeVisible() const
{
    return mRopeMeshObject != nullptr && mRopeMeshObject->GetVisibleBitmask() != 0;
}

const char* EVFHelicopter::GetEmptyStretcherModel() const
{
    return "mod:/Models/Objects/ObjectChildren/rhc_stretcher_empty.MODEL";
}

const char* EVFHelicopter::GetFullStretcherModel() const
{
    return "mod:/Models/Objects/ObjectChildren/rhc_stretcher_full.MODEL";
}

// ---- The stretcher ----

void EVFHelicopter::ShowStretcher(bool visible)
{
    if (mStretcher != nullptr && kit::GetGame().IsLive(mStretcher))
        mStretcher->SetVisibleBitmask(visible ? 0xFFFFFFFFu : 0u);
}

void EVFHelicopter::DropStretcher()
{
    kit::Entity* stretcher = mStretcher;
    // The member is cleared before the early return, so no pointer to an entity the kit has
    // already removed stays behind.
    mStretcher = nullptr;
    // the kit may have cleared its entities first (at shutdown)
    if (stretcher == nullptr || !kit::GetGame().IsLive(stretcher))
        return;
    // The entity's links to game objects are cut before it goes to the kit for removal.
    stretcher->SetUserData(nullptr);
    if (BaseGameEntity* entity = AsGameEntity(stretcher))
        entity->SetOwnerEntity(nullptr);
    kit::GetGame().RemoveEntity(stretcher);
}

void EVFHelicopter::RecreateStretcher()
{
    MakeStretcher(mRopePersonId != -1 ? GetFullStretcherModel() : GetEmptyStretcherModel());
}

void EVFHelicopter::MakeStretcher(const char* model)
{
    // The old stretcher goes first, so a failed creation leaves none rather than one with the
    // wrong model.
    DropStretcher();
    mStretcher = CreateGameEntity(kBLEntityBaseGame, kit::Vector(0.0f, 0.0f, 0.0f), model, nullptr, nullptr);
    if (mStretcher == nullptr)
        return;
    mStretcher->SetRotationMatrix(kit::Matrix3());
    // made at the origin: without an active rope nothing would move it from
    // there, so it stays hidden until the rope is lowered
    if (!mRopeActive)
        ShowStretcher(false);
}

void EVFHelicopter::UpdateStretcherRotation()
{
    if (mRopeActive && mStretcher != nullptr && kit::GetGame().IsLive(mStretcher))
        mStretcher->SetRotationMatrix(mVehicle->GetRotation());
}

// ---- The operations of the rope actions ----

void EVFHelicopter::LowerRope(const kit::Vector& target)
{
    if (!HasRope())
        return;
    // This only records the goal. UpdateRopeLength moves the rope later, and just the height of
    // the target counts there and in IsRopeAtTarget.
    mRopeActive = true;
    mRopeTarget = Point(target);
    ShowStretcher(true);
}

void EVFHelicopter::RaiseRope()
{
    if (!HasRope())
        return;
    mRopeActive = true;
    // With the vehicle at height 500 the rope top is at 540. Without a person the target is 500,
    // reached at a length below 80; with one it is 400, reached between 100 and 180.
    mRopeTarget = Point(mVehicle->GetPosition());
    // a person hangs below the stretcher's rope end: the end stops lower
    if (mRopePersonId != -1)
        mRopeTarget.z -= kRopePersonDrop;
}

void EVFHelicopter::RaiseRopeAboveVehicle()
{
    if (!HasRope())
        return;
    mRopeActive = true;
    mRopeTarget = Point(mVehicle->GetPosition());
    mRopeTarget.z += kRopeAboveVehicle;
}

bool EVFHelicopter::IsRopeAtTarget() const
{
    return std::fabs(mRopeBottom.z - mRopeTarget.z) < kRopeArrival;
}

void EVFHelicopter::HideRope()
{
    ShowStretcher(false);
    if (mRopeMeshObject != nullptr)
        SetRopeVisible(false);
    // Length and target are kept; clearing the flag stops the length steps and the stretcher's
    // rotation. UpdateRopeMesh does not test the flag and would show the band again.
    mRopeActive = false;
}

void EVFHelicopter::AttachRopePerson(EPerson* person)
{
    if (!HasRope())
        return;
    // The identifier must be set before the stretcher is remade, because RecreateStretcher picks
    // the model by it.
    mRopePersonId = person != nullptr ? person->GetId() : -1;
    RecreateStretcher();
}

float EVFHelicopter::RopeStep(const kit::Vector& bottom, const kit::Vector& target, float speed)
{
    // At a frame time of 0.05 seconds the step is 10 units. Equal heights count as below the
    // target and shorten the rope.
    const float step = speed * TickSeconds();
    return bottom.z > target.z ? step : -step;
}

void EVFHelicopter::UpdateRopeLength()
{
    if (!mRopeActive)
        return;
    // lifting always moves; letting down stops within 20 of the target
    const bool lifting = mVehicle->IsCurrentAction("EActionLiftWithRope");
    // The dead zone of 20 lies inside the arrival range of 40, so a let-down that has stopped here
    // also counts as arrived in IsRopeAtTarget. The rope end compared is the one the last
    // UpdateRopeMesh left.
    const bool lettingDown = mVehicle->IsCurrentAction("EActionLetDownOnRope") &&
                             std::fabs(mRopeBottom.z - mRopeTarget.z) > kRopeDeadZone;
    if (lifting || lettingDown)
        mRopeLength += RopeStep(mRopeBottom, mRopeTarget, kRopeSpeed);
}

void EVFHelicopter::UpdateRopeMesh()
{
    // The rope hangs straight down from the vehicle's current position. At height 500 and length
    // 200 the top is at 540, the end at 340 and the stretcher at 300.
    mRopeTop = Point(mVehicle->GetPosition());
    mRopeTop.z += kRopeTopRise;
    mRopeBottom = mRopeTop;
    mRopeBottom.z -= mRopeLength;
    if (mRopeMesh != nullptr)
    {
        FillRopeBand(*mRopeMesh, mRopeTop, mRopeBottom, kRopeHalfWidth, mRopeSide, mRopeView);
        SetRopeVisible(true);
    }
    if (mStretcher != nullptr && kit::GetGame().IsLive(mStretcher))
    {
        kit::Vector at = mRopeBottom;
        at.z -= kStretcherDrop;
        mStretcher->SetPosition(at);
    }
}
