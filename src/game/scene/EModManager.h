#pragma once
// The modification manager: lists the modifications and switches the active one.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EModManager : public BLSingleton<EModManager>
{
public:
    EModManager() = default;
    virtual ~EModManager() = default;
    EModManager(const EModManager&) = delete;
    EModManager& operator=(const EModManager&) = delete;

    void FirstSetup();
    void Initialize();
};
