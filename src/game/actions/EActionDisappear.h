#pragma once
// EActionDisappear: the owner leaves the world after a delay, either fading
// out with transparency or sinking into the ground.
//
// The delay counts down every step. Phase 0 waits until it has run out;
// a fade then takes the owner's "model_alphafade" technique. Phase 1 fades
// the constant "gFadeAlpha" to (a, a, a, a), a = fading time left /
// duration clamped to [0, 1], until a reaches 0; a sinking owner switches
// to free height at its current height and aims for the ground - 1.2 x its
// box height, to be reached over the duration. Phase 2 answers 3 for a
// faded owner; a sinking one sinks until its height offset reaches the
// target and then answers 3 as well, so that the sunken owner leaves the
// world like a faded one. A duration of 0 or less fades or sinks in one
// step.
//
// The fading time left and the technique are not saved: a fade loaded in
// phase 1 finds no time left and ends on its next steps. Pushed even while
// the owner's physics runs. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>
#include <memory>

class EArchive;
struct EActionInfo;

namespace kit
{
class Technique;
}

class EActionDisappear : public EAction
{
    VX_ACTION_CLASS("EActionDisappear")

    // The render technique a fade draws the owner with, and its constant.
    static constexpr const char* kFadeTechnique = "model_alphafade";
    static constexpr const char* kFadeConstant = "gFadeAlpha";
    // A sinking owner ends this far below the ground, in box heights.
    static constexpr float kSinkDepthFactor = 1.2f;

    enum Phase : int32_t
    {
        kWaiting = 0,
        kStarting = 1,
        kRunning = 2,
    };

    EActionDisappear();
    ~EActionDisappear() override;

    using EAction::Init;
    // False without an owner.
    bool Init(EGenericObject* owner, float duration, float delay, bool fade);
    int32_t Update() override;
    // The owner; words 0 to 2: duration, delay, target height.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then duration, delay, phase, target height, fade
    // flag and sink speed.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetDuration() const { return mDuration; }
    float GetDelay() const { return mDelay; }
    bool IsFading() const { return mFade; }
    int32_t GetPhase() const { return mPhase; }
    float GetFadeLeft() const { return mFadeLeft; }
    float GetTargetHeight() const { return mTargetHeight; }
    float GetSinkSpeed() const { return mSinkSpeed; }
    const std::shared_ptr<kit::Technique>& GetFadeEffect() const { return mFadeEffect; }

private:
    int32_t UpdateStarting(float frame);
    int32_t UpdateRunning(float frame);

    // saved
    float mDuration = 0.0f;
    float mDelay = 0.0f;
    int32_t mPhase = kWaiting;
    float mTargetHeight = 0.0f;
    bool mFade = false;
    float mSinkSpeed = 0.0f;
    // not saved
    float mFadeLeft = 0.0f;
    std::shared_ptr<kit::Technique> mFadeEffect;
};
