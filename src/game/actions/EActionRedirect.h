#pragma once
// EActionRedirect: a police officer redirects the traffic of the nearest
// street. It runs until the officer gets another order.
//
// - First update: the officer plays "sendvehicle" and (a person) takes the
//   signal paddle; the street is the path with the lowest score
//   d - 500 x (segment direction . backwards), d the distance to its centre
//   line, ten times that for a path no spawn point drives along; paths of
//   speed 16 and above never win. A person owner turns against the traffic
//   of the nearest centre segment, and a trigger area is laid in front of
//   him (100 to 300 ahead, 800 wide, 150 below him, 300 high).
// - Every update: each path-following vehicle (path flag set) inside the
//   area is handled once. One driving the way the officer faces, with its
//   physics running or a head action that may not be interrupted is left
//   alone; any other gets an EActionRedirectCar in place of its actions. The
//   mission may veto a vehicle (the update then ends); freeplay trains
//   without a modification are spared.
// - The trigger is held by identifier and leaves the scene with the action.
// Stop idles a person owner. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>
#include <set>

class EArchive;
class EPath;

class EActionRedirect : public EAction
{
    VX_ACTION_CLASS("EActionRedirect")

    static constexpr int32_t kSignalPaddle = 4096;
    // Paths this fast or faster are no streets to redirect.
    static constexpr float kMaxPathSpeed = 16.0f;

    EActionRedirect() = default;
    // Takes the trigger out of the scene.
    ~EActionRedirect() override;

    // Never refuses.
    using EAction::Init;
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The common part, the set-up flag, the trigger's identifier (-1 none),
    // the number of vehicles seen and their identifiers in ascending order.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool IsSetUpPending() const { return mSetUp; }
    int32_t GetTriggerId() const { return mTriggerId; }
    const std::set<int32_t>& GetSeenVehicles() const { return mSeenVehicles; }

private:
    // The first update's set-up; false ends the action (the console line
    // said why).
    bool SetUpPost();
    // The street to redirect, or null.
    const EPath* ChooseStreet() const;
    void LayTrigger();
    void RemoveTrigger();
    // Redirects what the trigger caught this update.
    void Watch();

    // saved
    bool mSetUp = true;
    int32_t mTriggerId = -1;
    std::set<int32_t> mSeenVehicles;
};
