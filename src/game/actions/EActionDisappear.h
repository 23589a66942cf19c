#pragma once
// EActionDisappear: the owner fades out over a duration (after a delay) and
// then leaves the world. The least form so far: it keeps its set-up values
// and ends by removing its owner once the delay and the duration have
// passed; the fading itself comes with the movement actions' code, which
// grows this class in place. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionDisappear : public EAction
{
    VX_ACTION_CLASS("EActionDisappear")

    using EAction::Init;
    // False without an owner.
    bool Init(EGenericObject* owner, float duration, float delay, bool fade)
    {
        if (owner == nullptr)
            return false;
        EAction::Init(owner);
        mDuration = duration;
        mDelay = delay;
        mFade = fade;
        return true;
    }
    // Adds the tick's seconds; done, removing the owner, at the end.
    int32_t Update() override
    {
        mElapsed += TickSeconds();
        return mElapsed >= mDelay + mDuration ? kActionDoneRemoveOwner : kActionRunning;
    }

    float GetDuration() const { return mDuration; }
    float GetDelay() const { return mDelay; }
    bool IsFading() const { return mFade; }

private:
    static float TickSeconds();

    float mDuration = 0.0f;
    float mDelay = 0.0f;
    bool mFade = false;
    float mElapsed = 0.0f;
};
