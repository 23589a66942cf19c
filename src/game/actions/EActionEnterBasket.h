#pragma once
// EActionEnterBasket: a person steps into the basket of a turntable ladder
// (function type 6) and sends it the other way: up when it stood on the
// ground, down when it was raised at a window.
//
// - Waits while the ladder vehicle has actions of its own.
// - A person inside an open house who carries or leads someone and stands
//   more than 200 (2-D) from the basket first walks to the house's kind-22
//   stand point.
// - Fails on a destroyed vehicle, a packed ladder, a person more than 200
//   from the basket or a basket somebody else stands in; waits while the
//   basket moves.
// - Ends once the ladder's raised flag differs from what it was when the
//   person stepped in.
// The two flags of the move are not saved: a loaded action reads them off
// the ladder (ordered when its owner is the basket person; was-up the raised
// flag while the basket still moves, else its opposite).
// Interruptible. Saved after the common part: the vehicle's id.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVFTurntableLadder;
class EVehicle;
struct EActionInfo;

class EActionEnterBasket : public EAction
{
    VX_ACTION_CLASS("EActionEnterBasket")

public:
    static constexpr int32_t kLadderType = 6;
    // Reach between the person and the basket (2-D).
    static constexpr float kReach = 200.0f;
    // The house's stand point a person with company walks to first.
    static constexpr int32_t kHouseTargetKind = 22;

    using EAction::Init;
    // False without a vehicle.
    bool Init(EGenericObject* owner, EGenericObject* vehicle);
    int32_t Update() override;
    // The owner, then the vehicle's id in word 0.
    void GetInfo(EActionInfo* info) const override;
    bool SerializeTo(EArchive* archive) override;
    // A cut-short record fails and changes nothing of the action's own.
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicle; }
    bool IsMoveOrdered() const { return mMoveOrdered; }
    bool GetBasketWasUp() const { return mBasketWasUp; }

private:
    // The person steps in and the basket is sent the other way.
    void StepIn(EPerson& person, EVehicle& vehicle, EVFTurntableLadder& ladder);

    // saved
    int32_t mVehicle = -1;
    // derived: read off the ladder after a load (mFlagsPending)
    bool mMoveOrdered = false;
    bool mBasketWasUp = false;
    bool mFlagsPending = false;
};

template <>
struct EActionPushTraits<EActionEnterBasket> : EActionPushWithRequiredObject<EActionEnterBasket>
{
};
