#pragma once
// EActionStandUp: a person gets up again after its ragdoll ended. The least
// form so far keeps the time and ends at once; the person actions' code
// grows it in place. Pushed also while the owner's physics still runs (the
// end of the ragdoll pushes it). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

class EActionStandUp : public EAction
{
    VX_ACTION_CLASS("EActionStandUp")

    using EAction::Init;
    bool Init(EGenericObject* owner, float seconds)
    {
        EAction::Init(owner);
        mSeconds = seconds;
        return true;
    }
    int32_t Update() override { return kActionDone; }
    float GetSeconds() const { return mSeconds; }

private:
    float mSeconds = 0.0f;
};

template <>
struct EActionPushTraits<EActionStandUp> : EActionPushDefaults<EActionStandUp>
{
    static constexpr bool kIgnoresPhysics = true;
};
