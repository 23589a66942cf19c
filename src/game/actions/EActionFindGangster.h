#pragma once
// EActionFindGangster: the police drone's search. It takes off and climbs
// to 400 above the ground (softly at first), flies one random patrol, then
// looks for the nearest hidden gangster (by his hiding position) outside
// vehicles and not carried; it flies over him, uncovers him within 100
// (telling the mission) and then follows him while he is within 200. With
// nobody hiding it patrols at random for good; once a gangster it found has
// gone it waits in place and tells the mission every 2 s. It never ends by
// itself. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionFindGangster : public EAction
{
    VX_ACTION_CLASS("EActionFindGangster")

    static constexpr float kCruiseHeight = 400.0f;
    static constexpr float kClimbStep = 8.0f;
    static constexpr float kSoftClimbBelow = 150.0f;
    static constexpr float kFollowRange = 200.0f;
    static constexpr float kUncoverRange = 100.0f;
    static constexpr float kMaxTilt = 30.0f;
    static constexpr float kPatrolMin = 300.0f;
    static constexpr float kPatrolSpread = 400.0f;
    static constexpr float kPatrolWait = 1.0f;
    static constexpr float kLostWait = 2.0f;

    enum State : int32_t
    {
        kStateTakeOff = 0,
        kStateLiftOff = 1,
        kStateClimb = 2,
        kStateLevelled = 3,
        kStateSearch = 4,
        kStateHunt = 5,
        kStatePatrol = 8,
        kStateFirstPatrol = 9,
    };

    // The drone alone: take-off first; true.
    bool Init(EGenericObject* owner) override;
    // Always 0.
    int32_t Update() override;
    // The common part, then state (as a count), target, found, start
    // height and elapsed time.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The police drone reads the state and, for its thermal view, the time
    // since take-off.
    int32_t GetFlightState() const override { return mState; }
    float GetSearchPriority() const override { return mElapsed; }

    int32_t GetState() const { return mState; }
    int32_t GetTargetId() const { return mTarget; }
    bool HasFound() const { return mFound; }
    float GetStartHeight() const { return mStartHeight; }
    float GetElapsed() const { return mElapsed; }

    // The climb of one update from the height above the take-off point.
    static float ClimbStep(float height);

private:
    void Climb();
    void Search();
    void Hunt();
    void Patrol();
    // The ground height below the point, 0 without a grid.
    static float GroundBelow(const kit::Vector& point);

    // saved
    int32_t mState = kStateTakeOff;
    int32_t mTarget = -1;
    bool mFound = false;
    float mStartHeight = 0.0f;
    float mElapsed = 0.0f;
};
