#pragma once
// The cache of file and map lists shown by the menus; a list is read when a
// menu asks for it, and the start-up step reads nothing.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class FileMapListCache : public BLSingleton<FileMapListCache>
{
public:
    FileMapListCache() = default;
    virtual ~FileMapListCache() = default;

    void Startup();
};
