#pragma once
// The network performance monitor of a running match; it records nothing.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class NetPerformanceMonitor : public BLSingleton<NetPerformanceMonitor>
{
public:
    NetPerformanceMonitor() = default;
    virtual ~NetPerformanceMonitor() = default;
};
