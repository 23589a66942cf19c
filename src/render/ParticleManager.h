#pragma once
// The particle manager: particle effect templates and the running effects.
// It keeps the detail level and the game-mode flag and counts its updates; no
// effect runs. The graphics start-up creates it and the application's
// shutdown deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// A particle effect as loaded from its file; running effects are made from
// it. So far it records only its name and whether its file was read.
struct ParticleEffectTemplate
{
    std::string mName;
    bool mLoaded = false;
};

class ParticleManager : public BLSingleton<ParticleManager>
{
public:
    ParticleManager() = default;
    virtual ~ParticleManager() = default;

    // Detail 2 for effect detail 3, 4 for 4 and 5, else 1.
    static int32_t DetailForEffectDetail(int32_t effectDetail);
    void InitGraphics(int32_t effectDetail) { mDetail = DetailForEffectDetail(effectDetail); }
    int32_t GetDetailLevel() const { return mDetail; }
    // True while the game runs, false in the editor.
    void SetGameMode(bool game) { mGameMode = game; }
    bool IsGameMode() const { return mGameMode; }

    void Update(float timeStep);
    void PostUpdate();
    // Removes every running effect.
    void DestroyAll();
    int32_t GetUpdateCount() const { return mUpdates; }

    // The cached template of that name (ignoring case), loaded on first use
    // from "base:Emitters/" + name + ".xml"; a file that cannot be loaded
    // gives the template "missing".
    ParticleEffectTemplate* LoadParticleEffect(const char* name);
    int32_t GetTemplateCount() const { return static_cast<int32_t>(mTemplates.size()); }

private:
    int32_t mDetail = 1;
    bool mGameMode = true;
    int32_t mUpdates = 0;
    std::map<std::string, std::unique_ptr<ParticleEffectTemplate>> mTemplates;
    ParticleEffectTemplate mMissing{"missing", false};
};
