#pragma once
// EActionThrowMolotov: a rioter throws a burning bottle at a point. The
// bottle sits in the hand (equipment 0x10000) during the two animations
// ("throwgrenade01", "throwgrenade02"); at the release a plain object
// "molotov" is made from the bottle prototype and launched as the flash
// grenade is (a 45-degree lob, at most 1200 away) and gets
// EActionCheckMolotov with the heat, radius and culprit. Only persons
// throw; a missing prototype throws nothing and the throw still ends with
// 1. Ending or aborting empties a hand that still holds the bottle.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionThrowMolotov : public EAction
{
    VX_ACTION_CLASS("EActionThrowMolotov")

    static constexpr const char16_t* kBottlePrototype = u"mod:Prototypes/Objects/Equipment/bottle.k7p";
    static constexpr int32_t kEquipmentBottle = 0x10000;
    static constexpr float kMaxThrow = 1200.0f;
    // the radius of the fixed-range push
    static constexpr float kFixedRadius = 250.0f;

    enum State : int32_t
    {
        kStateStart = 0,
        kStateWindUp = 1,
        kStateRelease = 2,
        kStateFinish = 3,
    };

    using EAction::Init;
    // Stores the point, heat, radius and culprit; true.
    bool Init(EGenericObject* owner, const kit::Vector& target, float heat, float radius, int32_t culprit);
    // The gangster's throw: the value is the heat, the fixed range and no
    // culprit.
    bool InitThrow(EGenericObject* owner, const kit::Vector& target, float value) override;
    // 1 for an owner that is no person.
    int32_t Update() override;
    // A person holding the bottle puts it away.
    void Stop(bool aborted) override;
    // The owner and the point (floats, words 0 to 2).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then point, state, heat, radius and culprit.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    const kit::Vector& GetTargetPoint() const { return mTargetPoint; }
    int32_t GetState() const { return mState; }
    float GetHeat() const { return mHeat; }
    float GetRadius() const { return mRadius; }
    int32_t GetCulprit() const { return mCulprit; }

private:
    void Release();

    // saved
    int32_t mState = kStateStart;
    float mHeat = 0.0f;
    float mRadius = kFixedRadius;
    kit::Vector mTargetPoint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mCulprit = -1;
};

// Pushed with (point, heat, radius) or, at the fixed range, (point, heat);
// never with a culprit.
template <>
struct EActionPushTraits<EActionThrowMolotov> : EActionPushDefaults<EActionThrowMolotov>
{
    static bool SetUp(EActionThrowMolotov& action, EGenericObject* owner, const kit::Vector& target,
                      float heat, float radius)
    {
        return action.Init(owner, target, heat, radius, -1);
    }
    static bool SetUp(EActionThrowMolotov& action, EGenericObject* owner, const kit::Vector& target,
                      float heat)
    {
        return action.Init(owner, target, heat, EActionThrowMolotov::kFixedRadius, -1);
    }
};
