#pragma once
// EActionScout: a scout (equipment 0x20000, the laptop) sits down, opens a
// laptop on the ground and works on it. Aimed at an open house it shows
// the house's inside while the scout keeps working (the action then runs
// until it is replaced or aborted); without a target it runs one mine scan
// shown by the "minescan" effect, stands up and ends. Stop closes the view
// again (the entrance only when nobody is inside) and gives the laptop
// back. The laptop is a scene object held by identifier. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EOpenHouse;
class ParticleEffect;

class EActionScout : public EAction
{
    VX_ACTION_CLASS("EActionScout")

    static constexpr int32_t kLaptopEquipment = 0x20000;
    // The target of a mine scan.
    static constexpr int32_t kMineScan = -2;
    // The building scan fails beyond this gap.
    static constexpr float kReach = 750.0f;
    static constexpr const char16_t* kLaptopPrototype = u"mod:Prototypes/Objects/Equipment/scoutlaptop01.k7p";
    static constexpr const char16_t* kSound = u"mod:Audio/FX/misc/scoutlaptop.wav";
    static constexpr const char* kScanEffect = "minescan";
    // After the laptop opened: the work starts, the result comes.
    static constexpr float kWorkDelay = 1.5f;
    static constexpr float kResultDelay = 3.5f;

    EActionScout() = default;
    // Destroys the scan effect and removes the laptop.
    ~EActionScout() override;

    // The mine scan: false unless the owner is a person; a stopped scan
    // effect is made.
    bool Init(EGenericObject* owner) override;
    // The building scan: false without the building or unless the owner is
    // a person.
    bool Init(EGenericObject* owner, EGenericObject* building);
    // Both cases alike: the view closes, the laptop comes back.
    void Stop(bool aborted) override;
    int32_t Update() override;
    // The owner and the target (word 0).
    void GetInfo(EActionInfo* info) const override;

    // The common part, the target, the state, the laptop's identifier, the
    // timer and the scan effect's block. The sound handle is not saved.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTarget() const { return mTarget; }
    int32_t GetState() const { return mState; }
    int32_t GetLaptopId() const { return mLaptop; }
    float GetTimer() const { return mTimer; }
    ParticleEffect* GetScanEffect() const { return mScanEffect; }

private:
    EOpenHouse* FindBuilding() const;
    EGenericObject* FindLaptop() const;
    void PlaceLaptop();
    void RemoveLaptop();
    void RefreshInfoBar() const;

    int32_t mTarget = -1;
    int32_t mState = 0;
    int32_t mLaptop = -1;
    float mTimer = 0.0f;
    int32_t mSoundHandle = 0;
    ParticleEffect* mScanEffect = nullptr;
};

// The building scan is pushed with its building; the mine scan with no
// argument.
template <>
struct EActionPushTraits<EActionScout> : EActionPushDefaults<EActionScout>
{
    static bool Accepts() { return true; }
    static bool Accepts(const EGenericObject* building) { return building != nullptr; }
    static bool SetUp(EActionScout& action, EGenericObject* owner) { return action.Init(owner); }
    static bool SetUp(EActionScout& action, EGenericObject* owner, EGenericObject* building)
    {
        return action.Init(owner, building);
    }
};
