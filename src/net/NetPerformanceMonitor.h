#pragma once
// The network performance monitor of a running match.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class NetPerformanceMonitor : public BLSingleton<NetPerformanceMonitor>
{
public:
    NetPerformanceMonitor() = default;
    virtual ~NetPerformanceMonitor() = default;
    NetPerformanceMonitor(const NetPerformanceMonitor&) = delete;
    NetPerformanceMonitor& operator=(const NetPerformanceMonitor&) = delete;
};
