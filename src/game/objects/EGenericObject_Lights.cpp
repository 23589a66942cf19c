// The generic object's light sources, the particle effect of a
// particle-effect object, and the sounds that follow the object.

#include "audio/AHelper.h"
#include "game/controller/Game.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/map/ELightSource.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLRandom.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

// Night ends in the morning hour and begins in the evening hour, each at
// a random minute.
constexpr int32_t kMorningHour = 7;
constexpr int32_t kEveningHour = 19;

bool IsServing()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a game the answer is false, so nothing is queued or recorded for clients.
    return game != nullptr && IsServingGameType(game->GetGameType());
}

void LogMissingLightmap(const PrototypeLight& light, const EPrototype& prototype)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    const BLWString path = BLWString(u"mod:/Textures/lightmaps/") + light.mLightMap.ToWide();
    // With no file system the texture counts as missing and is logged.
    if (files != nullptr && files->Exists(path, true))
        return;
    const BLWString& name = prototype.GetName();
    ConsolePrintf("Missing lightmap texture %s, prototype: %S",
                  light.mLightMap.GetText() != nullptr ? light.mLightMap.GetText() : "",
                  name.GetText() != nullptr ? name.GetText() : u"");
}

} // namespace

// ---- Lights ----

void EGenericObject::CreateLights()
{
    if (mPrototype == nullptr)
        return;
    const auto& lights = mPrototype->GetLights();

    // the remembered states first: missing lights come on, and a map with
    // more entries than lights keeps only the prototype's lights
    if (mLightStates.size() < lights.size())
    {
        // emplace leaves existing entries alone, so a light that was switched off stays off. With
        // states {1: off} and lights 1 and 2, the result is {1: off, 2: on}.
        for (const auto& light : lights)
            mLightStates.emplace(light->mId, uint8_t{1});
    }
    else if (mLightStates.size() > lights.size())
    {
        std::map<int32_t, uint8_t> kept;
        for (const auto& light : lights)
        {
            // A light that is still in the prototype keeps its state, and one without an entry
            // comes on.
            const auto found = mLightStates.find(light->mId);
            kept[light->mId] = found != mLightStates.end() ? found->second : uint8_t{1};
        }
        mLightStates = std::move(kept);
    }

    mLights.clear();
    // Burn status is a bit mask: at stage 2 a light with status 2 or 3 is made, one with status 1
    // is not.
    const int32_t count = static_cast<int32_t>(
        std::count_if(lights.begin(), lights.end(),
                      [this](const auto& light) { return (light->mBurnStatus & mBurnStage) != 0; }));
    mLightCount = count;
    // With no light for this stage the method ends here, and mLightsDirty is left as it was.
    if (count == 0)
        return;

    // one set of night times and one flashing phase per rebuild, shared by
    // every light
    const int32_t morningMinute = BLRand() % 60;
    const int32_t eveningMinute = BLRand() % 60;
    // Vehicles get a random phase, so that two of them need not flash in step; other objects use
    // 0.
    const float flashPhase = mType == kActorVehicle ? static_cast<float>(BLRand()) / 32767.0f : 0.0f;
    mLights.reserve(static_cast<size_t>(count));
    for (const auto& light : lights)
    {
        if ((light->mBurnStatus & mBurnStage) == 0)
            continue;
        if (IsEditorMode())
            LogMissingLightmap(*light, *mPrototype);
        auto source = std::make_unique<ELightSource>(this, *light);
        source->SetMorningTime(kMorningHour, morningMinute, 0);
        source->SetEveningTime(kEveningHour, eveningMinute, 0);
        source->SetFlashPhase(flashPhase);
        // A remembered off state is applied to the new source, so a rebuild does not switch a dark
        // light back on.
        const auto state = mLightStates.find(light->mId);
        if (state != mLightStates.end() && state->second == 0)
            source->SetEnabled(false);
        mLights.push_back(std::move(source));
    }

    for (const auto& source : mLights)
    {
        source->SetPosition(mPosition);
        source->SetRotation(mRotation);
    }
    mLightsDirty = true;
}

void EGenericObject::DeleteLights()
{
    mLights.clear();
    mLightCount = 0;
    // The entries stay in the map with their state off. Since UpdateLights compares only the
    // sizes, emptying the map here would make it create the lights again.
    for (auto& state : mLightStates)
        state.second = 0;
}

void EGenericObject::UpdateLights(bool force)
{
    // Lights out of sight are not updated unless forced. The shortcut needs both a game and an
    // entity; without either, the update goes on.
    if (QOR::Game::GetInstance() != nullptr && mEntity != nullptr && !IsOnVisibleCell() && !force)
        return;
    if (mPrototype == nullptr || mPrototype->GetLights().empty())
        return;
    // A different number of states and prototype lights means the two no longer match, so the
    // lights are rebuilt before they are updated.
    if (mLightStates.size() != mPrototype->GetLights().size())
        CreateLights();
    for (const auto& source : mLights)
    {
        if (source != nullptr)
            source->Update();
    }
}

void EGenericObject::SetLightState(int32_t id, uint8_t state)
{
    for (const auto& source : mLights)
    {
        // a shadow copy keeps empty entries
        if (source != nullptr && source->GetLightId() == id)
            source->SetEnabled(state != 0);
    }
    // The state is stored even if no source has this id, for instance when the light belongs to
    // another burn stage. CreateLights applies it once that light is made.
    mLightStates[id] = state;
}

void EGenericObject::SwitchAllLightsOn()
{
    if (mPrototype == nullptr)
        return;
    // The loop takes the prototype's lights, not the existing sources, so lights outside the
    // current burn stage are remembered as on too.
    for (const auto& light : mPrototype->GetLights())
        SetLightState(light->mId, 1);
}

void EGenericObject::SwitchAllLightsOff()
{
    if (mPrototype == nullptr)
        return;
    for (const auto& light : mPrototype->GetLights())
        SetLightState(light->mId, 0);
}

// Switches every source of one type. This is separate from the per-light state: mLightStates is
// not changed, so a rebuild does not bring the type switch back from there.
void EGenericObject::SetLightTypeState(int32_t type, uint8_t on)
{
    bool matched = false;
    for (const auto& source : mLights)
    {
        if (source == nullptr || source->GetLightType() != type)
            continue;
        source->SetTypeSwitch(type, on != 0);
        matched = true;
    }
    // Nothing is recorded if no source had the type, or if this game does not serve clients.
    if (!matched || !IsServing())
        return;
    MarkChanged();
    mLightChanges.emplace_back(static_cast<uint8_t>(type), on);
}

bool EGenericObject::IsSearchlightOn() const
{
    for (const auto& source : mLights)
    {
        // The first special light decides; any later ones are not looked at.
        if (source != nullptr && source->GetLightType() == kLightTypeSpecial)
            return source->GetTypeSwitch(kLightTypeSpecial);
    }
    return false;
}

void EGenericObject::SetBlueLights(bool on)
{
    // The flag is set even if the object has no blue light.
    mBlueLightsOn = on;
    SetLightTypeState(kLightTypeBlue, on ? 1 : 0);
}

// ---- Particle effect ----

ParticleEffect* EGenericObject::GetParticleEffect() const
{
    const Emitter* emitter = AsEmitter(mEntity);
    return emitter != nullptr ? emitter->GetParticleEffect() : nullptr;
}

void EGenericObject::QueueToClients(MPEvent* event) const
{
    // The event is owned from the start, so it is deleted when there is no serving game. Otherwise
    // release hands it to the game's queue, and the caller must not use the pointer afterwards.
    std::unique_ptr<MPEvent> owned(event);
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsServingGameType(game->GetGameType()))
        game->QueueEventToClients(owned.release());
}

void EGenericObject::StartParticleEffect()
{
    ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return;
    effect->Start();
    // The effect is started here first and clients are told afterwards. The check also saves
    // creating an event that QueueToClients would only delete. The stop, pause and resume methods
    // follow the same pattern.
    if (IsServing())
        QueueToClients(new MPStartParticleEffectEvent(GetId()));
}

void EGenericObject::StopParticleEffect()
{
    ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return;
    effect->Stop();
    if (IsServing())
        QueueToClients(new MPStopParticleEffectEvent(GetId()));
}

void EGenericObject::PauseParticleEffect()
{
    ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return;
    effect->Pause();
    if (IsServing())
        QueueToClients(new MPPauseParticleEffectEvent(GetId()));
}

void EGenericObject::ResumeParticleEffect()
{
    ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return;
    effect->Resume();
    if (IsServing())
        QueueToClients(new MPResumeParticleEffectEvent(GetId()));
}

bool EGenericObject::IsParticleEffectStopped() const
{
    const ParticleEffect* effect = GetParticleEffect();
    // An object without an effect counts as stopped here, but as not finished in
    // IsParticleEffectFinished.
    return effect == nullptr || effect->IsStopped();
}

bool EGenericObject::IsParticleEffectFinished() const
{
    const ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return false;
    // An effect with no layers has nothing left to show and counts as finished.
    if (effect->IsStopped() || effect->GetLayerCount() == 0)
        return true;
    for (int32_t i = 0; i < effect->GetLayerCount(); ++i)
    {
        // Layers above the effect's detail level are passed over, so they cannot hold back the
        // end. At level 1, a layer of detail 2 is skipped.
        if (effect->GetLayer(i)->GetDesc().mDetail > effect->GetDetailLevel())
            continue;
        // A layer that no longer emits still holds the effect open until its last particle is
        // gone.
        if (effect->IsLayerEmitting(i) || effect->HasLiveParticles(i))
            return false;
    }
    return true;
}

// Copies each layer's description, lets fn change it from the stored base, and sets the layer up
// again. Working from the base means that repeated calls do not add up: with a base rate of 10, a
// factor of 0.5 gives 5 each time, not 5 and then 2.5.
template <typename Fn>
void EGenericObject::RescaleParticleLayers(Fn fn)
{
    ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return;
    // a prototype change or a save game can leave fewer stored bases than
    // the effect has layers: those layers keep their values
    const int32_t count = std::min(effect->GetLayerCount(), static_cast<int32_t>(mParticleLayerBase.size()));
    for (int32_t i = 0; i < count; ++i)
    {
        ParticleLayerDesc layer = effect->GetLayer(i)->GetDesc();
        fn(layer, mParticleLayerBase[static_cast<size_t>(i)]);
        effect->GetLayer(i)->Setup(layer);
    }
}

void EGenericObject::ScaleParticleEffect(float factor)
{
    RescaleParticleLayers([factor](ParticleLayerDesc& layer, const std::array<float, 5>& base)
                          { layer.mBirthRate = factor * base[0]; });
}

void EGenericObject::ScaleParticleSpeed(float factor)
{
    RescaleParticleLayers(
        [factor](ParticleLayerDesc& layer, const std::array<float, 5>& base)
        {
            // The indices follow the order in which InitInstance stores the base values, so a
            // change there has to be made here as well.
            layer.mStartSpeed = factor * base[1];
            layer.mEndSpeed = factor * base[2];
        });
}

void EGenericObject::ScaleParticleSize(float factor)
{
    RescaleParticleLayers(
        [factor](ParticleLayerDesc& layer, const std::array<float, 5>& base)
        {
            layer.mStartSize = factor * base[3];
            layer.mEndSize = factor * base[4];
        });
}

void EGenericObject::SetParticleDirection(float x, float y, float z)
{
    ParticleEffect* effect = GetParticleEffect();
    if (effect == nullptr)
        return;
    // The direction replaces the old one and needs no stored base, so this covers all layers,
    // including those without one.
    for (int32_t i = 0; i < effect->GetLayerCount(); ++i)
    {
        ParticleLayerDesc layer = effect->GetLayer(i)->GetDesc();
        layer.mDirection = kit::Vector(x, y, z, 1.0f);
        effect->GetLayer(i)->Setup(layer);
    }
}

// ---- Attached sounds ----

void EGenericObject::AttachSound(int32_t handle)
{
    // The handle is kept in any game, but only network handles are sent on to clients.
    mSounds.push_back(handle);
    if (IsServing() && EGameSound::IsNetworkHandle(handle))
        QueueToClients(new MPAttachSoundEvent(GetId(), handle));
}

void EGenericObject::UpdateAttachedSounds()
{
    AHelper* audio = AHelper::GetInstance();
    for (auto it = mSounds.begin(); it != mSounds.end();)
    {
        // Samples that have ended drop out of the list here. Without an audio helper every handle
        // counts as ended, so the list is emptied. erase returns the next element, which is why
        // only the other branch steps forward.
        if (audio != nullptr && audio->IsSampleActive(*it))
        {
            audio->SetSamplePosition(*it, mPosition);
            ++it;
        }
        else
            it = mSounds.erase(it);
    }
}
