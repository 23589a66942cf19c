#pragma once
// Shader libraries and techniques. A technique is made from an effect of a
// loaded library by name, with a parameter text of "name=value;" pairs that
// picks the effect's variant; its passes take textures per sampler and
// named four-float constants. Headless, a technique is only this data: the
// backend that draws reads it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

class Texture;

class Technique
{
public:
    Technique(std::string effect, std::string parameters)
        : mEffect(std::move(effect)), mParameters(std::move(parameters))
    {
    }

    const std::string& GetEffectName() const { return mEffect; }
    const std::string& GetParameterText() const { return mParameters; }
    // The creation flags (2: the technique blends over what is drawn).
    void SetFlags(int32_t flags) { mFlags = flags; }
    int32_t GetFlags() const { return mFlags; }

    // A named constant of the technique's constant buffer; false for an
    // empty name.
    bool SetConstant(const std::string& name, float x, float y, float z, float w);
    // False (and out untouched) when the constant was never set.
    bool GetConstant(const std::string& name, std::array<float, 4>& out) const;
    const std::map<std::string, std::array<float, 4>>& GetConstants() const { return mConstants; }

    // Samplers of the first pass.
    void SetTexture(int32_t sampler, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(int32_t sampler) const;
    const std::map<int32_t, std::shared_ptr<Texture>>& GetTextures() const { return mTextures; }
    // The first pass's filter mode (0 point, higher values smoother).
    void SetFilterMode(int32_t mode) { mFilterMode = mode; }
    int32_t GetFilterMode() const { return mFilterMode; }

private:
    std::string mEffect;
    std::string mParameters;
    std::map<std::string, std::array<float, 4>> mConstants;
    std::map<int32_t, std::shared_ptr<Texture>> mTextures;
    int32_t mFilterMode = 6;
    int32_t mFlags = 0;
};

// The techniques of a model's surfaces, one entry per surface (an entry may
// be null: the renderer's default for that surface). A model has its own
// set; an entity may draw with a set of its own instead, usually a clone of
// the model's with some entries replaced or added.
class ShaderSet
{
public:
    std::shared_ptr<ShaderSet> Clone() const { return std::make_shared<ShaderSet>(*this); }
    int32_t GetCount() const { return static_cast<int32_t>(mTechniques.size()); }
    bool IsEmpty() const { return mTechniques.empty(); }
    // Null out of range.
    std::shared_ptr<Technique> GetAt(int32_t index) const
    {
        return index >= 0 && index < GetCount() ? mTechniques[static_cast<size_t>(index)] : nullptr;
    }
    // False (and nothing changed) out of range.
    bool SetAt(int32_t index, std::shared_ptr<Technique> technique)
    {
        if (index < 0 || index >= GetCount())
            return false;
        mTechniques[static_cast<size_t>(index)] = std::move(technique);
        return true;
    }
    void Add(std::shared_ptr<Technique> technique) { mTechniques.push_back(std::move(technique)); }

private:
    std::vector<std::shared_ptr<Technique>> mTechniques;
};

class ShaderLibraryManager
{
public:
    // Loads a library by its name ("shaders/vx_base"); true when it is (or
    // already was) loaded. Headless, every non-empty name loads.
    bool LoadShaderLibrary(const std::string& name);
    bool IsLoaded(const std::string& name) const;
    // Forgets a library; techniques made from it stay usable.
    void ReleaseShaderLibrary(const std::string& name);
    int32_t GetLoadedCount() const { return static_cast<int32_t>(mLibraries.size()); }
    void Clear() { mLibraries.clear(); }

    // A technique of an effect of any loaded library with the creation
    // flags; null when the name is empty or no library is loaded.
    std::shared_ptr<Technique> CreateTechnique(const std::string& effect, const std::string& parameters,
                                               int32_t flags = 0);

private:
    std::vector<std::string> mLibraries;
};

ShaderLibraryManager& GetShaderLibraryManager();

} // namespace kit
