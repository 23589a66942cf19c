#pragma once
// EActionBusWait: a bus or taxi that has just halted at a stopping point
// waits while anyone else (a person or another vehicle) still stands in the
// stop's area. The actors in the scene-grid cells around the stop's trigger
// centre (a square of half-size 500) are asked; with none, or none inside
// the area, the action is done. A missing stop or an owner that is neither
// a taxi nor a bus fails. Interruptible; Stop does nothing. Main thread
// only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EStoppingPoint;
struct EActionInfo;

class EActionBusWait : public EAction
{
    VX_ACTION_CLASS("EActionBusWait")

    static constexpr int32_t kTaxiFunction = 25;
    static constexpr int32_t kBusFunction = 26;

    using EAction::Init;
    // Refuses a null stop.
    bool Init(EGenericObject* owner, EStoppingPoint* stop);
    // The push by name of the taxi and bus functions.
    bool InitWithStoppingPoint(EGenericObject* owner, EStoppingPoint* stop) override;
    int32_t Update() override;
    void Stop(bool aborted) override { (void)aborted; }
    // The owner; word 0 the stop (object identifier).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the stop's identifier.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetStopId() const { return mStopId; }

private:
    // saved
    int32_t mStopId = -1;
};

template <>
struct EActionPushTraits<EActionBusWait> : EActionPushDefaults<EActionBusWait>
{
    static bool Accepts(const EStoppingPoint* stop) { return stop != nullptr; }
};
