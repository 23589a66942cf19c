#include "game/map/EVirtualObject.h"

#include "game/router/ERouteFinder.h"
#include "game/scene/ETerrainTable.h"

#include <utility>

namespace
{

EVirtualObject::InsideSearch& InsideSearchSlot()
{
    static EVirtualObject::InsideSearch search;
    return search;
}

} // namespace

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

void EVirtualObject::SetInsideSearch(InsideSearch search)
{
    InsideSearchSlot() = std::move(search);
}

void EVirtualObject::CollectInside(int32_t typeMask)
{
    mInside.clear();
    if (const InsideSearch& search = InsideSearchSlot())
        search(*this, typeMask, mInside);
}
