#pragma once
// The route finder: time-sliced route searches.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ERouteFinder : public BLSingleton<ERouteFinder>
{
public:
    ERouteFinder() = default;
    virtual ~ERouteFinder() = default;
    ERouteFinder(const ERouteFinder&) = delete;
    ERouteFinder& operator=(const ERouteFinder&) = delete;

    void Update();
    int32_t GetUpdateCount() const { return mUpdates; }

private:
    int32_t mUpdates = 0;
};
