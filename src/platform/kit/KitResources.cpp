/*
 * Puts the model and texture managers behind one interface, so that callers can pick one by name
 * or purge both in one call. Two file-level objects without state of their own forward each
 * request to GetModelManager or GetTextureManager. Lookups return pointers to these objects, so a
 * caller must not delete what it gets.
 */
#include "platform/kit/KitResources.h"

#include "platform/kit/KitModel.h"
#include "platform/kit/KitTexture.h"
#include "platform/system/SysCharCase.h"

namespace kit
{

namespace
{

class ModelResources : public ResourceManagerRef
{
public:
    const char* GetName() const override { return "Models"; }
    int32_t GetResourceCount() const override { return GetModelManager().GetLoadedCount(); }
    int32_t PurgeUnusedResources() override { return GetModelManager().PurgeUnusedResources(); }
    // Models are shared by the entities that show them; a model is read
    // again only after it was purged.
    int32_t ReloadModifiedResources() override { return 0; }
};

class TextureResources : public ResourceManagerRef
{
public:
    const char* GetName() const override { return "Textures"; }
    int32_t GetResourceCount() const override { return GetTextureManager().GetLoadedCount(); }
    int32_t PurgeUnusedResources() override { return GetTextureManager().PurgeUnusedResources(); }
    int32_t ReloadModifiedResources() override { return GetTextureManager().ReloadModifiedResources(); }
};

ModelResources g_models;
TextureResources g_textures;

} // namespace

ResourceManagerRef* FindResourceManager(const std::string& name)
{
    if (sys::EqualsNoCase(name, "Models"))
        return &g_models;
    if (sys::EqualsNoCase(name, "Textures"))
        return &g_textures;
    return nullptr;
}

int32_t PurgeAllResourceManagers()
{
    // C++ leaves open which operand of the sum runs first, so neither purge may count on the other
    // being done.
    return g_models.PurgeUnusedResources() + g_textures.PurgeUnusedResources();
}

} // namespace kit
