#pragma once
// EActionUnload: a vehicle gives up what it holds.
//
// - Outside the map bounds it delivers everything: every transported person
//   (the mission hears of each) and the first contained object leave the
//   world; a recovery truck (function type 4) takes its unloaded model.
//   Done at once.
// - A boat transporter (13) or a low loader (101) starts its function's
//   unload and waits for it; the action fails as soon as the function
//   reports no load (when the unload is over, or at once when empty).
// - Any other vehicle opens its doors, waits 2.0 s, sets the first contained
//   object down behind itself facing backwards (unless it would collide
//   there: it then stays inside, hidden), closes its doors and waits 2.0 s
//   more. It turns interruptible only when its doors start closing.
// - The value is the waiting point a boat is put into the water at, or -1.
// Vehicle values are read only from a vehicle owner.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVehicle;

class EActionUnload : public EAction
{
    VX_ACTION_CLASS("EActionUnload")

    static constexpr int32_t kStateOpen = 0;
    static constexpr int32_t kStateUnload = 1;
    static constexpr int32_t kStateClosing = 2;
    static constexpr float kDoorSeconds = 2.0f;
    static constexpr int32_t kDoorType = 3;
    // The command kind of the place behind the vehicle.
    static constexpr int32_t kBehindKind = 21;
    static constexpr int32_t kRecoveryTruckType = 4;
    static constexpr int32_t kBoatTransporterType = 13;
    static constexpr int32_t kLowLoaderType = 101;
    static constexpr const char16_t* kLowLoaderSample = u"mod:/Audio/FX/Vehicles/caterpillar01.wav";

    EActionUnload();

    using EAction::Init;
    // Never refuses.
    bool Init(EGenericObject* owner, int32_t value);
    int32_t Update() override;
    // The common part, then state, timer and value; a record cut short
    // changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // saved
    int32_t mState = kStateOpen;
    float mTimer = 0.0f;
    int32_t mValue = -1;

private:
    int32_t DeliverAll(EVehicle* vehicle);
    // Running, failed, or -1 when the vehicle has no transporter function.
    int32_t UnloadTransporter(EVehicle& vehicle);
    int32_t UnloadThroughDoors(EVehicle* vehicle);
};

template <>
struct EActionPushTraits<EActionUnload> : EActionPushDefaults<EActionUnload>
{
};
