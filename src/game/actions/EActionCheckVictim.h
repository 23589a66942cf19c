#pragma once
// EActionCheckVictim: the short examination of a victim: kneel, examine for
// a time, stand up. Nothing changes on the victim; missions react to the
// action's start and end. Fails when the victim is gone or farther than
// 100. Not interruptible, so an order in mode 4 or 5 waits for it; Stop
// idles the owner. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionCheckVictim : public EAction
{
    VX_ACTION_CLASS("EActionCheckVictim")

    static constexpr float kReach = 100.0f;

    EActionCheckVictim();

    using EAction::Init;
    // False without a person owner or a victim; stores the victim and the
    // duration in seconds.
    bool Init(EGenericObject* owner, EGenericObject* victim, float seconds);

    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner, the victim (word 0) and the duration (word 1).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the victim, the duration, the stage (a count)
    // and the elapsed time.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVictimId() const { return mVictimId; }
    float GetSeconds() const { return mSeconds; }
    int32_t GetStage() const { return mStage; }
    float GetElapsed() const { return mElapsed; }

private:
    int32_t mVictimId = -1;
    float mSeconds = 5.0f;
    int32_t mStage = 0;
    float mElapsed = 0.0f;
};

// Pushed with the victim (required) and the duration.
template <>
struct EActionPushTraits<EActionCheckVictim> : EActionPushWithRequiredObject<EActionCheckVictim>
{
};
