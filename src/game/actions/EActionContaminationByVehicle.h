#pragma once
// EActionContaminationByVehicle: the contamination source of a damaged
// vehicle, run by a gas-cloud object that follows the vehicle or by the
// vehicle itself (see EActionContaminationByObject.h for the rules both
// sources share). Here only an object owner follows, and it follows a
// vehicle; an object owner pauses while the vehicle is carried (its own
// carrier does not count), a vehicle owner skips the tick while it is
// carried and leaves its effect alone. Main thread only.

#include "game/actions/EActionContaminationByObject.h"

#include <cstdint>

class EActionContaminationByVehicle : public EContaminationSource
{
    VX_ACTION_CLASS("EActionContaminationByVehicle")

    using EAction::Init;
    // Never refuses beyond the base: stores the vehicle (or -1), the kind
    // and the radius.
    bool Init(EGenericObject* owner, EGenericObject* vehicle, int32_t kind, float radius);
    int32_t Update() override;
};

// Pushed with the vehicle (or null), the kind and the radius.
template <>
struct EActionPushTraits<EActionContaminationByVehicle> : EActionPushDefaults<EActionContaminationByVehicle>
{
};
