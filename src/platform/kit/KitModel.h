#pragma once
// Models: triangles in the model's own space, bounding and collision boxes,
// surfaces with their material settings, an optional skeleton, morph targets
// and the model's list of sequence sets. Models are read from glTF files
// (text or binary, whatever the file's extension) and shared through the
// "Models" resource manager, one per file name.

#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

struct Surface
{
    std::string name;
    // The material's two shading values (glTF: metallic and roughness).
    float materialValues[2] = {0.0f, 1.0f};
    // 0 opaque, 1 blended, 4 alpha tested.
    int32_t blendMode = 0;
    float alphaThreshold = -1.0f;
};

class ShaderSet;

// What moves a vertex with the skeleton: up to four bones and their weights
// (all weights zero: the vertex stays where it is).
struct VertexSkin
{
    uint16_t bones[4] = {0, 0, 0, 0};
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct MorphTarget
{
    std::string name;
    // Position offsets of the vertices firstVertex .. firstVertex + size - 1.
    int32_t firstVertex = 0;
    std::vector<Vector> deltas;
};

class Model
{
public:
    const std::string& GetFileName() const { return mFileName; }

    // 0 means the model has no geometry.
    int32_t GetNumOfVertices() const { return static_cast<int32_t>(mVertices.size()); }
    const Vector& GetVertex(int32_t i) const { return mVertices[static_cast<size_t>(i)]; }
    int32_t GetTriangleCount() const { return static_cast<int32_t>(mIndices.size() / 3); }
    // Three vertex indices per triangle.
    const std::vector<int32_t>& GetIndices() const { return mIndices; }
    // The corners of a triangle in model space; false out of range.
    bool GetTriangle(int32_t index, Vector& a, Vector& b, Vector& c) const;
    // One unit normal per vertex, or empty when the file gave none (a zero
    // normal marks a vertex whose part gave none: its face's normal holds).
    const std::vector<Vector>& GetNormals() const { return mNormals; }
    // One colour per vertex (bytes red, green, blue, alpha from the lowest),
    // the colour of its part's material; empty when no part names one.
    const std::vector<uint32_t>& GetColors() const { return mColors; }
    // One entry per vertex of a model with a skeleton whose parts name their
    // bones; empty otherwise.
    const std::vector<VertexSkin>& GetSkin() const { return mSkin; }

    const BoundingBox& GetBoundingBox() const { return mBoundingBox; }
    const BoundingBox& GetCollisionBoundingBox() const { return mCollisionBox; }
    void SetCollisionBoundingBox(const BoundingBox& box)
    {
        mCollisionBox = box;
        ++sCollisionBoxChanges;
    }
    // Moves on whenever any model's collision box is set: what was worked
    // out from one holds while it stays.
    static uint64_t GetCollisionBoxChanges() { return sCollisionBoxChanges; }

    int32_t GetSurfaceCount() const { return static_cast<int32_t>(mSurfaces.size()); }
    Surface* GetSurfaceByIndex(int32_t index);

    // Null without a skeleton.
    const std::shared_ptr<const Skeleton>& GetSkeleton() const { return mSkeleton; }
    // A skeleton made in code; null takes it away.
    void SetSkeleton(std::shared_ptr<const Skeleton> skeleton) { mSkeleton = std::move(skeleton); }

    int32_t GetMorphTargetCount() const { return static_cast<int32_t>(mMorphTargets.size()); }
    const MorphTarget& GetMorphTarget(int32_t i) const { return mMorphTargets[static_cast<size_t>(i)]; }
    // A morph target made in code, appended after the model's own.
    void AddMorphTarget(MorphTarget target) { mMorphTargets.push_back(std::move(target)); }

    // The model's own sequences (when the file has any) come first.
    int32_t GetSequenceSetCount() const { return static_cast<int32_t>(mSequenceSets.size()); }
    AnimSequenceSet* GetSequenceSet(int32_t index) const;
    bool HasSequenceSet(const AnimSequenceSet* set) const;
    // Adds a set unless the model holds it already; true when it was added.
    bool AddSequenceSet(const std::shared_ptr<AnimSequenceSet>& set);
    // Looks through every set (case-insensitive); null when none has it.
    const AnimSequence* FindSequence(const char* name) const;

    // The model's own techniques: one entry per surface, made on first use.
    std::shared_ptr<ShaderSet> GetShaderSet();

    // The renderer rebuilds the model's shaders from its surfaces; headless,
    // only the request is counted.
    void RebuildShaders() { ++mShaderRebuilds; }
    int32_t GetShaderRebuildCount() const { return mShaderRebuilds; }

    // Builds a model from glTF bytes; false (and the model untouched) for
    // damaged or unreadable data.
    bool LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& fileName);
    // Builds a model from triangles made in code (three indices each); false
    // (and the model untouched) when an index is out of range.
    bool SetGeometry(const std::string& name, std::vector<Vector> vertices, std::vector<int32_t> indices,
                     std::vector<Surface> surfaces);

private:
    std::string mFileName;
    std::vector<Vector> mVertices;
    std::vector<int32_t> mIndices;
    std::vector<Vector> mNormals;
    std::vector<uint32_t> mColors;
    std::vector<VertexSkin> mSkin;
    BoundingBox mBoundingBox;
    BoundingBox mCollisionBox;
    static inline uint64_t sCollisionBoxChanges = 0;
    std::vector<Surface> mSurfaces;
    std::shared_ptr<const Skeleton> mSkeleton;
    std::vector<MorphTarget> mMorphTargets;
    std::vector<std::shared_ptr<AnimSequenceSet>> mSequenceSets;
    int32_t mShaderRebuilds = 0;
    std::shared_ptr<ShaderSet> mShaderSet;
};

// The "Models" resource manager.
class ModelManager
{
public:
    // The model of a file, loaded on first request (names compare without
    // regard to case); null when it cannot be read.
    std::shared_ptr<Model> LoadModel(const std::string& fileName);
    // Makes a model built in code available under a file name (replacing a
    // loaded one of that name).
    void AddModel(const std::string& fileName, std::shared_ptr<Model> model);
    int32_t GetLoadedCount() const { return static_cast<int32_t>(mModels.size()); }
    // Drops the models nobody else holds; returns how many.
    int32_t PurgeUnusedResources();
    void Clear() { mModels.clear(); }

private:
    std::map<std::string, std::shared_ptr<Model>> mModels;
};

ModelManager& GetModelManager();

} // namespace kit
