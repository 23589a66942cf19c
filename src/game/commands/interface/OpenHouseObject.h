#pragma once
// OpenHouseObject: the handle of an open house (actor type 8192): its
// doors, the entrance and the inside view, the jump-pad target of its
// prototype, its occupants and its flagged fire objects. It is a GameObject
// that also keeps the object as an open house, not owned, set only when the
// object is one. Every operation asks IsValid first; an invalid handle does
// nothing and getters answer the value in brackets.
//
// Door states: 1 closed, 2 open, 4 locked.
// Main thread only.

#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectList.h"

class EOpenHouse;
class FireObject;
class PersonObject;

class OpenHouseObject : public GameObject
{
public:
    OpenHouseObject() = default;
    OpenHouseObject(const OpenHouseObject& other) = default;
    OpenHouseObject& operator=(const OpenHouseObject& other) = default;
    // The house pointer is the object itself: a handle made on anything
    // but an open house stays invalid.
    explicit OpenHouseObject(EGenericObject* object);
    // The other's object when the other is valid and it is an open house.
    explicit OpenHouseObject(const GameObject& other);
    // The base handle's object when it is an open house.
    explicit OpenHouseObject(const ObjectHandle& other);
    ~OpenHouseObject() override = default;

    // The house pointer only: the actor when it is an open house, else null.
    void SetOpenHouse(EActor* actor);
    EOpenHouse* GetOpenHouse() const { return mOpenHouse; }

    bool IsValid() const override;

    // ---- Doors and entrance
    int32_t GetEntranceDoorId() const; // [0]
    bool HasNarrowEntrance() const;    // [false]
    bool IsEntranceLocked() const;     // [false]
    bool IsDoorLocked(int32_t doorId) const;
    // Closed -> open; other states stay.
    void OpenDoor(int32_t doorId);
    // Open -> closed; other states stay.
    void CloseDoor(int32_t doorId);
    bool HasDoorPart(int32_t doorId) const;
    // Doors the house's locked flag locks (the entrance doors) [false].
    bool IsDoorLockable(int32_t doorId) const;
    // The first prototype door of the group [-1].
    int32_t GetDoorIdByKey(int32_t key) const;
    // 60 in front of the door, or 60 behind it [(0, 0, 0); untouched].
    kit::Vector& GetDoorSidePosition(kit::Vector& out, int32_t doorId, bool front) const;
    void GetDoorSidePosition(int32_t doorId, bool front, float* x, float* y, float* z) const;
    // The entrance door's side position; without an entrance door a console
    // line and the house's own position [untouched].
    void GetEntrancePosition(bool front, float* x, float* y, float* z) const;
    // distance 0: GetEntrancePosition; else the entrance door moved by
    // (distance, 0, 0) [(0, 0, 0)].
    kit::Vector& GetEntrancePoint(kit::Vector& out, bool front, float distance) const;
    bool IsEntranceOpen() const; // [false]
    // During a remote command the inside as the acting player sees it [false].
    bool IsInsideShown() const;
    // closed false holds the inside open (withDoor: and the entrance door);
    // closed true releases the hold and, with closeNow, closes it.
    void SetEntranceClosed(bool closed, bool withDoor, bool closeNow);
    void CloseEntrance();
    void UpdateEntrance();
    // The house has nothing behind these two.
    void CallOpenHouseHook(int32_t value);
    void CallOpenHouseHook2(int32_t a, int32_t b);

    // ---- Jump pad
    bool HasJumpPadTarget() const; // [false]
    // The prototype's target point turned and moved with the house, on the
    // ground there [(0, 0, 0); untouched].
    kit::Vector& GetJumpPadTarget(kit::Vector& out) const;
    void GetJumpPadTarget(float* x, float* y, float* z) const;
    // (-200, 200, 0) turned by the target's rotation with the house's, from
    // the target point [(0, 0, 0)].
    kit::Vector& GetJumpPadPosition(kit::Vector& out) const;

    // ---- Occupants and fire
    int32_t GetSquadOccupantCount() const; // [0]
    int32_t GetOtherOccupantCount() const; // [0]
    // One new handle per occupant, in order; an occupant that is gone gives
    // an empty handle [empty].
    ObjectList<PersonObject>& GetSquadOccupants(ObjectList<PersonObject>& out) const;
    ObjectList<PersonObject>& GetOtherOccupants(ObjectList<PersonObject>& out) const;
    // The fire objects marked as inside the house; none: false and the list
    // untouched [false].
    bool GetFlaggedFireObjects(ObjectList<FireObject>& out) const;

    // ---- House state
    bool HasHouseState() const; // [false]
    bool IsHouseState1() const;
    bool IsHouseState2() const;
    bool IsHouseState3() const;
    int32_t GetHouseValue() const; // [0]

private:
    EOpenHouse* mOpenHouse = nullptr;
};
