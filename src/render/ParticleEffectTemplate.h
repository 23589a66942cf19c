#pragma once
// A particle effect as its file describes it: a soft-particle switch and an
// ordered list of layer descriptions. The particle manager loads each once
// and every running effect of that name is built from it; the particle
// editor changes it in place and saves it back.
//
// The file is "base:Emitters/" + name + ".xml": a root "effect" with the
// attributes "version" (written "0.1", never read) and "soft", and one
// "layer" element per layer (ParticleLayerDesc reads and writes them).

#include "render/ParticleLayerDesc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ParticleEffectTemplate
{
public:
    explicit ParticleEffectTemplate(std::string name) : mName(std::move(name)) {}

    const std::string& GetName() const { return mName; }
    const std::string& GetFileName() const { return mFileName; }
    // Whether the last Load read a file.
    bool IsLoaded() const { return mLoaded; }
    bool IsSoft() const { return mSoft; }
    void SetSoft(bool soft) { mSoft = soft; }

    // Replaces the layers by those of the file. An unreadable or unparsable
    // file fails without a message; a document without an "effect" root
    // fails with one. Either way the template is left without layers. The
    // nesting check runs after a load; the editor acts on its answer.
    bool Load(const char* fileName);
    // Writes the template and has the particle manager reload the effect
    // named by the file's base name, so that running code sees the saved
    // state. False when the file could not be written.
    bool Save(const char* fileName) const;

    int32_t GetLayerCount() const { return static_cast<int32_t>(mLayers.size()); }
    // A layer with the new-layer values for its position, at the end.
    ParticleLayerDesc* AddLayer();
    // Out of range changes nothing.
    void RemoveLayer(int32_t index);
    // Null out of range.
    ParticleLayerDesc* GetLayerDesc(int32_t index);
    const ParticleLayerDesc* GetLayerDesc(int32_t index) const;
    // False, leaving target alone, out of range.
    bool CopyLayerDesc(int32_t index, ParticleLayerDesc& target) const;

    // False when some layer's emitter effect itself has a layer with an
    // emitter: effects on particles nest one level only. An emitter whose
    // effect is still being loaded (the effect names itself, directly or
    // through others) counts as nested and is not loaded again.
    bool CheckNesting() const;

private:
    std::string mName;
    std::string mFileName;
    std::vector<std::unique_ptr<ParticleLayerDesc>> mLayers;
    bool mSoft = false;
    bool mLoaded = false;
};
