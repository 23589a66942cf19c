#pragma once
// EActionWolfAttack: a wolf (or a dog) attacks a person in cycles of five
// seconds, the first bite one second in.
//
// - Ends: failed when the victim is gone; done once it is injured (dead in
//   the until-dead mode), more than 100 away, or standing where animals
//   cannot go (the animal speed factor at its position is 0).
// - Bite (timer at 0 or below): the attacker plays "attack"; in the
//   until-dead mode the victim's injured drain becomes 5, otherwise it takes
//   blows of its maximum health times the damage factor (a dog's 1/16), and
//   a bite that takes no health fails the attack. The first bite puts the
//   attacker 100 away from the victim on its own side, on a free spot. The
//   blood effect runs at the victim's centre (and on the clients), the bite
//   sounds at the attacker; the timer starts again at 5.
// - Grab (timer in (0, 1]): both face each other where they fit; a healthy
//   victim waits 3 seconds, plays "fistfight01", leaves its path lock and
//   takes no player commands.
// - Release (timer in (1, 3]): a finished attacker idles; a healthy victim
//   takes commands again (a squad member) and idles.
// - Stop: the attacker idles; the victim takes commands again (a squad
//   member) and, within 100, idles.
// The damage factor is not saved: a loaded attack has the factor 0 until a
// dog's next bite sets it again. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class ParticleEffect;
struct EActionInfo;

class EActionWolfAttack : public EAction
{
    VX_ACTION_CLASS("EActionWolfAttack")

    static constexpr const char* kBloodEffect = "bloodsplash01";
    static constexpr float kReach = 100.0f;
    static constexpr float kBiteCycle = 5.0f;
    static constexpr float kDogDamageFactor = 0.0625f;
    static constexpr float kUntilDeadDrain = 5.0f;
    // The form the wolf's behaviour pushes: no dog sounds, not until dead,
    // a quarter of the maximum health a bite.
    static constexpr float kWolfDamageFactor = 0.25f;

    // Makes the blood effect, stopped.
    EActionWolfAttack();
    // Destroys the blood effect.
    ~EActionWolfAttack() override;

    using EAction::Init;
    // Refused unless owner and victim are persons.
    bool Init(EGenericObject* owner, EGenericObject* victim, bool dogSounds, bool untilDead,
              float damageFactor);
    // The push by name of the wolf's behaviour: the wolf's form.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; words 0 to 2: victim id, bite timer, the victim is a squad
    // member.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then victim id, bite timer, first placement,
    // grabbed, released, the blood effect block, dog sounds and until dead.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVictimId() const { return mVictimId; }
    float GetBiteTimer() const { return mBiteTimer; }
    bool IsGrabbed() const { return mGrabbed; }
    bool IsReleased() const { return mReleased; }
    bool IsFirstPlacement() const { return mFirstPlacement; }
    bool HasDogSounds() const { return mDogSounds; }
    bool IsUntilDead() const { return mUntilDead; }
    float GetDamageFactor() const { return mDamageFactor; }
    ParticleEffect* GetBloodEffect() const { return mBlood; }

private:
    EPerson* GetVictim() const;
    // kActionRunning, or the failure of a bite that did no harm.
    int32_t Bite(EPerson& owner, EPerson& victim);
    void Grab(EPerson& owner, EPerson& victim);
    void Release(EPerson& owner, EPerson& victim);

    // saved
    int32_t mVictimId = -1;
    float mBiteTimer = 0.0f;
    bool mGrabbed = false;
    bool mReleased = false;
    ParticleEffect* mBlood = nullptr;
    bool mDogSounds = false;
    bool mUntilDead = false;
    bool mFirstPlacement = true;
    // not saved
    float mDamageFactor = 0.0f;
};

// Pushed at a victim in the wolf's form, or with dog sounds, until dead and
// the damage factor.
template <>
struct EActionPushTraits<EActionWolfAttack> : EActionPushDefaults<EActionWolfAttack>
{
    static bool SetUp(EActionWolfAttack& action, EGenericObject* owner, EGenericObject* victim)
    {
        return action.Init(owner, victim, false, false, EActionWolfAttack::kWolfDamageFactor);
    }
    static bool SetUp(EActionWolfAttack& action, EGenericObject* owner, EGenericObject* victim,
                      bool dogSounds, bool untilDead, float damageFactor)
    {
        return action.Init(owner, victim, dogSounds, untilDead, damageFactor);
    }
};
