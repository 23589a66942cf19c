#pragma once
// EActionAim: a person kneels and keeps aiming at one target object while
// it stays a valid target; EActionAimEnd: the person stands up again.
//
// EActionAim:
// - The set-up refuses a missing target and an owner that is not a person.
// - Every Update first turns the person towards the target (not when it is
//   0.01 or nearer; see AimTurnTowards).
// - The target is valid within the range (the gap between the two), not
//   hidden, a person target neither injured nor in a vehicle nor in a house,
//   a vehicle target not destroyed. An invalid target queues an
//   EActionAimEnd behind the action, which ends (done); a target that has
//   gone fails it (the owner is unlinked and idles).
// - "MoveTo", "EnterCar", "EnterHouse" and "OpenDoor" are disabled while it
//   aims and enabled again in Stop.
// - Loaded in its first state on a person still linked to a target, it
//   resumes in the state the running animation shows, without kneeling
//   again.
// EActionAimEnd: only a person takes it; it unlinks the person and plays
// "standrifle" in its one Update. It cannot be interrupted.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionAim : public EAction
{
    VX_ACTION_CLASS("EActionAim")

    // The states: about to kneel, kneeling down, aiming, resuming a loaded
    // aim.
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kKneeling = 1;
    static constexpr int32_t kAiming = 2;
    static constexpr int32_t kResuming = 3;
    static constexpr float kDefaultRange = 2500.0f;

    using EAction::Init;
    bool SetUp(EGenericObject* owner, EGenericObject* target, float range);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; word 0 the target, word 1 the state, word 2 the range.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target, state and range.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetState() const { return mState; }
    float GetRange() const { return mRange; }

private:
    bool IsValidTarget(const EPerson& owner, const EGenericObject& target) const;
    // Links the owner to the target and disables the four commands.
    void TakeAim(EPerson& owner, EGenericObject& target);
    // Queues the stand-up behind the action: done.
    int32_t EndAiming(EPerson& owner);

    // saved
    int32_t mTargetId = -1;
    int32_t mState = kStart;
    float mRange = kDefaultRange;
};

class EActionAimEnd : public EAction
{
    VX_ACTION_CLASS("EActionAimEnd")

    EActionAimEnd();
    // True only for a person owner.
    bool Init(EGenericObject* owner) override;
    // Done, always; while the done word is 0 the person is unlinked and
    // stands up first.
    int32_t Update() override;
    // The owner and, in word 0, the done word.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the done word.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetDone() const { return mDone; }

private:
    // saved
    int32_t mDone = 0;
};

// Pushed with the target and the range.
template <>
struct EActionPushTraits<EActionAim> : EActionPushDefaults<EActionAim>
{
    static bool SetUp(EActionAim& action, EGenericObject* owner, EGenericObject* target,
                      float range = EActionAim::kDefaultRange)
    {
        return action.SetUp(owner, target, range);
    }
};
