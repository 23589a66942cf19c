#pragma once
// EActionHeliFollow: a helicopter follows a leader object (a vehicle, a
// person or any generic object). Farther than 1000, or standing on the
// ground, it plans a helicopter route to the leader and flies it with the
// fly-to machinery; nearer it keeps station 1000 behind the leader by
// direct steering, turning on the spot once there (at most 6 degrees per
// frame). It never ends by itself while the leader is fine: a destroyed or
// injured leader ends it (done), a missing, hidden or off-map one fails it.
//
// - States of the fly-to action are reused: 1 searching, 2 climbing, 3
//   rotor start and 5 to 10 (landing); 0 plans, 4 flies a planned route,
//   13 follows directly and 14 ends the flight.
// - The per-frame amounts of the direct follow (the 6-degree turn, the
//   three yaw caps) are per frame, not per second.
// - Its saved state is the fly-to's followed by the leader's identifier;
//   its info record names the leader in word 0.
// Main thread only.

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionHeliFollow : public EActionFlyTo
{
    VX_ACTION_CLASS("EActionHeliFollow")

    static constexpr int32_t kStateDirect = 13;
    static constexpr int32_t kStateEnd = 14;
    // Station distance behind the leader; farther than this the helicopter
    // plans a route.
    static constexpr float kStation = 1000.0f;
    // The route target's radius is this less the leader's ground radius.
    static constexpr float kTargetRadius = 300.0f;
    static constexpr float kTargetApproach = 0.8f;
    // Within this of the station point the speed ramps down.
    static constexpr float kSlowDownReach = 300.0f;
    // The turn on the spot, degrees per frame.
    static constexpr float kTurnPerFrame = 6.0f;

    using EActionFlyTo::Init;
    // False without the leader or for an owner that is not a vehicle.
    bool Init(EGenericObject* owner, EGenericObject* leader);
    int32_t Update() override;
    // The owner, and the leader's identifier in word 0.
    void GetInfo(EActionInfo* info) const override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // A route to the leader when it is far or the helicopter stands on the
    // ground; direct follow otherwise (state 13, the mission is told).
    void Plan(EGenericObject* leader);
    // One frame of station keeping behind the leader.
    void DirectFollow(EGenericObject* leader);

    int32_t mLeaderId = -1;
};

template <>
struct EActionPushTraits<EActionHeliFollow> : EActionPushWithRequiredObject<EActionHeliFollow>
{
};
