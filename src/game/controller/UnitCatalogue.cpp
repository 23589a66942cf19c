#include "game/controller/UnitCatalogue.h"

#include <new>

UnitCatalogue* UnitCatalogue::sInstance = nullptr;
bool UnitCatalogue::sDestroyed = false;

UnitCatalogue* UnitCatalogue::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) UnitCatalogue();
        sDestroyed = false;
    }
    return sInstance;
}

void UnitCatalogue::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void UnitCatalogue::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void UnitCatalogue::ScanUnitFolders()
{
    // the unit definitions come with the catalogue reader
}

void UnitCatalogue::Shutdown()
{
    // nothing is held yet
}
