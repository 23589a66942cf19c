#pragma once
// EActionDoorSplinter: runs on an open house and breaks one of its doors
// for good with a splinter effect ("doorsplints01") and a sound; the effect
// stays a little over four seconds of game time. The fire axe pushes it.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class ParticleEffect;

class EActionDoorSplinter : public EAction
{
    VX_ACTION_CLASS("EActionDoorSplinter")

    static constexpr const char* kEffect = "doorsplints01";
    static constexpr const char16_t* kSound = u"mod:Audio/FX/destruction/doordown01.wav";
    // The action ends once its timer passes this.
    static constexpr float kDuration = 4.0f;

    EActionDoorSplinter() = default;
    // Destroys the effect.
    ~EActionDoorSplinter() override;

    using EAction::Init;
    bool Init(EGenericObject* owner, int32_t doorId);
    int32_t Update() override;
    // The owner and the door id (word 0).
    void GetInfo(EActionInfo* info) const override;

    // The common part, the door id, the timer and the effect block.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetDoorId() const { return mDoorId; }
    float GetTimer() const { return mTimer; }
    ParticleEffect* GetEffect() const { return mEffect; }

private:
    int32_t mDoorId = 0;
    float mTimer = 0.0f;
    ParticleEffect* mEffect = nullptr;
};
