#pragma once
// One layer of a running particle effect: a fixed pool of particles emitted
// from an emission volume, aged and moved under the description's curves
// and gravity, bounced off the world, drawn as quads through one dynamic
// mesh, optionally lighting its surroundings with one point light. A layer
// whose description names an emitter effect runs whole effects in place of
// particles (its attached effects).
//
// Random numbers come from the process-wide 15-bit generator, drawn in a
// fixed order, so that a seeded run repeats.

#include "platform/kit/KitMath.h"
#include "render/ParticleLayerDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

class ParticleEffect;
class EmitterPrimitiveList;
class SnapshotReader;
class SnapshotWriter;

namespace kit
{
class LightSource;
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

struct Particle
{
    bool alive = false;
    bool expired = false;
    kit::Vector position{0.0f, 0.0f, 0.0f};
    int32_t distortCopy = 0;
    kit::Vector stretch{0.0f, 0.0f, 0.0f};
    float rotationStartSpeed = 0.0f;
    float rotationEndSpeed = 0.0f;
    float rotationAngle = 0.0f;
    kit::Vector stretchComplement{0.0f, 0.0f, 0.0f};
    float size = 0.0f;
    ParticleColor color;
    float age = 0.0f;
    float startSizeOffset = 0.0f;
    float endSizeOffset = 0.0f;
    float speedOffset = 0.0f;
    float lifetime = 0.0f;
    kit::Vector direction{0.0f, 0.0f, 0.0f};
    int32_t frame = 0;
    int32_t framesLeft = 0;
    bool flipU = false;
    bool flipV = false;
    float u0 = 0.0f;
    float u1 = 0.0f;
    float v0 = 0.0f;
    float v1 = 0.0f;
    float frameTimer = 0.0f;
};

// What 16-bit indices address at 4 vertices a particle.
inline constexpr int32_t kMaxLayerParticles = 16384;
// The particles a layer's attached effects hold together, at most: a layer
// that names an emitter effect gets no more attached effects than this
// budget fills with the emitter template's particles (at least one), so a
// file cannot multiply one layer's limit by another's.
inline constexpr int64_t kMaxChildParticles = kMaxLayerParticles;

class ParticleLayer
{
public:
    // The settings every layer reads: how much of its direction a particle
    // keeps after a bounce, and whether quads form one strip (else a list).
    static float GetBounceFactor();
    static bool UsesStrips();

    explicit ParticleLayer(ParticleEffect* owner);
    ~ParticleLayer();
    ParticleLayer(const ParticleLayer&) = delete;
    ParticleLayer& operator=(const ParticleLayer&) = delete;

    ParticleEffect* GetOwner() const { return mOwner; }

    // New render objects, pool (or attached-effect slots) and light for the
    // description (max particles within 1 .. kMaxLayerParticles), times and
    // counters reset, culling on, the restart countdown drawn, the particles
    // dead; the first update respawns and starts the layer.
    void Init(const ParticleLayerDesc& description);
    // Replaces the description without touching pools or meshes (texture
    // and technique follow); game code reads the description, changes it
    // and sets it back to scale a layer.
    void Setup(const ParticleLayerDesc& description);
    const ParticleLayerDesc& GetDesc() const { return mDesc; }

    // Clears stopped, paused and the particles owed, and shows the layer;
    // with full init the pool is pre-warmed.
    void Start();
    // Every slot is emitted afresh.
    void Respawn();
    void Stop();
    // A layer not started yet is respawned first.
    void Pause();
    void Resume();
    // Hides the attached effects and kills the particles.
    void Clear();
    bool IsStopped() const { return mStopped; }
    bool IsPaused() const { return mPaused; }

    void Show();
    void Hide();
    bool IsShown() const { return mVisible; }
    bool WasDrawnThisFrame() const { return mDrawn; }
    // Whether the box lies in the main render context's view.
    bool IsVisible() const;

    // A placed layer's box moves with it; the first placement moves
    // nothing, so the box does not stretch from the origin.
    void SetPosition(const kit::Vector& position);
    const kit::Vector& GetPosition() const { return mPosition; }
    bool IsPlaced() const { return mPosition.x < kNotPlaced; }
    void SetRotationMatrix(const kit::Matrix3& rotation, const kit::Vector& eulerAngles);
    const kit::Matrix3& GetRotationMatrix() const { return mRotation; }
    const kit::Vector& GetEulerAngles() const { return mEulerAngles; }
    // Moves the particles and attached effects in flight.
    void Translate(const kit::Vector& offset);
    void SetCulling(bool culling) { mCulling = culling; }
    bool GetCulling() const { return mCulling; }
    void SetSizeScale(float scale);
    float GetSizeScale() const { return mSizeScale; }
    // Shape 3 takes its start points from the list (not owned).
    void SetEmitterPrimitives(EmitterPrimitiveList* primitives) { mPrimitives = primitives; }

    // What the layer reports after its last update (or what was set since):
    // still emitting, particles alive.
    void SetRunState(bool emitting, bool live);
    bool IsEmitting() const { return mEmitting; }
    bool HasLiveParticles() const { return mLive; }
    void SetActiveParticleCount(int32_t count) { mActiveCount = count; }
    int32_t GetActiveParticleCount() const { return mActiveCount; }

    // One frame of timeStep seconds of game time; true when the layer has
    // finished.
    bool Update(float timeStep);
    const kit::BoundingBox& GetBoundingBox() const { return mBox; }

    // The pool, the live list and the attached effects.
    const std::vector<Particle>& GetParticles() const { return mPool; }
    int32_t GetLiveCount() const { return static_cast<int32_t>(mLive_.size()); }
    const std::vector<std::unique_ptr<ParticleEffect>>& GetAttachedEffects() const { return mAttached; }

    // Render state.
    const std::shared_ptr<kit::MeshBuffer>& GetMeshBuffer() const { return mMesh; }
    const std::shared_ptr<kit::MeshBufferObject>& GetMeshObject() const { return mMeshObject; }
    const std::shared_ptr<kit::LightSource>& GetLight() const { return mLight; }
    // The normal-map name of a lit layer's texture name.
    static std::string NormalMapName(const std::string& textureName);
    // Owner's priority scale times priority (truncated) plus its offset.
    int32_t GetRenderOrder() const;
    // Writes the live particles' quads and the box (called by Update).
    void RebuildVertices();
    // Quads facing a camera of their own in place of the main camera (a
    // view drawing the layer from elsewhere, as the thermal view); null puts
    // the main camera back. Layers of a fixed alignment are not affected.
    // Refresh rebuilds the quads at once.
    void SetOrientationOverride(const kit::Matrix3* rotation);
    bool HasOrientationOverride() const { return mHasOrientationOverride; }
    void Refresh() { RebuildVertices(); }
    // For a layer drawn this frame: hands the mesh to the haze or lighting
    // renderer where one exists.
    void AddToRenderer();

    // The effect snapshot's layer block (see ParticleLayerSnapshot.cpp).
    // Both answer false when the bytes do not fit or make no sense.
    bool WriteSnapshot(SnapshotWriter& out) const;
    bool ReadSnapshot(SnapshotReader& in, int32_t depth);

private:
    static constexpr float kNotPlaced = 1e30f;

    bool HasEmitter() const { return mDesc.mHasEmitter; }
    kit::Matrix3 mOrientationOverride;
    bool mHasOrientationOverride = false;
    void ReleaseRenderObjects();
    void CreateRenderObjects();
    void CreateLight();
    void UpdateLight();
    void RefreshRenderOrder();
    void DrawRestartCountdown();
    void PreWarm();
    void KillParticles();
    void MarkExpiredDead();
    kit::Vector EmissionPoint(bool boxForPrimitives);
    void Spawn(Particle& p);
    void ResetParticle(Particle& p) const;
    void SetTextureRect(Particle& p) const;
    void Animate(Particle& p, float timeStep) const;
    void Move(kit::Vector& position, kit::Vector& direction, float speed, float timeStep) const;
    void EmptyBoxAtPosition();
    // attached effects
    ParticleEffect* MakeAttached(size_t slot);
    // The attached effect slots a layer with emitter gets for the wanted
    // number: cut to the child budget, with a warning, when the emitter
    // template's particles would exceed it.
    size_t AttachedSlots(size_t wanted) const;
    void InitAttachedAsParticle(ParticleEffect& effect);
    void PreWarmAttached(ParticleEffect& effect);
    void UpdatePlain(float timeStep, int32_t& live, int32_t& expired);
    void UpdateAttached(float timeStep, int32_t& live, int32_t& expired);

    ParticleEffect* mOwner = nullptr;
    ParticleLayerDesc mDesc;
    kit::BoundingBox mBox;
    kit::Vector mPosition{kNotPlaced, kNotPlaced, kNotPlaced, kNotPlaced};
    kit::Vector mEulerAngles{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    EmitterPrimitiveList* mPrimitives = nullptr;
    std::vector<Particle> mPool;
    std::vector<Particle*> mLive_;
    std::vector<std::unique_ptr<ParticleEffect>> mAttached;
    float mAccumulator = 0.0f;
    float mElapsed = 0.0f;
    float mInvisibleTime = 0.0f;
    float mRestartCountdown = 0.0f;
    float mSizeScale = 1.0f;
    int32_t mActiveCount = 0;
    // alive and not expired after the last pool pass
    int32_t mFlying = 0;
    bool mStopped = false;
    bool mPaused = false;
    bool mCulling = false;
    bool mNeedsStart = false;
    bool mVisible = true;
    bool mDrawn = false;
    bool mEmitting = true;
    bool mLive = false;
    // the index form the mesh was built with
    bool mStrips = true;

    std::shared_ptr<kit::MeshBuffer> mMesh;
    std::shared_ptr<kit::MeshBufferObject> mMeshObject;
    std::shared_ptr<kit::LightSource> mLight;
};
