#pragma once
// The prototype manager: prototypes indexed by folder and type, loaded on
// first request. Its index is empty: every type has no folder.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

class EPrototype;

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

    // The prototype of a file path; null, with "?Prototype not found: %S",
    // when it is unknown. Until the manager keeps its own index the
    // prototypes come from the installed resolver.
    EPrototype* GetPrototype(const BLWString& path);
    using Resolver = std::function<EPrototype*(const BLWString& path)>;
    void SetResolver(Resolver resolver) { mResolver = std::move(resolver); }

private:
    Resolver mResolver;
};
