#pragma once
// The route finder: time-sliced route searches. Update is its per-frame
// slice; with no search queued it only counts the slices.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ERouteFinder : public BLSingleton<ERouteFinder>
{
public:
    ERouteFinder() = default;
    virtual ~ERouteFinder() = default;

    void Update();
    int32_t GetUpdateCount() const { return mUpdates; }

private:
    int32_t mUpdates = 0;
};
