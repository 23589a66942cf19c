#pragma once
// EActionEvade: a vehicle gives way to another vehicle that it blocks.
//
// - While it runs the owner is no longer kinematic (the physics simulation
//   moves it, so the other vehicle can push it aside), its reversing flag is
//   cleared and its path lock released.
// - It ends once the other vehicle is more than 300 away and 6 seconds have
//   passed, or after 25 seconds in any case; then the owner's kinematic and
//   reversing flags are set back as they were and its path lock is set.
// - A vanished other vehicle ends it at once without restoring anything.
// - Both the owner and the other must be vehicles.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionEvade : public EAction
{
    VX_ACTION_CLASS("EActionEvade")

    // Seconds after which the owner is restored once the other is away.
    static constexpr float kMinEvadeTime = 6.0f;
    // The other vehicle counts as away beyond this 3-D distance.
    static constexpr float kAwayDistance = 300.0f;
    // Seconds after which the owner is restored in any case.
    static constexpr float kMaxEvadeTime = 25.0f;

    using EAction::Init;
    // False unless the owner and the other both exist and are vehicles.
    bool Init(EGenericObject* owner, EGenericObject* other);

    int32_t Update() override;
    // The owner; word 0 the other vehicle's identifier.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the other's identifier, the two recorded flags
    // and the start time.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetOtherId() const { return mOtherId; }
    bool GetWasKinematic() const { return mWasKinematic; }
    bool GetWasReversing() const { return mWasReversing; }
    float GetStartTime() const { return mStartTime; }

private:
    // saved
    int32_t mOtherId = -1;
    bool mWasKinematic = false;
    bool mWasReversing = false;
    float mStartTime = 0.0f;
};

// Pushed onto the vehicle that gives way, with the vehicle it gives way to
// (required).
template <>
struct EActionPushTraits<EActionEvade> : EActionPushWithRequiredObject<EActionEvade>
{
};
