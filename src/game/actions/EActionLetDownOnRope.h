#pragma once
// EActionLetDownOnRope: a hovering rescue helicopter (function type 22 or
// 102) sets a transported person down at a point; it must stay within 100
// (horizontally) of the point throughout, or the action fails.
//
// - Stretcher way (type 22, or a person on the stretcher): the stretcher
//   goes down to the point (2), the person is taken off it and set down at
//   a free place around the point (3: fails when the stretcher holds
//   nobody), the stretcher comes up (4) and is stowed (5).
// - Rope way (type 102 with an empty stretcher and exactly one transported
//   person): door 3 opens (6), after 2 s the person sits at the door and
//   the winch operator leans out (7), he slides down the rope
//   ("engineer_roping", 8), and at the ground, unless he drifted 250 or
//   more from the helicopter, he is set down and the mission hears of it
//   (9); the rope comes up empty (10), the door closes and after 2 s the
//   action ends (11).
// A person who vanished is skipped and the rope comes up empty. Stopping
// ends the winch sample, gives the helicopter its orders back and sets a
// person taken from his place but not yet down on the ground below him.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
class EVFHelicopter;

class EActionLetDownOnRope : public EAction
{
    VX_ACTION_CLASS("EActionLetDownOnRope")

    static constexpr float kPointReach = 100.0f;
    static constexpr float kFreeRadius = 100.0f;
    static constexpr float kFreeMargin = 0.5f;
    static constexpr float kSetDownReach = 250.0f;
    static constexpr float kSeatTurn = 90.0f;
    static constexpr uint32_t kRopeFlag = 0x1000000;

    ~EActionLetDownOnRope() override;

    using EAction::Init;
    bool Init(EGenericObject* owner, float x, float y, float z);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The common part, then state, timer, point, winch sample, the
    // stretcher flag and the person. A saved sample starts the winch again.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    kit::Vector mPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mState = 1;
    float mTimer = 0.0f;
    int32_t mSoundHandle = 0;
    bool mByStretcher = true;
    int32_t mPerson = -1;

private:
    int32_t StretcherOff(EVehicle& helicopter, EVFHelicopter& rope);
    int32_t SeatAtDoor(EVehicle& helicopter, EVFHelicopter& rope);
    void SlideDown(EVehicle& helicopter, EVFHelicopter& rope, EPerson* person);
    void Land(EVehicle& helicopter, EVFHelicopter& rope, EPerson* person);
    int32_t End();
};
