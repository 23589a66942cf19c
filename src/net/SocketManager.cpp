/*
 * Keeps one SocketManager behind a static pointer: Create makes it when there is none, Destroy
 * deletes it, and DestroyAtExit does nothing after a Destroy.
 */
#include "net/SocketManager.h"

#include <new>

SocketManager* SocketManager::sInstance = nullptr;
bool SocketManager::sDestroyed = false;

SocketManager* SocketManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) SocketManager();
        sDestroyed = false;
    }
    return sInstance;
}

void SocketManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void SocketManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}
