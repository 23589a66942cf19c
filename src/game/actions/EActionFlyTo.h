#pragma once
// EActionFlyTo: flies a helicopter (or one of the aircraft kinds 9 and 400)
// to a point, optionally lands there, or flies it along a map path.
//
// - The route comes from the route finder's helicopter search; a failed
//   search climbs 300 and searches again ignoring obstacles, a no-flight
//   failure or a route ending far from the target tries the ground search
//   first. A second failure ends the action (done, not failed).
// - A selected group spreads into rows of three around the destination
//   (formation); landing groups keep 2 x radius + 8 between their members.
// - Every frame of the flight goes through FlightStep (EActionFlyTo_Flight.cpp):
//   speed and tilt profiles over the route, heights above the terrain,
//   reactions to other air traffic (slow down, hover and retry, re-plan, or
//   stop near the target).
// - Landing: straight down when the spot is free, else turned to the wanted
//   heading (or its opposite) first; a blocked descent climbs back up to
//   1000 above the surface and ends.
// - Movement amounts of the climb (30), the descent (30) and the landing
//   turn (0.3 rad) are per frame, not per second.
// - The approach slow-down measures the distance to the route's last node,
//   taken whenever a route is taken.
// EActionHeliFollow derives from it and reuses its states and helpers.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/router/ERouterPath.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <functional>
#include <memory>

class EArchive;
class ERouteTarget;
class EVehicle;
struct EActionInfo;

// ---- Route searches of the flight ----
// The flight asks the route finder for its helicopter search and for the
// ground search. An installed function answers in the route finder's place
// (tests drive the results through it, putting their own searches into the
// route finder); an empty one leaves the helicopter search to the route
// finder. The ground search has no request of its own yet: without a
// function none is started, and the flight then takes it as failed.
struct FlyToSearchHooks
{
    std::function<void(EGenericObject* object, const kit::Vector& position, const kit::Matrix3& rotation,
                       const ERouteTarget* target, int32_t flags, float arrivalHeading)>
        startHeliSearch;
    std::function<void(EGenericObject* object, const kit::Vector& position, const kit::Matrix3& rotation,
                       const ERouteTarget* target, int32_t flags)>
        startLocalSearch;
};
FlyToSearchHooks& GetFlyToSearchHooks();
// ---- end of route searches of the flight ----

class EActionFlyTo : public EAction
{
    VX_ACTION_CLASS("EActionFlyTo")

    // States.
    static constexpr int32_t kStateStart = 0;
    static constexpr int32_t kStateSearching = 1;
    static constexpr int32_t kStateClimbing = 2;
    static constexpr int32_t kStateRotorStart = 3;
    static constexpr int32_t kStateFlying = 4;
    static constexpr int32_t kStateLandingCheck = 5;
    static constexpr int32_t kStateTurning = 6;
    static constexpr int32_t kStateDescending = 7;
    static constexpr int32_t kStateRotorStop = 8;
    static constexpr int32_t kStateAbortedLanding = 9;
    static constexpr int32_t kStateIdle = 10;

    // Per frame: the climb and descent step, the landing turn.
    static constexpr float kClimbStep = 30.0f;
    static constexpr float kTurnStep = 0.3f;
    // The cruise height that the flight step and the landing treat as
    // airborne, and the climb of a retried search.
    static constexpr float kCruiseHeight = 1000.0f;
    static constexpr float kRetryClimb = 300.0f;
    // A route ending farther than this from the target is not good enough.
    static constexpr float kFarEnd = 1000.0f;
    // The helicopter landing movement class of the route finder.
    static constexpr int32_t kHeliLandingClass = 12;
    // Search flags: cruise at 1300 and ignore obstacles.
    static constexpr int32_t kSearchHighCruise = 0x100;
    static constexpr int32_t kSearchIgnoreObstacles = 0x80;

    EActionFlyTo();
    ~EActionFlyTo() override;

    using EAction::Init;
    // The heading is in degrees. False for an owner that is not a vehicle.
    bool Init(EGenericObject* owner, float x, float y, float z, bool land, float headingDegrees);
    // A flight along the map path (its speed becomes the maximum speed);
    // the direction flag goes to the path's route builder as it is (set:
    // along the path). False without the path or for an owner that is not
    // a vehicle.
    bool InitAlongPath(EGenericObject* owner, EActor* path, bool direction);
    // The vehicle code's set-up: the heading in radians.
    bool InitFlyTo(EGenericObject* owner, const kit::Vector& target, bool land, float heading) override;

    void Stop(bool aborted) override;
    int32_t Update() override;
    void GetInfo(EActionInfo* info) const override;
    float GetOrderDistance() const override { return mTravelled; }
    // The point flown to, whether the flight ends in a landing, and its
    // heading in radians.
    const kit::Vector& GetTargetPoint() const { return mTarget; }
    bool IsLanding() const { return mLand; }
    float GetLandHeading() const { return mLandHeading; }

    // A route target kind that cannot be read, or a path or a field that is
    // cut short, fails the load and leaves the action as it was.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ---- Flight step (EActionFlyTo_Flight.cpp) ----
    // One frame along mPath: 0 still flying, 1 done; may switch to the
    // landing check (state 5).
    int32_t FlightStep();
    // The speed limit in force this frame, and the same profile on the
    // maximum speed (for the tilt).
    float CurrentSpeed() const;
    float FullSpeed() const;
    // Other aircraft at the pose: 1 traffic in the way, 2 a new obstacle
    // (re-plan), 4 a vehicle busy on its own route (wait). With look-ahead
    // a clear pose gives the speed limit back.
    int32_t TrafficCheck(const kit::Vector& position, const kit::Matrix3& rotation, bool lookAhead);
    // Hovering after a conflict; a new search after a random wait of 0 to
    // 1.5 seconds drawn every frame. Always true.
    bool HoverWait(bool level, bool release);
    // The owner is kinematic again and its movement starts.
    void Resume();
    // ---- end of the flight step ----

    // ---- Shared with the heli-follow action ----
    // Ends the flight: kinematic off (release), the owner upright (level),
    // speed 0. A landed helicopter keeps its transform while
    // k7_smoothmovement is set.
    void EndFlight(bool level, bool release);
    // Requests the helicopter route to mRouteTarget; state 1.
    void StartSearch();
    // The owner as a vehicle; null when it is none.
    EVehicle* GetVehicle() const;
    // The owner is a vehicle of function type 9 or 400.
    bool IsFixedWingKind() const;
    // The helicopter's rotor starts (state 3) or, airborne, it flies on
    // (state 4).
    void StartRotorOrFly();
    // The approach point follows the end of the route just taken.
    void TakeRouteEnd();
    // ---- end of shared ----

    // ---- Fields, in order ----
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<ERouteTarget> mRouteTarget;
    bool mIgnoreObstacles = false;
    float mClimbHeight = 1000.0f;
    bool mLand = false;
    float mLandHeading = 0.0f;
    float mTurnHeading = 0.0f;
    float mMaxSpeed = 20.0f;
    float mSpeedLimit = 20.0f;
    bool mFormationDone = false;
    bool mInFormation = false;
    float mFormationSide = 0.0f;
    float mFormationBack = 0.0f;
    kit::Vector mFormationCentre{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mApproachPoint{0.0f, 0.0f, 0.0f, 1.0f};
    float mApproachDistance = 0.0f;
    int32_t mState = kStateStart;
    ERouterPath mPath;
    float mTravelled = 0.0f;
    float mFlightHeight = 0.0f;
    bool mWaiting = false;
    float mWaitTime = 0.0f;
    int32_t mSearchTick = 0;
    bool mPathActorPending = false;
    int32_t mPathActorId = -1;
    // the direction flag of the path's route builder
    bool mPathReverse = false;
    bool mLocalFallback = false;
    // ---- end of the fields ----

protected:
    // The formation of the selected group, at Init.
    void SetUpFormation(bool land);
    // The formation point and the route target, once, at the first start.
    void PrepareTarget();
    // The states of the flight that the heli-follow action shares.
    int32_t UpdateSearching();
    int32_t UpdateClimbing();
    int32_t UpdateLandingCheck();
    int32_t UpdateTurning();
    int32_t UpdateDescending();
    int32_t UpdateAbortedLanding();
    // The state machine after the path actor's route (below Update).
    int32_t RunState();
    // Plays an animation of the owner once.
    void Play(const char* animation);
    // The owner sets its pose: free height at the position's z.
    void Pose(const kit::Vector& position, const kit::Matrix3& rotation);
    // The frame time in seconds.
    static float FrameTime();
    // Whether the game is a network game.
    static bool InNetworkGame();
    // The helicopter search from the owner's pose to mRouteTarget, with no
    // arrival heading.
    void RequestHeliSearch(int32_t flags);
    // The ground search (the route finder's local search) to mRouteTarget.
    void StartGroundSearch();
    // Writes and reads the fly-to's part of the saved state.
    bool WriteFlyTo(EArchive* archive);
    bool ReadFlyTo(EArchive* archive);
    // Takes over the other's fly-to fields (the loaded state of a copy).
    void AdoptFlyTo(EActionFlyTo& other);
};

// The push with a point: x, y, z, the landing flag and the heading in
// degrees; with a map path: the path (required) and the reverse flag.
template <>
struct EActionPushTraits<EActionFlyTo> : EActionPushDefaults<EActionFlyTo>
{
    static bool Accepts(float, float, float, bool, float) { return true; }
    static bool Accepts(const EActor* path, bool) { return path != nullptr; }
    static bool SetUp(EActionFlyTo& action, EGenericObject* owner, float x, float y, float z, bool land,
                      float heading)
    {
        return action.Init(owner, x, y, z, land, heading);
    }
    static bool SetUp(EActionFlyTo& action, EGenericObject* owner, EActor* path, bool reverse)
    {
        return action.InitAlongPath(owner, path, reverse);
    }
};
