#include "net/GVerDaxLayer.h"

#include <new>

GVerDaxLayer* GVerDaxLayer::sInstance = nullptr;
bool GVerDaxLayer::sDestroyed = false;

GVerDaxLayer* GVerDaxLayer::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) GVerDaxLayer();
        sDestroyed = false;
    }
    return sInstance;
}

void GVerDaxLayer::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void GVerDaxLayer::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void GVerDaxLayer::Update()
{
    // no request is running
}
