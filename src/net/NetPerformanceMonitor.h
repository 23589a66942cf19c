#pragma once
// The network performance monitor of a running match.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class NetPerformanceMonitor
{
public:
    // The one instance, null before Create and after Destroy.
    static NetPerformanceMonitor* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static NetPerformanceMonitor* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    NetPerformanceMonitor() = default;
    virtual ~NetPerformanceMonitor() = default;
    NetPerformanceMonitor(const NetPerformanceMonitor&) = delete;
    NetPerformanceMonitor& operator=(const NetPerformanceMonitor&) = delete;

private:
    static NetPerformanceMonitor* sInstance;
    static bool sDestroyed;
};
