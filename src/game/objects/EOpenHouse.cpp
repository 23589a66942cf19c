#include "game/objects/EOpenHouse.h"

#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "ge_baselib/BLConsole.h"

#include <algorithm>

void EOpenHouse::EvictAll()
{
    while (!mSquadOccupants.empty() || !mOccupants.empty())
    {
        EPerson* person = !mSquadOccupants.empty() ? mSquadOccupants.front() : mOccupants.front();
        person->SetHouse(nullptr);
    }
}

void EOpenHouse::AddOccupant(EPerson* person, bool squad)
{
    (squad ? mSquadOccupants : mOccupants).push_back(person);
    mOccupantIds.push_back(person->GetId());
}

void EOpenHouse::RemoveOccupant(EPerson* person)
{
    for (std::vector<EPerson*>* list : {&mSquadOccupants, &mOccupants})
        list->erase(std::remove(list->begin(), list->end(), person), list->end());
    mOccupantIds.erase(std::remove(mOccupantIds.begin(), mOccupantIds.end(), person->GetId()),
                       mOccupantIds.end());
}

void EOpenHouse::RemoveOccupant(int32_t id)
{
    mOccupantIds.erase(std::remove(mOccupantIds.begin(), mOccupantIds.end(), id), mOccupantIds.end());
}

bool EOpenHouse::AllowsJumpPad() const
{
    const EPrototype* prototype = GetPrototype();
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypeOpenHouse)
        return false;
    return static_cast<const EOpenHousePrototype*>(prototype)->mJumppadUsed;
}

kit::Vector EOpenHouse::GetEntrancePosition(bool inFront) const
{
    (void)inFront;
    ConsolePrintf("?open house has NO entrance door! (%.0f / %.0f)", static_cast<double>(mPosition.x),
                  static_cast<double>(mPosition.y));
    return mPosition;
}
