#pragma once
// What kind of person a person is: its role object. One base class serves
// drowning persons; civilians, squad members (rescue dogs among them),
// gangsters and animals have their own classes. The person owns its role and
// replaces it whole when the role type changes.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class BLFile;
class EArchive;
class EPerson;
class EGenericObject;
class ParticleEffect;
class EWaterJet;
class EWaitingPoint;
class EVehicle;
namespace kit
{
class Entity;
}

// Role types, as the person prototype, the map and the wire carry them.
enum PersonRoleType : int32_t
{
    kPersonRoleNone = 0,
    kPersonRoleCivilian = 1,
    kPersonRoleSquad = 2,
    kPersonRoleGangster = 3,
    kPersonRoleDrowning = 4,
    kPersonRoleAnimal = 5,
};

// The role version written before the role's map bytes.
constexpr uint32_t kPersonRoleInfoVersion = 257;

class PersonRoleInfo : public ISerializable
{
public:
    // Sets the fields and computes the capability flags from the person's
    // commands and its prototype's animations at this moment.
    PersonRoleInfo(EPerson* person, int32_t type);
    ~PersonRoleInfo() override;
    PersonRoleInfo(const PersonRoleInfo&) = delete;
    PersonRoleInfo& operator=(const PersonRoleInfo&) = delete;

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The role's bytes of the person's map chunk, after the role version and
    // type; the version decides what the reader expects.
    virtual bool WriteMapData(BLFile* file);
    virtual bool ReadMapData(BLFile* file, uint32_t roleVersion);
    // The role's behaviour on the server and in single player.
    virtual void UpdateBehaviour();
    // Effects only; run by the person's client update.
    virtual bool UpdateEffects() { return true; }
    virtual bool OnQuestioned(EGenericObject* asker)
    {
        (void)asker;
        return true;
    }
    virtual bool OnShotAt(EGenericObject* shooter)
    {
        (void)shooter;
        return true;
    }
    virtual float GetSpeed() const;
    virtual int32_t WriteNetworkState(EArchive* stream, int32_t mode);
    virtual void ReadNetworkState(EArchive* stream);
    virtual void NetworkSmooth() {}
    // ---- Waiting-point stop (PersonRole_Civilian.cpp)
    // The person stops a while at a waiting point it walks through: kind
    // key 0 (strollers, kinds 0, 8 and 9) or 5 (fleeing gangsters, every
    // kind). False when the person may not stop now.
    virtual bool StopAtWaitingPoint(int32_t key);
    // ---- end of the waiting-point stop

    int32_t GetType() const { return mType; }
    bool IsRescueDog() const { return mIsRescueDog != 0; }
    bool CanHeal() const { return mCanHeal != 0; }
    bool CanAimedShot() const { return mCanAimedShot != 0; }
    bool CanGetFlashgrenade() const { return mCanGetFlashgrenade != 0; }
    bool IsParamedic() const { return mIsParamedic != 0; }
    bool CanDive() const { return mIsDiver != 0; }
    bool IsDogHandler() const { return mIsDogHandler != 0; }
    bool CanNegotiate() const { return mCanNegotiate != 0; }
    // The behaviour index of the role's class; -1 for the drowning role.
    virtual int32_t GetBehaviour() const { return -1; }

    // ---- Roles and records (PersonRole.cpp, PersonRole_Records.cpp)
    // A civilian role with behaviour 7 (the zombie walk); with behaviour 8
    // (the ice rink).
    bool IsZombie() const { return mType == kPersonRoleCivilian && GetBehaviour() == 7; }
    bool IsCivilianBehaviour8() const { return mType == kPersonRoleCivilian && GetBehaviour() == 8; }
    // Behaviour 7, 8 or 9, whatever the role's class: the animals' flying
    // behaviours.
    bool IsFlyingAnimalBehaviour() const
    {
        const int32_t behaviour = GetBehaviour();
        return behaviour >= 7 && behaviour <= 9;
    }
    // The role of the person's network copy; null without one.
    PersonRoleInfo* GetShadowRole() const;
    // The person's network wait counter.
    int32_t GetPersonSendTimer() const;
    void SetPersonSendTimer(int32_t value);
    // The rule of the civilian, squad, gangster and drowning roles.
    float GetBaseSpeed() const;
    // ---- end of roles and records

    int32_t mType = 0;
    uint8_t mEscapeMode = 0;
    EPerson* mPerson = nullptr;
    int32_t mWaitingPointId = -1;
    kit::Vector mLastStopPosition{0.0f, 0.0f, 0.0f};
    uint8_t mIsRescueDog = 0;
    uint8_t mCanHeal = 0;
    uint8_t mCanAimedShot = 0;
    uint8_t mCanGetFlashgrenade = 0;
    uint8_t mIsParamedic = 0;
    uint8_t mIsDiver = 0;
    uint8_t mIsDogHandler = 0;
    uint8_t mCanNegotiate = 0;
};

class PersonRoleCivilian : public PersonRoleInfo
{
public:
    PersonRoleCivilian(EPerson* person, int32_t behaviour);
    // Leaves the waiting point the role last used.
    ~PersonRoleCivilian() override;

    int32_t GetBehaviour() const override { return mBehaviour; }
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file, uint32_t roleVersion) override;
    // The waiting point the civilian stops at, or null; null after one
    // sends a civilian of behaviour 1 back onto its normal path.
    void SetWaitingPoint(EWaitingPoint* point);
    EWaitingPoint* GetWaitingPoint() const;
    bool IsStateTwo() const { return mCivState == 2; }

    // ---- Civilian behaviours (PersonRole_Civilian.cpp)
    // Nothing while a wait heads the person's actions; else the behaviour
    // of the index (hostages, 2, and indices outside 0..8 do nothing).
    void UpdateBehaviour() override;
    void UpdateGazer();
    // Finds the onlooker's point, or turns it in place; false: none.
    bool FindGazerPoint();
    // The onlooker leaves its bound point.
    void ReleaseWaitingPoint();
    void UpdateTaxiCustomer();
    void UpdateBusPassenger();
    void UpdateDelivery();
    void UpdateWaveHelp();
    // True when a new victim was chosen.
    bool UpdateZombie();
    void UpdateIceSkater();
    // ---- end of civilian behaviours

    int32_t mBehaviour = 0;
    // The waiting point, the vehicle and the path by identifier; -1 none.
    int32_t mWaitingPointRef = -1;
    uint8_t mArrived = 0;
    int32_t mCivState = 0;
    int32_t mVehicleId = -1;
    int32_t mPathId = -1;
    float mElapsed = 0.0f;
    float mLimit = 920.0f;
    uint8_t mLimitNeedsRandom = 1;
};

class PersonRoleSquad : public PersonRoleInfo
{
public:
    PersonRoleSquad(EPerson* person, int32_t behaviour);
    ~PersonRoleSquad() override;

    int32_t GetBehaviour() const override { return mBehaviour; }
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file, uint32_t roleVersion) override;

    // ---- Squad behaviours (PersonRole_Squad.cpp)
    // The rescue dog's states, automatic extinguishing of an idle unit with
    // a hose or the extinguisher, then the effects and the followers.
    void UpdateBehaviour() override;
    // The effects only (a network client's update).
    bool UpdateEffects() override;
    // The next dog state after a search: 4 when a victim lies within 100,
    // else 3 (the nearest one is remembered as the target).
    int32_t FindVictim();
    // Digs towards the remembered target, takes the go-ahead step, or walks
    // to a random point 200 to 600 away inside the play area.
    void Roam();
    // Pushes an extinguish action at the nearest burning object in reach.
    void AutoExtinguish();
    // A leader gathers the civilians around it and lets go of those that
    // do something else.
    void GatherFollowers();
    // No reaction to a squad shooter (false); a unit with "Shoot" that is
    // free returns fire, drawing its weapon first when unarmed; true.
    bool OnShotAt(EGenericObject* shooter) override;
    // How many random points the dog's roaming tries before it gives up.
    static constexpr int32_t kRoamAttempts = 64;

private:
    void UpdateDog();

public:
    // ---- end of squad behaviours

    // ---- Squad effects (PersonRole_SquadEffects.cpp)
    // The water jet towards the point; the timer starts again at 20 only
    // for a new target or point.
    void SetJetTarget(const kit::Vector& point, int32_t targetId);
    void StopJet();
    // Each tick while the jet is on: turns the person, places the stream
    // and counts hits on other objects. The object hit, or null.
    EGenericObject* UpdateJet();
    bool IsJetActive() const { return mJetActive != 0; }
    void StartExtinguisherEffect();
    void StopExtinguisherEffect();
    void UpdateExtinguisherEffect();
    bool IsExtinguisherActive() const { return mExtinguisherActive != 0; }
    // The defibrillator paddles in both hands with their looping sound.
    void ShowHandItems();
    void UpdateHandItems();
    void RemoveHandItems();
    // Where the stream or the spray leaves: 15 along the held equipment's
    // own x axis, else the right hand.
    kit::Vector GetNozzlePoint() const;
    int32_t WriteNetworkState(EArchive* stream, int32_t mode) override;
    void ReadNetworkState(EArchive* stream) override;
    void NetworkSmooth() override;
    // After the save record was read: the bark and the effects start again
    // (a network shadow copy only keeps the switches).
    void RestartEffectsAfterLoad(bool jetOn, bool extinguisherOn, bool handItemsOn);
    // ---- end of squad effects

    int32_t mBehaviour = 0;
    int32_t mDogState = 0;
    uint8_t mDogGoAhead = 0;
    int32_t mDogTargetId = -1;
    float mBarkTimer = 0.0f;
    kit::Matrix3 mDogDirection;
    int32_t mBarkSound = -1;
    int32_t mSnowSound = -1;
    uint8_t mAutoExtinguish = 1;
    uint8_t mJetActive = 0;
    EWaterJet* mJet = nullptr;
    kit::Vector mJetTarget{0.0f, 0.0f, 0.0f};
    int32_t mJetTargetId = -1;
    ParticleEffect* mExtinguisherEffect = nullptr;
    uint8_t mExtinguisherActive = 0;
    float mJetTimer = 20.0f;
    uint8_t mHandItemsActive = 0;
    kit::Entity* mHandItem1 = nullptr;
    kit::Entity* mHandItem2 = nullptr;
    int32_t mReanimationSound = 0;
    float mSquadParam = 1000.0f;
};

class PersonRoleGangster : public PersonRoleInfo
{
public:
    // Starts in behaviour 1, which shows the person's escape icon.
    explicit PersonRoleGangster(EPerson* person);

    int32_t GetBehaviour() const override { return mBehaviour; }
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file, uint32_t roleVersion) override;
    // Stores the behaviour; the escape icon is hidden for 4 and 5 and shown
    // for every other one.
    void SetBehaviour(int32_t behaviour);
    // Whether the gangster may attack the person: negotiators only when it
    // attacks them too.
    bool CanTarget(const EPerson* person) const;
    // Within half the view angle of the facing direction and nothing
    // between the two (a person or a vehicle).
    bool CanSee(const EGenericObject* object) const;
    // What the ray from the object's centre through the other's, on to
    // twice that distance, hits first; null for none.
    static EGenericObject* TraceBeyond(EGenericObject* object, EGenericObject* other);
    // An alerted gangster starts to escape; false.
    bool CheckEscapeRequest();
    // The same, and the alert is taken; true.
    bool TakeEscapeRequest();
    // Tells the mission once that this gangster warned; true.
    bool NotifyMissionOnce();

    // ---- Gangster behaviours (PersonRole_Gangster.cpp)
    // The behaviour of the tick: the active operation while actions are
    // queued, else the idle variant; the waiting-point stop in escape mode
    // and the fear among civilians around. False when the gangster cannot
    // act.
    void UpdateBehaviour() override;
    // A hidden gangster (behaviour 4) shoots the asker; alerted; true.
    bool OnQuestioned(EGenericObject* asker) override;
    // A squad shooter alerts the gangster: a hidden, able one returns fire,
    // one that cannot see the shooter turns towards it; true.
    bool OnShotAt(EGenericObject* shooter) override;
    // Shoots every hostage within range with the power (the weapon drawn
    // first when needed); true.
    bool ShootHostages(float power);
    // Shoots the first hostage of the list within range; true.
    bool ShootHostage(const std::vector<EPerson*>& hostages);
    // The behaviours; true when busy or when they gave an order.
    bool RunActiveBehaviour();
    bool RunIdleBehaviour();
    bool UpdateShootingBehaviour();
    bool UpdateHostageGuard();
    bool UpdateHiding();
    bool UpdateStoneThrower();
    bool UpdateMolotovThrower();
    bool UpdateFistFighter();
    // Danger type 11 for the civilians within the fear radius but hostages.
    void SpreadFear();

private:
    // The shooting behaviours' candidate filters and the common search.
    bool AcceptsShotPerson(EPerson& candidate, float range) const;
    bool AcceptsShotVehicle(EVehicle& candidate, float range) const;
    // Resumes the map path of the current mode (the normal one when asked).
    void ResumePath(bool normalPathOnly);

public:
    // ---- end of gangster behaviours

    uint8_t mAlerted = 0;
    uint8_t mWarned = 0;
    uint8_t mAttackNegotiators = 0;
    float mShotTimer = 3.0f;
    float mWarnRange = 20.0f;
    float mAttackRange = 18.0f;
    float mParamA = 10.0f;
    float mParamB = 190.0f;
    int32_t mParamC = 2000;
    float mViewAngle = 360.0f;
    float mThrowValue = 20.0f;
    float mFearRadius = 30.0f;
    uint8_t mSpreadsFear = 1;
    int32_t mPreferredTargetId = -1;
    int32_t mBehaviour = 1;
};

class PersonRoleAnimal : public PersonRoleInfo
{
public:
    explicit PersonRoleAnimal(EPerson* person);
    ~PersonRoleAnimal() override;

    int32_t GetBehaviour() const override { return mBehaviour; }
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file, uint32_t roleVersion) override;
    // Rescue dogs 4; else by the behaviour (the base rule outside 0..15).
    float GetSpeed() const override;

    // ---- Animal behaviours (PersonRole_Animal.cpp)
    // By the behaviour: ground animals rest, stroll and make their sounds;
    // the quiet grazer roams without sounds; flying birds switch between
    // flying and gliding and call; the wolf hunts persons near its path;
    // the polar bear turns on whoever hurts it and hunts squad members and
    // civilians near it. Behaviours 0, 4, 14 and 15 do nothing.
    void UpdateBehaviour() override;
    // The sound an injured animal makes, once at its position, even while
    // sounds are muted; nothing for animals without one.
    void PlayInjuredSound();
    // One roaming step of a ground animal: a rest of 0 to 14 s, or a walk to
    // a free, reachable, fire-free point within 500 in x and y inside the
    // map's outer boundary. False when the animal is busy or nothing was
    // ordered.
    bool Roam();

private:
    void UpdateGroundAnimal();
    void UpdateQuietGrazer();
    void UpdateFlyingBird();
    void UpdateWolf();
    void UpdatePolarBear();
    // Counts the sound countdown down by a tick; true when it ran out and a
    // sound may play now (never while muted: the countdown then waits).
    bool SoundDue();
    // ---- end of animal behaviours

public:
    int32_t mBehaviour = 0;
    int32_t mMoving = 0;
    float mSoundTimer = 5.0f;
    int32_t mTargetId = -1;
    kit::Vector mTargetPosition{0.0f, 0.0f, 0.0f};
};
