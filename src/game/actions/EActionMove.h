#pragma once
// EActionMove: moves its owner along a route that needs no search, a
// straight line to a point or a map path (the lanes of civil traffic and
// pedestrians). It drives at the owner's speed, looks ahead for units and
// obstacles, lets the mission decide about what it meets, waits for moving
// traffic and hands a standing obstacle over to find-path actions that go
// round it.
//
// - Speeds are world units per fiftieth of a second: a step moves
//   (1000 / k7_tickspersecond) x speed x the tick time.
// - A unit out of view moves only every third tick, with the distance of
//   the three ticks and without placement work in that tick.
// - Collision modes: 0 no test, 1 wait whenever blocked, 2 wait for moving
//   units and go round standing ones. -1 at a set-up becomes 1 for
//   vehicles, 2 for persons and 0 for anything else.
// - The route is built on the first Update; a map path that is gone by then
//   (or yields no route) ends the action without moving the owner.
// - Update answers 0 running, 1 done, 2 failed.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/router/ERouterPath.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;
class EArchive;
class EPath;
class EVFGetawayCar;
class ParticleEffect;
struct EActionInfo;

class EActionMove : public EAction
{
    VX_ACTION_CLASS("EActionMove")

    // The seconds a waiting unit stays after the way became free.
    static constexpr float kResumeDelay = 0.6f;
    // The largest number of skipped ticks off screen.
    static constexpr int32_t kMaxSkippedFrames = 2;

    EActionMove();
    // Pauses the drive-through effect and marks it for removal.
    ~EActionMove() override;

    using EAction::Init;
    // ---- Set-ups (EActionMove.cpp) ----
    // A straight move to (x, y, z): the common set-up with the point.
    bool InitToPoint(EGenericObject* owner, float x, float y, float z, int32_t collisionMode,
                     int32_t stopWhenBlocked);
    // The common set-up that other code also calls directly.
    bool InitCommon(EGenericObject* owner, const kit::Vector& point, int32_t collisionMode,
                    int32_t stopWhenBlocked);
    // Along the map path (null is refused) in the direction; the path's
    // collision mode and the end of the lane the owner will use.
    bool InitToPath(EGenericObject* owner, EPath* path, bool forward);
    // The legs of movement orders: a straight move to the leg's point with
    // collision mode -1; the leg's second value is stop-when-blocked.
    bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg) override;
    bool GetOrderTarget(kit::Vector& target) const override;
    float GetOrderDistance() const override { return mTravelled; }
    // ---- end of set-ups ----

    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; words 0 and 1 x and y of the target point, 2 the maximum
    // speed, 3 its z.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the move record; reading checks the counts and
    // the route and changes nothing when it fails.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // ---- Movement (EActionMove.cpp) ----
    // The path speed while the owner has a map path, else the speed of a
    // person or vehicle, else 5.
    float GetMaxSpeed() const;
    // The maximum speed, with terrain times the speed factor where the
    // owner stands (when it is above 0, the collision mode is not 0 and the
    // owner is a person or vehicle).
    float GetTargetSpeed(bool withTerrain) const;
    // The first Update: placement, ramming, the route and the start; false
    // when the map path is gone.
    bool Begin();
    void StartMovement();
    void StopMovement();
    // A vehicle's turn indicator from the route's turn ahead of the distance.
    void UpdateIndicator(float distance);
    // The effect of a drive-through area under a vehicle.
    void UpdateDriveThroughEffect(const kit::Vector& point);
    // ---- end of movement ----

    // ---- Collisions (EActionMove_Collision.cpp) ----
    // The bits of what the owner would touch at the placement: 1 a moving
    // unit, 4 a unit about to move, 2 anything else. When something is
    // touched, answer gets the mission's answer for the first volume. A
    // getaway car rams instead (1 blocked, 0 free).
    int32_t CheckCollision(const kit::Vector& position, const kit::Matrix3& rotation, int32_t step,
                           int32_t& answer);
    int32_t CheckRamming(const kit::Vector& position, const kit::Matrix3& rotation);
    // Waits (0) for moving units or in mode 1; goes round standing ones
    // (1: the pushed find-path actions take over).
    int32_t OnBlocked(int32_t bits);
    // Pushes the find-path actions (and through a narrow entrance the house
    // actions) that take the owner round the obstacle, right behind this
    // action.
    void RouteAround();
    // The mission's answer for the collision; 0 without a mission.
    static int32_t AskMission(EGenericObject* mover, EActor* met, int32_t step);
    // ---- end of collisions ----

    // ---- State (saved) ----
    bool mNeedsBegin = true;
    int32_t mStopWhenBlocked = 0;
    int32_t mPathId = -1;
    ERouterPath mPath;
    int32_t mCollisionMode = 1;
    bool mForward = true;
    kit::Vector mTargetPoint{0.0f, 0.0f, 0.0f, 0.0f};
    float mSpeed = 0.0f;
    float mTravelled = 0.0f;
    bool mWaiting = false;
    float mWaitTime = 0.0f;
    bool mRamming = false;
    int32_t mSkippedFrames = 0;
    // the drive-through effect; the particle manager owns it
    ParticleEffect* mEffect = nullptr;
    BLString mEffectName;
    float mIndicatorEnd = 0.0f;
    int32_t mIndicator = 0;
    // ---- end of state ----

private:
    // -1 resolved by the owner's kind.
    int32_t ResolveCollisionMode(int32_t mode) const;
    // The placement at the route distance, through the owner's own rule.
    void PlaceAt(float distance, kit::Vector& position, kit::Matrix3& rotation, float& heading) const;
    // The look-ahead steps' length factor: persons 5, others 3.3333333.
    float LookAheadFactor() const;
    EVFGetawayCar* GetawayCar() const;
};

// Pushed to a point (three floats or a vector) with collision mode -1 and
// stop-when-blocked 0, or along a map path (required) with its direction.
template <>
struct EActionPushTraits<EActionMove> : EActionPushDefaults<EActionMove>
{
    static bool Accepts(float, float, float) { return true; }
    static bool Accepts(const kit::Vector&) { return true; }
    static bool Accepts(const EPath* path, bool) { return path != nullptr; }

    static bool SetUp(EActionMove& action, EGenericObject* owner, float x, float y, float z)
    {
        return action.InitToPoint(owner, x, y, z, -1, 0);
    }
    static bool SetUp(EActionMove& action, EGenericObject* owner, const kit::Vector& point)
    {
        return action.InitToPoint(owner, point.x, point.y, point.z, -1, 0);
    }
    static bool SetUp(EActionMove& action, EGenericObject* owner, EPath* path, bool forward)
    {
        return action.InitToPath(owner, path, forward);
    }
};
