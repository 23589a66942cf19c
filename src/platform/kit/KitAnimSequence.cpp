/*
 * Turns keyed tracks into values at a given time, and keeps loaded sequence sets for reuse. Both
 * samplers check that a track's key and value counts agree, find the neighbouring keys with
 * FindSpan and blend between them. The manager hands out its sets as shared pointers, and
 * PurgeUnused later drops those that only its map still holds.
 */
#include "platform/kit/KitAnimSequence.h"

#include "platform/kit/KitFile.h"
#include "platform/kit/KitGltf.h"
#include "platform/system/SysCharCase.h"

#include <algorithm>

namespace kit
{

namespace
{

// The key pair around a time and the blend between them.
struct KeySpan
{
    size_t a = 0;
    size_t b = 0;
    float t = 0.0f;
};

// Needs ascending times. With keys at 0, 1 and 3, time 2 gives a = 1, b = 2 and t = 0.5; a stepped
// track gets t = 0 and so holds key a. Without keys it answers index 0, so callers must rule out
// empty tracks first.
KeySpan FindSpan(const std::vector<float>& times, float time, bool step)
{
    KeySpan s;
    const size_t n = times.size();
    if (n == 0 || time <= times[0])
        return s;
    if (time >= times[n - 1])
    {
        s.a = s.b = n - 1;
        return s;
    }
    const size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    s.a = hi - 1;
    s.b = hi;
    const float span = times[s.b] - times[s.a];
    s.t = (step || span <= 0.0f) ? 0.0f : (time - times[s.a]) / span;
    return s;
}

} // namespace

void AnimSequence::SamplePose(const Skeleton& skeleton, float time, std::vector<BonePose>& pose) const
{
    pose = skeleton.GetRestPose();
    for (const BoneTrack& track : mBoneTracks)
    {
        // A track that doesn't fit the skeleton, or whose counts differ, is passed over; its
        // channel keeps the rest value.
        if (track.bone < 0 || track.bone >= skeleton.GetBoneCount() || track.times.empty() ||
            track.values.size() != track.times.size())
            continue;
        const KeySpan s = FindSpan(track.times, time, track.step);
        const Vector& va = track.values[s.a];
        const Vector& vb = track.values[s.b];
        BonePose& bp = pose[static_cast<size_t>(track.bone)];
        switch (track.path)
        {
        case BoneTrack::Path::Translation:
            bp.translation = va + (vb - va) * s.t;
            break;
        case BoneTrack::Path::Scale:
            bp.scale = va + (vb - va) * s.t;
            break;
        case BoneTrack::Path::Rotation:
            bp.rotation = Quaternion::Slerp(Quaternion{va.x, va.y, va.z, va.w},
                                            Quaternion{vb.x, vb.y, vb.z, vb.w}, s.t);
            break;
        }
    }
}

std::vector<float> AnimSequence::SampleWeights(float time) const
{
    std::vector<float> out;
    const WeightTrack& w = mWeights;
    if (w.targetCount <= 0 || w.times.empty() ||
        w.weights.size() != w.times.size() * static_cast<size_t>(w.targetCount))
        return out;
    const KeySpan s = FindSpan(w.times, time, w.step);
    out.resize(static_cast<size_t>(w.targetCount));
    for (size_t i = 0; i < out.size(); ++i)
    {
        // The weights lie key by key: with 3 targets, key 2 fills entries 6 to 8.
        const float a = w.weights[s.a * out.size() + i];
        const float b = w.weights[s.b * out.size() + i];
        out[i] = a + (b - a) * s.t;
    }
    return out;
}

const AnimSequence* AnimSequenceSet::GetSequence(int32_t index) const
{
    if (index < 0 || index >= GetSequenceCount())
        return nullptr;
    return mSequences[static_cast<size_t>(index)].get();
}

const AnimSequence* AnimSequenceSet::GetSequence(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& s : mSequences)
    {
        if (sys::EqualsNoCase(s->mName, name))
            return s.get();
    }
    return nullptr;
}

std::shared_ptr<AnimSequenceSet> AnimSequenceSetManager::LoadAnimSequenceSet(const std::string& fileName)
{
    const std::string key = sys::FoldedLower(fileName);
    const auto found = mSets.find(key);
    if (found != mSets.end())
        return found->second;

    std::vector<uint8_t> bytes;
    // Failures are not remembered, so a later call for the same name reads the file again.
    if (!ReadWholeFile(fileName, bytes))
        return nullptr;
    GltfContent content;
    if (!LoadGltf(bytes, fileName, content) || content.sequences.empty())
        return nullptr;
    auto set = std::make_shared<AnimSequenceSet>();
    set->mFileName = fileName;
    set->mSkeleton = content.skeleton;
    set->mSequences = std::move(content.sequences);
    mSets[key] = set;
    return set;
}

int32_t AnimSequenceSetManager::PurgeUnused()
{
    int32_t purged = 0;
    for (auto it = mSets.begin(); it != mSets.end();)
    {
        // A count of 1 means that only the map's own pointer is left.
        if (it->second.use_count() == 1)
        {
            it = mSets.erase(it);
            ++purged;
        }
        else
        {
            ++it;
        }
    }
    return purged;
}

AnimSequenceSetManager& GetAnimSequenceSetManager()
{
    static AnimSequenceSetManager manager;
    return manager;
}

} // namespace kit
