#pragma once
// EActionStandUp: a lying person gets up on a free spot and then idles.
//
// - Every update while the repeat-placement flag is set (Init sets it and
//   nothing clears it): physics off when it runs, a free place within 100
//   (margin 0.5) with placement mode 6, else the console line "?Could not
//   find free position in action 'StandUp' for person %s of prototype %s";
//   then "standup3" (not restarted while it plays).
// - Done with "idle" once the duration is reached; a duration of 0 places
//   once and ends in the same update.
// Pushed also while the owner's physics still runs (the end of a ragdoll
// pushes it). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionStandUp : public EAction
{
    VX_ACTION_CLASS("EActionStandUp")

    static constexpr float kSearchRadius = 100.0f;
    static constexpr float kMargin = 0.5f;
    static constexpr int32_t kPlacement = 6;

    using EAction::Init;
    // Stores the duration and sets the repeat-placement flag; true.
    bool Init(EGenericObject* owner, float seconds);
    int32_t Update() override;
    // The common part, then the duration, the elapsed time and the
    // repeat-placement flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetSeconds() const { return mSeconds; }
    float GetElapsed() const { return mElapsed; }
    bool IsRepeatPlacement() const { return mRepeatPlacement; }

private:
    bool mRepeatPlacement = false;
    float mSeconds = 0.0f;
    float mElapsed = 0.0f;
};

template <>
struct EActionPushTraits<EActionStandUp> : EActionPushDefaults<EActionStandUp>
{
    static constexpr bool kIgnoresPhysics = true;
};
