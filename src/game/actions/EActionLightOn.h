#pragma once
// EActionLightOn: raises or lowers the light mast of a spotlight truck
// (equipment type 7) and switches its lights. Switching on plays the mast's
// "Light_on" and waits for it to finish before the lights come on; a
// vehicle that is moving is not switched on (the action ends without
// effect). Switching off plays "Light_off", puts the lights out at once
// and waits for the mast. Asking for the state the lights already have,
// or a vehicle without the spotlight and its mast, ends at once. Not
// interruptible: clearing orders do not replace it. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;

class EActionLightOn : public EAction
{
    VX_ACTION_CLASS("EActionLightOn")

    // The spotlight truck's equipment type.
    static constexpr int32_t kSpotLightType = 7;

    EActionLightOn();

    using EAction::Init;
    // False unless the owner is a vehicle.
    bool Init(EGenericObject* owner, bool on);
    int32_t Update() override;
    // The common part, then the wanted state and the waiting flag.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool IsOn() const { return mOn; }
    bool IsWaiting() const { return mWaiting; }

private:
    // saved
    bool mWaiting = false;
    bool mOn = false;
};
