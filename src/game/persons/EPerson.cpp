#include "game/persons/EPerson.h"

#include "game/objects/EOpenHouse.h"

void EPerson::SetHouse(EOpenHouse* house)
{
    if (mHouse != nullptr)
        mHouse->RemoveOccupant(this);
    mHouse = house;
    mHouseId = house != nullptr ? house->GetId() : -1;
    if (house != nullptr)
        house->AddOccupant(this, mRole == 2);
}
