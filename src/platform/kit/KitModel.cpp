/*
 * Fills models from parsed glTF content or from arrays made in code, answers index-checked queries
 * about them and caches them by file name. Both ways of filling do their checks first and then
 * replace geometry, boxes, surfaces, skeleton, morph targets and sequence sets together. The
 * manager holds one shared reference per entry, and purging relies on that count to find models
 * nobody else uses.
 */
#include "platform/kit/KitModel.h"

#include "platform/kit/KitFile.h"
#include "platform/kit/KitGltf.h"
#include "platform/kit/KitShader.h"
#include "platform/system/SysCharCase.h"

namespace kit
{

bool Model::GetTriangle(int32_t index, Vector& a, Vector& b, Vector& c) const
{
    if (index < 0 || index >= GetTriangleCount())
        return false;
    // Triangle 2 reads indices 6, 7 and 8. The vertex numbers found there are not checked again;
    // SetGeometry checks them when it takes them in.
    const size_t i = static_cast<size_t>(index) * 3;
    a = mVertices[static_cast<size_t>(mIndices[i])];
    b = mVertices[static_cast<size_t>(mIndices[i + 1])];
    c = mVertices[static_cast<size_t>(mIndices[i + 2])];
    return true;
}

Surface* Model::GetSurfaceByIndex(int32_t index)
{
    if (index < 0 || index >= GetSurfaceCount())
        return nullptr;
    // The pointer leads into the vector, so it holds only until LoadFromBytes or SetGeometry
    // replaces the surfaces.
    return &mSurfaces[static_cast<size_t>(index)];
}

AnimSequenceSet* Model::GetSequenceSet(int32_t index) const
{
    if (index < 0 || index >= GetSequenceSetCount())
        return nullptr;
    return mSequenceSets[static_cast<size_t>(index)].get();
}

bool Model::HasSequenceSet(const AnimSequenceSet* set) const
{
    for (const auto& s : mSequenceSets)
    {
        if (s.get() == set)
            return true;
    }
    return false;
}

bool Model::AddSequenceSet(const std::shared_ptr<AnimSequenceSet>& set)
{
    // Refusing null here is what lets FindSequence use each entry without a test.
    if (!set || HasSequenceSet(set.get()))
        return false;
    mSequenceSets.push_back(set);
    return true;
}

const AnimSequence* Model::FindSequence(const char* name) const
{
    // The first set that has the name wins, so a sequence from the model's file hides one of the
    // same name in a set added later.
    for (const auto& set : mSequenceSets)
    {
        if (const AnimSequence* s = set->GetSequence(name))
            return s;
    }
    return nullptr;
}

bool Model::LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& fileName)
{
    GltfContent content;
    if (!LoadGltf(bytes, fileName, content))
        return false;
    mFileName = fileName;
    mVertices = std::move(content.vertices);
    mIndices = std::move(content.indices);
    mNormals = std::move(content.normals);
    mColors = std::move(content.colors);
    mSkin = std::move(content.skin);
    mBoundingBox.Reset();
    for (const Vector& v : mVertices)
        mBoundingBox.Inflate(v);
    mCollisionBox = mBoundingBox;
    // The counter is shared by all models, so a change to one also makes values worked out from
    // another's box count as outdated.
    ++sCollisionBoxChanges;
    mSurfaces = std::move(content.surfaces);
    mSkeleton = content.skeleton;
    mMorphTargets = std::move(content.morphTargets);
    mSequenceSets.clear();
    if (!content.sequences.empty())
    {
        // The list was just emptied, so the file's own set lands at index 0, and sets added before
        // the load are gone.
        auto own = std::make_shared<AnimSequenceSet>();
        own->mFileName = fileName;
        own->mSkeleton = mSkeleton;
        own->mSequences = std::move(content.sequences);
        mSequenceSets.push_back(own);
    }
    return true;
}

bool Model::SetGeometry(const std::string& name, std::vector<Vector> vertices, std::vector<int32_t> indices,
                        std::vector<Surface> surfaces)
{
    if (indices.size() % 3 != 0)
        return false;
    for (int32_t i : indices)
    {
        // The bound is the incoming vertex list, since mVertices still holds the old one. With 4
        // vertices, index 4 is refused.
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            return false;
    }
    mFileName = name;
    mVertices = std::move(vertices);
    mIndices = std::move(indices);
    // These lists run parallel to the vertices and must not outlive the ones they were made for.
    mNormals.clear();
    mColors.clear();
    mSkin.clear();
    mBoundingBox.Reset();
    for (const Vector& v : mVertices)
        mBoundingBox.Inflate(v);
    mCollisionBox = mBoundingBox;
    ++sCollisionBoxChanges;
    mSurfaces = std::move(surfaces);
    mSkeleton.reset();
    mMorphTargets.clear();
    mSequenceSets.clear();
    return true;
}

namespace
{

std::string ModelKey(const std::string& fileName)
{
    std::string key = fileName;
    // Slashes are unified along with case, so Data\Tree.glb and data/tree.glb share one entry.
    for (char& c : key)
        c = c == '\\' ? '/' : sys::FoldLower(c);
    return key;
}

} // namespace

void ModelManager::AddModel(const std::string& fileName, std::shared_ptr<Model> model)
{
    if (!fileName.empty() && model)
        mModels[ModelKey(fileName)] = std::move(model);
}

std::shared_ptr<Model> ModelManager::LoadModel(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    const std::string key = ModelKey(fileName);
    const auto found = mModels.find(key);
    if (found != mModels.end())
        return found->second;
    std::vector<uint8_t> bytes;
    // The file is opened under the name as given; the folded key serves the map alone. A failure
    // is not remembered, so the next request tries the file again.
    if (!ReadWholeFile(fileName, bytes))
        return nullptr;
    auto model = std::make_shared<Model>();
    if (!model->LoadFromBytes(bytes, fileName))
        return nullptr;
    mModels[key] = model;
    return model;
}

int32_t ModelManager::PurgeUnusedResources()
{
    int32_t purged = 0;
    for (auto it = mModels.begin(); it != mModels.end();)
    {
        // A count of 1 means the map's own pointer is the last one.
        if (it->second.use_count() == 1)
        {
            it = mModels.erase(it);
            ++purged;
        }
        else
        {
            ++it;
        }
    }
    return purged;
}

ModelManager& GetModelManager()
{
    static ModelManager manager;
    return manager;
}

std::shared_ptr<ShaderSet> Model::GetShaderSet()
{
    if (mShaderSet == nullptr)
    {
        mShaderSet = std::make_shared<ShaderSet>();
        for (int32_t i = 0; i < GetSurfaceCount(); ++i)
            mShaderSet->Add(nullptr);
    }
    return mShaderSet;
}

} // namespace kit
