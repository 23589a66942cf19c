#pragma once
// PersonObject: the handle of one person (actor type 16). It is a
// GameObject that also keeps the person, not owned, set only when the actor
// is a person. Every operation asks IsValid first; an invalid handle does
// nothing and getters answer the value in brackets.
//
// Vocabulary: life state 0 healthy, 1 injured, 2 dead (3 only set by the
// editor); role type 1 civilian, 2 squad member, 3 gangster, 4 drowning,
// 5 animal; a squad member's department 1 fire brigade, 2 police, 3 medical
// service, 4 technical rescue; damage kinds 0 to 7 index the resistances,
// contamination kinds 0 to 2 the contamination flags.
// Main thread only.

#include "game/commands/interface/GameObject.h"

class EPerson;
class EActor;
class VehicleObject;

class PersonObject : public GameObject
{
public:
    PersonObject() = default;
    PersonObject(const PersonObject& other) = default;
    PersonObject& operator=(const PersonObject& other) = default;
    explicit PersonObject(EPerson* person);
    // Keeps the person when the source handle is valid and names one (the
    // commands' acting unit).
    explicit PersonObject(const GameObject& other);
    // Keeps the actor when it is a person (the commands' target); the
    // source's own kind test is not asked, only that its actor still lives.
    explicit PersonObject(const ObjectHandle& other);
    ~PersonObject() override = default;

    // The person pointer only: the actor when it is a person, else null.
    void SetPerson(EActor* actor);
    EPerson* GetPerson() const { return mPerson; }

    bool IsValid() const override;

    // ---- Damage, healing and contamination
    void ApplyDamage(int32_t kind, float amount);
    bool HealAmount(float amount); // [false]
    void Injure(int32_t kind, bool keepAnimation);
    void InjureBy(int32_t kind);
    void Revive();
    // The hit reaction with the source's actor (none: null).
    void Hit(int32_t kind, float strength, const ObjectHandle* source);
    void Contaminate(int32_t kind);
    void TryContaminate(int32_t kind);
    void Decontaminate(int32_t kind);
    bool IsContaminated() const; // [false]
    // false for a kind outside 0 .. 2.
    bool IsContaminatedWith(int32_t kind) const;

    // ---- Life values and resistances
    int32_t GetLifeState() const; // [0]
    bool IsInjured() const;
    bool IsDead() const;
    bool IsInLifeState3() const;
    float GetEnergy() const; // [0]
    void SetEnergy(float value);
    float GetMaxEnergy() const; // [0]
    void SetMaxEnergy(float value);
    float GetLife() const; // [0]
    void SetLife(float value);
    float GetMaxLife() const; // [0]
    void SetMaxLife(float value);
    // Values at or below 0 are stored as 0.
    void SetInjuredLifeDrain(float value);
    float GetInjuredLifeDrain() const; // [-1]
    void SetVehicleRecovery(float value);
    float GetVehicleRecovery() const;  // [-1]
    int32_t GetLastDamageKind() const; // [0]
    // 0 for a kind outside 0 .. 7.
    float GetResistance(int32_t kind) const;
    // false, nothing stored, for a kind outside 0 .. 7.
    bool SetResistance(int32_t kind, float value);
    // Energy below its maximum, a squad member, no rescue dog.
    bool NeedsTreatment() const;

    // ---- Role and abilities
    int32_t GetRoleType() const; // [0]
    void SetRole(int32_t roleType);
    int32_t GetBehaviour() const; // [0]
    void SetBehaviour(int32_t behaviour);
    uint8_t IsInEscapeMode() const;
    uint8_t CanNegotiate() const;
    bool IsParamedic() const;
    bool IsRescueDog() const;
    bool CanHeal() const;
    bool CanCallDog() const;
    bool CanGetFlashgrenade() const;
    bool CanUseRoadBlock() const;
    bool CanRepair() const;
    bool CanOnlyExtinguish() const;
    bool IsFireFighter() const;
    bool CanDive() const;
    bool IsDrowning() const;
    bool IsCivilianBehaviour2() const;
    bool IsAnimalBehaviour12() const;
    // A civilian whose role is marked: behaviour 1 and both marks set.
    bool IsMarkedCivilian() const;
    // The prototype's gender when 1, 2 or 3, else 0 [0].
    int32_t GetGender() const;
    // The squad member's class by department and commands [1; 0 for other
    // roles].
    int32_t GetUnitClass() const;
    // Invalid other: false; no other: true; else the role's reaction.
    bool RoleReactTo(const PersonObject* other) const;
    uint8_t GetStatusFlag() const;
    void SetUpgradeLevel(int32_t level);
    int32_t GetUpgradeLevel() const; // [-1]

    // ---- Gangster values (gangsters only)
    void SetGangsterShootRange(float value);
    void SetGangsterNearRange(float value);
    void SetGangsterShootPower(float value);
    // Stored truncated to an integer.
    void SetGangsterShotDuration(float value);
    // The full sight angle in degrees.
    void SetGangsterSightAngle(float value);
    void SetGangsterAlertRange(float value);
    void SetGangsterSpread(float value);
    void SetGangsterFlagA(uint8_t value);
    void SetGangsterFlagB(uint8_t value);
    // The identifier of a valid other handle becomes the target.
    void SetGangsterTarget(const ObjectHandle& target);
    // The generic object of that identifier lies within half the sight angle
    // and nothing stands between the two.
    bool CanGangsterSee(int32_t objectId) const;

    // ---- Paths, escape and messages
    void SetPathName(const char* name);
    // Prints "escapepath <name>", "(none)" for null.
    void SetEscapePathName(const char* name);
    void SetEscapeMode(bool escape, bool clearActions);
    void SetEscapeIconSuppressed(uint8_t suppressed);
    uint8_t IsEscapeIconSuppressed() const;
    void SetMessagePool(const char* name);
    void UseDefaultMessagePool();
    // [null]
    const char* GetMessagePoolName() const;
    bool HasMessagePool() const;
    // The avoidance word: 1 (others leave the person alone) when true, 2
    // when false; bit 0 of it.
    void SetControlWord(bool on);
    int32_t HasControlBit() const;
    // The person flees (flee mode 1 or 2).
    bool HasActiveMode() const;
    // The name is "victim", ignoring case.
    bool IsVictim() const;

    // ---- Equipment, animation and other state
    // The model below "mod:/Models/Objects/".
    void SetAttachedModel(const char* name);
    void RemoveAttachedModel();
    // Off its path, no actions, standing idle.
    void StopAndIdle();
    void PlayIdleAnimation();
    void PlayInjuredAnimation();
    void SetLeavesBloodSpots(bool on);
    // A medic treats the person.
    uint8_t IsTreated() const;
    // The treatment's two bookkeeping bytes, the last two of the four
    // state bytes a client receives (carried, under treatment, these).
    uint8_t GetStateByteC() const;
    uint8_t GetStateByteD() const;
    uint8_t IsClassified() const;
    void SetClassified(uint8_t classified);
    // The byte the save keeps and nothing else reads.
    void SetSavedFlag(uint8_t flag);
    // The jump counter: +1, or -1 but never below 0.
    void IncrementCounter();
    void DecrementCounter();
    // The count of what keeps the person off the ground, back to 0.
    void ResetCounter2();
    // The radius within which a healer looks for patients.
    void SetRateValue(float value);
    // A squad member holding a hose: whether it puts out fires on its own.
    void SetSquadHoseFlag(uint8_t flag);
    uint8_t GetSquadHoseFlag() const;
    // A rescue dog's role value (kept in its saves); the setter answers
    // whether the person is a rescue dog. [-1.0]
    bool SetDogValue(float value);
    float GetDogValue() const;

    // ---- Relations and surroundings (PersonObject_Relations.cpp). The
    // person's vehicle is the one it is at; its ladder that vehicle's
    // turntable ladder (function type 6).
    bool IsCarryingPerson() const;  // [false]
    uint8_t IsBeingCarried() const; // [0]
    bool HasCarrier() const;        // [false]
    bool IsLeadingPerson() const;   // [false]
    int32_t GetLedPersonId() const; // [-1]
    // A new handle on the scene's person; empty when the scene has none
    // [empty].
    PersonObject GetCarriedPerson() const;
    PersonObject GetLedPerson() const;
    bool IsCarriedPersonContaminated() const; // [false]
    bool IsLedPersonContaminated() const;     // [false]
    // A null or invalid carrier handle counts as none.
    void SetCarried(bool carried, const GameObject* carrier);
    // Attaching sets the carrier (none when detaching) and adds the person
    // to the carrier's contained objects; detaching takes it out again.
    void SetCarrier(bool attach, int32_t hide, const GameObject* carrier);
    // -1 leaves the house; an identifier that names no open house: false
    // [false].
    bool SetHouse(int32_t houseId);
    int32_t GetCurrentHouseId() const;   // [-1]
    bool HasNarrowHouseEntrance() const; // [false]
    // (0, 0, 0) outside a house [(0, 0, 0)].
    kit::Vector GetHouseEntrancePosition(bool inFront) const;
    // The outputs untouched outside a house.
    void GetHouseEntrancePosition(bool inFront, float* x, float* y, float* z) const;
    int32_t GetVehicleId() const;       // [-1]
    int32_t GetLinkedVehicleId() const; // [-1]
    // The ladder's basket target [-1].
    int32_t GetLadderTargetId() const;
    bool IsInBasket() const;                  // [false]
    bool IsBasketRaisedAtVehicle() const;     // [false]
    bool IsLadderCannonInUse() const;         // [false]
    bool IsLadderTargetBurningOrNone() const; // [false]
    // The ladder's basket target is that vehicle's, the basket is raised
    // and the person holds no hose [false].
    bool IsAtSameLadderAs(const VehicleObject& vehicle) const;
    // The raised basket already has a target, or the target's point lies
    // within the basket's horizontal band: 100 to 1400 when it is more than
    // 150 above the vehicle, else 350 to 850 [false].
    bool IsInBasketReach(const ObjectHandle* target) const;
    // Whether the person may board a vehicle with what it holds and leads
    // [false].
    bool CanEnterVehicleWithHose() const;
    // Places the target at the person (atPerson) or at its equipment's
    // entity, with that rotation; not with equipment 0, 0x200000 or
    // 0x800000 [false].
    bool PlaceAtEquipment(const GameObject* target, bool atPerson) const;
    // A point 1300 or more away moves 950 towards the person: true; nearer
    // ones stay: false [false].
    bool BringPointIntoRange(kit::Vector& point) const;
    bool BringPointIntoRange(float* x, float* y, float* z) const;
    // The neighbourhood searches around the person's box grown by the range
    // [false].
    bool IsSquadUnitNear(float range) const;
    bool IsPoliceUnitNear(float range) const;
    bool IsSquadVehicleNear(float range) const;
    // The first vehicle in range whose name starts with the text, ignoring
    // case; its identifier goes to the output (untouched when none) [false].
    bool FindVehicleByNamePrefix(float range, const char* name, int32_t* id) const;

protected:
    EPerson* mPerson = nullptr;
};
