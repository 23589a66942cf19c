#pragma once
// The aiming actions of a person with a rifle (EActionPrepareAim here,
// EActionAim and EActionAimEnd beside it).
//
// EActionPrepareAim: the person kneels ("kneelrifle"), then aims
// ("targetrifle") at whatever its player points at, until an order replaces
// it. While the owner is not selected it kneels without aiming
// ("kneelrifleidle"). "MoveTo", "EnterCar" and "EnterHouse" are disabled
// while it kneels and enabled again in Stop. Only a person takes it. The
// aim point: outside network games the local player's pointed position
// while the owner is selected by the local player; in a network game the
// same for the local player's own units, and for another present player's
// units that player's last reported position; otherwise none. A point
// nearer than 50 (at the owner's height) does not turn the person.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;

// The person turns on the spot to face the point: it keeps the new heading
// only when the route finder finds it a free position within 10 (margin 0.5),
// where it is moved; otherwise its old rotation comes back. Answers whether
// the turn stayed.
bool AimTurnTowards(EGenericObject& owner, const kit::Vector& point);

class EActionPrepareAim : public EAction
{
    VX_ACTION_CLASS("EActionPrepareAim")

    // The states: about to kneel, kneeling down, aiming.
    static constexpr int32_t kStart = 0;
    static constexpr int32_t kKneeling = 1;
    static constexpr int32_t kAimingStage = 2;
    // Nearer than this (at the owner's height) the aim point turns nothing.
    static constexpr float kNearestAimPoint = 50.0f;

    // True only for a person owner.
    bool Init(EGenericObject* owner) override;
    // Running, always.
    int32_t Update() override;
    // The commands it disabled come back.
    void Stop(bool aborted) override;
    // The common part, then the state.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // In the aiming stage while the owner is selected by anyone.
    bool IsAiming() const;
    void SetStage(int32_t stage) { mState = stage; }
    int32_t GetStage() const { return mState; }
    // Where the owner aims now; false when there is no aim point.
    bool GetAimPoint(kit::Vector& point) const;

private:
    // saved
    int32_t mState = kStart;
};
