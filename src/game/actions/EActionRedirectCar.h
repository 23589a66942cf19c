#pragma once
// EActionRedirectCar: a vehicle that follows a map path turns back into the
// traffic, by default onto the other lane of its path.
//
// - First update: unless the lane is kept the path flag is cleared; then, as
//   on every update, the vehicle is on its lane when it is within 70 of the
//   lane and heads along its segment within 20 degrees (or the lane is
//   missing). On the lane it drives on along the path and the action ends
//   (a forced reroute skips that once, on the first update).
// - Off the lane it is routed to up to three free lane points ahead of the
//   nearest segment (to the lane's last point when that segment ends it),
//   pausing 1.5 to 3 seconds first on every update but the first.
// - The set-up refuses an owner that is not a vehicle following a path with
//   both lanes. Loop and ping-pong paths have no lane to return to.
// Interruptible; Stop does nothing. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPath;
class EPolygon;

class EActionRedirectCar : public EAction
{
    VX_ACTION_CLASS("EActionRedirectCar")

    // Saves before this version have no force-reroute flag.
    static constexpr int32_t kFirstVersionWithForceReroute = 277;
    static constexpr float kLaneDistance = 70.0f;
    // 20 degrees.
    static constexpr float kLaneHeadingTolerance = 0.3490658601125081f;

    using EAction::Init;
    bool Init(EGenericObject* owner, bool keepLane, bool forceReroute);
    // The push by name of the civil stops: keep lane, force reroute.
    bool InitRedirectCar(EGenericObject* owner, int32_t value1, int32_t value2) override;
    int32_t Update() override;
    void Stop(bool aborted) override { (void)aborted; }
    // The common part, keep lane, first, segment, force reroute.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    bool KeepsLane() const { return mKeepLane; }
    bool IsFirst() const { return mFirst; }
    int32_t GetSegment() const { return mSegment; }
    bool ForcesReroute() const { return mForceReroute; }

    // Whether the owner is on its lane (see the top); sets the segment.
    bool IsOnLane();

private:
    EPath* OwnerPath() const;
    // The lane the owner's path flag selects on a forward or backward path;
    // null on the other kinds or without a path.
    const EPolygon* CurrentLane() const;
    void Reroute();

    // saved
    bool mFirst = true;
    bool mKeepLane = false;
    int32_t mSegment = -1;
    bool mForceReroute = false;
};
