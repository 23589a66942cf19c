#include "game/map/EVirtualObject.h"

#include "game/router/ERouteFinder.h"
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

void EVirtualObject::UpdateRouter()
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return;
    router->RemoveVirtualObject(this);
    router->AddVirtualObject(this);
}
