// Models and animation sequence sets: the glTF reader (JSON or binary) as a
// model loads it (Model::LoadFromBytes) and as a sequence-set file loads
// through the kit's file reader (AnimSequenceSetManager), on the same bytes.
// What loaded is used as the game uses it: every index names a vertex, every
// morph delta lies within the vertices, and every sequence samples its pose
// and weights at a few times. A relative buffer reference finds a small
// buffer file beside the input. The sequence-set manager is emptied after
// each input.

#include "FuzzSupport.h"
#include "ge_baselib/BLKitFiles.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr const char* kModelName = "base:fuzz.model";
constexpr const char* kSetName = "base:fuzz.anim";

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Sample(const kit::AnimSequence& sequence, const kit::Skeleton* skeleton)
{
    std::vector<kit::BonePose> pose;
    for (float time : {-1.0f, 0.0f, sequence.GetLength() * 0.5f, sequence.GetLength(), 1e6f})
    {
        if (skeleton != nullptr && sequence.GetKind() == kit::AnimKind::Skeletal)
        {
            sequence.SamplePose(*skeleton, time, pose);
            if (pose.size() != static_cast<size_t>(skeleton->GetBoneCount()))
                Fail("a sampled pose does not hold one entry per bone");
            skeleton->ToObjectSpace(pose);
        }
        sequence.SampleWeights(time);
    }
}

void Check(const kit::Model& model)
{
    const auto vertices = static_cast<size_t>(model.GetNumOfVertices());
    if (model.GetIndices().size() % 3 != 0)
        Fail("a model's indices do not make whole triangles");
    for (int32_t index : model.GetIndices())
    {
        if (index < 0 || static_cast<size_t>(index) >= vertices)
            Fail("a model's index names no vertex");
    }
    for (int32_t i = 0; i < model.GetMorphTargetCount(); ++i)
    {
        const kit::MorphTarget& target = model.GetMorphTarget(i);
        if (target.firstVertex < 0 ||
            static_cast<size_t>(target.firstVertex) + target.deltas.size() > vertices)
            Fail("a morph target reaches past the vertices");
    }
    const kit::Skeleton* skeleton = model.GetSkeleton().get();
    if (skeleton != nullptr)
        skeleton->ToObjectSpace(skeleton->GetRestPose());
    for (int32_t s = 0; s < model.GetSequenceSetCount(); ++s)
    {
        const kit::AnimSequenceSet* set = model.GetSequenceSet(s);
        for (int32_t q = 0; q < set->GetSequenceCount(); ++q)
            Sample(*set->GetSequence(q), skeleton);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    static const bool ready = []
    {
        InstallKitFileReader();
        // the buffer a seed's "uri": "fuzz.bin" names: four vertices' floats
        std::vector<float> floats;
        for (int i = 0; i < 24; ++i)
            floats.push_back(static_cast<float>(i % 5) - 1.5f);
        vxfuzz::PutFile("fuzz.bin", reinterpret_cast<const uint8_t*>(floats.data()),
                        floats.size() * sizeof(float));
        return true;
    }();
    (void)ready;
    const std::vector<uint8_t> bytes(data, data + size);
    {
        kit::Model model;
        if (model.LoadFromBytes(bytes, kModelName))
            Check(model);
    }
    vxfuzz::PutFile("fuzz.anim", data, size);
    kit::AnimSequenceSetManager& sets = kit::GetAnimSequenceSetManager();
    if (const auto set = sets.LoadAnimSequenceSet(kSetName))
    {
        if (set->GetSequenceCount() == 0)
            Fail("a sequence set loaded without a sequence");
        for (int32_t q = 0; q < set->GetSequenceCount(); ++q)
            Sample(*set->GetSequence(q), set->GetSkeleton().get());
    }
    sets.Clear();
    return 0;
}
