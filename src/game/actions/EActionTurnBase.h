#pragma once
// EActionTurnBase: points the turntable ladder at a target object. The
// ladder vehicle is the owner, or the vehicle that holds a person owner.
//
// - The first update asks whether the ladder needs to move at all: not when
//   it already points within 5 degrees of elevation and 10 of rotation
//   with less than 50 of reach left, nor when it is fully extended and the
//   target still lies out of reach; then the action ends at once without a
//   sound. Otherwise the looping winch sample starts; it plays as long as
//   the action object lives.
// - 0 retract: the ladder shortens by 2 per update to the minimum extension
//   (30; not in missions that place the ladder themselves), then the aim is
//   computed.
// - The aim: the target's command position (kind 26 for a burning house,
//   29 where the mission places the ladder, else 8), raised by 90; a line
//   trace from the turntable that ignores the ladder and its vehicle moves
//   it to the first contact; the reach left decides (below 0 the action
//   ends, failed when the basket serves a building); elevation by the
//   height, rotation by whole-degree headings (DirectionToHeading), folded
//   and kept within 180 of the current rotation; extension within the
//   ladder's limits. A target 100 or more below the basket keeps elevation
//   -30 and the minimum extension.
// - 1 elevation (steps of 1), 2 rotation (steps of 2), 3 extension (steps
//   of 2), each while 2 or more remain; 4 done. Steps are per update.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EVFTurntableLadder;
class EVehicle;
struct EActionInfo;

class EActionTurnBase : public EAction
{
    VX_ACTION_CLASS("EActionTurnBase")

public:
    enum State : int32_t
    {
        kRetract = 0,
        kElevate = 1,
        kRotate = 2,
        kExtend = 3,
        kDone = 4,
    };
    static constexpr float kInitialElevation = -30.0f;
    static constexpr float kMinExtension = 30.0f;
    static constexpr const char16_t* kWinchSound = u"mod:Audio/FX/vehicles/Winch02.wav";

    // What the aim computation finds.
    struct Aim
    {
        kit::Vector point{0.0f, 0.0f, 0.0f, 1.0f};
        // the reach left: distance to the point less the ladder's length
        // and the basket's offset
        float reach = 0.0f;
        bool below = false;
        float elevation = kInitialElevation;
        float rotation = 0.0f;
        float extension = kMinExtension;
    };

    EActionTurnBase() = default;
    ~EActionTurnBase() override;

    using EAction::Init;
    // False without a target; the defaults otherwise.
    bool Init(EGenericObject* owner, EGenericObject* target);
    // The form pushed by class name (the values unused).
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;

    int32_t Update() override;
    // Word 0 the target's identifier, word 1 the state.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the target, the state, the recompute flag, the
    // wanted elevation, rotation and extension, the minimum extension, the
    // started flag and the sound handle. Reading a running sound starts the
    // winch again, locally.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The aim at the target; forMovementTest asks it as the first update's
    // test does (a house always by kind 26, kind 29 without requester, the
    // trace's contact whatever the mission).
    Aim ComputeAim(EVehicle& vehicle, EVFTurntableLadder& ladder, EGenericObject& target,
                   bool forMovementTest) const;
    // Whether the ladder must move to aim at the target.
    bool NeedsToMove(EVehicle& vehicle, EVFTurntableLadder& ladder, EGenericObject& target) const;

    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetState() const { return mState; }
    bool IsRecomputeDue() const { return mRecompute; }
    bool IsStarted() const { return mStarted; }
    float GetWantedElevation() const { return mWantedElevation; }
    float GetWantedRotation() const { return mWantedRotation; }
    float GetWantedExtension() const { return mWantedExtension; }
    float GetMinExtension() const { return mMinExtension; }
    int32_t GetSound() const { return mSound; }

private:
    // The vehicle whose ladder turns; null when there is none.
    EVehicle* LadderVehicle() const;
    int32_t Step(EVFTurntableLadder& ladder);

    int32_t mTargetId = -1;
    int32_t mState = kRetract;
    bool mRecompute = false;
    bool mStarted = false;
    float mWantedElevation = kInitialElevation;
    float mWantedRotation = 0.0f;
    float mWantedExtension = 0.0f;
    float mMinExtension = kMinExtension;
    int32_t mSound = 0;
};

// Pushed at a target (required).
template <>
struct EActionPushTraits<EActionTurnBase> : EActionPushWithRequiredObject<EActionTurnBase>
{
};
