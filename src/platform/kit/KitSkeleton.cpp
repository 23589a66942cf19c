/*
 * Builds a bone hierarchy that is certain to be free of loops and turns bone-local poses into
 * model space. The constructor repairs parent indices first and then derives an order with parents
 * ahead of children. ToObjectSpace relies on that order to finish in a single pass.
 */
#include "platform/kit/KitSkeleton.h"

#include "platform/system/SysCharCase.h"

namespace kit
{

Skeleton::Skeleton(std::vector<Bone> bones) : mBones(std::move(bones))
{
    const int32_t n = static_cast<int32_t>(mBones.size());
    // Must run before the walks below, which use parent values as indices without checking them.
    for (Bone& b : mBones)
    {
        if (b.parent < -1 || b.parent >= n)
            b.parent = -1;
    }
    // Break loops: walk up from each bone; a walk longer than the bone count
    // has gone round, and the bone it started from becomes a root.
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t p = mBones[static_cast<size_t>(i)].parent;
        int32_t steps = 0;
        // With bones 0 and 1 naming each other as parent, the walk from bone 0 goes round and
        // makes it a root; the walk from bone 1 then ends at bone 0, so bone 1 stays its child.
        while (p != -1 && steps <= n)
        {
            p = mBones[static_cast<size_t>(p)].parent;
            ++steps;
        }
        if (p != -1)
            mBones[static_cast<size_t>(i)].parent = -1;
    }
    std::vector<uint8_t> placed(static_cast<size_t>(n), 0);
    mOrder.reserve(static_cast<size_t>(n));
    // Each pass places the bones whose parent is already placed. Parents {1, -1} place bone 1 in
    // the first pass and bone 0 in the second, giving the order 1, 0. A loop left among the
    // parents would keep this from ever ending.
    while (static_cast<int32_t>(mOrder.size()) < n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t p = mBones[static_cast<size_t>(i)].parent;
            if (!placed[static_cast<size_t>(i)] && (p == -1 || placed[static_cast<size_t>(p)]))
            {
                placed[static_cast<size_t>(i)] = 1;
                mOrder.push_back(i);
            }
        }
    }
}

int32_t Skeleton::GetBoneIndexByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    // When names repeat, the lowest index wins.
    for (size_t i = 0; i < mBones.size(); ++i)
    {
        if (sys::EqualsNoCase(mBones[i].name, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool Skeleton::HasSameStructure(const Skeleton& other) const
{
    if (mBones.size() != other.mBones.size())
        return false;
    for (size_t i = 0; i < mBones.size(); ++i)
    {
        if (mBones[i].name != other.mBones[i].name)
            return false;
    }
    return true;
}

std::vector<BonePose> Skeleton::GetRestPose() const
{
    std::vector<BonePose> pose;
    pose.reserve(mBones.size());
    for (const Bone& b : mBones)
        pose.push_back(b.rest);
    return pose;
}

// Applies the parent's scale, then its rotation, then its translation to the local offset. With an
// unrotated parent at x = 1 and scale 2, a local x of 3 lands at 1 + 3 * 2 = 7.
BonePose CombinePose(const BonePose& parent, const BonePose& local)
{
    BonePose out;
    const Vector scaled(local.translation.x * parent.scale.x, local.translation.y * parent.scale.y,
                        local.translation.z * parent.scale.z);
    out.translation = parent.translation + parent.rotation.Rotate(scaled);
    // Normalizing at each step keeps rounding errors from growing down a long chain of bones.
    out.rotation = (parent.rotation * local.rotation).Normalized();
    out.scale = Vector(parent.scale.x * local.scale.x, parent.scale.y * local.scale.y,
                       parent.scale.z * local.scale.z);
    return out;
}

std::vector<BonePose> Skeleton::ToObjectSpace(const std::vector<BonePose>& local) const
{
    std::vector<BonePose> out(mBones.size());
    // A pose of the wrong length yields default poses, still one per bone, so callers can index
    // the result either way.
    if (local.size() != mBones.size())
        return out;
    for (int32_t i : mOrder)
    {
        const size_t bi = static_cast<size_t>(i);
        const int32_t p = mBones[bi].parent;
        // The parent's entry in out is already in model space here, because mOrder lists it
        // earlier.
        out[bi] = p == -1 ? local[bi] : CombinePose(out[static_cast<size_t>(p)], local[bi]);
    }
    return out;
}

} // namespace kit
