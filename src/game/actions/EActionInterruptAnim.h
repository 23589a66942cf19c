#pragma once
// EActionInterruptAnim: plays one animation of the owner for a time, or
// until it has finished, and then returns to the animation the owner played
// before; a person set up with idle-after returns to its idle animation
// instead. An animation that the owner's prototype lacks ends the action at
// once (its Stop still restores the previous animation). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionInterruptAnim : public EAction
{
    VX_ACTION_CLASS("EActionInterruptAnim")

    using EAction::Init;
    // False for an empty name. Remembers the owner's running animation
    // unless idle-after is asked for; idle-after holds for persons only.
    // The action lasts until the animation has finished.
    bool Init(EGenericObject* owner, const BLString& animation, bool idleAfter);
    // The same with a duration in seconds; 0 lasts until the animation has
    // finished.
    bool Init(EGenericObject* owner, const BLString& animation, float duration, bool idleAfter);
    int32_t Update() override;
    // Plays the remembered animation again, or, with idle-after, the
    // person's idle animation.
    void Stop(bool aborted) override;
    // The owner, then the animation, the remembered animation and
    // idle-after in words 0 to 2.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then animation, remembered animation, start pending,
    // idle-after, duration and elapsed.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const BLString& GetAnimation() const { return mAnim; }
    const BLString& GetReturnAnimation() const { return mReturnAnim; }
    // Idle-after as it holds for the owner.
    bool GetFlag() const { return mIdleAfter; }
    float GetDuration() const { return mDuration; }
    float GetElapsed() const { return mElapsed; }
    bool IsStartPending() const { return mStartAnim; }

private:
    void WriteFields(EArchive* archive) const;
    // Leaves the fields as they were when the record is cut short.
    bool ReadFields(EArchive* archive);

    // saved
    BLString mReturnAnim;
    BLString mAnim;
    bool mStartAnim = true;
    bool mIdleAfter = false;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
};
