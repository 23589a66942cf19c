#pragma once
// Contamination sources: an object (a leaking barrel, a gas cloud) that
// contaminates the persons standing near it, every tick, with one kind
// (0 atomic, 1 chemical, 2 biological).
//
// - A source may follow another object: each tick it stands 50 above it
//   (moved there when x or y differ; its height offset always follows).
//   Once the followed object is gone the action ends for good (3); the
//   source object stays where it was.
// - A carried source does not contaminate: its particle effect is stopped
//   once and the tick skipped; set down, the effect starts again.
// - Spreading: the route finder's objects in the flat box of the radius
//   around the source at its height; every person in it that is not bound
//   to a vehicle, not carried and clean, within the radius in 3-D, is
//   exposed (EPerson::TryContaminate with no cause).
// - The sources never end on their own otherwise, and never stop their
//   effect when they end.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

// What the two source classes share: the fields, their record and the
// spreading.
class EContaminationSource : public EAction
{
public:
    // The owner; words 0 to 3: followed object id, kind, radius, effect
    // running.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then followed object id, kind (a count value),
    // radius and effect running.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetFollowedId() const { return mFollowedId; }
    int32_t GetKind() const { return mKind; }
    float GetRadius() const { return mRadius; }
    bool IsEffectRunning() const { return mEffectRunning; }

protected:
    // Stores the followed object (-1 without one), the kind and the
    // radius; the effect counts as running.
    void SetUp(EGenericObject* followed, int32_t kind, float radius);
    // The owner 50 above the followed object.
    void FollowTo(EGenericObject& followed);
    // The carrier rule: carried, the effect stopped once and true (skip
    // the tick); free, a stopped effect started again and false.
    bool StopWhileCarried(bool carried);
    // Exposes the persons in range.
    void Spread();

    // saved
    int32_t mFollowedId = -1;
    int32_t mKind = 0;
    float mRadius = 0.0f;
    bool mEffectRunning = false;
};

class EActionContaminationByObject : public EContaminationSource
{
    VX_ACTION_CLASS("EActionContaminationByObject")

    static constexpr float kFollowHeight = 50.0f;

    using EAction::Init;
    // Refused unless the owner is an object (actor type 2) and a followed
    // object, when given, is one too.
    bool Init(EGenericObject* owner, EGenericObject* followed, int32_t kind, float radius);
    // Follows (3 once the followed object is gone), pauses while the owner
    // or the followed object is carried, spreads; otherwise running.
    int32_t Update() override;
    // Nothing, the effect included.
    void Stop(bool aborted) override { (void)aborted; }
};

// Pushed with the followed object (or null), the kind and the radius.
template <>
struct EActionPushTraits<EActionContaminationByObject> : EActionPushDefaults<EActionContaminationByObject>
{
};
