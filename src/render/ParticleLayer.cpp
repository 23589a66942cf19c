/*
 * Simulates one layer of a particle effect and fills its mesh with a quad per flying particle. A
 * layer holds either a fixed pool of plain particles or, when it has an emitter, slots for child
 * effects that are born, moved and expired like particles. Init sizes this storage and has to run
 * before Update, whose first call respawns and starts the layer. Update then feeds an accumulator
 * from the birth rate, UpdatePlain or UpdateAttached spends it on free slots, and RebuildVertices
 * draws what mLive_ lists. mLive_ points into the pool, so the pool must not be resized while it
 * has entries.
 */
#include "render/ParticleLayer.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "render/ParticleEffect.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleManager.h"
#include "render/ParticleRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

ConsoleVar r_particlebounce("r_particlebounce", 0.3f, ConsoleVar::kFlagPersistent);
ConsoleVar r_fastparticles("r_fastparticles", true, 0);

constexpr float kLayerTwoPi = 6.2831853f;
// 12 bytes of position, 8 of texture coordinates and 4 of colour; PutVertex and the layout in
// CreateRenderObjects have to agree on it.
constexpr int32_t kVertexStride = 24;
constexpr uint32_t kHazeMask = 0x40000000u;
constexpr uint32_t kLitMask = 0x20000000u;
constexpr int32_t kOrderStage = 0x10000;

// 0 to 1 and -1 to 1, one draw each.
float LayerU01()
{
    return ParticleRand01();
}

float LayerU11()
{
    return ParticleRand11();
}

// Three draws, in x, y, z order.
kit::Vector RandomVector()
{
    const float x = LayerU11();
    const float y = LayerU11();
    const float z = LayerU11();
    return kit::Vector(x, y, z);
}

// The negated test also sends NaN to 0. Without both limits the cast would be undefined for NaN
// and for values outside a byte.
uint8_t ColorByte(float value)
{
    // truncated; out-of-range curve values saturate
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

kit::Vector Scale(const kit::Vector& a, const kit::Vector& b)
{
    return kit::Vector(a.x * b.x, a.y * b.y, a.z * b.z);
}

void PutVertex(uint8_t* at, const kit::Vector& p, float u, float v, ParticleColor color)
{
    const float values[5] = {p.x, p.y, p.z, u, v};
    std::memcpy(at, values, sizeof(values));
    const uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    std::memcpy(at + 20, rgba, 4);
}

} // namespace

float ParticleLayer::GetBounceFactor()
{
    return r_particlebounce.GetFloat();
}

bool ParticleLayer::UsesStrips()
{
    return r_fastparticles.GetBool();
}

ParticleLayer::ParticleLayer(ParticleEffect* owner) : mOwner(owner) {}

ParticleLayer::~ParticleLayer()
{
    mAttached.clear();
    ReleaseRenderObjects();
    mLight.reset();
}

// "rock_c.dds" becomes "rock_n.dds". The search is case-sensitive, cuts at the first match and
// drops what follows it; a name without that ending gets the fallback.
std::string ParticleLayer::NormalMapName(const std::string& textureName)
{
    const size_t at = textureName.find("_c.dds");
    if (at == std::string::npos)
        return "_testnormal.tga";
    return textureName.substr(0, at) + "_n.dds";
}

void ParticleLayer::ReleaseRenderObjects()
{
    mMeshObject.reset();
    mMesh.reset();
}

// Makes the vertex buffer and the complete index buffer for the largest particle count; later
// frames change only vertices and the primitive count. If an allocation or the lock fails, both
// members stay null and the layer simulates without drawing. The indices are 16-bit, so 4 * count
// must not exceed 65536, which limits a layer to 16384 particles.
void ParticleLayer::CreateRenderObjects()
{
    const int32_t count = static_cast<int32_t>(mDesc.mMaxParticles);
    mStrips = UsesStrips();
    auto mesh = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = kVertexStride;
    layout.positionOffset = 0;
    layout.texCoordOffset = 12;
    layout.colorOffset = 20;
    // A strip needs 4 indices per quad and 2 more between neighbours: 3 particles take 12 + 4 =
    // 16, which is 6 * 3 - 2. A list takes 18.
    const int32_t indexCount = mStrips ? 6 * count - 2 : 6 * count;
    if (!mesh->AllocateVertices(layout, 4 * count) || !mesh->AllocateIndices(indexCount))
        return;
    uint16_t* indices = mesh->LockIndices(0, indexCount);
    if (indices == nullptr)
        return;
    int32_t at = 0;
    for (int32_t p = 0; p < count; ++p)
    {
        const auto d = static_cast<uint16_t>(4 * p);
        if (mStrips)
        {
            if (p > 0)
            {
                // Repeating the last index and the first of the next quad yields triangles of no
                // area, which join the quads into one strip: 0 1 3 2, then 2 4, then 4 5 7 6.
                indices[at] = indices[at - 1];
                indices[at + 1] = d;
                at += 2;
            }
            const uint16_t quad[4] = {d, static_cast<uint16_t>(d + 1), static_cast<uint16_t>(d + 3),
                                      static_cast<uint16_t>(d + 2)};
            std::memcpy(indices + at, quad, sizeof(quad));
            at += 4;
        }
        else
        {
            const uint16_t quad[6] = {static_cast<uint16_t>(d + 1), static_cast<uint16_t>(d + 2),
                                      static_cast<uint16_t>(d + 3), d,
                                      static_cast<uint16_t>(d + 1), static_cast<uint16_t>(d + 3)};
            std::memcpy(indices + at, quad, sizeof(quad));
            at += 6;
        }
    }
    mesh->UnlockIndices();
    mesh->SetPrimitiveType(mStrips ? kit::PrimitiveType::IndexedTriangleStrip
                                   : kit::PrimitiveType::IndexedTriangleList);
    mesh->SetPrimitiveCount(0);
    mesh->SetResourceName("particles");
    mMesh = std::move(mesh);
    mMeshObject = kit::MeshBufferObject::Create(mMesh);
}

// Can be called again on a used layer: the old storage and mesh are dropped first. The count is
// brought into 1 to kMaxLayerParticles before anything is sized from it, so even a count of 0 gets
// one slot.
void ParticleLayer::Init(const ParticleLayerDesc& description)
{
    mDesc = description;
    if (mDesc.mMaxParticles > kMaxLayerParticles)
    {
        ConsolePrintf("?ParticleLayer::Init(\"%s\"): %d particles are too many, %d are used",
                      mOwner != nullptr ? mOwner->GetName().c_str() : "", mDesc.mMaxParticles,
                      kMaxLayerParticles);
        mDesc.mMaxParticles = kMaxLayerParticles;
    }
    mDesc.mMaxParticles = std::max(mDesc.mMaxParticles, 1);
    const auto count = static_cast<size_t>(mDesc.mMaxParticles);
    mAttached.clear();
    ReleaseRenderObjects();
    CreateRenderObjects();
    // Cleared before the pool is reassigned, because its pointers lead into the pool.
    mLive_.clear();
    // One of mPool and mAttached is filled and the other stays empty, so the loops elsewhere that
    // walk both reach only the one in use. Attached slots start as null and are filled by
    // MakeAttached.
    if (HasEmitter())
    {
        mPool.clear();
        mAttached.resize(AttachedSlots(count));
    }
    else
    {
        mPool.assign(count, Particle{});
    }
    mLive_.reserve(count);
    EmptyBoxAtPosition();
    if (mMeshObject)
        mMeshObject->SetVisibilityBoundingBox(mBox);
    Setup(mDesc);
    mElapsed = 0.0f;
    mInvisibleTime = 0.0f;
    mRestartCountdown = 0.0f;
    if (mDesc.mLightType != 0)
        CreateLight();
    else
        mLight.reset();
    mCulling = true;
    if (mDesc.mRestart)
        mRestartCountdown = LayerU01() * mDesc.mRestartDelayVariation + mDesc.mRestartDelay;
    KillParticles();
    RefreshRenderOrder();
    mLive = false;
    mEmitting = true;
    mActiveCount = 0;
    mNeedsStart = true;
}

void ParticleLayer::Setup(const ParticleLayerDesc& description)
{
    // the pool and the mesh keep the size they were made with
    const int32_t max = mDesc.mMaxParticles;
    mDesc = description;
    if (!mPool.empty() || !mAttached.empty())
        mDesc.mMaxParticles = max;
    if (!mMeshObject)
        return;
    mMesh->SetBaseTexture(mDesc.mTextureName.empty() ? ParticleLayerDesc::kDefaultTexture
                                                     : mDesc.mTextureName);
    if (mDesc.mHaze)
    {
        mMesh->SetDefaultTechnique(nullptr);
    }
    else
    {
        const bool soft = mOwner != nullptr && mOwner->IsSoft();
        const bool alpha = mDesc.mBlending != 0;
        const char* name = soft ? (alpha ? "softparticle_alpha" : "softparticle_add")
                                : (alpha ? "hardparticle_alpha" : "hardparticle_add");
        int32_t width = 0;
        int32_t height = 0;
        kit::GetMainRenderContext().GetSize(width, height);
        char parameters[96];
        std::snprintf(parameters, sizeof(parameters), "enable_ambient=%d;gScreenResolution=%d,%d;",
                      mDesc.mLighting == 1 ? 1 : 0, width, height);
        mMesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique(name, parameters));
    }
    RefreshRenderOrder();
}

int32_t ParticleLayer::GetRenderOrder() const
{
    if (mOwner == nullptr)
        return mDesc.mPriority;
    return static_cast<int32_t>(mOwner->GetPriorityScale() * static_cast<float>(mDesc.mPriority)) +
           mOwner->GetPriorityOffset();
}

void ParticleLayer::RefreshRenderOrder()
{
    mVisible = true;
    if (!mMeshObject)
        return;
    // no particle-lighting renderer exists, so no layer takes the lit path
    if (mDesc.mHaze)
    {
        mMeshObject->SetVisibleBitmask(kHazeMask);
    }
    else
    {
        mMeshObject->SetVisibleBitmask(1);
        if (mBox.IsValid())
            mMeshObject->SetVisibilityBoundingBox(mBox);
    }
    mMeshObject->SetOrder(kOrderStage, -GetRenderOrder());
}

void ParticleLayer::Show()
{
    if (mMeshObject)
        mMeshObject->SetVisibleBitmask(0xFFFFFFFFu);
    RefreshRenderOrder();
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->ShowLayers();
    }
}

// Leaves the particles as they are. With culling on, RebuildVertices takes the zero mask as a sign
// to set the primitive count to 0 and skip its work.
void ParticleLayer::Hide()
{
    mVisible = false;
    if (mMeshObject)
        mMeshObject->SetVisibleBitmask(0);
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->HideLayers();
    }
    mActiveCount = 0;
}

// Uses the box left by the last update. An invalid box counts as out of view, which is why
// EmptyBoxAtPosition gives a placed layer without particles a small one.
bool ParticleLayer::IsVisible() const
{
    return mBox.IsValid() && kit::GetMainRenderContext().GetViewFrustum().TouchesBox(mBox);
}

void ParticleLayer::KillParticles()
{
    for (Particle& p : mPool)
        p.alive = false;
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->AsParticle().alive = false;
    }
    mLive_.clear();
}

void ParticleLayer::MarkExpiredDead()
{
    for (Particle& p : mPool)
    {
        if (p.expired)
            p.alive = false;
    }
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->AsParticle().expired = false;
    }
}

void ParticleLayer::Start()
{
    mStopped = false;
    mPaused = false;
    mAccumulator = 0.0f;
    mDesc.mReservedTime = 0.0f;
    Show();
    if (mDesc.mFullInit)
    {
        PreWarm();
        return;
    }
    mLive_.clear();
    for (Particle& p : mPool)
    {
        if (p.expired)
            p.alive = false;
    }
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect && effect->AsParticle().expired)
            effect->AsParticle().alive = false;
    }
}

// For plain particles this draws new start values in every slot without bringing anything to life;
// Spawn leaves alive false, and births come from the accumulator or PreWarm. For an emitter the
// child effects are made here in advance, and a slot whose effect cannot be made stays null.
void ParticleLayer::Respawn()
{
    if (HasEmitter())
    {
        for (size_t i = 0; i < mAttached.size(); ++i)
        {
            if (!mAttached[i])
                MakeAttached(i);
        }
        for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
        {
            if (!effect)
                continue;
            InitAttachedAsParticle(*effect);
            effect->RespawnAll();
            effect->AsParticle().expired = false;
        }
        return;
    }
    for (Particle& p : mPool)
        Spawn(p);
    if (mMesh)
        mMesh->SetPrimitiveCount(0);
}

// Hiding is left to the caller or to the next Update, which then returns true before anything
// moves.
void ParticleLayer::Stop()
{
    mStopped = true;
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->Stop();
    }
}

// Ends births but not motion: particles already flying go on ageing and moving, also out of view,
// and once none is left Update stops the layer.
void ParticleLayer::Pause()
{
    // a pause before the first update must not be undone by the start that
    // update would make
    if (mNeedsStart)
    {
        Respawn();
        mNeedsStart = false;
    }
    mPaused = true;
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->Pause();
    }
}

void ParticleLayer::Resume()
{
    mPaused = false;
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->Resume();
    }
}

void ParticleLayer::Clear()
{
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (!effect)
            continue;
        effect->HideLayers();
        effect->AsParticle().alive = false;
    }
    for (Particle& p : mPool)
        p.alive = false;
}

// Moves the place of birth. Plain particles and live child effects stay where they are in the
// world; only children waiting for birth follow. Translate, in contrast, moves the flying ones and
// leaves mPosition alone.
void ParticleLayer::SetPosition(const kit::Vector& position)
{
    if (IsPlaced() && mBox.IsValid())
    {
        const kit::Vector shift = position - mPosition;
        mBox.min += shift;
        mBox.max += shift;
    }
    mPosition = kit::Vector(position.x, position.y, position.z);
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect && !effect->AsParticle().alive)
            effect->SetPosition(mPosition);
    }
    if (mLight)
        mLight->SetPosition(mPosition);
}

// Both forms are kept: the matrix turns start points and directions, the angles orient child
// effects and the quads of alignment 3. Directions already drawn for particles are not turned.
void ParticleLayer::SetRotationMatrix(const kit::Matrix3& rotation, const kit::Vector& eulerAngles)
{
    mRotation = rotation;
    mEulerAngles = eulerAngles;
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->SetRotation(rotation);
    }
}

void ParticleLayer::Translate(const kit::Vector& offset)
{
    for (Particle& p : mPool)
    {
        if (p.alive && !p.expired)
            p.position += offset;
    }
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect && !effect->AsParticle().expired)
            effect->SetPosition(effect->GetPosition() + offset);
    }
}

void ParticleLayer::SetSizeScale(float scale)
{
    mSizeScale = scale;
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        if (effect)
            effect->SetSizeScale(scale);
    }
}

void ParticleLayer::SetRunState(bool emitting, bool live)
{
    mEmitting = emitting;
    mLive = live;
}

// Varies both ways: delay 2 with variation 1 gives 1 to 3. The first countdown, drawn in Init,
// only adds and gives 2 to 3.
void ParticleLayer::DrawRestartCountdown()
{
    mRestartCountdown = LayerU11() * mDesc.mRestartDelayVariation + mDesc.mRestartDelay;
}

// A cube of 2 units a side keeps a placed layer testable while nothing flies; without it the layer
// could be culled before its first birth.
void ParticleLayer::EmptyBoxAtPosition()
{
    mBox.Reset();
    if (!IsPlaced())
        return;
    const kit::Vector one(1.0f, 1.0f, 1.0f);
    mBox = kit::BoundingBox(mPosition - one, mPosition + one);
}

// Shape 0 fills an ellipsoid with half-axes mRadius, shape 2 uses its surface, shape 3 asks the
// primitives, and anything else fills a box: a radius of 10 in x gives -10 to 10. Shape 3 also
// falls back to the box when there are no primitives or boxForPrimitives is set. mCenter is added
// before the rotation, so it turns with the layer.
kit::Vector ParticleLayer::EmissionPoint(bool boxForPrimitives)
{
    const kit::Vector& radius = mDesc.mRadius;
    kit::Vector point;
    if (mDesc.mShape == 0)
    {
        kit::Vector direction = RandomVector();
        direction.Normalize();
        point = Scale(direction * LayerU01(), radius);
    }
    else if (mDesc.mShape == 2)
    {
        kit::Vector direction = RandomVector();
        direction.Normalize();
        point = Scale(direction, radius);
    }
    else if (mDesc.mShape == 3 && !boxForPrimitives && mPrimitives != nullptr && mPrimitives->GetCount() > 0)
    {
        kit::Vector local;
        mPrimitives->GetRandomPoint(local);
        return mRotation * (local + mDesc.mCenter) + mPosition;
    }
    else
    {
        point = Scale(RandomVector(), radius);
    }
    return mRotation * (point + mDesc.mCenter) + mPosition;
}

// Frames are numbered along the rows. On a sheet of 4 by 2, frame 5 is column 1 of row 1, counted
// from 0: u runs from 0.25 to 0.5 and v from 0.5 to 1. Flipping swaps the two ends. Subdivisions
// below 1 count as 1, which avoids a division by zero.
void ParticleLayer::SetTextureRect(Particle& p) const
{
    const int32_t su = std::max(mDesc.mSubdivisionU, 1);
    const int32_t sv = std::max(mDesc.mSubdivisionV, 1);
    p.u0 = static_cast<float>(p.frame % su) / static_cast<float>(su);
    p.u1 = p.u0 + 1.0f / static_cast<float>(su);
    p.v0 = static_cast<float>(p.frame / su) / static_cast<float>(sv);
    p.v1 = p.v0 + 1.0f / static_cast<float>(sv);
    if (p.flipU)
        std::swap(p.u0, p.u1);
    if (p.flipV)
        std::swap(p.v0, p.v1);
}

namespace
{

// Time until the next frame, or a negative value for no further change. In mode 1 the description
// gives a rate, so 10 means 0.1 per frame, drawn anew for each frame. Mode 2 spreads the frames
// over the life: lifetime 2 and 8 frames give 0.25 each. framesLeft is fixed at birth, so these
// steps stay equal.
float FrameTimer(const ParticleLayerDesc& d, const Particle& p)
{
    if (d.mAnimationMode == 1)
        return 1.0f / (LayerU11() * d.mAnimationTimeVariation + d.mAnimationTime);
    if (d.mAnimationMode == 2 && p.frame < d.mFrameCount - 1 && p.framesLeft > 0)
        return p.lifetime / static_cast<float>(p.framesLeft);
    return -1.0f;
}

} // namespace

// Gives a slot complete start values but leaves it dead; the caller sets alive. A looping layer
// relies on this, since respawning an expired particle only frees its slot for a later birth.
void ParticleLayer::Spawn(Particle& p)
{
    const ParticleLayerDesc& d = mDesc;
    p.position = EmissionPoint(false);
    // One shared draw moves the start and end size together, then each gets its own variation.
    // With mSizeVariation 4 a draw of 0.5 makes the particle 2 larger for its whole life, before
    // mSizeScale.
    const float common = LayerU11() * d.mSizeVariation;
    p.startSizeOffset = LayerU11() * d.mStartSizeVariation + common;
    p.endSizeOffset = common + LayerU11() * d.mEndSizeVariation;
    p.size = (d.mNewSize.Evaluate(0.0f) + p.startSizeOffset) * mSizeScale;
    p.age = 0.0f;
    p.alive = false;
    p.expired = false;
    p.lifetime = LayerU11() * d.mLifetimeVariation + d.mLifetime;
    p.speedOffset = LayerU01() * d.mSpeedVariation;
    // The variation is applied in the layer's axes and turned with the direction, unless
    // mWorldSpace keeps both in world axes. After normalizing, the speed curve alone sets the
    // initial speed.
    kit::Vector direction = d.mDirection + Scale(RandomVector(), d.mDirectionVariation);
    if (!d.mWorldSpace)
        direction = mRotation * direction;
    direction.Normalize();
    p.direction = direction;
    if (d.mRotation)
    {
        p.rotationAngle = d.mRotationRandomStart ? LayerU01() * kLayerTwoPi : 0.0f;
        p.rotationStartSpeed = LayerU11() * d.mRotationStartVariation + d.mRotationStartSpeed;
        p.rotationEndSpeed = LayerU11() * d.mRotationEndVariation + d.mRotationEndSpeed;
    }
    else
    {
        p.rotationAngle = 0.0f;
        p.rotationStartSpeed = 0.0f;
        p.rotationEndSpeed = 0.0f;
    }
    p.color = ParticleColor{ColorByte(d.mColorRed.Evaluate(0.0f)), ColorByte(d.mColorGreen.Evaluate(0.0f)),
                            ColorByte(d.mColorBlue.Evaluate(0.0f)), ColorByte(d.mColorAlpha.Evaluate(0.0f))};
    p.stretch = kit::Vector(d.mDistortionStart.x, d.mDistortionStart.y, d.mDistortionStart.z);
    p.stretchComplement = kit::Vector(1.0f, 1.0f, 1.0f) - p.stretch;
    p.flipU = d.mRandomFlipU ? LayerU11() > 0.0f : d.mFlipU;
    p.flipV = d.mRandomFlipV ? LayerU11() > 0.0f : d.mFlipV;
    const int32_t frames = std::max(d.mFrameCount, 1);
    p.frame = d.mRandomStartFrame ? ParticleRand() % frames : 0;
    p.framesLeft = d.mAnimationMode == 2 ? d.mFrameCount - p.frame : d.mFrameCount;
    SetTextureRect(p);
    p.frameTimer = FrameTimer(d, p);
}

// Advances at most one frame per call, however long the step, and then starts a full new interval.
// Mode 1 wraps to frame 0, others hold the last frame. A timer found below 0 on entry comes from
// FrameTimer and means the frame stays.
void ParticleLayer::Animate(Particle& p, float timeStep) const
{
    if (p.frameTimer < 0.0f)
        return;
    p.frameTimer -= timeStep;
    if (p.frameTimer > 0.0f)
        return;
    p.frame += 1;
    if (p.frame >= mDesc.mFrameCount)
        p.frame = mDesc.mAnimationMode == 1 ? 0 : std::max(mDesc.mFrameCount - 1, 0);
    SetTextureRect(p);
    p.frameTimer = FrameTimer(mDesc, p);
}

void ParticleLayer::Move(kit::Vector& position, kit::Vector& direction, float speed, float timeStep) const
{
    const kit::Vector& gravity = mDesc.mGravity;
    const kit::Vector start = position;
    position += (direction * speed + gravity * timeStep) * timeStep;
    speed = std::max(speed, 1.0f);
    // direction stands for velocity divided by speed, so gravity is divided by it too: gravity
    // -10, step 0.1 and speed 5 change direction by -0.2, which times 5 is -1, the velocity
    // gained. The floor of 1 avoids dividing by zero or a tiny speed. The vector does not stay at
    // unit length.
    direction += gravity * (timeStep / speed);
    if (mDesc.mCollision == 0)
        return;
    uint8_t options = 0;
    if ((mDesc.mCollision & 1) != 0)
        options |= kBLTraceEngine;
    if ((mDesc.mCollision & 2) != 0)
        options |= kBLTracePhysics;
    BLTraceHit hit;
    if (!TraceWorldLine(start, position, options, &hit, -1, nullptr))
        return;
    const kit::Vector& n = hit.normal;
    // Mirrors the direction at the surface and damps it. Falling along (0, 0, -1) onto a normal of
    // (0, 0, 1) gives (0, 0, 1), and with the default factor (0, 0, 0.3).
    direction = (direction - n * (2.0f * direction.Dot(n))) * GetBounceFactor();
}

// Takes each slot through three states: dead, flying, and expired with alive still set. live
// counts occupied slots, expired those that had already run out before this call. A particle that
// runs out now counts only as live, so the two become equal one update after the last one dies.
// New births count in mFlying only.
void ParticleLayer::UpdatePlain(float timeStep, int32_t& live, int32_t& expired)
{
    const ParticleLayerDesc& d = mDesc;
    for (Particle& p : mPool)
    {
        if (p.alive && p.expired)
        {
            ++live;
            ++expired;
            if (d.mType == 1)
                Spawn(p);
            continue;
        }
        if (p.alive)
        {
            ++live;
            p.age += timeStep;
            if (p.age > p.lifetime)
            {
                p.age = p.lifetime;
                p.expired = true;
                continue;
            }
            Animate(p, timeStep);
            const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
            const float speed = d.mNewSpeed.Evaluate(t) + p.speedOffset * t;
            p.color =
                ParticleColor{ColorByte(d.mColorRed.Evaluate(t)), ColorByte(d.mColorGreen.Evaluate(t)),
                              ColorByte(d.mColorBlue.Evaluate(t)), ColorByte(d.mColorAlpha.Evaluate(t))};
            p.size =
                (d.mNewSize.Evaluate(t) + p.startSizeOffset + (p.endSizeOffset - p.startSizeOffset) * t) *
                mSizeScale;
            if (d.mRotation)
                p.rotationAngle +=
                    (p.rotationStartSpeed + t * (p.rotationEndSpeed - p.rotationStartSpeed)) * timeStep;
            if (d.mDistort)
                p.stretch = d.mDistortionStart + (d.mDistortionEnd - d.mDistortionStart) * t;
            Move(p.position, p.direction, speed, timeStep);
            ++mFlying;
            continue;
        }
        // One birth costs one whole unit: a rate of 20 with a step of 0.1 adds 2 and fills two
        // free slots. A fraction is carried to the next update.
        if (mAccumulator >= 1.0f)
        {
            ++mFlying;
            Spawn(p);
            if (mLive_.size() < mPool.size())
                mLive_.push_back(&p);
            p.alive = true;
            mAccumulator -= 1.0f;
        }
    }
}

// Limits the slots so that all children together stay within kMaxChildParticles: if that were 1000
// and a child used 30, there would be 33 slots; one slot is allowed however large the child is.
// Layer counts are clamped as Init clamps them, so the sum matches what the children will hold. A
// layer that can make no children keeps the wanted count, as its slots stay null.
size_t ParticleLayer::AttachedSlots(size_t wanted) const
{
    // an attached effect's layers make no effects of their own (below)
    if (mDesc.mEmitterName.empty() || (mOwner != nullptr && mOwner->IsAttachedEffect()))
        return wanted;
    ParticleManager* manager = ParticleManager::GetInstance();
    const ParticleEffectTemplate* effectTemplate =
        manager != nullptr ? manager->LoadParticleEffect(mDesc.mEmitterName.c_str()) : nullptr;
    int64_t perEffect = 0;
    const int32_t layers = effectTemplate != nullptr ? effectTemplate->GetLayerCount() : 0;
    for (int32_t i = 0; i < layers; ++i)
    {
        if (const ParticleLayerDesc* layer = effectTemplate->GetLayerDesc(i))
            perEffect += std::clamp(layer->mMaxParticles, 1, kMaxLayerParticles);
    }
    const auto most =
        static_cast<size_t>(std::max<int64_t>(1, kMaxChildParticles / std::max<int64_t>(perEffect, 1)));
    if (wanted <= most)
        return wanted;
    ConsolePrintf(
        "?ParticleLayer::Init(\"%s\"): %d effects of \"%s\" with %lld particles each are too many, %d "
        "are used",
        mOwner != nullptr ? mOwner->GetName().c_str() : "", static_cast<int32_t>(wanted),
        mDesc.mEmitterName.c_str(), static_cast<long long>(perEffect), static_cast<int32_t>(most));
    return most;
}

// Fills a slot with a new effect and returns a borrowed pointer; mAttached owns it. A null result
// leaves the slot empty. A template that cannot be loaded does not count as failure: the effect is
// then made without being built from one.
ParticleEffect* ParticleLayer::MakeAttached(size_t slot)
{
    // an attached effect's own emitter layers make no effects: nesting
    // stays one level deep, so an effect that names itself cannot multiply
    if (mDesc.mEmitterName.empty() || (mOwner != nullptr && mOwner->IsAttachedEffect()))
        return nullptr;
    ParticleManager* manager = ParticleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    auto effect = std::make_unique<ParticleEffect>();
    effect->SetAttachedEffect(true);
    if (ParticleEffectTemplate* effectTemplate = manager->LoadParticleEffect(mDesc.mEmitterName.c_str()))
        effect->RebuildFromTemplate(*effectTemplate);
    const float scale = mOwner != nullptr ? mOwner->GetPriorityScale() : 1.0f;
    // Places the child's layers near the parent's priority: with scale 1 and priority 5 the child
    // gets scale 0.1 and offset 5, so its own priority 20 becomes 2 + 5 = 7.
    effect->SetPriority(scale * 0.1f, static_cast<int32_t>(static_cast<float>(mDesc.mPriority) * scale));
    effect->SetDetailLevel(manager->GetDetailLevel());
    effect->SetSizeScale(mSizeScale);
    mAttached[slot] = std::move(effect);
    return mAttached[slot].get();
}

void ParticleLayer::InitAttachedAsParticle(ParticleEffect& effect)
{
    const ParticleLayerDesc& d = mDesc;
    ParticleEffect::ParticleState& s = effect.AsParticle();
    effect.SetPosition(EmissionPoint(true));
    s.age = 0.0f;
    s.lifetime = LayerU11() * d.mLifetimeVariation + d.mLifetime;
    s.speedOffset = LayerU01() * d.mSpeedVariation;
    kit::Vector direction = d.mDirection + Scale(RandomVector(), d.mDirectionVariation);
    if (!d.mWorldSpace)
        direction = mRotation * direction;
    direction.Normalize();
    s.direction = direction;
    if (d.mRotation)
    {
        float angles[3];
        for (float& angle : angles)
            angle = d.mRotationRandomStart ? LayerU01() * kLayerTwoPi : 0.0f;
        s.angles = kit::Vector(angles[0], angles[1], angles[2]);
        effect.SetEulerAngles(effect.GetEulerAngles() + s.angles);
        float spins[6];
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            spins[axis] = LayerU11() * d.mRotationStartVariation + d.mRotationStartSpeed;
            spins[3 + axis] = LayerU11() * d.mRotationEndVariation + d.mRotationEndSpeed;
        }
        s.spinStart = kit::Vector(spins[0], spins[1], spins[2]);
        s.spinEnd = kit::Vector(spins[3], spins[4], spins[5]);
    }
    else
    {
        effect.SetEulerAngles(mEulerAngles);
        s.angles = kit::Vector(0.0f, 0.0f, 0.0f);
        s.spinStart = kit::Vector(0.0f, 0.0f, 0.0f);
        s.spinEnd = kit::Vector(0.0f, 0.0f, 0.0f);
    }
    s.expired = false;
}

// Same states and counts as UpdatePlain, with the child effects updated from here after they are
// moved. The box is gathered from theirs, because RebuildVertices is not run for emitter layers.
// An expired child is hidden and kept for the next birth.
void ParticleLayer::UpdateAttached(float timeStep, int32_t& live, int32_t& expired)
{
    const ParticleLayerDesc& d = mDesc;
    mBox.Reset();
    for (size_t i = 0; i < mAttached.size(); ++i)
    {
        ParticleEffect* effect = mAttached[i].get();
        if (effect != nullptr && effect->AsParticle().alive)
        {
            ParticleEffect::ParticleState& s = effect->AsParticle();
            if (s.expired)
            {
                ++live;
                ++expired;
                if (d.mType == 1)
                {
                    InitAttachedAsParticle(*effect);
                    s.alive = false;
                }
                continue;
            }
            ++live;
            s.age += timeStep;
            if (s.age > s.lifetime)
            {
                effect->Stop();
                effect->HideLayers();
                s.expired = true;
                continue;
            }
            const float t = s.lifetime > 0.0f ? s.age / s.lifetime : 1.0f;
            const float speed = d.mNewSpeed.Evaluate(t) + s.speedOffset * t;
            if (d.mRotation)
            {
                s.angles += (s.spinStart + (s.spinEnd - s.spinStart) * t) * timeStep;
                effect->SetEulerAngles(mEulerAngles + s.angles);
            }
            kit::Vector position = effect->GetPosition();
            Move(position, s.direction, speed, timeStep);
            effect->SetPosition(position);
            effect->Update(timeStep);
            mBox.Inflate(effect->GetBoundingBox());
            ++mFlying;
            continue;
        }
        if (mAccumulator < 1.0f)
            continue;
        if (effect == nullptr)
            effect = MakeAttached(i);
        if (effect == nullptr)
            continue;
        if (ParticleManager* manager = ParticleManager::GetInstance())
        {
            if (ParticleEffectTemplate* effectTemplate = manager->LoadParticleEffect(d.mEmitterName.c_str()))
                effect->RebuildFromTemplate(*effectTemplate);
        }
        InitAttachedAsParticle(*effect);
        effect->Start();
        effect->AsParticle().alive = true;
        if (ParticleManager* manager = ParticleManager::GetInstance())
            effect->SetDetailLevel(manager->GetDetailLevel());
        mAccumulator -= 1.0f;
        ++mFlying;
    }
    if (!mBox.IsValid())
        EmptyBoxAtPosition();
}

// Fills the layer as if it had been running for a while. The count is what a steady birth rate
// keeps alive: lifetime 2, variation 1 and rate 10 give 2.5 * 10 = 25, limited to the slots.
void ParticleLayer::PreWarm()
{
    const ParticleLayerDesc& d = mDesc;
    const size_t slots = HasEmitter() ? mAttached.size() : mPool.size();
    const float wanted = (d.mLifetime + d.mLifetimeVariation * 0.5f) * d.mBirthRate;
    size_t count = 0;
    // The limit of 1e9 comes before the cast, since converting a float too large for size_t is
    // undefined.
    if (wanted > 0.0f)
        count = std::min(slots, static_cast<size_t>(std::min(wanted, 1e9f)));
    if (!HasEmitter())
    {
        mLive_.clear();
        for (size_t i = 0; i < count; ++i)
        {
            Particle& p = mPool[i];
            Spawn(p);
            p.alive = true;
            mLive_.push_back(&p);
            const float u = LayerU01();
            const float a = p.lifetime * u;
            p.age = a;
            p.color =
                ParticleColor{ColorByte(d.mColorRed.Evaluate(u)), ColorByte(d.mColorGreen.Evaluate(u)),
                              ColorByte(d.mColorBlue.Evaluate(u)), ColorByte(d.mColorAlpha.Evaluate(u))};
            p.size =
                (d.mNewSize.Evaluate(u) + p.startSizeOffset + (p.endSizeOffset - p.startSizeOffset) * u) *
                mSizeScale;
            const float s0 = d.mNewSpeed.Evaluate(0.0f);
            const float s1 = d.mNewSpeed.Evaluate(1.0f) + p.speedOffset;
            // The distance covered if speed goes evenly from s0 to s1 over the life: with lifetime
            // 2, s0 10, s1 20 and age 1 it is 10 + 2.5 = 12.5 along the direction, plus half
            // gravity times age squared. Collisions are not traced here.
            if (p.lifetime != 0.0f)
                p.position +=
                    ((p.direction * ((s1 - s0) / p.lifetime) + d.mGravity) * (a / 2.0f) + p.direction * s0) *
                    a;
            // Gravity's gain in velocity divided by the mean speed (s0 + s1) / 2, in line with the
            // direction step in Move.
            if (s0 + s1 != 0.0f)
                p.direction += d.mGravity * (2.0f * a / (s0 + s1));
            if (d.mRotation)
                p.rotationAngle = LayerU01() * 6.28318f;
            if (d.mDistort)
                p.stretch = d.mDistortionStart + (d.mDistortionEnd - d.mDistortionStart) * u;
        }
        return;
    }
    for (size_t i = 0; i < count; ++i)
    {
        ParticleEffect* effect = mAttached[i] ? mAttached[i].get() : MakeAttached(i);
        if (effect == nullptr)
            continue;
        ParticleEffect::ParticleState& s = effect->AsParticle();
        InitAttachedAsParticle(*effect);
        s.alive = true;
        const float a = LayerU01() * s.lifetime;
        s.age = a;
        const float s0 = d.mNewSpeed.Evaluate(0.0f);
        const float s1 = d.mNewSpeed.Evaluate(1.0f) + s.speedOffset;
        kit::Vector position = effect->GetPosition();
        if (s.lifetime != 0.0f)
            position +=
                ((s.direction * ((s1 - s0) / s.lifetime) + d.mGravity) * (a / 2.0f) + s.direction * s0) * a;
        if (s0 + s1 != 0.0f)
            s.direction += d.mGravity * (2.0f * a / (s0 + s1));
        effect->SetPosition(position);
        if (d.mRotation)
        {
            float angles[3];
            for (float& angle : angles)
                angle = LayerU01() * 6.28318f;
            s.angles = kit::Vector(angles[0], angles[1], angles[2]);
            effect->SetEulerAngles(effect->GetEulerAngles() + s.angles);
        }
        else
        {
            effect->SetEulerAngles(mEulerAngles);
        }
    }
}

// True tells the caller that the layer is done: stopped, disabled, or paused with nothing left
// alive. Waiting for the delay or being culled gives false. The update in which the particles of a
// one-shot layer run out still returns false, and the next one returns true.
bool ParticleLayer::Update(float timeStep)
{
    mDrawn = false;
    // Undoes an earlier Hide, so the stopped and disabled paths below hide the layer again each
    // time.
    RefreshRenderOrder();
    if (mStopped)
    {
        Hide();
        return true;
    }
    if (mNeedsStart)
    {
        Respawn();
        Start();
        mNeedsStart = false;
    }
    mElapsed += timeStep;
    if (mElapsed < mDesc.mDelay)
        return false;
    if (mDesc.mType == 0 && mDesc.mRestart && !mPaused)
    {
        const ParticleManager* manager = ParticleManager::GetInstance();
        mRestartCountdown -= manager != nullptr ? manager->GetTime() : timeStep;
        if (mRestartCountdown < 0.0f)
        {
            MarkExpiredDead();
            DrawRestartCountdown();
            if (mDesc.mFullInit)
            {
                Start();
            }
            else
            {
                mStopped = false;
                mPaused = false;
                mAccumulator = 0.0f;
                Show();
            }
        }
    }
    if (!mDesc.mEnabled)
    {
        Hide();
        return true;
    }
    if (mCulling && !mPaused && !mDesc.mComputeAlways && !IsVisible())
    {
        mInvisibleTime += timeStep;
        if (mInvisibleTime >= mDesc.mStayAlive)
        {
            // After the longest lifetime out of view, 3 for lifetime 2 and variation 1, a one-shot
            // layer has nothing left to show, so it ends. Other culled layers return with their
            // particles where they were.
            if (mDesc.mType == 0 && !mDesc.mRestart &&
                mInvisibleTime > mDesc.mLifetime + mDesc.mLifetimeVariation)
            {
                Stop();
                Hide();
            }
            return false;
        }
    }
    if (!mPaused)
        mAccumulator += mDesc.mBirthRate * timeStep;
    int32_t live = 0;
    int32_t expired = 0;
    mFlying = 0;
    if (HasEmitter())
        UpdateAttached(timeStep, live, expired);
    else
        UpdatePlain(timeStep, live, expired);
    UpdateLight();
    mInvisibleTime = 0.0f;
    // At most one birth is carried over, so a pool that was full for a while does not burst when
    // slots come free.
    mAccumulator = std::min(mAccumulator, 1.0f);
    mLive = mFlying > 0;
    if (!mPaused || live > 0)
    {
        // All occupied slots have expired, so a one-shot layer is over. Asking for live > 0 keeps
        // it from ending before its first birth.
        if (mDesc.mType == 0 && !mDesc.mRestart && live > 0 && live == expired)
        {
            Stop();
            Hide();
        }
        if (HasEmitter())
        {
            mActiveCount = 0;
            for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
            {
                if (effect)
                    mActiveCount += effect->GetActiveParticleCount();
            }
        }
        else
        {
            mActiveCount = live - expired;
            RebuildVertices();
        }
        mEmitting = !mStopped;
        mDrawn = true;
        return false;
    }
    mActiveCount = 0;
    Stop();
    Hide();
    mEmitting = false;
    return true;
}

// Writes a quad for each entry of mLive_ that still flies and rebuilds the box from them. When
// culling finds the layer out of view no vertices are touched; with mComputeAlways the box alone
// is worked out from the pool, so that the layer can come back into view.
void ParticleLayer::RebuildVertices()
{
    if (!mMesh || !mMeshObject)
        return;
    if (mCulling && mMeshObject->GetVisibleBitmask() == 0)
    {
        mMesh->SetPrimitiveCount(0);
        return;
    }
    if (mCulling && !IsVisible())
    {
        if (!mDesc.mComputeAlways)
            return;
        mBox.Reset();
        for (const Particle& p : mPool)
        {
            if (!p.alive || p.expired)
                continue;
            const kit::Vector half(p.size * 0.5f, p.size * 0.5f, p.size * 0.5f);
            mBox.Inflate(p.position - half);
            mBox.Inflate(p.position + half);
        }
        if (!mBox.IsValid())
            EmptyBoxAtPosition();
        return;
    }
    const int32_t vertexCount = mMesh->GetVertexCount();
    uint8_t* vertices = mMesh->LockVertices(0, vertexCount);
    if (vertices == nullptr)
        return;
    // a and b are the half-axis directions of a quad and n is its normal. Alignments 1 and 2
    // follow the layer, 3 uses only its first Euler angle, and the default takes the rotation of
    // the camera or the override.
    kit::Vector a(0.0f, 0.0f, 1.0f);
    kit::Vector b(0.0f, 1.0f, 0.0f);
    kit::Vector n(-1.0f, 0.0f, 0.0f);
    switch (mDesc.mAlignment)
    {
    case 1:
        a = mRotation * a;
        b = mRotation * b;
        n = mRotation * n;
        break;
    case 2:
        a = mRotation * a;
        b = mRotation * kit::Vector(-1.0f, 0.0f, 0.0f);
        n = mRotation * kit::Vector(0.0f, 1.0f, 0.0f);
        break;
    case 3:
    {
        const kit::Matrix3 flat = kit::EulerToMatrix(mEulerAngles.x, 0.0f, 0.0f);
        a = flat * kit::Vector(1.0f, 0.0f, 0.0f);
        b = flat * kit::Vector(0.0f, 1.0f, 0.0f);
        n = flat * kit::Vector(0.0f, 0.0f, 1.0f);
        break;
    }
    default:
    {
        const kit::Matrix3& camera =
            mHasOrientationOverride ? mOrientationOverride : kit::GetMainCamera().GetRotationMatrix();
        a = camera * a;
        b = camera * b;
        n = camera * n;
        break;
    }
    }
    const kit::Vector axis = n.Normalized();
    mBox.Reset();
    int32_t quads = 0;
    const int32_t capacity = vertexCount / 4;
    for (size_t i = 0; i < mLive_.size();)
    {
        const Particle& p = *mLive_[i];
        if (!p.alive || p.expired)
        {
            // Fills the gap with the last entry and does not advance i, so the moved entry is
            // checked next: A, dead, C, D becomes A, D, C. The drawing order changes with it.
            mLive_[i] = mLive_.back();
            mLive_.pop_back();
            continue;
        }
        ++i;
        if (quads >= capacity)
            continue;
        const float half = p.size * 0.5f;
        kit::Vector qa = a * half;
        kit::Vector qb = b * half;
        if (mDesc.mDistort)
        {
            // With distortion the stretch vector is one half-axis with its own length, and the
            // other stands at right angles to it and to the normal, p.size long.
            qa = -p.stretch;
            qb = n.Cross(qa).Normalized() * p.size;
        }
        if (mDesc.mRotation)
        {
            const kit::Matrix3 turn = kit::Matrix3::FromAxisAngle(axis, p.rotationAngle);
            qa = turn * qa;
            qb = turn * qb;
        }
        uint8_t* at = vertices + static_cast<size_t>(quads) * 4 * kVertexStride;
        PutVertex(at, p.position + qa - qb, p.u1, p.v0, p.color);
        PutVertex(at + kVertexStride, p.position + qa + qb, p.u0, p.v0, p.color);
        PutVertex(at + 2 * kVertexStride, p.position - qa + qb, p.u0, p.v1, p.color);
        PutVertex(at + 3 * kVertexStride, p.position - qa - qb, p.u1, p.v1, p.color);
        const kit::Vector extent(half, half, half);
        mBox.Inflate(p.position - extent);
        mBox.Inflate(p.position + extent);
        ++quads;
    }
    mMesh->UnlockVertices();
    // A strip draws two triangles fewer than it has indices: 3 quads use 16 indices and 14
    // triangles, 8 of them without area. With no quads the formula gives -4, hence the max. A list
    // draws 2 per quad.
    mMesh->SetPrimitiveCount(mStrips ? std::max(6 * quads - 4, 0) : 2 * quads);
    if (!mBox.IsValid())
        EmptyBoxAtPosition();
    if (mBox.IsValid())
        mMeshObject->SetVisibilityBoundingBox(mBox);
}

void ParticleLayer::SetOrientationOverride(const kit::Matrix3* rotation)
{
    mHasOrientationOverride = rotation != nullptr;
    if (rotation != nullptr)
        mOrientationOverride = *rotation;
}

void ParticleLayer::AddToRenderer()
{
    // neither the heat-haze nor the particle-lighting renderer exists yet:
    // every layer draws through its own mesh object
}

void ParticleLayer::CreateLight()
{
    mLight.reset();
    const kit::Vector at = IsPlaced() ? mPosition : kit::Vector(0.0f, 0.0f, 0.0f);
    mLight = kit::LightSource::Create(kit::LightType::Point, at, 100.0f * mDesc.mRadius.Length(), 1.0f);
    if (!mLight)
        return;
    mLight->SetMultiplier(1.0f);
    mLight->SetCorona(false);
    mLight->SetLensFlares(false);
    // Red goes in the lowest byte, then green and blue, with the top byte full: 255, 128, 0 gives
    // 0xFF0080FF.
    mLight->SetColor(static_cast<uint32_t>(mDesc.mLightRed) |
                     (static_cast<uint32_t>(mDesc.mLightGreen) << 8) |
                     (static_cast<uint32_t>(mDesc.mLightBlue) << 16) | 0xFF000000u);
    mLight->SetCastShadows(false);
    mLight->SetAttenuation(1);
    mLight->SetAttenuationTexture("atten/quad.dds");
    mLight->EnableColorAnimation(true);
    if (mDesc.mLightType == 2 || mDesc.mLightType == 3)
        mLight->StartColorAnimation(
            mDesc.mLightRed, mDesc.mLightGreen, mDesc.mLightBlue,
            mDesc.mLightType == 2 ? "fire_light_flicker00.dds" : "fire_light_pulse00.dds", 4.0f, 0.0f);
    UpdateLight();
}

// The light is on while more than 1 % of the slots are listed in mLive_: in a pool of 200, 2 are
// not enough and 3 are. Update calls this before RebuildVertices, so particles that expired in the
// same update still count.
void ParticleLayer::UpdateLight()
{
    if (!mLight)
        return;
    const size_t slots = HasEmitter() ? mAttached.size() : mPool.size();
    const float share = slots > 0 ? static_cast<float>(mLive_.size()) / static_cast<float>(slots) : 0.0f;
    mLight->SetEnabled(share > 0.01f);
    if (IsPlaced())
        mLight->SetPosition(mPosition + mDesc.mCenter);
}
