#pragma once
// Animation state without drawing. A control plays one sequence (time,
// speed, paused, loop flag); a normalising mixer blends skeletal controls
// whose inputs ease in and out over a time; a configuration holds what an
// entity shows: a skeletal result (a control or a mixer), or a deformer of
// vertex controls and morph targets. Everything moves only when advanced by
// a time step (the entity's HandleAnimations), so a test that steps an
// injected clock sees exactly what a frame would.

#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitSkeleton.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{

class Model;

// Control flags.
inline constexpr uint32_t kAnimFlagLoop = 1;
// The update may run on the thread manager's workers; headless it changes
// nothing.
inline constexpr uint32_t kAnimFlagWorkerThreads = 8;

class AnimControl
{
public:
    virtual ~AnimControl() = default;

    // A new sequence starts at time 0 and keeps the paused state.
    void SetCurrentSequence(const AnimSequence* sequence);
    const AnimSequence* GetCurrentSequence() const { return mSequence; }
    float GetSequenceLength() const { return mSequence ? mSequence->GetLength() : 0.0f; }

    void SetFlags(uint32_t flags) { mFlags = flags; }
    uint32_t GetFlags() const { return mFlags; }
    void SetSpeed(float speed) { mSpeed = speed; }
    float GetSpeed() const { return mSpeed; }

    // Plays on from the current time.
    void Play() { mPaused = false; }
    void Pause() { mPaused = true; }
    // A fresh control, and one that ran to the end of a pass without the loop
    // flag, is paused.
    bool IsPaused() const { return mPaused; }

    float GetCurrentSequenceTime() const { return mTime; }
    // Clamped to the sequence's length.
    void SetCurrentSequenceTime(float seconds);
    // A fraction of the length: the time becomes fraction * length.
    void SetCurrentSequencePosition(float fraction);

    // Moves the time by step * speed. With the loop flag the time wraps
    // round the length; without it the control stops at the end it runs
    // into (the length going forwards, 0 going backwards) and pauses.
    virtual void Advance(float step);

protected:
    const AnimSequence* mSequence = nullptr;
    uint32_t mFlags = 0;
    float mSpeed = 1.0f;
    float mTime = 0.0f;
    bool mPaused = true;
};

// Something that yields a bone-local skeletal pose.
class PoseSource
{
public:
    virtual ~PoseSource() = default;
    virtual void Advance(float step) = 0;
    virtual void ComputeLocalPose(const Skeleton& skeleton, std::vector<BonePose>& pose) const = 0;
};

class SkeletalAnimControl : public AnimControl, public PoseSource
{
public:
    void Advance(float step) override { AnimControl::Advance(step); }
    // The rest pose without a sequence.
    void ComputeLocalPose(const Skeleton& skeleton, std::vector<BonePose>& pose) const override;
};

class VertexAnimControl : public AnimControl
{
public:
    // The morph weights of the sequence at the current time.
    std::vector<float> GetWeights() const;
};

// Blends skeletal controls by their ease values, normalised by their sum.
// New inputs start at ease value 0.
class AnimMixer : public PoseSource
{
public:
    // Returns the input index.
    int32_t AddInput(const std::shared_ptr<SkeletalAnimControl>& control);
    int32_t GetInputCount() const { return static_cast<int32_t>(mInputs.size()); }
    SkeletalAnimControl* GetInputControl(int32_t input) const;

    // Moves the input's ease value from where it stands to 1 (in) or 0 (out)
    // over the time, along a smooth step; a time of 0 or less jumps.
    void EaseIn(int32_t input, float seconds);
    void EaseOut(int32_t input, float seconds);
    void SetEaseValue(int32_t input, float value);
    float GetEaseValue(int32_t input) const;
    // An ease has started and not yet ended.
    bool IsInTransition(int32_t input) const;

    // Advances the eases and every input's control.
    void Advance(float step) override;
    void ComputeLocalPose(const Skeleton& skeleton, std::vector<BonePose>& pose) const override;

private:
    struct Input
    {
        std::shared_ptr<SkeletalAnimControl> control;
        float value = 0.0f;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool easing = false;
    };
    void StartEase(int32_t input, float target, float seconds);

    std::vector<Input> mInputs;
};

// What an entity animates with.
class AnimConfig
{
public:
    enum class Type : int32_t
    {
        Skeletal,
        Vertex,
        Morph,
    };

    // Null when the model has no skeleton.
    static std::shared_ptr<AnimConfig> CreateSkeletal(const std::shared_ptr<Model>& model);
    static std::shared_ptr<AnimConfig> CreateVertex(const std::shared_ptr<Model>& model);
    static std::shared_ptr<AnimConfig> CreateMorph(const std::shared_ptr<Model>& model);

    Type GetType() const { return mType; }
    const std::shared_ptr<Model>& GetModel() const { return mModel; }

    // Skeletal: the final result (a control or a mixer).
    void SetFinalResult(const std::shared_ptr<PoseSource>& source) { mFinal = source; }
    const std::shared_ptr<PoseSource>& GetFinalResult() const { return mFinal; }
    void SetHardwareSkinning(bool on) { mHardwareSkinning = on; }
    bool GetHardwareSkinning() const { return mHardwareSkinning; }

    // Vertex and morph: the deformer's inputs.
    void AddVertexInput(const std::shared_ptr<VertexAnimControl>& control, float weight);
    void AddMorphTarget(const AnimSequence* sequence, float weight);

    // Advances the final result (not while the animation switch is off) and
    // the vertex inputs.
    void Advance(float step);

    // Custom bone transforms (a ragdoll's bodies write them): per bone a
    // translation and a rotation in the model's space, each replacing the
    // animated one from the moment it is set; the bones below it follow. A
    // bone never set, or outside the skeleton, reads (0, 0, 0) and the
    // identity; setting a bone outside the skeleton does nothing.
    void SetCustomBoneTranslation(int32_t bone, const Vector& translation);
    Vector GetCustomBoneTranslation(int32_t bone) const;
    void SetCustomBoneRotation(int32_t bone, const Quaternion& rotation);
    Quaternion GetCustomBoneRotation(int32_t bone) const;
    bool HasCustomBoneTransforms() const { return !mCustomBones.empty(); }
    // The switch that lets the animation drive the bones: cleared while the
    // physics drives them (the final result then stands still); setting it
    // again drops every custom transform.
    void SetSkeletalAnimationEnabled(bool on);
    bool IsSkeletalAnimationEnabled() const { return mSkeletalAnimationEnabled; }

    // The bones in the model's space for the current state (the rest pose
    // without a final result) with the custom transforms applied; false
    // without a skeleton.
    bool GetCurrentObjectSpaceResult(std::vector<BonePose>& bones) const;
    // The morph target weights the deformer shows now.
    std::vector<float> GetCurrentMorphWeights() const;
    // The model's vertices with the morph weights applied.
    std::vector<Vector> GetCurrentVertexPositions() const;
    // The model's vertices moved by the current bones: each by its bones'
    // change from the rest pose, weighted. The vertices as they are for a
    // model without a skeleton or without skin weights.
    std::vector<Vector> GetCurrentSkinnedPositions() const;

private:
    AnimConfig(Type type, std::shared_ptr<Model> model);

    struct VertexInput
    {
        std::shared_ptr<VertexAnimControl> control;
        float weight = 1.0f;
    };
    struct MorphInput
    {
        const AnimSequence* sequence = nullptr;
        float weight = 1.0f;
    };

    Type mType;
    std::shared_ptr<Model> mModel;
    std::shared_ptr<PoseSource> mFinal;
    bool mHardwareSkinning = false;
    std::vector<VertexInput> mVertexInputs;
    std::vector<MorphInput> mMorphInputs;
    struct CustomBone
    {
        Vector translation{0.0f, 0.0f, 0.0f};
        Quaternion rotation;
        bool hasTranslation = false;
        bool hasRotation = false;
    };
    // One entry per skeleton bone once any was set; empty otherwise.
    std::vector<CustomBone> mCustomBones;
    bool mSkeletalAnimationEnabled = true;
    // The entry of the bone, made on first use; null outside the skeleton.
    CustomBone* CustomBoneFor(int32_t bone);
};

class Entity;

// Plays the model's vertex sequence of that name on the entity, looped, in a
// new vertex configuration; null (and the entity unchanged) without a model
// or without such a vertex sequence.
std::shared_ptr<VertexAnimControl> StartVertexAnimation(Entity* entity, const char* sequenceName);

} // namespace kit
