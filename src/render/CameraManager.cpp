#include "render/CameraManager.h"

#include <algorithm>

void CameraManager::AttachCameraSet(void* cameraSet)
{
    mCameraSet = cameraSet;
    mAttached = true;
}

ECamera* CameraManager::FindCamera(const char* name) const
{
    const BLString key(name != nullptr ? name : "");
    for (ECamera* camera : mCameras)
    {
        if (camera->GetName().EqualsNoCase(key))
            return camera;
    }
    return nullptr;
}

void CameraManager::FileCamera(ECamera* camera)
{
    if (FindCamera(camera->GetName().GetText()) == nullptr)
        mCameras.push_back(camera);
}

void CameraManager::ForgetCamera(const ECamera* camera)
{
    mCameras.erase(std::remove(mCameras.begin(), mCameras.end(), camera), mCameras.end());
}
