#include "render/ParticleManager.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>
#include <cstring>

int32_t ParticleManager::DetailForEffectDetail(int32_t effectDetail)
{
    if (effectDetail == 3)
        return 2;
    if (effectDetail == 4 || effectDetail == 5)
        return 4;
    return 1;
}

void ParticleManager::Update(float /*timeStep*/)
{
    ++mUpdates;
}

void ParticleManager::PostUpdate()
{
    // Hands the layers drawn this frame to their renderers; no effect runs.
}

void ParticleManager::DestroyAll()
{
    if (mListener != nullptr)
    {
        for (const std::unique_ptr<ParticleEffect>& effect : mEffects)
            mListener->OnParticleEffectEvent(effect.get());
    }
    mEffects.clear();
    mTemplates.clear();
    mMissingNames.clear();
}

ParticleEffectTemplate* ParticleManager::LoadParticleEffect(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return &mMissing;
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(BLToLower(c));
    const auto found = mTemplates.find(key);
    if (found != mTemplates.end())
        return found->second.get();
    if (mMissingNames.count(key) != 0)
        return &mMissing;
    BLXmlDocument document;
    const BLString path = BLString::Formatted("base:Emitters/%s.xml", name);
    if (!document.LoadFile(path.GetText()) || document.RootElement() == nullptr)
    {
        mMissingNames.insert(std::move(key));
        return &mMissing;
    }
    auto loaded = std::make_unique<ParticleEffectTemplate>(ParticleEffectTemplate{name, true});
    ParticleEffectTemplate* result = loaded.get();
    mTemplates.emplace(key, std::move(loaded));
    return result;
}

ParticleEffect* ParticleManager::CreateEffect(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    LoadParticleEffect(name);
    mEffects.push_back(std::make_unique<ParticleEffect>(name));
    mEffects.back()->SetDetailLevel(mDetail);
    return mEffects.back().get();
}

ParticleEffect* ParticleManager::CreateEmptyEffect()
{
    mEffects.push_back(std::make_unique<ParticleEffect>(std::string()));
    return mEffects.back().get();
}

void ParticleManager::DestroyEffect(ParticleEffect* effect)
{
    const auto found =
        std::find_if(mEffects.begin(), mEffects.end(),
                     [effect](const std::unique_ptr<ParticleEffect>& e) { return e.get() == effect; });
    if (found == mEffects.end())
        return;
    if (mListener != nullptr)
        mListener->OnParticleEffectEvent(effect);
    // the listener may not destroy effects, but look again all the same
    const auto again =
        std::find_if(mEffects.begin(), mEffects.end(),
                     [effect](const std::unique_ptr<ParticleEffect>& e) { return e.get() == effect; });
    if (again != mEffects.end())
        mEffects.erase(again);
}

ParticleEffect* ParticleManager::FindEffectByNetworkId(int32_t id) const
{
    if (id <= 0)
        return nullptr;
    for (const std::unique_ptr<ParticleEffect>& effect : mEffects)
    {
        if (effect->GetNetworkId() == id)
            return effect.get();
    }
    return nullptr;
}

bool ParticleManager::IsLive(const ParticleEffect* effect) const
{
    return std::any_of(mEffects.begin(), mEffects.end(),
                       [effect](const std::unique_ptr<ParticleEffect>& e) { return e.get() == effect; });
}

int32_t ParticleEffect::SaveState(void* buffer, int32_t capacity)
{
    if (buffer == nullptr || capacity < kStateBytes)
        return -1;
    float values[16] = {mPosition.x, mPosition.y, mPosition.z, mPosition.w};
    std::memcpy(values + 4, mRotation.m, sizeof(mRotation.m));
    const int32_t flags = (mPaused ? 1 : 0) | (mEnabled ? 2 : 0);
    auto* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, &flags, 4);
    std::memcpy(out + 4, &mParticles, 4);
    std::memcpy(out + 8, values, 64);
    return kStateBytes;
}

int32_t ParticleEffect::LoadState(const void* data, int32_t size)
{
    if (data == nullptr || size < kStateBytes)
        return -1;
    const auto* in = static_cast<const uint8_t*>(data);
    int32_t flags = 0;
    int32_t particles = 0;
    float values[16];
    std::memcpy(&flags, in, 4);
    std::memcpy(&particles, in + 4, 4);
    std::memcpy(values, in + 8, 64);
    if (particles < 0)
        return -1;
    mPaused = (flags & 1) != 0;
    mEnabled = (flags & 2) != 0;
    mParticles = particles;
    mPosition = kit::Vector(values[0], values[1], values[2], values[3]);
    std::memcpy(mRotation.m, values + 4, sizeof(mRotation.m));
    return kStateBytes;
}
