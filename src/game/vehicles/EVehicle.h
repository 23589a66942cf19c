#pragma once
// A vehicle with its seats, equipment and special function.

#include "game/objects/EGenericObject.h"

#include <vector>

class EFireObject;

class EVehicle : public EGenericObject
{
public:
    // Null: by type.
    explicit EVehicle(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorVehicle, prototype, creationFlag)
    {
    }

    // Function type 0 and 25 to 29: traffic, not the player's forces.
    bool IsCivilVehicle() const { return mFunctionType == 0 || (mFunctionType >= 25 && mFunctionType <= 29); }
    // The function type of the vehicle's special function.
    int32_t mFunctionType = 0;
    bool IsHelicopter() const { return mHelicopter; }
    bool mHelicopter = false;
    bool mDestroyed = false;
    // Set while a unit repairs the vehicle.
    bool mBeingRepaired = false;
    // A helicopter stands on the ground.
    bool mLanded = true;
    // Energy; a squad vehicle at a tenth of its maximum or less is no
    // longer marked when hidden behind scenery.
    float mEnergy = 100.0f;
    float mMaxEnergy = 100.0f;
    // The entities of the two door lists and of the equipment parts; not
    // owned here yet.
    std::vector<kit::Entity*> mDoorEntities[2];
    std::vector<kit::Entity*> mEquipmentEntities;

    // The base slot number shown in the interface: 1 to 50, -1 none.
    int32_t GetSlotNumber() const { return mSlotNumber; }
    void SetSlotNumber(int32_t number) { mSlotNumber = number; }
    // Set when the vehicle exploded or was turned into a wreck: it cannot
    // be selected any more.
    bool mWrecked = false;
    // While set, the vehicle's open door parts keep turning by their open
    // angle every update.
    bool mSpin = false;
    // The equipment the vehicle carries, one bit per kind (the bits of the
    // fetching commands' masks).
    int32_t mEquipmentBits = 0;

    // The editor's two target texts, shown in the vehicle's label.
    BLWString mTargetTexts[2];
    // What the selection feedback reads of the special function: the
    // pontoon's two state fields (both clear: ready to lay a bridge), the
    // open house that the turntable ladder aims at (-1 none), and the boat
    // transporter's lowered ramp.
    int32_t mPontoonState[2] = {0, 0};
    int32_t mLadderTargetId = -1;
    bool mRampDown = false;
    bool IsReadyToLoad() const { return mRampDown; }

    // A breakdown: the vehicle stands defect until it is repaired.
    void SetDefect(bool defect) { mDefect = defect; }
    bool IsDefect() const { return mDefect; }
    // ---- What the object counters read of a vehicle
    // Clear while the vehicle still rolls; should-move is set while it has
    // somewhere to go; a defective vehicle smokes.
    bool mAtRest = true;
    bool mShouldMove = false;
    bool mDefect = false;
    // The object in the cargo slot, -1 when empty.
    int32_t mCargoId = -1;
    // The hose connectors of a distributor that no hose uses.
    int32_t mFreeHoseConnectors = 0;
    bool HasFreeHoseConnector() const { return mFreeHoseConnectors > 0; }
    // Who stands on the turntable ladder's two places; -1 free.
    int32_t mLadderPlaces[2] = {-1, -1};
    bool HasLinkedObjectName() const { return !mLinkName.IsEmpty(); }
    // ---- end of the counters' fields

    // ---- The vehicle's own fire object (the scene owns it); null none
    EFireObject* mFireObject = nullptr;
    EFireObject* GetOwnFireObject() const override { return mFireObject; }
    // ---- end of the own fire object
    // ---- What the developer key and the fire cursor use
    // The enclosed person: with the link flag (object flag bit 0) set and
    // a linked-object name, the first generic object of the scene of that
    // name (ignoring case); null otherwise.
    EGenericObject* FindDriver() const;
    // ---- end of the developer key's services
    // ---- Map start: starts driving the first path the vehicle was given in
    // the editor; places the vehicle at its start entry point.
    void StartAssignedPath() {}
    void PlaceAtStart() {}
    // ---- end of the map start

private:
    int32_t mSlotNumber = -1;
};
