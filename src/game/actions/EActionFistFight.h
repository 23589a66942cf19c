#pragma once
// EActionFistFight: the staged fist fight of the squad, the crowd and the
// polar bear. The opening turns the opponent, starts the paired animations
// ("fistfight01"/"fistfight02", "streetfight01"/"streetfight02", or
// "attack" for the bear), a looping fight sound and a "fistfight"-tagged
// NOP on the opponent. While fighting both sides lose health; every three
// seconds (3 x k7_tickspersecond updates) a winner may be decided, after
// which the closing animations run. A squad owner with the command
// "DriveAwayPerson" (the police) hurts nobody and never decides. A stunned
// opponent ends the fight at once. Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
struct EActionInfo;

class EActionFistFight : public EAction
{
    VX_ACTION_CLASS("EActionFistFight")

    static constexpr float kReach = 50.0f;
    static constexpr float kAnimalReach = 20.0f;
    // The animal kind that fights with its own animations (the polar bear).
    static constexpr int32_t kFightingAnimal = 12;
    static constexpr const char* kSoundFormat = "mod:Audio/FX/misc/fistFight0%i.wav";
    // The value of mTargetWeapon for an opponent with a gun or a rifle.
    static constexpr int32_t kTargetGun = 3;
    static constexpr int32_t kTargetRifle = 4;

    EActionFistFight() = default;
    // The fight sound stops.
    ~EActionFistFight() override;

    using EAction::Init;
    // False unless owner and target are persons.
    bool Init(EGenericObject* owner, EGenericObject* target, bool streetFight, float strength);
    // The pushes by name (the polar bear): street fight, strength; the third
    // value is not used.
    bool InitFightPerson(EGenericObject* owner, EGenericObject* opponent, int32_t value1, float value2,
                         int32_t value3) override;
    int32_t Update() override;
    // Only an abort: a healthy owner idles; a healthy opponent that is not
    // carried idles and loses its actions.
    void Stop(bool aborted) override;
    // The owner, then the opponent (word 0), the strength (word 1) and the
    // opponent's weapon value (word 2).
    void GetInfo(EActionInfo* info) const override;
    // The common part, then target, first contact, hit count, ending,
    // target weapon, strength, street fight and sound index. Reading with a
    // sound index starts the loop again at the opponent.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetTargetId() const { return mTarget; }
    bool IsFirstContact() const { return mFirstContact; }
    int32_t GetHitCount() const { return mHitCount; }
    float GetStrength() const { return mStrength; }
    bool IsEnding() const { return mEnding; }
    int32_t GetTargetWeapon() const { return mTargetWeapon; }
    bool IsStreetFight() const { return mStreetFight; }
    int32_t GetSound() const { return mSound; }
    int32_t GetSoundIndex() const { return mSoundIndex; }

private:
    void StopSound();
    // The owner is the fighting animal.
    bool OwnerIsFightingAnimal() const;
    int32_t Opening(EPerson& owner, EPerson& opponent, bool animal);
    int32_t Ending(EPerson& owner, EPerson& opponent);
    int32_t Fighting(EPerson& owner, EPerson& opponent);

    // saved
    int32_t mTarget = -1;
    bool mFirstContact = true;
    int32_t mHitCount = 0;
    float mStrength = 1.0f;
    bool mEnding = false;
    int32_t mTargetWeapon = 0;
    bool mStreetFight = false;
    int32_t mSoundIndex = 0;
    // not saved
    int32_t mSound = 0;
};

// Pushed at an opponent (required), with the street-fight flag (false) and
// the strength (1.0).
template <>
struct EActionPushTraits<EActionFistFight> : EActionPushWithRequiredObject<EActionFistFight>
{
    static bool SetUp(EActionFistFight& action, EGenericObject* owner, EGenericObject* opponent,
                      bool streetFight = false, float strength = 1.0f)
    {
        return action.Init(owner, opponent, streetFight, strength);
    }
};
