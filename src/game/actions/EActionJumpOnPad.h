#pragma once
// EActionJumpOnPad: a person leaving a house jumps onto the inflated jump
// pad cushion: the jump (EActionJump) to the top of the cushion's box, the
// landing ("jumpon.wav"; the cushion plays "fall", the person "standup3"),
// a pause of 3 seconds, stepping off the cushion away from where the person
// jumped from (1.5 cushion radii, turned 10 degrees further on each try
// whose free-place search fails), and the walk away of 200, or an injury
// when the mission says the landing hurts. The person's jump and rope
// counters stay raised from the start to the walk-away. The cushion is held
// by identifier; when it is gone the action ends. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionJumpOnPad : public EAction
{
    VX_ACTION_CLASS("EActionJumpOnPad")

    static constexpr const char16_t* kLandingSound = u"mod:Audio/FX/equipment/jumpon.wav";
    static constexpr float kPause = 3.0f;
    // The step-off distance in cushion radii, the turn per try in degrees.
    static constexpr float kStepOffRadii = 1.5f;
    static constexpr float kTurnPerTry = 10.0f;
    static constexpr float kStepOffSearchRadius = 100.0f;
    static constexpr float kSearchMargin = 0.5f;
    // Standing this close to the cushion's centre the person is still on it.
    static constexpr float kOnCushion = 10.0f;
    static constexpr float kWalkAway = 200.0f;

    enum State : int32_t
    {
        kJump = 0,
        kLanding = 1,
        kPausing = 2,
        kStepOff = 3,
        kWalkAwayState = 5,
    };

    EActionJumpOnPad() = default;

    using EAction::Init;
    // False unless the owner is a person and the cushion is given; not
    // interruptible.
    bool Init(EGenericObject* owner, EGenericObject* cushion);
    int32_t Update() override;

    // The common part, the state, the cushion, the move timer, the start,
    // the tries, the pad point, the wait timer and the pause.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    int32_t GetCushionId() const { return mCushion; }
    int32_t GetTries() const { return mTries; }
    float GetWaitTimer() const { return mWaitTimer; }
    float GetWaitTime() const { return mWaitTime; }
    float GetMoveTimer() const { return mMoveTimer; }
    const kit::Vector& GetStart() const { return mStart; }
    const kit::Vector& GetPadPoint() const { return mPadPoint; }

private:
    // The horizontal unit vector from the start to the point; (1, 0) when
    // they stand on one spot.
    kit::Vector AwayFromStart(const kit::Vector& point) const;
    int32_t StepOff(EGenericObject& cushion);
    int32_t WalkAway(EGenericObject& cushion);

    int32_t mState = kJump;
    int32_t mCushion = -1;
    float mMoveTimer = 0.0f;
    kit::Vector mStart{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mPadPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mTries = 0;
    float mWaitTimer = 0.0f;
    float mWaitTime = kPause;
};

template <>
struct EActionPushTraits<EActionJumpOnPad> : EActionPushWithRequiredObject<EActionJumpOnPad>
{
};
