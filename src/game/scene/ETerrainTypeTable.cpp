#include "game/scene/ETerrainTypeTable.h"

#include <new>

ETerrainTypeTable* ETerrainTypeTable::sInstance = nullptr;
bool ETerrainTypeTable::sDestroyed = false;

ETerrainTypeTable* ETerrainTypeTable::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) ETerrainTypeTable();
        sDestroyed = false;
    }
    return sInstance;
}

void ETerrainTypeTable::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void ETerrainTypeTable::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

bool ETerrainTypeTable::Load(const char* path)
{
    mPath = path != nullptr ? path : "";
    return true;
}
