#pragma once
// EActionNegotiate: a police officer talks to a person (3 seconds, hands
// free, "talkto") or, with the megaphone, to anything else such as a
// building ("talkmegaphone", 5 seconds). The target must be within 100 (225
// for an open house) when the talk starts; a missing target, an owner that
// is no person or a target too far away fails. What the talk achieves is
// the mission's affair. Stop idles the officer. Interruptible. Main thread
// only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionNegotiate : public EAction
{
    VX_ACTION_CLASS("EActionNegotiate")

    static constexpr int32_t kMegaphone = 0x4000;

    using EAction::Init;
    // Refuses a null target.
    bool Init(EGenericObject* owner, EGenericObject* target);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; word 0 the target (object identifier).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the target's identifier, the first-tick flag
    // and the time left.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    bool IsFirstTick() const { return mFirstTick; }
    float GetTimeLeft() const { return mTimeLeft; }

private:
    // saved
    int32_t mTargetId = 0;
    bool mFirstTick = true;
    float mTimeLeft = 0.0f;
};

template <>
struct EActionPushTraits<EActionNegotiate> : EActionPushWithRequiredObject<EActionNegotiate>
{
};
