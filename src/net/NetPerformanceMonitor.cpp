#include "net/NetPerformanceMonitor.h"

#include <new>

NetPerformanceMonitor* NetPerformanceMonitor::sInstance = nullptr;
bool NetPerformanceMonitor::sDestroyed = false;

NetPerformanceMonitor* NetPerformanceMonitor::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) NetPerformanceMonitor();
        sDestroyed = false;
    }
    return sInstance;
}

void NetPerformanceMonitor::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void NetPerformanceMonitor::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
