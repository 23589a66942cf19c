#pragma once
// An open house: a house that persons enter. It keeps its squad occupants
// and its other occupants in two lists.

#include "game/objects/EGenericObject.h"

#include <vector>

class EPerson;

class EOpenHouse : public EGenericObject
{
public:
    explicit EOpenHouse(EPrototype* prototype = nullptr) : EGenericObject(kActorOpenHouse, prototype) {}

    // Every occupant of both lists leaves the house.
    void EvictAll();
    void AddOccupant(EPerson* person, bool squad);
    void RemoveOccupant(EPerson* person);
    int32_t GetOccupantCount() const
    {
        return static_cast<int32_t>(mSquadOccupants.size() + mOccupants.size());
    }

    // The entities of the door list and of the roof; not owned here yet.
    std::vector<kit::Entity*> mDoorEntities;
    kit::Entity* mRoofEntity = nullptr;

private:
    std::vector<EPerson*> mSquadOccupants;
    std::vector<EPerson*> mOccupants;
};
