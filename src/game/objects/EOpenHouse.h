#pragma once
// An open house (actor type 8192): a house that persons enter. It keeps the
// identifiers of its squad occupants and of its other occupants in two
// lists; the object's own occupant list holds the other objects inside.

#include "game/objects/EGenericObject.h"

#include <vector>

class EPerson;

class EOpenHouse : public EGenericObject
{
public:
    // Null: by type.
    explicit EOpenHouse(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorOpenHouse, prototype, creationFlag)
    {
    }

    // A house that goes lets the persons of its lists go; they keep no
    // link to it.
    ~EOpenHouse() override;

    // ---- Person occupants (persons by identifier; a person that is gone
    // no longer resolves and is skipped)
    // Every person of the squad list, then of the other list, leaves the
    // house through EPerson::SetHouse; identifiers that name no person of
    // this house are dropped.
    void EvictAllOccupants();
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
    // ---- end of person occupants

    // Takes the identifier out of the object's occupant list; the rest keep
    // their order.
    void RemoveOccupant(int32_t id);

    // The roof and upper storeys.
    void SetUpperPartsVisible(bool visible) { mUpperPartsVisible = visible; }
    bool AreUpperPartsVisible() const { return mUpperPartsVisible; }
    // No entrance door (width 0), or one narrower than 100 units.
    bool HasNarrowEntrance() const { return mEntranceWidth < 100.0f; }
    float mEntranceWidth = 0.0f;
    // 0 switches the house light off; 1 and 2 its two light variants.
    void SetHouseLight(int32_t mode) { mHouseLight = mode; }
    int32_t GetHouseLight() const { return mHouseLight; }
    // A turntable ladder can reach the house.
    uint8_t mLadderTarget = 0;
    // Persons inside wait for rescue while above 0.
    int32_t mRescueValue = 0;
    // The entities of the door list and of the roof; not owned here yet.
    std::vector<kit::Entity*> mDoorEntities;
    kit::Entity* mRoofEntity = nullptr;

    // ---- What the object counters read of an open house
    // Closed for a player: bit n for player n.
    bool IsClosedFor(int32_t player) const
    {
        return player >= 0 && player < 32 && (mClosedMask & (1u << player)) != 0;
    }
    uint32_t mClosedMask = 0;
    // The house's entry kind; 4 is locked.
    int32_t mEntryKind = 0;
    bool IsLocked() const { return mEntryKind == 4; }
    // Its prototype has a jump-pad target.
    bool AllowsJumpPad() const;
    // ---- end of the counters' fields

    // ---- Entrance answers the movement orders ask (the doors come later;
    // until then every house answers as one without an entrance door)
    // True without an entrance door or with one that stands lower than 100.
    bool HasGroundEntrance() const { return true; }
    // The entrance door is in state 4.
    bool IsEntranceLocked() const { return false; }
    // The entrance door's approach point, in front of the door or inside
    // it; without an entrance door a console line and the house's position.
    kit::Vector GetEntrancePosition(bool inFront) const;
    // ---- end of the entrance answers

private:
    bool mUpperPartsVisible = true;
    int32_t mHouseLight = 0;
    std::vector<int32_t> mSquadOccupants;
    std::vector<int32_t> mOtherOccupants;
};
