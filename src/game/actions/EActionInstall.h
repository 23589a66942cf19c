#pragma once
// EActionInstall: a vehicle sets up its equipment.
//
// - Turntable ladder (function type 6): the supports go out
//   ("dlk_support_out" on the vehicle), then the basket comes down
//   ("dlk_basket_down" on the basket and the cannon part); the ladder is
//   installed and serves the target (none when the target is the ladder
//   itself). A target whose kind-22 stand point lies more than 1000 from the
//   ladder's base fails at the start. While installed the basket picks 110
//   lower (its custom trace box moves down; EActionDeinstall restores it).
// - Crane (function type 1): the supports go out ("supports_out").
// - Bridge-laying truck (function type 2): lays a pontoon bridge over a
//   bridge install point (EActionInstall_Pontoon.cpp): states 0 to 24 that
//   drive the truck's boat function and wait for its winch, its boat state
//   and the truck's animations.
// An installed ladder or crane ends at once. Any other function type fails.
//
// Not interruptible. Saved after the common part: target id, state, timer,
// segment count. A pontoon build that ends before its last state (a failed
// distance check, a vanished truck, an abort) gives back in Stop what its
// first state took: the point's in-use mark and barricades, the boat
// function's work point and the truck's "GoHome" and related commands.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "ge_baselib/BLString.h"

#include <cstdint>
#include <functional>

class EArchive;
class EBridgeInstallPoint;
class EObject;
class EVFBoat;
class EVehicle;
struct EActionInfo;

// ---- end of basket animation broadcast ----

class EActionInstall : public EAction
{
    VX_ACTION_CLASS("EActionInstall")

public:
    static constexpr int32_t kLadderType = 6;
    static constexpr int32_t kCraneType = 1;
    static constexpr int32_t kBridgeType = 2;
    // The ladder serves targets whose stand point lies this close to its
    // base.
    static constexpr float kLadderReach = 1000.0f;
    static constexpr int32_t kLadderTargetKind = 22;
    // The installed basket's trace box lies this much lower.
    static constexpr float kTraceDrop = 110.0f;
    // Moves the basket's trace box down by kTraceDrop (the rescue at a
    // building lowers it as the installation does).
    static void LowerBasketTraceBox(EObject* basket);
    // The truck works at a point within this share of its radius.
    static constexpr float kBridgeReach = 1.5f;
    // Pontoon segments: floor(2 x length / kSegmentLength).
    static constexpr float kSegmentLength = 202.0f;
    static constexpr float kArmOutTime = 1.8f;
    static constexpr float kArmInTime = 1.6f;
    static constexpr int32_t kLastBridgeState = 24;
    static constexpr const char16_t* kCraneSound = u"mod:Audio/FX/Vehicles/crane01.wav";
    static constexpr const char16_t* kBlockedMessage = u"ALLM_FGRB_BLOCKED";

    EActionInstall();

    using EAction::Init;
    // With the owner alone the vehicle is its own target (the ladder's
    // automatic search pushes it so): installed, serving nothing.
    bool Init(EGenericObject* owner) override;
    // False without a target.
    bool Init(EGenericObject* owner, EGenericObject* target);
    // Any actor as target: the bridge install point.
    bool Init(EGenericObject* owner, EActor* target);

    int32_t Update() override;
    // A pontoon build that has not reached its end gives back the point,
    // the work point and the truck's commands.
    void Stop(bool aborted) override;
    // The owner, then the target id in word 0.
    void GetInfo(EActionInfo* info) const override;
    bool SerializeTo(EArchive* archive) override;
    // A cut-short record fails and changes nothing of the action's own.
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTarget; }
    int32_t GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    int32_t GetSegments() const { return mSegments; }
    // The segment count of a point of that length.
    static int32_t SegmentsFor(float length);

private:
    int32_t UpdateLadder(EVehicle& vehicle);
    int32_t UpdateCrane(EVehicle& vehicle);
    // ---- EActionInstall_Pontoon.cpp
    int32_t UpdateBridge(EVehicle& vehicle);
    // State 0: takes the point or fails.
    int32_t StartBridge(EVehicle& vehicle, EVFBoat& boat, EBridgeInstallPoint& point);
    // One state of the table after 0.
    int32_t StepBridge(EVehicle& vehicle, EVFBoat& boat, EBridgeInstallPoint& point);
    // What state 0 took goes back; the point may be gone (null).
    void GiveBackBridge(EVehicle& vehicle, EVFBoat* boat, EBridgeInstallPoint* point, bool built);
    void PlayCraneSound(const EVehicle& vehicle) const;
    // ----

    // saved
    int32_t mTarget = -1;
    int32_t mState = 0;
    float mTimer = 0.0f;
    int32_t mSegments = 0;
    // derived: the pontoon build has given back what it took (the end or a
    // Stop already ran)
    bool mGivenBack = false;
};

template <>
struct EActionPushTraits<EActionInstall> : EActionPushDefaults<EActionInstall>
{
    // With no target the vehicle installs itself.
    static bool Accepts() { return true; }
    template <typename Target>
    static bool Accepts(const Target* target)
    {
        return target != nullptr;
    }
};
