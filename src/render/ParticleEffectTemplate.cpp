/*
 * Reads an effect's layer descriptions from an XML file and writes them back, with access by index
 * in between. Load starts from an empty list, so a failed load leaves no layers, and a successful
 * one ends with CheckNesting, which asks the ParticleManager about the effects that emitter layers
 * name. Save has the manager reload the effect under its bare file name. The descriptions are
 * owned here, and pointers to them end with RemoveLayer or the next Load.
 */
#include "render/ParticleEffectTemplate.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "render/ParticleManager.h"

#include <cstring>

namespace
{

// "base:Emitters/fire01.xml" -> "fire01"
std::string BaseName(const char* fileName)
{
    std::string name(fileName != nullptr ? fileName : "");
    // The directory goes first, so a dot in it cannot cut the name: "a.b/fire" gives "fire". Of
    // several dots only the last one counts: "fire.01.xml" gives "fire.01".
    const size_t slash = name.find_last_of("/\\:");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool ParticleEffectTemplate::Load(const char* fileName)
{
    mFileName = fileName != nullptr ? fileName : "";
    mLayers.clear();
    mLoaded = false;
    BLXmlDocument document;
    if (!document.LoadFile(mFileName.c_str()) || document.Error())
        return false;
    const BLXmlElement* effect = document.FirstChildElement("effect");
    if (effect == nullptr)
    {
        ConsolePrintf("?ParticleEffectTemplate::Load(\"%s\"): invalid emitter file", mFileName.c_str());
        return false;
    }
    int32_t soft = 0;
    if (effect->Attribute("soft", &soft) != nullptr)
        mSoft = soft != 0;
    const ParticleManager* manager = ParticleManager::GetInstance();
    const bool gameMode = manager != nullptr && manager->IsGameMode();
    for (const BLXmlElement* layer = effect->FirstChildElement("layer"); layer != nullptr;
         layer = layer->NextSiblingElement("layer"))
        AddLayer()->ReadElement(*layer, gameMode);
    mLoaded = true;
    // the editor asks again and warns; loading goes on either way
    CheckNesting();
    return true;
}

bool ParticleEffectTemplate::Save(const char* fileName) const
{
    BLXmlDocument document;
    document.InsertEndChild(BLXmlDeclaration("1.0", "", ""));
    BLXmlElement root("effect");
    root.SetAttribute("version", "0.1");
    root.SetAttribute("soft", mSoft ? 1 : 0);
    // Elements are attached first and then filled through the node that InsertEndChild returns,
    // not through the local object.
    BLXmlElement* effect = document.InsertEndChild(root)->ToElement();
    for (const std::unique_ptr<ParticleLayerDesc>& layer : mLayers)
    {
        BLXmlElement element("layer");
        layer->WriteElement(*effect->InsertEndChild(element)->ToElement());
    }
    const bool written = document.SaveFile(fileName);
    // Comes after the write, since a reload asked earlier could find the old file.
    if (ParticleManager* manager = ParticleManager::GetInstance())
        manager->ReloadParticleEffect(BaseName(fileName).c_str());
    return written;
}

ParticleLayerDesc* ParticleEffectTemplate::AddLayer()
{
    mLayers.push_back(std::make_unique<ParticleLayerDesc>(GetLayerCount()));
    return mLayers.back().get();
}

void ParticleEffectTemplate::RemoveLayer(int32_t index)
{
    if (index >= 0 && index < GetLayerCount())
        mLayers.erase(mLayers.begin() + index);
}

ParticleLayerDesc* ParticleEffectTemplate::GetLayerDesc(int32_t index)
{
    return index >= 0 && index < GetLayerCount() ? mLayers[static_cast<size_t>(index)].get() : nullptr;
}

const ParticleLayerDesc* ParticleEffectTemplate::GetLayerDesc(int32_t index) const
{
    return index >= 0 && index < GetLayerCount() ? mLayers[static_cast<size_t>(index)].get() : nullptr;
}

bool ParticleEffectTemplate::CopyLayerDesc(int32_t index, ParticleLayerDesc& target) const
{
    const ParticleLayerDesc* layer = GetLayerDesc(index);
    // On a bad index the target stays untouched.
    if (layer == nullptr)
        return false;
    target = *layer;
    return true;
}

// True when no emitter layer names an effect that has emitter layers itself, so effects nest one
// level deep at most. Though const, it may make the manager load the named effects. Without a
// manager nothing can be looked up and the answer is true.
bool ParticleEffectTemplate::CheckNesting() const
{
    ParticleManager* manager = ParticleManager::GetInstance();
    if (manager == nullptr)
        return true;
    // Example: an effect with an emitter layer naming B passes while B has plain layers, and fails
    // once a layer of B has mHasEmitter set.
    for (const std::unique_ptr<ParticleLayerDesc>& layer : mLayers)
    {
        if (!layer->mHasEmitter)
            continue;
        // loading it again from inside its own load would never end
        if (manager->IsLoadingEffect(layer->mEmitterName.c_str()))
            return false;
        const ParticleEffectTemplate* inner = manager->LoadParticleEffect(layer->mEmitterName.c_str());
        for (int32_t i = 0; i < inner->GetLayerCount(); ++i)
        {
            if (inner->GetLayerDesc(i)->mHasEmitter)
                return false;
        }
    }
    return true;
}
