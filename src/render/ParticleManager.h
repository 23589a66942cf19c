#pragma once
// The particle manager: the single owner of the particle effect templates
// and of the running effects. Game code makes effects by name, moves them
// and hands them back for destruction; the application creates the manager
// at start-up, lets it pick its detail level in the graphics start-up,
// updates it after the game tick and post-updates it after the engine's own
// update loop, and deletes it at shutdown. The game controller listens to
// it and finds effects across the network through its id registry.
//
// Removal while the live effects are walked (an effect destroyed from the
// listener or from another effect's update) only flags the entry; the
// effect itself is freed when the walk ends, so the walk never meets freed
// memory.

#include "ge_baselib/BLSingleton.h"
#include "render/ParticleEffect.h"
#include "render/ParticleEffectTemplate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Told of every effect the manager makes and, before it goes, of every
// effect it destroys, so that whoever keeps a pointer lets go of it.
class IParticleEffectListener
{
public:
    virtual ~IParticleEffectListener() = default;
    virtual void OnEffectCreated(ParticleEffect* /*effect*/) {}
    virtual void OnEffectDestroyed(ParticleEffect* effect) = 0;
};

class ParticleManager : public BLSingleton<ParticleManager>
{
public:
    static constexpr const char* kEmitterFolder = "base:Emitters/";

    ParticleManager() = default;
    virtual ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Detail 2 for graphics quality 3, 4 for 4 and 5, else 1.
    static int32_t DetailForEffectDetail(int32_t effectDetail);
    // The detail level from the graphics quality; network ids start again
    // from 1.
    void InitGraphics(int32_t effectDetail)
    {
        mDetail = DetailForEffectDetail(effectDetail);
        mNextId = 1;
    }
    int32_t GetDetailLevel() const { return mDetail; }
    // True while the game runs, false in the editor: the game lights fire
    // layers through the renderer.
    void SetGameMode(bool game) { mGameMode = game; }
    bool IsGameMode() const { return mGameMode; }

    // Once per frame after the game tick; timeStep is the frame time.
    void Update(float timeStep);
    // Once per frame after the engine's update loop: hands the layers drawn
    // this frame to the application's heat-haze and particle-lighting
    // renderers (none exist yet, so nothing is handed over).
    void PostUpdate();
    int32_t GetUpdateCount() const { return mUpdates; }
    // The frame's time step of the last update: frame time times the game
    // speed.
    float GetTime() const { return mTimeStep; }

    // At shutdown: every effect and every template goes, without the
    // listener. Names remembered as missing are looked for again.
    void DestroyAll();
    // Every effect with a registered id goes as DestroyEffect does (the
    // listener hears of each); a match or map ends.
    void DestroyEffectsWithIds();
    // Hide every layer of every effect / show those within each effect's
    // detail level.
    void HideAll();
    void ShowAll();

    // The template of that name (ignoring case), loaded on first use from
    // the emitter folder. A file that cannot be loaded is reported and
    // replaced by "missing", cached under the requested name; when
    // "missing" fails too, an empty template that is not cached (the name
    // is remembered, so the folders are not walked again for it).
    ParticleEffectTemplate* LoadParticleEffect(const char* name);
    // Loads the file again after the editor saved it; the old template
    // stays alive for whoever holds it. False, with a message, when the
    // file cannot be loaded.
    bool ReloadParticleEffect(const char* name);
    int32_t GetTemplateCount() const { return static_cast<int32_t>(mTemplates.size()); }
    // While a template of that name is being loaded.
    bool IsLoadingEffect(const char* name) const;

    // A new running effect built from the template at the manager's detail
    // level; the listener hears of it. Null only when the listener
    // destroyed it while it was told of it.
    ParticleEffect* CreateEffectFromTemplate(const ParticleEffectTemplate& effectTemplate);
    // CreateEffectFromTemplate(LoadParticleEffect(name)): an unknown name
    // gives the "missing" effect or one without layers. Null only when the
    // listener destroyed the effect in OnEffectCreated.
    ParticleEffect* CreateEffect(const char* name);
    // A new running effect of no template, made empty for its saved state
    // to be loaded into.
    ParticleEffect* CreateEmptyEffect();
    // Tells the listener, then removes and frees the effect. Null or an
    // effect the manager does not hold changes nothing.
    void DestroyEffect(ParticleEffect* effect);
    int32_t GetEffectCount() const { return mEffectCount; }
    bool IsLive(const ParticleEffect* effect) const;

    // The next network id (from 1).
    int32_t NextId() { return mNextId++; }
    // Adds the effect under its id unless the id is taken.
    void RegisterId(ParticleEffect* effect);
    // Removes the effect's id entry when it is that effect's.
    void UnregisterId(ParticleEffect* effect);
    // The effect registered under that id, or null.
    ParticleEffect* FindEffectByNetworkId(int32_t id) const;

    // One listener; null clears the slot.
    void SetListener(IParticleEffectListener* listener) { mListener = listener; }
    void ClearListener() { mListener = nullptr; }
    IParticleEffectListener* GetListener() const { return mListener; }

private:
    struct LiveEffect
    {
        std::unique_ptr<ParticleEffect> effect;
        bool removed = false;
    };
    using EffectMap = std::map<uint64_t, LiveEffect>;

    ParticleEffect* AddEffect(std::unique_ptr<ParticleEffect> effect);
    EffectMap::iterator FindLive(const ParticleEffect* effect);
    void PurgeRemoved();
    static std::string Key(const char* name);

    IParticleEffectListener* mListener = nullptr;
    int32_t mDetail = 1;
    bool mGameMode = false;
    int32_t mUpdates = 0;
    int32_t mNextId = 1;
    float mTimeStep = 0.0f;

    // templates by lower-case name
    std::map<std::string, std::unique_ptr<ParticleEffectTemplate>> mTemplates;
    // replaced by a reload while an editor may still hold them
    std::vector<std::unique_ptr<ParticleEffectTemplate>> mRetiredTemplates;
    // names whose file and "missing" both failed, with their empty template
    std::map<std::string, std::unique_ptr<ParticleEffectTemplate>> mMissingNames;
    // lower-case names being loaded now
    std::set<std::string> mLoading;

    // in creation order
    EffectMap mEffects;
    std::unordered_map<const ParticleEffect*, uint64_t> mEffectKeys;
    uint64_t mNextEffectKey = 0;
    int32_t mEffectCount = 0;
    int32_t mIterating = 0;
    bool mRemovalPending = false;

    std::map<int32_t, ParticleEffect*> mIds;
};
