#include "game/controller/UnitCatalogue.h"

void UnitCatalogue::ScanUnitFolders()
{
    // the unit definitions come with the catalogue reader
}

void UnitCatalogue::Shutdown()
{
    // nothing is held yet
}
