#include "game/map/EVirtualObject.h"

#include "game/scene/ETerrainTable.h"

ETerrainType* EVirtualObject::GetTerrainType() const
{
    const ETerrainTable* table = ETerrainTable::GetInstance();
    return table != nullptr ? table->GetTerrainType(mTerrainName) : nullptr;
}

bool EVirtualObject::IsWater() const
{
    const ETerrainType* type = GetTerrainType();
    return type != nullptr && type->IsWater();
}
