#pragma once
// Animation sequences and sequence sets. A skeletal sequence moves bones by
// keyed translations, rotations and scales; a vertex sequence keys the
// weights of a model's morph targets. A vertex sequence of length 0 is a
// morph target: a fixed set of weights. Sequence sets come from the models
// themselves or from sequence-set files loaded by name.

#include "platform/kit/KitSkeleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

enum class AnimKind : int32_t
{
    Vertex = 1,
    Skeletal = 2,
};

struct BoneTrack
{
    enum class Path : int32_t
    {
        Translation,
        Rotation,
        Scale,
    };
    int32_t bone = -1;
    Path path = Path::Translation;
    bool step = false;
    std::vector<float> times;   // ascending
    std::vector<Vector> values; // rotations as quaternion x, y, z, w
};

struct WeightTrack
{
    bool step = false;
    int32_t targetCount = 0;
    std::vector<float> times;   // ascending
    std::vector<float> weights; // times.size() * targetCount
};

class AnimSequence
{
public:
    std::string mName;
    AnimKind mKind = AnimKind::Skeletal;
    float mLength = 0.0f;
    std::vector<BoneTrack> mBoneTracks;
    WeightTrack mWeights;

    const char* GetName() const { return mName.c_str(); }
    AnimKind GetKind() const { return mKind; }
    float GetLength() const { return mLength; }

    // The bone-local pose at a time: the rest pose with every keyed channel
    // replaced by its value (times outside the keys hold the end values).
    void SamplePose(const Skeleton& skeleton, float time, std::vector<BonePose>& pose) const;
    // The morph weights at a time (targetCount entries; empty without keys).
    std::vector<float> SampleWeights(float time) const;
};

class AnimSequenceSet
{
public:
    // 1: skeletal (the set has a skeleton), 2: vertex.
    int32_t GetType() const { return mSkeleton ? 1 : 2; }
    const std::string& GetFileName() const { return mFileName; }
    const std::shared_ptr<const Skeleton>& GetSkeleton() const { return mSkeleton; }
    int32_t GetSequenceCount() const { return static_cast<int32_t>(mSequences.size()); }
    // Null when the index is out of range.
    const AnimSequence* GetSequence(int32_t index) const;
    // Case-insensitive; null when there is none.
    const AnimSequence* GetSequence(const char* name) const;

    std::string mFileName;
    std::shared_ptr<const Skeleton> mSkeleton;
    std::vector<std::shared_ptr<AnimSequence>> mSequences;
};

// Sequence-set files, loaded once per name (case-insensitive) and kept while
// anyone holds them.
class AnimSequenceSetManager
{
public:
    // Null when the file cannot be read or holds no sequence.
    std::shared_ptr<AnimSequenceSet> LoadAnimSequenceSet(const std::string& fileName);
    // Drops the sets nobody else holds; returns how many.
    int32_t PurgeUnused();
    void Clear() { mSets.clear(); }

private:
    std::map<std::string, std::shared_ptr<AnimSequenceSet>> mSets;
};

AnimSequenceSetManager& GetAnimSequenceSetManager();

} // namespace kit
