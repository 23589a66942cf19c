#pragma once
// EActionPull: a rescuer takes hold of a heavy object, which then follows
// him while he walks (he is its carrier, it is the object he pulls), or a
// firefighter without shears picks up the body of a chemically contaminated
// animal and takes it away. An object more than 100 away is left alone
// (ends at once); a missing object is waited for. Not interruptible.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionPull : public EAction
{
    VX_ACTION_CLASS("EActionPull")

    static constexpr float kReach = 100.0f;
    static constexpr uint32_t kHeldFlag = 0x80000000u;

    enum State : int32_t
    {
        kTakeHold = 0,
        kFinishHold = 1,
        kLiftAnimal = 2,
        kPutAnimalAway = 3,
    };

    EActionPull() { SetInterruptible(false); }

    using EAction::Init;
    // Refuses a null target.
    bool Init(EGenericObject* owner, EGenericObject* target);
    int32_t Update() override;
    // The owner and the target (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, the target and the state (int32 each); a record cut
    // short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTarget() const { return mTarget; }
    int32_t GetState() const { return mState; }

    // The owner faces the object: a level turn towards it.
    static kit::Matrix3 FacingTurn(const EGenericObject& owner, const EGenericObject& object);
    // The gap between the owner and the object: to its nearest collision
    // volume, else between the positions less the owner's 2-D radius.
    static float Gap(const EGenericObject& owner, const EGenericObject& object);

private:
    int32_t TakeHold(EGenericObject& object);

    // saved
    int32_t mTarget = -1;
    int32_t mState = kTakeHold;
};

template <>
struct EActionPushTraits<EActionPull> : EActionPushWithRequiredObject<EActionPull>
{
};
