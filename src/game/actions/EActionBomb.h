#pragma once
// EActionBomb: a planted bomb counts down, then sets the open house right
// below it (within 100) and itself on fire, explodes, and hides itself 5 s
// later by the actions it queues. A hidden bomb ends with 1 without
// exploding. In free play the explosion holds off a lost challenge for 2 s.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionBomb : public EAction
{
    VX_ACTION_CLASS("EActionBomb")

    // how far below the bomb an open house catches fire
    static constexpr float kHouseDepth = 100.0f;
    static constexpr float kHideAfter = 5.0f;
    static constexpr float kFreeplayLoseDelay = 2.0f;

    using EAction::Init;
    // Stores the countdown and the culprit; true.
    bool Init(EGenericObject* owner, float bombTime, int32_t culprit);
    int32_t Update() override;
    // The common part, then countdown, elapsed time and culprit.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetBombTime() const { return mBombTime; }
    float GetElapsed() const { return mElapsed; }
    int32_t GetCulprit() const { return mCulprit; }

private:
    void Explode();

    // saved
    float mBombTime = 0.0f;
    float mElapsed = 0.0f;
    int32_t mCulprit = -1;
};
