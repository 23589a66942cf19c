#pragma once
// EActionDeinstall: a vehicle packs up its equipment again.
//
// - Turntable ladder (function type 6): the basket goes up
//   ("dlk_basket_up" on the basket and the cannon part), then the supports
//   come in ("dlk_support_in" on the vehicle); the ladder is packed, serves
//   nothing any more (the served house loses its ladder marks) and its
//   basket picks with its model's collision box again.
// - Crane (function type 1): the supports come in ("supports_in").
// A packed ladder or crane ends at once; any other function type fails.
//
// Not interruptible. Saved after the common part: state, timer.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EVehicle;
struct EActionInfo;

class EActionDeinstall : public EAction
{
    VX_ACTION_CLASS("EActionDeinstall")

public:
    EActionDeinstall();

    bool Init(EGenericObject* owner) override;
    int32_t Update() override;
    // The owner only.
    void GetInfo(EActionInfo* info) const override;
    bool SerializeTo(EArchive* archive) override;
    // A cut-short record fails and changes nothing of the action's own.
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetState() const { return mState; }
    float GetTimer() const { return mTimer; }

private:
    int32_t UpdateLadder(EVehicle& vehicle);
    int32_t UpdateCrane(EVehicle& vehicle);

    // saved
    int32_t mState = 0;
    float mTimer = 0.0f;
};
