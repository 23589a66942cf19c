/*
 * Loads particle effect templates from XML on demand, caches them by lower-case name, and owns the
 * effects built from them. A create call goes from name to template to a new entry in the effect
 * map, after which the listener is told. Update advances the entries in creation order and
 * destroys those that ask to go when finished. A second map leads from an effect's address to its
 * key in the effect map, and an id map serves network lookups. While Update walks, DestroyEffect
 * only flags an entry, and the flagged ones are freed once the outermost walk is over.
 */
#include "render/ParticleManager.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"

#include <algorithm>

namespace
{

// The factor is 1 when the console variable does not exist, so the frame time then passes through
// unchanged.
float GameSpeed()
{
    static ConsoleVarHandle setting("k7_gamespeed");
    const ConsoleVar* speed = setting.Get();
    return speed != nullptr ? speed->GetFloat() : 1.0f;
}

} // namespace

ParticleManager::~ParticleManager()
{
    mIds.clear();
    mTemplates.clear();
    mRetiredTemplates.clear();
    mMissingNames.clear();
    // the effects' destructors find no registry entry left to remove
    EffectMap effects;
    // The map is emptied before the effects are freed, so a destructor that calls back into the
    // manager meets empty containers, not one being torn down.
    effects.swap(mEffects);
    mEffectKeys.clear();
    mEffectCount = 0;
    effects.clear();
}

// Values outside 3 to 5 fall through to the lowest level: 5 gives 4, while 2 and 7 both give 1.
int32_t ParticleManager::DetailForEffectDetail(int32_t effectDetail)
{
    if (effectDetail == 3)
        return 2;
    if (effectDetail == 4 || effectDetail == 5)
        return 4;
    return 1;
}

// The template, missing-name and loading containers are all keyed through this, so "Fire" and
// "fire" share one entry. Null counts as the empty name.
std::string ParticleManager::Key(const char* name)
{
    std::string key(name != nullptr ? name : "");
    for (char& c : key)
        c = static_cast<char>(BLToLower(c));
    return key;
}

// ---- Templates ----

bool ParticleManager::IsLoadingEffect(const char* name) const
{
    return mLoading.count(Key(name)) != 0;
}

ParticleEffectTemplate* ParticleManager::LoadParticleEffect(const char* name)
{
    if (name == nullptr)
        name = "";
    const std::string key = Key(name);
    const auto found = mTemplates.find(key);
    if (found != mTemplates.end())
        return found->second.get();
    const auto missing = mMissingNames.find(key);
    if (missing != mMissingNames.end())
        return missing->second.get();

    // an effect whose layers name it again is not loaded from inside its
    // own load (the nesting check asks IsLoadingEffect first)
    const bool outermost = mLoading.insert(key).second;
    auto loaded = std::make_unique<ParticleEffectTemplate>(name);
    bool ok = loaded->Load(BLString::Formatted("%s%s.xml", kEmitterFolder, name).GetText());
    if (!ok)
    {
        ConsolePrintf(
            "?ParticleManager::LoadParticleEffect(\"%s\"): can't find effect, replacing with 'missing')",
            name);
        // A fresh object, so nothing the failed load may have filled in mixes with the
        // replacement. It still carries the requested name.
        loaded = std::make_unique<ParticleEffectTemplate>(name);
        ok = loaded->Load(BLString::Formatted("%s%s.xml", kEmitterFolder, "missing").GetText());
    }
    // Only the call that put the name into the set takes it out. A nested load of the same name
    // leaves the mark for the outer one.
    if (outermost)
        mLoading.erase(key);
    if (!ok)
    {
        ConsolePrintf("?ParticleManager::LoadParticleEffect(\"%s\"): invalid effect name (Unable to load "
                      "'missing' effect as well!)",
                      name);
        ParticleEffectTemplate* empty = loaded.get();
        mMissingNames.emplace(key, std::move(loaded));
        return empty;
    }
    // the nesting check of a file that names itself may have cached it
    // already: the first template of a name stays
    const auto placed = mTemplates.emplace(key, std::move(loaded));
    // Read from the map and not from loaded, which has been moved from and may have lost to an
    // earlier entry.
    return placed.first->second.get();
}

bool ParticleManager::ReloadParticleEffect(const char* name)
{
    if (name == nullptr)
        name = "";
    const std::string key = Key(name);
    const auto found = mTemplates.find(key);
    if (found != mTemplates.end())
    {
        // Moving the owner leaves the template at its address, so pointers to it stay good. This
        // comes before the load, so after a failed reload the name has no cached template.
        mRetiredTemplates.push_back(std::move(found->second));
        mTemplates.erase(found);
    }
    auto loaded = std::make_unique<ParticleEffectTemplate>(name);
    const bool outermost = mLoading.insert(key).second;
    const bool ok = loaded->Load(BLString::Formatted("%s%s.xml", kEmitterFolder, name).GetText());
    if (outermost)
        mLoading.erase(key);
    if (!ok)
    {
        ConsolePrintf("?ParticleManager::LoadParticleEffect(\"%s\"): invalid effect name", name);
        return false;
    }
    mMissingNames.erase(key);
    mTemplates.emplace(key, std::move(loaded));
    return true;
}

// ---- Effects ----

ParticleEffect* ParticleManager::AddEffect(std::unique_ptr<ParticleEffect> effect)
{
    ParticleEffect* raw = effect.get();
    // Keys only count up, which makes the map's order the creation order and puts a new effect at
    // the end.
    const uint64_t key = mNextEffectKey++;
    mEffects.emplace(key, LiveEffect{std::move(effect), false});
    mEffectKeys.emplace(raw, key);
    ++mEffectCount;
    return raw;
}

ParticleEffect* ParticleManager::CreateEffectFromTemplate(const ParticleEffectTemplate& effectTemplate)
{
    ParticleEffect* effect = AddEffect(std::make_unique<ParticleEffect>());
    effect->BuildFromTemplate(effectTemplate);
    effect->SetDetailLevel(mDetail);
    if (mListener != nullptr)
    {
        mListener->OnEffectCreated(effect);
        // A listener that destroyed the effect while it was told of it
        // leaves nothing to hand out: the caller would keep a pointer to an
        // effect that is gone (or goes once the update ends).
        if (!IsLive(effect))
            return nullptr;
    }
    return effect;
}

ParticleEffect* ParticleManager::CreateEffect(const char* name)
{
    return CreateEffectFromTemplate(*LoadParticleEffect(name));
}

ParticleEffect* ParticleManager::CreateEmptyEffect()
{
    // Neither the listener nor the manager's detail level is involved here, unlike in
    // CreateEffectFromTemplate.
    return AddEffect(std::make_unique<ParticleEffect>());
}

// Goes from address to key to entry without dereferencing the pointer, so an effect already freed
// is simply not found. A flagged entry counts as gone although its memory still exists.
ParticleManager::EffectMap::iterator ParticleManager::FindLive(const ParticleEffect* effect)
{
    const auto key = mEffectKeys.find(effect);
    if (key == mEffectKeys.end())
        return mEffects.end();
    const auto found = mEffects.find(key->second);
    if (found == mEffects.end() || found->second.removed)
        return mEffects.end();
    return found;
}

bool ParticleManager::IsLive(const ParticleEffect* effect) const
{
    return effect != nullptr && const_cast<ParticleManager*>(this)->FindLive(effect) != mEffects.end();
}

void ParticleManager::DestroyEffect(ParticleEffect* effect)
{
    if (effect == nullptr || FindLive(effect) == mEffects.end())
        return;
    if (mListener != nullptr)
        mListener->OnEffectDestroyed(effect);
    // the listener may have destroyed it itself
    const auto found = FindLive(effect);
    if (found == mEffects.end())
        return;
    // Lowered when the effect is flagged, not when it is freed, so the count leaves out effects
    // awaiting the purge. FindLive above keeps a second call from lowering it twice.
    --mEffectCount;
    if (effect->HasId())
        UnregisterId(effect);
    if (mIterating > 0)
    {
        found->second.removed = true;
        mRemovalPending = true;
        return;
    }
    // The address leaves the index first, so IsLive is already false while the effect's destructor
    // runs.
    mEffectKeys.erase(effect);
    mEffects.erase(found);
}

// Does nothing inside a walk; the walk that brings mIterating back to 0 does the freeing.
void ParticleManager::PurgeRemoved()
{
    if (mIterating > 0 || !mRemovalPending)
        return;
    mRemovalPending = false;
    for (auto it = mEffects.begin(); it != mEffects.end();)
    {
        if (it->second.removed)
        {
            mEffectKeys.erase(it->second.effect.get());
            it = mEffects.erase(it);
        }
        else
            ++it;
    }
}

void ParticleManager::Update(float timeStep)
{
    ++mUpdates;
    // A frame of 0.02 at game speed 0.5 advances the effects by 0.01.
    mTimeStep = timeStep * GameSpeed();
    // A counter and not a flag, so a nested Update cannot purge entries the outer walk still
    // stands on.
    ++mIterating;
    for (auto it = mEffects.begin(); it != mEffects.end();)
    {
        // the successor first: the effect may go below
        const auto next = std::next(it);
        LiveEffect& entry = it->second;
        if (!entry.removed && !entry.effect->IsUpdateSkipped())
        {
            ParticleEffect* effect = entry.effect.get();
            effect->Update(mTimeStep);
            // The pointer is still good even if the effect was destroyed during its own update,
            // since that only flagged it. DestroyEffect then ignores the repeat.
            if (effect->GetDestroyWhenFinished() && effect->IsFinished())
                DestroyEffect(effect);
        }
        it = next;
    }
    --mIterating;
    PurgeRemoved();
}

void ParticleManager::PostUpdate()
{
    // haze layers and layers lit by the renderer go to the application's
    // heat-haze and particle-lighting renderers; the application has
    // neither yet, so nothing is handed over
}

void ParticleManager::HideAll()
{
    for (auto& [key, entry] : mEffects)
    {
        if (entry.removed)
            continue;
        for (int32_t i = 0; i < entry.effect->GetLayerCount(); ++i)
            entry.effect->GetLayer(i)->Hide();
    }
}

void ParticleManager::ShowAll()
{
    for (auto& [key, entry] : mEffects)
    {
        if (entry.removed)
            continue;
        ParticleEffect& effect = *entry.effect;
        for (int32_t i = 0; i < effect.GetLayerCount(); ++i)
        {
            ParticleLayer* layer = effect.GetLayer(i);
            // With an effect at detail 2, layers of detail 1 and 2 are shown and one of detail 4
            // is left as it is.
            if (layer->GetDesc().mDetail <= effect.GetDetailLevel())
                layer->Show();
        }
    }
}

// Frees at once without regard to mIterating, so it must be called outside an Update walk.
void ParticleManager::DestroyAll()
{
    mIds.clear();
    EffectMap effects;
    effects.swap(mEffects);
    mEffectKeys.clear();
    mEffectCount = 0;
    mRemovalPending = false;
    effects.clear();
    mTemplates.clear();
    mRetiredTemplates.clear();
    mMissingNames.clear();
}

void ParticleManager::DestroyEffectsWithIds()
{
    // Copied first because DestroyEffect erases from mIds, which would invalidate an iterator
    // standing on that entry.
    std::vector<ParticleEffect*> registered;
    for (const auto& [id, effect] : mIds)
        registered.push_back(effect);
    for (ParticleEffect* effect : registered)
    {
        // an earlier listener call may have destroyed it
        if (IsLive(effect))
            DestroyEffect(effect);
    }
}

// ---- Ids ----

void ParticleManager::RegisterId(ParticleEffect* effect)
{
    // Ids of 0 and below are not registered. With a taken id, emplace changes nothing and the
    // first effect stays findable.
    if (effect != nullptr && effect->GetNetworkId() > 0)
        mIds.emplace(effect->GetNetworkId(), effect);
}

void ParticleManager::UnregisterId(ParticleEffect* effect)
{
    if (effect == nullptr)
        return;
    // Looked up by the effect's present id, so an effect has to be unregistered before its id
    // changes, or the old entry stays.
    const auto found = mIds.find(effect->GetNetworkId());
    // the first effect of an id keeps it: a later one with the same id
    // takes nothing away when it goes
    if (found != mIds.end() && found->second == effect)
        mIds.erase(found);
}

ParticleEffect* ParticleManager::FindEffectByNetworkId(int32_t id) const
{
    const auto found = mIds.find(id);
    return found != mIds.end() ? found->second : nullptr;
}
