#pragma once
// EActionCannonExtinguish: the turntable ladder fights the fire of one
// target with the water cannon at its raised basket. It runs on the ladder
// vehicle, or on the firefighter standing in the basket (the ladder is then
// the vehicle he stands in); an owner without a ladder counts as having no
// vehicle function. While not boosted it moves on by itself to the next
// burning object between 350 (100 for a fire high above the vehicle) and
// 750 from the basket once its target stops burning. Ends: 1 when the
// search finds nothing, or nothing burning is left in reach after some
// spraying; 2 when the target went or nothing was ever sprayed.
//
// The chosen fire object is held by its identifier and looked up at each
// use; one that went counts as none. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EActor;
class EArchive;
class EFireObject;
class EVFTurntableLadder;
class EVehicle;
class ParticleEffect;

class EActionCannonExtinguish : public EAction
{
    VX_ACTION_CLASS("EActionCannonExtinguish")

    static constexpr float kBoostFactor = 10.0f;
    // The search for a new target around the basket.
    static constexpr float kSearchRadius = 750.0f;
    static constexpr int32_t kSearchTypeMask = 0x200E;
    static constexpr int32_t kHouseCommandKind = 26;
    static constexpr int32_t kOtherCommandKind = 8;
    static constexpr float kMinimumDistance = 350.0f;
    static constexpr float kHighMinimumDistance = 100.0f;
    // A fire this much above the vehicle's height offset counts as high.
    static constexpr float kHighFire = 150.0f;
    static constexpr const char* kWaterJetEffect = "waterjet";

    EActionCannonExtinguish() = default;
    // Destroys the water-jet effect and stops the sample.
    ~EActionCannonExtinguish() override;

    using EAction::Init;
    // False for a null target. Keeps the target, the strength (times 10
    // when boosted) and the ladder reach. A target the scene does not hold
    // is accepted at once; otherwise false without a ladder, and outside
    // mode when the ladder's basket is at no building.
    bool Init(EGenericObject* owner, EActor* target, float strength, bool boosted);
    bool InitCannonExtinguish(EGenericObject* owner, EActor* target, float cooling, int32_t value) override
    {
        return Init(owner, target, cooling, value != 0);
    }

    int32_t Update() override;
    // The ladder's cannon target and cannon-manned flag are cleared.
    void Stop(bool aborted) override;
    // The owner, the target's identifier, the strength and the reach.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target id, has extinguished, strength,
    // started, spare value, the chosen fire object's identifier (-1 none),
    // outside mode, boosted, the sample's handle, the water-jet flag and
    // the effect's state, reach. Loading always starts the cannon's loop.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The search for a new target near the basket; the target id becomes
    // the nearest one's, or -1.
    void SearchNewTarget();

    // The ladder vehicle the action works with; null when there is none.
    EVehicle* GetLadderVehicle() const;
    EVFTurntableLadder* GetLadder() const;

    int32_t GetTargetId() const { return mTargetId; }
    float GetStrength() const { return mStrength; }
    float GetReach() const { return mReach; }
    bool IsBoosted() const { return mBoosted; }
    bool IsOutsideMode() const { return mOutside; }
    bool HasExtinguished() const { return mHasExtinguished; }
    int32_t GetSoundHandle() const { return mSoundHandle; }
    ParticleEffect* GetWaterJetEffect() const { return mWaterJet; }
    EFireObject* GetFireObject() const;

private:
    int32_t End() const { return mHasExtinguished ? 1 : 2; }
    void DestroyWaterJet();
    int32_t SprayVehicle(EVehicle& target, EVFTurntableLadder& ladder);
    int32_t SprayObject(EGenericObject& target, EVFTurntableLadder& ladder, const EVehicle& vehicle);

    // saved
    int32_t mTargetId = 0;
    bool mHasExtinguished = false;
    float mStrength = 0.0f;
    bool mSetUp = false;
    float mSpare = 0.0f;
    int32_t mFireObjectId = -1;
    bool mOutside = false;
    bool mBoosted = false;
    int32_t mSoundHandle = 0;
    // owned; only a saved game brings one
    ParticleEffect* mWaterJet = nullptr;
    float mReach = 0.0f;
};

template <>
struct EActionPushTraits<EActionCannonExtinguish> : EActionPushDefaults<EActionCannonExtinguish>
{
    static bool Accepts(const EActor* target, float, bool = false) { return target != nullptr; }
    static bool SetUp(EActionCannonExtinguish& action, EGenericObject* owner, EActor* target, float strength,
                      bool boosted = false)
    {
        return action.Init(owner, target, strength, boosted);
    }
};
