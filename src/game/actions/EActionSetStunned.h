#pragma once
// EActionSetStunned: a person caught by a flash grenade. It marks the person
// stunned until the game time + 10.5 s + a random delay of up to a second,
// plays "getblended" after that delay, stays stunned for 10 s, then clears
// the mark and plays again the animation it played before. An abort leaves
// the mark set; the person's own update clears it at the until-time.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EArchive;

class EActionSetStunned : public EAction
{
    VX_ACTION_CLASS("EActionSetStunned")

    enum State : int32_t
    {
        kStateStart = 0,
        kStateDelay = 1,
        kStateStunned = 2,
        kStateRecover = 3,
    };
    // Seconds of the stunned animation, and what the until-time adds to the
    // delay.
    static constexpr float kStunnedTime = 10.0f;
    static constexpr float kUntilMargin = 10.5f;

    // Remembers the running animation ("idle" when none) and draws the
    // delay; true.
    bool Init(EGenericObject* owner) override;
    // 2 for an owner that is no person.
    int32_t Update() override;
    // The common part, then resume animation, delay, elapsed and state.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetDelay() const { return mDelay; }
    const BLString& GetResumeAnimation() const { return mResumeAnimation; }
    float GetElapsed() const { return mElapsed; }
    int32_t GetState() const { return mState; }

private:
    // saved
    float mDelay = 0.0f;
    BLString mResumeAnimation;
    float mElapsed = 0.0f;
    int32_t mState = kStateStart;
};
