#pragma once
// A skeleton: named bones in a hierarchy with their rest pose, and the pose
// arithmetic that turns bone-local transforms into the model's space.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit
{

// A bone's transform relative to its parent.
struct BonePose
{
    Vector translation{0.0f, 0.0f, 0.0f};
    Quaternion rotation;
    Vector scale{1.0f, 1.0f, 1.0f};
};

struct Bone
{
    std::string name;
    int32_t parent = -1;
    BonePose rest;
};

class Skeleton
{
public:
    Skeleton() = default;
    // Bones whose parent index is out of range or would close a loop become
    // roots.
    explicit Skeleton(std::vector<Bone> bones);

    int32_t GetBoneCount() const { return static_cast<int32_t>(mBones.size()); }
    const Bone& GetBone(int32_t index) const { return mBones[static_cast<size_t>(index)]; }
    // Case-insensitive; -1 when there is no such bone.
    int32_t GetBoneIndexByName(const char* name) const;
    // Same bone count and, bone by bone, equal names.
    bool HasSameStructure(const Skeleton& other) const;

    // The rest pose, bone by bone.
    std::vector<BonePose> GetRestPose() const;
    // Bone-local poses to the model's space (one entry per bone).
    std::vector<BonePose> ToObjectSpace(const std::vector<BonePose>& local) const;

private:
    std::vector<Bone> mBones;
    // Bones ordered so that each parent comes before its children.
    std::vector<int32_t> mOrder;
};

// The pose of a bone combined with its parent's (both in the same space).
BonePose CombinePose(const BonePose& parent, const BonePose& local);

} // namespace kit
