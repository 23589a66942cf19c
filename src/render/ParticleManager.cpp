#include "render/ParticleManager.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLXmlDocument.h"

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
    // Destroys every running effect and template; no effect runs.
    mTemplates.clear();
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
    BLXmlDocument document;
    const BLString path = BLString::Formatted("base:Emitters/%s.xml", name);
    if (!document.LoadFile(path.GetText()) || document.RootElement() == nullptr)
        return &mMissing;
    auto loaded = std::make_unique<ParticleEffectTemplate>(ParticleEffectTemplate{name, true});
    ParticleEffectTemplate* result = loaded.get();
    mTemplates.emplace(key, std::move(loaded));
    return result;
}
