#pragma once
// A person: civilian, squad member, gangster or animal.

#include "game/objects/EGenericObject.h"

class EFireObject;
class EOpenHouse;

class EPerson : public EGenericObject
{
public:
    // Null: by type. Persons walk at 4 by default.
    explicit EPerson(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorPerson, prototype, creationFlag)
    {
        mMoveSpeed = 4.0f;
    }

    // Moves the person into an open house, or out of its house with null.
    void SetHouse(EOpenHouse* house);
    // The house goes: the person keeps no link to it.
    void ForgetHouse()
    {
        mHouse = nullptr;
        mHouseId = -1;
    }
    EOpenHouse* GetHouse() const { return mHouse; }
    // Whether the person's role lets it dive; the roles come later, until
    // then nobody dives.
    bool CanDive() const { return false; }
    static constexpr int32_t kRoleSquad = 2;
    // 2: a squad member.
    int32_t mRole = 0;
    // 0 healthy, 1 or more injured, 3 dead.
    int32_t mInjuryState = 0;

    // Equipment by its bit (256 the fire hose): the item's entity is made
    // at the person's position; the fire hose reads its position, rotation
    // and direction for the nozzle end. Taking an item drops the one held.
    ~EPerson() override;
    void SetEquipment(int32_t equipment);
    // Removes the equipment entity; the equipment becomes 0.
    void RemoveEquipment();
    int32_t GetEquipment() const { return mEquipment; }
    kit::Entity* GetEquipmentEntity() const { return mEquipmentEntity; }
    // Bleeding: an injured person whose injury is of kind 1, 2 or 3 leaves
    // blood spots while this flag is set.
    int32_t mInjuryKind = 0;
    // Carried by another person or by a carrying object: the carrier's
    // identifier, -1 while the person is not carried.
    bool IsCarried() const { return mCarrierId != -1; }
    int32_t mCarrierId = -1;
    bool mLeavesBloodSpots = false;
    // The editor's two target texts, shown in the person's label.
    BLWString mTargetTexts[2];
    // Places the editor's overlay entity at the person.
    virtual void PlaceOverlayEntity() {}
    // A healthy person (state 0 or below) becomes injured by the damage
    // kind; the attacker may be null.
    void Injure(int32_t damageKind, EGenericObject* attacker)
    {
        (void)attacker;
        if (mInjuryState > 0)
            return;
        mInjuryState = 1;
        mInjuryKind = damageKind;
    }
    // At least 1 while the person is inside another object.
    int32_t mInsideCount = 0;
    // The entities attached to the person; not owned here yet.
    kit::Entity* mAttachmentEntities[2] = {};

    // ---- Following ----
    // The identifier of the object the person follows, -1 for none.
    void SetFollowTarget(int32_t id) { mFollowedPersonId = id; }
    int32_t GetFollowTarget() const { return mFollowedPersonId; }
    int32_t mFollowedPersonId = -1;
    // ---- end of following ----

    // ---- What the object counters read of a person
    // Role types: 1 civilian, 2 squad member, 3 gangster, 4 drowning
    // person, 5 animal. A rescue dog is a squad member whose role says so.
    bool IsRescueDog() const { return mRescueDog; }
    bool mRescueDog = false;
    float mEnergy = 100.0f;
    float mMaxEnergy = 100.0f;
    // Any of the three kinds of contamination.
    bool IsContaminated() const { return mContamination[0] || mContamination[1] || mContamination[2]; }
    bool mContamination[3] = {false, false, false};
    // 1 while the person can be asked (a witness), else 0.
    int32_t GetStatusFlag() const { return mStatusFlag; }
    int32_t mStatusFlag = 0;
    // Set while a rescue dog is at work.
    bool mBusy = false;
    // ---- end of the counters' fields
    // A chance exposure to contamination of the kind by the cause (-1
    // none); the exposure rules come with the contamination code.
    virtual void TryContaminate(int32_t kind, int32_t causeId)
    {
        (void)kind;
        (void)causeId;
    }
    // The vehicle the person sits in; null when none.
    EGenericObject* mVehicle = nullptr;

    // ---- What the developer key and the fire cursor use
    // A fatal attack by the object (may be null): nothing for a dead
    // person; a healthy one becomes injured by the damage kind. The dying
    // that follows comes with the person's damage code.
    void InjureBy(int32_t damageKind, EGenericObject* attacker)
    {
        (void)attacker;
        if (mInjuryState == 3)
            return;
        if (mInjuryState <= 0)
        {
            mInjuryState = 1;
            mInjuryKind = damageKind;
        }
    }
    // The person's own fire object; the scene owns it.
    EFireObject* mFireObject = nullptr;
    // ---- end of the developer key's services

private:
    EOpenHouse* mHouse = nullptr;
    int32_t mEquipment = 0;
    kit::Entity* mEquipmentEntity = nullptr;
};
