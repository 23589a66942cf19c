#pragma once
// EActionEnterHouse: a person walks from in front of an open house's
// entrance through the door to a free place inside.
//
// - Not interruptible. Kinematic from the first update until Stop; a
//   find-path or move queued right behind keeps it walking.
// - The person must stand within 50 of the entrance's outside point (its
//   own radius not counted).
// - A person in a turntable ladder's basket steps in through the window
//   once the basket stands still; whoever it leads or carries comes along.
// - A locked entrance, and a burning house for squad members who do not
//   fight fires, refuse with a hint to the player (one per hint in ten
//   seconds for all units; a person with the fire axe gets no door hint).
// - A closed door is opened first ("opendoor"), and the walk waits for the
//   person's animation and the door's swing.
// - The walk target is a free place at the entrance's inside point; when
//   it is chosen an EActionUpdateEnteredHouse goes right behind this
//   action. On arrival the person takes a free place there; with none
//   inside it goes back out (and the action fails), with none on either
//   side it keeps trying every tick.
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

class EActionEnterHouse : public EAction
{
    VX_ACTION_CLASS("EActionEnterHouse")

public:
    // The farthest the person may stand from the entrance's outside point.
    static constexpr float kMaxDistance = 50.0f;
    static constexpr const char* kDoorClosedHint = "ALLM_DOOR_CLOSED";
    static constexpr const char* kNoGoHint = "HINT_OPENHOUSE_NOGO";

    EActionEnterHouse();

    using EAction::Init;
    // False unless the owner is a person and the house an open house.
    bool Init(EGenericObject* owner, EGenericObject* house);
    // The forms pushed by class name: the find-path's narrow entrance (the
    // house, values unused) and a movement order's leg (its object).
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;
    bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg) override;
    int32_t GetOrderHouseId() const override { return mHouse; }

    int32_t Update() override;
    void Stop(bool aborted) override;
    // Word 0: the house.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the house, the door-opened, distance-check and
    // walk-started flags and the walk target.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetHouseId() const { return mHouse; }
    bool IsDoorOpenedHere() const { return mDoorOpened; }
    bool IsWalkStarted() const { return mWalkStarted; }
    bool IsDistanceCheckDue() const { return mCheckDistance; }
    const kit::Vector& GetTarget() const { return mTarget; }

private:
    // Through the basket's window; the answer of the update.
    int32_t EnterFromBasket(EPerson& owner, EOpenHouse& house);
    // Refused at a locked door or a burning house: true (with the hint).
    bool IsRefused(EPerson& owner, EOpenHouse& house) const;
    int32_t Arrive(EPerson& owner, EOpenHouse& house);

    // saved
    int32_t mHouse = 0;
    bool mDoorOpened = false;
    bool mWalkStarted = false;
    bool mCheckDistance = true;
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
};

// Pushed with the open house (required).
template <>
struct EActionPushTraits<EActionEnterHouse> : EActionPushWithRequiredObject<EActionEnterHouse>
{
};
