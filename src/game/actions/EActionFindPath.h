#pragma once
// EActionFindPath: the action through which a unit walks, drives or sails
// to a place. It turns an order (a point, an object approached in a given
// way, a ready route target) into a route target, asks the route finder for
// a local or a street search, polls the time-sliced search once per tick,
// then follows the route it got and reacts to other units on the way.
//
// - Vehicles that drive far use a route of three pieces: a local search to
//   a street (the join route), the street search (the main route) and a
//   local search from the street's end to the goal (the final route).
// - Requests are counted since the last found route: after three without a
//   route the next is refused and the action ends.
// - Units ordered together (two or more of a player's selection) spread
//   over the cells of a formation grid laid around the goal.
// - Speeds are world units per fiftieth of a second: a step moves
//   speed x 50 x the tick time.
// - Update answers only 0 (running) or 1 (done).
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/router/ERouterPath.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

class EArchive;
class ERouteTarget;
class ParticleEffect;
struct EActionInfo;

class EActionFindPath : public EAction
{
    VX_ACTION_CLASS("EActionFindPath")

    // States of the per-tick machine.
    enum State : int32_t
    {
        kStatePlan = 0,
        kStateMainSearch = 1,
        kStateJoinSearch = 2,
        kStateFinalSearch = 3,
        kStateFollow = 4,
        kStateNoRoute = 5,
    };
    // Pieces of a street route.
    enum Piece : int32_t
    {
        kPieceJoin = 0,
        kPieceMain = 1,
        kPieceFinal = 2,
    };
    // Setup flags.
    static constexpr uint32_t kSetupNoLeash = 0x1;
    static constexpr uint32_t kSetupRequest8000 = 0x2;
    // Requests made without a found route before the next is refused.
    static constexpr int32_t kMaxAttempts = 3;

    // Units are sent again and again: the blocks of ended find-path actions
    // wait on a free list for the next ones (a few hundred at most). Every
    // block on it is at least as large as a find-path action.
    static void* operator new(size_t size);
    static void operator delete(void* block);
    static constexpr int32_t kMaxJoinNodes = 3;

    EActionFindPath();
    // Deletes the three route targets, pauses the drive-through effect and
    // marks it for removal.
    ~EActionFindPath() override;

    using EAction::Init;
    // To a point; then the formation set-up.
    bool InitToPoint(EGenericObject* owner, float x, float y, float z, uint32_t setupFlags);
    // To a point that is reached facing the heading (radians); setup flags
    // stay 0; then the formation set-up.
    bool InitToPointWithHeading(EGenericObject* owner, float x, float y, float z, float heading);
    // Towards an object approached in the given way; the goal point is the
    // object's command target position for the owner and the kind; then the
    // formation set-up. A null target is refused.
    bool InitToObject(EGenericObject* owner, EActor* target, int32_t approachKind, float sightRadius,
                      float arrivalGap, float holdGap);
    // To a copy of the given route target (null is refused); no formation
    // and no goal point.
    bool InitToTarget(EGenericObject* owner, const ERouteTarget* target);
    // The legs of movement orders: a point (with or without heading) or an
    // object with its command kind and three values.
    bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg) override;
    bool GetOrderTarget(kit::Vector& target) const override;
    float GetOrderDistance() const override { return mTravelled; }

    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; words 0 to 2 the goal point (floats).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the find-path record (targets by kind, the three
    // routes, the effect); reading checks every index the record holds.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ---- Requests and movement (EActionFindPath.cpp) ----
    // Requests a route for the owner towards mTarget; refused (state 5)
    // after three requests without a found route, or when an object target's
    // object is gone or hidden.
    void StartSearch();
    // Takes the owner out of free movement; with idle it also stops being
    // kinematic and idles.
    void StopMovement(bool idle);
    void StartMovement();
    // The maximum speed, with terrain times the speed factor where the owner
    // stands, unless uncapped at most mSpeedLimit.
    float GetTargetSpeed(bool uncapped, bool withTerrain) const;
    // The maximum speed of the owner: that of the person it is linked to,
    // else the speed of its map path, else its own.
    float GetMaxSpeed() const;
    // On a host: the owner's published route and progress.
    void PublishRoute();
    // The distance covered over all pieces.
    float GetRouteProgress() const;
    // ---- end of requests and movement ----

    // ---- Route smoothing (EActionFindPath_Smooth.cpp) ----
    // One budgeted pass per tick over the part of the route still ahead:
    // from mSmoothFrom it tries to reach the farthest node it can with one
    // direct manoeuvre (k7_rf_smoothsteps attempts; a start node once taken
    // up is tried down to its next node). The main route of a street drive
    // is never smoothed; nodes behind the unit are never touched.
    void DoSmoothing();
    // A direct manoeuvre from node i to node j of the piece (0 join, 1 main,
    // 2 final) by a small synchronous local search: true with the curve and
    // the move flags of its single step. Both nodes must lie in the same
    // containment; a reversing end node needs reversing nodes in between.
    bool TryShortcut(int32_t piece, int32_t i, int32_t j, ERouterCurve& curve, uint8_t& moveFlags);
    // ---- end of route smoothing ----

    // ---- Goals and formations (EActionFindPath_Goals.cpp) ----
    // Lays the owner's cell of the formation when it was ordered together
    // with others of its player's selection.
    void SetupFormation();
    // The formation slot for the goal, moved onto a free spot within the
    // radius; the goal itself when no free spot is found.
    kit::Vector GetGroupSlotPoint(const kit::Vector& goal, float radius, int32_t flags, bool force);
    // State 0: the goal point and the route target; false when the target
    // object is gone or no target could be made for the approach kind.
    bool PrepareGoal();
    // Moves the goal of a group street drive onto the street network, or
    // clears mStreetEndAdjusted when no street point lies near enough.
    void AdjustStreetEnd();
    // ---- end of goals and formations ----

    // ---- Following and obstacles (EActionFindPath_Follow.cpp, EActionFindPath_Obstacles.cpp) ----
    // ProcessNormal, ProcessStreet: one step along the single route or the
    // three-piece street route (0 running, 1 done). UpdateIndicator
    // (distance, piece): a vehicle's turn indicator for a turn of 45 degrees
    // within 1500 ahead. UpdateDriveThroughEffect (point): the particle
    // effect of a virtual object a vehicle drives through. CheckCollision
    // (position, rotation, step, stamp filter): bit 1 a moving unit in the
    // way, 2 a standing obstacle the route does not know, 4 a standing unit
    // about to move; it also caps mSpeedLimit behind slower traffic and asks
    // others to make way; touched, when given, tells whether the query met
    // any volume. WaitOrReplan (stop now): true while waiting or
    // re-planned, false to give up (close enough, or a redirect queued).
    int32_t ProcessNormal();
    int32_t ProcessStreet();
    void UpdateIndicator(float distance, int32_t piece);
    void UpdateDriveThroughEffect(const kit::Vector& point);
    int32_t CheckCollision(const kit::Vector& position, const kit::Matrix3& rotation, int32_t step,
                           bool stampFilter, bool* touched = nullptr);
    bool WaitOrReplan(bool stopNow);
    // What both followers do with the bits found at the placement: count
    // as arrived near the goal, plan again, or wait.
    int32_t HandleBlocked(int32_t bits, const kit::Vector& position, bool street);

    // What the following asks of parts that are reached through hooks: the
    // tether of a unit (a hose; true when the point lies beyond its reach,
    // false without a tether), the drive-through effect name of a virtual
    // object (empty: none) and the bulldozer's notice of a bulldozable
    // object met at a step. Unset hooks answer "no".
    struct FollowHooks
    {
        bool (*outOfReach)(const EGenericObject* owner, const kit::Vector& point) = nullptr;
        BLString (*driveThroughEffect)(EActor* virtualObject) = nullptr;
        void (*bulldoze)(EGenericObject* bulldozer, EGenericObject* object, int32_t step) = nullptr;
    };
    static FollowHooks& GetFollowHooks();
    // The application time of the last unreachable-fire hint, shared by
    // every unit (0 at start).
    static float GetLastHintTime();
    static void SetLastHintTime(float time);

private:
    // The steps of the followers.
    bool IsAtGoal() const;
    // The speed of this tick from the flags at the current distance (the
    // reset on a change of direction or while waiting, reversing, braking
    // when brakes, acceleration); answers the look-ahead length.
    float UpdateSpeed(const ERouterPath& path, int32_t flags, bool brakes, bool resetToZero, bool& braking,
                      float& targetSpeed);
    // The placement at the distance, at the owner's height, set onto the
    // ground by the owner; drones roll into the turn.
    void PlaceAlong(const ERouterPath& path, float distance, kit::Vector& position, kit::Matrix3& rotation,
                    float& heading, bool rolls);
    // The check at this tick's placement (step 0), then up to
    // k7_rf_stepsinadvance steps ahead from the distance (one near the
    // goal); the collected bits of all of them, up to the first step that
    // found any.
    int32_t CheckAhead(const ERouterPath& path, float from, const kit::Vector& position,
                       const kit::Matrix3& rotation, bool stampFilter);
    // What a check that touched nothing does: at step k7_rf_stepsinadvance
    // the speed limit is lifted and a slowed person walks normally again.
    void OnNothingTouched(int32_t step);
    void CommitStep(const kit::Vector& position, const kit::Matrix3& rotation, int32_t flags);
    void ReportUnreachable();
    bool IsOutOfReach(const kit::Vector& point) const;
    // Approach kinds 24 and 25 after a step: an answer, or -1 to go on.
    int32_t FollowTargetStep();
    bool HasLeftBounds(const EGenericObject& target) const;
    int32_t EndOfRoute();
    ERouterPath& PieceAt(int32_t piece);
    // A distance along the street route from the current piece: the piece
    // it lands on and the distance there.
    void AdvanceOnStreet(int32_t piece, float distance, int32_t& outPiece, float& outDistance);
    // A slower unit ahead caps the speed; a person walks slowly behind it.
    void FollowSpeedAhead(const EGenericObject& other);

public:
    // ---- end of following and obstacles

    // ---- State (saved unless noted) ----
    kit::Vector mTargetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mTargetId = -1;
    bool mHasArrivalHeading = false;
    float mArrivalHeading = 0.0f;
    int32_t mApproachKind = 0;
    float mSightRadius = 0.0f;
    bool mGroupSlotDone = false;
    bool mStreetEndTried = false;
    bool mStreetEndAdjusted = false;
    bool mGroupMove = false;
    float mGroupOffsetSide = 0.0f;
    float mGroupOffsetBack = 0.0f;
    kit::Vector mGroupCentre{0.0f, 0.0f, 0.0f, 1.0f};
    bool mGroupLeadVehicle = false;
    float mArrivalGap = 0.0f;
    float mHoldGap = 0.0f;
    std::unique_ptr<ERouteTarget> mTarget;
    std::unique_ptr<ERouteTarget> mStreetEndTarget;
    std::unique_ptr<ERouteTarget> mJoinTarget;
    int32_t mJoinNodes[kMaxJoinNodes] = {0, 0, 0};
    int32_t mJoinNode = -1;
    int32_t mJoinNodeCount = 0;
    float mSpeedLimit = 0.0f;
    float mSpeed = 0.0f;
    float mTravelled = 0.0f;
    int32_t mState = kStatePlan;
    bool mStreetMode = false;
    bool mLocalOnly = false;
    bool mLineBlocked = false;
    ERouterPath mJoinPath;
    ERouterPath mMainPath;
    ERouterPath mFinalPath;
    int32_t mSegment = kPieceJoin;
    int32_t mStreetNetwork = 0;
    bool mBrakeAtEnd = false;
    uint8_t mLastMoveFlags = 0;
    bool mWaiting = false;
    float mWaitTime = 0.0f;
    bool mClearWay = false;
    bool mHasRedirect = false; // not saved
    // ticks the look-ahead asks every query without looking up what is
    // near first (not saved: it changes no result)
    int32_t mAheadLookUpPause = 0;
    uint32_t mRequestFlags = 2;
    uint32_t mSetupFlags = 0;
    int32_t mAttempts = 0;
    uint32_t mSearchStamp = 0;
    bool mWalkSlowed = false;
    bool mReplanAfterLimit = false;
    int32_t mSmoothFrom = 0;
    int32_t mSmoothTo = 0;
    int32_t mSmoothPath = 0;
    bool mViaEntrance = false;
    float mIndicatorEnd = 0.0f;
    int32_t mIndicator = 0;
    // the drive-through effect; the particle manager owns it
    ParticleEffect* mEffect = nullptr;
    BLString mEffectName;
    // ---- end of state ----

private:
    // What every set-up shares: the base Init, mTargetId, the cleared goal
    // flags, mHasRedirect and the turn indicator.
    bool BeginSetUp(EGenericObject* owner, int32_t targetId);
    // The street join planning of a street route that arrived in state 1.
    int32_t PlanStreetJoin();
    // The per-state polls.
    int32_t PollMainSearch();
    int32_t PollJoinSearch();
    int32_t PollFinalSearch();
    // Smoothing (in state 4), then one following step; a route cut short by
    // a search limit is planned again at its end.
    int32_t Follow();
    // A street route without its final piece whose main piece is driven to
    // its end.
    bool IsAtEndOfStreetWithoutFinal() const;
    // The route just driven was cut short by a search limit and brought the
    // unit no nearer (shorter than half its 2-D radius, at least 1).
    bool CutShortWithoutProgress() const;
    // A found route becomes the one followed.
    void BeginFollowing();
    // A local request from the owner's placement.
    void RequestLocal(const ERouteTarget* target);
    // The object of an object target when it is in the scene and shown.
    bool IsTargetObjectPresent() const;
};

// Pushed to a point (setup flags 0 by default), to a point with heading
// (float), to an object (required) with its approach kind and three values,
// or to a route target (required).
template <>
struct EActionPushTraits<EActionFindPath> : EActionPushDefaults<EActionFindPath>
{
    static bool Accepts(float, float, float) { return true; }
    static bool Accepts(float, float, float, uint32_t) { return true; }
    static bool Accepts(float, float, float, float) { return true; }
    static bool Accepts(const EActor* target, int32_t, float = 0.0f, float = 50.0f, float = 200.0f)
    {
        return target != nullptr;
    }
    static bool Accepts(const ERouteTarget* target) { return target != nullptr; }

    static bool SetUp(EActionFindPath& action, EGenericObject* owner, float x, float y, float z)
    {
        return action.InitToPoint(owner, x, y, z, 0);
    }
    static bool SetUp(EActionFindPath& action, EGenericObject* owner, float x, float y, float z,
                      uint32_t setupFlags)
    {
        return action.InitToPoint(owner, x, y, z, setupFlags);
    }
    static bool SetUp(EActionFindPath& action, EGenericObject* owner, float x, float y, float z,
                      float heading)
    {
        return action.InitToPointWithHeading(owner, x, y, z, heading);
    }
    static bool SetUp(EActionFindPath& action, EGenericObject* owner, EActor* target, int32_t approachKind,
                      float sightRadius = 0.0f, float arrivalGap = 50.0f, float holdGap = 200.0f)
    {
        return action.InitToObject(owner, target, approachKind, sightRadius, arrivalGap, holdGap);
    }
    static bool SetUp(EActionFindPath& action, EGenericObject* owner, const ERouteTarget* target)
    {
        return action.InitToTarget(owner, target);
    }
};
