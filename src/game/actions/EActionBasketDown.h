#pragma once
// EActionBasketDown: a turntable ladder brings its basket back down, one
// small step per update: retract to 30, turn back to exactly 0, lower to
// horizontal, retract fully; then the person in the basket, and the person
// it leads, step out onto the ground beside the vehicle.
//
// - Runs on the vehicle, or on the person in the basket (then the vehicle
//   is the one the person stands in). An owner without a turntable ladder
//   ends at once (done).
// - Not interruptible.
// - The first phase clears the served object's ladder-arrived flag, marks
//   the ladder moving and no longer raised, and takes the basket person
//   out of any house; a basket person left without a served object on a
//   vehicle's own order idles and drops its orders.
// - The basket person is fitted at the vehicle's stand point for it
//   (command target kind 19) with a free-position search (radius 100,
//   margin 0.5); without a free place the action fails with
//   "?no position found to remove person from DLK" and the person stays in
//   the basket.
// - A person owner then walks to the exit point; with a served object both
//   the basket person and the person it leads walk a little further away
//   from it (6 % and 10 % of their distance).
// - The looping winch sound plays for as long as the action exists (the
//   destructor stops it, Stop does not); a loaded action with a sound
//   starts it again.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVFTurntableLadder;
class EVehicle;
struct EActionInfo;

class EActionBasketDown : public EAction
{
    VX_ACTION_CLASS("EActionBasketDown")

    // The extension at which the turn starts.
    static constexpr float kTurnExtension = 30.0f;
    // The steps of one update.
    static constexpr float kExtendStep = -2.0f;
    static constexpr float kTurnStep = 2.0f;
    static constexpr float kElevateStep = 1.0f;
    // Where the basket person steps out: the vehicle's command target of
    // this kind, fitted within kExitRadius with kExitMargin.
    static constexpr int32_t kExitKind = 19;
    static constexpr float kExitRadius = 100.0f;
    static constexpr float kExitMargin = 0.5f;
    // How much further from the served object the basket person and the
    // person it leads walk, as parts of their distance from it.
    static constexpr float kBasketPersonFurther = 0.06f;
    static constexpr float kLedPersonFurther = 0.10f;

    EActionBasketDown();
    // Stops the winch sound.
    ~EActionBasketDown() override;

    using EAction::Init;
    // State 0, no sound, the sound to start, the exit point (x, y, z, 1).
    // Never refuses.
    bool Init(EGenericObject* owner, float x, float y, float z);
    int32_t Update() override;
    // The common part, then the state, the sound handle, the start-sound
    // flag and the exit point. Reading a record with a sound handle starts
    // the sound again at the owner's position.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    int32_t GetSound() const { return mSound; }
    bool IsSoundPending() const { return mStartSound; }
    const kit::Vector& GetExitPoint() const { return mExitPoint; }

private:
    // The vehicle of the owner: itself, or the one the person stands in.
    EVehicle* FindVehicle() const;
    // State 0: the flags, the basket person's orders and house.
    void Prepare(EVehicle& vehicle, EVFTurntableLadder& ladder);
    // State 3 after the full retraction: the basket person steps out.
    int32_t LetOut(EVehicle& vehicle, EVFTurntableLadder& ladder, EPerson& person);

    // saved
    int32_t mState = 0;
    int32_t mSound = 0;
    bool mStartSound = false;
    kit::Vector mExitPoint{0.0f, 0.0f, 0.0f, 0.0f};
};

// Pushed with the exit point (x, y, z).
template <>
struct EActionPushTraits<EActionBasketDown> : EActionPushDefaults<EActionBasketDown>
{
};
