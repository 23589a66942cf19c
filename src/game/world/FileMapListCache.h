#pragma once
// The cache of file and map lists shown by the menus.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class FileMapListCache : public BLSingleton<FileMapListCache>
{
public:
    FileMapListCache() = default;
    virtual ~FileMapListCache() = default;
    FileMapListCache(const FileMapListCache&) = delete;
    FileMapListCache& operator=(const FileMapListCache&) = delete;

    void Startup();
};
