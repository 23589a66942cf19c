#include "game/scene/UserVehicleTextureTable.h"

#include <new>

UserVehicleTextureTable* UserVehicleTextureTable::sInstance = nullptr;
bool UserVehicleTextureTable::sDestroyed = false;

UserVehicleTextureTable* UserVehicleTextureTable::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) UserVehicleTextureTable();
        sDestroyed = false;
    }
    return sInstance;
}

void UserVehicleTextureTable::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void UserVehicleTextureTable::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void UserVehicleTextureTable::Clear()
{
    // nothing is generated yet
}
