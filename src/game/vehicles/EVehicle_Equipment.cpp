// The vehicle's equipment: the factory over the function types and the
// questions the rest of the game asks of the type.

#include "game/vehicles/EVehicle.h"

void EVehicle::SetFunctionType(int32_t type)
{
    if (mEquipment == nullptr)
        mEquipment = std::make_unique<EVehicleFunction>(this, type);
    mEquipment->mType = type;
}

int32_t EVehicle::GetFunctionType() const
{
    return mEquipment != nullptr ? mEquipment->mType : 0;
}

bool EVehicle::IsCivilVehicle() const
{
    if (mEquipment == nullptr)
        return false;
    const int32_t type = mEquipment->mType;
    return type == 0 || (type >= 25 && type <= 29);
}

bool EVehicle::IsHelicopter() const
{
    if (mEquipment == nullptr)
        return false;
    switch (mEquipment->mType)
    {
    case 16:
    case 22:
    case 29:
    case 102:
    case 301:
        return true;
    default:
        return false;
    }
}

bool EVehicle::HasFreeHoseConnector() const
{
    return mFreeHoseConnectors > 0;
}

int32_t EVehicle::GetNumUsedHoseConnectors() const
{
    return 0;
}

void EVehicle::SetAutoCannon(bool) {}

void EVehicle::ChangePrototype(const BLWString& file)
{
    EGenericObject::ChangePrototype(file);
}

void EVehicle::ApplyEditorChanges() {}
