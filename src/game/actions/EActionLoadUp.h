#pragma once
// EActionLoadUp: a vehicle loads one object.
//
// - Transporters: the boat transporter (function type 13) takes the fire
//   boat, the low loader (101) the wheel loader (100; ordered from the
//   wheel loader the two swap roles). The load must be an intact vehicle
//   with nobody aboard. The transporter's function runs the transfer; once
//   it is over the load is marked held and leaves the world through a
//   delete-owner action.
// - Recovery vehicles (any other carrier): open the doors (winch sound),
//   take the wreck inside after 2.0 s (hidden, deselected; the recovery
//   truck of type 4 shows its loaded model, mirrored to the clients), close
//   the doors, and after 2.0 s more, in a single-player campaign game, drive
//   the load home by itself: return to base, unload, the base waiting time,
//   show again, the way back and the arrival notice.
// - It fails when the target is gone, held or being deleted, farther than
//   500 (250 at the start of a recovery), unsuitable or already inside
//   something. Not interruptible until a recovery's doors close.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EGenericObject;
class EVehicle;
struct EActionInfo;

class EActionLoadUp : public EAction
{
    VX_ACTION_CLASS("EActionLoadUp")

    static constexpr int32_t kStateApproach = 0;
    static constexpr int32_t kStateDoorOpen = 1;
    static constexpr int32_t kStateLoaded = 2;
    static constexpr float kMaxGap = 500.0f;
    static constexpr float kMaxStartGap = 250.0f;
    static constexpr float kDoorSeconds = 2.0f;
    static constexpr int32_t kDoorType = 3;
    static constexpr uint32_t kUnusableFlags = 0xc0000000u;
    static constexpr uint32_t kHeldFlag = 0x80000000u;
    static constexpr int32_t kRecoveryTruckType = 4;
    static constexpr int32_t kBoatTransporterType = 13;
    static constexpr int32_t kWheelLoaderType = 100;
    static constexpr int32_t kLowLoaderType = 101;
    static constexpr const char16_t* kWinchSample = u"mod:/Audio/FX/vehicles/towtruck01.wav";

    EActionLoadUp();

    using EAction::Init;
    // False without the target or when the owner already holds an object.
    bool Init(EGenericObject* owner, EGenericObject* target);
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner, and the target's identifier in word 0.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target, state, timer and the ramp flag; a record
    // cut short changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mTarget = 0;
    int32_t mState = kStateApproach;
    float mTimer = 0.0f;
    bool mRampStarted = false;

private:
    int32_t LoadOntoTransporter(EVehicle& carrier, EGenericObject& load);
    int32_t Recover(EGenericObject& target);
    int32_t StartRecovery(EGenericObject& target);
    int32_t TakeInside(EGenericObject& target);
    // The trip home of a campaign recovery.
    void QueueTripHome(EGenericObject& target);
};

template <>
struct EActionPushTraits<EActionLoadUp> : EActionPushWithRequiredObject<EActionLoadUp>
{
};
