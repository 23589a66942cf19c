#include "render/CameraManager.h"

#include <new>

CameraManager* CameraManager::sInstance = nullptr;
bool CameraManager::sDestroyed = false;

CameraManager* CameraManager::Create()
{
    if (sInstance == nullptr)
    {
        sInstance = new (std::nothrow) CameraManager();
        sDestroyed = false;
    }
    return sInstance;
}

void CameraManager::Destroy()
{
    sDestroyed = true;
    delete sInstance;
    sInstance = nullptr;
}

void CameraManager::DestroyAtExit()
{
    if (sDestroyed)
        return;
    Destroy();
}

void CameraManager::AttachCameraSet(void* cameraSet)
{
    mCameraSet = cameraSet;
    mAttached = true;
}
