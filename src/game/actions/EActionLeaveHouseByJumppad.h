#pragma once
// EActionLeaveHouseByJumppad: a civilian in an open house leaves it over the
// inflated jump-pad cushion in front of it. The house pushes it onto each of
// its occupants once the cushion is ready. The person waits until the
// cushion is free (its action list empty, playing "blownup", "none" or
// nothing) and takes it by appending an EActionNOP to the cushion's list; a
// person hanging in a window ("hanging1") leaves the house at once, any
// other first walks to the entrance's inside point and leaves when it gets
// within 50 of it (otherwise it frees the cushion again and waits 2
// seconds). It then jumps onto the cushion (EActionJumpOnPad) and frees the
// cushion after the jump, so the next occupant can follow.
//
// Only a healthy civilian that nobody leads or carries is fit to jump;
// one that stops being fit fails the action and frees a cushion it took.
// The person's rope counter is raised while the action lives. Cushion and
// house are held by identifier. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EOpenHouse;

class EActionLeaveHouseByJumppad : public EAction
{
    VX_ACTION_CLASS("EActionLeaveHouseByJumppad")

    // How close to the entrance's inside point the person leaves the house.
    static constexpr float kExitReach = 50.0f;
    static constexpr float kRetryWait = 2.0f;
    static constexpr const char* kWindowAnimation = "hanging1";

    enum State : int32_t
    {
        kWaitForCushion = 0,
        kWalkToExit = 1,
        kJump = 2,
        kJumping = 3,
        kJumped = 4,
    };

    EActionLeaveHouseByJumppad() = default;

    using EAction::Init;
    // False unless house and cushion are given, the owner is a person fit
    // to jump and the house an open house. Raises the rope counter; not
    // interruptible.
    bool Init(EGenericObject* owner, EGenericObject* house, EGenericObject* cushion);
    // The house's push by class name.
    bool InitLeaveByJumpPad(EGenericObject* owner, EGenericObject* house, EGenericObject* jumpPad) override;
    // Lowers the rope counter; an abort after the cushion was taken frees it.
    void Stop(bool aborted) override;
    int32_t Update() override;

    // The common part, the house, the cushion and the state (as a count).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // A healthy civilian, not led and not carried.
    static bool IsFit(const EGenericObject* owner);

    int32_t GetState() const { return mState; }
    int32_t GetHouseId() const { return mHouse; }
    int32_t GetCushionId() const { return mCushion; }

private:
    // The cushion may be taken: its list is empty and it plays "blownup",
    // "none" or nothing.
    static bool IsCushionFree(EGenericObject& cushion);

    int32_t mState = kWaitForCushion;
    int32_t mHouse = -1;
    int32_t mCushion = -1;
};

template <>
struct EActionPushTraits<EActionLeaveHouseByJumppad> : EActionPushDefaults<EActionLeaveHouseByJumppad>
{
    static bool Accepts(const EGenericObject* house, const EGenericObject* cushion)
    {
        return house != nullptr && cushion != nullptr;
    }
};
