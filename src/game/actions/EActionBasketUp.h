#pragma once
// EActionBasketUp: a turntable ladder vehicle raises its basket to the
// object the ladder serves (a window of an open house), one small step per
// update, in four phases: extend to the pre-extension, raise, turn, extend
// to the target.
//
// - Runs on the vehicle; Init refuses any other owner. Not interruptible.
// - The first update takes the targets from the served object's basket
//   point (command target kind 22) raised by 25; without a served object
//   the initial targets stand: extend to 30, raise to -30 degrees, no turn,
//   extend to 50. The extension target never exceeds the ladder's maximum.
// - At the end (state 4) the ladder is raised and no longer moving; with a
//   served object and a person in the basket the object's ladder-arrived
//   flag is set and its entrance updated.
// - The looping winch sound starts with the first update and plays for as
//   long as the action exists (the destructor stops it, Stop does not); a
//   loaded action with a sound starts it again.
// - A phase whose step the ladder refuses (extending at its top) ends as
//   if it had reached its limit.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVFTurntableLadder;
class EVehicle;
struct EActionInfo;

class EActionBasketUp : public EAction
{
    VX_ACTION_CLASS("EActionBasketUp")

    // The initial targets (degrees for the elevation and the turn).
    static constexpr float kInitialElevation = -30.0f;
    static constexpr float kInitialTurn = 0.0f;
    static constexpr float kInitialExtension = 50.0f;
    static constexpr float kPreExtension = 30.0f;
    // The steps of one update.
    static constexpr float kExtendStep = 2.0f;
    static constexpr float kElevateStep = -1.0f;
    static constexpr float kTurnStep = 2.0f;
    // The basket point is the served object's command target of this kind,
    // raised by kTargetRaise.
    static constexpr int32_t kTargetKind = 22;
    static constexpr float kTargetRaise = 25.0f;
    // The part of the base-to-basket distance the ladder does not cover.
    static constexpr float kBasketReach = 40.0f;

    EActionBasketUp();
    // Stops the winch sound.
    ~EActionBasketUp() override;

    // False for an owner that is no vehicle with a turntable ladder; else
    // the initial targets, state 0, no sound, the sound to start.
    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    // The owner and, in word 0, the state.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the state, the start-sound flag, the elevation,
    // turn and extension targets, the pre-extension and the sound handle.
    // Reading a record with a sound handle starts the sound again at the
    // owner's position.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    bool IsSoundPending() const { return mStartSound; }
    float GetElevationTarget() const { return mElevationTarget; }
    float GetTurnTarget() const { return mTurnTarget; }
    float GetExtensionTarget() const { return mExtensionTarget; }
    float GetPreExtension() const { return mPreExtension; }
    int32_t GetSound() const { return mSound; }

private:
    // The targets from the served object's basket point.
    void AimAt(EVehicle& vehicle, EVFTurntableLadder& ladder, EGenericObject& served);
    // One step of the current phase.
    int32_t Step(EVFTurntableLadder& ladder);

    // saved
    int32_t mState = 0;
    bool mStartSound = false;
    float mElevationTarget = kInitialElevation;
    float mTurnTarget = kInitialTurn;
    float mExtensionTarget = kInitialExtension;
    float mPreExtension = kPreExtension;
    int32_t mSound = 0;
};

// Pushed with the vehicle as owner and no further arguments.
template <>
struct EActionPushTraits<EActionBasketUp> : EActionPushDefaults<EActionBasketUp>
{
};
