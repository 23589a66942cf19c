// The fire object's particle effects, standing point and smut mark.

#include "game/objects/EGenericObject.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Looked up on each use instead of being cached. The callers in this file test the result for
// null, so without a particle manager the slots and states still change but no effect is created
// or destroyed.
ParticleManager* Particles()
{
    return ParticleManager::GetInstance();
}

} // namespace

// ---------------------------------------------------------------- effects

void EFireObject::PlaceInstance(FireEffectSlot& slot) const
{
    // A stopped slot has nothing to place. The test also covers a CreateEffect that gave nothing,
    // because StartEffects passes its result on unchecked.
    if (slot.mInstance == nullptr)
        return;
    kit::Vector base = mPosition;
    // An unlinked fire takes its effects from the owner's centre instead of its own position.
    // Offset and rotation still go through this fire object's mRotation, not through the owner's.
    if (mUnlinked && mOwner != nullptr)
        base = mOwner->GetCenter();
    const kit::Vector offset = mRotation * slot.mOffset;
    slot.mInstance->SetPosition(kit::Vector(base.x + offset.x, base.y + offset.y, base.z + offset.z, 1.0f));
    slot.mInstance->SetRotation(mRotation * kit::EulerToMatrix(slot.mRotation));
}

FireEffectSlot* EFireObject::AddEffect(SlotList& list, int32_t& state, bool large, const char* name,
                                       const kit::Vector& offset, const kit::Vector& rotation)
{
    // The list holds pointers to slots, not slots, so the address handed back stays valid when the
    // list grows later. RemoveEffect identifies a slot by that address.
    list.push_back(std::make_unique<FireEffectSlot>(
        FireEffectSlot{BLString(name != nullptr ? name : ""), offset, rotation, nullptr}));
    FireEffectSlot* slot = list.back().get();
    // Loads the template when the slot is added, even if the effects are stopped, so that
    // StartEffects only has to create an instance from it.
    if (ParticleManager* particles = Particles())
        particles->LoadParticleEffect(slot->mName.GetText());
    // A running list ignores StartEffects, so the new slot would stay without an instance. Fading
    // first pauses the others and moves the state from running to fading; the start that follows
    // resumes them and creates the one that is missing. The state parameter refers to the same
    // member that these two calls change.
    if (state == kEffectsRunning)
    {
        if (large)
        {
            FadeLargeFireEffects();
            StartLargeFireEffects();
        }
        else
        {
            FadeSmallFireEffects();
            StartSmallFireEffects();
        }
    }
    return slot;
}

FireEffectSlot* EFireObject::AddSmallFireEffect(const char* name, const kit::Vector& offset,
                                                const kit::Vector& rotation)
{
    return AddEffect(mSmallEffects, mSmallState, false, name, offset, rotation);
}

FireEffectSlot* EFireObject::AddLargeFireEffect(const char* name, const kit::Vector& offset,
                                                const kit::Vector& rotation)
{
    return AddEffect(mLargeEffects, mLargeState, true, name, offset, rotation);
}

bool EFireObject::RemoveEffect(SlotList& list, int32_t& state, FireEffectSlot* slot)
{
    // Compares addresses, not names, so two slots with the same template stay distinct. Null or a
    // slot of the other list is not found and gives false.
    const auto found =
        std::find_if(list.begin(), list.end(),
                     [slot](const std::unique_ptr<FireEffectSlot>& s) { return s.get() == slot; });
    if (found == list.end())
        return false;
    if ((*found)->mInstance != nullptr)
    {
        if (ParticleManager* particles = Particles())
            particles->DestroyEffect((*found)->mInstance);
    }
    // Erasing frees the slot, so the caller's pointer is dead after a true result. The instance
    // had to be destroyed before this, since the slot holds it as a plain pointer.
    list.erase(found);
    // The state goes back to stopped only with the last slot; otherwise the remaining effects
    // carry on in the state they had.
    if (list.empty())
        state = kEffectsStopped;
    return true;
}

bool EFireObject::RemoveSmallFireEffect(FireEffectSlot* slot)
{
    return RemoveEffect(mSmallEffects, mSmallState, slot);
}

bool EFireObject::RemoveLargeFireEffect(FireEffectSlot* slot)
{
    return RemoveEffect(mLargeEffects, mLargeState, slot);
}

void EFireObject::StartEffects(SlotList& list, int32_t& state)
{
    if (state == kEffectsRunning)
        return;
    ParticleManager* particles = Particles();
    for (auto& slot : list)
    {
        // An instance that still exists here comes from a fade that has not finished: it was
        // paused, and is resumed rather than created a second time. It keeps the place it had;
        // only new instances are placed.
        if (slot->mInstance != nullptr)
        {
            slot->mInstance->Resume();
            slot->mInstance->SetEnabled(true);
        }
        else if (particles != nullptr)
        {
            slot->mInstance = particles->CreateEffect(slot->mName.GetText());
            PlaceInstance(*slot);
        }
    }
    // Clears the released mark, since the list counts as running again. This and the running state
    // are set even when the list is empty or no manager exists.
    mEffectsReleased = false;
    state = kEffectsRunning;
}

void EFireObject::FadeEffects(SlotList& list, int32_t& state)
{
    // Fading takes several calls. The first one pauses the instances and returns; later ones count
    // the particles still alive and stop the list once there are none. A caller that fades only
    // once leaves the list in the fading state. On a stopped list the call does nothing.
    if (state == kEffectsRunning)
    {
        for (auto& slot : list)
            if (slot->mInstance != nullptr)
                slot->mInstance->Pause();
        state = kEffectsFading;
        return;
    }
    if (state == kEffectsFading)
    {
        int32_t live = 0;
        for (auto& slot : list)
            if (slot->mInstance != nullptr)
                live += slot->mInstance->GetActiveParticleCount();
        if (live == 0)
            StopEffects(list, state);
    }
}

void EFireObject::StopEffects(SlotList& list, int32_t& state)
{
    if (state == kEffectsStopped)
        return;
    ParticleManager* particles = Particles();
    for (auto& slot : list)
    {
        // Without a manager the pointer is only dropped. It is cleared in either case, so that the
        // next start creates a new instance.
        if (slot->mInstance != nullptr && particles != nullptr)
            particles->DestroyEffect(slot->mInstance);
        slot->mInstance = nullptr;
    }
    state = kEffectsStopped;
}

void EFireObject::DestroyAllEffects()
{
    // Unlike StopEffects this does not look at the states first, so an instance is given up even
    // if its list is already marked as stopped.
    ParticleManager* particles = Particles();
    for (SlotList* list : {&mSmallEffects, &mLargeEffects})
    {
        for (auto& slot : *list)
        {
            if (slot->mInstance != nullptr && particles != nullptr)
                particles->DestroyEffect(slot->mInstance);
            slot->mInstance = nullptr;
        }
    }
    mSmallState = kEffectsStopped;
    mLargeState = kEffectsStopped;
}

void EFireObject::StartSmallFireEffects()
{
    StartEffects(mSmallEffects, mSmallState);
}

void EFireObject::StartLargeFireEffects()
{
    StartEffects(mLargeEffects, mLargeState);
}

void EFireObject::FadeSmallFireEffects()
{
    FadeEffects(mSmallEffects, mSmallState);
}

void EFireObject::FadeLargeFireEffects()
{
    FadeEffects(mLargeEffects, mLargeState);
}

void EFireObject::StopSmallFireEffects()
{
    StopEffects(mSmallEffects, mSmallState);
}

void EFireObject::StopLargeFireEffects()
{
    StopEffects(mLargeEffects, mLargeState);
}

void EFireObject::UpdateEffects()
{
    if (mMaterial == nullptr)
    {
        ConsolePrintf("!mMaterial missing in EFireObject::UpdateEffects()");
        return;
    }
    // At most one branch runs per call, so a change of flames takes several calls. With a maximum
    // of 1000, the small effects run below 900, both lists from 900 up to 1000, and only the large
    // ones at exactly 1000. Cooling to 850 first restarts the small effects if they are not
    // running, and the next calls fade the large ones. Whether the fire burns is not asked: a call
    // at temperature 0 starts the small effects.
    const float t = mTemperature;
    const float m = mMaterial->mMaxTemperature;
    // The equality in the second branch is exact, so the small effects fade only when the
    // temperature has been set to the maximum itself. That branch also needs the large effects to
    // be started, which keeps flames visible during the change.
    if (mLargeState != kEffectsRunning && t >= 0.9f * m)
        StartLargeFireEffects();
    else if (mLargeState != kEffectsStopped && t == m)
        FadeSmallFireEffects();
    else if (mSmallState != kEffectsRunning && t < m)
        StartSmallFireEffects();
    else if (mSmallState != kEffectsStopped && t < 0.9f * m)
        FadeLargeFireEffects();
}

kit::Vector EFireObject::GetTargetPosition(const EActor* unit, int32_t commandKind,
                                           kit::Vector* direction) const
{
    kit::Vector position = GetCenter();
    // Without a unit there is no side to approach from: the centre is returned and direction is
    // left unwritten.
    if (unit == nullptr)
        return position;
    const kit::Vector unitCenter = unit->GetCenter();
    kit::Vector dir = (unitCenter - position).Normalized();
    // A unit standing on the centre gives no usable direction. The caller then receives a zero
    // direction, while the point below is still moved out along +x so that it lies on the radius
    // and not in the middle of the fire.
    if (dir.Length() < 0.01f)
        dir = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    if (direction != nullptr)
        *direction = dir;
    if (dir.Length() < 0.01f)
        dir.x = 1.0f;
    position = position + dir * GetRadius2D();
    if (commandKind != kExtinguishCommandKind)
        return position;
    const ParticleEffect* best = nullptr;
    auto search = [&](const SlotList& list)
    {
        // Starts afresh for each list, so distances are compared within one list only. Paused
        // instances are passed over because they are fading out.
        float bestDistance = 1e30f;
        for (const auto& slot : list)
        {
            if (slot->mInstance == nullptr || slot->mInstance->IsPaused())
                continue;
            const float distance = unit->GetDistanceToPoint(slot->mInstance->GetPosition());
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = slot->mInstance;
            }
        }
    };
    // Large flames come first. The small ones are searched only if no large one was found, even
    // when a small flame is nearer to the unit.
    if (mLargeState == kEffectsRunning)
        search(mLargeEffects);
    if (best == nullptr && mSmallState == kEffectsRunning)
        search(mSmallEffects);
    // The flame's own position replaces the point on the radius, and the direction is taken again
    // from the flame towards the unit. With no running flame the point on the radius stands.
    if (best != nullptr)
    {
        position = best->GetPosition();
        if (direction != nullptr)
            *direction = (unitCenter - position).Normalized();
    }
    return position;
}

// ---------------------------------------------------------------- smut

void EFireObject::SetSmutPatch(const SmutPatchPoint* points, int32_t width, int32_t height)
{
    // Borrowed from the fire child; points of a copy are released here.
    mOwnedSmutPoints.clear();
    // Must directly follow the clearing above, because mSmutPoints may have pointed into the owned
    // points. The new points have to outlive their use here, and must not be this object's own
    // ones. A null patch gets size 0, which the mesh methods refuse.
    mSmutPoints = points;
    mSmutWidth = points != nullptr ? width : 0;
    mSmutHeight = points != nullptr ? height : 0;
    // the editor moves the mark back to the origin until the owner places it
    if (mSmutMeshObject != nullptr && IsEditorMode())
        mSmutMeshObject->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f, 1.0f));
}

void EFireObject::SetSmutPosition(const kit::Vector& position)
{
    // Kept even without a mesh object, since UpdateSmutMesh applies it later. The world box takes
    // the new position at the next CollectSmut.
    mSmutPosition = position;
    if (mSmutMeshObject != nullptr)
        mSmutMeshObject->SetPosition(mSmutPosition);
}

void EFireObject::SetSmutRotation(const kit::Matrix3& rotation)
{
    // The rotation also enters the local box, which is computed only in UpdateSmutMesh.
    mSmutRotation = rotation;
    if (mSmutMeshObject != nullptr)
        mSmutMeshObject->SetRotation(mSmutRotation);
}

void EFireObject::SetSmutTexture(const char* name)
{
    mSmutTextureName = name != nullptr ? name : "";
    // The texture is kept as a member, so it may be set before or after the mesh is built:
    // BuildSmutMesh picks it up, and an existing mesh gets it below.
    mSmutTexture =
        kit::GetTextureManager().Load2DTexture(std::string(kSmutTextureFolder) + mSmutTextureName.GetText());
    if (mSmutMeshBuffer != nullptr)
    {
        mSmutMeshBuffer->SetBaseTextureObject(mSmutTexture);
        mSmutMeshBuffer->SetChannelTexture(1, kit::GetTextureManager().GetNeutralNormalMap());
    }
}

void EFireObject::ReleaseSmutMesh()
{
    mSmutMeshBuilt = false;
    mSmutVertices.clear();
    // Hidden before it is let go, because the object is shared and another holder may keep it
    // alive. The texture stays for the next build.
    if (mSmutMeshObject != nullptr)
        mSmutMeshObject->SetVisibleBitmask(0);
    mSmutMeshObject.reset();
    mSmutMeshBuffer.reset();
}

void EFireObject::SetIntensity(float value)
{
    value = value > 0.0f ? std::min(value, 1.0f) : 0.0f; // a damaged value reads as 0
    mRequestedSmutIntensity = value;
    // Measured against the intensity last applied, not the last one requested, so small steps add
    // up. From 0.50 a request for 0.51 is only remembered, and one for 0.53 is applied. This
    // spares a refill of all vertices for each tiny change.
    if (std::fabs(value - mSmutIntensity) < 0.02f)
        return;
    mSmutIntensity = value;
    // The mesh is made on demand, at the first applied change of intensity that finds a patch.
    if (mSmutMeshBuilt)
        UpdateSmutMesh();
    else if (mSmutPoints != nullptr)
    {
        BuildSmutMesh();
        UpdateSmutMesh();
    }
}

void EFireObject::BuildSmutMesh()
{
    // Released before the size test, so a patch too small to draw also removes the previous mesh.
    ReleaseSmutMesh();
    // A patch needs two rows and two columns to give a triangle.
    if (mSmutPoints == nullptr || mSmutWidth < 2 || mSmutHeight < 2)
        return;
    kit::VertexLayout layout;
    // The offsets must match what UpdateSmutMesh writes: 3 floats position, 3 normal, 2 uv, 3
    // tangent (in the second texture coordinate), then 4 colour bytes at 44, which makes 48.
    layout.stride = kSmutVertexBytes;
    layout.positionOffset = 0;
    layout.normalOffset = 12;
    layout.texCoordOffset = 24;
    layout.texCoord2Offset = 32;
    layout.colorOffset = 44;
    auto buffer = std::make_shared<kit::MeshBuffer>();
    // On failure the built flag stays false, so a later applied intensity tries again.
    if (!buffer->AllocateVertices(layout, SmutVertexCount(mSmutWidth, mSmutHeight)))
        return;
    buffer->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    char name[64];
    // The address keeps the names of fire objects that exist at the same time apart.
    std::snprintf(name, sizeof(name), "<fireobject_smut_mesh_%p>", static_cast<const void*>(this));
    buffer->SetResourceName(name);
    mSmutMeshBuffer = buffer;
    mSmutMeshObject = kit::MeshBufferObject::Create(mSmutMeshBuffer);

    // Without a game renderer the resolution scale is 1.
    const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
    const float scale = 1.0f;
    char parameters[64];
    // The size is written into the technique's parameters as whole numbers, for example
    // "gScreenResolution=1920,1080;".
    std::snprintf(parameters, sizeof(parameters), "gScreenResolution=%d,%d;",
                  static_cast<int32_t>(static_cast<float>(video.width) / scale),
                  static_cast<int32_t>(static_cast<float>(video.height) / scale));
    mSmutMeshBuffer->SetDefaultTechnique(
        kit::GetShaderLibraryManager().CreateTechnique(kSmutTechnique, parameters));
    mSmutMeshBuffer->SetBaseTextureObject(mSmutTexture);
    mSmutMeshBuffer->SetChannelTexture(1, kit::GetTextureManager().GetNeutralNormalMap());
    // Has to be set before the update, which returns at once while the flag is false.
    mSmutMeshBuilt = true;
    UpdateSmutMesh();
}

void EFireObject::UpdateSmutMesh()
{
    if (!mSmutMeshBuilt || mSmutMeshBuffer == nullptr || mSmutMeshObject == nullptr ||
        mSmutPoints == nullptr || mSmutWidth < 2 || mSmutHeight < 2)
        return;
    // BuildSmutMesh sized the buffer with the same formula, so the patch must still have the
    // dimensions it was built with. For 3 by 3 points this gives 4 * 4 - 1 = 15.
    const int32_t count = SmutVertexCount(mSmutWidth, mSmutHeight);
    mSmutVertices.assign(static_cast<size_t>(count) * kSmutVertexBytes, 0);
    // The intensity must lie in 0 to 1 to fit a byte. The fraction is cut off: 0.5 gives 127, and
    // anything below 1/255 gives 0, which hides the mark further down.
    const uint8_t alpha = static_cast<uint8_t>(static_cast<int32_t>(mSmutIntensity * 255.0f));
    kit::Vector lo(3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f);
    kit::Vector hi(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f);
    uint8_t* out = mSmutVertices.data();
    int32_t written = 0;
    const uint8_t* last = nullptr;
    auto put = [&](const SmutPatchPoint& p)
    {
        kit::Vector n(p.normal[0], p.normal[1], p.normal[2]);
        n = n.Normalized();
        // The tangent must be at right angles to the normal, but one cross product vanishes when
        // the normal lies along its axis. The longer of the two is used: for a normal of (0, 0, 1)
        // the first is zero and the second gives (-1, 0, 0).
        const kit::Vector a = n.Cross(kit::Vector(0.0f, 0.0f, 1.0f));
        const kit::Vector b = n.Cross(kit::Vector(0.0f, 1.0f, 0.0f));
        const kit::Vector tangent = (a.Length() > b.Length() ? a : b).Normalized();
        const float values[11] = {p.position[0], p.position[1], p.position[2], p.normal[0],
                                  p.normal[1],   p.normal[2],   p.u,           p.v,
                                  tangent.x,     tangent.y,     tangent.z};
        uint8_t* v = out + static_cast<size_t>(written) * kSmutVertexBytes;
        std::memcpy(v, values, sizeof(values));
        const uint8_t colour[4] = {255, 255, 255, alpha};
        std::memcpy(v + 44, colour, 4);
        lo = kit::Vector(std::min(lo.x, p.position[0]), std::min(lo.y, p.position[1]),
                         std::min(lo.z, p.position[2]));
        hi = kit::Vector(std::max(hi.x, p.position[0]), std::max(hi.y, p.position[1]),
                         std::max(hi.z, p.position[2]));
        last = v;
        ++written;
    };
    auto at = [&](int32_t r, int32_t c) -> const SmutPatchPoint& {
        // The points lie row by row, with mSmutWidth points in each row.
        return mSmutPoints[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(mSmutWidth)];
    };
    for (int32_t r = 0; r + 1 < mSmutHeight; ++r)
    {
        // Row pairs are joined into one strip by repeated vertices, whose triangles have no area.
        // The first pair writes 2 * width + 1 vertices and each later one 2 * width + 2, so every
        // pair's real vertices begin at an even index and keep the same winding. For 3 by 3 points
        // that is 7 + 8 = 15, the count allocated.
        if (r > 0)
            put(at(r, 0));
        for (int32_t c = 0; c < mSmutWidth; ++c)
        {
            put(at(r, c));
            put(at(r + 1, c));
        }
        // the repeat of the last vertex written closes the row pair
        if (last != nullptr)
        {
            std::memcpy(out + static_cast<size_t>(written) * kSmutVertexBytes, last, kSmutVertexBytes);
            ++written;
        }
    }
    // The box becomes a cube reaching s, the longest side, to each side of the rotated centre.
    // Half the diagonal of the unrotated box is at most about 0.87 * s, so the patch fits at any
    // rotation. Sides of 4, 2 and 0 give a cube with edges of 8.
    const float s = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    const kit::Vector centre = mSmutRotation * ((lo + hi) * 0.5f);
    mSmutBoxMin = kit::Vector(centre.x - s, centre.y - s, centre.z - s, 1.0f);
    mSmutBoxMax = kit::Vector(centre.x + s, centre.y + s, centre.z + s, 1.0f);

    // If the lock gives nothing, the upload is skipped, while the vertex copy and the box are
    // already up to date.
    uint8_t* target = mSmutMeshBuffer->LockVertices(0, count);
    if (target != nullptr)
    {
        std::memcpy(target, mSmutVertices.data(), mSmutVertices.size());
        mSmutMeshBuffer->UnlockVertices();
    }
    mSmutMeshObject->SetPosition(mSmutPosition);
    mSmutMeshObject->SetRotation(mSmutRotation);
    // Must come before CollectSmut, which reads this mask back to decide whether the mark is
    // shown.
    mSmutMeshObject->SetVisibleBitmask(alpha > 0 ? 0xFFFFFFFFu : 0u);
    CollectSmut();
}

void EFireObject::CollectSmut()
{
    if (mSmutMeshObject == nullptr)
        return;
    mSmutMeshObject->SetOrder(128, -4);
    // There is no game renderer of its own: visible marks take the first
    // render context's bit, and the kit's frustum test on the world box
    // decides what is drawn.
    mSmutMeshObject->SetVisibleBitmask(mSmutMeshObject->GetVisibleBitmask() != 0 ? 1u : 0u);
    // The local box already contains the rotation, so only the smut position is added here.
    mSmutMeshObject->SetVisibilityBoundingBox(
        kit::BoundingBox(kit::Vector(mSmutPosition.x + mSmutBoxMin.x, mSmutPosition.y + mSmutBoxMin.y,
                                     mSmutPosition.z + mSmutBoxMin.z),
                         kit::Vector(mSmutPosition.x + mSmutBoxMax.x, mSmutPosition.y + mSmutBoxMax.y,
                                     mSmutPosition.z + mSmutBoxMax.z)));
}
