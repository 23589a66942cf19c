#pragma once
// An open house (actor type 8192): an enterable building made of a ceiling,
// walls and doors, each a model of its own. Persons enter and leave it;
// while units are inside the upper part is hidden so that the player can
// look in, and the entrance door stands open. Doors swing or play model
// sequences, can be locked, kept open or broken away. The house answers the
// target points units and vehicles need and keeps the rescue equipment that
// serves it (turntable ladder, basket, jump pad).
//
// Occupants are held as person identifiers and resolved through the scene
// on use: a person that is gone no longer resolves and is skipped.

#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/world/EDoorAnimator.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class EPerson;
class EPrototypeDoor;
class EOpenHousePrototype;

class EOpenHouse : public EGenericObject
{
public:
    // Door states.
    static constexpr int32_t kDoorClosed = 1;
    static constexpr int32_t kDoorOpen = 2;
    static constexpr int32_t kDoorAlwaysOpen = 3;
    static constexpr int32_t kDoorLocked = 4;

    // One door that has a model: its state, the centre of its model
    // entity's box (x and y, z 0) and its swing.
    struct DoorState
    {
        int32_t mId = 0;
        int32_t mState = kDoorClosed;
        kit::Vector mCenterOffset{0.0f, 0.0f, 0.0f, 1.0f};
        EDoorAnimator mSwing;
    };
    // A model sequence of a sliding door (set, index in the set, speed).
    struct SequenceRef
    {
        int32_t mSet = -1;
        int32_t mIndex = -1;
        BLString mName;
        float mSpeed = 1.0f;
        // what the door model's animation player plays
        PrototypeAnimation mAnimation;
    };

    // Null: by type.
    explicit EOpenHouse(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorOpenHouse, prototype, creationFlag)
    {
    }

    // Removes the part entities and the light dummies; the persons of both
    // lists keep no link to the house.
    ~EOpenHouse() override;

    // ---- Parts, doors and entrance (EOpenHouse_Doors.cpp) ----
    void Hide() override;
    void Show() override;
    void HideKeepPosition() override;
    void MakeInvisible() override;
    void SetBurning(bool burning) override;
    void UpdateAttachments() override;
    void UpdateChildModels() override;
    void DestroyEntity(uint8_t keepIcon) override;
    kit::Vector GetChildPosition(int32_t id) const override;
    // The generic entities, then every wall and door model and the ceiling.
    void ApplyTechniques(const TechniqueList& list, bool additionalPasses) override;
    // The generic child id of the entity, else the door's, else the wall's;
    // 0 when none.
    virtual int32_t GetPartIdByEntity(const kit::Entity* entity) const;

    // 0 when the prototype has no entrance door.
    int32_t GetEntranceDoorId() const;
    bool IsEntranceDoor(int32_t doorId) const;
    // No entrance door, or one that stands lower than 100.
    bool HasGroundEntrance() const;
    bool IsEntranceLocked() const;
    bool HasEntranceModel() const;
    bool IsDoorModel(int32_t id) const;
    bool IsWallModel(int32_t id) const;
    bool IsDoorLocked(int32_t doorId) const;
    bool IsDoorPassable(int32_t doorId) const;
    bool IsDoorAlwaysOpen(int32_t doorId) const;
    // True when the prototype has no such door; false while the door (or
    // any door of its group) swings.
    bool IsDoorIdle(int32_t doorId) const;
    // The first prototype door of the group; -1 when none.
    int32_t GetDoorIdByGroup(int32_t group) const;
    void PlayDoorAnim(int32_t doorId, bool open, float duration);
    // 1 -> 2 over 1.0 s, and the router follows.
    void OpenDoor(int32_t doorId);
    // 2 -> 1 over 0.8 s, and the router follows.
    void CloseDoor(int32_t doorId);
    // Breaks the door (and its group) away for good.
    void RemoveDoor(int32_t doorId);
    // Re-applies the open poses after a save game was read.
    void RefreshDoors();
    kit::Vector GetDoorPosition(int32_t doorId, const kit::Vector& offset) const;
    // 60 in front of the door, or 60 behind it.
    kit::Vector GetDoorApproachPoint(int32_t doorId, bool inFront) const;
    // The entrance door's approach point; without an entrance door a console
    // line and the house's position.
    kit::Vector GetEntrancePosition(bool inFront) const;
    void UpdateDoorSwings();
    void DestroyPartEntities();
    void DebugDraw();
    const std::map<int32_t, DoorState>& GetDoorStates() const { return mDoorStates; }
    std::map<int32_t, DoorState>& GetDoorStates() { return mDoorStates; }
    // The prototype door's starting state by its action type: 0 closed, 16
    // open, 17 locked, 18 always open; any other type starts closed.
    static int32_t GetStartingDoorState(int32_t actionType);

private:
    // The parts are being built for the scene's network shadow copy.
    bool IsBuildingShadowCopy() const;
    // The door itself, or every prototype door of its group.
    std::vector<EPrototypeDoor*> GetHandledDoors(const EPrototypeDoor& door) const;
    // The first "open", "close" and "closed" sequences of the model.
    void CollectDoorSequences(const kit::Entity* entity);
    void PlayDoorSequence(ChildModelState& model, const std::string& word);
    // Each door state's swing takes its model's entity and poses it.
    void PoseDoorSwings();
    // Hide and Show of the walls and doors.
    void SetPartsShown(bool shown);

public:
    // ---- end of parts, doors and entrance ----

    // ---- Interior view, occupants, target points and lights
    // (EOpenHouse.cpp) ----
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override;
    using EGenericObject::GetCommandTargetPosition;
    bool Update() override;
    bool UpdateClient() override;
    // Extinguishing keeps the interior shown for five more frames.
    virtual void KeepInteriorWhileExtinguishing() { mExtinguishView = 5; }

    bool HasJumpPadTarget() const;
    kit::Vector GetJumpPadTargetPosition() const;
    kit::Matrix3 GetJumpPadTargetRotation() const;
    bool HasSquadOccupants() const { return !mSquadOccupants.empty(); }
    bool HasOtherOccupants() const { return !mOtherOccupants.empty(); }
    // Append the person unless already present.
    void AddSquadOccupant(const EPerson* person);
    void AddOtherOccupant(const EPerson* person);
    // Remove the person, keeping the order of the rest; nothing when
    // absent.
    void RemoveSquadOccupant(const EPerson* person);
    void RemoveOtherOccupant(const EPerson* person);
    const std::vector<int32_t>& GetSquadOccupants() const { return mSquadOccupants; }
    const std::vector<int32_t>& GetOtherOccupants() const { return mOtherOccupants; }
    int32_t GetOccupantCount() const
    {
        return static_cast<int32_t>(mSquadOccupants.size() + mOtherOccupants.size());
    }
    // Every person of the squad list, then of the other list, leaves the
    // house through EPerson::SetHouse.
    void EvictAllOccupants();
    void EvacuateByJumpPad(EGenericObject* jumpPad);
    bool ShouldShowInterior(int32_t player) const;
    bool IsInteriorShown() const;
    void UpdateEntrance();
    void OpenInterior(bool openEntrance);
    void CloseEntrance(bool closeEntrance);
    void SetInteriorForced(bool forced, bool door, bool closeOtherwise);
    void ShowUpperPart(bool show);
    // 0 off; 1 and 2 show one of the two light dummies.
    void SetHouseLightMode(int32_t mode);
    int32_t GetHouseLightMode() const { return mHouseLightMode; }
    // Target kind 18: where a turntable ladder parks to reach the entrance
    // window.
    kit::Vector GetWindowParkingPoint(const EActor* unit, kit::Vector* directionOut) const;
    // ---- end of interior view, occupants, target points and lights ----

    // ---- Persistence and replication (EOpenHouse_Persistence.cpp) ----
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    void NetReadDelta(EArchive* stream) override;
    // ---- end of persistence and replication ----

    // Takes the identifier out of the object's occupant list; the rest keep
    // their order.
    void RemoveOccupant(int32_t id);

    // ---- House entry (actions/EActionEnterHouse, EActionLeaveHouse,
    // EActionOpenDoor, EActionUpdateEnteredHouse) ----
    // The door is opening or open (its state 2 or 3).
    bool IsDoorOpen(int32_t doorId) const { return IsDoorPassable(doorId); }
    // The door, and every door of its group, has stopped swinging.
    bool IsDoorAnimationDone(int32_t doorId) const { return IsDoorIdle(doorId); }
    // Persons walk in and out through the entrance door: there is none, or
    // it stands on the ground floor. A raised entrance is wide: it is the
    // window the turntable ladder's basket docks at.
    bool HasNarrowEntrance() const { return HasGroundEntrance(); }
    bool HasOccupants() const { return GetOccupantCount() > 0; }
    // The list of objects inside: append an identifier, or take one out
    // (the later ones move up).
    void AddObjectId(int32_t id) { mOccupantIds.push_back(id); }
    void RemoveObjectId(int32_t id) { RemoveOccupant(id); }
    // ---- end of house entry ----

    // ---- Access: whether a player may send units in (the move planner
    // asks); per player slot in a network game, else the one flag.
    bool IsOpenTo(int32_t player, bool networkGame) const
    {
        if (networkGame)
            return player >= 0 && player < 4 && mPlayerAccess[player] != 0;
        return mAccess != 0;
    }
    uint8_t mAccess = 1;
    uint8_t mPlayerAccess[4] = {1, 1, 1, 1};
    // ---- end of access

    // ---- Fields, in order ----
    ChildModelMap mWallModels;
    ChildModelMap mDoorModels;
    // id -1 until the first part update
    ChildModelState mCeilingModel;
    uint8_t mInteriorShown = 0;
    // in the editor, the last value ShowUpperPart applied
    uint8_t mLastUpperPartShown = 0;
    std::map<int32_t, DoorState> mDoorStates;
    // a door state or door animation changed since the last network send
    uint8_t mDoorsChanged = 0;
    std::map<std::string, SequenceRef> mOpenSequences;
    std::map<std::string, SequenceRef> mCloseSequences;
    std::map<std::string, SequenceRef> mClosedSequences;
    std::vector<int32_t> mSquadOccupants;
    std::vector<int32_t> mOtherOccupants;
    uint8_t mInteriorForced = 0;
    uint8_t mLadderInstalled = 0;
    uint8_t mBasketAtHouse = 0;
    int32_t mLadderVehicleId = -1;
    // 0 none; 2 a jump pad is inflated in front of the house
    int32_t mJumpPadState = 0;
    int32_t mJumpPadId = 0;
    int32_t mHouseLightMode = 0;
    std::unique_ptr<EObject> mHouseLight1;
    std::unique_ptr<EObject> mHouseLight2;
    // frames left during which extinguishing keeps the interior shown
    int32_t mExtinguishView = 0;
    // ---- end of the fields ----

    // The open-house prototype, or null.
    const EOpenHousePrototype* GetHousePrototype() const;
};
