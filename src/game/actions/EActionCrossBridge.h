#pragma once
// EActionCrossBridge: a person or a vehicle crosses a laid bridge (a bridge
// install point whose bridge is built) from the end it stands at to the
// other end, in a straight line, kinematically and outside the route
// finder's obstacle handling, one unit at a time.
//
// - Planning (the first updates): the bridge must be built and not in use,
//   and the unit within max(1.2 x its 2-D radius, 50) of the nearer end's
//   approach spot (end B on equal distances). The crossing ends half a
//   radius beyond the far end's spot. A person carrying another walks
//   backwards; a vehicle's siren is stopped.
// - While it crosses the action is not interruptible and holds the
//   bridge's use mark; a second unit waits (interruptible) until the mark
//   is cleared. Only the action that set the mark clears it again: a unit
//   that waited, or never started, leaves the crossing unit's mark alone.
// - A crossing that cannot start hands over to a queued
//   "EActionReturnToBase" (the actions in between go; done), else fails.
// - Each tick a box in front of the unit is tested with the unit taken out
//   of the route finder: blocked, the unit is released to physics and
//   waits (interruptible where it may drive); free again, it goes on from
//   where it stands.
// - The bridge is held by its identifier: a loaded action whose bridge is
//   gone (or was none) plans nothing and touches no bridge.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EBridgeInstallPoint;
struct EActionInfo;

class EActionCrossBridge : public EAction
{
    VX_ACTION_CLASS("EActionCrossBridge")

    // Speeds stored by the set-up for units without a speed of their own.
    static constexpr float kVehicleSpeed = 10.0f;
    static constexpr float kRunSpeed = 4.0f;
    static constexpr float kWalkSpeed = 2.0f;
    static constexpr float kOtherSpeed = 20.0f;

    using EAction::Init;
    // The base Init, then the bridge (null is refused) and the default
    // speed: 10 for a vehicle, 4 for a person that can run and 2 for one
    // that cannot, halved while it carries another, 20 otherwise.
    bool Init(EGenericObject* owner, EBridgeInstallPoint* bridge);
    // The bridge leg of a movement order (its object).
    bool InitOrderLeg(EGenericObject* owner, const EOrderLeg& leg) override;

    // 0 running, 1 done, 2 failed.
    int32_t Update() override;
    // Releases the unit; clears the bridge's use mark when this action set
    // it.
    void Stop(bool aborted) override;
    // The owner; words 0 and 1 the end point's x and y, word 2 the current
    // speed (floats).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the end point (vector), the bridge's identifier
    // (-1 none), the direction (vector), the end offset (float), the unit's
    // rotation (3x3), the default speed (float), the plan-pending and the
    // paused flag (bools) and the bridge's rotation (3x3).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The bridge while the scene still holds it; null otherwise.
    EBridgeInstallPoint* GetBridge() const;
    int32_t GetBridgeId() const { return mBridgeId; }
    const kit::Vector& GetTarget() const { return mTarget; }
    const kit::Vector& GetDirection() const { return mDirection; }
    float GetEndOffset() const { return mEndOffset; }
    const kit::Matrix3& GetUnitRotation() const { return mUnitRotation; }
    const kit::Matrix3& GetBridgeRotation() const { return mBridgeRotation; }
    float GetDefaultSpeed() const { return mSpeed; }
    bool IsPlanPending() const { return mPlanPending; }
    bool IsPaused() const { return mPaused; }
    // The speed the unit crosses with: its map path's, a person's or a
    // vehicle's own, else the default.
    float GetCrossingSpeed() const;

private:
    // The crossing's plan; false when it cannot start now.
    bool Plan(EBridgeInstallPoint& bridge);
    // One step of the crossing once planned.
    int32_t Cross();
    // The unit back to physics, placed where its entity stands (on a free
    // spot within 100 when it collides there).
    void Release();
    // The unit kinematic, path-locked and turned for the crossing.
    void Hold();

    // saved
    int32_t mBridgeId = -1;
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector mDirection{1.0f, 0.0f, 0.0f, 0.0f};
    kit::Matrix3 mUnitRotation;
    kit::Matrix3 mBridgeRotation;
    float mEndOffset = 0.0f;
    float mSpeed = kOtherSpeed;
    bool mPlanPending = true;
    bool mPaused = false;
};

// Pushed with the bridge (required).
template <>
struct EActionPushTraits<EActionCrossBridge> : EActionPushDefaults<EActionCrossBridge>
{
    static bool Accepts(const EBridgeInstallPoint* bridge) { return bridge != nullptr; }
};
