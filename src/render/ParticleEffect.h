#pragma once
// A running particle effect: an ordered list of layers built from a template
// that share a position, a rotation, a detail level and the play flags.
// Effects are made and destroyed only by the particle manager; game code
// keeps the pointer, moves the effect, starts, stops, pauses and resumes it,
// and hands it back for destruction.
//
// Play states: running; paused (Pause, until Resume); finished (set by
// Update once no layer within the detail level runs, cleared by Start,
// Restart and Resume). Stop does not finish an effect by itself: the next
// Update does once every layer has ended.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"
#include "render/ParticleLayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EmitterPrimitiveList;
class ParticleEffectTemplate;
class SnapshotReader;
class SnapshotWriter;

class ParticleEffect : public IParticleEffectState
{
public:
    explicit ParticleEffect(std::string name = std::string()) : mName(std::move(name)) {}
    ~ParticleEffect() override;
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    // The name of the template the effect was built from.
    const std::string& GetName() const { return mName; }
    bool IsSoft() const { return mSoft; }

    // One layer per description of the template, in order; each starts
    // culled (SetVisibilityCulling(false) turns that off).
    void BuildFromTemplate(const ParticleEffectTemplate& effectTemplate);
    // Keeps the existing layers where it can: surplus ones go from the
    // front, the others are initialised again in place from the
    // description at their position, missing ones are added.
    void RebuildFromTemplate(const ParticleEffectTemplate& effectTemplate);
    // A layer initialised from the description, at the end.
    ParticleLayer* AddLayer(const ParticleLayerDesc& description);
    // A layer of this effect is deleted; any other pointer changes nothing.
    void RemoveLayer(ParticleLayer* layer);
    // A new layer from the description takes the place of the one at the
    // index and is restarted. False out of range.
    bool ReplaceLayer(int32_t index, const ParticleLayerDesc& description);
    int32_t GetLayerCount() const { return static_cast<int32_t>(mLayers.size()); }
    // Null past the end.
    ParticleLayer* GetLayer(int32_t index);
    const ParticleLayer* GetLayer(int32_t index) const;

    void SetPosition(const kit::Vector& position);
    const kit::Vector& GetPosition() const { return mPosition; }
    // The matrix and the Euler angles made from it, here and in every layer.
    void SetRotation(const kit::Matrix3& rotation);
    // Degrees (yaw, pitch, roll); here and in every layer.
    void SetEulerAngles(const kit::Vector& angles);
    const kit::Matrix3& GetRotation() const { return mRotation; }
    const kit::Vector& GetEulerAngles() const { return mEulerAngles; }
    // Around the position and every running layer, as of the last update.
    const kit::BoundingBox& GetBoundingBox() const { return mBox; }

    void Start();
    // Every layer emits afresh, then starts.
    void Restart();
    // Every layer emits afresh without starting.
    void RespawnAll();
    void Stop();
    // The layers emit nothing new; live particles keep moving.
    void Pause();
    void Resume();
    bool IsPaused() const { return mPaused; }
    // Whether Stop was asked since the last Start or Restart.
    bool IsStopped() const { return mStopped; }
    int32_t GetStartCount() const { return mStarts; }
    int32_t GetRestartCount() const { return mRestarts; }

    // Off hides every layer; on shows those within the detail level. A
    // hidden layer that keeps running shows again at its next update.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mEnabled; }
    void SetVisibilityCulling(bool culling);
    bool GetVisibilityCulling() const { return mVisibilityCulling; }
    // Layers whose detail lies above the level are hidden and neither
    // updated nor waited for. The same level again changes nothing.
    void SetDetailLevel(int32_t level);
    int32_t GetDetailLevel() const { return mDetailLevel; }
    void SetSizeScale(float scale);

    // True when finished, or without layers, or when every layer within the
    // detail level has stopped and is neither continuous nor restarting.
    bool IsFinished() const;
    // Sets the finished flag as an update would (for an effect whose layers
    // are driven from outside).
    void SetFinished(bool finished) { mFinished = finished; }
    // Once per frame by the manager: nothing once finished; else the box
    // starts at the position, every layer within the detail level runs and
    // the effect finishes when all of them answer finished.
    void Update(float timeStep);

    // The layers' active particles of the last update plus the count set
    // from outside (restored with a snapshot while no layer simulates).
    int32_t GetActiveParticleCount() const;
    void SetParticleCount(int32_t count) { mParticles = count; }
    // A layer's simulation state set from outside; nothing out of range.
    void SetLayerState(int32_t index, bool emitting, bool live);
    bool IsLayerEmitting(int32_t index) const;
    bool HasLiveParticles(int32_t index) const;

    // A frozen effect is neither updated nor drawn by the manager (a copy
    // kept for the network's last-sent state).
    void SetUpdateSkipped(bool skipped) { mUpdateSkipped = skipped; }
    bool IsUpdateSkipped() const { return mUpdateSkipped; }
    // The manager destroys the effect in the update in which it finishes.
    void SetDestroyWhenFinished(bool destroy) { mDestroyWhenFinished = destroy; }
    bool GetDestroyWhenFinished() const { return mDestroyWhenFinished; }
    // A layer's render order is scale times its priority plus the offset.
    void SetPriority(float scale, int32_t offset)
    {
        mPriorityScale = scale;
        mPriorityOffset = offset;
    }
    float GetPriorityScale() const { return mPriorityScale; }
    int32_t GetPriorityOffset() const { return mPriorityOffset; }

    // The network-wide id, above 0 once given; giving one registers the
    // effect with the manager under it (the first effect of an id keeps it).
    void SetNetworkId(int32_t id);
    int32_t GetNetworkId() const { return mNetworkId; }
    bool HasId() const { return mNetworkId > 0; }

    // What an effect attached to a layer moves by, as a particle would.
    struct ParticleState
    {
        float age = 0.0f;
        float lifetime = 0.0f;
        float speedOffset = 0.0f;
        kit::Vector direction{0.0f, 0.0f, 0.0f};
        kit::Vector angles{0.0f, 0.0f, 0.0f};
        kit::Vector spinStart{0.0f, 0.0f, 0.0f};
        kit::Vector spinEnd{0.0f, 0.0f, 0.0f};
        bool expired = false;
        bool alive = false;
    };
    ParticleState& AsParticle() { return mAsParticle; }
    const ParticleState& AsParticle() const { return mAsParticle; }
    // An effect run by a layer of another effect; its own emitter layers
    // make no effects.
    void SetAttachedEffect(bool attached) { mAttachedEffect = attached; }
    bool IsAttachedEffect() const { return mAttachedEffect; }
    // Hides every layer / shows those within the detail level.
    void HideLayers();
    void ShowLayers();
    // Start points of shape-3 layers (not owned; null for none).
    void SetEmitterPrimitives(EmitterPrimitiveList* primitives);

    // The whole running state as one block (layers, pools, attached
    // effects, timers and flags); the number of bytes, or -1 when it does
    // not fit (nothing more is written) or the block is damaged (the effect
    // is left without layers).
    int32_t WriteSnapshot(void* buffer, int32_t capacity) const;
    int32_t ReadSnapshot(const void* data, int32_t size);
    bool WriteSnapshot(SnapshotWriter& out) const;
    bool ReadSnapshot(SnapshotReader& in, int32_t depth);
    // The effect block after the layers.
    static constexpr int32_t kSnapshotTailBytes = 163;
    int32_t SaveState(void* buffer, int32_t capacity) override { return WriteSnapshot(buffer, capacity); }
    int32_t LoadState(const void* data, int32_t size) override { return ReadSnapshot(data, size); }

private:
    std::unique_ptr<ParticleLayer> MakeLayer(const ParticleLayerDesc& description);
    bool IsWithinDetail(const ParticleLayer& layer) const { return layer.GetDesc().mDetail <= mDetailLevel; }

    std::vector<std::unique_ptr<ParticleLayer>> mLayers;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f};
    kit::Vector mEulerAngles{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    kit::BoundingBox mBox{kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(0.0f, 0.0f, 0.0f)};
    bool mVisibilityCulling = false;
    bool mPaused = false;
    bool mFinished = false;
    float mPriorityScale = 100.0f;
    int32_t mPriorityOffset = 0;
    bool mUpdateSkipped = false;
    int32_t mDetailLevel = 1;
    std::string mName;
    int32_t mNetworkId = 0;
    bool mDestroyWhenFinished = false;
    bool mSoft = false;
    // what game code asked, kept for its checks
    bool mStopped = false;
    bool mEnabled = true;
    int32_t mStarts = 0;
    int32_t mRestarts = 0;
    int32_t mParticles = 0;
    ParticleState mAsParticle;
    bool mAttachedEffect = false;
};
