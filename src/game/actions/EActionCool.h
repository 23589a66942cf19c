#pragma once
// EActionCool: keeps an object that may catch fire (object flag Coolable)
// cool. A squad person with the extinguisher (reach 300) or a hose (750),
// a water cannon (its own reach) or the turntable ladder's cannon (the
// ladder reach) sprays it and removes heat from its fire objects every
// update for as long as the action runs. It never ends by success: it ends
// (1) when the target goes, stops being coolable or leaves the reach, when
// a hose holder lost his hose or a vehicle has neither cannon. Main thread
// only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EFireObject;

class EActionCool : public EAction
{
    VX_ACTION_CLASS("EActionCool")

    // The object flag of objects that may be cooled.
    static constexpr uint32_t kObjectFlagCoolable = 128;
    static constexpr float kExtinguisherReach = 300.0f;
    static constexpr float kHoseReach = 750.0f;
    // Rates of persons (times 10 gives the heat), of the ladder's cannon
    // (the heat itself) and the factor on a water cannon's strength.
    static constexpr float kExtinguisherRate = 15.0f;
    static constexpr float kHoseRate = 40.0f;
    static constexpr float kLadderHeat = -250.0f;
    static constexpr float kRateFactor = 10.0f;
    // The command kinds of the hose's aim point at a vehicle and at other
    // objects.
    static constexpr int32_t kAimKindVehicle = 7;
    static constexpr int32_t kAimKindOther = 0;

    EActionCool() = default;
    // Stops the kept sample.
    ~EActionCool() override;

    using EAction::Init;
    // False for a null target or one without the Coolable flag.
    bool Init(EGenericObject* owner, EGenericObject* target);
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner and the target's identifier.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target id, started, the remembered fire
    // object's identifier (-1 none) and the sample's handle. Loading starts
    // the looping sample again when a handle above 0 was saved.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTargetId; }
    int32_t GetSoundHandle() const { return mSoundHandle; }
    // The remembered fire object (only a saved game gives one), looked up;
    // null for none or one that went.
    EFireObject* GetFireObject() const;

private:
    // The first update's animation and sound.
    void StartUse();
    // The vehicle's part; false ends the update with the result in
    // `result`.
    bool CoolFromVehicle(EGenericObject& target, int32_t& result);
    bool CoolFromPerson(EGenericObject& target);

    // saved
    int32_t mTargetId = 0;
    bool mSetUp = false;
    int32_t mFireObjectId = -1;
    int32_t mSoundHandle = 0;
};

template <>
struct EActionPushTraits<EActionCool> : EActionPushWithRequiredObject<EActionCool>
{
};
