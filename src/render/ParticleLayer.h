#pragma once
// One layer of a running particle effect, as the effect drives it: its
// description, its play state (stopped, paused, needs start, delay, restart
// countdown), placement, culling, visibility and bounding box.
//
// No particles are simulated or drawn yet. What the simulation would tell
// (whether the layer still emits, whether particles of it are alive, how
// many) is set from outside with SetRunState; Update runs the layer's play
// state on it, so that effects start, stop, pause and finish as they will
// once particles fly.

#include "platform/kit/KitMath.h"
#include "render/ParticleLayerDesc.h"

#include <cstdint>

class ParticleEffect;

class ParticleLayer
{
public:
    explicit ParticleLayer(ParticleEffect* owner) : mOwner(owner) {}

    ParticleEffect* GetOwner() const { return mOwner; }

    // Takes the description (max particles at least 1), resets times and
    // counters, turns culling on, draws the restart countdown, kills the
    // particles and leaves the layer to be started by its first update.
    void Init(const ParticleLayerDesc& description);
    // Replaces the description without touching the particles; game code
    // reads the description, changes it and sets it back to scale a layer.
    void Setup(const ParticleLayerDesc& description) { mDesc = description; }
    const ParticleLayerDesc& GetDesc() const { return mDesc; }

    // Clears stopped, paused and the particles owed, and shows the layer.
    void Start();
    // Every particle is emitted afresh.
    void Respawn();
    void Stop() { mStopped = true; }
    // A layer not started yet is respawned first.
    void Pause();
    void Resume() { mPaused = false; }
    bool IsStopped() const { return mStopped; }
    bool IsPaused() const { return mPaused; }

    void Show() { mVisible = true; }
    void Hide();
    bool IsShown() const { return mVisible; }
    bool WasDrawnThisFrame() const { return mDrawn; }

    // A placed layer's box moves with it; the first placement moves
    // nothing, so the box does not stretch from the origin.
    void SetPosition(const kit::Vector& position);
    const kit::Vector& GetPosition() const { return mPosition; }
    bool IsPlaced() const { return mPosition.x < kNotPlaced; }
    void SetRotationMatrix(const kit::Matrix3& rotation, const kit::Vector& eulerAngles);
    const kit::Matrix3& GetRotationMatrix() const { return mRotation; }
    const kit::Vector& GetEulerAngles() const { return mEulerAngles; }
    void SetCulling(bool culling) { mCulling = culling; }
    bool GetCulling() const { return mCulling; }
    void SetSizeScale(float scale) { mSizeScale = scale; }
    float GetSizeScale() const { return mSizeScale; }

    // What the simulation reports: still emitting, particles alive, and the
    // active particle count of the last update.
    void SetRunState(bool emitting, bool live);
    bool IsEmitting() const { return mEmitting; }
    bool HasLiveParticles() const { return mLive; }
    void SetActiveParticleCount(int32_t count) { mActiveCount = count; }
    int32_t GetActiveParticleCount() const { return mActiveCount; }

    // One frame of timeStep seconds of game time; true when the layer has
    // finished.
    bool Update(float timeStep);
    // The layer's position plus and minus 1 once placed; empty before.
    const kit::BoundingBox& GetBoundingBox() const { return mBox; }

private:
    static constexpr float kNotPlaced = 1e30f;

    void DrawRestartCountdown();
    void RefreshBox();

    ParticleEffect* mOwner = nullptr;
    ParticleLayerDesc mDesc;
    kit::BoundingBox mBox;
    kit::Vector mPosition{kNotPlaced, kNotPlaced, kNotPlaced};
    kit::Vector mEulerAngles{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    float mAccumulator = 0.0f;
    float mElapsed = 0.0f;
    float mInvisibleTime = 0.0f;
    float mRestartCountdown = 0.0f;
    float mSizeScale = 1.0f;
    int32_t mActiveCount = 0;
    bool mStopped = false;
    bool mPaused = false;
    bool mCulling = false;
    bool mNeedsStart = false;
    bool mVisible = true;
    bool mDrawn = false;
    bool mEmitting = true;
    bool mLive = false;
};
