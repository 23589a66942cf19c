#pragma once
// The orderable units, read from the unit folders.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class UnitCatalogue : public BLSingleton<UnitCatalogue>
{
public:
    UnitCatalogue() = default;
    virtual ~UnitCatalogue() = default;
    UnitCatalogue(const UnitCatalogue&) = delete;
    UnitCatalogue& operator=(const UnitCatalogue&) = delete;

    void ScanUnitFolders();
    void Shutdown();
};
