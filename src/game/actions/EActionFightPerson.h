#pragma once
// EActionFightPerson: the short brawl of gangsters and civilians. The
// attacker stands at its victim, turns to face it, may make the victim
// fight back, and then deals random blows (damage kind 3) each update until
// the victim goes down (1), the two stay apart for a second (1), or the
// victim proves too tough for the blows (2). Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionFightPerson : public EAction
{
    VX_ACTION_CLASS("EActionFightPerson")

    // Gap within which the two fight, and the time apart that ends it.
    static constexpr float kReach = 50.0f;
    static constexpr float kApartLimit = 1.0f;
    // Degrees of facing error that a turn mends first.
    static constexpr float kFacingTolerance = 5.0f;
    // Every so many hits an idle victim shows "becomeshot".
    static constexpr int32_t kBecomeShotHits = 20;

    using EAction::Init;
    // False unless owner and target are persons.
    bool Init(EGenericObject* owner, EGenericObject* target, bool fightBack, float strength,
              bool fightBackIfArrester);
    // The gangster's push by name: fight back, strength, fight back if the
    // victim is an arrester.
    bool InitFightPerson(EGenericObject* owner, EGenericObject* opponent, int32_t value1, float value2,
                         int32_t value3) override;
    int32_t Update() override;
    // The owner idles; so does a healthy victim without actions.
    void Stop(bool aborted) override;
    // The owner, then the victim (word 0).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target, first contact, hit count, fight back,
    // fight back if arrester, apart time and strength.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTarget; }
    bool IsFirstContact() const { return mFirstContact; }
    int32_t GetHitCount() const { return mHitCount; }
    bool GetFightBack() const { return mFightBack; }
    bool GetFightBackIfArrester() const { return mFightBackIfArrester; }
    float GetApartTime() const { return mApartTime; }
    float GetStrength() const { return mStrength; }

private:
    // saved
    int32_t mTarget = -1;
    bool mFirstContact = true;
    int32_t mHitCount = 0;
    bool mFightBack = false;
    bool mFightBackIfArrester = false;
    float mApartTime = 0.0f;
    float mStrength = 1.0f;
};

// Pushed at a victim (required) with the fight-back flag; the strength is
// 1.0 and the victim fights back when it is an arrester.
template <>
struct EActionPushTraits<EActionFightPerson> : EActionPushWithRequiredObject<EActionFightPerson>
{
    static bool SetUp(EActionFightPerson& action, EGenericObject* owner, EGenericObject* target,
                      bool fightBack)
    {
        return action.Init(owner, target, fightBack, 1.0f, true);
    }
};
