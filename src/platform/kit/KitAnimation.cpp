/*
 * Moves animation state forward by time steps and turns it, on request, into bone poses, morph
 * weights and vertex positions. An AnimConfig passes each step to its final pose source and its
 * vertex controls, and a mixer passes it on to its inputs' controls. Reading a result changes no
 * state and computes it afresh, so callers advance first and read afterwards. Bone results go from
 * local poses through the parent chain and the custom transforms into model space, and skinning
 * builds on them. Controls and morph inputs hold plain sequence pointers, so the sequences must
 * outlive them.
 */
#include "platform/kit/KitAnimation.h"

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cmath>

namespace kit
{

void AnimControl::SetCurrentSequence(const AnimSequence* sequence)
{
    mSequence = sequence;
    mTime = 0.0f;
}

void AnimControl::SetCurrentSequenceTime(float seconds)
{
    const float len = GetSequenceLength();
    // A NaN would pass through the clamp unchanged, so anything not finite becomes 0 first.
    // Without a sequence the length is 0 and the time ends up 0 too.
    if (!std::isfinite(seconds))
        seconds = 0.0f;
    mTime = std::clamp(seconds, 0.0f, std::max(len, 0.0f));
}

void AnimControl::SetCurrentSequencePosition(float fraction)
{
    SetCurrentSequenceTime(fraction * GetSequenceLength());
}

void AnimControl::Advance(float step)
{
    if (mPaused || mSequence == nullptr)
        return;
    const float len = mSequence->GetLength();
    if (len <= 0.0f)
    {
        mTime = 0.0f;
        return;
    }
    mTime += step * mSpeed;
    if (mFlags & kAnimFlagLoop)
    {
        // With length 2, time 2.5 wraps to 0.5. fmod keeps the sign, so running backwards to -0.5
        // needs the length added and gives 1.5.
        mTime = std::fmod(mTime, len);
        if (mTime < 0.0f)
            mTime += len;
        return;
    }
    // Play alone does not restart a control standing at its end: the next forward step lands here
    // and pauses it again. The time has to be set back as well.
    if (mTime >= len)
    {
        mTime = len;
        mPaused = true;
    }
    else if (mTime < 0.0f)
    {
        mTime = 0.0f;
        mPaused = true;
    }
}

void SkeletalAnimControl::ComputeLocalPose(const Skeleton& skeleton, std::vector<BonePose>& pose) const
{
    if (mSequence == nullptr)
    {
        pose = skeleton.GetRestPose();
        return;
    }
    mSequence->SamplePose(skeleton, mTime, pose);
}

std::vector<float> VertexAnimControl::GetWeights() const
{
    if (mSequence == nullptr)
        return {};
    return mSequence->SampleWeights(mTime);
}

int32_t AnimMixer::AddInput(const std::shared_ptr<SkeletalAnimControl>& control)
{
    Input in;
    in.control = control;
    mInputs.push_back(in);
    return static_cast<int32_t>(mInputs.size()) - 1;
}

SkeletalAnimControl* AnimMixer::GetInputControl(int32_t input) const
{
    if (input < 0 || input >= GetInputCount())
        return nullptr;
    return mInputs[static_cast<size_t>(input)].control.get();
}

// Starts from the value the input has now, so an ease can be turned round midway without a jump:
// an ease-out begun at 0.4 runs from 0.4 to 0.
void AnimMixer::StartEase(int32_t input, float target, float seconds)
{
    if (input < 0 || input >= GetInputCount())
        return;
    Input& in = mInputs[static_cast<size_t>(input)];
    // Written as a negation so that a NaN duration also jumps to the target instead of starting an
    // ease that could never end.
    if (!(seconds > 0.0f))
    {
        in.value = target;
        in.easing = false;
        return;
    }
    in.from = in.value;
    in.to = target;
    in.duration = seconds;
    in.elapsed = 0.0f;
    in.easing = true;
}

void AnimMixer::EaseIn(int32_t input, float seconds)
{
    StartEase(input, 1.0f, seconds);
}

void AnimMixer::EaseOut(int32_t input, float seconds)
{
    StartEase(input, 0.0f, seconds);
}

void AnimMixer::SetEaseValue(int32_t input, float value)
{
    if (input < 0 || input >= GetInputCount())
        return;
    mInputs[static_cast<size_t>(input)].value = value;
    mInputs[static_cast<size_t>(input)].easing = false;
}

float AnimMixer::GetEaseValue(int32_t input) const
{
    if (input < 0 || input >= GetInputCount())
        return 0.0f;
    return mInputs[static_cast<size_t>(input)].value;
}

bool AnimMixer::IsInTransition(int32_t input) const
{
    if (input < 0 || input >= GetInputCount())
        return false;
    return mInputs[static_cast<size_t>(input)].easing;
}

// The controls advance whatever their ease value, so an input at 0 keeps its time running while it
// isn't seen.
void AnimMixer::Advance(float step)
{
    for (Input& in : mInputs)
    {
        if (in.easing)
        {
            in.elapsed += step;
            if (in.elapsed >= in.duration)
            {
                in.value = in.to;
                in.easing = false;
            }
            else
            {
                const float t = in.elapsed / in.duration;
                // The curve starts and ends with zero slope. A quarter of the way through, t =
                // 0.25 gives s = 0.0625 * 2.5 = 0.15625.
                const float s = t * t * (3.0f - 2.0f * t);
                in.value = in.from + (in.to - in.from) * s;
            }
        }
        if (in.control)
            in.control->Advance(step);
    }
}

// Weighted sum over the inputs with a positive ease value. Values 1 and 0.5 count as 2/3 and 1/3;
// a single input at 0.1 counts in full. When no input counts, the result is the rest pose.
void AnimMixer::ComputeLocalPose(const Skeleton& skeleton, std::vector<BonePose>& pose) const
{
    pose = skeleton.GetRestPose();
    float total = 0.0f;
    for (const Input& in : mInputs)
    {
        if (in.control && in.value > 0.0f)
            total += in.value;
    }
    if (total <= 0.0f)
        return;
    const size_t n = pose.size();
    std::vector<Vector> translation(n, Vector(0.0f, 0.0f, 0.0f));
    std::vector<Vector> scale(n, Vector(0.0f, 0.0f, 0.0f));
    std::vector<Quaternion> rotation(n, Quaternion{0.0f, 0.0f, 0.0f, 0.0f});
    std::vector<BonePose> one;
    for (const Input& in : mInputs)
    {
        if (!in.control || in.value <= 0.0f)
            continue;
        const float w = in.value / total;
        in.control->ComputeLocalPose(skeleton, one);
        for (size_t b = 0; b < n; ++b)
        {
            translation[b] += one[b].translation * w;
            scale[b] += one[b].scale * w;
            // Keep every rotation in the first one's hemisphere before adding.
            Quaternion q = one[b].rotation;
            // q and -q are the same rotation but would cancel out in a sum. While the sum is still
            // zero, ref is q itself and nothing is flipped; after that q is compared with the
            // running sum.
            const Quaternion& ref = rotation[b].Dot(rotation[b]) > 0.0f ? rotation[b] : q;
            if (ref.Dot(q) < 0.0f)
                q = {-q.x, -q.y, -q.z, -q.w};
            rotation[b] = {rotation[b].x + q.x * w, rotation[b].y + q.y * w, rotation[b].z + q.z * w,
                           rotation[b].w + q.w * w};
        }
    }
    for (size_t b = 0; b < n; ++b)
    {
        pose[b].translation = translation[b];
        pose[b].scale = scale[b];
        // A sum of differing unit quaternions is shorter than 1, so it must be normalised before
        // it can serve as a rotation.
        pose[b].rotation = rotation[b].Normalized();
    }
}

AnimConfig::AnimConfig(Type type, std::shared_ptr<Model> model) : mType(type), mModel(std::move(model)) {}

std::shared_ptr<AnimConfig> AnimConfig::CreateSkeletal(const std::shared_ptr<Model>& model)
{
    if (!model || !model->GetSkeleton())
        return nullptr;
    // The constructor is private, which make_shared could not reach.
    return std::shared_ptr<AnimConfig>(new AnimConfig(Type::Skeletal, model));
}

std::shared_ptr<AnimConfig> AnimConfig::CreateVertex(const std::shared_ptr<Model>& model)
{
    if (!model)
        return nullptr;
    return std::shared_ptr<AnimConfig>(new AnimConfig(Type::Vertex, model));
}

std::shared_ptr<AnimConfig> AnimConfig::CreateMorph(const std::shared_ptr<Model>& model)
{
    if (!model)
        return nullptr;
    return std::shared_ptr<AnimConfig>(new AnimConfig(Type::Morph, model));
}

void AnimConfig::AddVertexInput(const std::shared_ptr<VertexAnimControl>& control, float weight)
{
    if (control)
        mVertexInputs.push_back({control, weight});
}

void AnimConfig::AddMorphTarget(const AnimSequence* sequence, float weight)
{
    if (sequence)
        mMorphInputs.push_back({sequence, weight});
}

// Morph inputs have no clock and need no step; they are sampled at time 0 whenever the weights are
// read.
void AnimConfig::Advance(float step)
{
    if (mFinal && mSkeletalAnimationEnabled)
        mFinal->Advance(step);
    for (VertexInput& in : mVertexInputs)
        in.control->Advance(step);
}

AnimConfig::CustomBone* AnimConfig::CustomBoneFor(int32_t bone)
{
    const Skeleton* skeleton = mModel ? mModel->GetSkeleton().get() : nullptr;
    if (skeleton == nullptr || bone < 0 || bone >= skeleton->GetBoneCount())
        return nullptr;
    // Sizes the list to the whole skeleton at once, because GetCurrentObjectSpaceResult applies
    // custom bones only when the list has exactly one entry per bone.
    if (mCustomBones.size() != static_cast<size_t>(skeleton->GetBoneCount()))
        mCustomBones.resize(static_cast<size_t>(skeleton->GetBoneCount()));
    return &mCustomBones[static_cast<size_t>(bone)];
}

void AnimConfig::SetCustomBoneTranslation(int32_t bone, const Vector& translation)
{
    if (CustomBone* custom = CustomBoneFor(bone))
    {
        custom->translation = Vector(translation.x, translation.y, translation.z);
        custom->hasTranslation = true;
    }
}

Vector AnimConfig::GetCustomBoneTranslation(int32_t bone) const
{
    if (bone < 0 || static_cast<size_t>(bone) >= mCustomBones.size())
        return Vector(0.0f, 0.0f, 0.0f);
    return mCustomBones[static_cast<size_t>(bone)].translation;
}

void AnimConfig::SetCustomBoneRotation(int32_t bone, const Quaternion& rotation)
{
    if (CustomBone* custom = CustomBoneFor(bone))
    {
        custom->rotation = rotation;
        custom->hasRotation = true;
    }
}

Quaternion AnimConfig::GetCustomBoneRotation(int32_t bone) const
{
    if (bone < 0 || static_cast<size_t>(bone) >= mCustomBones.size())
        return Quaternion();
    return mCustomBones[static_cast<size_t>(bone)].rotation;
}

// Switching off leaves the final result at its present time and keeps the custom transforms; only
// switching on clears them.
void AnimConfig::SetSkeletalAnimationEnabled(bool on)
{
    mSkeletalAnimationEnabled = on;
    if (on)
        mCustomBones.clear();
}

bool AnimConfig::GetCurrentObjectSpaceResult(std::vector<BonePose>& bones) const
{
    bones.clear();
    if (!mModel || !mModel->GetSkeleton())
        return false;
    const Skeleton& skeleton = *mModel->GetSkeleton();
    std::vector<BonePose> local;
    if (mFinal)
        mFinal->ComputeLocalPose(skeleton, local);
    else
        local = skeleton.GetRestPose();
    const size_t n = static_cast<size_t>(skeleton.GetBoneCount());
    // Without custom transforms the skeleton's own conversion is enough, and the ordering below is
    // spared.
    if (mCustomBones.size() != n || local.size() != n)
    {
        bones = skeleton.ToObjectSpace(local);
        return true;
    }
    // parents before their children (the skeleton has no loops), so that a
    // replaced bone carries the bones below it
    std::vector<int32_t> depth(n, 0);
    std::vector<int32_t> order(n);
    for (size_t i = 0; i < n; ++i)
    {
        order[i] = static_cast<int32_t>(i);
        // Counts the steps up to the root, whose parent is -1. If bone 0 hangs below bone 2 and
        // bone 2 is a root, their depths are 1 and 0, and bone 2 is handled first.
        for (int32_t p = skeleton.GetBone(static_cast<int32_t>(i)).parent; p != -1;
             p = skeleton.GetBone(p).parent)
            ++depth[i];
    }
    std::stable_sort(order.begin(), order.end(),
                     [&depth](int32_t a, int32_t b)
                     { return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)]; });
    bones.assign(n, BonePose());
    for (int32_t i : order)
    {
        const size_t bi = static_cast<size_t>(i);
        const int32_t p = skeleton.GetBone(i).parent;
        bones[bi] = p == -1 ? local[bi] : CombinePose(bones[static_cast<size_t>(p)], local[bi]);
        const CustomBone& custom = mCustomBones[bi];
        // Custom values are already in model space, so they replace the combined result rather
        // than the local pose. This has to happen before the children are reached, since they
        // combine with this entry. The scale stays the animated one.
        if (custom.hasTranslation)
            bones[bi].translation = custom.translation;
        if (custom.hasRotation)
            bones[bi].rotation = custom.rotation;
    }
    return true;
}

// Contributions to the same target add up, neither normalised nor clamped: 0.5 from a vertex input
// and 0.75 from a morph input make 1.25. Entries beyond the model's target count are ignored, and
// without a model the result is empty.
std::vector<float> AnimConfig::GetCurrentMorphWeights() const
{
    std::vector<float> total(mModel ? static_cast<size_t>(mModel->GetMorphTargetCount()) : 0, 0.0f);
    auto add = [&total](const std::vector<float>& w, float scale)
    {
        for (size_t i = 0; i < w.size() && i < total.size(); ++i)
            total[i] += w[i] * scale;
    };
    for (const VertexInput& in : mVertexInputs)
        add(in.control->GetWeights(), in.weight);
    for (const MorphInput& in : mMorphInputs)
        add(in.sequence->SampleWeights(0.0f), in.weight);
    return total;
}

namespace
{

// The model's vertices in their rest positions (none without a model).
std::vector<Vector> RestVertices(const Model* model)
{
    std::vector<Vector> out;
    if (model == nullptr)
        return out;
    const int32_t n = model->GetNumOfVertices();
    out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        out.push_back(model->GetVertex(i));
    return out;
}

} // namespace

std::vector<Vector> AnimConfig::GetCurrentVertexPositions() const
{
    std::vector<Vector> out = RestVertices(mModel.get());
    if (!mModel)
        return out;
    const std::vector<float> weights = GetCurrentMorphWeights();
    for (size_t t = 0; t < weights.size(); ++t)
    {
        if (weights[t] == 0.0f)
            continue;
        const MorphTarget& target = mModel->GetMorphTarget(static_cast<int32_t>(t));
        for (size_t d = 0; d < target.deltas.size(); ++d)
        {
            // Deltas count from the target's first vertex: with firstVertex 10, delta 3 moves
            // vertex 13.
            const size_t v = static_cast<size_t>(target.firstVertex) + d;
            if (v < out.size())
                out[v] += target.deltas[d] * weights[t];
        }
    }
    return out;
}

namespace
{

// A bone pose applied to a point and undone again.
Vector ApplyPose(const BonePose& p, const Vector& v)
{
    return p.translation + p.rotation.Rotate(Vector(v.x * p.scale.x, v.y * p.scale.y, v.z * p.scale.z));
}

Vector UndoPose(const BonePose& p, const Vector& v)
{
    // The conjugate is the inverse only for a rotation of unit length.
    const Quaternion inverse{-p.rotation.x, -p.rotation.y, -p.rotation.z, p.rotation.w};
    const Vector r = inverse.Rotate(v - p.translation);
    // A scale of practically zero cannot be undone; the coordinate is then left undivided, which
    // avoids infinities.
    const auto div = [](float a, float s) { return std::fabs(s) > 1e-12f ? a / s : a; };
    return Vector(div(r.x, p.scale.x), div(r.y, p.scale.y), div(r.z, p.scale.z));
}

} // namespace

// Starts from the rest vertices, so morph weights have no part in the result. The skin must have
// one entry per vertex; otherwise the rest positions come back unchanged.
std::vector<Vector> AnimConfig::GetCurrentSkinnedPositions() const
{
    std::vector<Vector> out = RestVertices(mModel.get());
    if (!mModel)
        return out;
    const std::vector<VertexSkin>& skin = mModel->GetSkin();
    std::vector<BonePose> current;
    if (skin.size() != out.size() || !GetCurrentObjectSpaceResult(current))
        return out;
    const std::vector<BonePose> rest =
        mModel->GetSkeleton()->ToObjectSpace(mModel->GetSkeleton()->GetRestPose());
    for (size_t i = 0; i < out.size(); ++i)
    {
        const VertexSkin& vs = skin[i];
        Vector moved(0.0f, 0.0f, 0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            const size_t bone = vs.bones[k];
            if (vs.weights[k] <= 0.0f || bone >= current.size() || bone >= rest.size())
                continue;
            // UndoPose takes the vertex from its rest position into the bone's own space, and
            // ApplyPose brings it back out with the bone where it is now. A bone still in its rest
            // pose therefore leaves the vertex in place.
            moved += ApplyPose(current[bone], UndoPose(rest[bone], out[i])) * vs.weights[k];
            total += vs.weights[k];
        }
        // Makes up for skipped bones and for weights that don't sum to 1: if 0.5 and 0.25 counted,
        // the sum is divided by 0.75. A vertex with no usable weight keeps its rest position.
        if (total > 0.0f)
            out[i] = moved * (1.0f / total);
    }
    return out;
}

// All the checks come before the entity is touched, so a failure leaves its old configuration in
// place. The returned control is the one the configuration advances, so a caller can change its
// speed or pause it while it plays.
std::shared_ptr<VertexAnimControl> StartVertexAnimation(Entity* entity, const char* sequenceName)
{
    if (entity == nullptr || entity->GetModel() == nullptr || sequenceName == nullptr)
        return nullptr;
    const AnimSequence* sequence = entity->GetModel()->FindSequence(sequenceName);
    if (sequence == nullptr || sequence->GetKind() != AnimKind::Vertex)
        return nullptr;
    std::shared_ptr<AnimConfig> config = AnimConfig::CreateVertex(entity->GetModelShared());
    auto control = std::make_shared<VertexAnimControl>();
    control->SetCurrentSequence(sequence);
    control->SetFlags(kAnimFlagLoop);
    // A new control is paused, and setting its sequence doesn't change that.
    control->Play();
    config->AddVertexInput(control, 1.0f);
    entity->SetAnimConfig(config);
    return control;
}

} // namespace kit
