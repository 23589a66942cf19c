#pragma once
// The prototype manager: prototypes indexed by folder and type, loaded on first request.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EPrototypeManager : public BLSingleton<EPrototypeManager>
{
public:
    EPrototypeManager() = default;
    virtual ~EPrototypeManager() = default;
    EPrototypeManager(const EPrototypeManager&) = delete;
    EPrototypeManager& operator=(const EPrototypeManager&) = delete;

    void ScanFolders();
    void PrecacheList(const char16_t* path);
    static constexpr int32_t kTypeCount = 7;
    int32_t GetTypeCount() const { return kTypeCount; }
    int32_t GetDirectoryCount(int32_t type) const;
};
