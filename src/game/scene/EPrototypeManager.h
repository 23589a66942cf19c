#pragma once
// The prototype manager: prototypes indexed by folder and type, loaded on
// first request. Its index is empty: every type has no folder.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EPrototypeManager : public BLSingleton<EPrototypeManager>
{
public:
    EPrototypeManager() = default;
    virtual ~EPrototypeManager() = default;

    void ScanFolders();
    void PrecacheList(const char16_t* path);
    static constexpr int32_t kTypeCount = 7;
    int32_t GetTypeCount() const { return kTypeCount; }
    int32_t GetDirectoryCount(int32_t type) const;
};
