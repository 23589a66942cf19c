#pragma once
// EActionCheckFreeConnector: before a queued coupling, makes sure that the
// hose holder stands at a hose-connector vehicle (function type 200) that
// still has a free connector. Too far from the vehicle (50) or from its
// nearest free connector (100), the person walks there and the check runs
// again after the walk. A missing vehicle, one without the connector
// function or without a free connector fails (2), which aborts the
// person's list and with it the coupling queued behind. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionCheckFreeConnector : public EAction
{
    VX_ACTION_CLASS("EActionCheckFreeConnector")

    static constexpr int32_t kHoseConnectorFunction = 200;
    static constexpr float kVehicleGap = 50.0f;
    static constexpr float kConnectorGap = 100.0f;
    // The walk to the vehicle: its command kind and the three values.
    static constexpr int32_t kWalkKind = 39;
    static constexpr int32_t kWalkArgs[3] = {0, 50, 200};

    using EAction::Init;
    // False for a null vehicle; keeps its identifier.
    bool Init(EGenericObject* owner, EGenericObject* vehicle);
    int32_t Update() override;
    // The owner and the vehicle's identifier.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the vehicle's identifier.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVehicleId() const { return mVehicleId; }

private:
    // saved
    int32_t mVehicleId = -1;
};

template <>
struct EActionPushTraits<EActionCheckFreeConnector> : EActionPushWithRequiredObject<EActionCheckFreeConnector>
{
};
