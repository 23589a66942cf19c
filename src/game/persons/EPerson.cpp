#include "game/persons/EPerson.h"

#include "game/objects/EOpenHouse.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitGame.h"

void EPerson::SetHouse(EOpenHouse* house)
{
    if (mHouse != nullptr)
        mHouse->RemoveOccupant(this);
    mHouse = house;
    mHouseId = house != nullptr ? house->GetId() : -1;
    if (house != nullptr)
        house->AddOccupant(this, mRole == 2);
}

EPerson::~EPerson()
{
    if (mHouse != nullptr)
        mHouse->RemoveOccupant(this);
    RemoveEquipment();
}

void EPerson::SetEquipment(int32_t equipment)
{
    RemoveEquipment();
    mEquipment = equipment;
    mEquipmentEntity = CreateGameEntity(kBLEntityBaseGame, mPosition, nullptr, nullptr, nullptr);
}

void EPerson::RemoveEquipment()
{
    if (mEquipmentEntity != nullptr)
        kit::GetGame().RemoveEntity(mEquipmentEntity);
    mEquipmentEntity = nullptr;
    mEquipment = 0;
}
