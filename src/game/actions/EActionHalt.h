#pragma once
// EActionHalt: a police officer stands at his post and signals halt, every
// tick for as long as the action runs (it never ends by itself).
//
// - Target kind 0 halts persons ("stopperson"), 1 vehicles, 2 both; for
//   kinds 1 and 2 an officer plays "stopvehicle", holds the signal paddle
//   and faces along the nearest street (the lane point nearest to his post
//   over all paths, paths not marked as preferred counting ten times as
//   far).
// - Only actors within the radius of his box and in front of him (their
//   direction to him more than 100 degrees off his facing) are signalled,
//   through their halt stimulus (AddHeat kind 4) with the officer as source.
// - Kind 1: getaway cars are skipped, and only vehicles heading at the
//   officer (more than 120 degrees off his facing) get the amount 100;
//   trains keep going in freeplay without a modification.
// - Kinds 0 and 2: every actor in front gets 300 x (1 - s / radius)^2 at
//   the distance s (0 at the radius and beyond).
// - The mission's may-halt hook is asked first for each; a refusal ends the
//   tick's signalling.
// Stop idles the officer. Interruptible. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionHalt : public EAction
{
    VX_ACTION_CLASS("EActionHalt")

    static constexpr int32_t kHaltPersons = 0;
    static constexpr int32_t kHaltVehicles = 1;
    static constexpr int32_t kHaltBoth = 2;
    // The stimulus kind of the halt signal.
    static constexpr int32_t kHaltSignal = 4;
    static constexpr int32_t kSignalPaddle = 4096;
    static constexpr int32_t kGetawayCarFunction = 28;

    using EAction::Init;
    // Never refuses an owner; the post is where the owner stands now.
    bool Init(EGenericObject* owner, float radius, int32_t targetKind);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; word 0 the radius (float).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the radius, the post (vector), the signalling
    // flag and the target kind (a count).
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetRadius() const { return mRadius; }
    const kit::Vector& GetPost() const { return mPost; }
    bool IsSignalling() const { return mSignalling; }
    int32_t GetTargetKind() const { return mTargetKind; }

private:
    // The officer turns along the street nearest to his post.
    void FaceStreet();

    // saved
    float mRadius = 0.0f;
    kit::Vector mPost{0.0f, 0.0f, 0.0f, 1.0f};
    bool mSignalling = false;
    int32_t mTargetKind = kHaltBoth;
};
