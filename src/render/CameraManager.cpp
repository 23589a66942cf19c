/*
 * Keeps a list of cameras it does not own, looked up by name without regard to case, with one
 * active pointer beside it. A camera enters through FileCamera and leaves through ForgetCamera,
 * where both RemoveCamera forms end. Lookups skip null entries, which stand for cameras removed
 * during a ForEachCamera walk.
 */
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
        if (camera != nullptr && camera->GetName().EqualsNoCase(key))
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
    if (camera == nullptr)
        return;
    if (mActive == camera)
        mActive = nullptr;
    // Nulling the entry instead of erasing it keeps the indices of a running ForEachCamera valid;
    // the outermost walk compacts the list when it ends.
    std::replace(mCameras.begin(), mCameras.end(), const_cast<ECamera*>(camera),
                 static_cast<ECamera*>(nullptr));
    if (mIterating == 0)
        Compact();
}

void CameraManager::Compact()
{
    mCameras.erase(std::remove(mCameras.begin(), mCameras.end(), nullptr), mCameras.end());
}

void CameraManager::SetActiveCamera(ECamera* camera)
{
    mActive = camera;
    if (camera != nullptr)
        camera->SetActive(true);
}

void CameraManager::RemoveCamera(const char* name)
{
    if (name != nullptr)
        ForgetCamera(FindCamera(name));
}

void CameraManager::RemoveCamera(const ECamera* camera)
{
    if (camera != nullptr)
        RemoveCamera(camera->GetName().GetText());
}
