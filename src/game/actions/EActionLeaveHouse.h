#pragma once
// EActionLeaveHouse: a person walks from inside an open house out through
// the entrance to a free place in front of it.
//
// - Not interruptible. Kinematic from the first update until Stop; a
//   find-path or move queued right behind keeps it walking.
// - The person must stand within 100 of the entrance's inside point.
// - A house whose entrance is wide (the ladder's window) is left at once:
//   the person belongs to no house any more, and a house left empty closes
//   its entrance.
// - A closed door is opened first ("opendoor"), and the walk waits for the
//   person's animation and the door's swing.
// - The walk target is a free place at the entrance's outside point; when
//   it is chosen an EActionUpdateEnteredHouse (no house) goes right behind
//   this action. On arrival the person takes a free place there; with none
//   outside it goes back in (and the action fails), with none on either side
//   it keeps trying every tick.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EOpenHouse;
class EPerson;
struct EActionInfo;

class EActionLeaveHouse : public EAction
{
    VX_ACTION_CLASS("EActionLeaveHouse")

public:
    // The farthest the person may stand from the entrance's inside point.
    static constexpr float kMaxDistance = 100.0f;
    // Both coordinates this close to the target count as arrived.
    static constexpr float kArrivalTolerance = 0.1f;

    EActionLeaveHouse();

    using EAction::Init;
    // False unless the owner is a person and the house an open house.
    bool Init(EGenericObject* owner, EGenericObject* house);
    // The forms pushed by class name: the find-path's narrow entrance (the
    // house, values unused) and a movement order's leg (its object).
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;
    bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg) override;

    int32_t Update() override;
    void Stop(bool aborted) override;
    // Word 0: the house.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the house, the door-opened, door-only and
    // walk-started flags, the walk target and the distance-check flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetHouseId() const { return mHouse; }
    bool IsDoorOpenedHere() const { return mDoorOpened; }
    bool IsDoorOnly() const { return mDoorOnly; }
    bool IsWalkStarted() const { return mWalkStarted; }
    bool IsDistanceCheckDue() const { return mCheckDistance; }
    const kit::Vector& GetTarget() const { return mTarget; }

private:
    int32_t Arrive(EPerson& owner, EOpenHouse& house);

    // saved
    int32_t mHouse = 0;
    bool mDoorOpened = false;
    bool mWalkStarted = false;
    // when set the action ends once the door it opened is open
    bool mDoorOnly = false;
    bool mCheckDistance = true;
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
};

// Pushed with the open house (required).
template <>
struct EActionPushTraits<EActionLeaveHouse> : EActionPushWithRequiredObject<EActionLeaveHouse>
{
};
