#pragma once
// EActionZombieBite: a zombie bites a civilian, who turns into a zombie
// five seconds later.
//
// - Fails while the victim is gone, injured, no civilian, a zombie
//   already, or more than 100 away.
// - First tick: the victim turns to the zombie, switches to "fistfight02"
//   and waits 6 seconds; the zombie plays "fistfight01"; the blood runs at
//   the victim's side towards the zombie, 65 up (announced to the clients)
//   and the bite sounds at the victim.
// - Once the five seconds have run down the victim becomes a zombie
//   (behaviour 7, escape icon) and takes over the zombie's first attacker;
//   until then a stopped blood effect starts again.
// - Stop: the zombie and the victim idle.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
class EPerson;
class ParticleEffect;
struct EActionInfo;

class EActionZombieBite : public EAction
{
    VX_ACTION_CLASS("EActionZombieBite")

    static constexpr const char* kBloodEffect = "bloodsplash01";
    static constexpr float kReach = 100.0f;
    static constexpr float kTurnTime = 5.0f;
    static constexpr int32_t kZombieBehaviour = 7;

    // Makes the blood effect, stopped.
    EActionZombieBite();
    // Destroys the blood effect.
    ~EActionZombieBite() override;

    using EAction::Init;
    // Refused unless owner and victim are persons.
    bool Init(EGenericObject* owner, EGenericObject* victim);
    // The push by name of the zombie's behaviour.
    bool InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                        int32_t value2) override;
    int32_t Update() override;
    void Stop(bool aborted) override;
    // The owner; words 0 and 1: victim id, time left.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then victim id, time left, first tick and the blood
    // effect block.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    int32_t GetVictimId() const { return mVictimId; }
    float GetTimeLeft() const { return mTimeLeft; }
    bool IsFirstTick() const { return mFirstTick; }
    ParticleEffect* GetBloodEffect() const { return mBlood; }

private:
    EPerson* GetVictim() const;
    void Bite(EPerson& zombie, EPerson& victim);
    void RestartBlood();

    // saved
    int32_t mVictimId = -1;
    float mTimeLeft = 0.0f;
    ParticleEffect* mBlood = nullptr;
    bool mFirstTick = true;
};

// Pushed at a victim.
template <>
struct EActionPushTraits<EActionZombieBite> : EActionPushDefaults<EActionZombieBite>
{
};
