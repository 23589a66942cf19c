#pragma once
// A person: civilian, squad member, gangster, drowning person or animal. One
// class serves all of them; what kind of person it is lives in its role
// object (PersonRole.h), which the person owns and replaces when its role
// changes.

#include "game/objects/EGenericObject.h"
#include "game/persons/PersonRole.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <memory>
#include <vector>

class EOpenHouse;
class EFireObject;
class EScreenMask;

enum PersonLifeState : int32_t
{
    kPersonHealthy = 0,
    kPersonInjured = 1,
    kPersonDying = 2,
    kPersonDead = 3,
};

// Damage kinds: the index of the resistance table.
enum PersonDamageKind : int32_t
{
    kDamageGeneral = 0,
    kDamageFire = 1,
    kDamageShot = 2,
    kDamageBlow = 3,
    kDamageDrowning = 4,
    kDamageRadiation = 5,
    kDamageChemical = 6,
    kDamageBiological = 7,
};

// Contamination kinds: the index of the contamination flags.
enum PersonContaminationKind : int32_t
{
    kContaminationAtomic = 0,
    kContaminationChemical = 1,
    kContaminationBiological = 2,
};

// One danger the person saw this tick.
struct PersonDanger : public ISerializable
{
    float mStrength = 0.0f;
    // The unit flee direction.
    kit::Vector mDirection{0.0f, 0.0f, 0.0f};
    int32_t mType = 0;
    int32_t mSourceId = -1;

    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
};

class EPerson : public EGenericObject
{
public:
    // Null: by type. Both constructors write the same defaults.
    explicit EPerson(EPrototype* prototype = nullptr, uint8_t creationFlag = 0);
    ~EPerson() override;

    // ---- Data model and lifecycle (EPerson.cpp)
    void SetDefaults();
    // Only for person prototypes; see the order in the body.
    void ApplyPrototype(EPrototype* prototype);

    // The role object; never null after construction.
    PersonRoleInfo* GetRole() const { return mRole.get(); }
    // The role type; 0 without a role.
    int32_t GetRoleType() const { return mRole != nullptr ? mRole->mType : 0; }
    bool IsSquad() const { return GetRoleType() == kPersonRoleSquad; }
    bool IsCivilian() const { return GetRoleType() == kPersonRoleCivilian; }
    bool IsGangster() const { return GetRoleType() == kPersonRoleGangster; }
    // The drowning role, or an animation whose name holds "drown"
    // (EPerson_Damage.cpp).
    bool IsDrowning() const;
    bool IsAnimal() const { return GetRoleType() == kPersonRoleAnimal; }
    // Replaces the role when the type differs (the type may be corrected by
    // the call).
    void SetRole(int32_t& type, bool drowningWithoutDamage);
    void SetRole(int32_t type)
    {
        int32_t t = type;
        SetRole(t, false);
    }
    // Stores a behaviour index in the role after a bound check by role type.
    bool SetBehaviour(int32_t behaviour);

    // Moves the person into an open house, or out of its house with null.
    void SetHouse(EOpenHouse* house);
    // The house goes: the person keeps no link to it.
    void ForgetHouse()
    {
        mHouse = nullptr;
        mHouseId = -1;
    }
    EOpenHouse* GetHouse() const { return mHouse; }

    void SetEscapeMode(bool escape, bool abortActions, bool followPath);
    bool StartEscape();
    // The identifier of the person this one follows, -1 for none.
    void SetFollowTarget(int32_t id) { mFollowedPersonId = id; }
    int32_t GetFollowTarget() const { return mFollowedPersonId; }
    void SetLinkedVehicle(EGenericObject* vehicle)
    {
        mLinkedVehicleId = vehicle != nullptr ? vehicle->GetId() : -1;
    }
    void SetUnderTreatment(bool flag);
    void SetRepairTarget(int32_t id) { mRepairTargetId = id; }
    void ClearRepairTarget() { mRepairTargetId = -1; }
    bool HasRepairTarget() const { return mRepairTargetId >= 0; }
    int32_t GetRepairTarget() const { return mRepairTargetId; }
    void SetPatient(int32_t id) { mPatientId = id; }
    void ClearPatient() { mPatientId = -1; }
    bool HasPatient() const { return mPatientId >= 0; }
    int32_t GetPatient() const { return mPatientId; }
    void SetUpgradeLevel(int32_t level) { mUpgradeLevel = level; }
    // 1 while the person's message pool holds a message (a witness).
    int32_t GetStatusFlag() const { return mHasMessages; }
    void UpdateMessagePool();
    // Life over maximum life; on the dying scale below 0, 1 at 0 and 0 at
    // -30.
    float GetLifeFraction() const
    {
        if (mLife < 0.0f)
            return 1.0f + mLife / 30.0f;
        return mLife / mMaxLife;
    }
    // Any of the three kinds of contamination.
    bool IsContaminated() const { return mContaminated[0] || mContaminated[1] || mContaminated[2]; }
    void HideEquipment();
    void ShowEquipment();
    void RemoveWeapon();

    // Capability queries: commands of the object's command table, and the
    // flags the role computed when it was made (false without a role).
    bool CanRepair() const;
    bool IsFireFighter() const;
    bool CanOnlyExtinguish() const;
    bool HasFirefighterCommandsLowResistance() const;
    bool HasFirefighterCommands() const;
    bool CanUseRoadBlock() const;
    bool CanHeal() const { return mRole != nullptr && mRole->CanHeal(); }
    bool CanAimedShot() const { return mRole != nullptr && mRole->CanAimedShot(); }
    bool CanGetFlashgrenade() const { return mRole != nullptr && mRole->CanGetFlashgrenade(); }
    bool IsParamedic() const { return mRole != nullptr && mRole->IsParamedic(); }
    bool CanDive() const { return mRole != nullptr && mRole->CanDive(); }
    bool IsRescueDog() const { return mRole != nullptr && mRole->IsRescueDog(); }
    bool CanCallDog() const { return mRole != nullptr && mRole->IsDogHandler(); }
    bool IsNegotiator() const { return mRole != nullptr && mRole->CanNegotiate(); }
    // Squad role, healthy, not carried or led, in no vehicle, not carried
    // by an object and not driven by physics.
    bool CanBeCommanded() const;
    // ---- end of data model and lifecycle

    // ---- Equipment (kept from the hose code until the equipment code
    // comes): the item's entity is made at the person's position; the fire
    // hose reads its position, rotation and direction for the nozzle end.
    // Taking an item drops the one held.
    void SetEquipment(int32_t equipment);
    // Removes the equipment entity; the equipment becomes 0.
    void RemoveEquipment();
    int32_t GetEquipment() const { return mEquipment; }
    kit::Entity* GetEquipmentEntity() const { return mEquipmentEntity; }
    // ---- end of equipment

    // ---- Damage and injury (EPerson_Damage.cpp)
    // The damage rule: the resistance of the kind is taken off the amount
    // and the rest lowers the energy; at 0 a healthy person is injured.
    // attackerId -1: none. collapse: the injured person may play a collapse
    // animation.
    void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse);
    // Exactly enough damage of the kind to injure a healthy person.
    void Injure(int32_t kind, bool collapse, int32_t attackerId);
    // A fatal attack by the object (may be null): injured, with the life at
    // the end of the dying scale.
    void InjureBy(int32_t kind, EGenericObject* attacker);
    // Each tick while injured: life loss, healing in an ambulance, the
    // mission's notices, dying and the cries.
    void UpdateInjury(int32_t voiceSet);
    // An injured, dying or dead person is healthy again.
    void Revive();
    // Drops the hose, the equipment, a carried person and all links.
    void ReleaseOnInjury();
    // The lying animation of a person whose life ran out.
    void PlayUnconsciousAnimation();
    // Splashes around a person in water.
    void UpdateWaterEffect();
    void SetLeavesBloodSpots(bool on);
    // The trace boxes with which the mouse picks the person.
    void SetLyingTraceBox(bool force);
    void SetStandingTraceBox();
    // The end of a ragdoll.
    void SyncFromPhysics() override;
    void DisablePhysics() override;
    // The handles of the "injured" cries that play in the whole world.
    static constexpr int32_t kCryHandleCount = 3;
    static int32_t sCryHandles[kCryHandleCount];
    // Operations of the animation, equipment and update code that injury
    // calls; they do nothing until that code comes.
    virtual void PlayInjuredAnimation() {}
    virtual void PlayIdleAnimation() {}
    // Splits a stretcher team; answers the second bearer it makes, or null.
    virtual EPerson* SplitStretcherTeam() { return nullptr; }
    virtual void ReleaseLedPerson() {}
    virtual EAction* PushStandUpAction(int32_t mode, float time)
    {
        (void)mode;
        (void)time;
        return nullptr;
    }
    virtual EAction* PushInterruptAnimAction(int32_t mode, const BLString& animation, bool flag)
    {
        (void)mode;
        (void)animation;
        (void)flag;
        return nullptr;
    }

private:
    // The steps of becoming injured, in their order.
    void BecomeInjured(int32_t kind, bool collapse);

public:
    // ---- end of damage and injury

    // ---- Kept from earlier code
    // Carried by another person or by a carrying object.
    bool IsCarried() const { return mCarrierId != -1; }
    // The editor's two target texts, shown in the person's label.
    BLWString mTargetTexts[2];
    // Places the editor's overlay entity at the person.
    virtual void PlaceOverlayEntity() {}
    // At least 1 while the person is inside another object.
    int32_t mInsideCount = 0;
    // The entities attached to the person; not owned here yet.
    kit::Entity* mAttachmentEntities[2] = {};
    // A chance exposure to contamination of the kind by the cause (-1
    // none); the exposure rules come with the contamination code.
    virtual void TryContaminate(int32_t kind, int32_t causeId)
    {
        (void)kind;
        (void)causeId;
    }
    // The vehicle the person sits in; null when none.
    EGenericObject* mVehicle = nullptr;
    // ---- end of kept code

    // ---- The person's fields, in their order
    int32_t mLifeState = kPersonHealthy;
    float mEnergy = 1000.0f;
    float mMaxEnergy = 1000.0f;
    float mFleeEnergyThreshold = 700.0f;
    float mLife = 1000.0f;
    float mMaxLife = 1000.0f;
    int32_t mInjuryKind = 0;
    uint8_t mContaminated[3] = {0, 0, 0};
    float mResistance[8] = {};
    float mLifeLossRate = 2.0f;
    float mContaminationDamageRate = 2.0f;
    float mHealRate = 10.0f;
    bool mLeavesBloodSpots = false;
    std::unique_ptr<PersonRoleInfo> mRole;
    // The person's own fire object; the scene owns it.
    EFireObject* mFireObject = nullptr;
    uint8_t mUseDefaultMessagePool = 1;
    BLString mMessagePool;
    int32_t mEquipment = 0;
    kit::Entity* mEquipmentEntity = nullptr;
    kit::Entity* mWeaponEntity = nullptr;
    BLWString mWeaponModelName;
    std::unique_ptr<EScreenMask> mContaminationIcon;
    std::unique_ptr<EScreenMask> mEscapeIcon;
    std::unique_ptr<EScreenMask> mSpecialContaminationIcon;
    BLWString mPathName;
    BLWString mEscapePathName;
    // Carried or led by the person mCarrierPersonId.
    uint8_t mCarried = 0;
    uint8_t mUnderTreatment = 0;
    uint8_t mTreated = 0;
    uint8_t mTreated2 = 0;
    // The medic that treats the person, by identifier; -1 none.
    int32_t mMedicId = -1;
    float mSoundTimer = 0.0f;
    float mSoundInterval = 5.0f;
    float mIdleOffset = 0.0f;
    float mIdleTimer = 0.0f;
    float mCryDelay = -1.0f;
    uint8_t mBloodSpotPlaced = 0;
    uint8_t mCollapsing = 0;
    // Any gangster target, not only a vehicle; -1 none.
    int32_t mLinkedVehicleId = -1;
    BLString mGender{"noGender"};
    uint8_t mFoundByDog = 0;
    kit::Vector mFleeDirection{0.0f, 0.0f, 0.0f, 1.0f};
    float mFleeStrength = 0.0f;
    std::vector<PersonDanger> mDangers;
    int32_t mFleeMode = 0;
    int32_t mAvoidanceFlags = 2;
    uint8_t mStunned = 0;
    float mStunnedUntil = 0.0f;
    std::unique_ptr<EScreenMask> mLifeBarBack;
    std::unique_ptr<EScreenMask> mLifeBar;
    int32_t mCarrierPersonId = -1;
    uint8_t mClassified = 0;
    ParticleEffect* mWaterEffect = nullptr;
    int32_t mJumpCount = 0;
    // The rescue dog's busy marker.
    uint8_t mRescueDogMark = 0;
    int32_t mAirborneCount = 0;
    uint8_t mIdlePlaying = 0;
    uint8_t mKeepPosition = 0;
    int32_t mUpgradeLevel = 0;
    uint8_t mEscapeIconSuppressed = 0;
    uint8_t mAiming = 0;
    int32_t mRepairTargetId = -1;
    int32_t mPatientId = -1;
    float mPatientSearchRadius = 1333.0f;
    uint8_t mReservedFlag = 0;
    uint8_t mLyingTraceBox = 0;
    uint8_t mHasMessages = 0;
    int32_t mFollowedPersonId = -1;
    uint8_t mSavedKeepPosition = 0;
    int32_t mReserved2 = 0;
    // ---- end of the person's fields

private:
    EOpenHouse* mHouse = nullptr;
};
