#pragma once
// EActionMoveWithDog: the dog handler first has the leashed dog step to his
// side (35 to his right as he faces the target), then walks to the target.
//
// - Fails when the handler leads no dog (a person whose prototype has
//   "bark").
// - Stage 0: a target within 0.01 is done at once; else the handler turns
//   to the target and the dog gets a move to the side point in mode 4
//   (when its physics is off and its head action may be interrupted).
// - Stage 1: waits while the dog is kinematic or its physics has not come
//   to rest; then, when the dog stands within 10 of the side point, the
//   handler's move to the target follows (mode 0). Done either way.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionMoveWithDog : public EAction
{
    VX_ACTION_CLASS("EActionMoveWithDog")

    static constexpr float kArrived = 0.01f;
    static constexpr float kDogSide = -35.0f;
    static constexpr float kDogAtSide = 10.0f;

    using EAction::Init;
    // Stores the target, stage 0 and the side point at the origin; true.
    bool Init(EGenericObject* owner, float x, float y, float z);

    int32_t Update() override;
    void Stop(bool aborted) override { (void)aborted; }
    // The owner and, in words 0 to 2, the target.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the target's x, y, z, the stage and the side
    // point.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetTarget() const { return mTarget; }
    int32_t GetStage() const { return mStage; }
    const kit::Vector& GetDogPoint() const { return mDogPoint; }

private:
    kit::Vector mTarget{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mStage = 0;
    kit::Vector mDogPoint{0.0f, 0.0f, 0.0f, 1.0f};
};

// Pushed with the target's x, y and z.
template <>
struct EActionPushTraits<EActionMoveWithDog> : EActionPushDefaults<EActionMoveWithDog>
{
};
