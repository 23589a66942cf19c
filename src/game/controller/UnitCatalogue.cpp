#include "game/controller/UnitCatalogue.h"

void UnitCatalogue::ScanUnitFolders()
{
    // Reads the unit definitions of the unit folders; the catalogue keeps
    // none, so nothing is read.
}

void UnitCatalogue::Shutdown()
{
    // The catalogue's own tear-down before it is deleted; it holds nothing.
}

void UnitCatalogue::Reload()
{
    Shutdown();
    ScanUnitFolders();
}
