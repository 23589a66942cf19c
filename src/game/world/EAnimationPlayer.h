#pragma once
// Plays the prototype animations of one engine entity: an object's model or
// one of its child models. How it plays is fixed when it is set up: vertex
// animation (one slot, no blending; morph targets and vertex controls) or
// skeletal animation (two slots whose controls a normalising mixer blends,
// easing the new one in and the others out). The player keeps which
// animation plays in which slot so that its owner can ask what plays and how
// far it is, pause, resume and set the time. It does not own the entity;
// its owner resets it whenever the entity's model changes.

#include <cstdint>
#include <memory>
#include <vector>

struct PrototypeAnimation;
namespace kit
{
class AnimConfig;
class AnimControl;
class AnimMixer;
class Entity;
class SkeletalAnimControl;
class VertexAnimControl;
} // namespace kit

class EAnimationPlayer
{
public:
    // Prototype animation kinds.
    static constexpr int32_t kKindVertex = 1;
    static constexpr int32_t kKindSkeletal = 2;
    // The ease time of a blended play, before it is cut to the sequence.
    static constexpr float kDefaultTransitionTime = 0.4f;

    struct Slot
    {
        const PrototypeAnimation* mAnimation = nullptr;
        kit::AnimControl* mControl = nullptr;
        int32_t mMixerInput = -1;
        // engine time when the animation started
        float mStartTime = 0.0f;
        bool mEasedOut = false;
        // keep the slot's control alive
        std::shared_ptr<kit::SkeletalAnimControl> mSkeletalControl;
        std::shared_ptr<kit::VertexAnimControl> mVertexControl;
    };

    EAnimationPlayer();
    ~EAnimationPlayer();
    EAnimationPlayer(const EAnimationPlayer&) = delete;
    EAnimationPlayer& operator=(const EAnimationPlayer&) = delete;
    EAnimationPlayer(EAnimationPlayer&&) noexcept;
    EAnimationPlayer& operator=(EAnimationPlayer&&) noexcept;

    // Back to the constructed state: no entity, no mixer, no slots.
    void Reset();
    // Vertex playing with vertex animations only, skeletal with skeletal
    // ones only; with both or neither the player stays uninitialised.
    void Init(kit::Entity* entity, bool hasVertex, bool hasSkeletal);
    void InitVertex(kit::Entity* entity);
    // Stays uninitialised when the entity's model has no skeleton.
    void InitSkeletal(kit::Entity* entity);

    // Plays the animation from a start position (a fraction of its
    // sequence). With blend, a skeletal animation eases in over the
    // transition time, cut to the sequence's length; without, it switches at
    // once.
    void Play(const PrototypeAnimation* animation, bool blend, float startPosition);
    void SetTransitionTime(float seconds) { mTransitionTime = seconds; }
    float GetTransitionTime() const { return mTransitionTime; }

    bool HasEntity() const { return mEntity != nullptr; }
    bool IsInitialised() const { return mInitialised; }
    kit::AnimMixer* GetMixer() const { return mMixer.get(); }
    int32_t GetSlotCount() const { return static_cast<int32_t>(mSlots.size()); }
    const Slot& GetSlot(int32_t index) const { return mSlots[static_cast<size_t>(index)]; }

    void PauseAll();
    // Every control plays on from its current time.
    void ResumeAll();
    // Every control finishes its current pass and stops.
    void StopLooping();

    // Some slot's control runs and counts in the mix.
    bool IsPlaying() const;
    // The slot that started last; null without slots.
    const Slot* GetCurrentSlot() const;
    // The current slot's animation while it runs and counts in the mix.
    const PrototypeAnimation* GetCurrentAnimation() const;
    // Engine seconds since the current animation started; 0 without one.
    float GetElapsedTime() const;
    // The share of one pass played since the start, 0 to 1; 1 without a
    // current control or sequence.
    float GetPlayedFraction() const;
    // The current control's time as a fraction of its sequence, counted from
    // the end for a control playing backwards; 0 without a control.
    float GetPosition() const;
    void SetPosition(float fraction);
    float GetTime() const;
    // Sets the current control's time, then pauses it or lets it play on.
    void SetTime(float seconds, bool keepPaused);
    // The current control's sequence length; 1 without a control.
    float GetDuration() const;

private:
    kit::AnimControl* CurrentControl() const;
    // The slot still counts in the mix (always without a mixer).
    bool CountsInMix(const Slot& slot) const;
    Slot* ChooseSlot(const PrototypeAnimation* animation);

    std::shared_ptr<kit::AnimConfig> mAnimConfig;
    kit::Entity* mEntity = nullptr;
    bool mInitialised = false;
    std::shared_ptr<kit::AnimMixer> mMixer;
    std::vector<Slot> mSlots;
    float mTransitionTime = kDefaultTransitionTime;
    int32_t mCurrentSlot = 0;
};
