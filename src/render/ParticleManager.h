#pragma once
// The particle manager: particle effect templates and the running effects.
// It keeps the detail level and the game-mode flag and counts its updates; no
// effect runs. The graphics start-up creates it and the application's
// shutdown deletes it.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A particle effect as loaded from its file; running effects are made from
// it. So far it records only its name and whether its file was read.
struct ParticleEffectTemplate
{
    std::string mName;
    bool mLoaded = false;
};

// One layer (emitter) of a particle effect as its description gives it: the
// birth rate, the start and end speed and size, the direction (w 1), and
// the lowest detail level at which the layer runs.
struct ParticleLayerDescription
{
    float mBirthRate = 0.0f;
    float mStartSpeed = 0.0f;
    float mEndSpeed = 0.0f;
    float mStartSize = 0.0f;
    float mEndSize = 0.0f;
    kit::Vector mDirection{0.0f, 0.0f, 1.0f, 1.0f};
    int32_t mMinDetail = 0;
};

// A running particle effect made from a template. It records what its users
// ask of it: placement, pause and resume, enabling, and the live particle
// count (set from outside while no simulation runs). Its saved state is the
// name, placement, the flags and the particle count.
class ParticleEffect : public IParticleEffectState
{
public:
    explicit ParticleEffect(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    void SetPosition(const kit::Vector& position) { mPosition = position; }
    const kit::Vector& GetPosition() const { return mPosition; }
    void SetRotation(const kit::Matrix3& rotation) { mRotation = rotation; }
    const kit::Matrix3& GetRotation() const { return mRotation; }
    // Start runs the emitters from the beginning; Stop ends them (the stopped
    // flag).
    void Start()
    {
        mStopped = false;
        mStarts += 1;
    }
    void Stop() { mStopped = true; }
    bool IsStopped() const { return mStopped; }
    int32_t GetStartCount() const { return mStarts; }
    // The detail level the effect runs at: layers whose minimum detail lies
    // above it do not run. The manager gives its own at creation.
    void SetDetailLevel(int32_t level) { mDetailLevel = level; }
    int32_t GetDetailLevel() const { return mDetailLevel; }
    // The emitters stop; the particles live on.
    void Pause() { mPaused = true; }
    void Resume() { mPaused = false; }
    bool IsPaused() const { return mPaused; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    // An effect whose emitters ran out; a restart runs it again, stopped or
    // not.
    void SetFinished(bool finished) { mFinished = finished; }
    bool IsFinished() const { return mFinished; }
    void Restart()
    {
        mFinished = false;
        mStopped = false;
        mRestarts += 1;
    }
    int32_t GetRestartCount() const { return mRestarts; }
    int32_t GetParticleCount() const { return mParticles; }
    void SetParticleCount(int32_t count) { mParticles = count; }
    // Its layers; a description is copied out and set up again as a whole.
    int32_t GetLayerCount() const { return static_cast<int32_t>(mLayers.size()); }
    // Null out of range.
    const ParticleLayerDescription* GetLayer(int32_t index) const
    {
        return index >= 0 && index < GetLayerCount() ? &mLayers[static_cast<size_t>(index)] : nullptr;
    }
    // False (and nothing changed) out of range.
    bool SetLayer(int32_t index, const ParticleLayerDescription& layer)
    {
        if (index < 0 || index >= GetLayerCount())
            return false;
        mLayers[static_cast<size_t>(index)] = layer;
        return true;
    }
    void AddLayer(const ParticleLayerDescription& layer)
    {
        mLayers.push_back(layer);
        mLayerStates.push_back(LayerState{});
    }
    // A layer's run state: whether it still emits and whether particles of
    // it are alive (set from outside while no simulation runs). False out of
    // range.
    bool IsLayerEmitting(int32_t index) const
    {
        return index >= 0 && index < GetLayerCount() && mLayerStates[static_cast<size_t>(index)].mEmitting;
    }
    bool HasLiveParticles(int32_t index) const
    {
        return index >= 0 && index < GetLayerCount() && mLayerStates[static_cast<size_t>(index)].mLive;
    }
    void SetLayerState(int32_t index, bool emitting, bool live)
    {
        if (index >= 0 && index < GetLayerCount())
            mLayerStates[static_cast<size_t>(index)] = LayerState{emitting, live};
    }
    // With culling off the effect updates even while it is not visible.
    void SetVisibilityCulling(bool culling) { mVisibilityCulling = culling; }
    bool GetVisibilityCulling() const { return mVisibilityCulling; }
    // A set flag makes the manager's per-frame update pass the effect by
    // (an effect of a network last-sent copy).
    void SetUpdateSkipped(bool skipped) { mUpdateSkipped = skipped; }
    bool IsUpdateSkipped() const { return mUpdateSkipped; }
    // Above 0 while the effect is mirrored to the clients under that id.
    void SetNetworkId(int32_t id) { mNetworkId = id; }
    int32_t GetNetworkId() const { return mNetworkId; }

    // 4 + 64 bytes: flags, particle count, position (4 floats), rotation
    // (9 floats) and 3 reserved floats.
    static constexpr int32_t kStateBytes = 72;
    int32_t SaveState(void* buffer, int32_t capacity) override;
    int32_t LoadState(const void* data, int32_t size) override;

private:
    std::string mName;
    kit::Vector mPosition;
    kit::Matrix3 mRotation;
    bool mPaused = false;
    bool mEnabled = true;
    bool mFinished = false;
    int32_t mRestarts = 0;
    int32_t mParticles = 0;
    int32_t mNetworkId = 0;
    std::vector<ParticleLayerDescription> mLayers;
    struct LayerState
    {
        bool mEmitting = true;
        bool mLive = false;
    };
    std::vector<LayerState> mLayerStates;
    bool mStopped = false;
    bool mVisibilityCulling = true;
    bool mUpdateSkipped = false;
    int32_t mStarts = 0;
    int32_t mDetailLevel = 1;
};

// Told of every running effect just before the manager destroys it, so that
// whoever keeps a pointer to the effect lets go of it.
class IParticleEffectListener
{
public:
    virtual ~IParticleEffectListener() = default;
    virtual void OnParticleNotification() {}
    virtual void OnParticleEffectEvent(ParticleEffect* effect) = 0;
};

class ParticleManager : public BLSingleton<ParticleManager>
{
public:
    ParticleManager() = default;
    virtual ~ParticleManager() = default;

    // Detail 2 for effect detail 3, 4 for 4 and 5, else 1.
    static int32_t DetailForEffectDetail(int32_t effectDetail);
    // Also starts the network ids again from 1.
    void InitGraphics(int32_t effectDetail)
    {
        mDetail = DetailForEffectDetail(effectDetail);
        mNextId = 1;
    }
    int32_t GetDetailLevel() const { return mDetail; }
    // True while the game runs, false in the editor.
    void SetGameMode(bool game) { mGameMode = game; }
    bool IsGameMode() const { return mGameMode; }

    void Update(float timeStep);
    void PostUpdate();
    // Removes every running effect (the listener hears of each).
    void DestroyAll();
    int32_t GetUpdateCount() const { return mUpdates; }

    // The cached template of that name (ignoring case), loaded on first use
    // from "base:Emitters/" + name + ".xml"; a file that cannot be loaded
    // gives the template "missing", and the name is not looked for again
    // until DestroyAll (every fire object asks for its effects, and a
    // failed look-up walks the folders).
    ParticleEffectTemplate* LoadParticleEffect(const char* name);
    int32_t GetTemplateCount() const { return static_cast<int32_t>(mTemplates.size()); }

    // A new running effect of that template; the manager keeps it until
    // DestroyEffect. Null for an empty name.
    ParticleEffect* CreateEffect(const char* name);
    // A new running effect of no template, made empty for its saved state
    // to be loaded into; the manager keeps it until DestroyEffect.
    ParticleEffect* CreateEmptyEffect();
    // Tells the listener, then removes the effect. Null or an effect the
    // manager does not know changes nothing.
    void DestroyEffect(ParticleEffect* effect);
    // The next free network id (from 1), for an effect the clients mirror.
    int32_t NextId() { return mNextId++; }
    // The running effect mirrored under that network id, or null.
    ParticleEffect* FindEffectByNetworkId(int32_t id) const;
    int32_t GetEffectCount() const { return static_cast<int32_t>(mEffects.size()); }
    bool IsLive(const ParticleEffect* effect) const;

    // One listener; null clears the slot.
    void SetListener(IParticleEffectListener* listener) { mListener = listener; }
    IParticleEffectListener* GetListener() const { return mListener; }

private:
    IParticleEffectListener* mListener = nullptr;
    int32_t mDetail = 1;
    bool mGameMode = true;
    int32_t mUpdates = 0;
    int32_t mNextId = 1;
    std::map<std::string, std::unique_ptr<ParticleEffectTemplate>> mTemplates;
    ParticleEffectTemplate mMissing{"missing", false};
    // lower-case names whose file could not be loaded
    std::set<std::string> mMissingNames;
    std::vector<std::unique_ptr<ParticleEffect>> mEffects;
};
