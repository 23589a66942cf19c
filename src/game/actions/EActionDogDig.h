#pragma once
// EActionDogDig: the rescue dog digs in snow for a time.
//
// - First update: a dog outside every snow area (a virtual object with
//   snow effects whose box meets the dog's and whose outline holds its x
//   and y) is done at once. Inside, the effect "dogsnow01" starts at the
//   dog turned with it (announced to the clients when serving) and the dog
//   plays "findperson".
// - Every update the dig time runs down; done at 0 or below.
// - The effect goes in Stop and with the action; only the dig time is
//   saved, so a loaded dig starts its effect again.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class ParticleEffect;
struct EActionInfo;

class EActionDogDig : public EAction
{
    VX_ACTION_CLASS("EActionDogDig")

    static constexpr const char* kEffect = "dogsnow01";

    EActionDogDig() = default;
    ~EActionDogDig() override;

    using EAction::Init;
    // Stores the dig time and clears started; true.
    virtual bool Init(EGenericObject* owner, float seconds);
    // The set-up of a push by class name (the squad role's dog).
    bool InitDogDig(EGenericObject* owner, float value) override { return Init(owner, value); }

    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner and, in word 0, the dig time left.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the dig time left.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    float GetTimeLeft() const { return mTimeLeft; }
    bool IsStartedDigging() const { return mStartedDigging; }
    ParticleEffect* GetEffect() const { return mEffect; }

    // The dog stands inside a snow area.
    static bool IsInSnow(EGenericObject& dog);

private:
    void DestroyEffect();

    float mTimeLeft = 0.0f;
    bool mStartedDigging = false;
    ParticleEffect* mEffect = nullptr;
};

// Pushed with the dig time.
template <>
struct EActionPushTraits<EActionDogDig> : EActionPushDefaults<EActionDogDig>
{
};
