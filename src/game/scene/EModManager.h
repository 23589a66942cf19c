#pragma once
// The modification manager: lists the modifications and switches the active
// one. It keeps no list: its start-up steps find nothing to fill.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EModManager : public BLSingleton<EModManager>
{
public:
    EModManager() = default;
    virtual ~EModManager() = default;

    void FirstSetup();
    void Initialize();
};
