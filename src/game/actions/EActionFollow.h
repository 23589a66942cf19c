#pragma once
// EActionFollow: a person gathers the civilians around it. Every frame each
// civilian within 250 that does not follow the owner yet takes it as its
// leader and gets a find-path towards it (approach kind 25, arrival gap 50,
// hold gap 200) before its current action. It never ends by itself; other
// persons (squad members, gangsters, animals) are left alone.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActionFollow : public EAction
{
    VX_ACTION_CLASS("EActionFollow")

    // The reach around the owner and the find-path the followers get.
    static constexpr float kReach = 250.0f;
    static constexpr int32_t kApproachKind = 25;
    static constexpr int32_t kSightRadius = 0;
    static constexpr int32_t kArrivalGap = 50;
    static constexpr int32_t kHoldGap = 200;
    static constexpr int32_t kPushMode = 1;

    // False for an owner that is not a person.
    bool Init(EGenericObject* owner) override;
    // Always 0 (running).
    int32_t Update() override;

    // The find-path of a follower towards its leader, in the insert mode;
    // null when the push is refused.
    static EAction* PushFindPathToLeader(EGenericObject& person, int32_t mode, EGenericObject* leader,
                                         int32_t approachKind);
};
