#pragma once
// The orderable units, read from the unit folders. The catalogue keeps no
// unit definition. The game systems' start-up creates it and their shutdown
// deletes it.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UnitCatalogue : public BLSingleton<UnitCatalogue>
{
public:
    UnitCatalogue() = default;
    virtual ~UnitCatalogue() = default;

    void ScanUnitFolders();
    void Shutdown();
    // The units of the active modification's unit folders.
    void Reload();
};
