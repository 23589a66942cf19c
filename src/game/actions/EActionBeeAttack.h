#pragma once
// EActionBeeAttack: a bee swarm object flies down to a victim; the victim
// waves for help, and 50 ticks after the swarm arrived it is injured.
//
// - Approach: a fixed step of 4 x speed per tick towards the victim (not
//   scaled by the tick time); the height offset sinks by 4 x speed x slope
//   x 8 a tick (the slope from the set-up's height over the flat distance)
//   but not below the victim's z. Within 10 (3-D) the swarm attacks: a
//   victim that can only extinguish (a fire fighter in protective gear) is
//   left alone, any other waits 4 seconds and plays "wavehelp".
// - Attack: once more than 50 ticks have counted, a victim that cannot
//   only extinguish is injured (kind 0, by the stored attacker) with 0.7 of
//   its maximum energy; done.
// - A victim that is gone ends the attack (done). Stop does nothing.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;

class EActionBeeAttack : public EAction
{
    VX_ACTION_CLASS("EActionBeeAttack")

    static constexpr float kArrival = 10.0f;
    static constexpr int32_t kAttackTicks = 50;

    using EAction::Init;
    // Never refuses: stores the victim (or -1), the speed and the attacker
    // id; the slope is -(owner z / flat distance to the victim), 0 when
    // there is no victim or no flat distance.
    bool Init(EGenericObject* owner, EGenericObject* victim, float speed, int32_t attackerId);
    int32_t Update() override;
    void Stop(bool aborted) override { (void)aborted; }
    // The common part, then approaching, attacking, reserved, speed, slope,
    // attacker id, tick count, victim id and first tick.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool IsApproaching() const { return mApproaching; }
    bool IsAttacking() const { return mAttacking; }
    float GetSpeed() const { return mSpeed; }
    float GetSlope() const { return mSlope; }
    int32_t GetAttackerId() const { return mAttackerId; }
    int32_t GetTickCount() const { return mTickCount; }
    int32_t GetVictimId() const { return mVictimId; }
    bool IsFirstTick() const { return mFirstTick; }

private:
    void Approach(EPerson& victim);

    // saved
    bool mApproaching = false;
    bool mAttacking = false;
    float mReserved = 0.0f;
    float mSpeed = 0.0f;
    float mSlope = 0.0f;
    int32_t mAttackerId = -1;
    int32_t mTickCount = 0;
    int32_t mVictimId = -1;
    bool mFirstTick = true;
};

// Pushed with the victim, the speed and the attacker id.
template <>
struct EActionPushTraits<EActionBeeAttack> : EActionPushDefaults<EActionBeeAttack>
{
};
