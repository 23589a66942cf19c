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
class EAction;
class EForceField;
class EFireObject;
class EScreenMask;
class EVehicle;
class EMission;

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
    // The generic initialisation, then the person's own fire object: only
    // with a game controller, outside network shadow copies and with
    // creation flag 0.
    void InitInstance() override;
    // Also not in a vehicle and not carried or led.
    bool IsFree() const override;
    // Animals and rescue dogs walk beside their leader at (0, -35, 0).
    void GetAnchorOffset(kit::Vector& out) const override;
    // The generic step, then the role's smoothing.
    void UpdateClientState() override;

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

    // Moves the person into an open house, or out of its house with null:
    // a squad member joins the house's squad list, any other person its
    // other list.
    void SetHouse(EOpenHouse* house);
    // The house goes: the person keeps no link to it.
    void ForgetHouse()
    {
        mHouseRef = -1;
        mHouseId = -1;
    }
    // The open house the person is in, looked up in the scene; null when
    // none or when it is gone.
    EOpenHouse* GetHouse() const;
    // The identifier of that house; -1 none.
    int32_t GetHouseRef() const { return mHouseRef; }
    // The vehicle the person sits in, looked up in the scene; null when
    // none or when it is gone.
    EVehicle* GetVehicle() const;
    bool IsInVehicle() const { return GetVehicle() != nullptr; }
    void SetVehicle(const EGenericObject* vehicle)
    {
        mVehicleId = vehicle != nullptr ? vehicle->GetId() : -1;
    }
    // The medic that treats the person, looked up in the scene; null when
    // none or when it is gone.
    EPerson* GetMedic() const;

    void SetEscapeMode(bool escape, bool abortActions, bool followPath);
    bool StartEscape();
    // The identifier of the person this one follows, -1 for none; starting
    // and stopping keep mKeepPosition (see the body).
    void SetFollowTarget(int32_t id);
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
    int32_t GetUpgradeLevel() const { return mUpgradeLevel; }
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

    // ---- Roles (PersonRole.cpp)
    // A civilian with behaviour 2 (a hostage).
    bool IsCivilianBehaviour2() const { return IsCivilian() && mRole->GetBehaviour() == 2; }
    // The escape icon over the person: made when on and not suppressed
    // (16 x 16, white), else deleted; while mEscapeIconSuppressed is set it
    // is deleted and none is made (EPerson_Status.cpp).
    void ShowEscapeIcon(bool on);
    // Whether the person runs when its caller does not decide
    // (EPerson_Animation.cpp).
    bool CanRun() const;
    // ---- end of roles

    // ---- Equipment and carrying (EPerson_Equipment.cpp)
    // Equipment values: one bit each, 0 nothing.
    static constexpr int32_t kEquipmentHoseNozzle = 0x100;
    static constexpr int32_t kEquipmentCase = 0x400;
    static constexpr int32_t kEquipmentNoModelPlaced = 0x200000;
    // How an equipment model sits in the hands.
    enum EquipmentHold : int32_t
    {
        kHoldUnlisted = 0,
        kHoldBothHands,
        kHoldRightHand,
        kHoldRightHandTurned,
        kHoldRightHandTurnedTwice,
        kHoldPositionOnly,
    };
    // The model file of a value below the equipment folder (empty for the
    // values without a model) and its hold; kHoldUnlisted for a value the
    // table does not list. The nozzle's file depends on holding a hose.
    static EquipmentHold LookUpEquipment(int32_t value, bool holdingHose, const char** modelFile);
    // Takes the item: its model is made in the hands (the hose's nozzle
    // file is chosen now); the same value again does nothing, and a person
    // marked for removal only stores the value.
    void SetEquipment(int32_t equipment);
    // Drops the item: its model goes and the equipment becomes 0.
    void RemoveEquipment();
    int32_t GetEquipment() const { return mEquipment; }

    // Scripts that hold the person (a mission raises it while it moves the
    // person itself); never below 0.
    int32_t GetHoldCount() const { return mHoldCount; }
    void AddHold() { ++mHoldCount; }
    void ReleaseHold() { mHoldCount = mHoldCount > 0 ? mHoldCount - 1 : 0; }
    // The script state word (1 held by a script, 2 released).
    int32_t GetScriptState() const { return mScriptState; }
    void SetScriptState(int32_t state) { mScriptState = state; }
    // The model of the item; the fire hose reads its position, rotation and
    // direction for the nozzle end.
    kit::Entity* GetEquipmentEntity() const { return mEquipmentEntity; }
    // The weapon model below "mod:/Models/Objects/"; a file that does not
    // load leaves no weapon and an empty name.
    void SetWeapon(const BLWString& modelName);
    // Takes a held model entity out of the engine after it forgets the
    // person (user data and owner); null afterwards.
    static void ReleaseHeldEntity(kit::Entity*& entity);
    // Each tick: the equipment and the weapon model into the hands.
    virtual void UpdateEquipmentTransform();
    void UpdateWeaponTransform();
    // The right (left) hand point: the bone "hand_r" ("hand_l") of the
    // current animation 10 units along its first axis; else the entity's
    // transform; else the person's. Either output may be null.
    void GetRightHandTransform(kit::Vector* position, kit::Matrix3* rotation) const;
    void GetLeftHandTransform(kit::Vector* position, kit::Matrix3* rotation) const;
    // ---- The object carried in the hands, the fixed and the dummy marks
    // The prototype file name of an object the person carries in its hands
    // apart from its equipment (set by scripts); empty when none. The drop
    // sets it down as an object of that prototype.
    const BLWString& GetCarriedObjectName() const { return mCarriedObjectName; }
    void SetCarriedObjectName(const BLWString& name) { mCarriedObjectName = name; }
    void ClearCarriedObject() { mCarriedObjectName = BLWString(); }
    // Set: nobody may pick the person up.
    uint8_t mFixed = 0;
    // The dummy mark is mReservedFlag: a passenger the pick-up made or
    // scooped, which the drop and the wheel loader's destruction delete.
    bool IsDummy() const { return mReservedFlag != 0; }
    void SetDummy(bool dummy) { mReservedFlag = dummy ? 1 : 0; }
    // ---- end of the carried object and marks
    // Carried or led by the carrier (which may be null), or released.
    void SetCarried(bool carried, EGenericObject* carrier);
    // Lets go of the person this one leads.
    void ReleaseLedPerson();
    // Each tick: a carried person cries "carried" now and then.
    void UpdateCarriedVoice(int32_t voiceSet);
    // A stretcher team ("paramedicput" in its prototype's commands) becomes
    // a single bearer, a stretcher (pushed by push when given) and a second
    // bearer, given in second (null when its prototype does not exist).
    // False, and nothing changed, for any other person.
    virtual bool SplitStretcherTeam(EPerson** second, const kit::Vector* push);
    // The single-bearer prototype file of a stretcher team's file: the
    // ending "injured" of the name cut, "_single.k7p" appended.
    static BLWString SingleBearerFile(const BLWString& teamFile);
    // A fire fighter holding the nozzle advances his water jet's time.
    void UpdateRenderEffects() override;
    // Flying animals 800 above the terrain, other persons on the ground.
    void PlaceCustom(kit::Vector& position, kit::Matrix3& rotation) override;
    // ---- end of equipment and carrying

    // ---- Damage and injury (EPerson_Damage.cpp)
    // The damage rule: the resistance of the kind is taken off the amount
    // and the rest lowers the energy; at 0 a healthy person is injured.
    // attackerId -1: none. collapse: the injured person may play a collapse
    // animation.
    virtual void ApplyDamage(int32_t kind, float amount, int32_t attackerId, bool collapse);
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
    // A squad member's attack (attacker may be null) that left this civilian
    // or squad member injured, in freeplay: the freeplay penalty, or in a
    // network game on the host a civil-hurt score for the attacker's player.
    void ReportSquadAttack(EGenericObject* attacker);
    // The end of a ragdoll.
    void SyncFromPhysics() override;
    void DisablePhysics() override;
    // The handles of the "injured" cries that play in the whole world.
    static constexpr int32_t kCryHandleCount = 3;
    static int32_t sCryHandles[kCryHandleCount];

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
    // ---- end of kept code

    // ---- Contamination (EPerson_Contamination.cpp)
    // Contaminates with the kind (0 atomic, 1 chemical, 2 biological) at
    // once; the icon shows the latest kind. Other kinds are refused.
    void Contaminate(int32_t kind);
    // Removes the kind; the last kind removed takes the icon, tells the
    // mission and sends a freeplay walker back onto its path.
    void Decontaminate(int32_t kind);
    // A chance exposure: the resistance of damage kind 5 + kind is the
    // chance to stay clean (1 or more: immune); animals and rescue dogs are
    // never contaminated. A cause (-1 none) becomes the culprit.
    virtual void TryContaminate(int32_t kind, int32_t causeId);
    // Each tick of a living contaminated person: the atomic spread, leaving
    // a freeplay path, the damage of the first kind and the cough.
    void UpdateContamination(int32_t voiceSet);
    // The special icon: made once when on, deleted when off.
    void ShowSpecialContaminationIcon(bool on);
    // The generic destruction, then a contaminated person's death is booked
    // with the mission (once; the dead were booked when they died).
    void OnDestroyed() override;

private:
    // Set once the destruction booked the death.
    bool mDestroyedDeathBooked = false;

public:
    // ---- end of contamination

    // ---- Developer recording: the person's own fire object
    EFireObject* GetOwnFireObject() const override { return mFireObject; }
    // ---- end of the developer recording

    // ---- Update and death (EPerson_Update.cpp)
    // The person's tick on the server and in single player, and on a
    // network client; true when the object was removed this tick.
    bool Update() override;
    bool UpdateClient() override;
    // The dying countdown (one unit per second, death at -30) and death with
    // its statistics.
    void UpdateDying();
    // A dead atomically contaminated person contaminates the persons within
    // 125 in the same house (or both in none).
    void SpreadAtomicContamination();
    // The aim marker of a selected person in the aiming stage.
    void UpdateAimMarker();
    // True while the healed value is still below its maximum.
    bool Heal(float amount);
    // The nearest person to treat within mPatientSearchRadius; null when the
    // mission counts no injured or contaminated person.
    EPerson* FindNearestPatient(bool strict);
    // The nearest damaged squad vehicle within 1000.
    EVehicle* FindNearestDamagedVehicle();
    // The open house below the person, taken over by the person and what it
    // carries, leads and pulls; null outside.
    EOpenHouse* UpdateHouseFromPosition();
    // After a map load: moves the person into the house the map reader left
    // in mMapHouseId, which is cleared.
    void ResolveHouse();
    // The map reader's house identifier, waiting for ResolveHouse; -1 none.
    int32_t mMapHouseId = -1;
    void SetInWater(bool inWater) override;
    void EnablePhysics() override;
    void PushByForceField(const EForceField& field) override;
    void SetKinematic(bool on) override;
    using EGenericObject::LoadModel;
    bool LoadModel(const char* modelFile) override;
    void StartDefaultAnimation() override;
    float GetMoveSpeed() const override;
    void UpdateEditorIcon() override;
    // Other persons may push this one out of the way.
    bool CanBePushedAside() const;
    // A gangster's partner: the person in mLinkedPersonId.
    EPerson* GetGangsterPartner() const;
    // A random message of the person's pool; empty without one.
    const BLWString& GetRandomMessage() const;
    bool HasDangerOfKind(int32_t type) const;
    // Copies entry index; leaves the record alone outside the list.
    void GetDanger(int32_t index, PersonDanger& out) const;
    // Each inserts one action with the mode and sets it up; null when
    // refused or the set-up fails.
    virtual EAction* PushStandUpAction(int32_t mode, float seconds);
    virtual EAction* PushInterruptAnimAction(int32_t mode, const BLString& animation, bool flag);
    // The voice set of the person prototype; -1 without one.
    int32_t GetVoiceSet() const;
    // A dead animal in freeplay fades out over 25 seconds, except the
    // animal-cadaver incident's own.
    void TakeAwayDeadAnimal();
    // Adds the person's death to the mission's counters by role.
    void CountDeath(EMission& mission) const;
    // ---- end of update and death

    // ---- Animations (EPerson_Animation.cpp)
    // Every animation a person starts ends the collapse and the idle
    // animation's mark; then the generic operation.
    void PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait) override;
    // Walking or running by the equipment, the weapon, what the person
    // carries, drags or leads, the water and the role; walk wins over run,
    // neither lets CanRun decide, and nobody runs in water.
    void UpdateMoveAnimation(bool walk, bool run);
    // The standing animation; the injured, dying and dead lie instead.
    virtual void PlayIdleAnimation();
    // The lying animation of an injured person by role; the dying and the
    // dead play the unconscious one, a collapse goes on.
    virtual void PlayInjuredAnimation();
    // Each tick: random idle variations after a minute of standing, and an
    // idle helper's own look-out for patients and damaged vehicles.
    void UpdateIdle();
    // The person prototype's gender setting is 1.
    bool IsFemale() const;

private:
    // The rules for a person without a listed equipment value.
    void PlayMoveByRules(bool running);
    void PlayIdleByRules();

public:
    // ---- end of animations

    // ---- Dangers (EPerson_Danger.cpp)
    // A danger report (danger types: 0 harm, 1 fire heat, 2 shot, 3 blow, 4
    // halt order, 5 moving vehicle, 6/7/8/10 no record, 9 other, 11 gangster
    // threat); source may be null. It may hurt at once, is kept as a record
    // for the next response and may start a flight or a turn.
    virtual void OnDanger(int32_t type, float amount, EActor* source);
    // The person's heat operation is its danger report.
    void AddHeat(int32_t kind, float amount, EActor* source) override { OnDanger(kind, amount, source); }
    // In the tick whose fire step is 0: the records' heat as fire damage,
    // the flee vector, the flight and its end.
    virtual void UpdateDangerResponse();
    // The fire heat at a point as this person feels it; 0 without the
    // person's own fire object.
    float GetHeatAt(const kit::Vector& position) const;
    // On a client the replicated answer; else a heat record above 0.
    bool IsHeating() const override;
    int32_t GetDangerCount() const { return static_cast<int32_t>(mDangers.size()); }
    void ResetFlee();
    void UpdateStunned();
    // After a map start: wait a moment, then walk the escape path or the
    // normal path by name.
    void StartDefaultPath();
    // The generic operations, then the own fire object follows the person.
    void UpdateAttachments() override;
    void UpdateChildModels() override;
    // The most 75-unit steps a flight target moves on while the router
    // reports a collision there; the last point tried is then taken.
    static constexpr int32_t kFleeTargetSteps = 16;

private:
    // The end of a flight: calm again, then back to the escape path, the
    // followed person or a look back and the map path.
    void EndFlight();

public:
    // ---- end of dangers

    // ---- Status display (EPerson_StatusDisplay.cpp)
    // The world tick's display step is the status display.
    void UpdateDisplay(float dt) override;
    // Each frame: the heat bar (with the target highlight), then the escape,
    // contamination and special icons and the life bar of a classified
    // person above it.
    void UpdateStatusDisplay();
    // The escape icon over the box top of the vehicle the person sits in,
    // else over its own box; hidden when that point does not project.
    // Nothing without the icon.
    void PlaceEscapeIcon();
    // The special contamination icon over a person that sits in no vehicle
    // and is not carried; hidden otherwise. Nothing without the icon.
    void PlaceSpecialIcon();
    // The generic hide; in a game the life bar is hidden too.
    void Hide() override;
    // The point the icons and the life bar hang from, in GUI units: x from
    // the centre, y the higher on the screen of the centre and the four top
    // corners of the model box. False when the centre does not project.
    bool GetStatusAnchor(float& x, float& y) const;
    // The life bar's fill fraction (0..1 of its 14 units) and colour for the
    // person's state.
    void GetLifeBarFill(float& fraction, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    // ---- end of status display

    // ---- Persistence (EPerson_Persistence.cpp)
    // The map chunk "Person" (version 269) after the generic chunk. Reading
    // refuses newer versions, damaged counts and lengths, an unknown role
    // type and an identifier the scene holds for another actor; the house
    // identifier waits in mMapHouseId for ResolveHouse. A failed read leaves
    // a person that its loader discards.
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    // The save-game state after the generic one; also the network shadow
    // copy's (the scene's copy flag set), which takes no icons, engine
    // entities or mission notices of its own.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The person's delta after the generic one against the shadow copy:
    // mode 0 answers 0, 1 or 2; the writing modes answer 1 when anything
    // changed. A damaged delta ends the read where it broke.
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    void NetReadDelta(EArchive* stream) override;
    // The stretcher-carrying variant of a prototype file: the same device,
    // folder and name followed by "injured.k7p"; false (out untouched) when
    // the name part already ends with "injured" (any case) or the file is no
    // "base:" or "mod:" path inside its tree.
    static bool GetInjuredVariantFile(const BLWString& file, BLWString& out);
    // A weapon model name that stays below the weapon folder: not empty, no
    // device, no leading separator and no ".." part.
    static bool IsAcceptedWeaponName(const BLWString& name);
    // In a shadow copy: the identifier of the person's own fire object last
    // sent (the copy holds no fire object); -1 none.
    int32_t mSentFireObjectId = -1;
    // ---- end of persistence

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
    // The vehicle the person sits in, by identifier; -1 none.
    int32_t mVehicleId = -1;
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
    // ---- Helicopter rescue (not saved)
    // 0 none, 1 seated on a helicopter's rope on the way up, 2 taken in by
    // the helicopter. A person fastened to a helicopter's stretcher holds
    // the helicopter's identifier in mLinkedVehicleId until it is unfastened.
    int32_t mRescueState = 0;
    // ---- end of helicopter rescue
    uint8_t mIdlePlaying = 0;
    uint8_t mKeepPosition = 0;
    // Set: the local route search ignores this person's collision volumes.
    uint8_t mNoRouteCollision = 0;
    int32_t mUpgradeLevel = 0;
    uint8_t mEscapeIconSuppressed = 0;
    uint8_t mAiming = 0;
    int32_t mRepairTargetId = -1;
    int32_t mPatientId = -1;
    float mPatientSearchRadius = 1333.0f;
    uint8_t mReservedFlag = 0;
    BLWString mCarriedObjectName;
    uint8_t mLyingTraceBox = 0;
    uint8_t mHasMessages = 0;
    int32_t mFollowedPersonId = -1;
    uint8_t mSavedKeepPosition = 0;
    int32_t mReserved2 = 0;
    int32_t mHoldCount = 0;
    // ---- end of the person's fields

private:
    // The open house the person is in, by identifier; -1 none. It changes
    // only through SetHouse and ForgetHouse.
    int32_t mHouseRef = -1;
};
