#pragma once
// EActionGetDog: a dog handler standing at the rear door of the vehicle that
// transports his rescue dog takes it out and puts it on the leash. The
// vehicle opens the rear door (0.6 s), the dog comes out beside the handler
// and follows him, the door closes (0.3 s); then handler and vehicle take
// orders again.
//
// - Stages: 0 open, 1 opening, 2 take the dog, 3 close, 4 closing; -1 no
//   dog aboard (failed, the handler idles, no door moves).
// - Fails for a missing vehicle.
// - No free place beside the handler: the dog stays aboard with a console
//   line, and the door sequence goes on.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class EVehicle;
struct EActionInfo;

class EActionGetDog : public EAction
{
    VX_ACTION_CLASS("EActionGetDog")

    static constexpr float kOpenTime = 0.6f;
    static constexpr float kCloseTime = 0.3f;
    // The rear (load) door.
    static constexpr int32_t kDoorType = 3;
    // Where the dog may come out beside the handler.
    static constexpr float kSearchRadius = 100.0f;
    static constexpr float kMargin = 0.5f;

    using EAction::Init;
    // False without a vehicle; stores it, elapsed 0, stage 0, first tick.
    virtual bool Init(EGenericObject* owner, EGenericObject* vehicle);
    // The set-up of a push by class name: the vehicle.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;

    int32_t Update() override;
    // The owner and, in word 0, the vehicle.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle, elapsed, stage and the first-tick
    // flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicle; }
    float GetElapsed() const { return mElapsed; }
    int32_t GetStage() const { return mStage; }
    bool IsFirstTick() const { return mFirstTick; }

private:
    // Stage 2: the first transported dog comes out beside the handler.
    void TakeDog(EVehicle& vehicle, EPerson& handler);

    // saved
    int32_t mVehicle = 0;
    float mElapsed = 0.0f;
    int32_t mStage = 0;
    bool mFirstTick = true;
};

// Pushed with the vehicle (required).
template <>
struct EActionPushTraits<EActionGetDog> : EActionPushWithRequiredObject<EActionGetDog>
{
};
