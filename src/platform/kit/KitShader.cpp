/*
 * Stores the data of techniques and the names of loaded shader libraries. The one shared manager
 * keeps a list of library names, which must hold at least one entry before a technique can be
 * created. A technique is handed out as a shared pointer that the manager does not keep, so
 * releasing a library leaves it alone.
 */
#include "platform/kit/KitShader.h"

#include "platform/system/SysCharCase.h"

#include <algorithm>

namespace kit
{

namespace
{

// Library names are compared here without regard to case; constant names are map keys and must
// match exactly.
bool SameName(const std::string& a, const std::string& b)
{
    return sys::EqualsNoCase(a, b);
}

} // namespace

bool Technique::SetConstant(const std::string& name, float x, float y, float z, float w)
{
    if (name.empty())
        return false;
    // Setting a name again overwrites its four values.
    mConstants[name] = {x, y, z, w};
    return true;
}

bool Technique::GetConstant(const std::string& name, std::array<float, 4>& out) const
{
    const auto found = mConstants.find(name);
    if (found == mConstants.end())
        return false;
    out = found->second;
    return true;
}

void Technique::SetTexture(int32_t sampler, std::shared_ptr<Texture> texture)
{
    // A null texture removes the sampler's entry, so the map never holds a null.
    if (texture)
        mTextures[sampler] = std::move(texture);
    else
        mTextures.erase(sampler);
}

std::shared_ptr<Texture> Technique::GetTexture(int32_t sampler) const
{
    const auto found = mTextures.find(sampler);
    return found == mTextures.end() ? nullptr : found->second;
}

bool ShaderLibraryManager::LoadShaderLibrary(const std::string& name)
{
    if (name.empty())
        return false;
    // Keeps one entry per name: after "shaders/vx_base", loading "Shaders/VX_Base" returns true
    // and adds nothing.
    if (!IsLoaded(name))
        mLibraries.push_back(name);
    return true;
}

bool ShaderLibraryManager::IsLoaded(const std::string& name) const
{
    return std::any_of(mLibraries.begin(), mLibraries.end(),
                       [&](const std::string& l) { return SameName(l, name); });
}

void ShaderLibraryManager::ReleaseShaderLibrary(const std::string& name)
{
    mLibraries.erase(std::remove_if(mLibraries.begin(), mLibraries.end(),
                                    [&](const std::string& l) { return SameName(l, name); }),
                     mLibraries.end());
}

std::shared_ptr<Technique> ShaderLibraryManager::CreateTechnique(const std::string& effect,
                                                                 const std::string& parameters, int32_t flags)
{
    if (effect.empty() || mLibraries.empty())
        return nullptr;
    // The parameter text is stored as given, without being parsed.
    auto technique = std::make_shared<Technique>(effect, parameters);
    technique->SetFlags(flags);
    return technique;
}

ShaderLibraryManager& GetShaderLibraryManager()
{
    static ShaderLibraryManager manager;
    return manager;
}

} // namespace kit
