#pragma once
// EActionInterruptAnim: plays one named animation of the owner, interrupting
// the current action. The least form so far keeps the name and the flag and
// ends at once; the person actions' code grows it in place. Main thread
// only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLString.h"

class EActionInterruptAnim : public EAction
{
    VX_ACTION_CLASS("EActionInterruptAnim")

    using EAction::Init;
    bool Init(EGenericObject* owner, const BLString& animation, bool flag)
    {
        EAction::Init(owner);
        mAnimation = animation;
        mFlag = flag;
        return true;
    }
    // With a duration in seconds; 0 lasts until the animation has finished.
    bool Init(EGenericObject* owner, const BLString& animation, float duration, bool flag)
    {
        Init(owner, animation, flag);
        mDuration = duration;
        return true;
    }
    int32_t Update() override { return kActionDone; }
    const BLString& GetAnimation() const { return mAnimation; }
    bool GetFlag() const { return mFlag; }
    float GetDuration() const { return mDuration; }

private:
    BLString mAnimation;
    bool mFlag = false;
    float mDuration = 0.0f;
};
